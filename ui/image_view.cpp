/*
 * Keeps one picture slot matched to the widget. Setters store their value and run refresh(), which
 * updates and fits the picture; a later size change just fits it again.
 */
#include "ui/image_view.h"

namespace ui {

ImageView::Ptr ImageView::create(const std::string& file) {
  auto v = std::make_shared<ImageView>();
  v->loadTexture(file);
  return v;
}

void ImageView::loadTexture(const std::string& file) {
  slot_.file = file;
  refresh();
}

void ImageView::setScale9Enabled(bool on) {
  slot_.scale9 = on;
  refresh();
}

void ImageView::setCapInsets(engine::Rect r) {
  slot_.capInsets = r;
  refresh();
}

void ImageView::setColor(engine::Color3 c) {
  Widget::setColor(c);
  if (slot_.node) slot_.node->setColor(c);
}

void ImageView::refresh() {
  // Size changes are ignored by onSizeChanged() until the fit below has run.
  ready_ = false;
  adoptPictureSize(slot_);
  updatePicture(slot_, 0);
  fitPicture(slot_, getContentSize());
  ready_ = true;
}

void ImageView::onSizeChanged() {
  if (ready_) fitPicture(slot_, getContentSize());
}

void ImageView::copySpecialProperties(const Widget& from) {
  auto& v = static_cast<const ImageView&>(from);
  // Set directly, so that loadTexture() refreshes once with everything known.
  slot_.scale9 = v.slot_.scale9;
  slot_.capInsets = v.slot_.capInsets;
  loadTexture(v.slot_.file);
}

}  // namespace ui
