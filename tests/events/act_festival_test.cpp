// The festival collections: the holiday foods and the national-day
// collectibles with their detail sheet, through the registered dialogs and
// their shipped layouts; then the local server's rules for the same commands.
#include <gtest/gtest.h>

#include "../devserver/helpers.h"
#include "events_fixture.h"
#include "game/events/act_festival.h"
#include "game/events/activity_list.h"
#include "util/clock.h"

namespace {

using eventstest::EventsTest;
using util::Json;

class Festival : public EventsTest {
 protected:
  game::Chihuoitem* sheet() {
    auto* d = client->dialogManager().find("Chihuoitem");
    return d && d->isOpen() ? dynamic_cast<game::Chihuoitem*>(d) : nullptr;
  }
  bool visible(engine::Node* root, const std::string& name) { return in(root, name)->isVisible(); }
};

TEST_F(Festival, CountsAreShownTwiceInGreenOrRed) {
  auto& d = client->dialogManager().showDialog<game::Activity6>("Activity6");
  ASSERT_EQ(count("getChihuoInfo"), 1u);
  answer("getChihuoInfo", Json::array({1, Json::array({0, 2, 1, 0, 3}), "이벤트 남은 기간: 3일"}));
  EXPECT_EQ(text(d.ui.get(), "Label_209"), "이벤트 남은 기간: 3일");
  const engine::Color3 green{0, 255, 0}, red{255, 0, 0};
  const struct {
    int label;
    const char* text;
    engine::Color3 colour;
  } cases[] = {{1, "0/1", red}, {6, "0/1", red}, {2, "2/1", green}, {7, "2/1", green}, {3, "1/1", green},
               {4, "0/1", red}, {9, "0/1", red}, {5, "3/1", green}, {10, "3/1", green}};
  for (const auto& c : cases) {
    auto* l = in<ui::Text>(d, "lbl_chihuo" + std::to_string(c.label));
    EXPECT_EQ(l->getString(), c.text) << c.label;
    EXPECT_EQ(l->getTextColor(), c.colour) << c.label;
  }
  // A refusal shows its text and keeps the counts.
  d.onShow();
  answer("getChihuoInfo", Json::array({0, "이벤트 기간이 아닙니다."}));
  EXPECT_TRUE(shownMessage("이벤트 기간이 아닙니다."));
  EXPECT_EQ(d.counts[4], 3);
}

TEST_F(Festival, ACombinationGrantsOnlyOnSuccessAndAsksForTheCountsAgain) {
  auto& d = client->dialogManager().showDialog<game::Activity8>("Activity8");
  answer("getGuoqingInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  const double stones = client->user().userItems[3];
  click(in(d, "btn_change3"));
  ASSERT_EQ(count("getGuoqingComb"), 1u);
  EXPECT_EQ(params("getGuoqingComb"), Json::array({3}));
  // Another code than success is no reward list.
  answer("getGuoqingComb", Json::array({2, "수집품이 부족합니다."}));
  EXPECT_TRUE(shownMessage("수집품이 부족합니다."));
  EXPECT_EQ(client->user().userItems[3], stones);
  EXPECT_EQ(count("getGuoqingInfo"), 1u);
  click(in(d, "btn_change3"));
  answer("getGuoqingComb", Json::array({1, Json::array({{{"itemid", 3}, {"count", 300}}})}));
  EXPECT_EQ(client->user().userItems[3], stones + 300);
  EXPECT_EQ(count("getGuoqingInfo"), 2u) << "shown again";
}

TEST_F(Festival, TheSheetNamesTheKindOfItsButton) {
  auto& six = client->dialogManager().showDialog<game::Activity6>("Activity6");
  answer("getChihuoInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  const struct {
    int button, kind;
    const char* text;
  } cases[] = {{7, 2, "전을 제출하면，\n금화*50000의 보상 획득"},
               {8, 3, "조기을 제출하면，\n명성*200의 보상 획득"},
               {1, 1, "송편을 제출하면，\n금화*50000의 보상 획득"},
               {10, 5, "갈비찜을 제출하면，\n명성*200의 보상 획득"}};
  for (const auto& c : cases) {
    click(in(six, "btn_chihuo" + std::to_string(c.button)));
    game::Chihuoitem* s = sheet();
    ASSERT_NE(s, nullptr) << c.button;
    EXPECT_EQ(s->type, c.kind);
    EXPECT_EQ(text(s->ui.get(), "lbl_title"), "상세 정보");
    EXPECT_NE(textUnder(*in(*s, "pnl_info")).find(c.text), std::string::npos) << c.button;
    EXPECT_TRUE(visible(s->ui.get(), "btn_one"));
    EXPECT_FALSE(visible(s->ui.get(), "btn_one_1"));
    click(in(*s, "btn_close1"));
    EXPECT_EQ(sheet(), nullptr);
  }
  client->dialogManager().closeAllDialog();
  frame();
  // From the national-day event, then from the holiday one: each sheet has its own names.
  auto& eight = client->dialogManager().showDialog<game::Activity8>("Activity8");
  click(in(eight, "btn_chihuo5"));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(text(sheet()->ui.get(), "lbl_title"), "건국기념일 상세정보");
  EXPECT_NE(textUnder(*in(*sheet(), "pnl_info")).find("재밌으시죠~~수집하셔서，보석 주머니*5의 보상을 획득합니다."),
            std::string::npos);
  EXPECT_TRUE(visible(sheet()->ui.get(), "btn_one_1"));
  EXPECT_FALSE(visible(sheet()->ui.get(), "btn_one"));
  client->dialogManager().closeAllDialog();
  frame();
  auto& again = client->dialogManager().showDialog<game::Activity6>("Activity6");
  click(in(again, "btn_chihuo1"));
  EXPECT_NE(textUnder(*in(*sheet(), "pnl_info")).find("송편"), std::string::npos);
}

TEST_F(Festival, TheHolidaySheetClosesAtOnceTheNationalOneWaitsForTheReply) {
  auto& six = client->dialogManager().showDialog<game::Activity6>("Activity6");
  answer("getChihuoInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  click(in(six, "btn_chihuo2"));
  click(in(*sheet(), "btn_one"));
  ASSERT_EQ(count("getChihuoReward"), 1u);
  EXPECT_EQ(params("getChihuoReward"), Json::array({2}));
  EXPECT_EQ(sheet(), nullptr) << "closed before the reply";
  EXPECT_EQ(count("getChihuoInfo"), 2u) << "the counts are asked for behind the hand-in";
  const double coins = client->user().ucoin;
  answer("getChihuoReward", Json::array({1, Json::array({{{"itemid", 1}, {"count", 50000}}})}));
  EXPECT_EQ(client->user().ucoin, coins + 50000);
  client->dialogManager().closeAllDialog();
  frame();

  auto& eight = client->dialogManager().showDialog<game::Activity8>("Activity8");
  answer("getGuoqingInfo", Json::array({1, Json::array({0, 0, 1, 0, 0}), ""}));
  click(in(eight, "btn_chihuo3"));
  click(in(*sheet(), "btn_one_1"));
  ASSERT_EQ(count("getGuoqingReward"), 1u);
  EXPECT_EQ(params("getGuoqingReward"), Json::array({3}));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(count("getGuoqingInfo"), 1u);
  answer("getGuoqingReward", Json::array({1, Json::array({{{"itemid", 12}, {"count", 5}}})}));
  EXPECT_NE(sheet(), nullptr) << "the sheet stays";
  EXPECT_EQ(count("getGuoqingInfo"), 2u);
  click(in(*sheet(), "btn_one_1"));
  answer("getGuoqingReward", Json::array({0, "수집품이 부족합니다."}));
  EXPECT_TRUE(shownMessage("수집품이 부족합니다."));
  EXPECT_EQ(sheet(), nullptr) << "a refusal closes the sheet";
}

TEST_F(Festival, TheEventListOpensBothBySaid) {
  for (long long said : {10006LL, 10008LL}) {
    auto& list = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act"));
    Json e = {{"said", said},   {"gid", said % 10000}, {"imgs", "06"},       {"vers", 30412},
              {"iosvers", 30412}, {"note", "수집"},      {"timenote", "기간"}, {"startts", 0},
              {"endts", 4000000000LL}, {"actvalue", 0}};
    answer("getGiftActivity", Json::array({1, Json::array({e})}));
    click(in(list, "activity_" + std::to_string(said)));
    answer("checkActOpen2", Json::array({1}));
    EXPECT_TRUE(dialogOpen("Activity" + std::to_string(said % 10000))) << said;
    client->dialogManager().closeAllDialog();
    frame();
  }
}

// ---------------------------------------------------------------- the local server's rules

class FestivalCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "festival", "수집가");
  }
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  long long total(const Json& counts) {
    long long n = 0;
    for (const Json& c : counts) n += c.get<long long>();
    return n;
  }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(FestivalCommands, CollectiblesComeHourlyAndAreCashedIn) {
  for (const char* prefix : {"Chihuo", "Guoqing"}) {
    const std::string info = std::string("get") + prefix + "Info", comb = std::string("get") + prefix + "Comb",
                      reward = std::string("get") + prefix + "Reward";
    Json first = result(info);
    ASSERT_EQ(first[0], 1);
    EXPECT_EQ(total(first[1]), 0) << prefix;
    EXPECT_EQ(result(reward, Json::array({1})), Json::array({0, "수집품이 부족합니다."}));
    EXPECT_EQ(result(comb, Json::array({1})), Json::array({0, "수집품이 부족합니다."}));
    for (long long bad : {0, 4}) EXPECT_EQ(result(comb, Json::array({bad}))[0], 0);
    for (long long bad : {0, 6}) EXPECT_EQ(result(reward, Json::array({bad}))[0], 0);
  }
  clock.advanceBy(100 * 3600 + 1800);
  Json counts = result("getChihuoInfo")[1];
  EXPECT_EQ(total(counts), 100) << "a started hour does not count";
  EXPECT_EQ(total(result("getGuoqingInfo")[1]), 100) << "each event counts its own";
  EXPECT_EQ(total(result("getChihuoInfo")[1]), 100) << "the same hours are not counted twice";
  for (size_t i = 0; i < 5; ++i) ASSERT_GT(counts[i].get<long long>(), 0) << "100 draws of five kinds";

  // The hand-in of kind 3 and the third combination, each taking what it says.
  Json r = result("getChihuoReward", Json::array({3}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 8}, {"count", 200}}})}));
  r = result("getGuoqingReward", Json::array({5}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 12}, {"count", 5}}})}));
  r = result("getChihuoComb", Json::array({3}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 3}, {"count", 300}}})}));
  Json after = result("getChihuoInfo")[1];
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(after[i].get<long long>(), counts[i].get<long long>() - (i == 2 ? 2 : 1)) << i;
  const double coins = util::toNumber((*server->state().player(s.uid))["ucoin"]);
  EXPECT_EQ(result("getChihuoReward", Json::array({1}))[0], 1);
  EXPECT_EQ(util::toNumber((*server->state().player(s.uid))["ucoin"]), coins + 50000);
}

}  // namespace
