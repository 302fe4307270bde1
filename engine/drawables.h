// The node kinds the renderer knows how to draw. Widgets are built from
// these; the renderer needs nothing else. They hold what to draw, never how.
#pragma once
#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

struct BitmapFont;

enum class BlendMode { Normal, Additive };  // Additive: the colour times its alpha added to what is behind

// One picture of a sprite sheet: the sheet's texture file and the frame's
// rectangle in it (picture pixels, origin at the picture's top-left corner,
// y down, as picture files store them).
struct SpriteFrame {
  std::string texture;
  Rect rect;
  bool operator==(const SpriteFrame& o) const {
    return texture == o.texture && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
           rect.height == o.rect.height;
  }
};

// A picture from a file (or a frame of a sprite sheet), optionally a sub-rectangle.
class Sprite : public Node {
 public:
  using Ptr = std::shared_ptr<Sprite>;
  Sprite() { setAnchorPoint({0.5f, 0.5f}); }
  static Ptr create(const std::string& file = "");
  static Ptr createWithSpriteFrame(const SpriteFrame& f);
  const char* kind() const override { return "Sprite"; }

  // Sets the picture; the content size becomes the picture's size (or the
  // texture rectangle's). A missing file leaves a sprite of the given size
  // that the renderer draws as a labelled placeholder.
  void setTexture(const std::string& file);
  const std::string& getTexture() const { return file_; }
  bool hasTextureRect() const { return hasRect_; }
  Rect getTextureRect() const { return rect_; }
  // A part of the picture (picture pixels, top-left origin, y down); the content size becomes its size.
  void setTextureRect(Rect r);
  // The frame's texture and rectangle (what frame animations set at every frame).
  void setSpriteFrame(const SpriteFrame& f);
  BlendMode getBlendMode() const { return blend_; }
  void setBlendMode(BlendMode b) { blend_ = b; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedX(bool f) { flipX_ = f; }

 private:
  std::string file_;
  Rect rect_;
  bool hasRect_ = false;
  BlendMode blend_ = BlendMode::Normal;
  bool flipX_ = false;
};

// A picture stretched to a size with fixed corners (cap insets in picture points).
class Scale9Sprite : public Node {
 public:
  using Ptr = std::shared_ptr<Scale9Sprite>;
  Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }
  static Ptr create(const std::string& file, Rect capInsets = {});
  const char* kind() const override { return "Scale9Sprite"; }
  void setTexture(const std::string& file);
  const std::string& getTexture() const { return file_; }
  // Insets as a rectangle: the stretchable centre of the picture.
  // A zero rectangle means the middle third each way.
  void setCapInsets(Rect r) { insets_ = r; }
  Rect getCapInsets() const { return insets_; }

 private:
  std::string file_;
  Rect insets_;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// Text in the system or game font. Content size follows the text unless
// dimensions are set; with a width the text wraps at it.
class Label : public Node {
 public:
  using Ptr = std::shared_ptr<Label>;
  Label() { setAnchorPoint({0.5f, 0.5f}); }
  static Ptr create(const std::string& text, float fontSize = 25, const std::string& font = "");
  const char* kind() const override { return "Label"; }

  void setString(const std::string& s);
  const std::string& getString() const { return text_; }
  void setFontSize(float s);
  float getFontSize() const { return fontSize_; }
  void setFontName(const std::string& f) { font_ = f; ++revision_; }
  const std::string& getFontName() const { return font_; }
  void setTextColor(Color3 c) { textColor_ = c; ++revision_; }
  Color3 getTextColor() const { return textColor_; }
  void enableOutline(Color3 c, int width);
  void disableOutline();
  bool hasOutline() const { return outlineWidth_ > 0; }
  Color3 getOutlineColor() const { return outlineColor_; }
  int getOutlineWidth() const { return outlineWidth_; }
  // Fixed box (0 = follow the text). With a width, lines wrap at it.
  void setDimensions(float width, float height);
  Size getDimensions() const { return dims_; }
  void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Center) { hAlign_ = h; vAlign_ = v; ++revision_; }
  TextHAlign getHAlign() const { return hAlign_; }
  TextVAlign getVAlign() const { return vAlign_; }
  // Laid-out lines (after wrapping) for the renderer.
  const std::vector<std::string>& lines() const { return lines_; }
  // Bumped on every change that alters how the text looks, so the renderer
  // redraws a cached text texture only when needed.
  uint64_t revision() const { return revision_; }

 private:
  void relayout();
  std::string text_;
  std::string font_;
  float fontSize_ = 25;
  Color3 textColor_{255, 255, 255};
  Color3 outlineColor_{0, 0, 0};
  int outlineWidth_ = 0;
  Size dims_;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Center;
  std::vector<std::string> lines_;
  uint64_t revision_ = 1;
};

// Text drawn with a bitmap font (.fnt description + its page picture).
class LabelBMFont : public Node {
 public:
  using Ptr = std::shared_ptr<LabelBMFont>;
  LabelBMFont() { setAnchorPoint({0.5f, 0.5f}); }
  static Ptr create(const std::string& text, const std::string& fntFile);
  // With the parsed font (from a BitmapFontCache), so the content size follows its glyph advances.
  static Ptr create(const std::string& text, const std::string& fntFile, std::shared_ptr<const BitmapFont> font);
  const char* kind() const override { return "LabelBMFont"; }
  void setString(const std::string& s);
  const std::string& getString() const { return text_; }
  // Changing the file drops a font set before (it belonged to the old file).
  void setFntFile(const std::string& f);
  void setFntFile(const std::string& f, std::shared_ptr<const BitmapFont> font);
  const std::string& getFntFile() const { return fnt_; }
  // The font in use: the one set here, else the one the installed TextureInfo
  // gives for the file, else null (the size is then an estimate). The renderer
  // draws with it (layoutBitmapText gives the glyph places).
  const std::shared_ptr<const BitmapFont>& getFont() const { return used_; }
  void setFont(std::shared_ptr<const BitmapFont> font);

 private:
  void relayout();
  std::string text_;
  std::string fnt_;
  std::shared_ptr<const BitmapFont> font_;  // set explicitly
  std::shared_ptr<const BitmapFont> used_;
};

// A filled rectangle of the node's content size, in the node's colour.
class LayerColor : public Node {
 public:
  using Ptr = std::shared_ptr<LayerColor>;
  static Ptr create(Color3 c, uint8_t opacity, Size s);
  const char* kind() const override { return "LayerColor"; }
};

// Children are drawn clipped to this node's content rectangle (scroll views).
class ClippingRect : public Node {
 public:
  using Ptr = std::shared_ptr<ClippingRect>;
  static Ptr create(Size s);
  const char* kind() const override { return "ClippingRect"; }
  bool isClippingEnabled() const { return clipping_; }
  void setClippingEnabled(bool on) { clipping_ = on; }

 private:
  bool clipping_ = true;
};

// Picture sizes and bitmap fonts the engine needs before drawing (content sizes
// of sprites and bitmap labels).
// The renderer installs a reader of real picture headers; without one, a
// picture's size is unknown (0 x 0) and the sprite keeps the size it was given.
class TextureInfo {
 public:
  virtual ~TextureInfo() = default;
  // Size of a picture by resource path; false when it does not exist.
  virtual bool pictureSize(const std::string& file, Size& out) const = 0;
  // The parsed bitmap font of a .fnt file (e.g. from a BitmapFontCache), or
  // null when it is missing or malformed. Bitmap labels without a font of
  // their own take their size from it. The default knows no fonts.
  virtual std::shared_ptr<const BitmapFont> bitmapFont(const std::string& fntFile) const { return nullptr; }
};
const TextureInfo* textureInfo();
void installTextureInfo(std::shared_ptr<const TextureInfo> t);

}  // namespace engine
