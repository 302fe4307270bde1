// A check box: a box picture with a tick picture shown while selected.
// A tap toggles it and reports the new state; setSelected does not report.
#pragma once
#include "ui/widget.h"

namespace ui {

class CheckBox : public Widget {
 public:
  using Ptr = std::shared_ptr<CheckBox>;
  enum class EventType { Selected, Unselected };
  using EventListener = std::function<void(CheckBox*, EventType)>;

  CheckBox();
  static Ptr create(const std::string& box = "", const std::string& cross = "");
  const char* getDescription() const override { return "CheckBox"; }

  void loadTextures(const std::string& box, const std::string& boxPressed, const std::string& boxDisabled,
                    const std::string& cross, const std::string& crossDisabled);
  void loadTextureBackGround(const std::string& f);
  void loadTextureFrontCross(const std::string& f);
  const std::string& getBoxTexture() const { return box_; }
  const std::string& getCrossTexture() const { return cross_; }

  void setSelected(bool on);
  bool isSelected() const { return selected_; }
  void addEventListener(EventListener fn) { listener_ = std::move(fn); }
  // Whether the tick is drawn now.
  bool isCrossShown() const { return crossSlot_.node && crossSlot_.node->isVisible(); }
  void setColor(engine::Color3 c) override {
    Widget::setColor(c);
    refresh();
  }

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<CheckBox>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  void onPressStateChanged() override { refresh(); }
  void onTouchEnded(const engine::Touch& touch, bool inside) override;

 private:
  void refresh();
  std::string box_, boxPressed_, boxDisabled_, cross_, crossDisabled_;
  PictureSlot boxSlot_, crossSlot_;
  bool selected_ = false;
  bool ready_ = false;
  EventListener listener_;
};

}  // namespace ui
