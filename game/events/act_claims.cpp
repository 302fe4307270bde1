/*
 * Runs the event dialogs where a player claims gifts by day, step or monthly card, or buys a gift
 * package. onShow asks for the state, and the reply's callback stores it in members and draws from
 * them. Clicks are tested against those members before a request goes out, and after a successful
 * one the members are updated first and the widgets redrawn from them. Two plain information pages
 * at the end just show their event time.
 */
#include "game/events/act_claims.h"

#include <fmt/format.h>

#include "game/core/timers.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kBuyTitle = "구매 확인";
// Holds one placeholder, for the price. It is passed through fmt::runtime, so a placeholder that
// does not fit its argument fails when the text is formatted, not when the code is built.
constexpr const char* kBuyText = "해당 패키지 구매 {}젬 필요，구매 하시겠습니까?";
constexpr double kAct33Vip = 5;
// The refusal text in Activity35::buy spells out the level, so the two have to change together.
constexpr double kAct35Vip = 2;
constexpr double kAct35Price = 88;
constexpr int kAct38FirstDay = 218;  // pouch 1; pouch i on day 217 + i
constexpr float kPouchRowHeight = 106;

}  // namespace

// From one hour up the seconds are left out: 100000 gives "1일3시간 46분" after the prefix. At 3599
// and below timeFormat is used, so the last hour visibly counts down by seconds.
std::string act21TimeText(double seconds) {
  if (seconds <= 0) return "이벤트 이미 종료";
  return "보상 소멸 시간：" + (seconds >= 3600 ? timeFormatMin(seconds) : timeFormat(seconds));
}

// --- Activity21

void Activity21::build() {
  time_ = child<ui::Text>("lbl_time");
  ui::Text* l = time_;
  // One timer for the dialog, set up in build and tied to its ui node, whose label it writes
  // through a bare pointer. It draws first and counts down after: from 2 it shows 2, then 1, then
  // the ended text, and the count stops there.
  client().scheduler().scheduleNode(
      *ui,
      [this, l] {
        l->setString(act21TimeText(time));
        if (time > 0) time -= 1;
      },
      1);
  onClick("btn_get", [this] {
    send<util::Json>("getAct21Rweward", nullptr, itemListReply(), [this](const util::Json& r) { grantList(r); });
  });
}

void Activity21::onShow() {
  Client& c = client();
  // Unlike a plain send, this callback also sees a failed reply and turns it into 0, which reads
  // as an ended event. Nothing is drawn here; the timer shows the new value at its next tick.
  call<double>(c, "getAct21Info", nullptr, c.aliveToken(), secondsReply(),
               [this](const Reply<double>& r) { time = r ? *r : 0; });
  send<util::Json>("getAct21AllRewards", nullptr, itemListReply(), [this](const util::Json& list) {
    // The widget names count from 1, the list from 0. A reward without both an icon and a label in
    // the layout is passed over, so a longer list does no harm.
    for (size_t k = 1; k <= list.size(); ++k) {
      auto* icon = optionalChild<ui::ImageView>(fmt::format("img_gift{}", k));
      auto* label = optionalChild<ui::Text>(fmt::format("lbl_gift{}", k));
      if (icon && label) drawRewardRow(*icon, *label, list[k - 1]);
    }
  });
}

// --- Activity23

void Activity23::build() {
  onClick("btn_get", [this] {
    send<util::Json>("getAct23Reward", nullptr, itemListReply(), [this](const util::Json& r) { grantList(r); });
  });
}

void Activity23::onShow() {
  send<int>("getAct23Info", nullptr, firstElementReply(), [this](const int& s) { showState(s); });
}

// State 0 is no card yet, 1 and 3 are ready to claim, 2 is claimed today. In state 2 the claim
// button stays visible and just its title changes. Any other state leaves the text and buttons
// alone but still draws the gifts below.
void Activity23::showState(int state) {
  auto* charge = child("btn_charge");
  auto* get = child<ui::Button>("btn_get");
  auto* time = child<ui::Text>("lbl_time");
  if (state == 0) {
    time->setString("아직 월간 카드를 구매하지 않으셨습니다. ^_^o~");
    setVisible(*charge, true);
    setVisible(*get, false);
  } else if (state == 1 || state == 3) {
    time->setString("월간 카드를 구매하셔서 수령 가능합니다. ^_^！");
    setVisible(*charge, false);
    setVisible(*get, true);
    get->setTitleText("수령 ");
  } else if (state == 2) {
    time->setString("이미 월간 카드를 수령하셨습니다.#^_^#");
    setVisible(*charge, false);
    setVisible(*get, true);
    get->setTitleText("금일 이미 수령");
  }
  Client& c = client();
  // States 0 and 3 show three gifts; the others hide slots 1 and 3 and show the gems alone in slot
  // 2.
  const bool three = state == 0 || state == 3;
  child("img_1")->setVisible(three);
  child("img_3")->setVisible(three);
  if (three) {
    loadExternalTexture(c, *child<ui::ImageView>("img_gift1"), "res/item/2.png");
    child<ui::Text>("lbl_gift1")->setString("젬*100");
    loadExternalTexture(c, *child<ui::ImageView>("img_gift2"), "res/item/1.png");
    child<ui::Text>("lbl_gift2")->setString("금화*10만");
    loadExternalTexture(c, *child<ui::ImageView>("img_gift3"), "res/item/22.png");
    child<ui::Text>("lbl_gift3")->setString("실버 키*5");
  } else {
    // Slot 2 holds the gold in the view of three, so its picture and text are set again in either
    // view.
    loadExternalTexture(c, *child<ui::ImageView>("img_gift2"), "res/item/2.png");
    child<ui::Text>("lbl_gift2")->setString("젬*100");
  }
}

// --- Activity33

void Activity33::build() {
  // Button 0 is the package sold once per player; 1 to 4 are the ones with a limited stock.
  for (int k = 0; k <= 4; ++k) onClick(fmt::format("btn_buy_{}", k), [this, k] { buy(k); });
}

void Activity33::onShow() {
  send<Act33Info>("getAct33Info", nullptr, act33InfoReply(), [this](const Act33Info& a) {
    mark = a.mark;
    // price and left are indexed by package number, the reply's arrays from 0: package 4 takes
    // a.price[3]. Entry 0 is not filled, as buy uses kOncePrice for it.
    for (int k = 1; k <= 4; ++k) {
      price[k] = a.price[k - 1];
      left[k] = a.left[k - 1];
      child<ui::Text>(fmt::format("lbl_price_{}", k))->setString(fmt::format("{}젬 가격", util::numText(price[k])));
    }
    drawStock();
    child<ui::Text>("lbl_time")->setString(a.time);
    setVisible(*child("btn_buy_0"), mark == 0);
    child("lbl_buy_0")->setVisible(mark != 0);
  });
}

void Activity33::drawStock() {
  for (int k = 1; k <= 4; ++k) child<ui::Text>(fmt::format("lbl_left_{}", k))->setString(fmt::format("잔여：{}건", left[k]));
}

// Package 0 is stopped just by an earlier purchase. Packages 1 to 4 need VIP 5 and stock left, and
// take their price from the last info. The gem check comes last and applies to both kinds.
void Activity33::buy(int k) {
  Client& c = client();
  const User& u = c.user();
  double cost = kOncePrice;
  if (k == 0) {
    if (mark != 0) return c.messageManager().show("해당 패키지는 1회만 구매 가능합니다.");
  } else {
    if (u.vip < kAct33Vip) return c.messageManager().show("구매 조건 불충족");
    if (left[k] <= 0) return c.messageManager().show("패키지를 이미 강탈 당했습니다！");
    cost = price[k];
  }
  if (u.ug < cost) return c.messageManager().show("젬 부족");
  // The cost is captured by value, so the sum confirmed is the sum debited, even if a new info
  // reply changes price in between.
  confirmGems(kBuyTitle, fmt::format(fmt::runtime(kBuyText), util::numText(cost)), cost, false, [this, k, cost] {
    send<Act33Reward>("getAct33Reward", util::Json::array({k}), act33RewardReply(),
                      [this, k, cost](const Act33Reward& r) {
                        if (k == 0) {
                          mark = 1;
                          setVisible(*child("btn_buy_0"), false);
                          child("lbl_buy_0")->setVisible(true);
                        }
                        debitGems(cost);
                        grantItems(r.rewards, EquipGrantText::LevelGrade);
                        // The stock of the four packages is taken from the reply instead of being
                        // lowered by one here, so it also follows what changed since the dialog
                        // opened.
                        for (int i = 1; i <= 4; ++i) left[i] = r.left[i - 1];
                        drawStock();
                      });
  });
}

// --- Activity35

void Activity35::build() {
  for (int i = 1; i <= 3; ++i) onClick(fmt::format("btn_reward_{}", i), [this, i] { attend(i); });
  onClick("btn_buy", [this] { buy(); });
}

void Activity35::onShow() {
  send<Act35Info>("getAct35Info", nullptr, act35InfoReply(), [this](const Act35Info& a) {
    child<ui::Text>("lbl_time")->setString(a.time);
    ts = a.ts;
    v1 = a.v1;
    drawSteps();
  });
}

// v1 is the number of steps done: with v1 = 1, step 1 shows its label and steps 2 and 3 keep their
// buttons.
void Activity35::drawSteps() {
  for (int i = 1; i <= 3; ++i) {
    setVisible(*child(fmt::format("btn_reward_{}", i)), i > v1);
    child(fmt::format("lbl_state{}", i))->setVisible(i <= v1);
  }
}

void Activity35::attend(int step) {
  // Just the step after the last one done can be claimed, and only while ts is 1. With v1 = 1 and
  // ts = 1, step 2 goes through and step 3 is refused. The request names no step, so this test
  // ties the clicked button to the step that is counted.
  if (!(ts == 1 && step == v1 + 1))
    return client().messageManager().show(fmt::format("출석 횟수 {}회 부족", step));
  send<std::string>("getAct35Reward2", nullptr, textReply(), [this](const std::string& text) {
    v1 = std::min(v1 + 1, 3);
    // Closes further claims until the next info reply sets ts again; the cap above keeps v1 within
    // the three steps.
    ts = 0;
    drawSteps();
    client().messageManager().show(text);
  });
}

void Activity35::buy() {
  Client& c = client();
  if (c.user().vip < kAct35Vip) return c.messageManager().show("패키지 구매 VIP2 필요");
  if (c.user().ug < kAct35Price) return c.messageManager().show("젬 부족");
  confirmGems(kBuyTitle, fmt::format(fmt::runtime(kBuyText), util::numText(kAct35Price)), kAct35Price, false, [this] {
    send<util::Json>("getAct35Reward1", nullptr, itemListReply(), [this](const util::Json& r) {
      debitGems(kAct35Price);
      grantItems(r, EquipGrantText::LevelGrade);
    });
  });
}

// --- Activity38

const std::array<Pouch, 7>& pouches() {
  // Entry i - 1 belongs to pouch i, to the key "v" plus i and to day 217 + i, so the order must
  // not change. The middle text is the answer to a claim that is refused.
  static const std::array<Pouch, 7> p = {{
      {"추석", "완벽해!", "188젬、강화석*188"},
      {"음력 1일", "1개가 좋아요.", "100젬、boss도전권*1"},
      {"음력 2일", "오빠 최고 !", "100젬、고급 보석주머니*2"},
      {"음력 3일", "신의 축복이 함께 하길", "100젬、신화 파편*3"},
      {"음력 4일", "좋은 계절이 왔어요", "100젬、골드 해머*4"},
      {"음력 5일", "다섯 마리의 괴수들이닷!", "100젬、인챈트 가루*5"},
      {"음력 6일", "66 포춘", "100젬、브론즈 해머*6"},
  }};
  return p;
}

void Activity38::build() {
  // Loaded once as the pattern that drawRows clones; without it drawRows does nothing.
  row_ = client().layouts().load("res/ui/activity38-item.json");
  list_ = child<ui::ListView>("list_reward");
}

void Activity38::onShow() {
  send<Act38Info>("getAct38Info", nullptr, act38InfoReply(), [this](const Act38Info& a) {
    child<ui::Text>("lbl_time")->setString(a.time);
    realtime = a.realtime;
    // Merged key by key, so a key this reply leaves out keeps its earlier value.
    for (const auto& [k, v] : a.state) state[k] = v;
    drawRows();
  });
}

void Activity38::drawRows() {
  if (!row_) return;
  list_->removeAllItems();
  for (int i = 1; i <= 7; ++i) {
    const Pouch& p = pouches()[static_cast<size_t>(i - 1)];
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    row->setContentSize({row->getContentSize().width, kPouchRowHeight});
    row->setName(fmt::format("pouch_{}", i));
    child<ui::Text>(row.get(), "lbl_time")->setString(std::string(p.time) + "빨간 주머니");
    child<ui::Text>(row.get(), "lbl_des")->setString(p.reward);
    auto* btn = child<ui::Button>(row.get(), "btn_reward");
    // A key not received reads as 0 and so counts as unclaimed. The button is shown whatever the
    // day is; claim tests the day on the click.
    const bool claimed = state[fmt::format("v{}", i)] == 1;
    setVisible(*btn, !claimed);
    child<ui::Text>(row.get(), "lbl_mesg")->setString(claimed ? "해피 뉴 이어!" : "");
    if (!claimed) {
      btn->setTitleText("수령 ");
      onClick(btn, [this, i] { claim(i); });
    }
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
}

// A pouch opens on its own day alone: pouch 3 needs realtime 218 - 1 + 3 = 220, and 219 or 221 is
// refused with the pouch's text. Any state other than 0 is refused as well.
void Activity38::claim(int i) {
  const std::string key = fmt::format("v{}", i);
  if (realtime != kAct38FirstDay - 1 + i || state[key] != 0)
    return client().messageManager().show(pouches()[static_cast<size_t>(i - 1)].mesg);
  send<util::Json>("getAct38Reward", nullptr, itemListReply(3), [this, key](const util::Json& r) {
    client().messageManager().show("수령 성공");
    // Set before drawRows, which reads state to replace the button with the greeting.
    state[key] = 1;
    drawRows();
    grantItems(r, EquipGrantText::LevelGrade);
  });
}

// --- the information pages

void Activity39::onShow() { showListTimeText(*child<ui::Text>("lbl_time")); }
void Activity44::onShow() { showListTimeText(*child<ui::Text>("lbl_time")); }

}  // namespace game
