/*
 * Checks how property tables, which map a property id to a number, are built from job and level,
 * equipment texts and table rows, and how derived values are worked out from them. The plain tests
 * use small tables written in place. The fixture loads rows through loadCfgData, and its tests
 * look at the tables that the element, manor, class and skill functions leave on the user. The
 * stat sheet test joins the two: equipment has to be on the user before buildStatSheet runs, and
 * the totals are then read through statSheetValue.
 */
#include <gtest/gtest.h>

#include "game/data/stat_formulas.h"
#include "tests/data/tables_fixture.h"

namespace stat_formulas_test {

using game::PropTable;
using util::Json;

TEST(StatFormulas, BaseProps) {
  struct Case {
    int job, level;
    double p1, p2, p3, p4;
  };
  // Growth is linear in the level. For job 1 property 1 is 11 + 3 x level, so 311 at level 100 and
  // the bare 11 at level 0.
  const Case cases[] = {{1, 100, 311, 109, 109, 211}, {2, 1, 10, 15, 10, 12}, {3, 10, 19, 19, 42, 30},
                        {1, 0, 11, 9, 9, 11}};
  for (const auto& c : cases) {
    PropTable t = game::getBaseProps(c.job, c.level);
    EXPECT_EQ(t[1], c.p1);
    EXPECT_EQ(t[2], c.p2);
    EXPECT_EQ(t[3], c.p3);
    EXPECT_EQ(t[4], c.p4);
    EXPECT_EQ(t[10], 5);
    EXPECT_EQ(t[11], 10);
  }
}

TEST(StatFormulas, SecondPropsOfAHunterAtLevelOne) {
  PropTable t = {{1, 10}, {2, 15}, {3, 10}, {4, 12}};
  game::updateSecondProps(t, 2, 1);
  // 26 is ten times property 4 (10 x 12) and 27 is twenty times the level (20 x 1).
  EXPECT_EQ(t[26], 120);
  EXPECT_EQ(t[27], 20);
  EXPECT_EQ(t[31], 10);
  EXPECT_EQ(t[7], 7);  // 6.6 goes up
  EXPECT_DOUBLE_EQ(t[8], 3);
  EXPECT_EQ(t[12], 15);
  EXPECT_EQ(t[6], 10);
  EXPECT_EQ(t[9], 12);
  // Damage runs from half the job's main attribute to the whole of it. Job 2 uses property 2, so
  // 15 gives 7.5 and 15; job 1 uses property 1.
  EXPECT_DOUBLE_EQ(t[10], 7.5);
  EXPECT_EQ(t[11], 15);
  EXPECT_EQ(t[5], 0);
  // Tested with count because reading t[46] would itself create the entry.
  EXPECT_TRUE(t.count(46) && t.count(47));
}

TEST(StatFormulas, SecondPropsOfAWarriorAtLevelHundred) {
  PropTable t = {{1, 311}, {2, 109}, {3, 109}, {4, 211}, {5, 40}};
  game::updateSecondProps(t, 1, 100);
  // 0.6 x 311 + 0.6 x 100 x 100 = 186.6 + 6000.
  EXPECT_EQ(t[7], 6187);  // 6186.6 goes up to the next whole number
  EXPECT_DOUBLE_EQ(t[8], 21.8);  // fractions stay
  EXPECT_EQ(t[5], 40);
  EXPECT_DOUBLE_EQ(t[10], 155.5);
  EXPECT_EQ(t[11], 311);
  PropTable other = {{1, 10}};
  game::updateSecondProps(other, 7, 1);  // no main attribute outside jobs 1-3
  EXPECT_EQ(other.count(10), 0u);
}

TEST(StatFormulas, EquipPropsAddUp) {
  PropTable t;
  game::equipPropsToTable(t, "1|5,1|7");
  EXPECT_EQ(t[1], 12);
  game::equipPropsToTable(t, "");
  EXPECT_EQ(t.size(), 1u);
  // The value that is not a number leaves 39 reading 0 and does not stop the pair after it.
  game::equipPropsToTable(t, "4|30,39|\"x\",2|1.5");
  EXPECT_EQ(t[4], 30);
  EXPECT_EQ(t[39], 0);
  EXPECT_DOUBLE_EQ(t[2], 1.5);
  game::User u;
  u.userEquipProps[9] = 1;
  game::onEquipProps(u, "1|12,4|30");
  EXPECT_EQ(u.userEquipProps, (PropTable{{1, 12}, {4, 30}}));  // a new table each time
}

class StatTables : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    // The row id is element x 10000 + level, so 10003 is element 1 at level 3. Property 10 appears
    // twice to show which pair counts.
    t["cfg_element"].push_back({{"eid", 10003}, {"svalue", "10|30,11|50,10|45"}});
    t["cfg_element"].push_back({{"eid", 20002}, {"svalue", "5|60"}});
    t["cfg_element"].push_back({{"eid", 40001}, {"svalue", "39|4000"}});
    t["cfg_research"].push_back({{"id", 1}, {"value", "5|2"}});
    t["cfg_research"].push_back({{"id", 2}, {"value", "39|20"}});
    t["cfg_skill"].push_back({{"sid", 401}, {"seniorvalue", "1|60"}});
    t["cfg_skill"].push_back({{"sid", 402}, {"seniorvalue", "14|500"}});
    t["cfg_skill"].push_back({{"sid", 103}, {"buffid", 7}});
    // 1033 and 1036 are base skill 103 with a grade digit, 3 and 6, added at the end.
    t["cfg_skill"].push_back({{"sid", 1033}, {"buffid", 7}});
    t["cfg_skill"].push_back({{"sid", 1036}, {"buffid", 7}});
    t["cfg_skill"].push_back({{"sid", 110}, {"buffid", 8}});
    t["cfg_skill"].push_back({{"sid", 101}, {"buffid", 8}});
    t["cfg_skill"].push_back({{"sid", 603}, {"buffid", 9}});
    // Grade 0 reads bvalue and grade 3 reads bvalue3; the lists of the other grades stay empty.
    t["cfg_buff"].push_back({{"bid", 7}, {"bvalue", "2,800"}, {"bvalue3", "3,1200"}});
    t["cfg_buff"].push_back({{"bid", 8}, {"bvalue", "1500,3"}});
    t["cfg_buff"].push_back({{"bid", 9}, {"bvalue", "1,333"}});
    t["cfg_club_skill"].push_back({{"sid", 703}, {"svalue", 300}});
    cfg.loadCfgData(t.dump(), user);
  }
  game::ConfigData cfg;
  game::User user;
};

TEST_F(StatTables, Svalue) {
  EXPECT_EQ(game::getSvalue(cfg, 10000, 10), 0);  // level 0
  // Repeated ids do not add up here as they do in equipment texts: 30 then 45 gives 45, not 75.
  EXPECT_EQ(game::getSvalue(cfg, 10003, 10), 45);  // the last pair naming the id
  EXPECT_EQ(game::getSvalue(cfg, 10003, 11), 50);
  EXPECT_EQ(game::getSvalue(cfg, 10003, 5), 0);
  EXPECT_EQ(game::getSvalue(cfg, 10009, 10), 0);  // a missing row
}

TEST_F(StatTables, ElementManorAndClassSkillTables) {
  // A level of 0 still writes its property, so element 3 leaves 34 in the table with 0.
  game::onEleProps(user, cfg, {{1, 3}, {2, 2}, {3, 0}, {4, 1}});
  EXPECT_EQ(user.userEleProps, (PropTable{{10, 45}, {11, 50}, {5, 60}, {34, 0}, {39, 4000}}));

  user.userManorProps[48] = 9;
  // The row's value is multiplied by the level: 2 x 3 = 6 and 20 x 5 = 100. Id 77 has no row and
  // adds nothing, and the 48 set before is gone.
  game::onManorProps(user, cfg, {{1, 3}, {2, 5}, {77, 1}});
  EXPECT_EQ(user.userManorProps, (PropTable{{5, 6}, {39, 100}}));

  struct Case {
    int stars;
    double strength;
  };
  // Five stars double the row's values; 0 and 4 stars give them as they stand.
  for (const Case c : {Case{4, 60}, Case{5, 120}, Case{0, 60}}) {
    user.seniorstar = c.stars;
    game::onSeniorProps(user, cfg, {401, 402});
    EXPECT_EQ(user.userSeniorProps[1], c.strength);
    EXPECT_EQ(user.userSeniorProps[14], c.stars == 5 ? 1000 : 500);
  }
}

TEST_F(StatTables, BuffValuesByGrade) {
  const game::BuffRow& b = cfg.cfg_buff.at(7);
  // The last argument is a position counted from 1, so 2 picks 800 out of "2,800".
  EXPECT_EQ(game::getBuffValueBySid(103, b, 2), 800);
  EXPECT_EQ(game::getBuffValueBySid(1033, b, 2), 1200);
  EXPECT_EQ(game::getBuffValueBySid(1031, b, 2), 0);  // grade 1 has no list in this row
  EXPECT_EQ(game::getBuffValueBySid(1030, b, 1), 0);
  EXPECT_EQ(game::getBuffValueBySid(1036, b, 1), 0);
  EXPECT_EQ(game::getBuffValueBySid(103, b, 3), 0);  // past the list
}

TEST_F(StatTables, SkillTableUsesTheBaseIdAndTheLaterSkillWins) {
  game::onSkillProps(user, cfg, {103, 110, 101});
  EXPECT_EQ(user.userSkillProps, (PropTable{{48, 800}, {13, 1500}}));
  // Both skills write property 48: 1033 brings 1200 and 603, coming later, replaces it with 333.
  game::onSkillProps(user, cfg, {1033, 603});
  EXPECT_EQ(user.userSkillProps, (PropTable{{48, 333}}));
  // A grade without a list still writes its property, as 0, while skill 999, which has no row,
  // writes nothing.
  game::onSkillProps(user, cfg, {1036, 999});
  EXPECT_EQ(user.userSkillProps, (PropTable{{48, 0}}));
}

TEST_F(StatTables, ClubSkillOffset) {
  EXPECT_EQ(game::offsetByClubSkill(cfg, Json(), 7), 0);  // not in a guild
  EXPECT_EQ(game::offsetByClubSkill(cfg, Json{{"cskill7", 0}}, 7), 0);
  EXPECT_EQ(game::offsetByClubSkill(cfg, Json{{"cskill7", "703"}}, 7), 300);
  // The member read is named after the number asked for, so cskill7 does not answer for 1.
  EXPECT_EQ(game::offsetByClubSkill(cfg, Json{{"cskill7", 703}}, 1), 0);
  EXPECT_EQ(game::offsetByClubSkill(cfg, Json{{"cskill7", 799}}, 7), 0);  // a skill the tables lack
}

TEST_F(StatTables, StatSheetPairsPercentBonuses) {
  user.ujob = 2;
  user.ulv = 1;
  // Element 4 at level 1 leads to row 40001, whose 39|4000 is the 40% applied to property 26
  // below.
  user.elementLevel = {{1, 0}, {2, 0}, {3, 0}, {4, 1}};
  game::onEquipProps(user, "2|5,42|1000,26|30");
  game::buildStatSheet(user, cfg);
  EXPECT_EQ(user.userProps[2], 15);  // the base stays in userProps
  EXPECT_EQ(game::statSheetValue(user, 2), 22);  // (15 + 5) x 1.1
  // the derived values come from the sheet's attributes {10, 22, 10, 12}
  EXPECT_EQ(user.userProps[10], 11);
  // Damage follows the boosted 22 and not the base 15, which would give 7.5 and 15.
  EXPECT_EQ(user.userProps[11], 22);
  EXPECT_EQ(user.userProps[26], 120);
  EXPECT_EQ(game::statSheetValue(user, 26), 210);  // (120 + 30) x 1.4 from element water
  EXPECT_EQ(game::statSheetValue(user, 9), 12);
  EXPECT_EQ(game::statSheetDamage(user), "11-22");
}

TEST(StatFormulas, ThirdPropsApplyEquipmentPercentages) {
  PropTable t = {{26, 1001}, {31, 100}, {1, 50}, {14, 7}, {10, 1}, {11, 2}};
  // Percentages come from the equipment table: 39 raises 26 by 5%, 33 raises 31 by 10%, and 41
  // raises 1 by 20%. The flat 7 under 14 in the first table is added to both damage bounds.
  PropTable e = {{39, 500}, {33, 1000}, {41, 2000}};
  game::updateThirdPros(t, e);
  EXPECT_EQ(t[26], 1051);  // 1051.05
  EXPECT_DOUBLE_EQ(t[31], 110);
  EXPECT_DOUBLE_EQ(t[1], 60);
  EXPECT_EQ(t[10], 8);
  EXPECT_EQ(t[11], 9);
}

}  // namespace stat_formulas_test
