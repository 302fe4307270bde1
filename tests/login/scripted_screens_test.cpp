// Scripted runs of the login screen, headless and fast, against a local server on the same game
// clock, logged in as demo-multi: the server list and the way back from it, and the hidden test
// mode driven by taps and typing. Each run ends with exit code 0 only when every `expect` of its
// script held.
//
// The screenshots of docs/images come from these runs (after `art_import` into build/art):
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_login --gtest_filter='LoginScripts.*'
#include <gtest/gtest.h>

#include "tests/core/demo_scripts.h"

namespace scripted_screens_test {

namespace {

using scripttest::Outcome;

class LoginScripts : public scripttest::DemoMultiScripts {
 protected:
  LoginScripts() : DemoMultiScripts("login", "login-scripts") {}
};

TEST_F(LoginScripts, TheShrunkenPanelGoesBackToTheRecentWorlds) {
  Outcome r = run("server_list_back.txt");
  // The list mode hides the choose and login buttons: their expect lines after the tap on the
  // panel hold only in the recent mode.
  ASSERT_EQ(r.rc, 0) << tail(r);
}

TEST_F(LoginScripts, TheTestModeCodeTypedAndConfirmedSwitchesToTheTestList) {
  // The script types the code into the box and taps the label beside it; the question, its
  // refusal and its confirmation, and the new login screen the update step builds, are its
  // expect lines.
  Outcome r = run("test_mode.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(r.log.find("logreport"), std::string::npos);
}

}  // namespace

}  // namespace scripted_screens_test
