// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the competitions of the demo mage (the third character
// of demo-multi, level 82). The server holds the stage battles off (the loop
// rests), so the only fights are the ones the screens queue. Some runs start
// from a server state set before the program starts (floors beaten on earlier
// days, a wait running, honour in the bag). Each run ends with exit code 0
// only when every `expect` of its script held; the floating messages it
// showed and the commands the server carried out are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_arena --gtest_filter='ArenaScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/timers.h"
#include "game/kit/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "util/clock.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ArenaScripts : public scripttest::DemoMultiScripts {
 protected:
  ArenaScripts() : DemoMultiScripts("arena", "arena-scripts") {}
};

TEST_F(ArenaScripts, TheArenaChallengeSkipAndPurchase) {
  Outcome r = run("arena.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: pvp uid"), 1u);
  // The arena list is loaded at the tab's creation and again after the fight.
  EXPECT_GE(countIn(r.log, "devserver: getpvp uid"), 2u);
  EXPECT_NE(r.log.find("devserver: cleanMyPktime uid"), std::string::npos);
  EXPECT_NE(r.log.find("devserver: buyPvp uid"), std::string::npos);
}

TEST_F(ArenaScripts, TheTowerWaitSkipSweepAndFight) {
  setData("tower", Json{{"1", 5}});
  Outcome r = run("tower.txt", [this](game::Client&) {
    // A lost fight a moment ago: the wait runs when the tab opens.
    setData("towerday", Json{{"waitUntil", static_cast<long long>(clock.now()) + 300}});
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "젬 -20"));
  EXPECT_TRUE(shown(r, "제왕 도전권 대기 시간 갱신 성공"));
  EXPECT_NE(r.log.find("devserver: cleanMyPvttime uid"), std::string::npos);
  EXPECT_NE(r.log.find("devserver: pvtQuickAll uid"), std::string::npos);
  EXPECT_EQ(countIn(r.log, "devserver: pvt uid"), 1u);
  // The sweep did the five floors; the fight, if won, the sixth.
  Json day = util::parseOrDiscarded(state().data(mage, "towerday").value_or("{}"));
  EXPECT_GE(day["tids"].size(), 5u);
}

TEST_F(ArenaScripts, TheFirstFloorIsNotAllDone) {
  Outcome r = run("tower_fresh.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_FALSE(shown(r, "이미 모든 Boss에 도전하셨습니다"));
  EXPECT_NE(r.log.find("devserver: pvtQuickAll uid"), std::string::npos);
}

TEST_F(ArenaScripts, TheRankingsAndAnotherPlayersCard) {
  // The script taps the experience list's front-most row, which must lie inside the list's view:
  // the demo smith's hero leaves the lists (as a character without a hero), so the rows are the
  // ones the script was written for.
  if (auto uid = state().playerByName("데모장인")) state().updatePlayer(*uid, [](Json& r) { r["ujob"] = 0; });
  Outcome r = run("rankings.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "NPC는 여기있어요. 저를 터치하지 말아주세요 !"));
  for (const char* command : {"getPvprank", "TopTop", "TopUlv", "getPvpDetail"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
}

TEST_F(ArenaScripts, TheArenaSkillSet) {
  setData("skillsets", Json{{"skill", "301,302,303,304"}, {"pvpskill", "302,301"}});
  Outcome r = run("skill_pvp.txt", [](game::Client& c) {
    // The test's entry to a dialog no screen opens, once the entry's own dialogs are closed.
    c.scheduler().performWithDelayGlobal([&c] { c.dialogManager().showDialog("SkillPvp"); }, 6.0);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The move-up and the default; the move-up over the battle set sends nothing.
  EXPECT_EQ(countIn(r.log, "devserver: setPvpSkill uid"), 2u);
  EXPECT_TRUE(shown(r, "설정 성공!"));
  Json sets = util::parseOrDiscarded(state().data(mage, "skillsets").value_or("{}"));
  EXPECT_EQ(sets["pvpskill"], Json::array());
  EXPECT_EQ(sets["skill"], Json::array({301, 302, 303, 304}));
}

TEST_F(ArenaScripts, TheAbyssPaidAttempts) {
  Outcome r = run("abyss.txt", [this](game::Client&) {
    // The day's three free attempts are used.
    Json record = state().player(mage).value_or(Json::object());
    setData("abyss", Json{{"day", record["day"]}, {"num", 3}, {"addlevel", 0}, {"level", 1}, {"failure", 0}});
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "젬 -30"));
  EXPECT_TRUE(shown(r, "젬 부족!"));
  EXPECT_EQ(countIn(r.log, "devserver: pva uid"), 1u);
  EXPECT_NE(r.log.find("devserver: getPvaRank uid"), std::string::npos);
  EXPECT_EQ(state().player(mage).value()["ug"], 70) << "the server charged the paid attempt";
}

TEST_F(ArenaScripts, TheHonourShop) {
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["7"] = 5000;  // enough for any six offers (at most 400 each) and two refreshes
  setData("bag", bag);
  Outcome r = run("honor.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: buyHonorShop uid"), 6u);
  // The opening's fetch and the one after the sixth purchase.
  EXPECT_EQ(countIn(r.log, "devserver: getHonorShop uid"), 2u);
  EXPECT_EQ(countIn(r.log, "devserver: resetHonorShop uid"), 2u);
  Json shop = util::parseOrDiscarded(state().data(mage, "honorshop").value_or("{}"));
  EXPECT_EQ(shop["reset"], 2);
}

// The names of every widget a dump shows (a dump holds only what is visible).
void shownNames(const Json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  if (auto n = node.find("name"); n != node.end() && n->is_string()) out.insert(n->get<std::string>());
  if (auto c = node.find("children"); c != node.end() && c->is_array())
    for (const auto& k : *c) shownNames(k, out);
}

size_t offersShown(const fs::path& dump) {
  std::ifstream in(dump);
  EXPECT_TRUE(in) << "the script wrote no dump " << dump;
  if (!in) return 0;
  std::set<std::string> names;
  shownNames(Json::parse(in), names);
  size_t n = 0;
  for (int i = 1; i <= 6; ++i) n += names.count("pnl_buy_" + std::to_string(i));
  return n;
}

TEST_F(ArenaScripts, TheHonourShopFromItsItemDetail) {
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["7"] = 5000;
  setData("bag", bag);
  setData("honorshop", Json{{"goods", "1200001,4100002,4200003,400004,1100005,4300006"}, {"buys", ""}, {"reset", 0}});
  Outcome r = run("honor_detail.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: buyHonorShop uid"), 6u);
  // The opening's fetch and the one after the sixth purchase, which came from the item detail.
  EXPECT_EQ(countIn(r.log, "devserver: getHonorShop uid"), 2u);
  EXPECT_TRUE(shown(r, "*1 획득"));
  EXPECT_EQ(offersShown(r.shots / "honor-shop-new-stock.json"), 6u);
  // The server took what the label counted down: 5000 - 1130 honour, one of each item credited.
  Json b = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(b["items"]["7"], 3870);
  for (const char* item : {"12", "41", "42", "4", "11", "43"}) EXPECT_GE(util::toInt(b["items"][item]), 1) << item;
  Json shop = util::parseOrDiscarded(state().data(mage, "honorshop").value_or("{}"));
  EXPECT_EQ(util::toText(shop["buys"]), "");  // a new stock, nothing of it bought
}

TEST_F(ArenaScripts, TheHonourShopWithoutAStock) {
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["7"] = 5000;
  setData("bag", bag);
  server->setFault("getHonorShop", devserver::FaultSpec{devserver::Fault::Refusal, 0, "상점 점검 중"});
  Outcome r = run("honor_unstocked.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(offersShown(r.shots / "honor-shop-unstocked.json"), 0u);
  EXPECT_EQ(countIn(r.log, "devserver: buyHonorShop uid"), 0u);
}

TEST_F(ArenaScripts, TheFightLogOfADuel) {
  auto account = state().findAccount("local", "demo-multi");
  const long long knight = state().playersOf(*account)[0];
  Outcome r = run("fightlog.txt", [knight](game::Client& c) {
    // The friend list is still to come: the duel is queued as it would queue it.
    game::battleUI(c).addPkFriend(Json{{"uid", knight}, {"uname", "데모기사"}});
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: pvpFriend uid"), 1u);
  EXPECT_TRUE(shown(r, "발송 성공"));
  EXPECT_TRUE(shown(r, "우편 발송 완료"));
  EXPECT_EQ(countIn(r.log, "devserver: mailToFriendBattleLog uid"), 1u);
}

// The frame of a worn slot in a dumped widget tree, found under the card.
const Json* slotFrame(const Json& node, const std::string& name) {
  if (!node.is_object()) return nullptr;
  if (node.value("name", "") == name) return &node;
  auto kids = node.find("children");
  if (kids == node.end() || !kids->is_array()) return nullptr;
  for (const Json& c : *kids)
    if (const Json* f = slotFrame(c, name)) return f;
  return nullptr;
}

bool hasChild(const Json& node, const std::string& name) {
  auto kids = node.find("children");
  if (kids == node.end() || !kids->is_array()) return false;
  for (const Json& c : *kids)
    if (c.is_object() && c.value("name", "") == name) return true;
  return false;
}

TEST_F(ArenaScripts, AnotherPlayersWornPiecesShowTheirGlow) {
  if (auto uid = state().playerByName("데모장인")) state().updatePlayer(*uid, [](Json& r) { r["ujob"] = 0; });
  const long long knight = heroes[0];
  Json bag = util::parseOrDiscarded(state().data(knight, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bool weapon = false;
  for (auto& e : bag["equips"])
    if (util::toInt(e["euser"]) == 1 && util::toInt(e["etype"]) == 1) {
      e["advp"] = 500;  // mythic, not dual
      weapon = true;
    }
  ASSERT_TRUE(weapon) << "the knight wears no weapon";
  state().setData(knight, "bag", bag.dump());

  Outcome r = run("card_icons.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  std::ifstream in(r.shots / "card.json");
  Json tree = util::parseOrDiscarded(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(tree.is_object());
  const Json* weaponFrame = slotFrame(tree, "equip_1");
  ASSERT_NE(weaponFrame, nullptr);
  // The mythic glow, the level mark and the picture: what every other icon of the client shows.
  EXPECT_TRUE(hasChild(*weaponFrame, "glow")) << weaponFrame->dump();
  EXPECT_FALSE(hasChild(*weaponFrame, "glow2"));
  EXPECT_TRUE(hasChild(*weaponFrame, "lv"));  // "Lv10" as the script expects
  EXPECT_TRUE(hasChild(*weaponFrame, "item"));
  // A plain worn piece has no glow.
  const Json* other = slotFrame(tree, "equip_2");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(hasChild(*other, "glow")) << other->dump();
}

}  // namespace

}  // namespace scripted_runs_test
