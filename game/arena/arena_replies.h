// The replies of the competition subsystem's commands, decoded once. Rows of
// player lists (`RankEntry`) stay JSON objects read through the helpers of
// arena_rows.h; everything the screens compute with is typed here.
#pragma once
#include <string>
#include <vector>

#include "game/arena/gvg_replies.h"
#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

// "getpvp": [1, opponents, own arena state]; any other code is a refusal
// with the server's text.
struct PvpReply {
  util::Json opponents;  // the PvpOpponent list
  util::Json my;         // index, pkleft, awards
};
Decoder<PvpReply> pvpReply();

// "getPvpNew": [1, cross-server record, arena reply] or [2, text, arena reply];
// both are successes (the code says whether the cross-server door is open).
struct PvpHub {
  int code = 0;       // 1 or 2
  util::Json cbInfo;  // code 1
  std::string cbMsg;  // code 2
  util::Json my;      // the own arena state: the third element of [3]
};
Decoder<PvpHub> pvpHubReply();

// "getMyPktime": [1, {pkleft}].
struct PkTime {
  double pkleft = 0;
};
Decoder<PkTime> pkTimeReply();

// "buyPvp": [1, player info].
struct BoughtPvp {
  util::Json uinfo;
};
Decoder<BoughtPvp> buyPvpReply();

// "getHonorShop" and "resetHonorShop": [1, {goods, buys, reset}].
struct HonorStock {
  std::string goods, buys;
  int reset = 0;
};
Decoder<HonorStock> honorStockReply();

// "buyHonorShop": [1, {itemid, count, price, buyeid}].
struct HonorPurchase {
  int itemid = 0;
  double count = 0, price = 0;
  long long buyeid = 0;
};
Decoder<HonorPurchase> honorPurchaseReply();

// "getFriendBattleLog": [1, BattleLog].
struct FightLog {
  util::Json log;  // as sent: the fight's text is written from the log by the result dialog
};
Decoder<FightLog> fightLogReply();

// The "getSysPvtOpen" result [1, tower type, warm-up] that the main screen
// hands to the tower tab as its argument.
struct TowerOpening {
  int type = 0;
  util::Json warm;
};
TowerOpening readTowerOpening(const util::Json& result);

// "getMyPvtInfo": [1, TowerState].
struct TowerState {
  double pvtleft = 0;
  int refreshnum = 0;
  int maxtid[3] = {0, 0, 0};  // maxtid1..3
  std::string tids;           // floors done today, comma-separated
};
Decoder<TowerState> towerStateReply();

// "getPvtRank": [1, floor holders ({tid, uname})].
struct TowerHolders {
  util::Json rows = util::Json::array();
};
Decoder<TowerHolders> towerRankReply();

// A piece of equipment a sweep found: kept ([1, piece]) or sold at once
// ([2, grade, coins, stones]). Entries of any other form are left out.
struct SweptPiece {
  int form = 0;       // 1 kept, 2 sold
  EquipRecord equip;  // form 1
  int grade = 0;      // form 2
  double coins = 0, stones = 0;
};
// An item a sweep found ({itemid, count}), as the reply gives it.
struct SweptItem {
  int itemid = 0;
  double count = 0;
};

// One floor of a full sweep: {tid, exp, coin, s1, ug, equip, item}.
struct TowerFloorSweep {
  int tid = 0;
  double exp = 0, coin = 0, s1 = 0, ug = 0;
  std::vector<SweptPiece> pieces;
  std::vector<SweptItem> items;
};

// "pvtQuickAll": [1, {log: [TowerFloorSweep], msg}].
struct TowerSweep {
  std::vector<TowerFloorSweep> floors;
  std::string msg;
};
Decoder<TowerSweep> towerSweepReply();

// "pvtQuickOne": [1, BattleReply] of one swept floor: the gains of its
// BattleLog ([result, sides, turns, exp, coin, pieces, stones, gems, items])
// and the chest found.
struct TowerSweepOne {
  bool fought = false;  // false when the reply carries no log
  double exp = 0, coin = 0, stones = 0, gems = 0;
  std::vector<SweptPiece> pieces;
  std::vector<SweptItem> items;
  long long box = 0, boxitem = 0, boxcount = 0;
};
Decoder<TowerSweepOne> towerSweepOneReply();

// A reply whose text is shown whatever its code ("resetPvt": [code, text]).
struct CodeText {
  int code = 0;
  std::string text;
};
Decoder<CodeText> codeTextReply();

// "getMygvg": the player's team-battle state. Every code is a state, not a
// refusal: 1 leads a team and 4 is a member ([ret, members, team, seconds]),
// 2 has applied and 3 takes no part ([ret, seconds, prize item id?]), 0 the
// battles are being fought ([0, text, prize item id?]).
struct GvgState {
  int ret = 0;
  std::vector<GvgMemberInfo> members;  // ret 1 and 4
  GvgTeamInfo team;                    // ret 1 and 4
  double seconds = 0;                  // ret 1 to 4
  std::string text;    // ret 0
  int prize = 0;       // ret 0, 2 and 3; 0 when absent
};
Decoder<GvgState> gvgStateReply();

// "TopTop": [1, seven lists, one per category]; the first row of each list
// is that category's leader.
struct Rankings {
  util::Json categories = util::Json::array();
};
Decoder<Rankings> rankingsReply();

// A top list ("TopZhanLi" ... "getPvprank", "getPvaRank"): [1, rows, own rank?].
struct TopList {
  util::Json rows = util::Json::array();
  long long own = 0;
};
Decoder<TopList> topListReply();

// "getPvpDetail": [1, player info, equipment summary or nothing, worn pieces].
struct OtherPlayerDetail {
  util::Json info = util::Json::object();
  util::Json summary = util::Json::object();  // empty when the reply carries none
  util::Json pieces = util::Json::array();
};
Decoder<OtherPlayerDetail> playerDetailReply();

// A fighter of a friendly fight's log as the result dialog shows it.
struct PvfFighter {
  std::string name;
  long long lv = 0, job = 0, sex = 0, senior = 0;
};
// A friendly fight's log ([result, sides, turns, ...]) as the result
// dialog reads it. Any shape is taken: a missing result reads 0, a side
// that is no list has no fighters, a turn that is no list no entries and an
// entry without its action list no actions (the turn still counts).
struct PvfLog {
  long long result = 0;
  // Sides 1 and 2, every entry (a non-record a blank fighter).
  std::vector<PvfFighter> sides[2];
  // turn -> entry -> action texts
  std::vector<std::vector<std::vector<std::string>>> turns;
  // The shown fighter of side s (1 or 2): its first entry; none is blank.
  const PvfFighter& leader(int s) const;
  static PvfLog fromJson(const util::Json& log);
};

}  // namespace game
