/*
 * Pins the lookups that turn a quality number, title id, job or property value into a colour, a
 * name, an image path or a line of text. The first test calls the colour and name functions
 * directly; the others run on a fixture that loads a small set of tables from memory and hands the
 * resulting cfg and user to the functions. Texts are compared whole, trailing spaces and line
 * breaks included, so a change of formatting fails here as well as a wrong value.
 */
#include <gtest/gtest.h>

#include "game/data/colors.h"
#include "game/data/quality.h"
#include "tests/data/tables_fixture.h"

namespace quality_test {

using engine::Color3;
using util::Json;

TEST(Quality, ColoursAndNames) {
  struct Case {
    int q;
    Color3 color;
    const char* name;
  };
  // Qualities 0 to 4 are known. A number on either side of that range gets red and a text that
  // carries the number itself.
  const Case cases[] = {{0, {99, 99, 99}, "흰색 "},     {1, {19, 255, 19}, "고급 "},   {2, {0, 153, 255}, "희귀 "},
                        {3, {255, 51, 255}, "영웅 "},   {4, {255, 204, 0}, "전설 "},   {5, {255, 0, 0}, "알 수 없는 색상5"},
                        {-1, {255, 0, 0}, "알 수 없는 색상-1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::starToColor(c.q), c.color) << c.q;
    EXPECT_EQ(game::starToText(c.q), c.name);
  }
  EXPECT_EQ(game::starToColor(1, 1), (Color3{255, 0, 0}));
  EXPECT_EQ(game::starToColor(1, 0), (Color3{19, 255, 19}));
  // The E colours equal quality colours 1-4.
  EXPECT_EQ(game::colors::GreenE, game::starToColor(1));
  EXPECT_EQ(game::colors::BlueE, game::starToColor(2));
  EXPECT_EQ(game::colors::PurpleE, game::starToColor(3));
  EXPECT_EQ(game::colors::OrangeE, game::starToColor(4));
  EXPECT_EQ(game::colors::Blue, (Color3{0, 0, 225}));
  EXPECT_EQ(game::colors::skillGradeColor(4), game::colors::Gold);
  EXPECT_EQ(game::colors::skillGradeColor(0), game::colors::White);
  EXPECT_EQ(game::colors::byName("Purple2"), (Color3{153, 0, 255}));
}

class QualityTables : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    testdata::addPropNames(t);
    // Types 3, 1 and 4 are what the titles test tells apart by colour and badge; id 42 is left out
    // so that it can stand for an unknown title.
    t["cfg_chenghao"].push_back({{"chid", 1}, {"name", "영웅"}, {"type", 3}});
    t["cfg_chenghao"].push_back({{"chid", 2}, {"name", "초보"}, {"type", 1}});
    t["cfg_chenghao"].push_back({{"chid", 3}, {"name", "왕"}, {"type", 4}});
    cfg.loadCfgData(t.dump(), user);
  }
  game::ConfigData cfg;
  game::User user;
};

TEST_F(QualityTables, Titles) {
  auto none = game::getChengHao(cfg, 42);
  EXPECT_EQ(none.row, nullptr);
  EXPECT_EQ(none.color, game::starToColor(2));
  EXPECT_EQ(none.badge, "res/ui/images/img_232.png");
  auto hero = game::getChengHao(cfg, 1);
  ASSERT_NE(hero.row, nullptr);
  EXPECT_EQ(hero.color, game::starToColor(3));
  EXPECT_EQ(hero.badge, "res/ui/images/img_231.png");
  EXPECT_EQ(game::getChengHao(cfg, 3).badge, "res/ui/images/img_275.png");
  EXPECT_EQ(game::getChengHao(cfg, 2).badge, "");
  // Tips have colours of their own: type 3 gives {190, 146, 241} here, while the title itself is
  // shown in quality 3's {255, 51, 255}.
  EXPECT_EQ(game::getChengHaoTipsColor(cfg, 1), (Color3{190, 146, 241}));
  EXPECT_EQ(game::getChengHaoTipsColor(cfg, 2), (Color3{99, 99, 99}));
  EXPECT_EQ(game::getChengHaoTipsColor(cfg, 42), (Color3{95, 215, 245}));
}

TEST_F(QualityTables, JobNamesAndPictures) {
  user.senior = 6;
  EXPECT_EQ(game::getJobName(user, 2), "비스트 마스터");
  EXPECT_EQ(game::getJobName(user, 1), "비스트 마스터");  // the job argument is not used
  // With a third argument given, the user's senior of 6 no longer decides the name.
  EXPECT_EQ(game::getJobName(user, 2, 2), "헌터");
  EXPECT_EQ(game::getJobName(user, 3, 3, 0), "마법사");
  EXPECT_EQ(game::getJobName(user, 3, 3, 9), "환술사");
  EXPECT_EQ(game::getJobName(user, 3, 7), "");
  user.senior = 0;
  EXPECT_EQ(game::getJobName(user, 1), "전사");

  EXPECT_EQ(game::getUserImg(1, 1), "res/hero/imghero_005.jpg");
  EXPECT_EQ(game::getUserImg(2, 2), "res/hero/imghero_002.jpg");
  EXPECT_EQ(game::getUserHeadImg(3, 1, 8), "res/hero/hero_003.png");
  EXPECT_EQ(game::getUserHeadImg(1, 2), "res/hero/hero_006.png");
  EXPECT_EQ(game::getUserImg(4, 1), "");
  EXPECT_EQ(game::getUserJobIcon(1), "res/ui/images/img_08.png");
  EXPECT_EQ(game::getUserJobIcon(2, 0), "res/ui/images/img_07.png");
  EXPECT_EQ(game::getUserJobIcon(3, 4), "res/ui/images/img_380.png");
  EXPECT_EQ(game::getUserJobIcon(3, 9), "res/ui/images/img_385.png");
  EXPECT_EQ(game::getPartnerHead("12"), "res/hero/p_12.png");
}

TEST_F(QualityTables, PropertyTexts) {
  EXPECT_EQ(game::getPropStr(cfg, 1, 12), "힘 +12");
  // Percent properties are held in hundredths of a percent: 1550 / 100 = 15.5.
  EXPECT_EQ(game::getPropStr(cfg, 14, 1550), "피해 증가 +15.5%");
  EXPECT_EQ(game::getPropStr(cfg, 1, -3), "힘 -3");
  // Entries are id|factor and are found by id, not by position: property 1 takes 1.2 from the
  // second entry, then the factor argument, 10 x 1.2 x 1.2.
  game::PolishList polish = {"4|1.5", "1|1.2"};
  EXPECT_EQ(game::getPropStr(cfg, 1, 10, &polish, 1.2), "힘 +14");  // 14.4 with the fraction dropped
  EXPECT_EQ(game::getPropStr(cfg, 2, 10, &polish, 1.2), "민첩 +12");  // not named: only the factor
  EXPECT_EQ(game::getPropStr(cfg, 99, 10), "");
  EXPECT_EQ(game::getPropStr2(cfg, 1, 7.9), "+7");
  EXPECT_EQ(game::getPropStr2(cfg, 39, 250), "+2.5%");
  // 5 is 0.05%, which one decimal shows as 0.1%.
  EXPECT_EQ(game::getPropStr3(cfg, 39, 5), "0.1%");
  EXPECT_EQ(game::getPropStr3(cfg, 1, 7.9), "7");
  EXPECT_EQ(game::getPropStr3(cfg, 1, -7.9), "-7");

  game::PropTable t = {{4, 30}, {1, 12}, {39, 1000}};
  // The lines come out in id order, 1, 4, 39, whatever the order of the literal.
  EXPECT_EQ(game::itemPropTableToText2(cfg, t), "힘 +12\n체력 +30\n생명력 증가 +10.0%\n");
  // Two entries share a line, and an odd last one keeps its four spaces.
  EXPECT_EQ(game::itemPropTableToText(cfg, t), "힘 +12    체력 +30\n생명력 증가 +10.0%    ");
  EXPECT_EQ(game::splitPolishList(""), game::PolishList{});
  EXPECT_EQ(game::splitPolishList("1|1.2,4|1.5").size(), 2u);
}

}  // namespace quality_test
