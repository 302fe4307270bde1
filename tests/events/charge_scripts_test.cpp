// Charging against the local server, as a tester does it: the program's charge
// screen asks for a trade code and says the desktop cannot pay; the
// administration pays that trade and charges a row (what a tester does from
// autobattle-devserver's command line), and the program then shows the VIP
// level and a charge-day list reached by those charges. The server's record is
// compared before and after. The run ends with exit code 0 only when every
// `expect` of its script held.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ChargeScripts.*'
#include <gtest/gtest.h>

#include "tests/core/demo_scripts.h"
#include "devserver/admin.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "game/core/timers.h"

namespace charge_scripts_test {

namespace {

using util::Json;
using scripttest::Outcome;

class ChargeScripts : public scripttest::DemoMultiScripts {
 protected:
  ChargeScripts() : DemoMultiScripts("events", "charge-scripts") {}
};

TEST_F(ChargeScripts, ATestChargeIsCreditedAsAPurchase) {
  const long long hero = *state().playerByName("데모전사");
  const Json before = *state().player(hero);
  ASSERT_EQ(util::toInt(before["ug"]), 100);
  ASSERT_EQ(util::toInt(util::field(before, "vippay")), 0);
  std::string paid, charged;
  Outcome r = run("charge_paid.txt", [&](game::Client& c) {
    // After the tap on a row (a few seconds in), inside the script's pause.
    c.scheduler().performWithDelayGlobal(
        [&] {
          const long long code = util::toInt(Json(state().data(0, "nextTradeCode").value_or("0"))) - 1;
          devserver::AdminOutcome a = server->admin({"pay-trade", std::to_string(code)});
          paid = a.ok ? a.message : "refused: " + a.message;
          devserver::AdminOutcome b = server->admin({"charge", "데모전사=3"});
          charged = b.ok ? b.message : "refused: " + b.message;
        },
        15);
  });
  ASSERT_EQ(r.rc, 0) << r.tail() << "\n" << paid << "\n" << charged;
  EXPECT_TRUE(r.shown("LOCAL 유형의 서버에서는 결제 불가 입니다."));
  EXPECT_NE(r.log.find("devserver: getTradeCodeNew uid"), std::string::npos);
  // The tapped row is the front-most, row 6: 90 gems, the desktop's bonus of 9 and, the first
  // package, twice 90 on top.
  EXPECT_NE(paid.find("+279 gems, charged total 90, VIP 1"), std::string::npos) << paid;
  // Row 3 then has only its bonus of 711.
  EXPECT_NE(charged.find("+2211 gems, charged total 1590, VIP 3"), std::string::npos) << charged;
  const Json after = *state().player(hero);
  // The charge-day list's first rung (100 gems) claimed on top.
  EXPECT_EQ(util::toInt(after["ug"]), 100 + 279 + 2211 + 100);
  EXPECT_EQ(util::toInt(after["vippay"]), 1590);
  EXPECT_EQ(util::toInt(after["vip"]), 3);
  EXPECT_EQ(util::toInt(after["paygift"]), 1);
  EXPECT_TRUE(r.shown("수령 성공!"));
}

}  // namespace

}  // namespace charge_scripts_test
