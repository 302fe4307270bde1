// The error trap: logging, the once-per-text report, the crash layer in test
// mode, and the handling of the report's reply.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "engine/director.h"
#include "game/kit/alert_manager.h"
#include "game/core/error_trap.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "ui/widget.h"
#include "util/text.h"

namespace error_trap_test {

using namespace coretest;

namespace {

std::string param(const std::string& body) {
  for (const auto& pair : util::split(body, "&"))
    if (pair.rfind("param=", 0) == 0) {
      std::string out;
      util::urlDecode(pair.substr(6), out);
      return out;
    }
  return {};
}

using Trap = CoreTest;

TEST_F(Trap, SameErrorTwiceIsReportedAndShownOnce) {
  LogCapture log;
  // Raised twice at the same place: the same trace, so the same report text.
  // The count is read at run time so that no optimiser unrolls the loops into
  // two places that raise.
  volatile int times = 2;
  for (int i = 0; i < times; ++i) client->errorTrap("attempt to index a nil value", true);
  for (int i = 0; i < times; ++i) client->guard([] { throw std::runtime_error("same place"); }, false);
  EXPECT_EQ(scene()->getChildByTag(game::ErrorTrap::kCrashTag)->getChildrenCount() > 0, true);
  EXPECT_EQ(client->errorTrapper().reported().size(), 2u);
  EXPECT_EQ(s.http.requests().size(), 2u);
  EXPECT_EQ(log.count(std::string(40, '-')), 8u);  // logged every time, between separator lines
  const std::string sent = param(s.http.requests()[0].request.body);
  auto report = util::Json::parse(sent);
  ASSERT_TRUE(report.is_array());
  EXPECT_EQ(report[0].get<std::string>().rfind("3.4.12 attempt to index a nil value\n", 0), 0u);
  EXPECT_NE(util::split(s.http.requests()[0].request.body, "&")[2].find("logreport"), std::string::npos);
}

}  // namespace

// Two places that fail with the same text (outside any namespace, so that the
// build exports their names).
__attribute__((noinline)) void trapTestFirstPlace() { throw std::runtime_error("the same text"); }
__attribute__((noinline)) void trapTestSecondPlace() { throw std::runtime_error("the same text"); }

namespace {

// The report's stack is the one the error was raised with, not the one of
// the place that caught it: two failures with the same text caught by the
// same engine timer are two reports, each naming its own place first.
TEST_F(Trap, TheStackIsTakenWhereTheErrorWasRaised) {
  int turn = 0;
  s.director.getScheduler().schedule([&turn](double) { turn++ % 2 == 0 ? trapTestFirstPlace() : trapTestSecondPlace(); },
                                     0.1);
  for (int i = 0; i < 4; ++i) engine::advance(s.director, s.clock, 0.1);
  ASSERT_GE(turn, 4);
  const auto& reports = client->errorTrapper().reported();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].rfind("3.4.12 the same text\n#0 ", 0), 0u);
  EXPECT_NE(reports[0], reports[1]);
  // The first frame is the raising function, named.
  auto firstFrame = [](const std::string& r) {
    size_t a = r.find("#0 "), b = r.find('\n', a);
    return r.substr(a, b - a);
  };
  EXPECT_NE(firstFrame(reports[0]).find("trapTestFirstPlace"), std::string::npos) << reports[0];
  EXPECT_NE(firstFrame(reports[1]).find("trapTestSecondPlace"), std::string::npos) << reports[1];
  // Outside a handler the stack is the caller's.
  EXPECT_EQ(game::thrownStackTrace(), "");
}

TEST_F(Trap, SameMessageWithAnotherTraceIsASecondReport) {
  client->errorTrapper().trap("boom", false, std::string("#0 here\n"));
  client->errorTrapper().trap("boom", false, std::string("#0 there\n"));
  client->errorTrapper().trap("boom", false, std::string("#0 here\n"));
  EXPECT_EQ(client->errorTrapper().reported().size(), 2u);
  EXPECT_EQ(client->errorTrapper().reported()[0], "3.4.12 boom\n#0 here\n");
}

TEST_F(Trap, ANewClientReportsAgain) {
  client->errorTrapper().trap("boom", false, std::string("t"));
  client.reset();
  client = game::makeClient(s.services());
  enterWorld();
  client->errorTrapper().trap("boom", false, std::string("t"));
  EXPECT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_EQ(s.http.requests().size(), 2u);
}

TEST_F(Trap, CrashLayerInTestModeShowsTheReportAndItsButtonEndsTheApplication) {
  ASSERT_TRUE(client->config().isTest);
  client->globalOrigin = {80, 0};
  client->errorTrapper().trap("nil value", std::nullopt, std::string("#0 f\n"));
  engine::Node* layer = scene()->getChildByTag(game::ErrorTrap::kCrashTag);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLocalZOrder(), 10000);
  EXPECT_EQ(layer->getPosition(), engine::Vec2(80, 0));
  EXPECT_EQ(game::getWidgetText(ui::find(layer, "lbl_error")), "3.4.12 nil value\n#0 f\n");
  auto* button = ui::find(layer, "btn_restart");
  ASSERT_NE(button, nullptr);
  click(button);
  EXPECT_EQ(s.exits, 1);
}

TEST_F(Trap, NoCrashLayerOutsideTestModeOrWhenAskedNotTo) {
  client->errorTrapper().trap("a", false, std::string("t"));
  client->config().isTest = false;
  client->errorTrapper().trap("b", std::nullopt, std::string("t"));
  EXPECT_EQ(scene()->getChildByTag(game::ErrorTrap::kCrashTag), nullptr);
  EXPECT_EQ(client->errorTrapper().reported().size(), 2u);
}

TEST_F(Trap, ReportFailuresAreSilent) {
  client->errorTrapper().trap("x", false, std::string("t"));
  s.http.answerFailure(0, "refused");
  run(3);
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  EXPECT_EQ(client->errorTrapper().reported().size(), 1u);
}

struct ReplyCase {
  const char* reply;
  bool alert;
  bool exitsOnOk;
};

TEST_F(Trap, ReportReplyCodes) {
  const ReplyCase cases[] = {
      {R"([1,[1]])", false, false},
      {R"([1,[2,"업데이트가 필요합니다"]])", true, false},
      {R"([1,[3,"앱을 종료합니다"]])", true, true},
      {R"([1,[0,"x"]])", false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    client->alertManager().closeAlert();
    int exitsBefore = s.exits;
    client->errorTrapper().trap("case " + std::to_string(n++), false, std::string("t"));
    reply(s.http.requests().size() - 1, c.reply);
    auto* yn = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    EXPECT_EQ(yn != nullptr, c.alert);
    if (!yn) continue;
    EXPECT_EQ(game::getWidgetText(ui::find(yn->root.get(), "lbl_title")), "에러 메시지");
    yn->pressClose();
    EXPECT_EQ(s.exits - exitsBefore, c.exitsOnOk ? 1 : 0);
  }
}

TEST_F(Trap, ReportBeforeLoginStaysInTheLog) {
  client->user().uid = 0;  // a world is chosen, nobody is logged in
  LogCapture log;
  client->errorTrapper().trap("early", false, std::string("t"));
  client->user().server = "";
  client->user().uid = 5;
  client->errorTrapper().trap("earlier", false, std::string("t"));
  EXPECT_TRUE(s.http.requests().empty());
  EXPECT_NE(log.text().find("early"), std::string::npos);
  EXPECT_EQ(log.count("error report not sent"), 2u);
}

TEST_F(Trap, SessionKeyAndPasswordsNeverReachTheLogNorTheReport) {
  client->user().uidkey = "SeSsIoNkEy42";
  client->addSecret("hunter2!");
  LogCapture log;
  client->errorTrapper().trap("failed with key SeSsIoNkEy42 and hunter2!", true, std::string("uidkey=SeSsIoNkEy42"));
  EXPECT_EQ(log.text().find("SeSsIoNkEy42"), std::string::npos);
  EXPECT_EQ(log.text().find("hunter2!"), std::string::npos);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_EQ(client->errorTrapper().reported()[0].find("SeSsIoNkEy42"), std::string::npos);
  EXPECT_EQ(param(s.http.requests()[0].request.body).find("SeSsIoNkEy42"), std::string::npos);
  engine::Node* layer = scene()->getChildByTag(game::ErrorTrap::kCrashTag);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(game::getWidgetText(ui::find(layer, "lbl_error")).find("hunter2!"), std::string::npos);
}

// A report names files as the program sees them (relative to its resource
// folders), never by where this machine keeps them.
TEST_F(Trap, ReportsCarryPathsRelativeToTheProgram) {
  const std::string tables = client->files().fullPath("src/cfg/cfg.json");
  ASSERT_EQ(tables.front(), '/');
  const std::string downloaded = client->files().downloadDir() + "/res/ui/login.json";
  client->errorTrapper().trap("cannot load " + tables + " nor " + downloaded, false);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  const std::string report = client->errorTrapper().reported()[0];
  const std::string sent = param(s.http.requests()[0].request.body);
  for (const std::string& text : {report, sent}) {
    EXPECT_EQ(text.find(client->files().resourceRoot()), std::string::npos) << text;
    EXPECT_EQ(text.find(client->files().downloadDir()), std::string::npos) << text;
    EXPECT_NE(text.find("cannot load src/cfg/cfg.json nor download/res/ui/login.json"), std::string::npos) << text;
  }
  // The frames of the trace name the program's file, not its folder.
  for (const std::string& line : util::split(report.substr(report.find('\n') + 1), "\n")) {
    size_t open = line.find('(');
    EXPECT_EQ(line.substr(0, open).find('/'), std::string::npos) << line;
  }
}

TEST_F(Trap, KeysOfTheAccountsCharactersAreMaskedToo) {
  client->user().uidkey = util::Json::array({util::Json::array({11, "KeyOfFirst11", {{"ulv", 3}}}),
                                             util::Json::array({12, "KeyOfSecond12", {{"ulv", 9}}})});
  EXPECT_EQ(client->maskSecretsIn("a KeyOfFirst11 b KeyOfSecond12 c"), "a *** b *** c");
  EXPECT_EQ(client->maskSecretsIn("uidkey=Key%26Of"), "uidkey=Key%26Of");
  client->user().uidkey = "Key&Of";
  EXPECT_EQ(client->maskSecretsIn("uidkey=Key%26Of"), "uidkey=***");
}

TEST_F(Trap, ErrorsOfActionCallbacksAndTouchesReachTheTrap) {
  auto n = engine::Node::create();
  scene()->addChild(n);
  n->runAction(engine::seq({engine::delay(0.1), engine::call([] { throw std::runtime_error("in action"); })}));
  run(0.2);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_NE(client->errorTrapper().reported()[0].find("in action"), std::string::npos);
}

}  // namespace

namespace {

// A report longer than the report command takes is cut to its limit, with a
// marker at the end, and still sent: the server would refuse it whole.
TEST_F(Trap, AReportOverTheLimitIsCutWithAMarkerNotDropped) {
  const std::string longText = "a long failure " + std::string(100000, 'x') + " 한글 끝";
  client->errorTrap(longText, false);
  ASSERT_EQ(s.http.requests().size(), 1u);
  auto report = util::Json::parse(param(s.http.requests()[0].request.body));
  ASSERT_TRUE(report.is_array());
  const std::string sent = report[0].get<std::string>();
  EXPECT_LE(sent.size(), 65536u);
  EXPECT_GT(sent.size(), 60000u);
  EXPECT_EQ(sent.rfind("3.4.12 a long failure xxx", 0), 0u);
  EXPECT_NE(sent.find("...(cut,"), std::string::npos) << sent.substr(sent.size() - 80);
  EXPECT_EQ(util::utf8Decode(sent).find(U'\uFFFD'), std::u32string::npos) << "not cut inside a character";
}

}  // namespace

}  // namespace error_trap_test
