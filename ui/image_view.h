// A picture, optionally a nine-slice stretched to the widget's size.
#pragma once
#include "ui/widget.h"

namespace ui {

class ImageView : public Widget {
 public:
  using Ptr = std::shared_ptr<ImageView>;
  static Ptr create(const std::string& file = "");
  const char* getDescription() const override { return "Image"; }

  void loadTexture(const std::string& file);
  const std::string& getTexture() const { return slot_.file; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return slot_.scale9; }
  void setCapInsets(engine::Rect r);
  engine::Rect getCapInsets() const { return slot_.capInsets; }
  // The drawable showing the picture (a Sprite or a Scale9Sprite), null without a picture.
  engine::Node* getPictureRenderer() const { return slot_.node.get(); }

  void setColor(engine::Color3 c) override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<ImageView>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  void refresh();
  PictureSlot slot_;
  bool ready_ = false;
};

}  // namespace ui
