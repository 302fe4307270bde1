// What a script (or a test) sees of the running scene: widgets found by name
// the way a player would see them, the text they show, and a dump of the
// visible tree.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace app {

// The first visible node named `name` under root (root included), depth
// first, front-most first: children later in drawing order are searched
// before earlier ones, as they are drawn over them. Hidden subtrees are skipped.
engine::Node* findVisibleWidget(engine::Node* root, const std::string& name);
// Every such node, in the same order.
std::vector<engine::Node*> findVisibleWidgets(engine::Node* root, const std::string& name);

// The text a widget shows (a text label, a button's title, an edit box's
// text, an engine label), or nothing for a widget without text.
std::optional<std::string> shownText(engine::Node& n);

// Where a tap on the node lands: the centre of its rectangle, in window coordinates.
engine::Vec2 tapPoint(engine::Node& n);

// Puts text into an edit box or text field; false and a reason for any other widget.
bool typeInto(engine::Node& n, const std::string& text, std::string& error);

// The visible tree under root: {"kind", "name", "text" (when it shows one),
// "position" [x, y], "size" [w, h], "children" [...]}. A widget's own pictures
// and labels are left out; the children the game added are kept.
nlohmann::ordered_json treeDump(engine::Node* root);
bool writeTreeDump(engine::Node* root, const std::string& file, std::string& error);

}  // namespace app
