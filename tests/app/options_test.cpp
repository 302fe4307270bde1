// The command line: good forms, and every bad one refused with a message.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/options.h"

namespace options_test {

using app::parseArgs;

// Covers both ways of giving a value, as the next argument and after an equals sign, then the
// defaults of an empty command line.
TEST(Options, GoodArguments) {
  auto r = parseArgs({"--headless", "--fast", "--run-for", "2.5", "--screenshot", "a.png", "--data-dir=/tmp/d",
                      "--script", "s.txt", "--config-url", "http://127.0.0.1:1/p", "--assets", "/x", "--art", "/y", "--battle-seed", "4294967295"});
  // Stops here on a refusal, since the options checked below would mean nothing.
  ASSERT_TRUE(r.ok) << r.error;
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fast);
  EXPECT_FALSE(o.help);
  EXPECT_DOUBLE_EQ(o.runFor, 2.5);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.configUrl, "http://127.0.0.1:1/p");
  EXPECT_EQ(o.assets, "/x");
  EXPECT_EQ(o.art, "/y");
  // The largest seed that fits 32 bits; one more is refused in the bad cases below.
  EXPECT_EQ(o.battleSeed, 4294967295u);

  auto d = parseArgs(std::vector<std::string>{});
  ASSERT_TRUE(d.ok);
  EXPECT_FALSE(d.options.headless);
  // A negative time means that none was given; zero cannot mean that, as it is accepted as a run
  // time.
  EXPECT_LT(d.options.runFor, 0);
  EXPECT_EQ(d.options.assets, AB_ASSET_DIR);
  EXPECT_EQ(d.options.art, AB_ART_DIR);  // the build tree's import folder, also when --assets is given
  EXPECT_EQ(parseArgs({"--assets", "/x"}).options.art, AB_ART_DIR);
  EXPECT_TRUE(d.options.configUrl.empty());
  EXPECT_FALSE(d.options.battleSeed.has_value());
  // Zero is a seed of its own, distinct from no seed at all.
  EXPECT_EQ(parseArgs({"--battle-seed=0"}).options.battleSeed, 0u);
  // The folder depends on the environment, so only the program's part of it is checked.
  EXPECT_NE(d.options.dataDir.find("autobattle"), std::string::npos);

  EXPECT_TRUE(parseArgs({"--help"}).options.help);
  EXPECT_TRUE(parseArgs({"-h"}).options.help);
  EXPECT_DOUBLE_EQ(parseArgs({"--run-for=0"}).options.runFor, 0);
}

TEST(Options, DataDirFollowsTheEnvironment) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may make the pointer from getenv invalid.
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(app::defaultDataDir(), "/data/home/autobattle");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(app::defaultDataDir(), std::string(home) + "/.local/share/autobattle");
  }
  // When the variable was not set before, the unsetenv above has already restored that state.
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

// `mentions` is text the error must contain: the option's name when its value is missing or not
// allowed, else the offending argument or value itself.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;
};

TEST(Options, BadArgumentsAreRefusedByName) {
  // "5s" and "12x" begin with a good number, so the whole text has to be checked; "inf" and "nan"
  // are forms that strtod would accept.
  const BadCase cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"extra"}, "extra"},
      {{"--run-for"}, "--run-for"},
      {{"--run-for", "soon"}, "soon"},
      {{"--run-for", "-1"}, "-1"},
      {{"--run-for", "5s"}, "5s"},
      {{"--run-for", "inf"}, "inf"},
      {{"--run-for", "nan"}, "nan"},
      {{"--screenshot"}, "--screenshot"},
      {{"--script="}, "--script"},
      {{"--headless=yes"}, "--headless"},
      {{"--fast", "--data-dir"}, "--data-dir"},
      {{"--battle-seed", "-1"}, "-1"},
      {{"--battle-seed", "4294967296"}, "4294967296"},
      {{"--battle-seed", "12x"}, "12x"},
      {{"--battle-seed", "99999999999"}, "99999999999"},
  };
  for (const auto& c : cases) {
    auto r = parseArgs(c.args);
    // A case needs at least one argument, as this message reads the first.
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

}  // namespace options_test
