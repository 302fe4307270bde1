// Both registries walked: every registered tab screen and dialog is built
// and shown at the three window shapes the program meets (the design column,
// a tall phone, a wide desktop window), and lies inside the window. A name
// that is registered but neither built here nor on the list of omissions
// (with its reason) fails the walk, so a new screen cannot be left out.
#include <map>
#include <set>

#include "engine/drawables.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "ui/scroll_view.h"
#include "shell_fixture.h"

namespace shelltest {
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

  // Every visible widget of a shown layout lies inside the window (a point
  // of slack for rounding).
  void expectInsideWindow(engine::Node& root, const std::string& what) {
    engine::Size win = s.director.getWinSize();
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (!n.isVisible()) return;
      if (auto* w = dynamic_cast<ui::Widget*>(&n)) {
        engine::Affine::Extent e = n.nodeToWorldTransform().extent(n.getContentSize());
        bool inside = e.minX >= -1 && e.minY >= -1 && e.maxX <= win.width + 1 && e.maxY <= win.height + 1;
        EXPECT_TRUE(inside) << what << ": widget '" << n.getName() << "' (" << w->getDescription() << ") spans ("
                            << e.minX << ", " << e.minY << ")-(" << e.maxX << ", " << e.maxY << ") of a "
                            << win.width << "x" << win.height << " window";
        if (!inside) return;  // one line for a subtree that is out
        // A scroll view clips its inner area to itself: what lies beyond it is scrolled
        // out of sight, not out of the window.
        if (dynamic_cast<ui::ScrollView*>(&n)) return;
      }
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(root);
  }
};

TEST_P(RegistryWalk, EveryRegisteredScreenAndDialogIsBuiltAndShown) {
  enter();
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
    expectInsideWindow(*screen->ui, "tab " + t);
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
    expectInsideWindow(*dlg.ui, "dialog " + d);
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

INSTANTIATE_TEST_SUITE_P(Shapes, RegistryWalk,
                         ::testing::Values(Shape{"design", {640, 960}}, Shape{"tall", {640, 1136}},
                                           Shape{"wide", {1280, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace shelltest
