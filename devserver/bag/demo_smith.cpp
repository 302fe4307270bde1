// The demo smith: a warrior of level 85 with an advanced class, enough gold,
// gems, stones, dust and hammers for every operation on one piece, a
// legendary chest at +23 to work on, and one stack of every item kind the
// item detail treats apart (gem chests, materials, medal experience, a boss
// ticket, a rune, gems to merge, dismantle and upgrade, and the three kinds
// of timed stacks).
#include <random>

#include "devserver/bag/bag_ops.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

void seedDemoSmith(State& state, long long uid, const ServerContext& server) {
  auto record = state.player(uid);
  if (!record) return;
  util::Json r = *record;
  r["senior"] = 4;
  // Two medal stars, each with the class skill chosen for it and the medal experience it took.
  r["seniorstar"] = 2;
  r["seniorskill"] = util::Json::array({401, 402});
  r["seniorexp"] = 1500;
  r["ucoin"] = 30000000;
  r["ug"] = 5000;
  r["vip"] = 3;
  r["sig"] = "망치 & 모루 = 100% \"장인\"";
  Bag bag = loadBag(state, uid, r, server);
  std::mt19937 rng(static_cast<std::uint32_t>(uid * 13 + 5));
  // The chest is the one spare piece, the first cell of the bag.
  bag.equips.removeIf([](const util::Json& e) { return util::toInt(util::field(e, "euser")) == 0; });
  const util::Json& chest = tables::row(server, "cfg_equip", "eid", 7050);
  if (!chest.is_null()) {
    util::Json e = makeEquip(chest, 4, bag, rng);
    e["uplv"] = 23;
    e["sock"] = 0;  // every socket still to open
    e["gemstr"] = "";
    bag.equips.push_back(e);
  }
  for (auto [id, n] : {std::pair{12LL, 12LL},
                       {4LL, 20LL},
                       {61LL, 5LL},
                       {11LL, 2LL},
                       {1011LL, 1LL},
                       {101LL, 120LL},
                       {104LL, 2LL},
                       {201LL, 3LL},
                       {3LL, 5000LL},
                       {10LL, 300LL},
                       {41LL, 2LL},
                       {42LL, 2LL},
                       {43LL, 2LL},
                       {302LL, 1LL}})
    if (tables::knownItem(server, id)) bag.add(id, n);
  long long now = server.nowSeconds();
  for (auto [id, n, days, use] :
       {std::tuple{72LL, 2LL, 7LL, 2LL}, {74LL, 2LL, 5LL, 1LL}, {73LL, 1LL, 5LL, 0LL}})
    if (tables::knownItem(server, id))
      bag.timed.push_back({{"itemid", id}, {"count", n}, {"endts", now + days * 86400}, {"buffts", use}});
  r["zhanli"] = combatPower(heroStats(r, bag));
  saveBag(state, uid, bag);
  state.savePlayer(uid, r);
}

}  // namespace devserver
