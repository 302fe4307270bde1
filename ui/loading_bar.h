// A progress bar: its picture shown over percent of its width, cut off by a
// clipping rectangle (or, for a nine-slice picture, stretched to that width).
#pragma once
#include "engine/drawables.h"
#include "ui/widget.h"

namespace ui {

class LoadingBar : public Widget {
 public:
  using Ptr = std::shared_ptr<LoadingBar>;
  enum class Direction { Left, Right };  // the side the bar grows from

  LoadingBar();
  static Ptr create(const std::string& file = "", float percent = 0);
  const char* getDescription() const override { return "LoadingBar"; }

  void loadTexture(const std::string& file);
  const std::string& getTexture() const { return slot_.file; }
  // Clamped to 0..100; a value that is not a number counts as 0.
  void setPercent(float p);
  float getPercent() const { return percent_; }
  void setDirection(Direction d);
  Direction getDirection() const { return dir_; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return slot_.scale9; }
  void setCapInsets(engine::Rect r);

  // The rectangle (in the bar's space) the picture shows in.
  engine::Rect getShownRect() const;
  void setColor(engine::Color3 c) override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<LoadingBar>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  void refresh();
  PictureSlot slot_;
  engine::ClippingRect::Ptr clip_;
  float percent_ = 0;
  Direction dir_ = Direction::Left;
};

}  // namespace ui
