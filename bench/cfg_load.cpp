// Loading the static game tables (parse, keying, typed rows and derived entries) against a
// plain JSON parse of the same bytes. The tables file is synthetic and several MB large,
// generated here so that the benchmark needs no file of its own. The paired case times a
// parse and a load back to back in each round (in turns, parse first or load first), so
// both see the same machine, and reports the median of the rounds' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/data/config_data.h"
#include "game/data/user.h"
#include "util/json.h"

namespace {

using util::Json;

// Roughly the shape of a real tables file, scaled up: every member, numbers partly sent as
// numeric texts, Korean names.
std::string makeTables(int scale) {
  Json t = Json::object();
  Json& equip = t["cfg_equip"] = Json::array();
  for (int i = 1; i <= 400 * scale; ++i) {
    // "lv", "picindex" and "p1max" go in as text and "p1min" as a number, so a load has to convert
    // the one and take the other as it is. The remainders keep values in range: i = 120 gives lv
    // "1" again, i = 14 gives etype 1 and i = 13 gives 14.
    equip.push_back({{"eid", i}, {"ename", "강철 대검 " + std::to_string(i)}, {"lv", std::to_string(i % 120 + 1)},
                     {"etype", i % 14 + 1}, {"ejob", i % 4}, {"picindex", std::to_string(i % 500)}, {"p1", 10},
                     {"p2", 11}, {"p1min", i * 3}, {"p1max", std::to_string(i * 5)}, {"p2min", i * 4}});
  }
  Json& skill = t["cfg_skill"] = Json::array();
  for (int i = 1; i <= 200 * scale; ++i) {
    // Ids start at 101. "buffid" runs from 1 to 200 * scale, the same range as "bid" in cfg_buff
    // below, so each skill names a buff that has a row; change the two counts together.
    skill.push_back({{"sid", 100 + i}, {"sname", "화염구"}, {"tips", "적에게 강력한 화염 피해를 줍니다."},
                     {"mp", 20}, {"slv", i % 200}, {"sjob", i % 9 + 1}, {"seniorvalue", "14|500"}, {"buffid", i}});
  }
  Json& map = t["cfg_map"] = Json::array();
  for (int i = 1; i <= 20 * scale; ++i) {
    // Ten maps share a "wid": i = 10 gives 9 / 10 + 1 = 1, and i = 11 gives 2.
    map.push_back({{"mid", i}, {"wid", (i - 1) / 10 + 1}, {"mname", "푸른 초원 1구역"}, {"minlv", i}, {"rate", "700"}});
  }
  Json& exp = t["cfg_exp"] = Json::array();
  // Not scaled. A level's "maxexp" equals the next level's "allexp": level 1 has 1000 and 2000,
  // level 2 starts at 2000.
  for (int i = 1; i <= 200; ++i) exp.push_back({{"lv", i}, {"allexp", i * 1000}, {"maxexp", i * 1000 + 1000}});
  Json& vip = t["cfg_vip"] = Json::array();
  for (int i = 0; i <= 15; ++i) {
    vip.push_back({{"vip", i}, {"pay", i * 100}, {"quickpve", i}, {"buypvb", i}, {"buycoin", i}, {"element", 1},
                   {"shopstar", 2}, {"plv", 3}, {"boxid", 31}, {"clubdonate", 1}, {"pvtquick", 1}, {"pvbquick", 1},
                   {"clubboss", 0}});
  }
  Json& title = t["cfg_chenghao"] = Json::array();
  for (int i = 1; i <= 10 * scale; ++i) title.push_back({{"chid", i}, {"name", "전설의 영웅"}, {"tips", "칭호"}, {"type", i % 3 + 2}});
  Json& tower = t["cfg_tower"] = Json::array();
  for (int i = 1; i <= 30 * scale; ++i) {
    tower.push_back({{"tid", 1000 + i}, {"name", "골렘"}, {"tlv", 1}, {"picindex", "100"}, {"skill", "101,102"},
                     {"tips", "하늘성을 지키는 골렘"}, {"item1", 3}, {"item2", 12}, {"item3", 0}});
  }
  // The outer braces hold the list of rows and the next pair the one row. With one pair fewer,
  // Json::array would make four two-element arrays out of the members instead of one object.
  t["cfg_buy_coin"] = Json::array({{{"min", 1}, {"max", 999}, {"coin", 1000}, {"price", 10}}});
  Json& item = t["cfg_item"] = Json::array();
  for (int i = 1; i <= 200 * scale; ++i) {
    item.push_back({{"itemid", i}, {"name", "보석 상자"}, {"type", i % 4 + 1}, {"desc", "무작위 보석 1개"}, {"imgs", std::to_string(i)}});
  }
  Json& gem = t["cfg_gem"] = Json::array();
  for (int i = 1; i <= 60; ++i) {
    // Each gem points to the one before it through "needid" and "downto": 102 names 101. The
    // first, 101, names 100, which has no row in this table, so the chain ends there.
    gem.push_back({{"itemid", 100 + i}, {"name", "힘의 보석"}, {"type", 1}, {"value", i * 5}, {"coin", 1000},
                   {"needid", 100 + i - 1}, {"count", 2}, {"maxluck", 10}, {"downto", 100 + i - 1}, {"downnum", 2}});
  }
  Json& club = t["cfg_club_skill"] = Json::array();
  for (int i = 1; i <= 80; ++i) {
    club.push_back({{"sid", i}, {"sname", "황금 수집"}, {"sinfo", "금화 증가"}, {"score", 200}, {"coin", 20000},
                    {"needcslv", 1}, {"svalue", 100}});
  }
  t["cfg_gboss"] = Json::array({{{"mid", 1}, {"name", "고대 골렘"}}});
  t["cfg_war"] = Json::array({{{"wid", 1}, {"name", "동쪽 요새"}}});
  Json& element = t["cfg_element"] = Json::array();
  for (int e = 1; e <= 4; ++e) {
    for (int lv = 1; lv <= 25; ++lv) {
      // The id packs both loop counters, 10001 to 40025. It stays unique as long as lv is below
      // 10000.
      element.push_back({{"eid", e * 10000 + lv}, {"svalue", "10|30,11|50"}, {"count", 5}, {"coin", 5000}, {"ulv", 20}});
    }
  }
  Json& buff = t["cfg_buff"] = Json::array();
  for (int i = 1; i <= 200 * scale; ++i) {
    buff.push_back({{"bid", i}, {"bname", "화염 효과"}, {"debuff", 1}, {"bvalue", "2,300"}, {"bvalue1", "2,360"},
                    {"bvalue2", "2,420"}, {"bvalue3", "3,480"}, {"bvalue4", "3,540"}, {"bvalue5", "4,600"}});
  }
  Json& enchant = t["cfg_enchant"] = Json::array();
  for (int s = 1; s <= 14; ++s) {
    for (int k = 1; k <= 20; ++k) enchant.push_back({{"etype", s}, {"type", k}, {"des", "피해 증가"}, {"value", "200|600|1200|2000"}});
  }
  Json& task = t["cfg_task"] = Json::array();
  for (int i = 0; i < 50; ++i) task.push_back({{"tid", 100001 + i}, {"name", "전투 10회"}, {"des", "전투를 하세요"}, {"devote", 10}, {"maxnum", 1}});
  Json& build = t["cfg_build"] = Json::array();
  for (int b = 1; b <= 5; ++b) {
    // Rows are told apart by "id" and "level" together, since each level number comes back for all
    // five ids. At scale 30 that is 5 * 600 = 3,000 rows.
    for (int lv = 1; lv <= 20 * scale; ++lv) build.push_back({{"id", b}, {"level", lv}, {"cost", "81|10,82|8"}, {"ts", lv * 60}});
  }
  Json& research = t["cfg_research"] = Json::array();
  for (int i = 1; i <= 100; ++i) {
    research.push_back({{"id", i}, {"name", "강철 단련"}, {"value", "5|2"}, {"img", "1"}, {"needlv", 1}, {"des", "방어력"}});
  }
  Json& prop = t["cfg_propname"] = Json::array();
  for (int i = 1; i <= 60; ++i) prop.push_back({{"nid", i}, {"name", "힘"}, {"ntype", i % 2 + 1}, {"nvalue", 20}, {"des", "주 속성"}});
  return t.dump();
}

// The text is built once, on the first call, and lives until the program ends, so the references
// the cases hold stay valid and all of them read the same bytes. Each case calls this before its
// loop, which keeps the generation out of the timings.
const std::string& tablesText() {
  static const std::string text = makeTables(30);
  return text;
}

void BM_PlainParse(benchmark::State& state) {
  const std::string& text = tablesText();
  for (auto _ : state) {
    // The last argument turns exceptions off: malformed text would give a discarded value instead
    // of a throw. The document is destroyed at the end of each pass, so freeing it is part of this
    // time.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_LoadTables(benchmark::State& state) {
  const std::string& text = tablesText();
  for (auto _ : state) {
    // New objects in each pass, so no load meets rows left by the one before. Their construction
    // and destruction are timed too.
    game::ConfigData cfg;
    game::User user;
    cfg.loadCfgData(text, user);
    benchmark::DoNotOptimize(cfg.cfg_equip);
    // Reports the case as an error, so that the time of a failed load is not taken for a result.
    if (!cfg.cfgInited) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// One round: a plain parse and a load of the same bytes, timed one after the other.
void BM_LoadAgainstParsePaired(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = tablesText();
  std::vector<double> ratios, parses, loads;
  auto parse = [&] {
    auto t0 = Clock::now();
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    benchmark::DoNotOptimize(doc);
    // The elapsed time is worked out before doc is destroyed, so unlike in BM_PlainParse the
    // freeing is not counted.
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  auto load = [&] {
    auto t0 = Clock::now();
    game::ConfigData cfg;
    game::User user;
    cfg.loadCfgData(text, user);
    benchmark::DoNotOptimize(cfg.cfg_equip);
    // Read before the check and before cfg and user are destroyed, to cover the same span as the
    // parse: the work without the clean-up.
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!cfg.cfgInited) state.SkipWithError("load failed");
    return s;
  };
  bool parseFirst = true;
  for (auto _ : state) {
    double p = 0, l = 0;
    if (parseFirst) {
      p = parse();
      l = load();
    } else {
      l = load();
      p = parse();
    }
    // Swapping the order each round shares out whatever the first run leaves to the second, such
    // as warm caches. Twenty rounds give ten of each order.
    parseFirst = !parseFirst;
    // Above 1 the load is the slower: 60 ms against a 40 ms parse gives 1.5.
    ratios.push_back(l / p);
    parses.push_back(p);
    loads.push_back(l);
    state.SetIterationTime(p + l);
  }
  // Takes a copy, so sorting leaves the caller's rounds in order. With 20 values it picks index
  // 10, the upper of the two middle ones; an empty list gives 0.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  // The median of the per-round ratios, which need not equal load_ms / parse_ms. Parses of 10, 20,
  // 40 with loads of 30, 20, 50 give ratios 3, 1, 1.25 and so 1.25, while the medians 30 / 20 give
  // 1.5.
  state.counters["ratio"] = median(ratios);
  state.counters["parse_ms"] = median(parses) * 1000;
  state.counters["load_ms"] = median(loads) * 1000;
}
// UseManualTime makes the library count what SetIterationTime hands it. The fixed count settles
// how many rounds the medians rest on.
BENCHMARK(BM_LoadAgainstParsePaired)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
