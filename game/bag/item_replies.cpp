/*
 * Turns reply arrays into typed values. Each public function hands resultRead a lambda that picks
 * the payload out by position, and small shared helpers read a piece, an item list, a skill set or
 * the refiner's numbers. Positions count from 1 with the result code in first place, so the
 * payload starts at 2. A failed shape check throws ReplyShapeError before the lambda returns, so
 * no partly filled value comes out.
 */
#include "game/bag/item_replies.h"

#include <algorithm>

#include "game/data/conventions.h"
#include "util/text.h"

namespace game {

namespace {

EquipRecord pieceAt(const util::Json& r, size_t k) {
  const util::Json& e = element(r, k);
  if (!e.is_object()) throw ReplyShapeError("the piece is not a record");
  return EquipRecord::fromJson(e);
}

// With optional set, a null at position k gives an empty list; otherwise null is refused like any
// other value that is not an array.
std::vector<ItemRecord> itemsAt(const util::Json& r, size_t k, bool optional = false) {
  const util::Json& list = element(r, k);
  std::vector<ItemRecord> out;
  if (optional && list.is_null()) return out;
  if (!list.is_array()) throw ReplyShapeError("the items are not a list");
  for (const auto& e : list) {
    // Entries past the cap are dropped without an error, and their shape is not checked.
    if (out.size() == kMaxListEntries) break;
    if (!e.is_object()) throw ReplyShapeError("an item is not a record");
    out.push_back(ItemRecord::fromJson(e));
  }
  return out;
}

bool numeric(const util::Json& v) { return v.is_number() || v.is_string(); }

// Both forms end in the same take step: the text "3,0,15" and the list [3, 0, 15] each give 3 and
// 15. Order and duplicates are kept.
std::vector<int> setAt(const util::Json& r, size_t k) {
  const util::Json& v = element(r, k);
  std::vector<int> out;
  auto take = [&](double id) {
    if (id > 0 && out.size() < kMaxListEntries) out.push_back(static_cast<int>(nearest(id)));
  };
  if (v.is_array()) {
    for (const auto& e : v) take(num(e));
  } else if (v.is_string() || v.is_number()) {
    // A lone number is turned into text first, so 7 becomes a set of one id.
    for (const std::string& part : util::split(util::toText(v), ",")) take(num(util::Json(part)));
  } else {
    throw ReplyShapeError("a skill set is neither a list nor a text");
  }
  return out;
}

// Reads four consecutive positions starting at first, because the same block sits at 2 in one
// reply and at 3 in another, where a factor precedes it.
RefinerState refinerAt(const util::Json& r, size_t first) {
  RefinerState s;
  // Clamping happens before the narrowing to int: a level of 9 becomes 5 and a huge one cannot
  // overflow.
  s.level = static_cast<int>(std::clamp<long long>(nearest(num(element(r, first))), 1, 5));
  s.exp = std::max(0.0, num(element(r, first + 1)));
  s.normal = num(element(r, first + 2));
  s.limit = num(element(r, first + 3));
  return s;
}

}  // namespace

Decoder<EquipRecord> pieceReply() {
  return resultRead<EquipRecord>([](const util::Json& r) { return pieceAt(r, 2); });
}

Decoder<std::vector<int>> openedGemsReply() {
  return resultRead<std::vector<int>>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the gems are not a list");
    std::vector<int> out;
    for (const auto& g : list) {
      if (out.size() == kMaxListEntries) break;
      // Digits sent as text are accepted too; null, a list or a record refuses the whole reply.
      if (!numeric(g)) throw ReplyShapeError("a gem is not an id");
      out.push_back(static_cast<int>(nearest(num(g))));
    }
    return out;
  });
}

Decoder<MedalUse> medalUseReply() {
  return resultRead<MedalUse>([](const util::Json& r) {
    return MedalUse{num(element(r, 2)), std::max(0.0, num(element(r, 3)))};
  });
}

Decoder<LearntRune> runeReply() {
  return resultRead<LearntRune>([](const util::Json& r) {
    LearntRune l;
    l.skill = setAt(r, 2);
    l.pvpSkill = setAt(r, 3);
    l.zhanli = num(element(r, 4));
    l.cvcSkill = setAt(r, 5);
    l.bossSkill = setAt(r, 6);
    return l;
  });
}

Decoder<std::vector<ItemRecord>> itemsReply() {
  return resultRead<std::vector<ItemRecord>>([](const util::Json& r) { return itemsAt(r, 2); });
}

Decoder<GemMerge> gemMergeReply() {
  // Neither list is optional, so a merge without gains must still send an empty list.
  return resultRead<GemMerge>([](const util::Json& r) { return GemMerge{itemsAt(r, 2), itemsAt(r, 3)}; });
}

Decoder<Rerolled> rerollReply() {
  return resultRead<Rerolled>([](const util::Json& r) {
    return Rerolled{pieceAt(r, 2), num(element(r, 3))};
  });
}

Decoder<RefinerState> refinerReply() {
  return resultRead<RefinerState>([](const util::Json& r) { return refinerAt(r, 2); });
}

Decoder<Polished> polishReply() {
  return resultRead<Polished>([](const util::Json& r) {
    return Polished{num(element(r, 2)), refinerAt(r, 3)};
  });
}

Decoder<OpenedSocket> openSockReply() {
  return resultRead<OpenedSocket>([](const util::Json& r) {
    OpenedSocket o;
    o.sock = static_cast<int>(std::clamp<long long>(nearest(num(element(r, 2))), 0, 4));
    // The item list may be null here, which leaves items empty while the socket count still
    // applies.
    o.items = itemsAt(r, 3, true);
    return o;
  });
}

Decoder<GemTry> gemTryReply() {
  return resultRead<GemTry>([](const util::Json& r) {
    GemTry t;
    // The outcome decides what position 3 means: [1, 1, 305, 2] is a success with gem 305 and
    // count 2, while [1, 2, 40] is a failure with luck 40.
    int outcome = static_cast<int>(nearest(num(element(r, 2))));
    if (outcome == 1) {
      t.success = true;
      t.gem = static_cast<int>(nearest(num(element(r, 3))));
      t.count = num(element(r, 4));
    } else if (outcome == 2) {
      t.luck = std::max(0.0, num(element(r, 3)));
    } else {
      throw ReplyShapeError("the try is neither a success nor a failure");
    }
    return t;
  });
}

namespace {
ItemRecord boughtAt(const util::Json& r) {
  const util::Json& e = element(r, 2);
  if (!e.is_object()) throw ReplyShapeError("the purchase is not a record");
  return ItemRecord::fromJson(e);
}
}  // namespace

Decoder<Purchase> honourPurchaseReply() {
  return resultRead<Purchase>([](const util::Json& r) {
    Purchase p;
    p.item = boughtAt(r);
    // Read from the same record as the item; boughtAt has already checked that it is an object.
    p.buyeid = nearest(num(member(element(r, 2), "buyeid")));
    return p;
  });
}

Decoder<Purchase> clubPurchaseReply() {
  return resultRead<Purchase>([](const util::Json& r) { return Purchase{boughtAt(r), 0, {}, nullptr}; });
}

Decoder<Purchase> shopPurchaseReply() {
  // The trailing 2 is the success code of this reply, where the other purchases use 1.
  return resultRead<Purchase>([](const util::Json& r) { return Purchase{boughtAt(r), 0, {}, nullptr}; }, 2);
}

Decoder<Purchase> secretPurchaseReply() {
  return resultRead<Purchase>([](const util::Json& r) {
    Purchase p;
    p.items = itemsAt(r, 2);
    const util::Json& info = element(r, 3);
    // Null is allowed and passed on as null, so whoever reads uinfo has to test for it.
    if (!info.is_null() && !info.is_object()) throw ReplyShapeError("the player info is not a record");
    p.uinfo = info;
    return p;
  });
}

}  // namespace game
