// The tables as the loader reads them through the registry: the shipped sample file row by row,
// and a table a subsystem registers for itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "game/data/config_data.h"
#include "game/data/user.h"
#include "tests/data/tables_fixture.h"
#include "util/field_table.h"

namespace table_registry_test {

using game::ConfigData;
using game::User;
using util::Json;

namespace {

// What the log says while it lives.
class LogCapture {
 public:
  // rdbuf puts the new buffer in place and returns the one it replaces. buf_ must be declared
  // before old_, since members are built in that order and old_'s initializer already uses buf_.
  LogCapture() : old_(std::clog.rdbuf(buf_.rdbuf())) {}
  // The destructor's body runs before the members go, so std::clog has its old buffer back before
  // buf_ is destroyed. Captures that overlap must end in reverse order.
  ~LogCapture() { std::clog.rdbuf(old_); }
  std::string text() const { return buf_.str(); }

 private:
  std::ostringstream buf_;
  std::streambuf* old_;
};

// Every field of a loaded row, in declaration order, for comparing with known rows. Written out
// by hand so that it does not share a line with the declarations it checks.
Json rowOf(const ConfigData& c, const std::string& table, int key, int key2 = 0) {
  // Turns a null row into an exception that names the table and the key, so a wrong case fails
  // with a readable message instead of a null dereference.
  auto need = [&](const auto* row) {
    if (!row) throw std::out_of_range(table + " has no row " + std::to_string(key));
    return row;
  };
  // Looks a key up without inserting it. The pointer refers into the table held by c, so it holds
  // for as long as that row stays there.
  auto in = [&](const auto& m, int k) { return m.count(k) ? &m.at(k) : nullptr; };
  if (table == "cfg_equip") {
    auto r = need(c.equip(key));
    // The order of the values is the order of the expected texts below. Ending on extra means that
    // a field of the file which the table does not name shows up as a difference.
    return {r->eid, r->ename, r->lv, r->etype, r->ejob, r->picindex, r->p1, r->p2, r->p1min, r->p1max, r->p2min, r->extra};
  }
  if (table == "cfg_skill") {
    auto r = need(c.skill(key));
    return {r->sid, r->sname, r->tips, r->mp, r->slv, r->sjob, r->seniorvalue, r->buffid, r->extra};
  }
  if (table == "cfg_map") {
    auto r = need(c.stage(key));
    return {r->mid, r->wid, r->mname, r->minlv, r->rate, r->isFirst, r->extra};
  }
  if (table == "cfg_exp") {
    auto r = need(c.level(key));
    return {r->lv, r->allexp, r->maxexp, r->extra};
  }
  if (table == "cfg_vip") {
    auto r = need(c.vipRow(key));
    return {r->vip,      r->pay, r->quickpve,   r->buypvb,   r->buycoin,  r->element,  r->shopstar,
            r->plv,      r->boxid, r->clubdonate, r->pvtquick, r->pvbquick, r->clubboss, r->extra};
  }
  if (table == "cfg_chenghao") {
    auto r = need(c.title(key));
    return {r->chid, r->name, r->tips, r->type, r->extra};
  }
  if (table == "cfg_tower") {
    auto r = need(in(c.cfg_tower, key));
    return {r->tid, r->name, r->tlv, r->picindex, r->skill, r->tips, r->item1, r->item2, r->item3, r->extra};
  }
  if (table == "cfg_buy_coin") {
    // This table is a plain list, so the key is a position in it. The sign is tested before the
    // cast to the unsigned size_t.
    if (key < 0 || static_cast<size_t>(key) >= c.cfg_buy_coin.size()) throw std::out_of_range("cfg_buy_coin");
    const auto& r = c.cfg_buy_coin[key];
    return {r.min, r.max, r.coin, r.price, r.extra};
  }
  if (table == "cfg_item") {
    auto r = need(c.item(key));
    return {r->itemid, r->name, r->type, r->desc, r->imgs, r->extra};
  }
  if (table == "cfg_gem") {
    auto r = need(c.gem(key));
    return {r->itemid, r->name, r->type, r->value, r->coin, r->needid, r->count, r->maxluck, r->downto, r->downnum, r->extra};
  }
  if (table == "cfg_club_skill") {
    auto r = need(in(c.cfg_club_skill, key));
    return {r->sid, r->sname, r->sinfo, r->score, r->coin, r->needcslv, r->svalue, r->extra};
  }
  // Rows of cfg_gboss and cfg_war are kept as the JSON objects they were, so their expected texts
  // are objects with field names instead of lists.
  if (table == "cfg_gboss") return *need(in(c.cfg_gboss, key));
  if (table == "cfg_war") return *need(in(c.cfg_war, key));
  if (table == "cfg_element") {
    auto r = need(in(c.cfg_element, key));
    return {r->eid, r->svalue, r->count, r->coin, r->ulv, r->extra};
  }
  if (table == "cfg_buff") {
    auto r = need(in(c.cfg_buff, key));
    return {r->bid,       r->bname,     r->debuff,    r->bvalue[0], r->bvalue[1],
            r->bvalue[2], r->bvalue[3], r->bvalue[4], r->bvalue[5], r->extra};
  }
  if (table == "cfg_enchant") {
    // Enchants are found by two keys, etype and then type.
    auto r = need(c.enchant(key, key2));
    return {r->etype, r->type, r->des, r->value, r->lvArr, r->extra};
  }
  if (table == "cfg_task") {
    auto r = need(in(c.cfg_task, key));
    return {r->tid, r->name, r->des, r->devote, r->maxnum, r->extra};
  }
  if (table == "cfg_build") {
    // Builds are nested maps, id outside and level inside. The outer lookup has to succeed before
    // the inner one can be tried.
    auto levels = need(in(c.cfg_build, key));
    auto r = need(in(*levels, key2));
    return {r->id, r->level, r->cost, r->ts, r->extra};
  }
  if (table == "cfg_research") {
    auto r = need(in(c.cfg_research, key));
    return {r->id, r->name, r->value, r->img, r->needlv, r->extra};
  }
  if (table == "cfg_propname") {
    auto r = need(c.prop(key));
    // No key and no extra in this one: the list starts at the name.
    return {r->name, r->ntype, r->format, r->nvalue, r->des};
  }
  // A table without a branch above ends here, so a new table needs one before it can have a case.
  throw std::invalid_argument("no such table " + table);
}

// Loads the shipped file once for the whole suite, which is why the members are static. The tests
// just read them, so their order does not matter. raw_ is the same file parsed without the loader,
// to give the row counts something independent to be held against.
class SampleRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cfg_ = new ConfigData;
    user_ = new User;
    const std::string path = std::string(AB_ASSET_DIR) + "/src/cfg/cfg.json";
    cfg_->loadCfgDataFromFile(path, *user_);
    std::ifstream in(path);
    raw_ = new Json(Json::parse(in));
  }
  static void TearDownTestSuite() {
    delete cfg_;
    delete user_;
    delete raw_;
  }
  static ConfigData* cfg_;
  static User* user_;
  static Json* raw_;
};
// Null until SetUpTestSuite has run.
ConfigData* SampleRows::cfg_ = nullptr;
User* SampleRows::user_ = nullptr;
Json* SampleRows::raw_ = nullptr;

// Rows of the shipped file as the hand-written reading of every table gave them.
TEST_F(SampleRows, EveryTableGivesTheRowsItGaveBefore) {
  // key2 is 0 for tables with a single key, and for cfg_buy_coin the key is the row's position.
  struct Case {
    const char* table;
    int key, key2;
    const char* row;
  } cases[] = {
      {"cfg_equip", 1011, 0, R"([1011,"낡은 대검",1,1,1,"101",10,11,14.0,28.0,21.0,{}])"},
      {"cfg_skill", 401, 0, R"([401,"파쇄자","파쇄자: 적에게 강력한 기술을 사용합니다.",15.0,60,4,"1|60",401,{}])"},
      {"cfg_skill", 1033, 0, R"([1033,"철벽","철벽 3단계: 효과가 강화됩니다.",31.0,25,1,"",103,{}])"},
      {"cfg_map", 1, 0, R"([1,1,"푸른 초원 1구역",1,520.0,1,{}])"},
      {"cfg_map", 10, 0, R"([10,1,"푸른 초원 10구역",18,700.0,0,{}])"},
      {"cfg_map", 11, 0, R"([11,2,"어둠의 숲 1구역",20,720.0,1,{}])"},
      {"cfg_map", 80, 0, R"([80,8,"심연의 문 10구역",158,2100.0,0,{}])"},
      {"cfg_exp", 200, 0, R"([200,52953900.0,53754000.0,{}])"},
      {"cfg_vip", 15, 0, R"([15,400000.0,17.0,8.0,35.0,1.0,4.0,4.0,33.0,3.0,7.0,5.0,1.0,{}])"},
      {"cfg_chenghao", 1, 0, R"([1,"초보 모험가","초보 모험가 칭호를 얻은 자",2,{}])"},
      {"cfg_tower", 1001, 0, R"([1001,"1층 골렘",1,"1001","103,104","보통 1층을 지키는 골렘",3,0,0,{}])"},
      {"cfg_buy_coin", 0, 0, R"([1.0,1.0,1000.0,0.0,{}])"},
      {"cfg_buy_coin", 5, 0, R"([32.0,999.0,1000.0,100.0,{}])"},
      {"cfg_item", 3, 0, R"([3,"강화석",1,"장비 강화에 사용합니다","3",{}])"},
      {"cfg_item", 71, 0, R"([71,"경험치 2배 물약",4,"1시간 동안 경험치 2배","71",{}])"},
      {"cfg_gem", 415, 0, R"([415,"15레벨 체력의 보석",4,600.0,225000.0,414,2.0,150.0,414,2.0,{}])"},
      {"cfg_club_skill", 101, 0, R"([101,"황금 수집","보석으로 구매하는 금화 증가",200.0,20000.0,1,100.0,{}])"},
      {"cfg_gboss", 1, 0, R"({"hp":1000000,"lv":20,"mid":1,"name":"고대 골렘"})"},
      {"cfg_war", 1, 0, R"({"name":"동쪽 요새","reward":"3|100","wid":1})"},
      {"cfg_element", 10001, 0, R"([10001,"10|15,11|25",5.0,5000.0,20,{}])"},
      {"cfg_buff", 101, 0, R"([101,"강타 효과",1,"3,350","3,420","4,489","4,560","5,630","6,700",{}])"},
      {"cfg_enchant", 1, 14, R"([1,14,"피해 증가","200|600|1200|2000",["200","600","1200","2000"],{}])"},
      {"cfg_task", 100001, 0, R"([100001,"출석","매일 1회 출석하세요",10.0,1.0,{}])"},
      {"cfg_build", 1, 1, R"([1,1,"81|10,82|8",60.0,{}])"},
      {"cfg_research", 1, 0, R"([1,"강철 단련","48|100","1",1,{"des":"방어력 증가 ","preid":0,"prelv":0}])"},
      {"cfg_propname", 1, 0, R"(["힘",1,"%+d",20.0,"전사의 주 속성"])"},
      {"cfg_propname", 39, 0, R"(["생명력 증가",2,"%+.1f%%",50.0,"생명력을 비율로 높입니다"])"},
  };
  // A set, because some tables have several cases: the number compared at the end is of tables,
  // not of cases, and a table added without a case makes it fall short.
  std::set<std::string> seen;
  for (const Case& c : cases) {
    seen.insert(c.table);
    EXPECT_EQ(rowOf(*cfg_, c.table, c.key, c.key2), Json::parse(c.row)) << c.table << " " << c.key << " " << c.key2;
  }
  EXPECT_EQ(seen.size(), ConfigData::memberNames().size());  // a row of every table
  // The level cap comes from the top level in cfg_exp, 200 here, above the 120 a new user starts
  // with.
  EXPECT_EQ(user_->maxulv, 200);
  EXPECT_EQ(cfg_->cfg_vip_max, 15);
}

// Each table holds one row per distinct key of its member (in file order where it has none).
TEST_F(SampleRows, EveryRowOfTheFileIsInItsTable) {
  // A null key marks a table kept in file order; a null key2 marks one with a single key.
  struct Case {
    const char* member;
    size_t loaded;
    const char* key;
    const char* key2;
  };
  const ConfigData& c = *cfg_;
  // The outer maps count first keys alone, so the inner sizes are added up to get the number of
  // rows.
  size_t enchants = 0, builds = 0;
  for (const auto& [k, m] : c.cfg_enchant) enchants += m.size();
  for (const auto& [k, m] : c.cfg_build) builds += m.size();
  const Case cases[] = {
      {"cfg_equip", c.cfg_equip.size(), "eid", nullptr},       {"cfg_skill", c.cfg_skill.size(), "sid", nullptr},
      {"cfg_map", c.cfg_map.size(), "mid", nullptr},           {"cfg_exp", c.cfg_userlv.size(), "lv", nullptr},
      {"cfg_vip", c.cfg_vip.size(), "vip", nullptr},           {"cfg_chenghao", c.cfg_chenghao.size(), "chid", nullptr},
      {"cfg_tower", c.cfg_tower.size(), "tid", nullptr},       {"cfg_buy_coin", c.cfg_buy_coin.size(), nullptr, nullptr},
      {"cfg_item", c.cfg_item.size(), "itemid", nullptr},      {"cfg_gem", c.cfg_gem.size(), "itemid", nullptr},
      {"cfg_club_skill", c.cfg_club_skill.size(), "sid", nullptr}, {"cfg_gboss", c.cfg_gboss.size(), "mid", nullptr},
      {"cfg_war", c.cfg_war.size(), "wid", nullptr},           {"cfg_element", c.cfg_element.size(), "eid", nullptr},
      {"cfg_buff", c.cfg_buff.size(), "bid", nullptr},         {"cfg_enchant", enchants, "etype", "type"},
      {"cfg_task", c.cfg_task.size(), "tid", nullptr},         {"cfg_build", builds, "id", "level"},
      {"cfg_research", c.cfg_research.size(), "id", nullptr},  {"cfg_propname", c.cfg_equip_prop.size(), "nid", nullptr},
  };
  for (const Case& k : cases) {
    const Json& rows = raw_->at(k.member);
    // Distinct keys are counted instead of rows because a later row with the same key replaces the
    // earlier one when loaded.
    std::set<std::pair<long long, long long>> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Keys go through toInt since the file may write them as text. Without a key the position
      // stands in, so no two rows fall together.
      keys.insert({k.key ? util::toInt(rows[i].at(k.key)) : static_cast<long long>(i),
                   k.key2 ? util::toInt(rows[i].at(k.key2)) : 0});
    }
    // Without this, an empty member and an empty table would agree at 0 and pass.
    EXPECT_FALSE(keys.empty()) << k.member;
    EXPECT_EQ(k.loaded, keys.size()) << k.member;
  }
}

// ---------------------------------------------------------------- a subsystem's table

struct RankRow {
  int rank = 0;
  double reward = 0;
  int itemid = 0;
  std::string itemName;  // worked out once the items are in place
  std::string title;     // worked out per row
  // Starts as an empty object, so a row without further fields compares equal to {} and not to
  // null.
  Json extra = Json::object();
};

// Filed by season and then week. Unlike RankRow it has no extra member, so registration has to
// work for row types without one.
struct Season {
  int season = 0, week = 0;
  double goal = 0;
};

// Registers the table and returns the id by which cfg.rows finds it again. It has to be called
// before the load. The eachRow step sees one row at a time; the derive step gets the whole table
// together with the config and the user, and so can look up items.
game::TableId<std::map<int, RankRow>> registerRanks(ConfigData& cfg) {
  return cfg.tables().registerTable(
      game::tableByKey("cfg_arena_rank", "rank",
                       util::FieldTable<RankRow>()
                           .field("rank", &RankRow::rank)
                           .field("reward", &RankRow::reward)
                           .field("itemid", &RankRow::itemid))
          .eachRow([](RankRow& r) { r.title = std::to_string(r.rank) + "위"; })
          .derive([](std::map<int, RankRow>& rows, ConfigData& c, User& user) {
            // An itemid without an item leaves itemName empty, as for rank 1, which names item 9.
            for (auto& [rank, row] : rows)
              if (const game::ItemRow* item = c.item(row.itemid)) row.itemName = item->name;
            // The number of ranks goes into a field of the user that the test can read back.
            user.paygift = static_cast<int>(rows.size());  // the step sees the player record
          }));
}

// The ranks mix the forms a loader has to take: keys and numbers written as text, a field that is
// not registered, an entry that is not an object, and rank 2 given twice.
Json tablesWithRanks() {
  Json t = testdata::emptyTables();
  t["cfg_item"].push_back({{"itemid", 3}, {"name", "강화석"}});
  t["cfg_arena_rank"] = Json::array({{{"rank", 2}, {"reward", "150.5"}, {"itemid", 3}, {"badge", "은"}},
                                     {{"rank", "1"}, {"reward", 300}, {"itemid", 9}},
                                     "not a row",
                                     {{"rank", 2}, {"reward", 200}, {"itemid", "3"}}});
  // Week 2 stands before week 1, so finding them by key does not depend on their place in the
  // file.
  t["cfg_season"] = Json::array({{{"season", 1}, {"week", 2}, {"goal", 10}}, {{"season", 1}, {"week", 1}, {"goal", "5"}}});
  // "b" before "a" tells file order from sorted order.
  t["cfg_arena_log"] = Json::array({{{"text", "b"}}, {{"text", "a"}}});
  return t;
}

TEST(RegisteredTable, ASubsystemsTableLoadsWithTheFileAndItsStepsRun) {
  ConfigData cfg;
  auto ranks = registerRanks(cfg);
  auto seasons = cfg.tables().registerTable(game::tableByTwoKeys("cfg_season", "season", "week",
                                                                  util::FieldTable<Season>()
                                                                      .field("season", &Season::season)
                                                                      .field("week", &Season::week)
                                                                      .field("goal", &Season::goal)));
  // With Json as the row type the entries are kept as they are, without a field table.
  auto log = cfg.tables().registerTable(game::tableInFileOrder<Json>("cfg_arena_log"));
  EXPECT_TRUE(cfg.rows(ranks).empty());  // nothing before the file is loaded
  User user;
  // In place before the load, because the message about the skipped entry is written while
  // loading.
  LogCapture capture;
  cfg.loadCfgData(tablesWithRanks().dump(), user);
  ASSERT_TRUE(cfg.cfgInited);

  const auto& rows = cfg.rows(ranks);
  // Four entries give two rows: one is not an object, and the two of rank 2 share a key.
  ASSERT_EQ(rows.size(), 2u);
  const RankRow& second = rows.at(2);  // the later row of rank 2 replaced the earlier one
  EXPECT_EQ(second.reward, 200);
  EXPECT_EQ(second.itemid, 3);
  EXPECT_EQ(second.itemName, "강화석");
  EXPECT_EQ(second.title, "2위");
  // The earlier row of rank 2 had a badge. It is replaced as a whole and not merged, so nothing of
  // it is left in extra.
  EXPECT_EQ(second.extra, Json::object());
  EXPECT_EQ(rows.at(1).reward, 300);
  EXPECT_EQ(rows.at(1).itemName, "");  // no such item
  EXPECT_EQ(user.paygift, 2);
  EXPECT_NE(capture.text().find("tables file: a row of cfg_arena_rank is not an object; skipped"), std::string::npos);

  EXPECT_EQ(cfg.rows(seasons).at(1).at(1).goal, 5);
  EXPECT_EQ(cfg.rows(seasons).at(1).at(2).goal, 10);
  ASSERT_EQ(cfg.rows(log).size(), 2u);
  EXPECT_EQ(cfg.rows(log)[0], Json({{"text", "b"}}));
  // The tables of game/data load as they do without the registration.
  ASSERT_NE(cfg.item(3), nullptr);
  EXPECT_EQ(cfg.item(3)->name, "강화석");
}

TEST(RegisteredTable, FieldsTheTableDoesNotNameStayInExtra) {
  ConfigData cfg;
  auto ranks = registerRanks(cfg);
  Json t = tablesWithRanks();
  // badge is not among the registered fields and lands in extra, while rank and reward do not
  // appear there a second time.
  t["cfg_arena_rank"] = Json::array({{{"rank", 4}, {"badge", "동"}, {"reward", 5}}});
  User user;
  cfg.loadCfgData(t.dump(), user);
  EXPECT_EQ(cfg.rows(ranks).at(4).extra, Json({{"badge", "동"}}));
}

TEST(RegisteredTable, ARegisteredMemberIsRequiredAndAFailedLoadKeepsNothing) {
  struct Case {
    const char* what;
    Json value;  // null: the member is left out
    const char* error;
  } cases[] = {
      {"missing", nullptr, "tables file: member cfg_arena_rank is missing"},
      {"not a list", Json::object(), "tables file: member cfg_arena_rank is not a list"},
  };
  for (const Case& c : cases) {
    LogCapture quiet;
    ConfigData cfg;
    auto ranks = registerRanks(cfg);
    Json t = tablesWithRanks();
    // Level 300 would raise the user's cap, so the 120 expected below shows that a failed load
    // leaves the user alone.
    t["cfg_exp"].push_back({{"lv", 300}});
    if (c.value.is_null()) {
      t.erase("cfg_arena_rank");
    } else {
      t["cfg_arena_rank"] = c.value;
    }
    User user;
    // Caught by hand instead of with EXPECT_THROW, since the message is compared too.
    try {
      cfg.loadCfgData(t.dump(), user);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const game::CfgLoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_FALSE(cfg.cfgInited) << c.what;
    // The file does hold item 3, so an empty table here means that the failure of one member also
    // drops the rows of the others.
    EXPECT_TRUE(cfg.cfg_item.empty()) << c.what;
    EXPECT_TRUE(cfg.rows(ranks).empty()) << c.what;
    EXPECT_EQ(user.maxulv, 120) << c.what;
    // The registration stays: the next press loads the file with it.
    cfg.loadCfgData(tablesWithRanks().dump(), user);
    // The id from before the failure still reads the table after the second load.
    EXPECT_EQ(cfg.rows(ranks).size(), 2u) << c.what;
  }
  // Without the registration the member is just another member of the file.
  ConfigData plain;
  User user;
  Json t = testdata::emptyTables();
  // An object in place of a list is the very value that failed above; unregistered, it is not
  // looked at.
  t["cfg_arena_rank"] = Json::object();
  EXPECT_NO_THROW(plain.loadCfgData(t.dump(), user));
}

TEST(RegisteredTable, AMemberIsRegisteredOnce) {
  ConfigData cfg;
  registerRanks(cfg);
  EXPECT_THROW(registerRanks(cfg), std::logic_error);
  // The names of the built-in tables are taken as well, not just those registered from outside.
  EXPECT_THROW(cfg.tables().registerTable(game::tableByKey<Json>("cfg_item", "itemid")), std::logic_error);
  std::vector<std::string> members = cfg.tables().members();
  // One more than the built-in members: the two refused registrations left nothing behind.
  ASSERT_EQ(members.size(), ConfigData::memberNames().size() + 1);
  EXPECT_EQ(members.back(), "cfg_arena_rank");  // after game/data's own
  EXPECT_EQ(members.front(), "cfg_equip");
}

}  // namespace

}  // namespace table_registry_test
