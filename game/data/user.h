// The player record: the client's one copy of the logged-in player's state, as the last
// replies said it. Screens write its fields directly after their own commands; `init`
// resets it at logout. The shared formulas that read it live in stat_formulas.h,
// equip_formulas.h and quality.h.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/equip_record.h"
#include "game/data/prop_table.h"
#include "util/field_table.h"
#include "util/json.h"

namespace game {

class User {
 public:
  User();

  // ---- set when the record is created; init leaves them alone
  int maxulv = 120;                  // level cap; the tables loader raises it
  util::Json server = "";            // the chosen world (its "url" is where commands go)
  util::Json uidkey;                 // absent (null), the key text, or the account's characters

  // ---- identity
  long long uid = 0;
  std::string uname;
  int ujob = 0;  // 1 warrior, 2 hunter, 3 mage; 0 before a character exists
  int usex = 0;

  // ---- level and progress
  int ulv = 0;
  double uexp = 0;
  double ulvExpMin = 0;
  double ulvExpMax = 0;
  int umid = 0;
  double zhanli = 0;
  double uptime = 0;
  double step = 0;

  // ---- currencies and daily counters
  double ucoin = 0;
  double ug = 0;
  double s1 = 0;  // enhancement stones held beside the bag's item 3
  double uluck = 0;
  int buycoin = 0;
  int pvb = 0;
  int mail = 0;
  int bag = 0;

  // ---- VIP and payment
  int vip = 0;
  double vippay = 0;
  int mooncard = 0;
  int paygift = 1;

  // ---- advanced class
  int senior = 0;  // 0 none, 4-9
  double seniorexp = 0;
  int seniorstar = 0;  // 0-5; at 5 class-skill bonuses count double

  // ---- guild and title
  long long gid = 0;
  int uCheng = 0;
  util::Json userCheng = util::Json::array();

  // ---- equipment and items
  std::map<long long, EquipRecord> userEquips;                     // eid -> piece
  std::map<int, long long> userEquip;                              // slot -> eid on the hero
  std::map<long long, std::map<int, long long>> userPartnerEquip;  // partner -> slot -> eid
  std::map<int, double> userItems;                                 // item id -> count
  std::vector<TimedItem> userTimeItems;

  // ---- stat tables
  PropTable userProps;
  PropTable userEquipProps;
  PropTable userEleProps;
  PropTable userSkillProps;
  PropTable userSeniorProps;
  PropTable userManorProps;
  std::map<int, int> dmgAddTable;  // job -> property whose value adds to damage

  // ---- skills and training
  std::vector<int> userSkill, userPvpSkill, userCvcSkill, userBossSkill;
  std::vector<int> userSeniorSkill;
  std::map<int, int> userManorSkill;  // research id -> level
  util::Json allSkill = util::Json::array();
  std::map<int, int> elementLevel;    // element 1-4 -> level
  int partnerskill = 0;

  // ---- arena, tutorial and sales
  util::Json userPvpList = util::Json::array();
  std::map<std::string, int> guide;      // tutorial key -> seen-count
  std::map<long long, double> saleInfo;  // sale id -> end time (server seconds)

  // ---- written by other screens; init keeps their last values
  double ts = 0, pvequick = 0, forgepoint = 0, nextstar = 0;
  int pvbbuy = 0;
  int pvp = 0;
  long long cid = 0;
  std::string cname;
  int sellstar = 0, selljob = 0;
  long long partnerid = 0;
  long long partnerBuild = 0;

  // Resets every field of the groups above to its default, leaving maxulv, server, uidkey
  // and the fields of the last group as they are.
  void init();

  // The sales request and its result. `send` posts a command and later calls back with the
  // reply's result array; `show` shows a floating message.
  static constexpr const char* kSaleCommand = "getGiftActivity3";
  using ResultCallback = std::function<void(const util::Json& result)>;
  using SendCommand = std::function<void(const std::string& func, const util::Json& params, ResultCallback)>;
  using ShowMessage = std::function<void(const std::string& text)>;
  void refreshSaleInfo(const SendCommand& send, const ShowMessage& show);
  // Applies a "getGiftActivity3" result: [1, {saleId: endTime, ...}] or [code, message].
  void applySaleInfo(const util::Json& result, const ShowMessage& show);
  // Whether the sale runs at the given server time (device time minus the clock offset).
  bool onSaleOrNot(long long saleId, double serverNow) const;

  int getMaxUlv() const { return maxulv; }
};

// The player info ("login", "getUinfo" and the replies that carry it) as it lands in the
// player record, declared once. Most numbers follow the game's rule; where the record has
// always taken a field otherwise, the declaration says so: counters cut towards zero, the
// play time and step as whole numbers kept in doubles, the id kept when the info has none
// (0, "" or absent), the title only taken when it is a number, the guild id always 0.
const util::FieldTable<User>& uinfoFields();
// Copies the player info into the record, field by field (the level too; what a change of
// level sets off is the shell's).
void applyUinfo(const util::Json& uinfo, User& user);

}  // namespace game
