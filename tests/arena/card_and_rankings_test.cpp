// Another player's card and the rankings through the client's wiring: the
// card's stats by the hero's own sheet rules in tables of its own, its slots,
// the friend request and the chat block; the category leaders and the top-20
// lists with their ranks, medals and texts.
#include "tests/arena/arena_fixture.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/chat/chat_ui.h"
#include "game/data/stat_formulas.h"
#include "game/arena/arena_rows.h"
#include "game/kit/rich_helpers.h"

namespace arenatest::card_and_rankings_test {
namespace {

using util::Json;

// A level 50 player of job 2 with power 4321; only the summary, from which the stats are computed,
// varies. Tests that need just the player's record for a reply take info from it.
game::OtherPlayerDetail detail(const Json& summary) {
  game::OtherPlayerDetail d;
  d.info = {{"uid", 10007}, {"ujob", 2}, {"sex", 2}, {"ulv", 50}, {"uname", "궁수"}, {"zhanli", 4321}};
  d.summary = summary;
  return d;
}

// Computes the same player twice, once from the wire strings and once from a User filled by hand,
// and expects equal values. A change to the sheet's rules that reaches only one of the two paths
// fails here.
TEST_F(ArenaTest, TheCardComputesByTheSheetsRulesFromTheWire) {
  const auto& cfg = client->configData();
  // The strings match the fields set below: ep holds property|value pairs, a skill of 0 is an
  // empty slot (only 201 remains), blank research entries are dropped, and element 10003 gives
  // element 1 level 3 with the other three at 0.
  Json summary = {{"ep", "1|100,2|40,40|5000,26|300"},
                  {"skill", "0,201,0"},
                  {"research", "1|2,,"},
                  {"seniorskill", "0"},
                  {"element", "10003"}};
  game::CardStats card = game::computeCardStats(cfg, detail(summary));
  // The same player's own sheet from the same values, given directly.
  game::User own;
  own.ujob = 2;
  own.ulv = 50;
  own.userEquipProps = {{1, 100}, {2, 40}, {40, 5000}, {26, 300}};
  own.userSkill = {201};
  own.userManorSkill = {{1, 2}};
  own.elementLevel = {{1, 3}, {2, 0}, {3, 0}, {4, 0}};
  // The sheet is built from the fields above, so they must all be set before this call.
  game::buildStatSheet(own, cfg);
  // Properties 10 and 11 are not in this list because the card keeps them apart, as dmgMin and
  // dmgMax, compared below.
  for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27})
    EXPECT_EQ(card.values[p], game::statSheetValue(own, p)) << p;
  EXPECT_EQ(card.dmgMin, game::statSheetValue(own, 10));
  EXPECT_EQ(card.dmgMax, game::statSheetValue(own, 11));
  // Its MP counts the MP boost (property 40) as that player's own screen does.
  game::CardStats bare = game::computeCardStats(cfg, detail({{"ep", "1|100,2|40,26|300"}}));
  EXPECT_EQ(card.values[27], util::roundHalfUp(bare.values[27] * 1.5));
  // No summary: the bare job and level.
  game::CardStats none = game::computeCardStats(cfg, detail(Json::object()));
  game::User bareHero;
  bareHero.ujob = 2;
  bareHero.ulv = 50;
  game::buildStatSheet(bareHero, cfg);
  EXPECT_EQ(none.values[2], game::statSheetValue(bareHero, 2));
}

// The card applies the sheet's rules to someone else's values, so it must not write them into the
// user's own data. The values sent are large (900 and 9000) so that a leak would move the compared
// numbers.
TEST_F(ArenaTest, TheCardLeavesThePlayersOwnSheetAlone) {
  auto& u = client->user();
  game::buildStatSheet(u, client->configData());
  std::map<int, double> before;
  for (int p : {1, 2, 3, 4, 26, 27}) before[p] = game::statSheetValue(u, p);
  const auto equipBefore = u.userEquipProps;
  auto& card = client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10007LL, std::string());
  answer("getPvpDetail", Json::array({1,
                                      detail({{"ep", "1|900,40|9000"}, {"element", "20009"}}).info,
                                      {{"ep", "1|900,40|9000"}, {"element", "20009"}},
                                      Json::array()}));
  // Without this check a reply that was not taken would let the comparisons below pass with no
  // card computed.
  ASSERT_TRUE(card.loaded.has_value());
  // The sheet is built again on purpose: values the card had left among the inputs would show only
  // after a new build.
  game::buildStatSheet(u, client->configData());
  for (auto [p, v] : before) EXPECT_EQ(game::statSheetValue(u, p), v) << p;
  EXPECT_EQ(u.userEquipProps, equipBefore);
}

TEST_F(ArenaTest, TheCardShowsThePlayerAndOpensWornPiecesReadOnly) {
  auto& card = client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10007LL, std::string());
  EXPECT_EQ(params("getPvpDetail"), Json::array({10007}));
  // The single piece fills equip_1 and leaves equip_2 empty, giving both slot cases from one
  // reply.
  Json piece = {{"eid", 77}, {"ceid", 2010}, {"etype", 1},          {"euser", 1},
                {"lv", 1},   {"star", 2},    {"mainp", "10|5,11|9"}};
  // The summary is null here; the title and power still appear, since they come from the player's
  // record.
  answer("getPvpDetail", Json::array({1, detail({}).info, nullptr, Json::array({piece})}));
  EXPECT_EQ(text(card.ui.get(), "lbl_title"), "Lv.50 궁수");
  EXPECT_EQ(text(card.ui.get(), "lbl_power"), "전투력4321");
  EXPECT_EQ(card.worn.size(), 1u);
  EXPECT_FALSE(in(card, "img_chenghao")->isVisible()) << "no title worn";
  // The empty slot is clicked first, while no EquipDetail is open; after the worn piece the check
  // could not tell who opened it.
  click(in(card, "equip_2"));
  EXPECT_FALSE(dialogOpen("EquipDetail")) << "an empty slot does nothing";
  click(in(card, "equip_1"));
  ASSERT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_TRUE(client->dialogManager().module<game::EquipDetail>("EquipDetail").readOnly);
  // A refused reload redraws nothing.
  client->dialogManager().closeAllDialog();
  auto& again = client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10008LL, std::string());
  answer("getPvpDetail", Json::array({0, "플레이어를 찾을 수 없습니다."}));
  EXPECT_TRUE(shownMessage("플레이어를 찾을 수 없습니다."));
  // The card was asked for 10008 but still bears the name of 10007: showings share their nodes,
  // and a refusal leaves them as the last load drew them.
  EXPECT_EQ(text(again.ui.get(), "lbl_title"), "Lv.50 궁수");
}

// The last argument of showDialog says where the card was opened from and decides its buttons:
// from the chat both blocking and the friend request are offered, from the friend list neither.
TEST_F(ArenaTest, TheCardBlocksAChatSpeakerAndSendsFriendRequests) {
  game::ChatUI* chat = game::battleUI(*client).chatUI;
  ASSERT_NE(chat, nullptr) << "the battle tab's chat exists in the game";
  auto& card = client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10007LL, std::string("chat"));
  EXPECT_TRUE(in(card, "btn_ignore")->isVisible());
  EXPECT_TRUE(in(card, "btn_friend")->isVisible());
  // The uid is known from the opening, yet blocking waits for the loaded player; the same press
  // works once the reply is in.
  card.pressIgnore();
  EXPECT_FALSE(chat->panel().isIgnored(10007)) << "nothing before a player is loaded";
  answer("getPvpDetail", Json::array({1, detail({}).info, nullptr, Json::array()}));
  card.pressIgnore();
  EXPECT_TRUE(chat->panel().isIgnored(10007));
  EXPECT_TRUE(shownMessage("차단 성공! 해당 유저의 채팅을 차단하였습니다."));
  EXPECT_FALSE(in(card, "btn_ignore")->isVisible());
  // Opened again from the chat for the blocked player: no block button; from a friend: no request.
  client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10007LL, std::string("chat"));
  // Checked before any reply, so the button is settled at the showing, from the uid given and the
  // chat's list of ignored players.
  EXPECT_FALSE(in(card, "btn_ignore")->isVisible());
  client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10009LL, std::string("friend"));
  EXPECT_FALSE(in(card, "btn_friend")->isVisible());
  EXPECT_FALSE(in(card, "btn_ignore")->isVisible());
  client->dialogManager().showDialog<game::PvpDetail>("PvpDetail", 10009LL, std::string());
  // The request carries 10009, the uid this showing was opened for, although the last player
  // loaded was 10007. Unlike blocking, it needs no reply for that player first.
  card.pressFriend();
  EXPECT_EQ(params("reqFriend"), Json::array({10009}));
  answer("reqFriend", Json::array({1}));
  EXPECT_TRUE(shownMessage("친구 신청 성공!"));
  card.pressFriend();
  answer("reqFriend", Json::array({0, "이미 친구 신청을 보냈습니다."}));
  EXPECT_TRUE(shownMessage("이미 친구 신청을 보냈습니다."));
}

// A ranking row with level 40 and power 1234. Keys in extra are added, or replace the defaults of
// the same name.
Json row(long long uid, const char* name, Json extra = Json::object()) {
  Json r = {{"uid", uid}, {"uname", name}, {"ujob", 1}, {"sex", 1}, {"ulv", 40}, {"zhanli", 1234}};
  r.update(extra);
  return r;
}

TEST_F(ArenaTest, TheRankingsTabShowsEachCategorysLeader) {
  game().switchTo("RankingUI");
  frame();
  EXPECT_EQ(count("TopTop"), 2u) << "the first opening asks twice";
  // Seven lists, told apart by position alone. The sixth is empty and gets no row, so the
  // experience list, seventh here, stands in row 5; the bot with uid 5 is the leader in row 4.
  Json lists = Json::array({Json::array({row(10001, "강자")}), Json::array({row(10002, "전사")}),
                            Json::array({row(10003, "헌터")}), Json::array({row(10004, "법사")}),
                            Json::array({row(5, "아레나봇")}), Json::array(),
                            Json::array({row(10006, "경험", {{"exp", 99999}})})});
  answer("TopTop", Json::array({1, lists}));
  auto& tab = client->screens().get<game::RankingUI>("RankingUI");
  auto* list = in<ui::ListView>(tab.ui.get(), "list_rank");
  ASSERT_EQ(list->getItems().size(), 6u) << "a category without a list has no row";
  // The title is a rich text placed as the panel's last child, so it is read through richTextPlain
  // and not by a label's name.
  EXPECT_EQ(game::richTextPlain(*in(list->getItems()[0].get(), "pnl_title")->getChildren().back()),
            "최고 전투력:강자");
  EXPECT_EQ(text(list->getItems()[0].get(), "lbl_value"), "전투력：1234");
  // This category shows exp instead of the power. Its colon is the ASCII one, while the power line
  // uses the full-width one, and the comparison tells them apart.
  EXPECT_EQ(text(list->getItems()[5].get(), "lbl_value"), "경험치:99999");
  clearMessages();
  click(in(list->getItems()[4].get(), "img_head"));
  EXPECT_TRUE(shownMessage(game::kNpcTouched));
  // Row 5 belongs to the seventh category because of the gap before it. The button must therefore
  // go by the category and not by the row's position; TopUlv is also what the list numbered 7 asks
  // for below.
  click(in(list->getItems()[6 - 1].get(), "btn_more"));
  ASSERT_TRUE(dialogOpen("PvpRank"));
  EXPECT_EQ(count("TopUlv"), 1u);
}

// All showings share one PvpRank dialog, so each reply replaces the rows of the list before, and a
// reference from an earlier showing reads the newest ones.
TEST_F(ArenaTest, TopListsShowRanksMedalsAndSignatures) {
  auto& dm = client->dialogManager();
  // The arena list, by its word or its number: the rank is the row's index.
  for (Json which : {Json("pvp"), Json(5)}) {
    auto& rank = dm.showDialog<game::PvpRank>("PvpRank", which);
    EXPECT_EQ(text(rank.ui.get(), "lbl_title"), "아레나 순위");
    EXPECT_EQ(text(rank.ui.get(), "lbl_subtitle"), "아레나 TOP20");
    // The first row has a signature and the second has none, which brings up the stock sentence.
    // Rank and medal follow the index sent, so the second row reads 5 and not 2.
    Json rows = Json::array({row(3, "봇", {{"index", 1}, {"sig", "안녕"}}),
                             row(10002, "사람", {{"index", 5}, {"cname", "길드"}})});
    answer("getPvprank", Json::array({1, rows}));
    auto* list = in<ui::ListView>(rank, "list_rank");
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(text(list->getItems()[0].get(), "lbl_text"), "봇[NPC]\n 순위:1 전투력:1234\n안녕");
    EXPECT_EQ(text(list->getItems()[1].get(), "lbl_text"),
              "사람[길드]\n 순위:5 전투력:1234\n아무런 메시지도 남아있지 않습니다.");
    EXPECT_TRUE(in(list->getItems()[0].get(), "img_medal")->isVisible());
    EXPECT_FALSE(in(list->getItems()[1].get(), "img_medal")->isVisible()) << "index 5 has no medal";
    EXPECT_FALSE(in(list->getItems()[0].get(), "btn_pk")->isVisible());
    EXPECT_FALSE(in(rank, "lbl_own")->isVisible());
  }
  // One request for each showing, so the word and the number lead to the same list.
  EXPECT_EQ(count("getPvprank"), 2u);
  // The power list shows the player's own place; the experience list, which carries it too, does not.
  auto& power = dm.showDialog<game::PvpRank>("PvpRank", Json(1));
  // These rows carry no index, so the rank is the position counted from 1: the third row reads 3
  // and gets a medal. The 4 after the rows is the player's own place.
  answer("TopZhanLi",
         Json::array({1, Json::array({row(10001, "하나"), row(10002, "둘"), row(10003, "셋")}), 4}));
  EXPECT_TRUE(in(power, "lbl_own")->isVisible());
  EXPECT_EQ(text(power.ui.get(), "lbl_own"), "나의 순위: 4");
  auto* list = in<ui::ListView>(power, "list_rank");
  EXPECT_EQ(text(list->getItems()[2].get(), "lbl_text"),
            "셋\n 순위:3 전투력:1234\n아무런 메시지도 남아있지 않습니다.");
  EXPECT_TRUE(in(list->getItems()[2].get(), "img_medal")->isVisible()) << "the position is the rank";
  auto& exp = dm.showDialog<game::PvpRank>("PvpRank", Json(7));
  answer("TopUlv", Json::array({1, Json::array({row(10001, "하나", {{"exp", 500}})}), 4}));
  // The reply holds an own place of 4 just like the power list's; the label stays hidden because
  // of the category, not for want of a value.
  EXPECT_FALSE(in(exp, "lbl_own")->isVisible());
  EXPECT_EQ(text(in<ui::ListView>(exp, "list_rank")->getItems()[0].get(), "lbl_text"),
            "하나\n 순위:1 경험치500\n아무런 메시지도 남아있지 않습니다.");
  // A guild row: the guild, its id and level, its master.
  dm.showDialog<game::PvpRank>("PvpRank", Json(6));
  answer("TopClub",
         Json::array({1, Json::array({row(10001, "길마", {{"cname", "용맹"}, {"cid", 9}, {"clv", 3}})})}));
  // Read through exp, the reference from the experience list, which by now shows the guild rows.
  EXPECT_EQ(text(in<ui::ListView>(exp, "list_rank")->getItems()[0].get(), "lbl_text"),
            "용맹  [ID:9]\n 순위:1 레벨:3\n길드장: 길마\n");
  // A refusal keeps the rows.
  dm.showDialog<game::PvpRank>("PvpRank", Json(6));
  answer("TopClub", Json::array({0, "잠시 후 다시 시도하세요"}));
  EXPECT_TRUE(shownMessage("잠시 후 다시 시도하세요"));
  // The one row is the guild from the earlier reply: neither opening the list again nor the
  // refusal empties it.
  EXPECT_EQ(in<ui::ListView>(exp, "list_rank")->getItems().size(), 1u);
}

}  // namespace
}  // namespace arenatest
