/*
 * Turns the raw exploration replies into typed structs. The decoders pick entries by position,
 * counted from 1 with the code first, and each passes the countries and the day's record through
 * stateOf, so the same checks hold for a showing, a try and a gift. A wrong shape throws
 * ReplyShapeError instead of giving a half-filled state.
 */
#include "game/events/act_explore_replies.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/reply_lists.h"

namespace game {
namespace {

ExploreState stateOf(const util::Json& countries, const util::Json& day) {
  if (!countries.is_array()) throw ReplyShapeError("the countries are no list");
  if (!day.is_object()) throw ReplyShapeError("the day's state is no object");
  ExploreState s;
  // A short list leaves the remaining countries at 0, and entries past the twelfth are ignored.
  for (size_t i = 0; i < s.countries.size() && i < countries.size(); ++i) s.countries[i] = util::toNumber(countries[i]);
  s.num = static_cast<int>(std::max(0LL, util::toInt(util::field(day, "num"))));
  for (size_t i = 0; i < 4; ++i) s.gifts[i] = util::toInt(util::field(day, fmt::format("v{}", i + 1).c_str())) == 1 ? 1 : 0;
  return s;
}

}  // namespace

Decoder<ExploreInfo> exploreInfoReply() {
  return resultRead<ExploreInfo>([](const util::Json& r) {
    ExploreInfo a;
    a.state = stateOf(util::at(r, 2), util::at(r, 3));
    a.time = util::toText(util::at(r, 4));
    return a;
  });
}

Decoder<ExploreTry> exploreTryReply() {
  return resultRead<ExploreTry>([](const util::Json& r) {
    ExploreTry t;
    const long long n = util::toInt(util::at(r, 2));
    // Checked while still a long long: a huge number cast to int first could land inside 1-12.
    if (n < 1 || n > kExploreCountries) throw ReplyShapeError("the country is not 1-12");
    t.country = static_cast<int>(n);
    t.rewards = firstEntries(util::at(r, 3));
    if (!t.rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    t.state = stateOf(util::at(r, 4), util::at(r, 5));
    return t;
  });
}

Decoder<ExploreGift> exploreGiftReply() {
  return resultRead<ExploreGift>([](const util::Json& r) {
    ExploreGift g;
    g.rewards = firstEntries(util::at(r, 2));
    if (!g.rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    g.state = stateOf(util::at(r, 3), util::at(r, 4));
    return g;
  });
}

}  // namespace game
