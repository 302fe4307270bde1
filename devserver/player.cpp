#include "devserver/player.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/secret.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {
namespace {

// Numeric player-info fields in the order the client's copy lists them.
const char* const kNumberFields[] = {
    "uid",  "ucoin",   "sex",     "bag",        "uexp",      "uptime",     "umid",     "ug",
    "ujob", "step",    "ts",      "zhanli",     "pvb",       "pvbbuy",     "pvp",      "pvequick",
    "vip",  "vippay",  "buycoin", "mail",       "uluck",     "s1",         "cid",      "forgepoint",
    "forgestar", "nowchid", "sellstar", "selljob", "senior", "seniorexp", "seniorstar", "partnerskill",
    "ulv",  "nowmid"};
const char* const kTextFields[] = {"uname", "cname"};

long long serverDay(const ServerContext& server) {
  // Server time is UTC+8; the day turns at 06:00 there.
  constexpr long long kShift = (8 - 6) * 3600;
  return (server.nowSeconds() + kShift) / 86400;
}

}  // namespace

long long firstStage(const ServerContext& server) {
  long long best = 0;
  const util::Json& maps = util::field(server.tables, "cfg_map");
  if (maps.is_array()) {
    for (const auto& row : maps) {
      long long mid = util::toInt(util::field(row, "mid"));
      if (mid > 0 && (best == 0 || mid < best)) best = mid;
    }
  }
  return best > 0 ? best : 1;
}

util::Json newPlayerRecord(const ServerContext& server) {
  long long stage = firstStage(server);
  util::Json r = util::Json::object();
  for (const char* f : kNumberFields) r[f] = 0;
  for (const char* f : kTextFields) r[f] = "";
  r["ulv"] = 1;
  r["ucoin"] = 1000;
  r["ug"] = 100;
  r["bag"] = 100;
  r["pvb"] = 5;
  r["pvp"] = 10;
  r["umid"] = stage;
  r["nowmid"] = stage;
  r["uptime"] = server.nowSeconds();
  r["day"] = serverDay(server);
  return r;
}

util::Json makeUinfo(const util::Json& record, const ServerContext& server) {
  util::Json u = util::Json::object();
  for (const char* f : kNumberFields) {
    const util::Json& v = util::field(record, f);
    u[f] = v.is_number() ? v : util::Json(util::toNumber(v));
    if (u[f].is_number_float() && u[f].get<double>() == static_cast<double>(util::toInt(u[f])))
      u[f] = util::toInt(u[f]);
  }
  for (const char* f : kTextFields) u[f] = util::toText(util::field(record, f));
  u["ts"] = server.nowSeconds();
  return u;
}


bool refreshDaily(util::Json& record, const ServerContext& server) {
  long long today = serverDay(server);
  const util::Json& day = util::field(record, "day");
  if (day.is_number() && util::toInt(day) == today) return false;
  if (day.is_number()) {
    record["pvb"] = std::max(util::toInt(util::field(record, "pvb")), kDailyBossAttempts);
    record["pvp"] = std::max(util::toInt(util::field(record, "pvp")), kDailyArenaAttempts);
    record["pvbbuy"] = 0;
    record["pvequick"] = 0;
  }
  record["day"] = today;
  return true;
}

bool makeHero(State& state, long long uid, long long job, long long sex, const std::string& name,
              const ServerContext& server) {
  bool made = false;
  state.transaction([&] {
    auto record = state.player(uid);
    if (!record || util::toInt(util::field(*record, "ujob")) != 0) return;
    auto owner = state.playerByName(name);
    if (owner && *owner != uid) return;
    (*record)["ujob"] = job;
    (*record)["sex"] = sex;
    (*record)["uname"] = name;
    (*record)["uptime"] = server.nowSeconds();
    Bag bag = loadBag(state, uid, *record, server);  // the starting set
    (*record)["zhanli"] = combatPower(heroStats(*record, bag));
    state.savePlayer(uid, *record);
    made = true;
  });
  return made;
}

void seedDemoAccounts(State& state, const ServerContext& server) {
  struct Demo {
    const char* account;
    std::vector<std::tuple<long long, long long, const char*, long long>> heroes;  // job, sex, name, level
  };
  // demo-new: one character without a hero (the new-character path);
  // demo-hero: one hero; demo-multi: three heroes (the character choice).
  const Demo demos[] = {
      {"demo-new", {{0, 0, "", 1}}},
      {"demo-hero", {{1, 1, "데모전사", 1}}},
      {"demo-multi", {{1, 1, "데모기사", 12}, {2, 2, "데모궁수", 35}, {3, 1, "데모법사", 82}}},
  };
  for (const Demo& d : demos) {
    if (state.findAccount("local", d.account)) continue;
    state.transaction([&] {
      long long account = state.createAccount("local", d.account, hashPassword(server.options.demoPassword));
      for (const auto& [job, sex, name, level] : d.heroes) {
        // The level first, so the starting set is of that level.
        util::Json r = newPlayerRecord(server);
        r["ulv"] = level;
        r["uexp"] = util::toInt(util::field(tables::row(server, "cfg_exp", "lv", level), "allexp"));
        r["umid"] = std::min(firstStage(server) + level / 2, tables::stageCount(server));
        r["nowmid"] = r["umid"];
        if (level >= 30) r["vip"] = 1;
        long long uid = state.createPlayer(account, r);
        if (job == 0) continue;
        if (!makeHero(state, uid, job, sex, name, server))
          throw std::runtime_error(std::string("name taken: ") + name);
      }
    });
    util::logLine(std::string("devserver: demo account ") + d.account + " ready");
  }
}

}  // namespace devserver
