// The command channel against the local development server over real HTTP:
// the envelope and every row of the failure table as the server produces
// them, and the error report reaching the server once.
#include <gtest/gtest.h>

#include <memory>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/kit/alert_manager.h"
#include "game/core/command.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "util/text.h"

namespace local_server_test {

using namespace coretest;

namespace {

class LocalServer : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::Options o;
    o.assetDir = AB_ASSET_DIR;
    server = std::make_unique<devserver::DevServer>(o);
    ASSERT_TRUE(server->start());
    client = game::makeClient(game::ClientServices{s.director,
                                                   s.clock,
                                                   curl,
                                                   s.store,
                                                   s.files,
                                                   s.audio,
                                                   s.phone,
                                                   nullptr,
                                                   game::TargetPlatform::Other,
                                                   [this] { ++s.exits; },
                                                   {}});
    s.director.runWithScene(engine::Scene::create());
    s.director.tick();
    client->platform().platformType = "local";
    client->user().server = {{"url", server->commandUrl()}};
  }
  void TearDown() override {
    client.reset();
    server.reset();
  }

  // Runs frames until done() holds or the server has had ample time to answer.
  template <class F>
  bool waitFor(F done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      curl.waitForActivity(10);
      engine::advance(s.director, s.clock, 1.0 / 60);
    }
    return done();
  }

  // The account login of a desktop account; afterwards player commands pass the session check.
  void login() {
    bool ok = false;
    client->channel().sendCommandG(
        "loginAccount",
        [&](const util::Json& r) {
          ASSERT_EQ(util::toInt(util::at(r, 1)), 1) << r.dump();
          client->user().uid = util::toInt(util::at(r, 2));
          client->user().uidkey = util::at(r, 3);
          ok = true;
        },
        util::Json::array({"local", "tester", "pass&word=1"}));
    ASSERT_TRUE(waitFor([&] { return ok; }));
  }

  std::string alertTitle() {
    auto* cur = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    return cur ? game::getWidgetText(ui::find(cur->root.get(), "lbl_title")) : "";
  }

  Services s;
  platform::CurlHttpClient curl;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<game::Client> client;
};

TEST_F(LocalServer, LoginThenACommandWithEncodedTextReachesTheServerUnchanged) {
  login();
  util::Json got;
  bool done = false;
  client->sendCommand("getUinfo", [&](const util::Json& r) {
    got = r;
    done = true;
  });
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(util::toInt(util::at(got, 1)), 1);
  // A report text with every form character arrives as it was sent.
  client->errorTrapper().trap("a&b=c+d%e 한글", false, std::string("#0 here"));
  ASSERT_TRUE(waitFor([&] { return !server->state().reports("logreport").empty(); }));
  auto reports = server->state().reports("logreport");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "3.4.12 a&b=c+d%e 한글\n#0 here");
}

struct ServerFaultCase {
  const char* name;
  devserver::FaultSpec fault;
  const char* kindWithHandler;  // "" when the handler is not called
  const char* alertWithout;
  bool trapWithout;
};

TEST_F(LocalServer, FailureTableAsTheServerProducesIt) {
  login();
  const ServerFaultCase cases[] = {
      {"dropped connection", {devserver::Fault::Drop, 0, ""}, game::kNetError, "네트워크 오류", false},
      {"HTTP 500", {devserver::Fault::Http500, 0, ""}, game::kNetError, "네트워크 오류", false},
      // A garbage body is the way there failing: the network alert, not the crash layer.
      {"not JSON", {devserver::Fault::NotJson, 0, ""}, game::kDataError, "네트워크 오류", false},
      {"empty body", {devserver::Fault::Empty, 0, ""}, game::kDataError, "네트워크 오류", false},
      {"server refusal", {devserver::Fault::Refusal, 0, "점검 중입니다"}, "", "서버 오류", false},
  };
  for (const auto& c : cases) {
    for (bool withHandler : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withHandler ? " with handler" : " without handler"));
      server->setFault("getUinfo", c.fault);
      client->alertManager().closeAlert();
      const size_t trapsBefore = client->errorTrapper().reported().size();
      std::string kind;
      bool finished = false, called = false;
      game::Command::ErrorHandler onError;
      if (withHandler)
        onError = [&](const std::string& k, const std::string&) {
          kind = k;
          finished = true;
        };
      auto cmd = client->sendCommand("getUinfo", [&](const util::Json&) { called = true; }, nullptr, onError);
      // Finished when the handler ran, an alert came, or the trap took it.
      waitFor([&] {
        return finished || client->alertManager().curAlert() ||
               client->errorTrapper().reported().size() > trapsBefore;
      });
      EXPECT_FALSE(called);
      if (withHandler) {
        EXPECT_EQ(kind, c.kindWithHandler);
        if (!*c.kindWithHandler) {
          EXPECT_EQ(alertTitle(), c.alertWithout);
        }
      } else {
        EXPECT_EQ(alertTitle(), c.alertWithout);
        EXPECT_EQ(client->errorTrapper().reported().size() - trapsBefore, c.trapWithout ? 1u : 0u);
      }
    }
  }
  server->clearFaults();
}

TEST_F(LocalServer, ASessionThatEndedOnTheServerMakesTheReportAServerError) {
  login();
  bool out = false;
  client->sendCommand("logout", [&](const util::Json&) { out = true; });
  ASSERT_TRUE(waitFor([&] { return out; }));
  client->errorTrapper().trap("after logout", false, std::string("t"));
  ASSERT_TRUE(waitFor([&] { return client->alertManager().curAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "서버 오류");
  EXPECT_TRUE(server->state().reports("logreport").empty());
}

}  // namespace

namespace {

// A report longer than the report command takes, of the characters its
// encoding grows most, reaches the server cut to the limit with its marker:
// neither side drops it.
TEST_F(LocalServer, ALongReportReachesTheServerCutWithAMarker) {
  login();
  std::string text;
  while (text.size() < 100000) text += "\n\"한\\%&";
  client->errorTrapper().trap(text, false, std::string("#0 here"));
  ASSERT_TRUE(waitFor([&] { return !server->state().reports("logreport").empty(); }));
  auto reports = server->state().reports("logreport");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_LE(reports[0].size(), util::kMaxReportBytes);
  EXPECT_GT(reports[0].size(), util::kMaxReportBytes - 100);
  EXPECT_EQ(reports[0].rfind("3.4.12 \n\"한", 0), 0u);
  EXPECT_NE(reports[0].find("\n...(cut, "), std::string::npos);
}

}  // namespace

}  // namespace local_server_test
