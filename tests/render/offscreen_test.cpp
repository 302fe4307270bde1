// Offscreen frames: what lands where, read back from the PNG the renderer writes.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "render/window.h"
#include "tests/render/render_fixture.h"

namespace offscreen_test {

using namespace engine;
using render_test::near;
using render_test::Rgb;

namespace {

class Frame : public render_test::OffscreenTest {};

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

}  // namespace

// Design space is y up: a layer at (0, 0) is at the bottom of the picture.
TEST_F(Frame, PngShowsTheTreeWithYUp) {
  scene_->addChild(LayerColor::create({255, 0, 0}, 255, {100, 100}));
  auto sprite = Sprite::create(picture("res/g.png", 40, 40, [](int, int) { return kGreen; }));
  sprite->setPosition(320, 900);  // centre; anchor 0.5
  scene_->addChild(sprite);
  r_->draw(*scene_);

  std::string file = root_ + "/frame.png";
  ASSERT_TRUE(r_->savePng(file));
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_TRUE(png);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 960);
  EXPECT_TRUE(near(pixel(s, 50, 959 - 50), kRed)) << pixel(s, 50, 909);
  EXPECT_TRUE(near(pixel(s, 50, 50), kBlack));  // top-left stays empty
  EXPECT_TRUE(near(pixel(s, 320, 60), kGreen)) << pixel(s, 320, 60);
  EXPECT_TRUE(near(pixel(s, 320, 85), kBlack));  // the sprite is 40 high around y 900
  SDL_FreeSurface(s);
}

// The written file holds the frame's pixels exactly, every channel and alpha included.
TEST_F(Frame, PngHoldsTheFramePixelForPixel) {
  scene_->addChild(LayerColor::create({20, 200, 90}, 128, {640, 480}));
  auto sprite = Sprite::create(picture("res/ramp.png", 256, 64, [](int x, int y) { return Rgb{x, 255 - x, y * 4}; }));
  sprite->setScale(1.7f);
  sprite->setRotation(12);
  sprite->setPosition(300, 500);
  scene_->addChild(sprite);
  r_->draw(*scene_);
  std::string file = root_ + "/exact.png";
  ASSERT_TRUE(r_->savePng(file));
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_TRUE(png);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_TRUE(s);
  SDL_Surface* frame = r_->surface();
  ASSERT_EQ(s->w, frame->w);
  ASSERT_EQ(s->h, frame->h);
  size_t differing = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] !=
          static_cast<Uint32*>(frame->pixels)[y * (frame->pitch / 4) + x])
        ++differing;
  SDL_FreeSurface(s);
  EXPECT_EQ(differing, 0u);
}

TEST_F(Frame, MissingPictureIsALabelledBox) {
  auto sized = Sprite::create("res/none/hero_03.png");
  sized->setContentSize({200, 100});
  sized->setPosition(200, 300);
  scene_->addChild(sized);
  auto unsized = Sprite::create("res/none/icon.png");  // no size known: a 64x64 box
  unsized->setPosition(500, 700);
  scene_->addChild(unsized);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().placeholders, 2u);
  EXPECT_FALSE(near(at(200, 300), kBlack));      // filled
  EXPECT_FALSE(near(at(101, 300), kBlack, 60));  // the light border
  EXPECT_TRUE(near(at(95, 300), kBlack));        // outside
  EXPECT_FALSE(near(at(500, 700), kBlack));
  EXPECT_FALSE(near(at(530, 730), kBlack));
  EXPECT_TRUE(near(at(536, 736), kBlack));
  // The caption: some pixel near the bottom of the sized box is brighter than the fill.
  int bright = 0;
  for (int x = 150; x < 250; ++x)
    for (int y = 253; y < 270; ++y)
      if (at(x, y).r > 180 && at(x, y).g > 180) ++bright;
  EXPECT_GT(bright, 5);
}

TEST_F(Frame, ClippingNestsAndIntersects) {
  auto outer = ClippingRect::create({200, 200});
  outer->setPosition(100, 100);
  auto inner = ClippingRect::create({200, 200});
  inner->setPosition(100, 100);  // overlaps the outer one on [200, 300) x [200, 300)
  inner->addChild(LayerColor::create({0, 0, 255}, 255, {400, 400}));
  outer->addChild(inner);
  outer->addChild(LayerColor::create({255, 0, 0}, 255, {50, 50}));  // drawn after the inner clip ends
  scene_->addChild(outer);
  scene_->addChild(LayerColor::create({0, 255, 0}, 255, {20, 20}));  // after every clip
  r_->draw(*scene_);
  EXPECT_TRUE(near(at(250, 250), kBlue));
  EXPECT_TRUE(near(at(350, 250), kBlack));  // inside the inner clip, outside the outer one
  EXPECT_TRUE(near(at(125, 125), kRed));    // the outer clip alone again
  EXPECT_TRUE(near(at(10, 10), kGreen));    // no clip left behind
}

TEST_F(Frame, OpacityCascadesAndColourTints) {
  auto panel = Node::create();
  panel->setOpacity(128);
  panel->addChild(LayerColor::create({255, 255, 255}, 255, {100, 100}));
  scene_->addChild(panel);
  auto tinted = Sprite::create(picture("res/w.png", 10, 10, [](int, int) { return Rgb{255, 255, 255}; }));
  tinted->setColor({255, 0, 0});
  tinted->setPosition(300, 300);
  scene_->addChild(tinted);
  r_->draw(*scene_);
  Rgb half = at(50, 50);
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_TRUE(near(at(300, 300), kRed)) << at(300, 300);
}

// A picture without alpha (an imported background) is copied without blending
// when fully opaque, and still fades with its node's opacity.
TEST_F(Frame, OpaquePicturesCoverAndStillFade) {
  std::string pic = picture("res/opaque_src.png", 20, 20, [](int, int) { return Rgb{0, 0, 255}; });
  SDL_Surface* argb = IMG_Load((std::filesystem::path(root_) / pic).string().c_str());
  ASSERT_TRUE(argb);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_EQ(IMG_SavePNG(rgb, (std::filesystem::path(root_) / "res/opaque.png").string().c_str()), 0);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(argb);
  scene_->addChild(LayerColor::create({255, 255, 255}, 255, {640, 960}));
  auto full = Sprite::create("res/opaque.png");
  full->setPosition(100, 100);
  scene_->addChild(full);
  auto faded = Sprite::create("res/opaque.png");
  faded->setPosition(300, 100);
  faded->setOpacity(128);
  scene_->addChild(faded);
  r_->draw(*scene_);
  EXPECT_TRUE(near(at(100, 100), Rgb{0, 0, 255})) << at(100, 100);
  Rgb half = at(300, 100);
  EXPECT_NEAR(half.r, 127, 3) << "half of the white beneath shows through";
  EXPECT_NEAR(half.b, 255, 3);
}

// Corners keep their size; only the middle stretches.
TEST_F(Frame, NineSliceKeepsItsCaps) {
  // 30x30: a 10-pixel red frame around a blue centre.
  std::string pic = picture("res/frame.png", 30, 30, [](int x, int y) {
    bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
    return edge ? kRed : kBlue;
  });
  auto s9 = Scale9Sprite::create(pic, Rect(10, 10, 10, 10));
  s9->setContentSize({200, 100});
  s9->setAnchorPoint({0, 0});
  s9->setPosition(100, 100);
  scene_->addChild(s9);
  r_->draw(*scene_);
  EXPECT_TRUE(near(at(105, 105), kRed));
  EXPECT_TRUE(near(at(295, 195), kRed));
  EXPECT_TRUE(near(at(115, 150), kBlue)) << at(115, 150);  // 15 px in: past the 10-px cap
  EXPECT_TRUE(near(at(200, 185), kBlue));
  EXPECT_TRUE(near(at(200, 195), kRed));
}

TEST_F(Frame, TextureRectRotationAndFlip) {
  // Left half red, right half green.
  std::string pic = picture("res/halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
  auto part = Sprite::create(pic);
  part->setTextureRect(Rect(20, 0, 20, 20));
  part->setPosition(100, 100);
  scene_->addChild(part);

  auto turned = Sprite::create(pic);
  turned->setRotation(90);  // clockwise: the left (red) end goes to the top
  turned->setPosition(300, 300);
  scene_->addChild(turned);

  auto flipped = Sprite::create(pic);
  flipped->setFlippedX(true);
  flipped->setPosition(500, 500);
  scene_->addChild(flipped);
  r_->draw(*scene_);

  EXPECT_TRUE(near(at(95, 100), kGreen));
  EXPECT_TRUE(near(at(105, 100), kGreen));
  EXPECT_TRUE(near(at(300, 310), kRed)) << at(300, 310);
  EXPECT_TRUE(near(at(300, 290), kGreen)) << at(300, 290);
  EXPECT_TRUE(near(at(315, 300), kBlack));  // 20 wide once turned
  EXPECT_TRUE(near(at(490, 500), kGreen));
  EXPECT_TRUE(near(at(510, 500), kRed));
}

// The software target has no custom blending; additive falls back to adding.
TEST_F(Frame, AdditiveSpritesAdd) {
  scene_->addChild(LayerColor::create({0, 100, 0}, 255, {640, 960}));
  auto glow = Sprite::create(picture("res/glow.png", 20, 20, [](int, int) { return Rgb{100, 0, 0}; }));
  glow->setBlendMode(BlendMode::Additive);
  glow->setPosition(320, 480);
  scene_->addChild(glow);
  r_->draw(*scene_);
  EXPECT_TRUE(near(at(320, 480), Rgb{100, 100, 0}, 4)) << at(320, 480);
}

TEST_F(Frame, HiddenNodesAndTheirChildrenAreNotDrawn) {
  auto hidden = LayerColor::create({255, 0, 0}, 255, {100, 100});
  hidden->addChild(LayerColor::create({0, 255, 0}, 255, {50, 50}));
  hidden->setVisible(false);
  scene_->addChild(hidden);
  r_->draw(*scene_);
  EXPECT_TRUE(near(at(20, 20), kBlack));
}

// A label's text texture is made once and remade only when the label changes.
TEST_F(Frame, LabelTextIsCachedUntilItChanges) {
  ASSERT_TRUE(fonts_->usable()) << "the Korean system font is needed";
  auto label = Label::create("자동 전투", 30);
  label->setPosition(320, 480);
  scene_->addChild(label);
  r_->draw(*scene_);
  size_t made = r_->stats().textRenders;
  EXPECT_EQ(made, 1u);
  r_->draw(*scene_);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made);
  label->setPosition(100, 100);  // moving needs no new text
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made);
  label->setString("승리");
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made + 1);
  label->setTextColor({255, 0, 0});
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made + 2);
  // A new label in the place of a freed one gets its own text.
  label->removeFromParent();
  label.reset();
  auto other = Label::create("패배", 30);
  scene_->addChild(other);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made + 3);
  r_->purge();
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, made + 4);
}

TEST_F(Frame, LabelTextShowsInItsColourAndOutline) {
  ASSERT_TRUE(fonts_->usable());
  auto label = Label::create("가나다라", 40);
  label->setTextColor({255, 255, 0});
  label->enableOutline({0, 0, 255}, 3);
  label->setPosition(320, 480);
  scene_->addChild(label);
  r_->draw(*scene_);
  int yellow = 0, blue = 0;
  Size s = label->getContentSize();
  for (int x = 320 - int(s.width / 2); x < 320 + int(s.width / 2); ++x)
    for (int y = 480 - int(s.height / 2); y < 480 + int(s.height / 2); ++y) {
      Rgb c = at(x, y);
      if (c.r > 200 && c.g > 200 && c.b < 60) ++yellow;
      if (c.b > 200 && c.r < 60) ++blue;
    }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(blue, 50);
}

struct DesignCase {
  int w, h;
  float dw, dh;
};

// The design size keeps the 640 x 960 column whole: taller windows get more
// height, wider windows more width, never less than the column.
TEST(DesignSize, FollowsTheWindowShape) {
  const DesignCase cases[] = {
      {640, 960, 640, 960},  {320, 480, 640, 960},    {1280, 1920, 640, 960}, {640, 1136, 640, 1136},
      {1000, 960, 1000, 960}, {1920, 1080, 1707, 960}, {0, 0, 640, 960},  {485, 728, 640, 960},
      {614, 921, 640, 960},
  };
  for (const auto& c : cases) {
    Size s = render::designSizeFor(c.w, c.h);
    EXPECT_NEAR(s.width, c.dw, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.height, c.dh, 0.5f) << c.w << "x" << c.h;
  }
}

// A bitmap label without its parsed font: the renderer reads the .fnt through
// the search path and draws the glyphs from the page picture.
TEST_F(Frame, BitmapLabelDrawsGlyphsFromItsPage) {
  picture("res/fonts/digits.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
  std::filesystem::create_directories(root_ + "/res/fonts");
  std::ofstream(root_ + "/res/fonts/digits.fnt") << "info face=\"d\" size=10\n"
                                                     "common lineHeight=10 base=10 scaleW=20 scaleH=10 pages=1\n"
                                                     "page id=0 file=\"digits.png\"\n"
                                                     "chars count=2\n"
                                                     "char id=49 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 "
                                                     "xadvance=10 page=0\n"
                                                     "char id=50 x=10 y=0 width=10 height=10 xoffset=0 yoffset=0 "
                                                     "xadvance=10 page=0\n";
  auto l = LabelBMFont::create("12", "res/fonts/digits.fnt");
  l->setAnchorPoint({0, 0});
  l->setPosition(100, 100);
  scene_->addChild(l);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, 0u);  // no system-font fallback
  int red = 0, green = 0;
  for (int x = 95; x < 140; ++x)
    for (int y = 95; y < 150; ++y) {
      if (near(at(x, y), kRed)) ++red;
      if (near(at(x, y), kGreen)) ++green;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 50);
  // "1" left of "2".
  int redX = 0, greenX = 0;
  for (int x = 95; x < 140; ++x)
    for (int y = 95; y < 150; ++y) {
      if (near(at(x, y), kRed)) redX = std::max(redX, x);
      if (near(at(x, y), kGreen)) greenX = std::max(greenX, x);
    }
  EXPECT_LT(redX, greenX);
}

TEST_F(Frame, BitmapLabelWithoutItsFontFallsBackToTheSystemFont) {
  ASSERT_TRUE(fonts_->usable());
  auto l = LabelBMFont::create("123", "res/fonts/none.fnt");
  l->setPosition(320, 480);
  scene_->addChild(l);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, 1u);
  int lit = 0;
  for (int x = 290; x < 350; ++x)
    for (int y = 460; y < 500; ++y)
      if (at(x, y).r > 150) ++lit;
  EXPECT_GT(lit, 20);
}

// A text box far beyond any screen is cut to the largest texture, made once, and its top lines drawn.
TEST_F(Frame, AHugeTextBoxIsCutNotAllocated) {
  ASSERT_TRUE(fonts_->usable());
  auto l = Label::create("첫 줄", 30);
  l->setDimensions(50000, 50000);
  l->setAlignment(TextHAlign::Left, TextVAlign::Top);
  l->setAnchorPoint({0, 1});
  l->setPosition(0, 960);  // top-left corner of the screen
  scene_->addChild(l);
  r_->draw(*scene_);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().textRenders, 1u);
  int lit = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 920; y < 960; ++y)
      if (at(x, y).r > 150) ++lit;
  EXPECT_GT(lit, 20);
}

}  // namespace offscreen_test
