// The shell's test client (tests/shell/shell_fixture.h) entered in the game,
// with taps through the touch dispatcher and lookups in the shop's widgets.
#pragma once
#include "tests/shell/shell_fixture.h"
#include "game/events/shop_ui.h"
#include "game/kit/alert_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace shoptest {

class ShopTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enter(82);
    run(2.0);
    client->dialogManager().closeAllDialog();
    forgetRequests();
  }
  // The shop tab, shown as the main screen's button shows it.
  game::ShopUI& openShop() {
    game().switchTo("shopUI");
    frame();
    return client->screens().get<game::ShopUI>("shopUI");
  }
  // The cells of a grid, in the order they were laid out.
  static std::vector<engine::Node*> cells(game::ShopUI& shop, const std::string& grid) {
    std::vector<engine::Node*> out;
    auto* list = in<ui::ScrollView>(shop.ui.get(), grid);
    if (!list) return out;
    for (const auto& c : list->getInnerContainer()->getChildren()) out.push_back(c.get());
    return out;
  }
};

}  // namespace shoptest
