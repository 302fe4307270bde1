/*
 * Does the work the event dialogs have in common: placing the panel, wiring the shared buttons,
 * asking before gems are spent, crediting rewards, and drawing time texts and reward rows. onLoad
 * finishes the shared wiring and then calls the subclass's build. The countdown lives in one
 * member: setCountdown writes it, and the callback scheduled by startCountdown shows and lowers it
 * once a second. Grants and debits change the local inventory, while refreshPlayer asks the shell
 * service to load the player's data.
 */
#include "game/events/event_dialog.h"

#include <fmt/format.h>

#include "engine/director.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/events/activity_list.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

constexpr int kMythicEffectTag = 10000;

std::string slotName2(int etype) {
  auto it = ConfigData::cfg_equip_etype2.find(etype);
  return it == ConfigData::cfg_equip_etype2.end() ? std::string() : it->second;
}

std::string itemName(const ConfigData& cfg, int itemid) {
  const ItemRow* row = cfg.item(itemid);
  return row ? row->name : std::string();
}

}  // namespace

std::string equipGrantText(const EquipRecord& piece, EquipGrantText form) {
  // Integer division rounds the level down to a multiple of five: 47 is shown as 45, 3 as 0.
  const int lv = piece.lv / 5 * 5;
  switch (form) {
    case EquipGrantText::LvGrade:
      return fmt::format("{}Lv {}{} 획득", lv, starToText(piece.star), slotName2(piece.etype));
    case EquipGrantText::LevelGrade:
      return fmt::format("{}레벨 {}{} 획득", lv, starToText(piece.star), slotName2(piece.etype));
    case EquipGrantText::LvGradeName:
      return fmt::format("{}Lv {}{} 획득", lv, starToText(piece.star), piece.ename);
    case EquipGrantText::Mythic:
      // Gives an empty string; grantItems writes the mythic text itself, since that needs the full
      // equipment name.
      break;
  }
  return {};
}

void EventDialog::onLoad() {
  Client& c = client();
  const float H = c.director().getWinSize().height;
  if (auto* panel = optionalChild<ui::Widget>(mainPanel_)) {
    // Changes only the bottom margin and keeps the other sides as the layout has them.
    ui::Margin m = panel->getLayoutMargin();
    // Half of the height beyond 960 goes below the panel: at 1136 with a bottomMargin_ of 5 this
    // is 5 + 88 = 93.
    m.bottom = bottomMargin_ + (H - 960) / 2;
    panel->setLayoutMargin(m);
  }
  onClick("btn_close", [this] { close(); });
  // These buttons differ between layouts, so a missing one is skipped.
  for (const char* b : {"btn_close1", "btn_close2", "btn_cancel"})
    if (auto* w = optionalChild(b)) onClick(w, [this] { close(); });
  for (const char* b : {"btn_charge", "btn_changer"})
    if (auto* w = optionalChild(b))
      onClick(w, [this] {
        client().dialogManager().showDialog("Charge");
        if (closesOnCharge()) close();
      });
  // Comes last, when the shared buttons are already wired.
  build();
}

void EventDialog::onClose() {}

void EventDialog::confirmGems(const std::string& title, const std::string& message, double price, bool checkGems,
                              std::function<void()> onYes, const std::string& shortText) {
  Client& c = client();
  c.alertManager().yesno(
      title, {c.RTE(message, 25, kWhiteText)},
      [this, price, checkGems, onYes, shortText] {
        // Compared when yes is pressed, so gems gained or spent while the alert was open count.
        // Gems equal to the price are enough; without checkGems the amount is not looked at.
        if (checkGems && client().user().ug < price) return client().messageManager().show(shortText);
        if (onYes) onYes();
      },
      std::string("확 인"), std::string("취소"));
}

// Hands over the whole list in one call and shows no message here, unlike grantItems.
void EventDialog::grantList(const util::Json& rewards) {
  if (!rewards.is_array() || rewards.empty()) return;
  client().inventory().addItemArr(rewards);
}

// Credits entry by entry with a message for each. A malformed entry is skipped and the rest of the
// list is still granted.
void EventDialog::grantItems(const util::Json& rewards, EquipGrantText text, bool gradeColour, bool timed) {
  if (!rewards.is_array()) return;
  Client& c = client();
  Inventory& bag = c.inventory();
  const ConfigData& cfg = c.configData();
  for (const util::Json& e : rewards) {
    if (!e.is_object()) continue;
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    const util::Json& count = util::field(e, "count");
    // Item 6 is equipment: its count is not a number but the record of the piece.
    if (itemid == 6) {
      if (!count.is_object()) {
        util::logWarn("event grant: equipment without its record: " + util::dumpForLog(e));
        continue;
      }
      EquipRecord piece = EquipRecord::fromJson(count);
      // The name comes from the model table and is needed by the LvGradeName text; without a model
      // the record's own stays.
      if (const EquipModel* m = cfg.equip(piece.ceid)) piece.ename = m->ename;
      // The bag gets the raw record; piece serves only the message.
      bag.addItem(6, count);
      bag.setNeedRefresh();
      if (text == EquipGrantText::Mythic)
        c.messageManager().show("신화 획득：" + getEquipName(cfg, piece), colors::Red);
      else
        c.messageManager().show(equipGrantText(piece, text), gradeColour ? starToColor(piece.star) : kGreenText);
      continue;
    }
    if (itemid <= 0) continue;
    const ItemRow* row = cfg.item(itemid);
    // In a timed grant, items of type 4 are not added here but only flagged for a time refresh.
    // The message below is shown for them all the same.
    if (!(timed && row && row->type == 4)) bag.addItem(itemid, count);
    if (timed && row && row->type == 4) bag.setTimeNeedRefresh();
    bag.setNeedRefresh();
    c.messageManager().show(fmt::format("획득: {}*{}", itemName(cfg, itemid), util::toText(count)));
  }
}

void EventDialog::debitGems(double price, const std::string& form, engine::Color3 colour) {
  Client& c = client();
  // The gems are item 2, lowered by adding a negative count. A price of 0 or less changes nothing,
  // though the message still appears.
  if (price > 0) c.inventory().addItem(2, util::Json(-price));
  // The form is a run-time string, which is why it goes through fmt::runtime; it takes one {}
  // placeholder for the price.
  c.messageManager().show(fmt::format(fmt::runtime(form), util::numText(price)), colour);
}

void EventDialog::refreshPlayer() { client().shellService().loadUinfo(); }

void EventDialog::showListTimeText(ui::Text& label) {
  // Virtual, so a level dialog looks up its own id.
  const long long id = said();
  for (const ActivityInfo& a : activityList(client()).actInfo)
    if (a.said == id) {
      label.setString(a.timenote);
      return;
    }
}

std::string EventDialog::countdownText(double seconds, CountdownForm form) {
  // This form has no ended text; 0 is formatted like any other time.
  if (form == CountdownForm::Expiry) return "보상 소멸 시간：" + timeFormatNumber(seconds);
  if (seconds <= 0) return "이벤트 이미 종료";
  return seconds >= 3600 ? timeFormatMin(seconds) : timeFormat(seconds);
}

void EventDialog::startCountdown(ui::Text& label, CountdownForm form) {
  // The callback keeps this pointer, so the label must live as long as the root it is scheduled
  // on.
  ui::Text* l = &label;
  client().scheduler().scheduleNode(
      *ui,
      [this, l, form] {
        // Shown before it is lowered: after setCountdown(2) the next ticks show 2, 1, 0, and then
        // 0 stays.
        l->setString(countdownText(countdown_, form));
        if (countdown_ > 0) countdown_ -= 1;
      },
      1);
}

void EventDialog::drawRewardRow(ui::ImageView& icon, ui::Text& label, const util::Json& reward) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  const int itemid = static_cast<int>(util::toInt(util::field(reward, "itemid")));
  const util::Json& count = util::field(reward, "count");
  if (itemid != 6) {
    loadExternalTexture(c, icon, fmt::format("res/item/{}.png", itemid));
    label.setString(fmt::format("{}*{}", itemName(cfg, itemid), util::toText(count)));
    return;
  }
  // For equipment, count holds a template: eid picks the model and pcount is read as the grade.
  const int eid = static_cast<int>(util::toInt(util::field(count, "eid")));
  const int grade = static_cast<int>(util::toInt(util::field(count, "pcount")));
  const EquipModel* m = cfg.equip(eid);
  // An unknown model clears the label and leaves the icon's picture unchanged.
  if (!m) {
    label.setString("");
    return;
  }
  loadExternalTexture(c, icon, "res/equip/" + m->picindex + ".png");
  label.setString(fmt::format("{}레벨 {}{}", m->lv / 5 * 5, starToText(grade), slotName2(m->etype)));
  // The tag check stops a second effect from being laid over the first when the row is drawn
  // again.
  if (util::toInt(util::field(count, "advp")) > 0 && !icon.getChildByTag(kMythicEffectTag)) {
    auto fx = createAnimation(c, "res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                              engine::Vec2(0.5f, 0.5f), 0.9f);
    const engine::Size s = icon.getContentSize();
    fx->setPosition(s.width / 2, s.height / 2);
    icon.addChild(fx, 1, kMythicEffectTag);
  }
}

// Each entry starts with a space, so the result can follow other text directly: two entries give "
// A*2 B*1".
std::string EventDialog::rewardSummary(const util::Json& rewards) const {
  std::string out;
  if (!rewards.is_array()) return out;
  const ConfigData& cfg = client().configData();
  for (const util::Json& e : rewards)
    out += fmt::format(" {}*{}", itemName(cfg, static_cast<int>(util::toInt(util::field(e, "itemid")))),
                       util::toText(util::field(e, "count")));
  return out;
}

}  // namespace game
