// Draws an engine node tree with SDL2: into a window's renderer, or into a
// picture in memory (the SDL software renderer on a surface, no display
// needed) that can be written to PNG.
//
// Design space is y up with the origin at the bottom left; SDL is y down, so
// every point is flipped against the design height. On a window the design
// size is the renderer's logical size, and SDL scales it to the window.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/bitmap_font.h"
#include "engine/drawables.h"
#include "engine/renderer.h"
#include "render/font_library.h"
#include "render/resource_paths.h"
#include "render/texture_cache.h"

namespace render {

class SdlRenderer final : public engine::Renderer {
 public:
  struct Stats {
    size_t frames = 0;
    size_t drawCalls = 0;     // texture copies and fills drawn, all frames
    size_t nodesDrawn = 0;    // nodes with at least one copy or fill drawn, all frames
    size_t textRenders = 0;   // text textures made, all frames
    size_t placeholders = 0;  // placeholder boxes drawn, all frames
    size_t outside = 0;       // copies and fills left out: outside the window or their clip
    size_t covered = 0;       // left out: hidden under an opaque picture or fill drawn later
    size_t fromCopies = 0;    // drawn from a kept scaled, rotated or nine-slice copy
    size_t copiesMade = 0;    // such copies made
    size_t rotated = 0;       // drawn rotated or flipped by SDL (not from a kept copy)
    size_t scaled = 0;        // drawn scaled by SDL (not from a kept copy)
    size_t ownDraws = 0;      // copies and fills the renderer drew into its own picture itself
  };

  // A picture of width x height in memory; null (and a message) when SDL cannot make one.
  static std::unique_ptr<SdlRenderer> offscreen(int width, int height, std::shared_ptr<const ResourcePaths> paths,
                                                std::shared_ptr<FontLibrary> fonts, std::string* error = nullptr);
  // Draws through the renderer of a window (not owned).
  SdlRenderer(SDL_Renderer* target, std::shared_ptr<const ResourcePaths> paths, std::shared_ptr<FontLibrary> fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears, draws the tree with `root` as the design space, and shows the frame.
  void draw(engine::Node& root) override;
  // The same, writing the frame (at output size) to a PNG file before it is
  // shown: a window's picture can be read back only then. False + log line
  // when it cannot be written (the frame is shown all the same).
  bool drawAndSavePng(engine::Node& root, const std::string& file);

  // The design points the target shows; the output is scaled to it.
  void setDesignSize(engine::Size s);
  engine::Size designSize() const { return design_; }
  // Size of the output in pixels.
  int outputWidth() const;
  int outputHeight() const;

  // Writes the last drawn frame (at output size) to a PNG file; false + log line on failure.
  bool savePng(const std::string& file) const;
  // The picture of an offscreen renderer (null for a window).
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* sdlRenderer() const { return r_; }

  TextureCache& textures() { return textures_; }
  // Drops every cached texture: pictures, texts, placeholder names and kept copies.
  void purge();
  size_t cachedTexts() const { return texts_.size(); }
  // Copies kept of pictures drawn scaled, rotated or as nine slices, and their bytes.
  size_t keptCopies() const;
  size_t keptCopyBytes() const { return copyBytes_; }
  // Whether such copies are kept: on a software target drawn at one pixel per
  // design point (offscreen pictures), where SDL scales and rotates on the CPU.
  bool keepsCopies() const { return keepCopies_; }
  const Stats& stats() const { return stats_; }

 private:
  struct TextEntry {
    std::weak_ptr<engine::Node> owner;
    std::string key;  // what the texture shows (string + look), checked on reuse
    uint64_t revision = 0;
    Texture tex;
    uint64_t lastFrame = 0;
  };
  struct TextLook {
    float fontSize = 25;
    engine::Color3 color{255, 255, 255};
    engine::Color3 outlineColor{0, 0, 0};
    int outline = 0;
    engine::TextHAlign hAlign = engine::TextHAlign::Left;
    engine::TextVAlign vAlign = engine::TextVAlign::Center;
  };

  // One texture copy or filled rectangle of the frame. The tree is walked
  // first into these; what is outside the window or its clip is left out as
  // it is met, what a later opaque picture covers before anything is drawn.
  struct Op {
    SDL_Texture* tex = nullptr;  // null: a filled rectangle
    const engine::Node* node = nullptr;  // whose drawing it is
    SDL_Surface* pixels = nullptr;  // the texture's pixels, when kept
    SDL_Rect src{};              // in texture pixels; w == 0: the whole texture
    int srcW = 0, srcH = 0;      // the size copied from
    SDL_FRect dst{};             // in target coordinates (y down), before turning
    double angle = 0;            // degrees clockwise about the centre of dst
    int flip = SDL_FLIP_NONE;
    engine::Color3 color{255, 255, 255};
    uint8_t alpha = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int clip = -1;               // index into clipRects_; -1: none
    SDL_Rect bounds{};           // the target pixels it may touch, clipped
    bool opaque = false;         // every pixel of dst drawn fully opaque
  };
  // A kept copy: a picture (or part) scaled to a size, turned by an angle
  // (to a hundredth of a degree), flipped, or a nine-slice made whole at a size.
  struct CopyKey {
    const SDL_Texture* tex;
    int v[13];
    bool operator==(const CopyKey& o) const;
  };
  struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
  };
  struct KeptCopy {
    Texture tex;  // null until the copy is made (the second frame it is drawn in)
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };

  void init();
  void drawNode(engine::Node& n, const engine::Affine& parent, unsigned inherited);
  void drawSelf(engine::Node& n, const engine::Affine& t, uint8_t opacity);
  void drawSprite(engine::Sprite& s, const engine::Affine& t, uint8_t opacity);
  void drawScale9(engine::Scale9Sprite& s, const engine::Affine& t, uint8_t opacity);
  void drawLabel(engine::Label& l, const engine::Affine& t, uint8_t opacity);
  void drawBMFont(engine::LabelBMFont& l, const engine::Affine& t, uint8_t opacity);
  // Draws a text texture (null: nothing) in a box `boxH` high, tinted and faded.
  void drawText(const Texture* tex, engine::Color3 c, uint8_t opacity, int boxH, const engine::Affine& t);
  bool drawBMGlyphs(engine::LabelBMFont& l, const engine::BitmapFont& font, const engine::Affine& t, uint8_t opacity);
  void drawPlaceholder(engine::Node& n, const std::string& file, const engine::Affine& t, uint8_t opacity);
  void fillRect(engine::Rect local, const engine::Affine& t, engine::Color3 c, uint8_t opacity);
  // Copies (part of) a texture onto a rectangle of the node's space: the
  // frame's op, with the texture's look for it.
  void copy(const Texture& tex, const SDL_Rect* src, engine::Rect local, const engine::Affine& t, engine::Color3 c,
            uint8_t opacity, SDL_BlendMode blend, bool flipX = false);
  // Where a rectangle of node space lands: dst, angle and flips of an op; false when it is degenerate.
  bool place(engine::Rect local, const engine::Affine& t, bool flipX, Op& op) const;
  // Sets the op's bounds, clipped; false when nothing of it can show.
  bool clipOp(Op& op);
  // The kept copy for a key, made when the key was also drawn in an earlier
  // frame (what does not repeat is drawn directly); null when there is none.
  const Texture* keptCopy(const CopyKey& key, int w, int h, const std::function<void(SDL_Texture*)>& paint);
  // Leaves out ops a later opaque one covers wholly; false when one covers the whole target.
  bool leaveOutCovered();
  void drawOps(bool clear);
  // The frame into the target, not yet shown.
  void drawFrame(engine::Node& root);
  // Shows the frame drawn (a window) and tidies the caches now and then.
  void endFrame();
  void forgetCopiesOf(const SDL_Texture* tex);
  // Frees a texture and its pixels; release also forgets the copies kept of it.
  static void freeTexture(Texture& t);
  void release(Texture& t);
  void sweepCopies();
  // A text texture for a node, remade only when `revision` or `key` changed.
  const Texture* textFor(engine::Node& n, uint64_t revision, const std::string& key,
                         const std::vector<std::string>& lines, const TextLook& look, int boxW, int boxH);
  Texture makeText(const std::vector<std::string>& lines, const TextLook& look, int boxW, int boxH);
  void sweepTexts();
  SDL_Rect screenBounds(engine::Size size, const engine::Affine& t) const;

  SDL_Renderer* r_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned, offscreen only
  bool ownsRenderer_ = false;
  std::shared_ptr<const ResourcePaths> paths_;
  std::shared_ptr<FontLibrary> fonts_;
  TextureCache textures_;
  engine::BitmapFontCache bmFonts_;  // for bitmap labels that came without their parsed font
  SDL_Texture* white_ = nullptr;  // 1x1, stretched and tinted for filled rectangles
  // Additive sprites add their colour times their alpha on every target. SDL's
  // textures hold straight (not premultiplied) alpha: the "destination alpha,
  // one" form made for premultiplied pictures would add the colour of their
  // transparent pixels too, a light box round every glow in the window.
  SDL_BlendMode additive_ = SDL_BLENDMODE_ADD;
  engine::Size design_;
  std::map<const engine::Node*, TextEntry> texts_;
  std::map<std::string, Texture> names_;  // placeholder captions by base name
  std::vector<int> clips_;          // the clip rectangles in force while walking (indices)
  std::vector<SDL_Rect> clipRects_; // every clip rectangle of the frame
  std::vector<Op> ops_;
  std::vector<char> drawn_;         // per op: still to be drawn after leaving out the covered
  std::unordered_map<CopyKey, KeptCopy, CopyKeyHash> copies_;
  size_t copyBytes_ = 0;
  bool software_ = false;
  bool targets_ = false;
  bool keepCopies_ = false;
  Stats stats_;
  uint64_t frame_ = 0;
  const engine::Node* drawing_ = nullptr;  // the node whose ops are being made
};

}  // namespace render
