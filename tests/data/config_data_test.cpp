/*
 * Checks how ConfigData turns the text of the tables file into lookup tables, in two parts. The
 * first works on small documents: testdata::emptyTables() supplies a loadable set, a test adds,
 * removes or breaks what it cares about, and the result is loaded together with a User, whose
 * level cap a load may raise. The second part loads the sample cfg.json once for the whole
 * SampleTables suite and checks that its rows agree with each other and with the tables fixed in
 * code. A ConfigData ignores further loads after one has succeeded, so a test that needs different
 * data needs a new object.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "game/data/config_data.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "tests/data/tables_fixture.h"
#include "util/text.h"

namespace config_data_test {

using game::ConfigData;
using game::User;
using util::Json;

namespace {

// Builds rows for cfg_map, one per entry of `worlds`, numbering `mid` from 1 in the order given.
// {1, 1, 2} gives mid 1, 2 and 3 with wid 1, 1 and 2; the other fields are the same in each row.
Json stages(std::initializer_list<int> worlds) {
  Json rows = Json::array();
  int mid = 0;
  for (int w : worlds) rows.push_back({{"mid", ++mid}, {"wid", w}, {"mname", "s"}, {"minlv", 1}, {"rate", 100}});
  return rows;
}

}  // namespace

// The fixed tables are read through the class, not through `cfg`, so they depend on no load.
// `at()` throws on an absent key, so a removed entry fails the test instead of reading as a
// default.
TEST(ConfigDataLoad, BeforeLoadingEverythingIsEmpty) {
  ConfigData cfg;
  EXPECT_FALSE(cfg.cfgInited);
  EXPECT_EQ(cfg.cfg_vip_max, 0);
  EXPECT_TRUE(cfg.cfg_equip.empty());
  EXPECT_TRUE(cfg.cfg_skill.empty());
  EXPECT_TRUE(cfg.cfg_buy_coin.empty());
  EXPECT_TRUE(cfg.cfg_equip_prop.empty());
  // The fixed tables are there from the start.
  EXPECT_EQ(ConfigData::cfg_equip_etype.size(), 10u);
  EXPECT_EQ(ConfigData::cfg_equip_etype.at(1), "주 무기");
  EXPECT_EQ(ConfigData::cfg_equip_etype2.at(1), "무기");
  EXPECT_EQ(ConfigData::cfg_senior.at(6), "비스트 마스터");
  EXPECT_EQ(ConfigData::cfg_ug_price_ios.at(3).bonus, 711);
  EXPECT_EQ(ConfigData::cfg_club_lv.at(9), 2019000);
  EXPECT_EQ(ConfigData::cfg_club_schoolUp.at(20), 25200);
  EXPECT_EQ(ConfigData::cfg_club_shop.at(5).itemid, 21);
  EXPECT_EQ(ConfigData::cfg_influence_name.at("1002"), "서남연맹");
}

// Removes one required member at a time from a document that is otherwise complete, so the failure
// can only come from that member.
TEST(ConfigDataLoad, EveryMissingMemberFailsAndLeavesTheTablesEmpty) {
  for (auto name : ConfigData::memberNames()) {
    Json t = testdata::emptyTables();
    // These two rows would leave traces if a failed load kept anything: item 3 would appear in
    // cfg_item, and level 300 would raise the cap from 120.
    t["cfg_item"].push_back({{"itemid", 3}, {"name", "강화석"}});
    t["cfg_exp"].push_back({{"lv", 300}, {"allexp", 0}, {"maxexp", 10}});
    // The erase has to come after the rows are added: indexing an absent member creates it, so
    // adding a row later would bring back the member just removed.
    t.erase(std::string(name));
    ConfigData cfg;
    User user;
    EXPECT_THROW(cfg.loadCfgData(t.dump(), user), game::CfgLoadError) << name;
    EXPECT_FALSE(cfg.cfgInited) << name;
    EXPECT_TRUE(cfg.cfg_item.empty()) << name;
    EXPECT_EQ(user.maxulv, 120) << name;  // a failed load raises no cap
  }
}

TEST(ConfigDataLoad, BrokenFilesFail) {
  // In order: no text at all, an object that breaks off, a root that is a list, a root that is
  // null, and a table that is a number.
  const char* cases[] = {"", "{", "[1,2]", "null", "{\"cfg_equip\": 5}"};
  for (const char* text : cases) {
    ConfigData cfg;
    User user;
    EXPECT_THROW(cfg.loadCfgData(text, user), game::CfgLoadError) << text;
    EXPECT_FALSE(cfg.cfgInited);
  }
  // Everything but cfg_task is in order here, so the wrong type of that one member is enough to
  // fail the load.
  Json t = testdata::emptyTables();
  t["cfg_task"] = Json::object();  // a member that is not a list
  ConfigData cfg;
  User user;
  EXPECT_THROW(cfg.loadCfgData(t.dump(), user), game::CfgLoadError);
  // A file that can't be opened is reported with the same exception type as bad content, so one
  // catch covers both.
  EXPECT_THROW(cfg.loadCfgDataFromFile("/nonexistent/cfg.json", user), game::CfgLoadError);
}

TEST(ConfigDataLoad, AFailedLoadCanBeRetried) {
  ConfigData cfg;
  User user;
  // "{}" is valid JSON without any member. The same object is loaded again below, which works only
  // if the failure left cfgInited false, since a loaded object ignores further loads.
  EXPECT_THROW(cfg.loadCfgData("{}", user), game::CfgLoadError);
  Json t = testdata::emptyTables();
  t["cfg_item"].push_back({{"itemid", 3}, {"name", "강화석"}});
  cfg.loadCfgData(t.dump(), user);
  EXPECT_TRUE(cfg.cfgInited);
  ASSERT_NE(cfg.item(3), nullptr);
}

TEST(ConfigDataLoad, SecondLoadChangesNothing) {
  Json t = testdata::emptyTables();
  t["cfg_item"].push_back({{"itemid", 3}, {"name", "강화석"}});
  ConfigData cfg;
  User user;
  cfg.loadCfgData(t.dump(), user);
  // A valid document that would show if it were read: item 3 would change its name and level 500
  // would raise the cap to 500.
  Json other = testdata::emptyTables();
  other["cfg_item"].push_back({{"itemid", 3}, {"name", "다른 이름"}});
  other["cfg_exp"].push_back({{"lv", 500}});
  cfg.loadCfgData(other.dump(), user);
  EXPECT_EQ(cfg.item(3)->name, "강화석");
  EXPECT_EQ(user.maxulv, 120);
  cfg.loadCfgData("not even json", user);  // not read at all once loaded
  EXPECT_TRUE(cfg.cfgInited);
}

TEST(ConfigDataLoad, EqualKeysLaterRowWinsAndNumericTextsCount) {
  Json t = testdata::emptyTables();
  t["cfg_item"].push_back({{"itemid", 12}, {"name", "첫째"}, {"type", 1}});
  t["cfg_item"].push_back({{"itemid", "12"}, {"name", "둘째"}, {"type", "4"}, {"imgs", 7}});
  t["cfg_item"].push_back({{"itemid", 5}, {"name", "다섯"}, {"type", "x"}});
  t["cfg_item"].push_back("not a row");  // skipped with a log line, the rest loads
  t["cfg_equip"].push_back({{"eid", "101"}, {"ename", "검"}, {"lv", "23"}, {"credit", 9}});
  testdata::Loaded l(t);
  // Three rows with an itemid make two entries, 12 and 5: the number 12 and the text "12" are the
  // same key, and the later row replaces the earlier one.
  ASSERT_EQ(l.cfg.cfg_item.size(), 2u);
  EXPECT_EQ(l.cfg.item(12)->name, "둘째");
  EXPECT_EQ(l.cfg.item(12)->type, 4);
  EXPECT_EQ(l.cfg.item(12)->imgs, "7");  // a number where a text is read becomes its text
  EXPECT_EQ(l.cfg.item(5)->type, 0);     // non-numeric counts as 0
  ASSERT_NE(l.cfg.equip(101), nullptr);
  EXPECT_EQ(l.cfg.equip(101)->lv, 23);
  EXPECT_EQ(l.cfg.equip(101)->extra["credit"], 9);  // fields the client does not type stay in the row
  EXPECT_EQ(l.cfg.equip(999), nullptr);
}

// The file is read as it is parsed, without making a document of it; it reads as the parsed
// document would: a name given twice counts with its last value (a member of the file, a field
// of a row), values inside a row are kept whole, members that are not tables are read past.
TEST(ConfigDataLoad, TheFileReadsAsItsParsedDocument) {
  // The document is put together as text because a Json object holds one value per name and so
  // could not carry the repeated members and fields this test is about.
  std::string text = testdata::emptyTables().dump();
  text.pop_back();  // the closing brace: more members follow
  text += R"(, "cfg_item": [{"itemid": 1, "name": "먼저"}],
    "cfg_unknown": {"a": [1, {"b": []}], "c": "d"}, "other": [{"x": 1}, [2, [3]]],
    "cfg_item": [{"itemid": 3, "name": "가", "name": "나", "type": 2}, [1, 2], {"itemid": 4}],
    "cfg_equip": [{"eid": 101, "ename": "x", "ename": "검", "credit": 1, "credit": 2,
                   "sockets": [1, {"a": [2, 3]}], "meta": {"k": {"z": null}}}]})";
  ConfigData cfg;
  User user;
  std::ostringstream log;
  // std::clog writes into `log` for the length of the load, so that the message about the skipped
  // row can be checked. The old buffer goes back before the first ASSERT, which leaves the test on
  // failure and would otherwise leave clog pointing at a destroyed stream.
  auto* old = std::clog.rdbuf(log.rdbuf());
  cfg.loadCfgData(text, user);
  std::clog.rdbuf(old);
  ASSERT_TRUE(cfg.cfgInited);
  EXPECT_EQ(cfg.cfg_item.size(), 2u);  // the second cfg_item only
  EXPECT_EQ(cfg.item(1), nullptr);
  ASSERT_NE(cfg.item(3), nullptr);
  EXPECT_EQ(cfg.item(3)->name, "나");
  EXPECT_EQ(cfg.item(3)->type, 2);
  EXPECT_NE(log.str().find("a row of cfg_item is not an object; skipped"), std::string::npos);
  ASSERT_NE(cfg.equip(101), nullptr);
  EXPECT_EQ(cfg.equip(101)->ename, "검");
  // The comparison is exact: eid and ename have typed fields and must not turn up in `extra`,
  // credit keeps its last value 2, and the nested lists and the null come through unchanged.
  EXPECT_EQ(cfg.equip(101)->extra,
            Json::parse(R"({"credit": 2, "sockets": [1, {"a": [2, 3]}], "meta": {"k": {"z": null}}})"));

  // A member given as a list and then as something else is not a list; the other way round, it is.
  for (bool listLast : {false, true}) {
    // The empty tables already hold a cfg_task, so each text names it three times. Only the last
    // value decides: the list with tid 7 loads, the {} fails.
    std::string t = testdata::emptyTables().dump();
    t.pop_back();
    t += listLast ? R"(, "cfg_task": 5, "cfg_task": [{"tid": 7}]})" : R"(, "cfg_task": [{"tid": 7}], "cfg_task": {}})";
    ConfigData c;
    if (listLast) {
      c.loadCfgData(t, user);
      EXPECT_TRUE(c.cfgInited);
    } else {
      EXPECT_THROW(c.loadCfgData(t, user), game::CfgLoadError);
    }
  }
  // A file that breaks off after some rows loads nothing.
  ConfigData cut;
  // Written as try and catch because the message is checked too, not just the type. Dropping 40
  // characters cuts inside the cfg_equip row, after the rows of cfg_item have ended, so rows
  // stored while reading would show up in cut.cfg_item.
  try {
    cut.loadCfgData(text.substr(0, text.size() - 40), user);
    ADD_FAILURE() << "loaded";
  } catch (const game::CfgLoadError& e) {
    EXPECT_EQ(std::string(e.what()), "tables file: not valid JSON");
  }
  EXPECT_FALSE(cut.cfgInited);
  EXPECT_TRUE(cut.cfg_item.empty());
}

TEST(ConfigDataLoad, LevelCapIsRaisedNeverLowered) {
  struct Case {
    std::vector<int> levels;
    int capBefore;
    int capAfter;
  };
  // The cap becomes the larger of its old value and the highest `lv` in cfg_exp: 200 raises 120,
  // while 119, no rows at all, or 130 against a cap of 150 leave it alone.
  const Case cases[] = {{{1, 2, 200}, 120, 200}, {{1, 50, 119}, 120, 120}, {{}, 120, 120}, {{130}, 150, 150}};
  for (const auto& c : cases) {
    Json t = testdata::emptyTables();
    for (int lv : c.levels) t["cfg_exp"].push_back({{"lv", lv}, {"allexp", lv * 10}, {"maxexp", lv * 10 + 10}});
    ConfigData cfg;
    User user;
    // Set before the load, because the load compares the levels with the cap the user already has.
    user.maxulv = c.capBefore;
    cfg.loadCfgData(t.dump(), user);
    EXPECT_EQ(user.maxulv, c.capAfter);
    EXPECT_EQ(user.getMaxUlv(), c.capAfter);
  }
}

TEST(ConfigDataLoad, VipMaxBuyCoinOrderAndPropFormats) {
  Json t = testdata::emptyTables();
  // The highest vip stands in the middle, so taking the last row (3) or the number of rows (3)
  // instead of the maximum (7) would fail.
  for (int v : {0, 7, 3}) t["cfg_vip"].push_back({{"vip", v}, {"pay", v * 100}});
  t["cfg_buy_coin"] = Json::array({{{"min", 5}, {"max", 9}, {"coin", 1}, {"price", 30}},
                                   {{"min", 1}, {"max", 4}, {"coin", 1}, {"price", 10}},
                                   {{"min", 1}, {"max", 4}, {"coin", 1}, {"price", 20}}});
  t["cfg_propname"] = Json::array({{{"nid", 1}, {"name", "힘"}, {"ntype", 1}, {"nvalue", "20"}, {"des", "d"}},
                                   {{"nid", 39}, {"name", "생명력 증가"}, {"ntype", "2"}, {"nvalue", 50}},
                                   {{"nid", 60}, {"name", "기타"}, {"ntype", 3}}});
  testdata::Loaded l(t);
  EXPECT_EQ(l.cfg.cfg_vip_max, 7);
  ASSERT_EQ(l.cfg.cfg_buy_coin.size(), 3u);
  // The rows keep the order of the file: they are neither sorted by `min` nor merged when their
  // ranges are equal, as the last two are. Prices therefore read 30, 10, 20.
  EXPECT_EQ(l.cfg.cfg_buy_coin[0].price, 30);
  EXPECT_EQ(l.cfg.cfg_buy_coin[1].price, 10);
  EXPECT_EQ(l.cfg.cfg_buy_coin[2].price, 20);
  // The format follows from ntype: 1 gives a signed whole number, 2 a signed number with one
  // decimal and a percent sign, and 3 an empty format. The ntype may itself come as text, as it
  // does for nid 39.
  EXPECT_EQ(l.cfg.prop(1)->format, "%+d");
  EXPECT_EQ(l.cfg.prop(1)->nvalue, 20);
  EXPECT_EQ(l.cfg.prop(1)->des, "d");
  EXPECT_EQ(l.cfg.prop(39)->format, "%+.1f%%");
  EXPECT_EQ(l.cfg.prop(39)->ntype, 2);
  EXPECT_EQ(l.cfg.prop(60)->format, "");
}

// Rows that share their first key must stand side by side: etype 1 holds types 14 and 38, and
// build 2 holds levels 1 and 2. Type 14 under etype 2 is not found, so both keys count. The value
// is split at each bar, and "100", without one, gives a single element.
TEST(ConfigDataLoad, EnchantAndBuildAreKeyedTwiceWithLvArr) {
  Json t = testdata::emptyTables();
  t["cfg_enchant"].push_back({{"etype", 1}, {"type", 14}, {"des", "피해 증가"}, {"value", "200|600|1200|2000"}});
  t["cfg_enchant"].push_back({{"etype", 1}, {"type", 38}, {"des", "치명타 증가"}, {"value", "100"}});
  t["cfg_build"].push_back({{"id", 2}, {"level", 1}, {"cost", "81|10"}, {"ts", 60}});
  t["cfg_build"].push_back({{"id", 2}, {"level", 2}, {"cost", "81|20"}, {"ts", "240"}});
  testdata::Loaded l(t);
  const game::EnchantRow* e = l.cfg.enchant(1, 14);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->lvArr, (std::vector<std::string>{"200", "600", "1200", "2000"}));
  EXPECT_EQ(e->lvArr[0], "200");  // element 1 is enchant level 1
  EXPECT_EQ(l.cfg.enchant(1, 38)->lvArr.size(), 1u);
  EXPECT_EQ(l.cfg.enchant(2, 14), nullptr);
  EXPECT_EQ(l.cfg.cfg_build.at(2).at(2).ts, 240);
}

TEST(ConfigDataLoad, IsFirstMarksTheStagesThatOpenAWorld) {
  struct Case {
    std::initializer_list<int> worlds;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1}, {1}},                        // a single stage opens its world
      {{1, 1, 1, 2, 2}, {1, 0, 0, 1, 0}},
      {{1, 1, 2}, {1, 0, 1}},            // the last stage alone in its world
      {{1, 2, 3}, {1, 0, 1}},            // a middle stage alone in its world gives 0
      {{1, 1, 2, 2, 3, 3}, {1, 0, 1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    Json t = testdata::emptyTables();
    t["cfg_map"] = stages(c.worlds);
    testdata::Loaded l(t);
    std::vector<int> got;
    // The comparison relies on cfg_map being walked in ascending `mid`, the order in which
    // stages() numbered the rows.
    for (const auto& [mid, row] : l.cfg.cfg_map) got.push_back(row.isFirst);
    EXPECT_EQ(got, c.expected);
  }
}

// A graded skill's id is the base id with the grade as one more digit: 1033 is skill 103 at grade
// 3. It shares the picture of its base, while 103 itself counts as grade 0.
TEST(ConfigDataLoad, SkillRecordGradesAndPictures) {
  Json t = testdata::emptyTables();
  t["cfg_skill"].push_back({{"sid", 103}, {"sname", "철벽"}, {"buffid", 103}});
  t["cfg_skill"].push_back({{"sid", "1033"}, {"sname", "철벽"}, {"buffid", "103"}});
  testdata::Loaded l(t);
  EXPECT_TRUE(l.cfg.skill(103)->isBase());
  EXPECT_EQ(l.cfg.skill(103)->grade(), 0);
  EXPECT_EQ(l.cfg.skill(1033)->baseId(), 103);
  EXPECT_EQ(l.cfg.skill(1033)->grade(), 3);
  EXPECT_EQ(l.cfg.skill(1033)->picture(), "res/skill/103.png");
  EXPECT_EQ(l.cfg.skill(1033)->buffid, 103);
}

// ---------------------------------------------------------------- the shipped sample file

class SampleTables : public ::testing::Test {
 protected:
  // The file is loaded once for all tests of the suite, so they share the objects and must only
  // read them; each takes the tables through a const reference. Both objects must exist before the
  // load, which writes the level cap into the user.
  static void SetUpTestSuite() {
    cfg_ = new ConfigData;
    user_ = new User;
    cfg_->loadCfgDataFromFile(std::string(AB_ASSET_DIR) + "/src/cfg/cfg.json", *user_);
  }
  static void TearDownTestSuite() {
    delete cfg_;
    delete user_;
  }
  // Static because gtest creates a new fixture object for each test, while the loaded tables have
  // to outlive them all until TearDownTestSuite.
  static ConfigData* cfg_;
  static User* user_;
};
ConfigData* SampleTables::cfg_ = nullptr;
User* SampleTables::user_ = nullptr;

TEST_F(SampleTables, LoadsWithEveryMemberAndTheDataSetsSize) {
  const ConfigData& c = *cfg_;
  EXPECT_TRUE(c.cfgInited);
  EXPECT_GE(c.stageCount(), 60);
  EXPECT_EQ(c.stageCount(), static_cast<int>(c.cfg_map.size()));  // stages 1..n without gaps
  std::set<int> worlds;
  for (const auto& [mid, m] : c.cfg_map) worlds.insert(m.wid);
  EXPECT_GE(worlds.size(), 6u);
  for (int lv = 1; lv <= 200; ++lv) {
    ASSERT_NE(c.level(lv), nullptr) << lv;
  }
  // Together with the loop above this fixes the top level: a row beyond 200 would have raised the
  // cap further.
  EXPECT_EQ(user_->maxulv, 200);
  for (int v = 0; v <= 15; ++v) {
    EXPECT_NE(c.vipRow(v), nullptr) << v;
  }
  // The rows 0 to 15 were just found, so a maximum of 15 means that none lies above them.
  EXPECT_EQ(c.cfg_vip_max, 15);
  EXPECT_FALSE(c.cfg_chenghao.empty());
  EXPECT_FALSE(c.cfg_tower.empty());
  EXPECT_FALSE(c.cfg_task.empty());
  EXPECT_FALSE(c.cfg_research.empty());
  EXPECT_FALSE(c.cfg_buy_coin.empty());
  EXPECT_FALSE(c.cfg_gboss.empty());
  EXPECT_FALSE(c.cfg_war.empty());
  for (int b = 1; b <= 5; ++b) {
    EXPECT_TRUE(c.cfg_build.count(b)) << b;
  }
}

TEST_F(SampleTables, EquipmentCoversEverySlotJobAndLevelStep) {
  const ConfigData& c = *cfg_;
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype) {
    EXPECT_TRUE(c.cfg_enchant.count(slot)) << "enchant rows for slot " << slot;
    for (int job = 1; job <= 3; ++job) {
      std::set<int> levels;
      // Equipment with ejob 0 counts for all three jobs. The set keeps each level once, however
      // many pieces share it; required are level 1 and then 5, 10 and so on up to 120, which makes
      // 25 levels per slot and job.
      for (const auto& [eid, e] : c.cfg_equip) {
        if (e.etype == slot && (e.ejob == 0 || e.ejob == job)) levels.insert(e.lv);
      }
      EXPECT_TRUE(levels.count(1)) << slot << "/" << job;
      for (int lv = 5; lv <= 120; lv += 5) {
        EXPECT_TRUE(levels.count(lv)) << slot << "/" << job << " lv " << lv;
      }
    }
  }
}

// Every value the element screens read (the upgrade tab, its preview and the stat sheet) is in
// the rows, so no text reads "0%" for want of a value: each level's per-level properties, and
// from level 5 on the extra effect of its five-level mark, rising with every mark.
TEST_F(SampleTables, ElementRowsCarryEveryValueTheScreensRead) {
  const ConfigData& c = *cfg_;
  // `e` is the element's number, `perLevel` the properties that need a value at every level, and
  // `effect` the property that begins at level 5.
  struct Element {
    int e;
    std::vector<int> perLevel;
    int effect;
  };
  const Element elements[] = {{1, {10, 11}, 16}, {2, {5}, 50}, {3, {36, 34}, 21}, {4, {39}, 51}};
  for (const Element& el : elements) {
    double lastEffect = 0;
    for (int n = 1; n <= 25; ++n) {
      // An element row's id is the element times 10000 plus the level: element 2 at level 7 is
      // 20007.
      int eid = el.e * 10000 + n;
      ASSERT_TRUE(c.cfg_element.count(eid)) << eid;
      const game::ElementRow& row = c.cfg_element.at(eid);
      EXPECT_GT(row.count, 0) << eid;
      EXPECT_GT(row.coin, 0) << eid;
      EXPECT_GT(row.ulv, 0) << eid;
      for (int pid : el.perLevel) {
        EXPECT_GT(game::getSvalue(c, eid, pid), 0) << eid << " property " << pid;
        EXPECT_NE(c.prop(pid), nullptr) << pid;
      }
      double effect = game::getSvalue(c, eid, el.effect);
      if (n < 5) {
        EXPECT_EQ(effect, 0) << eid << " has an extra effect before its first mark";
        continue;
      }
      // The percent texts drop the fraction of value / 100: each mark shows at least 1 % more.
      EXPECT_GE(effect, 100) << eid << " property " << el.effect;
      // Integer division finds the last mark reached: for level 7, 7 / 5 * 5 is 5, so row 20007
      // must carry the same effect as 20005.
      EXPECT_EQ(effect, game::getSvalue(c, el.e * 10000 + n / 5 * 5, el.effect)) << eid << ": not its mark's";
      // lastEffect starts at 0 and holds the value of the level before, which equals that of the
      // previous mark. The effect must therefore be at least 100 at level 5, 200 at level 10, and
      // 500 at level 25.
      if (n % 5 == 0) {
        EXPECT_GE(effect - lastEffect, 100) << eid << ": the mark adds nothing";
      }
      lastEffect = effect;
      EXPECT_NE(c.prop(el.effect), nullptr) << el.effect;
    }
  }
}

// Follows the ids that rows use to point at other tables and expects a row at the other end. In
// the optional fields, such as item1, needid, downto, boxid and p2, 0 means no reference and is
// skipped.
TEST_F(SampleTables, EveryReferenceResolves) {
  const ConfigData& c = *cfg_;
  for (const auto& [sid, s] : c.cfg_skill) {
    EXPECT_TRUE(c.cfg_buff.count(s.buffid)) << "skill " << sid;
    if (!s.isBase()) {
      EXPECT_NE(c.skill(s.baseId()), nullptr) << "graded skill " << sid;
    }
    // For sjob 4 and up, seniorvalue is a "property|amount" pair; the property has to exist and
    // the amount must be above 0.
    if (s.sjob >= 4) {
      auto [pid, amount] = game::splitBarPair(s.seniorvalue);
      EXPECT_NE(c.prop(static_cast<int>(pid)), nullptr) << "class skill " << sid;
      EXPECT_GT(amount, 0);
    }
  }
  // Each job and class has skills with their five graded forms.
  for (int owner = 1; owner <= 9; ++owner) {
    int base = 0;
    for (const auto& [sid, s] : c.cfg_skill) {
      if (s.sjob != owner || !s.isBase()) continue;
      ++base;
      for (int g = 1; g <= 5; ++g) {
        // The grade is appended to the base id as a digit, so skill 103 needs 1031 to 1035.
        EXPECT_NE(c.skill(sid * 10 + g), nullptr) << sid << " grade " << g;
      }
    }
    EXPECT_GE(base, 5) << "owner " << owner;
  }
  for (int sid : {103, 110, 208, 210, 305, 310, 403, 505, 603, 605, 901, 904, 905}) {
    EXPECT_NE(c.skill(sid), nullptr) << sid;
  }
  for (const auto& [tid, t] : c.cfg_tower) {
    for (const auto& id : util::split(t.skill, ",")) {
      // std::stoi throws on a piece that does not start with a number, so a malformed skill list
      // fails the test as well.
      EXPECT_NE(c.skill(std::stoi(id)), nullptr) << "tower " << tid;
    }
    for (int item : {t.item1, t.item2, t.item3}) {
      if (item) {
        EXPECT_NE(c.item(item), nullptr) << "tower " << tid;
      }
    }
  }
  for (const auto& [id, g] : c.cfg_gem) {
    const game::ItemRow* item = c.item(id);
    // A gem's id is also its item's id. ASSERT rather than EXPECT, because the item is
    // dereferenced on the next line.
    ASSERT_NE(item, nullptr) << "gem " << id;
    EXPECT_EQ(item->type, 2);
    if (g.needid) {
      EXPECT_NE(c.gem(g.needid), nullptr);
    }
    if (g.downto) {
      EXPECT_NE(c.gem(g.downto), nullptr);
    }
  }
  for (int kind = 1; kind <= 4; ++kind) {
    for (int lv = 1; lv <= 15; ++lv) {
      // Gem ids are the kind times 100 plus the level: 101 to 115 for kind 1, up to 401 to 415 for
      // kind 4.
      EXPECT_NE(c.gem(kind * 100 + lv), nullptr);
    }
  }
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 21, 22, 23, 41, 42, 43, 51, 52, 53, 54, 61, 62, 63}) {
    EXPECT_NE(c.item(id), nullptr) << "item " << id;
  }
  // The goods of this shop and the next are fixed in code while the items come from the file, so a
  // change on either side can break the match.
  for (const auto& [slot, goods] : ConfigData::cfg_club_shop) {
    EXPECT_NE(c.item(goods.itemid), nullptr) << "guild shop " << slot;
  }
  for (const auto& [id, cost] : ConfigData::cfg_honor_shop) {
    EXPECT_NE(c.item(id), nullptr) << "honour shop " << id;
  }
  for (int key = 21; key <= 23; ++key) {
    // A key and its chest lie ten ids apart: 21 goes with 31, 22 with 32, 23 with 33.
    EXPECT_NE(c.item(key + 10), nullptr) << "the chest of key " << key;
  }
  for (const auto& [id, it] : c.cfg_item) {
    if (it.type == 3) {
      // An item of type 3 has the same id as the skill it stands for, so the item's id is looked
      // up among the skills.
      EXPECT_NE(c.skill(id), nullptr) << "rune " << id;
    }
  }
  for (const auto& [vip, v] : c.cfg_vip) {
    if (v.boxid) {
      EXPECT_NE(c.item(static_cast<int>(v.boxid)), nullptr);
    }
  }
  for (const auto& [eid, e] : c.cfg_element) {
    for (const auto& [pid, value] : game::parsePropString(e.svalue)) {
      EXPECT_NE(c.prop(static_cast<int>(pid)), nullptr);
    }
  }
  for (const auto& [rid, r] : c.cfg_research) {
    EXPECT_NE(c.prop(static_cast<int>(game::splitBarPair(r.value).first)), nullptr) << "research " << rid;
  }
  for (const auto& [slot, rows] : c.cfg_enchant) {
    for (const auto& [type, row] : rows) {
      // The inner key of cfg_enchant is itself a property id, and each row must list exactly four
      // values.
      EXPECT_NE(c.prop(type), nullptr);
      EXPECT_EQ(row.lvArr.size(), 4u);
    }
  }
  for (const auto& [b, levels] : c.cfg_build) {
    for (const auto& [lv, row] : levels) {
      // A cost pairs an item with a count, as in "81|20": item 81 must exist.
      for (const auto& [item, count] : game::parsePropString(row.cost)) {
        EXPECT_NE(c.item(static_cast<int>(item)), nullptr);
      }
    }
  }
  for (int e = 1; e <= 4; ++e) {
    EXPECT_TRUE(c.cfg_element.count(e * 10000 + 1));
  }
  for (int line = 1; line <= 8; ++line) {
    EXPECT_TRUE(c.cfg_club_skill.count(line * 100 + 1));
  }
  for (const auto& [eid, e] : c.cfg_equip) {
    EXPECT_NE(c.prop(e.p1), nullptr) << eid;
    if (e.p2) {
      EXPECT_NE(c.prop(e.p2), nullptr) << eid;
    }
  }
  // experience is continuous
  for (int lv = 1; lv < 200; ++lv) {
    EXPECT_EQ(c.level(lv)->maxexp, c.level(lv + 1)->allexp);
  }
}

// The research sheet shows `des` and the next level's bonus: every research must read as Korean and
// show a bonus above 0 at some level (a per-level amount below 100 hundredths of a percent shows 0 %
// at every level), on a property counted in hundredths of a percent, rising with the level.
TEST_F(SampleTables, EveryResearchShowsItsBonus) {
  const ConfigData& c = *cfg_;
  ASSERT_EQ(c.cfg_research.size(), 12u);
  for (const auto& [rid, r] : c.cfg_research) {
    // `des` has no typed field in ResearchRow, so it is read from `extra`, where the loader leaves
    // such fields.
    const std::string des = util::toText(util::field(r.extra, "des"));
    EXPECT_FALSE(des.empty()) << "research " << rid;
    // "(를)" is the bracketed half of the Korean object particle written both ways, as in 을(를); a
    // finished sentence uses one form.
    EXPECT_EQ(des.find("(를)"), std::string::npos) << "research " << rid << ": " << des;
    const game::EquipPropEntry* prop = c.prop(static_cast<int>(game::splitBarPair(r.value).first));
    ASSERT_NE(prop, nullptr) << "research " << rid;
    EXPECT_EQ(prop->ntype, 2) << "research " << rid << " raises a property counted in hundredths of a percent";
    long long best = 0, last = 0;
    for (int level = 1; level <= 10; ++level) {
      const long long shown = game::researchBonusPercent(r, level);
      // Equal values may follow each other, since rounding down can hide a small step; only a drop
      // from one level to the next fails.
      EXPECT_GE(shown, last) << "research " << rid << " level " << level;
      last = shown;
      best = std::max(best, shown);
    }
    EXPECT_GT(best, 0) << "research " << rid << " (" << r.name << ", " << r.value << ") shows 0% at every level";
    // Stricter than the check above: the bonus must show from level 1 on, which takes an amount of
    // at least 100.
    EXPECT_GT(game::researchBonusPercent(r, 1), 0) << "research " << rid << " at its first level";
  }
}

// The bonus shown is the amount after the bar times the level, divided by 100 and rounded down:
// "33|150" at level 3 is 450 / 100, so 4. Level 0 and a value without an amount both give 0.
TEST(ResearchBonus, TheSheetsFormula) {
  const struct {
    const char* value;
    int level;
    long long shown;
  } cases[] = {
      {"5|2", 1, 0},     {"5|2", 10, 0},     // two hundredths of a percent: 0 % at every level
      {"48|20", 4, 0},   {"48|20", 5, 1},    // rounded down
      {"48|100", 1, 1},  {"48|100", 10, 10}, {"33|150", 1, 1}, {"33|150", 3, 4},
      {"39|200", 0, 0},  {"48", 3, 0},       {"", 5, 0},     // no amount
  };
  for (const auto& k : cases) {
    game::ResearchRow r;
    r.value = k.value;
    EXPECT_EQ(game::researchBonusPercent(r, k.level), k.shown) << k.value << " at " << k.level;
  }
}

}  // namespace config_data_test
