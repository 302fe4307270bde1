// Text labels: `Text` in the system or game font, `TextBMFont` in a bitmap font.
#pragma once
#include "engine/drawables.h"
#include "ui/widget.h"

namespace ui {

// Without a given size the widget is as large as its text; with one (a text
// area) the text wraps at its width and is aligned inside it.
class Text : public Widget {
 public:
  using Ptr = std::shared_ptr<Text>;
  Text();
  static Ptr create(const std::string& text = "", const std::string& font = "", float fontSize = 25);
  const char* getDescription() const override { return "Text"; }

  void setString(const std::string& s);
  const std::string& getString() const { return label_->getString(); }
  void setFontSize(float s);
  float getFontSize() const { return label_->getFontSize(); }
  void setFontName(const std::string& f);
  const std::string& getFontName() const { return label_->getFontName(); }
  void setTextColor(engine::Color3 c);
  engine::Color3 getTextColor() const { return label_->getTextColor(); }
  // The text colour too, as screens colour their labels with it.
  void setColor(engine::Color3 c) override;
  void enableOutline(engine::Color3 c, int width);
  void disableOutline();
  void setTextHorizontalAlignment(engine::TextHAlign a);
  void setTextVerticalAlignment(engine::TextVAlign a);
  engine::TextHAlign getTextHorizontalAlignment() const { return label_->getHAlign(); }
  engine::TextVAlign getTextVerticalAlignment() const { return label_->getVAlign(); }
  // A fixed area: same as setContentSize. A height of 0 wraps at the width
  // and lets the height follow the text.
  void setTextAreaSize(engine::Size s) { setContentSize(s); }
  void setContentSize(engine::Size s) override;
  engine::Label* getLabel() const { return label_.get(); }

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<Text>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  void fit();
  engine::Label::Ptr label_;
  bool fitting_ = false;
  bool autoHeight_ = false;
};

class TextBMFont : public Widget {
 public:
  using Ptr = std::shared_ptr<TextBMFont>;
  TextBMFont();
  static Ptr create(const std::string& text = "", const std::string& fnt = "");
  const char* getDescription() const override { return "TextBMFont"; }

  void setString(const std::string& s);
  const std::string& getString() const { return label_->getString(); }
  void setFntFile(const std::string& f);
  const std::string& getFntFile() const { return label_->getFntFile(); }
  engine::LabelBMFont* getLabel() const { return label_.get(); }
  // Tints the letters.
  void setColor(engine::Color3 c) override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<TextBMFont>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  void fit();
  engine::LabelBMFont::Ptr label_;
  bool fitting_ = false;
};

}  // namespace ui
