// The mine: two veins, one partner at a time sent to one of them, the mining
// countdown, its speed-up, the recall and the collection; and the picker of
// the partner to send.
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/hero/hero_screens.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/manor/manor_screens.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

namespace {

// A vein's picture number and the middle part of its widget names: "nor" gives "btn_nor_go",
// "pnl_nor1" and "lb_nor_time".
struct Vein {
  int worked;  // picture while worked
  const char* key;
};
// Indexed by vein type, as build5type is, so entry 0 is a filler and the code checks for 1-2
// before indexing with a state's value.
constexpr Vein IMGARY[3] = {{0, ""}, {450, "nor"}, {454, "spr"}};
const char* const kIdle[3] = {"", "res/ui/images/img_425.png", "res/ui/images/img_452.png"};

// "%.0f" rounds instead of cutting: 1234.6 becomes "1235".
std::string mineWholeText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

// Indexed by a partner's mainp; the empty entry 0 serves values outside 1-3.
const std::string ManorMineSelect::GET[4] = {"", "강화석", "고급 보석주머니", "대량의 금화"};

void ManorMine::onLoad() {
  bindHeader("ManorMine");
  for (int t = 1; t <= 2; ++t) {
    const std::string k = IMGARY[t].key;
    // Only the dispatch needs its vein, captured by value because t changes with the loop; the
    // other buttons act on the one mining under way.
    onClick("btn_" + k + "_go", [this, t] { dispatch(t); });
    onClick("btn_" + k + "_out", [this] { recall(); });
    onClick("btn_" + k + "_up", [this] { speedUpMining(); });
    onClick("btn_" + k + "_done", [this] { collect(); });
  }
}

void ManorMine::onShow() {
  Client& c = client();
  // draw() below works from whatever state the manor screen holds, and copes with none yet.
  manorScreen(c).onShow(nullptr);
  // The picker lists the partners: load them when this stay has not yet.
  PartnerUI& partners = partnerUI(c);
  if (partners.partnerlist.empty()) partners.getPartnerList();
  draw();
}

void ManorMine::onClose() {}

// Draws in layers: the header, both veins as idle, the mined vein over that, and the level lock
// last. The order matters, since later steps override the visibility set by earlier ones.
void ManorMine::draw() {
  if (!ui) return;
  Client& c = client();
  Manor& m = manorScreen(c);
  drawHeader();
  const bool built = m.buildInfo && m.buildInfo->building == 5;
  if (!built) {
    stopConstructionCountdown();
    // When mining time is left, the countdown starts again further down.
    stopManorCountdown(ui.get(), scheduler3, kTagMining);
  }
  for (int t = 1; t <= 2; ++t) {
    const std::string k = IMGARY[t].key;
    child("pnl_" + k + "1")->setVisible(true);
    child("pnl_" + k + "2")->setVisible(false);
    child<ui::ImageView>("img_" + std::to_string(t))->loadTexture(kIdle[t]);
  }
  const User& u = c.user();
  // member is a copy of the record, so a later change of the partner list does not invalidate it
  // for recall().
  if (u.partnerBuild > 0)
    for (const PartnerRecord& p : partnerUI(c).partnerlist)
      if (p.partnerid == u.partnerBuild) member = p;
  // 0 covers both "no state yet" and "nothing mined"; the veins then stay idle as drawn above.
  const int t = m.buildInfo ? m.buildInfo->build5type : 0;
  if (t >= 1 && t <= 2) {
    const std::string k = IMGARY[t].key;
    child<ui::ImageView>("img_" + std::to_string(t))
        ->loadTexture("res/ui/images/img_" + std::to_string(IMGARY[t].worked) + ".png");
    child("pnl_" + k + "1")->setVisible(false);
    child("pnl_" + k + "2")->setVisible(true);
    // Without a record the picture is left alone and zhanli shows its last value, 0 at first.
    if (member) {
      child<ui::ImageView>("header_icon_" + std::to_string(t))->loadTexture(getPartnerHead(member->picindex));
      zhanli = calcPartnerZhanli(*member, u.ulv).power;
    }
    child<ui::Text>("lb_" + k + "_fight")->setString("전투력：" + mineWholeText(zhanli));
    const std::string name = member ? member->name : "";
    // A vein with no time left is a finished mining awaiting collection, not an idle one, so
    // recall and speed-up give way to the collect button.
    if (m.build5ts() > 0) {
      child<ui::Text>("lb_" + k + "_name")->setString(name + "  채굴중");
      // Repeated draws do not stack ticks: the start does nothing while scheduler3 is set.
      startManorCountdown(ui.get(), scheduler3, kTagMining, [this] { refreshTime3(); });
      child("btn_" + k + "_out")->setVisible(true);
      child("btn_" + k + "_up")->setVisible(true);
      child("btn_" + k + "_done")->setVisible(false);
    } else {
      child<ui::Text>("lb_" + k + "_name")->setString(name + "  채굴완성");
      child<ui::Text>("lb_" + k + "_time")->setString("채굴임무 완성");
      child("btn_" + k + "_out")->setVisible(false);
      child("btn_" + k + "_up")->setVisible(false);
      child("btn_" + k + "_done")->setVisible(true);
      stopManorCountdown(ui.get(), scheduler3, kTagMining);
    }
  }
  // The second vein opens at mine level 6: at 5 its button and panel are hidden, at 6 the button
  // shows. A level that was not sent counts as 0 and hides both.
  if (m.level(5) < 6) {
    child("btn_spr_go")->setVisible(false);
    child("pnl_spr2")->setVisible(false);
  } else {
    child("btn_spr_go")->setVisible(true);
  }
}

// One tick. It reads the time left afresh from the manor screen instead of counting down itself,
// so a late tick does not make the shown time drift.
void ManorMine::refreshTime3() {
  Manor& m = manorScreen(client());
  const double t = m.build5ts();
  const int type = m.buildInfo ? m.buildInfo->build5type : 0;
  if (t > 0 && type >= 1 && type <= 2) {
    // Hours go on past a day: the days come first.
    child<ui::Text>(std::string("lb_") + IMGARY[type].key + "_time")->setString("잔여 시간：" + timeFormatNumber(t));
    return;
  }
  // The countdown is stopped and the mining marked as finished before drawing, so that draw()
  // takes the finished branch and does not start the countdown again.
  stopManorCountdown(ui.get(), scheduler3, kTagMining);
  m.endMining();
  draw();
}

void ManorMine::dispatch(int type) {
  Client& c = client();
  Manor& m = manorScreen(c);
  // A finished but uncollected mining still has its vein set, so it blocks a new dispatch too.
  if (m.buildInfo && m.buildInfo->build5type != 0) return c.messageManager().show("최대 1명의 용병 채광 가능");
  c.dialogManager().showDialog<ManorMineSelect>("ManorMineSelect", this, type);
}

void ManorMine::recall() {
  Client& c = client();
  // Without a known partner there is nobody to call back: nothing is sent.
  if (!member || member->partnerid == 0) return;
  RichMessage text{c.RTE("채굴을 취소하시겠습니까? \n 용병 귀환 시, 어떠한 광물도 획득 불가", 25, kWhiteText)};
  c.alertManager().alertYesNo("채광 중지", text, [this] {
    Client& c = client();
    Manor& m = manorScreen(c);
    // Read at the confirmation, not at the tap, because the state may change while the question is
    // open.
    const int type = m.buildInfo ? m.buildInfo->build5type : 0;
    // The arguments are the partner, 0 to call back (the picker sends 1 to dispatch), and the
    // vein: partner 17 called back from vein 2 gives [17, 0, 2].
    call<BuildInfoReply>(c, "setPartnerBuild", util::Json::array({member->partnerid, 0, type}),
                         c.shellService().stayToken(), buildInfoReply(), [this](const Reply<BuildInfoReply>& r) {
                           Client& c = client();
                           if (!r) return c.messageManager().show(r.text());
                           // The manor state does not carry the partner's id, so it is cleared by
                           // hand, before draw() looks up the member by it.
                           c.user().partnerBuild = 0;
                           manorScreen(c).adoptMining(r->info);
                           draw();
                         });
  });
}

void ManorMine::speedUpMining() {
  if (paying_) return;
  Client& c = client();
  // Kept in a field because the reply handler falls back on it. With 3700 seconds left, 62 started
  // minutes make 11 started sixes, so 110 gems.
  cost3 = speedUpPrice(manorScreen(c).build5ts());
  RichMessage text{c.RTE(std::to_string(cost3) + "젬을 소비하여 채광 가속을 하시겠습니까?", 25, kWhiteText)};
  c.alertManager().alertYesNo("채광 가속", text, [this] {
    Client& c = client();
    paying_ = true;
    call<BuildItemsReply>(c, "quickBuild5", nullptr, c.shellService().stayToken(), buildItemsReply(),
                          [this](const Reply<BuildItemsReply>& r) {
                            // Lowered before the error check, so a refused request does not leave
                            // the button dead.
                            paying_ = false;
                            Client& c = client();
                            if (!r) return c.messageManager().show(r.text());
                            Manor& m = manorScreen(c);
                            // The new state goes in first, since draw() reads the time and the
                            // vein from the manor screen.
                            m.adopt(r->info);
                            stopManorCountdown(ui.get(), scheduler3, kTagMining);
                            c.user().partnerBuild = 0;
                            draw();
                            m.onShow(nullptr);
                            // The server's reported charge wins over the price shown in the
                            // question; the bag and the message both use the result.
                            const long long price = r->gems ? static_cast<long long>(*r->gems) : cost3;
                            Inventory& bag = c.inventory();
                            bag.reduceItem(2, util::Json(price));
                            c.messageManager().show("-젬*" + std::to_string(price));
                            creditManorYield(c, r->items);
                            bag.setNeedRefresh();
                          });
  });
}

// Fetches the yield of a finished mining. It shares its reply type with the speed-up but takes no
// charge from it, so only the items change the bag.
void ManorMine::collect() {
  Client& c = client();
  call<BuildItemsReply>(c, "getPartnerBuild", nullptr, c.shellService().stayToken(), buildItemsReply(),
                        [this](const Reply<BuildItemsReply>& r) {
                          Client& c = client();
                          if (!r) return c.messageManager().show(r.text());
                          manorScreen(c).adopt(r->info);
                          stopManorCountdown(ui.get(), scheduler3, kTagMining);
                          draw();
                          c.user().partnerBuild = 0;
                          creditManorYield(c, r->items);
                          c.inventory().setNeedRefresh();
                        });
}

// Replaces the base's onShow(), which would request the manor state again; here a redraw from the
// state at hand is enough.
void ManorMine::afterConstructionSpeedUp() {
  stopConstructionCountdown();
  draw();
}

// ---------------------------------------------------------------- the picker

void ManorMineSelect::onLoad() {
  onClick("btn_close", [this] { close(); });
  // Rows count from 1, as in the widget names; row k shows list entry k - 1.
  for (size_t k = 1; k <= 3; ++k) onClick("btn_" + std::to_string(k), [this, k] { tapRow(k); });
}

// The mine dialog is kept as a plain pointer, not owned, and is redrawn after a successful reply;
// null is tolerated there.
void ManorMineSelect::onShow(ManorMine* p, int type) {
  parent = p;
  mineType = type;
  draw();
}

void ManorMineSelect::draw() {
  if (!ui) return;
  Client& c = client();
  const User& u = c.user();
  const auto& list = partnerUI(c).partnerlist;
  for (size_t k = 1; k <= 3; ++k) {
    const std::string row = "pnl_" + std::to_string(k);
    engine::Node* pnl = child(row);
    pnl->setVisible(false);
    // With two partners row 3 stays hidden; partners past the third have no row.
    if (k > list.size()) continue;
    const PartnerRecord& p = list[k - 1];
    pnl->setVisible(true);
    child<ui::ImageView>(pnl, "header_icon")->loadTexture(getPartnerHead(p.picindex));
    child<ui::Text>(pnl, "lb_ulv")->setString("Lv." + std::to_string(u.ulv));
    child<ui::ImageView>(pnl, "job_icon")->loadTexture(getUserJobIcon(p.mainp));
    child<ui::Text>(pnl, "lb_name")->setString(p.name);
    child<ui::Text>(pnl, "lb_power")->setString("전투력：" + mineWholeText(calcPartnerZhanli(p, u.ulv).power));
    // Fighting is tested first, so it wins if one partner matches both ids.
    const char* state = p.partnerid == u.partnerid ? "출전중" : p.partnerid == u.partnerBuild ? "채광중" : "휴식중";
    child<ui::Text>(pnl, "lb_state")->setString(std::string("현재 상태 : ") + state);
    const int mainp = p.mainp >= 1 && p.mainp <= 3 ? p.mainp : 0;
    child<ui::Text>(pnl, "lb_des")->setString(GET[mainp] + " 쉽게 생산 ");
  }
}

void ManorMineSelect::tapRow(size_t k) {
  Client& c = client();
  User& u = c.user();
  const auto& list = partnerUI(c).partnerlist;
  // Bounds come before list[k - 1], and taps are ignored while a request is out.
  if (k < 1 || k > list.size() || sending_) return;
  const PartnerRecord& p = list[k - 1];
  if (p.partnerid == u.partnerid) return c.messageManager().show("출전중, 채광불가");
  // The reply handler needs the id, and p refers into a list that may change by then; sending_
  // keeps curPartner from being overwritten meanwhile.
  curPartner = p.partnerid;
  // Tapping the partner already mining calls it back: with partnerBuild 12, a tap on 12 sends 0
  // and a tap on 15 sends 1.
  const int send = p.partnerid == u.partnerBuild ? 0 : 1;
  sending_ = true;
  call<BuildInfoReply>(c, "setPartnerBuild", util::Json::array({p.partnerid, send, mineType}),
                       c.shellService().stayToken(), buildInfoReply(), [this](const Reply<BuildInfoReply>& r) {
                         sending_ = false;
                         Client& c = client();
                         if (!r) return c.messageManager().show(r.text());
                         User& u = c.user();
                         // Mirrors the toggle sent above: the same partner clears the id, another
                         // one replaces it.
                         u.partnerBuild = curPartner == u.partnerBuild ? 0 : curPartner;
                         // Must precede both draws, which read the new state and partner id;
                         // closing comes last.
                         manorScreen(c).adoptMining(r->info);
                         draw();
                         if (parent) parent->draw();
                         close();
                       });
}

}  // namespace game
