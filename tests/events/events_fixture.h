// The shell's test client (tests/shell/shell_fixture.h) entered in the game,
// with taps through the touch dispatcher and lookups in the open dialogs.
#pragma once
#include "../shell/shell_fixture.h"
#include "game/core/platform_bridge.h"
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
  // Types into an edit box through the keyboard: a tap gives it the focus.
  void typeInto(engine::Node* box, const std::string& text) {
    click(box);
    focus.insertText(text);
  }
  ui::TextInputFocus focus;
};

}  // namespace eventstest
