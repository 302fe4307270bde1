/*
 * Decodes the replies of the two wheels and holds their numbers within the ranges the decoders
 * set. Parts that a result can do without fall back to a default or are skipped, while a missing
 * record, exchange reward or configuration throws ReplyShapeError.
 */
#include "game/events/roulette_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"

namespace game {

Decoder<Roulette13Info> act13InfoReply() {
  return resultRead<Roulette13Info>([](const util::Json& r) {
    Roulette13Info i;
    i.used = std::max(0.0, util::toNumber(util::at(r, 2)));
    i.count = std::max(0.0, util::toNumber(util::at(r, 3)));
    i.medals = std::max(0.0, util::toNumber(util::at(r, 4)));
    // Held at both ends: -3 becomes 0 and 5000 becomes 1000.
    i.freeADay = std::clamp(util::toNumber(util::at(r, 5)), 0.0, 1000.0);
    i.time = util::at(r, 6).is_null() ? std::string() : util::toText(util::at(r, 6));
    return i;
  });
}

Decoder<Roulette13Spin> act13SpinReply() {
  return resultRead<Roulette13Spin>([](const util::Json& r) {
    Roulette13Spin s;
    const util::Json& list = util::at(r, 2);
    // Without a list the prizes stay an empty array, so the spin still decodes and its sector can
    // be used.
    if (list.is_array()) s.prizes = firstEntries(list);
    const util::Json& sector = util::at(r, 3);
    // The sector ends up within 1 to 6 whatever was sent: null gives 1, 0 gives 1 and 9 gives 6.
    s.sector = static_cast<int>(std::clamp<long long>(sector.is_null() ? 1 : util::toInt(sector), 1, 6));
    return s;
  });
}

Decoder<MedalExchange> act13ExchangeReply() {
  return resultRead<MedalExchange>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    // The emptiness check must come before list[0] below, which needs an element to exist.
    if (!list.is_array() || list.empty()) throw ReplyShapeError("no reward in the exchange");
    return MedalExchange{list[0]};
  });
}

Decoder<Roulette2001State> act2001InfoReply() {
  return resultRead<Roulette2001State>([](const util::Json& r) {
    const util::Json& u = util::at(r, 2);
    if (!u.is_object()) throw ReplyShapeError("the wheel's record is not a record");
    Roulette2001State s;
    // Unlike the other four values, which only have a lower bound, this one is also capped, at 6.
    s.v1 = std::clamp(util::toNumber(util::field(u, "v1")), 0.0, 6.0);
    s.v2 = std::max(0.0, util::toNumber(util::field(u, "v2")));
    s.v3 = std::max(0.0, util::toNumber(util::field(u, "v3")));
    s.v4 = std::max(0.0, util::toNumber(util::field(u, "v4")));
    s.v5 = std::max(0.0, util::toNumber(util::field(u, "v5")));
    return s;
  });
}

Decoder<Roulette2001Config> act2001ConfigReply() {
  return resultRead<Roulette2001Config>([](const util::Json& r) {
    Roulette2001Config cfg;
    const util::Json& map = util::at(r, 2);
    const util::Json& prices = util::at(r, 3);
    const util::Json& runes = util::at(r, 4);
    // Both lists must have at least one entry, so prices and runes are never empty in a decoded
    // configuration. The sector map only has to be an object.
    if (!map.is_object() || !prices.is_array() || !runes.is_array() || prices.empty() || runes.empty())
      throw ReplyShapeError("the wheel's configuration is incomplete");
    // Sectors are looked up by the text keys "1" to "6". One that is missing or has fewer than two
    // elements gets no entry in rewards, so readers must use a lookup that copes with an absent
    // sector.
    for (int s = 1; s <= 6; ++s) {
      const util::Json& e = util::field(map, std::to_string(s).c_str());
      if (e.is_array() && e.size() >= 2) cfg.rewards[s] = {static_cast<int>(util::toInt(e[0])), util::toNumber(e[1])};
    }
    // The price steps and rune targets are read to the list cap like any list.
    for (const util::Json& p : firstEntries(prices)) cfg.prices.push_back(std::max(0.0, util::toNumber(p)));
    for (const util::Json& n : firstEntries(runes)) cfg.runes.push_back(std::max(0.0, util::toNumber(n)));
    return cfg;
  });
}

Decoder<Roulette2001Prizes> act2001RewardReply() {
  return resultRead<Roulette2001Prizes>([](const util::Json& r) {
    Roulette2001Prizes p;
    const util::Json& list = util::at(r, 2);
    if (list.is_array())
      for (const util::Json& e : firstEntries(list))
        if (e.is_array() && e.size() >= 2) p.emplace_back(e[0], e[1]);
    return p;
  });
}

}  // namespace game
