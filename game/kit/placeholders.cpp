#include "game/kit/placeholders.h"

#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/widget_helpers.h"
#include "ui/button.h"
#include "ui/layout_loader.h"

namespace game {

void PlaceholderScreen::create() {
  ui = loadLayout(client_, "res/ui/placeholder-screen.json");
  engine::Node* root = ui.get();
  setWidgetText(requireWidget(*root, "lbl_title"), title_);
  float y = 700;
  for (const std::string& b : buttons_) {
    auto btn = ::ui::Button::create();
    btn->setName(b);
    btn->setContentSize({220, 70});
    btn->setTitleText(b);
    btn->setPosition(320, y);
    y -= 90;
    ::ui::child<::ui::Widget>(root, "pnl_body")->addChild(btn);
  }
}

engine::Node* PlaceholderScreen::button(const std::string& name) const {
  return ui ? ui_(ui.get(), name) : nullptr;
}

void PlaceholderDialog::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/placeholder-dialog.json");
  setWidgetText(requireWidget(*ui, "lbl_title"), title_);
  ui_add_click_listener(client, requireWidget(*ui, "btn_close"), [this] { client_->dialogManager().closeDialog(*this); });
}

}  // namespace game
