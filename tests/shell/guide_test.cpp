// Tutorial hints: the router, the markers, the rules of setGuide and showGuide,
// the boss steps and the hint dialog.
#include "game/bag/bag_ui.h"
#include "game/battle/battle_ui.h"
#include "game/kit/guide.h"
#include "game/hero/hero_screens.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/main_ui.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::guide_test {
namespace {

using game::GuideOwnerKind;

// The router is a plain function of the key, so no fixture is needed. "boss" has no owner, just
// like an unknown key.
TEST(GuideRouter, KeysGoToTheirOwners) {
  struct Case {
    const char* key;
    GuideOwnerKind owner;
  } cases[] = {{"skill", GuideOwnerKind::BottomBar},        {"main", GuideOwnerKind::BottomBar},
               {"melt", GuideOwnerKind::BottomBar},         {"skillupgrade", GuideOwnerKind::BottomBar},
               {"shop", GuideOwnerKind::MainScreen},        {"grow", GuideOwnerKind::MainScreen},
               {"build2", GuideOwnerKind::MainScreen},      {"delequipnew", GuideOwnerKind::MainScreen},
               {"map", GuideOwnerKind::BattleScreen},       {"quickbattle", GuideOwnerKind::BattleScreen},
               {"uppartner", GuideOwnerKind::PartnerScreen}, {"item", GuideOwnerKind::Bag},
               {"boss", GuideOwnerKind::None},              {"nonsense", GuideOwnerKind::None}};
  for (const auto& c : cases) EXPECT_EQ(game::guideOwnerOf(c.key), c.owner) << c.key;
}

class GuideTest : public ShellTest {
 protected:
  // The counts are stored before entering because the pass at the start of the game already works
  // from them. A count of 0 means unseen, 1 means seen.
  void enterWith(int level, util::Json counts) {
    guideCounts = std::move(counts);
    enter(level);
  }
  game::MainBtn& bar() { return *game().mainBtn; }
  game::MainUI& main() { return game().mainScreen(); }
};

TEST_F(GuideTest, StartOfGamePassRaisesUnseenMarkersWithinTheirLevels) {
  // At level 20 each key fails or passes for its own reason: "powerEle" is seen already, "abyss"
  // and "build1" lack the level, and "melt" lacks its piece of equipment. As "melt" and "powerEle"
  // share a button, a marker raised for either would show up in the check for "melt".
  enterWith(20, {{"battle", 0}, {"skill", 0}, {"partner", 0}, {"powerEle", 1}, {"abyss", 0}, {"melt", 0},
                 {"delequipnew", 0}, {"build1", 0}});
  EXPECT_TRUE(bar().checkGuideIcon("battle"));
  EXPECT_TRUE(bar().checkGuideIcon("skill"));
  EXPECT_TRUE(bar().checkGuideIcon("partner"));      // level 15 reached
  EXPECT_FALSE(main().checkGuideIcon("abyss"));      // level 50 needed
  EXPECT_FALSE(bar().checkGuideIcon("melt"));        // no strong piece in the bag
  EXPECT_FALSE(main().checkGuideIcon("delequipnew"));  // only stored at the start
  EXPECT_FALSE(main().checkGuideIcon("build1"));     // level 40 needed
  EXPECT_EQ(client->user().guide.at("powerEle"), 1);
}

TEST_F(GuideTest, MarkersOnOneButtonAreShared) {
  enterWith(20, {{"powerEle", 0}, {"enchant", 0}});
  game().guide().setGuide("powerEle");
  EXPECT_TRUE(bar().checkGuideIcon("powerEle"));
  EXPECT_TRUE(bar().checkGuideIcon("melt"));  // the same button answers for every key it carries
  engine::Node* btn = ui::find(bar().ui.get(), "btn_equip");
  int markers = 0;
  // Adds the comparison's result, 0 or 1, for each child, so the sum is the number of children
  // with the marker's tag.
  for (const auto& c : btn->getChildren()) markers += c->getTag() == game::GuideIconOwner::kGuideIconTag;
  game().guide().setGuide("powerEle");  // raised again: still one marker
  markers = 0;
  for (const auto& c : btn->getChildren()) markers += c->getTag() == game::GuideIconOwner::kGuideIconTag;
  EXPECT_EQ(markers, 1);
  // The equipment button at 20 or more removes it and shows the "powerEle" hint.
  bar().tapEquip();
  frame();
  EXPECT_FALSE(bar().checkGuideIcon("powerEle"));
  EXPECT_EQ(params("viewGuide"), util::Json::array({"powerEle"}));
  EXPECT_TRUE(dialogOpen("Guide"));
  EXPECT_EQ(dynamic_cast<game::GuideDialog*>(client->dialogManager().find("Guide"))->shownKey, "powerEle");
}

TEST_F(GuideTest, AMarkerRaisedAgainStaysTheSameAndKeepsAnimating) {
  enterWith(20, {{"powerEle", 0}, {"delequipnew", 0}});
  struct Case {
    const char* key;
    // A function rather than a reference, so each use fetches the owner from the running game.
    std::function<game::GuideIconOwner&()> owner;
  } cases[] = {{"powerEle", [&]() -> game::GuideIconOwner& { return bar(); }},
               {"delequipnew", [&]() -> game::GuideIconOwner& { return main(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    game().guide().setGuide(c.key);
    engine::Node* button = c.owner().guideButton(c.key);
    ASSERT_NE(button, nullptr);
    engine::Node* first = button->getChildByTag(game::GuideIconOwner::kGuideIconTag);
    ASSERT_NE(first, nullptr);
    // The animation is the marker's first child; a marker without children gives null instead of
    // reading the front of an empty list.
    auto animOf = [](engine::Node* m) { return m->getChildren().empty() ? nullptr : m->getChildren().front().get(); };
    engine::Node* anim = animOf(first);
    for (int i = 0; i < 3; ++i) {
      frame();
      game().guide().setGuide(c.key);  // as the player info after each battle does
    }
    // Comparing addresses shows that the node itself stayed. A marker removed and rebuilt on each
    // call would look the same but start its animation over.
    EXPECT_EQ(button->getChildByTag(game::GuideIconOwner::kGuideIconTag), first);
    EXPECT_EQ(animOf(first), anim);
    // Taken off, it comes back when raised again.
    c.owner().removeGuideIcon(c.key);
    EXPECT_FALSE(c.owner().checkGuideIcon(c.key));
    game().guide().setGuide(c.key);
    EXPECT_TRUE(c.owner().checkGuideIcon(c.key));
  }
}

TEST_F(GuideTest, EquipmentButtonBelowTwentyKeepsItsMarker) {
  enterWith(19, {{"melt", 0}});
  // Set on the bar directly, since "melt" has a condition on the bag that the usual way in would
  // apply. Level 19 is the last one at which the button leaves its marker alone.
  bar().setGuideIcon("melt");
  bar().tapEquip();
  frame();
  EXPECT_TRUE(bar().checkGuideIcon("melt"));
  EXPECT_EQ(count("viewGuide"), 0u);
}

TEST_F(GuideTest, SkillButtonHandsTheRememberedKeyToTheSkillScreen) {
  enterWith(50, {{"skillupgrade", 0}});
  game().guide().setGuide("skillupgrade");
  // The bar remembers which key raised the marker, because the button serves several. The tap
  // passes that key on, and the skill screen raises its own marker for it.
  EXPECT_EQ(bar().type, "skillupgrade");
  bar().tapSkill();
  EXPECT_EQ(game().getCurUIName(), "skillUI");
  EXPECT_EQ(game::skillUI(*client).firstKey, "skillupgrade");
  EXPECT_TRUE(game::skillUI(*client).checkGuideIcon("skillupgrade"));
}

TEST_F(GuideTest, KeysTheServerDidNotSendAreIgnored) {
  // Two reasons for silence are covered: "enchant" has no count at all, and "skill" has a count of
  // 1. The request count is a running total, so 0 at the end covers both.
  enterWith(30, {{"skill", 1}});
  game().guide().setGuide("enchant");
  game().guide().showGuide("enchant");
  frame();
  EXPECT_FALSE(bar().checkGuideIcon("enchant"));
  EXPECT_EQ(count("viewGuide"), 0u);
  game().guide().showGuide("skill");  // already seen
  frame();
  EXPECT_EQ(count("viewGuide"), 0u);
}

TEST_F(GuideTest, GrowHasNoDialogAndItsZeroRaisesTheGiftMark) {
  enterWith(10, {{"grow", 0}, {"battle", 0}});
  auto* gift = ui::find(main().ui.get(), "img_new_gift");
  EXPECT_TRUE(gift->isVisible());
  // No dialog opens for "grow", yet the request is still sent, which is why an answer to it
  // follows.
  game().guide().showGuide("grow");
  frame();
  EXPECT_FALSE(dialogOpen("Guide"));
  answer("viewGuide", util::Json::array({1, 1}));
  // Set to 0 again so that "battle" is surely unseen when its hint is asked for.
  client->user().guide["battle"] = 0;
  game().guide().showGuide("battle");
  frame();
  EXPECT_TRUE(dialogOpen("Guide"));
  // Hidden by hand, so that only the coming reply can make it visible. In that reply the second
  // element is the new count of "grow": 1 earlier, 0 now.
  gift->setVisible(false);
  answer("viewGuide", util::Json::array({1, 0}));
  EXPECT_EQ(client->user().guide.at("battle"), 1);
  EXPECT_TRUE(gift->isVisible());  // "grow" back at 0 marks the gift again
}

// A success that lacks the count of "grow" is no success: nothing is marked
// seen and the gift mark stays as it was.
TEST_F(GuideTest, AViewGuideSuccessWithoutItsCountIsARefusal) {
  enterWith(10, {{"grow", 1}, {"battle", 0}});
  auto* gift = ui::find(main().ui.get(), "img_new_gift");
  // The gift mark starts hidden, so a missing count that was read as 0 would show up here as a
  // visible mark.
  gift->setVisible(false);
  game().guide().showGuide("battle");
  frame();
  answer("viewGuide", util::Json::array({1}));
  EXPECT_EQ(client->user().guide.at("battle"), 0);
  EXPECT_EQ(client->user().guide.at("grow"), 1);
  EXPECT_FALSE(gift->isVisible());
}

// The battle screen's markers stand at (125, 40) of their button; the other
// owners put theirs 10 points in from the button's top-right corner. (A mark
// whose picture would cover the title moves past it: the filled walk checks
// that with the real pictures; here the marks have no size.)
TEST_F(GuideTest, MarkersStandWhereTheirOwnersPutThem) {
  enterWith(10, {{"map", 0}, {"battle", 0}});
  game().guide().setGuide("map");
  engine::Node* map = ui::find(game::battleUI(*client).ui.get(), "button_changemap");
  engine::Node* marker = map->getChildByTag(game::GuideIconOwner::kGuideIconTag);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->getPosition(), engine::Vec2(125, 40));
  // No call raises this marker in the test: the start of the game did, as "battle" was sent with
  // 0.
  engine::Node* battle = ui::find(bar().ui.get(), "btn_battle");
  marker = battle->getChildByTag(game::GuideIconOwner::kGuideIconTag);
  ASSERT_NE(marker, nullptr);
  // The expected place is computed from the button's size, so it holds for any layout: a button of
  // 200 by 80 would have its marker at (190, 70).
  EXPECT_EQ(marker->getPosition(),
            engine::Vec2(battle->getContentSize().width - 10, battle->getContentSize().height - 10));
}

TEST_F(GuideTest, BossStepsWaitForTheirLevelsAndEndAtNine) {
  enterWith(3, {{"boss", 0}});
  // Stands for one lost boss fight; each call moves the steps on by at most one request.
  auto lose = [&] {
    game().guide().setGuide("boss");
    frame();
  };
  lose();
  EXPECT_EQ(params("viewGuide"), util::Json::array({"boss"}));
  answer("viewGuide", util::Json::array({1, 1}));
  EXPECT_EQ(client->user().guide.at("boss"), 1);
  lose();
  answer("viewGuide", util::Json::array({1, 1}));
  EXPECT_TRUE(bar().checkGuideIcon("main"));
  EXPECT_TRUE(main().checkGuideIcon("shop"));
  // Taken after both steps were answered, so the later checks compare against a fixed number and
  // any further request would show.
  size_t asked = count("viewGuide");
  lose();  // count 2 needs level 5
  EXPECT_EQ(count("viewGuide"), asked);
  // Level 100 rules out the level as the reason for silence; what stops the request is the count
  // of 9.
  client->user().guide["boss"] = 9;
  client->user().ulv = 100;
  lose();
  EXPECT_EQ(count("viewGuide"), asked);
}

TEST_F(GuideTest, ManorButtonMarkedByBuildingHintsOpensOnlyOnceBuildOneIsSeen) {
  enterWith(40, {{"build1", 0}, {"build2", 0}});
  EXPECT_TRUE(main().checkGuideIcon("build1"));
  // The first tap is spent on the hint: it sends "build1" and leaves the manor closed. The answer
  // marks it seen, and the next tap opens the manor although "build2" is still 0.
  main().tap("btn_manor");
  frame();
  EXPECT_NE(game().getCurUIName(), "Manor");
  EXPECT_EQ(params("viewGuide"), util::Json::array({"build1"}));
  answer("viewGuide", util::Json::array({1, 1}));
  main().tap("btn_manor");
  EXPECT_EQ(game().getCurUIName(), "Manor");
}

TEST_F(GuideTest, HintDialogFitsItsHeightToTheText) {
  enterWith(10, {{"battle", 0}});
  game().guide().showGuide("battle");
  auto* d = dynamic_cast<game::GuideDialog*>(client->dialogManager().find("Guide"));
  ASSERT_NE(d, nullptr);
  // The panels are measured against the text's own height, so the test does not depend on the
  // font. A text 60 high would need panels of 70, 86 and 265.
  float h = d->textHeight;
  EXPECT_GT(h, 0);
  EXPECT_FLOAT_EQ(ui::find(d->ui.get(), "pnl_message")->getContentSize().height, h + 10);
  EXPECT_FLOAT_EQ(ui::find(d->ui.get(), "Panel_5")->getContentSize().height, h + 26);
  EXPECT_FLOAT_EQ(ui::find(d->ui.get(), "Panel_3_0")->getContentSize().height, h + 205);
  EXPECT_EQ(game::getWidgetText(ui::find(d->ui.get(), "lbl_title")), "자동전투 소개");
  EXPECT_FALSE(ui::find(d->ui.get(), "btn_yes")->isVisible());
}

}  // namespace
}  // namespace shelltest

namespace shelltest::guide_test {
namespace {

TEST_F(GuideTest, PlayerInfoCopiesRaiseOnlyUnseenHintsOfTheLevel) {
  // Level 4 is too low for the "skill" marker, so nothing stands on that button until new player
  // info raises the level.
  enterWith(4, {{"skill", 0}, {"partner", 0}, {"build1", 1}, {"powerEle", 1}, {"crossBattle", 0}});
  EXPECT_FALSE(bar().checkGuideIcon("skill"));
  // One jump from 4 to 16 passes the limits of both keys, and both markers must come from this
  // single update.
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 16}, {"bag", 100}});
  EXPECT_TRUE(bar().checkGuideIcon("skill"));
  EXPECT_TRUE(bar().checkGuideIcon("partner"));
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 90}, {"bag", 100}});
  EXPECT_TRUE(main().checkGuideIcon("crossBattle"));
  EXPECT_FALSE(main().checkGuideIcon("build1"));  // seen: not raised again by the copies
  EXPECT_FALSE(bar().checkGuideIcon("powerEle"));  // seen, and no other key of that button was sent
}

}  // namespace
}  // namespace shelltest
