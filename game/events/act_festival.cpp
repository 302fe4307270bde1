/*
 * Runs the holiday event dialogs: collectibles traded for rewards, the sheet for handing in a
 * single one, the pumpkin exchange and a boss fight played back from a list of blows. The dialogs
 * wire their buttons in build and fill their labels in onShow from a fresh info reply, so an
 * exchange that should update the counts calls onShow again. The sheet keeps a pointer to the
 * event that opened it and takes its texts, call name and id from there. The fight's state lives
 * in member fields rather than in the layout, so a rebuilt layout can carry on with it.
 */
#include "game/events/act_festival.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/reply_lists.h"
#include "game/data/colors.h"
#include "game/events/exchange_replies.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/layout.h"
#include "ui/text.h"

namespace game {

const SheetTexts Activity6::kSheet = {
    "getChihuoReward",
    {"송편", "전", "조기", "잡채", "갈비찜"},
    {"금화*50000", "금화*50000", "명성*200", "금화*50000", "명성*200"},
    "res/ui/img_activity/images_08_0{}.png",
    "상세 정보",
    "{}을 제출하면，\n{}의 보상 획득",
};

const SheetTexts Activity8::kSheet = {
    "getGuoqingReward",
    {"나라", "축", "스킵", "스킵", "재밌으시죠~~"},
    {"금화*50000", "금화*50000", "보석 주머니*5", "금화*50000", "보석 주머니*5"},
    "res/ui/img_activity/images_09_0{}.png",
    "건국기념일 상세정보",
    "{}수집하셔서，{}의 보상을 획득합니다.",
};

// Kinds 3-5 stay empty because the sheet maps each button of this event to kind 1 or 2.
const SheetTexts Activity15::kSheet = {
    "Act15changeNanGua",
    {"호박 미니언", "우두머리 호박", "", "", ""},
    {"2만금화", "100 명성", "", "", ""},
    "res/ui/img_activity/images_17_0{}.png",
    "할로윈 호박 보너스",
    "{} 캡처 성공，할로윈 협곡에서 {} 보상 획득.",
};

void FestivalEvent::openSheet(int button) {
  client().dialogManager().showSubDialog<Chihuoitem>(this, "Chihuoitem", button, *this);
}

void CollectionEvent::build() {
  for (int n = 1; n <= 3; ++n)
    onClick(fmt::format("btn_change{}", n), [this, n] {
      send<util::Json>(comb_, util::Json::array({n}), rewardListReply(), [this](const util::Json& list) {
        grantList(list);
        onShow();
      });
    });
  // Ten buttons stand for five kinds, button j + 5 repeating kind j. They are optional, so a
  // layout may carry fewer of them.
  for (int j = 1; j <= 10; ++j)
    if (auto* b = optionalChild(fmt::format("btn_chihuo{}", j))) onClick(b, [this, j] { openSheet(j); });
}

void CollectionEvent::onShow() {
  send<CollectionInfo>(info_, nullptr, collectionInfoReply(), [this](const CollectionInfo& a) {
    counts = a.counts;
    child<ui::Text>("Label_209")->setString(a.time);
    for (int j = 1; j <= 10; ++j) {
      // Labels 1-5 and 6-10 show the same five counts: label 7 gives (7 - 1) % 5 = 1, the count of
      // kind 2.
      const double n = counts[static_cast<size_t>((j - 1) % 5)];
      auto* l = child<ui::Text>(fmt::format("lbl_chihuo{}", j));
      l->setString(fmt::format("{}/{}", util::numText(n), 1));
      l->setTextColor(n > 0 ? colors::Green : colors::Red);
    }
  });
}

void Chihuoitem::onLoad() {
  for (const char* b : {"btn_close", "btn_close1", "btn_close1_1"}) onClick(b, [this] { closeSheet(); });
  for (const char* b : {"btn_one", "btn_one_1"}) onClick(b, [this] { handIn(); });
}

void Chihuoitem::closeSheet() {
  // The pumpkin counts are asked for again before the sheet goes.
  if (event_ && event_->activity_id == 15) event_->onShow();
  close();
}

// Turns the pressed button into a kind and fills the sheet from the event's texts. For event 15
// odd buttons are kind 1 and even ones kind 2, so button 4 gives 2; for the others buttons 6-10
// fold back onto 1-5, so button 8 gives 3. The event must outlive the sheet's use of it, as only
// its address is kept.
void Chihuoitem::onShow(int button, FestivalEvent& event) {
  event_ = &event;
  if (event.activity_id == 15)
    type = button % 2 == 1 ? 1 : 2;
  else
    type = button > 5 ? button - 5 : button;
  // Keeps the index type - 1 inside the five names: button 12 would otherwise give kind 7.
  type = std::clamp(type, 1, 5);
  const SheetTexts& t = event.sheet();
  // Pictures are numbered one above the kind, so kind 1 of event 6 loads images_08_02.png. The
  // pattern is chosen at run time, hence fmt::runtime in place of a checked literal.
  child<ui::ImageView>("item")->loadTexture(fmt::format(fmt::runtime(t.picture), type + 1));
  child<ui::Text>("lbl_title")->setString(t.title);
  auto* info = child("pnl_info");
  info->removeAllChildren(true);
  Client& c = client();
  createRichText(c, *info,
                 {c.RTE(fmt::format(fmt::runtime(t.text), t.names[static_cast<size_t>(type - 1)], event.rewardText(type)),
                        25, kWhiteText)});
  const bool six = event.activity_id == 6;
  setVisible(*child("btn_one"), six);
  setVisible(*child("btn_close1"), six);
  setVisible(*child("btn_one_1"), !six);
  setVisible(*child("btn_close1_1"), !six);
}

// Sends one collectible of the shown kind and handles the reply by event. The event pointer and id
// are captured by value, so the reply acts on the event the request was made for.
void Chihuoitem::handIn() {
  if (!event_) return;
  Client& c = client();
  FestivalEvent* event = event_;
  const int id = event->activity_id;
  // Event 15 counts its parameter down from 5: kind 1 is sent as 5 and kind 2 as 4. The other
  // events send the kind itself.
  const int param = id == 15 ? 6 - type : type;
  call<util::Json>(c, event->sheet().handIn, util::Json::array({param}), c.aliveToken(), rewardListReply(),
                   [this, event, id](const Reply<util::Json>& r) {
                     Client& cl = client();
                     // A refusal shows its text and changes nothing: the sheet stays open.
                     if (!r) return cl.messageManager().show(r.text());
                     // Leaves before the refresh below. The sheet stays open here, and closeSheet
                     // brings the new pumpkin counts.
                     if (id == 15) return static_cast<Activity15*>(event)->grantExchange(*r);
                     if (!r->empty()) cl.inventory().addItemArr(*r);
                     // The holiday sheet goes once its hand-in is done; the national one stays.
                     if (id == 6 && isOpen()) close();
                     // The event may have been closed while the request was under way, and then
                     // there are no labels to refresh.
                     if (event->isOpen()) event->onShow();
                   });
}

// ---------------------------------------------------------------- the Halloween events

void Activity15::build() {
  for (int n = 1; n <= 4; ++n)
    if (auto* b = optionalChild(fmt::format("btn_change{}", n)))
      onClick(b, [this, n] {
        send<util::Json>("Act15changeNanGua", util::Json::array({n}), rewardListReply(), [this](const util::Json& list) {
          grantExchange(list);
          onShow();
        });
      });
  for (int j = 1; j <= 6; ++j)
    if (auto* b = optionalChild(fmt::format("btn_nangua{}", j))) onClick(b, [this, j] { openSheet(j); });
}

void Activity15::onShow() {
  send<HalloweenInfo>("getAct15Info", nullptr, halloweenInfoReply(), [this](const HalloweenInfo& a) {
    child<ui::Text>("lbl_sweater")->setString("현재 캔디 수：" + util::numText(a.counts[3]));
    child<ui::Text>("lbl_rang_time")->setString(a.time);
    // Each row pairs an index into the counts with the amount needed. Row 3 is {0, 30}, so with 12
    // in counts[0] it reads 12/30 in red; it turns green at exactly 30.
    const struct {
      int count;
      int need;
    } needs[6] = {{0, 10}, {1, 2}, {0, 30}, {1, 3}, {0, 80}, {1, 10}};
    for (int i = 0; i < 6; ++i) {
      const double n = a.counts[static_cast<size_t>(needs[i].count)];
      auto* l = child<ui::Text>(fmt::format("lbl_num{}", i + 1));
      l->setString(fmt::format("{}/{}", util::numText(n), needs[i].need));
      l->setTextColor(n < needs[i].need ? colors::Red : colors::Green);
    }
  });
}

// Splits the list in two: entries with item id 0 only raise a message, and the others are
// collected and credited in one grantItems call. Several candy entries give a message each.
void Activity15::grantExchange(const util::Json& list) {
  util::Json rest = util::Json::array();
  for (const util::Json& e : list) {
    if (util::toInt(util::field(e, "itemid")) == 0)
      client().messageManager().show("Y(^o^)Y 캔디 " + util::numText(util::toNumber(util::field(e, "count"))) +
                                     "개 획득");
    else
      rest.push_back(e);
  }
  grantItems(rest, EquipGrantText::LvGrade, true);
}

void Activity16::build() {
  child<ui::Text>("lbl_hp")->setString("마령은 발견하기 어렵습니다.");
  child("Img_pbr")->setVisible(false);
  onClick("btn_call", [this] { summon(); });
  // Ticks once a second for as long as this layout's node is scheduled; outside a fight tick
  // returns at once.
  client().scheduler().scheduleNode(*ui, [this] { tick(); }, 1);
  // A fight goes on in a layout built again (after a logout, say) where it stood.
  if (fighting_) drawFight();
  showCallButton();
}

void Activity16::showCallButton() {
  // The child is optional because a reply can arrive when the layout has no such button; build
  // calls this again, so a new layout gets the right state.
  if (auto* b = optionalChild<ui::Button>("btn_call")) b->setEnabled(!calling_ && !fighting_);
}

void Activity16::onShow() {
  send<HalloweenInfo>("getAct15Info", nullptr, halloweenInfoReply(), [this](const HalloweenInfo& a) {
    child<ui::Text>("lbl_tangguo")->setString(util::numText(a.counts[3]));
    child<ui::Text>("lbl_num")->setString(
        fmt::format("소환 시, 10캔디 소비，최저 보증 수익 {}명성", util::numText(a.counts[4])));
    child<ui::Text>("lbl_rang_time")->setString(a.time);
    child<ui::Text>("lbl_call_num")->setString(fmt::format("마령 소환 횟수：{}", util::numText(a.counts[2])));
  });
}

// Makes two calls in a row: the rewards first, then the blows to play. The button stays disabled
// through both, since calling_ is cleared only by a failure of either call or by startFight.
// Failures must reach these callbacks, or calling_ would stay true and no further summon could be
// made.
void Activity16::summon() {
  calling_ = true;
  showCallButton();
  call<BossRewards>(
      client(), "Act15BossReward", nullptr, client().aliveToken(), bossRewardReply(),
      [this](const Reply<BossRewards>& r) {
        if (!r) {
          calling_ = false;
          showCallButton();
          return client().messageManager().show(r.text());
        }
        // The server has granted both lists already: they are credited now, the fall only shows them.
        grantList(r->first);
        grantList(r->second);
        // Refreshes the candy and summon counts without waiting for the fight to be played.
        onShow();
        call<std::vector<double>>(
            client(), "Act15fuckboss", nullptr, client().aliveToken(), bossBlowsReply(),
            [this](const Reply<std::vector<double>>& b) {
              if (!b) {
                calling_ = false;
                showCallButton();
                return client().messageManager().show(b.text());
              }
              startFight(*b);
            },
            CallOptions{.failuresToDone = true});
      },
      CallOptions{.failuresToDone = true});
}

void Activity16::startFight(const std::vector<double>& blows) {
  hp_ = kBossHp;
  next_ = 0;
  blows_ = blows;
  // The lock passes from calling_ to fighting_ with no button update in between, so the button
  // stays disabled until endFight.
  calling_ = false;
  fighting_ = true;
  drawFight();
}

void Activity16::drawFight() {
  child("Img_pbr")->setVisible(true);
  auto* hp = child<ui::Text>("lbl_hp");
  hp->setVisible(false);
  hp->setString(fmt::format("체력: {}", static_cast<long long>(std::max(0.0, hp_))));
  // The bar takes a percentage and full HP is 10000, so 7500 HP gives 75. HP can drop below 0 on
  // the last blow, hence the floor at 0 here and in both texts.
  child<ui::LoadingBar>("pbr_hp")->setPercent(static_cast<float>(std::max(0.0, hp_ / 100)));
  child<ui::Text>("lbl_pbr_hp")->setString(fmt::format("{}/10000", util::numText(std::max(0.0, hp_))));
}

// Plays one blow per tick and ends the fight on the tick after the last one, so the final state
// stays visible for a second. With blows of 4000, 4000 and 4000 the HP goes 6000, 2000, -2000
// (drawn as 0), and the fourth tick calls endFight.
void Activity16::tick() {
  if (!fighting_) return;
  if (hp_ > 0 && next_ < blows_.size()) {
    const double blow = blows_[next_++];
    hp_ -= blow;
    drawFight();
    if (blow > 3000)
      client().messageManager().showMessageNode(*child<ui::Text>("lbl_hp"), "치명적인 일격(*.*)3",
                                                colors::PureYellow);
    return;
  }
  // At 0 HP, or when the blows run out first.
  endFight();
}

// Puts back the idle text and releases the button. hp_, next_ and blows_ keep their last values,
// as startFight sets all three anew.
void Activity16::endFight() {
  auto* hp = child<ui::Text>("lbl_hp");
  hp->setString("마령은 발견하기 어렵습니다.");
  hp->setVisible(true);
  child("Img_pbr")->setVisible(false);
  fighting_ = false;
  showCallButton();
}

}  // namespace game
