// Small tables files for tests: every member present and empty, rows added per test.
#pragma once
#include <string>

#include "game/data/config_data.h"
#include "game/data/user.h"
#include "util/json.h"

namespace testdata {

inline util::Json emptyTables() {
  util::Json t = util::Json::object();
  for (auto name : game::ConfigData::memberNames()) t[std::string(name)] = util::Json::array();
  return t;
}

// Property names the formula tests use: kind 1 for 1-12, 26, 27, 31; kind 2 for the rest.
inline void addPropNames(util::Json& t) {
  struct P {
    int nid;
    const char* name;
    int ntype;
    double nvalue;
  };
  const P props[] = {{1, "힘", 1, 20},        {2, "민첩", 1, 20},      {3, "지능", 1, 20},
                     {4, "체력", 1, 20},      {5, "방어력", 1, 30},    {6, "마법 저항", 1, 30},
                     {10, "최소 피해", 1, 25}, {11, "최대 피해", 1, 25}, {12, "치명타", 1, 15},
                     {14, "피해 증가", 2, 50}, {26, "생명력", 1, 200},  {27, "마나", 1, 50},
                     {38, "치명타 증가", 2, 50}, {39, "생명력 증가", 2, 50}, {48, "방어력 증가", 2, 50}};
  for (const auto& p : props) {
    t["cfg_propname"].push_back({{"nid", p.nid}, {"name", p.name}, {"ntype", p.ntype}, {"nvalue", p.nvalue},
                                 {"des", ""}});
  }
}

struct Loaded {
  game::ConfigData cfg;
  game::User user;
  explicit Loaded(const util::Json& tables) { cfg.loadCfgData(tables.dump(), user); }
};

}  // namespace testdata
