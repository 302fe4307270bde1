// What a script (or a test) sees of the running scene: widgets found by name
// the way a player would see them, the text they show, and a dump of the
// visible tree.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace ui {
class Layout;
class TextInputTarget;
}

namespace app {

// The first visible node named `name` under root (root included), depth
// first, front-most first: children later in drawing order are searched
// before earlier ones, as they are drawn over them. Hidden subtrees are skipped.
engine::Node* findVisibleWidget(engine::Node* root, const std::string& name);
// Every such node, in the same order.
std::vector<engine::Node*> findVisibleWidgets(engine::Node* root, const std::string& name);

// The text a widget shows (a text label, a button's title, an edit box's
// text, an engine label, the plain text of a rich text), or nothing for a
// widget without text.
std::optional<std::string> shownText(engine::Node& n);
// The plain texts of the visible rich-text lines under a node (a journal, a
// chat log, the news), top-down as they were added.
std::vector<std::string> richLines(engine::Node& n);

// Where a tap on the node lands: the centre of its rectangle, in window coordinates.
engine::Vec2 tapPoint(engine::Node& n);
// Whether that point lies inside every clipping panel above the node (a row
// scrolled out of its list's view is drawn nowhere, so no player can tap it).
bool tapPointShown(engine::Node& n);
// The innermost clipping panel (a list, a scroll view) whose view hides the
// widget's tap point, or nullptr.
ui::Layout* clippingViewOf(engine::Node& n);
// The first visible widget of that name whose tap point is shown, or null.
engine::Node* findTappableWidget(engine::Node* root, const std::string& name);

// The keyboard focus target a widget is (an edit box or a text field), or null.
ui::TextInputTarget* textTarget(engine::Node& n);

// The visible tree under root: {"kind", "name", "text" (when it shows one),
// "position" [x, y], "size" [w, h], "children" [...]}. A widget's own pictures
// and labels are left out; the children the game added are kept.
nlohmann::ordered_json treeDump(engine::Node* root);
bool writeTreeDump(engine::Node* root, const std::string& file, std::string& error);

}  // namespace app
