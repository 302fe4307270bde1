/*
 * Shows one day's login reward and sends the claim for it. onLoad finds the labels, showSummary
 * fills them from a reply, and claim reports its own reply through messages instead of the labels.
 * A claimed bonus piece goes into the bag before the hook that follows the claim runs.
 */
#include "game/shell/login_gift.h"

#include <fmt/printf.h>

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_record.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/data/quality.h"
#include "game/login/login_ui.h"
#include "game/shell/shell_replies.h"
#include "ui/image_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {

// The function shares its name with the library's namespace. Name lookup before :: ignores
// functions, so fmt::sprintf still reaches the library.
std::string fmt(const char* f, long long a) {
  return fmt::sprintf(f, a);
}

}  // namespace

void LoginGift::onLoad() {
  days_ = child<::ui::Text>("lbl_logindays");
  coin_ = child<::ui::Text>("lbl_coin");
  gems_ = child<::ui::Text>("lbl_zuanshi");
  equipName_ = child<::ui::Text>("lbl_equip_name");
  equipIcon_ = child<::ui::ImageView>("item_img");
  onClick("btn_close", [this] {
    close();
    if (onClose_) onClose_();
  });
  onClick("btn_getgift", [this] { claim(); });
}

void LoginGift::onShow(Action onClose) { onClose_ = std::move(onClose); }

void LoginGift::claim() {
  // The request carries the client's token, not one of this dialog, so the handler works through c
  // alone and touches no label.
  Client* c = &client();
  call<LoginGiftDay>(*c, "getGift", nullptr, c->aliveToken(), loginGiftResult(),
                     [this, c](const Reply<LoginGiftDay>& r) {
                       if (!r) {
                         c->messageManager().show(r.text());
                         return;
                       }
                       c->messageManager().show("획득: 금화 *" + std::to_string(r->coin) + " 젬 *" +
                                                std::to_string(r->g));
                       // A day without a bonus piece has null here, and only the coin and gem
                       // message appears.
                       if (!r->equip.is_null()) {
                         EquipRecord piece = EquipRecord::fromJson(r->equip);
                         c->messageManager().show("보너스：" + getEquipName(c->configData(), piece),
                                                  starToColor(piece.star));
                         c->inventory().addEquipToBag(piece, true);
                       }
                       if (c->loginUI().hooks.loadUinfo) c->loginUI().hooks.loadUinfo();
                     });
}

void LoginGift::showSummary(const Reply<LoginGiftDay>& r) {
  if (!r) {
    client().messageManager().show(r.text());
    return;
  }
  days_->setString(fmt("누적 접속 7일 보상（접속 %lld일째）：", r->day));
  coin_->setString(fmt("금화-%lld", r->coin));
  gems_->setString(fmt("젬*%lld", r->g));
  // Without a piece, the name and icon keep what they already show.
  if (r->equip.is_null()) return;
  EquipRecord piece = EquipRecord::fromJson(r->equip);
  // A ceid the config doesn't know gives an empty name, while the colour still follows the piece's
  // stars.
  const EquipModel* model = client().configData().equip(piece.ceid);
  equipName_->setString(model ? model->ename : std::string());
  equipName_->setTextColor(starToColor(piece.star));
  setEquipImg(client(), *equipIcon_, &piece, false, "");
}

}  // namespace game
