// The shell's test client (tests/shell/shell_fixture.h) entered in the game,
// with taps through the touch dispatcher and lookups in the open dialogs.
#pragma once
#include "tests/shell/shell_fixture.h"
#include "game/core/platform_bridge.h"
#include "game/events/activity_list.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/text_input.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace eventstest {

class EventsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // As the program's host gives the layouts its keyboard focus.
    client->layouts().setTextInputFocus(&focus);
    enter(40);
    // The entry's hints and the event list it opens are not what these tests are about.
    run(2.0);
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
    forgetRequests();
    client->platform().platformType = "local";  // the desktop's, as the program runs here
  }
  // Opens the event `said` as a player does: the event list with its one banner, a tap on
  // the banner, the open check asked for that event and accepted. Whether its dialog opened
  // is the caller's to check; closeAll() ends the look.
  void openFromTheEventList(long long said, const std::string& picture) {
    auto& list = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act"));
    const util::Json e = {{"said", said},      {"gid", said % 10000}, {"imgs", picture},   {"vers", 30412},
                          {"iosvers", 30412},  {"note", "이벤트"},    {"timenote", "기간"}, {"startts", 0},
                          {"endts", 4000000000LL}, {"actvalue", 0}};
    answer("getGiftActivity", util::Json::array({1, util::Json::array({e})}));
    click(in(list, "activity_" + std::to_string(said)));
    EXPECT_EQ(params("checkActOpen2"), util::Json::array({said}));
    answer("checkActOpen2", util::Json::array({1}));
  }
  void closeAll() {
    client->dialogManager().closeAllDialog();
    frame();
  }
  // Types into an edit box through the keyboard: a tap gives it the focus.
  void typeInto(engine::Node* box, const std::string& text) {
    click(box);
    focus.insertText(text);
  }
  ui::TextInputFocus focus;
};

}  // namespace eventstest
