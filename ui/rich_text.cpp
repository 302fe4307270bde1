#include "ui/rich_text.h"

#include <algorithm>
#include <string_view>

#include "engine/font_metrics.h"
#include "util/text.h"

namespace ui {

RichText::RichText() { setAnchorPoint({0.5f, 0.5f}); }

// Appending continues the current layout, so a text built element by element
// costs one layout in all, not one per element.
void RichText::pushBackElement(RichElement::Ptr e) {
  if (!e) return;
  elements_.push_back(e);
  layoutElement(*e);
  place();
}

void RichText::insertElement(RichElement::Ptr e, size_t index) {
  if (!e) return;
  if (index >= elements_.size()) return pushBackElement(std::move(e));
  elements_.insert(elements_.begin() + static_cast<long>(index), std::move(e));
  formatText();
}

void RichText::removeElement(size_t index) {
  if (index >= elements_.size()) return;
  elements_.erase(elements_.begin() + static_cast<long>(index));
  formatText();
}

void RichText::removeElement(const RichElement* e) {
  auto it = std::find_if(elements_.begin(), elements_.end(), [e](const RichElement::Ptr& p) { return p.get() == e; });
  if (it == elements_.end()) return;
  elements_.erase(it);
  formatText();
}

void RichText::removeAllElements() {
  elements_.clear();
  formatText();
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  formatText();
}

void RichText::setContentSize(engine::Size s) {
  wrapWidth_ = s.width;
  Widget::setContentSize(s);
  formatText();
}

void RichText::setVerticalSpace(float s) {
  verticalSpace_ = s;
  formatText();
}

void RichText::clearLayout() {
  for (auto& l : lines_)
    for (auto& p : l.pieces) removeRenderer(p.node.get(), p.label);
  lines_.assign(1, Line{});
}

void RichText::newLine(float minHeight) {
  Line& l = lines_.back();
  if (l.pieces.empty()) l.height = std::max(l.height, minHeight);
  lines_.emplace_back();
}

namespace {
bool isWordChar(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isClosing(char32_t c) {
  return std::u32string_view(U".,!?:;%)]}…、。，！？：；）」』").find(c) != std::u32string_view::npos;
}
}  // namespace

void RichText::layoutElement(const RichElement& e) {
  if (lines_.empty()) lines_.emplace_back();
  const bool wrap = !ignoreSize_ && wrapWidth_ > 0;
  int order = 0;
  for (auto& l : lines_) order += static_cast<int>(l.pieces.size());
  auto addPiece = [&](engine::Node::Ptr node, float w, float h, bool label) {
    if (!label && node->getParent() != this) node->removeFromParent(false);
    if (!label && node->getParent() == this) removeRenderer(node.get(), false);
    addRenderer(node, order++);
    Line& l = lines_.back();
    l.pieces.push_back({std::move(node), w, h, label});
    l.width += w;
    l.height = std::max(l.height, h);
  };

  if (e.type() == RichElement::Type::Custom) {
    auto& c = static_cast<const RichElementCustomNode&>(e);
    if (!c.node) return;
    engine::Size s = c.node->getContentSize();
    float w = s.width * c.node->getScaleX(), h = s.height * c.node->getScaleY();
    if (wrap && !lines_.back().pieces.empty() && lines_.back().width + w > wrapWidth_ + 0.01f) newLine(0);
    addPiece(c.node, w, h, false);
    return;
  }
  auto& t = static_cast<const RichElementText&>(e);
  const engine::FontMetrics& fm = engine::fontMetrics();
  const float lh = fm.lineHeight(t.fontSize);
  // Paragraphs are read in place (a journal line's elements are short and have no
  // break but the last), each decoded once.
  const std::string_view text = t.text;
  for (size_t start = 0, k = 0; start <= text.size(); ++k) {
    const size_t nl = text.find('\n', start);
    const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (k > 0) newLine(lh);
    std::u32string cps = util::utf8Decode(para);
    if (k == 0 && wrap) keepNumberWithUnit(cps, t.fontSize, order);
    size_t i = 0;
    while (i < cps.size()) {
      // As many characters as fit on the rest of the line; Korean text breaks anywhere.
      float runW = 0;
      size_t j = i;
      while (j < cps.size()) {
        float cw = fm.charWidth(cps[j], t.fontSize);
        bool lineEmpty = lines_.back().pieces.empty() && j == i;
        if (wrap && !lineEmpty && lines_.back().width + runW + cw > wrapWidth_ + 0.01f) break;
        runW += cw;
        ++j;
      }
      // A paragraph's last one or two letters do not go down alone ("다.",
      // "20"): three go together, when they fit a line and this one keeps three.
      if (wrap && j > i && j < cps.size()) {
        auto letters = [&](size_t from, size_t to) {
          size_t n = 0;
          for (size_t k = from; k < to && n < 3; ++k) n += cps[k] != U' ';
          return n;
        };
        size_t have = letters(j, cps.size());
        if (have > 0 && have < 3) {
          size_t k = j;
          while (k > i && have < 3) have += cps[--k] != U' ';
          while (k > i && isWordChar(cps[k - 1]) && isWordChar(cps[k])) --k;
          float restW = 0;
          for (size_t m = k; m < cps.size(); ++m) restW += fm.charWidth(cps[m], t.fontSize);
          if (letters(i, k) >= 3 && restW <= wrapWidth_ + 0.01f) j = k;
        }
      }
      // Closing punctuation never starts a line: the character before it goes down with it.
      if (j > i && j < cps.size() && isClosing(cps[j])) {
        if (j - 1 > i)
          --j;
        else if (!lines_.back().pieces.empty())
          j = i;
      }
      // Korean breaks anywhere, but a number or a Latin word stays whole: a
      // break inside one goes before it, or, when it starts this piece, the
      // whole word goes to the next line (unless it is longer than a line).
      if (j > i && j < cps.size() && isWordChar(cps[j - 1]) && isWordChar(cps[j])) {
        size_t k = j;
        while (k > i && isWordChar(cps[k - 1])) --k;
        if (k > i)
          j = k;
        else if (!lines_.back().pieces.empty())
          j = i;
      }
      if (j == i) {  // nothing fits after what the line holds already
        newLine(0);
        continue;
      }
      auto label = engine::Label::create(util::utf8Encode(cps.substr(i, j - i)), t.fontSize, t.fontName);
      label->setTextColor(t.color);
      label->setOpacity(t.opacity);
      label->setAnchorPoint({0, 0});
      engine::Size ls = label->getContentSize();
      addPiece(label, ls.width, ls.height, true);
      i = j;
      if (i < cps.size()) newLine(0);
    }
  }
}

// A number ending one element and the unit that starts the next ("35" and
// "피해", or "285" and " 피해를") are one word to a reader: when the unit does
// not fit behind the number, the number goes to the next line with it.
void RichText::keepNumberWithUnit(const std::u32string& next, float fontSize, int& order) {
  Line& l = lines_.back();
  if (l.pieces.empty() || !l.pieces.back().label || next.empty()) return;
  size_t headEnd = next[0] == U' ' ? 1 : 0;
  if (headEnd >= next.size() || next[headEnd] == U' ') return;
  while (headEnd < next.size() && next[headEnd] != U' ') ++headEnd;
  const engine::FontMetrics& fm = engine::fontMetrics();
  float headW = 0;
  for (size_t i = 0; i < headEnd; ++i) headW += fm.charWidth(next[i], fontSize);
  if (l.width + headW <= wrapWidth_ + 0.01f) return;
  auto* last = static_cast<engine::Label*>(l.pieces.back().node.get());
  std::u32string cps = util::utf8Decode(last->getString());
  size_t k = cps.size();
  while (k > 0 && isWordChar(cps[k - 1])) --k;
  if (k == cps.size() || (k == 0 && l.pieces.size() == 1)) return;  // no number, or it starts the line already
  Piece moved = l.pieces.back();
  l.pieces.pop_back();
  l.width -= moved.w;
  if (k > 0) {
    last->setString(util::utf8Encode(cps.substr(0, k)));
    engine::Size hs = last->getContentSize();
    l.pieces.push_back({moved.node, hs.width, hs.height, true});
    l.width += hs.width;
    auto tail = engine::Label::create(util::utf8Encode(cps.substr(k)), last->getFontSize(), last->getFontName());
    tail->setTextColor(last->getTextColor());
    tail->setOpacity(last->getOpacity());
    tail->setAnchorPoint({0, 0});
    addRenderer(tail, order++);
    engine::Size ts = tail->getContentSize();
    moved = Piece{tail, ts.width, ts.height, true};
  }
  l.height = 0;
  for (const Piece& p : l.pieces) l.height = std::max(l.height, p.h);
  newLine(0);
  Line& n = lines_.back();
  n.pieces.push_back(moved);
  n.width += moved.w;
  n.height = std::max(n.height, moved.h);
}

void RichText::place() {
  // A line break at the very end opens no visible line.
  size_t n = lines_.size();
  if (n > 1 && lines_.back().pieces.empty()) --n;
  const bool wrap = !ignoreSize_ && wrapWidth_ > 0;
  float total = 0, widest = 0;
  lineHeights_.clear();
  for (size_t i = 0; i < n; ++i) {
    total += lines_[i].height + (i > 0 ? verticalSpace_ : 0);
    widest = std::max(widest, lines_[i].width);
    lineHeights_.push_back(lines_[i].height);
  }
  laidOut_ = {wrap ? wrapWidth_ : widest, total};
  float y = total;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) y -= verticalSpace_;
    y -= lines_[i].height;
    float x = 0;
    for (auto& p : lines_[i].pieces) {
      if (p.label) {
        p.node->setPosition(x, y);
      } else {
        engine::Vec2 a = p.node->getAnchorPoint();
        p.node->setPosition(x + a.x * p.w, y + a.y * p.h);
      }
      x += p.w;
    }
  }
  setSizeInternal(laidOut_);
}

void RichText::formatText() {
  clearLayout();
  for (const auto& e : elements_) layoutElement(*e);
  place();
}

void RichText::copySpecialProperties(const Widget& from) {
  auto& r = static_cast<const RichText&>(from);
  ignoreSize_ = r.ignoreSize_;
  wrapWidth_ = r.wrapWidth_;
  verticalSpace_ = r.verticalSpace_;
  elements_.clear();
  for (auto& e : r.elements_) {
    if (e->type() == RichElement::Type::Text) {
      elements_.push_back(std::make_shared<RichElementText>(static_cast<const RichElementText&>(*e)));
    } else if (auto* w = dynamic_cast<Widget*>(static_cast<const RichElementCustomNode&>(*e).node.get())) {
      elements_.push_back(RichElementCustomNode::create(e->tag, e->color, e->opacity, w->clone()));
    }
  }
  formatText();
}

}  // namespace ui
