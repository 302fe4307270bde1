// The program's command line.
#include <gtest/gtest.h>

#include "devserver/cli.h"

namespace cli_test {

using devserver::parseCommandLine;

// Two command lines between them give each kind of option: those with a value and the bare flags.
// What the first leaves out shows the defaults, so a changed default in the parser fails here too.
TEST(DevServerCommandLine, ReadsEveryOption) {
  auto cl = parseCommandLine({"--port", "8080", "--chat-port", "0", "--state", "/tmp/s", "--assets", "/tmp/a",
                              "--broadcast", "2.5"});
  ASSERT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_FALSE(cl.help);
  EXPECT_EQ(cl.options.httpPort, 8080);
  // Zero is accepted as a port and passed on unchanged; the refused values begin at -1 below and
  // 65536 above.
  EXPECT_EQ(cl.options.chatPort, 0);
  EXPECT_EQ(cl.options.stateDir, "/tmp/s");
  EXPECT_EQ(cl.options.assetDir, "/tmp/a");
  EXPECT_DOUBLE_EQ(cl.options.broadcastInterval, 2.5);
  // No option given here sets the host, so the loopback address is the default coming through.
  EXPECT_EQ(cl.options.host, "127.0.0.1");
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  EXPECT_TRUE(parseCommandLine({}).error.empty());
  // The program makes the demo accounts and offers no update unless asked.
  EXPECT_TRUE(cl.options.demoAccounts);
  EXPECT_FALSE(cl.options.offerUpdates);
  EXPECT_FALSE(cl.options.battleSeed.has_value());

  // --updates stands right before --seed: a parser that took a value for the bare flag would
  // swallow "--seed" and then trip over 42.
  auto game = parseCommandLine({"--updates", "--seed", "42", "--offline", "1.5", "--no-demo"});
  ASSERT_TRUE(game.error.empty()) << game.error;
  EXPECT_TRUE(game.options.offerUpdates);
  // The assertion has to stop the test here, since the next line dereferences the optional.
  ASSERT_TRUE(game.options.battleSeed.has_value());
  EXPECT_EQ(*game.options.battleSeed, 42u);
  EXPECT_DOUBLE_EQ(game.options.offlineMinutes, 1.5);
  EXPECT_FALSE(game.options.demoAccounts);
}

// --fault NAME=KIND[:SECONDS], repeatable, kept in order.
TEST(DevServerCommandLine, FaultsByNameKindAndSeconds) {
  // getUinfo is named twice on purpose. Both entries must come out, at places 0 and 4; a map keyed
  // by name would leave four faults instead of five and lose the order.
  auto cl = parseCommandLine({"--fault", "getUinfo=drop", "--fault", "*=delay:2.5", "--fault", "chat=reset",
                              "--fault", "pve=refusal", "--fault", "getUinfo=none"});
  ASSERT_TRUE(cl.error.empty()) << cl.error;
  ASSERT_EQ(cl.faults.size(), 5u);
  EXPECT_EQ(cl.faults[0].first, "getUinfo");
  EXPECT_EQ(cl.faults[0].second.kind, devserver::Fault::Drop);
  EXPECT_EQ(cl.faults[1].first, "*");
  EXPECT_EQ(cl.faults[1].second.kind, devserver::Fault::Delay);
  EXPECT_DOUBLE_EQ(cl.faults[1].second.delaySeconds, 2.5);
  EXPECT_EQ(cl.faults[2].second.kind, devserver::Fault::Reset);
  EXPECT_EQ(cl.faults[3].second.kind, devserver::Fault::Refusal);
  EXPECT_EQ(cl.faults[4].second.kind, devserver::Fault::None);
  // Each pair holds an argument and a part of the error it must give. An empty name, a missing
  // kind, and seconds that are missing, negative or given to a kind other than delay are told
  // apart by their text.
  const std::pair<const char*, const char*> bad[] = {
      {"getUinfo", "needs NAME=KIND"},     {"=drop", "needs NAME=KIND"},
      {"pve=explode", "unknown kind 'explode'"}, {"pve=delay", "delay needs its seconds"},
      {"pve=delay:-1", "delay needs its seconds"}, {"pve=drop:3", "only delay takes seconds"},
  };
  for (const auto& [arg, why] : bad) {
    auto b = parseCommandLine({"--fault", arg});
    EXPECT_NE(b.error.find(why), std::string::npos) << arg << ": " << b.error;
  }
  EXPECT_EQ(parseCommandLine({"--fault"}).error, "--fault needs a value");
}

TEST(DevServerCommandLine, RejectsBadArguments) {
  // Some values catch lazy number parsing: 65536 is one past the last port, "80x" has a valid
  // start, and "nan" would pass a plain "less than zero" check. The last line fails at its second
  // option, after a good first one.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},          {"--port", "-1"},        {"--port", "65536"},  {"--port", "80x"},
      {"--port", ""},      {"--chat-port", "abc"},  {"--broadcast", "-1"}, {"--broadcast", "nan"},
      {"--state", ""},     {"--frobnicate"},        {"8080"},             {"--seed", "-3"},
      {"--seed", "x"},     {"--seed"},              {"--offline", "-1"},  {"--updates", "--seed", ""},
  };
  for (const auto& args : bad) {
    auto cl = parseCommandLine(args);
    EXPECT_FALSE(cl.error.empty()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

// The admin options keep their order and values; each needs its value, and the usage lists them all.
TEST(DevServerCommandLine, AdminOptionsInTheirOrder) {
  // --state sits among the admin options to show that it goes to the server options and takes no
  // place in the admin list, which holds three entries.
  auto cl = parseCommandLine({"--set-gems", "데모전사=5000", "--state", "/tmp/s", "--mail", "데모전사=제목|내용",
                              "--advance-days", "1.5", "--admin-only"});
  ASSERT_TRUE(cl.error.empty()) << cl.error;
  ASSERT_EQ(cl.admin.size(), 3u);
  EXPECT_EQ(cl.admin[0].name, "set-gems");
  // The value is kept whole: the parser does not split it at the equals sign.
  EXPECT_EQ(cl.admin[0].value, "데모전사=5000");
  EXPECT_EQ(cl.admin[1].name, "mail");
  EXPECT_EQ(cl.admin[2].value, "1.5");
  EXPECT_TRUE(cl.adminOnly);
  EXPECT_EQ(cl.options.stateDir, "/tmp/s");
  EXPECT_TRUE(cl.options.guildLeague) << "the program keeps the guild league";
  EXPECT_FALSE(parseCommandLine({}).adminOnly);
  EXPECT_EQ(parseCommandLine({"--set-level"}).error, "--set-level needs a value");
  const std::string usage = devserver::usageText();
  // The space after the name is part of the search, so an option whose name merely begins with
  // this one does not count as its usage line.
  for (const devserver::AdminSpec& a : devserver::adminCommands())
    EXPECT_NE(usage.find(std::string("--") + a.name + " "), std::string::npos) << a.name;
  EXPECT_NE(usage.find("--admin-only"), std::string::npos);
}

}  // namespace cli_test
