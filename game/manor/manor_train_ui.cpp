// The training ground: the twelve research skills with their levels, which
// are open and which is in training, and the research sheet for one of them.
#include "game/bag/equip_ui.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/manor/manor_screens.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

// Slots are numbered 1 to 12 and the same number is the research id, so the index into the widget
// arrays, the layout names and the config lookup agree. The tap lambda copies i, because the loop
// variable is gone by the time of a tap.
void ManorTrain::onLoad() {
  bindHeader("ManorTrain");
  for (int i = 1; i <= 12; ++i) {
    icons_[i] = child<ui::ImageView>("img_skill_" + std::to_string(i));
    overlays_[i] = child<ui::ImageView>("img_" + std::to_string(i));
    labels_[i] = child<ui::Text>("lb_" + std::to_string(i));
    onClick(icons_[i], [this, i] {
      skillType = i;
      skillUpgrade();
    });
  }
}

void ManorTrain::onShow() {
  Client& c = client();
  Manor& m = manorScreen(c);
  // A raised flag with no research time left means the skill levels may have changed, so the
  // equipment is fetched first and the drawing waits for its callback. The flag is cleared before
  // the request, which keeps a second showing from asking again.
  if (m.refreshManorSkill == 1 && m.buildInfo && m.buildInfo->build4ts <= 0) {
    m.refreshManorSkill = 0;
    equipUI(c).getEquip([this] { refresh(); });
    return;
  }
  refresh();
}

void ManorTrain::onClose() {}

void ManorTrain::refresh() {
  // The equipment callback can arrive after the layout is gone.
  if (!ui) return;
  Client& c = client();
  Manor& m = manorScreen(c);
  drawHeader();
  const int t = m.level(4);
  for (int i = 1; i <= 12; ++i) {
    // Overlay and touch are reset first, because a slot locked at the last drawing may be open
    // now.
    overlays_[i]->setVisible(false);
    icons_[i]->setTouchEnabled(true);
    const ResearchRow* r = manorResearch(c, i);
    const int lv = researchLevel(c, i);
    labels_[i]->setString((r ? r->name : "") + "+" + std::to_string(lv));
    // Without a config row the slot keeps its level label, which then reads like "+0", and gets no
    // picture or lock.
    if (!r) continue;
    icons_[i]->loadTexture("res/skill/" + r->img + ".png");
    // Slots 1 to 3 are exempt from the lock. For the others a row with needlv 5 stays locked while
    // building 4 is at level 4 and opens at 5; disabling touch is what stops the tap from opening
    // the sheet.
    if (i > 3 && r->needlv > t) {
      overlays_[i]->loadTexture("res/ui/button/btn_120_03.png");
      overlays_[i]->setVisible(true);
      icons_[i]->setTouchEnabled(false);
    }
    // Runs after the lock test, so the training picture wins if both apply to one slot.
    if (m.buildInfo && m.buildInfo->build4ts > 0 && m.buildInfo->build4id == i) {
      overlays_[i]->loadTexture("res/ui/icon/icon_41.png");
      overlays_[i]->setVisible(true);
    }
  }
  for (int row = 2; row <= 5; ++row)
    for (int k = 0; k < 3; ++k)
      child<ui::Text>("lbl_" + std::to_string(row) + "_" + std::to_string(k))
          ->setTextColor(t >= kTierLevel[row] ? colors::Green : colors::Red);
}

void ManorTrain::skillUpgrade() {
  const ResearchRow* r = manorResearch(client(), skillType);
  if (!r) return;
  // The sheet gets its own copy of the row, and 7 in place of a building number, since buildings
  // use 1 to 5.
  client().dialogManager().showDialog<ManorBuildUp>("ManorBuildUp", this, 7, std::optional<ResearchRow>(*r));
}

}  // namespace game
