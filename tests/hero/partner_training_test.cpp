// Partner attribute training and mastery through the partner tab's training
// button: gold batches replayed one result every 0.5 s and continued without
// a second charge, gem tiers behind their VIP gates and the once-per-run
// question, confirmations that count only when the server agrees, mastery
// locks, bars and overlays, and a replay that stops with its dialog.
#include "tests/hero/partner_growth_fixture.h"
#include "ui/button.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace growthtest::partner_training_test {
namespace {

using game::PartnerEnforce;
using game::PartnerSelectTrain;

class TrainingTest : public GrowthTest {
 protected:
  // The training dialog opened as a player does: tab, entry, training.
  PartnerEnforce& openTraining() {
    tapShown("btn_enforce");
    tapIn("PartnerEntryEnforce", "btn_public");
    return dialog<PartnerEnforce>("PartnerEnforce");
  }
  void startBatch(const std::vector<int>& boxes, int size) {
    tapIn("PartnerEnforce", "btn_enforce_1");
    ASSERT_TRUE(dialogOpen("PartnerEnforceBatch"));
    for (int b : boxes) tapIn("PartnerEnforceBatch", "checkBox_" + std::to_string(b));
    tapIn("PartnerEnforceBatch", "btn_" + std::to_string(size));
  }
  static Json results(std::initializer_list<const char*> list, int left) {
    Json out = Json::array();
    for (const char* r : list) out.push_back(r);
    return Json::array({1, out, left});
  }
  bool enabled(const std::string& dialogName, const std::string& name) {
    auto* b = dynamic_cast<ui::Widget*>(in(dialog(dialogName), name));
    return b && b->isEnabled();
  }
};

TEST_F(TrainingTest, ABatchStoppedEarlyIsReplayedAndContinuedWithoutASecondCharge) {
  enterWithPartners();
  PartnerEnforce& d = openTraining();
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_coin_cost"), "금화 15000");
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1"), "54");
  EXPECT_FALSE(enabled("PartnerEnforce", "btn_accept"));
  // No condition ticked: nothing is sent.
  tapIn("PartnerEnforce", "btn_enforce_1");
  tapIn("PartnerEnforceBatch", "btn_10");
  EXPECT_TRUE(shownMessage("선별 조건 선택"));
  EXPECT_EQ(count("upPartnerTen"), 0u);
  tapIn("PartnerEnforceBatch", "btn_close");

  startBatch({1, 5}, 10);
  EXPECT_EQ(params("upPartnerTen"), Json::array({103, "1|5", 10}));
  answer("upPartnerTen", results({"1|5,2|6,3|8,4|5", "1|3,2|6,3|8,4|5", "1|9,2|6,3|5,4|5"}, 7));
  // Gold for the whole batch, once: hero level x 500 x 10.
  EXPECT_EQ(user().ucoin, 1000000 - 30 * 500 * 10);
  EXPECT_TRUE(shownMessage(" -금전*150000"));
  EXPECT_FALSE(dialogOpen("PartnerEnforceBatch"));
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "진행중……");

  // One result every 0.5 s; nothing can be pressed meanwhile.
  const char* firsts[] = {"55( +1)", "53( -1)", "59( +5)"};
  run(0.45);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1_new"), "");
  for (const char* expected : firsts) {
    run(0.5);
    EXPECT_EQ(textIn("PartnerEnforce", "lbl_1_new"), expected);
  }
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_2_new"), "66");  // equal: the value alone, in white
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_3_new"), "105( -3)");
  EXPECT_EQ(dynamic_cast<ui::Text*>(in(d, "lbl_3_new"))->getTextColor(), (engine::Color3{255, 0, 0}));
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "3번째 육성");
  EXPECT_TRUE(enabled("PartnerEnforce", "btn_accept"));
  EXPECT_TRUE(enabled("PartnerEnforce", "btn_cancel"));
  EXPECT_FALSE(enabled("PartnerEnforce", "btn_close"));
  EXPECT_FALSE(d.replaying());
  // The client charged ten trainings; the server only three: the player info comes again.
  EXPECT_EQ(count("getUinfo"), 1u);

  // Letting the third go asks for the remaining seven, without charging again.
  tapIn("PartnerEnforce", "btn_cancel");
  EXPECT_EQ(params("upPartnerTen"), Json::array({103, "1|5", 7}));
  answer("upPartnerTen", results({"1|2,2|6,3|8,4|5", "1|7,2|6,3|8,4|5"}, 5));
  EXPECT_EQ(user().ucoin, 1000000 - 30 * 500 * 10);
  run(1.01);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "5번째 육성");
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1_new"), "57( +3)");

  // Accepting confirms the fifth and goes on with the five left.
  tapIn("PartnerEnforce", "btn_accept");
  EXPECT_EQ(params("comfirmPartner"), Json::array({103}));
  answer("comfirmPartner", Json::array({1}));
  EXPECT_EQ(partner(103).oldep, "1|7,2|6,3|8,4|5");
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1"), "57");
  EXPECT_EQ(params("upPartnerTen"), Json::array({103, "1|5", 5}));
  EXPECT_EQ(count("upPartnerTen"), 3u);

  // The last run ends with nothing left: the choice returns to the before panel.
  answer("upPartnerTen", results({"1|1,2|6,3|8,4|5"}, 0));
  run(0.51);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "10번째 육성");
  tapIn("PartnerEnforce", "btn_cancel");
  EXPECT_EQ(count("upPartnerTen"), 3u);
  EXPECT_TRUE(visibleIn("PartnerEnforce", "panel_before"));
  EXPECT_TRUE(enabled("PartnerEnforce", "btn_close"));
}

TEST_F(TrainingTest, ABatchOfOneAndARunWithoutResults) {
  enterWithPartners();
  openTraining();
  startBatch({2}, 1);
  answer("upPartnerTen", results({"1|4,2|8,3|8,4|5"}, 0));
  run(0.51);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "1번째 육성");
  tapIn("PartnerEnforce", "btn_accept");
  answer("comfirmPartner", Json::array({1}));
  EXPECT_TRUE(visibleIn("PartnerEnforce", "panel_before"));
  // An empty list goes straight to the choice.
  startBatch({2}, 10);
  answer("upPartnerTen", results({}, 10));
  EXPECT_TRUE(enabled("PartnerEnforce", "btn_accept"));
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_num"), "진행중……");  // count - left is 0: no position
}

TEST_F(TrainingTest, NotEnoughGoldForABatchSendsNothing) {
  enterWithPartners();
  user().ucoin = 30 * 500 * 10 - 1;
  openTraining();
  startBatch({1}, 10);
  EXPECT_TRUE(shownMessage("금전부족"));
  EXPECT_EQ(count("upPartnerTen"), 0u);
  EXPECT_TRUE(dialogOpen("PartnerEnforceBatch"));
}

TEST_F(TrainingTest, ALogoutDuringTheReplayStopsItCleanly) {
  enterWithPartners();
  PartnerEnforce& d = openTraining();
  startBatch({1}, 10);
  answer("upPartnerTen", results({"1|5,2|6,3|8,4|5", "1|3,2|6,3|8,4|5", "1|9,2|6,3|5,4|5"}, 7));
  run(0.6);
  ASSERT_TRUE(d.replaying());
  logout();
  EXPECT_FALSE(d.replaying());
  run(3);  // no tick reaches the released layout
  EXPECT_FALSE(d.replaying());
  EXPECT_EQ(count("upPartnerTen"), 1u);
  // Back in the game, the dialog opens usable: nothing runs, close works.
  enterWithPartners();
  openTraining();
  EXPECT_TRUE(enabled("PartnerEnforce", "btn_close"));
  EXPECT_TRUE(visibleIn("PartnerEnforce", "panel_before"));
  tapIn("PartnerEnforce", "btn_close");
  EXPECT_FALSE(dialogOpen("PartnerEnforce"));
}

TEST_F(TrainingTest, GemTiersHonourTheirVipGatesAndAskOncePerRun) {
  enterWithPartners();
  openTraining();
  struct Gate {
    int vip, tier;
    const char* refusal;  // null: sent
  } gates[] = {{1, 2, "VIP2 이상만 고급육성 진행 가능"},
               {4, 3, "VIP5 이상만 프리미엄 육성 진행 가능"},
               {7, 4, "VIP8 이상만 지존육성 진행 가능"},
               {2, 2, nullptr},
               {5, 3, nullptr},
               {8, 4, nullptr}};
  // The first gem press asks; yes trains.
  user().vip = 2;
  tapIn("PartnerEnforce", "btn_enforce_2");
  ASSERT_TRUE(alertShown());
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("현재 육성 소비 20젬"),
            std::string::npos);
  alertYes();
  EXPECT_EQ(params("upPartner"), Json::array({103, 2}));
  answer("upPartner", Json::array({1, "1|10,2|6,3|8,4|5"}));
  EXPECT_TRUE(shownMessage("젬-20"));
  EXPECT_EQ(user().ug, 980);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1_new"), "60( +6)");
  tapIn("PartnerEnforce", "btn_cancel");
  for (const auto& g : gates) {
    SCOPED_TRACE(g.tier);
    client->messageManager().purgeMessages();
    user().vip = g.vip;
    size_t before = count("upPartner");
    tapIn("PartnerEnforce", "btn_enforce_" + std::to_string(g.tier));
    EXPECT_FALSE(gemQuestion());  // asked once in this run
    if (g.refusal) {
      EXPECT_TRUE(shownMessage(g.refusal));
      EXPECT_EQ(count("upPartner"), before);
    } else {
      EXPECT_EQ(count("upPartner"), before + 1);
      // Refused, so the next tier finds the training as it was; a paid training waits for its reply.
      answer("upPartner", Json::array({0, "젬 부족"}));
    }
  }
  // Not again after a logout and a new entry.
  logout();
  forgetRequests();
  enterWithPartners();
  user().vip = 8;
  openTraining();
  tapIn("PartnerEnforce", "btn_enforce_4");
  EXPECT_FALSE(gemQuestion());
  EXPECT_EQ(params("upPartner"), Json::array({103, 4}));
}

TEST_F(TrainingTest, ARefusedConfirmationLeavesTheOldBonusInForce) {
  enterWithPartners();
  client->dialogManager().module<PartnerEnforce>("PartnerEnforce").num = 1;
  openTraining();
  tapIn("PartnerEnforce", "btn_enforce_2");
  answer("upPartner", Json::array({1, "1|10,2|10,3|10,4|10"}));
  std::string power = shownText("lbl_power");
  tapIn("PartnerEnforce", "btn_accept");
  answer("comfirmPartner", Json::array({0, "육성 결과가 없습니다"}));
  EXPECT_TRUE(shownMessage("육성 결과가 없습니다"));
  EXPECT_EQ(game::propOf(partner(103).oldProps, 1), 4);
  EXPECT_EQ(shownText("lbl_power"), power);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1"), "54");
  // Accepted this time: the candidate is in force and the tab follows.
  tapIn("PartnerEnforce", "btn_accept");
  answer("comfirmPartner", Json::array({1}));
  EXPECT_EQ(game::propOf(partner(103).oldProps, 1), 10);
  EXPECT_EQ(textIn("PartnerEnforce", "lbl_1"), "60");
  EXPECT_NE(shownText("lbl_power"), power);
  EXPECT_TRUE(visibleIn("PartnerEnforce", "panel_before"));
}

// ---------------------------------------------------------------- mastery

class MasteryTest : public TrainingTest {
 protected:
  PartnerSelectTrain& openMastery() {
    tapShown("btn_enforce");
    tapIn("PartnerEntryEnforce", "btn_Expertise");
    answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.2, 0.4, 0.1})}));
    return dialog<PartnerSelectTrain>("PartnerSelectTrain");
  }
  ui::Widget* widget(const std::string& name) {
    return dynamic_cast<ui::Widget*>(in(dialog("PartnerSelectTrain"), name));
  }
};

TEST_F(MasteryTest, BelowLevelTwentyFiveTheEntryRefuses) {
  enterWithPartners(24);
  tapShown("btn_enforce");
  tapIn("PartnerEntryEnforce", "btn_Expertise");
  EXPECT_TRUE(shownMessage("캐릭터 25레벨 용병 마스터리 육성 기능 오픈"));
  EXPECT_FALSE(dialogOpen("PartnerSelectTrain"));
}

TEST_F(MasteryTest, LockedValuesCostGemsAndTheRunIsComparedContinuedAndConfirmed) {
  enterWithPartners();
  PartnerSelectTrain& d = openMastery();
  // Cap at level 30: 0.7. Bars: 0.4 is 57 % (the lower bar), 0.3 43 %.
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_money"), "마스터리 소비：30000 금화");
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_power"), "0.3/0.7");
  EXPECT_FALSE(widget("ProgressBar_agility")->isVisible());
  EXPECT_NEAR(dynamic_cast<ui::LoadingBar*>(widget("ProgressBar_agility_1"))->getPercent(), 57.14, 0.01);
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl1_endurance"), "매 인내 100 포인트마다 체력 400 상승");
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl1_magic"), "용병 30 레벨 60 마력 상승");

  // Strength and agility kept: 20 gems each per training; their boxes cannot be conditions.
  tapIn("PartnerSelectTrain", "checkbox_power");
  tapIn("PartnerSelectTrain", "checkbox_agility");
  tapIn("PartnerSelectTrain", "btn_train");
  ASSERT_TRUE(alertShown());
  alertYes();
  ASSERT_TRUE(dialogOpen("PartnerEnforceBatch"));
  EXPECT_EQ(textIn("PartnerEnforceBatch", "lb_cost"), "매회 육성 시, 30000금전과 40젬 소비");
  EXPECT_EQ(textIn("PartnerEnforceBatch", "lb_5"), "마력 증가");
  tapIn("PartnerEnforceBatch", "checkBox_1");  // kept: takes no touch
  EXPECT_FALSE(dynamic_cast<ui::CheckBox*>(in(dialog("PartnerEnforceBatch"), "checkBox_1"))->isSelected());
  tapIn("PartnerEnforceBatch", "checkBox_3");
  tapIn("PartnerEnforceBatch", "btn_10");
  EXPECT_EQ(params("skillzhuanjingTen"), Json::array({103, 0, 0, 1, 1, 1, "3", 10}));
  answer(
      "skillzhuanjingTen",
      Json::array(
          {1, Json::array({Json::array({0.3, 0.4, 0.5, 0.4, 0.1}), Json::array({0.3, 0.4, 0.6, 0.2, 0.1})}),
           8}));
  EXPECT_EQ(user().ucoin, 1000000 - 300000);
  EXPECT_EQ(user().ug, 1000 - 400);
  EXPECT_TRUE(shownMessage(" -금전*300000"));
  EXPECT_TRUE(shownMessage(" -젬*400"));

  run(0.51);
  EXPECT_EQ(textIn("PartnerSelectTrain", "lb_1"), "진행중……");
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl1_intelligence"), "매 지능 100 포인트마다 마법저항 50 상승");
  EXPECT_FALSE(widget("btn_accept")->isEnabled());
  run(0.5);
  frames(2);  // the values in force are asked for on the next frame
  EXPECT_TRUE(d.isOpen());
  EXPECT_EQ(count("getoldzhuanjing"), 2u);
  answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.2, 0.4, 0.1})}));
  EXPECT_EQ(textIn("PartnerSelectTrain", "lb_1"), "2번째 육성");
  // Risen: the green overlay to the new value; fallen: the red one from the old value.
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_intelligence"), "0.2->0.6");
  EXPECT_TRUE(widget("Image_green_intelligence")->isVisible());
  EXPECT_FALSE(widget("Image_red_intelligence")->isVisible());
  EXPECT_NEAR(widget("Image_green_intelligence")->getContentSize().width, 288, 0.01);
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_endurance"), "0.4->0.2");
  EXPECT_TRUE(widget("Image_red_endurance")->isVisible());
  EXPECT_NEAR(widget("Image_red_endurance")->getContentSize().width, 192, 0.01);
  EXPECT_NEAR(dynamic_cast<ui::LoadingBar*>(widget("ProgressBar_endurance_1"))->getPercent(), 28.57, 0.01);
  // Unchanged and kept values keep their plain label and no overlay.
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_magic"), "0.1/0.7");
  EXPECT_FALSE(widget("Image_green_magic")->isVisible());
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_power"), "0.3/0.7");
  EXPECT_TRUE(widget("btn_accept")->isEnabled());

  // Accept: confirmed, then the values in force again, then the remaining eight.
  tapIn("PartnerSelectTrain", "btn_accept");
  EXPECT_EQ(params("comfirmzhuanjing"), Json::array({103}));
  answer("comfirmzhuanjing", Json::array({1}));
  EXPECT_NEAR(partner(103).oldzhuanjingProps[2], 0.6, 1e-12);
  answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.6, 0.2, 0.1})}));
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_intelligence"), "0.6/0.7");
  EXPECT_FALSE(widget("Image_green_intelligence")->isVisible());
  EXPECT_EQ(params("skillzhuanjingTen"), Json::array({103, 0, 0, 1, 1, 1, "3", 8}));
  EXPECT_EQ(user().ucoin, 1000000 - 300000);

  // Return on the last result: fetched again, nothing left, back to idle.
  answer("skillzhuanjingTen", Json::array({1, Json::array({Json::array({0.3, 0.4, 0.7, 0.2, 0.1})}), 0}));
  run(0.51);
  frames(2);
  answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.6, 0.2, 0.1})}));
  EXPECT_EQ(textIn("PartnerSelectTrain", "lb_1"), "10번째 육성");
  tapIn("PartnerSelectTrain", "btn_return");
  answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.6, 0.2, 0.1})}));
  EXPECT_TRUE(widget("btn_train")->isVisible());
  EXPECT_FALSE(widget("btn_accept")->isVisible());
  EXPECT_EQ(count("skillzhuanjingTen"), 2u);
  EXPECT_EQ(count("comfirmzhuanjing"), 1u);
}

TEST_F(MasteryTest, WithNothingLockedNoGemsAreAskedAndTheSingleTrainingWorks) {
  enterWithPartners();
  PartnerSelectTrain& d = openMastery();
  d.num = 1;
  tapIn("PartnerSelectTrain", "btn_train");
  EXPECT_FALSE(alertShown());
  EXPECT_EQ(textIn("PartnerEnforceBatch", "lb_cost"), "매회 육성 시, 30000금전 소비");
  tapIn("PartnerEnforceBatch", "btn_close");
  // The single training, which no control sends.
  tapIn("PartnerSelectTrain", "checkbox_magic");
  d.skillzhuanjing();
  EXPECT_EQ(params("skillzhuanjing"), Json::array({103, 1, 1, 1, 1, 0, 0}));
  answer("skillzhuanjing", Json::array({1, Json::array({0.5, 0.4, 0.2, 0.4, 0.1})}));
  EXPECT_TRUE(onScene("금화-30000금"));
  EXPECT_FALSE(onScene("젬-20젬"));
  run(0.51);
  EXPECT_TRUE(onScene("젬-20젬"));
  EXPECT_EQ(user().ug, 980);
  answer("getoldzhuanjing", Json::array({1, Json::array({0.3, 0.4, 0.2, 0.4, 0.1})}));
  EXPECT_EQ(textIn("PartnerSelectTrain", "lbl_power"), "0.3->0.5");
  EXPECT_TRUE(widget("btn_accept")->isVisible());
  // A refused confirmation keeps the values in force.
  tapIn("PartnerSelectTrain", "btn_accept");
  answer("comfirmzhuanjing", Json::array({0, "확인할 육성 결과가 없습니다."}));
  EXPECT_TRUE(shownMessage("확인할 육성 결과가 없습니다."));
  EXPECT_NEAR(partner(103).oldzhuanjingProps[0], 0.3, 1e-12);
  EXPECT_TRUE(widget("btn_accept")->isVisible());
}

TEST_F(MasteryTest, ALogoutDuringTheRunStopsIt) {
  enterWithPartners();
  PartnerSelectTrain& d = openMastery();
  d.num = 1;
  tapIn("PartnerSelectTrain", "checkbox_power");
  tapIn("PartnerSelectTrain", "btn_train");
  tapIn("PartnerEnforceBatch", "checkBox_2");
  tapIn("PartnerEnforceBatch", "btn_1");
  answer("skillzhuanjingTen", Json::array({1, Json::array({Json::array({0.3, 0.5, 0.2, 0.4, 0.1})}), 0}));
  ASSERT_TRUE(d.replaying());
  logout();
  EXPECT_FALSE(d.replaying());
  run(2);
  EXPECT_EQ(count("getoldzhuanjing"), 1u);  // only the opening's: the run's fetch never came
}

}  // namespace
}  // namespace growthtest
