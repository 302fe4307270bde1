/*
 * Gives the screens one way to load layouts, look up widgets, read and write their texts and
 * attach click handlers. Lookups go through ui::find, text access picks the widget kind by
 * dynamic_cast, and clicks run inside the client's guard.
 */
#include "game/core/widget_helpers.h"

#include <stdexcept>

#include "game/core/client.h"
#include "game/core/startup.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

engine::Node::Ptr loadLayout(Client& client, const std::string& path) { return client.layouts().load(path); }

ui::Widget* ui_(engine::Node* root, const std::string& name) { return root ? ui::find(root, name) : nullptr; }

ui::Widget* requireWidget(engine::Node& root, const std::string& name) {
  ui::Widget* w = ui::find(&root, name);
  if (!w) throw ui::LayoutError("layout " + ui::layoutFileOf(&root) + ": no widget named '" + name + "'");
  return w;
}

// A null widget fails all four casts and so ends in the throw, named "?" there. getWidgetText
// answers the same cases with an empty string instead.
void setWidgetText(engine::Node* widget, const std::string& text) {
  if (auto* t = dynamic_cast<ui::Text*>(widget)) {
    t->setString(text);
  } else if (auto* b = dynamic_cast<ui::Button*>(widget)) {
    b->setTitleText(text);
  } else if (auto* f = dynamic_cast<ui::TextBMFont*>(widget)) {
    f->setString(text);
  } else if (auto* l = dynamic_cast<engine::Label*>(widget)) {
    l->setString(text);
  } else {
    throw std::runtime_error("widget '" + (widget ? widget->getName() : std::string("?")) + "' shows no text");
  }
}

std::string getWidgetText(engine::Node* widget) {
  if (auto* t = dynamic_cast<ui::Text*>(widget)) return t->getString();
  if (auto* b = dynamic_cast<ui::Button*>(widget)) return b->getTitleText();
  if (auto* f = dynamic_cast<ui::TextBMFont*>(widget)) return f->getString();
  if (auto* l = dynamic_cast<engine::Label*>(widget)) return l->getString();
  return "";
}

void ui_add_click_listener(Client& client, engine::Node* widget, std::function<void()> handler,
                           std::optional<std::string> sound) {
  auto* w = dynamic_cast<ui::Widget*>(widget);
  if (!w) throw std::runtime_error("click listener on a node that is no widget");
  w->setTouchEnabled(true);
  Client* c = &client;
  // The listener keeps a plain pointer to the client, so the client must outlive the widget's
  // listener. Sound and handler share one guard: if playing the sound throws, the handler does not
  // run for that click.
  w->addClickEventListener([c, handler = std::move(handler), sound](ui::Widget*, const engine::Touch&) {
    c->guard([&] {
      c->startup().playClickSound(sound);
      if (handler) handler();
    });
  });
}

}  // namespace game
