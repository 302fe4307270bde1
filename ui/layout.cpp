/*
 * Manages a panel's background picture, colour layer and clipping node. The layer and the node
 * exist only while in use, and their pointers double as the on/off state. A size change is passed
 * on to whichever of them exist.
 */
#include "ui/layout.h"

namespace ui {

Layout::Layout() { setAnchorPoint({0, 0}); }

void Layout::setBackGroundImage(const std::string& file) {
  bg_.file = file;
  updatePicture(bg_, 1);
  fitPicture(bg_, getContentSize());
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
  bg_.scale9 = on;
  setBackGroundImage(bg_.file);
}

void Layout::setBackGroundImageCapInsets(engine::Rect r) {
  bg_.capInsets = r;
  setBackGroundImage(bg_.file);
}

void Layout::setBackGroundColor(engine::Color3 c) {
  bgColor_ = c;
  // Made at the first colour, with an opacity that may have been set earlier.
  if (!colorLayer_) {
    colorLayer_ = engine::LayerColor::create(c, bgOpacity_, getContentSize());
    addRenderer(colorLayer_, 0);
  }
  colorLayer_->setColor(c);
}

void Layout::setBackGroundColorOpacity(uint8_t o) {
  bgOpacity_ = o;
  if (colorLayer_) colorLayer_->setOpacity(o);
}

void Layout::removeBackGroundColor() {
  if (colorLayer_) removeRenderer(colorLayer_.get());
  colorLayer_.reset();
}

engine::Node* Layout::contentParent() { return clip_ ? static_cast<engine::Node*>(clip_.get()) : this; }

void Layout::setClippingEnabled(bool on) {
  if (on == (clip_ != nullptr)) return;
  auto kids = getUserChildren();
  // contentParent() depends on clip_, so the old parent is taken before clip_ changes and the new
  // one after. The list kids holds the children while they have no parent.
  engine::Node* from = contentParent();
  for (auto& k : kids) from->removeChild(k.get(), false);
  if (on) {
    clip_ = engine::ClippingRect::create(getContentSize());
    addContentHolder(clip_);
  } else {
    removeRenderer(clip_.get());
    clip_.reset();
  }
  engine::Node* to = contentParent();
  // Z order and tag are passed again so that the move keeps both.
  for (auto& k : kids) to->addChild(k, k->getLocalZOrder(), k->getTag());
}

void Layout::onSizeChanged() {
  fitPicture(bg_, getContentSize());
  if (colorLayer_) colorLayer_->setContentSize(getContentSize());
  if (clip_) clip_->setContentSize(getContentSize());
}

void Layout::copySpecialProperties(const Widget& from) {
  auto& l = static_cast<const Layout&>(from);
  bg_.scale9 = l.bg_.scale9;
  bg_.capInsets = l.bg_.capInsets;
  setBackGroundImage(l.bg_.file);
  bgOpacity_ = l.bgOpacity_;
  // A source without a colour layer still passes on its opacity.
  if (l.colorLayer_) setBackGroundColor(l.bgColor_);
  setBackGroundColorOpacity(l.bgOpacity_);
  setClippingEnabled(l.isClippingEnabled());
}

}  // namespace ui
