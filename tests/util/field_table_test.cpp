#include "util/field_table.h"

#include <gtest/gtest.h>

namespace {

using util::Json;

struct Row {
  int id = 0;
  long long big = 0;
  double rate = 0;
  std::string name;
  bool on = false;
  Json raw;
};

const util::FieldTable<Row>& rowFields() {
  static const auto t = util::FieldTable<Row>()
                            .field("id", &Row::id)
                            .field("big", &Row::big)
                            .field("rate", &Row::rate)
                            .field("name", &Row::name)
                            .field("on", &Row::on)
                            .field("raw", &Row::raw);
  return t;
}

TEST(FieldTable, ReadsWithTheGamesNumberRules) {
  struct Case {
    const char* json;
    int id;
    double rate;
    const char* name;
    bool on;
  } cases[] = {
      {R"({"id":7,"rate":1.5,"name":"검","on":1})", 7, 1.5, "검", true},
      {R"({"id":" 12 ","rate":"0.25","name":3,"on":"1"})", 12, 0.25, "3", true},
      {R"({"id":"x","rate":null,"on":0})", 0, 0, "", false},
      {R"({"id":2.5})", 3, 0, "", false},       // halves round up
      {R"({"id":-2.5,"on":true})", -2, 0, "", true},
      {R"([1,2,3])", 0, 0, "", false},          // the wrong shape reads as empty
      {R"("text")", 0, 0, "", false},
  };
  for (const Case& c : cases) {
    Row r = rowFields().read(Json::parse(c.json));
    EXPECT_EQ(r.id, c.id) << c.json;
    EXPECT_DOUBLE_EQ(r.rate, c.rate) << c.json;
    EXPECT_EQ(r.name, c.name) << c.json;
    EXPECT_EQ(r.on, c.on) << c.json;
  }
}

TEST(FieldTable, WritesBackWhatItReadsAndHandsBackTheRest) {
  Json src = Json::parse(R"({"id":4,"big":9000000000,"rate":0.5,"name":"방패","on":true,"raw":[1,"a"],"extra":{"x":1}})");
  Json rest;
  Row r = rowFields().read(src, rest);
  EXPECT_EQ(r.big, 9000000000LL);
  EXPECT_EQ(rest, Json::parse(R"({"extra":{"x":1}})"));
  Json back = rowFields().write(r);
  src.erase("extra");
  EXPECT_EQ(back, src);
}

TEST(FieldTable, KeepLeavesAFieldAloneWhenTheMemberIsAbsent) {
  struct Player {
    long long uid = 0;
    double coin = 0;
  };
  const auto t = util::FieldTable<Player>().field("uid", &Player::uid, util::Missing::Keep).field("coin", &Player::coin);
  Player p{42, 10};
  t.readInto(Json::parse(R"({"coin":"5"})"), p);
  EXPECT_EQ(p.uid, 42);
  EXPECT_EQ(p.coin, 5);
  t.readInto(Json::parse(R"({"uid":7})"), p);
  EXPECT_EQ(p.uid, 7);
  EXPECT_EQ(p.coin, 0);  // absent without Keep: the game's 0
}

TEST(FieldTable, PositionsAreOneBased) {
  struct Reply {
    int code = 0;
    std::string text;
    Json data;
  };
  const auto t = util::FieldTable<Reply>().at(1, &Reply::code).at(2, &Reply::text).at(3, &Reply::data);
  Reply r = t.read(Json::parse(R"([1,"좋아요",{"a":1}])"));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.text, "좋아요");
  EXPECT_EQ(r.data, Json::parse(R"({"a":1})"));
  Reply shortOne = t.read(Json::parse(R"([0])"));
  EXPECT_EQ(shortOne.code, 0);
  EXPECT_EQ(shortOne.text, "");
  EXPECT_TRUE(shortOne.data.is_null());
  EXPECT_EQ(t.write(r), Json::parse(R"([1,"좋아요",{"a":1}])"));
}

}  // namespace
