/*
 * Keeps a selected index over a row of borrowed buttons and, given a layout loader, restyles them
 * all on each selection.
 */
#include "game/kit/tabs.h"

#include "ui/button.h"
#include "ui/layout_loader.h"

namespace game {

Tabs::Tabs(ui::LayoutLoader& looks, std::vector<ui::Button*> buttons)
    : looks_(&looks), buttons_(std::move(buttons)) {}

void Tabs::select(size_t index) {
  // With three tabs, index 3 becomes kNone, which no i below equals.
  selected_ = index < buttons_.size() ? index : kNone;
  if (!looks_) return;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const char* look = i == selected_ ? kSelectedLook : kLook;
    buttons_[i]->loadTextureNormal(looks_->lookImage(look, "normal"));
    buttons_[i]->loadTexturePressed(looks_->lookImage(look, "pressed"));
  }
}

}  // namespace game
