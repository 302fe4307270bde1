// A client context on doubles (tests/core/core_fixture.h) with the static
// tables loaded and a world chosen, ready to enter the game. Replies are given
// by command name to the latest request of that command.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "app/widget_query.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/kit/rich_helpers.h"
#include "game/shell/game_ui.h"
#include "game/login/login_ui.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/widget.h"
#include "util/text.h"

namespace shelltest {

inline std::string formField(const std::string& body, const std::string& key) {
  for (const auto& pair : util::split(body, "&")) {
    size_t eq = pair.find('=');
    if (pair.substr(0, eq) != key) continue;
    std::string out;
    util::urlDecode(pair.substr(eq + 1), out);
    return out;
  }
  return "";
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { boot(); }
  void TearDown() override { client.reset(); }

  void boot() {
    client.reset();
    client = game::makeClient(s.services());
    if (!s.director.getRunningScene()) s.director.runWithScene(engine::Scene::create());
    s.director.tick();
    base = s.http.requests().size();
    client->loginUI().loadCfgData();
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}, {"index", 3}};
    client->user().uidkey = "k3y";
  }
  // The player record as "login" would leave it.
  void login(int level = 10, double gold = 1000, double gems = 100) {
    util::Json uinfo = {{"uid", 10001}, {"uname", "데모전사"}, {"ujob", 1}, {"sex", 1}, {"ulv", level},
                        {"ucoin", gold}, {"ug", gems}, {"bag", 100}, {"zhanli", 500}, {"vip", 2}};
    client->loginUI().hooks.onLoadUinfo(uinfo);
  }
  game::GameUI& game() { return client->gameUI(); }
  void run(double seconds) { engine::advance(s.director, s.clock, seconds); }
  void frame() { run(1.0 / 60.0); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  std::vector<size_t> requestsFor(const std::string& func) const {
    std::vector<size_t> out;
    const auto& all = s.http.requests();
    for (size_t i = base; i < all.size(); ++i)
      if (formField(all[i].request.body, "func") == func) out.push_back(i);
    return out;
  }
  size_t count(const std::string& func) const { return requestsFor(func).size(); }
  // The command names in the order they were sent.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    const auto& all = s.http.requests();
    for (size_t i = base; i < all.size(); ++i) out.push_back(formField(all[i].request.body, "func"));
    return out;
  }
  util::Json params(const std::string& func) const {
    auto v = requestsFor(func);
    if (v.empty()) return nullptr;
    return util::Json::parse(formField(s.http.requests()[v.back()].request.body, "param"));
  }
  // Answers the latest request of func with a success envelope around payload.
  void answer(const std::string& func, const util::Json& payload) {
    auto v = requestsFor(func);
    ASSERT_FALSE(v.empty()) << "no request " << func;
    s.http.answerOk(v.back(), util::Json::array({1, payload}).dump());
    frame();
  }

  // The standard entry: every request of the entry answered as the local server would.
  void enter(int level = 10) {
    login(level);
    game().doEnterGame();
    frames(3);
    answer("getBag", util::Json::array({1, util::Json::array(), util::Json::array(), util::Json::array()}));
    answer("getGuideInfo", util::Json::array({1, guideCounts}));
    answer("getEquip", util::Json::array({1, {{"ep", ""}, {"skill", "101,102"}, {"element", ""}}}));
    frames(3);
  }

  // Texts of the floating messages on screen.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& n : client->messageManager().messageList()) collectText(n.get(), out);
    return out;
  }
  static void collectText(engine::Node* n, std::vector<std::string>& out) {
    if (auto t = app::shownText(*n)) {
      if (!t->empty()) out.push_back(*t);
    }
    if (dynamic_cast<ui::RichText*>(n)) out.push_back(game::richTextPlain(*n));
    for (const auto& c : n->getChildren()) collectText(c.get(), out);
  }
  bool shownMessage(const std::string& text) {
    for (const auto& m : messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // Every text shown under a node, joined.
  static std::string textUnder(engine::Node& n) {
    std::vector<std::string> parts;
    collectText(&n, parts);
    std::string all;
    for (const auto& p : parts) all += p + "\n";
    return all;
  }
  bool dialogOpen(const std::string& name) {
    auto* d = client->dialogManager().find(name);
    return d && d->isOpen();
  }

  // A tap at the centre of a widget, through the touch dispatcher as a finger gives it. The
  // entry's requests a test leaves open raise the loading indicator after a while, which
  // would take the tap: it is closed first.
  void click(engine::Node* w) {
    ASSERT_NE(w, nullptr);
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert())) client->alertManager().closeAlert();
    engine::Size sz = w->getContentSize();
    s.director.touches().tap(w->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
  }
  template <class T = ui::Widget>
  static T* in(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(ui::find(root, name));
  }
  template <class T = ui::Widget>
  static T* in(game::DialogModule& d, const std::string& name) {
    return in<T>(d.ui.get(), name);
  }
  // The string of a text widget, "(none)" when there is none of that name.
  static std::string text(engine::Node* root, const std::string& name) {
    auto* t = in<ui::Text>(root, name);
    return t ? t->getString() : "(none)";
  }
  // Confirms the yes/no alert on screen.
  void yes() { click(ui::find(s.director.getRunningScene(), "btn_yes")); }
  void clearMessages() { client->messageManager().purgeMessages(); }

  // Requests before this index belong to an earlier part of the test.
  void forgetRequests() { base = s.http.requests().size(); }
  size_t base = 0;
  util::Json guideCounts = util::Json::object();
  coretest::Services s;
  std::unique_ptr<game::Client> client;
};

}  // namespace shelltest
