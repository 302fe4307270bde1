/*
 * Turns the raw guild JSON into typed records and derives the post's name and the experience bar
 * from them. Each from() builds a fresh copy, so changing a record never alters the stored JSON.
 * The bar's percent rests on the level table, where a missing level reads as 0.
 */
#include "game/social/club_records.h"

#include <algorithm>

#include "game/data/config_data.h"

namespace game {

namespace {
long long n(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }
}  // namespace

ClubInfo ClubInfo::from(const util::Json& j) {
  ClubInfo c;
  c.cid = n(j, "cid");
  c.cname = util::toText(util::field(j, "cname"));
  c.clv = n(j, "clv");
  c.count = n(j, "count");
  c.maxcount = n(j, "maxcount");
  c.exp = n(j, "exp");
  c.cmoney = n(j, "cmoney");
  c.cactive = n(j, "cactive");
  c.note = util::toText(util::field(j, "note"));
  c.zhanli = n(j, "zhanli");
  c.schoollv = n(j, "schoollv");
  c.shoplv = n(j, "shoplv");
  c.bosslv = n(j, "bosslv");
  c.bosshp = n(j, "bosshp");
  c.bosstemphp = n(j, "bosstemphp");
  c.bossleft = n(j, "bossleft");
  c.freeboss = n(j, "freeboss");
  return c;
}

ClubMemberInfo ClubMemberInfo::from(const util::Json& j) {
  ClubMemberInfo m;
  m.cid = n(j, "cid");
  m.state = n(j, "state");
  m.score = n(j, "score");
  m.totalscore = n(j, "totalscore");
  m.signleft = n(j, "signleft");
  m.buff = n(j, "buff");
  m.bossts = n(j, "bossts");
  m.tempscore = n(j, "tempscore");
  return m;
}

std::string postText(long long state) {
  if (state == 1000) return "길드장";
  if (state == 100) return "부길드장";
  return "길드원";
}

long long clubLevelExp(long long clv) {
  auto it = ConfigData::cfg_club_lv.find(static_cast<int>(clv));
  // Looked up with find(), so asking for an unknown level does not add an entry to the table.
  return it == ConfigData::cfg_club_lv.end() ? 0 : it->second;
}

double clubExpPercent(long long clv, long long exp) {
  if (clv >= 10) return 100;
  long long full = clubLevelExp(clv);
  if (full <= 0) return 0;
  // With 250 of 1000 the bar stands at 25. Experience beyond the threshold stays at 100, and a
  // negative value at 0.
  return std::clamp(100.0 * static_cast<double>(exp) / static_cast<double>(full), 0.0, 100.0);
}

}  // namespace game
