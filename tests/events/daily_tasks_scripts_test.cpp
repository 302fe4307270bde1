// A scripted day of the daily tasks, headless and fast, against a local
// server on the same game clock: the demo mage (the third character of
// demo-multi, level 82, VIP 1) opens the gift window, takes each task's
// shortcut from the daily tab and does its action once, then opens each of
// the four activity chests. The run ends with exit code 0 only when every
// `expect` of its script held; what the server kept of the day before and
// after the run is compared here.
//
// The screenshot of docs/images comes from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='DailyTaskScripts.*'
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "game/core/timers.h"
#include "util/json.h"

namespace daily_tasks_scripts_test {

namespace {

using util::Json;

class DailyTaskScripts : public scripttest::DemoMultiScripts {
 protected:
  // The furnace's dismantling page chooses among the pieces the day's battles
  // dropped, and the script expects the points they give: seeded battles drop
  // the same pieces on every run.
  DailyTaskScripts() : DemoMultiScripts("events", "daily-task-scripts") { so.battleSeed = 7; }
};

TEST_F(DailyTaskScripts, EachTaskOnceThenEveryChest) {
  // The day's battles are fought for real here.
  server->setFault("pve", devserver::FaultSpec{});
  state().updatePlayer(mage, [](Json& r) {
    r["ucoin"] = 10000000;
    r["ug"] = 10000;
    r["forgepoint"] = 100000;
  });
  // Crystals of the four elements, for the element's grade.
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  for (const char* crystal : {"51", "52", "53", "54"}) bag["items"][crystal] = 5000;
  state().setData(mage, "bag", bag.dump());
  EXPECT_FALSE(state().data(mage, "dailytask")) << "no day of tasks yet";
  const Json before = state().player(mage).value_or(Json::object());
  auto bagCount = [&](long long item) {
    const Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
    const Json& items = bag.is_object() ? bag["items"] : Json();
    if (items.is_object() && items.contains(std::to_string(item))) return util::toInt(items[std::to_string(item)]);
    if (items.is_array())
      for (const auto& e : items)
        if (util::toInt(util::at(e, 1)) == item) return util::toInt(util::at(e, 2));
    return 0LL;
  };
  const long long dustBefore = bagCount(4), runePiecesBefore = bagCount(9);

  // Once the day's ten battles are behind (the script waits 400 s on the battle tab), the stage
  // battles rest, so that no battle's gains are on their way when the figures are compared.
  scripttest::Outcome r = run("daily_tasks.txt", [this](game::Client& c) {
    c.scheduler().performWithDelayGlobal(
        [this] { server->setFault("pve", devserver::FaultSpec{devserver::Fault::Refusal, 0, "점검 중"}); }, 430);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);

  const Json day = util::parseOrDiscarded(state().data(mage, "dailytask").value_or("{}"));
  ASSERT_TRUE(day.is_object()) << day.dump();
  // Every task of the table done as often as it counts today, each chest claimed.
  const Json counts = day["counts"];
  for (long long tid = 100001; tid <= 100015; ++tid) {
    const long long want = tid == 100004 ? 10 : tid == 100011 ? 3 : 1;
    EXPECT_EQ(util::toInt(util::field(counts, std::to_string(tid).c_str())), want) << tid;
  }
  EXPECT_EQ(day["chests"], Json::array({0, 1, 1, 1, 1}));
  EXPECT_TRUE(shown(r, "획득: 젬*100")) << "the chest of 150 points";
  EXPECT_TRUE(shown(r, "획득: 룬 조각*5")) << "the chest of 150 points";
  EXPECT_TRUE(shown(r, "획득: 대지 결정*100")) << "the chest of 100 points";
  // What the chests gave is in the server's record.
  EXPECT_GE(bagCount(4), dustBefore + 1000);
  EXPECT_GE(bagCount(9), runePiecesBefore + 5);
  const Json after = state().player(mage).value_or(Json::object());
  // The main screen's figures at the end of the day are the server's.
  std::ifstream in(r.shots / "daily-tasks-end.json");
  ASSERT_TRUE(in) << "the script's last dump";
  const Json tree = Json::parse(in);
  std::map<std::string, std::string> shownText;
  std::function<void(const Json&)> walk = [&](const Json& n) {
    if (!n.is_object()) return;
    if (n.contains("name") && n.contains("text")) shownText.emplace(n["name"].get<std::string>(), n["text"].get<std::string>());
    if (n.contains("children"))
      for (const auto& c : n["children"]) walk(c);
  };
  walk(tree);
  EXPECT_EQ(shownText["lbm_zuanshi"], util::numText(util::toNumber(after["ug"])));
  EXPECT_EQ(shownText["lbm_coin"], util::numText(util::toNumber(after["ucoin"])));
  EXPECT_LT(util::toNumber(after["ug"]), 10000 + 120) << "the guild's founding and the skipped waits took gems";
  EXPECT_GT(util::toNumber(after["uexp"]) + util::toNumber(after["ulv"]) * 1e9,
            util::toNumber(before["uexp"]) + util::toNumber(before["ulv"]) * 1e9)
      << "the experience of the chest of 50 points";
}

}  // namespace

}  // namespace daily_tasks_scripts_test
