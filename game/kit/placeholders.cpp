/*
 * Fills the placeholder layouts with their titles and buttons; a button's text doubles as the name
 * that button looks up.
 */
#include "game/kit/placeholders.h"

#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

void PlaceholderScreen::onLoad() {
  child<::ui::Text>("lbl_title")->setString(title_);
  float y = 580;  // under the title and the note, inside the body
  for (const std::string& b : buttons_) {
    auto btn = ::ui::Button::create();
    btn->setName(b);
    btn->setContentSize({220, 70});
    btn->setTitleText(b);
    btn->setPosition(320, y);
    // Buttons 70 high leave gaps of 20: 580, 490, 400.
    y -= 90;
    child("pnl_body")->addChild(btn);
  }
}

engine::Node* PlaceholderScreen::button(const std::string& name) const {
  // Null as well while no layout is loaded.
  return ui ? optionalChild(name) : nullptr;
}

void PlaceholderDialog::onLoad() {
  child<::ui::Text>("lbl_title")->setString(title_);
  onClick("btn_close", [this] { close(); });
}

}  // namespace game
