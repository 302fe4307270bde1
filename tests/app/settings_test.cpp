// The settings file: its keys and their kinds, the defaults of what it leaves
// out, and how the program applies it (the configuration endpoints from
// --config-url, the file or the local server; the chat's handshake on both
// the client and the program's local server, which then agree).
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/core/core_fixture.h"
#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "devserver/devserver.h"
#include "game/core/client.h"
#include "game/core/config.h"

namespace settings_test {

namespace {

namespace fs = std::filesystem;

TEST(Settings, EveryKeyAndItsKind) {
  app::Settings s;
  std::string error;
  // The JSON keys and the fields they land in differ: "configUrl" stays on Settings itself,
  // "configUrlTest" becomes client.serverUrlDev, and the other keys go to client fields of their
  // own name.
  ASSERT_TRUE(app::parseSettings(R"({"configUrl": "https://cfg.example/p11/serverconfig.php",
      "configUrlTest": "https://cfg.example/test.php", "testModeCode": "abcdefghijklmnopqrstuvw",
      "chatHandshake": 4242, "communityUrl": "https://c.example", "supportUrl": "https://s.example",
      "updateMaxUnpackedBytes": 104857600, "updateMaxUnpackRatio": 20})",
                                 s, error))
      << error;
  EXPECT_EQ(s.configUrl, "https://cfg.example/p11/serverconfig.php");
  EXPECT_EQ(s.client.serverUrlDev, "https://cfg.example/test.php");
  EXPECT_EQ(s.client.testModeCode, "abcdefghijklmnopqrstuvw");
  EXPECT_EQ(s.client.chatHandshake, 4242);
  EXPECT_EQ(s.client.communityUrl, "https://c.example");
  EXPECT_EQ(s.client.supportUrl, "https://s.example");

  // Left out, a key keeps its default: the client's built-in values.
  app::Settings none;
  ASSERT_TRUE(app::parseSettings("{}", none, error));
  // A key left out leaves its client field unset instead of filled with a default; makeClient
  // below supplies the built-in value when it builds the config.
  EXPECT_FALSE(none.client.testModeCode || none.client.chatHandshake || none.client.serverUrlDev);
  coretest::Services services;
  auto client = game::makeClient(services.services(), none.client);
  EXPECT_EQ(client->config().testModeCode, game::Config::kDefaultTestModeCode);
  EXPECT_EQ(client->config().testModeCode.size(), 23u);  // the scrambled form of the default code
  // The client's built-in handshake is compared with the local server's own constant, because the
  // two must match for a chat to open when no settings file gives one.
  EXPECT_EQ(client->config().chatHandshake, devserver::kDefaultChatHandshake);
  auto given = game::makeClient(services.services(), s.client);
  EXPECT_EQ(given->config().chatHandshake, 4242);
  EXPECT_EQ(given->config().communityUrl, "https://c.example");
  EXPECT_EQ(given->config().supportUrl, "https://s.example");
  EXPECT_EQ(given->config().updateMaxUnpackedBytes, 104857600u);
  EXPECT_EQ(given->config().updateMaxUnpackRatio, 20);
  // 1 << 30 is 1073741824 bytes (1 GiB); the 104857600 given above is 100 MiB.
  EXPECT_EQ(client->config().updateMaxUnpackedBytes, std::uint64_t{1} << 30);
  EXPECT_EQ(client->config().updateMaxUnpackRatio, 100);

  // Each row pairs a settings text with the start of its error. 4294967296 is 2^32, one more than
  // 32 bits can hold, and "configURL" is refused because keys are matched with their case.
  const std::pair<const char*, const char*> bad[] = {
      {"[1]", "the settings must be one JSON object"},
      {"{\"configUrl\": \"\"}", "\"configUrl\" must be a non-empty text"},
      {"{\"supportUrl\": 3}", "\"supportUrl\" must be a non-empty text"},
      {"{\"chatHandshake\": \"20141010\"}", "\"chatHandshake\" must be a whole number of 32 bits"},
      {"{\"chatHandshake\": 1.5}", "\"chatHandshake\" must be a whole number of 32 bits"},
      {"{\"chatHandshake\": 4294967296}", "\"chatHandshake\" must be a whole number of 32 bits"},
      {"{\"configURL\": \"x\"}", "unknown key \"configURL\""},
      {"{\"updateMaxUnpackedBytes\": 0}", "\"updateMaxUnpackedBytes\" must be a whole number of bytes above 0"},
      {"{\"updateMaxUnpackedBytes\": 1.5}", "\"updateMaxUnpackedBytes\" must be a whole number of bytes above 0"},
      {"{\"updateMaxUnpackRatio\": 0.5}", "\"updateMaxUnpackRatio\" must be a number of at least 1"},
      {"{\"updateMaxUnpackRatio\": \"100\"}", "\"updateMaxUnpackRatio\" must be a number of at least 1"},
      {"{", "not valid JSON"},
  };
  for (const auto& [text, why] : bad) {
    app::Settings out;
    EXPECT_FALSE(app::parseSettings(text, out, error)) << text;
    // rfind with position 0 can match only at the start, so the message may carry more detail
    // after this prefix. The same error string serves all rows, so parseSettings has to replace
    // the old message, not append to it.
    EXPECT_EQ(error.rfind(why, 0), 0u) << text << ": " << error;
  }
  // Only the file name changes, with "_dev" put before ".php"; host, port and path stay.
  EXPECT_EQ(app::testEndpointOf("http://h:1/p11/serverconfig.php"), "http://h:1/p11/serverconfig_dev.php");
}

class SettingsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = coretest::scratchDir("settings-run");
    fs::create_directories(dir);
  }
  // The App objects are locals of the test bodies, so they are gone before their data directory is
  // removed.
  void TearDown() override { fs::remove_all(dir); }
  app::Options options() {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.dataDir = dir;
    o.assets = AB_ASSET_DIR;
    return o;
  }
  // The temporary stream is flushed and closed at the end of this statement, so an App set up next
  // reads the whole text. Opening it truncates, so a second write replaces the first.
  void write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
  std::string dir;
};

// The endpoints: --config-url, else the file's, else the program's own local server.
TEST_F(SettingsRun, TheConfigurationEndpointsComeFromTheCommandLineTheFileOrTheLocalServer) {
  write(dir + "/settings.json", R"({"configUrl": "http://127.0.0.1:9/p11/serverconfig.php"})");
  {
    app::App a(options());
    std::string error;
    ASSERT_TRUE(a.setup(error)) << error;
    // An endpoint from the file means no local server is started.
    EXPECT_EQ(a.devServer(), nullptr);
    EXPECT_EQ(a.configUrl(), "http://127.0.0.1:9/p11/serverconfig.php");
    EXPECT_EQ(a.clientSettings().serverUrlDev, "http://127.0.0.1:9/p11/serverconfig_dev.php");
  }
  {
    // The file still names port 9, so port 8 in both endpoints shows that the option wins and that
    // the test endpoint is derived from it too.
    app::Options o = options();
    o.configUrl = "http://127.0.0.1:8/p11/serverconfig.php";
    app::App a(o);
    std::string error;
    ASSERT_TRUE(a.setup(error)) << error;
    EXPECT_EQ(a.clientSettings().serverUrlRel, "http://127.0.0.1:8/p11/serverconfig.php");
    EXPECT_EQ(a.clientSettings().serverUrlDev, "http://127.0.0.1:8/p11/serverconfig_dev.php");
  }
  // With an empty object in the file and no option, neither source names an endpoint.
  write(dir + "/settings.json", "{}");
  app::App a(options());
  std::string error;
  ASSERT_TRUE(a.setup(error)) << error;
  ASSERT_NE(a.devServer(), nullptr);
  EXPECT_EQ(a.clientSettings().serverUrlRel, a.devServer()->configUrl());
}

// A handshake of the file's reaches both the client's chat and the program's
// local server: the player enters and the chat is let in.
TEST_F(SettingsRun, TheChatHandshakeOfTheFileIsTheOneBothSidesUse) {
  write(dir + "/settings.json", R"({"chatHandshake": 777, "supportUrl": "https://help.example"})");
  app::Options o = options();
  o.script = std::string(AB_TEST_DIR) + "/chat/scripts/say_hello.txt";
  // Declared before the App, so it captures the lines of setup and outlives the App.
  coretest::LogCapture log;
  int rc = 0;
  {
    app::App a(o);
    std::unique_ptr<game::ClientHost> host;
    // The hook must be set before run(), which calls it; it fills host, which the checks below
    // read.
    a.startGame = [&host](app::App& self) { app::startClient(self, host); };
    rc = a.run();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->client(), nullptr);
    EXPECT_EQ(host->client()->config().chatHandshake, 777);
    EXPECT_EQ(host->client()->config().supportUrl, "https://help.example");
    // The client goes while the App still lives. An early return from an ASSERT keeps that order,
    // since host is declared after a and so destroyed first.
    host.reset();
  }
  // On failure only the last 3000 characters are shown: a log of 5000 is cut at 2000. The size
  // test keeps the unsigned subtraction from wrapping on a shorter log.
  EXPECT_EQ(rc, 0) << log.text().substr(log.text().size() > 3000 ? log.text().size() - 3000 : 0);
  EXPECT_NE(log.text().find("settings: " + dir + "/settings.json"), std::string::npos);
  EXPECT_NE(log.text().find("chat onAuth 1"), std::string::npos);
}

}  // namespace

}  // namespace settings_test
