// Game-shell commands: the tutorial hints ("getGuideInfo", "viewGuide"), the
// timed bonuses of the main screen ("getUserBuff") and the service switch
// ("checkServiceOpen").
#include <algorithm>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// The hint keys the client raises markers for; a new player has seen none.
const char* const kGuideKeys[] = {"battle",      "map",          "skill",           "partner",   "powerEle",
                                  "enchant",     "senior",       "abyss",           "build",     "crossBattle",
                                  "boss",        "grow",         "melt",            "suit",      "delequipnew",
                                  "skillupgrade", "skillupgradeBag", "uppartner",   "item",      "build1",
                                  "build2",      "build3"};
constexpr long long kMaxBossCount = 9;
constexpr size_t kMaxKeyBytes = 32;
constexpr size_t kMaxPlatformBytes = 32;
const char* const kMsgBadHint = "잘못된 도움말입니다.";

util::Json guideOf(CommandContext& c) {
  util::Json g = util::parseOrDiscarded(c.state.data(c.uid, "guide").value_or("{}"));
  if (!g.is_object()) g = util::Json::object();
  for (const char* k : kGuideKeys)
    if (!g.contains(k)) g[k] = 0;
  return g;
}

// {} -> [1, {key: seen-count}]
util::Json getGuideInfo(CommandContext& c) { return util::Json::array({1, guideOf(c)}); }

// [key] -> [1, the count of "grow"]: the hint is seen ("boss" counts up to 9).
util::Json viewGuide(CommandContext& c) {
  std::string key = c.args.text(1);
  util::Json g = guideOf(c);
  if (key.empty() || !g.contains(key)) return util::Json::array({0, kMsgBadHint});
  g[key] = key == "boss" ? std::min(kMaxBossCount, util::toInt(g[key]) + 1) : 1;
  c.state.setData(c.uid, "guide", g.dump());
  return util::Json::array({1, util::toInt(g["grow"])});
}

// {} -> [1, UserBuff list]: the bonuses that have not ended.
util::Json getUserBuff(CommandContext& c) {
  auto record = c.state.player(c.uid);
  if (!record) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  Bag bag = loadBag(c.state, c.uid, *record, c.server);
  long long now = c.server.nowSeconds();
  util::Json out = util::Json::array();
  for (const util::Json& b : bag.buffs)
    if (util::toInt(util::field(b, "endts")) > now) out.push_back(b);
  return util::Json::array({1, out});
}

// [platformType] -> [1]; every service of the local server is open.
util::Json checkServiceOpen(CommandContext&) { return util::Json::array({1}); }

}  // namespace

void registerShellCommands(CommandGroup& g) {
  g.add({"getGuideInfo", getGuideInfo, {},
         "[1, {hint key: seen count}]: every key the client raises markers for, 0 for a new player"});
  g.add({"viewGuide", viewGuide, {text("key", kMaxKeyBytes)},
         "[1, count of \"grow\"]; the key becomes 1 (\"boss\" counts up to 9); [0, message] for an unknown key",
         util::Json::array({0, kMsgBadHint})});
  g.add({"getUserBuff", getUserBuff, {},
         "[1, UserBuff list] of the bonuses not yet ended (`name, num, bpvalue, bvalue, imgs, endts`); a new hero "
         "has a two-hour experience bonus"});
  g.add({"checkServiceOpen", checkServiceOpen, {text("platform", kMaxPlatformBytes)}, "[1]"});
}

}  // namespace devserver
