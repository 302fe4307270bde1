// The feature tabs' requests: what each keeps of its reply, and what a
// refusal or a reply of the wrong shape leaves behind.
#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/hero/hero_screens.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::features_test {
namespace {

// Each test starts with the game already entered, so requests the entry sends by itself, such as
// getPartner and pve, are waiting to be answered before the test body does anything.
class FeaturesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enter();
  }
};

TEST_F(FeaturesTest, PartnerListShowsTheFightingPartnerElseTheFirst) {
  // One id is a number and the other is text on purpose. The first case sets the fighting partner
  // to the number 7 and expects the record whose id came as "7", so ids must be converted before
  // they are compared.
  util::Json two =
      util::Json::array({{{"partnerid", 3}, {"name", "궁수"}}, {{"partnerid", "7"}, {"name", "기사"}}});
  struct Case {
    const char* what;
    long long fighting;
    util::Json reply;
    size_t listed;
    long long shown;  // 0: none
  } cases[] = {
      {"the fighting partner", 7, util::Json::array({1, two}), 2, 7},
      {"nobody fights: the first", 0, util::Json::array({1, two}), 2, 3},
      {"the fighting one is not listed: the first", 9, util::Json::array({1, two}), 2, 3},
      {"no partners", 7, util::Json::array({1, util::Json::array()}), 0, 0},
      {"refused", 7, util::Json::array({0, "오류"}), 0, 0},
      {"the list is not a list", 7, util::Json::array({1, "x"}), 0, 0},
  };
  auto& partners = game::partnerUI(*client);
  // The cases run in order on one screen, so what a case leaves behind is there for the next. "No
  // partners" follows a case that listed two, and so also proves that an empty list clears the
  // earlier partners and the shown one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->user().partnerid = c.fighting;
    partners.getPartnerList();
    frame();
    answer("getPartner", c.reply);
    EXPECT_EQ(partners.partnerlist.size(), c.listed);
    if (c.shown) {
      ASSERT_NE(partners.shownPartner(), nullptr);
      EXPECT_EQ(partners.shownPartner()->partnerid, c.shown);
    } else {
      EXPECT_EQ(partners.shownPartner(), nullptr);
    }
  }
}

// The first battle of an entry can be answered before the partner list: the
// journal takes the partner's name when it writes each line, so the partner's
// lines read "님이" once the list has come, in that same battle.
TEST_F(FeaturesTest, JournalLinesNameThePartnerKnownWhenTheyAreWritten) {
  auto fighter = [](const char* name, int lv) {
    return util::Json{{"name", name}, {"lv", lv},     {"hp", 900}, {"mp", 30},        {"job", 1},
                      {"sex", 1},     {"senior", 0},  {"picindex", "3"}, {"isboss", 0}};
  };
  util::Json turns = util::Json::array();
  for (int i = 0; i < 4; ++i) turns.push_back({{{"log", {"1,11,1,20,1,9"}}}});
  // The first list holds the two sides: the player with the partner beside him, then the wolf
  // alone. The partner's name here is the same as in the getPartner reply below, so only the
  // wording after the name can differ.
  util::Json log = {1, {{fighter("데모전사", 10), fighter("아르카이", 10)}, {fighter("늑대", 5)}}, turns, 10, 20,
                    util::Json::array(), 0, 0, util::Json::array(), 0};
  ASSERT_EQ(count("getPartner"), 1u);
  // The order of these two replies is the point of the test: the battle is known while the partner
  // list is still outstanding.
  answer("pve", util::Json::array({1, {{"type", "pve"}, {"log", log}, {"battletime", 9}, {"nowmid", 1}}}));
  answer("getPartner", util::Json::array({1, util::Json::array({{{"pid", 5}, {"name", "아르카이"}}})}));
  run(3);
  std::vector<std::string> lines = app::richLines(*ui::find(game::battleUI(*client).ui.get(), "battle_log"));
  size_t partnerLines = 0;
  for (const auto& l : lines) {
    // This is the wording for a fighter not recognised as the partner. A single such line would
    // mean the name was settled when the battle arrived, not when the line was written.
    EXPECT_EQ(l.find("아르카이이(가)"), std::string::npos) << l;
    // The comparison gives true or false, which adds 1 or 0 to the count.
    partnerLines += l.find("아르카이님이 늑대 에게") != std::string::npos;
  }
  EXPECT_GE(partnerLines, 2u);
}

TEST_F(FeaturesTest, ArenaListIsKeptAndARefusalShowsTheServersText) {
  auto& pvp = game::pvpUI(*client);
  pvp.getPvp();
  frame();
  util::Json opponents = util::Json::array({{{"uid", 5}, {"uname", "상대"}, {"index", 1}}});
  answer("getpvp", util::Json::array({1, opponents, {{"index", 12}, {"pkleft", 30}}}));
  ASSERT_TRUE(pvp.pvpInfo.has_value());
  EXPECT_EQ(pvp.pvpInfo->opponents, opponents);
  EXPECT_EQ(util::toInt(util::field(pvp.pvpInfo->my, "index")), 12);

  // Old messages are cleared first, so the text found below can only come from this refusal.
  client->messageManager().purgeMessages();
  pvp.getPvp();
  frame();
  answer("getpvp", util::Json::array({0, "도전 시간 대기"}));
  EXPECT_TRUE(shownMessage("도전 시간 대기"));
  EXPECT_EQ(pvp.pvpInfo->opponents, opponents);  // nothing changes
}

TEST_F(FeaturesTest, TeamBattleStateIsReadByItsCode) {
  // The code in front decides what the later places mean. In [2, 60, 801] the second is the
  // seconds and the third the prize, while with code 1 or 4 they are the members and the team, and
  // the seconds come fourth.
  util::Json members = util::Json::array({{{"uid", 1}}, {{"uid", 2}}});
  struct Case {
    const char* what;
    util::Json reply;
    int ret;
    size_t members;
    double seconds;
    const char* text;
    int prize;
  } cases[] = {
      {"leads a team", util::Json::array({1, members, {{"gid", 4}}, 300}), 1, 2, 300, "", 0},
      {"a member", util::Json::array({4, members, {{"gid", 4}}, "120"}), 4, 2, 120, "", 0},
      {"has applied", util::Json::array({2, 60, 801}), 2, 0, 60, "", 801},
      {"takes no part", util::Json::array({3, 90}), 3, 0, 90, "", 0},
      {"the battles are being fought", util::Json::array({0, "팀 대전 진행 중", 801}), 0, 0, 0, "팀 대전 진행 중", 801},
  };
  auto& gvg = dynamic_cast<game::GvgUI&>(*game().screen("gvgUI"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens the tab anew, having left it for mainUI at the end of the one before. The
    // state must be rebuilt from each reply: "has applied" expects no members although the case
    // before it had two, and "takes no part" expects prize 0 after 801.
    game().switchTo("gvgUI");
    frame();
    answer("getMygvg", c.reply);
    ASSERT_TRUE(gvg.myGvg.has_value());
    EXPECT_EQ(gvg.myGvg->ret, c.ret);
    EXPECT_EQ(gvg.myGvg->members.size(), c.members);
    EXPECT_EQ(gvg.myGvg->seconds, c.seconds);
    EXPECT_EQ(gvg.myGvg->text, c.text);
    EXPECT_EQ(gvg.myGvg->prize, c.prize);
    game().switchTo("mainUI");
  }
  // A reply that is not a result list keeps the last state.
  game().switchTo("gvgUI");
  frame();
  answer("getMygvg", "점검");
  EXPECT_EQ(gvg.myGvg->ret, 0);
  // The text shows that the whole state of the last case was kept, which the code 0 alone would
  // not tell from an emptied one.
  EXPECT_EQ(gvg.myGvg->text, "팀 대전 진행 중");
}

TEST_F(FeaturesTest, RankingsAreTakenOnlyFromASuccess) {
  auto& ranking = dynamic_cast<game::RankingUI&>(*game().screen("RankingUI"));
  game().switchTo("RankingUI");
  frame();
  // The second category is empty and must still be kept, since the lists are compared whole.
  util::Json lists = util::Json::array({util::Json::array({{{"uid", 1}, {"uname", "일등"}}}), util::Json::array()});
  answer("TopTop", util::Json::array({1, lists}));
  ASSERT_TRUE(ranking.rankings.has_value());
  EXPECT_EQ(ranking.rankings->categories, lists);
  game().switchTo("mainUI");
  game().switchTo("RankingUI");
  frame();
  // The text stands where a success carries the lists, so the leading 0 has to be checked before
  // that place is read.
  answer("TopTop", util::Json::array({0, "오류"}));
  EXPECT_EQ(ranking.rankings->categories, lists);
}

}  // namespace
}  // namespace shelltest
