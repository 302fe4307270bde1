/*
 * Loads layouts and guards the lookups in them; create stores the tree in ui before onLoad,
 * because bindingRoot reads it there.
 */
#include "game/kit/screen_base.h"

#include <stdexcept>

#include "game/core/click.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"

namespace game {

engine::Node::Ptr LayoutBinding::loadLayout() { return client_->layouts().load(layout_); }

engine::Node* LayoutBinding::bindingRoot() const {
  // Reached when a binding uses lookups by name without overriding bindingRoot.
  throw std::logic_error("layout " + layout_ + ": no bound root to look widgets up in");
}

engine::Node* LayoutView::bindingRoot() const {
  // Fails once the owner has released the tree.
  engine::Node::Ptr r = root_.lock();
  if (!r) throw std::logic_error("layout " + layout_ + " is not loaded");
  return r.get();  // the owner keeps the tree
}

void LayoutBinding::onClick(engine::Node* widget, std::function<void()> fn, std::optional<std::string> sound) {
  ui_add_click_listener(*client_, widget, std::move(fn), std::move(sound));
}

void ScreenBase::create() {
  ui = loadLayout();
  onLoad();
}

void DialogBase::create(Client& client) {
  // Must come first: loadLayout reaches the layouts through client_.
  client_ = &client;
  ui = loadLayout();
  onLoad();
}

void DialogBase::close() { client_->dialogManager().closeDialog(*this); }

}  // namespace game
