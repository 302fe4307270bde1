// The demo smith's bag: pieces for the furnace (four plain ones and a
// legendary one), mythic pieces to absorb and to pass on, dual mythic
// level-120 pieces for set crafting (one of them below the mythic level the
// set asks for), a set piece, and the fame, blueprints, cores and materials.
#include <functional>
#include <random>

#include "devserver/bag/bag_ops.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

namespace {
void addPiece(Bag& bag, const ServerContext& server, std::mt19937& rng, long long ceid, int star,
           const std::function<void(util::Json&)>& tweak = {}) {
  const util::Json& model = tables::row(server, "cfg_equip", "eid", ceid);
  if (model.is_null()) return;
  util::Json e = makeEquip(model, star, bag, rng);
  e["sock"] = 0;
  e["gemstr"] = "";
  if (tweak) tweak(e);
  bag.equips.push_back(std::move(e));
}
auto mythic(long long advp, long long advlv, long long advexp) {
  return [=](util::Json& e) {
    e["advp"] = advp;
    e["advlv"] = advlv;
    e["advexp"] = advexp;
  };
}
}  // namespace

void seedDemoForge(State& state, long long uid, const ServerContext& server) {
  auto record = state.player(uid);
  if (!record) return;
  util::Json r = *record;
  r["senior"] = 4;
  r["ucoin"] = 3000000000LL;
  r["ug"] = 3000;
  r["forgepoint"] = 100000;
  state.savePlayer(uid, r);
  Bag bag = loadBag(state, uid, r, server);
  std::mt19937 rng(static_cast<std::uint32_t>(uid * 17 + 3));
  // For the furnace: four plain pieces (with the spare ring of the starting set, five) and a legendary one.
  for (auto [ceid, star] : {std::pair{21030LL, 0}, {21050LL, 1}, {21060LL, 0}, {22030LL, 1}})
    addPiece(bag, server, rng, ceid, star);
  addPiece(bag, server, rng, 22050, 4);
  // Absorbing: a level-120 helmet of mythic level 5, three mythic inputs (one dual).
  addPiece(bag, server, rng, 25030, 4, mythic(33, 5, 20));
  addPiece(bag, server, rng, 21030, 4, mythic(33, 1, 0));
  addPiece(bag, server, rng, 22030, 4, mythic(33, 3, 5));
  addPiece(bag, server, rng, 23030, 4, mythic(25033, 3, 10));
  // Inheritance: a mythic ring of level 60 and a plain ring of level 120.
  addPiece(bag, server, rng, 13140, 4, mythic(47, 5, 20));
  addPiece(bag, server, rng, 25140, 4);
  // Set crafting: dual mythic helmets of mythic levels 24 and 21 (the lower is the candidate, its
  // 575 experience gives three ethers back), a belt of 12, and a set chest already owned.
  addPiece(bag, server, rng, 25030, 4, mythic(25033, 24, 760));
  addPiece(bag, server, rng, 25030, 4, mythic(25033, 21, 575));
  addPiece(bag, server, rng, 25060, 4, mythic(39037, 12, 180));
  addPiece(bag, server, rng, 25050, 4, [](util::Json& e) {
    mythic(21048, 15, 280)(e);
    e["issuit"] = 1;
  });
  for (auto [id, n] : {std::pair{8LL, 30000LL}, {75LL, 2LL}, {79LL, 10LL}, {78LL, 1000LL}})
    if (tables::knownItem(server, id)) bag.add(id, n);
  saveBag(state, uid, bag);
}

}  // namespace devserver
