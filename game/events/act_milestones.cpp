/*
 * Drives four kinds of milestone dialog from server replies. Activity48 and Activity50 ask for a
 * record when shown, draw each row from its state and the charged total, and redraw from the new
 * record that comes back with a claim. Activity48 fills six fixed rows of its layout, whereas
 * Activity50 and Activity45 rebuild a list by cloning a loaded row. MilestonePage and Activity45
 * only display progress and send no claim.
 */
#include "game/events/act_milestones.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include "game/data/config_data.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr engine::Color3 kWhiteE = colors::WhiteE;
constexpr engine::Color3 kDarkRed = colors::DarkRed;
constexpr engine::Color3 kClaimedGreen = colors::GrassGreen;

}  // namespace

// --- Activity48

void Activity48::build() {
  // The buttons are wired once for all six rows and send the row number k, counted from 1, unlike
  // Activity50, which sends the threshold itself. k is captured by value, so each handler keeps
  // its own row.
  for (int k = 1; k <= 6; ++k)
    onClick(fmt::format("btn_get{}", k), [this, k] {
      send<MilestoneClaim>("getAct48Reward", util::Json::array({k}), milestoneClaimReply(), [this](const MilestoneClaim& c) {
        // The claim reply carries the whole record, so the rows and the total are redrawn without
        // asking for the info again.
        refreshInfo(c.record);
        grantItems(c.rewards, EquipGrantText::LevelGrade);
      });
    });
}

void Activity48::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<MilestoneRecord>("getAct48Info", util::Json::array(), milestoneRecordReply(),
                        [this](const MilestoneRecord& r) { refreshInfo(r); });
  // These texts come from the fixed tables and do not wait for the reply. Rows count from 1 and
  // the arrays from 0, hence k - 1.
  for (int k = 1; k <= 6; ++k) {
    child<ui::Text>(fmt::format("lbl_charge{}", k))->setString(fmt::format("{}젬", kAct48Milestones[k - 1]));
    child<ui::Text>(fmt::format("lbl_reward{}", k))->setString(fmt::format("{}젬", kAct48Gems[k - 1]));
  }
}

// Sets each row to claimed, inactive or claimable. With a total of 1200 and all states 0, the rows
// for 500 and 1000 show their button and the rows from 3000 up read as inactive.
void Activity48::refreshInfo(const MilestoneRecord& r) {
  child<ui::Text>("lbl_total")->setString("이미 충전 :" + util::numText(r.total) + "젬");
  for (int k = 1; k <= 6; ++k) {
    auto it = r.state.find(k);
    if (it == r.state.end() || (it->second != 0 && it->second != 1)) continue;  // the row keeps what it shows
    auto* state = child<ui::Text>(fmt::format("lbl_state{}", k));
    auto* get = child(fmt::format("btn_get{}", k));
    // The claimed state is tested before the total, so a claimed row stays claimed whatever the
    // total says.
    if (it->second == 1) {
      state->setVisible(true);
      state->setString("이미 수령");
      state->setTextColor(kWhiteText);
      setVisible(*get, false);
    } else if (r.total < kAct48Milestones[k - 1]) {
      state->setVisible(true);
      state->setString("미활성");
      state->setTextColor(kWhiteE);
      setVisible(*get, false);
    } else {
      state->setVisible(false);
      setVisible(*get, true);
    }
  }
}

// --- Activity50

void Activity50::build() {
  // The loaded row is kept as a template and never enters the list itself; refreshInfo adds clones
  // of it.
  row_ = client().layouts().load("res/ui/activity50-item.json");
  list_ = child<ui::ListView>("list_item");
}

void Activity50::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<Act50Info>("getAct50Info", util::Json::array(), act50InfoReply(),
                  [this](const Act50Info& a) {
                    // The reward map must be stored before refreshInfo runs, because the rows are
                    // built by walking it. Claim replies bring only a record, so they reuse this
                    // stored map.
                    rewards = a.rewards;
                    refreshInfo(a.record);
                  });
}

// Rebuilds the whole list on each call, dropping the old rows first so that none are doubled. The
// total label is updated even when the template or the list is absent.
void Activity50::refreshInfo(const MilestoneRecord& r) {
  child<ui::Text>("lbl_total")->setString("이미 충전" + util::numText(r.total) + "젬");
  if (!row_ || !list_) return;
  list_->removeAllItems();
  // States are keyed by position, not by threshold. The map runs in ascending order, so k is the
  // rank of the threshold: with thresholds 100 and 500, the row for 500 looks up state 2, which
  // was sent as v3.
  int k = 0;
  for (const auto& [threshold, list] : rewards) {
    ++k;
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    row->setName(fmt::format("milestone_{}", threshold));
    auto it = r.state.find(k);
    // A milestone without a sent state counts as 0, so the total alone decides whether it can be
    // claimed.
    setItemInfo(*row, threshold, it == r.state.end() ? 0 : it->second, r.total);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
}

// Fills one cloned row. State 0 splits on the total, with a total equal to the threshold already
// claimable, and any other state reads as claimed.
void Activity50::setItemInfo(ui::Widget& row, int threshold, int state, double total) {
  Client& c = client();
  auto* label = child<ui::Text>(&row, "lbl_state");
  auto* get = child(&row, "btn_get");
  if (state == 0 && total < threshold) {
    label->setVisible(true);
    label->setString("미활성");
    label->setTextColor(kDarkRed);
    setVisible(*get, false);
  } else if (state == 0) {
    label->setVisible(false);
    setVisible(*get, true);
    // The handler is attached only in the claimable case and to this clone, so it goes with the
    // row at the next rebuild.
    onClick(get, [this, threshold] { getReward(threshold); });
  } else {
    label->setVisible(true);
    label->setString("이미 수령");
    label->setTextColor(kClaimedGreen);
    setVisible(*get, false);
  }
  child<ui::Text>(&row, "lbl_charge")->setString(fmt::format("누적 {}젬 충전", threshold));
  // The threshold comes from the walk over this same map, so the lookup finds an existing entry
  // and inserts nothing.
  const util::Json& list = rewards[threshold];
  std::string items;
  // The picture is that of the first entry whose id is not 2, and 2 is the fallback. Ids 2, 7, 9
  // give 7.png; a list holding only id 2, or an empty one, gives 2.png.
  int picture = 2;
  if (list.is_array())
    for (const util::Json& e : list) {
      const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
      const ItemRow* item = c.configData().item(id);
      // An item without a config row keeps its count and loses only its name, so the remaining
      // entries are still listed.
      items += fmt::format("{}*{} ", item ? item->name : std::string(), util::toInt(util::field(e, "count")));
      if (picture == 2 && id != 2) picture = id;
    }
  child<ui::Text>(&row, "lbl_item")->setString(items);
  loadExternalTexture(c, *child<ui::ImageView>(&row, "img_item"), fmt::format("res/item/{}.png", picture));
}

void Activity50::getReward(int threshold) {
  send<MilestoneClaim>("getAct50Reward", util::Json::array({threshold}), milestoneClaimReply(), [this](const MilestoneClaim& c) {
    refreshInfo(c.record);
    grantItems(c.rewards, EquipGrantText::LevelGrade);
  });
}

}  // namespace game

namespace game {

// Draws five rows from one reply. The request name is the one given to the constructor, which lets
// one class serve several pages. Widget names count from 1 and the reply's arrays from 0.
void MilestonePage::Refreshinfo() {
  send<MilestonePageInfo>(info_, util::Json::array(), milestonePageReply(),
                 [this](const MilestonePageInfo& p) {
                   for (int k = 1; k <= 5; ++k) {
                     auto* msg = child<ui::Text>(fmt::format("lbl_msg{}", k));
                     msg->setString(rewardSummary(p.rewards[static_cast<size_t>(k - 1)]));
                     msg->setTextColor(colors::PureYellow);
                     // Only a flag of exactly 1 counts as reached; it switches both pictures of
                     // the row together.
                     const bool reached = p.flags[static_cast<size_t>(k - 1)] == 1;
                     child<ui::ImageView>(fmt::format("Img_type{}", k))->loadTexture(reached ? kRungClaimed : kRungNotReached);
                     child<ui::ImageView>(fmt::format("img{}", k))
                         ->loadTexture(reached ? "res/ui/img_activity/images_23_04.png" : "res/ui/img_activity/images_23_03.png");
                   }
                   child<ui::Text>("Label_55")->setString(p.text);
                 });
}

void Activity45::build() {
  row_ = client().layouts().load("res/ui/activity45-item.json");
  list_ = child<ui::ListView>("list_item");
}

void Activity45::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<RoseCount>("getAct45Info", util::Json::array(), act45InfoReply(),
               [this](const RoseCount& r) { draw(r.total); });
}

// Rebuilds the seven rows from the two parallel tables, where index k pairs a milestone with its
// roses. A total equal to a milestone counts as sent, so 1000 marks the first three rows.
void Activity45::draw(double total) {
  if (!row_ || !list_) return;
  list_->removeAllItems();
  for (size_t k = 0; k < kAct45Milestones.size(); ++k) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    child<ui::Text>(row.get(), "lbl_num")->setString("장미 증정" + std::to_string(kAct45Roses[k]));
    child<ui::Text>(row.get(), "lbl_cost")->setString(fmt::format("누적 충전 {}젬", kAct45Milestones[k]));
    auto* state = child<ui::Text>(row.get(), "lbl_state");
    const bool sent = total >= kAct45Milestones[k];
    state->setString(sent ? "발송 성공" : "미활성");
    state->setTextColor(sent ? colors::Green : kWhiteText);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
}

}  // namespace game
