// Picture sizes, the texture cache, the search path and the real-font metrics.
#include <fstream>

#include "engine/font_metrics.h"
#include "render/picture_info.h"
#include "render/texture_cache.h"
#include "tests/render/render_fixture.h"

namespace resources_test {

using namespace engine;
using render_test::Rgb;

namespace {
class Resources : public render_test::OffscreenTest {};
}  // namespace

TEST_F(Resources, PictureSizesFromHeadersAndMissingFiles) {
  picture("res/a.png", 37, 12, [](int, int) { return Rgb{1, 2, 3}; });
  // A JPEG (its size sits in a start-of-frame marker after other segments).
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 21, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(IMG_SaveJPG(s, (root_ + "/res/b.jpg").c_str(), 80), 0);
  SDL_FreeSurface(s);
  {
    std::ofstream junk(root_ + "/res/junk.png");
    junk << "not a picture";
  }
  render::PictureInfo info(paths_);
  Size out;
  ASSERT_TRUE(info.pictureSize("res/a.png", out));
  EXPECT_EQ(out, Size(37, 12));
  ASSERT_TRUE(info.pictureSize("res/b.jpg", out));
  EXPECT_EQ(out, Size(50, 21));
  EXPECT_FALSE(info.pictureSize("res/junk.png", out));
  EXPECT_FALSE(info.pictureSize("res/none.png", out));
  // With the reader installed, a sprite takes its picture's size.
  engine::installTextureInfo(std::make_shared<render::PictureInfo>(paths_));
  EXPECT_EQ(Sprite::create("res/a.png")->getContentSize(), Size(37, 12));
  engine::installTextureInfo(nullptr);
}

// With a process-wide store installed (the test programs' many clients), a
// picture is decoded once for every texture cache made after it, and anew
// when its file's bytes change, even to a picture of the same size; a file
// that cannot be decoded is missing for each cache as without the store.
TEST_F(Resources, ASharedStoreDecodesEachFileOnceUntilItsBytesChange) {
  struct Uninstall {
    ~Uninstall() { render::DecodedPictures::install(nullptr); }
  } uninstall;
  auto store = std::make_shared<render::DecodedPictures>();
  render::DecodedPictures::install(store);
  picture("res/t.png", 6, 4, [](int, int) { return Rgb{200, 10, 10}; });
  { std::ofstream(root_ + "/res/junk.png") << "not a picture"; }
  // What a cache of each round draws at the picture's corner, and whether it finds the junk.
  auto drawn = [&] {
    render::TextureCache c(r_->sdlRenderer(), paths_);
    c.keepPixels(true);
    const render::Texture* t = c.get("res/t.png");
    EXPECT_EQ(c.get("res/junk.png"), nullptr);
    if (!t || !t->pixels) return Rgb{0, 0, 0};
    EXPECT_EQ(t->width, 6);
    EXPECT_EQ(t->height, 4);
    return pixel(t->pixels, 0, 0);
  };
  struct Round {
    const char* what;
    Rgb painted;  // {0,0,0}: the file left as it is
    size_t decodes;
  } rounds[] = {{"the first cache decodes", {0, 0, 0}, 2},
                {"a second cache takes the same pixels", {0, 0, 0}, 2},
                {"the file rewritten in another colour", {10, 200, 10}, 3},
                {"and taken again", {0, 0, 0}, 3}};
  Rgb expected{200, 10, 10};
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    if (r.painted.r || r.painted.g || r.painted.b) {
      picture("res/t.png", 6, 4, [&](int, int) { return r.painted; });
      expected = r.painted;
    }
    Rgb got = drawn();
    EXPECT_EQ(got.r, expected.r);
    EXPECT_EQ(got.g, expected.g);
    EXPECT_EQ(got.b, expected.b);
    EXPECT_EQ(store->decodes(), r.decodes);
  }
  // Without a store each cache decodes for itself.
  render::DecodedPictures::install(nullptr);
  picture("res/t.png", 6, 4, [](int, int) { return Rgb{10, 10, 200}; });
  Rgb own = drawn();
  EXPECT_EQ(own.b, 200);
  EXPECT_EQ(store->decodes(), 3u);
}

// The download folder comes first, so its file hides the packaged one.
TEST_F(Resources, SearchPathPrefersTheFirstFolder) {
  std::string second = render_test::makeTempDir("render2");
  std::filesystem::create_directories(second + "/res");
  { std::ofstream(second + "/res/x.png") << "b"; }
  { std::ofstream(second + "/res/only.png") << "b"; }
  std::filesystem::create_directories(root_ + "/res");
  { std::ofstream(root_ + "/res/x.png") << "a"; }
  render::ResourcePaths p({root_, second});
  EXPECT_EQ(p.find("res/x.png"), root_ + "/res/x.png");
  EXPECT_EQ(p.find("res/only.png"), second + "/res/only.png");
  EXPECT_EQ(p.find("res/none.png"), "");
  EXPECT_EQ(p.find(""), "");
  EXPECT_EQ(p.find("res"), "");  // a folder is not a picture
  std::filesystem::remove_all(second);
}

TEST_F(Resources, TextureCacheLoadsOnceRemembersMissingAndPurges) {
  picture("res/t.png", 8, 8, [](int, int) { return Rgb{9, 9, 9}; });
  render::TextureCache& c = r_->textures();
  const render::Texture* t = c.get("res/t.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 8);
  EXPECT_EQ(c.get("res/t.png"), t);
  EXPECT_EQ(c.loads(), 1u);
  EXPECT_EQ(c.get("res/missing.png"), nullptr);
  EXPECT_EQ(c.get("res/missing.png"), nullptr);
  EXPECT_EQ(c.loads(), 1u);  // a missing file is not looked for every frame
  EXPECT_EQ(c.size(), 2u);
  // After a purge a file that arrived meanwhile is found.
  picture("res/missing.png", 4, 4, [](int, int) { return Rgb{9, 9, 9}; });
  c.purge();
  EXPECT_EQ(c.size(), 0u);
  EXPECT_NE(c.get("res/missing.png"), nullptr);
}

TEST_F(Resources, RealFontMetricsMeasureWhatIsDrawn) {
  ASSERT_TRUE(fonts_->usable());
  render::TtfFontMetrics m(fonts_);
  EXPECT_EQ(m.lineWidth("", 25), 0);
  float one = m.lineWidth("가", 25), three = m.lineWidth("가나다", 25);
  EXPECT_GT(one, 10);
  EXPECT_NEAR(three, 3 * one, 3);
  EXPECT_GT(m.lineWidth("가", 50), 1.8f * one);
  EXPECT_GT(m.lineHeight(25), 25);
  EXPECT_GE(m.lineWidth("a\xff" "b", 25), 0);  // broken UTF-8 measures, not crashes
  // A label laid out with them wraps at its width.
  engine::installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts_));
  auto l = Label::create("가나다라마바사아자차카타파하", 25);
  l->setDimensions(3.5f * one, 0);
  EXPECT_EQ(l->lines().size(), 5u);
  EXPECT_EQ(l->getContentSize().height, 5 * m.lineHeight(25));
  engine::installFontMetrics(nullptr);
}

TEST(FontLibraryTest, AMissingFontFileFallsBackToTheEstimate) {
  auto fonts = std::make_shared<render::FontLibrary>("/nonexistent/font.ttf");
  EXPECT_FALSE(fonts->usable());
  render::TtfFontMetrics m(fonts);
  engine::EstimatedMetrics est;
  EXPECT_EQ(m.lineWidth("가나", 20), est.lineWidth("가나", 20));
  EXPECT_EQ(m.lineHeight(20), est.lineHeight(20));
}

}  // namespace resources_test
