// The records through which the client handles what the player owns: a piece of equipment,
// an item stack or grant, a timed item and a running bonus. Built from the server's JSON;
// every number may arrive as a number or as numeric text, and a missing or non-numeric one
// reads as 0. Each record's fields are declared once, as a field table (equip_record.cpp).
#pragma once
#include <optional>
#include <string>

#include "game/data/prop_table.h"
#include "util/json.h"

namespace game {

struct EquipRecord {
  // As the server sends them.
  long long eid = 0;  // instance id, the key of userEquips
  int ceid = 0;       // model id, the key of cfg_equip
  int etype = 0;      // slot id
  long long euser = 0;  // 0 in the bag, 1 worn by the hero, else the partner who wears it
  int ejob = 0;       // 0 any job, else 1-3
  int lv = 0;         // item level
  int star = 0;       // quality 0-4
  int uplv = 0;       // enhancement 0-25
  int p1 = 0;
  double p1value = 0;
  int p2 = 0;
  double p2value = 0;
  std::string pstr;      // extra properties (a PropString), socketed gems included
  std::string pstrmelt;  // polish multipliers "pid|factor,..."
  int sock = 0;          // open sockets 0-4
  std::string gemstr;    // gem item id per open socket, 0 empty; "" no gems
  int lock = 0;
  int encp = 0;   // enchanted property (16 none chosen)
  int enclv = 0;  // enchantment level 0-4
  int advp = 0;   // 0 ordinary; below 1000 one mythic property; else first x 1000 + second
  int advlv = 0;
  double advexp = 0;
  int issuit = 0;

  // Added by the client, never sent back.
  std::string ename;     // name of the cfg_equip row
  PropTable ptable;      // pstr summed by property id
  double score = 0;      // with enhancement and gems
  PropTable old_ptable;  // properties 1-4 without the socketed gems
  double oldscore = 0;   // bare: base values, no enhancement, no gems
  int uppoint = 0;       // furnace points, set by the dismantling picker
  int senior = 0;        // another player's advanced class, set by the equipment detail

  static EquipRecord fromJson(const util::Json& j);
  // The server's fields (not the client's additions), for replies of the local server.
  util::Json toJson() const;

  // The mythic property ids: none, one, or (advp mod 1000, advp / 1000) for a dual piece.
  int advFirstId() const { return advp >= 1000 ? advp % 1000 : advp; }
  int advSecondId() const { return advp >= 1000 ? advp / 1000 : 0; }
  // Gem item id of socket i (1-based) from gemstr; 0 for an empty or missing socket.
  int gemAt(int socket) const;
};

// An equipment reward as shown before it is granted: a model id, not an instance.
struct EquipTemplate {
  int ceid = 0;    // `eid` of the template
  int pcount = 0;  // quality
  int sock = 0;
  int advp = 0;
  int is_suit = 0;
  static EquipTemplate fromJson(const util::Json& j);
};

// One stack, grant or cost. In grant lists item 6 carries a whole EquipRecord in `count`.
struct ItemRecord {
  int itemid = 0;
  double count = 0;
  std::optional<EquipRecord> equip;  // itemid 6 with an object in count
  util::Json rawCount;               // the count as sent (a preview's template for item 6)
  double price = 0;                  // purchase replies only
  int buytype = 0;
  long long buyeid = 0;

  static ItemRecord fromJson(const util::Json& j);
  bool isEquip() const { return itemid == 6; }
  // For a reward preview's item 6: the template it carries.
  EquipTemplate equipTemplate() const { return EquipTemplate::fromJson(rawCount); }
};

// A stack of an item that expires; (itemid, endts) identifies it.
struct TimedItem {
  int itemid = 0;
  double count = 0;
  double endts = 0;  // Unix seconds
  int buffts = 0;    // 0 view only, 1 activity item ("useActItem"), else a buff ("useBuff")
  static TimedItem fromJson(const util::Json& j);
};

// One timed bonus of the player, as "getUserBuff" lists it.
struct UserBuff {
  std::string name;
  double num = 0;
  double bpvalue = 0;
  double bvalue = 0;
  std::string imgs;
  double endts = 0;
  util::Json raw;  // the row as sent, for the bonus list dialog
  static UserBuff fromJson(const util::Json& j);
};

}  // namespace game
