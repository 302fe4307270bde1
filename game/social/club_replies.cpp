/*
 * Turns the JSON arrays that answer the guild requests into typed replies for the screens. A
 * function here hands back a decoder, which the caller passes along with its request; the decoder
 * fills a struct, returns a Refusal with the code and text, or throws ReplyShapeError when a part
 * it can't do without has the wrong shape. Places given to util::at count from 1, so place 1 is
 * the code and place 2 the first value after it, while r[0] is ordinary indexing. The decoders
 * keep no state between replies.
 */
#include "game/social/club_replies.h"

#include "game/core/reply_lists.h"

namespace game {

namespace {

void needResultArray(const util::Json& r) {
  // An empty array is rejected too, since the decoders read the code straight after this check.
  if (!r.is_array() || r.empty()) throw ReplyShapeError("the result is not an array with a code");
}

// A list, read as far as kMaxListEntries; anything else reads as empty.
util::Json listOr(const util::Json& v) {
  util::Json out = util::Json::array();
  if (!v.is_array()) return out;
  // Entries past the cap are dropped without an error, so a longer list is cut to its first
  // entries.
  for (size_t i = 0; i < v.size() && i < kMaxListEntries; ++i) out.push_back(v[i]);
  return out;
}

// A record a success must carry; anything else would wipe the kept one.
const util::Json& needRecord(const util::Json& r, size_t place, const char* what) {
  // The result is a reference into the reply, so callers copy it into their struct before the
  // reply goes away.
  const util::Json& v = util::at(r, place);
  if (!v.is_object()) throw ReplyShapeError(std::string("the ") + what + " is not an object");
  return v;
}

}  // namespace

Decoder<ClubFetch> clubFetchResult() {
  return [](const util::Json& r) -> Reply<ClubFetch> {
    needResultArray(r);
    ClubFetch f;
    long long code = util::toInt(util::at(r, 1));
    // With code 2, member stays false and both records stay null, so readers must test member
    // before touching them.
    if (code == 1) {
      f.member = true;
      f.myclub = needRecord(r, 2, "membership");
      f.sysclub = needRecord(r, 3, "guild");
    } else if (code == 2) {
      f.clubs = listOr(util::at(r, 2));
    } else {
      return Refusal{static_cast<int>(code), util::toText(util::at(r, 2))};
    }
    return f;
  };
}

Decoder<ClubRecords> clubRecordsResult() {
  return resultRead<ClubRecords>([](const util::Json& r) {
    // If either record is not an object the throw comes before a ClubRecords exists, so a caller
    // never gets one half.
    return ClubRecords{needRecord(r, 2, "membership"), needRecord(r, 3, "guild")};
  });
}

Decoder<ClubCheckin> clubCheckinResult() {
  return resultRead<ClubCheckin>([](const util::Json& r) {
    return ClubCheckin{util::toInt(util::at(r, 2)), util::toInt(util::at(r, 3)), util::toInt(util::at(r, 4))};
  });
}

Decoder<ClubRows> clubRowsResult() {
  return resultRead<ClubRows>([](const util::Json& r) { return ClubRows{listOr(util::at(r, 2))}; });
}

Decoder<ClubRows> clubDonateRankResult() {
  return [](const util::Json& r) -> Reply<ClubRows> {
    if (!r.is_array()) throw ReplyShapeError("the ranking is not a list");
    // This reply has no code on success, so the first element decides: [0, "text"] is a refusal,
    // [{..}, {..}] is the ranking. An empty array is a valid empty ranking, which is why
    // needResultArray isn't used here.
    if (!r.empty() && (r[0].is_number() || r[0].is_string()))
      return Refusal{static_cast<int>(util::toInt(r[0])), util::toText(util::at(r, 2))};
    return ClubRows{listOr(r)};
  };
}

Decoder<ClubDonated> clubDonatedResult() {
  return resultRead<ClubDonated>([](const util::Json& r) {
    const util::Json& item = util::at(r, 3);
    return ClubDonated{util::toText(util::at(r, 2)), static_cast<int>(util::toInt(util::field(item, "itemid"))),
                       util::field(item, "count")};
  });
}

Decoder<ClubDonated> clubExchangeResult() {
  return resultRead<ClubDonated>([](const util::Json& r) {
    // Same result as clubDonatedResult, but the item sits at place 6; places 3 to 5 are not read.
    const util::Json& item = util::at(r, 6);
    return ClubDonated{util::toText(util::at(r, 2)), static_cast<int>(util::toInt(util::field(item, "itemid"))),
                       util::field(item, "count")};
  });
}

Decoder<ClubNotice> clubNoticeResult() {
  return [](const util::Json& r) -> Reply<ClubNotice> {
    needResultArray(r);
    // A refusing code still counts as a decoded reply, so the caller has to compare code itself,
    // as ClubSkillYesNo::learn does.
    return ClubNotice{util::toInt(util::at(r, 1)), util::toText(util::at(r, 2))};
  };
}

Decoder<GuildWarInfo> guildWarInfoResult() {
  return [](const util::Json& r) -> Reply<GuildWarInfo> {
    needResultArray(r);
    GuildWarInfo w;
    w.state = static_cast<int>(util::toInt(util::at(r, 1)));
    const util::Json& value = util::at(r, 2);
    // The value's type picks the fields: a list fills matches, anything else is read both as text
    // and as a number, and the state tells the reader which one applies.
    if (value.is_array()) {
      w.matches = firstEntries(value);
    } else {
      w.message = util::toText(value);
      w.count = util::toInt(value);
    }
    w.seconds = util::toInt(util::at(r, 3));
    w.cheerDamage = util::toInt(util::at(r, 4));
    w.cheerHp = util::toInt(util::at(r, 5));
    return w;
  };
}

Decoder<CheerRoll> cheerRollResult() {
  return [](const util::Json& r) -> Reply<CheerRoll> {
    needResultArray(r);
    CheerRoll c;
    // A code other than 1 is not turned into a Refusal: the reply succeeds with rolled false, the
    // message set and both numbers 0.
    c.rolled = util::toInt(util::at(r, 1)) == 1;
    if (!c.rolled) {
      c.message = util::toText(util::at(r, 2));
      return c;
    }
    c.damage = util::toInt(util::at(r, 2));
    c.hp = util::toInt(util::at(r, 3));
    return c;
  };
}

Decoder<ClubRecords> bossOpenedResult() {
  return resultRead<ClubRecords>([](const util::Json& r) {
    const util::Json& g = util::at(r, 2);
    if (!g.is_object()) throw ReplyShapeError("the guild is not an object");
    // The null membership means it was not sent, unlike a null ClubMember::myclub, which means no
    // guild.
    return ClubRecords{nullptr, g};
  });
}

Decoder<ClubRecords> bossJoinedResult() {
  return resultRead<ClubRecords>([](const util::Json& r) {
    const util::Json& m = util::at(r, 2);
    if (!m.is_object()) throw ReplyShapeError("the membership is not an object");
    return ClubRecords{m, nullptr};
  });
}

Decoder<ClubCheckin> bossCheerResult() {
  // This reply carries two numbers, so coin is fixed at 0.
  return resultRead<ClubCheckin>(
      [](const util::Json& r) { return ClubCheckin{util::toInt(util::at(r, 2)), util::toInt(util::at(r, 3)), 0}; });
}

}  // namespace game
