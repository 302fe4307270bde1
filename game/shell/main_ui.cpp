#include "game/shell/main_ui.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/actions_basic.h"
#include "engine/director.h"
#include "game/arena/arena_screens.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/battle/buff_dialog.h"
#include "game/battle/map.h"
#include "game/hero/hero_screens.h"
#include "game/shell/bottom_bar.h"
#include "game/core/server_clock.h"
#include "game/social/social_screens.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/loading_bar.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

std::string serverClockText(double s, double zone) {
  auto t = static_cast<std::time_t>(std::floor(s));
  std::tm tm{};
  gmtime_r(&t, &tm);
  long long h = tm.tm_hour + static_cast<long long>(zone);
  if (h >= 24) h -= 24;
  if (h < 0) h += 24;
  return "서버 시간 " + std::to_string(h) + ":" + fmt::format("{:02}:{:02}", tm.tm_min, tm.tm_sec);
}

int expBarPercent(double exp, double min, double max) {
  if (!(max > min)) return 100;  // no span to divide by: the level is full
  double p = std::floor(100 * (exp - min) / (max - min));
  return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

::ui::Widget* MainUI::w(const std::string& name) const { return ui ? ui_(ui.get(), name) : nullptr; }

void MainUI::showMark(const std::string& name, bool on) {
  if (auto* m = w(name)) m->setVisible(on);
}

double MainUI::serverNow() const {
  return std::floor(client_.getSystemTime()) - client_.serverClock().timeDiff;
}

void MainUI::create() {
  ui = loadLayout(client_, "res/ui/main-main.json");
  engine::Node* root = ui.get();
  double H = client_.director().getWinSize().height;
  auto place = [&](std::initializer_list<const char*> names, double fromTop) {
    for (const char* n : names)
      if (auto* p = ui_(root, n)) p->setPositionY(static_cast<float>(H - fromTop - p->getContentSize().height));
  };
  place({"pnl_pvp", "pnl_pvp_0", "pnl_shop"}, 225 + (H - 960) / 5);
  place({"pnl_pvp_0_1", "pnl_pvp_0_2", "pnl_pvp2"}, 460 + 2 * (H - 960) / 5);
  place({"Panel_15_3", "Panel_7", "Panel_15_0", "Panel_15_1", "Panel_15_2", "Panel_15"}, 720 + 4 * (H - 960) / 5);
  for (const char* b : {"btn_pk", "btn_shop", "btn_battle", "btn_sky", "btn_rank", "btn_pay", "btn_charge",
                        "btn_gift", "btn_more", "btn_mail", "btn_manor", "btn_ronglian", "btn_grp", "btn_activity",
                        "btn_union"}) {
    std::string name = b;
    ui_add_click_listener(client_, requireWidget(*root, name), [this, name] { tap(name); });
  }
  for (const char* b : {"img_header", "bmf_vip", "pnl_buff"}) {
    std::string name = b;
    ::ui::Widget* wd = requireWidget(*root, name);
    wd->setTouchEnabled(true);
    ui_add_click_listener(client_, wd, [this, name] { tap(name); });
  }
  if (auto* circle = ui_(root, "img_circle"))
    circle->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, -360)));
  for (int i = 1; i <= 6; ++i) showMark("img_buff" + std::to_string(i), false);
  client_.scheduler().scheduleNode(*root, [this] { refreshTime(); }, 1);
  refreshTime();
  refreshUinfoDisplay();
}

void MainUI::refreshUinfoDisplay() {
  if (!ui) return;
  const User& u = client_.user();
  engine::Node* root = ui.get();
  bool manor = u.ulv >= 40;
  showMark("btn_manor", manor);
  showMark("btn_ronglian", !manor);
  setWidgetText(requireWidget(*root, "lbm_coin"), util::numText(u.ucoin));
  setWidgetText(requireWidget(*root, "lbm_zuanshi"), std::to_string(static_cast<long long>(u.ug)));
  setWidgetText(requireWidget(*root, "lbl_lv"), "레벨：" + std::to_string(u.ulv));
  setWidgetText(requireWidget(*root, "lbl_username"), u.uname);
  setWidgetText(requireWidget(*root, "bmf_vip"), "V" + std::to_string(u.vip));
  if (auto* bar = dynamic_cast<::ui::LoadingBar*>(w("expbar")))
    bar->setPercent(static_cast<float>(expBarPercent(u.uexp, u.ulvExpMin, u.ulvExpMax)));
  if (auto* mail = w("btn_mail"))
    if (auto* dot = ui_(mail, "img_new")) dot->setVisible(u.mail > 0);
  auto grow = u.guide.find("grow");
  showMark("img_new_gift", grow != u.guide.end() && grow->second == 0);
  static const std::map<int, const char*> bySenior = {
      {4, "res/ui/images/img_380.png"}, {5, "res/ui/images/img_381.png"}, {6, "res/ui/images/img_382.png"},
      {7, "res/ui/images/img_383.png"}, {8, "res/ui/images/img_384.png"}, {9, "res/ui/images/img_385.png"}};
  static const std::map<int, const char*> byJob = {
      {1, "res/ui/images/img_08.png"}, {2, "res/ui/images/img_07.png"}, {3, "res/ui/images/img_09.png"}};
  const char* pic = nullptr;
  if (u.senior == 0) {
    if (auto it = byJob.find(u.ujob); it != byJob.end()) pic = it->second;
  } else if (auto it = bySenior.find(u.senior); it != bySenior.end()) {
    pic = it->second;
  }
  if (pic)
    if (auto* icon = dynamic_cast<::ui::ImageView*>(w("icon_job"))) loadExternalTexture(client_, *icon, pic);
}

void MainUI::refreshTime() {
  double s = serverNow();
  if (hasBuffList && !buffList.empty() && s > buffList.front().endts && !buffInFlight && s >= buffRetryAt)
    showBuff();
  if (auto* lbl = w("lbl_time")) setWidgetText(lbl, serverClockText(s, client_.serverClock().serverTimeZone));
}

void MainUI::showImg() {
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        std::string after = fmt::format("{:.2f}", client_.clock().now() - game_.mainShownAt());
        util::logLine(std::string("MainUI: red-dot requests, ") + after + " s after the main screen");
        client_.sendCommand("getGiftInfoNew", [this, stay](const util::Json& r) {
          if (!stay.expired()) onGiftInfo(r);
        });
        client_.sendCommand(
            "getMyClub",
            [this, stay](const util::Json& r) {
              if (!stay.expired()) onMyClubRedDot(r);
            },
            util::Json::array({client_.user().zhanli}));
        client_.sendCommand("friendReqlist", [this, stay](const util::Json& r) {
          if (!stay.expired()) onFriendReqlist(r);
        });
        showBuff();
      },
      0.5);
}

void MainUI::onGiftInfo(const util::Json& r) {
  if (util::toInt(util::at(r, 1)) == 0) {
    showMark("img_new_gift", false);
    client_.messageManager().show(util::toText(util::at(r, 2)));
    return;
  }
  bool claim = false;
  const util::Json& list = util::at(r, 2);
  if (list.is_array())
    for (const auto& g : list) claim = claim || util::toInt(util::field(g, "stat")) == 1;
  showMark("img_new_gift", claim);
  if (r.is_array() && r.size() >= 3) client_.user().paygift = static_cast<int>(util::toNumber(r[2]));
  if (r.is_array() && r.size() >= 4) client_.user().mooncard = static_cast<int>(util::toNumber(r[3]));
}

void MainUI::onMyClubRedDot(const util::Json& r) {
  User& u = client_.user();
  if (util::toInt(util::at(r, 1)) == 1) {
    showMark("img_unsign", util::toInt(util::field(util::at(r, 2), "signleft")) < 0);
    clubMember(client_).myclub = util::at(r, 2);
    clubMember(client_).sysclub = util::at(r, 3);
    u.cname = util::toText(util::field(util::at(r, 3), "cname"));
    u.cid = util::toInt(util::field(util::at(r, 3), "cid"));
  } else {
    showMark("img_unsign", false);
    u.cid = 0;
  }
}

void MainUI::onFriendReqlist(const util::Json& r) {
  const util::Json& list = util::at(r, 2);
  showMark("img_new_more", util::toInt(util::at(r, 1)) == 1 && list.is_array() && !list.empty());
}

void MainUI::showBuff() {
  double now = client_.getSystemTime();
  if (buffInFlight && now - buffInFlightSince < kBuffInFlightLimit) return;  // one request at a time
  buffInFlight = true;
  buffInFlightSince = now;
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.sendCommand(
      "getUserBuff",
      [this, alive](const util::Json& r) {
        if (alive.expired()) return;
        buffInFlight = false;
        onUserBuff(r);
      },
      nullptr,
      [this, alive](const std::string& kind, const std::string& text) {
        if (alive.expired()) return;
        buffInFlight = false;
        util::logWarn("getUserBuff failed (" + kind + ") " + text);
        buffFailed();
      },
      true);
}

void MainUI::buffFailed() {
  buffBackoff = buffBackoff <= 0 ? kBuffBackoffFirst : std::min(kBuffBackoffMax, buffBackoff * 2);
  buffRetryAt = serverNow() + buffBackoff;
}

void MainUI::onUserBuff(const util::Json& r) {
  if (util::toInt(util::at(r, 1)) != 1) {
    client_.messageManager().show(util::toText(util::at(r, 2)));
    buffFailed();
    return;
  }
  buffBackoff = 0;
  buffRetryAt = 0;
  std::vector<UserBuff> list;
  const util::Json& items = util::at(r, 2);
  if (items.is_array())
    for (const auto& b : items) list.push_back(UserBuff::fromJson(b));
  std::stable_sort(list.begin(), list.end(), [](const UserBuff& a, const UserBuff& b) { return a.endts < b.endts; });
  buffList = std::move(list);
  hasBuffList = true;
  for (int i = 1; i <= 6; ++i) showMark("img_buff" + std::to_string(i), false);
  for (int i = 1; i <= std::min<int>(6, static_cast<int>(buffList.size())); ++i) {
    ::ui::Widget* frame = w("img_buff" + std::to_string(i));
    if (!frame) continue;
    frame->setVisible(true);
    if (auto* img = dynamic_cast<::ui::ImageView*>(ui_(frame, "img_" + std::to_string(i))))
      loadExternalTexture(client_, *img, buffList[i - 1].imgs);
  }
  if (openDialog) {
    util::Json arr = util::Json::array();
    for (const auto& b : buffList) arr.push_back(b.raw);
    openDialog = false;
    client_.dialogManager().showDialog<BuffDialog>("Buff", arr);
  }
}

void MainUI::tapBuffPanel() {
  double s = serverNow();
  bool ended = false;
  for (const auto& b : buffList) ended = ended || b.endts < s;
  if (ended) {
    openDialog = true;
    showBuff();
    return;
  }
  util::Json arr = hasBuffList ? util::Json::array() : util::Json();
  for (const auto& b : buffList) arr.push_back(b.raw);
  client_.dialogManager().showDialog<BuffDialog>("Buff", arr);
}

void MainUI::setBattleRate(double rate) {
  engine::Color3 c{255, 255, 255};
  if (battleWinRate) {
    if (rate > *battleWinRate) c = {0, 255, 0};
    else if (rate < *battleWinRate) c = {255, 0, 0};
  }
  battleWinRate = rate;
  rateColor = c;
  if (auto* lbl = dynamic_cast<::ui::Text*>(w("lbl_rate"))) {
    lbl->setString("승률: " + std::to_string(static_cast<long long>(rate)) + "%");
    lbl->setTextColor(c);
  }
  if (auto* m = w("lbl_map"))
    if (const MapRow* row = client_.configData().stage(stageMap(client_).mapid)) setWidgetText(m, row->mname);
}

void MainUI::battleFinish(double gold, double exp) {
  if (game_.getCurUIName() != "mainUI") return;
  ::ui::Widget* from = w("exp_back");
  if (!from) return;
  client_.messageManager().showMessageNode(*from, "금화 +" + std::to_string(static_cast<long long>(gold)));
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.scheduler().performWithDelayGlobal(
      [this, stay, exp] {
        if (stay.expired()) return;
        if (::ui::Widget* f = w("exp_back"))
          client_.messageManager().showMessageNode(*f, "경험치+" + std::to_string(static_cast<long long>(exp)));
      },
      0.5);
}

void MainUI::exitGame() {
  client_.alertManager().yesno("재접속", {client_.RTE("메인 화면으로 돌아가기", 25, {255, 255, 255})}, [this] {
    Platform& p = client_.platform();
    if (p.platform && p.needGameLogin()) p.platform->forgetLogin();
    game_.doExitGame();
  });
}

engine::Node* MainUI::guideButton(const std::string& key) {
  if (key == "delequipnew" || key == "suit") return w("btn_ronglian");
  if (key == "build1" || key == "build2" || key == "build3") return w("btn_manor");
  if (key == "shop") return w("btn_shop");
  if (key == "crossBattle") return w("btn_pk");
  if (key == "abyss") return w("btn_grp");
  return nullptr;
}

void MainUI::setGuideIcon(const std::string& key) {
  if (key == "grow") {
    auto& g = client_.user().guide;
    auto it = g.find("grow");
    showMark("img_new_gift", it != g.end() && it->second == 0);
    return;
  }
  GuideIconOwner::setGuideIcon(key);
}

void MainUI::removeGuideIcon(const std::string& key) {
  if (key != "grow") GuideIconOwner::removeGuideIcon(key);
}

bool MainUI::checkGuideIcon(const std::string& key) {
  return key != "grow" && GuideIconOwner::checkGuideIcon(key);
}

void MainUI::tap(const std::string& b) {
  User& u = client_.user();
  DialogManager& dm = client_.dialogManager();
  MessageManager& mm = client_.messageManager();
  if (b == "btn_pk") {
    if (u.zhanli < 1000) return mm.show("전투력 +1000 아레나 오픈");
    dm.showDialog("PvpEntry");
    if (checkGuideIcon("crossBattle")) removeGuideIcon("crossBattle");
  } else if (b == "btn_shop") {
    partnerUI(client_).getPartnerList();
    game_.switchTo("shopUI");
    if (checkGuideIcon("shop")) removeGuideIcon("shop");
  } else if (b == "btn_battle") {
    game_.switchTo("battleUI");
  } else if (b == "btn_sky") {
    tapSky();
  } else if (b == "btn_rank") {
    game_.switchTo("RankingUI");
  } else if (b == "pnl_buff") {
    tapBuffPanel();
  } else if (b == "btn_pay" || b == "btn_charge") {
    dm.showDialog("Charge");
  } else if (b == "btn_gift") {
    partnerUI(client_).getPartnerList();
    dm.showDialog<PlaceholderDialog>("Gift", util::Json(""));
    showMark("img_new_gift", false);
  } else if (b == "btn_more") {
    showMark("img_new_more", false);
    dm.showDialog("MoreDetail");
  } else if (b == "btn_mail") {
    dm.showDialog("Mail");
  } else if (b == "btn_manor") {
    tapManor();
  } else if (b == "btn_ronglian") {
    partnerUI(client_).getPartnerList();
    dm.showDialog("EquipRonglian");
    if (checkGuideIcon("delequipnew")) {
      removeGuideIcon("delequipnew");
      game_.guide().showGuide("delequipnew");
    }
  } else if (b == "btn_grp") {
    tapGrp();
  } else if (b == "img_header") {
    dm.showDialog("PlayerInfo");
  } else if (b == "btn_activity") {
    dm.showDialog<PlaceholderDialog>("ActivityList", util::Json("act"));
    showMark("img_new_activety", false);
  } else if (b == "btn_union") {
    tapUnion();
  } else if (b == "bmf_vip") {
    dm.showDialog("Vip");
  }
}

void MainUI::tapSky() {
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.sendCommand("getSysPvtOpen", [this, stay](const util::Json& r) {
    if (stay.expired()) return;
    if (util::toInt(util::at(r, 1)) == 1) {
      if (client_.user().ulv >= 40) game_.switchTo("SkyTower", r);
      else client_.messageManager().show("캐릭터 40레벨 하늘성 오픈");
    } else {
      client_.messageManager().show(util::toText(util::at(r, 2)));
    }
  });
}

void MainUI::tapManor() {
  User& u = client_.user();
  if (u.ulv < 40) return client_.messageManager().show("40레벨 개방");
  if (checkGuideIcon("build1")) {
    auto it = u.guide.find("build1");
    if (it != u.guide.end() && it->second == 1) game_.switchTo("Manor");
    removeGuideIcon("build1");
    game_.guide().showGuide("build1");
    return;
  }
  game_.switchTo("Manor");
}

void MainUI::tapGrp() {
  if (client_.user().ulv < 50) return client_.messageManager().show("50레벨 개방");
  game_.initUI("AbyssUI");
  if (checkGuideIcon("abyss")) {
    removeGuideIcon("abyss");
    game_.guide().showGuide("abyss");
    return;
  }
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.sendCommand("getMyPvaInfo", [this, stay](const util::Json& r) {
    if (stay.expired()) return;
    if (util::toInt(util::at(r, 1)) == 1) {
      abyssUI(client_).abyssInfo = util::at(r, 2);
      game_.switchTo("AbyssUI");
    } else {
      client_.messageManager().show(util::toText(util::at(r, 2)));
    }
  });
}

void MainUI::tapUnion() {
  if (client_.user().ulv < 12) return client_.messageManager().show("캐릭터 12레벨 길드 기능 오픈");
  game_.initUI("clubUI");
  game_.initUI("clubMember");
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.sendCommand(
      "getMyClub",
      [this, stay](const util::Json& r) {
        if (stay.expired()) return;
        long long code = util::toInt(util::at(r, 1));
        if (code == 1) {
          clubMember(client_).myclub = util::at(r, 2);
          clubMember(client_).sysclub = util::at(r, 3);
          game_.switchTo("clubMember");
          showMark("img_unsign", false);
        } else if (code == 2) {
          clubMember(client_).myclub = nullptr;
          clubMember(client_).sysclub = nullptr;
          clubUI(client_).clubs = util::at(r, 2);
          game_.switchTo("clubUI");
        } else {
          client_.messageManager().show(util::toText(util::at(r, 2)));
        }
      },
      util::Json::array({client_.user().zhanli}));
}

}  // namespace game
