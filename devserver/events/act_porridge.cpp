// The red-bean porridge: "getAct34Info", the cook ("getAct34Reward1": 10 of
// the first ingredient and 1 of the second make a porridge) and the share
// ("getAct34Reward2": a porridge shared grants gold and stones and counts
// towards the ranking of the nine who shared most). Each hour of the event
// brings 2 of the first ingredient and every fifth hour 1 of the second. The
// player's record is kept in player_data "act34", the ranking in that of 0.
#include <algorithm>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/events/event_rules.h"
#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoIngredients = "재료가 부족합니다.";
const char* const kMsgNoPorridge = "팥죽이 없습니다.";
constexpr long long kHour = 3600;
constexpr long long kMaxHoursCounted = 24 * 30;
constexpr size_t kRanked = 9;

// The record with the hours since the last look counted in (not saved).
util::Json load(CommandContext& c) {
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, "act34").value_or("{}"));
  if (!s.is_object()) s = util::Json::object();
  const long long now = c.server.nowSeconds();
  long long since = s.contains("ts") ? std::min(util::toInt(s["ts"]), now) : now;
  const long long hours = std::min((now - since) / kHour, kMaxHoursCounted);
  long long hoursSeen = amount(s, "hours") + hours;
  util::Json r = {{"v1", amount(s, "v1") + 2 * hours},
                  {"v2", amount(s, "v2") + hoursSeen / 5 - amount(s, "hours") / 5},
                  {"v3", amount(s, "v3")},
                  {"v4", amount(s, "v4")},
                  {"v5", 0},  // no gems are charged on the local server
                  {"ts", since + (now - since) / kHour * kHour},
                  {"hours", hoursSeen}};
  return r;
}

void save(CommandContext& c, const util::Json& r) { c.state.setData(c.uid, "act34", r.dump()); }

util::Json publicRecord(const util::Json& r) {
  return {{"v1", r["v1"]}, {"v2", r["v2"]}, {"v3", r["v3"]}, {"v4", r["v4"]}, {"v5", r["v5"]}};
}

// Every sharer as {uid, uname, v4}, best first (the earlier sharer first on a tie).
util::Json ranking(CommandContext& c) {
  util::Json all = util::parseOrDiscarded(c.state.data(0, "act34rank").value_or("[]"));
  if (!all.is_array()) all = util::Json::array();
  std::stable_sort(all.begin(), all.end(), [](const util::Json& a, const util::Json& b) { return amount(a, "v4") > amount(b, "v4"); });
  return all;
}

util::Json topNine(const util::Json& all) {
  util::Json out = util::Json::array();
  for (size_t i = 0; i < all.size() && i < kRanked; ++i)
    out.push_back({{"uname", all[i]["uname"]}, {"v4", all[i]["v4"]}});
  return out;
}

long long placeOf(const util::Json& all, long long uid) {
  for (size_t i = 0; i < all.size(); ++i)
    if (util::toInt(all[i]["uid"]) == uid) return static_cast<long long>(i) + 1;
  return 0;
}

util::Json getAct34Info(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = load(c);
    save(c, r);
    util::Json all = ranking(c);
    result = util::Json::array({1, publicRecord(r), placeOf(all, c.uid), topNine(all), daysLeftText(c)});
  });
  return result;
}

util::Json getAct34Reward1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = load(c);
    if (amount(r, "v1") < 10 || amount(r, "v2") < 1) {
      save(c, r);
      result = declined(kMsgNoIngredients);
      return;
    }
    r["v1"] = amount(r, "v1") - 10;
    r["v2"] = amount(r, "v2") - 1;
    r["v3"] = amount(r, "v3") + 1;
    save(c, r);
    result = util::Json::array({1, publicRecord(r)});
  });
  return result;
}

// {} -> [1, record, granted list, place, top nine]
util::Json getAct34Reward2(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = load(c);
    if (amount(r, "v3") < 1) {
      save(c, r);
      result = declined(kMsgNoPorridge);
      return;
    }
    r["v3"] = amount(r, "v3") - 1;
    r["v4"] = amount(r, "v4") + 1;
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + 10000.0;
    addItemRecord(granted, 1, 10000);
    p.bag.add(3, 20);
    addItemRecord(granted, 3, 20);
    savePlayerAndBag(c, p);
    save(c, r);
    util::Json all = util::parseOrDiscarded(c.state.data(0, "act34rank").value_or("[]"));
    if (!all.is_array()) all = util::Json::array();
    bool found = false;
    for (util::Json& e : all)
      if (util::toInt(e["uid"]) == c.uid) {
        e["v4"] = r["v4"];
        e["uname"] = util::toText(util::field(p.record, "uname"));
        found = true;
      }
    if (!found) all.push_back({{"uid", c.uid}, {"uname", util::toText(util::field(p.record, "uname"))}, {"v4", r["v4"]}});
    c.state.setData(0, "act34rank", all.dump());
    all = ranking(c);
    result = util::Json::array({1, publicRecord(r), granted, placeOf(all, c.uid), topNine(all)});
  });
  return result;
}

}  // namespace

void registerPorridgeCommands(CommandGroup& g) {
  g.add({"getAct34Info", getAct34Info, {},
         "[1, {v1, v2 ingredients, v3 porridge, v4 shares, v5 gems charged today}, place (0 unranked), top nine "
         "{uname, v4}, time text]: 2 of the first ingredient an hour, 1 of the second every fifth hour"});
  g.add({"getAct34Reward1", getAct34Reward1, {},
         "[1, record]: 10 of the first and 1 of the second ingredient cook a porridge; [0, message] short"});
  g.add({"getAct34Reward2", getAct34Reward2, {},
         "[1, record, granted list (10000 gold, 20 stones), place, top nine]: a porridge shared; [0, message] "
         "without porridge"});
}

}  // namespace devserver
