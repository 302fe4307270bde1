// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi,
// level 82, VIP 1) opens the event list, a banner, the VIP page and the charge
// screen, buys a VIP package, claims a growth gift, redeems a gift code, opens the world level
// and its experience ranking, scrolls the event list with the mouse wheel, and finds the gift-code buttons as the server
// configures them. Each run ends with exit
// code 0 only when every `expect` of its script held; the floating messages it
// showed and the commands the server carried out are checked here.
//
// The screenshots of docs/images (events, vip, charge, gift-daily, gift-growth,
// world-level-ranking) come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='EventScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"
#include "util/text.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class EventScripts : public scripttest::DemoMultiScripts {
 protected:
  EventScripts() : DemoMultiScripts("events", "events-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["vippay"] = 100;
    });
  }
};

TEST_F(EventScripts, TheEventListChargeVipAndAGrowthGift) {
  Outcome r = run("events.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "getGiftActivity2", "checkActOpen2", "getAct61Info",
                              "getAct61Reward", "getTradeCodeNew", "getGiftInfoNew", "getGiftNew",
                              "getCdKeyGift", "getUserTask", "getAct20001Info"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  // The information-only banner's time note, the package bought, the store hand-off on the desktop.
  EXPECT_TRUE(shown(r, "주말 동안 경험치 2배 이벤트가 진행됩니다."));
  EXPECT_TRUE(shown(r, "젬-66"));
  EXPECT_TRUE(shown(r, "획득: 금화*100000"));
  EXPECT_TRUE(shown(r, "LOCAL 유형의 서버에서는 결제 불가 입니다."));
  // The level-30 gift, the front-most claimable row, credited through the bag.
  EXPECT_TRUE(shown(r, "젬*150 획득"));
  EXPECT_TRUE(shown(r, "강화석*300 획득"));
  // The gift code: its reward once, then refused.
  EXPECT_TRUE(shown(r, "획득： 금화1000\n 젬50"));
  EXPECT_TRUE(shown(r, "이미 사용한 교환 코드입니다."));
  Json record = *server->state().player(mage);
  EXPECT_EQ(util::toNumber(record["ug"]), 500 - 66 + 150 + 50);
  EXPECT_EQ(util::parseOrDiscarded(server->state().data(mage, "gifts").value_or("[]")), Json::array({10030}));
}

// The mouse wheel over the event list's first banner brings its last one into
// view (a tap on it fails until then: 90 notches fall short), and back.
TEST_F(EventScripts, TheWheelScrollsTheEventListToItsLastBanner) {
  Outcome r = run("events_wheel.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "getAct43Info", "getAct61Info"})
    EXPECT_TRUE(ran(r, command)) << command;
}

TEST_F(EventScripts, TheWorldLevelOpensTheExperienceRanking) {
  Outcome r = run("world_level.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getAct31Info", "TopUlv", "getPvpDetail"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
}

TEST_F(EventScripts, TheGiftCodeButtonsFollowTheServerConfiguration) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "gift codes closed" : "by default");
    if (closed) {
      server.reset();
      fs::remove_all(dir);
      so.giftCodesClosed = true;
      startServer();
      ASSERT_FALSE(HasFatalFailure());
    }
    Outcome r = run("gift_codes.txt");
    ASSERT_EQ(r.rc, 0) << tail(r);
    std::ifstream in(r.shots / "gift.json");
    std::stringstream dump;
    dump << in.rdbuf();
    ASSERT_NE(dump.str().find("\"btn_daily\""), std::string::npos) << "the gift window is in the dump";
    EXPECT_EQ(dump.str().find("\"btn_cdk\"") != std::string::npos, !closed);
    EXPECT_EQ(dump.str().find("\"btn_getcdk\"") != std::string::npos, !closed);
  }
}

TEST_F(EventScripts, ServerRichTextIsHeldToItsBounds) {
  // A news as a careless or hostile server may send it: one element of size 5000, a text longer than
  // any screen, and more elements than a screen holds.
  std::string longText = "\n";
  for (int i = 0; i < 3000; ++i) longText += "가";
  Json news = Json::array({{{"text", "긴급 점검 안내"}, {"size", 5000}, {"color", {255, 0, 0}}},
                           {{"text", longText}, {"size", 25}, {"color", {255, 255, 255}}}});
  for (int i = 0; i < 500; ++i) news.push_back({{"text", "!"}, {"size", 25}});
  server.reset();
  so.news = news.dump();
  startServer();
  ASSERT_FALSE(HasFatalFailure());

  Outcome r = run("news_bounds.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_NE(r.log.find("rich text held to its bounds (502 elements sent"), std::string::npos);
  EXPECT_NE(r.log.find("devserver: getAct11Info uid"), std::string::npos);
  // The news in the tree: its text cut to the bound, its height that of lines of the largest size.
  std::ifstream in(r.shots / "news.json");
  ASSERT_TRUE(in) << "the dump of the news";
  const Json tree = Json::parse(in);
  const Json* rich = nullptr;
  std::function<void(const Json&, bool)> walk = [&](const Json& n, bool inReport) {
    inReport = inReport || n.value("name", "") == "sv_report";
    if (inReport && n.value("kind", "") == "RichText" && !rich) rich = &n;
    for (const Json& c : n["children"]) walk(c, inReport);
  };
  walk(tree, false);
  ASSERT_NE(rich, nullptr) << "a rich text in the news tab";
  const std::string shown = (*rich)["text"].get<std::string>();
  EXPECT_EQ(shown.rfind("긴급 점검 안내\n가가가", 0), 0u) << shown.substr(0, 60);
  EXPECT_EQ(util::utf8Length(shown), 2000u) << "the bound on the length";
  EXPECT_EQ(shown.find('!'), std::string::npos) << "the elements past the length are left out";
  EXPECT_LT((*rich)["size"][1].get<double>(), 5000.0) << "no glyph of size 5000";
}

}  // namespace

}  // namespace scripted_runs_test
