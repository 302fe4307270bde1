/*
 * Checks how equipment, items and players are drawn on one reusable icon frame. Two tests read the
 * plain description that equipIconSpec returns, without any nodes; the others call the setters on
 * the fixture's frame and look up the resulting children by name. Most of those calls follow one
 * another on the same frame, so each step also checks what the previous picture left behind: marks
 * must be updated, hidden or removed, not added twice. Glows come from a factory in the
 * environment that the fixture replaces with a recorder.
 */
#include <gtest/gtest.h>

#include "game/kit/icon_renderers.h"
#include "tests/data/tables_fixture.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace icon_renderers_test {

using game::EquipRecord;
using util::Json;

namespace {

class Icons : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    // One picindex is text and the next a number, so both forms have to lead to a picture path.
    t["cfg_equip"].push_back({{"eid", 1}, {"ename", "대검"}, {"lv", 7}, {"picindex", "105"}});
    t["cfg_equip"].push_back({{"eid", 2}, {"ename", "반지"}, {"lv", 3}, {"picindex", 9}});
    t["cfg_item"].push_back({{"itemid", 12}, {"name", "보석 상자"}, {"type", 1}, {"imgs", "12"}});
    t["cfg_item"].push_back({{"itemid", 2043}, {"name", "룬"}, {"type", 3}});
    t["cfg_item"].push_back({{"itemid", 1014}, {"name", "룬"}, {"type", 3}});
    t["cfg_item"].push_back({{"itemid", 13}, {"name", "고급 보석 주머니와 전설의 열쇠"}, {"type", 1}, {"imgs", "13"}});
    cfg.loadCfgData(t.dump(), user);
    frame = ui::ImageView::create("res/ui/images/img_36.png");
    frame->setContentSize({104, 104});
    // The setters are given a frame that already has a child named item; itemPicture reads its
    // texture and dereferences the lookup unchecked, so this child must exist before any test body
    // runs.
    auto item = ui::ImageView::create();
    item->setName("item");
    frame->addChild(item);
    // Stands in for the real glow: the spec is recorded and a bare node returned, so the size of
    // made tells how many glows were built, which a reused glow does not raise.
    env.makeGlow = [this](const game::GlowSpec& g) {
      made.push_back(g);
      return engine::Node::create();
    };
  }
  // Takes a JSON object and gives it ceid 1 when it names none, so a case lists just the values it
  // is about.
  EquipRecord piece(Json j) {
    j["ceid"] = j.value("ceid", 1);
    return EquipRecord::fromJson(j);
  }
  std::string itemPicture() { return dynamic_cast<ui::ImageView*>(frame->getChildByName("item"))->getTexture(); }
  // Null when no child has the name or when that child is not a text, so a test asserts on it
  // before reading where the label may be absent.
  ui::Text* text(const char* name) { return dynamic_cast<ui::Text*>(frame->getChildByName(name)); }
  int countNamed(const char* name) {
    int n = 0;
    for (const auto& c : frame->getChildren()) n += c->getName() == name;
    return n;
  }
  game::ConfigData cfg;
  game::User user;
  ui::ImageView::Ptr frame;
  game::IconEnv env;
  std::vector<game::GlowSpec> made;
};

}  // namespace

TEST_F(Icons, EquipmentSpecs) {
  struct Case {
    const char* what;
    Json piece;
    const char* frame;
    const char* level;
    const char* enhance;
    size_t glows;
  };
  // Expected frames follow the quality: star 0 gives img_36, 2 gives img_38 and 3 gives img_39,
  // while the set piece of quality 4 gets img_41. Table level 7 is shown as Lv5 and level 3 as
  // Lv1. An advp of 39 asks for one glow, 2039 for two.
  const Case cases[] = {
      {"quality 2 plain", {{"star", 2}}, "res/ui/images/img_38.png", "Lv5", "", 0},
      {"set piece of quality 4", {{"star", 4}, {"issuit", 1}}, "res/ui/images/img_41.png", "Lv5", "", 0},
      {"enhanced, low level", {{"ceid", 2}, {"star", 0}, {"uplv", 7}}, "res/ui/images/img_36.png", "Lv1", "+7", 0},
      {"mythic", {{"star", 3}, {"advp", 39}}, "res/ui/images/img_39.png", "Lv5", "", 1},
      {"dual mythic", {{"star", 3}, {"advp", 2039}}, "res/ui/images/img_39.png", "Lv5", "", 2},
  };
  for (const auto& c : cases) {
    EquipRecord e = piece(c.piece);
    auto s = game::equipIconSpec(cfg, &e);
    EXPECT_EQ(s.frame, c.frame) << c.what;
    EXPECT_EQ(s.level, c.level) << c.what;
    EXPECT_EQ(s.enhance, c.enhance) << c.what;
    EXPECT_EQ(s.glows.size(), c.glows) << c.what;
  }
  EquipRecord e = piece({{"ceid", 2}});
  EXPECT_EQ(game::equipIconSpec(cfg, &e).icon, "res/equip/9.png");
  // Without a piece there are two placeholders, and the third argument chooses between them.
  auto none = game::equipIconSpec(cfg, nullptr);
  EXPECT_EQ(none.icon, "res/ui/icon/icon_18.png");
  EXPECT_EQ(game::equipIconSpec(cfg, nullptr, true).icon, "res/equip/0.png");
}

TEST_F(Icons, SocketStripPositionsAndGemPictures) {
  EquipRecord e = piece({{"sock", 3}, {"gemstr", "0,105,0"}});
  auto s = game::equipIconSpec(cfg, &e);
  ASSERT_EQ(s.sockets.size(), 3u);
  // Sockets stand 18 apart and centred on 0: three lie at -18, 0 and 18, and with two the first
  // lies at -9.
  EXPECT_EQ(s.sockets[0].x, -18);
  EXPECT_EQ(s.sockets[1].x, 0);
  EXPECT_EQ(s.sockets[2].x, 18);
  EXPECT_EQ(s.sockets[0].gem, "");
  EXPECT_EQ(s.sockets[1].gem, "res/ui/icon/icon_29.png");
  EXPECT_EQ(s.sockets[2].gem, "");
  e = piece({{"sock", 2}, {"gemstr", "415,1301"}});
  s = game::equipIconSpec(cfg, &e);
  // The hundreds of the gem id choose the picture: 105 gives icon_29, 415 gives icon_32, and 1301
  // counts as 301 and gives icon_31.
  EXPECT_EQ(s.sockets[0].x, -9);
  EXPECT_EQ(s.sockets[0].gem, "res/ui/icon/icon_32.png");
  EXPECT_EQ(s.sockets[1].gem, "res/ui/icon/icon_31.png");  // counted below 1000
}

TEST_F(Icons, MarksAreUpdatedInPlace) {
  EquipRecord plain = piece({{"star", 2}});
  game::setEquipImg(*frame, cfg, &plain, false, "", env);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_38.png");
  EXPECT_EQ(itemPicture(), "res/equip/105.png");
  ASSERT_NE(text("lv"), nullptr);
  EXPECT_EQ(text("lv")->getString(), "Lv5");
  // A piece without enhancement gets no uplv label at all, whereas the lock is created hidden.
  EXPECT_EQ(frame->getChildByName("uplv"), nullptr);
  ASSERT_NE(frame->getChildByName("lock"), nullptr);
  EXPECT_FALSE(frame->getChildByName("lock")->isVisible());

  EquipRecord up = piece({{"star", 2}, {"uplv", 7}, {"lock", 1}});
  game::setEquipImg(*frame, cfg, &up, false, "", env);
  EXPECT_EQ(text("uplv")->getString(), "+7");
  EXPECT_TRUE(frame->getChildByName("lock")->isVisible());
  // Back to the plain piece on the same frame: the uplv label now exists and has to be hidden, and
  // lv must still be there once.
  game::setEquipImg(*frame, cfg, &plain, false, "", env);
  EXPECT_FALSE(text("uplv")->isVisible());  // no "+0"
  EXPECT_EQ(countNamed("lv"), 1);

  EquipRecord dual = piece({{"advp", 2039}});
  game::setEquipImg(*frame, cfg, &dual, false, "", env);
  EXPECT_NE(frame->getChildByName("glow"), nullptr);
  EXPECT_NE(frame->getChildByName("glow2"), nullptr);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0], game::dualMythicGlow());
  // Going from two glows to one drops glow2 and leaves glow in place, so the recorder still holds
  // the two specs of the dual piece.
  EquipRecord single = piece({{"advp", 39}});
  game::setEquipImg(*frame, cfg, &single, false, "", env);
  EXPECT_NE(frame->getChildByName("glow"), nullptr);
  EXPECT_EQ(frame->getChildByName("glow2"), nullptr);
  EXPECT_EQ(made.size(), 2u);  // the single glow was kept, not made again

  // The tunshi mode writes the star label from advlv. This piece has no advp, so the glow left by
  // the previous one must go, and its two sockets bring a strip.
  EquipRecord absorbed = piece({{"advlv", 3}, {"sock", 2}});
  game::setEquipImg(*frame, cfg, &absorbed, false, "tunshi", env);
  EXPECT_EQ(text("advlv")->getString(), "3성");
  EXPECT_EQ(frame->getChildByName("glow"), nullptr);
  ASSERT_NE(frame->getChildByName("sockets"), nullptr);
  EXPECT_EQ(frame->getChildByName("sockets")->getChildrenCount(), 2u);
  game::setEquipImg(*frame, cfg, &plain, false, "", env);  // other modes leave the stars alone
  EXPECT_TRUE(text("advlv")->isVisible());
  EXPECT_EQ(frame->getChildByName("sockets"), nullptr);

  // A null piece empties the frame: the quality frame falls back to img_36 and the labels and lock
  // are removed, not hidden.
  game::setEquipImg(*frame, cfg, nullptr, true, "", env);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_36.png");
  EXPECT_EQ(itemPicture(), "res/equip/0.png");
  EXPECT_EQ(frame->getChildByName("lv"), nullptr);
  EXPECT_EQ(frame->getChildByName("lock"), nullptr);
}

TEST_F(Icons, ItemsRunesAndCounts) {
  // For runes the last digit of the id sets the frame: 1014 gives img_40 and 2043 gives img_39,
  // that is 36 plus 4 or 3. The pictures are 1104 and 1203, where the first digit of the id
  // becomes the hundreds and its last digit stays last.
  game::setItemImg(*frame, cfg, 1014, 5, true, std::nullopt, env);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_40.png");
  EXPECT_EQ(itemPicture(), "res/skill/1104.png");
  ASSERT_NE(frame->getChildByName("runeglow"), nullptr);
  EXPECT_EQ(text("count")->getString(), "x5");
  EXPECT_EQ(text("name")->getString(), "룬");

  // Id 0 clears the rune's glow, count and name even though a count of 5 and a name are asked for.
  game::setItemImg(*frame, cfg, 0, 5, true, std::nullopt, env);
  EXPECT_EQ(frame->getChildByName("runeglow"), nullptr);
  EXPECT_EQ(itemPicture(), "res/equip/0.png");
  EXPECT_EQ(frame->getChildByName("count"), nullptr);
  EXPECT_EQ(frame->getChildByName("name"), nullptr);

  game::setItemImg(*frame, cfg, 2043, 1, false, 0, env);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_39.png");  // the grade argument is not used
  EXPECT_EQ(itemPicture(), "res/skill/1203.png");
  EXPECT_EQ(frame->getChildByName("name"), nullptr);

  // For an ordinary item the grade argument does count: grade 2 gives img_38, and without a grade
  // the frame is img_36.
  game::setItemImg(*frame, cfg, 12, 5, true, 2, env);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_38.png");
  EXPECT_EQ(itemPicture(), "res/item/12.png");
  game::setItemImg(*frame, cfg, 12, 0, true, std::nullopt, env);
  EXPECT_EQ(frame->getChildByName("count"), nullptr);
  EXPECT_EQ(frame->getTexture(), "res/ui/images/img_36.png");

  env.exists = [](const std::string&) { return false; };  // the guarded loader skips a missing picture
  game::setItemImg(*frame, cfg, 2043, 1, true, std::nullopt, env);
  // The picture of item 12 from the earlier call is still there, since a missing file leaves the
  // texture untouched.
  EXPECT_EQ(itemPicture(), "res/item/12.png");
}

// A name wider than its frame is drawn narrower, to the frame's width, so it does not run
// into the next cell; a short one keeps its size, also after a long one.
TEST_F(Icons, ALongItemNameKeepsToItsCell) {
  // The frame is 104 wide. The content size is the unscaled width of the label, so the width on
  // screen is that size times the horizontal scale.
  const float room = frame->getContentSize().width;
  game::setItemImg(*frame, cfg, 13, 1, true, std::nullopt, env);
  ui::Text* name = text("name");
  ASSERT_NE(name, nullptr);
  EXPECT_GT(name->getContentSize().width, room) << "the fixture's name is a long one";
  EXPECT_NEAR(name->getContentSize().width * name->getScaleX(), room, 0.01);
  game::setItemImg(*frame, cfg, 12, 1, true, std::nullopt, env);
  EXPECT_LE(text("name")->getContentSize().width, room);
  EXPECT_FLOAT_EQ(text("name")->getScaleX(), 1.0f);
}

TEST_F(Icons, PlayersTwiceOnOneFrame) {
  game::setUserItemImg(*frame, Json{{"ujob", 2}, {"sex", 1}, {"senior", 6}, {"uname", "가나"}, {"ulv", 10}}, env);
  EXPECT_EQ(itemPicture(), "res/hero/hero_001.png");
  // The second player replaces the first on the same labels, and this time the level arrives as
  // text instead of a number.
  game::setUserItemImg(*frame, Json{{"ujob", 3}, {"sex", 2}, {"uname", "다라"}, {"ulv", "42"}}, env);
  EXPECT_EQ(itemPicture(), "res/hero/hero_004.png");
  EXPECT_EQ(countNamed("uname"), 1);
  EXPECT_EQ(countNamed("ulv"), 1);
  EXPECT_EQ(text("uname")->getString(), "다라");
  EXPECT_EQ(text("ulv")->getString(), "Lv.42");
}

}  // namespace icon_renderers_test
