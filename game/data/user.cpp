#include "game/data/user.h"

#include "util/log.h"

namespace game {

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

void User::refreshSaleInfo(const SendCommand& send, const ShowMessage& show) {
  if (!send) return;
  send(kSaleCommand, util::Json::array(), [this, show](const util::Json& result) { applySaleInfo(result, show); });
}

void User::applySaleInfo(const util::Json& result, const ShowMessage& show) {
  saleInfo.clear();
  const util::Json& payload = util::at(result, 2);
  if (util::toInt(util::at(result, 1)) == 1) {
    if (!payload.is_object()) {
      // A success without its table: nothing is on sale rather than a crash.
      util::logLine("getGiftActivity3: result without a sales table");
      return;
    }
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
  return serverNow < it->second;
}

}  // namespace game
