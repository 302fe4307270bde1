// The partners a player has, as the server keeps them (player_data key
// "partners"): up to three mercenaries who join the hero as the hero's level
// reaches 15, 20 and 25, their training and mastery, the one who fights, and
// the properties of the pieces each wears (computed from the bag, like the
// hero's worn totals).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

class State;
struct Bag;

// One mercenary of the roster: who joins at which hero level.
struct PartnerDef {
  long long partnerid = 0;  // never 0 or 1: those are the bag and the hero as wearers
  std::string name;
  long long mainp = 1;      // main attribute 1-3, also the job its pieces must fit
  std::string picindex;     // head picture res/hero/p_<picindex>.png
  std::string partnerbase;  // attributes 1-4
  std::string upep;         // growth of attributes 1-4 per hero level
  std::string skill;        // skill ids in slot order
  long long joinLevel = 0;
};
const std::vector<PartnerDef>& partnerRoster();
// The hero slots a partner wears.
bool isPartnerSlot(long long etype);

struct Partners {
  util::Json list = util::Json::array();  // records without their worn properties, in roster order
  long long fighting = 0;                 // the partner who fights beside the hero, 0 none
  const util::Json* find(long long partnerid) const;
  util::Json* find(long long partnerid);
};

// The player's partners; those the hero's level now reaches join (and are
// saved). A record that no longer parses is kept aside and the list starts anew.
Partners loadPartners(State& state, long long uid, const util::Json& record);
void savePartners(State& state, long long uid, const Partners& partners);

// Property id -> value summed over the pieces the partner wears.
std::map<long long, double> partnerWornProps(const Bag& bag, long long partnerid);
// The list as "getPartner" sends it: each record with its `partnerep`.
util::Json partnerRecords(const Partners& partners, const Bag& bag);

}  // namespace devserver
