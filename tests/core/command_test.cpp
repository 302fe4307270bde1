// The command channel: the form body, the reply envelope, and every row of
// the failure table, against the fake HTTP service.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "game/kit/alert_manager.h"
#include "game/core/command.h"
#include "game/core/error_trap.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "util/text.h"

using namespace coretest;

namespace coretest {
// CoreTest::SetUp calls this, so a test program that uses the fixture must link exactly one
// definition of it. A test that builds a new client has to call it again, as the address and
// player id are stored in the client.
void CoreTest::enterWorld() {
  client->user().server = {{"url", "http://127.0.0.1:1/cmd"}};
  client->user().uid = 1001;
}
}  // namespace coretest

namespace command_test {

namespace {

// Decodes one field of a form body.
std::string formField(const std::string& body, const std::string& key) {
  for (const auto& pair : util::split(body, "&")) {
    size_t eq = pair.find('=');
    // The whole name is compared, so asking for uid does not match uidkey. Splitting comes before
    // decoding, which keeps an encoded & inside a value from cutting it in two.
    if (pair.substr(0, eq) != key) continue;
    std::string out;
    EXPECT_TRUE(util::urlDecode(pair.substr(eq + 1), out)) << pair;
    return out;
  }
  // A missing field marks the test as failed but lets it go on with an empty value.
  ADD_FAILURE() << "no field " << key << " in " << body;
  return {};
}

// The title shown by the alert now on screen, "" when none.
std::string alertTitle(game::Client& c) {
  game::AlertKind* cur = c.alertManager().curAlert();
  // An alert whose root is off the scene counts as none, even if the manager still points to it.
  if (!cur || !cur->root || !cur->root->getParent()) return "";
  auto* yn = dynamic_cast<game::YesNoOK*>(cur);
  // The marker equals none of the titles expected in these tests, so an alert of another kind
  // shows up as a mismatch.
  if (!yn) return "<other kind>";
  return game::getWidgetText(ui::find(cur->root.get(), "lbl_title"));
}

using Channel = CoreTest;

TEST_F(Channel, PlayerBodyBeforeLoginSendsIdZeroAndEmptyParamsAsObject) {
  client->user().uid = 0;
  client->sendCommand("getBag", nullptr);
  ASSERT_EQ(s.http.requests().size(), 1u);
  const auto& req = s.http.requests()[0].request;
  EXPECT_EQ(req.url, "http://127.0.0.1:1/cmd");
  // Empty values keep their field names, and parameters that were not given become an empty
  // object: %7B%7D decodes to {}.
  EXPECT_EQ(req.body, "cmd=c&ver=3.4.12&func=getBag&uid=0&uidkey=&platform=&param=%7B%7D");
  EXPECT_EQ(formField(req.body, "param"), "{}");
}

TEST_F(Channel, ParamsAreAJsonArrayAndEveryValueIsPercentEncoded) {
  client->user().uid = 1234;
  // The key and the text parameter below hold the form's own special characters, so a value left
  // unencoded would change how the body splits.
  client->user().uidkey = "k&=+%y";
  client->platform().platformType = "local";
  client->sendCommand("setUinfo", nullptr, util::Json::array({1, "a&b=c+d%e 한", 2}));
  client->sendCommand("pve", nullptr, util::Json::array({5}));
  const std::string& body = s.http.requests()[0].request.body;
  // Nothing but the field separators and the key-value signs stands unencoded.
  EXPECT_EQ(util::split(body, "&").size(), 7u);
  EXPECT_EQ(formField(body, "cmd"), "c");
  EXPECT_EQ(formField(body, "uid"), "1234");
  EXPECT_EQ(formField(body, "uidkey"), "k&=+%y");
  EXPECT_EQ(formField(body, "platform"), "local");
  EXPECT_EQ(formField(body, "param"), R"([1,"a&b=c+d%e 한",2])");
  EXPECT_EQ(formField(s.http.requests()[1].request.body, "param"), "[5]");
}

TEST_F(Channel, AccountBodyCarriesNoPlayerIdNorSessionKey) {
  client->user().uid = 77;
  // Both player values are filled in, so that there is something to find if the account form
  // carried them.
  client->user().uidkey = "secret-key";
  client->platform().platformType = "local";
  client->channel().sendCommandG("loginAccount", nullptr, util::Json::array({"local", "me", "pw"}));
  const std::string& body = s.http.requests()[0].request.body;
  // rfind from position 0 compares just the start of the body, which fixes the order of the fields
  // up to param.
  EXPECT_EQ(body.rfind("cmd=g&ver=3.4.12&func=loginAccount&platform=local&param=", 0), 0u) << body;
  // Searching for uid covers uidkey as well, since the longer name contains it.
  EXPECT_EQ(body.find("uid"), std::string::npos);
}

// One row of the envelope table: the reply, then what the caller and the player see.
struct EnvelopeCase {
  const char* name;
  const char* reply;
  bool callbackRuns;
  const char* payload;  // JSON text of what the callback gets
  const char* alert;    // title of the alert shown, "" none
  const char* logged;   // a text the log must hold, "" none
};

TEST_F(Channel, EnvelopeTable) {
  const EnvelopeCase cases[] = {
      {"success", R"([1,[1,"x"]])", true, R"([1,"x"])", "", ""},
      {"success without payload", "[1]", true, "null", "", ""},
      {"server error", R"([0,"bad thing"])", false, "", "서버 오류", "request failed"},
      {"forced update", R"([2,"update now"])", false, "", "게임 업데이트", ""},
      {"optional update", R"([3,"new one","http://example.invalid/app"])", false, "", "게임 업데이트", ""},
      {"other status", R"([4,"x"])", false, "", "", ""},
      {"status as text", R"(["1",[1]])", false, "", "", ""},
      {"JSON null", "null", false, "", "", "HTTP Response null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row's alert would otherwise still be up, and a row that expects none, such as
    // the one with status 4, would read its title.
    client->alertManager().closeAlert();
    LogCapture log;
    int calls = 0, errors = 0;
    util::Json got;
    client->sendCommand(
        "getBag",
        [&](const util::Json& p) {
          ++calls;
          got = p;
        },
        nullptr, [&](const std::string&, const std::string&) { ++errors; });
    // The fake service keeps the requests of earlier rows, so the one just sent is the last.
    reply(s.http.requests().size() - 1, c.reply);
    EXPECT_EQ(calls, c.callbackRuns ? 1 : 0);
    if (c.callbackRuns) {
      EXPECT_EQ(got.dump(), c.payload);
    }
    // An answer that parses is not a failure to the caller's error handler, whatever its status,
    // and that includes a JSON null.
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(alertTitle(*client), c.alert);
    if (*c.logged) {
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
  }
}

TEST_F(Channel, ServerErrorShowsTheServersText) {
  client->sendCommand("getBag", nullptr);
  reply(0, R"([0,"잘못된 요청"])");
  auto* yn = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(yn, nullptr);
  ASSERT_TRUE(yn->messageText);
  EXPECT_NE(game::richTextPlain(*yn->messageText).find("서버 오류:잘못된 요청"), std::string::npos);
}

TEST_F(Channel, ForcedUpdateOkEndsTheApplication) {
  client->sendCommand("getBag", nullptr);
  reply(0, R"([2,"update"])");
  auto* yn = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(yn, nullptr);
  yn->pressClose();
  // The exit callback from the test services adds to a counter and does not end the process.
  // Closing the alert is what triggers it.
  EXPECT_EQ(s.exits, 1);
  EXPECT_TRUE(client->exitRequested());
}

TEST_F(Channel, OptionalUpdateYesOpensTheLinkOnThePhone) {
  auto androidOwner = game::makeClient(s.services(game::TargetPlatform::Android));
  game::Client& android = *androidOwner;
  // enterWorld filled in the fixture's client alone, so this second client needs its own command
  // address before it can send.
  android.user().server = {{"url", "http://127.0.0.1:1/cmd"}};
  client.reset();  // one client on the stage at a time
  android.sendCommand("getBag", nullptr);
  s.http.answerOk(0, R"([3,"new","http://example.invalid/app"])");
  frame();
  auto* yn = dynamic_cast<game::YesNoOK*>(android.alertManager().curAlert());
  ASSERT_NE(yn, nullptr);
  yn->pressYes();
  const auto* call = s.phone.lastCall("AppUtils", "openUrl");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->args, util::Json::array({"http://example.invalid/app"}));
  // This is a JNI method signature: one String argument and no return value.
  EXPECT_EQ(call->signature, "(Ljava/lang/String;)V");
}

// The failure table: each situation with and without the caller's error handler.
struct FailureCase {
  const char* name;
  std::optional<std::string> body;  // none: transport failure
  bool callbackThrows;
  // An empty kind means that the handler must not be called at all.
  const char* kind;  // what the error handler gets
  const char* alertWithout;  // the alert shown without a handler
  bool trapWithout;          // the error trap runs without a handler
};

TEST_F(Channel, FailureTable) {
  const FailureCase cases[] = {
      {"transport failure", std::nullopt, false, game::kNetError, "네트워크 오류", false},
      // A body that is not JSON is the way there failing, not the program:
      // without a handler it is the network alert, never the crash layer.
      {"reply not JSON", std::string("<html>oops"), false, game::kDataError, "네트워크 오류", false},
      {"empty reply", std::string(""), false, game::kDataError, "네트워크 오류", false},
      {"reply cut short", std::string("[1,[1,{\"a\""), false, game::kDataError, "네트워크 오류", false},
      {"callback fails", std::string("[1,[1]]"), true, game::kDataError, "", true},
      {"reply JSON null", std::string("null"), false, "", "", false},
  };
  for (const auto& c : cases) {
    for (bool withHandler : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withHandler ? " with handler" : " without handler"));
      // A fresh client starts with no alert and no reported errors, so no pass sees the traces of
      // another. The HTTP service is shared and keeps its list, which is why the index is taken
      // from its current size.
      client = game::makeClient(s.services());
      enterWorld();
      std::vector<std::pair<std::string, std::string>> errors;
      game::Command::ErrorHandler onError;
      if (withHandler) onError = [&](const std::string& k, const std::string& t) { errors.emplace_back(k, t); };
      size_t index = s.http.requests().size();
      client->sendCommand(
          "getBag",
          [&](const util::Json&) {
            // In this row the reply itself is good; the exception from the caller's own code is
            // passed to the handler as a data error, or to the error trap when there is no
            // handler.
            if (c.callbackThrows) throw std::runtime_error("boom");
          },
          nullptr, onError);
      if (c.body)
        s.http.answerOk(index, *c.body);
      else
        s.http.answerFailure(index, "connection refused");
      frame();
      // The error report of a trapped failure is a request of its own.
      const size_t reports = s.http.requests().size() - index - 1;
      if (withHandler) {
        if (*c.kind) {
          ASSERT_EQ(errors.size(), 1u);
          EXPECT_EQ(errors[0].first, c.kind);
          // Turning the kind into a string makes this a comparison of text and not of pointers.
          if (std::string(c.kind) == game::kDataError) {
            EXPECT_EQ(errors[0].second.rfind("Command send getBag error ", 0), 0u) << errors[0].second;
          }
        } else {
          EXPECT_TRUE(errors.empty());
        }
        // A handler takes over the failure completely: no alert appears, nothing is trapped and no
        // report is sent.
        EXPECT_EQ(alertTitle(*client), "");
        EXPECT_EQ(reports, 0u);
        EXPECT_TRUE(client->errorTrapper().reported().empty());
      } else {
        EXPECT_EQ(alertTitle(*client), c.alertWithout);
        EXPECT_EQ(client->errorTrapper().reported().size(), c.trapWithout ? 1u : 0u);
        if (c.trapWithout) {
          EXPECT_NE(client->errorTrapper().reported()[0].find("Command send getBag error "), std::string::npos);
        }
        EXPECT_EQ(reports, c.trapWithout ? 1u : 0u);
      }
    }
  }
}

TEST_F(Channel, RawRequestWhoseHandlerFailsReachesItsErrorHandler) {
  auto cmd = client->channel().newCommand();
  std::string kind, text;
  cmd->onData = [](const std::string&) { throw std::runtime_error("bad list"); };
  cmd->onError = [&](const std::string& k, const std::string& t) {
    kind = k;
    text = t;
  };
  cmd->doSend("http://127.0.0.1:1/p11/serverconfig.php?act=serverlist");
  // Without a second argument the request goes out with an empty body.
  EXPECT_EQ(s.http.requests()[0].request.body, "");
  reply(0, "{}");
  EXPECT_EQ(kind, game::kDataError);
  // A raw request has no command name, so the text has two spaces where the name would stand.
  EXPECT_EQ(text, "Command send  error bad list");
}

TEST_F(Channel, RawRequestWithoutHandlerIgnoresItsReply) {
  auto cmd = client->channel().newCommand();
  cmd->doSend("http://127.0.0.1:1/x", "msg=1");
  // With no data handler the body is not treated as a failure, so text that is not JSON raises
  // neither an alert nor a report.
  reply(0, "not json at all");
  EXPECT_TRUE(client->errorTrapper().reported().empty());
  EXPECT_EQ(alertTitle(*client), "");
}

// --- the loading indicator ---

bool loadingOnScreen(game::Client& c) {
  auto* cur = c.alertManager().curAlert();
  // All three must hold: there is a current alert, it is the loading kind, and its root is
  // attached to a parent.
  return cur && dynamic_cast<game::LoadingAlert*>(cur) && cur->root->getParent();
}

TEST_F(Channel, LoadingAlertComesAfterTwoSecondsOfGameTimeAndNotBefore) {
  client->sendCommand("getBag", nullptr);
  // 1.95 seconds stays just below the limit and the next 0.1 crosses it at 2.05. The clock moves
  // by hand, so the test does not really wait.
  run(1.95);
  EXPECT_FALSE(loadingOnScreen(*client));
  run(0.1);
  EXPECT_TRUE(loadingOnScreen(*client));
  reply(0, "[1,[1]]");
  EXPECT_FALSE(loadingOnScreen(*client));
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
}

TEST_F(Channel, ReplyWithinTwoSecondsShowsNoLoadingAtAll) {
  client->sendCommand("getBag", nullptr);
  run(1.5);
  reply(0, "[1,[1]]");
  // Running on to 6.5 seconds passes the moment at which the indicator was due, so a timer left
  // alive by the reply would show here.
  run(5);
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
}

TEST_F(Channel, NoLoadingRequestNeverShowsIt) {
  // The final true turns the indicator off for this request; ten seconds is well past the usual
  // two.
  client->sendCommand("pve", nullptr, util::Json::array({1}), [](const std::string&, const std::string&) {}, true);
  run(10);
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
}

TEST_F(Channel, CompletionClosesOnlyTheLoadingAlertItShowed) {
  client->sendCommand("getBag", nullptr);
  run(2.1);
  ASSERT_TRUE(loadingOnScreen(*client));
  int yes = 0;
  client->alertManager().yesno("질문", {client->RTE("계속할까요?")}, [&] { ++yes; });
  reply(0, "[1,[1]]");
  // The question replaced the loading alert while the request was out, so completion finds that
  // its own alert is gone and leaves the question alone.
  EXPECT_EQ(alertTitle(*client), "질문");
}

TEST_F(Channel, LoadingNeverTakesThePlaceOfAForcedUpdate) {
  client->sendCommand("getBag", nullptr);
  reply(0, R"([2,"업데이트 하세요"])");
  client->sendCommand("getEquip", nullptr);
  // The second request's indicator falls due at two seconds, but the update notice keeps its
  // place, and the reply that follows does not close it either.
  run(2.5);
  EXPECT_EQ(alertTitle(*client), "게임 업데이트");
  reply(1, "[1,[1]]");
  EXPECT_EQ(alertTitle(*client), "게임 업데이트");
}

TEST_F(Channel, PlainCloseAlertClosesWhateverReplacedTheLoadingAlert) {
  client->alertManager().loading();
  client->alertManager().ok("다른 알림", {client->RTE("m")});
  // In contrast to a request's completion, this call does not ask who opened the alert and closes
  // the current one.
  client->alertManager().closeAlert();
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
}

TEST_F(Channel, TwoRequestsInFlightKeepTheIndicatorUntilTheLastOneItShowed) {
  client->sendCommand("getBag", nullptr);
  run(1.0);
  client->sendCommand("getEquip", nullptr);
  // The first timer fires at 2.0 seconds and the second, started at 1.0, at 3.0; the clock now
  // stands at 3.5. The showing belongs to the second request, so the first reply must not end it.
  run(2.5);  // both timers have fired; the second showing is on screen
  ASSERT_TRUE(loadingOnScreen(*client));
  reply(0, "[1,[1]]");
  EXPECT_TRUE(loadingOnScreen(*client));
  reply(1, "[1,[1]]");
  EXPECT_FALSE(loadingOnScreen(*client));
}

TEST_F(Channel, LateReplyAfterTheClientWasRebuiltGoesNowhere) {
  int calls = 0;
  client->sendCommand("getBag", [&](const util::Json&) { ++calls; });
  // Replacing the client destroys the one that sent the request while it is still unanswered. The
  // reply must then reach neither the old callback nor the new client.
  client = game::makeClient(s.services());
  reply(0, "[1,[1]]");
  EXPECT_EQ(calls, 0);
}

}  // namespace

}  // namespace command_test
