/*
 * Checks how equipment, item, timed item and buff records are read from loosely typed JSON and how
 * equipment is written back. Numbers may arrive as text, and unreadable or absent ones become 0.
 * An item's count is either a number or an object, and the object's fields decide whether it
 * becomes a real piece or a template.
 */
#include <gtest/gtest.h>

#include "game/data/equip_record.h"

namespace equip_record_test {

using game::EquipRecord;
using game::ItemRecord;
using util::Json;

TEST(EquipRecordJson, NumbersMayBeTextAndMissingIsZero) {
  Json j = {{"eid", "123456"}, {"ceid", 1011}, {"etype", "1"}, {"euser", 37},    {"star", "4"},
            {"uplv", 7.5},     {"p1", 10},     {"p1value", "40.5"}, {"p2", "x"}, {"pstr", "1|30"},
            {"gemstr", "0,101"}, {"sock", 2},  {"lock", "1"},   {"advp", "2039"}, {"issuit", 1}};
  EquipRecord e = EquipRecord::fromJson(j);
  EXPECT_EQ(e.eid, 123456);
  EXPECT_EQ(e.etype, 1);
  EXPECT_EQ(e.euser, 37);
  EXPECT_EQ(e.star, 4);
  EXPECT_EQ(e.uplv, 8);  // whole numbers round halves up
  EXPECT_DOUBLE_EQ(e.p1value, 40.5);
  EXPECT_EQ(e.p2, 0);
  EXPECT_EQ(e.encp, 0);
  EXPECT_EQ(e.pstrmelt, "");
  // gemAt counts sockets from 1. Socket 3 lies past the two entries of gemstr and reads as 0, like
  // an empty one.
  EXPECT_EQ(e.gemAt(1), 0);
  EXPECT_EQ(e.gemAt(2), 101);
  EXPECT_EQ(e.gemAt(3), 0);
  EXPECT_EQ(e.advFirstId(), 39);
  EXPECT_EQ(e.advSecondId(), 2);
  EXPECT_EQ(EquipRecord::fromJson(Json()).eid, 0);
  EquipRecord back = EquipRecord::fromJson(e.toJson());
  EXPECT_EQ(back.gemstr, e.gemstr);
  EXPECT_EQ(back.advp, e.advp);
  EXPECT_EQ(back.lock, 1);
}

TEST(EquipRecordJson, ItemRecordsAndTimedItems) {
  ItemRecord stack = ItemRecord::fromJson(Json{{"itemid", "3"}, {"count", "25"}});
  EXPECT_EQ(stack.itemid, 3);
  EXPECT_EQ(stack.count, 25);
  EXPECT_FALSE(stack.equip);

  ItemRecord grant = ItemRecord::fromJson(Json{{"itemid", 6}, {"count", {{"eid", 9}, {"ceid", 1011}, {"star", 2}}}});
  // ASSERT ends the test here if no piece was made, because the next lines go through equip.
  ASSERT_TRUE(grant.equip);
  EXPECT_EQ(grant.equip->eid, 9);
  EXPECT_EQ(grant.equip->ceid, 1011);

  // The object has an eid but no ceid; that eid is the model's number, so it lands in the
  // template's ceid.
  ItemRecord preview = ItemRecord::fromJson(Json{{"itemid", 6}, {"count", {{"eid", 1011}, {"pcount", 3}, {"is_suit", 1}}}});
  EXPECT_FALSE(preview.equip);  // a template is never a piece
  EXPECT_EQ(preview.equipTemplate().ceid, 1011);
  EXPECT_EQ(preview.equipTemplate().pcount, 3);
  EXPECT_EQ(preview.equipTemplate().is_suit, 1);

  EXPECT_EQ(ItemRecord::fromJson(Json{{"itemid", 2}, {"count", "abc"}}).count, 0);

  game::TimedItem t = game::TimedItem::fromJson(Json{{"itemid", 71}, {"count", 2}, {"endts", "1800000000"}, {"buffts", 3}});
  EXPECT_EQ(t.itemid, 71);
  EXPECT_EQ(t.endts, 1800000000);
  EXPECT_EQ(t.buffts, 3);
}

TEST(EquipRecordJson, ClientAdditionsAreReadButNotWrittenBackAndBuffsKeepTheirRow) {
  EquipRecord e = EquipRecord::fromJson(Json{{"eid", 5}, {"ceid", 1011}, {"senior", "6"}, {"ename", "낡은 대검"}});
  EXPECT_EQ(e.senior, 6);
  EXPECT_EQ(e.ename, "낡은 대검");
  Json back = e.toJson();
  EXPECT_FALSE(back.contains("senior"));
  EXPECT_FALSE(back.contains("ename"));
  // A field added to or removed from toJson changes this count, so the two must be updated
  // together.
  EXPECT_EQ(back.size(), 23u);  // the server's fields, all of them
  EXPECT_EQ(back["eid"], 5);
  EXPECT_EQ(back["pstr"], "");

  // num and bvalue come as text and imgs as a number. The typed fields convert them, while raw
  // must keep the types as sent to compare equal.
  Json row = {{"name", "공격의 축복"}, {"num", "2"}, {"bpvalue", 14}, {"bvalue", "1500"}, {"imgs", 3}, {"endts", 1800000000}};
  game::UserBuff b = game::UserBuff::fromJson(row);
  EXPECT_EQ(b.name, "공격의 축복");
  EXPECT_EQ(b.num, 2);
  EXPECT_EQ(b.bvalue, 1500);
  EXPECT_EQ(b.imgs, "3");
  EXPECT_EQ(b.endts, 1800000000);
  EXPECT_EQ(b.raw, row);  // the dialog reads the row as it came
}

}  // namespace equip_record_test
