#include "tests/shell/layout_check.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace layoutcheck {

namespace {

// One point of slack for rounding.
constexpr float kSlack = 1;

struct Box {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty() const { return maxX - minX <= kSlack || maxY - minY <= kSlack; }
  bool inside(const Box& o) const {
    return minX >= o.minX - kSlack && minY >= o.minY - kSlack && maxX <= o.maxX + kSlack && maxY <= o.maxY + kSlack;
  }
  Box intersect(const Box& o) const {
    return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY)};
  }
  std::string text() const {
    std::ostringstream s;
    s << "(" << minX << ", " << minY << ")-(" << maxX << ", " << maxY << ")";
    return s.str();
  }
};

Box worldBox(const engine::Node& n, engine::Size size) {
  engine::Affine::Extent e = n.nodeToWorldTransform().extent(size);
  return {e.minX, e.minY, e.maxX, e.maxY};
}
Box worldBox(const engine::Node& n) { return worldBox(n, n.getContentSize()); }

// What of the node can be seen: its box cut by every clipping ancestor.
Box visibleBox(const engine::Node& n, Box b) {
  for (const engine::Node* p = n.getParent(); p; p = p->getParent()) {
    auto* clip = dynamic_cast<const engine::ClippingRect*>(p);
    if (clip && clip->isClippingEnabled()) b = b.intersect(worldBox(*clip));
  }
  return b;
}

bool isAncestor(const engine::Node* a, const engine::Node* of) {
  for (const engine::Node* p = of->getParent(); p; p = p->getParent())
    if (p == a) return true;
  return false;
}

// A "*" stands for any run of characters.
bool matches(const std::string& pattern, const std::string& path, size_t p = 0, size_t s = 0) {
  if (p == pattern.size()) return s == path.size();
  if (pattern[p] == '*') {
    for (size_t k = s; k <= path.size(); ++k)
      if (matches(pattern, path, p + 1, k)) return true;
    return false;
  }
  return s < path.size() && pattern[p] == path[s] && matches(pattern, path, p + 1, s + 1);
}

// The size a label's text needs: its widest line and its lines' height.
engine::Size textSize(const engine::Label& l) {
  const engine::FontMetrics& m = engine::fontMetrics();
  float w = 0;
  std::vector<std::string> lines = l.lines();
  if (lines.empty() && !l.getString().empty()) lines.push_back(l.getString());
  for (const std::string& line : lines) w = std::max(w, m.lineWidth(line, l.getFontSize()));
  return {w, m.lineHeight(l.getFontSize()) * static_cast<float>(lines.size())};
}

// The box of a text laid out inside `holder`, centred on the label's own place.
Box textBox(const engine::Label& l, engine::Size need) {
  engine::Size own = l.getContentSize();
  engine::Affine::Extent e = l.nodeToWorldTransform().extent(own);
  float sx = own.width > 0 ? (e.maxX - e.minX) / own.width : 1;
  float sy = own.height > 0 ? (e.maxY - e.minY) / own.height : 1;
  float cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
  float w = std::max(need.width * sx, e.maxX - e.minX), h = std::max(need.height * sy, e.maxY - e.minY);
  // A left-aligned text in a wider box starts at the box's left edge.
  if (l.getHAlign() == engine::TextHAlign::Left && need.width * sx > e.maxX - e.minX) return {e.minX, cy - h / 2, e.minX + w, cy + h / 2};
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

class Checker {
 public:
  explicit Checker(const Options& o) : o_(o) {}

  void walk(engine::Node& n) {
    if (!n.isVisible()) return;
    auto* w = dynamic_cast<ui::Widget*>(&n);
    if (w) visitWidget(*w);
    for (const auto& c : n.getChildren()) walk(*c);
  }

  void overlaps() {
    for (size_t i = 0; i < touchables_.size(); ++i)
      for (size_t j = i + 1; j < touchables_.size(); ++j) {
        const auto& [a, ab] = touchables_[i];
        const auto& [b, bb] = touchables_[j];
        if (isAncestor(a, b) || isAncestor(b, a)) continue;
        Box both = ab.intersect(bb);
        if (both.empty()) continue;
        add(Rule::TouchOverlap, *a, b, "touchable widgets overlap at " + both.text() + ": " + pathOf(*a) + " " +
                                           ab.text() + " and " + pathOf(*b) + " " + bb.text() +
                                           "; the one behind never gets a tap there");
      }
    for (const auto& [t, tb] : texts_)
      for (const auto& [b, bb] : touchables_) {
        if (isAncestor(b, t) || isAncestor(t, b) || t == b || coversWindow(bb) || !coveredBy(*t, *b)) continue;
        Box both = tb.intersect(bb);
        if (both.empty()) continue;
        add(Rule::TextOverTouch, *t, b, "the text " + tb.text() + " lies over the touchable " + pathOf(*b) + " " +
                                            bb.text() + " at " + both.text());
      }
  }

  std::vector<Problem> problems;

 private:
  // Whether a text on a touchable widget hides what the player should tap:
  // a button, a box, a list or what scrolls in one, or a widget of another
  // layout. A label on the picture of its own card or row is that card's text.
  static bool coveredBy(const ui::Widget& text, const ui::Widget& touch) {
    if (dynamic_cast<const ui::Button*>(&touch) || dynamic_cast<const ui::CheckBox*>(&touch) ||
        dynamic_cast<const ui::TextEntry*>(&touch) || dynamic_cast<const ui::ScrollView*>(&touch))
      return true;
    for (const engine::Node* p = touch.getParent(); p; p = p->getParent())
      if (dynamic_cast<const ui::ScrollView*>(p) && !isAncestor(p, &text)) return true;
    return layoutRoot(text) != layoutRoot(touch);
  }
  static const engine::Node* layoutRoot(const engine::Node& n) {
    const engine::Node* root = nullptr;
    for (const engine::Node* p = &n; p; p = p->getParent())
      if (auto* w = dynamic_cast<const ui::Widget*>(p); w && !w->getLayoutFile().empty()) root = p;
    return root;
  }
  // A layer that takes every tap of the window (a dialog's or an alert's
  // backing): texts lie over it by design.
  bool coversWindow(const Box& b) const {
    float column = std::min(640.0f, o_.window.width);
    return b.maxX - b.minX >= column - kSlack && b.maxY - b.minY >= o_.window.height - kSlack;
  }

  void visitWidget(ui::Widget& w) {
    Box own = worldBox(w);
    Box seen = visibleBox(w, own);
    bool clippedAway = seen.empty() && !own.empty();
    if (!clippedAway) {
      Box win{0, 0, o_.window.width, o_.window.height};
      if (!seen.inside(win))
        add(Rule::OutsideWindow, w, nullptr,
            "visible widget spans " + seen.text() + " of a " + std::to_string(int(o_.window.width)) + "x" +
                std::to_string(int(o_.window.height)) + " window");
    }
    if (w.isTouchTarget() && w.isEnabled() && !seen.empty()) touchables_.emplace_back(&w, seen);
    if (!seen.empty()) {
      if (auto* t = dynamic_cast<ui::Text*>(&w); t && !t->getString().empty()) {
        Box text = visibleBox(w, textBox(*t->getLabel(), textSize(*t->getLabel())));
        if (!text.empty()) texts_.emplace_back(&w, text);
      } else if (dynamic_cast<ui::RichText*>(&w) && !w.getChildren().empty()) {
        texts_.emplace_back(&w, seen);
      }
    }
    // Panels side by side in one parent of one layout (the roots of two
    // layouts stacked on a scene are screens and dialogs over each other).
    if (dynamic_cast<ui::Layout*>(&w) && w.isSizeExplicit() && w.getLayoutFile().empty() && w.getParent() &&
        !seen.empty()) {
      for (const auto& sib : w.getParent()->getChildren()) {
        if (sib.get() == &w) break;  // each pair once, the later one reports
        auto* o = dynamic_cast<ui::Layout*>(sib.get());
        if (!o || !o->isVisible() || !o->isSizeExplicit() || !o->getLayoutFile().empty()) continue;
        Box ob = visibleBox(*o, worldBox(*o));
        Box both = ob.intersect(seen);
        if (ob.empty() || both.empty()) continue;
        add(Rule::PanelOverlap, w, o, "panels of one parent overlap at " + both.text() + ": " + seen.text() +
                                          " and " + pathOf(*o) + " " + ob.text());
      }
    }

    // A text area or a button title that needs more room than its widget gives.
    if (auto* t = dynamic_cast<ui::Text*>(&w); t && t->isSizeExplicit() && !t->getString().empty()) {
      engine::Size need = textSize(*t->getLabel());
      engine::Size has = t->getContentSize();
      if (need.width > has.width + kSlack || (has.height > 0 && need.height > has.height + kSlack))
        add(Rule::TextOutside, w, nullptr,
            "text \"" + t->getString() + "\" needs " + std::to_string(int(need.width)) + "x" +
                std::to_string(int(need.height)) + " in a " + std::to_string(int(has.width)) + "x" +
                std::to_string(int(has.height)) + " text area");
    }
    if (auto* b = dynamic_cast<ui::Button*>(&w); b && !b->getTitleText().empty()) {
      engine::Size need = textSize(*b->getTitleRenderer());
      engine::Size has = b->getContentSize();
      if (need.width > has.width + kSlack || need.height > has.height + kSlack)
        add(Rule::TextOutside, w, nullptr,
            "title \"" + b->getTitleText() + "\" needs " + std::to_string(int(need.width)) + "x" +
                std::to_string(int(need.height)) + " on a " + std::to_string(int(has.width)) + "x" +
                std::to_string(int(has.height)) + " button");
    }
    // A label laid on a sized widget (a card, a row, a button) stays on it.
    if (auto* t = dynamic_cast<ui::Text*>(&w); t && !t->getString().empty()) {
      auto* holder = dynamic_cast<ui::Widget*>(w.getParent());
      if (holder && holder->isSizeExplicit() && holder->getContentSize().width > 0 &&
          holder->getContentSize().height > 0 && holder->getParent()) {
        Box text = textBox(*t->getLabel(), textSize(*t->getLabel()));
        if (!text.inside(worldBox(*holder)))
          add(Rule::TextOutside, w, nullptr,
              "text \"" + t->getString() + "\" spans " + text.text() + ", outside " + pathOf(*holder) + " " +
                  worldBox(*holder).text());
      }
    }
    // Pictures and texts the game put into a sized widget stay inside it.
    if (w.isSizeExplicit() && w.getContentSize().width > 0 && w.getContentSize().height > 0) {
      Box holder = worldBox(w);
      for (const auto& c : w.getUserChildren()) {
        if (!c->isVisible() || dynamic_cast<ui::Widget*>(c.get())) continue;
        Box b = worldBox(*c);
        if (b.empty() || b.inside(holder)) continue;
        add(Rule::PictureOutside, w, nullptr,
            std::string("its ") + c->kind() + " spans " + b.text() + ", outside the widget " + holder.text());
      }
    }
    if (auto* cb = dynamic_cast<ui::CheckBox*>(&w)) {
      const std::string& tick = cb->getCrossTexture();
      if (tick.empty() || tick == cb->getBoxTexture() || (o_.pictureKnown && !o_.pictureKnown(tick)))
        add(Rule::CheckLook, w, nullptr,
            "a check box whose ticked look is its unticked one (tick picture \"" + tick + "\"" +
                (tick.empty() || tick == cb->getBoxTexture() ? "" : ", which the resources lack") + ")");
    }
  }

  void add(Rule r, const engine::Node& n, const engine::Node* other, std::string text) {
    std::string a = pathOf(n), b = other ? pathOf(*other) : "";
    if (o_.allowances) {
      for (const Allowance& al : *o_.allowances) {
        if (al.rule != r) continue;
        bool hit = other ? (matches(al.widget, a) && matches(al.other, b)) || (matches(al.widget, b) && matches(al.other, a))
                         : matches(al.widget, a) && al.other.empty();
        if (!hit) continue;
        if (o_.used) o_.used->push_back(&al);
        return;
      }
    }
    problems.push_back({r, a, b, std::string(ruleName(r)) + ": " + a + ": " + text});
  }

  const Options& o_;
  std::vector<std::pair<ui::Widget*, Box>> touchables_, texts_;
};

}  // namespace

const char* ruleName(Rule r) {
  switch (r) {
    case Rule::OutsideWindow: return "outside the window";
    case Rule::TextOutside: return "text outside its widget";
    case Rule::PictureOutside: return "picture outside its widget";
    case Rule::TouchOverlap: return "touchable widgets overlap";
    case Rule::TextOverTouch: return "text over a touchable widget";
    case Rule::PanelOverlap: return "panels overlap";
    case Rule::CheckLook: return "check box look";
  }
  return "?";
}

std::string pathOf(const engine::Node& n) {
  std::vector<std::string> names;
  std::string file;
  for (const engine::Node* p = &n; p; p = p->getParent()) {
    names.push_back(p->getName().empty() ? "?" : p->getName());
    auto* w = dynamic_cast<const ui::Widget*>(p);
    if (w && !w->getLayoutFile().empty()) {
      file = w->getLayoutFile();
      break;
    }
  }
  std::string out = file.empty() ? "(code)" : file;
  out += ":";
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (it == names.rbegin() ? "" : "/") + *it;
  return out;
}

std::vector<Problem> check(engine::Node& root, const Options& options) {
  Checker c(options);
  c.walk(root);
  c.overlaps();
  return std::move(c.problems);
}

}  // namespace layoutcheck
