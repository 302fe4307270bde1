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
const char* const kGuideKeys[] = {"skill",     "partner", "powerEle",    "enchant",      "senior",
                                  "abyss",     "build",   "crossBattle", "boss",         "grow",
                                  "melt",      "suit",    "delequipnew", "skillupgrade", "skillupgradeBag",
                                  "uppartner", "item"};
constexpr long long kMaxBossCount = 9;
constexpr size_t kMaxKeyBytes = 32;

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
  const util::Json& keyV = util::at(c.params, 1);
  if (!keyV.is_string() || keyV.get<std::string>().empty() || keyV.get<std::string>().size() > kMaxKeyBytes)
    return util::Json::array({0, "잘못된 도움말입니다."});
  std::string key = keyV.get<std::string>();
  util::Json g = guideOf(c);
  if (!g.contains(key)) return util::Json::array({0, "잘못된 도움말입니다."});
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

void registerShellCommands(Dispatcher& d) {
  d.add("getGuideInfo", getGuideInfo);
  d.add("viewGuide", viewGuide);
  d.add("getUserBuff", getUserBuff);
  d.add("checkServiceOpen", checkServiceOpen);
}

}  // namespace devserver
