/*
 * Turns the JSON results of the shell's commands into typed replies. Positions are counted from 1,
 * so the code is entry 1 and the payload follows. Most decoders only pick values inside
 * resultRead, while the guild and login gift decoders check the array and its code themselves. A
 * result of the wrong shape throws, whereas a refusing code becomes a Refusal that carries the
 * code and its text.
 */
#include "game/shell/shell_replies.h"

namespace game {

namespace {

// An empty array is rejected too, because codeOf needs a first entry to read.
void needResultArray(const util::Json& r) {
  if (!r.is_array() || r.empty()) throw ReplyShapeError("the result is not an array with a code");
}

long long codeOf(const util::Json& r) { return util::toInt(util::at(r, 1)); }

Refusal refusalOf(const util::Json& r) { return Refusal{static_cast<int>(codeOf(r)), util::toText(util::at(r, 2))}; }

// The piece of an equipment slot [1, EquipRecord]; null for [0] or a slot without a record.
util::Json grantedEquip(const util::Json& slot) {
  if (util::toNumber(util::at(slot, 1)) == 0 || !util::at(slot, 2).is_object()) return nullptr;
  return util::at(slot, 2);
}

}  // namespace

Decoder<UinfoResult> uinfoResult() {
  return resultRead<UinfoResult>([](const util::Json& r) {
    const util::Json& uinfo = util::at(r, 3);
    // Copying anything else would wipe the player record.
    if (!uinfo.is_object()) throw ReplyShapeError("the player info is not an object");
    return UinfoResult{uinfo};
  });
}

// Reads the code itself because both 1 and 2 are answers here; any other code becomes a refusal.
Decoder<MyClub> myClubResult() {
  return [](const util::Json& r) -> Reply<MyClub> {
    needResultArray(r);
    MyClub c;
    long long code = codeOf(r);
    if (code == 1) {
      c.member = true;
      c.myclub = util::at(r, 2);
      c.sysclub = util::at(r, 3);
      // These three are copied out of the records for a member only; with code 2 they keep their
      // defaults.
      c.signleft = util::toInt(util::field(c.myclub, "signleft"));
      c.cname = util::toText(util::field(c.sysclub, "cname"));
      c.cid = util::toInt(util::field(c.sysclub, "cid"));
    } else if (code == 2) {
      c.clubs = util::at(r, 2);
    } else {
      return refusalOf(r);
    }
    return c;
  };
}

Decoder<FriendRequests> friendRequestsResult() {
  return resultRead<FriendRequests>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    // A payload that is not an array counts as no requests, not as an error.
    return FriendRequests{list.is_array() && !list.empty()};
  });
}

Decoder<UserBuffs> userBuffsResult() {
  return resultRead<UserBuffs>([](const util::Json& r) {
    UserBuffs out;
    const util::Json& items = util::at(r, 2);
    if (items.is_array())
      for (const auto& b : items) {
        // Caps what one reply can make the client hold: the first entries are kept and the rest
        // dropped.
        if (out.buffs.size() == kMaxListEntries) break;
        out.buffs.push_back(UserBuff::fromJson(b));
      }
    return out;
  });
}

Decoder<TowerOpen> towerOpenResult() {
  return resultRead<TowerOpen>([](const util::Json& r) { return TowerOpen{r}; });
}

Decoder<AbyssRecord> abyssRecordResult() {
  return resultRead<AbyssRecord>([](const util::Json& r) { return AbyssRecord{util::at(r, 2)}; });
}

LoginGiftDay loginGiftDay(const util::Json& s) {
  LoginGiftDay d;
  d.day = util::toInt(util::field(s, "day"));
  d.coin = util::toInt(util::field(s, "coin"));
  d.g = util::toInt(util::field(s, "g"));
  // Goes through grantedEquip, so the field ends up as either a record object or null, and users
  // need only one test.
  d.equip = grantedEquip(util::field(s, "equip"));
  return d;
}

Decoder<LoginGiftDay> loginGiftResult() {
  return [](const util::Json& r) -> Reply<LoginGiftDay> {
    needResultArray(r);
    const util::Json& reward = util::at(r, 2);
    // The code must be tested before the reward's shape, because a refusal has its text in the
    // same position 2.
    if (util::toNumber(util::at(r, 1)) != 1) return refusalOf(r);
    if (!reward.is_object()) return Refusal{1, "보상 수령 실패"};
    return loginGiftDay(reward);
  };
}

}  // namespace game
