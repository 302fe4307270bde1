// Event commands: the login gift ("getGift"), the gift list ("getGiftInfoNew"),
// the running sales ("getGiftActivity3") and the trade code of a purchase
// ("getTradeCodeNew"; there is no store here: a tester pays a trade from the
// administration, devserver/events/charge.h).
#include <random>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/events/charge.h"
#include "devserver/events/events.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/events/event_rules.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/field_table.h"
#include "util/log.h"

namespace devserver {
namespace {

constexpr long long kLadderDays = 7;
constexpr size_t kMaxPlatformBytes = 32;
const char* const kMsgBadPayment = "잘못된 결제 요청입니다.";



// The login gift's ladder (player_data "logingift"): the last day of the
// ladder given, and the server day it was claimed on.
struct LoginGift {
  long long day = 0, claimed = 0;
};

const util::FieldTable<LoginGift>& loginGiftFields() {
  static const auto t =
      util::FieldTable<LoginGift>().field("day", &LoginGift::day).field("claimed", &LoginGift::claimed);
  return t;
}

// {} -> [1, {coin, g, equip: [0] or [1, EquipRecord]}] once a day; the ladder
// of seven days gives a piece of equipment on its first and last day.
util::Json getGift(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    auto r = c.state.player(c.uid);
    if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
    LoginGift gift =
        loginGiftFields().read(util::parseOrDiscarded(c.state.data(c.uid, "logingift").value_or("{}")));
    if (gift.claimed == serverDay(c.server)) {
      result = util::Json::array({0, "오늘의 접속 보상은 이미 받았습니다."});
      return;
    }
    long long day = gift.day % kLadderDays + 1;
    long long coin = 1000 * day, gems = 10 * day;
    Bag bag = loadBag(c.state, c.uid, *r, c.server);
    util::Json equip = util::Json::array({0});
    if (day == 1 || day == kLadderDays) {
      std::mt19937 rng(static_cast<std::uint32_t>(c.uid * 31 + day));
      if (const util::Json* model =
              dropModel(c.server, num(*r, "ujob"), std::max(1LL, num(*r, "ulv")), rng)) {
        util::Json e = makeEquip(*model, day == kLadderDays ? 3 : 2, bag, rng);
        bag.equips.push_back(e);
        equip = util::Json::array({1, e});
      }
    }
    (*r)["ucoin"] = util::toNumber(util::field(*r, "ucoin")) + static_cast<double>(coin);
    (*r)["ug"] = util::toNumber(util::field(*r, "ug")) + static_cast<double>(gems);
    gift.day = day;
    gift.claimed = serverDay(c.server);
    c.state.savePlayer(c.uid, *r);
    saveBag(c.state, c.uid, bag);
    c.state.setData(c.uid, "logingift", loginGiftFields().write(gift).dump());
    result = util::Json::array({1, {{"coin", coin}, {"g", gems}, {"equip", equip}}});
  });
  return result;
}

util::Json giftEntry(long long gid, long long stat, const std::string& name, const std::string& des,
                     long long target, long long progress, util::Json gift) {
  return {{"gid", gid},    {"stat", stat},      {"name", name},        {"des", des},
          {"num", target}, {"count", progress}, {"pindex", gid % 100}, {"gift", std::move(gift)}};
}

}  // namespace

// {} -> [1, GiftEntry list, first-charge flag, days left of the monthly card]
util::Json giftInfoResult(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  long long lv = std::max(1LL, num(*r, "ulv"));
  util::Json claimed = util::parseOrDiscarded(c.state.data(c.uid, "gifts").value_or("[]"));
  auto isClaimed = [&](long long gid) {
    if (!claimed.is_array()) return false;
    for (const util::Json& g : claimed)
      if (util::toInt(g) == gid) return true;
    return false;
  };
  util::Json list = util::Json::array();
  for (long long target : {10LL, 20LL, 30LL}) {
    long long gid = 10000 + target;
    long long stat = lv >= target && !isClaimed(gid) ? 1 : 0;
    list.push_back(giftEntry(gid, stat, "레벨 " + std::to_string(target) + " 달성 선물",
                             "레벨 " + std::to_string(target) + "에 도달하면 받을 수 있습니다.", target,
                             std::min(lv, target),
                             util::Json::array({{{"itemid", 2}, {"count", 5 * target}},
                                                {{"itemid", 3}, {"count", 10 * target}}})));
  }
  list.push_back(giftEntry(60001, 0, "월간 카드", "30일 동안 매일 젬을 받습니다.", 0, 0,
                           util::Json::array({{{"itemid", 2}, {"count", 100}}})));
  // The first-purchase mark the credit of a package keeps; a record from before it counts
  // as marked once it has a charged total.
  long long paygift = r->contains("paygift") ? num(*r, "paygift") : num(*r, "vippay") > 0 ? 1 : 0;
  return util::Json::array({1, list, paygift, num(*r, "mooncard")});
}

namespace {

util::Json getGiftInfoNew(CommandContext& c) { return giftInfoResult(c); }

// [] -> [1, {saleId: endTime}]: the sales running now.
util::Json getGiftActivity3(CommandContext& c) {
  long long now = c.server.nowSeconds();
  return util::Json::array({1, {{"20002", now + 86400}, {"20003", now + 3 * 86400}}});
}

// [platformType, kind, price, gems] -> [1, trade code]: the purchase kept unpaid under its code
// when the server sells it at that price; any other price is refused.
util::Json getTradeCodeNew(CommandContext& c) {
  long long kind = c.args.whole(2);
  long long price = c.args.whole(3);
  long long gems = c.args.whole(4);
  if (std::string why = purchaseProblem(kind, price, gems); !why.empty()) {
    util::logLine("devserver: getTradeCodeNew refused for player " + std::to_string(c.uid) + ": " + why);
    return util::Json::array({0, kMsgBadPayment});
  }
  long long code = openTrade(c, c.args.text(1), kind, price, gems);
  util::logLine("devserver: trade code " + std::to_string(code) + " for player " + std::to_string(c.uid) +
                " (kind " + std::to_string(kind) + ", price " + std::to_string(price) + ", gems " +
                std::to_string(gems) + ")");
  return util::Json::array({1, code});
}

}  // namespace

void registerEventsCommands(CommandGroup& g) {
  g.add({"getGift", getGift, {},
         "[1, {coin, g, equip: [0] or [1, EquipRecord]}] once per server day (06:00): a seven-day ladder (coins "
         "1000×day, gems 10×day, a piece on days 1 and 7), credited; [0, message] when already claimed today"});
  g.add({"getGiftInfoNew", getGiftInfoNew, {},
         "[1, GiftEntry list (`gid, stat, name, des, num, count, pindex, gift`: level gifts 10/20/30 and the "
         "monthly-card row 60001), first-charge flag, monthly-card days]"});
  g.add({"getGiftActivity3", getGiftActivity3, {}, "[1, {\"20002\": end, \"20003\": end}] (server seconds)"});
  g.add({"getTradeCodeNew", getTradeCodeNew,
         {text("platform", kMaxPlatformBytes), whole("kind"), whole("price"), whole("gems")},
         "[1, trade code] (a new integer each time; kept unpaid until the administration pays it); [0, message] "
         "unless the server sells it: kind 1 a package of its charge table at that price and gems, 2 the monthly "
         "card, 3 a free amount from 2000 won at 10 gems a won",
         util::Json::array({0, kMsgBadPayment})});
  registerActivityListCommands(g);
  registerVipCommands(g);
  registerGiftClaimCommands(g);
  registerCdKeyCommands(g);
  registerTaskCommands(g);
  registerLevelEventCommands(g);
  registerShopCommands(g);
  registerActClaimCommands(g);
  registerGrowthFundCommands(g);
  registerActLadderCommands(g);
  registerActMilestoneCommands(g);
  registerActSpendingCommands(g);
  registerWorldLevelCommands(g);
  registerBuffPackageCommands(g);
  registerFestivalCommands(g);
  registerHalloweenCommands(g);
  registerDrawCommands(g);
  registerPorridgeCommands(g);
  registerPackageCommands(g);
  registerExchangeCommands(g);
  registerDiscountCommands(g);
  registerCardCommands(g);
  registerExploreCommands(g);
  registerRouletteCommands(g);
  registerLuckyNumberCommands(g);
  registerRewardListCommands(g);
  registerLevelListCommands(g);
}

}  // namespace devserver
