// The guild boss: the home screen's boss area in its three states, the
// damage tip, opening, joining, cheering and the damage ranking.
#include "tests/social/club_fixture.h"
#include "game/kit/rich_helpers.h"

namespace clubtest::club_boss_test {
namespace {

// Checks the guild boss area on the guild home screen by loading the home with made-up guild and
// member records, then clicking its buttons and answering the requests that follow. The boss's hit
// points and the member's joined mark decide which panel is visible: open, join or view.
// Successive loads matter, because the damage tip comes from the drop in hit points between two of
// them. The ranking test works on a dialog of its own, opened from the view button.
class ClubBossTest : public ClubTest {
 protected:
  // The guild record with a boss in it: hp is the full amount and left what remains. An hp of 0
  // stands for a boss not yet opened and also zeroes the time left; otherwise 900 is given.
  static Json fight(long long bosslv, long long hp, long long left, long long freeboss = 2) {
    Json g = guild();
    g["bosslv"] = bosslv;
    g["bosshp"] = hp;
    g["bosstemphp"] = left;
    g["bossleft"] = hp ? 900 : 0;
    g["freeboss"] = freeboss;
    return g;
  }
  // A bossts of 0 means the member has not joined the fight; buff is the number of cheers so far.
  static Json fighter(long long bossts, long long buff) {
    Json m = member(1);
    m["bossts"] = bossts;
    m["buff"] = buff;
    return m;
  }
  bool shownPanel(const char* p) { return in(home(), p)->isVisible(); }
  // Searches under the HP bar only, and gives null while no tip is shown.
  engine::Node* damageTip() { return ui::find(in(home(), "bar_bosshp"), "lbl_damage"); }
};

TEST(ClubBossExp, ByLevel) {
  // Levels 15 and 16 lie on either side of a step, from 400 to 500, so a boundary moved by one
  // level fails here.
  struct Case {
    long long lv, exp;
  } cases[] = {{1, 400}, {15, 400}, {16, 500}, {25, 600}, {30, 700}, {50, 1400}};
  for (const Case& c : cases) EXPECT_EQ(game::clubBossExp(c.lv), c.exp) << c.lv;
}

TEST_F(ClubBossTest, TheAreaFollowsTheFightAndShowsTheDamageOnlyOnceJoined) {
  openHome(fighter(0, 0), fight(16, 10000, 10000));
  EXPECT_EQ(text(home(), "lbl_boss"), "Lv.16 괴수");
  EXPECT_EQ(text(home(), "lbl_bossexp"), "괴수 경험치(공헌): 500");
  EXPECT_FLOAT_EQ(in<ui::LoadingBar>(home(), "bar_bosshp")->getPercent(), 100);
  EXPECT_TRUE(shownPanel("pnl_joinboss"));
  EXPECT_FALSE(shownPanel("pnl_view"));
  EXPECT_TRUE(shownPanel("text_time"));
  EXPECT_EQ(game::clubMember(*client).time, 900);

  // Before joining a lower HP shows no tip.
  openHome(fighter(0, 0), fight(16, 10000, 9200));
  EXPECT_EQ(damageTip(), nullptr);
  // Joined: 800 less shows "-800" over the bar, and the cheer text.
  openHome(fighter(1, 3), fight(16, 10000, 9200));
  // The load before this one left 9200 as the last known HP, so 9200 - 8400 gives the 800 of the
  // tip, and 8400 of 10000 gives the 84 percent of the bar.
  openHome(fighter(1, 3), fight(16, 10000, 8400));
  EXPECT_TRUE(shownPanel("pnl_view"));
  ASSERT_NE(damageTip(), nullptr);
  EXPECT_EQ(dynamic_cast<ui::TextBMFont*>(damageTip())->getString(), "-800");
  EXPECT_FLOAT_EQ(in<ui::LoadingBar>(home(), "bar_bosshp")->getPercent(), 84);
  engine::Node* cheer = in(home(), "pnl_addatk");
  ASSERT_FALSE(cheer->getChildren().empty());
  // Three cheers at 20% each make the 60% total.
  EXPECT_EQ(game::richTextPlain(*cheer->getChildren().front()), "응원 공격력 +20%: 소비20젬\n전체 보너스:공격+60%\n");
  run(2.5);
  EXPECT_EQ(damageTip(), nullptr) << "the tip rises, fades and goes";
}

TEST_F(ClubBossTest, OpeningAsksWithTheFreeOpeningsLeft) {
  // Zero HP brings up the opening panel, and no free openings left makes the question name the
  // cost of 3000 activity points.
  openHome(fighter(0, 0), fight(3, 0, 0, 0));
  EXPECT_TRUE(shownPanel("pnl_openboss"));
  click(in(home(), "btn_openboss"));
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root)
                .find("괴수토벌전 길드 활약도 3000 필요, 오픈하시겠습니까? (잔여 무료 횟수 0회)"),
            std::string::npos);
  yes();
  EXPECT_EQ(params("openBoss"), Json::array({7}));
  // A result code of 0 carries the refusal text; the area must stay on its opening panel.
  answer("openBoss", Json::array({0, "길드 활약도가 부족합니다."}));
  EXPECT_TRUE(shownMessage("길드 활약도가 부족합니다."));
  EXPECT_TRUE(shownPanel("pnl_openboss"));

  openHome(fighter(0, 0), fight(3, 0, 0, 2));
  click(in(home(), "btn_openboss"));
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("괴수토벌전 무료, 오픈하시겠습니까? (잔여 무료 횟수 2회)"),
            std::string::npos);
  // Drops the earlier requests from the count, so the single getUinfo below is the one that
  // follows the opening.
  forgetRequests();
  yes();
  answer("openBoss", Json::array({1, fight(3, 5000, 5000, 1)}));
  EXPECT_EQ(count("getUinfo"), 1u);
  EXPECT_TRUE(shownPanel("pnl_joinboss"));
}

TEST_F(ClubBossTest, JoiningThenCheeringUpToTen) {
  openHome(fighter(0, 0), fight(3, 5000, 5000));
  click(in(home(), "btn_joinboss"));
  EXPECT_EQ(params("joinBoss"), Json::array({7}));
  answer("joinBoss", Json::array({1, fighter(1, 0)}));
  // Joining is followed by a reload of the guild, which needs its own answer before the view panel
  // is checked.
  answer("getMyClub", Json::array({1, fighter(1, 0), fight(3, 5000, 4000)}));
  EXPECT_TRUE(shownPanel("pnl_view"));

  const double gems = client->user().ug;
  click(in(home(), "btn_addatk"));
  yes();
  EXPECT_EQ(params("encourageAtk"), Json::array({7}));
  // Starting from no cheers, this reply must leave buff at 1 and take 20 gems off the local count,
  // without a reload of the player.
  answer("encourageAtk", Json::array({1, 1, 20}));
  EXPECT_EQ(client->user().ug, gems - 20);
  EXPECT_EQ(game::clubMember(*client).myclub["buff"], 1);
  EXPECT_EQ(game::richTextPlain(*in(home(), "pnl_addatk")->getChildren().front()),
            "응원 공격력 +20%: 소비20젬\n전체 보너스:공격+20%\n");

  // Ten cheers is the limit: the click gives a message at once, with neither a question nor a
  // request.
  openHome(fighter(1, 10), fight(3, 5000, 4000));
  forgetRequests();
  click(in(home(), "btn_addatk"));
  EXPECT_TRUE(shownMessage("응원 횟수 부족"));
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  EXPECT_EQ(count("encourageAtk"), 0u);
}

TEST_F(ClubBossTest, DamageRankingSortsByDamage) {
  client->user().uid = 10001;
  openHome(fighter(1, 0), fight(3, 2000, 1000));
  click(in(home(), "btn_view"));
  // The rows arrive in ascending damage, so the list has to reverse them. Shares are of the boss's
  // full 2000 HP, not of the 1000 left or the damage dealt in total: 701 / 2000 is 35.05%, shown
  // as 35%, and 500 / 2000 is 25%.
  answer("getClubMember", Json::array({1, Json::array({{{"uid", 1}, {"uname", "적음"}, {"ulv", 10}, {"tempscore", 100}},
                                                       {{"uid", 10001}, {"uname", "데모전사"}, {"ulv", 20}, {"tempscore", 500}},
                                                       {{"uid", 2}, {"uname", "많음"}, {"ulv", 30}, {"tempscore", 701}}})}));
  engine::Node* d = dialog("ClubBoss");
  ASSERT_NE(d, nullptr);
  auto* l = in<ui::ListView>(d, "list_rank");
  // Three records are padded to eight lines; the padding keeps its rank number but has no name.
  ASSERT_EQ(l->getItemCount(), 8u);
  EXPECT_EQ(text(l->getItem(0), "lbl_name"), "많음");
  EXPECT_EQ(text(l->getItem(0), "lbl_per"), "35%");  // 35.05
  EXPECT_EQ(text(l->getItem(1), "lbl_per"), "25%");
  EXPECT_EQ(text(l->getItem(2), "lbl_lv"), "Lv.10");
  EXPECT_EQ(text(l->getItem(6), "lbl_rank"), "7");
  EXPECT_EQ(text(l->getItem(6), "lbl_name"), "");
  // The player's own line is found by uid once the list is sorted, hence second place with 500.
  EXPECT_EQ(own(d, "lbl_myrank"), "나의 순위: 2");
  EXPECT_EQ(own(d, "lbl_score"), "나의 피해 : 500");
}

}  // namespace
}  // namespace clubtest
