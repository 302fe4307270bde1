// A client context on doubles (see tests/core/core_fixture.h) with the
// platform module loaded and a world chosen; frames run when the test
// advances time. Replies are given by request index.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "game/login/auto_update.h"
#include "game/login/platform_module.h"
#include "game/data/user.h"
#include "game/login/login_ui.h"
#include "platform/credential_store.h"
#include "ui/text_input.h"

namespace logintest {

class LoginTest : public ::testing::Test {
 protected:
  void boot(game::TargetPlatform target, const std::string& type) {
    client = game::makeClient(s.services(target));
    s.director.runWithScene(engine::Scene::create());
    s.director.tick();
    client->platform().platformType = type;
    client->platform().getPlatform();
    client->loginUI().credentials = &creds;
  }
  void TearDown() override { client.reset(); }
  void run(double seconds) { engine::advance(s.director, s.clock, seconds); }
  void frame() { run(1.0 / 60.0); }
  void reply(size_t i, const std::string& body) {
    s.http.answerOk(i, body);
    frame();
  }
  // Indices of the requests whose body or address names func.
  std::vector<size_t> requestsFor(const std::string& func) const {
    std::vector<size_t> out;
    const auto& all = s.http.requests();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].request.body.find("func=" + func + "&") != std::string::npos ||
          all[i].request.url.find("func=" + func) != std::string::npos)
        out.push_back(i);
    return out;
  }
  size_t last(const std::string& func) const {
    auto v = requestsFor(func);
    EXPECT_FALSE(v.empty()) << "no request " << func;
    return v.empty() ? 0 : v.back();
  }
  void tap(engine::Node* w) {
    ASSERT_NE(w, nullptr);
    engine::Size sz = w->getContentSize();
    s.director.touches().tap(w->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
  }
  // Types into an edit box as the player does: a tap gives it the keyboard, then the keys.
  void type(engine::Node* box, const std::string& text) {
    tap(box);
    ASSERT_EQ(keys.current(), dynamic_cast<ui::TextInputTarget*>(box)) << "the box did not take the keyboard";
    keys.insertText(text);
  }
  // The login button's sequence up to "login": an account logged in at the platform, and
  // "loginAccount" answering with one character (the player id and its key).
  void startLogin(int playerId) {
    if (!client->user().server.is_object()) client->user().server = {{"index", 1}, {"url", "http://w/cmd"}};
    auto& m = client->platform().module();
    m.login_id = "a";
    m.login_session = "pw1234";
    client->loginUI().doLogin();
    std::string id = std::to_string(playerId);
    reply(last("loginAccount"), "[1,[1," + id + ",\"key-" + id + "\"],\"\"]");
  }
  // The same, then "login" answers with payload (the envelope around it added).
  void answerLogin(int playerId, const std::string& payload) {
    startLogin(playerId);
    reply(last("login"), "[1," + payload + ",\"\"]");
  }

  coretest::Services s;
  platform::MemoryCredentialStore creds;
  ui::TextInputFocus& keys = s.keyboard;  // the program's keyboard
  std::unique_ptr<game::Client> client;
};

}  // namespace logintest
