// What a frame leaves out and keeps: ops outside the window or their clip,
// ops under a later opaque picture, and the copies kept of pictures drawn
// scaled, turned or as nine slices in frame after frame. Whatever it leaves
// out or keeps, the picture is the one drawing everything directly gives.
#include <cstring>
#include <vector>

#include "engine/actions_basic.h"
#include "engine/director.h"
#include "util/clock.h"
#include "tests/render/render_fixture.h"

namespace frame_work_test {

using namespace engine;
using render_test::near;
using render_test::Rgb;

namespace {

class FrameWork : public render_test::OffscreenTest {
 protected:
  std::vector<Uint32> grab() {
    SDL_Surface* s = r_->surface();
    std::vector<Uint32> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&out[static_cast<size_t>(y * s->w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                  static_cast<size_t>(s->w) * 4);
    return out;
  }
  // Pixels that differ by more than a rounding step in some channel.
  static size_t differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
      for (int shift : {0, 8, 16}) {
        int x = static_cast<int>((a[i] >> shift) & 0xFF), y = static_cast<int>((b[i] >> shift) & 0xFF);
        if (std::abs(x - y) > 3) {
          ++n;
          break;
        }
      }
    return n;
  }
  std::string quarters() {
    return picture("res/quarters.png", 40, 40, [](int x, int y) {
      return x < 20 ? (y < 20 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}) : (y < 20 ? Rgb{0, 0, 255} : Rgb{255, 255, 0});
    });
  }
};

}  // namespace

TEST_F(FrameWork, KeptCopiesDrawWhatTheDirectDrawDrew) {
  std::string pic = quarters();
  std::string frame = picture("res/frame.png", 30, 30, [](int x, int y) {
    return x < 10 || x >= 20 || y < 10 || y >= 20 ? Rgb{200, 0, 0} : Rgb{0, 0, 200};
  });
  scene_->addChild(LayerColor::create({40, 40, 40}, 255, {640, 960}));
  auto scaled = Sprite::create(pic);
  scaled->setScale(2.5f);
  scaled->setPosition(120.3f, 800.6f);
  auto turned = Sprite::create(pic);
  turned->setRotation(30);
  turned->setScale(1.7f);
  turned->setPosition(400, 780);
  auto flipped = Sprite::create(pic);
  flipped->setFlippedX(true);
  flipped->setPosition(560, 780);
  auto panel = Scale9Sprite::create(frame, Rect(10, 10, 10, 10));
  panel->setContentSize({300, 120});
  panel->setPosition(320, 400);
  auto faded = Sprite::create(pic);
  faded->setScale(1.5f);
  faded->setOpacity(120);
  faded->setColor({255, 128, 128});
  faded->setPosition(320, 150);
  for (auto& n : std::vector<Node::Ptr>{scaled, turned, flipped, panel, faded}) scene_->addChild(n);

  r_->draw(*scene_);
  auto direct = grab();
  EXPECT_EQ(r_->stats().copiesMade, 0u);  // nothing has repeated yet
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().copiesMade, 5u);
  EXPECT_EQ(r_->stats().fromCopies, 5u);
  auto kept = grab();
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().copiesMade, 5u);  // made once
  EXPECT_EQ(r_->keptCopies(), 5u);
  // The same picture (a few pixels of rounding at most, along the edges of the turned one).
  EXPECT_LT(differing(direct, kept), 20u);
  EXPECT_TRUE(near(at(110, 790), Rgb{0, 255, 0})) << at(110, 790);    // the scaled one's lower left
  EXPECT_TRUE(near(at(575, 790), Rgb{255, 0, 0})) << at(575, 790);    // flipped: red on the right
  EXPECT_TRUE(near(at(200, 400), Rgb{0, 0, 200})) << at(200, 400);    // the panel's middle stretches
  EXPECT_TRUE(near(at(173, 400), Rgb{200, 0, 0})) << at(173, 400);    // its caps keep 10 points
  Rgb blend = at(300, 165);  // red tinted and faded over the grey
  EXPECT_NEAR(blend.r, (255 * 120 + 40 * 135) / 255, 4);
  EXPECT_NEAR(blend.g, 40 * 135 / 255, 4);

  r_->purge();
  EXPECT_EQ(r_->keptCopies(), 0u);
  EXPECT_EQ(r_->keptCopyBytes(), 0u);
}

// A picture turned by another angle in every frame never repeats: it is drawn
// directly and no copy is made of it.
TEST_F(FrameWork, WhatDoesNotRepeatIsNotKept) {
  util::ManualClock clock;
  Director d(clock);
  d.runWithScene(scene_);
  d.tick();
  auto spin = Sprite::create(quarters());
  spin->setPosition(320, 480);
  spin->runAction(RepeatForever::create(RotateBy::create(0.9, 360)));
  scene_->addChild(spin);
  for (int i = 0; i < 30; ++i) {
    clock.advanceBy(1.0 / 60);
    d.tick();
    r_->draw(*scene_);
  }
  EXPECT_EQ(r_->stats().copiesMade, 0u);
  EXPECT_GE(r_->stats().rotated, 29u);
}

TEST_F(FrameWork, OutsideAndCoveredOpsAreLeftOut) {
  std::string pic = quarters();
  auto off = Sprite::create(pic);
  off->setPosition(-100, 480);  // left of the window
  scene_->addChild(off);
  auto clip = ClippingRect::create({200, 200});
  clip->setPosition(400, 100);
  auto scrolled = Sprite::create(pic);
  scrolled->setPosition(100, 400);  // above the clip's window
  clip->addChild(scrolled);
  auto shown = Sprite::create(pic);
  shown->setPosition(100, 100);
  clip->addChild(shown);
  scene_->addChild(clip);
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().outside, 2u);
  EXPECT_EQ(r_->stats().drawCalls, 1u);
  EXPECT_TRUE(near(at(490, 190), Rgb{0, 255, 0})) << at(490, 190);

  // An opaque panel over half the window hides what is wholly under it; what
  // sticks out of it, and what comes after it, are drawn.
  auto under = Sprite::create(pic);
  under->setPosition(100, 700);
  scene_->addChild(under);
  auto halfOut = Sprite::create(pic);
  halfOut->setPosition(320, 490);  // across the panel's lower edge at 480
  scene_->addChild(halfOut);
  auto panel = LayerColor::create({0, 0, 90}, 255, {640, 480});
  panel->setPosition(0, 480);
  scene_->addChild(panel);
  auto over = Sprite::create(pic);
  over->setPosition(500, 700);
  scene_->addChild(over);
  size_t covered = r_->stats().covered;
  r_->draw(*scene_);
  EXPECT_EQ(r_->stats().covered - covered, 1u);  // the one wholly under the panel
  EXPECT_TRUE(near(at(100, 700), Rgb{0, 0, 90})) << at(100, 700);
  EXPECT_TRUE(near(at(310, 475), Rgb{0, 255, 0})) << at(310, 475);  // the part below the panel
  EXPECT_TRUE(near(at(310, 485), Rgb{0, 0, 90})) << at(310, 485);
  EXPECT_TRUE(near(at(490, 710), Rgb{255, 0, 0})) << at(490, 710);

  // A whole-window opaque picture leaves out everything before it, the clear too.
  auto wall = LayerColor::create({10, 90, 10}, 255, {640, 960});
  scene_->addChild(wall);
  covered = r_->stats().covered;
  r_->draw(*scene_);
  EXPECT_GE(r_->stats().covered - covered, 5u);
  EXPECT_TRUE(near(at(310, 475), Rgb{10, 90, 10}));
  EXPECT_TRUE(near(at(5, 5), Rgb{10, 90, 10}));
}

// A kept copy of a text goes with the text: a label that changes while it is
// drawn turned shows its new text, as a first draw of it would.
TEST_F(FrameWork, AChangedTextIsNotDrawnFromTheOldCopy) {
  ASSERT_TRUE(fonts_->usable()) << "the Korean system font is needed";
  auto label = Label::create("가가가", 40);
  label->setRotation(15);
  label->setPosition(320, 480);
  scene_->addChild(label);
  r_->draw(*scene_);
  r_->draw(*scene_);
  ASSERT_EQ(r_->stats().copiesMade, 1u);
  label->setString("나나");
  r_->draw(*scene_);
  auto changed = grab();

  std::string err;
  auto fresh = render::SdlRenderer::offscreen(640, 960, paths_, fonts_, &err);
  ASSERT_TRUE(fresh) << err;
  fresh->draw(*scene_);
  SDL_Surface* s = fresh->surface();
  std::vector<Uint32> first(changed.size());
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&first[static_cast<size_t>(y * s->w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  EXPECT_EQ(differing(changed, first), 0u);
}

}  // namespace frame_work_test
