/*
 * Checks how util::FieldTable fills structs from JSON and turns them back into JSON, by comparing
 * struct members and whole JSON values. The tables for Row and Record are built once, on first
 * use, and shared by const reference; the other tests declare small tables of their own. Cases
 * listed in arrays read into a fresh struct each time, so nothing carries over between them. Some
 * tests set one way of reading against another, and the last one expects wrong declarations to
 * throw.
 */
#include "util/field_table.h"

#include <gtest/gtest.h>

namespace field_table_test {

namespace {

using util::Json;

// The members have six different types, so one table exercises six conversions. The defaults are
// also the values expected when the JSON has no such member.
struct Row {
  int id = 0;
  long long big = 0;
  double rate = 0;
  std::string name;
  bool on = false;
  Json raw;
};

// The static local is built on the first call, and later calls return the same table.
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
  // A member that the text lacks is expected as 0, "" or false. Strings such as " 12 " and "0.25"
  // read as numbers, and a number reads as text where a string is wanted. 2.5 becomes 3 but -2.5
  // becomes -2, so halves go up the number line and not away from zero.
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
  // 9000000000 does not fit in 32 bits, which shows that big keeps its full width. The table names
  // every member but "extra", so that one alone should land in rest.
  Json src = Json::parse(R"({"id":4,"big":9000000000,"rate":0.5,"name":"방패","on":true,"raw":[1,"a"],"extra":{"x":1}})");
  Json rest;
  Row r = rowFields().read(src, rest);
  EXPECT_EQ(r.big, 9000000000LL);
  EXPECT_EQ(rest, Json::parse(R"({"extra":{"x":1}})"));
  Json back = rowFields().write(r);
  // The table has no field for "extra", so src has to lose it before it can equal what write
  // gives.
  src.erase("extra");
  EXPECT_EQ(back, src);
}

TEST(FieldTable, KeepLeavesAFieldAloneWhenTheMemberIsAbsent) {
  struct Player {
    long long uid = 0;
    double coin = 0;
  };
  // Only uid is declared with Keep, so the two fields show both rules for an absent member on the
  // same struct.
  const auto t = util::FieldTable<Player>().field("uid", &Player::uid, util::Missing::Keep).field("coin", &Player::coin);
  Player p{42, 10};
  t.readInto(Json::parse(R"({"coin":"5"})"), p);
  EXPECT_EQ(p.uid, 42);
  EXPECT_EQ(p.coin, 5);
  // The second read goes into the same p, so the 5 that coin got from the first read has to be
  // replaced by 0.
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
  // An array shorter than the table counts as one whose later positions are absent: text becomes
  // "" and data null.
  Reply shortOne = t.read(Json::parse(R"([0])"));
  EXPECT_EQ(shortOne.code, 0);
  EXPECT_EQ(shortOne.text, "");
  EXPECT_TRUE(shortOne.data.is_null());
  EXPECT_EQ(t.write(r), Json::parse(R"([1,"좋아요",{"a":1}])"));
}

}  // namespace

namespace {

struct Record {
  int cut = 0;
  double whole = 0;
  std::string grades[3];
  long long id = 0;
  std::string note;
};

// The cast drops the fraction, so 2.7 gives 2 and "-2.7" gives -2. The "whole" field goes through
// toInt instead, which rounds: 2.5 gives 3.
int cutTowardsZero(const Json& v) { return static_cast<int>(util::toNumber(v)); }

// Element fields name two of the three grades, so the middle one belongs to no field. The custom
// field takes a pair of functions, one to read and one to write. notWritten applies to the field
// declared just before it, here "note".
const util::FieldTable<Record>& recordFields() {
  static const auto t =
      util::FieldTable<Record>()
          .field("cut", &Record::cut, cutTowardsZero)
          .field("whole", &Record::whole, [](const Json& v) { return static_cast<double>(util::toInt(v)); })
          .element("g0", &Record::grades, 0)
          .element("g2", &Record::grades, 2)
          // An id that is absent, 0 or "" leaves the one the record has.
          .custom(
              "id", [](const Json& v, Record& r) { if (!util::isEmpty(v)) r.id = util::toInt(v); },
              [](const Record& r) { return Json(r.id); })
          .field("note", &Record::note)
          .notWritten();
  return t;
}

TEST(FieldTable, ConvertersElementsAndCustomRules) {
  struct Case {
    const char* json;
    int cut;
    double whole;
    const char* g0;
    const char* g2;
    long long id;  // the record starts with id 5
  } cases[] = {
      {R"({"cut":2.7,"whole":2.5,"g0":"a","g2":3,"id":9})", 2, 3, "a", "3", 9},
      {R"({"cut":"-2.7","whole":"-2.5","id":"12"})", -2, -2, "", "", 12},
      {R"({"cut":"x","id":0})", 0, 0, "", "", 5},
      {R"({"id":""})", 0, 0, "", "", 5},
      {R"({"id":null})", 0, 0, "", "", 5},
      {R"({})", 0, 0, "", "", 5},
  };
  for (const Case& c : cases) {
    Record r;
    // Both values are set before reading. A 5 that survives shows the custom rule declined to
    // write, and "untouched" shows that reading leaves alone what no field covers.
    r.id = 5;
    r.grades[1] = "untouched";
    recordFields().readInto(Json::parse(c.json), r);
    EXPECT_EQ(r.cut, c.cut) << c.json;
    EXPECT_DOUBLE_EQ(r.whole, c.whole) << c.json;
    EXPECT_EQ(r.grades[0], c.g0) << c.json;
    EXPECT_EQ(r.grades[1], "untouched") << c.json;  // an element no field names
    EXPECT_EQ(r.grades[2], c.g2) << c.json;
    EXPECT_EQ(r.id, c.id) << c.json;
  }
  Record r = recordFields().read(Json::parse(R"({"cut":3,"whole":4,"g0":"x","g2":"y","id":8,"note":"n"})"));
  EXPECT_EQ(r.note, "n");
  // A field marked notWritten is read but left out of the record written back.
  EXPECT_EQ(recordFields().write(r), Json::parse(R"({"cut":3,"whole":4.0,"g0":"x","g2":"y","id":8})"));
}

TEST(FieldTable, TakingApartGivesWhatReadingGives) {
  const char* sources[] = {
      R"({"id":4,"big":"9000000000","rate":0.5,"name":"방패","on":true,"raw":{"a":[1]},"extra":{"x":1},"z":"q"})",
      R"({"id":null,"name":7,"raw":null})",
      R"({"only":"rest"})",
      R"({})",
      R"([1,2])",
  };
  for (const char* s : sources) {
    const Json src = Json::parse(s);
    Json restRead, restTaken;
    Row read = rowFields().read(src, restRead);
    // take gets a copy it may change, while src stays whole as the reference and for the failure
    // text.
    Json apart = src;
    Row taken = rowFields().take(apart, restTaken);
    // Row has no comparison of its own, so the two are compared through the JSON that write makes
    // of them.
    EXPECT_EQ(rowFields().write(taken), rowFields().write(read)) << s;
    EXPECT_EQ(restTaken, restRead) << s;
  }
}

// A table that names most of an object's members finds them in one walk of
// the object's members; what it finds must be what a look-up of each would,
// whatever the names (prefixes of each other, upper case, the empty name,
// Korean) and whichever are missing or come between them.
TEST(FieldTable, OneWalkOfTheMembersFindsWhatALookUpOfEachWould) {
  struct Names {
    std::string empty, a, ab, upper, b, korean, z;
    double num = 0;
  };
  using Text = std::string Names::*;
  const std::pair<const char*, Text> named[] = {{"", &Names::empty}, {"a", &Names::a},    {"ab", &Names::ab},
                                                {"B", &Names::upper}, {"b", &Names::b},   {"가", &Names::korean},
                                                {"z", &Names::z}};
  util::FieldTable<Names> all;
  // field changes the table it is called on, so the returned reference can be ignored here.
  for (const auto& [key, member] : named) all.field(key, member);
  all.field("n", &Names::num, util::Missing::Keep);
  const char* sources[] = {
      R"({"":"e","a":"1","ab":"2","B":"3","b":"4","가":"5","z":"6","n":7})",
      R"({"a":"1","aa":"x","ab":"2","abc":"y","b":"4","z":"6"})",
      R"({"0":"x","B":"3","가":"5"})",
      R"({"zz":"x","가나":"y","n":"8"})",
      R"({"":1,"z":2})",
      R"({})",
  };
  for (const char* text : sources) {
    SCOPED_TRACE(text);
    const Json src = Json::parse(text);
    Names kept;
    // -1 tells a kept value from one reset to 0, which a start value of 0 could not.
    kept.num = -1;
    all.readInto(src, kept);
    for (const auto& [key, member] : named) {
      Names one;
      // A table with a single field serves as the reference for the table that names eight.
      util::FieldTable<Names>().field(key, member).readInto(src, one);  // a look-up of that one
      EXPECT_EQ(kept.*member, one.*member) << key;
    }
    // src is const and cannot gain a member by indexing, so "n" is looked up only once contains
    // has found it.
    EXPECT_EQ(kept.num, src.contains("n") ? util::toNumber(src["n"]) : -1);
  }
}

TEST(FieldTable, AMemberOrPositionNamedTwiceIsADeclarationError) {
  // The JSON name is what must not repeat; that the two fields fill different members does not
  // help.
  EXPECT_THROW(util::FieldTable<Row>().field("id", &Row::id).field("id", &Row::big), std::logic_error);
  EXPECT_THROW(util::FieldTable<Row>().at(1, &Row::id).at(1, &Row::big), std::logic_error);
  // grades has three elements, so 3 is the first index outside it.
  EXPECT_THROW(util::FieldTable<Record>().element("g", &Record::grades, 3), std::logic_error);
  // With no field declared yet, notWritten has nothing to apply to.
  EXPECT_THROW(util::FieldTable<Row>().notWritten(), std::logic_error);
  // Positions and names are separate sets, so one table may use both.
  EXPECT_NO_THROW(util::FieldTable<Row>().at(1, &Row::id).field("id", &Row::big));
}

}  // namespace

}  // namespace field_table_test
