// The login screen: groups and their headers, states and colours, the
// remembered rows, the detail request per group, the news, and the hidden
// test mode on the version label.
#include "tests/login/login_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/director.h"
#include "game/kit/alert_manager.h"
#include "game/core/config.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/rich_text.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace login_screen_test {

using namespace logintest;

namespace {

// The state is passed as JSON rather than as an int, so a case can send text such as "3" or any
// other value; the default 1 is drawn as (정상).
util::Json entry(int i, util::Json state = 1) {
  return {{"index", i}, {"name", "S" + std::to_string(i)}, {"state", state}, {"url", "http://w/cmd"},
          {"chatserver", "127.0.0.1:1"}};
}

class Screen : public LoginTest {
 protected:
  void SetUp() override { boot(game::TargetPlatform::Other, "local"); }
  // Builds the screen, hangs it in the running scene, feeds it the server info and then runs one
  // frame. The reference comes from the current client, so a test that resets the client has to
  // call open again.
  game::LoginUI& open(const util::Json& info) {
    game::LoginUI& login = client->loginUI();
    auto root = login.create();
    s.director.getRunningScene()->addChild(root, 4);
    login.doEnterLogin(info);
    frame();
    return login;
  }
  static util::Json info(const std::string& allsid, util::Json list = util::Json::array(), util::Json gap = nullptr) {
    util::Json j = {{"serverlist", list}, {"allsid", allsid}, {"currentVersion", "3.4.12"}};
    // A null gap leaves the key out altogether, so the screen sees info without it rather than a
    // JSON null.
    if (!gap.is_null()) j["gap"] = gap;
    return j;
  }
  // The texts of the list's rows, top to bottom.
  std::vector<std::string> rows() {
    // Group headers and worlds both carry a "server_name" widget, so the result mixes them in
    // display order and its size counts both kinds of row.
    std::vector<std::string> out;
    for (const auto& item : client->loginUI().serverListView()->getItems())
      out.push_back(game::getWidgetText(ui::find(item.get(), "server_name")));
    return out;
  }
  // Answers the newest detail request, so call it after the action that opens a group and before
  // anything that would send another one.
  void answerDetail(const util::Json& worlds) { reply(last("serverlistdetail"), util::Json{{"serverlist", worlds}}.dump()); }
  void click(game::LoginUI& login, const std::string& name) {
    engine::Node* w = ui::find(login.ui.get(), name);
    // A fatal assertion in a helper returns from the helper only; the calling test carries on to
    // its next line.
    ASSERT_NE(w, nullptr) << name;
    // The tap goes through the touch dispatcher at the widget's centre in world coordinates, so
    // the widget must be in the scene and within reach of a touch, unlike a direct call of its
    // handler.
    engine::Size sz = w->getContentSize();
    s.director.touches().tap(w->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
  }
  std::string text(const std::string& name) { return game::getWidgetText(ui::find(client->loginUI().ui.get(), name)); }
};

// The text "3" has to read the same as the number 3. Zero, text that is no number and null all
// fall back to the grey (유지) look.
TEST(ServerLook, StatesSuffixesAndColours) {
  struct Case {
    util::Json state;
    const char* suffix;
    engine::Color3 color;
  } cases[] = {{1, "(정상)", {0, 255, 0}},     {2, "(화열)", {255, 153, 0}},   {"3", "(FULL)", {255, 0, 0}},
               {4, "(정렬)", {0, 204, 255}},   {5, "(신 서버)", {255, 255, 0}}, {0, "(유지)", {153, 153, 153}},
               {"x", "(유지)", {153, 153, 153}}, {nullptr, "(유지)", {153, 153, 153}}};
  for (const Case& c : cases) {
    game::ServerStateLook look = game::serverStateLook(c.state);
    EXPECT_EQ(look.suffix, c.suffix) << c.state.dump();
    EXPECT_EQ(look.color, c.color) << c.state.dump();
  }
}

// With ten worlds per group, group 5 runs from 5*10+1 = 51 to 60. From 100 on the count starts
// over, so 150 reads like 50 and gives 501-510, and in 199 the upper end 1000 wraps to 0. Groups
// 99, 200 and 90000 have texts of their own.
TEST(ServerLook, GroupHeaders) {
  struct Case {
    long long g;
    const char* text;
  } cases[] = {{0, "1-10서버"},    {5, "51-60서버"},  {99, "인터넷0-0서버"}, {100, "1-10서버"},
               {150, "501-510서버"}, {199, "991-0서버"}, {200, "테스트0-0서버"}, {90000, "인트라 넷1-10서버"}};
  for (const Case& c : cases) EXPECT_EQ(game::serverGroupText(c.g, 10), c.text) << c.g;
}

TEST_F(Screen, GroupsAreListedHighestFirstAndTheOpenGroupsWorldsByNumber) {
  // A world n belongs to group (n-1)/10, rounded down, so these ten numbers make three groups: 1
  // to 3, 11 and 12, and 21 to 25.
  game::LoginUI& login = open(info("1,2,3,11,12,21,22,23,24,25"));
  ASSERT_EQ(login.servers.size(), 3u);
  // The first number's group is fetched at once.
  size_t i = last("serverlistdetail");
  // %2C is the encoded comma. The request names just the group's worlds found in allsid, not the
  // whole range from 1 to 10.
  EXPECT_NE(s.http.requests()[i].request.url.find("sids=1%2C2%2C3"), std::string::npos);
  // The worlds are answered out of order and with differing states, so the expected rows prove
  // both the sorting and the suffixes.
  answerDetail({entry(1), entry(3, "3"), entry(2, 0)});
  EXPECT_EQ(rows(), (std::vector<std::string>{"21-30서버", "11-20서버", "1-10서버", "S3(FULL)", "S2(유지)", "S1(정상)"}));
  // Rows 0 to 2 are the headers, which makes row 3 the first world of the open group, the full
  // one.
  auto* red = dynamic_cast<ui::Text*>(ui::find(login.serverListView()->getItem(3), "server_name"));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->getTextColor(), (engine::Color3{255, 0, 0}));

  // Tapping the open header collapses it, again expands it, another opens that one.
  login.close = !login.close;
  // With close set, the list is redrawn as three headers alone. Clearing it brings back 3 + 3 = 6
  // rows from the answer already held, since no new reply is given here.
  login.refreshUI(0);
  EXPECT_EQ(rows().size(), 3u);
  login.close = false;
  login.refreshUI(0);
  EXPECT_EQ(rows().size(), 6u);
  // The second argument is a world number, and the group holding it is opened. Five worlds of this
  // group are in allsid, but the rows follow the reply, which has two.
  login.switchServerPanel(2, 21);
  answerDetail({entry(25), entry(21)});
  EXPECT_EQ(rows(), (std::vector<std::string>{"21-30서버", "S25(정상)", "S21(정상)", "11-20서버", "1-10서버"}));
  // A fetched group is drawn without asking again.
  size_t before = requestsFor("serverlistdetail").size();
  login.switchServerPanel(2, 1);
  EXPECT_EQ(requestsFor("serverlistdetail").size(), before);
}

TEST_F(Screen, WorldsAreOrderedByNumberModuloAThousand) {
  // All three numbers fall into group 100, as (1001-1)/10 = 100 and (1010-1)/10 = 100, and that
  // group's header reads 1-10.
  game::LoginUI& login = open(info("1001,1005,1010"));
  answerDetail({entry(1005), entry(1010), entry(1001)});
  EXPECT_EQ(rows(), (std::vector<std::string>{"1-10서버", "S1010(정상)", "S1005(정상)", "S1001(정상)"}));
  // getSids joins a group's numbers in the form the detail request sends; a group without worlds
  // gives an empty string, not an error.
  EXPECT_EQ(login.getSids(100), "1001,1005,1010");
  EXPECT_EQ(login.getSids(7), "");
}

TEST_F(Screen, FirstStartFillsAndStoresTheSlotsFromTheList) {
  // Nothing is remembered yet, so the first three of the four listed worlds take the slots, and
  // the first also becomes the player's current server.
  open(info("1,2,3,4", {entry(1), entry(2), entry(3), entry(4)}));
  EXPECT_EQ(text("lbl_lastserver_1"), "S1(정상)");
  EXPECT_EQ(text("lbl_lastserver_3"), "S3(정상)");
  EXPECT_EQ(s.store.get("server_id"), "1");
  EXPECT_EQ(s.store.get("recentLoginServer2_id"), "3");
  EXPECT_EQ(util::toInt(client->user().server["index"]), 1);
}

TEST_F(Screen, RememberedWorldsTakeTheirSlotsAndAStrangeStoredIdOpensTheFirstGroup) {
  s.store.set("hasLoginRecent", "1");
  s.store.set("server_id", "12");
  // The third slot is left unset on purpose, to show that a slot without a stored id is filled by
  // its position in the list even if that repeats a world.
  s.store.set("recentLoginServer1_id", "1");
  game::LoginUI& login = open(info("1,2,12", {entry(1), entry(2), entry(12)}));
  EXPECT_EQ(text("lbl_lastserver_1"), "S12(정상)");
  EXPECT_EQ(text("lbl_lastserver_2"), "S1(정상)");
  EXPECT_EQ(text("lbl_lastserver_3"), "S12(정상)");  // the list's third world, not remembered elsewhere
  // World 12 is in group (12-1)/10 = 1, so the first request asks for 12 alone and leaves out 1
  // and 2.
  EXPECT_NE(s.http.requests()[last("serverlistdetail")].request.url.find("sids=12"), std::string::npos);
  (void)login;
  client.reset();
  boot(game::TargetPlatform::Other, "local");
  // 99 is not in allsid, so there is no group to open for it and the group of the first number, 5,
  // is asked for instead.
  s.store.set("server_id", "99");
  open(info("5,6"));
  EXPECT_NE(s.http.requests()[last("serverlistdetail")].request.url.find("sids=5%2C6"), std::string::npos);
}

TEST_F(Screen, ChoosingAnotherWorldForgetsThePlayerIdAndTheSameKeepsIt) {
  client->platform().module().login_session = "logged-in";  // no account dialog over the list
  game::LoginUI& login = open(info("1,2", {entry(1), entry(2)}));
  answerDetail({entry(1), entry(2)});
  // 77 is a marker: it shows whether a choice touched the player id, which no login has set in
  // this test.
  login.loginUid = 77;
  login.switchServerPanel(2, 1);
  // The first-start filling already made world 1 the current server, so this tap changes nothing
  // and the id must survive.
  click(login, "server_1");  // the chosen one again
  EXPECT_EQ(login.loginUid, 77);
  login.switchServerPanel(2, 1);
  click(login, "server_2");
  // The id goes back to JSON null, not to 0. The same choice also moves world 2 into the first
  // remembered slot.
  EXPECT_TRUE(login.loginUid.is_null());
  EXPECT_EQ(util::toInt(client->user().server["index"]), 2);
  EXPECT_EQ(text("lbl_lastserver_1"), "S2(정상)");
  EXPECT_TRUE(login.loginButton()->isVisible());
}

TEST_F(Screen, FailedDetailRequestAlertsAndAsksAgainNextTime) {
  game::LoginUI& login = open(info("1,2"));
  // The reply is valid JSON but lacks "serverlist", which counts as a failure just as a broken
  // answer would.
  reply(last("serverlistdetail"), "{}");
  ASSERT_NE(client->alertManager().curAlert(), nullptr);
  // A group left at 0 is not taken as fetched, so opening it again sends a second request; a group
  // that was answered is drawn without one.
  EXPECT_EQ(login.serversGet[0], 0);
  login.switchServerPanel(2, 1);
  EXPECT_EQ(requestsFor("serverlistdetail").size(), 2u);
}

TEST_F(Screen, NewsShowsAsRichTextAndBadNewsOpensNothing) {
  util::Json j = info("1", {entry(1)});
  // The news is JSON text inside a JSON string. The second piece has neither size nor colour and
  // must still be shown.
  j["news"] = R"([{"text":"점검 안내","size":30,"color":[255,0,0]},{"text":" 내일"}])";
  open(j);
  auto* news = dynamic_cast<game::InfoDialog*>(client->dialogManager().find("InfoDialog"));
  ASSERT_NE(news, nullptr);
  ASSERT_TRUE(news->isOpen());
  EXPECT_EQ(game::richTextPlain(*news->report), "점검 안내 내일");
  news->ui->removeFromParent(false);
  client.reset();
  boot(game::TargetPlatform::Other, "local");
  // Text that does not parse as a list of pieces must be dropped quietly, without an empty dialog.
  j["news"] = "<script>x</script>";
  open(j);
  auto* none = client->dialogManager().find("InfoDialog");
  // Both outcomes are accepted: the dialog was never made, or it exists but is closed.
  EXPECT_TRUE(none == nullptr || !none->isOpen());
}

TEST_F(Screen, WithoutAServerListNothingIsFilledAndNoLoginStarts) {
  // Without "serverlist" and "allsid" the groups stay empty, and changeAccount then posts one
  // message instead of opening the account dialog.
  game::LoginUI& login = open(util::Json{{"currentVersion", "3.4.12"}});
  EXPECT_TRUE(login.servers.empty());
  EXPECT_EQ(client->dialogManager().find("LoginAccount"), nullptr);
  login.changeAccount();
  EXPECT_EQ(client->messageManager().messageList().size(), 1u);
}

TEST_F(Screen, TheDesktopLoginScreenKeepsTheDownloadedFiles) {
  std::filesystem::create_directories(s.downloadDir + "/res/ui");
  // The file is written before the screen opens, because the check is whether opening it clears
  // the download folder on this platform.
  std::ofstream(s.downloadDir + "/res/ui/a.json") << "{}";
  open(info("1", {entry(1)}));
  EXPECT_TRUE(std::filesystem::exists(s.downloadDir + "/res/ui/a.json"));
}

// A layout that lacks a widget the screen binds fails at once, naming both.
TEST_F(Screen, ALoginLayoutWithoutAWidgetItBindsSaysWhichAndWhere) {
  std::ifstream in(std::string(AB_ASSET_DIR) + "/res/ui/login.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The quotes are part of the search, so a longer name that merely contains btn_choose cannot
  // match. The assertion below also guards replace, which throws when given npos.
  size_t at = text.find("\"btn_choose\"");
  ASSERT_NE(at, std::string::npos);
  // 12 is the length of the ten-letter name plus its two quotes. The layout stays valid JSON and
  // differs in this one widget name.
  text.replace(at, 12, "\"btn_chosen\"");
  std::filesystem::create_directories(s.downloadDir + "/res/ui");
  std::ofstream(s.downloadDir + "/res/ui/login.json") << text;  // a downloaded file hides the packaged one
  try {
    client->loginUI().create();
    // Reached only when create does not throw; without this line a missing error would let the
    // test pass.
    ADD_FAILURE() << "the screen was built";
  } catch (const ui::LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("login.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("btn_choose"), std::string::npos) << e.what();
  }
}

TEST_F(Screen, TestModeNeedsTwoTapsAndTheRightCode) {
  client->platform().module().login_session = "logged-in";  // no account dialog over the screen
  game::LoginUI& login = open(info("1", {entry(1)}));
  // The comparison is exact and case-sensitive, and an empty entry never matches.
  EXPECT_EQ(login.checkPassword(""), 0);
  EXPECT_EQ(login.checkPassword("qa-switch"), 1);
  EXPECT_EQ(login.checkPassword("qa-switcH"), 0);
  login.onVersionTapped();
  EXPECT_FALSE(login.passwordBox()->isVisible());
  login.onVersionTapped();
  EXPECT_TRUE(login.passwordBox()->isVisible());
  // The box is visible so that it can take input, while opacity 0 keeps it from being seen.
  EXPECT_EQ(login.passwordBox()->getOpacity(), 0);
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);  // the empty box matched nothing
  type(login.passwordBox(), "qa-switch");
  login.onVersionTapped();
  auto* ask = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(ask, nullptr);
  // Refusing the prompt does not undo the accepted code: isTestMode stays set, so the next tap
  // brings the prompt straight back.
  ask->pressCancel();
  EXPECT_TRUE(login.isTestMode);
  login.onVersionTapped();  // a refused prompt leaves the mode on
  ask = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(ask, nullptr);
  // Cleared first, so that the true seen after pressYes can only come from the prompt.
  client->config().isTest = false;
  client->setUpdateStep(std::make_unique<game::AutoUpdate>(*client, [] {}));
  // Counted after the update step is installed, so that a request made while setting it up could
  // not pass for the restart.
  size_t before = s.http.requests().size();
  ask->pressYes();
  EXPECT_TRUE(client->config().isTest);
  EXPECT_EQ(login.testClickCount, 0);
  EXPECT_FALSE(login.isTestMode);
  // The update step starts again, on the test endpoint.
  ASSERT_GT(s.http.requests().size(), before);
  EXPECT_NE(s.http.requests().back().request.url.find("serverconfig_dev.php"), std::string::npos);
}

}  // namespace

}  // namespace login_screen_test
