// Partner skills, the partner's and the hero's names, the signature, the
// titles and the partner stat sheet: what each dialog shows, what it sends
// (typed names exactly as typed), where the reply lands, and what the phone
// keeps across a restart of the program.
#include "game/data/conventions.h"
#include "game/data/partner_growth.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/placeholders.h"
#include "tests/hero/partner_growth_fixture.h"
#include "game/shell/main_ui.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace growthtest::partner_names_test {
namespace {

using game::PartnerSkill;

// ---------------------------------------------------------------- partner skills

class SkillTest : public GrowthTest {
 protected:
  PartnerSkill& openSkills() {
    tapShown("btn_partner_skill");
    return dialog<PartnerSkill>("PartnerSkill");
  }
  ui::CheckBox* box(size_t row) {
    auto* list = dynamic_cast<ui::ListView*>(in(dialog("PartnerSkill"), "list_skill"));
    if (!list || row >= list->getItems().size()) return nullptr;
    return dynamic_cast<ui::CheckBox*>(ui::find(list->getItems()[row].get(), "checkbox"));
  }
  std::string rowInfo(size_t row) {
    auto* list = dynamic_cast<ui::ListView*>(in(dialog("PartnerSkill"), "list_skill"));
    return textOf(ui::find(list->getItems()[row].get(), "txt_info"));
  }
};

TEST_F(SkillTest, TheRefreshPriceFollowsTheDaysCountAndTheLocks) {
  enterWithPartners(34);
  user().partnerskill = 4;
  PartnerSkill& d = openSkills();
  // Level 34: three open slots and the fourth closed until 35.
  EXPECT_EQ(d.type, 3);
  EXPECT_EQ(rowInfo(3), "캐릭터 35레벨 오픈");
  EXPECT_EQ(textIn("PartnerSkill", "lbl_number"), "갱신 비용：10젬");
  tap(box(0));
  EXPECT_EQ(textIn("PartnerSkill", "lbl_number"), "갱신 비용：20젬");
  tapIn("PartnerSkill", "btn_refresh");
  ASSERT_TRUE(alertShown());
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("용병 스킬 갱신 20젬"),
            std::string::npos);
  alertYes();
  EXPECT_EQ(params("getPartnerskill"), Json::array({103, Json::array({301, 0, 0, 0})}));
  answer("getPartnerskill", Json::array({1, "301,305,307"}));
  EXPECT_EQ(partner(103).skill, "301,305,307");
  EXPECT_EQ(user().partnerskill, 5);
  EXPECT_TRUE(onScene("젬-20"));
  EXPECT_EQ(count("getUinfo"), 1u);  // the gems come with the player info
  EXPECT_EQ(s.store.get("lock1033"), "[301,0,0,0]");
  // Reopened: the lock is ticked again, the new skills shown.
  EXPECT_TRUE(box(0)->isSelected());
  EXPECT_FALSE(box(1)->isSelected());
  EXPECT_EQ(textIn("PartnerSkill", "lbl_number"), "갱신 비용：20젬");
  // A refusal changes nothing.
  tapIn("PartnerSkill", "btn_refresh");
  alertYes();
  answer("getPartnerskill", Json::array({0, "젬 부족"}));
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(partner(103).skill, "301,305,307");
  EXPECT_EQ(user().partnerskill, 5);
}

TEST_F(SkillTest, FreeRefreshesUpToTheThirdOfTheDay) {
  enterWithPartners(35);
  user().partnerskill = 3;
  openSkills();
  EXPECT_EQ(textIn("PartnerSkill", "lbl_number"), "갱신 비용：무료");
  tapIn("PartnerSkill", "btn_refresh");
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("용병 스킬 갱신 0젬"),
            std::string::npos);
  alertYes();
  answer("getPartnerskill", Json::array({1, "301,302,303,304"}));
  EXPECT_TRUE(onScene("젬-0"));
  // Level 35: all four slots open, the fourth filled by the refresh.
  auto* list = dynamic_cast<ui::ListView*>(in(dialog("PartnerSkill"), "list_skill"));
  EXPECT_NE(ui::find(list->getItems()[3].get(), "checkbox"), nullptr);
}

TEST_F(SkillTest, LocksComeBackTickedAfterARestartAndTheOlderFormIsRead) {
  enterWithPartners();
  openSkills();
  tap(box(2));
  tapIn("PartnerSkill", "btn_refresh");
  alertYes();
  answer("getPartnerskill", Json::array({1, "306,307,303"}));
  // Ticked after the refresh but closed without one: not kept.
  tap(box(1));
  tapIn("PartnerSkill", "btn_close");
  EXPECT_EQ(s.store.get("lock1033"), "[0,0,303,0]");

  // A new run of the program on the same phone.
  boot();
  enterWithPartners();
  openSkills();
  EXPECT_FALSE(box(0)->isSelected());
  EXPECT_FALSE(box(1)->isSelected());
  EXPECT_TRUE(box(2)->isSelected());
  tapIn("PartnerSkill", "btn_close");

  // A value written in the older twelve-digit form.
  s.store.set("lock1033", "000302000000");
  openSkills();
  EXPECT_FALSE(box(0)->isSelected());
  EXPECT_TRUE(box(1)->isSelected());
}

// ---------------------------------------------------------------- names

class NameTest : public GrowthTest {};

TEST_F(NameTest, APartnersNewNameArrivesAsTypedAndLandsOnThatPartner) {
  enterWithPartners();
  tapShown("btn_change");
  ASSERT_TRUE(dialogOpen("PartnerChangeName"));
  EXPECT_EQ(textIn("PartnerChangeName", "Label_21"), "용병 닉네임 수정 시, 100젬 소비");
  EXPECT_FALSE(visibleIn("PartnerChangeName", "lbl_time"));
  const std::string name = "새&이름=+%\"용병";
  typeInto(in(dialog("PartnerChangeName"), "txt_name"), name);
  tapIn("PartnerChangeName", "btn_yes");
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root)
                .find("100젬을 소비하여 " + name + "[마법사]닉네임으로"),
            std::string::npos);
  alertYes();
  ASSERT_TRUE(dialogOpen("HintPartnerChangeName"));
  EXPECT_EQ(textIn("HintPartnerChangeName", "Label_19"),
            "용병의 닉네임을 " + name + "[마법사]로 바꾸겠습니까?");
  // Cancelling the confirmation keeps the typed name.
  tapIn("HintPartnerChangeName", "btn_cancel");
  EXPECT_TRUE(dialogOpen("PartnerChangeName"));
  EXPECT_EQ(dynamic_cast<ui::EditBox*>(in(dialog("PartnerChangeName"), "txt_name"))->getText(), name);
  tapIn("PartnerChangeName", "btn_yes");
  alertYes();
  tapIn("HintPartnerChangeName", "btn_yes");
  // Both close at once; the name goes exactly as typed.
  EXPECT_FALSE(dialogOpen("HintPartnerChangeName"));
  EXPECT_FALSE(dialogOpen("PartnerChangeName"));
  EXPECT_EQ(params("changePname"), Json::array({name, 103}));
  // The player shows another partner before the reply: the reply still names the mage.
  partners().onHeadBtnClick(0);
  answer("changePname", Json::array({1}));
  EXPECT_TRUE(shownMessage("용병 닉네임 변환 성공"));
  EXPECT_EQ(partner(103).name, name);
  EXPECT_EQ(partner(101).name, "카일");
  EXPECT_EQ(user().ug, 900);
  // The main screen's counter follows, as after any other gem spend.
  EXPECT_EQ(textOf(ui::find(game().mainScreen().ui.get(), "lbm_zuanshi")), "900");
  partners().onHeadBtnClick(2);
  EXPECT_EQ(shownText("lbl_name"), "Lv. 30 " + name + " [마법사]");
}

TEST_F(NameTest, ARefusedPartnerRenameChangesNothing) {
  enterWithPartners();
  tapShown("btn_change");
  typeInto(in(dialog("PartnerChangeName"), "txt_name"), "");
  tapIn("PartnerChangeName", "btn_yes");
  alertYes();
  tapIn("HintPartnerChangeName", "btn_yes");
  EXPECT_EQ(params("changePname"), Json::array({"", 103}));  // the server judges an empty name
  answer("changePname", Json::array({0, "닉네임을 입력해주세요"}));
  EXPECT_TRUE(shownMessage("닉네임을 입력해주세요"));
  EXPECT_EQ(partner(103).name, "엘라");
  EXPECT_EQ(user().ug, 1000);
}

TEST_F(NameTest, TheHerosRenameWaitCountsDownAndStopsARenameOnTheClient) {
  enterWithPartners();
  auto& d = client->dialogManager().showDialog<game::ChangeName>("ChangeName");
  EXPECT_EQ(params("getRenameTsLeft"), Json::array({0}));
  answer("getRenameTsLeft", Json::array({1, 3601}));
  run(1.0);
  EXPECT_EQ(textIn("ChangeName", "lbl_time"), game::timeFormatMin(3601));
  run(1.0);
  EXPECT_EQ(textIn("ChangeName", "lbl_time"), game::timeFormat(3600));
  typeInto(in(d, "txt_name"), "새이름");
  tapIn("ChangeName", "btn_yes");
  EXPECT_TRUE(shownMessage("닉네임 변경 대기중~>_<~+"));
  EXPECT_FALSE(alertShown());
  EXPECT_EQ(count("changeUname"), 0u);
  // The countdown runs only while the dialog is on screen; each show asks again.
  tapIn("ChangeName", "btn_cancel");
  run(5);
  client->dialogManager().showDialog<game::ChangeName>("ChangeName");
  EXPECT_EQ(count("getRenameTsLeft"), 2u);
  answer("getRenameTsLeft", Json::array({1, 0}));
  run(1.0);
  EXPECT_EQ(textIn("ChangeName", "lbl_time"), "닉네임은 7일에 한번만 변경 가능합니다");
  EXPECT_EQ(dynamic_cast<ui::EditBox*>(in(d, "txt_name"))->getText(), "새이름");  // kept between openings
  tapIn("ChangeName", "btn_yes");
  EXPECT_NE(
      textUnder(*client->alertManager().curAlert()->root).find("200젬을 소비하여 닉네임을 변경하시겠습니까?"),
      std::string::npos);
  alertYes();
  ASSERT_TRUE(dialogOpen("HintChangeName"));
  EXPECT_EQ(textIn("HintChangeName", "lbl_name"), "새이름");
  tapIn("HintChangeName", "btn_yes");
  EXPECT_FALSE(dialogOpen("HintChangeName"));
  EXPECT_FALSE(dialogOpen("ChangeName"));
  EXPECT_EQ(params("changeUname"), Json::array({"새이름"}));
  answer("changeUname", Json::array({1}));
  EXPECT_TRUE(shownMessage("캐릭명 변경 성공"));
  EXPECT_EQ(count("getUinfo"), 1u);
  EXPECT_FALSE(dialogOpen("PlayerInfo"));
}

TEST_F(NameTest, TheSignatureIsSentAsTypedAndTheCardOpensWithIt) {
  enterWithPartners();
  auto& d = client->dialogManager().showDialog<game::PlayerInfoChangeSig>("PlayerInfoChangeSig");
  const std::string sig = "안녕 a&b=c+d%e \"x\"";
  typeInto(in(d, "txt_sig"), sig);
  tapIn("PlayerInfoChangeSig", "btn_yes");
  EXPECT_FALSE(d.isOpen());
  EXPECT_EQ(params("setUserSig"), Json::array({sig}));
  answer("setUserSig", Json::array({1}));
  EXPECT_TRUE(shownMessage("설정 성공"));
  ASSERT_TRUE(dialogOpen("PlayerInfo"));
  EXPECT_EQ(textIn("PlayerInfo", "lbl_sig"), sig);  // the card shows it as typed, without asking again
  EXPECT_EQ(count("getUserSig"), 0u);
  // The box keeps the text for the next opening.
  client->dialogManager().showDialog("PlayerInfoChangeSig");
  EXPECT_EQ(d.sigBox()->getText(), sig);
}

// ---------------------------------------------------------------- titles

TEST_F(NameTest, TheTitleListIsRankedAndOneChoiceIsCommitted) {
  enterWithPartners();
  user().uCheng = 4;  // worn, though the owned list below lacks it
  auto& d = client->dialogManager().showDialog<game::ChengHaoManage>("ChengHaoManage");
  answer("getAllChenghao", Json::array({1, Json::array({{{"chid", 1}}, {{"chid", 8}}})}));
  std::vector<std::pair<int, int>> order;
  for (const auto& r : d.rows()) order.push_back({r.chid, r.myChen});
  ASSERT_EQ(order.size(), 10u);
  EXPECT_EQ(order[0], (std::pair<int, int>{4, 2}));
  EXPECT_EQ(order[1], (std::pair<int, int>{8, 1}));
  EXPECT_EQ(order[2], (std::pair<int, int>{1, 1}));
  const auto& cfg = client->configData();
  for (size_t i = 4; i < order.size(); ++i)
    EXPECT_GE(cfg.title(order[i - 1].first)->type, cfg.title(order[i].first)->type) << i;
  EXPECT_EQ(textIn("ChengHaoManage", "lbl_myCheng"), "나의 달성 칭호：2개 （미달성： 8개）");
  // The worn box is selected and the others take no touch until it is unselected.
  ASSERT_NE(d.rows()[0].box, nullptr);
  EXPECT_TRUE(d.rows()[0].box->isSelected());
  EXPECT_EQ(d.rows()[3].box, nullptr);  // not owned: no box
  tap(d.rows()[1].box);
  EXPECT_FALSE(d.rows()[1].box->isSelected());
  tap(d.rows()[0].box);
  EXPECT_FALSE(d.rows()[0].box->isSelected());
  tap(d.rows()[1].box);
  EXPECT_TRUE(d.rows()[1].box->isSelected());
  tapIn("ChengHaoManage", "btn_commit");
  EXPECT_EQ(params("setChenghao"), Json::array({8}));
  answer("setChenghao", Json::array({1, 8}));
  EXPECT_EQ(user().uCheng, 8);
  EXPECT_TRUE(shownMessage("변경 성공"));
  EXPECT_TRUE(d.isOpen());
  // Nothing selected takes the title off.
  tap(d.rows()[1].box);
  tapIn("ChengHaoManage", "btn_commit");
  EXPECT_EQ(params("setChenghao"), Json::array({0}));
  // A tap on the background closes the dialog; one on its frame does not.
  tapIn("ChengHaoManage", "lbl_myCheng");
  EXPECT_TRUE(d.isOpen());
  s.director.touches().tap({5, 5});
  frame();
  EXPECT_FALSE(d.isOpen());
  // A refused list keeps the owned titles held before.
  client->dialogManager().showDialog("ChengHaoManage");
  answer("getAllChenghao", Json::array({0, "점검 중"}));
  EXPECT_EQ(d.rows().size(), 10u);
  EXPECT_EQ(user().userCheng.size(), 2u);
}

// ---------------------------------------------------------------- the stat sheet

TEST_F(NameTest, ThePartnerSheetAgreesWithThePartnerTab) {
  // Partners of each main attribute, with and without training, mastery and worn properties.
  Json list =
      Json::array({partnerRecord(101, 1, "카일", "0.5,0.1,0.3,0.2,0.4"), partnerRecord(102, 2, "리나"),
                   partnerRecord(103, 3, "엘라", "0.3,0.4,0.2,0.4,0.1")});
  list[1]["partnerep"] = "2|15,12|30,42|1000,38|500";
  list[1]["oldep"] = "";
  list[0]["partnerep"] = "1|9,5|12,26|300,31|20,33|1500,39|700,41|250";
  for (int level : {10, 30, 57}) {
    SCOPED_TRACE(level);
    boot();
    enterWithPartners(level, list);
    for (size_t place = 0; place < 3; ++place) {
      partners().onHeadBtnClick(place);
      const game::PartnerRecord& p = *partners().shownPartner();
      SCOPED_TRACE(p.name);
      game::PartnerSheetValues v = game::partnerSheetValues(p, client->configData(), level);
      for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27, 31})
        EXPECT_EQ(game::shortestDecimal(v.shown(id)), shownText("lbl_" + std::to_string(id))) << id;
      EXPECT_EQ(game::shortestDecimal(v.shown(10)) + "~" + game::shortestDecimal(v.shown(11)),
                shownText("lbl_dmg"));
      tapShown("btn_more_detail");
      auto& sheet = dialog<game::PartnerDetail>("PartnerDetail");
      ASSERT_TRUE(sheet.report);
      std::string text = game::richTextPlain(*sheet.report);
      EXPECT_NE(text.find("전투력：" + game::shortestDecimal(*p.zhanli) + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("Lv." + std::to_string(level) + " " + p.name + " ["), std::string::npos);
      client->dialogManager().closeDialog(sheet);
    }
  }
}

}  // namespace
}  // namespace growthtest
