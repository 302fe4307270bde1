// The command table and the typed parameters: what each kind accepts, the
// table's own rules, and every command's refusal of a missing or bad
// parameter as the server answers it.
#include <stdexcept>

#include "devserver/commands.h"
#include "devserver/params.h"
#include "tests/devserver/helpers.h"

namespace params_test {

using namespace dstest;
using devserver::ParamSpec;

namespace {

// Built on the first call and kept for the whole run, so the references to commands that the tests
// take from it stay valid.
const devserver::CommandTable& table() {
  static const devserver::CommandTable t = devserver::allCommands();
  return t;
}

}  // namespace

// Each case pairs one declared parameter with a whole params array. A whole number may come as
// text with spaces around it, or as 2.0, but not with a fraction, an exponent in text, or a size
// past a signed 64-bit integer: 18446744073709551615 is 2^64 - 1. True and false never pass for
// numbers.
TEST(CommandParams, EachKindAcceptsItsValuesAndNothingElse) {
  struct Case {
    ParamSpec spec;
    const char* params;  // the decoded params array
    bool fits;
  } cases[] = {
      {devserver::whole("n"), "[3]", true},
      {devserver::whole("n"), R"(["12"])", true},
      {devserver::whole("n"), R"([" -7 "])", true},
      {devserver::whole("n"), "[2.0]", true},
      {devserver::whole("n"), "[2.5]", false},
      {devserver::whole("n"), R"(["x"])", false},
      {devserver::whole("n"), R"([""])", false},
      {devserver::whole("n"), R"(["1e3"])", false},
      {devserver::whole("n"), "[1e300]", false},
      {devserver::whole("n"), "[18446744073709551615]", false},
      {devserver::whole("n"), "[true]", false},
      {devserver::whole("n"), "[[1]]", false},
      {devserver::whole("n"), "[null]", false},
      {devserver::whole("n"), "[]", false},
      {devserver::number("x"), "[1.5]", true},
      {devserver::number("x"), R"(["0.25"])", true},
      {devserver::number("x"), R"(["abc"])", false},
      {devserver::number("x"), R"(["inf"])", false},
      {devserver::number("x"), "[false]", false},
      {devserver::text("t", 4), R"(["abcd"])", true},
      {devserver::text("t", 4), R"(["abcde"])", false},
      {devserver::text("t", 4), R"([""])", true},
      {devserver::text("t", 4), R"(["한"])", true},     // three bytes
      {devserver::text("t", 4), R"(["한글"])", false},  // six bytes: the limit counts bytes
      {devserver::text("t", 4), "[5]", false},
      {devserver::json("j"), R"([{"a": [1]}])", true},
      {devserver::json("j"), "[0]", true},
      {devserver::json("j"), "[]", false},
      {devserver::optional(devserver::whole("n")), "[]", true},
      {devserver::optional(devserver::whole("n")), "[null]", true},
      {devserver::optional(devserver::whole("n")), R"(["x"])", false},
      {devserver::whole("n"), R"([1, "anything after"])", true},  // parameters past the declared ones are ignored
  };
  for (const Case& c : cases) {
    // The answer is a description of what is wrong, and an empty one means the array fits. That is
    // why fits is compared with empty().
    std::string problem = devserver::paramProblem(Json::parse(c.params), {c.spec});
    EXPECT_EQ(problem.empty(), c.fits) << devserver::paramForm({c.spec}) << " with " << c.params << ": "
                                       << problem;
  }
}

// Places are counted from 1, so whole(1) reads raw[0]. The array has four values for five
// declarations, which leaves the optional fifth out and lets the test read an absent parameter.
TEST(CommandParams, ReadsAreTypedAndOnlyOfWhatWasDeclared) {
  std::vector<ParamSpec> specs = {devserver::whole("stage"), devserver::number("power"), devserver::text("name", 8),
                                  devserver::json("extra"), devserver::optional(devserver::whole("flag"))};
  Json raw = Json::parse(R"([" 12 ", "2.5", "용사", {"k": 1}])");
  ASSERT_EQ(devserver::paramProblem(raw, specs), "");
  devserver::Params p(raw, specs);
  // The text " 12 " passed the check as a whole number, and the read converts it by the same rule,
  // giving 12 and not the text.
  EXPECT_EQ(p.whole(1), 12);
  EXPECT_DOUBLE_EQ(p.number(2), 2.5);
  EXPECT_EQ(p.text(3), "용사");
  EXPECT_EQ(p.json(4), Json::parse(R"({"k": 1})"));
  EXPECT_FALSE(p.has(5));
  // The fallback is used because place 5 was left out; the same read without one throws below.
  EXPECT_EQ(p.whole(5, 9), 9);
  // A handler that reads another kind, an undeclared place or a left-out
  // parameter without a fallback is at fault, not the request.
  EXPECT_THROW(p.text(1), std::logic_error);
  // Five parameters are declared, so place 6 is outside the list whatever the request carried.
  EXPECT_THROW(p.whole(6), std::logic_error);
  EXPECT_THROW(p.whole(5), std::logic_error);
  // The form shows the byte limit of a text in brackets and marks an optional parameter with a
  // question mark after its name.
  EXPECT_EQ(devserver::paramForm(specs),
            "[stage: whole, power: number, name: text(8), extra: json, flag?: whole]");
  EXPECT_EQ(devserver::paramForm({}), "{}");
}

// Bad declarations throw std::logic_error at the moment they are added, so a mistake in the table
// shows when it is built and not when a player sends the command.
TEST(CommandTable, RefusesMalformedDeclarations) {
  auto handler = [](devserver::CommandContext&) { return Json(1); };
  devserver::CommandTable t;
  // The group adds to t itself and gives its own name to each command as the subsystem, which the
  // find below reads back.
  devserver::CommandGroup g(t, "test");
  g.add({"once", handler, {}, "[1]"});
  EXPECT_EQ(t.find("once")->subsystem, "test");
  EXPECT_THROW(g.add({"once", handler, {}, "[1]"}), std::logic_error);
  EXPECT_THROW(g.add({"", handler, {}, "[1]"}), std::logic_error);
  EXPECT_THROW(g.add({"noHandler", nullptr, {}, "[1]"}), std::logic_error);
  EXPECT_THROW(g.add({"noResult", handler, {}, ""}), std::logic_error);
  EXPECT_THROW(g.add({"twoLines", handler, {}, "[1]\n[2]"}), std::logic_error);
  // Parameters are matched by position, so a required one after an optional one would leave no way
  // to omit the optional one by sending a shorter array.
  EXPECT_THROW(
      g.add({"order", handler, {devserver::optional(devserver::whole("a")), devserver::whole("b")}, "[1]"}),
      std::logic_error);
  // Only "once" is left: an add that throws must not leave a half-declared command behind.
  EXPECT_EQ(t.commands().size(), 1u);
}

// Every listed command, in its subsystem, once; the listing has one line each.
TEST(CommandTable, TheListingHasEveryCommandOnceWithItsFiveFields) {
  std::set<std::string> subsystems;
  for (const devserver::Subsystem& s : devserver::subsystems()) subsystems.insert(s.name);
  std::set<std::string> seen;
  for (const std::string& line : util::split(devserver::commandListing(table()), "\n")) {
    if (line.empty()) continue;
    auto fields = util::split(line, "\t");
    // This has to stop the test on failure, since the lines after it index the fields up to 4.
    ASSERT_EQ(fields.size(), 5u) << line;
    EXPECT_TRUE(seen.insert(fields[0]).second) << fields[0];
    EXPECT_TRUE(subsystems.count(fields[1])) << line;
    EXPECT_TRUE(fields[2] == "player" || fields[2] == "account") << line;
    EXPECT_FALSE(fields[4].empty()) << line;
  }
  // The names in seen are distinct, so equal sizes mean that no command is missing from the
  // listing and none is listed twice.
  EXPECT_EQ(seen.size(), table().commands().size());
  EXPECT_EQ(table().find("loginAccount")->access, devserver::Access::Account);
}

// A request that leaves out a required parameter, or sends one of the wrong
// kind, is answered with the command's own refusal and does nothing.
TEST_F(DevServerTest, EveryCommandRefusesAMissingOrBadParameterInItsOwnForm) {
  Session s = heroSession(port, "params", "인자");
  // Taken before the loop and compared after it, so a command that answers with a refusal but
  // still changes this part of the hero's reply is caught.
  Json before = playerCommand(port, s, "getUinfo")[1][2];
  int checked = 0;
  for (const devserver::Command& c : table().commands()) {
    // With no parameters, or an optional first one, an empty array is a valid request and would
    // run the command instead of being refused.
    if (c.params.empty() || c.params[0].optional) continue;
    Json expected =
        c.badParams.is_null() ? Json::array({0, "요청 인자가 올바르지 않습니다."}) : c.badParams;
    // The wrong value depends on the kind: a number where text is declared, otherwise the text
    // "x", which is neither a whole number nor a number.
    Json wrong = c.params[0].kind == devserver::ParamKind::Text ? Json::array({5}) : Json::array({"x"});
    for (const Json& params : {Json::array(), wrong}) {
      // Account commands go out with no user id and an empty key; the others carry the hero's
      // session, so that the refusal comes from the parameters and not from the login.
      std::string body = c.access == devserver::Access::Account
                             ? commandBody("g", c.name, 0, "", util::dumpParams(params))
                             : commandBody("c", c.name, s.uid, s.key, util::dumpParams(params));
      Json r = command(port, body);
      // A refusal still travels in an envelope whose first value is 1; only the second value tells
      // that the command said no.
      EXPECT_EQ(r, Json::array({1, expected, ""})) << c.name << " " << params.dump();
    }
    ++checked;
  }
  // Guards against a loop that skipped nearly everything and so proved nothing.
  EXPECT_GT(checked, 10);
  Json after = playerCommand(port, s, "getUinfo")[1][2];
  // The ts member may differ between two replies although no command did anything, so it is left
  // out of the comparison.
  after.erase("ts");
  before.erase("ts");
  EXPECT_EQ(after, before);
  // A text over its byte limit is refused the same way.
  EXPECT_EQ(playerCommand(port, s, "viewGuide", Json::array({std::string(33, 'a')}))[1],
            Json::array({0, "잘못된 도움말입니다."}));
  // The refusal need not be a pair with a text: this command answers with the bare number 3. Here
  // the second parameter is the bad one, so the check goes past the first.
  EXPECT_EQ(playerCommand(port, s, "setUinfo", Json::array({1, std::string(257, 'a'), 1}))[1], 3);
}

}  // namespace params_test
