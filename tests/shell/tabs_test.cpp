// Every tabbed screen and dialog, opened by its registered name through the
// program's wiring and shipped layouts: the tab of the page shown wears the
// theme's selected look and every other tab the plain one, as it opens and
// after each tab is tapped in turn (the friends dialog and the mailbox once
// lit the tabs that were not shown).
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "game/kit/tabs.h"
#include "tests/shell/shell_fixture.h"
#include "ui/button.h"

namespace shelltest::tabs_test {
namespace {

struct Tabbed {
  const char* name;
  bool screen;  // a tab screen of the game shell, else a dialog
  std::vector<std::string> tabs;
  size_t opensOn;  // the tab shown when it opens
};

class TabLooks : public ShellTest {
 protected:
  // Which tabs wear the selected look; the others must wear the plain one.
  std::vector<size_t> selectedTabs(engine::Node* root, const Tabbed& t) {
    const std::string on = client->layouts().lookImage(game::Tabs::kSelectedLook);
    const std::string off = client->layouts().lookImage(game::Tabs::kLook);
    std::vector<size_t> out;
    for (size_t i = 0; i < t.tabs.size(); ++i) {
      auto* b = in<ui::Button>(root, t.tabs[i]);
      if (!b) {
        ADD_FAILURE() << t.name << ": no tab " << t.tabs[i];
        continue;
      }
      if (b->getTextureNormal() == on)
        out.push_back(i);
      else
        EXPECT_EQ(b->getTextureNormal(), off) << t.name << ": " << t.tabs[i] << " wears neither tab look";
    }
    return out;
  }
};

TEST_F(TabLooks, TheTabOfThePageShownAndOnlyItLooksSelected) {
  const Tabbed cases[] = {
      {"Friend", false, {"btn_list", "btn_req", "btn_sear"}, 0},
      {"Mail", false, {"btn_1", "btn_2"}, 0},
      {"ActivityList", false, {"btn_new", "btn_activity", "btn_special"}, 0},
      {"Gift", false, {"btn_daily", "btn_grow", "btn_act"}, 0},
      {"bagUI", true, {"btn_equip", "btn_item", "btn_fuwen", "btn_buff"}, 0},
      {"shopUI", true, {"btn_1", "btn_2"}, 0},
  };
  enter(80);
  run(1);
  for (const Tabbed& t : cases) {
    SCOPED_TRACE(t.name);
    client->dialogManager().closeAllDialog();
    engine::Node* root = nullptr;
    if (t.screen) {
      game().switchTo(t.name);
      frame();
      ASSERT_NE(game().screen(t.name), nullptr);
      root = game().screen(t.name)->ui.get();
    } else {
      root = client->dialogManager().showDialog(t.name).ui.get();
      frame();
    }
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(selectedTabs(root, t), std::vector<size_t>{t.opensOn}) << "as it opens";
    // Backwards, so that each tap changes the page.
    for (size_t i = t.tabs.size(); i-- > 0;) {
      click(in(root, t.tabs[i]));
      EXPECT_EQ(selectedTabs(root, t), std::vector<size_t>{i}) << "after a tap on " << t.tabs[i];
    }
  }
}

}  // namespace
}  // namespace shelltest
