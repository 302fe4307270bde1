/*
 * Draws and claims the charge-day lists, which Activity47 and Activity4 set up through a Form of
 * request names, layouts and switches. build clears the state and loads the row templates; onShow
 * fetches the counts and, once per build, the reward table; refreshReward then redraws the rows
 * from allreward, step and gift. A claim ends in the same refreshReward with the counts of its own
 * reply, so the table is not fetched again. Rungs count from 1 throughout.
 */
#include "game/events/act_reward_lists.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/events/act_reward_lists_replies.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

constexpr engine::Color3 kReachedGreen = colors::Green;
constexpr float kEntryMargin = 18;
// Clamps while still a double, since casting one outside int's range is undefined. The cast drops
// the fraction: with hi 60, -3 gives 0, 7.9 gives 7 and 500 gives 60.
int clampCount(double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); }

std::string slotName(int etype) {
  auto it = ConfigData::cfg_equip_etype2.find(etype);
  return it == ConfigData::cfg_equip_etype2.end() ? std::string() : it->second;
}

}  // namespace

// With step 2 and days 5, rungs 1 and 2 are Claimed, 3 is Claim, 4 and 5 are Reached and 6 is
// Locked. The next rung is Claim whatever the days, so the caller must check them itself.
DayRowState chargeDayRow(int k, int step, int days) {
  if (k == step + 1) return DayRowState::Claim;
  if (k <= step) return DayRowState::Claimed;
  if (k - 1 < days) return DayRowState::Reached;
  return DayRowState::Locked;
}

// With 5 rungs and step 2 this gives 3 to 5, or 1 to 5 when claimed rungs are listed. Once step
// equals rungs, the unclaimed form is empty.
std::vector<int> chargeDayRungs(int rungs, int step, bool listClaimed) {
  std::vector<int> out;
  for (int k = listClaimed ? 1 : step + 1; k <= rungs; ++k) out.push_back(k);
  return out;
}

void ChargeDayList::build() {
  allreward = util::Json();
  step = gift = 0;
  Client& c = client();
  row_ = c.layouts().load(form_.row);
  entry_ = c.layouts().load(form_.entry);
  list_ = child<ui::ListView>("list_reward");
  // Bound before the list has rows: they have labels of the same name.
  days_ = child<ui::Text>("lbl_day");
  auto* picture = child<ui::Widget>("Image_71");
  picture->setTouchEnabled(true);
  onClick(picture, [this] {
    close();
    client().dialogManager().showDialog("Charge");
  });
}

void ChargeDayList::onShow() {
  const bool ask = !allreward.is_array();
  // The request flag and the decoder's flag must agree: a decoder told to expect the table throws
  // when there is none.
  send<ChargeDays>(form_.info, util::Json::array({ask ? 1 : 0}), chargeDaysReply(ask),
                [this, ask](const ChargeDays& a) {
                  child<ui::Text>("lbl_time")->setString(timeFormatMin(a.seconds));
                  if (ask) allreward = a.table;
                  gift = clampCount(a.days, 100000);
                  // Bounded by the table size, so the table has to be stored first.
                  step = clampCount(a.step, static_cast<int>(allreward.is_array() ? allreward.size() : 0));
                  refreshReward();
                  days_->setString(fmt::format("{}일", gift));
                });
}

void ChargeDayList::refreshReward() {
  if (!list_ || !row_) return;
  list_->removeAllItems();
  const int n = allreward.is_array() ? static_cast<int>(allreward.size()) : 0;
  for (int k : chargeDayRungs(n, step, form_.listClaimed)) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    row->setName(fmt::format("rung_{}", k));
    setItemInfo(*row, k);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
  list_->jumpToTop();
}

void ChargeDayList::setItemInfo(ui::Widget& row, int k) {
  auto* get = child(&row, "btn_getreward");
  auto* label = child<ui::Text>(&row, "lbl_noreward");
  switch (chargeDayRow(k, step, gift)) {
    case DayRowState::Claim:
      // The button appears only when the days cover the rung: for rung 3, gift 2 fails and gift 3
      // passes. Otherwise the row keeps the look its layout gives it.
      if (k - 1 < gift) {
        setVisible(*get, true);
        label->setVisible(false);
      }
      onClick(get, [this] { getReward(); });
      break;
    case DayRowState::Claimed:
      label->setString("이미 수령");
      break;
    case DayRowState::Reached:
      label->setString("활성화");
      label->setTextColor(kReachedGreen);
      break;
    case DayRowState::Locked:
      label->setString("미활성");
      break;
  }
  // fmt::runtime gives up the compile-time check, so a malformed placeholder in a Form title
  // throws only when a row is drawn.
  child<ui::Text>(&row, "lbl_day")->setString(fmt::format(fmt::runtime(form_.title), k));
  auto* items = child<ui::ListView>(&row, "list_item");
  items->setItemsMargin(kEntryMargin);
  items->removeAllItems();
  const util::Json& rewards = util::at(allreward, static_cast<size_t>(k));  // 1-based
  if (rewards.is_array())
    for (const util::Json& e : rewards) {
      auto entry = std::dynamic_pointer_cast<ui::Widget>(entry_->clone());
      drawEntry(*entry, e);
      items->pushBackCustomItem(entry);
    }
  items->refreshView();
}

void ChargeDayList::drawEntry(ui::Widget& entry, const util::Json& reward) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  auto* icon = child<ui::ImageView>(&entry, "img_item");
  auto* label = child<ui::Text>(&entry, "lbl_item");
  const int itemid = static_cast<int>(util::toInt(util::field(reward, "itemid")));
  const util::Json& count = util::field(reward, "count");
  // Item 6 is equipment: its count is an object with eid and pcount, so it cannot take the plain
  // name*count text.
  if (itemid != 6) {
    const ItemRow* row = cfg.item(itemid);
    loadExternalTexture(c, *icon, fmt::format("res/item/{}.png", itemid));
    label->setString(fmt::format("{}*{}", row ? row->name : std::string(), util::toText(count)));
    return;
  }
  if (form_.equipAsGift) {
    icon->loadTexture("res/item/gift1.png");
    label->setString(fmt::format("{}*{}", util::toText(util::field(reward, "name")), util::toText(count)));
    return;
  }
  // The equipment reward row, without the mythic effect.
  const EquipModel* m = cfg.equip(static_cast<int>(util::toInt(util::field(count, "eid"))));
  if (!m) {
    label->setString("");
    return;
  }
  loadExternalTexture(c, *icon, "res/equip/" + m->picindex + ".png");
  label->setString(fmt::format("{}레벨 {}{}", m->lv / 5 * 5,
                               starToText(static_cast<int>(util::toInt(util::field(count, "pcount")))),
                               slotName(m->etype)));
}

// The request names no rung; the reply's status tells how far the claims have moved. Both counts
// are stored before the redraw, as the row states are worked out from them.
void ChargeDayList::getReward() {
  send<ChargeDayClaim>(form_.claim, util::Json::array({0}), chargeDayClaimReply(),
                 [this](const ChargeDayClaim& d) {
                   client().messageManager().show("수령 성공!");
                   grantItems(d.rewards, EquipGrantText::LvGrade);
                   gift = clampCount(d.days, 100000);
                   step = clampCount(d.step, static_cast<int>(allreward.is_array() ? allreward.size() : 0));
                   refreshReward();
                 });
}

Activity47::Activity47()
    : ChargeDayList("res/ui/activity47.json", 47,
                    {"getAct47Info", "getAct47Reward", "res/ui/activity47-item.json", "res/ui/activity47-item-item.json",
                     "누적충전{}일(당일 누적 충전 900젬), 수령 가능： ", true, true}) {}

Activity4::Activity4()
    : ChargeDayList("res/ui/activity4.json", 4,
                    {"getStartChargeActInfo", "getStartChargeActReward", "res/ui/activity4-item.json",
                     "res/ui/activity4-item-item.json", "누적 충전 {}일, 수령 가능 : ", false, false}) {}

}  // namespace game
