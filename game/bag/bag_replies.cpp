/*
 * Turns the raw JSON replies to the bag's commands into typed results or refusals. The public
 * functions return decoders that read the reply by position counted from 1, with the code first
 * and the data after it. The equipment record passes through two stages, first a flat struct of
 * texts and numbers, then the lists and pairs split out of those texts. Data of the wrong shape
 * raises ReplyShapeError; the equipment decoder catches its own and answers with a refusal, while
 * the other readers let it out.
 */
#include "game/bag/bag_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"
#include "game/data/conventions.h"
#include "util/field_table.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

// The equipment record as the server sends it; every member is a text or a
// number (or absent), the lists and pairs are read from the texts below.
struct EquipWire {
  std::string ep, skill, pvpskill, cvcskill, bossskill, seniorskill, element;
  util::Json research;  // null: absent
  long long partnerid = 0;
  long long partnerbuild = 0;
};

// The table is built on the first call and shared by later ones, so callers may keep the
// reference.
const util::FieldTable<EquipWire>& equipWireFields() {
  static const auto t = util::FieldTable<EquipWire>()
                            .field("ep", &EquipWire::ep)
                            .field("skill", &EquipWire::skill)
                            .field("pvpskill", &EquipWire::pvpskill)
                            .field("cvcskill", &EquipWire::cvcskill)
                            .field("bossskill", &EquipWire::bossskill)
                            .field("seniorskill", &EquipWire::seniorskill)
                            .field("element", &EquipWire::element)
                            .field("research", &EquipWire::research)
                            .field("partnerid", &EquipWire::partnerid)
                            .field("partnerbuild", &EquipWire::partnerbuild);
  return t;
}

bool textOrNumberOrAbsent(const util::Json& v) { return v.is_null() || v.is_string() || v.is_number(); }

// Ids above 0 of a comma list, in order.
std::vector<int> idList(const std::string& text) {
  // Entries of 0 or below are dropped and duplicates stay: "12,0,7,12" gives 12, 7, 12.
  std::vector<int> out;
  for (const std::string& part : util::split(text, ",")) {
    long long id = util::toInt(util::Json(part));
    if (id > 0) out.push_back(static_cast<int>(id));
  }
  return out;
}

EquipInfo readEquipInfo(const util::Json& record) {
  if (!record.is_object()) throw ReplyShapeError("the equipment record is not an object");
  // Checked before the table reads the record, so a list, an object or a boolean is refused with
  // the name of its member.
  for (const char* k : {"ep", "skill", "pvpskill", "cvcskill", "bossskill", "seniorskill", "element", "research",
                        "partnerid", "partnerbuild"})
    if (!textOrNumberOrAbsent(util::field(record, k)))
      throw ReplyShapeError(std::string("the member ") + k + " is neither a text nor a number");
  EquipWire w = equipWireFields().read(record);
  EquipInfo info;
  info.ep = w.ep;
  info.skill = idList(w.skill);
  info.pvpSkill = idList(w.pvpskill);
  info.cvcSkill = idList(w.cvcskill);
  info.bossSkill = idList(w.bossskill);
  info.seniorSkill = idList(w.seniorskill);
  if (w.element.empty()) {
    // An empty text still gives elements 1 to 4 an entry, each at level 0. A text that isn't empty
    // creates entries just for the elements it names.
    for (int e = 1; e <= 4; ++e) info.elementLevel[e] = 0;
  } else {
    for (const std::string& part : util::split(w.element, ",")) {
      long long v = util::toInt(util::Json(part));
      // The quotient is the element and the remainder its level: 20035 gives element 2 at level
      // 35. If an element comes twice, the later level wins.
      info.elementLevel[static_cast<int>(v / 10000)] = static_cast<int>(v % 10000);
    }
  }
  if (!w.research.is_null()) {
    // The optional is filled as soon as the member is present, even with an empty text, so the
    // caller can tell "no research" from "research not sent". The text "3|5,4|2" becomes level 5
    // for id 3 and level 2 for id 4.
    std::map<int, int>& levels = info.research.emplace();
    for (const std::string& pair : util::split(util::toText(w.research), ",")) {
      auto idLv = util::split(pair, "|");
      // A piece without exactly one bar is skipped and the remaining pairs are still read.
      if (idLv.size() != 2) continue;
      levels[static_cast<int>(util::toInt(util::Json(idLv[0])))] = static_cast<int>(util::toInt(util::Json(idLv[1])));
    }
  }
  info.partnerid = w.partnerid;
  info.partnerBuild = w.partnerbuild;
  return info;
}

}  // namespace

Decoder<EquipInfo> equipReply() {
  return [](const util::Json& payload) -> Reply<EquipInfo> {
    // Anything but code 1 is a refusal, a result that is not a list too.
    int code = static_cast<int>(util::toInt(util::at(payload, 1)));
    if (code != 1) {
      const util::Json& msg = util::at(payload, 2);
      // The server's message is used only when it is a text with something in it; otherwise the
      // player would see an empty notice.
      bool hasText = msg.is_string() && !msg.get<std::string>().empty();
      return Refusal{code, hasText ? msg.get<std::string>() : kEquipUnreadable};
    }
    try {
      return readEquipInfo(util::at(payload, 2));
    } catch (const ReplyShapeError& e) {
      // The entry shows its own text for a record it cannot use, not the
      // channel's general one.
      util::logWarn(std::string("getEquip: a reply of the wrong shape (") + e.what() +
                    "): " + util::dumpForLog(payload));
      // Code 0 marks a refusal made here rather than by the server. Only shape errors are turned
      // into one; other exceptions pass through.
      return Refusal{0, kEquipUnreadable};
    }
  };
}

Decoder<std::vector<TimedItem>> timedItemsReply() {
  return resultRead<std::vector<TimedItem>>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!listOfRecords(list)) throw ReplyShapeError("the timed items are not a list of records");
    return readRecords<TimedItem>(list);
  });
}

Decoder<BoughtCapacity> buyBagReply() {
  return resultRead<BoughtCapacity>([](const util::Json& r) {
    const util::Json& info = element(r, 2);
    if (!info.is_object()) throw ReplyShapeError("the player info is not a record");
    return BoughtCapacity{static_cast<int>(nearest(num(member(info, "bag"))))};
  });
}


Decoder<WornTotals> setEquipReply() {
  return resultRead<WornTotals>([](const util::Json& r) {
    const util::Json& ep = element(r, 2);
    if (!textOrNumberOrAbsent(ep)) throw ReplyShapeError("the worn totals are not a text");
    const util::Json& info = element(r, 3);
    // A missing player info is accepted and passed on as null, so users of the result must test
    // uinfo before reading members from it.
    if (!info.is_null() && !info.is_object()) throw ReplyShapeError("the player info is not a record");
    return WornTotals{util::toText(ep), info};
  });
}

Decoder<LockState> lockEquipReply() {
  return resultRead<LockState>([](const util::Json& r) {
    long long lock = nearest(num(element(r, 3)));
    // Checked while still a long long, before the cast to int, so a large number can't be narrowed
    // into a valid 0 or 1.
    if (lock != 0 && lock != 1) throw ReplyShapeError("the lock state is neither 0 nor 1");
    return LockState{util::toText(element(r, 2)), static_cast<int>(lock)};
  });
}

Decoder<SeniorTasks> seniorTasksResult() {
  return [](const util::Json& payload) -> Reply<SeniorTasks> {
    if (!payload.is_array() || payload.empty())
      throw ReplyShapeError("the result is not an array with a code");
    int code = static_cast<int>(nearest(num(element(payload, 1))));
    // Codes 1 and 2 are both successes with different meanings, so the code travels in the result
    // beside the missions. Any other code becomes a refusal with element 2 as its text.
    if (code != 1 && code != 2) return Refusal{code, util::toText(element(payload, 2))};
    return SeniorTasks{code, element(payload, 2)};
  };
}

}  // namespace game
