// The roulettes through the registered dialogs and their shipped layouts: the
// medal wheel's two tables, its spins and where the pointer stops, the ten-spin
// report, the medal exchange; the configured wheel's price, rune progress,
// level notice and prizes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/events/events_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/events/act_roulette.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"

namespace act_roulette_test {

namespace {

using eventstest::EventsTest;
using util::Json;

class Roulettes : public EventsTest {
 protected:
  // Reads the current alert only, so a LoadingAlert in front is closed first; its text would
  // otherwise be searched instead of the question's. The check therefore changes the alert stack.
  // An alert whose root is no longer attached to a parent does not count as asking.
  bool asking(const std::string& t) {
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert()))
      client->alertManager().closeAlert();
    auto* a = client->alertManager().curAlert();
    return a && a->root && a->root->getParent() && textUnder(*a->root).find(t) != std::string::npos;
  }
  game::Activity13& open13(int used, int count, int medals = 0) {
    auto& d = client->dialogManager().showDialog<game::Activity13>("Activity13");
    answer("getAct13Info", Json::array({1, used, count, medals, 2, "남은 기간 3일"}));
    return d;
  }
  static Json item(int id, int n) { return {{"itemid", id}, {"count", n}}; }
  // The rotation is negative and adds up from spin to spin, so the tests add the whole turns back,
  // 3 x 360 after a three-turn spin, before comparing it with a sector's range.
  float pointer(game::DialogModule& d) { return in(d, "img_dir")->getRotation(); }
};

// The free spins left are 2 - used. One used shows 1/2 and the first table; two used show 0/2, the
// second table and the other button picture. With the free spins gone, a count of 9 leaves that
// button touchable and 10 does not.
TEST_F(Roulettes, TheInfoPicksTheWheelAndTheSpinButton) {
  const struct {
    int used, count;
    const char* msg;
    const char* first;
    const char* button;
    bool touchable;
  } cases[] = {
      {1, 0, "무료 룰렛 횟수：1/2\u00a0\u00a0\u00a0     \u00a0\u00a0\u00a0룰렛 메달：7개", "금화*10만",
       "res/ui/img_activity/btn_15_01.png", true},
      {2, 9, "무료 룰렛 횟수：0/2\u00a0\u00a0\u00a0     \u00a0\u00a0\u00a0룰렛 메달：7개", "명성*150",
       "res/ui/img_activity/btn_15_02.png", true},
      {2, 10, "무료 룰렛 횟수：0/2\u00a0\u00a0\u00a0     \u00a0\u00a0\u00a0룰렛 메달：7개", "명성*150",
       "res/ui/img_activity/btn_15_02.png", false},
  };
  for (const auto& c : cases) {
    auto& d = open13(c.used, c.count, 7);
    EXPECT_EQ(text(d.ui.get(), "lbl_msg"), c.msg) << c.used;
    EXPECT_EQ(text(d.ui.get(), "Label_55"), "남은 기간 3일");
    EXPECT_EQ(text(d.ui.get(), "lbl_th1"), c.first);
    auto* type = in<ui::Button>(d, "btn_type");
    EXPECT_EQ(type->getTextureNormal(), c.button);
    EXPECT_EQ(type->isTouchEnabled(), c.touchable) << c.count;
    EXPECT_TRUE(in(d, "btn_role10")->isTouchEnabled()) << "the ten-spin keeps its state";
    EXPECT_EQ(d.exchang, 7);
    client->dialogManager().closeAllDialog();
    frame();
  }
  auto& d = open13(0, 0);
  EXPECT_EQ(text(d.ui.get(), "lbl_th6"), "명성*50");
  EXPECT_EQ(in<ui::ImageView>(d, "img_gift4")->getTexture(), "res/item/13.png");
}

// One of the two free spins is used, so one is left. The ten-spin must stop at the notice, with
// neither the price question nor the command, or gems could be spent while a free spin is still
// open.
TEST_F(Roulettes, TenSpinsWaitForTheFreeSpins) {
  auto& d = open13(1, 0);
  click(in(d, "btn_role10"));
  EXPECT_TRUE(shownMessage("무료 횟수를 먼저 소진하세요!"));
  EXPECT_EQ(count("getAct13Vip10"), 0u);
  EXPECT_FALSE(asking("1900젬"));
}

// The reply gives the prizes, then the sector. Sector 6 has its centre at -60 x 5 = -300, so with
// the three whole turns added back the pointer must lie in -330 .. -270.
TEST_F(Roulettes, AFreeSpinStopsInItsSectorAndCreditsThePrize) {
  auto& d = open13(0, 0);
  const double fame = client->inventory().getItemCount(8);
  click(in(d, "btn_type"));
  ASSERT_EQ(count("getAct13Free"), 1u);
  EXPECT_FALSE(in(d, "btn_type")->isTouchEnabled());
  answer("getAct13Free", Json::array({1, Json::array({item(8, 50)}), 6}));
  // Two seconds end in the middle of the turn and 2.2 more pass its end. A message in the first
  // part would give the result away before the pointer does.
  run(2);
  EXPECT_FALSE(shownMessage("획득: 명성*50")) << "credited when the pointer stops";
  run(2.2);
  EXPECT_TRUE(shownMessage("획득: 명성*50"));
  EXPECT_EQ(client->inventory().getItemCount(8), fame + 50);
  const float a = pointer(d) + 3 * 360;
  EXPECT_GE(a, -330);
  EXPECT_LE(a, -270);
  EXPECT_EQ(d.num, static_cast<int>(a));
  EXPECT_EQ(count("getAct13Info"), 2u) << "the showing runs again";
  // The next spin starts where this one stopped.
  answer("getAct13Info", Json::array({1, 1, 0, 1, 2, ""}));
  click(in(d, "btn_type"));
  answer("getAct13Free", Json::array({1, Json::array({item(3, 10)}), 4}));
  run(4.2);
  // Say the first stop was -300, so the pointer stands at -1380. A stop at -180 then turns it by
  // -1080 + 120 to -2340, and -2340 + 2160 = -180. The 0.01 and the rounding below allow for float
  // error in the summed rotation.
  const float b = pointer(d) + 6 * 360;
  EXPECT_GE(b, -210 - 0.01) << "sector 4 after three more turns";
  EXPECT_LE(b, -150 + 0.01);
  EXPECT_EQ(d.num, static_cast<int>(std::lround(b)));
}

// No free spin is left, so each click asks for 200 gems first. One reply is a refusal with a text,
// the other a success with an empty prize list. Neither starts a turn whose end could free the
// buttons, so the reply itself has to.
TEST_F(Roulettes, ARefusedOrEmptyPaidSpinFreesBothButtons) {
  auto& d = open13(2, 0);
  for (const Json& reply : {Json::array({0, "젬이 부족합니다."}), Json::array({1, Json::array(), 1})}) {
    // The refusal's text would otherwise still be found in the second round, where it must not
    // appear.
    client->messageManager().purgeMessages();
    click(in(d, "btn_type"));
    EXPECT_TRUE(asking("레어 테이블 작동 시, 200젬 소비"));
    yes();
    EXPECT_FALSE(in(d, "btn_type")->isTouchEnabled());
    EXPECT_FALSE(in(d, "btn_role10")->isTouchEnabled());
    answer("getAct13Vip", reply);
    EXPECT_TRUE(in(d, "btn_type")->isTouchEnabled());
    EXPECT_TRUE(in(d, "btn_role10")->isTouchEnabled());
    EXPECT_EQ(shownMessage("젬이 부족합니다."), reply[0] == 0);
  }
  EXPECT_EQ(pointer(d), 0);
}

TEST_F(Roulettes, TheTenSpinReportsTenRoundsAndTheBonus) {
  auto& d = open13(2, 0);
  const double stones = client->inventory().getItemCount(3);
  click(in(d, "btn_role10"));
  EXPECT_TRUE(asking("테이블 10연속 이용 시 1900젬 소비"));
  yes();
  Json prizes = Json::array();
  for (int i = 0; i < 10; ++i) prizes.push_back(item(i % 2 ? 3 : 8, 150));
  answer("getAct13Vip10", Json::array({1, prizes, 4}));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("젬-1900"), std::string::npos);
  EXPECT_FALSE(in(d, "btn_role10")->isTouchEnabled());
  run(6.2);
  const float a = pointer(d) + 7 * 360;
  EXPECT_GE(a, -210);
  EXPECT_LE(a, -150);
  EXPECT_TRUE(in(d, "btn_role10")->isTouchEnabled());
  // Item 3 comes in the five odd places, 5 x 150 = 750, and the bonus adds 100. The reply does not
  // list the bonus; the dialog credits it on its own.
  EXPECT_EQ(client->inventory().getItemCount(3), stones + 5 * 150 + 100);
  ASSERT_TRUE(dialogOpen("InfoDialogBattleOffline"));
  const std::string report = game::richTextPlain(
      *dynamic_cast<game::TitledTextDialog&>(*client->dialogManager().find("InfoDialogBattleOffline"))
           .report);
  EXPECT_EQ(report.find("축하드려요\"레어 10연속\"에서 획득：\n\n"), 0u);
  // Each search starts at the last hit, so the rounds must stand in order. The blank after the
  // number keeps "Round 1" from matching "Round 10".
  size_t at = 0;
  for (int i = 1; i <= 10; ++i) {
    const size_t next = report.find("  Round " + std::to_string(i) + " ", at);
    ASSERT_NE(next, std::string::npos) << i;
    at = next;
  }
  EXPECT_NE(report.find("----***************----\n추가보상：\n  강화석*100\n  메달*1", at),
            std::string::npos);
  // The line colours follow the item ids; the bonus block is red.
  game::RichMessage m = game::Activity13::tenSpinText(*client, prizes);
  // A heading, ten rounds and one bonus block make 12 pieces. Piece 1 is the first prize (item 8)
  // and piece 2 the second (item 3), hence two colours.
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(m[1].color, (engine::Color3{0x3A, 0xCD, 0xA9}));
  EXPECT_EQ(m[2].color, (engine::Color3{0x13, 0xA0, 0xEC}));
  EXPECT_EQ(m[11].color, (engine::Color3{255, 0, 0}));
}

TEST_F(Roulettes, TheExchangeSendsTheMedalCostAndRefreshesItsParentOnClose) {
  auto& d = open13(2, 0, 120);
  click(in(d, "btn_get"));
  ASSERT_TRUE(dialogOpen("Activity13-exchang"));
  auto& x = dynamic_cast<game::Activity13Exchang&>(*client->dialogManager().find("Activity13-exchang"));
  EXPECT_EQ(x.medals, 120);
  EXPECT_EQ(in<ui::ImageView>(x, "img_th2")->getTexture(), "res/item/9.png");
  const double tickets = client->inventory().getItemCount(11);
  click(in(x, "btn_th3"));
  ASSERT_EQ(count("Act13changexz"), 1u);
  // The command carries the row's cost in medals, not the row's number.
  EXPECT_EQ(params("Act13changexz"), Json::array({50}));
  answer("Act13changexz", Json::array({1, Json::array({item(11, 3)})}));
  EXPECT_TRUE(shownMessage("획득: BOSS 도전권*3"));
  EXPECT_EQ(client->inventory().getItemCount(11), tickets + 3);
  const size_t infos = count("getAct13Info");
  click(in(x, "btn_close"));
  EXPECT_EQ(count("getAct13Info"), infos + 1);
  EXPECT_FALSE(dialogOpen("Activity13-exchang"));
}

// A sector covers 30 degrees on both sides of -60 x (sector - 1), so sector 3 gives -150 .. -90.
// The fixed seed makes every run draw the same angles.
TEST(Wheel, StopAnglesStayInTheirSector) {
  std::mt19937 rng(7);
  for (int sector = 1; sector <= 6; ++sector)
    for (bool split : {false, true}) {
      bool low = false, high = false;
      for (int i = 0; i < 400; ++i) {
        const int a = game::Wheel::stopAngle(sector, split, rng);
        // Sector 1 lies across zero. With split its upper half comes as -360 .. -330 instead of 0
        // .. 30, the same directions one turn lower, so the angle is never above zero.
        if (split && sector == 1) {
          EXPECT_TRUE((a >= -30 && a <= 0) || (a >= -360 && a <= -330)) << a;
          (a <= -330 ? high : low) = true;
        } else {
          const int c = -60 * (sector - 1);
          EXPECT_GE(a, c - 30);
          EXPECT_LE(a, c + 30);
          (a < c ? low : high) = true;
        }
      }
      // The range checks alone would accept a wheel that stops at the centre every time, so both
      // sides must turn up within the 400 draws.
      EXPECT_TRUE(low && high) << sector << " " << split;
    }
  // The arguments are turns, target and start. From -20 to -190 is -170, and three turns make it
  // -1250; leaving out the start would shift the stop by the last angle.
  EXPECT_EQ(game::Wheel::turnBy(3, -190, -20), -3 * 360 - 170);
}

// runeProgress sums the finished steps and the current one: the row {2, 7, 37, 60} is 10 + 20 + 7
// = 37 of 10 + 20 + 30 = 60. Beyond the list its last value repeats, so five steps make 60 + 30 +
// 30 = 120 and the next target is 150.
TEST(Roulette2001, PriceAndRuneProgress) {
  const std::vector<double> runes = {10, 20, 30};
  const struct {
    double v4, v3, gathered, target;
  } rc[] = {{0, 5, 5, 10}, {2, 7, 37, 60}, {5, 0, 120, 150}, {3, 4, 64, 90}};
  for (const auto& c : rc) {
    game::Roulette2001State s;
    s.v4 = c.v4;
    s.v3 = c.v3;
    EXPECT_EQ(game::Activity2001::runeProgress(runes, s), std::make_pair(c.gathered, c.target)) << c.v4;
  }
  const std::vector<double> prices = {50, 100, 150};
  EXPECT_EQ(game::Activity2001::price(prices, std::nullopt), 50);
  // An index beyond the list takes the last price: 7 gives 150, as 2 does.
  for (auto [v5, p] : {std::pair{0.0, 50.0}, {1.0, 100.0}, {2.0, 150.0}, {7.0, 150.0}}) {
    game::Roulette2001State s;
    s.v5 = v5;
    EXPECT_EQ(game::Activity2001::price(prices, s), p) << v5;
  }
  // The sector comes from the reward map the server sent, whatever its counts.
  game::Roulette2001Config cfg;
  cfg.rewards = {{1, {3, 50}}, {2, {8, 30}}, {3, {9, 100}}, {4, {3, 80}}, {5, {8, 200}}, {6, {9, 150}}};
  const struct {
    int item;
    double count;
    int sector;
  } sc[] = {{3, 50, 1}, {8, 30, 2}, {9, 100, 3}, {3, 80, 4}, {8, 200, 5}, {9, 150, 6},
            {3, 30, 0},  // a count of the map under another item
            {8, 60, 0},  // a count of no sector
            {6, 0, 0}};  // equipment
  // Item and count must both match. The map has 30 for item 8 only, so item 3 with 30 gives 0,
  // which stands for no sector.
  for (const auto& c : sc)
    EXPECT_EQ(game::Activity2001::sectorOfPrize(cfg, c.item, c.count), c.sector) << c.item << "*" << c.count;
  EXPECT_EQ(game::Activity2001::sectorOfPrize(game::Roulette2001Config{}, 3, 50), 0) << "no map, no sector";
}

class Roulette2001Dialog : public Roulettes {
 protected:
  game::Activity2001& open(const Json& uact) {
    auto& d = client->dialogManager().showDialog<game::Activity2001>("Activity2001");
    // A later open sends no new configuration request; the count then equals answeredCfg_ and only
    // the info is answered.
    if (count("getAct2001Cfg") > answeredCfg_) {
      Json map = {{"1", {3, 30}},  {"2", {8, 50}},  {"3", {9, 80}},
                  {"4", {3, 100}}, {"5", {8, 150}}, {"6", {9, 200}}};
      answer("getAct2001Cfg", Json::array({1, map, Json::array({50, 100, 150}), Json::array({10, 20, 30})}));
      answeredCfg_ = count("getAct2001Cfg");
    }
    answer("getAct2001Info", Json::array({1, uact}));
    return d;
  }
  size_t answeredCfg_ = 0;
};

TEST_F(Roulette2001Dialog, TheWheelIsDrawnFromTheConfiguration) {
  auto& d = open({{"v1", 3}, {"v2", 0}, {"v3", 7}, {"v4", 2}, {"v5", 1}});
  EXPECT_EQ(text(d.ui.get(), "lbl_msg"), "무료 횟수:0 누적 룬 파편 교환 :37/60");
  EXPECT_EQ(text(d.ui.get(), "lbl_th2"), "명성*50");
  EXPECT_EQ(in<ui::ImageView>(d, "img_gift3")->getTexture(), "res/item/9.png");
  EXPECT_FLOAT_EQ(in(d, "img_gift3")->getScale(), 2.0f / 3);
  // The ground may have other children too, so only the difference between two showings tells the
  // number of lamps.
  const size_t withLamps = in(d, "img_ground")->getChildrenCount();
  EXPECT_NE(textUnder(*d.ui).find("100젬 필요"), std::string::npos);
  // The configuration is asked once per run.
  client->dialogManager().closeAllDialog();
  frame();
  open({{"v1", 0}, {"v2", 1}, {"v3", 0}, {"v4", 0}, {"v5", 0}});
  EXPECT_EQ(count("getAct2001Cfg"), 1u);
  EXPECT_EQ(withLamps - in(d, "img_ground")->getChildrenCount(), 3u) << "three lamps, then none";
  EXPECT_NE(textUnder(*d.ui).find("무료 구매"), std::string::npos);
}

// Level 49 is just under the limit the warning names. The first tap shows the warning and sends
// nothing; the second goes on to the price question, here with the last price of the list, 150.
TEST_F(Roulette2001Dialog, BelowLevelFiftyTheFirstTapOnlyWarns) {
  client->user().ulv = 49;
  auto& d = open({{"v1", 0}, {"v2", 0}, {"v3", 0}, {"v4", 0}, {"v5", 2}});
  click(in(d, "btn_type"));
  EXPECT_TRUE(asking("Lv.50에 도달하지 않아 획득한 아이템을 사용할 수 없습니다."));
  client->alertManager().closeAlert();
  frame();
  EXPECT_EQ(count("getAct2001Reward"), 0u);
  click(in(d, "btn_type"));
  EXPECT_TRUE(asking("이번 룰렛에 필요한 젬은 150입니다"));
  yes();
  ASSERT_EQ(count("getAct2001Reward"), 1u);
  // The first prize is sector 3's of the map (item 9, 80).
  answer("getAct2001Reward", Json::array({1, Json::array({{9, 80}, {3, 30}, {8, 80}})}));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("젬-150"), std::string::npos);
  // This reply names no sector, so the dialog has to find it from the first prize. Sector 3 has
  // its centre at -120, which gives -150 .. -90 after three turns.
  run(3.2);
  const float a = pointer(d) + 3 * 360;
  EXPECT_GE(a, -150);
  EXPECT_LE(a, -90);
  EXPECT_TRUE(shownMessage("당첨갯수 X3"));
  EXPECT_TRUE(shownMessage("명성*80"));
  EXPECT_TRUE(shownMessage("강화석*30"));
  EXPECT_EQ(count("getAct2001Info"), 2u);
}

}  // namespace

}  // namespace act_roulette_test
