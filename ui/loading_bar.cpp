/*
 * Shows a picture through a clipping rectangle that covers the filled part of the bar. The setters
 * store their value and call refresh(), which brings the picture node, the clip and the fit in
 * line with the stored state; a size change does the same. Only a colour change skips it and goes
 * straight to the node.
 */
#include "ui/loading_bar.h"

#include <cmath>

namespace ui {

LoadingBar::LoadingBar() {
  clip_ = engine::ClippingRect::create({0, 0});
  addRenderer(clip_, 0);
}

LoadingBar::Ptr LoadingBar::create(const std::string& file, float percent) {
  auto b = std::make_shared<LoadingBar>();
  b->loadTexture(file);
  b->setPercent(percent);
  return b;
}

void LoadingBar::loadTexture(const std::string& file) {
  slot_.file = file;
  refresh();
}

void LoadingBar::setPercent(float p) {
  // NaN fails both comparisons below, so the clamp alone would let it through.
  if (std::isnan(p)) p = 0;
  percent_ = p < 0 ? 0 : (p > 100 ? 100 : p);
  refresh();
}

void LoadingBar::setDirection(Direction d) {
  dir_ = d;
  refresh();
}

void LoadingBar::setScale9Enabled(bool on) {
  slot_.scale9 = on;
  refresh();
}

void LoadingBar::setCapInsets(engine::Rect r) {
  slot_.capInsets = r;
  refresh();
}

void LoadingBar::setColor(engine::Color3 c) {
  Widget::setColor(c);
  // There is no node while no file is set; refresh() gives a later one the stored colour.
  if (slot_.node) slot_.node->setColor(c);
}

engine::Rect LoadingBar::getShownRect() const {
  engine::Size s = getContentSize();
  float w = s.width * percent_ / 100;
  // At width 200 and 25 percent, w is 50: Left gives x 0, Right gives x 150.
  return {dir_ == Direction::Left ? 0 : s.width - w, 0, w, s.height};
}

void LoadingBar::refresh() {
  if (!clip_) return;
  adoptPictureSize(slot_);
  bool is9 = dynamic_cast<engine::Scale9Sprite*>(slot_.node.get()) != nullptr;
  // The node's class must match the scale9 flag, so a switch drops the old node and the next step
  // makes the other kind.
  if (slot_.node && (slot_.file.empty() || is9 != slot_.scale9)) {
    clip_->removeChild(slot_.node.get());
    slot_.node.reset();
  }
  if (!slot_.file.empty() && !slot_.node) {
    if (slot_.scale9)
      slot_.node = std::make_shared<engine::Scale9Sprite>();
    else
      slot_.node = std::make_shared<engine::Sprite>();
    clip_->addChild(slot_.node);
  }
  if (auto* s9 = dynamic_cast<engine::Scale9Sprite*>(slot_.node.get())) {
    s9->setTexture(slot_.file);
    s9->setCapInsets(slot_.capInsets);
  } else if (auto* sp = dynamic_cast<engine::Sprite*>(slot_.node.get())) {
    sp->setTexture(slot_.file);
  }
  if (slot_.node) slot_.node->setColor(getColor());
  engine::Rect r = getShownRect();
  clip_->setPosition(r.x, r.y);
  clip_->setContentSize({r.width, r.height});
  if (slot_.scale9) {
    // A nine-slice bar keeps its corners and shrinks to the shown width.
    fitPicture(slot_, {r.width, r.height});
  } else {
    // The whole picture, shifted so that the clip shows its part.
    fitPicture(slot_, getContentSize(), {-r.x, 0});
  }
}

void LoadingBar::onSizeChanged() { refresh(); }

void LoadingBar::copySpecialProperties(const Widget& from) {
  auto& b = static_cast<const LoadingBar&>(from);
  slot_.scale9 = b.slot_.scale9;
  slot_.capInsets = b.slot_.capInsets;
  dir_ = b.dir_;
  percent_ = b.percent_;
  // Comes last, so its one refresh() sees all the copied fields.
  loadTexture(b.slot_.file);
}

}  // namespace ui
