// The operations on one piece: the costs of enhancement, enchantment and the
// reroll as tables of the worked examples, and each dialog's press, reply and
// refusal as a player meets them (the local refusals that send nothing, the
// confirmations, the once-per-stay gem question, the polishing rows and the
// preview that the save names).
#include <fmt/format.h>

#include "tests/bag/bag_fixture.h"
#include "game/bag/equip_ops.h"
#include "game/kit/alert_manager.h"
#include "game/kit/rich_helpers.h"

namespace bagtest::equip_ops_test {
namespace {

using game::EquipRecord;

class OpsTest : public BagTest {
 protected:
  template <class T>
  T& open(const char* name, const Json& record) {
    return client->dialogManager().showDialog<T>(name, EquipRecord::fromJson(record));
  }
  // The text of the question on screen.
  std::string question() {
    auto* a = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    return a && a->messageText ? game::richTextPlain(*a->messageText) : "<no question>";
  }
  void yes() { tapShown("btn_yes"); }
};

TEST_F(OpsTest, EnhancementCostsTheWorkedExampleLessTheGuildCut) {
  const game::ConfigData& cfg = client->configData();
  struct Case {
    const char* what;
    int ceid, star, uplv, etype;
    double cut;
    long long stones, gold, percent;
  } cases[] = {
      {"a legendary main weapon of level 50 at +0", 11011, 4, 0, 1, 0, 59, 118000, 10},
      {"the same with a guild cut of 500", 11011, 4, 0, 1, 500, 59, 112100, 10},
      {"a guild cut of 10000 makes the gold 0", 11011, 4, 0, 1, 10000, 59, 0, 10},
      {"a model above level 100 takes the steeper curve", 22011, 4, 0, 1, 0, 127, 254000, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EquipRecord e = EquipRecord::fromJson(with(piece(1, c.etype, 50, c.star, 0, c.ceid), {{"uplv", c.uplv}}));
    game::EnhanceCost cost = game::enhanceCost(cfg, e, c.cut);
    EXPECT_EQ(cost.stones, c.stones);
    EXPECT_EQ(cost.gold, c.gold);
    EXPECT_EQ(cost.percent, c.percent);
  }
}

TEST(EnchantAndRerollCosts, ByGradeSaleAndModelLevel) {
  struct Enchant {
    int grade, level;
    double sale;
    long long gold, dust;
  } enchant[] = {
      {3, 57, 1, 1140000, 25}, {3, 57, 0.5, 570000, 12}, {1, 57, 1, 570000, 0}, {4, 30, 0.5, 450000, 50}};
  for (const auto& c : enchant) {
    game::EnchantCost cost = game::enchantCost(c.grade, c.level, c.sale);
    EXPECT_EQ(cost.gold, c.gold) << c.grade << " " << c.sale;
    EXPECT_EQ(cost.dust, c.dust) << c.grade << " " << c.sale;
  }
  // Every level from one multiple of 5 up to the next costs the same.
  std::pair<int, long long> reroll[] = {{1, 2500}, {4, 2500}, {5, 5000}, {10, 7500}, {13, 7500}, {15, 10000}};
  for (auto [level, gold] : reroll) EXPECT_EQ(game::rerollGold(level), gold) << level;
}

TEST_F(OpsTest, EnhancingToTwentyFiveThenThePressIsRefusedWithoutARequest) {
  Json worn = with(piece(7, 5, 50, 4, 1, 11050), {{"uplv", 24}});
  enterWith(Json::array({worn}), Json::array({{{"itemid", 3}, {"count", 2000}}}), Json::array(), 50);
  user().ucoin = 10000000;
  user().s1 = 5;
  auto& d = open<game::EquipQianghua>("EquipQianghua", worn);
  EXPECT_EQ(shownText("lbl_jinghua"), fmt::format("필요 강화석：{} (현재보유：2005)", d.jinghuaCost));
  long long gold = d.coinCost, stones = d.jinghuaCost;
  tapShown("btn_enforce");
  EXPECT_EQ(params("upEquip"), Json::array({7}));
  size_t uinfo = count("getUinfo"), wear = count("setEquip");
  answer("upEquip", Json::array({1, with(worn, {{"uplv", 25}})}));
  EXPECT_TRUE(shownMessage("성공"));
  EXPECT_TRUE(shownMessage(fmt::format("금화-{}", gold)));
  EXPECT_TRUE(shownMessage(fmt::format("강화석-{}", stones)));
  EXPECT_EQ(user().userItems[3], 2000 - stones);  // taken from the bag's stack only
  EXPECT_EQ(user().ucoin, 10000000 - gold);
  // The server's counts come back with the player info; a worn piece is worn again.
  EXPECT_EQ(count("getUinfo"), uinfo + 1);
  EXPECT_EQ(count("setEquip"), wear + 1);
  EXPECT_EQ(shownText("lb_top"), "이미 강화 레벨이 한계치입니다.");
  EXPECT_EQ(user().userEquips.at(7).uplv, 25);
  forgetRequests();
  client->messageManager().purgeMessages();
  tapShown("btn_enforce");
  EXPECT_TRUE(shownMessage("이미 강화 레벨이 한계치입니다."));
  EXPECT_EQ(count("upEquip"), 0u);
  // A refusal changes nothing.
  auto& again = open<game::EquipQianghua>("EquipQianghua", with(worn, {{"uplv", 3}}));
  tapShown("btn_enforce");
  s.http.answerOk(requestsFor("upEquip").back(),
                  Json::array({1, Json::array({0, "금화가 부족합니다."})}).dump());
  frame();
  EXPECT_TRUE(shownMessage("강화 실패：금화가 부족합니다."));
  EXPECT_EQ(again.equip.uplv, 3);
}

TEST_F(OpsTest, EnchantingChoosesOnlyAGradeThePieceCanTakeAndAsksWithBothValues) {
  // Slot 5's kinds by number: 33, 39, 48. The piece carries 33 at grade 2.
  Json p = with(piece(8, 5, 57, 3, 0, 11050), {{"encp", 33}, {"enclv", 2}});
  enterWith(Json::array({p}), Json::array({{{"itemid", 10}, {"count", 40}}}), Json::array(), 50);
  auto& d = open<game::EquipEnchant>("EquipEnchant", p);
  EXPECT_EQ(d.actSale, 1);  // no sale known to this client
  EXPECT_EQ(d.befType, 1);
  EXPECT_EQ(d.beforIndex, 2);
  EXPECT_EQ(shownText("lb_des_1"), "대량의 금화:570000");
  EXPECT_EQ(shownText("lb_des_2"), "현재 인챈트");
  EXPECT_EQ(shownText("lb_des_3"), "대량의 금화:1140000  인챈트 가루:25");
  EXPECT_EQ(shownText("lb_cur"), "인챈트 가루:40");
  // Nothing is sent before a choice; grades at or below the piece's own cannot be chosen.
  tapShown("btn_enchant");
  EXPECT_TRUE(shownMessage("인챈트 등급을 선택하세요."));
  tapShown("img_2");
  tapShown("img_1");
  EXPECT_EQ(d.chooseIndex, 0);
  tapShown("img_3");
  EXPECT_EQ(d.chooseIndex, 3);
  // Another kind's tab: all four may be chosen, and the question names the old and the new value.
  tapShown("btn_2");
  tapShown("img_1");
  tapShown("btn_enchant");
  EXPECT_EQ(question(), "현재 물리 저항 증가+6%,변경 생명력 증가+2%");
  yes();
  EXPECT_EQ(params("enchantEquip"), Json::array({8, 39, 1}));
  answer("enchantEquip", Json::array({1, with(p, {{"encp", 39}, {"enclv", 1}})}));
  EXPECT_TRUE(shownMessage("인챈트성공！"));
  EXPECT_TRUE(shownMessage("금화-570000"));
  EXPECT_FALSE(shownMessage("인챈트 가루-"));  // grade 1 takes no dust
  EXPECT_EQ(user().userEquips.at(8).encp, 39);
  // Each opening starts without a choice.
  open<game::EquipEnchant>("EquipEnchant", with(p, {{"encp", 16}, {"enclv", 3}}));
  EXPECT_EQ(d.chooseIndex, 0);
  EXPECT_EQ(d.befType, 0);  // kind 16 is no enchantment, whatever the grade
  tapShown("img_2");
  tapShown("btn_enchant");
  EXPECT_EQ(question(), "물리 저항 증가+6%로 인챈트 하시겠습니까?");
}

TEST_F(OpsTest, TheAdvancedRerollAsksOncePerStay) {
  Json p = piece(9, 5, 13, 3, 0, 11050);
  enterWith(Json::array({p}), Json::array(), Json::array(), 50);
  auto& d = open<game::EquipXilian>("EquipXilian", p);
  EXPECT_EQ(d.xilianCoin, 27500);  // model level 50: (50 + 5) × 500
  tapShown("btn_enforce2");
  EXPECT_EQ(question(), "고급제련 시 50젬을 소비, 계속 하시겠습니까?");
  tapShown("btn_cancel");
  EXPECT_EQ(count("resetEquip2"), 0u);
  tapShown("btn_enforce2");
  yes();
  ASSERT_EQ(count("resetEquip2"), 1u);
  answer("resetEquip2", Json::array({1, with(p, {{"pstr", "1|9"}}), 2}));
  EXPECT_TRUE(shownMessage("2 속성 포인트 추가 획득！"));
  EXPECT_EQ(user().ug, 100 - 50);
  client->alertManager().closeAlert();
  tapShown("btn_enforce2");
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  EXPECT_EQ(count("resetEquip2"), 2u);
  // The plain reroll without extra points says nothing of them.
  client->messageManager().purgeMessages();
  tapShown("btn_enforce");
  answer("resetEquip", Json::array({1, p, 0}));
  EXPECT_FALSE(shownMessage("속성 포인트"));
  // A new stay asks again.
  client->dialogManager().doCleanup();
  open<game::EquipXilian>("EquipXilian", p);
  tapShown("btn_enforce2");
  EXPECT_EQ(question(), "고급제련 시 50젬을 소비, 계속 하시겠습니까?");
}

TEST_F(OpsTest, PolishingRowsAreDistinctAndTheSaveNamesThePolishedRow) {
  // Main property 5; strength stands twice in the extra properties: one row for it.
  Json p = with(piece(10, 5, 30, 4, 0, 7050),
                {{"p1", 5}, {"p1value", 100}, {"pstr", "1|20,4|30,1|5"}, {"issuit", 1}});
  enterWith(Json::array({p}), Json::array(), Json::array(), 50);
  user().ug = 1000;
  auto& d = open<game::EquipMelt>("EquipMelt", p);
  answer("getEquipMeltInfo", Json::array({1, 4, 3999, 7, 1.8}));
  ASSERT_EQ(d.proAry.size(), 3u);
  EXPECT_EQ(d.proAry[1].pid, 1);
  EXPECT_EQ(d.proAry[1].value, 25);
  EXPECT_EQ(shownText("lb_exp"), "현재 경험치 : 3999/4000");
  EXPECT_EQ(shownText("lb_2"), "힘+30");  // ceil(25 × 1.2) for a set piece
  EXPECT_NE(textUnder(*shown("pnl_num")).find("0/5"), std::string::npos);
  tapShown("btn_2");
  EXPECT_TRUE(shownMessage("연마 속성 선택"));
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  tapShown("pnl_2");
  tapShown("btn_2");
  EXPECT_EQ(question(), "200젬를 소모하여 고급연마를 진행하시겠습니까？");
  yes();
  EXPECT_EQ(params("setEquipMeltByType"), Json::array({10, 1, 2}));
  answer("setEquipMeltByType", Json::array({1, 2.1, 5, 4049, 7, 2}));
  EXPECT_TRUE(shownMessage("젬 -200"));
  EXPECT_TRUE(shownMessage("연마사 5레벨로 승급！"));
  EXPECT_FALSE(shownMessage("획득 연마 경험치"));
  EXPECT_EQ(shownText("lb_cur"), "2(MAX)");
  EXPECT_EQ(shownText("lb_exp"), "현재 경험치：MAX");
  EXPECT_TRUE(shown("btn_save"));
  // Choosing another row moves only the highlight: the preview still names the polished row.
  tapShown("pnl_3");
  EXPECT_NE(textUnder(*shown("pnl_last")).find("힘+63(X2)"), std::string::npos)
      << textUnder(*shown("pnl_last"));
  tapShown("btn_save");
  EXPECT_EQ(params("saveEquipMelt"), Json::array({10}));
  answer("saveEquipMelt", Json::array({1, with(p, {{"pstrmelt", "1|2"}})}));
  EXPECT_TRUE(shownMessage("저장 성공"));
  EXPECT_FALSE(shown("btn_save"));
  EXPECT_EQ(shownText("lb_2_0"), "(X2)");
  // A cancel gives the waiting factor up.
  tapShown("pnl_1");
  tapShown("btn_3");
  yes();
  answer("setEquipMeltByType", Json::array({1, 1.5, 5, 4199, 7, 2}));
  tapShown("btn_cancel");
  EXPECT_EQ(d.masterRatio, 0);
  EXPECT_EQ(d.chooseIndex, 0);
  EXPECT_FALSE(shown("btn_save"));
  // Without the gold a plain polish is refused here.
  user().ucoin = 10;
  tapShown("pnl_1");
  forgetRequests();
  tapShown("btn_1");
  yes();
  EXPECT_TRUE(shownMessage("금전부족"));
  EXPECT_EQ(count("setEquipMeltByType"), 0u);
}

}  // namespace
}  // namespace bagtest
