// The screens' widget helpers: layouts loaded by path, children found by
// name, click listeners with the click sound, and texts set on the text
// widgets whatever their kind.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/node.h"
#include "game/core/click.h"
#include "ui/widget.h"

namespace game {

class Client;

// Loads "res/ui/<name>.json" (the path as given) through the search path;
// throws with the path when it cannot be loaded.
engine::Node::Ptr loadLayout(Client& client, const std::string& path);
// The first widget named name under root (depth first), or null.
ui::Widget* ui_(engine::Node* root, const std::string& name);
// The text of a text label, a bitmap-font label or a button's title.
void setWidgetText(engine::Node* widget, const std::string& text);
std::string getWidgetText(engine::Node* widget);
// A layout's root with its children reached by name: found once and kept; a
// name with no such child gives null and is searched again at the next read.
class UiDelegate {
 public:
  explicit UiDelegate(engine::Node::Ptr root) : nativeUI(std::move(root)) {}
  engine::Node::Ptr nativeUI;
  ui::Widget* operator[](const std::string& name);

 private:
  std::map<std::string, ui::Widget*> found_;
};

// The delegate of a widget; none for none.
std::unique_ptr<UiDelegate> ui_delegate(engine::Node::Ptr widget);

// What the raw listener of a view reports: 0 (slid above the button), 1 (slid
// below or beside it) or, for a tap, the end point in the view's coordinates.
using RawClick = std::variant<int, engine::Vec2>;
// A raw touch listener (priority -1, ahead of the widgets, which still get
// their touches) on the whole window for a scrolling view with a button on
// it. A touch that travels less than 8 points is a tap. Remove it with
// director.touches().removeRawListener(id).
uint64_t ui_add_click_listener2(Client& client, engine::Node& view, engine::Node& button,
                                std::function<void(const RawClick&)> callback);
// The hold-to-talk button of the voice chat: press starts a recording with
// the music stopped, release stops it and brings the music back.
void ui_add_click_listener3(Client& client, ui::Widget& button, std::function<void(int pressed)> callback);

}  // namespace game
