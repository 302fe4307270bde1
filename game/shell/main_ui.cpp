/*
 * Runs the main screen from one-second ticks, button taps and server replies. onLoad binds and
 * places the widgets, sends the taps to tap() and starts the tick; refreshUinfoDisplay copies the
 * user's data into the widgets. The buff list has its own cycle: refreshTime notices an ended
 * buff, showBuff asks for a new list, and onUserBuff stores it sorted or hands over to buffFailed,
 * which sets a growing wait. Code that can run without a layout checks ui first, since the widget
 * pointers hold only while it is set.
 */
#include "game/shell/main_ui.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/actions_basic.h"
#include "engine/director.h"
#include "game/arena/arena_screens.h"
#include "game/data/colors.h"
#include "game/events/event_screens.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/login/login_replies.h"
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

// The UTC hour is shifted by the zone and wrapped once, so the zone must stay within a day either
// way. With s = 82800 (23:00:00 UTC) and zone 8, the hour is 31, then 7, giving "7:00:00". The
// hour isn't padded, and a fractional zone loses its fraction: 5.5 counts as 5.
std::string serverClockText(double s, double zone) {
  auto t = static_cast<std::time_t>(std::floor(s));
  std::tm tm{};
  gmtime_r(&t, &tm);
  long long h = tm.tm_hour + static_cast<long long>(zone);
  if (h >= 24) h -= 24;
  if (h < 0) h += 24;
  return "서버 시간 " + std::to_string(h) + ":" + fmt::format("{:02}:{:02}", tm.tm_min, tm.tm_sec);
}

// With min 100 and max 300, exp 150 gives 25, and exp 350 gives 125, clamped to 100. The test is
// written as !(max > min) so that a NaN bound also ends in a full bar and never reaches the
// division.
int expBarPercent(double exp, double min, double max) {
  if (!(max > min)) return 100;  // no span to divide by: the level is full
  double p = std::floor(100 * (exp - min) / (max - min));
  return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

// timeDiff is how far the local clock runs ahead of the server, in seconds: local 1000.7 with a
// difference of 5 gives 995. Buff end times are compared with this value, not with the local
// clock.
double MainUI::serverNow() const {
  return std::floor(client_.getSystemTime()) - client_.serverClock().timeDiff;
}

void MainUI::onLoad() {
  coin_ = child<::ui::Text>("lbm_coin");
  gems_ = child<::ui::Text>("lbm_zuanshi");
  level_ = child<::ui::Text>("lbl_lv");
  userName_ = child<::ui::Text>("lbl_username");
  vip_ = child<::ui::Text>("bmf_vip");
  time_ = child<::ui::Text>("lbl_time");
  rate_ = child<::ui::Text>("lbl_rate");
  map_ = child<::ui::Text>("lbl_map");
  expBar_ = child<::ui::LoadingBar>("expbar");
  expBack_ = child("exp_back");
  jobIcon_ = child<::ui::ImageView>("icon_job");
  head_ = child<::ui::ImageView>("img_header");
  // Searched inside btn_mail, not in the whole layout as the marks below are.
  mailMark_ = LayoutBinding::child(child("btn_mail"), "img_new");
  giftMark_ = child("img_new_gift");
  moreMark_ = child("img_new_more");
  unsignMark_ = child("img_unsign");
  activityMark_ = child("img_new_activety");
  manor_ = child("btn_manor");
  furnace_ = child("btn_ronglian");
  shop_ = child("btn_shop");
  arena_ = child("btn_pk");
  abyss_ = child("btn_grp");
  // The layout numbers frames and icons from 1, the arrays from 0. Each icon is looked up inside
  // its own frame.
  for (int i = 1; i <= 6; ++i) {
    buffFrames_[i - 1] = child("img_buff" + std::to_string(i));
    buffIcons_[i - 1] = LayoutBinding::child<::ui::ImageView>(buffFrames_[i - 1], "img_" + std::to_string(i));
  }

  // The screen is as tall as the window: the player summary keeps to the top
  // (the layout's margins), the rows of buttons spread with the height.
  double H = client_.director().getWinSize().height;
  ui->setContentSize({640, static_cast<float>(H)});
  // Heights count from the bottom, so a distance from the top is turned round and the panel's own
  // height taken off. With H = 960, fromTop 225 and a panel 90 high, y is 645.
  auto place = [&](std::initializer_list<const char*> names, double fromTop) {
    for (const char* n : names) {
      ::ui::Widget* p = child(n);
      p->setPositionY(static_cast<float>(H - fromTop - p->getContentSize().height));
    }
  };
  // Height beyond 960 is shared out in fifths: one above the first row, two above the second, four
  // above the third. At H = 1160 the extra is 200, and the rows start 265, 540 and 880 from the
  // top; at 960 they start at 225, 460 and 720.
  place({"pnl_pvp", "pnl_pvp_0", "pnl_shop"}, 225 + (H - 960) / 5);
  place({"pnl_pvp_0_1", "pnl_pvp_0_2", "pnl_pvp2"}, 460 + 2 * (H - 960) / 5);
  place({"Panel_15_3", "Panel_7", "Panel_15_0", "Panel_15_1", "Panel_15_2", "Panel_15"}, 720 + 4 * (H - 960) / 5);
  // The battle button stands between the second row and the third.
  const double secondBottom = H - (460 + 2 * (H - 960) / 5) - 90, thirdTop = H - (720 + 4 * (H - 960) / 5);
  // At H = 960 the second row ends at 410 and the third begins at 240, so the button goes to 325.
  // A changed row offset above must be changed in secondBottom and thirdTop as well.
  child("btn_battle")->setPositionY(static_cast<float>((secondBottom + thirdTop) / 2));
  for (const char* b : {"btn_pk", "btn_shop", "btn_battle", "btn_sky", "btn_rank", "btn_pay", "btn_charge",
                        "btn_gift", "btn_more", "btn_mail", "btn_manor", "btn_ronglian", "btn_grp", "btn_activity",
                        "btn_union", "img_header", "bmf_vip", "pnl_buff"}) {
    // Copied into a string that the handler captures by value, so it still has its name after the
    // loop has ended.
    std::string name = b;
    onClick(name, [this, name] { tap(name); });
  }
  child("img_circle")->runAction(engine::loopLooks(engine::RotateBy::create(10, -360)));
  for (::ui::Widget* f : buffFrames_) f->setVisible(false);
  // The timer belongs to the ui node. The direct call below fills in the clock without waiting for
  // the first tick.
  client_.scheduler().scheduleNode(*ui, [this] { refreshTime(); }, 1);
  refreshTime();
  refreshUinfoDisplay();
}

void MainUI::refreshUinfoDisplay() {
  if (!ui) return;
  const User& u = client_.user();
  // The manor and furnace buttons replace each other: level 39 shows the furnace, level 40 the
  // manor. tapManor tests the same level.
  bool manor = u.ulv >= 40;
  manor_->setVisible(manor);
  furnace_->setVisible(!manor);
  coin_->setString(util::numText(u.ucoin));
  gems_->setString(std::to_string(static_cast<long long>(u.ug)));
  level_->setString("레벨：" + std::to_string(u.ulv));
  userName_->setString(u.uname);
  vip_->setString("V" + std::to_string(u.vip));
  expBar_->setPercent(static_cast<float>(expBarPercent(u.uexp, u.ulvExpMin, u.ulvExpMax)));
  mailMark_->setVisible(u.mail > 0);
  // The mark shows only when the key "grow" exists with value 0; a missing key hides it.
  auto grow = u.guide.find("grow");
  giftMark_->setVisible(grow != u.guide.end() && grow->second == 0);
  static const std::map<int, const char*> bySenior = {
      {4, "res/ui/images/img_380.png"}, {5, "res/ui/images/img_381.png"}, {6, "res/ui/images/img_382.png"},
      {7, "res/ui/images/img_383.png"}, {8, "res/ui/images/img_384.png"}, {9, "res/ui/images/img_385.png"}};
  static const std::map<int, const char*> byJob = {
      {1, "res/ui/images/img_08.png"}, {2, "res/ui/images/img_07.png"}, {3, "res/ui/images/img_09.png"}};
  // Senior 0 picks the picture by job, any other value by senior. A value in neither table leaves
  // pic null and the icon as it was.
  const char* pic = nullptr;
  if (u.senior == 0) {
    if (auto it = byJob.find(u.ujob); it != byJob.end()) pic = it->second;
  } else if (auto it = bySenior.find(u.senior); it != bySenior.end()) {
    pic = it->second;
  }
  if (pic) loadExternalTexture(client_, *jobIcon_, pic);
  // The player's own face, the one the arena, the battle and the lists show for this job and sex.
  const std::string head = getUserHeadImg(u.ujob, u.usex, u.senior);
  if (!head.empty()) loadExternalTexture(client_, *head_, head);
}

void MainUI::refreshTime() {
  double s = serverNow();
  // The latest end time that has passed: a buff that ended since the clock
  // last asked (the list is sorted, so the first one to end is the first).
  double ended = -1;
  // An end time equal to s doesn't count as passed yet.
  for (const UserBuff& b : buffList)
    if (s > b.endts) ended = b.endts;
  // With ends 50, 90 and 120 at s = 100, ended is 90 and one request goes out. Later ticks find
  // ended equal to buffAskedAt and stay quiet until 120 has passed, even if the new list still
  // holds 90.
  if (hasBuffList && !buffList.empty() && s > buffList.front().endts && ended > buffAskedAt && !buffInFlight &&
      s >= buffRetryAt) {
    // Set before the request, because a failed reply puts it back to -1 and that reset must come
    // last.
    buffAskedAt = ended;
    showBuff();
  }
  if (ui && ui->isVisible()) showClock();
}

void MainUI::showClock() {
  if (ui) time_->setString(serverClockText(serverNow(), client_.serverClock().serverTimeZone));
}

void MainUI::showImg() {
  // The token is taken now and tested half a second later: if this stay has ended by then, none of
  // the requests go out. The three calls below carry the same token.
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        std::string after = fmt::format("{:.2f}", client_.clock().now() - game_.mainShownAt());
        util::logLine(std::string("MainUI: red-dot requests, ") + after + " s after the main screen");
        call<GiftInfo>(client_, "getGiftInfoNew", nullptr, stay, giftInfoResult(),
                       [this](const Reply<GiftInfo>& r) { onGiftInfo(r); });
        call<MyClub>(client_, "getMyClub", util::Json::array({client_.user().zhanli}), stay, myClubResult(),
                     [this](const Reply<MyClub>& r) { onMyClubRedDot(r); });
        // A failed reply counts as no pending request and hides the mark.
        call<FriendRequests>(client_, "friendReqlist", nullptr, stay, friendRequestsResult(),
                             [this](const Reply<FriendRequests>& r) { moreMark_->setVisible(r && r->pending); });
        showBuff();
      },
      0.5);
}

void MainUI::onGiftInfo(const Reply<GiftInfo>& r) {
  // Two failures meet here: the call itself failed and the text is in the reply wrapper, or an
  // answer came that says refused and brings its own text. r-> may only be read when r holds a
  // value.
  if (!r || r->refused) {
    giftMark_->setVisible(false);
    client_.messageManager().show(r ? r->text : r.text());
    return;
  }
  giftMark_->setVisible(r->claimable);
  applyGiftFlags(client_.user(), *r);
}

// A failed call and a player without a guild take the same branch: the mark hides and cid becomes
// 0, while cname keeps its last value. For a member, the mark shows when signleft is negative.
void MainUI::onMyClubRedDot(const Reply<MyClub>& r) {
  User& u = client_.user();
  if (r && r->member) {
    unsignMark_->setVisible(r->signleft < 0);
    clubMember(client_).myclub = r->myclub;
    clubMember(client_).sysclub = r->sysclub;
    u.cname = r->cname;
    u.cid = r->cid;
  } else {
    unsignMark_->setVisible(false);
    u.cid = 0;
  }
}

void MainUI::showBuff() {
  double now = client_.getSystemTime();
  // The limit keeps a reply that never comes from blocking later calls for good. After a request
  // at 1000, a call at 1059 is dropped and one at 1060 goes out. Only a duration is measured, so
  // the local clock is enough.
  if (buffInFlight && now - buffInFlightSince < kBuffInFlightLimit) return;  // one request at a time
  buffInFlight = true;
  buffInFlightSince = now;
  // The clock asks again after a failure, so failures come here too (without the channel's alert).
  call<UserBuffs>(
      client_, "getUserBuff", nullptr, client_.aliveToken(), userBuffsResult(),
      [this](const Reply<UserBuffs>& r) {
        // Cleared before the reply is handled, on success and failure alike, since both come
        // through here.
        buffInFlight = false;
        onUserBuff(r);
      },
      CallOptions{.noLoading = true, .failuresToDone = true});
}

// Failures in a row wait 10, 20, 40, 80, 160 and then 300 seconds, as 320 is capped. Only
// refreshTime heeds the wait; showImg and tapBuffPanel call showBuff regardless. A good reply sets
// the wait back to 0.
void MainUI::buffFailed() {
  buffBackoff = buffBackoff <= 0 ? kBuffBackoffFirst : std::min(kBuffBackoffMax, buffBackoff * 2);
  buffRetryAt = serverNow() + buffBackoff;
  buffAskedAt = -1;  // no fresh list came: the clock asks again once the wait is over
}

// On failure the previous list stays in use, and openDialog keeps its value.
void MainUI::onUserBuff(const Reply<UserBuffs>& r) {
  if (!r) {
    // A failed request (no connection, a reply that does not read) is only logged; a refusal says why.
    if (r.text() == kNetworkFailure || r.text() == kMalformedReply)
      util::logWarn("getUserBuff failed: " + r.text());
    else
      client_.messageManager().show(r.text());
    buffFailed();
    return;
  }
  buffBackoff = 0;
  buffRetryAt = 0;
  std::vector<UserBuff> list = r->buffs;
  // refreshTime depends on this order: it takes front() as the first to end and the last passed
  // entry as the latest. The stable sort keeps the server's order among equal end times.
  std::stable_sort(list.begin(), list.end(), [](const UserBuff& a, const UserBuff& b) { return a.endts < b.endts; });
  buffList = std::move(list);
  hasBuffList = true;
  if (ui) {
    // All frames are hidden first so that a shorter list leaves no old icon behind. Buffs past the
    // sixth get no frame but are still passed to the dialog.
    for (::ui::Widget* f : buffFrames_) f->setVisible(false);
    for (int i = 1; i <= std::min<int>(6, static_cast<int>(buffList.size())); ++i) {
      buffFrames_[i - 1]->setVisible(true);
      loadExternalTexture(client_, *buffIcons_[i - 1], buffList[i - 1].imgs);
    }
  }
  if (openDialog) {
    util::Json arr = util::Json::array();
    for (const auto& b : buffList) arr.push_back(b.raw);
    // Reset before the dialog opens, so one tap opens it once and later lists only update the
    // icons.
    openDialog = false;
    client_.dialogManager().showDialog<BuffDialog>("Buff", arr);
  }
}

// If a buff has ended, the dialog waits for a new list: openDialog is set and onUserBuff opens it.
// This also works when showBuff returns early because a request is in flight, as that request's
// reply finds the flag.
void MainUI::tapBuffPanel() {
  double s = serverNow();
  bool ended = false;
  for (const auto& b : buffList) ended = ended || b.endts < s;
  if (ended) {
    openDialog = true;
    showBuff();
    return;
  }
  // Null means that no list has arrived yet; an empty array means that one came without buffs.
  util::Json arr = hasBuffList ? util::Json::array() : util::Json();
  for (const auto& b : buffList) arr.push_back(b.raw);
  client_.dialogManager().showDialog<BuffDialog>("Buff", arr);
}

// The colour compares with the previous rate: 60 after 55 is green, 50 after 55 red, and a first
// or equal rate white. Rate and colour are stored even without a layout, so the next comparison
// still has its base. The text drops the fraction: 62.8 shows as 62%.
void MainUI::setBattleRate(double rate) {
  engine::Color3 c = colors::White;
  if (battleWinRate) {
    if (rate > *battleWinRate) c = colors::Green;
    else if (rate < *battleWinRate) c = colors::Red;
  }
  battleWinRate = rate;
  rateColor = c;
  if (!ui) return;
  rate_->setString("승률: " + std::to_string(static_cast<long long>(rate)) + "%");
  rate_->setTextColor(c);
  if (const MapRow* row = client_.configData().stage(stageMap(client_).mapid)) map_->setString(row->mname);
}

// Does nothing unless the main screen is the current one. The experience pop-up follows half a
// second after the gold, and checks the stay and ui again because the player may have left in
// between.
void MainUI::battleFinish(double gold, double exp) {
  if (game_.getCurUIName() != "mainUI" || !ui) return;
  client_.messageManager().showMessageNode(*expBack_, "금화 +" + std::to_string(static_cast<long long>(gold)));
  std::weak_ptr<bool> stay = game_.stayToken();
  client_.scheduler().performWithDelayGlobal(
      [this, stay, exp] {
        if (stay.expired() || !ui) return;
        client_.messageManager().showMessageNode(*expBack_, "경험치+" + std::to_string(static_cast<long long>(exp)));
      },
      0.5);
}

void MainUI::exitGame() {
  client_.alertManager().yesno("재접속", {client_.RTE("메인 화면으로 돌아가기", 25, colors::White)}, [this] {
    Platform& p = client_.platform();
    // The login is forgotten before the game is left, and only when a platform module exists and a
    // game login is needed.
    if (p.platform && p.needGameLogin()) p.platform->forgetLogin();
    game_.doExitGame();
  });
}

// Several guide keys share a button. The result is null without a layout and for a key with no
// button here, "grow" among them, so callers must expect null.
engine::Node* MainUI::guideButton(const std::string& key) {
  if (!ui) return nullptr;
  if (key == "delequipnew" || key == "suit") return furnace_;
  if (key == "build1" || key == "build2" || key == "build3") return manor_;
  if (key == "shop") return shop_;
  if (key == "crossBattle") return arena_;
  if (key == "abyss") return abyss_;
  return nullptr;
}

// "grow" has no guide icon of its own: it uses the gift mark, by the same rule as
// refreshUinfoDisplay. The other keys go to the base class, and the two methods below keep the
// same split.
void MainUI::setGuideIcon(const std::string& key) {
  if (key == "grow") {
    if (!ui) return;
    auto& g = client_.user().guide;
    auto it = g.find("grow");
    giftMark_->setVisible(it != g.end() && it->second == 0);
    return;
  }
  GuideIconOwner::setGuideIcon(key);
}

void MainUI::removeGuideIcon(const std::string& key) {
  if (key != "grow") GuideIconOwner::removeGuideIcon(key);
}

// Answers false for "grow", so code that checks before removing leaves the gift mark alone.
bool MainUI::checkGuideIcon(const std::string& key) {
  return key != "grow" && GuideIconOwner::checkGuideIcon(key);
}

// The names are those wired up in onLoad; an unknown name does nothing. A new button therefore
// needs an entry in that list and a branch here.
void MainUI::tap(const std::string& b) {
  User& u = client_.user();
  DialogManager& dm = client_.dialogManager();
  MessageManager& mm = client_.messageManager();
  if (b == "btn_pk") {
    // A zhanli of 999 gets the message, 1000 opens the dialog.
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
    dm.showDialog("Gift");
    // Hidden on the tap itself, without waiting for a reply; refreshUinfoDisplay or a later gift
    // reply can show it again.
    giftMark_->setVisible(false);
  } else if (b == "btn_more") {
    moreMark_->setVisible(false);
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
    dm.showDialog<ActivityList>("ActivityList", std::string("act"));
    activityMark_->setVisible(false);
  } else if (b == "btn_union") {
    tapUnion();
  } else if (b == "bmf_vip") {
    dm.showDialog("Vip");
  }
}

// The server is asked before the level is checked, so its refusal text comes first. The level
// message appears only after a good reply, to players below 40.
void MainUI::tapSky() {
  call<TowerOpen>(client_, "getSysPvtOpen", nullptr, game_.stayToken(), towerOpenResult(),
                  [this](const Reply<TowerOpen>& r) {
                    if (!r) {
                      client_.messageManager().show(r.text());
                    } else if (client_.user().ulv >= 40) {
                      game_.switchTo("SkyTower", r->result);
                    } else {
                      client_.messageManager().show("캐릭터 40레벨 하늘성 오픈");
                    }
                  });
}

void MainUI::tapManor() {
  User& u = client_.user();
  if (u.ulv < 40) return client_.messageManager().show("40레벨 개방");
  // While the build1 guide is pending, its value decides the screen: 1 switches to the manor
  // before the guide starts, anything else starts it here. The value is read before
  // removeGuideIcon runs, and the return keeps the switch below from running too.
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
  // Set up before the request, because the reply handler writes into this screen.
  game_.initUI("AbyssUI");
  // A pending guide ends the tap here, with no request and no switch.
  if (checkGuideIcon("abyss")) {
    removeGuideIcon("abyss");
    game_.guide().showGuide("abyss");
    return;
  }
  call<AbyssRecord>(client_, "getMyPvaInfo", nullptr, game_.stayToken(), abyssRecordResult(),
                    [this](const Reply<AbyssRecord>& r) {
                      if (!r) return client_.messageManager().show(r.text());
                      // Stored before the switch, so the record is in place when the screen is
                      // shown.
                      abyssUI(client_).abyssInfo = r->info;
                      game_.switchTo("AbyssUI");
                    });
}

void MainUI::tapUnion() {
  // The mark hides only when enterClub runs this callback, not on the tap itself.
  enterClub(client_, false, [this] { unsignMark_->setVisible(false); });
}

}  // namespace game
