/*
 * Connects the buttons of the filter and sale dialogs to the bag and writes piece counts beside
 * them. Handlers are bound in onLoad, while onShow walks the player's equipment again, so the
 * numbers are those of the moment the dialog is shown. A filter tap goes to the bag screen, which
 * changes its own list; a sale tap goes to the inventory. Neither dialog keeps state of its own.
 */
#include "game/bag/bag_dialogs.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "ui/button.h"
#include "ui/text.h"

namespace game {

void BagFilterDialog::onLoad() {
  // Each filter button sets its filter on the bag and closes the dialog.
  auto choose = [this](const std::string& button, std::function<void(BagUI&)> set) {
    // The handler holds its own copy of set, because it runs long after onLoad and its local
    // lambda are gone.
    onClick(child(button), [this, set] {
      set(bagUI(client()));
      close();
    });
  };
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype) {
    // The structured binding is copied to a plain int that the button's lambda can capture by
    // value.
    int s = slot;
    choose("btn_type_" + std::to_string(slot), [s](BagUI& bag) { bag.doOpenNormalWithTypeFilter(s); });
  }
  for (int star = 0; star <= 4; ++star)
    choose("btn_star_" + std::to_string(star), [star](BagUI& bag) { bag.doOpenNormalWithStarFilter(star); });
  choose("btn_all", [](BagUI& bag) { bag.doOpenNormal(); });
  choose("btn_ismain", [](BagUI& bag) { bag.doOpenNormalWithMain(); });
  onClick("btn_close", [this] { close(); });
}

void BagFilterDialog::onShow() {
  std::map<int, int> bySlot, byStar;
  int mythic = 0, all = 0;
  for (const auto& [eid, r] : client().user().userEquips) {
    // Worn pieces are skipped just as BagFilter::keeps skips them, so a button's number matches
    // the list it opens.
    if (isEquiped(r)) continue;
    ++all;
    ++bySlot[r.etype];
    ++byStar[r.star];
    // Mythic pieces are counted on top of the others: an unworn mythic piece of slot 2 and grade 4
    // raises four numbers, those of all, slot 2, grade 4 and mythic.
    if (isAdvEquip(r)) ++mythic;
  }
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype)
    child<::ui::Button>("btn_type_" + std::to_string(slot))
        ->setTitleText(fmt::format("{} {}", name, bySlot[slot]));
  for (int star = 0; star <= 4; ++star)
    child<::ui::Button>("btn_star_" + std::to_string(star))
        ->setTitleText(fmt::format("{}장비 {}", starToText(star), byStar[star]));
  child<::ui::Button>("btn_all")->setTitleText(fmt::format("모든 장비 {}", all));
  child<::ui::Button>("btn_ismain")->setTitleText(fmt::format("신화 {}", mythic));
}

void BagSellMul::onLoad() {
  for (int star = 0; star <= 3; ++star)
    onClick(
        "btn_star_" + std::to_string(star),
        [this, star] {
          client().inventory().doDoSellMulti(star);
          close();
        },
        "coin");
  onClick("btn_close", [this] { close(); });
}

void BagSellMul::onShow() {
  // The counts include pieces the sale keeps (enhanced, with gems, locked or enchanted).
  std::map<int, int> byStar;
  for (const auto& [eid, r] : client().user().userEquips)
    if (!isEquiped(r) && !isAdvEquip(r)) ++byStar[r.star];
  for (int star = 0; star <= 3; ++star)
    child<::ui::Text>("lbl_star_" + std::to_string(star))
        ->setString(fmt::format("{}장비 {}", starToText(star), byStar[star]));
}

}  // namespace game
