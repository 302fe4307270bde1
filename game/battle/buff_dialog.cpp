/*
 * Fills a list with one row per bonus from the JSON array given to onShow. Each row is a clone of
 * a template loaded once in onLoad, and setItemInfo fills it from infoText and timeText.
 */
#include "game/battle/buff_dialog.h"

#include "engine/director.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/kit/rich_helpers.h"
#include "game/data/time_format.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

void BuffDialog::onLoad() {
  const float H = client_->director().getWinSize().height;
  auto* panel = child<ui::Layout>("Panel_3");
  ui::Margin m;
  m.left = 45;
  m.right = 0;
  m.top = 0;
  // Half of the window's height beyond 960 goes under the panel: a height of 1136 gives 5 + 88 =
  // 93.
  m.bottom = 5 + (H - 960) / 2;
  panel->setLayoutMargin(m);
  buffList = child<ui::ListView>("buff_list");
  buffList->setItemsMargin(3);
  row_ = client_->layouts().load("res/ui/buff_item.json");
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

void BuffDialog::onShow(const util::Json& buffs) {
  buffInfo = buffs;
  // With nothing to list, the dialog closes itself instead of showing an empty frame.
  if (util::isEmpty(buffs) || !buffs.is_array()) {
    close();
    return;
  }
  // Rows of an earlier opening are dropped first, otherwise the bonuses would pile up.
  buffList->removeAllItems();
  for (const auto& b : buffs) {
    auto row = row_->clone();
    setItemInfo(*row, b);
    buffList->pushBackCustomItem(row);
  }
}

RichMessage BuffDialog::infoText(const util::Json& b) const {
  Client& c = *client_;
  RichMessage m;
  if (util::toInt(util::field(b, "num")) == 2) m.push_back(c.RTE("(세트)", 20, colors::OrangeE));
  m.push_back(c.RTE(util::toText(util::field(b, "name")) + "-", 20, colors::PurpleE));
  // A property id without a config entry gives a null pointer; the name is then left blank and the
  // value still shows.
  const EquipPropEntry* p = c.configData().prop(static_cast<int>(util::toInt(util::field(b, "bpvalue"))));
  m.push_back(c.RTE(p ? p->name : "", 20, colors::GreenE));
  // `bvalue` is in hundredths of a percent and the fraction is cut off: 1550 shows as +15%.
  const std::string percent = std::to_string(static_cast<long long>(util::toNumber(util::field(b, "bvalue")) / 100));
  m.push_back(c.RTE("+" + percent + "%", 20, colors::GreenE));
  return m;
}

std::string BuffDialog::timeText(const util::Json& b) const {
  double serverNow = client_->serverNow();
  return "잔여 시간：" + timeFormatMin(util::toNumber(util::field(b, "endts")) - serverNow);
}

// The info panel is emptied before the text is added, so a second call on the same row replaces
// its content.
void BuffDialog::setItemInfo(ui::Widget& row, const util::Json& b) {
  auto* info = ui::child<ui::Layout>(&row, "pnl_info");
  info->removeAllChildren();
  createRichText(*client_, *info, infoText(b));
  loadExternalTexture(*client_, *ui::child<ui::ImageView>(&row, "img_icon"), util::toText(util::field(b, "imgs")));
  auto* time = ui::child<ui::Text>(&row, "lbl_time");
  time->setTextColor(colors::BlueE);
  time->setString(timeText(b));
}

}  // namespace game
