/*
 * Reads the gift window's replies and decides how the gifts are sorted and drawn. Claiming answers
 * with a complete list reply nested in its own, so both replies end in readGiftList. The row kind
 * depends on the id alone and serves both sortedGifts, which drops the hidden ones, and the
 * window, which picks a row design.
 */
#include "game/events/gift_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {

GiftList readGiftList(const util::Json& r) {
  static const auto f = util::FieldTable<GiftEntry>()
                            .field("gid", &GiftEntry::gid)
                            .field("stat", &GiftEntry::stat)
                            .field("name", &GiftEntry::name)
                            .field("des", &GiftEntry::des)
                            .field("num", &GiftEntry::num)
                            .field("count", &GiftEntry::count)
                            .field("pindex", &GiftEntry::pindex);
  GiftList g;
  const util::Json& list = util::at(r, 2);
  if (!list.is_array() && !list.is_object()) {
    // An empty value in place of the list means no gifts; something else that is not a list is an
    // error.
    if (!util::isEmpty(list)) throw ReplyShapeError("the gift list is no list");
  } else {
    for (const util::Json& e : list) {
      if (g.gifts.size() == kMaxListEntries) break;
      if (!e.is_object()) continue;
      GiftEntry entry = f.read(e);
      const util::Json& gift = util::field(e, "gift");
      if (gift.is_array()) entry.gift = gift;
      g.gifts.push_back(std::move(entry));
    }
  }
  // Plain indexing counts from 0, util::at from 1: r[2] is the third value, right after the list.
  if (r.size() >= 3) g.paygift = util::toInt(r[2]);
  if (r.size() >= 4) g.mooncard = util::toInt(r[3]);
  return g;
}

Decoder<GiftList> giftListReply() { return resultRead<GiftList>(readGiftList); }

Decoder<GiftClaim> giftClaimReply() {
  return resultRead<GiftClaim>([](const util::Json& r) {
    GiftClaim c;
    const util::Json& rewards = util::at(r, 2);
    if (!rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    c.rewards = firstEntries(rewards);
    // The nested reply may be a refusal of its own; the rewards read above still stand.
    c.list = decodeReply<GiftList>("getGiftNew", giftListReply(), util::at(r, 3));
    return c;
  });
}

GiftRowKind giftRowKind(long long gid) {
  // Tested before the rounding, which would also give 8 for 80000 to 84999. Thus 75000 to 79999
  // become shortcuts, and 55000 to 64999 round to 6.
  if (gid >= 80000 && gid <= 89999) return GiftRowKind::Hidden;
  const long long tenThousands = util::roundHalfUp(static_cast<double>(gid) / 10000);
  if (tenThousands == 6) return GiftRowKind::MonthCard;
  if (tenThousands == 8) return GiftRowKind::EventShortcut;
  return GiftRowKind::Growth;
}

std::vector<GiftEntry> sortedGifts(std::vector<GiftEntry> gifts) {
  gifts.erase(std::remove_if(gifts.begin(), gifts.end(),
                             [](const GiftEntry& g) { return giftRowKind(g.gid) == GiftRowKind::Hidden; }),
              gifts.end());
  auto group = [](long long gid) {
    if (gid >= 10000 && gid <= 19999) return 0;
    if (gid >= 200000 && gid <= 209999) return 1;
    return 2;
  };
  std::stable_sort(gifts.begin(), gifts.end(), [&](const GiftEntry& a, const GiftEntry& b) {
    // Equal non-zero stats compare as equal, and the stable sort keeps their sent order.
    if (a.stat != 0 || b.stat != 0) return a.stat > b.stat;
    const int ga = group(a.gid), gb = group(b.gid);
    if (ga != gb) return ga < gb;
    return ga == 2 && a.gid > b.gid;
  });
  return gifts;
}

}  // namespace game
