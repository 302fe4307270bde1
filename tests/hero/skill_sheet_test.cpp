// The skill tab and its choice dialog (slot rows by level and class, the
// move-up, the saves of the four sets, the tick limit, a refused save that
// keeps the set), and the stat sheet against the equipment tab's totals for
// several heroes built from the sample tables.
#include <fmt/format.h>

#include "tests/bag/bag_fixture.h"
#include "game/hero/player_info.h"
#include "game/hero/skill_ui.h"
#include "ui/check_box.h"
#include "ui/list_view.h"

namespace bagtest::skill_sheet_test {
namespace {

class SkillSetTest : public BagTest {
 protected:
  void enterAt(int level, Json skills = "101,102,103", int senior = 0) {
    enterWith(Json::array(), Json::array(), Json::array(), level,
              {{"ep", "1|10"}, {"skill", skills}, {"pvpskill", skills}, {"element", ""}});
    user().senior = senior;
    game().switchTo("skillUI");
    frame();
  }
  game::SkillUI& tab() { return game::skillUI(*client); }
  // The texts of the rows of the set on screen.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    auto* list = ui::find(tab().ui.get(), "skill_list");
    for (const auto& item : dynamic_cast<ui::ListView*>(list)->getItems()) {
      std::string t;
      for (const char* n : {"txt_name", "txt_info"})
        if (auto* w = ui::find(item.get(), n)) t += (t.empty() ? "" : "|") + textOf(w);
      for (const auto& c : item->getChildren())
        if (c->getName().rfind("txt_empty_", 0) == 0) t = textOf(c.get());
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(SkillSetTest, SlotRowsFollowTheLevelAndTheClass) {
  enterAt(5);
  struct Case {
    int level, senior;
    size_t slots;
    std::vector<std::string> locked;  // the rows after the slots
  } cases[] = {{5, 0, 1, {"캐릭터 15레벨 오픈", "캐릭터 25레벨 오픈", "캐릭터 35레벨 오픈"}},
               {25, 0, 3, {"캐릭터 35레벨 오픈"}},
               {35, 0, 4, {}},
               {85, 4, 5, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    user().ulv = c.level;
    user().senior = c.senior;
    game().switchTo("skillUI");
    frame();
    std::vector<std::string> r = rows();
    ASSERT_EQ(r.size(), c.slots + c.locked.size());
    EXPECT_EQ(r[0], "강타|강타: 적에게 강력한 기술을 사용합니다.");
    for (size_t i = 0; i < c.locked.size(); ++i) EXPECT_EQ(r[c.slots + i], c.locked[i]);
    EXPECT_EQ(shownText("lbl_tips"),
              fmt::format("캐릭터 레벨Lv. {}, {} 가지 스킬 장착 가능", c.level, c.slots));
  }
  // Slots past the set's skills are empty rows that open the choice.
  tapShown("txt_empty_4");
  EXPECT_TRUE(dialogOpen("SkillSelect"));
}

TEST_F(SkillSetTest, MovingUpSavesTheSetAndARefusalKeepsTheOldOne) {
  enterAt(30);
  EXPECT_FALSE(shown("btn_order_1"));  // the first slot has no move-up
  tapShown("btn_order_3");
  EXPECT_EQ(count("setSkill"), 0u);  // a tenth of a second later
  run(0.12);
  EXPECT_EQ(user().userSkill, (std::vector<int>{101, 103, 102}));
  EXPECT_EQ(params("setSkill"), Json::array({"101,103,102"}));
  // The server stored fewer: the set is exactly the reply's, and the battle set's power is taken.
  answer("setSkill", Json::array({1, "101,103", 777}));
  EXPECT_EQ(user().userSkill, (std::vector<int>{101, 103}));
  EXPECT_EQ(user().zhanli, 777);
  // A refused save keeps the set the server had and shows its text.
  tapShown("btn_order_2");
  run(0.12);
  EXPECT_EQ(user().userSkill, (std::vector<int>{103, 101}));
  s.http.answerOk(requestsFor("setSkill").back(),
                  Json::array({1, Json::array({0, "저장할 수 없습니다."})}).dump());
  frame();
  EXPECT_EQ(user().userSkill, (std::vector<int>{101, 103}));
  EXPECT_TRUE(shownMessage("저장할 수 없습니다."));
  EXPECT_EQ(rows()[0], "강타|강타: 적에게 강력한 기술을 사용합니다.");
}

TEST_F(SkillSetTest, TheChoiceTicksAtMostTheSlotsAndSavesInTheListsOrder) {
  enterAt(15, "102");  // two slots
  answer("getUserAllSkill", Json::array({1, Json::array({103, 101, 102, 104})}));
  // The hero's skills by the level they need.
  EXPECT_EQ(user().allSkill, Json::array({101, 102, 103, 104}));
  tapShown("btn_pvp");
  tapShown("btn_change");
  EXPECT_EQ(shownText("lbl_title"), "교환아레나 스킬");
  auto box = [&](int i) { return dynamic_cast<ui::CheckBox*>(shown("cb_select_" + std::to_string(i))); };
  EXPECT_TRUE(box(2)->isSelected());  // in the set being edited
  EXPECT_FALSE(box(3));               // level 25 skill: no box above the hero's level
  tap(box(1));
  EXPECT_TRUE(box(1)->isSelected());
  // Two ticked: the others cannot be ticked until one tick is taken away.
  EXPECT_FALSE(box(2)->isTouchEnabled() && !box(2)->isSelected());
  tap(box(2));
  EXPECT_FALSE(box(2)->isSelected());
  tapShown("btn_save");
  EXPECT_FALSE(dialogOpen("SkillSelect"));
  EXPECT_EQ(params("setPvpSkill"), Json::array({"101"}));
  EXPECT_EQ(count("setSkill"), 0u);
  // Every kind saves with its own command.
  for (auto [button, command] : {std::pair{"btn_cvc", "setCvcSkill"}, {"btn_boss", "setBossSkill"}}) {
    tapShown(button);
    tapShown("btn_change");
    tap(box(1));
    tapShown("btn_save");
    EXPECT_EQ(params(command), Json::array({"101"})) << command;
  }
}

// ---------------------------------------------------------------- the sheet

// The number after a label in the sheet's text ("힘：266 [ ..." -> "266").
std::string after(const std::string& text, const std::string& label) {
  size_t p = text.find(label);
  if (p == std::string::npos) return "<missing " + label + ">";
  p += label.size();
  size_t e = text.find_first_not_of("0123456789-", p);
  return text.substr(p, e - p);
}

TEST_F(SkillSetTest, TheSheetsTotalsEqualTheEquipmentTabsForSeveralHeroes) {
  // Heroes of each job at their levels, in pieces of the sample tables, some enhanced, with
  // element levels and the battle skills of their job.
  struct Hero {
    int job, level;
    std::vector<int> models;
    const char* element;
    const char* skills;
  } heroes[] = {{1, 30, {7011, 7030, 7050, 7140}, "10005,20003", "101,102"},
                {2, 50, {11012, 11022, 11050, 11070, 11120}, "10002,30007,40005", "201,203"},
                {3, 85, {22013, 22050, 22080, 22100}, "20010,40012", "301,302,303"}};
  for (const Hero& h : heroes) {
    SCOPED_TRACE(h.job);
    boot();  // a new client for each hero
    Json pieces = Json::array();
    long long eid = 1;
    for (int m : h.models) {
      const game::EquipModel* model = client->configData().equip(m);
      ASSERT_NE(model, nullptr) << m;
      Json changes = {{"p1", model->p1},
                      {"p1value", 40 + 13 * eid},
                      {"p2", model->p2},
                      {"p2value", model->p2 ? 60 + 7 * eid : 0},
                      {"pstr", fmt::format("{}|{},2|{},4|{}", h.job, 11 * eid + 3, 7 * eid, 5 * eid + 1)},
                      {"uplv", static_cast<int>(eid * 3)}};
      pieces.push_back(with(piece(eid, model->etype, model->lv, static_cast<int>(eid % 5), 1, m), changes));
      ++eid;
    }
    login(h.level);
    user().ujob = h.job;
    game().doEnterGame();
    frames(3);
    answer("getBag", Json::array({1, pieces, Json::array(), Json::array()}));
    answer("getGuideInfo", Json::array({1, guideCounts}));
    // The worn totals as the server sends them: the pieces' properties summed.
    std::map<int, double> ep;
    for (const Json& p : pieces) {
      ep[p["p1"].get<int>()] += p["p1value"].get<double>();
      for (const auto& pair : util::split(p["pstr"].get<std::string>(), ","))
        ep[std::stoi(util::split(pair, "|")[0])] += std::stod(util::split(pair, "|")[1]);
    }
    ep[36] = 1250;  // a dodge boost
    ep[41] = 700;   // a strength boost
    std::string eps;
    for (const auto& [id, v] : ep)
      eps += (eps.empty() ? "" : ",") + std::to_string(id) + "|" + util::numText(v);
    answer("getEquip", Json::array({1, {{"ep", eps}, {"skill", h.skills}, {"element", h.element}}}));
    run(1);
    client->dialogManager().closeAllDialog();
    game().switchTo("equipUI");
    frame();
    client->dialogManager().showDialog("PlayerDetail");
    auto* sheet = dynamic_cast<game::PlayerDetail*>(client->dialogManager().find("PlayerDetail"));
    ASSERT_TRUE(sheet && sheet->text);
    std::string text = game::richTextPlain(*sheet->text);
    struct Line {
      const char* label;
      int prop;
    } lines[] = {{"힘：", 1},    {"민첩：", 2}, {"지능：", 3},       {"인내：", 4},      {"생명력：", 26},
                 {"마나：", 27}, {"방어：", 5}, {"물리 저항：", 31}, {"마법 저항：", 6}, {"치명타：", 12},
                 {"명중：", 7},  {"회피：", 8}, {"강인：", 9}};
    engine::Node* tabRoot = equip().ui.get();
    int compared = 0;
    for (const auto& l : lines) {
      SCOPED_TRACE(l.label);
      engine::Node* label = ui::find(tabRoot, "lbl_" + std::to_string(l.prop));
      if (!label) continue;  // the tab shows twelve of them
      EXPECT_EQ(after(text, l.label), textOf(label));
      ++compared;
    }
    EXPECT_EQ(compared, 12);
    EXPECT_EQ(after(text, "최소 피해：") + "-" + after(text, "최대 피해："),
              textOf(ui::find(tabRoot, "lbl_dmg")));
    EXPECT_NE(text.find(fmt::format("전투력：{}", static_cast<long long>(user().zhanli))), std::string::npos);
  }
}

}  // namespace
}  // namespace bagtest

namespace bagtest::skill_sheet_test {
namespace {

// The sheet's mythic, enchantment and medal sections over a worn set.
TEST_F(SkillSetTest, MythicStepsEnchantmentsAndMedalsAddUpByTheirRules) {
  enterAt(40);
  game::User& u = user();
  auto wear = [&](long long eid, int slot, const Json& changes) {
    game::EquipRecord e = game::EquipRecord::fromJson(with(piece(eid, slot, 40, 4, 1), changes));
    u.userEquips[eid] = e;
    u.userEquip[slot] = eid;
  };
  u.userEquips.clear();
  u.userEquip.clear();
  // Every slot worn at +6 or more, so the whole-body level is 6.
  long long eid = 1;
  for (const auto& [slot, name] : game::ConfigData::cfg_equip_etype) wear(eid++, slot, {{"uplv", 6 + slot}});
  wear(100, 1, {{"uplv", 6}, {"advp", 13}, {"advlv", 4}});     // 4 steps, all within 6: (4 + 4) × 700
  wear(101, 2, {{"uplv", 9}, {"advp", 13039}, {"advlv", 8}});  // dual, 8 steps, 6 of them doubled
  wear(102, 3, {{"uplv", 9}, {"advp", 39}, {"advlv", 5}, {"issuit", 1}});  // a set piece adds nothing
  wear(103, 5, {{"uplv", 9}, {"encp", 33}, {"enclv", 2}});
  wear(104, 6, {{"uplv", 9}, {"encp", 16}, {"enclv", 4}});  // kind 16: none
  wear(105, 7, {{"uplv", 9}, {"encp", 39}, {"enclv", 0}});  // grade 0: none
  auto mythic = game::mythicTotals(u);
  EXPECT_EQ(mythic[13], (4 + 4) * 700 + (8 + 6) * 700);
  EXPECT_EQ(mythic[39], (8 + 6) * 500);
  EXPECT_EQ(mythic.size(), 2u);
  // One empty slot makes the whole-body level 0, as the detail hub counts it.
  u.userEquip.erase(14);
  mythic = game::mythicTotals(u);
  EXPECT_EQ(mythic[13], 4 * 700 + 8 * 700);
  const game::ConfigData& cfg = client->configData();
  auto enchants = game::enchantTotals(cfg, u);
  ASSERT_EQ(enchants.size(), 1u);
  EXPECT_EQ(enchants[33], game::textToNumber(cfg.enchant(5, 33)->lvArr[1]) / 100);
  // Five medal stars double every medal line.
  u.userSeniorSkill.clear();
  for (const auto& [sid, skill] : cfg.cfg_skill)
    if (!skill.seniorvalue.empty() && u.userSeniorSkill.empty()) u.userSeniorSkill.push_back(sid);
  ASSERT_FALSE(u.userSeniorSkill.empty());
  auto [pid, value] = game::splitBarPair(cfg.skill(u.userSeniorSkill[0])->seniorvalue);
  auto medalLine = [&](int stars) {
    u.seniorstar = stars;
    std::string t;
    for (const auto& e : game::playerSheet(cfg, u, "")) t += e.text;
    return t.substr(t.find("훈장효과 : \n"));
  };
  long long single =
      util::roundHalfUp(static_cast<double>(util::roundHalfUp(static_cast<double>(value))) / 100);
  long long doubled =
      util::roundHalfUp(static_cast<double>(util::roundHalfUp(static_cast<double>(value)) * 2) / 100);
  EXPECT_NE(medalLine(4).find("+" + std::to_string(single) + "%"), std::string::npos);
  EXPECT_NE(medalLine(5).find("+" + std::to_string(doubled) + "%"), std::string::npos);
  (void)pid;
}

}  // namespace
}  // namespace bagtest
