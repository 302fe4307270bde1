// Every tab screen and every dialog the shell opens builds from its layout at
// the design size; a layout that lacks a name its screen uses fails here.
#include "game/kit/info_dialogs.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, EveryTabScreenBuildsAndShows) {
  enter();
  for (const char* t : {"mainUI", "equipUI", "bagUI", "battleUI", "pvpUI", "mapUI", "skillUI", "shopUI",
                        "partnerUI", "gvgUI", "gvgDetail", "clubUI", "clubMember", "RankingUI", "SkyTower",
                        "InfluenceUI", "CrossBattleUI", "AbyssUI", "Manor"}) {
    SCOPED_TRACE(t);
    game().switchTo(t);
    frame();
    ASSERT_NE(game().screen(t)->ui, nullptr);
    EXPECT_TRUE(game().screen(t)->ui->isVisible());
    EXPECT_EQ(game().getCurUIName(), t);
  }
  EXPECT_EQ(game().screen("nonsense"), nullptr);
}

TEST_F(ShellTest, EveryShellDialogBuildsAndCloses) {
  enter();
  for (const char* d : {"MoreDetail", "SoundInfo", "PlayerInfo", "Senior", "PvpEntry", "PvpDetail", "Mail", "Charge",
                        "Vip", "EquipRonglian", "ManorMajor", "ManorBuildUp", "ManorSmithy"}) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(client->dialogRegistry().has(d));
    auto& dlg = client->dialogManager().showDialog(d);
    EXPECT_TRUE(dlg.isOpen());
    client->dialogManager().closeDialog(dlg);
    EXPECT_FALSE(dlg.isOpen());
  }
  for (const char* d : {"Friend", "ActivityList", "Gift", "PvfResult", "Guide", "Buff"})
    EXPECT_TRUE(client->dialogRegistry().has(d)) << d;
}

}  // namespace
}  // namespace shelltest
