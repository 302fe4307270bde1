// Scripted runs of the partner growth, name and title dialogs, headless and
// fast, against a local server on the same game clock whose draws are seeded:
// a level-30 hunter at VIP 8 whose mage partner (103) trains, masters its
// values, refreshes its skills and takes a new name; the hero's rename with
// its wait, the signature and the titles, opened from a test entry (the
// player card that opens them in the game is not on this branch yet). Each
// run ends with exit code 0 only when every `expect` of its script held.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_hero --gtest_filter='GrowthScripts.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "tests/devserver/helpers.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/conventions.h"
#include "game/data/partner_growth.h"
#include "game/data/partner_record.h"
#include "game/kit/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "util/clock.h"

namespace growth_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class GrowthScripts : public scripttest::DemoMultiScripts {
 protected:
  GrowthScripts() : DemoMultiScripts("hero", "growth-scripts") {
    // As the program's own server, but without its demo accounts: the seeded
    // draws depend on the player's uid, and the expectations of the scripts
    // were drawn for uid 10006 (makeAccount puts the run's player there
    // whatever demo accounts the server may gain).
    so.demoAccounts = false;
    so.growthSeed = 110;  // the same draws on every run
  }
  void SetUp() override {
    DemoMultiScripts::SetUp();
    makeAccount();
  }

  // The account of every run: "growth" / "pw".
  void makeAccount() {
    for (int k = 1; k <= 5; ++k)
      dstest::heroSession(server->httpPort(), "filler" + std::to_string(k), "채움" + std::to_string(k));
    dstest::Session s = dstest::heroSession(server->httpPort(), "growth", "성장전사");
    EXPECT_EQ(s.uid, 10006) << "the scripts' expectations were drawn for this uid";
    devserver::State& state = server->state();
    state.updatePlayer(s.uid, [](Json& r) {
      r["ulv"] = 30;
      r["ucoin"] = 5000000;
      r["ug"] = 5000;
      r["vip"] = 8;
      r["partnerskill"] = 4;
    });
    Json partners = {{"fighting", 103},
                     {"list", Json::array({{{"partnerid", 103},
                                            {"name", "엘라"},
                                            {"mainp", 3},
                                            {"picindex", "3"},
                                            {"partnerbase", "1|20,2|30,3|40,4|25"},
                                            {"upep", "1|1,2|1,3|2,4|1"},
                                            {"oldep", "1|4,2|6,3|8,4|5"},
                                            {"oldzhuanjing", "0.3,0.4,0.2,0.4,0.1"},
                                            {"newzhuanjing", ""},
                                            {"skill", "301,302,303"}}})}};
    state.setData(s.uid, "partners", partners.dump());
    state.setData(s.uid, "titles", "[1,4,8]");
    state.updatePlayer(s.uid, [](Json& r) { r["nowchid"] = 4; });
  }
};

TEST_F(GrowthScripts, TrainingAndMastery) {
  Outcome r = run("growth_training.txt", [](game::Client& c) { c.shellService().switchTo("partnerUI"); });
  ASSERT_EQ(r.rc, 0) << tail(r);
  // Gold for the whole batch once; the two continuations charge nothing more.
  EXPECT_TRUE(shown(r, " -금전*150000"));
  EXPECT_EQ(countIn(r.log, "devserver: upPartnerTen uid"), 3u);
  EXPECT_EQ(countIn(r.log, "devserver: comfirmPartner uid"), 2u);
  EXPECT_TRUE(shown(r, "젬-200"));
  // Mastery: one kept value, 20 gems a training, charged once for the batch of 10.
  EXPECT_TRUE(shown(r, " -금전*300000"));
  EXPECT_TRUE(shown(r, " -젬*200"));
  EXPECT_EQ(countIn(r.log, "devserver: skillzhuanjingTen uid"), 3u);
  EXPECT_EQ(countIn(r.log, "devserver: comfirmzhuanjing uid"), 1u);
}

// The text of the first widget of that name in a dump the script wrote ("" when none).
std::string dumpedText(const Json& node, const std::string& name) {
  if (!node.is_object()) return "";
  if (node.value("name", "") == name) return node.value("text", "");
  if (auto c = node.find("children"); c != node.end() && c->is_array())
    for (const auto& k : *c)
      if (std::string t = dumpedText(k, name); !t.empty()) return t;
  return "";
}

// While a batch runs the tier buttons take no press (nothing is sent, no gem is taken); while it is
// paused only accept and cancel work; after the confirmations the values in force on screen are the
// server's.
TEST_F(GrowthScripts, ABatchAllowsOnlyWaitingThenAcceptOrCancel) {
  Outcome r = run("growth_training_states.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The presses during the run and the pause sent nothing: one gem training, the one before.
  EXPECT_EQ(countIn(r.log, "devserver: upPartner uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: upPartnerTen uid"), 3u);
  EXPECT_EQ(countIn(r.log, "devserver: comfirmPartner uid"), 2u);
  std::optional<long long> uid = server->state().playerByName("성장전사");
  ASSERT_TRUE(uid);
  Json record = *server->state().player(*uid);
  EXPECT_EQ(util::toInt(record["ug"]), 5000 - 200);
  EXPECT_EQ(util::toInt(record["ucoin"]), 5000000 - 10 * 15000);
  // The labels in force against the server's record of the partner.
  Json partners = Json::parse(*server->state().data(*uid, "partners"));
  game::PartnerRecord p = game::PartnerRecord::fromJson(partners["list"][0]);
  std::ifstream in(r.shots / "training-in-force.json");
  ASSERT_TRUE(in) << "the script wrote no dump";
  Json dump = Json::parse(in);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(dumpedText(dump, "lbl_" + std::to_string(k)), game::shortestDecimal(game::trainedValue(p, k, 30, p.oldProps)))
        << "attribute " << k << " (server bonus " << util::toText(partners["list"][0]["oldep"]) << ")";
}

TEST_F(GrowthScripts, SkillsAndPartnerName) {
  Outcome r = run("growth_skills_names.txt", [](game::Client& c) { c.shellService().switchTo("partnerUI"); });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "용병 닉네임 변환 성공"));
  // The server has the name exactly as typed, and took 100 gems and the refresh's 20.
  std::optional<long long> uid = server->state().playerByName("성장전사");
  ASSERT_TRUE(uid);
  Json partners = Json::parse(*server->state().data(*uid, "partners"));
  EXPECT_EQ(partners["list"][0]["name"], "엘라&=+%\"이름");
  EXPECT_EQ(util::toInt(server->state().player(*uid)->at("ug")), 5000 - 20 - 100);
  // The box the script ticked is the last skill row's: the third slot kept its skill.
  EXPECT_EQ(util::split(partners["list"][0]["skill"].get<std::string>(), ",").at(2), "303");
  EXPECT_EQ(r.log.find("devserver: getPartnerskill uid") != std::string::npos, true);
}

// The dialogs the player card opens, from a test entry: the first named is at the bottom.
std::function<void(game::Client&)> openOnEntry(std::vector<std::string> names) {
  return [names](game::Client& c) {
    for (const auto& n : names) c.dialogManager().showDialog(n);
  };
}

TEST_F(GrowthScripts, TitlesAndTheRenameWait) {
  std::optional<long long> uid = server->state().playerByName("성장전사");
  ASSERT_TRUE(uid);
  server->state().updatePlayer(*uid, [](Json& r) { r["renamets"] = 1798761600 - 7 * 86400 + 3000; });
  Outcome r = run("growth_card_wait.txt", openOnEntry({"ChangeName", "ChengHaoManage"}));
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "변경 성공"));
  EXPECT_TRUE(shown(r, "닉네임 변경 대기중~>_<~+"));
  EXPECT_EQ(r.log.find("devserver: changeUname"), std::string::npos);
  EXPECT_EQ(util::toInt(server->state().player(*uid)->at("nowchid")), 4);
}

TEST_F(GrowthScripts, SignatureAndRename) {
  Outcome r = run("growth_card.txt", openOnEntry({"ChangeName", "PlayerInfoChangeSig"}));
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "설정 성공"));
  EXPECT_TRUE(shown(r, "캐릭명 변경 성공"));
  // Both texts reached the server exactly as typed.
  std::optional<long long> uid = server->state().playerByName("새&이름=+%");
  ASSERT_TRUE(uid);
  EXPECT_EQ(server->state().player(*uid)->at("sig"), "서명&=+%\"안녕");
  EXPECT_EQ(util::toInt(server->state().player(*uid)->at("ug")), 5000 - 200);
}

}  // namespace

}  // namespace growth_scripts_test
