// The arena skill set dialog through the program's wiring: opened by its
// registered name with the shipped layouts, the default set shown as the
// battle set (whose move-ups do nothing), slot rows by level without a fifth
// slot, the move-up and its save, a refused save that keeps the set, the
// default button, and the choice dialog opened from a row after the last
// skill, which saves the arena set and redraws this dialog.
#include "tests/bag/bag_fixture.h"
#include "game/arena/arena_dialogs.h"
#include "ui/check_box.h"
#include "ui/list_view.h"

namespace bagtest::skill_pvp_test {
namespace {

class SkillPvpTest : public BagTest {
 protected:
  void enterAt(int level, Json battle, Json arena) {
    enterWith(Json::array(), Json::array(), Json::array(), level,
              {{"ep", "1|10"}, {"skill", battle}, {"pvpskill", arena}, {"element", ""}});
  }
  game::SkillPvp& open() {
    auto& d = client->dialogManager().showDialog<game::SkillPvp>("SkillPvp");
    frame();
    return d;
  }
  // The rows of the list: a skill row as "name|description|slot", an empty row as "", a level
  // row as its text.
  std::vector<std::string> rows(game::SkillPvp& d) {
    std::vector<std::string> out;
    auto* list = dynamic_cast<ui::ListView*>(ui::find(d.ui.get(), "list_skill"));
    for (const auto& item : list->getItems()) {
      if (ui::find(item.get(), "txt_name"))
        out.push_back(textOf(ui::find(item.get(), "txt_name")) + "|" +
                      textOf(ui::find(item.get(), "txt_info")) + "|" +
                      textOf(ui::find(item.get(), "lbm_order")));
      else if (auto* info = ui::find(item.get(), "txt_info"))
        out.push_back(textOf(info));
      else
        out.push_back("");
    }
    return out;
  }
  static std::string row(const char* name, int slot) {
    return std::string(name) + "|" + name + ": 적에게 강력한 기술을 사용합니다.|" + std::to_string(slot);
  }
  void refuse(const std::string& func, const char* text) {
    s.http.answerOk(requestsFor(func).back(), Json::array({1, Json::array({0, text})}).dump());
    frame();
  }
};

TEST_F(SkillPvpTest, TheDefaultSetShowsTheBattleSetAndItsMoveUpsDoNothing) {
  enterAt(30, "101,102,103", "");
  game::SkillPvp& d = open();
  EXPECT_EQ(rows(d), (std::vector<std::string>{row("강타", 1), row("방패 막기", 2), row("철벽", 3),
                                               "캐릭터 35레벨 오픈"}));
  EXPECT_FALSE(shown("btn_order_1"));
  tapShown("btn_order_3");
  run(0.2);
  EXPECT_EQ(count("setPvpSkill"), 0u);
  EXPECT_TRUE(user().userPvpSkill.empty());
  EXPECT_EQ(user().userSkill, (std::vector<int>{101, 102, 103}));
  // A first slot of 0 is the default too.
  user().userPvpSkill = {0, 104};
  d.draw();
  EXPECT_EQ(rows(d)[0], row("강타", 1));
}

TEST_F(SkillPvpTest, SlotRowsByLevelWithoutAFifthSlot) {
  enterAt(5, "101", "101");
  struct Case {
    int level, senior;
    std::vector<std::string> rows;
  } cases[] = {
      {4, 0, {"캐릭터 5레벨 오픈", "캐릭터 15레벨 오픈", "캐릭터 25레벨 오픈", "캐릭터 35레벨 오픈"}},
      {5, 0, {row("강타", 1), "캐릭터 15레벨 오픈", "캐릭터 25레벨 오픈", "캐릭터 35레벨 오픈"}},
      {24, 0, {row("강타", 1), "", "캐릭터 25레벨 오픈", "캐릭터 35레벨 오픈"}},
      {40, 0, {row("강타", 1), "", "", ""}},
      {40, 5, {row("강타", 1), "", "", ""}},  // an advanced class adds no slot here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    user().ulv = c.level;
    user().senior = c.senior;
    EXPECT_EQ(rows(open()), c.rows);
  }
  // An id the skill table lacks.
  user().userPvpSkill = {999};
  EXPECT_EQ(rows(open())[0], "장착 가능한 스킬이 없습니다.|없음|1");
}

TEST_F(SkillPvpTest, MovingUpSavesTheArenaSetAndARefusalKeepsTheOldOne) {
  enterAt(30, "101", "101,102,103");
  game::SkillPvp& d = open();
  tapShown("btn_order_3");
  EXPECT_EQ(count("setPvpSkill"), 0u);  // a tenth of a second later
  run(0.12);
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{101, 103, 102}));
  EXPECT_EQ(rows(d)[1], row("철벽", 2));
  EXPECT_EQ(params("setPvpSkill"), Json::array({"101,103,102"}));
  EXPECT_EQ(count("setSkill"), 0u);
  // The set is the server's, and the list is not drawn again for it.
  answer("setPvpSkill", Json::array({1, "101,103,0"}));
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{101, 103}));
  EXPECT_EQ(rows(d)[2], row("방패 막기", 3));
  // A refused save keeps the set the server had, redraws it and shows the text.
  tapShown("btn_order_2");
  run(0.12);
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{103, 101}));
  refuse("setPvpSkill", "저장할 수 없습니다.");
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{101, 103}));
  EXPECT_EQ(rows(d)[0], row("강타", 1));
  EXPECT_TRUE(shownMessage("저장할 수 없습니다."));
  // A move-up still waiting when the dialog closes does nothing.
  tapShown("btn_order_2");
  client->dialogManager().closeDialog(d);
  run(0.2);
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{101, 103}));
}

TEST_F(SkillPvpTest, TheDefaultButtonEmptiesTheArenaSet) {
  enterAt(30, "101,102", "103");
  game::SkillPvp& d = open();
  EXPECT_EQ(rows(d)[0], row("철벽", 1));
  // Refused: the set stays, the text is shown.
  tapShown("btn_default");
  EXPECT_EQ(params("setPvpSkill"), Json::array({"0"}));
  refuse("setPvpSkill", "잠시 후 다시 시도하세요.");
  EXPECT_TRUE(shownMessage("잠시 후 다시 시도하세요."));
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{103}));
  EXPECT_EQ(rows(d)[0], row("철벽", 1));
  tapShown("btn_default");
  answer("setPvpSkill", Json::array({1, ""}));
  EXPECT_TRUE(shownMessage("설정 성공!"));
  EXPECT_TRUE(user().userPvpSkill.empty());
  EXPECT_EQ(rows(d),
            (std::vector<std::string>{row("강타", 1), row("방패 막기", 2), "", "캐릭터 35레벨 오픈"}));
  tapShown("btn_close");
  EXPECT_FALSE(d.isOpen());
}

TEST_F(SkillPvpTest, TheChoiceFromARowAfterTheLastSkillSavesTheArenaSet) {
  enterAt(30, "101", "102");
  user().allSkill = Json::array({101, 102, 103, 104});  // as the skill tab loaded them
  game::SkillPvp& d = open();
  // The filled first row does not open the choice; the second, after the last skill, does.
  auto* list = dynamic_cast<ui::ListView*>(ui::find(d.ui.get(), "list_skill"));
  tap(list->getItem(0));
  EXPECT_FALSE(dialogOpen("SkillSelect"));
  tap(list->getItem(1));
  ASSERT_TRUE(dialogOpen("SkillSelect"));
  game::DialogModule* select = client->dialogManager().find("SkillSelect");
  EXPECT_EQ(select->ui->getParent(), d.ui.get());  // inside this dialog
  EXPECT_EQ(textOf(ui::find(select->ui.get(), "lbl_title")), "교환아레나 스킬");
  auto box = [&](int i) { return dynamic_cast<ui::CheckBox*>(shown("cb_select_" + std::to_string(i))); };
  EXPECT_TRUE(box(2)->isSelected());
  tap(box(1));
  tap(box(3));
  tapShown("btn_save");
  EXPECT_FALSE(dialogOpen("SkillSelect"));
  EXPECT_EQ(params("setPvpSkill"), Json::array({"101,102,103"}));
  EXPECT_EQ(count("setSkill"), 0u);
  EXPECT_EQ(rows(d), (std::vector<std::string>{row("강타", 1), row("방패 막기", 2), row("철벽", 3),
                                               "캐릭터 35레벨 오픈"}));
  // A refused choice puts the set back and this dialog shows it.
  refuse("setPvpSkill", "저장할 수 없습니다.");
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{102}));
  EXPECT_EQ(rows(d)[0], row("방패 막기", 1));
  // btn_change opens the choice as well.
  tapShown("btn_change");
  EXPECT_TRUE(dialogOpen("SkillSelect"));
}

}  // namespace
}  // namespace bagtest
