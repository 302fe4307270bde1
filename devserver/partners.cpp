/*
 * Keeps a player's partners as JSON records under one state key and adds those the hero has grown
 * into. loadPartners reads the stored list, completes it from the fixed roster and saves it only
 * if something changed. Worn properties are computed from the bag when the records are sent and
 * are not part of the stored list.
 */
#include "devserver/partners.h"

#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {

const std::vector<PartnerDef>& partnerRoster() {
  // One of each job; the mage's numbers are those the partner screen is checked against.
  static const std::vector<PartnerDef> roster = {
      {101, "카일", 1, "1", "1|26,2|14,3|10,4|24", "1|3,2|1,3|1,4|2", "101,103", 15},
      {102, "리나", 2, "2", "1|12,2|28,3|12,4|20", "1|1,2|3,3|1,4|2", "201,205", 20},
      {103, "엘라", 3, "3", "1|20,2|30,3|40,4|25", "1|1,2|1,3|2,4|1", "301,302", 25},
  };
  return roster;
}

bool isPartnerSlot(long long etype) { return etype == 1 || etype == 2 || etype == 5 || etype == 7; }

const util::Json* Partners::find(long long partnerid) const {
  for (const util::Json& p : list)
    if (num(p, "partnerid") == partnerid) return &p;
  return nullptr;
}

// The pointer leads into list, so adding a record can invalidate it; look the partner up again
// afterwards.
util::Json* Partners::find(long long partnerid) {
  for (util::Json& p : list)
    if (num(p, "partnerid") == partnerid) return &p;
  return nullptr;
}

Partners loadPartners(State& state, long long uid, const util::Json& record) {
  Partners out;
  bool changed = false;
  if (auto text = state.data(uid, "partners")) {
    util::Json j = util::parseOrDiscarded(*text);
    if (j.is_object() && util::field(j, "list").is_array()) {
      out.list = j["list"];
      out.fighting = num(j, "fighting");
    } else {
      util::logWarn("devserver: the partners of player " + std::to_string(uid) +
                    " are damaged; kept as partners-damaged");
      // The unreadable text is copied to a second key first, because the save at the end
      // overwrites "partners".
      state.setData(uid, "partners-damaged", *text);
      changed = true;
    }
  }
  long long level = num(record, "ulv");
  for (const PartnerDef& d : partnerRoster()) {
    // Partners already listed are skipped, so repeated loads add no duplicates. A hero of level 22
    // with an empty list gets 101 and 102, but not 103, who needs 25.
    if (level < d.joinLevel || out.find(d.partnerid)) continue;
    // The roster values are copied into the record, so a later change to the roster does not reach
    // partners who have already joined.
    out.list.push_back({{"partnerid", d.partnerid},
                        {"name", d.name},
                        {"mainp", d.mainp},
                        {"picindex", d.picindex},
                        {"partnerbase", d.partnerbase},
                        {"upep", d.upep},
                        {"oldep", ""},
                        {"oldzhuanjing", ""},
                        {"newzhuanjing", ""},
                        {"skill", d.skill}});
    changed = true;
  }
  if (changed) savePartners(state, uid, out);
  return out;
}

void savePartners(State& state, long long uid, const Partners& partners) {
  util::Json j = {{"list", partners.list}, {"fighting", partners.fighting}};
  state.setData(uid, "partners", j.dump());
}

std::map<long long, double> partnerWornProps(const Bag& bag, long long partnerid) {
  return wornPropsOf(bag, partnerid);
}

util::Json partnerRecords(const Partners& partners, const Bag& bag) {
  util::Json out = util::Json::array();
  for (const util::Json& p : partners.list) {
    // Works on a copy, so partnerep does not slip into the list that savePartners writes.
    util::Json r = p;
    r["partnerep"] = propString(partnerWornProps(bag, num(p, "partnerid")));
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace devserver
