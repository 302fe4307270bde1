/*
 * Turns the server's array replies into typed values for the skill tab and the player card. Each
 * decoder takes its payload from the second element, tests its JSON kind before converting, and
 * throws ReplyShapeError on a mismatch.
 */
#include "game/hero/skill_replies.h"

#include "game/data/conventions.h"
#include "util/text.h"

namespace game {

Decoder<std::vector<int>> allSkillsReply() {
  return resultRead<std::vector<int>>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the skills are not a list");
    std::vector<int> out;
    for (const auto& id : list) {
      // A longer list is cut at kMaxListEntries without an error; savedSetReply does the same.
      if (out.size() == kMaxListEntries) break;
      if (!id.is_number() && !id.is_string()) throw ReplyShapeError("a skill is not an id");
      out.push_back(static_cast<int>(nearest(num(id))));
    }
    return out;
  });
}

Decoder<SavedSkillSet> savedSetReply() {
  return resultRead<SavedSkillSet>([](const util::Json& r) {
    const util::Json& set = element(r, 2);
    if (!set.is_string() && !set.is_number() && !set.is_null())
      throw ReplyShapeError("the set is not a text");
    SavedSkillSet s;
    for (const std::string& part : util::split(util::toText(set), ",")) {
      if (s.ids.size() == kMaxListEntries) break;
      double id = num(util::Json(part));
      // "3,0,7" gives {3, 7}: skipped entries leave no gap, so later skills move up a slot.
      if (id > 0) s.ids.push_back(static_cast<int>(nearest(id)));
    }
    // Left empty when not sent, so the caller can tell that from a power of 0.
    if (!element(r, 3).is_null()) s.zhanli = num(element(r, 3));
    return s;
  });
}

Decoder<std::string> signatureReply() {
  return resultRead<std::string>([](const util::Json& r) {
    const util::Json& text = element(r, 2);
    if (!text.is_string() && !text.is_null()) throw ReplyShapeError("the signature is not a text");
    return util::toText(text);
  });
}

}  // namespace game
