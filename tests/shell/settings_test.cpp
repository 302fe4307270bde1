// The settings dialog and the more menu.
#include "game/battle/battle_ui.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/shell/more_menu.h"
#include "game/shell/settings.h"
#include "game/social/social_screens.h"
#include "platform/key_value_store.h"
#include "tests/shell/shell_fixture.h"
#include "ui/check_box.h"
#include "ui/layout_loader.h"

namespace shelltest::settings_test {
namespace {

// Drives the settings dialog and the more menu on a client built over test doubles. Each test
// enters the game first, then taps through dialog methods or widget names and checks the key-value
// store, the live configuration and the requests sent. The store belongs to the fixture and
// outlives the client, which is how one test restarts the client and reads saved values back.
class SettingsTest : public ShellTest {
 protected:
  game::SoundInfo& open() {
    auto& d = client->dialogManager().showDialog<game::SoundInfo>("SoundInfo");
    return d;
  }
  // Reads the tick from the widget inside the named row, so it shows what the dialog displays and
  // not what the store holds.
  bool ticked(game::SoundInfo& d, const char* row) {
    return ui::child<ui::CheckBox>(ui::find(d.ui.get(), row), "checkbox")->isSelected();
  }
};

TEST_F(SettingsTest, SoundSwitchesApplyAtOnceAndCancelPutsThemBack) {
  enter();
  EXPECT_EQ(s.store.get("music"), "1");  // written at the entry when missing
  auto& d = open();
  EXPECT_TRUE(ticked(d, "row_sound1"));
  d.tapMusic();
  EXPECT_EQ(s.store.get("music"), "0");
  EXPECT_EQ(game().configure.music, 0);
  d.tapEffect();
  EXPECT_EQ(s.store.get("effect"), "0");
  // Both switches have already reached the store as "0", so cancelling has to write the old values
  // back as well as close the dialog.
  d.cancel();
  EXPECT_EQ(s.store.get("music"), "1");
  EXPECT_EQ(s.store.get("effect"), "1");
  EXPECT_EQ(game().configure.music, 1);
  EXPECT_FALSE(d.isOpen());
}

TEST_F(SettingsTest, ChatSwitchIsStoredOnlyBySaveAndReadBackAfterARestart) {
  s.store.set("disableChat", "0");
  enter();
  auto& d = open();
  EXPECT_TRUE(ticked(d, "row_chat"));  // ticked: the chat is off
  // Unlike the sound switches, this tap only changes the dialog, so the cancel below has nothing
  // to undo in the store.
  d.tapChat();
  d.cancel();
  EXPECT_EQ(s.store.get("disableChat"), "0");
  EXPECT_EQ(game::battleUI(*client).chatFlag, -1);
  auto& again = open();
  again.save();  // unchanged: nothing stored, the chat untouched
  EXPECT_EQ(game::battleUI(*client).chatFlag, -1);
  auto& third = open();
  // One save carries both changes: music ends at "0" and disableChat goes from "0" to "1". The
  // restarted client below checks both, with the effect switch left alone as a control.
  third.tapMusic();
  third.tapChat();
  third.save();
  EXPECT_EQ(s.store.get("disableChat"), "1");
  EXPECT_EQ(game::battleUI(*client).chatFlag, 1);

  // A new client over the same storage reads the settings back.
  boot();
  // The reboot destroyed the old client, so the dialog references taken above must not be used
  // from here on.
  enter();
  auto& after = open();
  EXPECT_FALSE(ticked(after, "row_sound1"));
  EXPECT_TRUE(ticked(after, "row_sound2"));
  EXPECT_FALSE(ticked(after, "row_chat"));
  EXPECT_EQ(game().configure.music, 0);
}

TEST_F(SettingsTest, MoreMenuAsksForFriendRequestsOnceARunAndOpensTheRightTab) {
  enter();
  run(1.1);  // the main screen's own request
  ASSERT_EQ(count("friendReqlist"), 1u);
  auto& menu = client->dialogManager().showDialog<game::MoreDetail>("MoreDetail");
  frame();
  EXPECT_EQ(params("checkServiceOpen"), util::Json::array({client->platform().platformType}));
  // Replies go to the latest request of a command, here the one the menu sent and not the main
  // screen's earlier one. The single entry lights the new-friend mark.
  answer("friendReqlist", util::Json::array({1, util::Json::array({{{"uid", 5}}})}));
  EXPECT_EQ(menu.friend_, 1);
  EXPECT_TRUE(ui::find(menu.ui.get(), "img_new_friend")->isVisible());
  menu.tap("btn_friend");
  auto* f = dynamic_cast<game::FriendDialog*>(client->dialogManager().find("Friend"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, 1);
  // The friend dialog fetches the request tab it opened on.
  EXPECT_EQ(count("friendReqlist"), 3u);
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog("MoreDetail");
  frame();
  EXPECT_EQ(count("friendReqlist"), 3u);  // the main screen's, the menu's first, the dialog's; not again
}

TEST_F(SettingsTest, PlatformCentreDoesNothingWithoutAStoreClass) {
  enter();
  client->platform().platformType = "local";
  client->platform().getPlatform();
  auto& menu = client->dialogManager().showDialog<game::MoreDetail>("MoreDetail");
  // Counted after the menu is open, so that only calls caused by the two taps could change the
  // number.
  size_t calls = s.phone.calls().size();
  menu.tap("btn_User");
  menu.tap("btn_platformHelp");
  EXPECT_EQ(s.phone.calls().size(), calls);
}

TEST_F(SettingsTest, LogoutEntryAsksFirst) {
  enter();
  auto& menu = client->dialogManager().showDialog<game::MoreDetail>("MoreDetail");
  menu.tap("btn_logout");
  frame();
  // The tap alone must send nothing; the request goes out only after the alert is confirmed.
  EXPECT_EQ(count("logout"), 0u);
  auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("메인 화면으로 돌아가기"), std::string::npos);
  alert->pressYes();
  frame();
  EXPECT_EQ(count("logout"), 1u);
}

}  // namespace
}  // namespace shelltest
