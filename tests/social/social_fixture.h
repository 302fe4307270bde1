// The shell's test client (tests/shell/shell_fixture.h) entered with the
// social dialogs, taps through the touch dispatcher, typing through the
// keyboard focus, and lookups in the open dialogs.
#pragma once
#include "tests/shell/shell_fixture.h"
#include "game/kit/alert_manager.h"
#include "game/social/friend_mail.h"
#include "game/social/friend_ui.h"
#include "game/social/mail_ui.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "ui/text_input.h"

namespace socialtest {

using util::Json;

class SocialTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    client->layouts().setTextInputFocus(&focus);
    enter(50);
    // The entry's hints and the event list it opens are not what these tests are about.
    run(2.0);
    client->dialogManager().closeAllDialog();
    clearMessages();
    forgetRequests();
  }
  // Types into a box through the keyboard: a tap gives it the focus, the old text is erased.
  void typeInto(engine::Node* box, const std::string& typed) {
    ASSERT_NE(box, nullptr);
    click(box);
    ASSERT_NE(focus.current(), nullptr);
    for (int i = 0; i < 200; ++i) focus.deleteBackward();
    focus.insertText(typed);
    frame();
  }
  ui::ListView& listOf(game::DialogModule& d, const std::string& name) { return *in<ui::ListView>(d, name); }
  ui::Widget* row(game::DialogModule& d, const std::string& list, size_t i) { return listOf(d, list).getItem(i); }

  static Json friendEntry(long long uid, const std::string& name, double tsleft = 0, int pk = 0, long long logid = 0) {
    return {{"uid", uid},   {"uname", name}, {"ulv", 30}, {"ujob", 1},      {"sex", 1},
            {"senior", 0},  {"tsleft", tsleft}, {"pk", pk}, {"logid", logid}};
  }
  static Json requestEntry(long long uid, const std::string& name) {
    return {{"uid", uid}, {"uname", name}, {"ulv", 12}, {"ujob", 2}, {"sex", 2}, {"senior", 0}, {"tsleft", 3600}};
  }

  ui::TextInputFocus focus;
};

}  // namespace socialtest
