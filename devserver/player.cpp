#include "devserver/player.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/partners.h"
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
  // Each value made once and put in once: the client asks for this after
  // every battle, and each look-up of the object by name is a walk of its keys.
  for (const char* f : kNumberFields) {
    const util::Json& v = util::field(record, f);
    util::Json n = v.is_number() ? v : util::Json(util::toNumber(v));
    if (n.is_number_float() && n.get<double>() == static_cast<double>(util::toInt(n))) n = util::toInt(n);
    u.emplace(f, std::move(n));
  }
  for (const char* f : kTextFields) u.emplace(f, util::toText(util::field(record, f)));
  u["ts"] = server.nowSeconds();
  return u;
}


long long eventRunStart(const ServerContext& server) {
  const long long now = server.nowSeconds();
  return now - now % (30 * 86400);
}

// The spent gems live in the record as {"spentday": day, "spenttoday": gems,
// "spentrun": run start, "spentinrun": gems}; a stale day or run counts 0.
bool spendGems(util::Json& record, double gems, const ServerContext& server) {
  if (gems <= 0) return true;
  const double have = util::toNumber(util::field(record, "ug"));
  if (have < gems) return false;
  record["ug"] = have - gems;
  const long long n = static_cast<long long>(gems);
  record["spenttoday"] = gemsSpentToday(record, server) + n;
  record["spentday"] = serverDay(server);
  record["spentinrun"] = gemsSpentInRun(record, server) + n;
  record["spentrun"] = eventRunStart(server);
  return true;
}

long long gemsSpentToday(const util::Json& record, const ServerContext& server) {
  const util::Json& day = util::field(record, "spentday");
  if (!day.is_number() || util::toInt(day) != serverDay(server)) return 0;
  return util::toInt(util::field(record, "spenttoday"));
}

long long gemsSpentInRun(const util::Json& record, const ServerContext& server) {
  const util::Json& run = util::field(record, "spentrun");
  if (!run.is_number() || util::toInt(run) != eventRunStart(server)) return 0;
  return util::toInt(util::field(record, "spentinrun"));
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
    record["buycoin"] = 0;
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

namespace {

// One piece of a demo bag: model `ceid` of grade `star`, then changed as the demo shows it.
void demoPiece(Bag& bag, const ServerContext& server, std::mt19937& rng, long long ceid, int star,
               const std::function<void(util::Json&)>& tweak = {}) {
  const util::Json& model = tables::row(server, "cfg_equip", "eid", ceid);
  if (model.is_null()) return;
  util::Json e = makeEquip(model, star, bag, rng);
  if (tweak) tweak(e);
  bag.equips.push_back(std::move(e));
}

// The demo warrior's bag: spare pieces of every grade and slot for the filters
// and the sales, and one of each kind the screens treat apart (mythic,
// enhanced, socketed, locked, enchanted, legendary, of another job, too high
// to wear), with items for every tab.
void seedDemoWarrior(State& state, long long uid, const ServerContext& server) {
  auto record = state.player(uid);
  if (!record) return;
  Bag bag = loadBag(state, uid, *record, server);
  std::mt19937 rng(static_cast<std::uint32_t>(uid * 31 + 7));
  const std::pair<long long, int> plainPieces[] = {{2030, 0}, {2050, 1}, {2060, 0}, {2070, 2}, {2080, 1},
                                                   {2100, 0}, {2120, 3}, {2140, 1}, {1050, 0}, {1100, 1},
                                                   {2060, 1}, {2100, 2}, {3050, 3}, {3140, 2}};
  for (auto [ceid, star] : plainPieces) demoPiece(bag, server, rng, ceid, star);
  demoPiece(bag, server, rng, 3011, 3, [](util::Json& e) {
    e["sock"] = 2;
    e["gemstr"] = "101,0";
    e["pstr"] = util::toText(e["pstr"]) + ",1|5";
  });
  demoPiece(bag, server, rng, 3021, 2, [](util::Json& e) { e["uplv"] = 5; });
  demoPiece(bag, server, rng, 3050, 4);
  demoPiece(bag, server, rng, 3140, 4, [](util::Json& e) {
    e["advp"] = 39;
    e["advlv"] = 3;
    e["advexp"] = 5;  // mythic level 3 spans 4 to 8
  });
  demoPiece(bag, server, rng, 2030, 2, [](util::Json& e) { e["lock"] = 1; });
  demoPiece(bag, server, rng, 2080, 2, [](util::Json& e) {
    e["encp"] = 41;
    e["enclv"] = 1;
  });
  demoPiece(bag, server, rng, 2012, 1);  // a bow: not the warrior's
  demoPiece(bag, server, rng, 5011, 2);  // level 20: too high to wear yet
  for (auto [id, n] : {std::pair{3LL, 70LL},
                       {101LL, 3LL},
                       {201LL, 2LL},
                       {12LL, 2LL},
                       {31LL, 1LL},
                       {21LL, 1LL},
                       {10LL, 30LL},
                       {41LL, 1LL},
                       {61LL, 5LL},
                       {9LL, 5LL},
                       {1011LL, 1LL},
                       {1021LL, 2LL}})
    if (tables::knownItem(server, id)) bag.add(id, n);
  long long now = server.nowSeconds();
  for (auto [id, n, days, use] : {std::tuple{72LL, 2LL, 7LL, 2LL}, {73LL, 1LL, 5LL, 0LL}})
    if (tables::knownItem(server, id))
      bag.timed.push_back({{"itemid", id}, {"count", n}, {"endts", now + days * 86400}, {"buffts", use}});
  saveBag(state, uid, bag);
}

// The demo hunter's partners wear pieces of their level, and the hunter fights with one of them.
void seedDemoPartners(State& state, long long uid, const ServerContext& server) {
  auto record = state.player(uid);
  if (!record) return;
  Partners partners = loadPartners(state, uid, *record);
  Bag bag = loadBag(state, uid, *record, server);
  std::mt19937 rng(static_cast<std::uint32_t>(uid * 17 + 3));
  auto worn = [](long long partnerid) { return [partnerid](util::Json& e) { e["euser"] = partnerid; }; };
  demoPiece(bag, server, rng, 8012, 2, worn(102));
  demoPiece(bag, server, rng, 8050, 1, worn(102));
  demoPiece(bag, server, rng, 8021, 1, worn(101));
  demoPiece(bag, server, rng, 8070, 3);  // spare leg guards for the partner's empty slot
  demoPiece(bag, server, rng, 7022, 1);  // a quiver
  partners.fighting = 102;
  saveBag(state, uid, bag);
  savePartners(state, uid, partners);
}

// The demo accounts share one published password (a setting), so they share
// one salted record of it, made once a process: every server started on a
// fresh state would otherwise spend five slow hashes on the same password.
std::string demoPasswordRecord(const std::string& password, int rounds) {
  static std::mutex lock;
  static std::map<std::string, std::string> records;  // by the digest of the rounds and the password
  std::string key = sha256Hex(std::to_string(rounds) + "$" + password);
  std::lock_guard<std::mutex> held(lock);
  auto found = records.find(key);
  if (found == records.end()) found = records.emplace(key, hashPassword(password, rounds)).first;
  return found->second;
}

}  // namespace

void seedDemoAccounts(State& state, const ServerContext& server, const std::map<std::string, DemoSeed>& extras) {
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
      {"demo-forge", {{1, 1, "데모대장장이", 120}}},
      {"demo-smith", {{1, 1, "데모장인", 85}}},
  };
  for (const Demo& d : demos) {
    if (state.findAccount("local", d.account)) continue;
    state.transaction([&] {
      long long account = state.createAccount("local", d.account, demoPasswordRecord(server.options.demoPassword, server.options.passwordRounds));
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
        if (std::string(name) == "데모전사") seedDemoWarrior(state, uid, server);
        if (std::string(name) == "데모궁수") seedDemoPartners(state, uid, server);
        if (auto extra = extras.find(name); extra != extras.end()) extra->second(state, uid, server);
      }
    });
    util::logLine(std::string("devserver: demo account ") + d.account + " ready");
  }
}

}  // namespace devserver
