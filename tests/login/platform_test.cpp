// The store platform through the phone-bridge double, and the desktop module.
#include "tests/login/login_fixture.h"

#include "engine/drawables.h"
#include "game/kit/alert_manager.h"
#include "game/kit/message_manager.h"
#include "game/data/user.h"
#include "util/text.h"

namespace platform_test {

using namespace logintest;

namespace {

class Kr : public LoginTest {
 protected:
  void SetUp() override {
    boot(game::TargetPlatform::Android, "kr");
    // The index 7 comes back as the suffix of the trade id.
    client->user().server = {{"index", 7}, {"name", "일곱"}, {"url", "http://world7/cmd"}};
  }
  // Counts by method name alone, whichever bridge class the call went to.
  size_t calls(const std::string& method) const {
    size_t n = 0;
    for (const auto& c : s.phone.calls())
      if (c.method == method) ++n;
    return n;
  }
};

TEST_F(Kr, TapsWithinTwoSecondsSendOneTradeCodeRequestAndKeepTheBlockGoing) {
  game::Platform& p = client->platform();
  p.buyItem(2, 1);
  run(1);
  p.buyItem(2, 1);  // 1 s later: dropped
  run(1.5);
  // This tap comes 2.5 s after the accepted one but 1.5 s after the dropped one, so a dropped tap
  // restarts the two-second block. Only after a quiet 2.5 s does a purchase go through again.
  p.buyItem(2, 1);  // 1.5 s after the dropped tap: still dropped
  EXPECT_EQ(requestsFor("getTradeCodeNew").size(), 1u);
  run(2.5);
  p.buyItem(2, 1);
  EXPECT_EQ(requestsFor("getTradeCodeNew").size(), 2u);
}

TEST_F(Kr, TradeIdIsTheCodeAndTheWorldAndTheMonthlyCardIsKnownByItsKind) {
  game::Platform& p = client->platform();
  p.buyItem(1, 2);  // the monthly card: price row 1 costs 5500
  size_t i = last("getTradeCodeNew");
  // The body lists the store, the kind, the price and the gems: kind 2 makes this the monthly
  // card, and price row 1 supplies 5500 and 300.
  EXPECT_NE(s.http.requests()[i].request.body.find(util::urlEncode("[\"kr\",2,5500,300]")), std::string::npos);
  reply(i, R"([1,[1,4711],""])");
  const auto* pay = s.phone.lastCall("MyPlatform", "PlatformPay");
  ASSERT_NE(pay, nullptr);
  // The code 4711 and the world index 7 are joined by an underscore, so the payment itself names
  // the world it is for.
  EXPECT_EQ(pay->args[0], "4711_7");
  EXPECT_EQ(pay->args[1], 5500);
  EXPECT_EQ(pay->args[4], "7");
  EXPECT_EQ(pay->args[5], 300);
  const auto* charge = s.phone.lastCall("AnalyticsBridge", "doChargeRequest");
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->args[1], "월간 카드");

  // Its payment is confirmed with the monthly card's own message.
  ASSERT_TRUE(s.phone.fireLast("MyPlatform", "PlatformPay", "success|ok"));
  frame();
  ASSERT_EQ(client->messageManager().messageList().size(), 1u);
  auto* shown = dynamic_cast<engine::Label*>(client->messageManager().messageList()[0].get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getString(), p.text_charge_mooncard_success);

  // A gem package is named by its gems; a free amount of 2000 won asks for 20000 gems.
  run(3);
  // For kind 3 the first argument is the amount itself, not a price row. The wait before it lets
  // the tap block run out.
  p.buyItem(2000, 3);
  i = last("getTradeCodeNew");
  EXPECT_NE(s.http.requests()[i].request.body.find(util::urlEncode("[\"kr\",3,2000,20000]")), std::string::npos);
  reply(i, R"([1,[1,99],""])");
  EXPECT_EQ(s.phone.lastCall("AnalyticsBridge", "doChargeRequest")->args[1], "20000젬");
}

TEST_F(Kr, RefusedOrEmptyTradeCodeStartsNoPayment) {
  game::Platform& p = client->platform();
  p.buyItem(2, 1);
  reply(last("getTradeCodeNew"), R"([1,[0,"안 됨"],""])");
  run(3);
  p.buyItem(2, 1);
  // Success without a code would leave nothing to build the trade id from, so it counts as a
  // refusal, and it is not reported as an error.
  reply(last("getTradeCodeNew"), R"([1,[1],""])");  // a success without its code
  EXPECT_EQ(calls("PlatformPay"), 0u);
  EXPECT_EQ(client->errorTrapper().reported().size(), 0u);
}

TEST_F(Kr, StoreLoginAnswerOtherThanSuccessIsRetried) {
  game::Platform& p = client->platform();
  p.doLogin();
  frame();
  ASSERT_EQ(calls("PlatformLogin"), 1u);
  struct Case {
    const char* answer;
  } refusals[] = {{"cancel|a|b"}, {"fail"}, {""}, {"success||"}, {"success|only-id"}};
  // Each of the five refusals must call the store login once more, so the count goes from 1 to 6.
  // The last two, "success||" and "success|only-id", show that an id and a session are both
  // needed.
  size_t expected = 1;
  for (const auto& c : refusals) {
    ASSERT_TRUE(s.phone.fireLast("MyPlatform", "PlatformLogin", c.answer)) << c.answer;
    EXPECT_EQ(calls("PlatformLogin"), ++expected) << c.answer;
    EXPECT_TRUE(p.module().login_id.empty()) << c.answer;
  }
  ASSERT_TRUE(s.phone.fireLast("MyPlatform", "PlatformLogin", "success|store-7|sess-xyz"));
  // The complete answer ends the retries: the count stays where the refusals left it.
  EXPECT_EQ(calls("PlatformLogin"), expected);
  EXPECT_EQ(p.module().login_id, "store-7");
  EXPECT_EQ(p.module().login_session, "sess-xyz");
}

TEST_F(Kr, RefusedAccountLoginShowsTheTextAndLogsInAtTheStoreAgain) {
  game::PlatformModule& m = client->platform().module();
  m.login_id = "a";
  m.login_session = "s";
  bool next = false;
  m.doGameLogin([&] { next = true; });
  size_t i = last("loginAccount");
  reply(i, R"([1,[0,"거절됨"],""])");
  EXPECT_FALSE(next);
  // The refusal sends the player back to the store login and leaves the callback unrun; a later
  // attempt with an id and a key runs it.
  EXPECT_EQ(calls("PlatformLogin"), 1u);
  m.doGameLogin([&] { next = true; });
  reply(last("loginAccount"), R"([1,[1,15,"key-15"],""])");
  EXPECT_TRUE(next);
  EXPECT_EQ(client->loginUI().loginUid, 15);
  EXPECT_EQ(client->user().uidkey, "key-15");
  EXPECT_EQ(s.phone.lastCall("AnalyticsBridge", "setAccount")->args[0], "qpa");
}

TEST_F(Kr, PaymentSuccessRefreshesGiftInfoAfterFiveSeconds) {
  client->platform().pay("1_7", 11000, 300, "300젬");
  // A cancelled payment must schedule nothing, so 6 s pass without a request, longer than the
  // delay after a success.
  ASSERT_TRUE(s.phone.fireLast("MyPlatform", "PlatformPay", "cancel"));
  run(6);
  EXPECT_TRUE(requestsFor("getGiftInfoNew").empty());
  ASSERT_TRUE(s.phone.fireLast("MyPlatform", "PlatformPay", "success|x"));
  // 4 s is short of the delay and 4 + 1.5 = 5.5 s is past it, which brackets the five seconds.
  run(4);
  EXPECT_TRUE(requestsFor("getGiftInfoNew").empty());
  run(1.5);
  // The third value of the inner list becomes paygift and the fourth mooncard.
  reply(last("getGiftInfoNew"), R"([1,[0,[],1,25],""])");
  EXPECT_EQ(client->user().paygift, 1);
  EXPECT_EQ(client->user().mooncard, 25);
}

TEST_F(Kr, AccountSwitchOnTheLoginScreenLogsInWithTheNewAccount) {
  client->platform().switchAccount("success|other|sess-2");
  EXPECT_EQ(client->platform().module().login_id, "other");
  // An answer without an account clears the login id and opens the store login, while a complete
  // one just replaces the id.
  client->platform().switchAccount("");
  EXPECT_TRUE(client->platform().module().login_id.empty());
  EXPECT_EQ(calls("PlatformLogin"), 1u);
  client->platform().NewSwitchAccount("");
  EXPECT_EQ(calls("PlatformLogin"), 2u);
}

// There is no SetUp here, so a test has to boot the client itself before using it.
class Local : public LoginTest {};

TEST_F(Local, PurchaseAsksForATradeCodeThenSaysItCannotPay) {
  boot(game::TargetPlatform::Other, "local");
  client->user().server = {{"index", 1}, {"url", "http://w/cmd"}};
  client->platform().buyItem(3, 1);
  reply(last("getTradeCodeNew"), R"([1,[1,5],""])");
  // Even with a valid trade code the desktop module makes no bridge call; the player gets a
  // message instead.
  EXPECT_TRUE(s.phone.calls().empty());
  EXPECT_EQ(client->messageManager().messageList().size(), 1u);
  client->platform().showPlatform();  // nothing to show on the desktop
  EXPECT_EQ(client->errorTrapper().reported().size(), 0u);
}

}  // namespace

}  // namespace platform_test
