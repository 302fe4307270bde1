// Lists from a server are read only as far as their caps, the first entries
// in their order: what no screen shows is never decoded or drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/arena/arena_replies.h"
#include "game/arena/gvg_replies.h"
#include "game/bag/forge_replies.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_replies.h"
#include "game/core/reply_lists.h"
#include "game/events/activity_replies.h"
#include "game/events/gift_replies.h"
#include "game/events/shop_goods.h"
#include "game/hero/hero_replies.h"
#include "game/login/login_replies.h"
#include "game/manor/manor_replies.h"
#include "game/social/club_replies.h"
#include "game/social/customer_replies.h"
#include "game/social/friend_replies.h"
#include "game/social/mail_replies.h"

namespace list_caps_test {

namespace {

using util::Json;

// Sends the reply decoders lists longer than their caps and checks how many entries remain and
// which one is last. many() builds the entries, numbered from 1 through their id fields, and each
// case's read() puts them into the shape of one command's reply, decodes it and returns the count
// and the last id. The loops compare both numbers with the same cap, since the entry at place cap
// also carries the id cap. A last test goes the other way and checks that a log within the limits
// comes back unchanged.
Json many(size_t n, const std::function<Json(size_t)>& entry) {
  Json list = Json::array();
  for (size_t i = 0; i < n; ++i) list.push_back(entry(i));
  return list;
}

TEST(ListCaps, EachListIsReadToItsCapInItsOrder) {
  // Has to stay above each cap of this table: with a cap raised past 5000, the count kept would
  // fall short of it and the test would fail.
  const size_t n = 5000;
  // One entry carries the id fields of all five replies under the same number, so one builder
  // serves every case.
  auto record = [](size_t i) { return Json{{"uid", i + 1}, {"mid", i + 1}, {"cid", i + 1}, {"said", i + 1}, {"gid", i + 1}}; };
  struct Case {
    const char* what;
    std::function<std::pair<size_t, long long>()> read;  // the count kept and the last id kept
    size_t cap;
  } cases[] = {
      {"events",
       [&] {
         auto r = game::decodeReply<std::vector<game::ActivityInfo>>("getGiftActivity", game::activityListReply(),
                                                                     Json::array({1, many(n, record)}));
         return std::make_pair(r->size(), r->back().said);
       },
       game::kMaxListEntries},
      {"guilds offered",
       [&] {
         // This reply starts with 2, the form in which guilds are offered, and its entries are
         // read from clubs.
         auto r = game::decodeReply<game::ClubFetch>("getMyClub", game::clubFetchResult(), Json::array({2, many(n, record)}));
         // The guilds stay Json after decoding, so the id is looked up by key and converted.
         return std::make_pair(r->clubs.size(), util::toInt(r->clubs.back()["cid"]));
       },
       game::kMaxListEntries},
      {"guild rows",
       [&] {
         auto r = game::decodeReply<game::ClubRows>("getClubMember", game::clubRowsResult(), Json::array({1, many(n, record)}));
         return std::make_pair(r->rows.size(), util::toInt(r->rows.back()["cid"]));
       },
       game::kMaxListEntries},
      {"friends",
       [&] {
         // The 50 is the maximum of friends sent along with the list. The count is checked against
         // kMaxListEntries, not against this number.
         auto r = game::decodeReply<game::FriendList>("getFriend", game::friendListReply(), Json::array({1, many(n, record), 50}));
         return std::make_pair(r->friends.size(), static_cast<long long>(r->friends.back().uid));
       },
       game::kMaxListEntries},
      {"mails",
       [&] {
         auto r = game::decodeReply<game::MailList>("getMail", game::mailListReply(), Json::array({1, many(n, record)}));
         return std::make_pair(r->mails.size(), r->mails.back().mid);
       },
       game::kMaxMails},
  };
  for (const Case& c : cases) {
    // The expectations are shared by all cases, so the trace is what tells which list failed.
    SCOPED_TRACE(c.what);
    auto [kept, last] = c.read();
    EXPECT_EQ(kept, c.cap);
    // Shows that the first entries were kept: with a cap of 10, say, the last would be index 9
    // with id 10. A decoder keeping the tail would end at 5000 instead.
    EXPECT_EQ(last, static_cast<long long>(c.cap));
  }
}

// The lists shown in a reply's dialog, replayed, or read into a fixed set of
// cards: each sent with 50 entries past its cap, then far past it.
TEST(ListCaps, GrantsShopsAndLogsAreReadToTheirCapsInTheirOrder) {
  // Carries the id fields of several replies at once, all index + 1, so the last id always equals
  // the number of entries up to it.
  auto item = [](size_t i) {
    return Json{{"itemid", i + 1}, {"count", 1}, {"index", i + 1}, {"partnerid", i + 1}, {"issid", i + 1}, {"bout", i + 1}};
  };
  // Shop goods come as one string of codes, not as an array: codes(3) gives "11,12,13".
  auto codes = [](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += (i ? "," : "") + std::to_string(11 + i);
    return text;
  };
  // A battle log of `turns` turns of `goes` goes of `actions` actions each;
  // a go's "uid" numbers the turns (or, in a log of one turn, the goes) from 1.
  auto battleLog = [](size_t turns, size_t goes, size_t actions) {
    Json t = Json::array();
    for (size_t k = 0; k < turns; ++k) {
      Json g = Json::array();
      for (size_t i = 0; i < goes; ++i) {
        Json a = Json::array();
        // Actions are numbered as strings from "1", so the last one left also tells how many were
        // kept.
        for (size_t j = 0; j < actions; ++j) a.push_back(std::to_string(j + 1));
        // battleLog(3, 1, 1) numbers its three turns 1, 2, 3 through their single go; battleLog(1,
        // 3, 0) numbers the three goes of its one turn instead.
        g.push_back(Json{{"log", a}, {"uid", turns > 1 ? k + 1 : i + 1}});
      }
      t.push_back(g);
    }
    // The turns have to sit at index 2, where the battle cases read them back as log[2].
    return Json::array({1, Json::array({Json::array({Json::object()}), Json::array({Json::object()})}), t, 0, 0,
                        Json::array(), 0, 0, Json::array(), 0});
  };
  struct Case {
    const char* what;
    // Takes the length as a parameter, unlike the table above, because every case runs with two
    // lengths.
    std::function<std::pair<size_t, long long>(size_t n)> read;  // the count kept and the last id kept
    size_t cap;
  } cases[] = {
      {"shop goods",
       [&](size_t n) {
         auto r = game::decodeReply<game::ShopStock>("getShopnew1", game::shopStockReply(),
                                                     Json::array({1, {{"goods", codes(n)}, {"buys", codes(n)}}}));
         // Both strings are sent equally long and must come back equally long, so neither list may
         // be cut without the other.
         EXPECT_EQ(r->buys.size(), r->goods.size());
         // The codes start at 11, so taking off 10 turns the last one into its place in the list:
         // code 13 is entry 3.
         return std::make_pair(r->goods.size(), r->goods.back() - 10);
       },
       game::kMaxListEntries},
      {"secret stock",
       [&](size_t n) {
         auto r = game::decodeReply<std::vector<game::SecretGoods>>("getShopSM", game::secretStockReply(),
                                                                    Json::array({1, many(n, item)}));
         return std::make_pair(r->size(), r->back().index);
       },
       game::kMaxListEntries},
      {"manor grant",
       [&](size_t n) {
         // The granted items are the third element here, the fifth in the dismantle reply and the
         // sixth in the mail reply. The cap has to hold at each of these places.
         auto r = game::decodeReply<game::BuildItemsReply>("upBuild1", game::buildItemsReply(),
                                                           Json::array({1, Json::object(), many(n, item)}));
         return std::make_pair(r->items.size(), static_cast<long long>(r->items.back().itemid));
       },
       game::kMaxListEntries},
      {"dismantle grant",
       [&](size_t n) {
         auto r = game::decodeReply<game::Dismantled>("delEquipnew", game::dismantleReply(),
                                                      Json::array({1, 5, Json::array(), 0, many(n, item)}));
         return std::make_pair(r->items.size(), static_cast<long long>(r->items.back().itemid));
       },
       game::kMaxListEntries},
      {"mail grant",
       [&](size_t n) {
         auto r = game::decodeReply<game::MailReward>("getMailReward", game::mailRewardReply(),
                                                      Json::array({1, 0, 0, 0, 0, many(n, item)}));
         return std::make_pair(r->items.size(), static_cast<long long>(r->items.back().itemid));
       },
       game::kMaxListEntries},
      {"gift grant kept as sent",
       [&](size_t n) {
         auto r = game::decodeReply<game::GiftClaim>("getGiftNew", game::giftClaimReply(),
                                                     Json::array({1, many(n, item), Json::array({1, Json::array()})}));
         // The rewards are left as Json, so the item id is read by its key and not from a field.
         return std::make_pair(r->rewards.size(), util::toInt(r->rewards.back()["itemid"]));
       },
       game::kMaxListEntries},
      {"partners",
       [&](size_t n) {
         auto r = game::decodeReply<game::PartnerList>("getPartner", game::partnerListReply(), Json::array({1, many(n, item)}));
         return std::make_pair(r->partners.size(), static_cast<long long>(r->partners.back().partnerid));
       },
       game::kMaxListEntries},
      {"support tickets",
       [&](size_t n) {
         auto r = game::decodeReply<game::IssueList>("getMyIssuesInfo", game::issueListReply(), Json::array({1, many(n, item)}));
         return std::make_pair(r->issues.size(), r->issues.back().issid);
       },
       game::kMaxListEntries},
      {"worlds",
       [&](size_t n) {
         auto r = game::decodeReply<game::ServerListDetail>("serverlistdetail", game::serverListDetailResult(),
                                                            Json{{"serverlist", many(n, item)}});
         return std::make_pair(r->worlds.size(), util::toInt(r->worlds.back()["index"]));
       },
       game::kMaxListEntries},
      {"character cards",
       [&](size_t n) {
         // A card is an array with the player's id first, not an object, and characterCards()
         // takes the list directly without a reply around it.
         Json list = many(n, [](size_t i) { return Json::array({i + 1, "key", Json::object()}); });
         auto cards = game::characterCards(list);
         return std::make_pair(cards.size(), util::toInt(cards.back().playerId));
       },
       game::kCharacterCards},
      {"guild war bouts keyed by number",
       [&](size_t n) {
         Json bouts = Json::object();
         // Filled from n down to 1, so the decoder has to sort by number to end at the cap.
         // Sorting the keys as text would not do, as "10" comes before "2".
         for (size_t i = n; i >= 1; --i) bouts[std::to_string(i)] = item(i - 1);
         auto r = game::decodeReply<game::GvgBattle>("getGvgbattle", game::gvgBattleReply(), Json::array({1, bouts, 1}));
         return std::make_pair(r->bouts.size(), static_cast<long long>(r->bouts.back().bout));
       },
       game::kMaxListEntries},
      {"tower sweep results",
       [&](size_t n) {
         auto floor = [](size_t i) { return Json{{"tid", i + 1}, {"exp", 1}}; };
         auto r = game::decodeReply<game::TowerSweep>("pvtQuickAll", game::towerSweepReply(),
                                                      Json::array({1, {{"log", many(n, floor)}, {"msg", ""}}}));
         // The floors arrive as "log" inside an object, beside a message, and not as a bare list.
         return std::make_pair(r->floors.size(), static_cast<long long>(r->floors.back().tid));
       },
       game::kMaxListEntries},
      {"battle turns",
       [&](size_t n) {
         auto r = game::decodeReply<game::BattleResult>("pve", game::battleResult(),
                                                        Json::array({1, {{"type", "pve"}, {"log", battleLog(n, 1, 1)}}}));
         // The count comes from the parsed log and the last uid from the Json it was parsed from.
         // Both must end at the cap, so the Json itself has to be cut before anything is replayed
         // from it.
         game::BattleLog log = game::BattleLog::fromJson(r->reply->log);
         return std::make_pair(log.turns.size(), util::toInt(r->reply->log[2].back()[0]["uid"]));
       },
       game::kMaxBattleTurns},
      {"battle goes",
       [&](size_t n) {
         // Goes without a single action still use up kMaxBattleActions, one each. With a limit of
         // 10, ten empty goes would be kept, and in the next case one go with nine actions.
         auto r = game::decodeReply<game::FightLog>("getFriendBattleLog", game::fightLogReply(),
                                                    Json::array({1, battleLog(1, n, 0)}));
         const Json& goes = r->log[2][0];
         return std::make_pair(goes.size(), util::toInt(goes.back()["uid"]));
       },
       game::kMaxBattleActions},
      {"battle actions (the go itself counts one)",
       [&](size_t n) {
         auto r = game::decodeReply<game::FightLog>("getFriendBattleLog", game::fightLogReply(),
                                                    Json::array({1, battleLog(1, 1, n)}));
         const Json& actions = r->log[2][0][0]["log"];
         return std::make_pair(actions.size(), util::toInt(actions.back()));
       },
       game::kMaxBattleActions - 1},
  };
  for (const Case& c : cases) {
    // The first length lies just past the cap, the second far past it: a cap of 100 gives 150 and
    // 5000, a cap of 3000 gives 3050 and 6000. The explicit size_t is needed because 5000 is an
    // int and std::max wants both arguments of one type.
    for (size_t n : {c.cap + 50, std::max<size_t>(5000, 2 * c.cap)}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " sent");
      auto [kept, last] = c.read(n);
      EXPECT_EQ(kept, c.cap);
      // The result must not depend on how much was sent: both lengths end at the same entry.
      EXPECT_EQ(last, static_cast<long long>(c.cap));
    }
  }
}

// The longest battle the local server fights keeps every turn, go and action.
TEST(ListCaps, ABattleWithinItsCapsIsKeptWhole) {
  Json turns = Json::array();
  // 30 turns of 5 goes with 8 actions make 150 goes and 1200 actions, or 1350 when each go counts
  // one as well.
  for (int t = 0; t < 30; ++t) {
    Json goes = Json::array();
    for (int g = 0; g < 5; ++g) goes.push_back(Json{{"log", Json::array({"1", "2", "3", "4", "5", "6", "7", "8"})}});
    turns.push_back(goes);
  }
  Json log = Json::array({1, Json::array({Json::array(), Json::array()}), turns, 0});
  // The whole Json is compared, so a dropped action, a changed order or a lost element beside the
  // turns would also fail.
  EXPECT_EQ(game::battleLogWithinCaps(log), log);
}

}  // namespace

}  // namespace list_caps_test
