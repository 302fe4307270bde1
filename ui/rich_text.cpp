#include "ui/rich_text.h"

#include <algorithm>

#include "engine/font_metrics.h"
#include "util/text.h"

namespace ui {

RichText::RichText() { setAnchorPoint({0.5f, 0.5f}); }

void RichText::pushBackElement(RichElement::Ptr e) { insertElement(std::move(e), elements_.size()); }

void RichText::insertElement(RichElement::Ptr e, size_t index) {
  if (!e) return;
  index = std::min(index, elements_.size());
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

namespace {

struct Piece {
  engine::Node::Ptr node;
  float w, h;
  bool label;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0;
  float height = 0;
};

}  // namespace

void RichText::formatText() {
  for (auto& n : placed_) removeRenderer(n.get(), dynamic_cast<engine::Label*>(n.get()) != nullptr);
  placed_.clear();

  const engine::FontMetrics& fm = engine::fontMetrics();
  const bool wrap = !ignoreSize_ && wrapWidth_ > 0;
  std::vector<Line> lines(1);
  auto newLine = [&](float minHeight) {
    lines.back().height = std::max(lines.back().height, lines.back().pieces.empty() ? minHeight : 0.0f);
    lines.emplace_back();
  };

  for (const auto& e : elements_) {
    if (e->type() == RichElement::Type::Custom) {
      auto& c = static_cast<const RichElementCustomNode&>(*e);
      if (!c.node) continue;
      engine::Size s = c.node->getContentSize();
      float w = s.width * c.node->getScaleX(), h = s.height * c.node->getScaleY();
      if (wrap && !lines.back().pieces.empty() && lines.back().width + w > wrapWidth_ + 0.01f) newLine(0);
      Line& l = lines.back();
      l.pieces.push_back({c.node, w, h, false});
      l.width += w;
      l.height = std::max(l.height, h);
      continue;
    }
    auto& t = static_cast<const RichElementText&>(*e);
    const float lh = fm.lineHeight(t.fontSize);
    std::vector<std::string> paras = util::split(t.text, "\n");
    for (size_t k = 0; k < paras.size(); ++k) {
      if (k > 0) newLine(lh);
      std::u32string cps = util::utf8Decode(paras[k]);
      size_t i = 0;
      while (i < cps.size()) {
        // As many characters as fit on the rest of the line; Korean text breaks anywhere.
        float runW = 0;
        size_t j = i;
        while (j < cps.size()) {
          float cw = fm.lineWidth(util::utf8Encode(std::u32string(1, cps[j])), t.fontSize);
          bool lineEmpty = lines.back().pieces.empty() && j == i;
          if (wrap && !lineEmpty && lines.back().width + runW + cw > wrapWidth_ + 0.01f) break;
          runW += cw;
          ++j;
        }
        if (j == i) {  // nothing fits after what the line holds already
          newLine(0);
          continue;
        }
        auto label = engine::Label::create(util::utf8Encode(cps.substr(i, j - i)), t.fontSize, t.fontName);
        label->setTextColor(t.color);
        label->setOpacity(t.opacity);
        engine::Size ls = label->getContentSize();
        Line& l = lines.back();
        l.pieces.push_back({label, ls.width, ls.height, true});
        l.width += ls.width;
        l.height = std::max(l.height, ls.height);
        i = j;
        if (i < cps.size()) newLine(0);
      }
    }
  }
  // A line break at the very end opens no visible line.
  if (lines.size() > 1 && lines.back().pieces.empty()) lines.pop_back();

  float total = 0, widest = 0;
  lineHeights_.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    total += lines[i].height + (i > 0 ? verticalSpace_ : 0);
    widest = std::max(widest, lines[i].width);
    lineHeights_.push_back(lines[i].height);
  }
  laidOut_ = {wrap ? wrapWidth_ : widest, total};

  float y = total;
  int order = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) y -= verticalSpace_;
    y -= lines[i].height;
    float x = 0;
    for (auto& p : lines[i].pieces) {
      if (p.label) {
        p.node->setAnchorPoint({0, 0});
        p.node->setPosition(x, y);
      } else {
        if (p.node->getParent()) p.node->removeFromParent(false);
        engine::Vec2 a = p.node->getAnchorPoint();
        p.node->setPosition(x + a.x * p.w, y + a.y * p.h);
      }
      addRenderer(p.node, order++);
      placed_.push_back(p.node);
      x += p.w;
    }
  }
  setSizeInternal(laidOut_);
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
