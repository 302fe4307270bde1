// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo warrior's bag and equipment, the demo
// hunter's partners, and the partner of the worked example. The server holds
// the stage battles off (the battle loop rests), so no drop, experience or
// level comes between the steps and the counts and figures the scripts
// expect are the bag's and the server's own. Each run ends with exit code 0
// only when every `expect` of its script held; the floating messages it
// showed and the commands the server carried out are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_bag --gtest_filter='BagScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "tests/devserver/helpers.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/hero/hero_screens.h"
#include "game/shell/game_ui.h"
#include "util/clock.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class BagScripts : public scripttest::DemoMultiScripts {
 protected:
  BagScripts() : DemoMultiScripts("bag", "bag-scripts") {}
};

TEST_F(BagScripts, TheWarriorsBagAndEquipment) {
  // The timed list is fetched again when a grant of a timed item marked it; nothing grants one
  // on this tour, so the run marks it as such a grant would.
  Outcome r = run("bag_tour.txt", [](game::Client& c) { c.inventory().setTimeNeedRefresh(); });
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The entry filled the bag and the equipment tables from the server (the client sends "getBag"
  // before "getEquip", ShellTest.EntryStepsInOrderAndTheSecondWaveWaitsForTheEquipmentReply; over two
  // connections the server may carry them out in either order).
  EXPECT_NE(r.log.find("devserver: getBag uid"), std::string::npos);
  EXPECT_NE(r.log.find("devserver: getEquip uid"), std::string::npos);
  // Wearing went through the server, and the stat changes floated up.
  EXPECT_GE(countIn(r.log, "devserver: setEquip uid"), 3u);
  EXPECT_TRUE(shown(r, "힘 +20"));
  EXPECT_TRUE(shown(r, "잠금 장비는 조작할 수 없습니다."));
  EXPECT_TRUE(shown(r, "장비가 잠겼습니다."));
  EXPECT_TRUE(shown(r, "장비 잠금이 해제되었습니다."));
  EXPECT_TRUE(shown(r, "금화 획득"));
  EXPECT_TRUE(shown(r, "아이템 판매"));
  for (const char* func : {"lockEquip", "sellEquip", "sellEquipByStar", "buyBag", "getBagBuff"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + func + " uid"), std::string::npos) << func;
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(BagScripts, TheHuntersPartners) {
  Outcome r = run("partners.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_NE(r.log.find("devserver: getPartner uid"), std::string::npos);
  // Wearing on the partner and taking it off went through the server, the counts followed.
  EXPECT_GE(countIn(r.log, "devserver: setPartnerEquip uid"), 2u);
}

}  // namespace

namespace {

// A level-10 hero whose mage partner (103, the roster's numbers) has the worked example's
// training, worn pieces and mastery.
void makeExampleAccount(devserver::DevServer& server, const char* mastery) {
  int port = server.httpPort();
  dstest::Session s = dstest::heroSession(port, "partner-ten", "예시");
  devserver::State& state = server.state();
  state.updatePlayer(s.uid, [](Json& r) { r["ulv"] = 10; });
  Json partners = {{"fighting", 103},
                   {"list", Json::array({{{"partnerid", 103},
                                          {"name", "엘라"},
                                          {"mainp", 3},
                                          {"picindex", "3"},
                                          {"partnerbase", "1|20,2|30,3|40,4|25"},
                                          {"upep", "1|1,2|1,3|2,4|1"},
                                          {"oldep", "1|4,2|6,3|8,4|5"},
                                          {"oldzhuanjing", mastery},
                                          {"newzhuanjing", ""},
                                          {"skill", "301,302"}}})}};
  state.setData(s.uid, "partners", partners.dump());
  Json bag = Json::parse(*state.data(s.uid, "bag"));
  long long eid = bag["nextEid"].get<long long>();
  auto worn = [&](int ceid, int etype, Json props) {
    Json e = {{"eid", eid++}, {"ceid", ceid}, {"etype", etype}, {"euser", 103}, {"ejob", 0}, {"lv", 1},
              {"star", 0},    {"uplv", 0},    {"sock", 0},      {"gemstr", ""}, {"lock", 0}, {"advp", 0}};
    for (auto it = props.begin(); it != props.end(); ++it) e[it.key()] = it.value();
    bag["equips"].push_back(e);
  };
  // Together: 1|6, 3|12, 4|8, 5|40, 10|20, 11|40, 13|500, 14|500, 39|200, 43|500, 46|10.
  worn(1013, 1,
       {{"ejob", 3},
        {"p1", 10},
        {"p1value", 20},
        {"p2", 11},
        {"p2value", 40},
        {"pstr", "3|12,13|500,14|500,43|500"}});
  worn(1050, 5, {{"p1", 5}, {"p1value", 40}, {"p2", 0}, {"p2value", 0}, {"pstr", "1|6,4|8,39|200,46|10"}});
  bag["nextEid"] = eid;
  state.setData(s.uid, "bag", bag.dump());
}

TEST_F(BagScripts, ThePartnerOfTheWorkedExample) {
  makeExampleAccount(*server, "0.3,0.4,0.2,0.4,0.1");
  // What a later level opens with the bottom bar's partner button, the run does on entering.
  Outcome r = run("partner_example.txt", [](game::Client& c) { c.shellService().switchTo("partnerUI"); });
  ASSERT_EQ(r.rc, 0) << tail(r);
}

TEST_F(BagScripts, ThePartnerOfTheWorkedExampleWithoutMastery) {
  makeExampleAccount(*server, "");
  Outcome r =
      run("partner_example_no_mastery.txt", [](game::Client& c) { c.shellService().switchTo("partnerUI"); });
  ASSERT_EQ(r.rc, 0) << tail(r);
}

}  // namespace

namespace {

TEST_F(BagScripts, EveryItemKindOfTheSmithsBag) {
  Outcome r = run("smith_items.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // Ten chests opened in one press: ten gems announced, ten chests taken (the cell shows x2).
  size_t gems = 0;
  for (const auto& m : r.messages) gems += m.find("1개 획득") != std::string::npos;
  EXPECT_GE(gems, 1u);
  EXPECT_EQ(countIn(r.log, "devserver: openGem uid"), 1u);
  EXPECT_TRUE(shown(r, "아이템：Lv"));
  EXPECT_TRUE(shown(r, "사용 성공"));
  EXPECT_TRUE(shown(r, "500*승급훈장 경험치 획득"));
  EXPECT_TRUE(shown(r, "획득: 4레벨 힘의 보석*20"));
  EXPECT_TRUE(shown(r, "분해성공"));
  EXPECT_TRUE(shown(r, "승급 성공！") || shown(r, "승급 실패，행운 포인트 증가！"));
  for (const char* func : {"useItem", "useItems", "upGemnew1", "downGem", "upGemnew", "upgradeSkill", "useBuff",
                           "useActItem", "getUserBuff"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + func + " uid"), std::string::npos) << func;
  // The buff marked the timed list: its next opening fetched it again.
  EXPECT_GE(countIn(r.log, "devserver: getBagBuff uid"), 1u);
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(BagScripts, TheOperationsOnOnePiece) {
  Outcome r = run("smith_ops.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // Two enhancements reached +25; the third press was refused here.
  EXPECT_EQ(countIn(r.log, "devserver: upEquip uid"), 2u);
  EXPECT_TRUE(shown(r, "이미 강화 레벨이 한계치입니다."));
  EXPECT_TRUE(shown(r, "인챈트성공！"));
  EXPECT_TRUE(shown(r, "금화-300000"));
  EXPECT_TRUE(shown(r, "인챈트 가루-12"));
  EXPECT_EQ(countIn(r.log, "devserver: enchantEquip uid"), 2u);
  EXPECT_EQ(countIn(r.log, "devserver: resetEquip uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: resetEquip2 uid"), 2u);
  EXPECT_TRUE(shown(r, "저장 성공"));
  EXPECT_EQ(countIn(r.log, "devserver: setEquipMeltByType uid"), 2u);
  EXPECT_EQ(countIn(r.log, "devserver: saveEquipMelt uid"), 1u);
  for (const char* func : {"getEquipMeltInfo", "openSock", "onGem", "offGem"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + func + " uid"), std::string::npos) << func;
  // The socket beyond the next one only said which to open first.
  EXPECT_EQ(countIn(r.log, "devserver: openSock uid"), 1u);
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(BagScripts, TheSkillSetsCardAndSheet) {
  Outcome r = run("smith_skills.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_NE(r.log.find("devserver: getUserAllSkill uid"), std::string::npos);
  for (const char* func : {"setSkill", "setPvpSkill", "setCvcSkill", "setBossSkill"})
    EXPECT_EQ(countIn(r.log, std::string("devserver: ") + func + " uid"), 1u) << func;
  EXPECT_NE(r.log.find("devserver: getUserSig uid"), std::string::npos);
  EXPECT_NE(r.log.find("devserver: viewGuide uid"), std::string::npos);  // the rune button's hint was seen
  EXPECT_NE(r.log.find("devserver: getAct61Info uid"), std::string::npos);  // the card's VIP button opens the VIP page
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

// The names of the visible widgets of a dump the script wrote.
void visibleNames(const Json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  if (auto n = node.find("name"); n != node.end() && n->is_string()) out.insert(n->get<std::string>());
  if (auto c = node.find("children"); c != node.end() && c->is_array())
    for (const auto& k : *c) visibleNames(k, out);
}

// Real stage battles against the server drop pieces into the bag: the first kept one raises the
// bottom bar's better-piece mark and, as the 100th unworn piece, its bag-full mark.
TEST_F(BagScripts, BattleDropsRaiseTheMarksAndFillTheBag) {
  server->clearFaults();
  dstest::Session s = dstest::heroSession(server->httpPort(), "drop-full", "드롭");
  devserver::State& state = server->state();
  state.updatePlayer(s.uid, [](Json& r) {
    r["bag"] = 100;
    r["ulv"] = 10;
  });
  Json bag = Json::parse(*state.data(s.uid, "bag"));
  long long eid = bag["nextEid"].get<long long>();
  // The hero's whole starting set goes into the bag, so any kept piece is better than its empty
  // slot; a level of 10 wins the first stage's battles without it.
  for (auto& e : bag["equips"]) e["euser"] = 0;
  auto unworn = [&] {
    size_t n = 0;
    for (const auto& e : bag["equips"]) n += e["euser"] == 0;
    return n;
  };
  while (unworn() < 99)
    bag["equips"].push_back({{"eid", eid++},
                             {"ceid", 1050},
                             {"etype", 5},
                             {"euser", 0},
                             {"ejob", 0},
                             {"lv", 1},
                             {"star", 0},
                             {"uplv", 0},
                             {"sock", 0},
                             {"gemstr", ""},
                             {"lock", 0},
                             {"advp", 0},
                             {"p1", 5},
                             {"p1value", 1},
                             {"p2", 0},
                             {"p2value", 0},
                             {"pstr", ""}});
  ASSERT_EQ(unworn(), 99u) << "the new hero already owns more than 99 pieces";
  bag["nextEid"] = eid;
  state.setData(s.uid, "bag", bag.dump());

  Outcome r = run("battle_drops.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_GE(countIn(r.log, "devserver: pve uid"), 1u);
  // The battle's journal names the kept piece.
  EXPECT_NE(r.log.find("획득："), std::string::npos);
  std::ifstream in(r.shots / "battle-drops.json");
  ASSERT_TRUE(in) << "the script wrote no dump";
  std::set<std::string> names;
  visibleNames(Json::parse(in), names);
  EXPECT_TRUE(names.count("img_new_equip")) << "no better-piece mark on the bottom bar";
  EXPECT_TRUE(names.count("img_max_bag")) << "no bag-full mark on the bottom bar";
}

}  // namespace

namespace {

TEST_F(BagScripts, TheSmithsFurnace) {
  Outcome r = run("forge_tour.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // Opened three times: the first fetches, the second (within 60 s) keeps the state, the third
  // (after forging) fetches again.
  EXPECT_EQ(countIn(r.log, "devserver: getForgeInfonew uid"), 2u);
  EXPECT_TRUE(shown(r, "성공! 획득: 190 분해도"));
  EXPECT_TRUE(shown(r, "획득: 강화석*6"));
  EXPECT_TRUE(shown(r, "젬 -50"));  // the third mythic craft of the day
  EXPECT_TRUE(shown(r, "젬 -20"));  // the paid refresh
  EXPECT_TRUE(shown(r, "어떤 장비를 계승할 지 선택해주세요."));
  EXPECT_TRUE(shown(r, "흡수할 신화 장비를 선택해주세요."));
  EXPECT_TRUE(shown(r, "세트제조 성공"));
  EXPECT_TRUE(shown(r, "획득 장비 : "));  // the ethers of the candidate's 575 experience
  for (const char* func : {"delEquipnew", "dazaoForgeEquip2", "resetForgenew", "resetForgenew2", "transAdvp",
                           "setEquipSuit", "upAdvp", "getMyClub"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + func + " uid"), std::string::npos) << func;
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

// The manor's smithy at level 10 makes every forge-point and fame price 30 % cheaper; the server takes
// the prices the screens name, and after each craft the client shows the server's figures.
TEST_F(BagScripts, TheSmithysDiscount) {
  devserver::State& state = server->state();
  auto account = state.findAccount("local", "demo-forge");
  ASSERT_TRUE(account);
  long long uid = state.playersOf(*account).at(0);
  state.setData(uid, "manor", Json{{"build1", 10}, {"build2", 10}}.dump());
  Json guide = Json::object();
  for (const char* k : {"build", "build1", "build2", "build3", "build4", "build5", "melt", "suit", "delequipnew",
                        "skill", "partner", "powerEle", "enchant", "senior", "item", "skillupgradeBag"})
    guide[k] = 1;
  state.setData(uid, "guide", guide.dump());

  Outcome r = run("forge_smithy.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: dazaoForgeEquip2 uid"), 2u);
  EXPECT_EQ(countIn(r.log, "devserver: dazaoAdvEquip uid"), 2u);
  // The server's record is what the screens showed last: 100000 - 2100 - 3 × 14000 forge points
  // and 30000 - 2 × 1400 fame.
  Json p = state.player(uid).value();
  EXPECT_EQ(util::toInt(util::field(p, "forgepoint")), 55900);
  Json bag = util::parseOrDiscarded(state.data(uid, "bag").value_or("{}"));
  EXPECT_EQ(util::toInt(util::field(util::field(bag, "items"), "8")), 27200);
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

namespace {

// One player's stay chooses the items tab; the next entry, as another account, opens the bag on the
// equipment tab with the default filter. On the way the demo data reads as the game would have it.
TEST_F(BagScripts, ANewEntryStartsOnTheEquipmentTab) {
  Outcome r = run("two_accounts.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: logout uid"), 1u);
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

}  // namespace scripted_runs_test
