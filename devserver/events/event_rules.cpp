#include "devserver/events/event_rules.h"

#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

long long runStart(const CommandContext& c) { return eventRunStart(c.server); }

long long runEnd(const CommandContext& c) { return runStart(c) + 30 * kDaySeconds; }

long long serverDay(const CommandContext& c) { return (c.server.nowSeconds() + 2 * 3600) / kDaySeconds; }

util::Json playerData(CommandContext& c, const std::string& key) {
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, key).value_or("{}"));
  return j.is_object() ? j : util::Json::object();
}

void setPlayerData(CommandContext& c, const std::string& key, const util::Json& value) {
  c.state.setData(c.uid, key, value.dump());
}

util::Json itemRecords(const Grant& g) {
  util::Json out = util::Json::array();
  for (auto [id, n] : g) addItemRecord(out, id, n);
  return out;
}

util::Json credit(Player& p, const Grant& g) {
  for (auto [id, n] : g) {
    if (id == 1 || id == 2) {
      const char* field = id == 1 ? "ucoin" : "ug";
      p.record[field] = util::toNumber(util::field(p.record, field)) + static_cast<double>(n);
    } else {
      p.bag.add(id, n);
    }
  }
  return itemRecords(g);
}

long long chargedGems(const Player& p) { return util::toInt(util::field(p.record, "vippay")); }

}  // namespace devserver
