// A partner's record as the server sends it, the tables derived from its
// texts, and its stats and combat power as the client computes them.
#include <gtest/gtest.h>

#include "game/data/partner_record.h"

namespace partner_record_test {

using game::PartnerRecord;
using game::PartnerStats;
using util::Json;

namespace {

// The partner of the worked example: hero level 10, an intelligence partner
// with trained attributes, worn pieces and mastery.
Json examplePartner(const char* mastery = "0.3,0.4,0.2,0.4,0.1") {
  return {{"partnerid", "103"},
          {"name", "엘라"},
          {"mainp", 3},
          {"picindex", "3"},
          {"partnerbase", "1|20,2|30,3|40,4|25"},
          {"upep", "1|1,2|1,3|2,4|1"},
          {"oldep", "1|4,2|6,3|8,4|5"},
          {"partnerep", "1|6,3|12,4|8,5|40,10|20,11|40,13|500,14|500,39|200,43|500,46|10"},
          {"oldzhuanjing", mastery},
          {"newzhuanjing", ""},
          {"skill", "301,3024,0,999"}};
}

TEST(PartnerRecord, ReadsTheRecordAndDerivesItsTables) {
  PartnerRecord p = PartnerRecord::fromJson(examplePartner());
  EXPECT_EQ(p.partnerid, 103);  // digits in a text are a number
  EXPECT_EQ(p.mainp, 3);
  EXPECT_EQ(p.baseProps, (game::PropTable{{1, 20}, {2, 30}, {3, 40}, {4, 25}}));
  EXPECT_EQ(p.upProps.at(3), 2);
  EXPECT_EQ(p.oldProps.at(4), 5);
  EXPECT_EQ(p.equipProps.at(13), 500);
  EXPECT_EQ(p.oldzhuanjingProps, (std::array<double, 5>{0.3, 0.4, 0.2, 0.4, 0.1}));
  EXPECT_EQ(p.newzhuanjingProps, (std::array<double, 5>{}));  // empty: five zeros
  EXPECT_FALSE(p.newProps.has_value());
  EXPECT_FALSE(p.zhanli.has_value());
  EXPECT_EQ(p.skillIds(), (std::vector<int>{301, 3024, 0, 999}));
  // Mastery texts: missing, short, with junk; a repeated id in a PropString adds up.
  EXPECT_EQ(game::masteryValues("0.5,x,2"), (std::array<double, 5>{0.5, 0, 2, 0, 0}));
  Json j = examplePartner();
  j.erase("oldzhuanjing");
  j["partnerbase"] = "1|5,1|6";
  PartnerRecord q = PartnerRecord::fromJson(j);
  EXPECT_EQ(q.oldzhuanjingProps, (std::array<double, 5>{}));
  EXPECT_EQ(q.baseProps.at(1), 11);
}

TEST(PartnerStats, TheWorkedExampleWithAndWithoutMastery) {
  struct Case {
    const char* what;
    const char* mastery;
    std::map<int, double> shown;
    double power;
  } cases[] = {
      {"with mastery",
       "0.3,0.4,0.2,0.4,0.1",
       {{1, 40},
        {2, 46},
        {3, 84},
        {4, 48},
        {5, 40},
        {6, 101},
        {7, 84},
        {8, 9},
        {9, 48},
        {12, 74},
        {26, 685},
        {27, 220},
        {31, 52},
        {10, 65},
        {11, 130}},
       780},
      {"without mastery",
       "0,0,0,0,0",
       {{1, 40},
        {2, 46},
        {3, 84},
        {4, 48},
        {6, 84},
        {12, 46},
        {26, 490},
        {27, 200},
        {31, 40},
        {10, 65},
        {11, 130}},
       699},
      {"an absent mastery text computes as five zeros", "", {{6, 84}, {26, 490}}, 699},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PartnerStats s = game::calcPartnerZhanli(PartnerRecord::fromJson(examplePartner(c.mastery)), 10);
    for (const auto& [id, v] : c.shown) EXPECT_DOUBLE_EQ(s.value(id), v) << "property " << id;
    EXPECT_EQ(s.power, c.power);
  }
}

TEST(PartnerStats, BareAndEdgeCasesOfTheRules) {
  // No equipment, training or mastery: HP 10 x A4, mana 20 x L, hit near(0.6 A1 + 0.6 L^2).
  Json bare = {{"partnerid", 2}, {"mainp", 1}, {"partnerbase", "1|10,2|10,3|10,4|10"}, {"upep", "1|2"}};
  PartnerStats s = game::calcPartnerZhanli(PartnerRecord::fromJson(bare), 5);
  EXPECT_EQ(s.value(1), 20);
  EXPECT_EQ(s.value(26), 100);
  EXPECT_EQ(s.value(27), 100);
  EXPECT_EQ(s.value(7), 27);  // 12 + 15
  // Damage comes from the main attribute alone.
  EXPECT_EQ(s.value(10), 10);
  EXPECT_EQ(s.value(11), 20);
  // A mana percentage (40) changes nothing for a partner; mana may carry a fraction.
  Json mana = bare;
  mana["partnerep"] = "40|5000";
  mana["oldzhuanjing"] = "0,0,0,0,0.15";
  PartnerStats m = game::calcPartnerZhanli(PartnerRecord::fromJson(mana), 5);
  EXPECT_DOUBLE_EQ(m.value(27), 115);
  mana["oldzhuanjing"] = "0,0,0,0,0.125";
  EXPECT_DOUBLE_EQ(game::calcPartnerZhanli(PartnerRecord::fromJson(mana), 5).value(27), 112.5);
  // Halves go up, a negative half towards zero: a boost landing on x.5 / -x.5.
  Json half = bare;
  half["partnerbase"] = "1|10,2|10,3|10,4|10,5|0";
  half["partnerep"] = "5|25,48|-8000";  // 25 x 0.2 = 5; 5 is exact
  EXPECT_EQ(game::calcPartnerZhanli(PartnerRecord::fromJson(half), 5).value(5), 5);
  half["partnerep"] = "5|5,48|-5000";  // 2.5 goes up to 3
  EXPECT_EQ(game::calcPartnerZhanli(PartnerRecord::fromJson(half), 5).value(5), 3);
  half["partnerep"] = "5|-5,48|-5000";  // -2.5 goes to -2
  EXPECT_EQ(game::calcPartnerZhanli(PartnerRecord::fromJson(half), 5).value(5), -2);
}

}  // namespace

}  // namespace partner_record_test
