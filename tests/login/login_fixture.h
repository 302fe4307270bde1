// A client context on doubles (see tests/core/core_fixture.h) with the
// platform module loaded and a world chosen; frames run when the test
// advances time. Replies are given by request index.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/wiring/wiring.h"
#include "../core/core_fixture.h"
#include "game/login/auto_update.h"
#include "game/login/platform_module.h"
#include "game/login/login_ui.h"
#include "platform/credential_store.h"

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

  coretest::Services s;
  platform::MemoryCredentialStore creds;
  std::unique_ptr<game::Client> client;
};

}  // namespace logintest
