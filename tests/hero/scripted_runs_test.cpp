// Scripted runs of the program against the local server, headless and fast, on
// the same game clock: the rune workshop, the advanced class from the choice to
// a five-star upgrade, the class change from a test entry, and element power.
// The server holds the stage battles off, so no drop or experience comes between
// the steps. Each run ends with exit code 0 only when every `expect` held; the
// floating messages it showed and the commands the server ran are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_hero --gtest_filter='HeroScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "tests/devserver/helpers.h"
#include "devserver/devserver.h"
#include "game/core/client.h"
#include "game/hero/senior_ui.h"
#include "game/kit/dialog_manager.h"
#include "util/clock.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class HeroScripts : public scripttest::DemoMultiScripts {
 protected:
  HeroScripts() : DemoMultiScripts("hero", "hero-scripts") {}

  // A warrior of that level whose every hint is seen; `change` edits its record, `bag` its stored bag.
  dstest::Session hero(const char* account, const char* name, int level, const std::function<void(Json&)>& change,
                       const std::function<void(Json&)>& bag = {}) {
    dstest::Session s = dstest::heroSession(server->httpPort(), account, name);
    devserver::State& state = server->state();
    state.updatePlayer(s.uid, [&](Json& r) {
      r["ulv"] = level;
      r["vip"] = 0;
      change(r);
    });
    Json guide = Json::object();
    for (const char* k : {"skill", "partner", "powerEle", "enchant", "senior", "abyss", "build", "crossBattle",
                          "grow", "melt", "suit", "delequipnew", "skillupgrade", "skillupgradeBag", "uppartner", "item"})
      guide[k] = 1;
    guide["boss"] = 9;
    state.setData(s.uid, "guide", guide.dump());
    if (bag) {
      Json b = Json::parse(*state.data(s.uid, "bag"));
      bag(b);
      state.setData(s.uid, "bag", b.dump());
    }
    return s;
  }

};

// The text of the first widget of that name in a dump the script wrote.
std::string dumpedText(const Json& node, const std::string& name) {
  if (!node.is_object()) return "";
  if (node.value("name", "") == name) return node.value("text", "");
  if (auto c = node.find("children"); c != node.end() && c->is_array())
    for (const auto& k : *c)
      if (std::string t = dumpedText(k, name); !t.empty()) return t;
  return "";
}

TEST_F(HeroScripts, TheRuneWorkshop) {
  dstest::Session s = hero(
      "rune-hero", "룬전사", 60, [](Json& r) { r["ug"] = 10000; },
      [](Json& b) {
        b["items"]["1012"] = 5;
        b["items"]["9"] = 300;
      });
  Outcome r = run("runes.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The first ten-buy took 1500 gems on both sides.
  EXPECT_EQ(util::toInt(util::field(*server->state().player(s.uid), "ug")), 8500);
  for (const char* f : {"getFuwenInfo", "buyFuwenTen", "getFuwenByLevel", "upgradeFuwen1"})
    EXPECT_TRUE(ran(r, f)) << f;
}

TEST_F(HeroScripts, TheClassChoiceAndItsMissions) {
  hero("senior-choice", "선택전사", 85, [](Json&) {});
  Outcome r = run("senior_choice.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(ran(r, "setSeniorTask"));
  // Mission 3's go asked for the tower's state.
  EXPECT_TRUE(ran(r, "getSysPvtOpen"));
}

TEST_F(HeroScripts, TheClaimTheMedalAndAStarUp) {
  hero("senior-claim", "승급전사", 85, [](Json& r) {
    r["seniortask"] = {{"senior", 4}, {"task1", 80}, {"task2", 31000}, {"task3", 1}};
    r["seniorexp"] = 600;
  });
  Outcome r = run("senior_claim.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "축하 드립니다. 광전사로 승급 성공 "));
  EXPECT_TRUE(shown(r, "승급훈장이 1성까지 올라가셨습니다!"));
}

TEST_F(HeroScripts, AFiveStarUpgradeCountsAtOnce) {
  hero("senior-five", "오성전사", 90, [](Json& r) {
    r["senior"] = 4;
    r["seniorstar"] = 5;
    r["seniorexp"] = 9000;
    r["seniorskill"] = Json::array({401, 4025, 4035, 4045, 4055});
    r["seniorgrade"] = {{"402", 5}, {"403", 5}, {"404", 5}, {"405", 5}};
  });
  Outcome r = run("senior_five.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "축하합니다 파쇄자 습득"));
  std::ifstream b(r.shots / "before.json"), a(r.shots / "after.json");
  Json before = Json::parse(b), after = Json::parse(a);
  // 401 gives 60 strength, its grade-1 form 72, doubled at five stars: 24 more, and with the medal's
  // 20 % strength bonus (404 at grade 5, doubled) the stat panel shows 29 more.
  long long was = util::toInt(Json(dumpedText(before, "lbl_1"))), now = util::toInt(Json(dumpedText(after, "lbl_1")));
  EXPECT_EQ(now - was, 29) << dumpedText(before, "lbl_1") << " -> " << dumpedText(after, "lbl_1");
}

TEST_F(HeroScripts, TheClassChangeFromATestEntry) {
  dstest::Session s = hero("senior-change", "전직전사", 90, [](Json& r) {
    r["senior"] = 4;
    r["seniorstar"] = 1;
    r["seniorexp"] = 1500;
    r["seniorskill"] = Json::array({401});
    r["ug"] = 2000;
  });
  // Nothing in the client offers the change; the run opens its first dialog when the game is entered.
  Outcome r = run("senior_change.txt", [](game::Client& c) {
    c.dialogManager().showDialog<game::SeniorChangeSkillSelect>("SeniorChangeSkillSelect", 5, 1500.0);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "학습 스킬 선택"));
  EXPECT_TRUE(shown(r, "-젬*1000"));
  Json rec = *server->state().player(s.uid);
  EXPECT_EQ(util::toInt(util::field(rec, "senior")), 5);
  EXPECT_EQ(util::toInt(util::field(rec, "ug")), 1000);
}

TEST_F(HeroScripts, ElementPower) {
  dstest::Session s = hero(
      "ele-hero", "원소전사", 35,
      [](Json& r) {
        r["ug"] = 5000;
        r["ucoin"] = 10000000;
        r["elements"] = Json::array({0, 0, 0, 5});
      },
      [](Json& b) {
        b["items"]["51"] = 1000;
        b["items"]["52"] = 5000;
      });
  Outcome r = run("element.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "이미 최고 레벨입니다"));
  EXPECT_TRUE(shown(r, "연구 횟수 부족"));
  EXPECT_TRUE(shown(r, "흙의 결정-5000"));
  EXPECT_TRUE(shown(r, "물의 결정*2500 획득"));
  EXPECT_TRUE(shown(r, "젬 -100"));
  EXPECT_EQ(util::toInt(util::field(*server->state().player(s.uid), "ug")), 4900);
}

TEST_F(HeroScripts, ElementEffects) {
  hero("ele-effects", "원소효과", 90, [](Json& r) { r["elements"] = Json::array({10, 20, 5, 25}); });
  Outcome r = run("element_effects.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(ran(r, "getMyElement"));
}

}  // namespace

}  // namespace scripted_runs_test
