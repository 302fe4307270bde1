#include "game/shell/header.h"

#include <string>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "ui/widget.h"

namespace game {

engine::Node::Ptr MainHeader::create() {
  ui = loadLayout(client_, "res/ui/main-header.json");
  auto* root = dynamic_cast<::ui::Widget*>(ui.get());
  if (root) {
    root->setTouchEnabled(true);
    ui_add_click_listener(client_, root, [this] { client_.dialogManager().showDialog("PlayerInfo"); });
  }
  ui->setPosition(0, client_.director().getWinSize().height - 90);
  refreshUinfoDisplay();
  return ui;
}

void MainHeader::refreshUinfoDisplay() {
  if (!ui) return;
  const User& u = client_.user();
  engine::Node* root = ui.get();
  auto d = [](double v) { return std::to_string(static_cast<long long>(v)); };
  setWidgetText(requireWidget(*root, "lbm_coin"), d(u.ucoin));
  setWidgetText(requireWidget(*root, "lbm_ug"), d(u.ug));
  setWidgetText(requireWidget(*root, "lbm_lv"), "레벨： " + std::to_string(u.ulv) + " 레벨");
  setWidgetText(requireWidget(*root, "bmf_vip"), "V" + std::to_string(u.vip));
}

void MainHeader::setVisible(bool on) {
  if (auto* root = dynamic_cast<::ui::Widget*>(ui.get())) game::setVisible(*root, on);
}

}  // namespace game
