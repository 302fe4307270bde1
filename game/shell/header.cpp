#include "game/shell/header.h"

#include <string>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace game {

engine::Node::Ptr MainHeader::create() {
  ui = header_.load();
  coin_ = header_.child<::ui::Text>("lbm_coin");
  gems_ = header_.child<::ui::Text>("lbm_ug");
  level_ = header_.child<::ui::Text>("lbm_lv");
  vip_ = header_.child<::ui::Text>("bmf_vip");
  // The whole bar opens the player card.
  header_.onClick(ui.get(), [this] { client_.dialogManager().showDialog("PlayerInfo"); });
  ui->setPosition(0, client_.director().getWinSize().height - 90);
  refreshUinfoDisplay();
  return ui;
}

void MainHeader::refreshUinfoDisplay() {
  if (!ui) return;
  const User& u = client_.user();
  auto d = [](double v) { return std::to_string(static_cast<long long>(v)); };
  coin_->setString(d(u.ucoin));
  gems_->setString(d(u.ug));
  level_->setString("레벨： " + std::to_string(u.ulv) + " 레벨");
  // "V" + the level, put together so that GCC 12 does not warn falsely of an overlapping copy.
  std::string vip = std::to_string(u.vip);
  vip.insert(vip.begin(), 'V');
  vip_->setString(vip);
}

void MainHeader::setVisible(bool on) {
  if (auto* root = dynamic_cast<::ui::Widget*>(ui.get())) game::setVisible(*root, on);
}

}  // namespace game
