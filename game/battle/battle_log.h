// The server's account of one battle and the payloads around it, decoded into
// typed records. Numbers follow the house rule (missing or non-numeric = 0);
// a shape that cannot be replayed at all (no fighters, a turn that is not a
// list) is refused with BattleDataError so that the loop rests instead of
// replaying garbage.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/equip_record.h"
#include "util/field_table.h"
#include "util/json.h"

namespace game {

class BattleDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One fighter of the log's second element.
struct Combatant {
  std::string name;
  int lv = 0;
  double hp = 0;
  double mp = 0;
  int job = 0, sex = 0, senior = 0;
  std::string picindex;
  int isboss = 0;
  static Combatant fromJson(const util::Json& j);
};

// One "code,actor,argument,target,kind,amount" text.
struct BattleAction {
  int code = 0;
  int actor = 0;
  long long arg = 0;
  long long target = 0;  // for 1001 the buff's new value
  int kind = 1;
  double amount = 0;
  static BattleAction parse(const std::string& text);
};

// A dropped piece: form 1 kept (equip), form 2 sold at once (grade, coins, stones).
struct EquipDrop {
  int form = 0;
  EquipRecord equip;
  int grade = 0;
  double coins = 0, stones = 0;
  static EquipDrop fromJson(const util::Json& j);
};

struct ItemGain {
  int itemid = 0;
  double count = 0;
};
std::vector<ItemGain> decodeItemGains(const util::Json& list);

struct BattleLog {
  int result = 0;                                        // 1 side 1 won, 0 side 2 won, other: fled
  std::vector<Combatant> side1, side2;                   // 1-2 and 1-3 fighters
  std::vector<std::vector<std::vector<std::string>>> turns;  // turn -> entry -> action texts
  double exp = 0, coin = 0, stones = 0, gems = 0, medalExp = 0;
  std::vector<EquipDrop> drops;
  std::vector<ItemGain> items;
  // Throws BattleDataError when the log cannot be replayed.
  static BattleLog fromJson(const util::Json& j);
  // The same from a log that may be taken apart: its action texts are moved
  // out (what is left of j is for destroying only).
  static BattleLog take(util::Json& j);
  // Only the gain elements (4 to 10), for the summaries that replay nothing.
  static BattleLog gainsFromJson(const util::Json& j);
  size_t actionCount() const;
};

// A chest found after the fight.
struct BoxFind {
  int box = 0;
  int boxitem = 0;
  double boxcount = 0;
  bool opened() const { return boxitem != 0 && boxcount != 0; }
  int key() const { return box - 10; }
  int grade() const { return box % 10 + 1; }
  static BoxFind fromJson(const util::Json& j);
};

// The server's running figures for the current stage (a list, places 1-5):
// the win rate in percent, battles, gold and experience an hour, equipment
// drops per monster.
struct BattleStats {
  double winRate = 0, battlesPerHour = 0, coinPerHour = 0, expPerHour = 0, dropsPerMonster = 0;
};
const util::FieldTable<BattleStats>& battleStatsFields();

// The payload of a successful battle result.
struct BattleReply {
  std::string type;
  util::Json log;
  double battletime = 0;
  std::optional<BattleStats> stat;  // sent as a list; absent, or an empty text, when there are none
  BoxFind box;
  int nowmid = 0;
  util::Json logid, boxs, msg;
  bool hasStat() const { return stat.has_value(); }
  // Every place but the log (null): what is kept of a reply whose log was decoded.
  BattleReply withoutLog() const;
  static BattleReply fromJson(const util::Json& payload);
};

// The summary of an offline report or a sweep.
struct OfflineReport {
  double offlinetime = 0, battletime = 0;
  int mapid = 0, oldlv = 0, newlv = 0;
  double addexp = 0, addcoin = 0, addseniorexp = 0, adds1 = 0, win = 0;
  std::vector<ItemGain> additem;
  std::vector<EquipRecord> equips;
  double dropequip[5] = {0, 0, 0, 0, 0};
  double sellequip[5] = {0, 0, 0, 0, 0};
  static OfflineReport fromJson(const util::Json& j);
};

}  // namespace game
