#include "game/hero/hero_replies.h"

namespace game {

Decoder<PartnerList> partnerListReply() {
  return resultRead<PartnerList>([](const util::Json& result) {
    const util::Json& list = util::at(result, 2);
    if (!list.is_array()) throw ReplyShapeError("the partners are not a list");
    return PartnerList{list};
  });
}

}  // namespace game
