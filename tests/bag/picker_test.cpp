// The equipment picker in its four modes: the lists and their order, the
// row marks, the limits of the choice, the automatic choice, the level gate
// of wearing and the handover; rows belong to the pieces and are only
// attached and detached.
#include "tests/bag/bag_fixture.h"
#include "game/bag/forge_dialogs.h"
#include "ui/check_box.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace bagtest::picker_test {
namespace {

std::vector<std::string> marks(ui::Widget* row) {
  std::vector<std::string> out;
  for (const auto& c : row->getChildren())
    if (c->getName() == "lbl_mark" || c->getName() == "lbl_owner")
      out.push_back(dynamic_cast<ui::Text*>(c.get())->getString());
  return out;
}
bool ticked(ui::Widget* row) { return dynamic_cast<ui::CheckBox*>(ui::find(row, "chk_box"))->isSelected(); }
bool boxShown(ui::Widget* row) { return ui::find(row, "chk_box")->isVisible(); }

TEST_F(BagTest, WearModeListsTheSlotsUnwornPiecesInOrderAndGatesTheLevel) {
  enterWith(Json::array({
                with(piece(1, 1, 5, 1, 1), {{"ceid", 1011}}),                  // worn weapon
                with(piece(2, 1, 64, 2), {{"ceid", 2011}, {"p1value", 100}}),  // fits, strong
                with(piece(3, 1, 65, 2), {{"ceid", 2011}, {"p1value", 200}}),  // strongest, too high
                with(piece(4, 1, 5, 2), {{"ceid", 2012}, {"ejob", 2}, {"p1value", 500}}),  // a hunter's
                with(piece(5, 1, 5, 2), {{"ceid", 2011}, {"p1value", 50}}),
                with(piece(6, 2, 5, 2), {{"ceid", 2021}}),  // another slot
            }),
            Json::array(), Json::array(), 50);
  picker().doOpenSelectEquip(1, 1, 1, [](const game::EquipRecord&) {});
  int made = bag().widgetsMade;
  EXPECT_EQ(picker().equipsList, (std::vector<long long>{3, 2, 5, 4}));  // fitting first, then by score
  ui::Widget* hunters = bag().selectRowOf(4);
  EXPECT_EQ(marks(hunters), (std::vector<std::string>{"직업이 적합하지 않습니다"}));
  EXPECT_TRUE(marks(bag().selectRowOf(2)).empty());
  EXPECT_TRUE(ui::find(hunters, "btn_sell")->isVisible());
  EXPECT_FALSE(boxShown(hunters));
  // Level 50: a level-64 piece (shown as 60) may be worn, a level-65 one not.
  long long worn = 0;
  picker().doEquipCallback = [&](const game::EquipRecord& r) { worn = r.eid; };
  picker().onSellBtnClick(user().userEquips.at(3));
  EXPECT_TRUE(shownMessage("레벨보다 10레벨 높은 장비는 착용 불가"));
  EXPECT_TRUE(dialogOpen("BagSelect"));
  EXPECT_EQ(worn, 0);
  picker().onSellBtnClick(user().userEquips.at(2));
  EXPECT_FALSE(dialogOpen("BagSelect"));
  EXPECT_EQ(worn, 2);
  // Reopening attaches the same rows: no row is made.
  picker().doOpenSelectEquip(0, 1, 1, [](const game::EquipRecord&) {});
  EXPECT_EQ(bag().widgetsMade, made);
  auto* list = dynamic_cast<ui::ListView*>(shown("lv_equip"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getItem(0), bag().selectRowOf(3));
  // A slot without candidates says so with the slot's name of the second table.
  picker().doOpenSelectEquip(0, 14, 1, [](const game::EquipRecord&) {});
  EXPECT_TRUE(picker().equipsList.empty());
  EXPECT_EQ(shownText("lbl_msg"), "조건에 부합하는 [반지]가 없습니다");
  picker().doOpenSelectEquip(0, 1, 1, [](const game::EquipRecord&) {});
  picker().doOpenSelectEquip(1, 6, 1, [](const game::EquipRecord&) {});
  EXPECT_EQ(shownText("lbl_msg"), "조건에 부합하는 [벨트]가 없습니다");
  // The header row is the worn piece, with the "current" marker, not touchable.
  picker().doOpenSelectEquip(1, 1, 1, [](const game::EquipRecord&) {});
  picker().setCurEquip(&user().userEquips.at(1));
  ASSERT_TRUE(shown("img_cur"));
  EXPECT_FALSE(ui::find(ui::find(shown("pnl_cur"), "bag_select_item"), "btn_sell"));
  EXPECT_LT(list->getContentSize().height, 630);
  picker().setCurEquip(nullptr);
  EXPECT_FALSE(shown("img_cur"));
  EXPECT_EQ(list->getContentSize().height, 630);
}

TEST_F(BagTest, DismantleModeChoosesUpToSixKeepsItsChoiceAndChoosesByItself) {
  Json equips = Json::array();
  for (int i = 1; i <= 8; ++i) equips.push_back(piece(i, 5, 5 + i, 8 - i < 5 ? 8 - i : 4));
  equips.push_back(with(piece(20, 5, 5, 0), {{"advp", 39}}));       // mythic: never dismantled
  equips.push_back(with(piece(21, 5, 5, 0), {{"gemstr", "101"}}));  // gems
  equips.push_back(with(piece(22, 5, 5, 0), {{"lock", 1}}));        // locked
  equips.push_back(piece(23, 5, 5, 0, 1));                          // worn
  enterWith(equips);
  picker().doOpenRonglianEquip();
  ASSERT_TRUE(dialogOpen("BagSelect"));
  EXPECT_EQ(picker().mode, 2);
  EXPECT_EQ(picker().equipsList.size(), 8u);
  // Lower grades first, then lower levels.
  EXPECT_EQ(picker().equipsList.front(), 8);
  EXPECT_EQ(user().userEquips.at(8).uppoint, 5);
  EXPECT_EQ(marks(bag().selectRowOf(8)), (std::vector<std::string>{"5 분해도 제공"}));
  EXPECT_FALSE(ui::find(bag().selectRowOf(8), "btn_sell")->isVisible());
  for (long long eid : {1, 2, 3, 4, 5, 6}) picker().toggle(eid);
  EXPECT_EQ(picker().countEquip, 6);
  EXPECT_FALSE(boxShown(bag().selectRowOf(7)));  // at the limit the others lose their box
  picker().toggle(7);                            // a seventh changes nothing
  EXPECT_FALSE(ticked(bag().selectRowOf(7)));
  EXPECT_EQ(picker().countEquip, 6);
  picker().toggle(1);  // after unticking one, another can be chosen
  picker().toggle(7);
  EXPECT_TRUE(ticked(bag().selectRowOf(7)));
  EXPECT_EQ(picker().countEquip, 6);
  // Reopening from a furnace slot shows the choice ticked and counted.
  tapShown("btn_close_1");
  picker().doOpenRonglianEquip();
  EXPECT_EQ(picker().countEquip, 6);
  EXPECT_TRUE(ticked(bag().selectRowOf(7)));
  // The handover gives the chosen pieces to the furnace.
  tapShown("btn_ok");
  EXPECT_FALSE(dialogOpen("BagSelect"));
  auto* furnace = dynamic_cast<game::EquipRonglian*>(client->dialogManager().find("EquipRonglian"));
  ASSERT_TRUE(furnace && furnace->isOpen());
  EXPECT_EQ(furnace->equips.size(), 6u);
  // The automatic choice: the six lowest, unshown, in order.
  client->dialogManager().closeAllDialog();
  std::vector<long long> chosen;
  picker().doOpenRonglianEquip([&](const std::vector<game::EquipRecord>& list) {
    for (const auto& r : list) chosen.push_back(r.eid);
  });
  EXPECT_FALSE(dialogOpen("BagSelect"));
  EXPECT_EQ(chosen, (std::vector<long long>{8, 7, 6, 5, 1, 2}));
  EXPECT_EQ(picker().countEquip, 6);
  picker().refreshSelectedListE();
  EXPECT_EQ(picker().countEquip, 0);
  EXPECT_TRUE(picker().selectedEquipSet.empty());
}

TEST_F(BagTest, InheritAndAbsorbModesMarkOwnersAndLimitTheChoice) {
  enterWith(
      Json::array({with(piece(1, 5, 5, 3), {{"advp", 39}}), piece(2, 5, 5, 2, 1), piece(3, 5, 5, 2, 101),
                   piece(4, 5, 5, 2, 102), piece(5, 5, 5, 1), with(piece(6, 5, 5, 1), {{"lock", 1}}),
                   with(piece(7, 5, 5, 2), {{"advp", 21}}), with(piece(8, 5, 5, 2), {{"advp", 2039}}),
                   with(piece(9, 5, 5, 2), {{"advp", 39}, {"issuit", 1}})}));
  answer("getPartner", Json::array({1, Json::array({{{"partnerid", 101}, {"name", "카일"}, {"mainp", 1}}})}));
  picker().doOpenChuanchengEquip(user().userEquips.at(1));
  EXPECT_EQ(picker().mode, 3);
  // Not mythic, not locked, same slot; worn pieces too.
  std::vector<long long> listed = picker().equipsList;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<long long>{2, 3, 4, 5}));
  EXPECT_EQ(marks(bag().selectRowOf(2)), (std::vector<std::string>{"[주인공]"}));
  EXPECT_EQ(marks(bag().selectRowOf(3)), (std::vector<std::string>{"[카일]"}));
  EXPECT_EQ(marks(bag().selectRowOf(4)), (std::vector<std::string>{"[용병장비]"}));
  EXPECT_TRUE(marks(bag().selectRowOf(5)).empty());
  picker().toggle(5);
  picker().toggle(2);  // the limit is one
  EXPECT_EQ(picker().countEquip, 1);
  EXPECT_FALSE(ticked(bag().selectRowOf(2)));
  EXPECT_FALSE(boxShown(bag().selectRowOf(2)));
  tapShown("btn_ok");
  auto* inherit = dynamic_cast<game::EquipChuancheng*>(client->dialogManager().find("EquipChuancheng"));
  ASSERT_TRUE(inherit && inherit->isOpen());
  EXPECT_EQ(inherit->equip.eid, 1);
  ASSERT_TRUE(inherit->equip2.has_value());
  EXPECT_EQ(inherit->equip2->eid, 5);
  client->dialogManager().closeAllDialog();
  // Absorbing: unworn mythic pieces without gems, unlocked, not of a set; dual mythic ones included.
  picker().doOpenTunshi(user().userEquips.at(1));
  listed = picker().equipsList;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<long long>{7, 8}));
  EXPECT_EQ(picker().countEquip, 0);  // the opener empties the choice
  // With nothing to choose: the message and an empty handover.
  tapShown("btn_close_1");
  picker().doOpenTunshi(user().userEquips.at(7), {});
  picker().toggle(8);
  picker().toggle(8);
  tapShown("btn_ok");
  auto* absorb = dynamic_cast<game::EquipTunshi*>(client->dialogManager().find("EquipTunshi"));
  ASSERT_TRUE(absorb && absorb->isOpen());
  EXPECT_EQ(absorb->equip.eid, 7);
  ASSERT_TRUE(absorb->equips.has_value());
  EXPECT_TRUE(absorb->equips->empty());
  std::vector<game::EquipRecord> automatic{game::EquipRecord{}};
  game::EquipRecord lone = user().userEquips.at(5);
  picker().doOpenTunshi(lone, [&](const std::vector<game::EquipRecord>& l) { automatic = l; });
  EXPECT_EQ(automatic.size(), 3u);
  for (long long eid : {1, 7, 8}) user().userEquips.erase(eid);
  picker().doOpenTunshi(lone, [&](const std::vector<game::EquipRecord>& l) { automatic = l; });
  EXPECT_TRUE(automatic.empty());
  picker().doOpenTunshi(lone);
  EXPECT_EQ(shownText("lbl_msg"), "조건에 부합하는 용병 장비가 없습니다");
}

}  // namespace
}  // namespace bagtest
