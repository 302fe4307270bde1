// The screens' widget helpers: layouts loaded by path, children found by
// name, click listeners with the click sound, and texts set on the text
// widgets whatever their kind.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/node.h"
#include "ui/widget.h"

namespace game {

class Client;

// Loads "res/ui/<name>.json" (the path as given) through the search path;
// throws with the path when it cannot be loaded.
engine::Node::Ptr loadLayout(Client& client, const std::string& path);
// The first widget named name under root (depth first), or null.
ui::Widget* ui_(engine::Node* root, const std::string& name);
// The same, failing loudly: a layout that lacks a name the code uses is a fault.
ui::Widget* requireWidget(engine::Node& root, const std::string& name);
// The text of a text label, a bitmap-font label or a button's title.
void setWidgetText(engine::Node* widget, const std::string& text);
std::string getWidgetText(engine::Node* widget);
// On a click: first the click sound by the player's effect setting, then the
// handler, under the error trap. One listener per widget; a later one replaces it.
void ui_add_click_listener(Client& client, engine::Node* widget, std::function<void()> handler,
                           std::optional<std::string> sound = std::nullopt);

}  // namespace game
