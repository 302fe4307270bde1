/*
 * Draws a reward list whose rungs open with the hero's level and are claimed one after another. A
 * showing first needs the rung table, then the player's own progress. The reply to the second
 * turns the table so the next rung stands first and fills one row per rung. A claim credits what
 * the server granted and then runs the showing again, so the counts drawn come from a fresh reply
 * and not from local counting. The form's act27 flag switches between the two dialogs: with it,
 * stock counts and a sold-out next rung is skipped by a claim sent from here.
 */
#include "game/events/act_level_lists.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/reply_lists.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/inventory.h"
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
constexpr int kMythicEffectTag = 10000;

std::string slotName(int etype) {
  auto it = ConfigData::cfg_equip_etype2.find(etype);
  return it == ConfigData::cfg_equip_etype2.end() ? std::string() : it->second;
}

// The model's level rounded down to a multiple of 5, so 23 gives 20; an unknown model gives 0.
int levelOf(const ConfigData& cfg, const util::Json& tmpl) {
  const EquipModel* m = cfg.equip(static_cast<int>(util::toInt(util::field(tmpl, "eid"))));
  return m ? m->lv / 5 * 5 : 0;
}

}  // namespace

bool unlimitedStock(double amount) { return amount < 0 || amount == 99999; }

// With n = 5 and step = 2, positions 1 to 5 show rungs 3, 4, 5, 1, 2. When all are claimed (step =
// n) the order is the plain 1..n. The result stays within 1..n only while step is within 0..n,
// which getMyReward ensures by clamping.
int levelListRung(int i, int n, int step) { return step + i <= n ? step + i : i - (n - step); }

// The order of the tests matters. The next rung is Claim even when sold out, and a claimed rung
// without stock shows SoldOut rather than Claimed. Without sold-out rungs, n = 5, step = 1, gift =
// 3 gives Claim (rung 2), Reached (rung 3), Locked, Locked, Claimed (rung 1).
LevelRowState levelListRow(int i, int n, int step, int gift, bool stock, bool soldOut) {
  if (i == 1 && step < n) return LevelRowState::Claim;
  if (stock && soldOut) return LevelRowState::SoldOut;
  if (i == 1 && step == n) return LevelRowState::Claimed;
  if (i > n - step) return LevelRowState::Claimed;
  if (i > 1 && i <= gift - step) return LevelRowState::Reached;
  return LevelRowState::Locked;
}

// A claimed level of 15 gives floor(3) - 1 = 2 rungs; 0 gives -1, raised to 0. The clamp runs on
// the double, before the cast, so a huge level from the server cannot overflow the int.
int act10Claimed(double level, int n) {
  const double k = std::floor(level / 5) - 1;
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(n)));
}

// Level 23 gives floor(3.6) = 3 rungs. The result stops at 6 even if the table is longer: level 40
// gives 7, cut to 6.
int act10Reached(int ulv, int n) {
  const int k = static_cast<int>(std::floor((ulv - 5) / 5.0));
  return std::clamp(std::min(k, 6), 0, n);
}

// Clearing haveTable makes the next showing fetch the table again. The two layouts are kept as
// templates; rows and reward entries are clones of them.
void LevelRewardList::build() {
  allreward1.clear();
  allreward.clear();
  haveTable = false;
  step = gift = 0;
  Client& c = client();
  row_ = c.layouts().load("res/ui/activity4-item.json");
  entry_ = c.layouts().load("res/ui/activity4-item-item.json");
  list_ = child<ui::ListView>("list_reward");
}

void LevelRewardList::onShow() {
  skipped_ = false;
  show();
}

// The stock of Activity27 changes between showings, so its table is fetched each time; Activity10
// keeps the one it has.
void LevelRewardList::show() {
  if (form_.act27 || !haveTable) getAllReward();
  else getMyReward();
}

// The progress request waits for the table because its reply is clamped to, and turned by, the
// number of rungs.
void LevelRewardList::getAllReward() {
  send<std::vector<LevelRung>>(form_.all, util::Json::array(), levelTableReply(), [this](const std::vector<LevelRung>& t) {
    allreward1 = t;
    haveTable = true;
    getMyReward();
  });
}

void LevelRewardList::getMyReward() {
  Client& c = client();
  const int ulv = c.user().ulv;
  child<ui::Text>("lbl_lv")->setString(std::to_string(ulv));
  send<LevelInfo>(form_.info, util::Json::array(), levelInfoReply(form_.act27),
                  [this](const LevelInfo& a) {
                    const int n = static_cast<int>(allreward1.size());
                    child<ui::Text>("lbl_time")->setString(timeFormatMin(a.seconds));
                    // Activity27 gets both counts from the server. Activity10 gets the claimed
                    // level and works out the reached rungs from the hero's level at the time of
                    // the reply.
                    if (form_.act27) {
                      step = static_cast<int>(std::clamp(a.step, 0.0, static_cast<double>(n)));
                      gift = static_cast<int>(std::clamp(a.gift, 0.0, static_cast<double>(n)));
                    } else {
                      step = act10Claimed(a.step, n);
                      gift = act10Reached(client().user().ulv, n);
                    }
                    allreward.clear();
                    // levelListRung counts from 1, the vector from 0. An empty table leaves the
                    // loop unrun, which is why the check of the first rung below tests for empty.
                    for (int i = 1; i <= n; ++i) allreward.push_back(allreward1[static_cast<size_t>(levelListRung(i, n, step) - 1)]);
                    // Only a rung the hero has already reached is skipped. Returning here leaves
                    // the list undrawn for now, as skipSoldOut ends in another showing that draws
                    // it.
                    if (form_.act27 && step < gift && !allreward.empty() && allreward[0].remain < 1) {
                      if (!skipped_) return skipSoldOut();
                      util::logLine("Activity27: the next rung is still sold out after its skip");
                    }
                    refreshReward();
                  });
}

void LevelRewardList::skipSoldOut() {
  // The server moves past a rung with no stock left on a claim; whatever it
  // grants is credited. Only once per opening, so a server that keeps the
  // rung as the next one cannot make the dialog send without end.
  skipped_ = true;
  Client& c = client();
  call<LevelClaim>(c, form_.claim, util::Json::array(), c.aliveToken(), levelClaimReply(),
                   [this](const Reply<LevelClaim>& r) {
                     if (r) grant(r->rewards);
                     else util::logLine("Activity27: the skip of a sold-out rung was refused: " + r.text());
                     // Runs after a refusal too. It calls show() and not onShow(), so skipped_
                     // stays set and the second pass draws the list whatever the stock is.
                     show();
                   });
}

void LevelRewardList::refreshReward() {
  if (!list_ || !row_) return;
  list_->removeAllItems();
  for (int i = 1; i <= static_cast<int>(allreward.size()); ++i) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    // The number in the name is the list position, not the rung: with two rungs claimed, rung_1 is
    // the third rung.
    row->setName(fmt::format("rung_{}", i));
    setItemInfo(*row, i);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
  list_->jumpToTop();
}

// Position i must be within 1..allreward.size(). The rung comes from the turned list, so its index
// is the position and not the rung number.
void LevelRewardList::setItemInfo(ui::Widget& row, int i) {
  const int n = static_cast<int>(allreward.size());
  const LevelRung& rung = allreward[static_cast<size_t>(i - 1)];
  auto* get = child(&row, "btn_getreward");
  auto* label = child<ui::Text>(&row, "lbl_noreward");
  switch (levelListRow(i, n, step, gift, form_.act27, rung.remain < 1)) {
    case LevelRowState::Claim:
      // When step equals gift the hero has not reached the next rung yet, so the button and label
      // stay as the template has them.
      if (step < gift) {
        setVisible(*get, true);
        label->setVisible(false);
      }
      onClick(get, [this] { getReward(); });
      break;
    case LevelRowState::SoldOut:
      label->setString("수령 완료");
      break;
    case LevelRowState::Claimed:
      label->setString("이미 수령");
      break;
    case LevelRowState::Reached:
      label->setString("미 수령");
      label->setTextColor(kReachedGreen);
      break;
    case LevelRowState::Locked:
      label->setString("미활성");
      break;
  }
  auto* title = child<ui::Text>(&row, "lbl_day");
  // The stock left and the total appear in the title only when the amount is limited; for -1 or
  // 99999 the shorter title is used.
  if (form_.act27 && !unlimitedStock(rung.amount))
    title->setString(fmt::format("{}레벨에 도달하면 수령 가능(잔여 {}/{}): ", rung.lv, util::numText(rung.remain),
                                 util::numText(rung.amount)));
  else
    title->setString(fmt::format("{}Lv 도달 수령: ", rung.lv));
  auto* items = child<ui::ListView>(&row, "list_item");
  items->setItemsMargin(kEntryMargin);
  drawEntries(*items, rung.item);
}

// Draws one entry for all set pieces together, then one for each other reward. An item's count is
// a number, but for itemid 6 the count field holds the record of the piece.
void LevelRewardList::drawEntries(ui::ListView& items, const util::Json& rewards) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  items.removeAllItems();
  // The returned icon is a raw pointer into the cloned entry, which the list holds by then; the
  // caller uses it to add the glow.
  auto add = [&](const std::string& picture, const std::string& text, bool external) {
    auto entry = std::dynamic_pointer_cast<ui::Widget>(entry_->clone());
    auto* icon = child<ui::ImageView>(entry.get(), "img_item");
    if (external) loadExternalTexture(c, *icon, picture);
    else icon->loadTexture(picture);
    child<ui::Text>(entry.get(), "lbl_item")->setString(text);
    items.pushBackCustomItem(entry);
    return icon;
  };
  // In Activity10 every entry with itemid 6 is a set piece, so the second loop draws no single
  // pieces there. Activity27 needs is_suit to be 1 as well, and draws its other pieces one by one.
  auto isSet = [this](const util::Json& e) {
    if (util::toInt(util::field(e, "itemid")) != 6) return false;
    return !form_.act27 || util::toInt(util::field(util::field(e, "count"), "is_suit")) == 1;
  };
  // The first set piece stands for every set piece of the rung.
  for (const util::Json& e : rewards) {
    if (!isSet(e)) continue;
    const util::Json& t = util::field(e, "count");
    const int grade = static_cast<int>(util::toInt(util::field(t, "pcount")));
    const std::string name = starToText(grade);
    std::string picture;
    // The comparison includes the trailing space of the name from starToText. If those texts
    // change, these must change with them, or the picture falls through to gift1.png. Activity10
    // goes by the grade number instead: 2 is gift1.png, 3 is gift2.png, the rest gift3.png.
    if (form_.act27) picture = name == "희귀 " ? "res/item/gift3.png" : name == "영웅 " ? "res/item/gift2.png" : "res/item/gift1.png";
    else picture = grade == 2 ? "res/item/gift1.png" : grade == 3 ? "res/item/gift2.png" : "res/item/gift3.png";
    add(picture, fmt::format("{}레벨 {}세트", levelOf(cfg, t), name), false);
    break;
  }
  for (const util::Json& e : rewards) {
    if (!e.is_object() || isSet(e)) continue;
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    const util::Json& count = util::field(e, "count");
    if (itemid != 6) {
      const ItemRow* row = cfg.item(itemid);
      add(fmt::format("res/item/{}.png", itemid),
          fmt::format("{}*{}", row ? row->name : std::string(), util::toText(count)), true);
      continue;
    }
    const EquipModel* m = cfg.equip(static_cast<int>(util::toInt(util::field(count, "eid"))));
    // Without the model there is neither a level, a slot name nor a picture, so the entry is
    // logged and left out while the rest are still drawn.
    if (!m) {
      util::logLine("level list: a reward piece of an unknown model: " + util::dumpForLog(e));
      continue;
    }
    const int advp = static_cast<int>(util::toInt(util::field(count, "advp")));
    const int lv = m->lv / 5 * 5;
    std::string text;
    // The higher bound is tested first, since a value above 1000 is also above 0. With a model
    // level of 52, advp 1200 gives the dual mythic text at level 50, advp 300 the crafted one, and
    // 0 falls back to the quality from pcount.
    if (advp > 1000) text = fmt::format("{}레벨 듀얼 신화{}", lv, slotName(m->etype));
    else if (advp > 0) text = fmt::format("{}레벨 신화 제작{}", lv, slotName(m->etype));
    else text = fmt::format("{}레벨 {}{}", lv, starToText(static_cast<int>(util::toInt(util::field(count, "pcount")))),
                            slotName(m->etype));
    ui::ImageView* icon = add("res/equip/" + m->picindex + ".png", text, true);
    // The tag marks the glow, so an icon that already carries one does not get a second.
    if (advp > 0 && !icon->getChildByTag(kMythicEffectTag)) {
      auto fx = createAnimation(c, "res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                                engine::Vec2(0.5f, 0.5f), 0.9f);
      const engine::Size s = icon->getContentSize();
      fx->setPosition(s.width / 2, s.height / 2);
      fitGlowTo(*fx, s);
      icon->addChild(fx, 1, kMythicEffectTag);
    }
  }
  items.refreshView();
}

// Credits the granted entries in the order sent; anything but an array credits nothing.
void LevelRewardList::grant(const util::Json& rewards) {
  if (!rewards.is_array()) return;
  Client& c = client();
  for (const util::Json& e : rewards) {
    const util::Json& count = util::field(e, "count");
    // A mythic piece of Activity27 is put in the bag here so that it gets its own message. The
    // continue keeps grantItems from crediting it a second time.
    if (form_.act27 && util::toInt(util::field(e, "itemid")) == 6 && count.is_object() &&
        util::toInt(util::field(count, "advp")) > 0) {
      EquipRecord piece = EquipRecord::fromJson(count);
      Inventory& bag = c.inventory();
      bag.addItem(6, count);
      bag.setNeedRefresh();
      c.messageManager().show(
          fmt::format("{}레벨 {}신화{} 획득", piece.lv / 5 * 5, starToText(piece.star), slotName(piece.etype)));
      continue;
    }
    // Each entry is passed alone in a one-element list, because mythic pieces between them take
    // the other path.
    grantItems(util::Json::array({e}), EquipGrantText::LvGrade);
  }
}

void LevelRewardList::getReward() {
  Client& c = client();
  call<LevelClaim>(c, form_.claim, util::Json::array(), c.aliveToken(), levelClaimReply(),
                   [this](const Reply<LevelClaim>& r) {
                     if (!r) {
                       client().messageManager().show(r.text());
                       // A refusal in Activity27 reloads table and progress, so the stock shown is
                       // current; Activity10 leaves its list as it was.
                       if (form_.act27) show();
                       return;
                     }
                     client().messageManager().show("수령 성공!");
                     grant(r->rewards);
                     // The skip is not rearmed here: if the rung after a claim is sold out and
                     // this opening has already skipped once, it stays first in the list.
                     show();
                   });
}

Activity27::Activity27()
    : LevelRewardList("res/ui/activity27.json", 27,
                      {"getAllAct27RewardInfo", "getMyAct27Info", "getMyAct27Reward", true}) {}

Activity10::Activity10()
    : LevelRewardList("res/ui/activity10.json", 10,
                      {"getAllAct10RewardInfo", "getMyAct10Info", "getMyAct10Reward", false}) {}

}  // namespace game
