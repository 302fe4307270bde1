// The art import tool on small pictures of its own: each transform checked on
// real pixels, and a whole run over a fixture package folder (placeholders,
// stale files, credits).
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sprite_frames.h"
#include "tools/art_import/art_import.h"
#include "tools/art_import/image.h"

namespace import_tool_test {

namespace fs = std::filesystem;
using art::Image;

namespace {

// Fills a picture with one colour, four bytes to a pixel in the order red, green, blue, alpha.
// With flat pictures an expected pixel can be named from its position alone.
Image solid(int w, int h, art::Rgba c) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return img;
}

// Overwrites a rectangle, alpha included, without blending. Nothing is clipped here, so the
// rectangle has to lie inside the picture.
void paint(Image& img, int x0, int y0, int w, int h, art::Rgba c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

// Reads a pixel back in the channel order that solid() and paint() write.
art::Rgba px(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// One row with the transform; the ops are parsed as the mapping would.
Image transformed(const std::string& transform, std::vector<Image> sources, std::string* plist = nullptr,
            const std::string& target = "res/x.png") {
  art::Row row;
  // The target matters for sheets, whose description names the picture by its file name:
  // res/effects/p102.png gives p102.png.
  row.target = target;
  std::string why;
  // EXPECT and not ASSERT, here and below, because a failing ASSERT returns without a value and
  // this function has to return an Image.
  EXPECT_TRUE(art::parseTransform(transform, row.ops, why)) << transform << ": " << why;
  Image out;
  std::string sheet;
  // The sources are moved in and must not be used after this call. The font is for the operations
  // that write text, such as label and badge.
  EXPECT_TRUE(art::applyOps(row, std::move(sources), out, sheet, why, "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"))
      << why;
  if (plist) *plist = sheet;
  return out;
}

constexpr art::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
// Transparent black. near() compares the colour channels as well, so a transparent pixel of
// another colour does not match it.
constexpr art::Rgba kClear{0, 0, 0, 0};

// Compares the four channels one by one, with the tolerance included. Scaling blends neighbouring
// pixels, so the default allows a difference of 6; checks close to a colour border pass more, and
// checks on plain areas less.
bool near(art::Rgba a, art::Rgba b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

}  // namespace

// Sizes, places, insets and the order of operations are judged from the text alone, with no
// picture at hand. In "nine 10,10,10,10 20x64" the insets take 10 + 10 of the 20 pixels across and
// leave no middle to stretch.
TEST(ArtTransforms, TransformTextsAreCheckedBeforeAnythingIsRead) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"fit 128x128", true},
      {"mirror; fit 160x160; hue 30", true},
      {"cover 640x370 0.5,0.2; jpeg 85", true},
      {"nine 10,10,10,10 180x64 1.5", true},
      {"compose9 14,14,14,14 36x36", true},
      {"sheet 25 110x110 spin pulse hue=200; frames _%03d.png 1", true},
      {"rim 255,0,0,4; badge 12", true},
      {"nine 10,10,10,10 200x70; label 무료 룰렛", true},
      {"label", false},  // no words
      {"fit 0x10", false},              // a size of 0
      {"fit 128", false},               // no height
      {"cover 10x10 2,0", false},       // a place outside 0..1
      {"nine 10,10,10,10 20x64", false},  // insets as wide as the picture
      {"compose9 14,14,14 36x36", false},
      {"copy; mirror", false},  // copy stands alone
      {"frames p_%d.png 1", false},  // frames without a sheet
      {"jpeg 0", false},
      {"sparkle", false},
      {"fit 10x10;", false},  // an empty operation
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier text cannot pass as this one's.
    std::vector<art::Op> ops;
    std::string why;
    EXPECT_EQ(art::parseTransform(c.text, ops, why), c.ok) << c.text << ": " << why;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
}

TEST(ArtTransforms, FitCoverCropAndMirrorGiveTheAskedSizeAndPlace) {
  // 40x20: left half red, right half blue.
  Image src = solid(40, 20, kRed);
  paint(src, 20, 0, 20, 20, kBlue);

  // The scale is 30 / 40 = 0.75, so the picture becomes 30x15 with a clear band of about 7 pixels
  // above and below. y = 2 is in the band and y = 15 in the picture.
  Image f = transformed("fit 30x30", {src});
  ASSERT_EQ(f.w, 30);
  ASSERT_EQ(f.h, 30);
  EXPECT_TRUE(near(px(f, 15, 2), kClear)) << "the band above the picture is transparent";
  EXPECT_TRUE(near(px(f, 3, 15), kRed));
  EXPECT_TRUE(near(px(f, 26, 15), kBlue));

  // The largest square that fits a 40x20 source is 20x20. Centred, it spans x = 10 to 30, ten red
  // and ten blue columns, and is then halved. Scaling blends around the colour border, hence the
  // tolerance of 40.
  Image c = transformed("cover 10x10", {src});
  ASSERT_EQ(c.w, 10);
  ASSERT_EQ(c.h, 10);
  EXPECT_TRUE(near(px(c, 1, 5), kRed, 40));   // the middle 20x20 of the source
  EXPECT_TRUE(near(px(c, 8, 5), kBlue, 40));
  // A place of 0 moves the 20x20 window to x = 0 to 20, which is entirely in the red half.
  Image left = transformed("cover 10x10 0,0.5", {src});
  EXPECT_TRUE(near(px(left, 8, 5), kRed, 10)) << "placed at the left end: only red";

  // Columns 18 to 21 of the source: two red ones, then two blue ones.
  Image cut = transformed("crop 18,0,4,20", {src});
  ASSERT_EQ(cut.w, 4);
  EXPECT_TRUE(near(px(cut, 0, 0), kRed));
  EXPECT_TRUE(near(px(cut, 3, 0), kBlue));

  Image m = transformed("mirror", {src});
  // This pixel comes from (39, 0) of the source, in the blue half.
  EXPECT_TRUE(near(px(m, 0, 0), kBlue));
  EXPECT_TRUE(near(px(m, 39, 19), kRed));

  // size sets both sides and does not keep the proportions, unlike fit and cover.
  Image s = transformed("size 80x5", {src});
  EXPECT_EQ(s.w, 80);
  EXPECT_EQ(s.h, 5);

  // Trim drops the transparent margin.
  Image margin = solid(20, 20, kClear);
  paint(margin, 5, 8, 6, 3, kGreen);
  // The green box is the one area that is not transparent, so its 6x3 pixels are what is left.
  Image t = transformed("trim", {margin});
  EXPECT_EQ(t.w, 6);
  EXPECT_EQ(t.h, 3);
}

TEST(ArtTransforms, NineSlicesKeepTheirCornersAndInsets) {
  // A 12x12 source: 4-pixel red corners, green edges, a blue middle.
  Image src = solid(12, 12, kGreen);
  paint(src, 4, 4, 4, 4, kBlue);
  // 0 and 8 are where the corners start on a side of 4 + 4 + 4 pixels.
  for (int x : {0, 8})
    for (int y : {0, 8}) paint(src, x, y, 4, 4, kRed);
  // The corners keep their 4x4 pixels, and the middle is stretched from 4x4 to 40 - 8 = 32 by 20 -
  // 8 = 12.
  Image n = transformed("nine 4,4,4,4 40x20", {src});
  ASSERT_EQ(n.w, 40);
  ASSERT_EQ(n.h, 20);
  // (3, 3) and (36, 16) are the innermost pixels of two opposite corners; the others lie near the
  // outer ends.
  for (auto [x, y] : {std::pair{1, 1}, {38, 1}, {1, 18}, {38, 18}, {3, 3}, {36, 16}})
    EXPECT_TRUE(near(px(n, x, y), kRed, 20)) << "corner pixel " << x << "," << y;
  EXPECT_TRUE(near(px(n, 20, 1), kGreen, 20)) << "top edge stretched";
  EXPECT_TRUE(near(px(n, 1, 10), kGreen, 20)) << "left edge stretched";
  EXPECT_TRUE(near(px(n, 20, 10), kBlue, 20)) << "middle stretched";

  // Nine separate pieces composed to the insets a layout gives (14 | 8 | 14).
  std::vector<Image> pieces;
  // The pieces go row by row from the top left: index 4 is the middle, and index 8 the
  // bottom-right corner, white so that a mix-up with another corner would show.
  const art::Rgba colours[9] = {kRed, kGreen, kRed, kGreen, kBlue, kGreen, kRed, kGreen, kWhite};
  // No piece has the size it ends up with, so compose9 has to scale them: the corners from 20x20
  // to 14x14, and the middle from 50x50 to 36 - 28 = 8 pixels a side.
  for (int i = 0; i < 9; ++i) pieces.push_back(solid(i == 4 ? 50 : 20, i == 4 ? 50 : 20, colours[i]));
  Image c = transformed("compose9 14,14,14,14 36x36", pieces);
  ASSERT_EQ(c.w, 36);
  ASSERT_EQ(c.h, 36);
  // Positions 13 and 14, like 21 and 22, lie on either side of a seam. The default tolerance of 6
  // leaves no room for colours that blend across it.
  EXPECT_TRUE(near(px(c, 13, 13), kRed)) << "the top-left corner reaches the inset";
  EXPECT_TRUE(near(px(c, 14, 5), kGreen)) << "the top edge starts right after it";
  EXPECT_TRUE(near(px(c, 14, 14), kBlue)) << "the middle starts at the insets";
  EXPECT_TRUE(near(px(c, 21, 21), kBlue));
  EXPECT_TRUE(near(px(c, 22, 22), kWhite)) << "the bottom-right corner is its own piece";
}

TEST(ArtTransforms, HueTintBrightnessRimAndBadgeChangeThePixelsTheyShould) {
  Image red = solid(16, 16, kRed);
  // The checks compare the channels with one another instead of naming a colour, so they hold for
  // more than one way of computing the turn.
  Image turned = transformed("hue 120", {red});
  art::Rgba t = px(turned, 8, 8);
  EXPECT_GT(t.g, t.r) << "a third of a turn takes red towards green";
  EXPECT_GT(t.g, t.b);
  EXPECT_EQ(t.a, 255);
  Image back = transformed("hue 360", {red});
  EXPECT_TRUE(near(px(back, 8, 8), kRed, 3)) << "a full turn changes nothing";

  Image grey = solid(16, 16, {128, 128, 128, 255});
  art::Rgba g = px(transformed("hue 90", {grey}), 4, 4);
  EXPECT_TRUE(near(g, {128, 128, 128, 255}, 2)) << "grey has no hue to turn";
  // Brightness multiplies the colour channels, 128 x 0.5 = 64, and leaves alpha at 255.
  art::Rgba d = px(transformed("bright 0.5", {grey}), 4, 4);
  EXPECT_TRUE(near(d, {64, 64, 64, 255}, 1));
  art::Rgba warm = px(transformed("tint 255,0,0,1", {grey}), 4, 4);
  EXPECT_GT(warm.r, warm.g + 60);

  // The base is transparent, so whatever is opaque afterwards was drawn by the rim. A width of 4
  // covers columns 0 to 3, which puts x = 2 inside it and x = 10 well outside.
  Image rimmed = transformed("rim 0,153,255,4", {solid(20, 20, kClear)});
  EXPECT_EQ(px(rimmed, 0, 10).a, 255) << "the rim runs along the edge";
  EXPECT_TRUE(near(px(rimmed, 2, 10), {0, 153, 255, 255}, 1));
  EXPECT_EQ(px(rimmed, 10, 10).a, 0) << "and leaves the middle alone";

  Image badged = transformed("badge 15", {solid(96, 96, kBlue)});
  int changedBottomRight = 0, changedTopLeft = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x)
      if (!near(px(badged, x, y), kBlue, 2)) {
        // Changed pixels outside both areas are counted in neither, so a number that reaches a
        // little past the top-left quarter does no harm.
        if (x >= 56 && y >= 56) ++changedBottomRight;
        if (x < 48 && y < 48) ++changedTopLeft;
      }
  EXPECT_GT(changedTopLeft, 200) << "the number is drawn in the top-left corner";
  EXPECT_EQ(changedBottomRight, 0) << "clear of the count the client writes in the bottom-right one";
}

// A button's or a banner's words are written across its middle, inside a margin on either
// side; a long text is written smaller to fit the width, a short one keeps its size.
TEST(ArtTransforms, ALabelIsWrittenAcrossThePicturesMiddle) {
  struct Case {
    const char* what;
    std::string transform;
    int w, h;
  } cases[] = {
      {"a button's words", "label 무료 룰렛", 200, 70},
      {"a banner's title", "label 행운의 룰렛", 540, 140},
      {"a long text on a small button", "label 이벤트 보상 받기", 120, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image labelled = transformed(c.transform, {solid(c.w, c.h, kBlue)});
    ASSERT_EQ(labelled.w, c.w);
    // The box starts inside out, so the first changed pixel sets all four sides. If nothing was
    // drawn, maxX stays at -1 and the ASSERT below stops the case.
    int minX = c.w, maxX = -1, minY = c.h, maxY = -1;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (!near(px(labelled, x, y), kBlue, 2)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "the words are drawn";
    // A twelfth of the width, so 16 for 200, 45 for 540 and 10 for 120; the minimum of 4 applies
    // to pictures narrower than 48.
    const int margin = std::max(4, c.w / 12);
    // There is one pixel of slack on the left: on a picture 200 wide the words may run from 15 to
    // 184.
    EXPECT_GE(minX, margin - 1);
    EXPECT_LE(maxX, c.w - margin);
    EXPECT_NEAR((minX + maxX) / 2.0, c.w / 2.0, 3) << "centred across";
    // The height gets more room, an eighth of it, because letters do not fill their line evenly
    // above and below.
    EXPECT_NEAR((minY + maxY) / 2.0, c.h / 2.0, c.h / 8.0) << "and in the middle of the height";
  }
}

TEST(ArtTransforms, SheetsLayTheirFramesInARowWithTheirDescription) {
  std::string plist;
  // Three frames are made from two sources. The 1 at the end is the first frame number, so the
  // names run from p102_1.png to p102_3.png, and the third frame starts at x = 2 x 8 = 16.
  Image sheet = transformed("sheet 3 8x8; frames p102_%d.png 1", {solid(8, 8, kRed), solid(8, 8, kGreen)}, &plist,
                      "res/effects/p102.png");
  ASSERT_EQ(sheet.w, 24);
  ASSERT_EQ(sheet.h, 8);
  EXPECT_TRUE(near(px(sheet, 4, 4), kRed));
  EXPECT_TRUE(near(px(sheet, 12, 4), kGreen));
  EXPECT_TRUE(near(px(sheet, 20, 4), kRed)) << "frames take the sources in turn";
  EXPECT_NE(plist.find("<key>p102_1.png</key>"), std::string::npos);
  EXPECT_NE(plist.find("<string>{{16,0},{8,8}}</string>"), std::string::npos) << plist;
  EXPECT_NE(plist.find("<string>p102.png</string>"), std::string::npos);
  EXPECT_EQ(plist.find("p102_4.png"), std::string::npos);

  // The engine's sheet reader takes the description as the game's animations ask for it.
  engine::SpriteFrameCache cache([&](const std::string&) { return std::optional<std::string>(plist); });
  // The loader handed to the cache returns the description for whatever path is asked, so no file
  // has to exist.
  ASSERT_TRUE(cache.addSpriteFramesWithFile("res/effects/p102.plist"));
  EXPECT_EQ(cache.frameCount(), 3u);
  const engine::SpriteFrame* third = cache.getSpriteFrame("p102_3.png");
  ASSERT_NE(third, nullptr);
  // The description names p102.png without a folder; the reader has to join it with the folder of
  // the .plist.
  EXPECT_EQ(third->texture, "res/effects/p102.png");
  EXPECT_EQ(third->rect.x, 16);
  EXPECT_EQ(third->rect.width, 8);
}

namespace {

// A temporary folder for each test, with root as the file system the packages are installed in and
// status as the package database. A run writes its output below the same folder, so TearDown
// removes everything at once.
class ArtImportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ab_art_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so tmpl has to be writable, and dir_ is
    // taken from it afterwards.
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir_ = tmpl;
    fs::create_directories(dir_ + "/root/usr/share/pkg");
    Image src = solid(40, 20, kRed);
    paint(src, 20, 0, 20, 20, kBlue);
    std::string why;
    ASSERT_TRUE(art::savePng(src, dir_ + "/root/usr/share/pkg/a.png", why)) << why;
    // Not a real sound: the test copies this file and compares its text, so no decoder must come
    // near it.
    std::ofstream(dir_ + "/root/usr/share/pkg/s.ogg") << "OggS sound bytes";
    // pkg-gone is still in the database, with a version, but its status is that of a removed
    // package whose configuration files remain. The run therefore has to read the Status line and
    // not just look for the name.
    std::ofstream(dir_ + "/status") << "Package: pkg-a\nStatus: install ok installed\nVersion: 1.2-3\n\n"
                                       "Package: pkg-gone\nStatus: deinstall ok config-files\nVersion: 9\n";
  }
  void TearDown() override {
    // With an error_code remove_all reports a failure instead of throwing, so a cleanup that goes
    // wrong does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A file that cannot be opened gives an empty text, so the checks on its content fail instead of
  // this helper.
  std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_;
};

}  // namespace

TEST_F(ArtImportRun, MissingSourcesBecomePlaceholdersAndTheCreditsNameEveryFile) {
  // Tabs part the fields: target, package, source, transform and an optional note. Three of the
  // five rows can be written. 101 lacks its source file, while 102 names a file that does exist,
  // so the state of its package alone makes it a placeholder.
  const std::string mapping =
      "@package\tpkg-a\tGPL-2+\t/usr/share/common-licenses/GPL-2\tThe A team\n"
      "@package\tpkg-gone\tCC-BY-SA-3.0+\thttps://creativecommons.org/licenses/by-sa/3.0/\tThe B team\n"
      "res/hero/hero_001.png\tpkg-a\tusr/share/pkg/a.png\tmirror; fit 16x16\n"
      "res/map/map_001.jpg\tpkg-a\tusr/share/pkg/a.png\tcover 20x10; jpeg 80\tstand-in: a test stand-in\n"
      "res/sound/bg2.ogg\tpkg-a\tusr/share/pkg/s.ogg\tcopy\n"
      "res/monster/101.png\tpkg-a\tusr/share/pkg/missing.png\tfit 8x8\n"
      "res/monster/102.png\tpkg-gone\tusr/share/pkg/a.png\tfit 8x8\n";
  std::vector<std::string> errors;
  art::Mapping m = art::parseMapping(mapping, errors);
  // errors[0] is evaluated when the check fails, and in that case the list has an entry.
  ASSERT_TRUE(errors.empty()) << errors[0];
  // A stale picture of a row whose source has gone must not survive the run.
  fs::create_directories(dir_ + "/out/res/monster");
  std::ofstream(dir_ + "/out/res/monster/101.png") << "old";
  art::Options o;
  o.root = dir_ + "/root";
  o.out = dir_ + "/out";
  o.dpkgStatus = dir_ + "/status";
  // Three jobs share five rows, yet the placeholders are checked by index below, so their order
  // must be that of the mapping and not the order in which jobs finish.
  o.jobs = 3;
  art::Result r = art::runImport(m, o);
  EXPECT_EQ(r.written, 3);
  EXPECT_TRUE(r.errors.empty());
  // ASSERT and not EXPECT, because the next lines read entries 0 and 1.
  ASSERT_EQ(r.placeholders.size(), 2u);
  EXPECT_NE(r.placeholders[0].find("missing source usr/share/pkg/missing.png"), std::string::npos) << r.placeholders[0];
  EXPECT_NE(r.placeholders[1].find("package pkg-gone is not installed"), std::string::npos) << r.placeholders[1];
  EXPECT_FALSE(fs::exists(dir_ + "/out/res/monster/101.png"));

  Image hero, map;
  std::string why;
  ASSERT_TRUE(art::loadImage(dir_ + "/out/res/hero/hero_001.png", hero, why)) << why;
  EXPECT_EQ(hero.w, 16);
  // The 40x20 source becomes 16x8 in the middle of 16x16, rows 4 to 11, so y = 8 is inside the
  // picture and not in a clear band.
  EXPECT_TRUE(near(px(hero, 2, 8), kBlue)) << "mirrored: blue on the left";
  ASSERT_TRUE(art::loadImage(dir_ + "/out/res/map/map_001.jpg", map, why)) << why;
  // 20x10 has the proportions of the source, so cover has nothing to cut away here.
  EXPECT_EQ(map.w, 20);
  EXPECT_EQ(map.h, 10);
  EXPECT_EQ(read(dir_ + "/out/res/sound/bg2.ogg"), "OggS sound bytes");

  std::string credits = read(dir_ + "/out/credits.txt");
  // The first needle is a whole entry and so fixes the order of its lines. Its version, 1.2-3, is
  // not in the mapping; it comes from the package database.
  for (const char* needle :
       {"res/hero/hero_001.png\n  from: pkg-a 1.2-3, usr/share/pkg/a.png\n  authors: The A team\n  licence: GPL-2+\n"
        "  change: mirrored, scaled to fit 16x16\n",
        "- stand-in: a test stand-in: res/map/map_001.jpg", "- res/monster/101.png: missing source",
        "pkg-gone (not installed)", "/usr/share/common-licenses/GPL-2", "change: unchanged copy"})
    EXPECT_NE(credits.find(needle), std::string::npos) << needle << "\n---\n" << credits;

  // The same summary as data, for the game's own credits page.
  nlohmann::json summary = nlohmann::json::parse(read(dir_ + "/out/credits.json"));
  ASSERT_TRUE(summary["packages"].is_array());
  bool sawA = false;
  // Looked up by name, so the packages may come in another order. sawA catches a list without
  // pkg-a, where the loop would check nothing.
  for (const auto& p : summary["packages"])
    if (p["name"] == "pkg-a") {
      sawA = true;
      EXPECT_EQ(p["version"], "1.2-3");
      EXPECT_EQ(p["licence"], "GPL-2+");
      EXPECT_EQ(p["authors"], "The A team");
      EXPECT_GT(p["files"].get<int>(), 0);
    }
  EXPECT_TRUE(sawA);
  EXPECT_EQ(summary["standins"], 1);
  EXPECT_GE(summary["placeholders"].get<int>(), 1);
}

TEST(ArtMappingFile, BadRowsAreRefusedWithTheirLine) {
  // says is a piece of the expected message, enough to tell that the row was refused for the
  // intended reason and not for another.
  struct Case {
    const char* row;
    const char* says;
  } cases[] = {
      {"res/a.png\tpkg\tx/a.png", "optional NOTE"},
      {"res/a.png\tnopkg\tx/a.png\tfit 8x8", "no @package line"},
      {"ui/a.png\tpkg\tx/a.png\tfit 8x8", "not a resource path"},
      {"res/../a.png\tpkg\tx/a.png\tfit 8x8", "not a resource path"},
      {"res/a.png\tpkg\t/etc/passwd\tfit 8x8", "not a plain relative path"},
      {"res/a.jpg\tpkg\tx/a.png\tfit 8x8", "written as .png"},
      {"res/a.png\tpkg\tx/a.png\tfit 8x8; jpeg 80", "written as .jpg"},
      {"res/a.ogg\tpkg\tx/a.wav\tcopy", "source's extension"},
      {"res/a.png\tpkg\tx/a.png|x/b.png\tcompose9 2,2,2,2 8x8", "nine sources"},
      {"res/a.png\tpkg\tx/a.png\tover 1 0,0,4,4", "does not have"},
      {"res/a.png\tpkg\tx/a.png\tglow", "unknown operation"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    art::parseMapping(std::string("@package\tpkg\tL\tT\tA\n\n") + c.row + "\n", errors);
    // Exactly one error, so neither the valid package line nor the blank line may raise one of its
    // own.
    ASSERT_EQ(errors.size(), 1u) << c.row;
    // rfind from position 0 matches at the start or not at all, which makes this a test of the
    // prefix.
    EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
  std::vector<std::string> errors;
  // The two rows take different sources but share a target, so both would write the same output
  // file.
  art::parseMapping("@package\tpkg\tL\tT\tA\nres/a.png\tpkg\tx/a.png\tfit 8x8\nres/a.png\tpkg\tx/b.png\tfit 8x8\n",
                    errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("named twice"), std::string::npos);
}

}  // namespace import_tool_test
