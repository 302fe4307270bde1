/*
 * Checks how widget sizes, picture sizes and text areas affect each other. The picture cases run
 * against a fixed table of sizes installed as the engine's texture info, so the expected scales
 * and positions follow from those numbers and no image file is read. The text cases use no fixture
 * and compare sizes with each other or with the area they set, not with exact glyph widths.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/drawables.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace picture_test {

namespace {

// Picture sizes as the renderer's picture reader would give them.
struct FakePictures final : engine::TextureInfo {
  std::map<std::string, engine::Size> sizes{{"a.png", {100, 50}}, {"b.png", {40, 40}}, {"btn.png", {200, 80}}};
  // An unlisted name such as "none.png" returns false and leaves `out` untouched, which is how a
  // missing picture is simulated.
  bool pictureSize(const std::string& f, engine::Size& out) const override {
    auto it = sizes.find(f);
    if (it == sizes.end()) return false;
    out = it->second;
    return true;
  }
};

// The texture info is installed globally, so it is taken away after each case to keep these sizes
// out of other tests.
struct PictureTest : ::testing::Test {
  void SetUp() override { engine::installTextureInfo(std::make_shared<FakePictures>()); }
  void TearDown() override { engine::installTextureInfo(nullptr); }
};

}  // namespace

TEST_F(PictureTest, WidgetsWithoutASizeTakeThePicturesAndGivenSizesScaleIt) {
  auto img = ui::ImageView::create("a.png");
  EXPECT_EQ(img->getContentSize(), engine::Size(100, 50));
  img->loadTexture("b.png");
  EXPECT_EQ(img->getContentSize(), engine::Size(40, 40));
  // An explicit size ends the following of the picture: loading the 100x50 picture next leaves the
  // widget at 80x20.
  img->setContentSize({80, 20});
  img->loadTexture("a.png");
  EXPECT_EQ(img->getContentSize(), engine::Size(80, 20));
  auto* sprite = img->getPictureRenderer();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(100, 50));
  // The sprite keeps its own size and is scaled per axis to fill the widget: 80/100 = 0.8 and
  // 20/50 = 0.4, centred at (40, 10).
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.4f);
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(40, 10));
  // A nine-slice is stretched instead of scaled.
  img->setScale9Enabled(true);
  img->setCapInsets({10, 10, 2, 2});
  sprite = img->getPictureRenderer();
  EXPECT_STREQ(sprite->kind(), "Scale9Sprite");
  EXPECT_EQ(sprite->getContentSize(), engine::Size(80, 20));
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 1);
  // A missing picture keeps the widget's size (drawn as a placeholder).
  auto missing = ui::ImageView::create("none.png");
  missing->setContentSize({30, 30});
  EXPECT_EQ(missing->getPictureRenderer()->getContentSize(), engine::Size(30, 30));
}

TEST_F(PictureTest, ButtonKeepsTheNormalPicturesSizeWhilePressed) {
  auto b = ui::Button::create("btn.png", "b.png");
  EXPECT_EQ(b->getContentSize(), engine::Size(200, 80));
  b->setTitleText("확 인");
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(100, 40));
  b->setPressedActionEnabled(true);
  engine::Touch t;
  t.location = b->convertToWorldSpace({100, 40});
  b->onTouch(engine::TouchPhase::Began, t);
  // The pressed picture is 40x40, so a button that followed the shown picture would shrink from
  // 200x80 here.
  EXPECT_EQ(b->getShownTexture(), "b.png");
  EXPECT_EQ(b->getContentSize(), engine::Size(200, 80));
  b->onTouch(engine::TouchPhase::Ended, t);
  EXPECT_EQ(b->getShownTexture(), "btn.png");
}

TEST(TextArea, AGivenSizeWrapsTheTextAndNoSizeFollowsIt) {
  auto t = ui::Text::create("가나다라마바사", "", 20);
  float natural = t->getContentSize().width;
  // The text must be wider than 100 unwrapped, or the wrapping checks below would prove nothing.
  EXPECT_GT(natural, 100);
  t->setTextAreaSize({100, 80});
  EXPECT_EQ(t->getContentSize(), engine::Size(100, 80));
  EXPECT_GT(t->getLabel()->lines().size(), 1u);
  t->setString("가");
  EXPECT_EQ(t->getContentSize(), engine::Size(100, 80));
  // A width alone: the text wraps and the height follows it.
  auto column = ui::Text::create("가나다라마바사", "", 20);
  column->setTextAreaSize({100, 0});
  float h2 = column->getContentSize().height;
  EXPECT_FLOAT_EQ(column->getContentSize().width, 100);
  EXPECT_GT(column->getLabel()->lines().size(), 1u);
  column->setString("가");
  EXPECT_LT(column->getContentSize().height, h2);
  // The clone must carry over the fixed width with the free height, not just the text.
  EXPECT_FLOAT_EQ(column->clone()->getContentSize().height, column->getContentSize().height);
  auto free = ui::Text::create("가", "", 20);
  float one = free->getContentSize().width;
  free->setString("가나");
  EXPECT_FLOAT_EQ(free->getContentSize().width, 2 * one);
}

}  // namespace picture_test
