// Resource caches: the plist subset, sprite sheets, frame animation, bitmap
// fonts and clearing them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/actions_basic.h"
#include "engine/bitmap_font.h"
#include "engine/plist.h"
#include "engine/resource_reader.h"
#include "engine/sprite_frames.h"
#include "tests/engine/stage.h"

namespace resources_test {

using namespace engine;
using engine_test::Stage;

namespace {

const std::string kDataDir = std::string(AB_TEST_DIR) + "/engine/data";
const char* kSheet = "effects/new.plist";
const char* kFont = "fonts/digits.fnt";

// A missing frame gives a rectangle of -1s instead of a null access, so a comparison with a real
// rectangle fails and the test goes on to its next check. Two missing frames would compare equal,
// so compare against a known rectangle.
Rect frameRect(const SpriteFrameCache& c, const std::string& name) {
  const SpriteFrame* f = c.getSpriteFrame(name);
  return f ? f->rect : Rect{-1, -1, -1, -1};
}

// Exact comparison fits here because the rectangles under test are whole numbers taken over as
// written, with no arithmetic that could round.
bool sameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

}  // namespace

// --- plist subset ---

TEST(Plist, ReadsTheSubset) {
  // The text element writes one character in two ways, since hexadecimal AC00 is decimal 44032.
  // The array mixes padded numbers with empty elements in their short form, such as <dict/> and
  // <string/>, which must count as items.
  const char* xml = R"(<?xml version="1.0"?>
<plist version="1.0">
  <!-- a comment -->
  <dict>
    <key>text</key><string>x &amp; y &lt;&#xAC00;&#44032;&gt;</string>
    <key>list</key>
    <array><integer> 12 </integer><real>-0.5</real><true/><false/><dict/><array/><string/></array>
  </dict>
</plist>)";
  PlistValue v;
  std::string err;
  ASSERT_TRUE(parsePlist(xml, v, err)) << err;
  ASSERT_TRUE(v.isDict());
  ASSERT_NE(v.find("text"), nullptr);
  // The entities and both character references must be decoded inside one run of text, with the
  // plain characters between them kept.
  EXPECT_EQ(v.find("text")->text, "x & y <가가>");
  const PlistValue* list = v.find("list");
  ASSERT_NE(list, nullptr);
  // This stops the test on a short list, because the lines below index up to item 6.
  ASSERT_EQ(list->items.size(), 7u);
  // The spaces around 12 in the source are allowed and do not make it a bad number, unlike the
  // trailing letter of 12x in the next test.
  EXPECT_EQ(list->items[0].number, 12);
  EXPECT_EQ(list->items[1].number, -0.5);
  EXPECT_TRUE(list->items[2].flag);
  // The kind is checked as well as the flag: a value of another kind could also carry a false
  // flag, so the flag alone would not show that <false/> was understood.
  EXPECT_EQ(list->items[3].kind, PlistValue::Kind::Bool);
  EXPECT_FALSE(list->items[3].flag);
  EXPECT_TRUE(list->items[4].isDict());
  EXPECT_EQ(list->items[6].text, "");
  EXPECT_EQ(v.find("missing"), nullptr);
}

// Each input breaks one rule, and the parser must return false with a message naming that rule.
// Checking the message as well as the result catches an input that is refused for some other
// reason.
TEST(Plist, RefusesWhatIsNotInTheSubset) {
  struct Case {
    const char* name;
    std::string xml;
    // A part of the message, searched for anywhere in it, so the parser may add a line number
    // before it or details after it.
    const char* errorPart;
  };
  const Case cases[] = {
      {"empty", "", "expected an element"},
      {"no plist root", "<dict></dict>", "expected <plist>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>", "expected an element"},
      {"value without key", "<plist><dict><string>x</string></dict></plist>", "expected <key>"},
      {"bad number", "<plist><integer>12x</integer></plist>", "bad number"},
      {"empty number", "<plist><real></real></plist>", "bad number"},
      {"unterminated", "<plist><dict><key>a</key><string>b", "expected </string>"},
      {"mismatched close", "<plist><array></dict></plist>", "expected </array>"},
      {"unknown entity", "<plist><string>&nbsp;</string></plist>", "unknown entity"},
      {"bad character reference", "<plist><string>&#0;</string></plist>", "bad character reference"},
      {"unsupported element", "<plist><data>AA==</data></plist>", "unsupported element <data>"},
      {"text after the end", "<plist><true/></plist>junk", "text after"},
      {"unterminated comment", "<plist><!-- <true/></plist>", "unterminated comment"},
      {"too deep", "<plist>" + std::string(200, ' ') + [] {
         // A hundred arrays are opened and none is closed. The depth limit must therefore stop the
         // parser before it reaches the end of the text, where it would report a missing element
         // instead.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<array>";
         return s;
       }(),
       "nested too deeply"},
      {"line number", "<plist>\n<dict>\n<key>a</key>\n<bogus/>\n</dict></plist>", "line 4: unsupported element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh value and message for each case keep an earlier error from satisfying a later check.
    PlistValue v;
    std::string err;
    EXPECT_FALSE(parsePlist(c.xml, v, err));
    EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
  }
}

// --- sprite sheets ---

TEST(SpriteSheets, LoadsFramesByNameWithTheSheetTexture) {
  // The cache gets its files through the reader it is given, here one that looks below the test
  // data directory.
  SpriteFrameCache frames(readFromDirectory(kDataDir));
  ASSERT_TRUE(frames.addSpriteFramesWithFile(kSheet));
  EXPECT_TRUE(frames.isSheetLoaded(kSheet));
  EXPECT_EQ(frames.frameCount(), 10u);
  ASSERT_NE(frames.getSpriteFrame("new_07.png"), nullptr);
  EXPECT_EQ(frames.getSpriteFrame("new_07.png")->texture, "effects/new.png");
  EXPECT_TRUE(sameRect(frameRect(frames, "new_07.png"), {64, 64, 64, 64}));
  EXPECT_TRUE(sameRect(frameRect(frames, "new_10.png"), {256, 64, 64, 64}));  // the x/y/width/height form
  EXPECT_EQ(frames.getSpriteFrame("new_11.png"), nullptr);
  // Ten frames share one picture, and the set names it once.
  EXPECT_EQ(frames.textureFiles(), std::set<std::string>{"effects/new.png"});

  // The sprite takes the texture, the rectangle and the size from the frame: a 64 by 64 rectangle
  // gives a content size of 64 by 64, not the size of the whole sheet.
  auto s = frames.createSprite("new_02.png");
  EXPECT_EQ(s->getTexture(), "effects/new.png");
  EXPECT_TRUE(s->hasTextureRect());
  EXPECT_EQ(s->getContentSize(), Size(64, 64));
  // An unknown name still gives a usable sprite, with an empty texture name. Callers need no null
  // check, and this test relies on that in the next line.
  auto missing = frames.createSprite("nope.png");
  EXPECT_EQ(missing->getTexture(), "");

  // Removing a sheet drops its frames and its loaded mark together. If the mark stayed, a later
  // request would be answered as loaded with no frames behind it.
  frames.removeSpriteFramesFromFile(kSheet);
  EXPECT_EQ(frames.frameCount(), 0u);
  EXPECT_FALSE(frames.isSheetLoaded(kSheet));
}

TEST(SpriteSheets, AnExplicitTextureWinsAndASheetIsReadOnce) {
  // The counter and the directory reader are captured by reference, so they are declared before
  // the cache and outlive it.
  int reads = 0;
  auto dir = readFromDirectory(kDataDir);
  SpriteFrameCache frames([&](const std::string& p) {
    ++reads;
    return dir(p);
  });
  ASSERT_TRUE(frames.addSpriteFramesWithFile(kSheet, "res/effects/other.png"));
  // The second request names no texture. It must succeed from the loaded mark, without reading
  // again and without putting the sheet's own texture over the explicit one.
  ASSERT_TRUE(frames.addSpriteFramesWithFile(kSheet));
  // The count is checked before the absent sheet is asked for, because that request may call the
  // reader as well.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(frames.getSpriteFrame("new_01.png")->texture, "res/effects/other.png");
  EXPECT_FALSE(frames.addSpriteFramesWithFile("effects/absent.plist"));
  // The failed load leaves the ten frames of the first sheet in place.
  EXPECT_EQ(frames.frameCount(), 10u);
}

TEST(SpriteSheets, BadSheetsAndFramesAreRefusedOneByOne) {
  // Builds one entry of the frames dictionary: the frame's name as the key and the given body as
  // its dictionary. An empty body makes a frame without any rectangle.
  auto frame = [](const char* name, const char* body) {
    return std::string("<key>") + name + "</key><dict>" + body + "</dict>";
  };
  // Wraps the entries into a whole sheet. Without the metadata part the sheet names no texture,
  // which is one of the refused cases.
  auto sheet = [](const std::string& frames, bool withTexture) {
    return "<plist><dict><key>frames</key><dict>" + frames + "</dict>" +
           (withTexture ? "<key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict>" : "") +
           "</dict></plist>";
  };
  // The braces hold origin and then size, so this frame is x 1, y 2, width 3, height 4.
  const std::string good = frame("ok.png", "<key>frame</key><string>{{1,2},{3,4}}</string>");
  struct Case {
    const char* name;
    std::string text;
    // Says whether the sheet as a whole is taken. A bad frame does not change that, while a sheet
    // without frames or without a texture is refused.
    bool accepted;
    size_t frames;
  };
  // The cases with a bad frame also carry the good one. A count of 1 then shows both halves of the
  // rule: the bad frame is left out, and its neighbour survives. A count of 2 would mean the bad
  // frame got in, and 0 that it spoiled the sheet.
  const Case cases[] = {
      {"good", sheet(good, true), true, 1},
      {"not xml", "frames: 1", false, 0},
      {"no frames dict", "<plist><dict><key>metadata</key><dict/></dict></plist>", false, 0},
      {"no texture named", sheet(good, false), false, 0},
      {"rotated frame skipped",
       sheet(good + frame("r.png", "<key>frame</key><string>{{0,0},{3,4}}</string><key>rotated</key><true/>"), true),
       true, 1},
      {"bad rectangle skipped", sheet(good + frame("b.png", "<key>frame</key><string>{{0,0},{3}}</string>"), true),
       true, 1},
      {"empty rectangle skipped", sheet(good + frame("e.png", "<key>frame</key><string>{{0,0},{0,4}}</string>"), true),
       true, 1},
      {"negative origin skipped",
       sheet(good + frame("n.png", "<key>x</key><integer>-1</integer><key>y</key><integer>0</integer>"
                                   "<key>width</key><integer>2</integer><key>height</key><integer>2</integer>"),
             true),
       true, 1},
      {"no rectangle skipped", sheet(good + frame("m.png", ""), true), true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is handed over directly below, so this cache is given no reader.
    SpriteFrameCache frames(nullptr);
    EXPECT_EQ(frames.addSpriteFramesFromText(c.text, "", "res/test/sheet.plist"), c.accepted);
    EXPECT_EQ(frames.frameCount(), c.frames);
    // A refused sheet leaves no frame to look up, and the line inside dereferences the result.
    if (c.frames) {
      EXPECT_EQ(frames.getSpriteFrame("ok.png")->texture, "res/test/t.png");
    }
  }
}

// A pattern must hold exactly one decimal conversion, with an optional width and zero padding.
// Anything else throws, so a pattern from data cannot ask for an argument that was not passed.
TEST(SpriteSheets, FrameNamePatterns) {
  struct Case {
    const char* pattern;
    int index;
    const char* want;  // null: refused
  };
  // The width is a minimum: 1000 under %03d keeps its four digits. A minus sign counts towards it,
  // so -4 under %03d becomes -04. A doubled percent sign prints one and does not count as a
  // conversion.
  const Case cases[] = {
      {"new_%02d.png", 3, "new_03.png"},
      {"_%03d.png", 25, "_025.png"},
      {"Light_%03d.png", 1000, "Light_1000.png"},
      {"img_activity/nihong_%03d", 2, "img_activity/nihong_002"},
      {"adv3_%03d.png", 30, "adv3_030.png"},
      {"100%%_%d", 5, "100%_5"},
      {"x%4d", 7, "x   7"},
      {"m%03d", -4, "m-04"},
      {"plain.png", 1, nullptr},
      {"%s.png", 1, nullptr},
      {"%d_%d", 1, nullptr},
      {"%02x", 1, nullptr},
      {"tail%", 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    if (c.want)
      EXPECT_EQ(formatFrameName(c.pattern, c.index), c.want);
    else
      EXPECT_THROW(formatFrameName(c.pattern, c.index), std::invalid_argument);
  }
}

// --- frame animation ---

struct AnimationTest : ::testing::Test {
  // A new fixture is built for each test, so clock, nodes and cache start afresh. The frames load
  // in SetUp, not in the constructor, so that a failed load can be reported as a test failure.
  Stage st;
  SpriteFrameCache frames{readFromDirectory(kDataDir)};
  Animation anim;
  void SetUp() override {
    // A fatal failure here keeps the test body from running on an empty animation.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(kSheet));
    // The numbers are the first index, how many frames, and the rate: new_01.png to new_10.png at
    // 20 per second, so 0.05 s for each picture.
    anim = makeAnimation(frames, "new_%02d.png", 1, 10, 20);
  }
  // Which frame of the sheet a sprite shows, by its rectangle.
  int shownFrame(const Sprite& s) {
    // Finds the frame by trying the ten rectangles in turn, which works because they differ from
    // one another. The result is 0 when none matches, for instance before the sprite has shown a
    // frame.
    for (int i = 1; i <= 10; ++i)
      if (sameRect(s.getTextureRect(), frameRect(frames, formatFrameName("new_%02d.png", i)))) return i;
    return 0;
  }
};

TEST_F(AnimationTest, FramesAdvanceAtTheFrameRateForEver) {
  auto s = Sprite::create();
  // Set before the animation starts and checked at the end: changing pictures must leave the blend
  // mode alone.
  s->setBlendMode(BlendMode::Additive);
  st.add(s);
  ASSERT_EQ(anim.frames.size(), 10u);
  EXPECT_DOUBLE_EQ(anim.duration(), 0.5);
  // A loop count of 0 means endless; a positive count plays that many rounds and then removes the
  // node.
  s->runAction(animateFrames(anim, 0));
  EXPECT_EQ(shownFrame(*s), 1);  // the first frame shows at once
  // (time step, frame shown after it): a frame lasts 0.05 s, a round 0.5 s.
  const std::pair<double, int> steps[] = {{0.04, 1}, {0.01, 2}, {0.21, 6}, {0.18, 9}, {0.05, 10},
                                          {0.05, 1}, {0.18, 5}, {10.0, 5}};
  // The times add up. After the third step 0.26 s have passed, which is five whole pictures, so
  // the sixth shows. After the sixth step it is 0.54 s, or 0.04 s into the second round, so the
  // first shows again. The last step adds 20 whole rounds and must leave the picture unchanged.
  for (auto [dt, want] : steps) {
    // Frames of 0.01 s divide the picture time of 0.05 s, so the picture boundaries fall on frame
    // ends and the test covers the exact meeting too.
    st.run(dt, 0.01);
    EXPECT_EQ(shownFrame(*s), want) << "after " << st.clock.elapsed();
  }
  EXPECT_EQ(s->getParent(), st.scene.get());
  EXPECT_EQ(s->getBlendMode(), BlendMode::Additive);
  EXPECT_EQ(s->getContentSize(), Size(64, 64));
}

// The step that only adds up the time between two pictures shows each picture
// in the same frame as the animation's progress says it begins: beside it, the
// same animation handed its progress from outside (an identity ease) must show
// the same picture after every frame, for frames that meet the boundaries
// exactly, frames that do not, uneven frames and rates the frames do not divide.
TEST_F(AnimationTest, EachPictureShowsInTheFrameItsProgressReachesIt) {
  // The wrapper changes no value. It is there so that the inner animation receives its progress
  // from another action instead of stepping itself.
  struct Identity final : ActionEase {
    using ActionEase::ActionEase;
    double ease(double t) const override { return t; }
    // The copy has to wrap a copy of the inner action again, or the copied side would no longer be
    // driven through the wrapper.
    ActionPtr clone() const override { return std::make_shared<Identity>(inner_->clone()); }
  };
  struct Case {
    const char* name;
    double fps;
    int count;
    std::vector<double> frames;  // frame lengths, repeated
  };
  // At 1/60 s a picture of the 20 fps case lasts exactly three frames, while one of the 7 fps case
  // lasts about 8.6, so its changes fall between frames. The uneven list also holds a frame of no
  // length, in which both sprites must stay in step.
  const Case cases[] = {
      {"20 fps at 1/60 s", 20, 10, {1.0 / 60}},
      {"20 fps at 0.05 s", 20, 10, {0.05}},
      {"7 fps at 1/60 s", 7, 10, {1.0 / 60}},
      {"12 fps, 3 pictures, at 1/60 s", 12, 3, {1.0 / 60}},
      {"24 fps at uneven frames", 24, 10, {0.013, 0.021, 1.0 / 60, 0.0, 0.034}},
      {"one picture", 20, 1, {1.0 / 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own stage, so that no time or action carries over from the case before.
    Stage stage;
    Animation a = makeAnimation(frames, "new_%02d.png", 1, c.count, c.fps);
    auto stepped = Sprite::create();
    auto handed = Sprite::create();
    stage.add(stepped);
    stage.add(handed);
    stepped->runAction(RepeatForever::create(Animate::create(a)));
    handed->runAction(RepeatForever::create(std::make_shared<Identity>(Animate::create(a))));
    int changes = 0, last = shownFrame(*stepped);
    for (int i = 0; i < 3000; ++i) {
      stage.frame(c.frames[static_cast<size_t>(i) % c.frames.size()]);
      // The test stops at the first difference, since once the two are apart the remaining frames
      // would fail for the same reason.
      ASSERT_EQ(shownFrame(*stepped), shownFrame(*handed)) << "frame " << i << " at " << stage.clock.elapsed();
      if (shownFrame(*stepped) != last) ++changes;
      last = shownFrame(*stepped);
    }
    // Without this, two sprites that both stood still would agree and pass. Even the slowest case
    // gets well above the limit: 3000 frames of 1/60 s are 50 s, and 7 fps gives about 350
    // changes. A single picture has nothing to change to.
    if (c.count > 1) {
      EXPECT_GT(changes, 100);
    }
  }
}

TEST_F(AnimationTest, ACountedAnimationRemovesItsNodeAfterTheLastLoop) {
  auto s = Sprite::create();
  st.add(s);
  s->runAction(animateFrames(anim, 2));
  // Two rounds of 0.5 s end at 1.0 s. At 0.99 s the second round is 0.49 s old and shows its tenth
  // picture; the next 0.02 s carry it past the end.
  st.run(0.99);
  EXPECT_EQ(s->getParent(), st.scene.get());
  EXPECT_EQ(shownFrame(*s), 10);
  st.run(0.02);
  // The test's own pointer keeps the sprite alive after its removal, so its parent and actions can
  // still be asked for.
  EXPECT_EQ(s->getParent(), nullptr);
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, AnEndlessLoopWaitsWhileHiddenACountedOneDoesNot) {
  auto holder = st.add();
  auto loop = Sprite::create();
  auto counted = Sprite::create();
  holder->addChild(loop);
  holder->addChild(counted);
  loop->runAction(animateFrames(anim, 0));
  counted->runAction(animateFrames(anim, 1));
  // 0.11 s is two whole pictures and a bit, so the third shows.
  st.run(0.11, 0.01);
  EXPECT_EQ(shownFrame(*loop), 3);
  // Hidden through its parent, the loop holds its frame for as long as it stays hidden.
  holder->setVisible(false);
  // Together with the first 0.11 s this passes the 0.5 s of the counted round, while the loop must
  // not use up any of it.
  st.run(0.5, 0.01);
  EXPECT_EQ(shownFrame(*loop), 3);
  EXPECT_EQ(counted->getParent(), nullptr);  // a counted one ends on time, shown or not
  // Shown again, it goes on from where it stopped.
  holder->setVisible(true);
  // The loop's own time is now 0.16 s, which is in the fourth picture. Had the hidden time
  // counted, it would be 0.66 s and show the same picture, so the check made while it was hidden
  // is needed as well.
  st.run(0.05, 0.01);
  EXPECT_EQ(shownFrame(*loop), 4);
  // Hiding the sprite itself does the same.
  loop->setVisible(false);
  st.run(0.3, 0.01);
  loop->setVisible(true);
  EXPECT_EQ(shownFrame(*loop), 4);
  // Moved from a hidden parent to a shown one, it goes on at once.
  holder->setVisible(false);
  st.run(0.2, 0.01);
  auto shown = st.add();
  // The loop still has a parent here; adding it to the new node moves it, with its action still
  // running.
  shown->addChild(loop);
  st.run(0.05, 0.01);
  // Its own time is now 0.21 s, past four whole pictures, so the fifth shows.
  EXPECT_EQ(shownFrame(*loop), 5);
}

TEST_F(AnimationTest, MissingFramesAreLeftOutAndBadRatesRefused) {
  // Asks for five frames from index 8 on. The duration follows the frames found, so three at 10
  // per second last 0.3 s, not 0.5 s.
  Animation a = makeAnimation(frames, "new_%02d.png", 8, 5, 10);
  EXPECT_EQ(a.frames.size(), 3u);  // 8, 9, 10; 11 and 12 are not in the sheet
  EXPECT_DOUBLE_EQ(a.duration(), 0.3);
  // A rate of zero would give an endless picture time, so it is refused when the animation is made
  // and not when it runs.
  EXPECT_THROW(makeAnimation(frames, "new_%02d.png", 1, 10, 0), std::invalid_argument);
  // On a plain node the animation only takes its time.
  auto n = st.add();
  n->runAction(animateFrames(a, 1));
  st.run(0.35);
  EXPECT_EQ(n->getParent(), nullptr);
  // No frames at all: a counted animation ends at once, a looping one does nothing.
  auto empty = makeAnimation(frames, "gone_%d", 1, 3, 10);
  auto s = Sprite::create("x.png");
  st.add(s);
  // A looping action without length must neither hang the frame nor change the sprite, so the
  // sprite keeps its own texture and the stage's error hook stays silent.
  s->runAction(animateFrames(empty, 0));
  st.run(0.5);
  EXPECT_EQ(s->getTexture(), "x.png");
  EXPECT_TRUE(st.errors.empty());
}

// --- bitmap fonts ---

TEST(BitmapFonts, ParsesGlyphsKerningAndPages) {
  BitmapFontCache fonts(readFromDirectory(kDataDir));
  auto font = fonts.get(kFont);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face, "Digits Test");
  EXPECT_EQ(font->lineHeight, 36);
  EXPECT_EQ(font->pages, std::vector<std::string>{"fonts/digits.png"});
  ASSERT_NE(font->glyph(U'0'), nullptr);
  EXPECT_EQ(font->glyph(U'0')->xAdvance, 20);
  EXPECT_TRUE(sameRect(font->glyph(U'1')->rect, {20, 0, 12, 26}));
  // Kerning belongs to an ordered pair. The pair 1 then 0 moves closer by 2, and the reverse pair,
  // which has no adjustment, gives 0.
  EXPECT_EQ(font->kerning(U'1', U'0'), -2);
  EXPECT_EQ(font->kerning(U'0', U'1'), 0);
  // Comparing the two pointers shows that both requests share one parsed font.
  EXPECT_EQ(fonts.get(kFont), font);  // parsed once
}

TEST(BitmapFonts, LayoutPlacesGlyphsByAdvanceAndKerning) {
  BitmapFontCache fonts(readFromDirectory(kDataDir));
  auto font = fonts.get(kFont);
  ASSERT_NE(font, nullptr);
  BitmapTextLayout l = layoutBitmapText(*font, "10");
  EXPECT_EQ(l.size, Size(32, 36));  // 14 - 2 + 20
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[0].origin, Vec2(2, 6));  // xoffset 2; 36 - yoffset 4 - height 26
  // The second glyph starts after advance 14 and kerning -2, and its own offset of 1 brings it to
  // 13. Heights count from the bottom of the text, which is why the offset from the top is
  // subtracted.
  EXPECT_EQ(l.glyphs[1].origin, Vec2(13, 6));
  // The first line is the upper one, so its glyph sits one line height higher: 36 + 6 is 42. The
  // space adds its advance of 9 to the second line.
  BitmapTextLayout two = layoutBitmapText(*font, "0\n1 1");
  EXPECT_EQ(two.size, Size(37, 72));  // the longer line: 14 + 9 + 14
  EXPECT_EQ(two.glyphs[0].origin, Vec2(1, 42));
  EXPECT_EQ(layoutBitmapText(*font, "1x").size, Size(14, 36));  // unknown characters take no room
  // Empty text still has the height of one line, so a label does not collapse when its text is
  // cleared.
  EXPECT_EQ(layoutBitmapText(*font, "").size, Size(0, 36));
}

TEST(BitmapFonts, LabelSizeFollowsTheFontAndFallsBackToTheEstimate) {
  BitmapFontCache fonts(readFromDirectory(kDataDir));
  auto label = LabelBMFont::create("10", kFont, fonts.get(kFont));
  EXPECT_EQ(label->getContentSize(), Size(32, 36));
  // A new text is measured again with the same font: 14 - 2 + 20 + 20 is 52.
  label->setString("100");
  EXPECT_EQ(label->getContentSize(), Size(52, 36));
  ASSERT_NE(label->getFont(), nullptr);

  auto guessed = LabelBMFont::create("100", kFont);
  EXPECT_EQ(guessed->getFont(), nullptr);
  EXPECT_GT(guessed->getContentSize().width, 0);
  // The estimate must differ from the measured size, or the comparisons below could not tell which
  // of the two a label is using.
  EXPECT_NE(guessed->getContentSize(), label->getContentSize());

  label->setFntFile("fonts/other.fnt");  // the font belonged to the old file
  EXPECT_EQ(label->getFont(), nullptr);
  // Both labels hold the text 100 and have no font, so both give the same estimate, whichever file
  // they name.
  EXPECT_EQ(label->getContentSize(), guessed->getContentSize());
  label->setFntFile(kFont, fonts.get(kFont));
  EXPECT_EQ(label->getContentSize(), Size(52, 36));

  EXPECT_EQ(fonts.get("fonts/absent.fnt"), nullptr);
  EXPECT_EQ(fonts.get("fonts/absent.fnt"), nullptr);  // remembered, logged once
  // The absent file counts as an entry too, because the failure itself is kept. That is one entry
  // for the digits font and one for the missing one.
  EXPECT_EQ(fonts.size(), 2u);
}

// The renderer's installed resource facts give fonts to labels that were
// made with a file name only (layouts, clones).
TEST(BitmapFonts, LabelsWithoutAFontAskTheInstalledTextureInfo) {
  struct Fonts final : TextureInfo {
    // Mutable because the lookup below is const, while asking the cache for a font may add an
    // entry.
    mutable BitmapFontCache cache{readFromDirectory(kDataDir)};
    bool pictureSize(const std::string&, Size&) const override { return false; }
    std::shared_ptr<const BitmapFont> bitmapFont(const std::string& f) const override { return cache.get(f); }
  };
  struct Restore {
    // The installed facts are shared by the whole process. Restoring them in a destructor also
    // covers a failed ASSERT, which leaves the test early and would otherwise hand this object to
    // later tests.
    ~Restore() { installTextureInfo(nullptr); }
  } restore;
  installTextureInfo(std::make_shared<Fonts>());
  auto label = LabelBMFont::create("10", kFont);
  EXPECT_EQ(label->getContentSize(), Size(32, 36));
  ASSERT_NE(label->getFont(), nullptr);
  auto other = LabelBMFont::create("10", "fonts/absent.fnt");
  EXPECT_EQ(other->getFont(), nullptr);
  EXPECT_GT(other->getContentSize().width, 0);  // the estimate
  // After this the label has no font, so it does not hold on to the one it got from the installed
  // facts. Its font file name alone is not enough.
  installTextureInfo(nullptr);
  label->setString("10");
  EXPECT_EQ(label->getFont(), nullptr);
}

TEST(BitmapFonts, MalformedFilesAreRefusedWithTheLine) {
  const std::string page = "common lineHeight=30 pages=1\npage id=0 file=\"a.png\"\n";
  struct Case {
    const char* name;
    std::string text;
    const char* errorPart;
  };
  // Page ids run from 0 to one less than the page count, so id 1 is out of range when there is one
  // page. With two pages and a file for the first alone, the gap shows up only once the whole text
  // has been read.
  const Case cases[] = {
      {"empty", "", "no common line"},
      {"zero line height", "common lineHeight=0 pages=1\n", "line 1: line height must be positive"},
      {"no line height", "common base=3\n", "common line without lineHeight"},
      {"absurd page count", "common lineHeight=30 pages=100\n", "bad page count"},
      {"absurd number", "common lineHeight=1e9\n", "bad number lineHeight"},
      {"page out of range", "common lineHeight=30 pages=1\npage id=1 file=\"a.png\"\n", "line 2: page id out of range"},
      {"page without file", "common lineHeight=30 pages=2\npage id=0 file=\"a.png\"\n", "page 1 has no file"},
      {"char before common", "char id=48 x=0 y=0 width=1 height=1 xadvance=3\n", "before the common line"},
      {"not a number", page + "char id=48 x=0 y=0 width=5 height=5 xadvance=abc page=0\n", "line 3: bad number xadvance"},
      {"no advance", page + "char id=48 x=0 y=0 width=5 height=5 page=0\n", "without xadvance"},
      {"missing page", page + "char id=48 x=0 y=0 width=5 height=5 xadvance=5 page=3\n", "glyph on a missing page"},
      {"negative rectangle", page + "char id=48 x=0 y=0 width=-5 height=5 xadvance=5\n", "negative glyph"},
      {"bad id", page + "char id=-1 x=0 y=0 width=5 height=5 xadvance=5\n", "bad character id"},
      {"unterminated quote", "info face=\"Broken\ncommon lineHeight=30\n", "line 1: unterminated quoted value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapFont f;
    std::string err;
    EXPECT_FALSE(parseBitmapFont(c.text, "res/f.fnt", f, err));
    EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
  }
  BitmapFont ok;
  std::string err;
  // The good file ends its last line with a carriage return and gives no page for the glyph; both
  // are accepted. The page's picture is looked for beside the font file, so a.png becomes
  // res/ui/a.png.
  EXPECT_TRUE(parseBitmapFont(page + "char id=48 x=0 y=0 width=5 height=5 xadvance=6\r\n", "res/ui/f.fnt", ok, err))
      << err;
  EXPECT_EQ(ok.pages, std::vector<std::string>{"res/ui/a.png"});
}

// --- clearing ---

TEST(ResourceCaches, ClearingForgetsFramesAndFontsAndTheyAreReadAfresh) {
  int reads = 0;
  auto dir = readFromDirectory(kDataDir);
  // Both caches get this reader, and the captured counter sums the reads of the two: one for the
  // sheet and one for the font.
  ResourceReader counting = [&](const std::string& p) {
    ++reads;
    return dir(p);
  };
  SpriteFrameCache frames(counting);
  BitmapFontCache fonts(counting);
  ASSERT_TRUE(frames.addSpriteFramesWithFile(kSheet));
  ASSERT_NE(fonts.get(kFont), nullptr);
  EXPECT_EQ(reads, 2);

  // The loaded mark has to go with the frames. Otherwise the next request for the sheet would
  // succeed without reading and the cache would stay empty.
  frames.removeSpriteFrames();
  fonts.clear();
  EXPECT_EQ(frames.frameCount(), 0u);
  EXPECT_FALSE(frames.isSheetLoaded(kSheet));
  EXPECT_EQ(fonts.size(), 0u);
  EXPECT_TRUE(frames.addSpriteFramesWithFile(kSheet));  // read afresh
  EXPECT_EQ(frames.frameCount(), 10u);
  EXPECT_NE(fonts.get(kFont), nullptr);
  // Two more reads, one for each cache, show that neither answered from what it held before
  // clearing.
  EXPECT_EQ(reads, 4);
}

}  // namespace resources_test
