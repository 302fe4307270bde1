// The gates of the main screen's and the bottom bar's buttons.
#include "game/arena/arena_screens.h"
#include "game/hero/hero_screens.h"
#include "game/social/social_screens.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/main_ui.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::gates_test {
namespace {

// One row of the gate table. The test reads a non-empty message as a closed gate, and an empty one
// as an open gate whose target is named in tabOrDialog.
struct Gate {
  const char* what;
  int level;
  double zhanli;
  std::function<void(game::GameUI&)> tap;
  const char* message;          // shown when closed; empty: open
  std::string tabOrDialog;      // what opens when open
};

TEST_F(ShellTest, FeatureGates) {
  // The closure keeps a copy of the pointer, not of the text, so button names must outlive the
  // table; string literals do.
  auto main = [](const char* b) { return [b](game::GameUI& g) { g.mainScreen().tap(b); }; };
  // Limits are tested on both sides of the boundary where a row pair exists: power 999 is refused
  // and 1000 opens, level 39 is refused and 40 opens.
  Gate gates[] = {
      {"arena closed at 999 power", 50, 999, main("btn_pk"), "전투력 +1000 아레나 오픈", ""},
      {"arena open at 1000", 50, 1000, main("btn_pk"), "", "PvpEntry"},
      {"skills closed at 4", 4, 0, [](game::GameUI& g) { g.mainBtn->tapSkill(); }, "캐릭터 5레벨 스킬 기능 오픈", ""},
      {"skills open at 5", 5, 0, [](game::GameUI& g) { g.mainBtn->tapSkill(); }, "", "skillUI"},
      {"partners closed at 14", 14, 0, [](game::GameUI& g) { g.mainBtn->tapHire(); }, "캐릭터 15레벨 오픈", ""},
      {"partners open at 15", 15, 0, [](game::GameUI& g) { g.mainBtn->tapHire(); }, "", "partnerUI"},
      {"manor closed at 39", 39, 0, main("btn_manor"), "40레벨 개방", ""},
      {"manor open at 40", 40, 0, main("btn_manor"), "", "Manor"},
      {"abyss closed at 49", 49, 0, main("btn_grp"), "50레벨 개방", ""},
      {"guild closed at 11", 11, 0, main("btn_union"), "캐릭터 12레벨 길드 기능 오픈", ""},
      {"bag", 1, 0, [](game::GameUI& g) { g.mainBtn->tapBag(); }, "", "bagUI"},
      {"battle", 1, 0, main("btn_battle"), "", "battleUI"},
      {"rankings", 1, 0, main("btn_rank"), "", "RankingUI"},
      {"more menu", 1, 0, main("btn_more"), "", "MoreDetail"},
      {"mail", 1, 0, main("btn_mail"), "", "Mail"},
      {"furnace", 1, 0, main("btn_ronglian"), "", "EquipRonglian"},
      {"charge", 1, 0, main("btn_pay"), "", "Charge"},
      {"portrait", 1, 0, main("img_header"), "", "PlayerInfo"},
      {"vip", 1, 0, main("bmf_vip"), "", "Vip"},
  };
  for (const auto& g : gates) {
    SCOPED_TRACE(g.what);
    boot();
    enter(g.level);
    // Power is written straight onto the user after entering, since enter() takes only the level,
    // and before the tap that reads it.
    client->user().zhanli = g.zhanli;
    // Emptied before the tap, so a message left from entering the game cannot pass for the gate's
    // refusal.
    client->messageManager().purgeMessages();
    std::string before = game().getCurUIName();
    g.tap(game());
    frame();
    // Looks at the first character, so message must never be null; "" selects the open branches.
    // There the name is tried as a tab first and otherwise expected as an open dialog.
    if (*g.message) {
      EXPECT_TRUE(shownMessage(g.message));
      EXPECT_EQ(game().getCurUIName(), before);
    } else if (game().screen(g.tabOrDialog)) {
      EXPECT_EQ(game().getCurUIName(), g.tabOrDialog);
    } else {
      EXPECT_TRUE(dialogOpen(g.tabOrDialog));
    }
  }
}

TEST_F(ShellTest, SkyTowerAsksTheServerFirstThenTestsTheLevel) {
  enter(39);
  game().mainScreen().tap("btn_sky");
  frame();
  // The request goes out even at level 39, so the level is tested only once the reply is in.
  EXPECT_EQ(count("getSysPvtOpen"), 1u);
  answer("getSysPvtOpen", util::Json::array({1, 2, "warm"}));
  EXPECT_TRUE(shownMessage("캐릭터 40레벨 하늘성 오픈"));
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  // Only the level changes between the two taps; the same reply that ended in a refusal at 39 now
  // opens the tab, and its second element, 2, becomes the tower's type.
  client->user().ulv = 40;
  game().mainScreen().tap("btn_sky");
  frame();
  answer("getSysPvtOpen", util::Json::array({1, 2, "warm"}));
  EXPECT_EQ(game().getCurUIName(), "SkyTower");
  EXPECT_EQ(game::skyTower(*client).type, 2);
  game().mainScreen().tap("btn_sky");
  frame();
  // The level is sufficient by now, so the text expected next can come only from the reply with
  // code 0.
  client->messageManager().purgeMessages();
  answer("getSysPvtOpen", util::Json::array({0, "아직 열리지 않았습니다"}));
  EXPECT_TRUE(shownMessage("아직 열리지 않았습니다"));
}

TEST_F(ShellTest, GuildButtonFollowsTheMembershipCode) {
  enter(12);
  game().mainScreen().tap("btn_union");
  frame();
  EXPECT_EQ(params("getMyClub"), util::Json::array({500}));
  // Code 2 carries a list of guilds and leads to the guild list; code 1, further down, carries the
  // player's own guild as its third element and leads to the member screen.
  answer("getMyClub", util::Json::array({2, util::Json::array({{{"cid", 3}}})}));
  EXPECT_EQ(game().getCurUIName(), "clubUI");
  EXPECT_EQ(game::clubUI(*client).clubs.size(), 1u);
  game().mainScreen().tap("btn_union");
  frame();
  answer("getMyClub", util::Json::array({1, {{"signleft", 0}}, {{"cid", 9}, {"cname", "용사"}}}));
  EXPECT_EQ(game().getCurUIName(), "clubMember");
  EXPECT_EQ(util::toInt(util::field(game::clubMember(*client).sysclub, "cid")), 9);
}

TEST_F(ShellTest, ManorAndFurnaceSwapAtLevelForty) {
  enter(39);
  auto* ui = game().mainScreen().ui.get();
  EXPECT_TRUE(ui::find(ui, "btn_ronglian")->isVisible());
  EXPECT_FALSE(ui::find(ui, "btn_manor")->isVisible());
  // The swap must follow from new player info alone, on the same widget tree and without entering
  // again.
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 40}, {"bag", 100}});
  EXPECT_FALSE(ui::find(ui, "btn_ronglian")->isVisible());
  EXPECT_TRUE(ui::find(ui, "btn_manor")->isVisible());
}

}  // namespace
}  // namespace shelltest
