#include "game/shell/login_gift.h"

#include <fmt/printf.h>

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_record.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/data/quality.h"
#include "game/kit/widget_helpers.h"
#include "game/login/login_ui.h"
#include "ui/image_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {

std::string fmt(const char* f, long long a) {
  return fmt::sprintf(f, a);
}

}  // namespace

void LoginGift::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/dialog-gift.json");
  ui_add_click_listener(client, requireWidget(*ui, "btn_close"), [this] {
    client_->dialogManager().closeDialog(*this);
    if (onClose_) onClose_();
  });
  ui_add_click_listener(client, requireWidget(*ui, "btn_getgift"), [this] { claim(); });
}

void LoginGift::onShow(Action onClose) { onClose_ = std::move(onClose); }

void LoginGift::claim() {
  Client* c = client_;
  LoginGift* self = this;
  std::weak_ptr<bool> alive = c->aliveToken();
  c->sendCommand("getGift", [c, self, alive](const util::Json& r) {
    if (alive.expired()) return;
    const util::Json& reward = util::at(r, 2);
    if (util::toNumber(util::at(r, 1)) != 1 || !reward.is_object()) {
      c->messageManager().show(util::toNumber(util::at(r, 1)) == 1 ? std::string("보상 수령 실패")
                                                                  : util::toText(util::at(r, 2)));
      return;
    }
    c->messageManager().show("획득: 금화 *" + std::to_string(util::toInt(util::field(reward, "coin"))) + " 젬 *" +
                             std::to_string(util::toInt(util::field(reward, "g"))));
    const util::Json& equip = util::field(reward, "equip");
    if (util::toNumber(util::at(equip, 1)) != 0 && util::at(equip, 2).is_object()) {
      EquipRecord piece = EquipRecord::fromJson(util::at(equip, 2));
      c->messageManager().show("보너스：" + getEquipName(c->configData(), piece), starToColor(piece.star));
      if (self->addEquipToBag) self->addEquipToBag(util::at(equip, 2));
    }
    if (c->loginUI().hooks.loadUinfo) c->loginUI().hooks.loadUinfo();
  });
}

void LoginGift::showSummary(const util::Json& s) {
  if (s.is_array()) {
    client_->messageManager().show(util::toText(util::at(s, 2)));
    return;
  }
  setWidgetText(requireWidget(*ui, "lbl_logindays"),
                fmt("누적 접속 7일 보상（접속 %lld일째）：", util::toInt(util::field(s, "day"))));
  setWidgetText(requireWidget(*ui, "lbl_coin"), fmt("금화-%lld", util::toInt(util::field(s, "coin"))));
  setWidgetText(requireWidget(*ui, "lbl_zuanshi"), fmt("젬*%lld", util::toInt(util::field(s, "g"))));
  const util::Json& equip = util::field(s, "equip");
  if (util::toNumber(util::at(equip, 1)) == 0 || !util::at(equip, 2).is_object()) return;
  EquipRecord piece = EquipRecord::fromJson(util::at(equip, 2));
  const EquipModel* model = client_->configData().equip(piece.ceid);
  engine::Node* name = requireWidget(*ui, "lbl_equip_name");
  setWidgetText(name, model ? model->ename : std::string());
  if (auto* t = dynamic_cast<::ui::Text*>(name)) t->setTextColor(starToColor(piece.star));
  if (auto* img = dynamic_cast<::ui::ImageView*>(requireWidget(*ui, "item_img")))
    setEquipImg(*img, client_->configData(), &piece, false, "");
}

}  // namespace game
