// The shell's test client (tests/shell/shell_fixture.h) entered at a level
// where every competition is open, with taps through the touch dispatcher
// and lookups in the open dialogs.
#pragma once
#include "tests/shell/shell_fixture.h"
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
  game::BattleLoop& loop() { return game::battleUI(*client).loop(); }
};

}  // namespace arenatest
