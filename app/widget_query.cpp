/*
 * Answers questions about a live node tree by walking it: down through visible children to find
 * names, texts or a dump, and up through parents to learn whether a clipping panel hides a node's
 * centre. Node types are told apart by dynamic_cast. The lookups return plain pointers into the
 * tree, so a result is good only as long as its node lives.
 */
#include "app/widget_query.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/drawables.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace app {

using engine::Node;

// Adds a match before looking at its children, so a parent comes ahead of a child of the same
// name. Children are walked from last to first because later ones are drawn on top. Without
// `firstOnly` the search goes on inside a match too; with it, the check after each child ends the
// whole recursion.
static void collect(Node* n, const std::string& name, std::vector<Node*>& out, bool firstOnly) {
  if (!n || !n->isVisible()) return;
  if (n->getName() == name) {
    out.push_back(n);
    if (firstOnly) return;
  }
  const auto& kids = n->getChildren();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    collect(it->get(), name, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

Node* findVisibleWidget(Node* root, const std::string& name) {
  std::vector<Node*> out;
  collect(root, name, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Node*> findVisibleWidgets(Node* root, const std::string& name) {
  std::vector<Node*> out;
  collect(root, name, out, false);
  return out;
}

// Joins the text elements and skips other kinds. Only line breaks at the end are dropped:
// "a\nb\n\n" gives "a\nb".
static std::string plainText(const ui::RichText& rich) {
  std::string out;
  for (const auto& e : rich.getElements())
    if (auto* t = dynamic_cast<const ui::RichElementText*>(e.get())) out += t->text;
  // A journal line ends with its line break.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::vector<std::string> richLines(Node& n) {
  std::vector<std::string> out;
  // Walks children forwards, unlike collect, to keep the order they were added in. It stops at a
  // rich text, whose whole content plainText has already taken.
  std::function<void(Node&)> walk = [&](Node& m) {
    if (!m.isVisible()) return;
    if (auto* r = dynamic_cast<ui::RichText*>(&m)) {
      out.push_back(plainText(*r));
      return;
    }
    for (const auto& c : m.getChildren()) walk(*c);
  };
  walk(n);
  return out;
}

// The first cast that fits decides, so a type derived from another one listed here has to be
// tested before it. An empty box gives an empty string, which is not the same as nothing.
std::optional<std::string> shownText(Node& n) {
  if (auto* r = dynamic_cast<ui::RichText*>(&n)) return plainText(*r);
  if (auto* t = dynamic_cast<ui::Text*>(&n)) return t->getString();
  if (auto* t = dynamic_cast<ui::TextBMFont*>(&n)) return t->getString();
  if (auto* b = dynamic_cast<ui::Button*>(&n)) return b->getTitleText();
  if (auto* e = dynamic_cast<ui::EditBox*>(&n)) return e->getText();
  if (auto* f = dynamic_cast<ui::TextField*>(&n)) return f->getString();
  if (auto* l = dynamic_cast<engine::Label*>(&n)) return l->getString();
  if (auto* l = dynamic_cast<engine::LabelBMFont*>(&n)) return l->getString();
  return std::nullopt;
}

// The centre is taken in the node's own space, (50, 20) for a size of 100 by 40, and then
// converted.
engine::Vec2 tapPoint(Node& n) {
  engine::Size s = n.getContentSize();
  return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

// Looks at clipping ancestors only: the node's own clipping does not count, nor does a widget
// drawn over it.
bool tapPointShown(Node& n) {
  const engine::Vec2 p = tapPoint(n);
  for (Node* up = n.getParent(); up; up = up->getParent()) {
    auto* panel = dynamic_cast<ui::Layout*>(up);
    if (!panel || !panel->isClippingEnabled()) continue;
    engine::Size s = panel->getContentSize();
    engine::Vec2 a = panel->convertToWorldSpace({0, 0}), b = panel->convertToWorldSpace({s.width, s.height});
    // Min and max put the corners in order in case the conversion swaps them. The edges count as
    // inside: with a panel from y 100 to 300, a point at 300 is shown and one at 301 is not.
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y))
      return false;
  }
  return true;
}

// Uses the same test as tapPointShown, so it returns null exactly when that returns true; change
// both together. A point inside an inner list but outside the panel around it yields the outer
// panel.
ui::Layout* clippingViewOf(Node& n) {
  for (Node* up = n.getParent(); up; up = up->getParent()) {
    auto* panel = dynamic_cast<ui::Layout*>(up);
    if (!panel || !panel->isClippingEnabled()) continue;
    // The innermost clipping panel that hides the tap point is the one to drag.
    const engine::Vec2 p = tapPoint(n);
    engine::Size s = panel->getContentSize();
    engine::Vec2 a = panel->convertToWorldSpace({0, 0}), b = panel->convertToWorldSpace({s.width, s.height});
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y))
      return panel;
  }
  return nullptr;
}

// Goes through all matches instead of the first, since a front-most one may be scrolled out of
// view while another of the same name can be tapped.
Node* findTappableWidget(Node* root, const std::string& name) {
  for (Node* n : findVisibleWidgets(root, name))
    if (tapPointShown(*n)) return n;
  return nullptr;
}

ui::TextInputTarget* textTarget(Node& n) { return dynamic_cast<ui::TextEntry*>(&n); }

static nlohmann::ordered_json dumpNode(Node& n) {
  nlohmann::ordered_json j;
  j["kind"] = n.kind();
  j["name"] = n.getName();
  if (auto t = shownText(n)) j["text"] = *t;
  // The picture file it shows, so a run can tell which face or icon stands where.
  std::string picture;
  if (auto* image = dynamic_cast<ui::ImageView*>(&n)) picture = image->getTexture();
  else if (auto* button = dynamic_cast<ui::Button*>(&n)) picture = button->getShownTexture();
  else if (auto* sprite = dynamic_cast<engine::Sprite*>(&n)) picture = sprite->getTexture();
  if (!picture.empty()) j["picture"] = picture;
  j["position"] = {n.getPositionX(), n.getPositionY()};
  j["size"] = {n.getContentSize().width, n.getContentSize().height};
  if (n.getRotation() != 0) j["rotation"] = n.getRotation();
  // Made an array up front so that a leaf is written with [] and not null.
  nlohmann::ordered_json kids = nlohmann::ordered_json::array();
  std::vector<Node::Ptr> children;
  // The order matters: a rich text must be caught before the widget branch to be dumped without
  // children, and a widget gives only its user children, while a plain node gives them all.
  if (dynamic_cast<ui::RichText*>(&n))
    ;  // its labels are its text, given above
  else if (auto* w = dynamic_cast<ui::Widget*>(&n))
    children = w->getUserChildren();
  else
    children = n.getChildren();
  for (auto& c : children)
    if (c->isVisible()) kids.push_back(dumpNode(*c));
  j["children"] = std::move(kids);
  return j;
}

nlohmann::ordered_json treeDump(Node* root) {
  // dumpNode checks the visibility of children only, so the root is checked here; a null or hidden
  // one gives {}.
  if (!root || !root->isVisible()) return nlohmann::ordered_json::object();
  return dumpNode(*root);
}

bool writeTreeDump(Node* root, const std::string& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the file";
    return false;
  }
  out << treeDump(root).dump(2) << '\n';
  if (!out) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace app
