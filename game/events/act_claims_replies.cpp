/*
 * Turns the raw replies of the claim pages, packages and growth fund into the plain structs their
 * dialogs draw from. Most decoders hand a small reader to resultRead and pick values by place,
 * where util::at counts from 1. A list or stock record of the wrong type throws ReplyShapeError,
 * while counts and prices are pulled into range instead. Two decoders read the first element
 * themselves, because there it carries a state and not just success.
 */
#include "game/events/act_claims_replies.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/reply_lists.h"

namespace game {
namespace {

// Stocks and steps are counts: never below 0, and a server's wild value stays small.
constexpr long long kMaxCount = 1000000;

// The clamp runs on the long long, before the cast, so 5000000000 becomes 1000000 and -3 becomes 0
// instead of wrapping.
int count(const util::Json& v) { return static_cast<int>(std::clamp(util::toInt(v), 0LL, kMaxCount)); }

util::Json listAt(const util::Json& r, size_t k) {
  const util::Json& l = util::at(r, k);
  if (!l.is_array()) throw ReplyShapeError("the rewards are no list");
  return firstEntries(l);
}

// Keys count from 1 and the array from 0: "sum1" lands in out[0], "sum4" in out[3].
std::array<int, 4> stocks(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the stocks are no object");
  std::array<int, 4> out{};
  for (size_t i = 0; i < 4; ++i) out[i] = count(util::field(o, fmt::format("sum{}", i + 1).c_str()));
  return out;
}

// Anything but an object gives an empty map, so a reply without flags still decodes.
std::map<std::string, int> flags(const util::Json& o) {
  std::map<std::string, int> out;
  if (!o.is_object()) return out;
  for (auto it = o.begin(); it != o.end(); ++it) out[it.key()] = static_cast<int>(util::toInt(it.value()));
  return out;
}

}  // namespace

Decoder<util::Json> itemListReply(size_t k) {
  return resultRead<util::Json>([k](const util::Json& r) { return listAt(r, k); });
}

Decoder<double> secondsReply() {
  return resultRead<double>([](const util::Json& r) { return std::max(0.0, util::toNumber(util::at(r, 2))); });
}

// Bypasses resultRead so that every state, 0 included, reaches the caller as a value and not as a
// refusal.
Decoder<int> firstElementReply() {
  return [](const util::Json& p) -> Reply<int> {
    if (!p.is_array() || p.empty()) throw ReplyShapeError("the state is not an array");
    return static_cast<int>(util::toInt(util::at(p, 1)));
  };
}

Decoder<Act33Info> act33InfoReply() {
  return resultRead<Act33Info>([](const util::Json& r) {
    Act33Info a;
    a.mark = util::toInt(util::at(r, 2)) != 0 ? 1 : 0;
    const util::Json& prices = util::at(r, 3);
    if (!prices.is_array()) throw ReplyShapeError("the prices are no list");
    // A list shorter than four leaves the remaining prices at 0; entries past the fourth are
    // ignored.
    for (size_t i = 0; i < 4 && i < prices.size(); ++i) a.price[i] = std::max(0.0, util::toNumber(prices[i]));
    a.left = stocks(util::at(r, 4));
    a.time = util::toText(util::at(r, 5));
    return a;
  });
}

Decoder<Act33Reward> act33RewardReply() {
  return resultRead<Act33Reward>([](const util::Json& r) {
    Act33Reward a;
    a.rewards = listAt(r, 2);
    a.left = stocks(util::at(r, 3));
    return a;
  });
}

Decoder<Act35Info> act35InfoReply() {
  return resultRead<Act35Info>([](const util::Json& r) {
    Act35Info a;
    const util::Json& f = util::at(r, 2);
    a.ts = static_cast<int>(util::toInt(util::field(f, "ts")));
    // Keeps v1 within 0 to 3, so a sent 7 is read as 3.
    a.v1 = std::clamp(static_cast<int>(util::toInt(util::field(f, "v1"))), 0, 3);
    a.time = util::toText(util::at(r, 3));
    return a;
  });
}

Decoder<std::string> textReply() {
  return resultRead<std::string>([](const util::Json& r) { return util::toText(util::at(r, 2)); });
}

Decoder<Act38Info> act38InfoReply() {
  return resultRead<Act38Info>([](const util::Json& r) {
    Act38Info a;
    a.state = flags(util::at(r, 2));
    a.realtime = static_cast<int>(util::toInt(util::at(r, 3)));
    a.time = util::toText(util::at(r, 4));
    return a;
  });
}

Decoder<Act24Info> act24InfoReply() {
  return [](const util::Json& p) -> Reply<Act24Info> {
    if (!p.is_array() || p.empty()) throw ReplyShapeError("the fund is not an array");
    const long long code = util::toInt(util::at(p, 1));
    // Both 0 and 1 are good answers here; any other code becomes a refusal with the text at place
    // 2.
    if (code != 0 && code != 1) return Refusal{static_cast<int>(code), util::toText(util::at(p, 2))};
    Act24Info a;
    a.type = static_cast<int>(code);
    const util::Json& m = util::at(p, 2);
    if (!m.is_object()) throw ReplyShapeError("the rung map is no object");
    for (auto it = m.begin(); it != m.end(); ++it) {
      char* end = nullptr;
      const long lv = std::strtol(it.key().c_str(), &end, 10);
      // The whole key must be read as a number: "30" fills rung 30, "30a" is skipped.
      if (end && *end == 0) a.rewards[static_cast<int>(lv)] = util::toNumber(it.value());
    }
    if (code == 1) a.record = flags(util::at(p, 3));
    return a;
  };
}

}  // namespace game

