#include "game/kit/placeholders.h"

#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

void PlaceholderScreen::onLoad() {
  child<ui::Text>("lbl_title")->setString(title_);
  ui::Widget* body = child("pnl_body");
  made_.clear();
  float y = 700;
  for (const std::string& b : buttons_) {
    auto btn = ui::Button::create();
    btn->setName(b);
    btn->setContentSize({220, 70});
    btn->setTitleText(b);
    btn->setPosition(320, y);
    y -= 90;
    body->addChild(btn);
    made_[b] = btn.get();
  }
}

engine::Node* PlaceholderScreen::button(const std::string& name) const {
  if (!ui) return nullptr;
  auto it = made_.find(name);
  return it == made_.end() ? nullptr : it->second;
}

void PlaceholderDialog::onLoad() {
  child<ui::Text>("lbl_title")->setString(title_);
  onClick("btn_close", [this] { close(); });
}

}  // namespace game
