/*
 * Keeps battles going in a circle, one timer tick per second choosing the next move from
 * battleState. startNextBattle sends the queued battle or a stage battle; the answer runs through
 * onBattleReply, BattleHandler and _BattleHandler, which either starts a rest or builds a replay.
 * Ticks step the replay until BattleFinish applies its results, then count down the rest that
 * leads back to startNextBattle. Failures end in a rest too and set resyncPending_, so the next
 * start reads the player's data first. Late callbacks are sorted out by the stay_ token and by
 * request numbers.
 */
#include "game/battle/battle_loop.h"

#include <algorithm>
#include <ostream>

#include "game/battle/battle_finish.h"
#include "game/battle/battle_host.h"
#include "game/battle/battle_offline.h"
#include "game/battle/boss_fall.h"
#include "game/battle/map.h"
#include "game/core/client.h"
#include "game/core/service_registry.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/services.h"
#include "util/log.h"

namespace game {

namespace {
constexpr const char* kBattleErrorText = "전투중 오류가 발생했습니다，잠시 후 다시 시도해주세요...";
constexpr const char* kNetErrorText = "네트워크 오류..";
constexpr engine::Color3 kPink = colors::LightViolet;
}  // namespace

const char* battleStateName(BattleState state) {
  switch (state) {
    case BattleState::Idle: return "";
    case BattleState::Requesting: return "req";
    case BattleState::Playing: return "playing";
    case BattleState::Resting: return "rest";
  }
  return "?";
}

// Writes "idle" itself, since battleStateName gives an empty string for it and the state would
// vanish from the output.
std::ostream& operator<<(std::ostream& out, BattleState state) {
  return out << (state == BattleState::Idle ? "idle" : battleStateName(state));
}

BattleLoop::BattleLoop(Client& client)
    : client_(client), journal_(nullptr, nullptr, 580, 420), offline_(std::make_unique<BattleOffline>(client, *this)) {
  journal_.onLine = [](const std::string& text) { util::logLine("journal: " + text); };
  init();
}

BattleLoop::~BattleLoop() {
  // The timer's callback holds a bare this, so it must be gone before the loop is.
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
}

BattleHost& BattleLoop::host() {
  if (host_) return *host_;
  // The game shell offers the host when it is made, at its first use.
  if (BattleHost* h = client_.serviceRegistry().find<BattleHost>()) return *h;
  client_.shellService();
  return client_.serviceRegistry().get<BattleHost>();
}

Map& BattleLoop::stageMap() { return map_ ? *map_ : game::stageMap(client_); }

int BattleLoop::currentStage() { return stageMap().mapid; }

// Resets the state of a stay. It zeroes battleTimer without unscheduling, so the timer has to be
// stopped first, as stopAndExit does. reqSeq_ and abandonedSeq_ are left alone: the numbers keep
// rising, so no later request gets one that was given up.
void BattleLoop::init() {
  battleState = BattleState::Idle;
  battleTimer = 0;
  waitCount = 0;
  waitRichText.reset();
  BattleData = BattleResult{};
  battleReply = BattleReply{};
  battleMaxTime = 0;
  battleStatisticsData.reset();
  onShowBattleTips = nullptr;
  nextUserBattle.reset();
  replay.reset();
  reqTicks = 0;
  resyncPending_ = false;  // a new stay reads the player info and the bag at its entry
  nextBattleCount = 0;
  mumbattleStart = 0;
}

// ------------------------------------------------------------------ the loop

void BattleLoop::start() {
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
  // Assigning a new token expires the old one, so replies and delayed calls of the previous stay
  // drop. The tick does nothing in Idle, so the first request waits for a call of startNextBattle.
  stay_ = std::make_shared<bool>(true);
  battleState = BattleState::Idle;
  battleTimer = client_.scheduler().scheduleGlobal([this] { onBattleTimer(); }, 1);
}

void BattleLoop::onTickError(const std::string& what) {
  replay.reset();
  resyncPending_ = true;
  client_.errorTrap(what, false);
  doRestAndFight(30, kBattleErrorText);
}

void BattleLoop::onBattleTimer() {
  try {
    if (battleState == BattleState::Requesting) {
      if (++reqTicks >= kReqTimeoutTicks) {
        util::logWarn("BattleUI: no usable answer to the battle request within the time-out");
        // Marks the current number as given up: a late failure of it is ignored by onBattleReply
        // and a late resync by its callback, while a late battle result is still applied.
        abandonedSeq_ = reqSeq_;
        onBattleNetError();
      }
    } else if (battleState == BattleState::Resting) {
      // Uses the count before lowering it: a rest of 3 ticks with 3, 2, 1 and 0, and the next
      // battle starts on the fourth tick.
      onRestAndFightTimer(waitCount);
      showFightTime(waitCount);
      --waitCount;
    } else if (battleState == BattleState::Playing) {
      onBattleTurnTimer();
    }
  } catch (const std::exception& e) {
    onTickError(e.what());
  }
}

// Numbers the request and sends it; the caller sets Requesting. Failures are asked for in the
// callback so that onBattleReply can turn them into a rest, and stay_ ties the answer to the
// present stay.
void BattleLoop::sendBattle(const std::string& cmd, const util::Json& params, bool cbLog) {
  const uint64_t seq = ++reqSeq_;
  ++battlesRequested;
  reqTicks = 0;
  CallOptions options;
  options.noLoading = true;
  options.failuresToDone = true;
  callTaking<BattleResult>(
      client_, cmd, params, stay_, cbLog ? takeCrossBattleLogResult() : takeBattleResult(),
      [this, seq, cbLog](const Reply<BattleResult>& r) { onBattleReply(seq, cbLog, r); }, options);
}

// A good answer is applied whatever its number, since the server has fought that battle. A failure
// counts once: if request 7 timed out, abandonedSeq_ is 7 and its later failure starts no second
// rest.
void BattleLoop::onBattleReply(uint64_t seq, bool cbLog, const Reply<BattleResult>& r) {
  if (!r) {
    util::logWarn("BattleUI: battle request failed: " + r.text());
    // A request the loop already gave up on has had its rest.
    if (seq <= abandonedSeq_) return;
    onBattleNetError();
    return;
  }
  if (cbLog) {
    onCbLog(*r);
  } else {
    BattleHandler(*r);
  }
}

void BattleLoop::onBattleNetError() {
  resyncPending_ = true;
  doRestAndFight(30, kNetErrorText);
}

void BattleLoop::startNextBattle() {
  util::logLine("startNextBattle");
  if (battleState != BattleState::Idle) return;
  if (resyncPending_) {
    // Waited for as a battle reply: the request's time-out holds, and a late
    // answer after it is dropped.
    battleState = BattleState::Requesting;
    reqTicks = 0;
    const uint64_t seq = ++reqSeq_;
    // Held weakly: a shared copy in the callback would keep the token alive after stopAndExit, and
    // the check below would not see it expire.
    std::weak_ptr<bool> stay = stay_;
    util::logLine("BattleUI: reading the player info and the bag anew before the next battle");
    host().resync([this, stay, seq](bool ok) {
      if (stay.expired() || seq <= abandonedSeq_ || battleState != BattleState::Requesting) return;
      if (!ok) {
        // resyncPending_ stays set, so the read is tried again after the rest.
        onBattleNetError();
        return;
      }
      // The flag and the state both have to change before the call: with the flag still set it
      // would read the data again, and outside Idle it would return at once.
      resyncPending_ = false;
      battleState = BattleState::Idle;
      startNextBattle();
    });
    return;
  }
  if (nextUserBattle) {
    NextBattle q = *nextUserBattle;
    if (q.type == "record") {
      kindShown = "record";
      if (view_) view_->setKindPicture(kindPicture("record"));
      util::Json data = q.data.is_object() ? q.data : util::Json::object();
      // Overrides the type stored in the payload. kindEffects has no branch for "record", so
      // watching an old duel again takes no pvp turn.
      data["type"] = "record";
      BattleHandler(BattleResult::success(std::move(data)));
    } else {
      BattleRequest r = requestFor(q);
      kindShown = q.type;
      if (view_) view_->setKindPicture(kindPicture(q.type));
      sendBattle(r.command, r.params, q.type == "cb");
      battleState = BattleState::Requesting;
    }
    nextUserBattle.reset();
  } else {
    sendBattle("pve", util::Json::array({currentStage()}), false);
    kindShown.clear();
    if (view_) view_->setKindPicture(kindPicture(""));
    battleState = BattleState::Requesting;
  }
  stateLabelShown = false;
  if (view_) view_->showStateLabel(false, stateLabel);
}

void BattleLoop::onCbLog(const BattleResult& result) {
  if (result.status == 1) {
    BattleHandler(result);
    return;
  }
  client_.messageManager().show(result.text);
  doRestAndFight(10, result.text + "，휴식을 좀 취하세요...");
}

// Catches what the handler throws, such as BattleDataError for a payload that is not a record, and
// turns it into a rest, so a broken answer does not stop the loop.
void BattleLoop::BattleHandler(const BattleResult& result) {
  try {
    _BattleHandler(result);
  } catch (const std::exception& e) {
    replay.reset();
    resyncPending_ = true;  // the server fought it; its gains were not applied here
    client_.messageManager().show("전투 에러");
    doRestAndFight(30, kBattleErrorText);
    client_.errorTrap(e.what());
  }
}

// Sorts a result by status: 0 is a refusal with a text, 2 a rest of number seconds, 1 a payload to
// act on. Any other status leaves the state as it is, and a loop in Requesting then gets on
// through its time-out.
void BattleLoop::_BattleHandler(const BattleResult& result) {
  // A sweep can be answered while a friend duel is still being replayed. kindEffects hands
  // BattleData.payload to the result screen at the duel's end, so a sweep must not overwrite it.
  if (!result.isSweep()) {
    // Kept for the duel's result screen, which takes the payload as sent; the
    // typed reply goes to battleReply below, so it is not copied here a second time.
    BattleData.status = result.status;
    BattleData.text = result.text;
    BattleData.number = result.number;
    BattleData.payload = result.payload;
    BattleData.reply.reset();
  }
  if (result.status == 0) {
    doRestAndFight(10, result.text + "，휴식을 좀 취하세요...");
    return;
  }
  if (result.status == 2) {
    doRestAndFight(static_cast<double>(result.number), "전투휴식 중");
    return;
  }
  if (result.status != 1) return;
  if (!result.reply) throw BattleDataError("battle payload is not a record");
  const BattleReply& reply = *result.reply;
  if (reply.type == "rework") {
    offline_->show(false, reply.log, reply.boxs, reply.msg);
    doRestAndFight(5, "다음 전투 준비중...");
  } else if (reply.type == "pvequick") {
    offline_->show(true, reply.log, reply.boxs, reply.msg);
  } else {
    // Decoded at the edge when taken out of its reply, else from the reply's log now.
    std::shared_ptr<const BattleLog> log = result.log;
    if (!log) {
      if (!result.logRefusal.empty()) throw BattleDataError(result.logRefusal);
      log = std::make_shared<const BattleLog>(BattleLog::fromJson(reply.log));
    }
    // Happens when, say, request 7 is answered late, while battle 8 is playing. It has to come
    // before battleReply is replaced, because the old log is credited together with the old reply.
    if (battleState == BattleState::Playing && replay) {
      // The battle being replayed will never be finished: its kept goods still reach the bag.
      creditReplacedBattle(client_.configData(), host(), replay->log(), battleReply);
    }
    // The replay plays the typed log: the reply's log is not kept a second time.
    battleReply = reply.withoutLog();
    battleMaxTime = reply.battletime;
    // Comes after battleReply is set, since analyseBattleData reads the kind from it.
    analyseBattleData(std::move(log));
  }
  if (reply.stat) {
    battleStatisticsData = reply.stat;
    const double rate = reply.stat->winRate;
    host().setBattleRate(rate);
    if (view_) view_->setStatistics(*reply.stat);
    if (rate >= 95) {
      showBattleTips(true);
      onShowBattleTips = [this] { winRateTip(); };
    }
  }
}

// Fractions of a second are cut off, so 4.9 gives 4. The journal line gets two elements, the text
// and then the counter, and onRestAndFightTimer relies on the counter being at index 1.
void BattleLoop::doRestAndFight(double seconds, const std::string& text) {
  waitCount = static_cast<int>(seconds);
  auto line = journal_.addRichText();
  waitRichText = line;
  journal_.addElement(jel(text));
  journal_.addElement(jel("(" + std::to_string(waitCount) + ")", journal::kOrange));
  journal_.layout(*line);
  journal_.adjustRichText();
  util::logLine("journal: " + text + "(" + std::to_string(waitCount) + ")");
  battleState = BattleState::Resting;
}

void BattleLoop::onRestAndFightTimer(int count) {
  if (auto line = waitRichText.lock())
    journal_.replaceElement(*line, 1, jel("(" + std::to_string(count) + ")", journal::kOrange));
  if (count > 0) {
    stampShown = 0;
    if (view_) view_->showStamp(0);
    showNextBattleWith();
  } else {
    // Idle must be set first, or startNextBattle returns without doing anything.
    battleState = BattleState::Idle;
    startNextBattle();
  }
}

void BattleLoop::onDeviceActive() {
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        util::logLine(std::string("BattleUI:onDeviceActive ") + battleStateName(battleState));
        // Ends a half-shown battle at once, with its gains applied, instead of replaying what is
        // left of it.
        if (battleState == BattleState::Playing) BattleFinish();
        appendText({jel("돌아오신 것을 환영합니다…")});
        battleState = BattleState::Idle;
        startNextBattle();
      },
      0.1);
}

void BattleLoop::stopAndExit() {
  journal_.clear();
  // The handle is needed before init zeroes it. Resetting stay_ below expires the weak copies that
  // the delayed call and the resync callback check.
  if (battleTimer) client_.scheduler().unscheduleGlobal(battleTimer);
  battleTimer = 0;
  stay_.reset();
  init();
}

// --------------------------------------------------------- replay and end

void BattleLoop::analyseBattleData(std::shared_ptr<const BattleLog> log) {
  auto names = [this] { return JournalNames{client_.user().uname, host().partnerName()}; };
  replay = std::make_unique<BattleReplay>(client_.configData(), names, battleReply.type, std::move(log));
  stampShown = 0;
  if (view_) view_->showStamp(0);
  RichMessage found = replay->setup(view_);
  if (!found.empty()) appendText(found);
  battleState = BattleState::Playing;
}

void BattleLoop::onBattleTurnTimer() {
  if (!replay) {
    battleState = BattleState::Idle;
    return;
  }
  std::vector<RichMessage> lines;
  bool done = replay->step(view_, lines);
  for (const auto& l : lines) appendText(l);
  if (!done) return;
  // Read before BattleFinish, which takes the replay away.
  int played = replay->playCount;
  BattleFinish();
  // The rest fills up the time the battle was given: with battleMaxTime 30 and 12 played it is 19
  // seconds; with 40 played the sum is -9 and the minimum of 3 holds.
  double seconds = std::max(battleMaxTime - played + 1, 3.0);
  doRestAndFight(seconds, restTextFor(nextUserBattle));
}

void BattleLoop::BattleFinish() {
  if (!replay) return;
  // Moving the replay out first makes a nested call return at the check above, while done keeps
  // the log behind L alive to the end.
  std::unique_ptr<BattleReplay> done = std::move(replay);
  const BattleLog& L = done->log();
  // Taken out, not copied: the replay is over, and what the finish calls may
  // start the next battle, which sets battleReply anew.
  const BattleReply p = std::move(battleReply);
  battleReply = BattleReply{};
  if (p.type == "pvb") client_.dialogManager().showDialogAutoClose<BossFall>("BossFall", L, p.box);
  FinishOutcome out = finishEntry(client_.configData(), host(), L, p);
  stampShown = out.stamp;
  if (view_) view_->showStamp(out.stamp);
  appendText(out.entry);
  kindEffects(L, p);
  User& u = client_.user();
  // umid only rises: with umid 4, a nowmid of 5 ends level 4 and starts level 5 in the usage
  // figures, while 4 or less changes nothing.
  if (p.nowmid > u.umid) {
    client_.usageStats().finishLevel("map" + std::to_string(u.umid));
    u.umid = p.nowmid;
    client_.usageStats().startLevel("map" + std::to_string(u.umid));
  }
  // A sold piece's coins and stones are only shown, not credited here; the server keeps them.
  // The gold comes back with the player info below; the stones with the bag, read anew before
  // the next battle.
  for (const EquipDrop& d : L.drops)
    if (d.form == 2 && d.stones != 0) resyncPending_ = true;
  ++battlesFinished;
  util::logLine("BattleUI: battle " + std::to_string(battlesFinished) + " (" + (p.type.empty() ? "pve" : p.type) +
                ") ended, result " + std::to_string(L.result) + "; gold " + util::numText(u.ucoin) + ", experience " +
                util::numText(u.uexp) + ", level " + std::to_string(u.ulv) + ", stage " +
                std::to_string(currentStage()));
  host().loadUinfo();
}

void BattleLoop::kindEffects(const BattleLog& L, const BattleReply& p) {
  if (p.type == "pvp") {
    client_.user().pvp -= 1;
    host().getPvp();
  } else if (p.type == "pvf") {
    // Needs the payload as sent and the uid that addPkFriend stored, since the queue entry was
    // cleared when the request went out.
    host().openPvfResult(BattleData.payload ? *BattleData.payload : util::Json(), fuid);
  } else if (p.type == "pvt") {
    host().getTowerInfo();
  } else if (p.type == "pvb") {
    if (L.result == 1) {
      showBattleTips(true);
      onShowBattleTips = [this] { bossWinTip(); };
      const int stages = static_cast<int>(client_.configData().cfg_map.size());
      // Moves on only from the stage just below the new one: with nowmid 5 a player on stage 4
      // goes to 5, one on stage 2 stays. The second test keeps mapid from passing the number of
      // stages in cfg_map.
      if (stageMap().mapid == p.nowmid - 1 && stageMap().mapid < stages) {
        stageMap().mapid = p.nowmid;
        changeMap(p.nowmid);
        if (view_) view_->resetStatistics();
      }
    } else {
      host().setGuide("boss");
    }
  }
}

void BattleLoop::winRateTip() {
  showBattleTips(false);
  RichMessage m = {client_.RTE("현재 지역 전투 승률이 ", 25, kWhiteText),
                   client_.RTE("95%", 25, colors::Green),
                   client_.RTE("를 초과 하셨습니다.", 25, kWhiteText),
                   client_.RTE("더 높은 지역의 ", 25, kWhiteText),
                   client_.RTE("BOSS ", 25, kPink),
                   client_.RTE("에게 도전하세요.", 25, kWhiteText)};
  client_.alertManager().yesno("도움말", m, [this] { host().switchTo("mapUI", 1); });
}

void BattleLoop::bossWinTip() {
  showBattleTips(false);
  RichMessage m = {client_.RTE("현재 지역 클리어 ", 25, kWhiteText), client_.RTE("BOSS ", 25, kPink),
                   client_.RTE("도전 성공 시 더 높은 단계의 지역으로 갈 수 있습니다.", 25, kWhiteText)};
  client_.alertManager().yesno("도움말", m, [this] { host().switchTo("mapUI", 2); });
}

void BattleLoop::pressTips() {
  if (onShowBattleTips) onShowBattleTips();
}

// ---------------------------------------------------------------- the queue

void BattleLoop::queue(NextBattle next, const std::string& label) {
  // There is one slot: queueing again before the waiting battle has been sent replaces it.
  nextUserBattle = std::move(next);
  stateLabel = label;
  stateLabelShown = true;
  if (view_) view_->showStateLabel(true, label);
}

void BattleLoop::addPvpBattle(const util::Json& opponent) {
  NextBattle n;
  n.type = "pvp";
  n.uid = util::field(opponent, "uid");
  n.username = util::toText(util::field(opponent, "uname"));
  // Built before the move, because n.username may be gone once n is moved into queue.
  const std::string label = pvpLabel(n.username);
  queue(std::move(n), label);
}

void BattleLoop::addPkBoss(int mapid) {
  util::logLine("addPkBoss " + std::to_string(mapid));
  NextBattle n;
  n.type = "pvb";
  n.mapid = mapid;
  queue(std::move(n), bossLabel(client_.configData(), mapid));
}

void BattleLoop::addPkTower(double tid) {
  util::logLine("addPkTower " + util::numText(tid));
  NextBattle n;
  n.type = "pvt";
  n.tid = util::roundHalfUp(tid);
  const std::string label = towerLabel(client_.configData(), n.tid);
  queue(std::move(n), label);
}

void BattleLoop::addPkAbyss(const std::string& bossName) {
  util::logLine("addPkAbyss " + bossName);
  NextBattle n;
  n.type = "pva";
  queue(std::move(n), abyssLabel(bossName));
}

void BattleLoop::addPkFriend(const util::Json& fr) {
  NextBattle n;
  n.type = "pvf";
  n.uid = util::field(fr, "uid");
  n.username = util::toText(util::field(fr, "uname"));
  fuid = n.uid;
  const std::string label = friendLabel(n.username);
  queue(std::move(n), label);
}

void BattleLoop::addCrossBattle(const util::Json& logid) {
  NextBattle n;
  n.type = "cb";
  n.logid = logid;
  queue(std::move(n), kCrossLabel);
}

void BattleLoop::addBattleRecord(const util::Json& data) {
  NextBattle n;
  n.type = "record";
  n.data = data;
  queue(std::move(n), kRecordLabel);
}

void BattleLoop::quickBattle() { offline_->quickBattle(); }

// -------------------------------------------------------- what it shows

void BattleLoop::appendText(const RichMessage& elements) { journal_.appendText(elements); }

void BattleLoop::showBattleTips(bool show) {
  tipsShown = show;
  if (view_) view_->showTips(show);
}

void BattleLoop::showFightTime(int count) {
  if (view_) view_->fightTime(count, mumbattleStart == 1);
}

void BattleLoop::showNextBattleWith() {
  if (waitCount == 1) {
    if (view_) view_->setNextPicture("", false);
    nextBattleCount = 0;
    if (nextUserBattle) mumbattleStart = 0;
    return;
  }
  // Lets the picture be set once per rest, so a battle queued later in the same rest does not
  // change it. The branch above re-arms this in the last second.
  if (nextBattleCount != 0) return;
  std::string queued = nextUserBattle ? nextUserBattle->type : "";
  if (view_) view_->setNextPicture(nextBattlePicture(queued), queued.empty());
  mumbattleStart = queued.empty() ? 1 : 0;
  nextBattleCount = 1;
}

// Updates only the name shown; the stage itself is mapid, which kindEffects sets beforehand. An id
// without a row gives an empty name.
void BattleLoop::changeMap(int mapid) {
  const auto& maps = client_.configData().cfg_map;
  auto it = maps.find(mapid);
  if (view_) view_->setMapName(it == maps.end() ? "" : it->second.mname);
}

}  // namespace game
