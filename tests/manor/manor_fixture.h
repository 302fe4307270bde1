// The shell's test client entered at hero level 40 with the manor's hints
// seen, taps through the touch dispatcher, and the manor's state answered
// as the local server would.
#pragma once
#include "tests/shell/shell_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/hero/hero_screens.h"
#include "game/kit/alert_manager.h"
#include "game/manor/manor_screens.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace manortest {

using util::Json;

class ManorTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    guideCounts = {{"build1", 1}, {"build2", 1}, {"build3", 1}};
    enter(40);
    run(2.0);
    client->dialogManager().closeAllDialog();
    forgetRequests();
  }
  game::Manor& manor() { return game::manorScreen(*client); }
  // The state as the server sends it, with every level present.
  static Json state(int castle, Json more = Json::object()) {
    Json j = {{"build1", castle}, {"build2", 0},    {"build3", 0},   {"build4", 0},     {"build5", 0},
              {"building", 0},    {"ts", 0},        {"bname", "숲"}, {"build4id", 0},   {"build4ts", 0},
              {"build5type", 0},  {"build5ts", 0}};
    for (auto it = more.begin(); it != more.end(); ++it) j[it.key()] = it.value();
    return j;
  }
  // Switches to the tab and answers its load.
  void openManor(const Json& info) {
    game().switchTo("Manor");
    frame();
    answer("getMyBuildInfo", Json::array({1, info}));
  }
  void tapOnScreen(const std::string& name) { click(ui::find(manor().ui.get(), name)); }
  std::string text(game::DialogModule& d, const std::string& name) {
    engine::Node* n = ui::find(d.ui.get(), name);
    auto t = n ? app::shownText(*n) : std::nullopt;
    return t ? *t : "(none)";
  }
  std::string screenText(const std::string& name) {
    auto* t = dynamic_cast<ui::Text*>(ui::find(manor().ui.get(), name));
    return t ? t->getString() : "(none)";
  }
  template <class T>
  T& dialog(const std::string& name) {
    auto* d = dynamic_cast<T*>(client->dialogManager().find(name));
    EXPECT_NE(d, nullptr) << name;
    return *d;
  }
  std::string alertText() {
    auto* a = client->alertManager().curAlert();
    return a && a->root ? textUnder(*a->root) : "";
  }
  static game::PartnerRecord partner(long long id, const std::string& name, int mainp) {
    Json j = {{"partnerid", id}, {"name", name},  {"mainp", mainp},  {"picindex", std::to_string(mainp)},
              {"partnerbase", "1|20,2|20,3|20,4|20"}, {"upep", "1|2,2|2,3|2,4|2"}};
    return game::PartnerRecord::fromJson(j);
  }
};

}  // namespace manortest
