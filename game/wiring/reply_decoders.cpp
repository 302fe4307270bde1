// Every typed-reply decoder of the client, by the command whose reply it
// reads (a command read by two screens in two ways is listed twice). It
// lets a tool or a fuzzer reach each decoder by name without building the
// screen that sends the command. tests/wiring checks the list is complete
// against the decoders the reply headers declare.
#include "game/wiring/reply_decoders.h"

#include "game/arena/arena_replies.h"
#include "game/arena/cross_battle_replies.h"
#include "game/arena/gvg_replies.h"
#include "game/arena/influence_replies.h"
#include "game/bag/bag_replies.h"
#include "game/bag/forge_replies.h"
#include "game/bag/item_replies.h"
#include "game/battle/battle_replies.h"
#include "game/chat/chat_replies.h"
#include "game/events/act_claims_replies.h"
#include "game/events/activity_replies.h"
#include "game/events/discount_replies.h"
#include "game/events/exchange_replies.h"
#include "game/events/gift_replies.h"
#include "game/events/vip_replies.h"
#include "game/hero/growth_replies.h"
#include "game/hero/hero_replies.h"
#include "game/hero/progression_replies.h"
#include "game/hero/skill_replies.h"
#include "game/kit/kit_replies.h"
#include "game/login/login_replies.h"
#include "game/manor/manor_replies.h"
#include "game/shell/shell_replies.h"
#include "game/social/club_replies.h"
#include "game/social/customer_replies.h"
#include "game/social/friend_replies.h"
#include "game/social/mail_replies.h"

namespace game {

namespace {

// Two subsystems name a decoder itemListReply; the hero's takes no argument.
Decoder<ItemList> heroItemList() { return static_cast<Decoder<ItemList> (*)()>(&itemListReply)(); }

// Turns a decoder of any result type into a table entry of one common type, so that decoders with
// unrelated results can stand in the same vector. T is deduced from the decoder: for "getMail" it
// is MailList, and the entry then calls decodeReply with MailList. The argument must therefore
// already be a Decoder of some T; a bare lambda would give the compiler nothing to deduce from.
// The function runs no decoder itself, it only packs one for later use.
template <class T>
ReplyDecoderEntry entry(const char* func, const char* decoder, Decoder<T> decode) {
  // The closure owns the decoder, moved in from the by-value parameter, so the entry does not
  // depend on anything in this call. func is kept as a plain pointer, which is why the names have
  // to be strings that outlive the table, as literals do. The decoded value is dropped and only
  // ok() is returned: a caller learns whether the payload was accepted, not what was read from it
  // or why it was refused. Nothing is sent and no screen is touched by the closure itself.
  return {func, decoder, [func, decode = std::move(decode)](const util::Json& payload) {
            return decodeReply<T>(func, decode, payload).ok();
          }};
}

}  // namespace

// Gives access to the one shared table. A command is not a unique key: "getMyClub" stands here
// three times, with clubFetchResult, clubMembershipReply and myClubResult, so a search by command
// has to go on after the first match, and command and decoder name together pick one of them. The
// reverse holds too: pieceReply serves "upEquip", "onGem", "useItem" and others. A payload may
// pass one reader of a command and fail another, since each entry judges it by its own decoder.
const std::vector<ReplyDecoderEntry>& replyDecoders() {
  // Built on the first call and kept; the language makes this first construction run once even
  // with several threads. Each factory is called then, so an argument such as the 2 of
  // itemListReply is fixed in the entry. The decoder's name is typed by hand beside the call and
  // the compiler does not compare them, so a rename must change both. Rows run by command with
  // case ignored, then by decoder name, which puts two readers of one command side by side. The
  // initializer list copies its entries, so whatever a closure captures must be copyable.
  static const std::vector<ReplyDecoderEntry> all = {
      entry("Act15changeNanGua", "rewardListReply", rewardListReply()),
      entry("buyAct11Gift", "rewardListReply", rewardListReply()),
      entry("buyBag", "buyBagReply", buyBagReply()),
      entry("buyClub", "clubPurchaseReply", clubPurchaseReply()),
      entry("buyEquip", "shopPurchaseReply", shopPurchaseReply()),
      entry("buyEquipNew", "secretPurchaseReply", secretPurchaseReply()),
      entry("buyFuwenOnce", "itemListReply", heroItemList()),
      entry("buyFuwenTen", "itemListReply", heroItemList()),
      entry("buyHonorShop", "honorPurchaseReply", honorPurchaseReply()),
      entry("buyHonorShop", "honourPurchaseReply", honourPurchaseReply()),
      entry("buyPvb", "boughtBossAttemptsResult", boughtBossAttemptsResult()),
      entry("buyPvp", "buyPvpReply", buyPvpReply()),
      entry("changeElement", "elementSwapReply", elementSwapReply()),
      entry("changeUserSenior", "seniorChangeReply", seniorChangeReply()),
      entry("checkinClub", "clubCheckinResult", clubCheckinResult()),
      entry("clubexchange", "clubExchangeResult", clubExchangeResult()),
      entry("clubskill", "clubNoticeResult", clubNoticeResult()),
      entry("createClub", "clubRecordsResult", clubRecordsResult()),
      entry("createGvg", "gvgRosterReply", gvgRosterReply()),
      entry("dazaoAdv2Equip", "mythicCraftReply", mythicCraftReply()),
      entry("dazaoAdvEquip", "mythicCraftReply", mythicCraftReply()),
      entry("dazaoForgeEquip", "forgedReply", forgedReply()),
      entry("dazaoForgeEquip2", "forgedReply", forgedReply()),
      entry("delEquipnew", "dismantleReply", dismantleReply()),
      entry("delGvg", "gvgRosterReply", gvgRosterReply()),
      entry("delMail", "mailNoticeReply", mailNoticeReply()),
      entry("donateclub", "clubDonatedResult", clubDonatedResult()),
      entry("donateRank", "clubDonateRankResult", clubDonateRankResult()),
      entry("downGem", "itemsReply", itemsReply()),
      entry("enchantEquip", "pieceReply", pieceReply()),
      entry("exchangeFuwen", "exchangeReply", exchangeReply()),
      entry("findClub", "clubRowsResult", clubRowsResult()),
      entry("friendList", "friendListReply", friendListReply()),
      entry("friendReqlist", "friendRequestListReply", friendRequestListReply()),
      entry("friendReqlist", "friendRequestsResult", friendRequestsResult()),
      entry("getAct11Info", "act11InfoReply", act11InfoReply()),
      entry("getAct20001Reward", "rewardListReply", rewardListReply()),
      entry("getAct21AllRewards", "itemListReply", itemListReply(2)),
      entry("getAct21Info", "secondsReply", secondsReply()),
      entry("getAct21Rweward", "itemListReply", itemListReply(2)),
      entry("getAct23Info", "firstElementReply", firstElementReply()),
      entry("getAct23Reward", "itemListReply", itemListReply(2)),
      entry("getAct24Info", "act24InfoReply", act24InfoReply()),
      entry("getAct24Reward", "itemListReply", itemListReply(2)),
      entry("getAct29Info", "act29InfoReply", act29InfoReply()),
      entry("getAct29Reward", "act29RewardReply", act29RewardReply()),
      entry("getAct33Info", "act33InfoReply", act33InfoReply()),
      entry("getAct33Reward", "act33RewardReply", act33RewardReply()),
      entry("getAct35Info", "act35InfoReply", act35InfoReply()),
      entry("getAct35Reward1", "itemListReply", itemListReply(2)),
      entry("getAct35Reward2", "textReply", textReply()),
      entry("getAct36Info", "act36InfoReply", act36InfoReply()),
      entry("getAct36Reward", "rewardListReply", rewardListReply()),
      entry("getAct38Info", "act38InfoReply", act38InfoReply()),
      entry("getAct46Info", "act46InfoReply", act46InfoReply()),
      entry("getAct46Refresh", "act46InfoReply", act46InfoReply()),
      entry("getAct46Reward", "act46RewardReply", act46RewardReply()),
      entry("getAct49Info", "act49InfoReply", act49InfoReply()),
      entry("getAct49Reward", "act49RewardReply", act49RewardReply()),
      entry("getAct56Free", "act56RewardReply", act56RewardReply()),
      entry("getAct56Info", "act56InfoReply", act56InfoReply()),
      entry("getAct56Reward", "act56RewardReply", act56RewardReply()),
      entry("getAct61Info", "act61InfoReply", act61InfoReply()),
      entry("getAct61Reward", "act61RewardReply", act61RewardReply()),
      entry("getAllChenghao", "ownedTitlesReply", ownedTitlesReply()),
      entry("getBag", "bagReply", bagReply()),
      entry("getBagBuff", "timedItemsReply", timedItemsReply()),
      entry("getBattleInfo", "battleInfoReply", battleInfoReply()),
      entry("getCbRankTop10", "cbRankReply", cbRankReply()),
      entry("getCfgCbGift", "cbGiftReply", cbGiftReply()),
      entry("getChatRecent", "chatRecentResult", chatRecentResult()),
      entry("getClashInfo", "clashInfoReply", clashInfoReply()),
      entry("getClubMember", "clubRowsResult", clubRowsResult()),
      entry("getClubRank", "clubRowsResult", clubRowsResult()),
      entry("getCvclog", "gvgLogReply", gvgLogReply()),
      entry("getEquip", "equipReply", equipReply()),
      entry("getEquipMeltInfo", "refinerReply", refinerReply()),
      entry("getForgeInfonew", "forgeInfoReply", forgeInfoReply()),
      entry("getFriendBattleLog", "fightLogReply", fightLogReply()),
      entry("getFuwenByLevel", "runeIdsReply", runeIdsReply()),
      entry("getFuwenInfo", "runeCountsReply", runeCountsReply()),
      entry("getGift", "loginGiftResult", loginGiftResult()),
      entry("getGiftActivity", "activityListReply", activityListReply()),
      entry("getGiftActivity2", "activityListReply", activityListReply()),
      entry("getGiftInfoNew", "giftInfoResult", giftInfoResult()),
      entry("getGiftInfoNew", "giftListReply", giftListReply()),
      entry("getGiftNew", "giftClaimReply", giftClaimReply()),
      entry("getGoblinItem", "goblinItemReply", goblinItemReply()),
      entry("getGoblinNum", "goblinNumReply", goblinNumReply()),
      entry("getGroupCoin", "groupCoinReply", groupCoinReply()),
      entry("getGroupInfo", "groupListReply", groupListReply()),
      entry("getGroupLog", "groupLogReply", groupLogReply()),
      entry("getGuideInfo", "guideInfoResult", guideInfoResult()),
      entry("getGvgbattle", "gvgBattleReply", gvgBattleReply()),
      entry("getGvglog", "gvgLogReply", gvgLogReply()),
      entry("getHonorShop", "honorStockReply", honorStockReply()),
      entry("getMail", "mailListReply", mailListReply()),
      entry("getMailReward", "mailRewardReply", mailRewardReply()),
      entry("getMyBuildInfo", "buildInfoReply", buildInfoReply()),
      entry("getMyCbList", "cbListReply", cbListReply()),
      entry("getMyCbLog", "cbLogReply", cbLogReply()),
      entry("getMyCbLog", "crossBattleLogResult", crossBattleLogResult()),
      entry("getMyClub", "clubFetchResult", clubFetchResult()),
      entry("getMyClub", "clubMembershipReply", clubMembershipReply()),
      entry("getMyClub", "myClubResult", myClubResult()),
      entry("getMyElement", "elementCountersReply", elementCountersReply()),
      entry("getMygvg", "gvgStateReply", gvgStateReply()),
      entry("getMyIssuesInfo", "issueListReply", issueListReply()),
      entry("getMyPktime", "pkTimeReply", pkTimeReply()),
      entry("getMyPvaInfo", "abyssInfoReply", abyssInfoReply()),
      entry("getMyPvaInfo", "abyssRecordResult", abyssRecordResult()),
      entry("getMyPvtInfo", "towerStateReply", towerStateReply()),
      entry("getNextCvcList", "clubRowsResult", clubRowsResult()),
      entry("getNowCvcList", "clubRowsResult", clubRowsResult()),
      entry("getoldzhuanjing", "masteryValuesReply", masteryValuesReply()),
      entry("getPartner", "partnerListReply", partnerListReply()),
      entry("getPartnerBuild", "buildItemsReply", buildItemsReply()),
      entry("getPartnerskill", "partnerSkillsReply", partnerSkillsReply()),
      entry("getPvaRank", "topListReply", topListReply()),
      entry("getpvp", "pvpReply", pvpReply()),
      entry("getPvpDetail", "playerDetailReply", playerDetailReply()),
      entry("getPvpNew", "pvpHubReply", pvpHubReply()),
      entry("getPvtRank", "towerRankReply", towerRankReply()),
      entry("getRandName", "randNameResult", randNameResult()),
      entry("getRenameTsLeft", "renameWaitReply", renameWaitReply()),
      entry("getSeniorTask", "seniorClaimReply", seniorClaimReply()),
      entry("getServerTime", "serverTimeResult", serverTimeResult()),
      entry("getServiceInfo", "serviceContactsReply", serviceContactsReply()),
      entry("getSysPvtOpen", "towerGateReply", towerGateReply()),
      entry("getSysPvtOpen", "towerOpenResult", towerOpenResult()),
      entry("getTradeCodeNew", "tradeCodeResult", tradeCodeResult()),
      entry("getUinfo", "uinfoResult", uinfoResult()),
      entry("getUserAllSkill", "allSkillsReply", allSkillsReply()),
      entry("getUserBuff", "userBuffsResult", userBuffsResult()),
      entry("getUserCbBattle", "cbPollReply", cbPollReply()),
      entry("getUserSeniorSkill", "seniorSkillsReply", seniorSkillsReply()),
      entry("getUserSeniorTask1", "seniorTasksResult", seniorTasksResult()),
      entry("getUserSig", "signatureReply", signatureReply()),
      entry("joinClub", "clubRecordsResult", clubRecordsResult()),
      entry("lockEquip", "lockEquipReply", lockEquipReply()),
      entry("login", "loginResult", loginResult()),
      entry("loginAccount", "accountLoginResult", accountLoginResult()),
      entry("mailToMember", "clubNoticeResult", clubNoticeResult()),
      entry("nihao", "clubNoticeResult", clubNoticeResult()),
      entry("offGem", "pieceReply", pieceReply()),
      entry("onGem", "pieceReply", pieceReply()),
      entry("openGem", "openedGemsReply", openedGemsReply()),
      entry("openSock", "openSockReply", openSockReply()),
      entry("pvbQuick", "bossSweepResult", bossSweepResult()),
      entry("pve", "battleResult", battleResult()),
      entry("pvequick", "battleResult", battleResult()),
      entry("pvtQuickAll", "towerSweepReply", towerSweepReply()),
      entry("pvtQuickOne", "towerSweepOneReply", towerSweepOneReply()),
      entry("quickBuild4", "buildItemsReply", buildItemsReply()),
      entry("quickBuild4", "speedUpReply", speedUpReply()),
      entry("quickBuild5", "buildItemsReply", buildItemsReply()),
      entry("quickBuild5", "speedUpReply", speedUpReply()),
      entry("quickBuilding", "buildInfoReply", buildInfoReply()),
      entry("quickBuilding", "speedUpReply", speedUpReply()),
      entry("researchElement", "researchReply", researchReply()),
      entry("resetEquip", "rerollReply", rerollReply()),
      entry("resetEquip2", "rerollReply", rerollReply()),
      entry("resetForgenew", "forgeInfoReply", forgeInfoReply()),
      entry("resetForgenew2", "forgeInfoReply", forgeInfoReply()),
      entry("resetHonorShop", "honorStockReply", honorStockReply()),
      entry("resetPvt", "codeTextReply", codeTextReply()),
      entry("saveEquipMelt", "pieceReply", pieceReply()),
      entry("schoolclub", "clubFetchResult", clubFetchResult()),
      entry("schoolclub", "clubNoticeResult", clubNoticeResult()),
      entry("sellEquip", "sellEquipReply", sellEquipReply()),
      entry("sellEquipByStar", "sellEquipByStarReply", sellEquipByStarReply()),
      entry("serverlist", "serverInfoResult", serverInfoResult()),
      entry("serverlistdetail", "serverListDetailResult", serverListDetailResult()),
      entry("setChenghao", "wornTitleReply", wornTitleReply()),
      entry("setCidbSign", "signedReply", signedReply()),
      entry("setEquip", "setEquipReply", setEquipReply()),
      entry("setEquipMeltByType", "polishReply", polishReply()),
      entry("setEquipSuit", "suitReply", suitReply()),
      entry("setGroupMapState", "reviveReply", reviveReply()),
      entry("setPartnerBuild", "buildInfoReply", buildInfoReply()),
      entry("setPartnerEquip", "setPartnerEquipReply", setPartnerEquipReply()),
      entry("setPvpSkill", "savedSetReply", savedSetReply()),
      entry("setSeniorTask", "seniorTaskReply", seniorTaskReply()),
      entry("setUinfo", "newHeroResult", newHeroResult()),
      entry("shopclub", "clubFetchResult", clubFetchResult()),
      entry("shopclub", "clubNoticeResult", clubNoticeResult()),
      entry("skillzhuanjing", "masteryValuesReply", masteryValuesReply()),
      entry("skillzhuanjingTen", "masteryBatchReply", masteryBatchReply()),
      entry("TopTop", "rankingsReply", rankingsReply()),
      entry("transAdvp", "inheritReply", inheritReply()),
      entry("upAdvp", "absorbReply", absorbReply()),
      entry("upBuild1", "buildItemsReply", buildItemsReply()),
      entry("upBuildOther", "buildItemsReply", buildItemsReply()),
      entry("upBuildSkill", "manorResearchReply", manorResearchReply()),
      entry("upEquip", "pieceReply", pieceReply()),
      entry("upGemnew", "gemTryReply", gemTryReply()),
      entry("upGemnew1", "gemMergeReply", gemMergeReply()),
      entry("upgradeElement", "elementUpgradeReply", elementUpgradeReply()),
      entry("upgradeFuwen1", "fuseReply", fuseReply()),
      entry("upgradeSeniorSkill", "seniorSkillUpgradeReply", seniorSkillUpgradeReply()),
      entry("upgradeSeniorStar", "starUpReply", starUpReply()),
      entry("upgradeSkill", "runeReply", runeReply()),
      entry("upPartner", "trainingCandidateReply", trainingCandidateReply()),
      entry("upPartnerTen", "trainingBatchReply", trainingBatchReply()),
      entry("useActItem", "itemsReply", itemsReply()),
      entry("useItem", "pieceReply", pieceReply()),
      entry("useItems", "medalUseReply", medalUseReply()),
      entry("viewGuide", "guideViewedResult", guideViewedResult()),
  };
  // The reference stays valid between calls because the table is static and const; callers can
  // keep pointers to its entries while the program runs.
  return all;
}

}  // namespace game
