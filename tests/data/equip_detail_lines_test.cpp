/*
 * Checks the text lines, colours and socket row built for the detail view of one piece of
 * equipment. A fixture loads small config tables, turns a JSON row into a record and fills in its
 * derived scores and property table; the tests then build the detail text and compare lines by
 * position or by search. Positions matter because optional lines (class, cap, score gain, mythic,
 * gems) shift what follows. The set tests also fill the user's pieces or another player's, since
 * the count in the set block comes from there and not from the piece being shown.
 */
#include <gtest/gtest.h>

#include "game/data/equip_detail_lines.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_sets.h"
#include "game/data/quality.h"

#include <algorithm>
#include "tests/data/tables_fixture.h"

namespace equip_detail_lines_test {

using game::DetailLine;
using game::EquipRecord;
using util::Json;

namespace {

const engine::Color3 kRed{255, 0, 0};
const engine::Color3 kWhite{255, 255, 255};
const engine::Color3 kGreen{0, 255, 0};
const engine::Color3 kGrey{128, 128, 128};

// gtest builds a fresh fixture for each test, so a test may change user or its pieces without
// touching the next one. The two models are ceid 1, a weapon of level 52, and ceid 2, a belt of
// level 30.
class DetailLines : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    testdata::addPropNames(t);
    t["cfg_equip"].push_back({{"eid", 1}, {"ename", "대검"}, {"lv", 52}, {"etype", 1}});
    t["cfg_equip"].push_back({{"eid", 2}, {"ename", "가죽 벨트"}, {"lv", 30}, {"etype", 6}});
    t["cfg_gem"].push_back({{"itemid", 101}, {"name", "힘의 보석"}, {"type", 1}, {"value", 15}});
    t["cfg_gem"].push_back({{"itemid", 402}, {"name", "체력의 보석"}, {"type", 4}, {"value", 30}});
    t["cfg_enchant"].push_back({{"etype", 1}, {"type", 14}, {"des", "피해 증가"}, {"value", "200|650|1200|2000"}});
    cfg.loadCfgData(t.dump(), user);
  }
  // updateEquipInfo has to run before the lines are built: it fills the scores and the property
  // table the text relies on. It looks gems up in cfg, so the tables must be loaded first.
  EquipRecord piece(Json j) {
    EquipRecord e = EquipRecord::fromJson(j);
    game::updateEquipInfo(cfg, e);
    return e;
  }
  // Drops size and colour, so a test using it checks wording and order alone.
  static std::vector<std::string> texts(const game::EquipDetailText& d) {
    std::vector<std::string> out;
    for (const auto& l : d.lines) out.push_back(l.text);
    return out;
  }
  game::ConfigData cfg;
  game::User user;
};

}  // namespace

TEST_F(DetailLines, PlainPiece) {
  EquipRecord e = piece({{"ceid", 1}, {"etype", 1}, {"star", 2}, {"p1", 10}, {"p1value", 40}, {"p2", 11},
                         {"p2value", 80}, {"pstr", "1|12,39|1550"}, {"encp", 16}});
  auto d = game::buildEquipDetailLines(cfg, user, e);
  // The level 52 is cut to its ten, Lv50. The score is 40 + 80 for the damage range plus 2 x 12
  // for property 1 = 144; property 39 adds nothing to it and is held in hundredths, so 1550 shows
  // as 15.5%. Both extra properties share one entry, with a line break inside the text.
  std::vector<DetailLine> expected = {
      {"Lv50 대검\n", 30, game::starToColor(2)},
      {"장비 평점: 144\n", 20, {0, 204, 255}},
      {"피해: 40 - 80\n", 25, kWhite},
      {"힘 +12\n생명력 증가 +15.5%\n", 20, game::starToColor(2)},
      {"현재 인챈트：미사용\n", 20, kGreen},
  };
  EXPECT_EQ(d.lines, expected);
  EXPECT_FALSE(d.socketRow);
  // Without a socket row the height passed in comes back unchanged.
  EXPECT_EQ(game::equipDetailHeight(d, 200), 200);
}

TEST_F(DetailLines, SetPieceAtTheCap) {
  // The hero's senior picks the name of a set piece, which replaces the ename from the table.
  user.senior = 4;
  EquipRecord e = piece({{"ceid", 2}, {"etype", 6}, {"star", 3}, {"uplv", 25}, {"p1", 5}, {"p1value", 101},
                         {"pstr", "4|10"}, {"issuit", 1}, {"ejob", 1}});
  auto d = game::buildEquipDetailLines(cfg, user, e);
  ASSERT_GE(d.lines.size(), 6u);
  EXPECT_EQ(d.lines[0], (DetailLine{"Lv30 광폭벨트+25\n", 30, kRed}));
  EXPECT_EQ(d.lines[1], (DetailLine{"전사 전용\n", 20, {255, 255, 0}}));
  EXPECT_EQ(d.lines[2], (DetailLine{"이미 강화 레벨이 한계치입니다 \n", 20, kRed}));
  // The first score leaves enhancement out: 101 + 2 x 10 = 121. Neither score line takes the set
  // factor of 1.2, while the property lines after them do.
  EXPECT_EQ(d.lines[3].text, "장비 평점: 121\n");
  EXPECT_EQ(d.lines[4].text, "강화 보석장착 평점 +404\n");  // 505 - 101
  // 101 x 5 x 1.2 = 606 (the plain enhanced value is 505)
  EXPECT_EQ(d.lines[5], (DetailLine{"방어력 +606\n", 25, kWhite}));
  EXPECT_EQ(d.lines[6], (DetailLine{"체력 +12\n", 20, game::starToColor(3)}));  // quality colour, set factor
}

TEST_F(DetailLines, PolishAppliesToTheMainAndTheSameExtraProperty) {
  EquipRecord e = piece({{"ceid", 2}, {"etype", 6}, {"star", 0}, {"p1", 1}, {"p1value", 100}, {"pstr", "1|10,4|10"},
                         {"pstrmelt", "1|1.5"}});
  auto t = texts(game::buildEquipDetailLines(cfg, user, e));
  // The entry 1|1.5 multiplies property 1 in both places: the main 100 becomes 150 and the extra
  // 10 becomes 15. Property 4 has no entry and stays at 10.
  EXPECT_EQ(t[2], "힘 +150\n");
  EXPECT_EQ(t[3], "힘 +15\n체력 +10\n");
}

TEST_F(DetailLines, DualMythicWithWholeBodyLevels) {
  // advp 4001 packs two mythic properties as 4 x 1000 + 1, and the block lists property 1 before
  // 4. Both give 20 per mythic level, 20 x 3 = 60.
  EquipRecord e = piece({{"ceid", 1}, {"etype", 1}, {"star", 4}, {"p1", 1}, {"p1value", 10}, {"advp", 4001},
                         {"advlv", 3}, {"encp", 16}});
  game::EquipDetailOptions opt;
  opt.wholeBody = 1;
  auto t = texts(game::buildEquipDetailLines(cfg, user, e, opt));
  // Name, score and main property take indexes 0 to 2, so the mythic block starts at 3. At
  // whole-body level 1 both properties get two lines: the active bonus, 20 x 1, and the next one,
  // 20 x 2, still inactive.
  std::vector<std::string> mythic(t.begin() + 3, t.begin() + 10);
  EXPECT_EQ(mythic, (std::vector<std::string>{"3성 신화：\n", "힘 +60\n", "체력 +60\n",
                                              "힘 +20 [전신 강화 +1 개방 활성]\n", "힘 +40 [전신 강화 +2 개방 미활성]\n",
                                              "체력 +20 [전신 강화 +1 개방 활성]\n",
                                              "체력 +40 [전신 강화 +2 개방 미활성]\n"}));
  auto d = game::buildEquipDetailLines(cfg, user, e, opt);
  EXPECT_EQ(d.lines[6].color, kGreen);
  EXPECT_EQ(d.lines[7].color, kGrey);

  // Whole-body level 5 still shows +3, equal to the piece's mythic level, so the bonus is 20 x 3 =
  // 60. With no next level to show, one closing line replaces the two inactive ones and the block
  // shrinks from seven lines to six.
  opt.wholeBody = 5;
  t = texts(game::buildEquipDetailLines(cfg, user, e, opt));
  mythic.assign(t.begin() + 3, t.begin() + 9);
  EXPECT_EQ(mythic, (std::vector<std::string>{"3성 신화：\n", "힘 +60\n", "체력 +60\n",
                                              "힘 +60 [전신 강화 +3 개방 활성]\n", "체력 +60 [전신 강화 +3 개방 활성]\n",
                                              "이미 최고 등급입니다.\n"}));

  opt.wholeBody = 0;  // nothing unlocked yet: only the next level, inactive
  t = texts(game::buildEquipDetailLines(cfg, user, e, opt));
  EXPECT_EQ(t[6], "힘 +20 [전신 강화 +1 개방 미활성]\n");
  EXPECT_EQ(t[7], "체력 +20 [전신 강화 +1 개방 미활성]\n");
}

TEST_F(DetailLines, MythicSetPieceHasNoHeaderNorWholeBodyLines) {
  user.senior = 5;
  EquipRecord e = piece({{"ceid", 2}, {"etype", 6}, {"star", 4}, {"p1", 1}, {"p1value", 10}, {"advp", 39},
                         {"advlv", 2}, {"issuit", 1}});
  game::EquipDetailOptions opt;
  opt.wholeBody = 1;
  // The mythic line follows the main property directly at index 3, and the enchantment comes right
  // after it, although wholeBody is 1. The value 100 is in hundredths of a percent.
  auto t = texts(game::buildEquipDetailLines(cfg, user, e, opt));
  EXPECT_EQ(t[0], "Lv30 판정벨트\n");
  EXPECT_EQ(t[3], "생명력 증가 +1.0%\n");  // 50 per level x 2
  EXPECT_EQ(t[4], "현재 인챈트：미사용\n");
}

TEST_F(DetailLines, EnchantmentLine) {
  EquipRecord e = piece({{"ceid", 1}, {"etype", 1}, {"star", 1}, {"p1", 1}, {"p1value", 10}, {"encp", 14}, {"enclv", 2}});
  auto d = game::buildEquipDetailLines(cfg, user, e);
  // enclv counts from 1: level 2 takes 650, the second value of the table row, and 6.5 loses its
  // fraction.
  EXPECT_EQ(d.lines.back(), (DetailLine{"현재 인챈트：피해 증가+6%\n", 20, game::colors::BlueE}));
  e.encp = 16;
  EXPECT_EQ(game::buildEquipDetailLines(cfg, user, e).lines.back().text, "현재 인챈트：미사용\n");
}

TEST_F(DetailLines, GemsListedInlineAndInTheSocketRow) {
  // pstr already includes the gems: of the 40 for property 1, gem 101 gives 15, so the inline text
  // shows 25 and names the gem's share apart. The gain line counts both gems double, 2 x (15 + 30)
  // = 90. Lines follow the property id (1, 2, 4), not the order in pstr.
  EquipRecord e = piece({{"ceid", 1}, {"etype", 1}, {"star", 2}, {"p1", 1}, {"p1value", 10},
                         {"pstr", "1|40,4|50,2|7"}, {"sock", 4}, {"gemstr", "101,0,402,0"}});
  game::EquipDetailOptions inl;
  inl.gemsInline = true;
  auto t = texts(game::buildEquipDetailLines(cfg, user, e, inl));
  EXPECT_EQ(t[2], "강화 보석장착 평점 +90\n");
  EXPECT_EQ(t[4], "힘 +25 [힘의 보석 +15]\n");
  EXPECT_EQ(t[5], "민첩 +7\n");
  EXPECT_EQ(t[6], "체력 +20 [체력의 보석 +30]\n");

  game::EquipDetailOptions gems;
  // With showGems the gems get lines of their own at the end, plus a row with one socket for each
  // of the four in sock. A 0 in gemstr is an empty socket: no gem image and a different frame.
  gems.showGems = true;
  auto d = game::buildEquipDetailLines(cfg, user, e, gems);
  ASSERT_GE(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[d.lines.size() - 2], (DetailLine{"힘의 보석 힘 +15\n", 20, {245, 3, 247}}));
  EXPECT_EQ(d.lines.back().text, "체력의 보석 체력 +30\n");
  ASSERT_TRUE(d.socketRow);
  ASSERT_EQ(d.sockets.size(), 4u);
  EXPECT_EQ(d.sockets[0].frame, "res/ui/images/img_39.png");
  EXPECT_EQ(d.sockets[0].gem, "res/item/101.png");
  EXPECT_EQ(d.sockets[1].frame, "res/ui/images/img_36.png");
  EXPECT_EQ(d.sockets[1].gem, "");
  EXPECT_EQ(d.sockets[2].gem, "res/item/402.png");
  EXPECT_EQ(d.sockets[3].x, 219);
  EXPECT_EQ(game::equipDetailHeight(d, 300), 367);  // the socket row adds 67
}

TEST_F(DetailLines, SetBlockCountsOnlyPiecesOnTheHero) {
  user.senior = 7;
  long long id = 0;
  // Puts the whole set on the hero with eids 1 to 8 in the order of setPieces. The loop that takes
  // pieces off and the line offsets below depend on that order.
  for (const auto& p : game::setPieces()) {
    EquipRecord e;
    e.eid = ++id;
    e.etype = p.slot;
    e.issuit = 1;
    e.euser = 1;
    user.userEquips[e.eid] = e;
  }
  // A copy in the bag (euser 0) and one on partner 37 must not raise the count above 8.
  EquipRecord bag = user.userEquips[1];
  bag.eid = 100;
  bag.euser = 0;
  user.userEquips[bag.eid] = bag;
  EquipRecord partner = bag;
  partner.eid = 101;
  partner.euser = 37;
  user.userEquips[partner.eid] = partner;
  EXPECT_EQ(game::getEquipSuits(user.userEquips, 1).num, 8);

  EquipRecord e = piece({{"ceid", 2}, {"etype", 6}, {"star", 4}, {"p1", 1}, {"p1value", 10}, {"issuit", 1}, {"euser", 1}});
  game::EquipDetailOptions opt;
  opt.showSet = 1;
  auto d = game::buildEquipDetailLines(cfg, user, e, opt);
  // The block is found by its heading, as the number of lines before it depends on the piece. If
  // the heading is absent, i ends at the size and the ASSERT stops the test before an index runs
  // past the end. After the heading come eight pieces, two to a row, then three bonus lines from i
  // + 9.
  size_t i = 0;
  while (i < d.lines.size() && d.lines[i].text != "유목세트(8/8) : \n") ++i;
  ASSERT_LT(i + 11, d.lines.size());
  EXPECT_EQ(d.lines[i + 1], (DetailLine{"유목벨트        ", 18, game::colors::RedE}));
  EXPECT_EQ(d.lines[i + 2].text, "유목반지\n");
  EXPECT_EQ(d.lines[i + 9], (DetailLine{"3세트효과：냉정사격 최대 3명 명중 가능\n", 18, game::colors::RedE}));
  EXPECT_EQ(d.lines[i + 11].color, game::colors::RedE);

  // Four pieces off the hero: 4 of 8, only the 3-piece bonus earned.
  for (long long k = 5; k <= 8; ++k) user.userEquips[k].euser = 0;
  d = game::buildEquipDetailLines(cfg, user, e, opt);
  i = 0;
  while (i < d.lines.size() && d.lines[i].text != "유목세트(4/8) : \n") ++i;
  ASSERT_LT(i + 11, d.lines.size());
  EXPECT_EQ(d.lines[i + 5].color, game::colors::WhiteE);  // piece 5, the helmet, is off
  EXPECT_EQ(d.lines[i + 9].color, game::colors::RedE);
  EXPECT_EQ(d.lines[i + 10].color, game::colors::WhiteE);
  EXPECT_EQ(d.lines[i + 11].color, game::colors::WhiteE);
}

TEST_F(DetailLines, AnotherPlayersSetUsesTheirClassAndPieces) {
  std::map<int, EquipRecord> other;
  for (int slot : {3, 5, 6}) {
    other[slot].etype = slot;
    other[slot].issuit = 1;
    other[slot].euser = 1;
  }
  other[1].etype = 1;  // a weapon slot is never a set piece
  other[1].issuit = 1;
  other[1].euser = 1;
  EXPECT_EQ(game::getEquipSuits(other, 2).num, 3);

  // The set name now comes from the record's own senior, 9, and the count from otherSet, where
  // slots 3, 5 and 6 make 3 of 8. The test puts nothing into the user's own pieces.
  EquipRecord e = piece({{"ceid", 2}, {"etype", 6}, {"star", 4}, {"p1", 1}, {"p1value", 10}, {"issuit", 1}, {"senior", 9}});
  game::EquipDetailOptions opt;
  opt.showSet = 1;
  opt.otherSet = &other;
  auto t = texts(game::buildEquipDetailLines(cfg, user, e, opt));
  EXPECT_EQ(t[0], "Lv30 모략벨트\n");
  EXPECT_NE(std::find(t.begin(), t.end(), "모략세트(3/8) : \n"), t.end());
}

}  // namespace equip_detail_lines_test
