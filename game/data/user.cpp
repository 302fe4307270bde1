/*
 * Resets the player record and fills it from server replies. The constructor runs init, which a
 * logout can run again. applyUinfo copies a player info object through the table of uinfoFields,
 * where a field may carry its own reader in place of the default one. The sales take a separate
 * path: refreshSaleInfo asks, applySaleInfo rebuilds saleInfo from the reply, and onSaleOrNot
 * compares its end times with the server's clock.
 */
#include "game/data/user.h"

#include <cstdlib>

#include "util/log.h"

namespace game {

// The other members have defaults in the class, but dmgAddTable gets its three entries from init,
// so a new record needs this call too.
User::User() { init(); }

void User::init() {
  uid = 0;
  uname.clear();
  ujob = 0;
  usex = 0;

  ulv = 0;
  uexp = 0;
  ulvExpMin = 0;
  ulvExpMax = 0;
  umid = 0;
  zhanli = 0;
  uptime = 0;
  step = 0;

  ucoin = 0;
  ug = 0;
  s1 = 0;
  uluck = 0;
  buycoin = 0;
  pvb = 0;
  mail = 0;
  bag = 0;

  vip = 0;
  vippay = 0;
  mooncard = 0;
  // Starts at 1, unlike the zeros around it.
  paygift = 1;

  senior = 0;
  seniorexp = 0;
  seniorstar = 0;

  gid = 0;
  uCheng = 0;
  userCheng = util::Json::array();

  userEquips.clear();
  userEquip.clear();
  userPartnerEquip.clear();
  userItems.clear();
  userTimeItems.clear();

  userProps.clear();
  userEquipProps.clear();
  userEleProps.clear();
  userSkillProps.clear();
  userSeniorProps.clear();
  userManorProps.clear();
  // The assignment replaces the whole map. Jobs 1 to 3 map to themselves; job 0, no character yet,
  // has no entry.
  dmgAddTable = {{1, 1}, {2, 2}, {3, 3}};

  userSkill.clear();
  userPvpSkill.clear();
  userCvcSkill.clear();
  userBossSkill.clear();
  userSeniorSkill.clear();
  userManorSkill.clear();
  allSkill = util::Json::array();
  elementLevel.clear();
  partnerskill = 0;

  userPvpList = util::Json::array();
  guide.clear();
  saleInfo.clear();
}

// An empty send leaves saleInfo as it was. The callback holds a copy of show, since the caller's
// reference may be gone when the reply comes, but holds the record by bare pointer, so the record
// must outlive the request.
void User::refreshSaleInfo(const SendCommand& send, const ShowMessage& show) {
  if (!send) return;
  send(kSaleCommand, util::Json::array(), [this, show](const util::Json& result) { applySaleInfo(result, show); });
}

void User::applySaleInfo(const util::Json& result, const ShowMessage& show) {
  // Cleared before the status is looked at, so a refused or malformed reply also ends the sales
  // known so far.
  saleInfo.clear();
  // Positions in util::at count from 1: in [1, {"7": 5000}] the status is at 1 and the table at 2.
  const util::Json& payload = util::at(result, 2);
  if (util::toInt(util::at(result, 1)) == 1) {
    if (!payload.is_object()) {
      // A success without its table: nothing is on sale rather than a crash.
      util::logLine("getGiftActivity3: result without a sales table");
      return;
    }
    // JSON keys are texts, so they are turned into numeric ids: {"7": 5000} gives saleInfo[7] =
    // 5000.
    for (auto it = payload.begin(); it != payload.end(); ++it) {
      saleInfo[static_cast<long long>(textToInt(it.key()))] = util::toNumber(it.value());
    }
  } else if (show) {
    show(util::toText(payload));
  }
}

bool User::onSaleOrNot(long long saleId, double serverNow) const {
  auto it = saleInfo.find(saleId);
  if (it == saleInfo.end()) return false;
  // The end time itself is outside the sale: with an end of 1000, 999 is on sale and 1000 is not.
  return serverNow < it->second;
}

// ---------------------------------------------------------------- player info

namespace {

// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The number must fit the
// target type, as the cast does not limit it.
int cutTowardsZero(const util::Json& v) { return static_cast<int>(util::toNumber(v)); }
long long cutTowardsZeroLong(const util::Json& v) { return static_cast<long long>(util::toNumber(v)); }
// A whole number (halves up) the record keeps in a double.
double wholeNumber(const util::Json& v) { return static_cast<int>(util::toInt(v)); }

// The whole text has to be read as a number: "12" and "1.5" pass, "12a" does not. The empty text
// needs its own test, because strtod would stop at its end at once and it would pass as numeric.
bool isNumericText(const std::string& t) {
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

// A record without the id (a reply that carries only part of it) leaves the player logged
// in rather than turning the id into 0.
void readUid(const util::Json& v, User& u) {
  if (!util::isEmpty(v)) u.uid = util::toInt(v);
}

// The title is only taken when it is a number (or a numeric text); anything else leaves it.
void readTitle(const util::Json& v, User& u) {
  if (v.is_number() || (v.is_string() && isNumericText(v.get<std::string>()))) u.uCheng = cutTowardsZero(v);
}

}  // namespace

// Built once, at the first call, then shared. The text is the key in the info and need not match
// the member: "sex" fills usex, "forgestar" nextstar and "nowchid" uCheng.
const util::FieldTable<User>& uinfoFields() {
  using util::Json;
  static const auto t =
      util::FieldTable<User>()
          .custom("uid", readUid, [](const User& u) { return Json(u.uid); })
          .field("ucoin", &User::ucoin)
          .field("uname", &User::uname)
          .field("sex", &User::usex)
          .field("bag", &User::bag)
          .field("uexp", &User::uexp)
          .field("uptime", &User::uptime, wholeNumber)
          .field("umid", &User::umid)
          .field("ug", &User::ug)
          .field("ujob", &User::ujob)
          .field("step", &User::step, wholeNumber)
          .field("ts", &User::ts)
          .field("zhanli", &User::zhanli)
          .field("pvb", &User::pvb, cutTowardsZero)
          .field("pvbbuy", &User::pvbbuy, cutTowardsZero)
          .field("pvp", &User::pvp, cutTowardsZero)
          .field("pvequick", &User::pvequick)
          .field("vip", &User::vip, cutTowardsZero)
          .field("vippay", &User::vippay)
          .field("buycoin", &User::buycoin, cutTowardsZero)
          .field("mail", &User::mail, cutTowardsZero)
          .field("uluck", &User::uluck)
          .field("s1", &User::s1)
          // Cleared at every copy, whatever the info says; the guild the screens go by is cid.
          .custom("gid", [](const Json&, User& u) { u.gid = 0; })
          .field("cid", &User::cid, cutTowardsZeroLong)
          .field("cname", &User::cname)
          .field("forgepoint", &User::forgepoint)
          .field("forgestar", &User::nextstar)
          .custom("nowchid", readTitle, [](const User& u) { return Json(u.uCheng); })
          .field("sellstar", &User::sellstar, cutTowardsZero)
          .field("selljob", &User::selljob, cutTowardsZero)
          .field("senior", &User::senior, cutTowardsZero)
          .field("seniorexp", &User::seniorexp)
          .field("seniorstar", &User::seniorstar, cutTowardsZero)
          .field("partnerskill", &User::partnerskill, cutTowardsZero)
          .field("ulv", &User::ulv);
  return t;
}

// Touches just the fields the table declares. Equipment, items, skills and the ulvExpMin and
// ulvExpMax bounds stay as they are, even when ulv changes.
void applyUinfo(const util::Json& uinfo, User& user) { uinfoFields().readInto(uinfo, user); }

}  // namespace game
