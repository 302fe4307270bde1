// The guild records the client keeps for the whole run: the player's
// membership (`ClubMemberInfo`) and the guild's own record (`ClubInfo`).
// Both arrive whole in the guild replies and are kept as the reply gave
// them; these views read their fields, every one of which may be a number
// or a numeric text (missing or empty counts as 0).
#pragma once
#include <string>

#include "util/json.h"

namespace game {

struct ClubInfo {
  long long cid = 0;
  std::string cname;
  long long clv = 0, count = 0, maxcount = 0, exp = 0, cmoney = 0, cactive = 0;
  std::string note;
  long long zhanli = 0, schoollv = 0, shoplv = 0, bosslv = 0, bosshp = 0, bosstemphp = 0, bossleft = 0,
            freeboss = 0;
  static ClubInfo from(const util::Json& j);
};

struct ClubMemberInfo {
  long long cid = 0, state = 0, score = 0, totalscore = 0, signleft = 0, buff = 0, bossts = 0, tempscore = 0;
  static ClubMemberInfo from(const util::Json& j);
};

// A number field of a guild reply's record or row, read as these views read theirs.
inline long long clubNum(const util::Json& j, const char* key) { return util::toInt(util::field(j, key)); }

// The post of a `state`: "길드장" 1000, "부길드장" 100, "길드원" otherwise.
std::string postText(long long state);
inline bool isMaster(long long state) { return state == 1000; }
inline bool isViceOrMaster(long long state) { return state >= 100; }

// The experience bar's percent: full at level 10 and above (the table has no
// next level there); empty for a level the table gives no threshold for
// (0 or missing), which would otherwise divide by zero.
double clubExpPercent(long long clv, long long exp);
// The experience needed at a level (0 for levels the table lacks).
long long clubLevelExp(long long clv);

// When the home screen's countdown reloads: at 290, 590, 890 ... seconds left and at 0.
inline bool countdownReloads(long long timeLeft) { return timeLeft == 0 || (timeLeft + 10) % 300 == 0; }

}  // namespace game
