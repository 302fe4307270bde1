// Every paying button of every registered tab screen and dialog, tapped twice
// while its request waits for the reply, sends that request once. The client
// is played against the local server (real rules, a rich player), so the
// screens are filled as in play; a button counts as paying when its tap sends
// a paid command (game/core/paid_commands.h). Every reply is relayed one at a
// time, and a command that lowers the player's gems or gold without being on
// the paid list fails the walk too, so the list cannot fall behind the
// server. A fixture dialog with a button wired past the click helper shows
// the walk failing.
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "tests/devserver/helpers.h"
#include "devserver/state.h"
#include "game/core/click.h"
#include "game/core/dialog_registry.h"
#include "game/core/paid_commands.h"
#include "game/core/platform_bridge.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/kit/screen_base.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::paid_buttons_test {
namespace {

using util::Json;

// A dialog with one button that buys goods through the one click helper and
// one wired straight onto the widget, past it: the walk must pass the first
// and fail on the second.
class PayingFixture final : public game::DialogBase {
 public:
  PayingFixture() : DialogBase("res/ui/alert-yesnook.json") {}

 private:
  void onLoad() override {
    onClick("btn_yes", [this] { buy(); });
    auto* raw = child<ui::Widget>("btn_cancel");
    raw->setTouchEnabled(true);
    raw->addClickEventListener([this](ui::Widget*, const engine::Touch&) { buy(); });
  }
  void buy() {
    game::call<game::Done>(client(), "buyEquip", Json::array({1}), client().aliveToken(), game::doneResult(),
                           nullptr);
  }
};

// The buttons the walk leaves alone, because their tap ends the stay in the
// game (they pay nothing).
const std::map<std::string, std::string>& leavesTheGame() {
  static const std::map<std::string, std::string> names = {
      {"btn_logout", "the more menu's return to the login screen"},
  };
  return names;
}

class PaidButtons : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(server.start());
    server.waitUntilReady();
    port = server.httpPort();
    session = dstest::heroSession(port, "paidwalk", "지갑전사");
    ASSERT_GT(session.uid, 0);
    // Rich enough to pay for anything the walk taps, high enough to see every screen.
    server.state().updatePlayer(session.uid, [](Json& r) {
      r["ug"] = 5e7;
      r["ucoin"] = 5e9;
      r["ulv"] = 90;
      r["vip"] = 10;
      r["forgepoint"] = 1e6;
    });
    // A guild of its own and the crystals of every element, so that their paying buttons pay.
    Json founded = dstest::playerCommand(port, session, "createClub", Json::array({"지갑길드"}));
    ASSERT_EQ(founded[1][0], 1) << founded.dump();
    dstest::playerCommand(port, session, "getBag");  // the starting set, before the crystals are added
    Json bag = util::parseOrDiscarded(server.state().data(session.uid, "bag").value_or("{}"));
    if (!bag.is_object()) bag = Json::object();
    for (const char* crystal : {"51", "52", "53", "54"}) bag["items"][crystal] = 100000;
    server.state().setData(session.uid, "bag", bag.dump());
    // The desktop's platform, as the program loads it.
    client->platform().platformType = "local";
    client->platform().getPlatform();
    client->user().server = {{"url", server.commandUrl()}, {"index", 1}};
    client->user().uid = session.uid;
    client->user().uidkey = session.key;
    Json info = dstest::playerCommand(port, session, "getUinfo");
    ASSERT_EQ(info[0], 1) << info.dump();
    Json uinfo = info[1].is_array() ? info[1][1] : info[1];
    client->loginUI().hooks.onLoadUinfo(uinfo);
    game().doEnterGame();
    for (int i = 0; i < 5; ++i) {
      relay(false);
      run(0.5);
    }
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
  }

  // The player's gems and gold as the server keeps them.
  std::pair<double, double> purse() {
    auto r = server.state().player(session.uid);
    if (!r) return {0, 0};
    return {util::toNumber(util::field(*r, "ug")), util::toNumber(util::field(*r, "ucoin"))};
  }

  // Answers the open requests from the server, one at a time, until none is
  // left; with hold, the paid ones stay open.
  void relay(bool hold) {
    for (int round = 0; round < 30; ++round) {
      bool any = false;
      for (size_t i : s.http.openRequests()) {
        const std::string body = s.http.requests()[i].request.body;
        const std::string func = formField(body, "func");
        if (hold && game::isPaidCommand(func)) continue;
        auto before = purse();
        dstest::HttpAnswer a = dstest::post(port, "/game/command", body);
        auto after = purse();
        if ((after.first < before.first || after.second < before.second) && !game::isPaidCommand(func))
          unlisted.insert(func);
        s.http.answerOk(i, a.body);
        any = true;
      }
      frames(2);
      if (!any) return;
    }
  }

  std::vector<std::string> openPaid() {
    std::vector<std::string> out;
    for (size_t i : s.http.openRequests()) {
      const std::string func = formField(s.http.requests()[i].request.body, "func");
      if (game::isPaidCommand(func)) out.push_back(func);
    }
    return out;
  }

  static engine::Node* byPath(engine::Node* root, const std::vector<size_t>& path) {
    engine::Node* n = root;
    for (size_t k : path) {
      if (!n || k >= n->getChildren().size()) return nullptr;
      n = n->getChildren()[k].get();
    }
    return n;
  }
  static bool shownOnStage(engine::Node* n) {
    for (engine::Node* p = n; p; p = p->getParent())
      if (!p->isVisible()) return false;
    return n && n->isRunning();
  }
  // The widgets under root a finger could tap: shown, touch enabled, listening.
  static void tappable(engine::Node* n, std::vector<size_t>& path, std::vector<std::vector<size_t>>& out) {
    if (!n->isVisible()) return;
    if (auto* w = dynamic_cast<ui::Widget*>(n); w && w->isTouchEnabled() && w->hasClickListener())
      out.push_back(path);
    const auto& kids = n->getChildren();
    for (size_t k = 0; k < kids.size(); ++k) {
      path.push_back(k);
      tappable(kids[k].get(), path, out);
      path.pop_back();
    }
  }
  void tap(engine::Node* w) {
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert())) client->alertManager().closeAlert();
    engine::Size sz = w->getContentSize();
    s.director.touches().tap(w->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
    // A purchase asked first is confirmed.
    if (engine::Node* yes = app::findVisibleWidget(s.director.getRunningScene(), "btn_yes");
        yes && client->alertManager().curAlert()) {
      engine::Size ys = yes->getContentSize();
      s.director.touches().tap(yes->convertToWorldSpace({ys.width / 2, ys.height / 2}));
      frame();
    }
  }
  void settle() {
    // A fault a tap ran into is logged and reported; its crash layer would take every later tap.
    if (engine::Node* crash = s.director.getRunningScene()->getChildByTag(10000)) {
      crashes.insert(crash->getName());
      crash->removeFromParent();
    }
    client->alertManager().closeAlert();
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
    frame();
  }

  // Taps every button of what show() puts up; a paying one twice with its
  // reply held. A dialog a tap opens (a goods' detail, a confirmation sheet)
  // is walked in turn, opened the same way, one level down. Returns the
  // problems found; counts the paying buttons met.
  std::vector<std::string> walk(const std::string& owner, const std::function<engine::Node*()>& show,
                                int depth = 0) {
    std::vector<std::string> problems;
    settle();
    engine::Node* root = show();
    relay(false);
    if (!root) return problems;
    std::vector<std::vector<size_t>> paths;
    std::vector<size_t> path;
    tappable(root, path, paths);
    std::vector<std::pair<std::vector<size_t>, std::string>> openers;  // a button and the dialog it opens
    std::set<std::string> opened;
    for (const auto& p : paths) {
      settle();
      root = show();
      relay(false);
      engine::Node* w = root ? byPath(root, p) : nullptr;
      if (!w || !shownOnStage(w)) continue;
      const std::string name = w->getName();
      if (leavesTheGame().count(name)) continue;
      const std::vector<std::string> dialogsBefore = client->dialogManager().getVisibleDialogs();
      tap(w);
      relay(true);
      std::vector<std::string> first = openPaid();
      if (first.empty()) {
        relay(false);
        for (const std::string& d : client->dialogManager().getVisibleDialogs())
          if (depth == 0 && std::find(dialogsBefore.begin(), dialogsBefore.end(), d) == dialogsBefore.end() &&
              opened.insert(d).second)
            openers.emplace_back(p, d);
        continue;
      }
      paying.insert(owner + " " + name);
      // Again, with the first reply still held: the same button, shown anew when its tap closed it.
      engine::Node* again = byPath(root, p);
      if (!again || !shownOnStage(again)) {
        root = show();
        relay(true);
        again = root ? byPath(root, p) : nullptr;
      }
      if (again && shownOnStage(again)) {
        tap(again);
        relay(true);
        std::vector<std::string> second = openPaid();
        // Only the commands the first tap sent count: a paid request of the battle loop (a queued
        // arena fight, say) may go out meanwhile on game time and is not this button's.
        for (const std::string& cmd : std::set<std::string>(first.begin(), first.end()))
          if (std::count(second.begin(), second.end(), cmd) > std::count(first.begin(), first.end(), cmd))
            problems.push_back(owner + ": " + name + " sent " + cmd + " again while the first waited");
      }
      relay(false);
    }
    for (const auto& [p, d] : openers) {
      auto sub = walk(owner + " > " + d, [this, &show, p = p, d = d]() -> engine::Node* {
        engine::Node* root = show();
        relay(false);
        engine::Node* w = root ? byPath(root, p) : nullptr;
        if (!w || !shownOnStage(w)) return nullptr;
        tap(w);
        relay(false);
        game::DialogModule* dlg = client->dialogManager().find(d);
        return dlg && dlg->isOpen() ? dlg->ui.get() : nullptr;
      }, depth + 1);
      problems.insert(problems.end(), sub.begin(), sub.end());
    }
    settle();
    return problems;
  }

  std::vector<std::string> walkDialog(const std::string& d) {
    return walk("dialog " + d, [this, d]() -> engine::Node* {
      auto& dlg = client->dialogManager().showDialog(d);
      frame();
      return dlg.ui.get();
    });
  }
  std::vector<std::string> walkTab(const std::string& t) {
    return walk("tab " + t, [this, t]() -> engine::Node* {
      game().switchTo(t);
      frame();
      game::TabScreen* screen = game().screen(t);
      return screen ? screen->ui.get() : nullptr;
    });
  }

  devserver::DevServer server{dstest::memoryOptions()};
  int port = 0;
  dstest::Session session;
  std::set<std::string> paying;    // "owner widget" of every paying button met
  std::set<std::string> unlisted;  // commands that spent without being on the paid list
  std::set<std::string> crashes;   // crash layers taken away
};

TEST_F(PaidButtons, EveryPayingButtonOfEveryScreenAndDialogSendsOnceWhileItsReplyWaits) {
  std::vector<std::string> problems;
  for (const std::string& t : client->screens().names()) {
    SCOPED_TRACE("tab " + t);
    for (auto& p : walkTab(t)) problems.push_back(p);
  }
  for (const std::string& d : client->dialogRegistry().names()) {
    SCOPED_TRACE("dialog " + d);
    for (auto& p : walkDialog(d)) problems.push_back(p);
  }
  for (const auto& p : problems) ADD_FAILURE() << p;
  for (const auto& f : unlisted) ADD_FAILURE() << f << " took gems or gold but is not a paid command";
  std::string met;
  for (const auto& p : paying) met += p + "\n";
  std::cout << paying.size() << " paying buttons met:\n" << met;
  // The walk reaches the buttons it is about: the shop's goods and the paid draw among them.
  EXPECT_NE(met.find("tab shopUI btn_buy"), std::string::npos) << met;
  EXPECT_NE(met.find("dialog Activity64 btn_get"), std::string::npos) << met;
  EXPECT_GE(paying.size(), 40u) << met;
}

TEST_F(PaidButtons, AButtonWiredPastTheClickHelperFailsTheWalk) {
  client->dialogRegistry().add("PayingFixture", [] { return std::make_unique<PayingFixture>(); });
  std::vector<std::string> problems = walkDialog("PayingFixture");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("btn_cancel sent buyEquip again"), std::string::npos) << problems[0];
  EXPECT_TRUE(paying.count("dialog PayingFixture btn_yes"));
  EXPECT_TRUE(paying.count("dialog PayingFixture btn_cancel"));
}

}  // namespace
}  // namespace shelltest
