// A panel: a rectangle that holds other widgets, with an optional background
// picture (plain or nine-slice) or colour, and optional clipping of its children.
#pragma once
#include "engine/drawables.h"
#include "ui/widget.h"

namespace ui {

class Layout : public Widget {
 public:
  using Ptr = std::shared_ptr<Layout>;
  Layout();
  static Ptr create() { return std::make_shared<Layout>(); }
  const char* getDescription() const override { return "Panel"; }

  void setBackGroundImage(const std::string& file);
  const std::string& getBackGroundImage() const { return bg_.file; }
  void setBackGroundImageScale9Enabled(bool on);
  bool isBackGroundImageScale9Enabled() const { return bg_.scale9; }
  void setBackGroundImageCapInsets(engine::Rect r);
  engine::Rect getBackGroundImageCapInsets() const { return bg_.capInsets; }
  void removeBackGroundImage() { setBackGroundImage(""); }

  // A solid colour behind everything; opacity 0..255.
  void setBackGroundColor(engine::Color3 c);
  void setBackGroundColorOpacity(uint8_t o);
  bool hasBackGroundColor() const { return colorLayer_ != nullptr; }
  engine::Color3 getBackGroundColor() const { return bgColor_; }
  uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
  void removeBackGroundColor();

  // Children drawn clipped to the panel (they move into a clipping node).
  virtual void setClippingEnabled(bool on);
  virtual bool isClippingEnabled() const { return clip_ != nullptr; }

  engine::Node* contentParent() override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<Layout>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  PictureSlot bg_;
  engine::LayerColor::Ptr colorLayer_;
  engine::Color3 bgColor_{0, 0, 0};
  uint8_t bgOpacity_ = 255;
  engine::ClippingRect::Ptr clip_;
};

}  // namespace ui
