// The local server's rules for the furnace: the state and its daily
// counters, dismantling, forging with its refreshes and mythic gems, mythic
// forging, absorbing, inheritance and set crafting; every price is the
// server's and a refusal changes nothing.
#include <algorithm>
#include <functional>

#include "tests/devserver/helpers.h"

namespace forge_commands_test {

using namespace dstest;

namespace {

// Gives a plain long long, so checks and sums work on numbers and not on Json values.
long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class ForgeServerTest : public DevServerTest {
 protected:
  // The hero starts rich enough that prices do not get in the way. A test that wants a refusal for
  // lack of something lowers that one amount itself.
  void SetUp() override {
    DevServerTest::SetUp();
    s = heroSession(port, "smith", "대장장이");
    player([](Json& r) {
      r["ulv"] = 120;
      r["forgepoint"] = 100000;
      r["ug"] = 1000;
      r["ucoin"] = 100000000;
    });
  }
  // Strips the outer envelope. What remains starts with 1 and the results, or with 0 and the
  // refusal message, so a whole refusal can be compared as one array.
  Json call(const std::string& func, const Json& params = Json::array()) {
    return playerCommand(port, s, func, params)[1];
  }
  // Records a failure but still returns the reply, so the calling test runs on after a refusal.
  Json ok(const std::string& func, const Json& params = Json::array()) {
    Json r = call(func, params);
    EXPECT_EQ(r[0], 1) << func << ": " << r.dump();
    return r;
  }
  void player(const std::function<void(Json&)>& f) { server->state().updatePlayer(s.uid, f); }
  Json record() { return *server->state().player(s.uid); }
  // Parses a fresh copy of the stored text on each call. Changing the copy has no effect until it
  // is written back with setData, as setItem and addPiece do.
  Json bag() { return Json::parse(*server->state().data(s.uid, "bag")); }
  // Gives null when no piece has this eid, which is how the tests see that a piece was used up.
  Json piece(long long eid) {
    Json b = bag();
    for (const Json& e : b["equips"])
      if (n(e, "eid") == eid) return e;
    return nullptr;
  }
  // Item ids are text keys in the bag, so they are turned into numbers to compare. An item without
  // an entry counts as 0.
  long long item(long long id) {
    Json b = bag();
    for (auto it = b["items"].begin(); it != b["items"].end(); ++it)
      if (std::stoll(it.key()) == id) return util::toInt(it.value());
    return 0;
  }
  // Sets the count and does not add to it, so tests can place exactly the amount a price needs.
  void setItem(long long id, long long count) {
    Json b = bag();
    b["items"][std::to_string(id)] = count;
    server->state().setData(s.uid, "bag", b.dump());
  }
  // A new piece of model `ceid` in the stored bag (the sample tables number their models
  // tier × 1000 + slot × 10 + job, tier t being of level 5 × (t − 1), at least 1).
  long long addPiece(long long ceid, int star, const Json& changes = Json::object()) {
    // Copies the first piece of the bag to get the fields not set below, so the bag must already
    // hold one. The eid comes from nextEid, which is moved on so that the server's later pieces do
    // not collide with it.
    Json b = bag();
    long long eid = n(b, "nextEid");
    b["nextEid"] = eid + 1;
    Json e = b["equips"][0];
    // Model 25030, for example, gives slot 30 / 10 = 3, level (25 − 1) × 5 = 120 and job 0. Tier 1
    // would give level 0, which the max raises to 1.
    e["etype"] = ceid % 1000 / 10;
    e["lv"] = std::max(1LL, (ceid / 1000 - 1) * 5);
    e["ejob"] = ceid % 10;
    e["ceid"] = ceid;
    e["eid"] = eid;
    e["euser"] = 0;
    e["star"] = star;
    e["lock"] = 0;
    e["gemstr"] = "";
    e["advp"] = 0;
    e["advlv"] = 0;
    e["advexp"] = 0;
    e["issuit"] = 0;
    // Applied last, so a test's values win over the defaults above.
    for (auto it = changes.begin(); it != changes.end(); ++it) e[it.key()] = it.value();
    b["equips"].push_back(e);
    server->state().setData(s.uid, "bag", b.dump());
    return eid;
  }
  Session s;
};

TEST_F(ForgeServerTest, TheStateCountsFreeRefreshesAndTheMythicCraftsOfTheDay) {
  Json info = ok("getForgeInfonew")[1];
  EXPECT_EQ(n(info, "forgepoint"), 100000);
  EXPECT_EQ(n(info, "resettime"), 3);
  EXPECT_EQ(n(info, "dz3"), 0);
  EXPECT_EQ(n(info, "refreshcost"), 20);
  EXPECT_EQ(n(info, "forgeneed"), 1000 + 20 * 120);
  EXPECT_TRUE(info["equip2"].is_object());
  EXPECT_NE(n(info["equip3"], "advp"), 0);
  // Three free refreshes for all tabs, then 20 gems each; without them a refusal.
  for (long long tab : {2, 3}) ok("resetForgenew2", Json::array({tab}));
  ok("resetForgenew");
  EXPECT_EQ(n(record(), "ug"), 1000);
  Json after = ok("resetForgenew2", Json::array({2}))[1];
  EXPECT_EQ(n(after, "resettime"), 0);
  EXPECT_EQ(n(record(), "ug"), 980);
  // One gem below the price of 20, so the refusal is tested right at its edge.
  player([](Json& r) { r["ug"] = 19; });
  EXPECT_EQ(call("resetForgenew"), Json::array({0, "젬이 부족합니다."}));
  player([](Json& r) { r["ug"] = 1000; });
  // Mythic crafts: two free, then 50, 100, 150, 200, 200 gems; 20000 forge points each.
  player([](Json& r) { r["forgepoint"] = 200000; });
  // The seven crafts cost 700 gems and 140000 points together, within the 1000 and 200000 just
  // set, so none is refused for lack of means. The repeated 200 shows where the price stops
  // rising.
  const long long gems[] = {0, 0, 50, 100, 150, 200, 200};
  for (long long g : gems) {
    long long ug = n(record(), "ug"), fp = n(record(), "forgepoint");
    Json r = ok("dazaoForgeEquip2", Json::array({3}));
    EXPECT_EQ(r[2]["type"], "equip");
    EXPECT_EQ(ug - n(record(), "ug"), g);
    EXPECT_EQ(fp - n(record(), "forgepoint"), 20000);
  }
  // Short of forge points: refused, nothing taken.
  player([](Json& r) { r["forgepoint"] = 2999; });
  size_t pieces = bag()["equips"].size();
  EXPECT_EQ(call("dazaoForgeEquip2", Json::array({2})), Json::array({0, "분해도가 부족합니다."}));
  EXPECT_EQ(bag()["equips"].size(), pieces);
  // The next day the counters start again.
  Json st = Json::parse(*server->state().data(s.uid, "forge"));
  // Moving the stored day back by one makes the counters look like yesterday's, with no need to
  // move a clock.
  st["day"] = n(st, "day") - 1;
  server->state().setData(s.uid, "forge", st.dump());
  info = ok("getForgeInfonew")[1];
  EXPECT_EQ(n(info, "resettime"), 3);
  EXPECT_EQ(n(info, "dz3"), 0);
}

TEST_F(ForgeServerTest, ANormalCraftTakesForgeneedAndCreditsTheOffer) {
  // The offer is read before the craft, because the craft hands out exactly what the state showed
  // and charges the price shown there.
  Json info = ok("getForgeInfonew")[1];
  size_t pieces = bag()["equips"].size();
  long long chests = item(12);
  Json r = ok("dazaoForgeEquip");
  EXPECT_EQ(n(record(), "forgepoint"), 100000 - n(info, "forgeneed"));
  // The offer may be an item or a piece of equipment, so both outcomes are checked.
  if (info["type"] == "item") {
    EXPECT_EQ(r[2]["item"], info["item"]);
    EXPECT_EQ(item(12), chests + 1);
  } else {
    EXPECT_EQ(bag()["equips"].size(), pieces + 1);
    // The same eid proves that the offered piece itself was handed out, not a new one made at
    // craft time.
    EXPECT_EQ(n(r[2]["equip"][1], "eid"), n(info["equip"][1], "eid"));
  }
}

TEST_F(ForgeServerTest, DismantlingGivesPointsByGradeAndRefusesWhatMayNotGo) {
  long long a = addPiece(21030, 0), b = addPiece(21050, 2), c = addPiece(22050, 4);
  long long worn = addPiece(21060, 1, {{"euser", 1}});
  long long mythic = addPiece(21140, 4, {{"advp", 47}});
  long long locked = addPiece(22030, 1, {{"lock", 1}});
  long long socketed = addPiece(22030, 2, {{"gemstr", "101"}});
  // Each unfit piece is sent together with the good piece `a`. That `a` survives shows that the
  // list is refused as a whole and not worked off until the bad entry.
  for (long long bad : {worn, mythic, locked, socketed}) {
    Json r = call("delEquipnew", Json::array({std::to_string(a) + "," + std::to_string(bad)}));
    EXPECT_EQ(r[0], 0) << bad;
    EXPECT_FALSE(piece(a).is_null());
  }
  long long stones = item(3);
  Json r =
      ok("delEquipnew", Json::array({std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c)}));
  // The stars 0, 2 and 4 give 5, 20 and 150 points, 175 together.
  EXPECT_EQ(r[1], 5 + 20 + 150);
  EXPECT_EQ(n(record(), "forgepoint"), 100000 + 175);
  EXPECT_EQ(item(3), stones + 3);
  for (long long eid : {a, b, c}) EXPECT_TRUE(piece(eid).is_null());
  // The list may be empty; when pieces come back as a bonus, they must really be in the bag.
  for (const Json& bonus : r[2]) EXPECT_FALSE(piece(n(bonus[1], "eid")).is_null());
}

TEST_F(ForgeServerTest, MythicForgingMakesTheSlotsPropertyForFameAndPoints) {
  // Item 8 is the fame that pays here. The single craft takes 2000 of the 21000, and the 19000
  // left are too few for the dual craft, which takes 20000.
  setItem(8, 21000);
  // A hunter's bow is not for a warrior, nor a model of a slot without mythic forging.
  EXPECT_EQ(call("dazaoAdvEquip", Json::array({25012})), Json::array({0, "제작할 수 없는 장비입니다."}));
  Json single = ok("dazaoAdvEquip", Json::array({25030}))[1];
  EXPECT_EQ(n(single, "advp"), 33);
  EXPECT_EQ(item(8), 19000);
  EXPECT_EQ(n(record(), "forgepoint"), 80000);
  EXPECT_EQ(call("dazaoAdv2Equip", Json::array({25030})), Json::array({0, "명성이 부족합니다."}));
  setItem(8, 20000);
  Json dual = ok("dazaoAdv2Equip", Json::array({25030}))[1];
  EXPECT_EQ(n(dual, "advp"), 25033);
  EXPECT_EQ(item(8), 0);
}

TEST_F(ForgeServerTest, AbsorbingChargesByTheTargetsLevelAndRaisesTheMythicLevel) {
  long long target = addPiece(13140, 4, {{"advp", 47}, {"advlv", 2}, {"advexp", 2}});
  long long in1 = addPiece(21140, 4, {{"advp", 47}, {"advexp", 5}, {"uplv", 2}});
  long long in2 = addPiece(21140, 4, {{"advp", 29047}, {"advexp", 99}});
  long long plain = addPiece(21140, 3);
  EXPECT_EQ(call("upAdvp", Json::array({target, std::to_string(plain)})),
            Json::array({0, "흡수할 수 없는 장비입니다."}));
  EXPECT_EQ(call("upAdvp", Json::array({target, ""})), Json::array({0, "흡수할 장비가 없습니다."}));
  // One coin short. The inputs add 5 + 1 and 99 + 1, so 106 points, and the price is 106 × 100 ×
  // 60², since the target is of tier 13 and so of level 60. The inputs' own level 100 plays no
  // part.
  player([](Json& r) { r["ucoin"] = 106 * 100 * 3600 - 1; });
  std::string both = std::to_string(in1) + "," + std::to_string(in2);
  EXPECT_EQ(call("upAdvp", Json::array({target, both})), Json::array({0, "금화가 부족합니다."}));
  player([](Json& r) { r["ucoin"] = 106 * 100 * 3600; });
  Json r = ok("upAdvp", Json::array({target, both}));
  EXPECT_EQ(r[2], 106LL * 100 * 3600);
  EXPECT_EQ(r[3], 10);  // stones: uplv × 5
  // The target's 2 plus the 106 gained.
  EXPECT_EQ(n(r[1], "advexp"), 108);
  EXPECT_EQ(n(r[1], "advlv"), 11);  // 100 ≤ 108 < 121
  // The exact price leaves nothing, so the two refusals before it took no coins either.
  EXPECT_EQ(n(record(), "ucoin"), 0);
  EXPECT_TRUE(piece(in1).is_null());
  EXPECT_TRUE(piece(in2).is_null());
}

TEST_F(ForgeServerTest, InheritanceMovesTheMythicPropertyForTheTablesPrice) {
  long long source = addPiece(13140, 4, {{"advp", 47}, {"advlv", 5}, {"advexp", 20}});
  long long target = addPiece(15140, 3);
  // Slot 3 instead of the source's 14, so the property cannot move to it although the tier fits.
  long long other = addPiece(15030, 3);
  EXPECT_EQ(call("transAdvp", Json::array({source, other})), Json::array({0, "계승할 수 없는 장비입니다."}));
  Json r = ok("transAdvp", Json::array({source, target}));
  // The levels are 60 for the source and 70 for the target, and 25 is the mythic level 5 squared:
  // 10000 + 100 × 1300 × 25 = 3260000 coins. The refused attempt before must not have cost
  // anything, or the sum would not match.
  EXPECT_EQ(n(record(), "ucoin"), 100000000 - (10000 + 100 * (70 * 70 - 60 * 60) * 25));
  EXPECT_EQ(n(r[1], "advp"), 0);
  EXPECT_EQ(n(r[2], "advp"), 47);
  EXPECT_EQ(n(r[2], "advlv"), 5);
  // Read from the stored bag, so the change is saved and not just reported in the reply.
  EXPECT_EQ(n(piece(target), "advexp"), 20);
}

TEST_F(ForgeServerTest, SetCraftingTakesTheNeedsAndReturnsEthers) {
  long long low = addPiece(25030, 4, {{"advp", 25033}, {"advlv", 14}, {"advexp", 600}});
  long long cand = addPiece(25030, 4, {{"advp", 25033}, {"advlv", 21}, {"advexp", 575}});
  // The refusals come in order: the job advancement first, then the materials, then the gems. Each
  // step below removes one obstacle to reach the next message.
  EXPECT_EQ(call("setEquipSuit", Json::array({cand})), Json::array({0, "먼저 직업승급을 해주세요"}));
  player([](Json& r) { r["senior"] = 4; });
  EXPECT_EQ(call("setEquipSuit", Json::array({low})), Json::array({0, "재료부족"}));   // mythic level 14
  EXPECT_EQ(call("setEquipSuit", Json::array({cand})), Json::array({0, "재료부족"}));  // no blueprint
  // Exactly the amounts the craft takes, so the counts must end at 0. The refusal for 499 gems in
  // between must leave them untouched, or the craft after it would fail.
  setItem(75, 1);
  setItem(79, 8);
  setItem(78, 800);
  player([](Json& r) { r["ug"] = 499; });
  EXPECT_EQ(call("setEquipSuit", Json::array({cand})), Json::array({0, "젬 부족"}));
  player([](Json& r) { r["ug"] = 500; });
  Json r = ok("setEquipSuit", Json::array({cand}));
  EXPECT_EQ(n(r[1], "issuit"), 1);
  EXPECT_EQ(n(r[1], "advexp"), 275);
  ASSERT_EQ(r[3].size(), 3u);  // (575 − 275) / 100
  // An ether with 99 is worth 100 when absorbed, as the absorbing test shows, so the three give
  // back the 300 taken from the piece.
  for (const Json& e : r[3]) EXPECT_EQ(n(e, "advexp"), 99);
  EXPECT_EQ(item(75), 0);
  EXPECT_EQ(item(79), 0);
  EXPECT_EQ(item(78), 0);
  EXPECT_EQ(n(record(), "ug"), 0);
}

}  // namespace

}  // namespace forge_commands_test
