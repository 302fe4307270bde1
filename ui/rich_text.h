// Rich text: a list of elements (runs of text with their own colour, size and
// font, or any node) laid out in lines, top-down. Each run of a line becomes
// an engine Label; a custom node is placed as it is. A line is as high as its
// tallest element, and elements sit on the line's bottom.
//
// Natural size (the default) does not wrap: the text is as wide as its
// longest line. After ignoreContentAdaptWithSize(false) and setContentSize the
// text wraps at the given width and its height becomes the laid-out height.
// Every change lays the text out again at once, so the size read right after
// is the laid-out size.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/drawables.h"
#include "ui/widget.h"

namespace ui {

class RichElement {
 public:
  enum class Type { Text, Custom };
  using Ptr = std::shared_ptr<RichElement>;
  virtual ~RichElement() = default;
  virtual Type type() const = 0;

  int tag = 0;
  engine::Color3 color{255, 255, 255};
  uint8_t opacity = 255;

 protected:
  RichElement(int t, engine::Color3 c, uint8_t o) : tag(t), color(c), opacity(o) {}
};

// A run of text; "\n" inside it starts a new line.
class RichElementText : public RichElement {
 public:
  using Ptr = std::shared_ptr<RichElementText>;
  RichElementText(int tag, engine::Color3 c, uint8_t opacity, std::string text, std::string font, float size)
      : RichElement(tag, c, opacity), text(std::move(text)), fontName(std::move(font)), fontSize(size) {}
  static Ptr create(int tag, engine::Color3 c, uint8_t opacity, std::string text, std::string font, float size) {
    return std::make_shared<RichElementText>(tag, c, opacity, std::move(text), std::move(font), size);
  }
  Type type() const override { return Type::Text; }

  std::string text;
  std::string fontName;
  float fontSize;
};

// Any node, taking the room of its content size (times its scale).
class RichElementCustomNode : public RichElement {
 public:
  using Ptr = std::shared_ptr<RichElementCustomNode>;
  RichElementCustomNode(int tag, engine::Color3 c, uint8_t opacity, engine::Node::Ptr node)
      : RichElement(tag, c, opacity), node(std::move(node)) {}
  static Ptr create(int tag, engine::Color3 c, uint8_t opacity, engine::Node::Ptr node) {
    return std::make_shared<RichElementCustomNode>(tag, c, opacity, std::move(node));
  }
  Type type() const override { return Type::Custom; }

  engine::Node::Ptr node;
};

class RichText : public Widget {
 public:
  using Ptr = std::shared_ptr<RichText>;
  RichText();
  static Ptr create() { return std::make_shared<RichText>(); }
  const char* getDescription() const override { return "RichText"; }

  void pushBackElement(RichElement::Ptr e);
  // index past the end appends.
  void insertElement(RichElement::Ptr e, size_t index);
  void removeElement(size_t index);  // out of range: nothing
  void removeElement(const RichElement* e);
  void removeAllElements();
  const std::vector<RichElement::Ptr>& getElements() const { return elements_; }

  // true (default): natural size; false: wrap at the width of setContentSize.
  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  void setContentSize(engine::Size s) override;
  // Extra room between lines.
  void setVerticalSpace(float s);

  // Lays the elements out now (changes already do; call it after changing an element in place).
  void formatText();
  engine::Size getVirtualRendererSize() const { return laidOut_; }
  // Lines of the last layout (for tests and tools): the heights top-down.
  const std::vector<float>& lineHeights() const { return lineHeights_; }

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<RichText>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  struct Piece {
    engine::Node::Ptr node;
    float w, h;
    bool label;  // a label made here (custom nodes belong to their element)
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
  };
  // Adds one element at the end of the current layout; place() then positions everything.
  void layoutElement(const RichElement& e);
  void newLine(float minHeight);
  void keepNumberWithUnit(const std::u32string& next, float fontSize, int& order);
  void place();
  void clearLayout();

  std::vector<RichElement::Ptr> elements_;
  std::vector<Line> lines_;  // the last layout, the last line still open
  bool ignoreSize_ = true;
  float wrapWidth_ = 0;
  float verticalSpace_ = 0;
  engine::Size laidOut_;
  std::vector<float> lineHeights_;
};

}  // namespace ui
