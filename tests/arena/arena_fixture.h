// The shell's test client (tests/shell/shell_fixture.h) entered at a level
// where every competition is open, with taps through the touch dispatcher
// and lookups in the open dialogs.
#pragma once
#include "../shell/shell_fixture.h"
#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/kit/alert_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace arenatest {

class ArenaTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enter(90);
    client->user().zhanli = 5000;
    // The entry's hints and the event list it opens are not what these tests are about.
    run(2.0);
    client->dialogManager().closeAllDialog();
    forgetRequests();
  }
  // A tap at the centre of a widget.
  void click(engine::Node* w) {
    ASSERT_NE(w, nullptr);
    // The entry's requests these tests leave open raise the loading indicator after a
    // while, which would take the tap.
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert()))
      client->alertManager().closeAlert();
    engine::Size sz = w->getContentSize();
    s.director.touches().tap(w->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
  }
  template <class T = ui::Widget>
  T* in(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(ui::find(root, name));
  }
  template <class T = ui::Widget>
  T* in(game::DialogModule& d, const std::string& name) {
    return in<T>(d.ui.get(), name);
  }
  std::string text(engine::Node* root, const std::string& name) {
    auto* t = in<ui::Text>(root, name);
    return t ? t->getString() : "(none)";
  }
  // Confirms the yes/no alert on screen.
  void yes() { click(ui::find(s.director.getRunningScene(), "btn_yes")); }
  game::BattleLoop& loop() { return game::battleUI(*client).loop(); }
  void clearMessages() { client->messageManager().purgeMessages(); }
};

}  // namespace arenatest
