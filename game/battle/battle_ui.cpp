#include "game/battle/battle_ui.h"

#include <algorithm>

#include "game/battle/battle_finish.h"
#include "game/battle/battle_host.h"
#include "game/battle/battle_offline.h"
#include "game/battle/battle_screen.h"
#include "game/battle/battle_set.h"
#include "game/battle/buff_dialog.h"
#include "game/battle/battle_statistics.h"
#include "game/battle/boss_fall.h"
#include "game/chat/chat_ui.h"
#include "game/battle/map.h"
#include "game/data/colors.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/kit/services.h"
#include "game/data/user.h"
#include "game/core/screen_registry.h"
#include "game/core/server_clock.h"
#include "game/core/service_registry.h"
#include "ui/button.h"
#include "util/log.h"

namespace game {

namespace {
constexpr const char* kBattleErrorText = "전투중 오류가 발생했습니다，잠시 후 다시 시도해주세요...";
constexpr const char* kNetErrorText = "네트워크 오류..";
constexpr engine::Color3 kPink = colors::LightViolet;

}  // namespace

BattleUI::BattleUI(Client& client)
    : client_(client), offline_(std::make_unique<BattleOffline>(client, *this)) {
  guideClient_ = &client;
  journal_ = std::make_unique<BattleJournal>(nullptr, nullptr, 580, 420);
  init();
}

BattleUI::~BattleUI() {
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
}

BattleHost& BattleUI::host() {
  if (host_) return *host_;
  // The game shell offers the host when it is made, at its first use.
  if (BattleHost* h = client_.serviceRegistry().find<BattleHost>()) return *h;
  client_.shellService();
  return client_.serviceRegistry().get<BattleHost>();
}

Map& BattleUI::stageMap() { return map_ ? *map_ : game::stageMap(client_); }

int BattleUI::currentStage() { return stageMap().mapid; }

void BattleUI::init() {
  battleState.clear();
  battleTimer = 0;
  waitCount = 0;
  waitRichText.reset();
  BattleData = nullptr;
  battleReply = BattleReply{};
  battleMaxTime = 0;
  battleStatisticsData = nullptr;
  onShowBattleTips = nullptr;
  nextUserBattle.reset();
  replay.reset();
  reqTicks = 0;
  inChatMode = false;
  nextBattleCount = 0;
  mumbattleStart = 0;
}

// ------------------------------------------------------------------ the tab

void BattleUI::create() {
  view_ = std::make_unique<BattleScreenView>(client_, *this);
  ui = view_->load();
  journal_ = std::make_unique<BattleJournal>(&client_, view_->journalArea(), view_->journalWidth(),
                                             view_->journalHeight());
  journal_->onLine = [](const std::string& text) { util::logLine("journal: " + text); };
  // The journal stops following while a finger rests on it.
  if (auto* area = dynamic_cast<ui::Widget*>(view_->journalArea())) {
    area->setTouchEnabled(true);
    area->addTouchEventListener([this](ui::Widget*, ui::TouchEventType t, const engine::Touch&) {
      if (t == ui::TouchEventType::Began) journal_->setTouching(true);
      if (t == ui::TouchEventType::Ended || t == ui::TouchEventType::Canceled) {
        journal_->setTouching(false);
      }
    });
  }
  if (withChat) {
    Client* c = &client_;
    ChatUIOptions o;
    o.timeDiff = [c] { return c->serverClock().timeDiff; };
    o.chatShown = [this] { return inChatMode && host().currentTab() == "battleUI"; };
    o.showNewChatMessage = [this] { showNewChatMessage(); };
    ownChat_ = std::make_unique<ChatUI>(client_, o);
    ownChat_->init(*view_->chatPanel(), *view_->button("btn_do_send"),
                   *ui::find(ui.get(), "lbl_map"));
    chatUI = ownChat_.get();
  }
  switchChatMode(false);
  startLoop();
}

void BattleUI::startLoop() {
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
  stay_ = std::make_shared<bool>(true);
  battleState.clear();
  battleTimer = client_.scheduler().scheduleGlobal([this] { onBattleTimer(); }, 1);
}

void BattleUI::onShow(const util::Json*) {
  if (view_) view_->setInputMode(type, Platform::useVoiceChat());
  changeMap(currentStage());
}

// ------------------------------------------------------------------ the loop

void BattleUI::onTickError(const std::string& what) {
  replay.reset();
  client_.errorTrap(what, false);
  doRestAndFight(30, kBattleErrorText);
}

void BattleUI::onBattleTimer() {
  try {
    if (battleState == "req") {
      if (++reqTicks >= kReqTimeoutTicks) {
        util::logWarn("BattleUI: no usable answer to the battle request within the time-out");
        abandonedSeq_ = reqSeq_;
        onBattleNetError();
      }
    } else if (battleState == "rest") {
      onRestAndFightTimer(waitCount);
      showFightTime(waitCount);
      --waitCount;
    } else if (battleState == "playing") {
      onBattleTurnTimer();
    }
  } catch (const std::exception& e) {
    onTickError(e.what());
  }
}

void BattleUI::sendBattle(const std::string& cmd, const util::Json& params, bool cbLog) {
  uint64_t seq = ++reqSeq_;
  std::weak_ptr<bool> stay = stay_;
  ++battlesRequested;
  reqTicks = 0;
  client_.sendCommand(
      cmd,
      [this, stay, cbLog](const util::Json& result) {
        if (stay.expired()) {
          util::logLine("BattleUI: battle reply after leaving the game dropped");
          return;
        }
        if (cbLog) {
          onCbLog(result);
        } else {
          BattleHandler(result);
        }
      },
      params,
      [this, stay, seq](const std::string& kind, const std::string& text) {
        if (stay.expired()) return;
        util::logWarn("BattleUI: battle request failed (" + kind + ") " + text);
        // A request the loop already gave up on has had its rest.
        if (seq <= abandonedSeq_) return;
        onBattleNetError();
      },
      true);
}

void BattleUI::onBattleNetError() { doRestAndFight(30, kNetErrorText); }

void BattleUI::startNextBattle() {
  util::logLine("startNextBattle");
  if (!battleState.empty()) return;
  if (nextUserBattle) {
    NextBattle q = *nextUserBattle;
    if (q.type == "record") {
      kindShown = "record";
      if (view_) view_->setKindPicture(kindPicture("record"));
      util::Json data = q.data.is_object() ? q.data : util::Json::object();
      data["type"] = "record";
      BattleHandler(util::Json::array({1, data}));
    } else {
      BattleRequest r = requestFor(q);
      kindShown = q.type;
      if (view_) view_->setKindPicture(kindPicture(q.type));
      sendBattle(r.command, r.params, q.type == "cb");
      battleState = "req";
    }
    nextUserBattle.reset();
  } else {
    sendBattle("pve", util::Json::array({currentStage()}), false);
    kindShown.clear();
    if (view_) view_->setKindPicture(kindPicture(""));
    battleState = "req";
  }
  stateLabelShown = false;
  if (view_) view_->showStateLabel(false, stateLabel);
}

void BattleUI::onCbLog(const util::Json& result) {
  if (util::toInt(util::at(result, 1)) == 1) {
    util::Json payload = {{"log", util::at(result, 2)}, {"type", "record"}};
    BattleHandler(util::Json::array({1, payload}));
    return;
  }
  std::string text = util::toText(util::at(result, 2));
  client_.messageManager().show(text);
  doRestAndFight(10, text + "，휴식을 좀 취하세요...");
}

void BattleUI::BattleHandler(const util::Json& result) {
  try {
    _BattleHandler(result);
  } catch (const std::exception& e) {
    replay.reset();
    client_.messageManager().show("전투 에러");
    doRestAndFight(30, kBattleErrorText);
    client_.errorTrap(e.what());
  }
}

void BattleUI::_BattleHandler(const util::Json& result) {
  const long long status = util::toInt(util::at(result, 1));
  const util::Json& payload = util::at(result, 2);
  const bool sweep = status == 1 && payload.is_object() && util::toText(util::field(payload, "type")) == "pvequick";
  if (!sweep) BattleData = result;
  if (status == 0) {
    doRestAndFight(10, util::toText(payload) + "，휴식을 좀 취하세요...");
    return;
  }
  if (status == 2) {
    doRestAndFight(static_cast<double>(util::toInt(payload)), "전투휴식 중");
    return;
  }
  if (status != 1) return;
  BattleReply reply = BattleReply::fromJson(payload);
  if (reply.type == "rework") {
    offline_->show(false, reply.log, reply.boxs, reply.msg);
    doRestAndFight(5, "다음 전투 준비중...");
  } else if (reply.type == "pvequick") {
    offline_->show(true, reply.log, reply.boxs, reply.msg);
  } else {
    BattleLog log = BattleLog::fromJson(reply.log);
    if (battleState == "playing" && replay) {
      // The battle being replayed will never be finished: its kept goods still reach the bag.
      creditReplacedBattle(client_.configData(), host(), replay->log(), battleReply);
    }
    battleReply = reply;
    battleMaxTime = reply.battletime;
    analyseBattleData(log);
  }
  if (reply.hasStat()) {
    battleStatisticsData = reply.stat;
    double rate = util::toNumber(util::at(reply.stat, 1));
    host().setBattleRate(rate);
    if (battleStatisticsUI) battleStatisticsUI->setBattleStaticData(reply.stat);
    if (rate >= 95) {
      showBattleTips(true);
      onShowBattleTips = [this] { winRateTip(); };
    }
  }
}

void BattleUI::doRestAndFight(double seconds, const std::string& text) {
  waitCount = static_cast<int>(seconds);
  auto line = journal_->addRichText();
  waitRichText = line;
  journal_->addElement(jel(text));
  journal_->addElement(jel("(" + std::to_string(waitCount) + ")", journal::kOrange));
  journal_->layout(*line);
  journal_->adjustRichText();
  util::logLine("journal: " + text + "(" + std::to_string(waitCount) + ")");
  battleState = "rest";
}

void BattleUI::onRestAndFightTimer(int count) {
  if (auto line = waitRichText.lock())
    journal_->replaceElement(*line, 1, jel("(" + std::to_string(count) + ")", journal::kOrange));
  if (count > 0) {
    stampShown = 0;
    if (view_) view_->showStamp(0);
    showNextBattleWith();
  } else {
    battleState.clear();
    startNextBattle();
  }
}

void BattleUI::onDeviceActive() {
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        util::logLine("BattleUI:onDeviceActive " + battleState);
        if (battleState == "playing") BattleFinish();
        appendText({jel("돌아오신 것을 환영합니다…")});
        battleState.clear();
        startNextBattle();
      },
      0.1);
}

void BattleUI::stopAndExit() {
  journal_->clear();
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
  battleTimer = 0;
  stay_.reset();
  if (chatUI) chatUI->onLoginOut();
  chatUI = nullptr;
  ownChat_.reset();
  battleStatisticsUI.reset();
  init();
}

// --------------------------------------------------------- replay and end

void BattleUI::analyseBattleData(const BattleLog& log) {
  JournalNames names{client_.user().uname, host().partnerName()};
  replay = std::make_unique<BattleReplay>(client_.configData(), names, battleReply.type, log);
  stampShown = 0;
  if (view_) view_->showStamp(0);
  RichMessage found = replay->setup(view_.get());
  if (!found.empty()) appendText(found);
  battleState = "playing";
}

void BattleUI::onBattleTurnTimer() {
  if (!replay) {
    battleState.clear();
    return;
  }
  std::vector<RichMessage> lines;
  bool done = replay->step(view_.get(), lines);
  for (const auto& l : lines) appendText(l);
  if (!done) return;
  int played = replay->playCount;
  BattleFinish();
  double seconds = std::max(battleMaxTime - played + 1, 3.0);
  doRestAndFight(seconds, restTextFor(nextUserBattle));
}

void BattleUI::BattleFinish() {
  if (!replay) return;
  std::unique_ptr<BattleReplay> done = std::move(replay);
  const BattleLog& L = done->log();
  const BattleReply p = battleReply;
  if (p.type == "pvb") client_.dialogManager().showDialogAutoClose<BossFall>("BossFall", L, p.box);
  FinishOutcome out = finishEntry(client_.configData(), client_.user(), host(), L, p);
  stampShown = out.stamp;
  if (view_) view_->showStamp(out.stamp);
  appendText(out.entry);
  kindEffects(L, p);
  User& u = client_.user();
  if (p.nowmid > u.umid) {
    client_.usageStats().finishLevel("map" + std::to_string(u.umid));
    u.umid = p.nowmid;
    client_.usageStats().startLevel("map" + std::to_string(u.umid));
  }
  ++battlesFinished;
  util::logLine("BattleUI: battle " + std::to_string(battlesFinished) + " (" + (p.type.empty() ? "pve" : p.type) +
                ") ended, result " + std::to_string(L.result) + "; gold " + util::numText(u.ucoin) + ", experience " +
                util::numText(u.uexp) + ", level " + std::to_string(u.ulv) + ", stage " +
                std::to_string(currentStage()));
  host().loadUinfo();
}

void BattleUI::kindEffects(const BattleLog& L, const BattleReply& p) {
  if (p.type == "pvp") {
    client_.user().pvp -= 1;
    host().getPvp();
  } else if (p.type == "pvf") {
    host().openPvfResult(util::at(BattleData, 2), fuid);
  } else if (p.type == "pvt") {
    host().getTowerInfo();
  } else if (p.type == "pvb") {
    if (L.result == 1) {
      showBattleTips(true);
      onShowBattleTips = [this] { bossWinTip(); };
      const int stages = static_cast<int>(client_.configData().cfg_map.size());
      if (stageMap().mapid == p.nowmid - 1 && stageMap().mapid < stages) {
        stageMap().mapid = p.nowmid;
        changeMap(p.nowmid);
        if (battleStatisticsUI) battleStatisticsUI->setInitData();
      }
    } else {
      host().setGuide("boss");
    }
  }
}

void BattleUI::winRateTip() {
  showBattleTips(false);
  RichMessage m = {client_.RTE("현재 지역 전투 승률이 ", 25, kWhiteText), client_.RTE("95%", 25, {0, 255, 0}),
                   client_.RTE("를 초과 하셨습니다.", 25, kWhiteText), client_.RTE("더 높은 지역의 ", 25, kWhiteText),
                   client_.RTE("BOSS ", 25, kPink), client_.RTE("에게 도전하세요.", 25, kWhiteText)};
  client_.alertManager().yesno("도움말", m, [this] { host().switchTo("mapUI", 1); });
}

void BattleUI::bossWinTip() {
  showBattleTips(false);
  RichMessage m = {client_.RTE("현재 지역 클리어 ", 25, kWhiteText), client_.RTE("BOSS ", 25, kPink),
                   client_.RTE("도전 성공 시 더 높은 단계의 지역으로 갈 수 있습니다.", 25, kWhiteText)};
  client_.alertManager().yesno("도움말", m, [this] { host().switchTo("mapUI", 2); });
}

void BattleUI::pressTips() {
  if (onShowBattleTips) onShowBattleTips();
}

// ---------------------------------------------------------------- the queue

namespace {
void queueLabel(BattleUI& b, BattleScreenView* v, const std::string& text) {
  b.stateLabel = text;
  b.stateLabelShown = true;
  if (v) v->showStateLabel(true, text);
}
}  // namespace

void BattleUI::addPvpBattle(const util::Json& opponent) {
  NextBattle n;
  n.type = "pvp";
  n.uid = util::field(opponent, "uid");
  n.username = util::toText(util::field(opponent, "uname"));
  nextUserBattle = n;
  queueLabel(*this, view_.get(), pvpLabel(n.username));
}

void BattleUI::addPkBoss(int mapid) {
  util::logLine("addPkBoss " + std::to_string(mapid));
  NextBattle n;
  n.type = "pvb";
  n.mapid = mapid;
  nextUserBattle = n;
  queueLabel(*this, view_.get(), bossLabel(client_.configData(), mapid));
}

void BattleUI::addPkTower(double tid) {
  util::logLine("addPkTower " + util::numText(tid));
  NextBattle n;
  n.type = "pvt";
  n.tid = util::roundHalfUp(tid);
  nextUserBattle = n;
  queueLabel(*this, view_.get(), towerLabel(client_.configData(), n.tid));
}

void BattleUI::addPkAbyss(const std::string& bossName) {
  util::logLine("addPkAbyss " + bossName);
  NextBattle n;
  n.type = "pva";
  nextUserBattle = n;
  queueLabel(*this, view_.get(), abyssLabel(bossName));
}

void BattleUI::addPkFriend(const util::Json& fr, const util::Json&) {
  NextBattle n;
  n.type = "pvf";
  n.uid = util::field(fr, "uid");
  n.username = util::toText(util::field(fr, "uname"));
  fuid = n.uid;
  nextUserBattle = n;
  queueLabel(*this, view_.get(), friendLabel(n.username));
}

void BattleUI::addCrossBattle(const util::Json& logid) {
  NextBattle n;
  n.type = "cb";
  n.logid = logid;
  nextUserBattle = n;
  queueLabel(*this, view_.get(), kCrossLabel);
}

void BattleUI::addBattleRecord(const util::Json& data) {
  NextBattle n;
  n.type = "record";
  n.data = data;
  nextUserBattle = n;
  queueLabel(*this, view_.get(), kRecordLabel);
}

void BattleUI::quickBattle() { offline_->quickBattle(); }

// -------------------------------------------------------------- the journal

void BattleUI::appendText(const RichMessage& elements) { journal_->appendText(elements); }
void BattleUI::addRichText() { journal_->addRichText(); }
void BattleUI::adjustRichText() { journal_->adjustRichText(); }

// ----------------------------------------------------------- the battlefield

void BattleUI::showBattleTips(bool show) {
  tipsShown = show;
  if (view_) view_->showTips(show);
}

void BattleUI::showFightTime(int count) {
  if (view_) view_->fightTime(count, mumbattleStart == 1);
}

void BattleUI::showNextBattleWith() {
  if (waitCount == 1) {
    if (view_) view_->setNextPicture("", false);
    nextBattleCount = 0;
    if (nextUserBattle) mumbattleStart = 0;
    return;
  }
  if (nextBattleCount != 0) return;
  std::string queued = nextUserBattle ? nextUserBattle->type : "";
  if (view_) view_->setNextPicture(nextBattlePicture(queued), queued.empty());
  mumbattleStart = queued.empty() ? 1 : 0;
  nextBattleCount = 1;
}

void BattleUI::changeMap(int mapid) {
  const auto& maps = client_.configData().cfg_map;
  auto it = maps.find(mapid);
  if (view_) view_->setMapName(it == maps.end() ? "" : it->second.mname);
}

void BattleUI::switchChatMode(bool on) {
  inChatMode = on;
  if (view_) view_->setChatMode(on);
  if (!on) {
    if (chatUI) chatUI->view().exitChat();
    changeMap(currentStage());
  } else if (chatUI) {
    chatUI->view().enterChat();
  }
}

void BattleUI::showNewChatMessage() {
  if (!inChatMode && view_) view_->showNewChatDot(true);
}

void BattleUI::chatSetup(int flag) {
  chatFlag = flag;
  if (chatUI) chatUI->panel().chatSetup(flag);
}

void BattleUI::pressStatistics() {
  if (!battleStatisticsUI) {
    battleStatisticsUI = std::make_unique<BattleStatistics>(client_, [this] { return currentStage(); });
    auto root = battleStatisticsUI->create();
    if (ui && root) ui->addChild(root, 50);
    if (battleStatisticsData.is_array()) battleStatisticsUI->setBattleStaticData(battleStatisticsData);
    return;
  }
  battleStatisticsUI->setShown(!battleStatisticsUI->shown());
}

engine::Node* BattleUI::guideButton(const std::string& key) {
  if (!view_) return nullptr;
  if (key == "map") return view_->button("button_changemap");
  if (key == "quickbattle") return view_->button("button_quick_battle");
  return nullptr;
}

BattleUI& battleUI(Client& client) { return client.screens().get<BattleUI>("battleUI"); }

}  // namespace game
