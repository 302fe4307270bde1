// The shell's test client entered at a level where the guild is open, with
// taps through the touch dispatcher, and the guild's ways in: the main
// screen's guild button answered with a membership or a guild list.
#pragma once
#include "tests/shell/shell_fixture.h"
#include "game/shell/main_ui.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace clubtest {

using util::Json;

class ClubTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enter(level);
    client->user().zhanli = 500;
    run(2.0);
    client->dialogManager().closeAllDialog();
    clearMessages();
    forgetRequests();
  }
  // The guild button of the main screen, answered with the membership fetch's reply.
  void openGuild(const Json& reply) {
    game().mainScreen().tap("btn_union");
    frame();
    answer("getMyClub", reply);
    frame();
  }
  static Json member(long long state = 1, long long signleft = -1) {
    return {{"cid", 7}, {"state", state}, {"score", 10}, {"signleft", signleft}};
  }
  static Json guild(long long clv = 3, long long exp = 1200, long long bossleft = 0) {
    return {{"cid", 7},  {"cname", "은하수"}, {"clv", clv},   {"count", 5},        {"maxcount", 26},
            {"exp", exp}, {"note", "환영"},   {"cactive", 40}, {"bossleft", bossleft}};
  }
  void openHome(const Json& m = member(), const Json& g = guild()) { openGuild(Json::array({1, m, g})); }

  engine::Node* home() { return game::clubMember(*client).ui.get(); }
  engine::Node* list() { return game::clubUI(*client).ui.get(); }
  engine::Node* dialog(const std::string& name) {
    auto* d = client->dialogManager().find(name);
    return d && d->isOpen() ? d->ui.get() : nullptr;
  }
  // A label of a dialog's frame itself (rows inside its list carry the same names).
  std::string own(engine::Node* dialogRoot, const std::string& name) {
    engine::Node* frame = ui::find(dialogRoot, "pnl_frame");
    if (!frame) return "(none)";
    for (const auto& c : frame->getChildren())
      if (auto* t = dynamic_cast<ui::Text*>(c.get()); t && t->getName() == name) return t->getString();
    return "(none)";
  }
  // Types as the keyboard does into a box that has the focus.
  void typeInto(ui::EditBox* box, const std::string& t) {
    ASSERT_NE(box, nullptr);
    click(box);
    for (size_t n = util::utf8Length(box->getText()); n > 0; --n) client->layouts().textInputFocus()->deleteBackward();
    client->layouts().textInputFocus()->insertText(t);
  }
  int level = 20;
};

}  // namespace clubtest
