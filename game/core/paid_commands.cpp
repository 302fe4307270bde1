#include "game/core/paid_commands.h"

namespace game {

const std::set<std::string>& paidCommands() {
  static const std::set<std::string> names = {
      // the shop, its secret stock, the gold purchase, the bag's capacity
      "buyEquip", "buyEquipNew", "resetShop1", "resetShopSM", "buyCoin", "buyCoinAll", "buyBag",
      "buyHonorShop", "resetHonorShop",
      // equipment: enhancement, gems, sockets, enchantment, rerolls, dismantling, forging, sets
      "upEquip", "upGemnew", "upGemnew1", "openSock", "enchantEquip", "resetEquip", "resetEquip2",
      "setEquipMeltByType", "dazaoForgeEquip", "dazaoForgeEquip2", "dazaoAdvEquip", "dazaoAdv2Equip",
      "resetForgenew", "resetForgenew2", "setEquipSuit", "transAdvp", "upAdvp",
      // the hero and the partners: names, class change, runes, elements, partner training and skills
      "changeUname", "changePname", "changeUserSenior", "buyFuwenOnce", "buyFuwenTen", "upgradeFuwen1",
      "exchangeFuwen", "researchElement", "upgradeElement", "upPartner", "upPartnerTen", "getPartnerskill",
      "skillzhuanjing", "skillzhuanjingTen",
      // battles and competitions: tries bought or spent, waits cut short
      "buyPvb", "pvb", "pvbQuick", "pvequick", "buyPvp", "pvp", "cleanMyPktime", "pvt", "pvtQuickAll",
      "pvtQuickOne", "cleanMyPvttime", "pva", "createGvg", "delGvg", "setCidaSign", "setCidbSign",
      "setGroupMapState",
      // the guild
      "createClub", "donateclub", "clubskill", "encourageAtk", "clubexchange",
      "addBuffForCvcbattle",
      // the manor
      "upBuild1", "upBuildOther", "upBuildSkill", "quickBuilding", "quickBuild4", "quickBuild5",
      // the events
      "buyAct9Card", "buyAct11Gift", "buyGemAct", "resetGemAct", "buyMidAutumnGift", "getAct13Free",
      "getAct13Vip", "getAct13Vip10", "getAct19One", "getAct24Buy", "getAct31Reward", "getAct32Reward",
      "getAct20004Reward", "getAct33Reward", "getAct35Reward1", "getAct37Reward1", "getAct40Reward",
      "getAct41Reward1", "getAct46Refresh", "getAct46Reward", "getAct49Reward", "getAct56Reward",
      "getAct61Reward", "getAct64Reward", "getAct2001Reward", "getAct20001Reward",
  };
  return names;
}

bool isPaidCommand(const std::string& func) { return paidCommands().count(func) > 0; }

}  // namespace game
