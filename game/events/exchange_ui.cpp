/*
 * Runs the dialogs in which an event currency is traded for rewards. They share one pattern:
 * onShow asks the server for the balance, a button sends the chosen exchange, and the reply
 * handler puts the rewards in the bag and redraws. Where a reply carries the new balance, it
 * replaces the stored one; only Activity36 counts its roses down locally. Activity56 passes its
 * record and title on to Activity56_1, which spends the coupons that the outings bring. Checks
 * made here only spare the player a useless request, as the server decides.
 */
#include "game/events/exchange_ui.h"

#include <fmt/format.h>

#include "game/bag/equip_detail_dialog.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_record.h"
#include "game/data/user.h"
#include "game/events/activity_list.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

// The cost is also the key sent to the server, so no two rows may have the same cost, and a
// changed cost asks for a different exchange.
const ExchangeRow kRoseRows[kExchangeRows] = {
    {1314, "강화석*2000  룬파편*2000  더블 경험치、드랍률 카드"},
    {520, "룬파편 *1000 더블 금화카드*1"},
    {188, "해당 직업 4급 룬*1 강화석*200"},
    {88, "해당 직업 3급 룬*1 강화석*100"},
    {58, "골드 해머*2 단일 결정*1888"},
    {18, "고급 보석주머니*1"},
    {6, "실버 해머*1"},
};

// Costs repeat here (500 twice, 1000 three times), so a row is identified to the server by its
// position, counted from 1. Reordering the rows would make a button ask for another reward than
// the one it shows. The third and fourth rows are also tied to v3 and v4 of the outing record.
const ExchangeRow kCouponRows[kExchangeRows] = {
    {50, "고급 보석주머니*1"},
    {100, "골드해머*2  원소*1888"},
    {500, "해당 직업 4급룬*1   강화석*200"},
    {500, "강화석*1000"},
    {1000, "더블드랍카드*1"},
    {1000, "더블경험카드*1"},
    {1000, "더블금화카드*1"},
};

// The four exchanges of the tears dialog, by button.
constexpr int kTearItems[4] = {41, 42, 13, 6};

// An id that the configuration does not know gives an empty name, so the message then reads with
// the count alone.
std::string itemName(const ConfigData& cfg, int itemid) {
  const ItemRow* row = cfg.item(itemid);
  return row ? row->name : std::string();
}

// Each entry added through the bag with "획득: %s*%s"; timed marks the timed-item list too.
void addEach(Client& c, const util::Json& rewards, bool timed) {
  Inventory& bag = c.inventory();
  for (const util::Json& e : rewards) {
    // A malformed entry is passed over, so that the remaining rewards still reach the bag.
    if (!e.is_object()) continue;
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    if (itemid <= 0) continue;
    const util::Json& count = util::field(e, "count");
    bag.setNeedRefresh();
    if (timed) bag.setTimeNeedRefresh();
    bag.addItem(itemid, count);
    c.messageManager().show(fmt::format("획득: {}*{}", itemName(c.configData(), itemid), util::toText(count)));
  }
}

}  // namespace

const ExchangeRow* roseRows() { return kRoseRows; }
const ExchangeRow* couponRows() { return kCouponRows; }
// Adding 2 before the integer division rounds (vip + 1) / 3 up. VIP 0 gives 3 / 3 = 1, VIP 2 gives
// 5 / 3 = 1 and VIP 3 gives 6 / 3 = 2. A negative level counts as 0, so there is at least one free
// outing.
int freeOutings(int vip) { return (std::max(vip, 0) + 1 + 2) / 3; }

// ---------------------------------------------------------------- Activity2

void Activity2::build() {
  left_ = child<ui::Text>("lbl_left");
  time_ = child<ui::Text>("lbl_time");
  for (int i = 0; i < 4; ++i) {
    // Copied into the handler by value, so each button keeps its own item: btn_change1 asks for 41
    // and btn_change4 for 6.
    const int itemid = kTearItems[i];
    onClick(fmt::format("btn_change{}", i + 1), [this, itemid] { exchange(itemid); });
  }
  onClick("btn_shop", [this] {
    // Fetched before close(), so that the switch to the shop does not go through the closed
    // dialog.
    Client& c = client();
    close();
    c.shellService().switchTo("shopUI");
  });
}

void Activity2::showTears(const std::string& tears) {
  left_->setString(fmt::format("노움의 눈물 수량: {}", tears));
}

void Activity2::onShow() {
  send<GoblinNum>("getGoblinNum", nullptr, goblinNumReply(), [this](const GoblinNum& r) {
    showTears(r.tears);
    // Without a time in the reply the label keeps the text it has.
    if (r.time) time_->setString(*r.time);
  });
}

void Activity2::exchange(int itemid) {
  // The prices are the layout's; only the server decides whether the player can pay.
  send<GoblinItem>("getGoblinItem", util::Json::array({itemid}), goblinItemReply(), [this](const GoblinItem& r) {
    Client& c = client();
    Inventory& bag = c.inventory();
    const int got = r.item.itemid;
    const util::Json& count = r.item.rawCount;
    // Item 6 is a piece of equipment: its count is not a number but the record of the piece, so it
    // needs its own path.
    if (got == 6) {
      // Without a record there is nothing to store or show. The tears are still updated, since the
      // reply carries the amount left.
      if (!count.is_object()) {
        util::logWarn("Activity2: equipment without its record: " + util::dumpForLog(count));
        return showTears(r.tearsLeft);
      }
      EquipRecord piece = EquipRecord::fromJson(count);
      // Only this local copy gets the configured name, for the message and the detail dialog. The
      // bag is given the record as it was sent.
      if (const EquipModel* m = c.configData().equip(piece.ceid)) piece.ename = m->ename;
      bag.addItem(6, count);  // stored as a new piece
      bag.setNeedRefresh();
      c.messageManager().show(fmt::format("아이템：{} 획득", getEquipName(c.configData(), piece)),
                              colors::Red);
      // The label is written while the dialog is still open. The detail dialog comes after
      // close(), and it is given the decoded piece, which does not depend on this dialog.
      showTears(r.tearsLeft);
      close();
      c.dialogManager().showDialog<EquipDetail>("EquipDetail", piece);
      return;
    }
    // An id of 0 or below grants nothing, but the tears left are shown all the same.
    if (got > 0) {
      bag.addItem(got, count);
      bag.setNeedRefresh();
      c.messageManager().show(fmt::format("획득: {}*{}", itemName(c.configData(), got), util::toText(count)));
    }
    showTears(r.tearsLeft);
  });
}

// ---------------------------------------------------------------- Activity29

void Activity29::build() {
  // The argument serves as both price and request value: 15 and 50 are paid from v1, while 0
  // stands for the package paid from v2.
  onClick("btn_gift_15", [this] { claim(15); });
  onClick("btn_gift_50", [this] { claim(50); });
  onClick("btn_gift", [this] { claim(0); });
}

void Activity29::onShow() {
  send<Act29Info>("getAct29Info", nullptr, act29InfoReply(), [this](const Act29Info& r) {
    tickets_ = r.tickets;
    time_ = r.time;
    redraw();
  });
}

void Activity29::redraw() {
  // Nothing is drawn until a reply has brought a record.
  if (!tickets_) return;
  Client& c = client();
  child<ui::Text>("lb_egg")->setString(fmt::format("나의 교환권：{}", tickets_->v1));
  auto* panel = child("pnl_now");
  // Emptied first, or the line of the previous redraw would stay beside the new one.
  panel->removeAllChildren(true);
  // Integer division gives the packages that can be claimed: with v2 at 37 the line shows 37
  // tickets and 3 packages.
  createRichText(c, *panel,
                 {c.RTE("나의 교환권：", 20, colors::White), c.RTE(std::to_string(tickets_->v2), 20, colors::Gold),
                  c.RTE("    수령가능", 20, colors::White), c.RTE(std::to_string(tickets_->v2 / 10), 20, colors::Green),
                  c.RTE("크리스마스 패키지", 20, colors::White)});
  child<ui::Text>("lb_time")->setString(time_);
}

void Activity29::claim(int kind) {
  // Before the first reply there is no record to judge by: nothing is sent.
  if (!tickets_) return;
  Client& c = client();
  if (kind == 0) {
    // The same division as in redraw, so the refusal agrees with the number on show: 9 tickets
    // make 0 packages and nothing is sent.
    if (tickets_->v2 / 10 <= 0) return c.messageManager().show("수령 가능한 성탄 패키지가 없습니다.");
  } else if (tickets_->v1 < kind) {
    return c.messageManager().show("더 많은 교환권이 필요합니다.");
  }
  send<Act29Reward>("getAct29Reward", util::Json::array({kind}), act29RewardReply(), [this](const Act29Reward& r) {
    // The record of the reply replaces the old one before redraw reads it; no price is subtracted
    // here.
    tickets_ = r.tickets;
    grantItems(r.rewards, EquipGrantText::LvGrade);
    redraw();
  });
}

// ---------------------------------------------------------------- Activity36

void Activity36::build() { list_ = child<ui::ScrollView>("list_reward"); }

void Activity36::onShow() {
  send<Act36Info>("getAct36Info", nullptr, act36InfoReply(), [this](const Act36Info& r) {
    child<ui::Text>("lbl_time")->setString(r.time);
    roses_ = r.roses;
    child<ui::Text>("lbl_num")->setString(std::to_string(roses_));
    drawRows();
  });
}

void Activity36::drawRows() {
  ui::Layout* inner = list_->getInnerContainer();
  inner->removeAllChildren(true);
  constexpr float kRowHeight = 90;
  // Seven rows of 90 make an inner height of 630.
  list_->setInnerContainerSize({563, kExchangeRows * kRowHeight});
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/activity36-item.json"));
  // The old rows are already gone at this point, so a missing layout leaves an empty list and a
  // warning.
  if (!model) return util::logWarn("Activity36: no row layout");
  for (int i = 0; i < kExchangeRows; ++i) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
    row->setName(fmt::format("row_{}", i + 1));
    // Positions count up from the bottom edge, so the first row gets the highest one: row 0 sits
    // at 6 * 90 = 540 and row 6 at 0.
    row->setPosition(0, (kExchangeRows - 1 - i) * kRowHeight);
    inner->addChild(row);
    dynamic_cast<ui::Text*>(ui::find(row.get(), "lbl_cost"))->setString(fmt::format("장비*{}", kRoseRows[i].cost));
    dynamic_cast<ui::Text*>(ui::find(row.get(), "lbl_des"))->setString(kRoseRows[i].reward);
    onClick(ui::find(row.get(), "btn_exchange"), [this, i] { exchange(i); });
  }
  list_->jumpToTop();
}

void Activity36::exchange(int row) {
  const int cost = kRoseRows[row].cost;
  Client& c = client();
  c.alertManager().yesno(
      "교환확인", {c.RTE(fmt::format("{} 장미꽃을 사용하여 보상 교환", cost), 25, kWhiteText)},
      [this, cost] {
        // Compared when the player confirms, not when the question opens, so the balance at that
        // moment counts.
        if (roses_ < cost) return client().messageManager().show("교환에 필요한 장미꽃 부족");
        send<util::Json>("getAct36Reward", util::Json::array({cost}), rewardListReply(),
                         [this, cost](const util::Json& rewards) {
                           // The reply holds only the rewards, so the new balance is worked out
                           // here: 600 roses less a cost of 520 leave 80. It happens after the
                           // server has accepted, so a refused exchange costs nothing on screen.
                           roses_ -= cost;
                           child<ui::Text>("lbl_num")->setString(std::to_string(roses_));
                           grantItems(rewards, EquipGrantText::LvGrade, false, true);
                         });
      },
      std::string("확 인"), std::string("취소"));
}

// ---------------------------------------------------------------- Activity56

void Activity56::build() {
  // This dialog sits a fixed 110 points above the bottom, whatever the window's height.
  if (auto* panel = optionalChild<ui::Widget>("Panel_3")) {
    // The margin is read, changed and written back, so the other three sides keep the values of
    // the layout.
    ui::Margin m = panel->getLayoutMargin();
    m.bottom = 110;
    panel->setLayoutMargin(m);
  }
  onClick("btn_exchange", [this] {
    // The record and title are read at the moment of the click, so the coupon dialog starts from
    // the latest reply.
    client().dialogManager().showDialog<Activity56_1>("Activity56_1", outing_, title_);
  });
  onClick("btn_play", [this] { play(); });
}

void Activity56::onShow() {
  // Finds the title by matching the event number. If several entries match, the last one wins; if
  // none does, the title stays as it was.
  for (const ActivityInfo& a : activityList(client()).actInfo)
    if (a.said == said()) title_ = a.timenote;
  send<OutingRecord>("getAct56Info", nullptr, act56InfoReply(), [this](const OutingRecord& r) {
    outing_ = r;
    redraw();
  });
}

void Activity56::redraw() { child<ui::Text>("lb_card")->setString(fmt::format("나의 쿠폰*{}", outing_.v1)); }

void Activity56::play() {
  // At VIP 5 there are (5 + 1 + 2) / 3 = 2 free outings; with one used today, one is left. When
  // the used count reaches or passes the free ones, the result is 0 or less and the gem question
  // follows.
  const long long left = freeOutings(client().user().vip) - outing_.v2;
  if (left <= 0)
    confirmGems("놀러가기", fmt::format("이용권이 없어요~ {}젬을 사용해 놀러갈까요?", kOutingPrice), kOutingPrice, true,
                [this] { go(true); });
  else
    confirmGems("놀러가기", fmt::format("이용권이 {}장 남았어요, 더 놀러갈래요?", left), 0, false,
                [this] { go(false); });
}

// The request is the same for free and paid outings. The flag only decides whether gems are taken
// from the local bag afterwards.
void Activity56::go(bool paid) {
  call<Act56Reward>(
      client(), "getAct56Reward", nullptr, client().aliveToken(), act56RewardReply(),
      [this, paid](const Reply<Act56Reward>& r) {
        Client& c = client();
        // A refusal shows its text and leaves before gems, rewards or the record are touched.
        if (!r) return c.messageManager().show(r.text());
        // The gems are taken when the server has taken them, so a refusal leaves the count true.
        if (paid) {
          // Gems are kept in the bag as item 2, so paying is adding a negative count.
          c.inventory().addItem(2, -kOutingPrice);
          c.messageManager().show(fmt::format("-{}*{}", "젬", kOutingPrice));
        }
        addEach(c, r->rewards, false);
        outing_ = r->outing;
        redraw();
      },
      CallOptions{.failuresToDone = true});
}

// ---------------------------------------------------------------- Activity56_1

void Activity56_1::build() {
  list_ = child<ui::ListView>("list");
  list_->setItemsMargin(1);
}

// The record comes from the caller, so opening this dialog sends no request.
void Activity56_1::onShow(const OutingRecord& outing, const std::string& title) {
  outing_ = outing;
  child<ui::Text>("lbl_time")->setString(title);
  redraw();
}

void Activity56_1::redraw() {
  child<ui::Text>("lb_info_1")->setString(std::to_string(outing_.v1));
  list_->removeAllItems();
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/activity56_1-item.json"));
  if (!model) return util::logWarn("Activity56_1: no row layout");
  for (int i = 0; i < kExchangeRows; ++i) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
    row->setName(fmt::format("row_{}", i + 1));
    dynamic_cast<ui::Text*>(ui::find(row.get(), "lb_card"))->setString(fmt::format("{}쿠폰", kCouponRows[i].cost));
    dynamic_cast<ui::Text*>(ui::find(row.get(), "lb_award"))->setString(kCouponRows[i].reward);
    // Only rows 3 and 4 can be used up: index 2 follows v3 and index 3 follows v4. The other five
    // rows keep their button whatever has been bought.
    const bool taken = (i == 2 && outing_.v3 >= 1) || (i == 3 && outing_.v4 >= 1);
    ui::find(row.get(), "lb_state")->setVisible(taken);
    ui::Widget* button = dynamic_cast<ui::Widget*>(ui::find(row.get(), "btn_exchange"));
    setVisible(*button, !taken);
    // The server counts rows from 1, the table from 0.
    onClick(button, [this, i] { exchange(i + 1); });
    list_->pushBackCustomItem(row);
  }
  // The new rows are laid out before the jump, so that it works with the finished list.
  list_->refreshView();
  list_->jumpToTop();
}

void Activity56_1::exchange(int row) {
  // The server judges the coupons: nothing is compared here.
  send<Act56Reward>("getAct56Free", util::Json::array({row}), act56RewardReply(), [this](const Act56Reward& r) {
    // Unlike the outings of Activity56, these rewards also mark the timed items for a refresh.
    addEach(client(), r.rewards, true);
    outing_ = r.outing;
    redraw();
  });
}

}  // namespace game
