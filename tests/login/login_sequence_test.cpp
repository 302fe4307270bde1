// The remembered worlds, the clock offset, the login sequence's refusals and
// the desktop account dialog's handling of the password.
#include "tests/login/login_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/data/user.h"
#include "game/core/server_clock.h"
#include "game/login/login_dialogs.h"
#include "game/kit/widget_helpers.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "util/text.h"

namespace login_sequence_test {

using namespace logintest;

namespace {

// No state is given, as the remembered slots are compared by index alone.
util::Json world(int i) { return {{"index", i}, {"name", "W" + std::to_string(i)}, {"url", "http://w/cmd"}}; }

class Sequence : public LoginTest {
 protected:
  void SetUp() override { boot(game::TargetPlatform::Other, "local"); }
};

TEST_F(Sequence, ChosenWorldMovesToTheFrontOfTheRememberedSlots) {
  // The three slots work as a most-recent-first list without repeats. Choosing 3 out of {1,2,3}
  // pulls it forward to {3,1,2}; choosing the new world 4 pushes out the last one and gives
  // {4,1,2}; choosing the one already in front changes nothing.
  struct Case {
    std::vector<int> before;  // 0: empty slot
    int chosen;
    std::vector<int> after;
  } cases[] = {
      {{1, 2, 3}, 1, {1, 2, 3}}, {{1, 2, 3}, 2, {2, 1, 3}}, {{1, 2, 3}, 3, {3, 1, 2}},
      {{1, 2, 3}, 4, {4, 1, 2}}, {{1, 0, 0}, 4, {4, 1, 0}}, {{1, 0, 0}, 1, {1, 0, 0}},
      {{0, 0, 0}, 5, {5, 0, 0}},
  };
  const char* keys[3] = {"server_id", "recentLoginServer1_id", "recentLoginServer2_id"};
  for (const Case& c : cases) {
    game::LoginUI& login = client->loginUI();
    for (int k = 0; k < 3; ++k) {
      login.localLastestServerList[k] = c.before[k] ? world(c.before[k]) : util::Json();
      // The keys are removed for each case, because a value left by the previous one could
      // otherwise pass for a fresh write.
      s.store.remove(keys[k]);
    }
    client->user().server = world(c.chosen);
    login.rememberChosenServer();
    for (int k = 0; k < 3; ++k) {
      const util::Json& slot = login.localLastestServerList[k];
      // An empty slot is not an object and is compared as 0, matching the case table; its stored
      // key must read as an empty string.
      EXPECT_EQ(slot.is_object() ? util::toInt(slot["index"]) : 0, c.after[k]) << "chosen " << c.chosen << " slot " << k;
      EXPECT_EQ(s.store.get(keys[k]), c.after[k] ? std::to_string(c.after[k]) : "") << "chosen " << c.chosen;
    }
  }
}

TEST_F(Sequence, ClockOffsetIsMeasuredAgainstADelayedReply) {
  game::LoginUI& login = client->loginUI();
  int mapid = 0, entered = 0;
  login.hooks.setMapId = [&](int m) { mapid = m; };
  login.hooks.doEnterGame = [&] { ++entered; };
  // An accepted login carries the player record in third place; its nowmid reaches the setMapId
  // hook before any map is shown, and the game is entered once.
  answerLogin(9, R"([1, 9, {"uid": 9, "ujob": 1, "uname": "영웅", "nowmid": 3}])");
  // Whole seconds are used, as the expected offset is worked out from floored times. This has to
  // be read before run moves the clock.
  const double t1 = std::floor(s.clock.now());  // the login reply was read in that frame
  EXPECT_EQ(mapid, 3);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(client->user().uid, 9);
  size_t i = last("getServerTime");
  run(3);  // the server answers 3 s later
  const double t2 = std::floor(s.clock.now());
  // The server is placed 100 s behind the moment of the request, to give the offset a known size.
  const double server = t1 - 100;
  reply(i, "[1,[1," + util::numText(server) + ",9],\"\"]");
  // The server's time is set against the middle of request and reply. With t2 = t1 + 3 the middle
  // is t1 + 1.5, and subtracting t1 - 100 leaves 101.5; a positive offset means the local clock is
  // ahead.
  EXPECT_DOUBLE_EQ(client->serverClock().timeDiff, (t1 + t2) / 2 - server);
  EXPECT_DOUBLE_EQ(client->serverClock().timeDiff, 101.5);
  EXPECT_EQ(client->serverClock().serverTimeZone, 9);
  // A refusal, or a success without the time, keeps the last measure.
  for (const char* bad : {R"([1,[0,"no"],""])", R"([1,[1],""])", R"([1,[1,"soon",8],""])"}) {
    // Each pass logs in again because an accepted login is what sends getServerTime. The last bad
    // reply has a usable zone 8 beside an unusable time, so the zone staying 9 shows that such a
    // reply is dropped as a whole.
    answerLogin(9, R"([1, 9, {"ujob": 1}])");
    reply(last("getServerTime"), bad);
    EXPECT_DOUBLE_EQ(client->serverClock().timeDiff, 101.5) << bad;
    EXPECT_EQ(client->serverClock().serverTimeZone, 9) << bad;
  }
}

TEST_F(Sequence, RefusedLoginShowsTheServersTextAndASuccessWithoutPlayerInfoIsARefusal) {
  game::LoginUI& login = client->loginUI();
  int entered = 0;
  login.hooks.doEnterGame = [&] { ++entered; };
  // The three replies are a plain refusal, a success with nothing after it, and a success whose
  // player record is text instead of an object. Each must post one message and leave the game
  // unentered.
  answerLogin(9, R"([0, "점검 중입니다"])");
  answerLogin(9, R"([1])");
  answerLogin(9, R"([1, 9, "nothing"])");
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(client->messageManager().messageList().size(), 3u);
  // The clock is asked for only once a login is accepted.
  EXPECT_TRUE(requestsFor("getServerTime").empty());
  // Malformed answers are handled as refusals and must not end up in the error trapper.
  EXPECT_EQ(client->errorTrapper().reported().size(), 0u);
}

TEST_F(Sequence, DesktopAccountDialogKeepsThePasswordOutOfStorageAndLogs) {
  // The capture starts before the dialog opens, so it covers the log of the whole login.
  coretest::LogCapture log;
  // The characters & = + and % would change the meaning of a request body if sent raw. The ending
  // "secret" is plain letters, which percent-encoding leaves alone, so searching for it later also
  // finds an encoded copy.
  const std::string password = "pw&=+%secret";
  client->user().server = world(1);
  client->platform().doLogin();
  frame();
  auto* dlg = dynamic_cast<game::LoginAccount*>(client->dialogManager().find("LoginAccount"));
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->isOpen());
  EXPECT_EQ(dlg->account()->getText(), "");  // nothing remembered: empty boxes, no request
  EXPECT_TRUE(requestsFor("loginAccount").empty());
  dlg->doLogin();
  EXPECT_TRUE(requestsFor("loginAccount").empty());  // empty boxes: a message only
  type(dlg->account(), "player1");
  type(dlg->password(), password);
  tap(ui::find(dlg->ui.get(), "btn_login"));
  size_t i = last("loginAccount");
  const std::string body = s.http.requests()[i].request.body;
  EXPECT_EQ(body.find(password), std::string::npos);  // percent-encoded, never raw
  EXPECT_NE(body.find(util::urlEncode(password)), std::string::npos);
  // The inner list holds a success code, the player id and the key; the id 42 is what loginUid
  // takes over.
  reply(i, R"([1,[1,42,"key-42"],""])");
  EXPECT_FALSE(dlg->isOpen());
  EXPECT_EQ(client->platform().module().login_id, "player1");
  EXPECT_EQ(client->loginUI().loginUid, 42);
  EXPECT_EQ(s.store.get("login_name"), "player1");
  // The password goes to the credential store, while the general store gets the account name only;
  // the loop below checks every stored value for it.
  EXPECT_EQ(creds.get("player1"), password);
  for (const auto& [k, v] : s.store.values()) EXPECT_EQ(v.find("secret"), std::string::npos) << k;
  // The password is put into an error text on purpose: the log must hide it even when a caller
  // passes it in.
  client->errorTrap("crash with " + password);
  EXPECT_EQ(log.text().find(password), std::string::npos);
  EXPECT_EQ(log.text().find("secret"), std::string::npos);
  // The folder may not exist in this run, and a directory iterator throws on a missing path.
  if (std::filesystem::exists(s.downloadDir))
    for (auto& f : std::filesystem::recursive_directory_iterator(s.downloadDir)) {
      if (!f.is_regular_file()) continue;
      std::ifstream in(f.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text.find("secret"), std::string::npos) << f.path();
    }
}

// The account dialog and the platform's game login read "loginAccount" with one decoder.
TEST_F(Sequence, AnAccountLoginWithoutPlayerIdOrKeyIsARefusalOnBothPaths) {
  // In turn: no key, player id 0, an empty key, a list in place of the key, and a number in place
  // of the key. Both the id and a non-empty text key are required.
  const char* replies[] = {R"([1,[1,42],""])", R"([1,[1,0,"k"],""])", R"([1,[1,42,""],""])", R"([1,[1,42,[]],""])",
                           R"([1,[1,42,7],""])"};
  client->user().server = world(1);
  client->platform().doLogin();
  frame();
  auto* dlg = dynamic_cast<game::LoginAccount*>(client->dialogManager().find("LoginAccount"));
  ASSERT_NE(dlg, nullptr);
  type(dlg->account(), "player1");
  type(dlg->password(), "pw1234");
  game::PlatformModule& m = client->platform().module();
  for (const char* r : replies) {
    client->loginUI().loginUid = nullptr;
    // Messages are purged so that the count of two at the end belongs to this reply alone, and
    // loginUid is reset so that an old id cannot hide a wrong write.
    client->messageManager().purgeMessages();
    // A refusal leaves the dialog open with its boxes filled, which is what lets every pass press
    // the same button again.
    tap(ui::find(dlg->ui.get(), "btn_login"));
    reply(last("loginAccount"), r);
    EXPECT_TRUE(dlg->isOpen()) << r;
    EXPECT_TRUE(client->loginUI().loginUid.is_null()) << r;
    m.login_id = "a";
    m.login_session = "s";
    bool next = false;
    // The callback is the next step of the login, so it must not run after a refusal.
    m.doGameLogin([&] { next = true; });
    reply(last("loginAccount"), r);
    EXPECT_FALSE(next) << r;
    EXPECT_TRUE(client->loginUI().loginUid.is_null()) << r;
    EXPECT_EQ(client->messageManager().messageList().size(), 2u) << r;  // "로그인 실패", once per path
  }
}

TEST_F(Sequence, RememberedAccountLogsInAtOnceWhenTheDialogOpens) {
  // Both halves are needed: the account name from the general store and its password from the
  // credential store. The request then goes out without a press.
  s.store.set("login_name", "player1");
  creds.set("player1", "pw1234");
  client->platform().doLogin();
  frame();
  EXPECT_EQ(requestsFor("loginAccount").size(), 1u);
}

// A press of the login button disables it for two seconds: a press meanwhile
// does nothing; after them a press starts the whole sequence again.
TEST_F(Sequence, TheLoginButtonRestsTwoSecondsAfterAPress) {
  game::LoginUI& login = client->loginUI();
  auto root = login.create();
  s.director.getRunningScene()->addChild(root, 4);
  login.doEnterLogin({{"serverlist", util::Json::array({world(1)})}, {"allsid", "1"}, {"currentVersion", "3.4.12"}});
  frame();
  client->dialogManager().closeAllDialog();  // the desktop's account dialog
  auto& m = client->platform().module();
  // With an id and a session in place a press goes straight to the loginAccount request, which
  // makes the requests a count of accepted presses.
  m.login_id = "a";
  m.login_session = "pw1234";
  auto* button = dynamic_cast<ui::Button*>(ui::find(root.get(), "login_button"));
  ASSERT_NE(button, nullptr);
  tap(button);
  ASSERT_EQ(requestsFor("loginAccount").size(), 1u);
  EXPECT_FALSE(button->isEnabled());
  run(1.9);
  // This press falls inside the rest and must not lengthen it: the button is free at 1.9 + 0.2 =
  // 2.1 s after the first press. No reply is ever given, so time alone frees it.
  tap(button);
  EXPECT_EQ(requestsFor("loginAccount").size(), 1u);  // resting: the press does nothing
  EXPECT_FALSE(button->isEnabled());
  run(0.2);
  EXPECT_TRUE(button->isEnabled());
  tap(button);
  EXPECT_EQ(requestsFor("loginAccount").size(), 2u);
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(Sequence, CharacterListOfOneLogsInWithoutTheDialogAndSeveralShowCards) {
  game::LoginUI& login = client->loginUI();
  client->user().server = world(1);
  auto& m = client->platform().module();
  m.login_id = "a";
  m.login_session = "pw1234";
  login.doLogin();
  // The third value is a list of characters here, not a key. Its single entry supplies id 7 and
  // key k7, the 100 in front of it is not used as the player id, and the login request follows at
  // once.
  reply(last("loginAccount"), R"([1,[1,100,[[7,"k7",{"ujob":2,"sex":1,"ulv":5,"uname":"하나"}]]],""])");
  EXPECT_EQ(login.loginUid, 7);
  EXPECT_EQ(client->user().uidkey, "k7");
  EXPECT_EQ(requestsFor("login").size(), 1u);
  EXPECT_EQ(client->user().uid, 7);

  run(2.5);  // the login button is enabled again
  login.doLogin();
  reply(last("loginAccount"),
        R"([1,[1,100,[[7,"k7",{"ujob":2,"sex":1,"ulv":5,"uname":"하나"}],[8,"k8",{"ujob":1,"sex":2,"ulv":9,"uname":"둘"}],)"
        R"([9,"k9",{"ujob":3,"sex":1,"senior":0,"ulv":1,"uname":"셋"}]]],""])");
  auto* dlg = dynamic_cast<game::ChoseAccounts*>(client->dialogManager().find("ChoseAccounts"));
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->isOpen());
  // Three characters came back, so card 3 is shown and card 4 stays hidden.
  EXPECT_TRUE(ui::find(dlg->ui.get(), "btn_accounts3")->isVisible());
  EXPECT_FALSE(ui::find(dlg->ui.get(), "btn_accounts4")->isVisible());
  EXPECT_EQ(game::getWidgetText(ui::find(dlg->ui.get(), "lbl_jobname2")), "Lv.9 둘");
  // Cards are counted from 1, so 2 means the second entry, id 8. Only this choice sends the second
  // login request.
  dlg->pick(2);
  EXPECT_EQ(login.loginUid, 8);
  EXPECT_EQ(client->user().uidkey, "k8");
  EXPECT_EQ(requestsFor("login").size(), 2u);
}

}  // namespace

}  // namespace login_sequence_test
