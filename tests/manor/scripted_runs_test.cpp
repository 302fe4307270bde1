// Scripted runs of the manor, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi) at
// hero level 40, with a main castle at level 6 and building materials in the
// bag; the manor's hints are unseen. The server holds the stage battles off (the loop
// rests). Each run ends with exit code 0 only when every `expect` of its
// script held; the floating messages it showed, the commands the server
// carried out and the server's state afterwards are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_manor --gtest_filter='ManorScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

// The text of the first widget named `name` in a tree dump the script wrote, with what is under it.
std::string dumpedText(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  if (!in) return "(no dump " + file.string() + ")";
  const Json tree = Json::parse(in, nullptr, false);
  std::string out;
  bool found = false;
  std::function<void(const Json&, bool)> walk = [&](const Json& n, bool under) {
    if (!n.is_object()) return;
    const bool here = !found && n.value("name", "") == name;
    if (here) found = true;
    if ((under || here) && n.contains("text") && n["text"].is_string()) out += n["text"].get<std::string>() + "\n";
    if (n.contains("children"))
      for (const Json& c : n["children"]) walk(c, under || here);
  };
  walk(tree, false);
  return found ? out : "(no widget " + name + ")";
}

class ManorScripts : public scripttest::DemoMultiScripts {
 protected:
  ManorScripts() : DemoMultiScripts("manor", "manor-scripts") {}
};

TEST_F(ManorScripts, UpgradeSpeedUpResearchAndDispatch) {
  state().updatePlayer(mage, [](Json& r) {
    r["ulv"] = 40;
    r["ucoin"] = 200000;
    r["ug"] = 500;
  });
  setData("manor", Json{{"build1", 6}, {"build2", 1}, {"build4", 1}, {"build5", 1}});
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["81"] = 100;
  bag["items"]["82"] = 100;
  setData("bag", bag);

  Outcome r = run("manor.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The materials of smithy level 2 (cfg_build), the speed-up of its four minutes, the research's gold.
  EXPECT_TRUE(shown(r, "-목재*40"));
  EXPECT_TRUE(shown(r, "-석재*32"));
  EXPECT_TRUE(shown(r, "-젬*10"));
  EXPECT_TRUE(shown(r, "-대량의 금화*50000"));
  // The research sheet's next level reads as Korean with a bonus above 0 % (cfg_research).
  const std::string sheet = dumpedText(r.shots / "research-sheet.json", "pnl_train");
  EXPECT_NE(sheet.find("다음 레벨：\n방어력 증가 1%\n"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("(를)"), std::string::npos) << sheet;
  for (const char* command : {"getMyBuildInfo", "upBuildOther", "quickBuilding", "upBuildSkill", "setPartnerBuild"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;

  // The server's side: charged once each, the smithy built, the research and the mining under way.
  Json p = state().player(mage).value();
  EXPECT_EQ(p["ug"], 490);
  EXPECT_EQ(p["ucoin"], 150000);
  Json b = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(b["items"]["81"], 60);
  EXPECT_EQ(b["items"]["82"], 68);
  Json m = util::parseOrDiscarded(state().data(mage, "manor").value_or("{}"));
  EXPECT_EQ(m["build2"], 2);
  EXPECT_EQ(m["building"], 0);
  EXPECT_EQ(m["build4id"], 1);
  EXPECT_EQ(m["build5type"], 1);
  EXPECT_EQ(m["partner"], 101);
  // The manor's and the castle's hints, seen once each; the castle's upgrade hint is still to come.
  Json g = util::parseOrDiscarded(state().data(mage, "guide").value_or("{}"));
  EXPECT_EQ(g["build1"], 1);
  EXPECT_EQ(g["build2"], 1);
  EXPECT_EQ(g["build3"], 0);
  EXPECT_EQ(countIn(r.log, "devserver: viewGuide uid"), 2u);
}

TEST_F(ManorScripts, TheSmithysSetButtonCarriesTheSetHint) {
  auto account = state().findAccount("local", "demo-forge");
  ASSERT_TRUE(account);
  const long long forger = state().playersOf(*account).at(0);
  state().setData(forger, "manor", Json{{"build1", 6}, {"build2", 1}}.dump());

  Outcome r = run("smithy_suit.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The set hint was seen from the smithy, once; the set crafting opened after it.
  Json g = util::parseOrDiscarded(state().data(forger, "guide").value_or("{}"));
  EXPECT_EQ(g["suit"], 1);
  EXPECT_EQ(g["build1"], 1);
  EXPECT_EQ(countIn(r.log, "devserver: viewGuide uid"), 2u);
}

TEST_F(ManorScripts, TheMarketUpgradedFromItsOwnDialog) {
  state().updatePlayer(mage, [](Json& r) {
    r["ulv"] = 40;
    r["ucoin"] = 200000;
    r["ug"] = 500;
  });
  setData("manor", Json{{"build1", 6}, {"build2", 1}, {"build3", 2}});
  setData("guide", Json{{"build1", 1}, {"build2", 1}, {"build3", 1}});
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["81"] = 100;
  bag["items"]["82"] = 100;
  setData("bag", bag);

  Outcome r = run("market.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // Market level 3's materials (cfg_build) and the speed-up of its last five minutes.
  EXPECT_TRUE(shown(r, "-목재*90"));
  EXPECT_TRUE(shown(r, "-석재*72"));
  EXPECT_TRUE(shown(r, "-젬*10"));
  EXPECT_EQ(countIn(r.log, "devserver: upBuildOther uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: quickBuilding uid"), 1u);
  const std::string sheet = dumpedText(r.shots / "market-sheet.json", "pnl_info");
  for (const char* t : {"상품 판매 가격 4% 하락\n다음 레벨\n상품 판매 가격 6% 하락", "승급 소비：목재*90  석재*72  "})
    EXPECT_NE(sheet.find(t), std::string::npos) << t << "\n" << sheet;
  EXPECT_EQ(sheet.find("분해도"), std::string::npos) << "the market's sheet, not the smithy's:\n" << sheet;

  // The server's record: the market built and sped up, the smithy untouched, charged once each as shown.
  Json p = state().player(mage).value();
  EXPECT_EQ(p["ug"], 490);
  Json b = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(b["items"]["81"], 10);
  EXPECT_EQ(b["items"]["82"], 28);
  Json m = util::parseOrDiscarded(state().data(mage, "manor").value_or("{}"));
  EXPECT_EQ(m["build3"], 3);
  EXPECT_EQ(m["build2"], 1);
  EXPECT_EQ(m["building"], 0);
}

}  // namespace

}  // namespace scripted_runs_test
