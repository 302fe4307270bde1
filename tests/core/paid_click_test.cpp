// A button whose click sent a paid command takes no clicks until the reply
// has come, whatever the reply is; another button may not send the same paid
// command while it waits; a command that pays nothing is never held back.
#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"
#include "game/core/click.h"
#include "game/core/command.h"
#include "game/core/paid_commands.h"
#include "game/core/reply.h"
#include "ui/button.h"
#include "util/text.h"

namespace paid_click_test {

namespace {

using coretest::CoreTest;
using util::Json;

// Google Test builds a new fixture for each test, so replies starts empty and request numbers
// start at 0 every time.
class PaidClick : public CoreTest {
 protected:
  // Returns a plain pointer: the scene holds the button once it is added, so the pointer is good
  // for as long as the button stays there. The listener goes in through the game's own helper, the
  // path that ties a sent command to the clicked widget.
  ui::Widget* button(float x, std::function<void()> fn) {
    auto b = ui::Button::create();
    b->setContentSize({100, 60});
    b->setPosition({x, 100});
    scene()->addChild(b);
    game::ui_add_click_listener(*client, b.get(), std::move(fn));
    return b.get();
  }
  // With failuresToDone a failed request also ends up in replies as text, instead of in an alert
  // that the channel opens by itself.
  void buy(const std::string& func) {
    game::call<game::Done>(*client, func, Json::array({7}), client->aliveToken(), game::doneResult(),
                           [this](const game::Reply<game::Done>& r) { replies.push_back(r.ok() ? "ok" : r.text()); },
                           game::CallOptions{.failuresToDone = true});
  }
  void tap(ui::Widget* w) {
    click(w);
    frame();
  }
  // Counts requests ever made, answered or not, so it never falls and is also the index the next
  // request will get.
  size_t sent() const { return s.http.requests().size(); }
  std::vector<std::string> replies;
};

TEST_F(PaidClick, TheButtonWaitsForAnyReplyThenTakesClicksAgain) {
  const struct {
    const char* what;
    std::function<void(platform::FakeHttpClient&, size_t)> answer;
  } cases[] = {
      {"a success", [](auto& h, size_t i) { h.answerOk(i, R"([1,[1]])"); }},
      {"a refusal", [](auto& h, size_t i) { h.answerOk(i, R"([1,[0,"젬 부족"]])"); }},
      {"the envelope's refusal", [](auto& h, size_t i) { h.answerOk(i, R"([0,"거절"])"); }},
      {"a body that is not JSON", [](auto& h, size_t i) { h.answerOk(i, "<html>"); }},
      {"a dropped connection", [](auto& h, size_t i) { h.answerFailure(i, "reset"); }},
  };
  // The test means something only for a paid command, so this is settled before any tap.
  ASSERT_TRUE(game::isPaidCommand("buyEquip"));
  ui::Widget* b = button(100, [this] { buy("buyEquip"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Doubles as the index of the request the next tap makes. Each case makes two requests, so it
    // runs 0, 2, 4, 6, 8.
    const size_t before = sent();
    tap(b);
    ASSERT_EQ(sent(), before + 1);
    tap(b);
    tap(b);
    EXPECT_EQ(sent(), before + 1) << "taps while the request waits send nothing";
    // waiting() asks about the widget, inFlight() about the command name; both must be cleared by
    // the reply.
    EXPECT_TRUE(client->channel().waiting(b));
    c.answer(s.http, before);
    frame();
    EXPECT_FALSE(client->channel().waiting(b));
    EXPECT_FALSE(client->channel().inFlight("buyEquip"));
    tap(b);
    EXPECT_EQ(sent(), before + 2) << "the next tap sends again";
    // Answers the extra request so that the next case starts with a free button; otherwise its
    // first tap would send nothing.
    s.http.answerOk(before + 1, R"([1,[1]])");
    frame();
  }
}

TEST_F(PaidClick, AnotherButtonOfTheSamePaidCommandWaitsTooButOtherCommandsGoOn) {
  ui::Widget* first = button(100, [this] { buy("getAct64Reward"); });
  ui::Widget* second = button(300, [this] { buy("getAct64Reward"); });
  ui::Widget* free = button(500, [this] { buy("getAct64Info"); });
  ASSERT_FALSE(game::isPaidCommand("getAct64Info"));
  tap(first);
  ASSERT_EQ(sent(), 1u);
  tap(second);  // the confirmation of a second draw while the first is on its way
  EXPECT_EQ(sent(), 1u);
  // The second button's click sent nothing, so it has no reply of its own to wait for. What held
  // it back is the command name.
  EXPECT_FALSE(client->channel().waiting(second));
  tap(free);
  tap(free);
  EXPECT_EQ(sent(), 3u) << "a command that pays nothing is not held back";
  // Answers only the first draw. The two free requests, 1 and 2, stay open and must not hold back
  // the second button.
  s.http.answerOk(0, R"([1,[1]])");
  frame();
  tap(second);
  EXPECT_EQ(sent(), 4u);
  // Outside any click (a timer, a reply) the channel does not interfere.
  buy("getAct64Reward");
  // Request 3 for the same paid command is still open here, yet a direct call goes out as number
  // 4.
  EXPECT_EQ(sent(), 5u);
}

// The hold applies between clicks, not within one: the second call finds the first already in
// flight and is still sent, because both belong to the same click.
TEST_F(PaidClick, OneClickMaySendTheSamePaidCommandMoreThanOnce) {
  ui::Widget* b = button(100, [this] {
    buy("upEquip");
    buy("upEquip");
  });
  tap(b);
  EXPECT_EQ(sent(), 2u);
  s.http.answerOk(0, R"([1,[1]])");
  frame();
  EXPECT_TRUE(client->channel().waiting(b)) << "until the last of its requests has come back";
  s.http.answerOk(1, R"([1,[1]])");
  frame();
  EXPECT_FALSE(client->channel().waiting(b));
}

}  // namespace

}  // namespace paid_click_test
