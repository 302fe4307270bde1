/*
 * Decodes the partner list and the worn-properties text, both from index 2 of the reply. An entry
 * that is not a record refuses the whole list, unless it lies past the entry limit.
 */
#include "game/hero/hero_replies.h"

#include "game/data/conventions.h"

namespace game {

Decoder<PartnerList> partnerListReply() {
  return resultRead<PartnerList>([](const util::Json& result) {
    const util::Json& list = element(result, 2);
    if (!list.is_array()) throw ReplyShapeError("the partners are not a list");
    PartnerList out;
    for (const auto& p : list) {
      if (out.partners.size() == kMaxListEntries) break;
      if (!p.is_object()) throw ReplyShapeError("a partner is not a record");
      out.partners.push_back(PartnerRecord::fromJson(p));
    }
    return out;
  });
}

Decoder<PartnerWornProps> setPartnerEquipReply() {
  return resultRead<PartnerWornProps>([](const util::Json& result) {
    const util::Json& props = element(result, 2);
    // Null and a bare number pass as well as text, and the caller gets a string in each case.
    if (!props.is_null() && !props.is_string() && !props.is_number())
      throw ReplyShapeError("the partner's properties are not a text");
    return PartnerWornProps{util::toText(props)};
  });
}

}  // namespace game
