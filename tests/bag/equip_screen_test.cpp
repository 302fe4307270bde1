// The equipment tab: the ten slots, the stat panel and the server's power,
// the element row, the title and the class panel; and wearing, whose reply's
// totals and player info replace the client's.
#include <map>

#include "tests/bag/bag_fixture.h"
#include "game/data/conventions.h"
#include "game/hero/senior_ui.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace bagtest::equip_screen_test {
namespace {

TEST_F(BagTest, TheTabShowsTheTenSlotsTheStatPanelAndTheServersPower) {
  Json equips = Json::array();
  long long eid = 1;
  for (int slot : {1, 2, 3, 5, 6, 7, 8, 10, 12}) equips.push_back(piece(eid++, slot, 5, 1, 1));
  enterWith(equips, Json::array(), Json::array(), 10, {{"ep", "1|10,4|5,26|100"}, {"element", ""}});
  game().mainBtn->tapEquip();
  for (int slot : {1, 2, 3, 5, 6, 7, 8, 10, 12, 14}) {
    auto* frame = dynamic_cast<ui::ImageView*>(shown("equip_" + std::to_string(slot)));
    ASSERT_NE(frame, nullptr) << slot;
    auto* item = dynamic_cast<ui::ImageView*>(frame->getChildByName("item"));
    ASSERT_NE(item, nullptr);
    // Worn slots show their model's picture; the ring's slot is empty.
    std::string model = "res/equip/" + client->configData().equip(1050)->picindex + ".png";
    EXPECT_EQ(item->getTexture(), slot == 14 ? "res/ui/icon/icon_18.png" : model) << slot;
  }
  // A level-10 warrior: strength 11 + 3 x 10 = 41, and 10 from the worn set.
  EXPECT_EQ(shownText("lbl_1"), "51");
  EXPECT_EQ(shownText("lbl_4"), "36");
  EXPECT_EQ(shownText("lbl_26"), "460");     // 10 x 36 + 100
  EXPECT_EQ(shownText("lbl_dmg"), "26-51");  // 25.5 taken to the nearest, a half up
  EXPECT_EQ(shownText("lbl_power"), "전투력500");
  EXPECT_EQ(shownText("lbl_name"), "Lv.10 데모전사");
  EXPECT_FALSE(shown("lbl_ele"));     // element row from level 20
  EXPECT_FALSE(shown("pnl_senior"));  // class panel from level 80
  EXPECT_FALSE(shown("img_title"));   // no title
}

TEST_F(BagTest, ElementRowTitleClassPanelAndTheEnchantBadgeFollowTheLevel) {
  guideCounts = {{"enchant", 0}};
  enterWith(Json::array({piece(1, 1, 5, 1, 1)}), Json::array(), Json::array(), 30,
            {{"ep", ""}, {"element", "10005,20003"}});
  game().mainBtn->tapEquip();
  EXPECT_TRUE(shown("lbl_ele"));
  EXPECT_EQ(shownText("lbl_ele1"), "화염5단계");
  EXPECT_EQ(shownText("lbl_ele2"), "대지3단계");
  EXPECT_EQ(shownText("lbl_ele3"), "바람0단계");
  EXPECT_FALSE(equip().badgeShown(1));  // level 30: no enchant badge yet
  user().ulv = 31;
  equip().refreshUI();
  EXPECT_TRUE(equip().badgeShown(1));
  // A title the tables know shows; 0 or an unknown id shows none.
  int title = client->configData().cfg_chenghao.begin()->first;
  user().uCheng = title;
  equip().refreshUI();
  EXPECT_TRUE(shown("img_title"));
  EXPECT_EQ(shownText("lbl_title"), client->configData().cfg_chenghao.begin()->second.name);
  user().uCheng = 987654;
  equip().refreshUI();
  EXPECT_FALSE(shown("img_title"));
  // Level 80: the class panel, its light only with medal stars; a class shows its name and stars.
  user().ulv = 80;
  equip().refreshUI();
  ASSERT_TRUE(shown("pnl_senior"));
  EXPECT_EQ(shownText("lbl_senior"), "전사");
  EXPECT_FALSE(shown("img_star_1"));
  user().senior = 5;
  user().seniorstar = 2;
  equip().refreshUI();
  EXPECT_EQ(shownText("lbl_senior"), "성기사");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("img_star_2"))->getTexture(), "res/ui/images/img_388.png");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("img_star_3"))->getTexture(), "res/ui/images/img_387.png");
  // With a class the panel opens the medal missions.
  tapShown("pnl_senior");
  ASSERT_TRUE(dialogOpen("SeniorMission"));
  auto* mission = dynamic_cast<game::SeniorMission*>(client->dialogManager().find("SeniorMission"));
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->mode, 2);
}

// The title row (badge and name) stands between the hero's name and the
// portrait, clear of both: laid over the portrait's top edge, the portrait
// drawn after it hid the badge and the lower half of the letters.
TEST_F(BagTest, TheTitleRowStandsClearOfTheNameAndThePortrait) {
  enterWith(Json::array({piece(1, 1, 5, 1, 1)}), Json::array(), Json::array(), 30, {{"ep", ""}, {"element", ""}});
  game().mainBtn->tapEquip();
  // A title of each badge, the longest name of each.
  std::map<int, int> longest;
  for (const auto& [id, row] : client->configData().cfg_chenghao)
    if (!longest.count(row.type) || row.name.size() > client->configData().title(longest[row.type])->name.size())
      longest[row.type] = id;
  ASSERT_FALSE(longest.empty());
  for (const auto& [type, id] : longest) {
    SCOPED_TRACE("title " + std::to_string(id));
    user().uCheng = id;
    equip().refreshUI();
    engine::Node* badge = shown("img_title");
    engine::Node* label = shown("lbl_title");
    ASSERT_TRUE(badge && label);
    ASSERT_EQ(badge->getParent(), label->getParent());
    const engine::Rect name = shown("lbl_name")->getBoundingBox(), hero = shown("img_hero")->getBoundingBox();
    for (engine::Node* n : {badge, label}) {
      const engine::Rect r = n->getBoundingBox();
      EXPECT_GE(r.minY(), hero.maxY()) << n->getName() << " reaches into the portrait";
      EXPECT_LE(r.maxY(), name.minY()) << n->getName() << " reaches into the hero's name";
    }
  }
}

TEST_F(BagTest, ClassPanelWithoutAClassAsksForTheMissions) {
  guideCounts = {{"senior", 1}};
  enterWith(Json::array(), Json::array(), Json::array(), 80);
  game().mainBtn->tapEquip();
  struct Case {
    const char* what;
    Json reply;
    const char* opens;  // null: a message
  } cases[] = {
      {"missions under way", Json::array({1, Json::array({{{"tid", 1}}})}), "SeniorMission"},
      {"the class may be chosen", Json::array({2, Json::array()}), "Senior"},
      {"refused", Json::array({0, "80레벨부터 전직할 수 있습니다."}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->dialogManager().closeAllDialog();
    tapShown("pnl_senior");
    answer("getUserSeniorTask1", c.reply);
    if (c.opens)
      EXPECT_TRUE(dialogOpen(c.opens));
    else
      EXPECT_TRUE(shownMessage("80레벨부터 전직할 수 있습니다."));
  }
}

TEST_F(BagTest, WearingMovesTheCountTheReplysTotalsReplaceTheClientsAndChangesFloatUp) {
  enterWith(Json::array({piece(1, 5, 5, 1, 1), piece(2, 5, 5, 2), piece(3, 12, 5, 1)}), Json::array(),
            Json::array(), 10, {{"ep", "5|10"}, {"element", ""}});
  EXPECT_EQ(inv().bagNum, 2);
  struct Case {
    const char* what;
    long long eid;
    int etype;
    Json reply;
    int bagNum;
    long long slot;  // what the slot holds after
  } cases[] = {
      {"swap: -1 and +1", 2, 5, Json::array({1, "5|20,26|50", {{"zhanli", 610}}}), 2, 2},
      {"take off: +1", 0, 5, Json::array({1, "26|50", {{"zhanli", 590}}}), 3, 0},
      {"an empty slot: -1", 3, 12, Json::array({1, "26|50,27|30", {{"zhanli", 600}}}), 2, 3},
      {"the same piece again: no change", 3, 12, Json::array({1, "26|50,27|30", {{"zhanli", 600}}}), 2, 3},
      {"refused: nothing changes", 1, 5, Json::array({0, "레벨보다 10레벨 높은 장비는 착용 불가"}), 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->messageManager().purgeMessages();
    game::PropTable before = user().userEquipProps;
    game::EquipRecord r;
    r.eid = c.eid;
    r.etype = c.etype;
    equip().doEquip(r, true);
    frame();
    EXPECT_EQ(params("setEquip"), Json::array({c.eid, c.etype}));
    answer("setEquip", c.reply);
    run(0.5);  // the changes float up 0.1 s apart
    EXPECT_EQ(inv().bagNum, c.bagNum);
    auto w = user().userEquip.find(c.etype);
    EXPECT_EQ(w == user().userEquip.end() ? 0 : w->second, c.slot);
    if (c.reply[0] == 1) {
      EXPECT_EQ(user().userEquipProps, game::propStringTable(c.reply[1].get<std::string>()));
      EXPECT_EQ(user().zhanli, c.reply[2]["zhanli"].get<double>());
    } else {
      EXPECT_EQ(user().userEquipProps, before);
      EXPECT_TRUE(shownMessage("레벨보다 10레벨 높은 장비는 착용 불가"));
    }
  }
  EXPECT_EQ(user().userEquips.at(1).euser, 0);
  EXPECT_EQ(user().userEquips.at(2).euser, 0);
  EXPECT_EQ(user().userEquips.at(3).euser, 1);
  // The stat changes of a wearing float up: green for a rise, red for a fall.
  client->messageManager().purgeMessages();
  game::EquipRecord off;
  off.etype = 12;
  equip().doEquip(off, true);
  frame();
  answer("setEquip", Json::array({1, "26|80", {{"zhanli", 620}}}));
  run(0.5);
  EXPECT_TRUE(shownMessage("생명력 +30"));
  EXPECT_TRUE(shownMessage("마나 -30"));
}

TEST_F(BagTest, TheSlotsOpenTheHubForAPieceAndThePickerForAnEmptySlot) {
  enterWith(Json::array({piece(1, 5, 5, 1, 1), piece(2, 5, 5, 3), piece(3, 12, 5, 1)}));
  game().mainBtn->tapEquip();
  tapShown("equip_12");
  ASSERT_TRUE(dialogOpen("BagSelect"));
  EXPECT_EQ(picker().mode, 1);
  EXPECT_EQ(picker().equipsList, (std::vector<long long>{3}));
  EXPECT_FALSE(shown("img_cur"));  // no header for an empty slot
  tapShown("btn_close");
  tapShown("equip_5");
  ASSERT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_EQ(shownText("btn_sell"), "해제");
  tapShown("btn_change");  // the hub's change action: the picker for the slot, the worn piece as header
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  ASSERT_TRUE(dialogOpen("BagSelect"));
  EXPECT_EQ(picker().equipsList, (std::vector<long long>{2}));
  ASSERT_TRUE(shown("img_cur"));
  tapShown("btn_sell");  // the row's wear button
  EXPECT_FALSE(dialogOpen("BagSelect"));
  EXPECT_EQ(params("setEquip"), Json::array({2, 5}));
}

}  // namespace
}  // namespace bagtest
