// Both registries walked: every registered tab screen and dialog is built
// and shown at the three window shapes the program meets (the design column,
// a tall phone, a wide desktop window), and passes the layout check
// (layout_check.h): a tab together with the bars shown with it, a dialog on
// its own. A name that is registered but neither built here nor on the list
// of omissions (with its reason) fails the walk, so a new screen cannot be
// left out.
#include <map>
#include <set>

#include "engine/drawables.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/shell/layout_allowances.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::screens_test {
namespace {

// Names the walk does not open, and why.
const std::map<std::string, std::string>& omissions() {
  static const std::map<std::string, std::string> o = {};
  return o;
}

struct Shape {
  const char* name;
  engine::Size size;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.size.width << "x" << s.size.height; }

class RegistryWalk : public ShellTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    engine::Size win = GetParam().size;
    s.director.setWinSize(win);
    boot();
    // As the start-up places full-screen layers on a wide window.
    client->globalOrigin = win.height / win.width < 1.5f ? engine::Vec2((win.width - 640) / 2, 0) : engine::Vec2(0, 0);
  }

  // The layout check over a shown tree; every problem not allowed fails.
  void expectLaidOut(engine::Node& root, const std::string& what) {
    layoutcheck::Options o;
    o.window = s.director.getWinSize();
    o.allowances = &layoutExceptions();
    o.pictureKnown = shippedPicture;
    o.frameRim = frameRim;
    for (const auto& p : layoutcheck::check(root, o)) ADD_FAILURE() << what << ": " << layoutcheck::describe(p);
  }
  // The dialog manager places every dialog's root on the window's origin (the
  // column's, on a wide window): a place the layout gives its root is lost,
  // so a dialog smaller than the window lays its body inside a full root.
  void expectRootPlaceKept(const engine::Node& root, const std::string& what) {
    auto* w = dynamic_cast<const ui::Widget*>(&root);
    ASSERT_NE(w, nullptr);
    std::ifstream in(std::string(AB_ASSET_DIR) + "/" + w->getLayoutFile());
    ASSERT_TRUE(in) << what << ": no layout file " << w->getLayoutFile();
    nlohmann::json doc = nlohmann::json::parse(in);
    EXPECT_FALSE(doc.contains("x") || doc.contains("y"))
        << what << ": " << w->getLayoutFile() << " places its root at (" << doc.value("x", 0.0) << ", "
        << doc.value("y", 0.0) << "), but it is shown at (" << root.getPositionX() << ", " << root.getPositionY() << ")";
  }
};

TEST_P(RegistryWalk, EveryRegisteredScreenAndDialogIsBuiltAndShown) {
  enter();
  run(1);  // the loading layer goes half a second after the main screen shows
  client->dialogManager().closeAllDialog();
  std::set<std::string> built;

  game::ScreenRegistry& screens = client->screens();
  for (const std::string& t : screens.names()) {
    if (omissions().count(t)) continue;
    SCOPED_TRACE("tab " + t);
    game().switchTo(t);
    frame();
    game::TabScreen* screen = game().screen(t);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->ui, nullptr);
    EXPECT_TRUE(screen->ui->isVisible());
    EXPECT_TRUE(screen->ui->isRunning());
    EXPECT_EQ(game().getCurUIName(), t);
    expectLaidOut(*s.director.getRunningScene(), "tab " + t);
    built.insert(t);
  }
  EXPECT_EQ(game().screen("nonsense"), nullptr);

  game::DialogRegistry& dialogs = client->dialogRegistry();
  for (const std::string& d : dialogs.names()) {
    if (omissions().count(d)) continue;
    SCOPED_TRACE("dialog " + d);
    auto& dlg = client->dialogManager().showDialog(d);
    frame();
    EXPECT_TRUE(dlg.isOpen());
    expectLaidOut(*dlg.ui, "dialog " + d);
    expectRootPlaceKept(*dlg.ui, "dialog " + d);
    client->dialogManager().closeDialog(dlg);
    EXPECT_FALSE(dlg.isOpen());
    built.insert(d);
  }

  std::vector<std::string> all = screens.names();
  for (const std::string& d : dialogs.names()) all.push_back(d);
  for (const std::string& name : all)
    EXPECT_TRUE(built.count(name) || omissions().count(name)) << name << " is registered but never built";
  for (const auto& [name, why] : omissions()) {
    EXPECT_FALSE(why.empty()) << name << " is omitted without a reason";
    EXPECT_TRUE(screens.has(name) || dialogs.has(name)) << name << " is omitted but not registered";
  }
}

TEST(LayoutAllowances, EachNamesAWidgetAndGivesItsReason) {
  for (const auto& a : layoutExceptions()) {
    EXPECT_FALSE(a.widget.empty());
    EXPECT_FALSE(a.reason.empty()) << a.widget << " is allowed without a reason";
    EXPECT_EQ(layoutcheck::pairRule(a.rule), !a.other.empty())
        << a.widget << ": a rule about two widgets names both, the others one";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegistryWalk,
                         ::testing::Values(Shape{"design", {640, 960}}, Shape{"tall", {640, 1136}},
                                           Shape{"wide", {1280, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace shelltest
