// Hero commands: the partners ("getPartner"), the fighting partner
// ("setPartner"), wearing on partners ("setPartnerEquip"); the progression
// commands are in progression.cpp.
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/hero/progression.h"
#include "devserver/inventory.h"
#include "devserver/partners.h"
#include "devserver/player_record.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoPartner = "용병을 찾을 수 없습니다.";

// {} -> [1, PartnerRecord list]: the partners the hero's level has brought.
util::Json getPartner(CommandContext& c) {
  // The partners are worked out from the hero's record, and the bag is needed as well because worn
  // pieces are kept there.
  util::Json r = playerRecord(c);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  return util::Json::array({1, partnerRecords(loadPartners(c.state, c.uid, r), bag)});
}

// [partnerid, state] -> [1]: state 1 makes the partner the one who fights, 0 lets it rest.
util::Json setPartner(CommandContext& c) {
  long long pid = c.args.whole(1), state = c.args.whole(2);
  // Other values are refused here, since below everything but 1 is handled as 0.
  if (state != 0 && state != 1) return util::Json::array({0, kMsgBadParam});
  util::Json result;
  c.state.transaction([&] {
    Partners partners = loadPartners(c.state, c.uid, playerRecord(c));
    // Applies to resting too: an id the player does not have is refused for either state.
    if (!partners.find(pid)) {
      result = util::Json::array({0, kMsgNoPartner});
      return;
    }
    // One field holds the fighting partner's id, so choosing another replaces the first. Resting
    // clears it only for the one named: if 2 fights, sending 3 with state 0 leaves 2 fighting.
    if (state == 1)
      partners.fighting = pid;
    else if (partners.fighting == pid)
      partners.fighting = 0;
    savePartners(c.state, c.uid, partners);
    result = util::Json::array({1});
  });
  return result;
}

// [partnerid, eid, etype] -> [1, PropString of the partner's worn properties]; eid 0 takes the slot's piece
// off.
util::Json setPartnerEquip(CommandContext& c) {
  long long pid = c.args.whole(1), eid = c.args.whole(2), etype = c.args.whole(3);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Partners partners = loadPartners(c.state, c.uid, r);
    const util::Json* partner = partners.find(pid);
    if (!partner) {
      result = util::Json::array({0, kMsgNoPartner});
      return;
    }
    // Checked before eid is looked at, so taking a piece off is also limited to the partner slots.
    if (!isPartnerSlot(etype)) {
      result = util::Json::array({0, "용병은 이 부위를 착용할 수 없습니다."});
      return;
    }
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    // Stays null for eid 0, which skips the checks on the piece and leaves only the clearing of
    // the slot. Otherwise it points into bag, so a change through it is stored by saveBag.
    util::Json* piece = nullptr;
    if (eid != 0) {
      piece = findEquip(bag, eid);
      if (!piece) {
        result = util::Json::array({0, "장비를 찾을 수 없습니다."});
        return;
      }
      long long euser = num(*piece, "euser"), ejob = num(*piece, "ejob");
      // The slot comes from the request and must agree with the piece itself; otherwise the loop
      // below would clear one slot while the piece filled another.
      if (num(*piece, "etype") != etype) {
        result = util::Json::array({0, "용병은 이 부위를 착용할 수 없습니다."});
        return;
      }
      // An euser of 0 means nobody wears it. A piece this partner already wears passes, so
      // repeating the request does no harm.
      if (euser != 0 && euser != pid) {
        result = util::Json::array({0, "이미 착용 중인 장비입니다."});
        return;
      }
      // A piece with ejob 0 fits any partner; otherwise it must equal the partner's mainp.
      if (ejob != 0 && ejob != num(*partner, "mainp")) {
        result = util::Json::array({0, "직업에 맞지 않는 장비입니다."});
        return;
      }
      // A partner's level is the hero's.
      if (num(*piece, "lv") / 5 * 5 > num(r, "ulv") + 10) {
        // Whole division first rounds the piece's level down to a multiple of 5. For a hero of
        // level 20 the limit is 30: a piece of level 34 counts as 30 and is allowed, one of level
        // 35 is refused.
        result = util::Json::array({0, "용병의 레벨보다 10레벨 높은 장비는 착용이 불가합니다."});
        return;
      }
    }
    // Frees the slot so the partner wears one piece of each etype. The piece being put on is left
    // out, and edit(i) is called only for pieces that really change.
    for (size_t i = 0; i < bag.equips.size(); ++i) {
      const util::Json& e = bag.equips[i];
      if (num(e, "euser") == pid && num(e, "etype") == etype && num(e, "eid") != eid) bag.equips.edit(i)["euser"] = 0;
    }
    if (piece) (*piece)["euser"] = pid;
    saveBag(c.state, c.uid, bag);
    // Worked out from the bag after the change, so the answer shows the properties with the new
    // piece on or the old one off.
    result = util::Json::array({1, propString(partnerWornProps(bag, pid))});
  });
  return result;
}

}  // namespace

void registerHeroCommands(CommandGroup& g) {
  g.add({"getPartner",
         getPartner,
         {},
         "[1, PartnerRecords `{partnerid, name, mainp, picindex, partnerbase, upep, oldep, partnerep, "
         "oldzhuanjing, "
         "newzhuanjing, skill}`]: the partners who joined at hero levels 15, 20 and 25"});
  g.add({"setPartner",
         setPartner,
         {whole("partnerid"), whole("state")},
         "[1]: state 1 makes the partner the fighting one (one at a time), 0 lets it rest; [0, message] for "
         "a partner "
         "the player does not have"});
  g.add({"setPartnerEquip",
         setPartnerEquip,
         {whole("partnerid"), whole("eid"), whole("etype")},
         "[1, PropString of the partner's worn properties]: the piece worn in slot 1, 2, 5 or 7 (eid 0 takes "
         "it "
         "off); [0, message] for another slot, a piece worn by someone else, of another job or more than 10 "
         "levels "
         "above the hero"});
  // The other hero commands join the same group here, so a caller needs only this one function.
  registerSkillCommands(g);
  registerProgressionCommands(g);
  registerPartnerGrowthCommands(g);
}

}  // namespace devserver
