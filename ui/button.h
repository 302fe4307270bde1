// A push button: a picture per state (normal, pressed, disabled) and a title.
#pragma once
#include "engine/drawables.h"
#include "ui/widget.h"

namespace ui {

class Button : public Widget {
 public:
  using Ptr = std::shared_ptr<Button>;
  Button();
  static Ptr create(const std::string& normal = "", const std::string& pressed = "",
                    const std::string& disabled = "");
  const char* getDescription() const override { return "Button"; }

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  void loadTextureNormal(const std::string& file);
  void loadTexturePressed(const std::string& file);
  void loadTextureDisabled(const std::string& file);
  const std::string& getTextureNormal() const { return normal_; }
  const std::string& getTexturePressed() const { return pressed_; }
  const std::string& getTextureDisabled() const { return disabled_; }
  // The picture file shown now (after the pressed / disabled state).
  const std::string& getShownTexture() const { return slot_.file; }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return slot_.scale9; }
  void setCapInsets(engine::Rect r);
  engine::Rect getCapInsets() const { return slot_.capInsets; }

  void setTitleText(const std::string& t);
  const std::string& getTitleText() const { return title_->getString(); }
  void setTitleColor(engine::Color3 c) { title_->setTextColor(c); }
  engine::Color3 getTitleColor() const { return title_->getTextColor(); }
  void setTitleFontSize(float s);
  float getTitleFontSize() const { return title_->getFontSize(); }
  void setTitleFontName(const std::string& f) { title_->setFontName(f); }
  const std::string& getTitleFontName() const { return title_->getFontName(); }
  engine::Label* getTitleRenderer() const { return title_.get(); }
  // Where the title's centre stands, as fractions of the button's size ((0.5, 0.5), the middle,
  // by default): a button with an icon on its left or top puts its words beside or under it.
  void setTitlePlace(engine::Vec2 fractions);
  engine::Vec2 getTitlePlace() const { return titlePlace_; }

  // The picture and title grow by the zoom scale while pressed.
  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  bool isPressedActionEnabled() const { return zoomOnPress_; }
  void setZoomScale(float s) { zoomScale_ = s; }
  float getZoomScale() const { return zoomScale_; }

  void setColor(engine::Color3 c) override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<Button>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  void onPressStateChanged() override;

 private:
  void refresh();
  std::string normal_, pressed_, disabled_;
  PictureSlot slot_;
  engine::Label::Ptr title_;
  engine::Vec2 titlePlace_{0.5f, 0.5f};
  bool zoomOnPress_ = false;
  float zoomScale_ = 0.1f;
};

}  // namespace ui
