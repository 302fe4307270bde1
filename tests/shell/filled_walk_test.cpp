// The layout check on every registered screen and dialog filled with what a
// player has: the program itself (its wiring, its shipped layouts) runs
// headless against the bundled local server, enters the game as demo-multi's
// mage through its scripted way in (scripts/filled_entry.txt), then opens
// each tab screen and each dialog by its registered name, lets the server's
// replies fill it, and checks what is shown — at the three window shapes.
// A name that is registered but neither checked here nor omitted with a
// reason fails, as in the empty walk of screens_test.cpp.
//
// Faults the check finds that are not mended yet stand on the known-faults
// list of layout_allowances.cpp, each with its screen, rule and text, so the
// check passes while the mends are under way; the list shrinks as they land.
//
// With AB_GALLERY_DIR set, the design-shape run also writes a screenshot of
// each name into that folder and a contact sheet of them all
// (scripts/gallery.sh). The walk's order is the sheet's: the tab screens,
// then the dialogs, each as the registry lists them.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "game/core/client.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/guide.h"
#include "game/shell/game_ui.h"
#include "render/font_library.h"
#include "tests/core/demo_scripts.h"
#include "tests/shell/layout_allowances.h"
#include "tests/shell/layout_check.h"

namespace filled_walk_test {

namespace {

namespace fs = std::filesystem;
using layoutcheck::Allowance;
using layoutcheck::Rule;

// Names the filled walk does not open, and why.
const std::map<std::string, std::string>& filledOmissions() {
  static const std::map<std::string, std::string> o = {};
  return o;
}

struct Shape {
  const char* name;
  engine::Size size;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.size.width << "x" << s.size.height; }

class FilledWalk : public scripttest::DemoMultiScripts, public ::testing::WithParamInterface<Shape> {
 protected:
  FilledWalk() : DemoMultiScripts("shell", std::string("filled-walk-") + GetParam().name) {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    // The stage battles run, so the battle tab shows monsters, bars and a journal.
    server->setFault("pve", devserver::FaultSpec{devserver::Fault::None, 0, ""});
  }

  // Runs game time on the program's frames.
  void run(app::App& a, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !a.done(); ++i) a.frame();
  }
  std::vector<layoutcheck::Problem> check(engine::Node& root, engine::Size win, std::vector<const Allowance*>& used) {
    layoutcheck::Options o;
    o.window = win;
    o.allowances = &shelltest::layoutExceptions();
    o.used = &used;
    o.pictureKnown = shelltest::shippedPicture;
    o.frameRim = shelltest::frameRim;
    return layoutcheck::check(root, o);
  }
  void shot(app::App& a, const std::string& name) {
    if (gallery_.empty()) return;
    std::string why;
    EXPECT_TRUE(a.saveFrame((fs::path(gallery_) / (name + ".png")).string(), why)) << name << ": " << why;
    shots_.push_back(name);
  }
  void contactSheet();

  std::string gallery_;
  std::vector<std::string> shots_;
};

TEST_P(FilledWalk, EveryRegisteredScreenAndDialogPassesTheCheckFilled) {
  const engine::Size win = GetParam().size;
  if (const char* g = std::getenv("AB_GALLERY_DIR"); g && *g && std::string(GetParam().name) == "design") {
    gallery_ = g;
    fs::create_directories(gallery_);
  }
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dir + "/data";
  o.assets = AB_ASSET_DIR;
  o.art = AB_ART_DIR;
  o.configUrl = server->configUrl();
  o.script = std::string(AB_TEST_DIR) + "/shell/scripts/filled_entry.txt";
  o.runFor = 100000;  // the walk ends the run
  app::App a(o);
  std::unique_ptr<game::ClientHost> host;
  a.startGame = [&](app::App& self) {
    clock.target = &self.clock();
    self.director().setWinSize(win);
    app::startClient(self, host);
  };
  std::string error;
  ASSERT_TRUE(a.setup(error)) << error;
  game::Client* c = nullptr;
  for (int i = 0; i < 60 * 60 && !a.done(); ++i) {
    a.frame();
    c = host ? host->client() : nullptr;
    if (c && c->shell().loaded && c->shellService().entered() && a.script() && a.script()->finished()) break;
  }
  ASSERT_TRUE(c && c->shellService().entered()) << "the way in did not reach the main screen";
  ASSERT_FALSE(a.script()->failed()) << a.script()->error();
  run(a, 2);
  c->dialogManager().closeAllDialog();
  run(a, 0.5);

  std::vector<const Allowance*> used;
  std::set<std::string> checked;
  game::GameUI& game = c->gameUI();
  // The guide's marks a new player finds on the buttons of the bar, the main
  // screen and the battle tab, so the check sees each button that gets one.
  for (const char* key : {"skill", "battle", "enchant", "partner", "main", "powerEle", "senior", "melt", "shop",
                          "delequipnew", "crossBattle", "grow", "abyss", "suit", "build1", "build2", "build3", "map",
                          "quickbattle"})
    game.guide().setGuideIcon(key);
  for (const std::string& t : c->screens().names()) {
    if (filledOmissions().count(t)) continue;
    SCOPED_TRACE("tab " + t);
    game.switchTo(t);
    run(a, 2);
    c->dialogManager().closeAllDialog();
    run(a, 0.2);
    ASSERT_EQ(game.getCurUIName(), t);
    for (const auto& p : check(*a.director().getRunningScene(), win, used)) ADD_FAILURE() << "tab " << t << ": " << layoutcheck::describe(p);
    shot(a, t);
    checked.insert(t);
  }
  // The dialogs over the main screen, as a player opens them.
  game.switchTo(c->screens().has("mainUI") ? "mainUI" : c->screens().names().front());
  run(a, 1);
  for (const std::string& d : c->dialogRegistry().names()) {
    if (filledOmissions().count(d)) continue;
    SCOPED_TRACE("dialog " + d);
    c->dialogManager().closeAllDialog();
    auto& dlg = c->dialogManager().showDialog(d);
    run(a, 1.5);
    if (!dlg.isOpen()) {
      ADD_FAILURE() << "dialog " << d << " closed itself while it filled";
      continue;
    }
    for (const auto& p : check(*dlg.ui, win, used)) ADD_FAILURE() << "dialog " << d << ": " << layoutcheck::describe(p);
    // What the dialog shows of the layers below it, and the floating messages over it.
    const std::string own = dynamic_cast<ui::Widget*>(dlg.ui.get())->getLayoutFile() + ":";
    for (const auto& p : check(*a.director().getRunningScene(), win, used))
      if ((p.rule == Rule::SeeThrough && p.other.rfind(own, 0) == 0) ||
          (p.rule == Rule::CutAtEdge && p.widget.rfind("(code):", 0) == 0))
        ADD_FAILURE() << "dialog " << d << ": " << layoutcheck::describe(p);
    shot(a, d);
    c->dialogManager().closeDialog(dlg);
    checked.insert(d);
  }
  std::vector<std::string> all = c->screens().names();
  for (const std::string& d : c->dialogRegistry().names()) all.push_back(d);
  for (const std::string& name : all)
    EXPECT_TRUE(checked.count(name) || filledOmissions().count(name))
        << name << " is registered but neither checked filled nor omitted with a reason";
  for (const auto& [name, why] : filledOmissions())
    EXPECT_TRUE(std::find(all.begin(), all.end(), name) != all.end()) << name << " is omitted but not registered";
  a.quit(0);
  a.finish();
  host.reset();
  clock.target = nullptr;
  if (!gallery_.empty()) contactSheet();
}

TEST(FilledWalkLists, EachOmissionGivesItsReason) {
  for (const auto& [name, why] : filledOmissions()) EXPECT_FALSE(why.empty()) << name;
}

// Every shot scaled into one picture, in rows in the order taken, each with
// its name under it: contact-sheet.png, and a copy at half the size for the
// documentation (contact-sheet-small.png).
void FilledWalk::contactSheet() {
  constexpr int kW = 160, kH = 240, kName = 18, kColumns = 12;
  const int rows = static_cast<int>((shots_.size() + kColumns - 1) / kColumns);
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, kW * kColumns, (kH + kName) * std::max(rows, 1), 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(sheet, nullptr) << SDL_GetError();
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 16, 16, 24, 255));
  render::FontLibrary fonts;
  TTF_Font* font = fonts.usable() ? fonts.font(13) : nullptr;
  for (size_t i = 0; i < shots_.size(); ++i) {
    const int x = static_cast<int>(i % kColumns) * kW, y = static_cast<int>(i / kColumns) * (kH + kName);
    SDL_Surface* pic = IMG_Load((fs::path(gallery_) / (shots_[i] + ".png")).string().c_str());
    if (!pic) {
      ADD_FAILURE() << shots_[i] << ": " << IMG_GetError();
      continue;
    }
    SDL_Rect to{x + 2, y + 2, kW - 4, kH - 4};
    SDL_BlitScaled(pic, nullptr, sheet, &to);
    SDL_FreeSurface(pic);
    if (!font) continue;
    if (SDL_Surface* name = TTF_RenderUTF8_Blended(font, shots_[i].c_str(), SDL_Color{230, 230, 230, 255})) {
      SDL_Rect at{x + std::max(0, (kW - name->w) / 2), y + kH, std::min(name->w, kW), name->h};
      SDL_Rect from{0, 0, at.w, name->h};
      SDL_BlitSurface(name, &from, sheet, &at);
      SDL_FreeSurface(name);
    }
  }
  EXPECT_EQ(IMG_SavePNG(sheet, (fs::path(gallery_) / "contact-sheet.png").string().c_str()), 0) << IMG_GetError();
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, sheet->w / 2, sheet->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(small, nullptr) << SDL_GetError();
  SDL_BlitScaled(sheet, nullptr, small, nullptr);
  EXPECT_EQ(IMG_SavePNG(small, (fs::path(gallery_) / "contact-sheet-small.png").string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(small);
  SDL_FreeSurface(sheet);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FilledWalk,
                         ::testing::Values(Shape{"design", {640, 960}}, Shape{"tall", {640, 1136}},
                                           Shape{"wide", {1280, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace filled_walk_test
