// The bag's grant and removal entry points, the bag request and the full-bag mark.
#include "game/bag/bag_ui.h"
#include "game/bag/equip_ui.h"
#include "game/data/config_data.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/main_ui.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::bag_test {
namespace {

// A piece of a model of the sample tables, unworn.
util::Json piece(long long eid, int etype = 5, int lv = 10, int star = 1, long long euser = 0) {
  // The defaults make an unworn piece: euser is 0, and a test passes 1 or 40 there to place it on
  // the player or on a partner. The pair in pstr is what the grant test later reads back as
  // ptable.at(1) == 5.
  return {{"eid", eid}, {"ceid", 1011}, {"etype", etype}, {"euser", euser}, {"ejob", 0}, {"lv", lv},
          {"star", star}, {"uplv", 0}, {"p1", 5}, {"p1value", 10}, {"p2", 0}, {"pstr", "1|5"}};
}

// Each test begins with the player already in the game, and the accessors go through the client on
// every call, so checks read live state and not a copy.
class BagTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enter();
  }
  game::BagUI& bag() { return game::bagUI(*client); }
  game::Inventory& inv() { return client->inventory(); }
  game::User& user() { return client->user(); }
  bool fullMark() { return ui::find(game().mainBtn->ui.get(), "img_max_bag")->isVisible(); }
};

TEST_F(BagTest, GrantsGoToTheirCountersAndStacks) {
  user().ucoin = 1000;
  user().ug = 200;
  user().uexp = 0;
  // The ceiling lies far above the 40 points granted below, so the experience case can read uexp
  // as a plain sum.
  user().ulvExpMax = 1e9;
  // The stack starts smaller than the 500 taken away later, so the removal overshoots and has to
  // stop at 0 rather than reach -200.
  user().userItems[7] = 300;
  struct Case {
    const char* what;
    int id;
    double n;
    std::function<void()> check;
  } cases[] = {
      {"gold", 1, 50, [&] { EXPECT_EQ(user().ucoin, 1050); }},
      {"gems spent", 2, -100, [&] { EXPECT_EQ(user().ug, 100); }},
      {"experience", 5, 40, [&] { EXPECT_EQ(user().uexp, 40); }},
      {"honour never below 0", 7, -500, [&] { EXPECT_EQ(user().userItems[7], 0); }},
      {"a stack from nothing", 10, 3, [&] { EXPECT_EQ(user().userItems[10], 3); }},
      {"id 0 ignored", 0, 9, [&] { EXPECT_FALSE(user().userItems.count(0)); }},
      {"negative id ignored", -4, 9, [&] { EXPECT_FALSE(user().userItems.count(-4)); }},
      {"furnace points only mark the furnace",
       18, 5, [&] {
         EXPECT_FALSE(user().userItems.count(18));
         EXPECT_TRUE(inv().furnaceNeedRefresh);
       }},
      {"timed item not counted", 71, 1, [&] { EXPECT_FALSE(user().userItems.count(71)); }},
  };
  // The cases share one player and run in order, so each check sees the grants before it as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each grant, so the expectation after it speaks of that grant alone.
    inv().needRefresh = false;
    inv().addItem(c.id, util::Json(c.n));
    c.check();
    EXPECT_FALSE(inv().needRefresh);  // the caller marks the grid
  }
  // Gold and gems live in ucoin and ug; an entry here as well would mean the same grant was stored
  // twice.
  EXPECT_FALSE(user().userItems.count(1));
  EXPECT_FALSE(user().userItems.count(2));
  // The main screen follows the gold counter.
  EXPECT_EQ(game::getWidgetText(ui::find(game().mainScreen().ui.get(), "lbm_coin")), "1050");
}

TEST_F(BagTest, StonesAndCountsOfItemsAndTimedStacks) {
  user().userItems[3] = 40;
  user().s1 = 60;
  // The count for id 3 adds the stack and the separate s1 counter: 40 + 60 = 100. The next grant
  // raises only the stack, to 45.
  EXPECT_EQ(inv().getItemCount(3), 100);
  game().addUserJinghua(5);
  EXPECT_EQ(user().userItems[3], 45);
  user().userTimeItems = {{71, 2, 1000, 2}, {71, 3, 2000, 2}};
  // A timed stack is picked by id and end time together, so only the second one changes, and 3 - 5
  // stops at 0.
  inv().addTimeItem(71, 2000, -5);
  EXPECT_EQ(user().userTimeItems[1].count, 0);
  inv().addTimeItem(71, 3000, 4);  // no such stack
  // The first stack's 2 plus the emptied second one: the grant with end time 3000 matched nothing
  // and made no new stack.
  EXPECT_EQ(inv().getItemCount(71), 2);
  EXPECT_EQ(inv().getItemCount(99999), 0);  // no row
}

TEST_F(BagTest, EquipmentGrantsCountUnwornPiecesAndTheFullMarkFollows) {
  // Room for three unworn pieces, so the mark must appear exactly when bagNum goes from 2 to 3.
  user().bag = 3;
  inv().addItem(6, piece(1));
  inv().addItem(6, piece(2));
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_FALSE(fullMark());
  EXPECT_EQ(game().mainBtn->newEquipNum, 2);
  inv().addEquipToBag(game::EquipRecord::fromJson(piece(9, 1, 10, 1, 1)), false);  // worn: not counted
  EXPECT_EQ(inv().bagNum, 2);
  inv().addItem(6, piece(3));
  EXPECT_EQ(inv().bagNum, 3);
  EXPECT_TRUE(fullMark());
  // The same piece again replaces the stored record: no second count.
  util::Json again = piece(3);
  again["uplv"] = 4;
  // Records are keyed by eid, so this grant overwrites piece 3 with its new uplv and must leave
  // bagNum alone.
  inv().addItem(6, again);
  EXPECT_EQ(inv().bagNum, 3);
  EXPECT_EQ(user().userEquips.at(3).uplv, 4);
  // Pieces 1, 2, 3 and the worn 9: worn pieces are stored although bagNum leaves them out.
  EXPECT_EQ(user().userEquips.size(), 4u);
  inv().reduceItem(6, piece(2));
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_FALSE(user().userEquips.count(2));
  EXPECT_FALSE(fullMark());
  inv().removeEquipFromBag(777);  // not stored: nothing
  EXPECT_EQ(inv().bagNum, 2);
  // Derived fields are computed on entry.
  EXPECT_EQ(user().userEquips.at(1).ptable.at(1), 5);
  EXPECT_FALSE(user().userEquips.at(1).ename.empty());
}

TEST_F(BagTest, StrongPieceSetsTheMeltMarkWhileTheHintIsUnseen) {
  // A stored 0 stands for a hint not yet seen, which the melt mark depends on.
  user().guide["melt"] = 0;
  inv().addItem(6, piece(5, 5, 30, 4));
  EXPECT_EQ(inv().meltEquip, 1);
  EXPECT_TRUE(game().mainBtn->checkGuideIcon("melt"));
  EXPECT_EQ(game().mainBtn->type, "melt");
}

TEST_F(BagTest, UpdateOfAPieceNotStoredChangesNothing) {
  // The capture has to exist before the update, or the logged line would be missed.
  coretest::LogCapture log;
  inv().updateEquip(game::EquipRecord::fromJson(piece(404)), false);
  EXPECT_NE(log.text().find("404 not exist !"), std::string::npos);
  EXPECT_FALSE(user().userEquips.count(404));
  inv().addItem(6, piece(8));
  util::Json worn = piece(8);
  worn["euser"] = 1;
  // The stored piece turns from unworn to worn, so the update must take it off the count: 1
  // becomes 0.
  inv().updateEquip(game::EquipRecord::fromJson(worn), false);
  EXPECT_EQ(inv().bagNum, 0);  // now worn: it no longer counts
}

TEST_F(BagTest, BagRequestAppliedOnlyWithTheExpectedShapeAndReloadable) {
  inv().getBag();
  frame();
  // The reply holds a status, the equipment, the item stacks and the timed stacks, in that order.
  // Of the three pieces, 11 is unworn, 12 is on the player and 13 is on partner 40.
  util::Json good = util::Json::array(
      {1, util::Json::array({piece(11), piece(12, 1, 10, 1, 1), piece(13, 2, 10, 1, 40)}),
       util::Json::array({{{"itemid", 3}, {"count", 7}}}), util::Json::array({{{"itemid", 71}, {"count", 1}, {"endts", 5}}})});
  answer("getBag", good);
  EXPECT_EQ(inv().bagNum, 1);
  // Worn pieces are indexed by etype: slot 1 of the player holds 12, and slot 2 under partner 40
  // holds 13.
  EXPECT_EQ(user().userEquip.at(1), 12);
  EXPECT_EQ(user().userPartnerEquip.at(40).at(2), 13);
  EXPECT_EQ(user().userItems.at(3), 7);
  ASSERT_EQ(user().userTimeItems.size(), 1u);
  EXPECT_EQ(game().mainBtn->newEquipNum, 0);  // the bag request raises no badges

  struct Case {
    const char* what;
    util::Json reply;
  } bad[] = {
      {"refusal", util::Json::array({0, "오류"})},
      {"equipment not a list", util::Json::array({1, "x", util::Json::array(), util::Json::array()})},
      {"an item that is not a record", util::Json::array({1, util::Json::array(), util::Json::array({5}), util::Json::array()})},
      {"a timed item that is not a record",
       util::Json::array({1, util::Json::array(), util::Json::array(), util::Json::array({"x"})})},
      {"not a list at all", {{"equips", util::Json::array()}}},
  };
  // After every bad reply the bag must still be the one loaded above. In the timed-item case the
  // equipment and item lists are valid but empty, so applying them before checking the last list
  // would wipe the bag.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    inv().getBag();
    frame();
    answer("getBag", c.reply);
    EXPECT_EQ(user().userEquips.size(), 3u);
    EXPECT_EQ(user().userItems.at(3), 7);
    EXPECT_EQ(inv().bagNum, 1);
  }
  // A reload replaces the bag.
  inv().getBag();
  frame();
  answer("getBag", util::Json::array({1, util::Json::array({piece(20)}), util::Json::array(), util::Json::array()}));
  EXPECT_EQ(user().userEquips.size(), 1u);
  EXPECT_EQ(inv().bagNum, 1);
  // The reloaded piece is unworn, so the index of worn pieces must be rebuilt too, or it would
  // still point at piece 12.
  EXPECT_TRUE(user().userEquip.empty());
  EXPECT_TRUE(user().userItems.empty());
}

TEST_F(BagTest, BagReplyIsTakenWhateverItsStatusButNotAfterTheStayHasEnded) {
  // The status is not examined: lists of records are the bag, without a timed list too.
  user().userTimeItems = {{71, 2, 1000, 2}};
  inv().getBag();
  frame();
  answer("getBag", util::Json::array({0, util::Json::array({piece(41)}), util::Json::array()}));
  EXPECT_EQ(user().userEquips.size(), 1u);
  EXPECT_EQ(inv().bagNum, 1);
  EXPECT_TRUE(user().userTimeItems.empty());

  // A reply that comes after the logout would fill the next player's record.
  inv().getBag();
  frame();
  // The bag request is still waiting when the logout is answered; its reply arrives only
  // afterwards and must be dropped.
  game().doExitGame();
  frame();
  answer("logout", util::Json::array({1}));
  frames(2);
  answer("getBag", util::Json::array({1, util::Json::array({piece(42), piece(43)}), util::Json::array()}));
  // Piece 41 was stored before the logout, so an empty map shows both that the old record was
  // cleared and that the late pieces stayed out.
  EXPECT_TRUE(user().userEquips.empty());
  EXPECT_EQ(inv().bagNum, 0);
}

TEST_F(BagTest, EquipmentReplyFillsSkillSetsElementsResearchAndPartners) {
  auto& equip = game::equipUI(*client);
  int continued = 0;
  equip.getEquip([&] { ++continued; });
  frame();
  answer("getEquip", util::Json::array({1,
                                        {{"ep", "1|10"},
                                         {"skill", "101,0,102"},
                                         {"pvpskill", "5"},
                                         {"cvcskill", 7},
                                         {"seniorskill", "3,-1,4"},
                                         {"element", ""},
                                         {"research", "2|3,5|1,broken"},
                                         {"partnerid", "40"},
                                         {"partnerbuild", 41}}}));
  EXPECT_EQ(continued, 1);
  // Zero and negative entries are dropped from skill lists: "101,0,102" gives two skills, and
  // "3,-1,4" below loses its middle one.
  EXPECT_EQ(user().userSkill, (std::vector<int>{101, 102}));
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{5}));
  EXPECT_EQ(user().userCvcSkill, (std::vector<int>{7}));  // a number is a list of one
  EXPECT_TRUE(user().userBossSkill.empty());
  EXPECT_EQ(user().userSeniorSkill, (std::vector<int>{3, 4}));
  // An empty element string gives elements 1 to 4 at level 0, not an empty map.
  EXPECT_EQ(user().elementLevel, (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  // Each "id|level" pair becomes an entry, and the part without a separator is skipped.
  EXPECT_EQ(user().userManorSkill, (std::map<int, int>{{2, 3}, {5, 1}}));
  EXPECT_EQ(user().partnerid, 40);
  EXPECT_EQ(user().partnerBuild, 41);

  // Without research the manor's levels stay; the elements are replaced.
  equip.getEquip([&] { ++continued; });
  frame();
  answer("getEquip", util::Json::array({1, {{"element", "30007"}}}));
  EXPECT_EQ(continued, 2);
  EXPECT_EQ(user().userManorSkill, (std::map<int, int>{{2, 3}, {5, 1}}));
  // "30007" reads as element 3 at level 7, and the four zero entries from the first reply are
  // gone.
  EXPECT_EQ(user().elementLevel, (std::map<int, int>{{3, 7}}));
  // Unlike research, a partner id left out of the reply resets to 0.
  EXPECT_EQ(user().partnerid, 0);
}

TEST_F(BagTest, GrantListShowsOneMessagePerEntry) {
  util::Json p = piece(30, 5, 57, 3);
  inv().needRefresh = false;
  inv().addItemArr(util::Json::array({{{"itemid", 10}, {"count", 2}}, {{"itemid", 6}, {"count", p}}}));
  // The list grant marks the grid itself, whereas a single addItem leaves that to its caller.
  EXPECT_TRUE(inv().needRefresh);
  EXPECT_TRUE(shownMessage("획득: 인챈트 가루*2"));
  // The record's lv is 57, yet the text says 55Lv, so the label is not the raw level.
  EXPECT_TRUE(shownMessage("55Lv 영웅 흉부 획득"));
  util::Json myth = piece(31, 5, 57, 3);
  myth["advp"] = 39;
  EXPECT_EQ(game::equipGrantText(client->configData(), game::EquipRecord::fromJson(myth)).text, "55Lv 신화 제작흉부 획득");
  myth["advp"] = 2039;
  EXPECT_EQ(game::equipGrantText(client->configData(), game::EquipRecord::fromJson(myth)).text, "55Lv 듀얼 신화흉부 획득");
  size_t before = messages().size();
  // Passing false silences the message but still grants: the stack goes from 2 to 3.
  inv().addItemArr(util::Json::array({{{"itemid", 10}, {"count", 1}}}), false);
  EXPECT_EQ(messages().size(), before);
  EXPECT_EQ(user().userItems[10], 3);
}

TEST_F(BagTest, RuneGrantShowsTheRuneHintWhenTheBagButtonIsMarked) {
  user().ulv = 50;
  user().guide["skillupgradeBag"] = 0;
  game().guide().setGuide("skillupgradeBag");
  // The mark must be up beforehand, or its absence after the grant would prove nothing.
  ASSERT_TRUE(game().mainBtn->checkGuideIcon("skillupgradeBag"));
  EXPECT_TRUE(game::bagUI(*client).checkGuideIcon("item"));
  int rune = 0;
  // The rune is found by its row type, so the test does not depend on a particular id in the
  // sample tables.
  for (const auto& [id, row] : client->configData().cfg_item)
    if (row.type == 3) rune = id;
  ASSERT_NE(rune, 0);
  inv().addItem(rune, util::Json(1));
  frame();
  EXPECT_FALSE(game().mainBtn->checkGuideIcon("skillupgradeBag"));
  EXPECT_EQ(count("viewGuide"), 1u);
  EXPECT_EQ(params("viewGuide"), util::Json::array({"skillupgradeBag"}));
  EXPECT_TRUE(dialogOpen("Guide"));
}

}  // namespace
}  // namespace shelltest
