/*
 * Derives the event window, the server day and a player's per-event JSON records from the server
 * clock and the state store. Commands read a record with playerData, change it and write it back
 * with setPlayerData. Crediting changes only the Player in memory, so a caller must save that
 * player afterwards. The charge record is brought up to date whenever it is read, which means even
 * asking for today's gems can write state.
 */
#include "devserver/events/event_rules.h"

#include <cstdlib>

#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/player.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

long long runStart(const CommandContext& c) { return eventRunStart(c.server); }

long long runEnd(const CommandContext& c) { return runStart(c) + 30 * kDaySeconds; }

long long serverDay(const CommandContext& c) { return serverDay(c.server); }

// The two added hours move the day boundary: 79199 seconds past midnight UTC still gives the old
// day, 79200 gives the next.
long long serverDay(const ServerContext& s) { return (s.nowSeconds() + 2 * 3600) / kDaySeconds; }

std::string daysLeftText(const CommandContext& c) {
  // Adding a day less one second rounds up, so 1 second left shows 1 day and 86401 seconds show 2.
  return "이벤트 남은 기간: " + std::to_string((runEnd(c) - c.server.nowSeconds() + kDaySeconds - 1) / kDaySeconds) + "일";
}

util::Json playerData(CommandContext& c, const std::string& key) {
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, key).value_or("{}"));
  // Callers may index the result by name, because stored arrays or bare numbers are replaced here
  // too.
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
  for (auto [id, n] : g) credit(p, id, n);
  return itemRecords(g);
}

long long chargedGems(const Player& p) { return util::toInt(util::field(p.record, "vippay")); }

util::Json chargeDays(CommandContext& c, const Player& p) {
  util::Json r = playerData(c, "chargedays");
  const long long total = chargedGems(p);
  const long long last = util::toInt(util::field(r, "last"));
  util::Json days = util::field(r, "days").is_object() ? util::field(r, "days") : util::Json::object();
  // Only growth is booked: a last total of 100 and a new one of 160 add 60 to today.
  if (total > last) {
    const std::string today = std::to_string(serverDay(c));
    days[today] = util::toInt(util::field(days, today.c_str())) + (total - last);
  }
  // Only the days of the current run are kept.
  util::Json kept = util::Json::object();
  // This needs the same two-hour shift as serverDay, or the day keys would be compared on another
  // scale.
  const long long first = (runStart(c) + 2 * 3600) / kDaySeconds;
  for (auto it = days.begin(); it != days.end(); ++it)
    if (std::atoll(it.key().c_str()) >= first) kept[it.key()] = it.value();
  util::Json out = {{"last", total}, {"days", kept}};
  // Unchanged records are not written again.
  if (out != r) setPlayerData(c, "chargedays", out);
  return out;
}

long long gemsChargedToday(CommandContext& c, const Player& p) {
  const std::string today = std::to_string(serverDay(c));
  return util::toInt(util::field(util::field(chargeDays(c, p), "days"), today.c_str()));
}

}  // namespace devserver
