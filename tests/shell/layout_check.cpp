#include "tests/shell/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
#include "ui/image_view.h"
#include "ui/widget.h"
#include "util/text.h"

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


// Where a label's letters are: the size its lines need, placed in its own box
// by its alignment (a label without a fixed box is as big as its text).
Box inkBox(const engine::Label& l) {
  engine::Size need = textSize(l);
  engine::Size own = l.getContentSize();
  engine::Affine::Extent e = l.nodeToWorldTransform().extent(own);
  float sx = own.width > 0 ? (e.maxX - e.minX) / own.width : 1;
  float sy = own.height > 0 ? (e.maxY - e.minY) / own.height : 1;
  float w = need.width * sx, h = need.height * sy;
  float x = l.getHAlign() == engine::TextHAlign::Left    ? e.minX
            : l.getHAlign() == engine::TextHAlign::Right ? e.maxX - w
                                                         : (e.minX + e.maxX - w) / 2;
  float y = l.getVAlign() == engine::TextVAlign::Top      ? e.maxY - h
            : l.getVAlign() == engine::TextVAlign::Bottom ? e.minY
                                                          : (e.minY + e.maxY - h) / 2;
  return {x, y, x + w, y + h};
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
std::u32string trimmed(const std::string& s) {
  std::u32string t = util::utf8Decode(s);
  while (!t.empty() && (t.front() == U' ' || t.front() == U'\t')) t.erase(t.begin());
  while (!t.empty() && (t.back() == U' ' || t.back() == U'\t')) t.pop_back();
  return t;
}

// What is wrong where one line of a text runs on into the next: a number cut
// in two ("금화*1" over "9000"), or a scrap of one or two characters (a unit,
// a full stop) alone on the next line. "" when the break is sound.
std::string badBreak(const std::string& line, const std::string& next) {
  std::u32string a = trimmed(line), b = trimmed(next);
  if (a.empty() || b.empty()) return "";
  if (isDigit(a.back()) && isDigit(b.front()))
    return "a number broken across lines (\"" + line + "\" / \"" + next + "\")";
  if (b.size() <= 2) return "\"" + next + "\" alone on a line after \"" + line + "\"";
  return "";
}

// The lines of a label's text, each with whether it runs on into the next
// (wrapped there), as opposed to a line break of the text itself.
std::vector<std::pair<std::string, bool>> wrappedLines(const engine::Label& l) {
  std::vector<std::pair<std::string, bool>> out;
  const std::vector<std::string>& lines = l.lines();
  size_t li = 0;
  for (const std::string& para : util::split(l.getString(), "\n")) {
    std::string built;
    while (li < lines.size()) {
      built += lines[li];
      out.emplace_back(lines[li], false);
      ++li;
      if (built.size() >= para.size()) break;
      out.back().second = true;
    }
  }
  return out;
}

// A rich text's lines top-down, as its letters stand (its labels grouped by
// the height they are placed at), each with whether it continues the line
// above (wrapped there) rather than starting after a line break of the text.
std::vector<std::pair<std::string, bool>> richLines(const ui::RichText& r) {
  std::vector<std::pair<float, std::vector<std::pair<float, std::string>>>> rows;
  for (const auto& c : r.getChildren()) {
    auto* l = dynamic_cast<const engine::Label*>(c.get());
    if (!l || !l->isVisible()) continue;
    float y = l->getPositionY();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& e) { return std::abs(e.first - y) < 0.5f; });
    if (row == rows.end()) row = rows.insert(rows.end(), {y, {}});
    row->second.emplace_back(l->getPositionX(), l->getString());
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The letters of the text elements in order: a line break of the text stands between two lines as "\n".
  std::string all;
  for (const auto& e : r.getElements())
    if (e->type() == ui::RichElement::Type::Text) all += static_cast<const ui::RichElementText&>(*e).text;
  std::vector<std::pair<std::string, bool>> out;
  size_t pos = 0;
  bool known = true;
  for (auto& [y, pieces] : rows) {
    std::sort(pieces.begin(), pieces.end());
    std::string line;
    for (const auto& p : pieces) line += p.second;
    size_t at = pos;
    while (at < all.size() && all[at] == '\n') ++at;
    bool wrapped = known && !out.empty() && at == pos;
    if (known && all.compare(at, line.size(), line) == 0)
      pos = at + line.size();
    else
      known = false;  // a line the elements do not spell (a custom node's): no break is judged from here on
    out.emplace_back(line, wrapped && known);
  }
  return out;
}

// How far in from a frame's edge its border is drawn when its picture does
// not tell, in points.
constexpr float kBorder = 6;

class Checker {
 public:
  explicit Checker(const Options& o) : o_(o) {}

  // The order the renderer paints the visible nodes in: a node's children
  // of negative z before it, then the node, then the rest.
  void numberDrawing(const engine::Node& n) {
    if (!n.isVisible()) return;
    const auto& kids = n.getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberDrawing(*kids[i]);
    drawn_[&n] = drawn_.size();
    for (; i < kids.size(); ++i) numberDrawing(*kids[i]);
  }

  void walk(engine::Node& n) {
    if (!n.isVisible()) return;
    size_t order = order_++;
    auto* w = dynamic_cast<ui::Widget*>(&n);
    if (w) visitWidget(*w, order);
    if (auto* l = dynamic_cast<engine::Label*>(&n); l && !l->getString().empty()) visitLabel(*l);
    if (n.getDisplayedOpacity() > 0 && n.getContentSize().width > 0 && n.getContentSize().height > 0 &&
        (dynamic_cast<engine::Sprite*>(&n) || dynamic_cast<engine::Scale9Sprite*>(&n) ||
         dynamic_cast<engine::LayerColor*>(&n))) {
      Box b = visibleBox(n, worldBox(n));
      if (!b.empty()) paints_.push_back({&n, b, order});
    }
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
    textOverText();
    textOverPicture();
    titlesOnBorders();
    seeThrough();
  }

  std::vector<Problem> problems;

 private:
  void textOverText() {
    for (size_t i = 0; i < inks_.size(); ++i)
      for (size_t j = i + 1; j < inks_.size(); ++j) {
        const auto& [a, ab] = inks_[i];
        const auto& [b, bb] = inks_[j];
        if (isAncestor(a, b) || isAncestor(b, a)) continue;
        Box both = ab.intersect(bb);
        if (both.empty()) continue;
        add(Rule::TextOverText, *a, b, "texts overlap at " + both.text() + ": \"" + shownText(*a) + "\" " + ab.text() +
                                           " and " + pathOf(*b) + " \"" + shownText(*b) + "\" " + bb.text());
      }
  }

  // A text on a picture is the picture's text when the picture is what it
  // lies on (an ancestor), stands beside it in its parent (a label's plate,
  // a row's icon and name), or is the backdrop of the place it is in (the
  // picture holds its parent, or a nine-slice frame holds the text).
  // Whatever the picture is to the text, one painted after it hides the
  // letters it covers: a row's icon over its name, a backdrop laid on top of
  // the text it should hold. A nine-slice frame painted later hides only
  // what its rim crosses; its middle is the place it frames.
  void textOverPicture() {
    for (const auto& [t, tb] : inks_)
      for (const auto& [p, pb] : pictures_) {
        if (isAncestor(p, t) || isAncestor(t, p)) continue;
        if (drawnAt(*p) > drawnAt(*t)) {
          Box both = tb.intersect(pb);
          if (both.empty()) continue;
          if (isFrame(*p)) {
            float band = kBorder;
            if (o_.frameRim) {
              float rim = o_.frameRim(framePicture(*p));
              if (rim >= 0) band = rim;
            }
            Box own = worldBox(*p);
            if (tb.inside({own.minX + band, own.minY + band, own.maxX - band, own.maxY - band})) continue;
          }
          add(Rule::TextOverPicture, *t, p, "the text \"" + shownText(*t) + "\" " + tb.text() + " is covered by the picture " +
                                                pathOf(*p) + " " + pb.text() + ", drawn after it, at " + both.text());
          continue;
        }
        if (p->getParent() == t->getParent()) continue;
        Box both = tb.intersect(pb);
        if (both.empty()) continue;
        if (auto* holder = t->getParent(); holder && visibleBox(*holder, worldBox(*holder)).inside(pb)) continue;
        if (isFrame(*p) && tb.inside(pb)) continue;
        add(Rule::TextOverPicture, *t, p, "the text \"" + shownText(*t) + "\" " + tb.text() + " lies over the picture " +
                                              pathOf(*p) + " " + pb.text() + " at " + both.text());
      }
  }

  // A frame at least twice as tall and as wide as a text has its border at
  // its edge: a text that touches the frame stands inside the border or clear of it.
  // The frame as laid out, not as a scrolling list cuts it: the list's edge is no border.
  void titlesOnBorders() {
    for (const auto& [f, fb] : frames_) {
      float band = kBorder;
      if (o_.frameRim) {
        float rim = o_.frameRim(framePicture(*f));
        if (rim >= 0) band = std::min(rim, std::min(fb.maxX - fb.minX, fb.maxY - fb.minY) / 3);
      }
      Box inner{fb.minX + band, fb.minY + band, fb.maxX - band, fb.maxY - band};
      for (const auto& [t, seen] : inks_) {
        const Box& tb = rawInk_.at(t);
        if (fb.maxY - fb.minY < 2 * (tb.maxY - tb.minY) || fb.maxX - fb.minX < 2 * (tb.maxX - tb.minX)) continue;
        // What a list cuts away of the text is not drawn on anything.
        if (seen.intersect(fb).empty() || seen.inside(inner)) continue;
        add(Rule::TitleOnBorder, *t, f, "the text \"" + shownText(*t) + "\" " + tb.text() + " is drawn on the border of " +
                                            pathOf(*f) + " " + fb.text());
      }
    }
  }

  // A root that takes the taps over its box (a dialog's, a screen's) hides
  // the layers below it there: a touchable widget of a layer below that
  // still shows through a gap in what the root paints looks tappable and is not.
  void seeThrough() {
    for (const auto& [w, wb, wOrder] : touchOrdered_) {
      const engine::Node* own = layoutRoot(*w);
      for (const auto& [root, rb, rOrder] : roots_) {
        if (rOrder <= wOrder || root == own || isAncestor(root, w) || isAncestor(w, root)) continue;
        Box both = wb.intersect(rb);
        if (both.empty()) continue;
        // Points across the widget's part under the root, each hidden by something painted later.
        constexpr int kSteps = 5;
        bool gap = false;
        for (int i = 0; i < kSteps && !gap; ++i)
          for (int j = 0; j < kSteps && !gap; ++j) {
            float x = both.minX + (both.maxX - both.minX) * (i + 0.5f) / kSteps;
            float y = both.minY + (both.maxY - both.minY) * (j + 0.5f) / kSteps;
            bool hidden = false;
            for (const auto& p : paints_)
              if (p.order > wOrder && !isWithin(p.node, own) && x >= p.box.minX && x <= p.box.maxX &&
                  y >= p.box.minY && y <= p.box.maxY) {
                hidden = true;
                break;
              }
            gap = !hidden;
          }
        if (gap)
          add(Rule::SeeThrough, *w, root, "the touchable " + wb.text() + " of a layer below shows through a gap in " +
                                              pathOf(*root) + " " + rb.text() + ", which takes the taps there");
      }
    }
  }
  // A button's title stands on the button and clear of the button's own pictures (an icon
  // beside or above the words); a nine-slice plate under it is its backdrop. The unnamed
  // marks put on its corner at run time (a guide's "!") are badges, not its pictures: they
  // may stand off the button, but not on the words.
  void buttonTitlePlace(ui::Button& b) {
    const Box title = inkBox(*b.getTitleRenderer()), box = worldBox(b);
    if (b.getTitlePlace() != engine::Vec2(0.5f, 0.5f) && !title.inside(box))
      add(Rule::TextOutside, b, nullptr, "title \"" + b.getTitleText() + "\" " + title.text() +
                                             " stands off its button " + box.text());
    for (const auto& c : b.getChildren()) {
      auto* picture = dynamic_cast<ui::ImageView*>(c.get());
      if (!picture || !picture->isVisible() || picture->getTexture().empty() || isFrame(*picture)) continue;
      const Box pb = worldBox(*picture), both = title.intersect(pb);
      if (both.empty()) continue;
      if (picture->getName().empty()) {
        add(Rule::TextOverPicture, b, picture, "the title \"" + b.getTitleText() + "\" " + title.text() +
                                                   " is covered by a mark on its button " + pb.text() + " at " +
                                                   both.text());
        continue;
      }
      add(Rule::TextOverPicture, b, picture, "the title \"" + b.getTitleText() + "\" " + title.text() +
                                                 " lies over its button's picture " + pathOf(*picture) + " " +
                                                 pb.text() + " at " + both.text());
    }
  }
  // When a widget's letters or picture are painted: a text's label (a rich
  // text's first line), a picture's own renderer. Unknown: the widget itself.
  size_t drawnAt(const ui::Widget& w) const {
    const engine::Node* n = &w;
    if (auto* t = dynamic_cast<const ui::Text*>(&w)) n = t->getLabel();
    else if (auto* i = dynamic_cast<const ui::ImageView*>(&w); i && i->getPictureRenderer()) n = i->getPictureRenderer();
    else if (dynamic_cast<const ui::RichText*>(&w)) {
      size_t first = SIZE_MAX;
      for (const auto& c : w.getChildren())
        if (dynamic_cast<const engine::Label*>(c.get()))
          if (auto d = drawn_.find(c.get()); d != drawn_.end()) first = std::min(first, d->second);
      if (first != SIZE_MAX) return first;
    }
    auto d = drawn_.find(n);
    if (d == drawn_.end()) d = drawn_.find(&w);
    return d != drawn_.end() ? d->second : 0;
  }
  static bool isWithin(const engine::Node* n, const engine::Node* root) {
    return root && (n == root || isAncestor(root, n));
  }
  static std::string framePicture(const ui::Widget& w) {
    if (auto* i = dynamic_cast<const ui::ImageView*>(&w)) return i->getTexture();
    if (auto* l = dynamic_cast<const ui::Layout*>(&w)) return l->getBackGroundImage();
    return "";
  }
  static bool isFrame(const ui::Widget& w) {
    if (auto* i = dynamic_cast<const ui::ImageView*>(&w)) return i->isScale9Enabled();
    if (auto* l = dynamic_cast<const ui::Layout*>(&w)) return l->isBackGroundImageScale9Enabled();
    return false;
  }
  static std::string shownText(const ui::Widget& w) {
    if (auto* t = dynamic_cast<const ui::Text*>(&w)) return t->getString();
    if (auto* r = dynamic_cast<const ui::RichText*>(&w)) {
      std::string out;
      for (const auto& l : richLines(*r)) out += (out.empty() ? "" : " / ") + l.first;
      return out;
    }
    return "";
  }

  void visitLabel(engine::Label& l) {
    Box ink = inkBox(l);
    Box seen = visibleBox(l, ink);
    Box win{0, 0, o_.window.width, o_.window.height};
    if (!seen.empty() && !seen.inside(win))
      add(Rule::CutAtEdge, l, nullptr, "the text \"" + l.getString() + "\" spans " + seen.text() + ", past the edge of a " +
                                          std::to_string(int(o_.window.width)) + "x" +
                                          std::to_string(int(o_.window.height)) + " window");
    if (seen.empty()) return;
    std::vector<std::pair<std::string, bool>> lines = wrappedLines(l);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].second)
        if (std::string why = badBreak(lines[i].first, lines[i + 1].first); !why.empty())
          add(Rule::BrokenNumber, l, nullptr, "the text \"" + l.getString() + "\" wraps badly: " + why);
  }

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

  void visitWidget(ui::Widget& w, size_t order) {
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
    if (w.isTouchTarget() && w.isEnabled() && !seen.empty()) {
      touchables_.emplace_back(&w, seen);
      touchOrdered_.push_back({&w, seen, order});
      if (!w.getLayoutFile().empty()) roots_.push_back({&w, seen, order});
    }
    if (!seen.empty()) {
      if (auto* i = dynamic_cast<ui::ImageView*>(&w); i && !i->getTexture().empty()) pictures_.emplace_back(&w, seen);
      if (isFrame(w)) frames_.emplace_back(&w, own);
    }
    if (auto* r = dynamic_cast<ui::RichText*>(&w); r && !seen.empty()) {
      std::vector<std::pair<std::string, bool>> lines = richLines(*r);
      for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (std::string why = lines[i + 1].second ? badBreak(lines[i].first, lines[i + 1].first) : "";
            !why.empty())
          add(Rule::BrokenNumber, w, nullptr, "a line of the rich text wraps badly: " + why);
    }
    if (!seen.empty()) {
      if (auto* t = dynamic_cast<ui::Text*>(&w); t && !t->getString().empty()) {
        Box text = visibleBox(w, textBox(*t->getLabel(), textSize(*t->getLabel())));
        if (!text.empty()) texts_.emplace_back(&w, text);
        Box raw = inkBox(*t->getLabel()), ink = visibleBox(w, raw);
        if (!ink.empty()) inks_.emplace_back(&w, ink), rawInk_[&w] = raw;
      } else if (dynamic_cast<ui::RichText*>(&w) && !w.getChildren().empty()) {
        texts_.emplace_back(&w, seen);
        std::optional<Box> letters;
        for (const auto& c : w.getChildren())
          if (auto* l = dynamic_cast<const engine::Label*>(c.get()); l && l->isVisible() && !l->getString().empty()) {
            Box b = inkBox(*l);
            letters = letters ? Box{std::min(letters->minX, b.minX), std::min(letters->minY, b.minY),
                                    std::max(letters->maxX, b.maxX), std::max(letters->maxY, b.maxY)}
                              : b;
          }
        if (letters && !visibleBox(w, *letters).empty()) inks_.emplace_back(&w, visibleBox(w, *letters)), rawInk_[&w] = *letters;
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
      if (!seen.empty()) buttonTitlePlace(*b);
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
    text = std::string(ruleName(r)) + ": " + a + ": " + text;
    if (o_.allowances) {
      for (const Allowance& al : *o_.allowances) {
        if (al.rule != r) continue;
        bool hit = other ? (matches(al.widget, a) && matches(al.other, b)) || (matches(al.widget, b) && matches(al.other, a))
                         : matches(al.widget, a) && al.other.empty();
        if (!hit || (!al.text.empty() && text.find(al.text) == std::string::npos)) continue;
        if (o_.used) o_.used->push_back(&al);
        return;
      }
    }
    problems.push_back({r, a, b, std::move(text)});
  }

  struct Painted {
    const engine::Node* node;
    Box box;
    size_t order;
  };
  struct Ordered {
    ui::Widget* widget;
    Box box;
    size_t order;
  };
  const Options& o_;
  std::vector<std::pair<ui::Widget*, Box>> touchables_, texts_, inks_, pictures_, frames_;
  std::map<const engine::Node*, size_t> drawn_;  // painting order (numberDrawing)
  std::map<const ui::Widget*, Box> rawInk_;  // the texts' letters uncut by the lists they scroll in
  std::vector<Painted> paints_;
  std::vector<Ordered> touchOrdered_, roots_;
  size_t order_ = 0;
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
    case Rule::TextOverText: return "text over a text";
    case Rule::TextOverPicture: return "text over another picture";
    case Rule::BrokenNumber: return "number or unit broken across lines";
    case Rule::CutAtEdge: return "text cut at the window's edge";
    case Rule::TitleOnBorder: return "text on a frame's border";
    case Rule::SeeThrough: return "touchable seen through a gap";
  }
  return "?";
}

bool pairRule(Rule r) {
  switch (r) {
    case Rule::TouchOverlap:
    case Rule::TextOverTouch:
    case Rule::PanelOverlap:
    case Rule::TextOverText:
    case Rule::TextOverPicture:
    case Rule::TitleOnBorder:
    case Rule::SeeThrough: return true;
    default: return false;
  }
}

std::string describe(const Problem& p) {
  return p.text + "\n  widget: " + p.widget + (p.other.empty() ? "" : "\n  other: " + p.other);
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
  c.numberDrawing(root);
  c.walk(root);
  c.overlaps();
  return std::move(c.problems);
}

}  // namespace layoutcheck
