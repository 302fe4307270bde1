// The local server's rules for what the player owns and wears: wearing on
// the hero and on partners, the lock, selling one piece or a grade, buying
// capacity, the timed list, the partners who join with the hero's level, and
// the demo accounts' bags and partners.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "devserver/dispatcher.h"
#include "tests/devserver/helpers.h"

namespace bag_hero_commands_test {

using namespace dstest;

namespace {

// Plays the bag and partner commands as a logged-in hero and checks both the reply and the state
// it leaves. Commands mostly go through ok(), which checks the outer flag and hands back the
// command's own result: 1 with its data, or 0 with a refusal text. Scenes are prepared by writing
// to the server's state directly, the bag through editBag() and addPiece() and the level through
// setLevel(), and the next command has to work from them. The last two tests start their own
// servers, one for a restart and one for the demo accounts.
long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class OwnedTest : public DevServerTest {
 protected:
  // Passes for a refusal by a rule as well, since that still comes with env[0] at 1; callers check
  // the first element of the result themselves. The check is an EXPECT because a gtest ASSERT
  // cannot be used in a function that returns a value.
  Json ok(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  // The result is [1, pieces, item stacks, timed stacks], which is why the callers index it with
  // 1, 2 and 3.
  Json bag(const Session& s) { return ok(s, "getBag"); }
  Json uinfo(const Session& s) { return ok(s, "getUinfo")[2]; }
  Json piece(const Session& s, long long eid) {
    // Held in a local because a range-for directly over bag(s)[1] would, before C++23, walk into a
    // temporary that is already destroyed. The other loops over replies do the same.
    Json b = bag(s);
    for (const Json& e : b[1])
      if (n(e, "eid") == eid) return e;
    // Null means the bag has no such piece; the sale tests use it to see that a piece is gone.
    return nullptr;
  }
  long long item(const Session& s, long long id) {
    Json b = bag(s);
    for (const Json& r : b[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  // Changes the stored bag directly, as a scene for a rule.
  void editBag(const Session& s, const std::function<void(Json&)>& f) {
    // The player must already have a stored bag, as the result is dereferenced unchecked. The
    // whole text is read, changed and written back, and no command's rule is applied to the
    // change.
    Json b = Json::parse(*server->state().data(s.uid, "bag"));
    f(b);
    server->state().setData(s.uid, "bag", b.dump());
  }
  // A new piece in the stored bag, from another piece of the bag.
  long long addPiece(const Session& s, const std::function<void(Json&)>& f) {
    long long eid = 0;
    editBag(s, [&](Json& b) {
      // Fields the caller does not set keep the values of the bag's first piece, so a test has to
      // set every field its rule depends on.
      Json e = b["equips"][0];
      // The id is taken from the bag's own counter and the counter moved on, so a piece created
      // later does not get the same id.
      eid = n(b, "nextEid");
      b["nextEid"] = eid + 1;
      e["eid"] = eid;
      e["euser"] = 0;
      e["lock"] = 0;
      // Runs after the defaults for wearer and lock, so the caller can still make the piece worn
      // or locked.
      f(e);
      b["equips"].push_back(e);
    });
    return eid;
  }
  // euser tells who wears a piece: 0 nobody, 1 the hero, otherwise a partner's id such as 101. A
  // result of 0 means the hero's slot is empty.
  long long wornIn(const Session& s, long long etype) {
    Json b = bag(s);
    for (const Json& e : b[1])
      if (n(e, "euser") == 1 && n(e, "etype") == etype) return n(e, "eid");
    return 0;
  }
  void setLevel(const Session& s, long long lv) {
    server->state().updatePlayer(s.uid, [lv](Json& r) { r["ulv"] = lv; });
  }
};

TEST_F(OwnedTest, WearingSwapsTakesOffAndRefusesWhatTheHeroCannotWear) {
  Session s = heroSession(port, "wearer", "착용자");
  long long worn = wornIn(s, 3);
  ASSERT_NE(worn, 0);
  // The spare helmet of the starting set goes on; the old one comes back to the bag.
  long long spare = 0;
  Json b = bag(s);
  for (const Json& e : b[1])
    if (n(e, "euser") == 0 && n(e, "etype") == 3) spare = n(e, "eid");
  // An id of 0 must not go on from here: setEquip takes it as the order to empty the slot, and the
  // test would check the wrong thing.
  ASSERT_NE(spare, 0);
  long long before = n(uinfo(s), "zhanli");
  Json r = ok(s, "setEquip", Json::array({spare, 3}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_TRUE(r[1].is_string());
  EXPECT_EQ(n(r[2], "uid"), s.uid);
  EXPECT_EQ(wornIn(s, 3), spare);
  EXPECT_EQ(n(piece(s, worn), "euser"), 0);
  EXPECT_NE(n(uinfo(s), "zhanli"), before);  // the spare is of a better grade
  // Taking off: the slot empties and the totals lose the helmet's life.
  auto life = [](const Json& totals) {
    // The totals are one text of id|value pairs separated by commas. Matching "26|" with its bar
    // keeps ids such as 260 out, and substr(3) leaves the value: "26|150" gives 150. Without such
    // a pair the life is 0.
    for (const std::string& pair : util::split(totals.get<std::string>(), ","))
      if (pair.rfind("26|", 0) == 0) return util::toNumber(Json(pair.substr(3)));
    return 0.0;
  };
  double withHelmet = life(r[1]);
  // The helmet's first property is its life, so taking it off has to lower the total by exactly
  // this value.
  double helmetLife = util::toNumber(piece(s, spare)["p1value"]);
  r = ok(s, "setEquip", Json::array({0, 3}));
  ASSERT_EQ(r[0], 1);
  EXPECT_EQ(wornIn(s, 3), 0);
  EXPECT_EQ(life(r[1]), withHelmet - helmetLife) << r[1];
  // The same piece again changes nothing but answers the totals.
  ok(s, "setEquip", Json::array({spare, 3}));
  EXPECT_EQ(ok(s, "setEquip", Json::array({spare, 3}))[0], 1);
  EXPECT_EQ(wornIn(s, 3), spare);

  long long bow = addPiece(s, [](Json& e) {  // the starting set is a warrior's: a hunter's weapon
    e["etype"] = 1;
    e["ejob"] = 2;
  });
  long long high = addPiece(s, [](Json& e) {
    e["etype"] = 1;
    e["ejob"] = 0;
    e["lv"] = 15;  // 15 > level 1 + 10
  });
  // With the piece before it this marks both sides of the limit of 1 + 10 = 11: level 14 counts as
  // 10 and passes, level 15 does not.
  long long fit = addPiece(s, [](Json& e) {
    e["etype"] = 1;
    e["ejob"] = 0;
    e["lv"] = 14;  // shown as 10: wearable
  });
  long long onPartner = addPiece(s, [](Json& e) {
    e["etype"] = 1;
    e["ejob"] = 0;
    e["euser"] = 101;
  });
  // `fit` serves both slot rows because it breaks no other rule: it goes on in slot 1 at the end
  // of the test, so those two refusals can only come from the slot asked for.
  struct Case {
    const char* what;
    Json params;
    const char* refusal;
  } refused[] = {
      {"not owned", Json::array({99999, 1}), "장비를 찾을 수 없습니다."},
      {"not a slot", Json::array({fit, 4}), "착용할 수 없는 부위입니다."},
      {"another slot", Json::array({fit, 2}), "착용할 수 없는 부위입니다."},
      {"another job", Json::array({bow, 1}), "직업에 맞지 않는 장비입니다."},
      {"too high", Json::array({high, 1}), "레벨보다 10레벨 높은 장비는 착용 불가"},
      {"worn by a partner", Json::array({onPartner, 1}), "용병이 착용 중인 장비입니다."},
  };
  long long weapon = wornIn(s, 1);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    Json x = ok(s, "setEquip", c.params);
    EXPECT_EQ(x, Json::array({0, c.refusal}));
    EXPECT_EQ(wornIn(s, 1), weapon);
  }
  EXPECT_EQ(ok(s, "setEquip", Json::array({fit, 1}))[0], 1);
  EXPECT_EQ(wornIn(s, 1), fit);
}

TEST_F(OwnedTest, LockAndTheSaleOfOnePiece) {
  Session s = heroSession(port, "seller", "판매왕");
  long long eid = addPiece(s, [](Json& e) {
    e["ceid"] = 3050;  // a level-10 model
    e["star"] = 2;
    e["uplv"] = 3;
    e["enclv"] = 1;
  });
  // One command both locks and unlocks: each call flips the state, and the third element reports
  // the new one. The sale is therefore tried between the two calls, while the piece is still
  // locked.
  Json r = ok(s, "lockEquip", Json::array({eid}));
  EXPECT_EQ(r, Json::array({1, "장비가 잠겼습니다.", 1}));
  EXPECT_EQ(ok(s, "sellEquip", Json::array({eid})), Json::array({0, "잠금 장비는 판매할 수 없습니다."}));
  EXPECT_EQ(ok(s, "lockEquip", Json::array({eid})), Json::array({1, "장비 잠금이 해제되었습니다.", 0}));
  EXPECT_EQ(ok(s, "lockEquip", Json::array({424242})), Json::array({0, "장비를 찾을 수 없습니다."}));

  // Items 3 and 10 are the stones and the dust that the sale's reply gives as its third and fourth
  // numbers. All three amounts are read before the sale so that the reply can be checked against
  // what really arrived.
  long long gold = n(uinfo(s), "ucoin"), stones = item(s, 3), dust = item(s, 10);
  r = ok(s, "sellEquip", Json::array({eid}));
  // (10 + 10) x 10 x 3 gold, 3 x 5 x 3 stones, 20 dust: from the model and the piece, never from the client.
  EXPECT_EQ(r, Json::array({1, 600, 45, 20}));
  EXPECT_EQ(n(uinfo(s), "ucoin"), gold + 600);
  EXPECT_EQ(item(s, 3), stones + 45);
  EXPECT_EQ(item(s, 10), dust + 20);
  EXPECT_TRUE(piece(s, eid).is_null());
  EXPECT_EQ(ok(s, "sellEquip", Json::array({wornIn(s, 1)})),
            Json::array({0, "착용 중인 장비는 판매할 수 없습니다."}));
}

// The bag's reply is written from texts kept beside the stored bag: after each
// kind of change (pieces added, changed in place, sold, worn, a battle's
// drops, the stored text replaced by hand) it is byte for byte the text of
// the bag the table holds.
TEST_F(OwnedTest, TheBagReplyIsTheStoredBagAfterEveryKindOfChange) {
  Session s = heroSession(port, "mirror", "거울");
  auto expected = [&] {
    Json b = Json::parse(*server->state().data(s.uid, "bag"));
    // The stored items are keyed by text, where "10" sorts before "3". The map's numeric keys put
    // 3 before 10, the order in which the reply has to list them.
    std::map<long long, long long> items;
    for (auto it = b["items"].begin(); it != b["items"].end(); ++it) items[std::stoll(it.key())] = it.value();
    Json records = Json::array();
    for (const auto& [id, count] : items) records.push_back({{"itemid", id}, {"count", count}});
    return devserver::jsonText(Json::array({1, Json::array({1, b["equips"], records, b["timed"]}), ""}));
  };
  // Takes the raw body rather than a parsed reply, because parsing would hide differences in
  // spacing or order.
  auto replied = [&] { return post(port, "/game/command", commandBody("c", "getBag", s.uid, s.key, "[]")).body; };
  long long added = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The order matters: the second step sets `added`, which the next two lock and wear. The first
  // step changes nothing but is compared too, so the later changes meet a bag that has already
  // been answered once.
  const Step steps[] = {
      {"a new hero", [] {}},
      {"a piece added by hand", [&] { added = addPiece(s, [](Json& e) { e["star"] = 1; }); }},
      {"a piece locked", [&] { ok(s, "lockEquip", Json::array({added})); }},
      {"a piece worn", [&] { ok(s, "setEquip", Json::array({added, n(piece(s, added), "etype")})); }},
      {"a piece sold",
       [&] {
         const Json owned = bag(s);
         for (const Json& e : owned[1])
           if (n(e, "euser") == 0 && n(e, "lock") == 0) {
             // One sale is enough, and the return ends the step. If no piece is free and unlocked,
             // the failure below is reported, as the step would otherwise pass without having sold
             // anything.
             EXPECT_EQ(ok(s, "sellEquip", Json::array({n(e, "eid")}))[0], 1);
             return;
           }
         ADD_FAILURE() << "no spare piece to sell: " << owned.dump();
       }},
      {"battles",
       [&] {
         // The battles' replies are not checked: whatever they drop, the comparison after the step
         // has to hold.
         for (int i = 0; i < 3; ++i) playerCommand(port, s, "pve", Json::array({1}));
       }},
      {"the stored text replaced", [&] { editBag(s, [](Json& b) { b["equips"].erase(0); b["items"]["3"] = 77; }); }},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(replied(), expected()) << "after " << step.what;
  }
}

TEST_F(OwnedTest, SaleByGradeSellsExactlyThePlainPiecesAndNamesThem) {
  Session s = heroSession(port, "bulk", "대량판매");
  // Builds an editor for addPiece() that first clears all that would keep a piece out of the sale
  // and then applies `more`. The inner lambda captures `more` by value because it outlives this
  // call.
  auto grade1 = [](std::function<void(Json&)> more = {}) {
    return [more](Json& e) {
      e["star"] = 1;
      e["gemstr"] = "";
      e["advp"] = 0;
      e["uplv"] = 0;
      e["enclv"] = 0;
      if (more) more(e);
    };
  };
  std::vector<long long> plain = {addPiece(s, grade1()), addPiece(s, grade1())};
  // Each of these differs from a plain piece in one point only, so a missing condition in the sale
  // would show as that one piece sold. A gem text of "0" already counts as not plain; only the
  // empty text does.
  std::vector<long long> kept = {addPiece(s, grade1([](Json& e) { e["uplv"] = 1; })),
                                 addPiece(s, grade1([](Json& e) { e["lock"] = 1; })),
                                 addPiece(s, grade1([](Json& e) { e["gemstr"] = "0"; })),
                                 addPiece(s, grade1([](Json& e) { e["advp"] = 39; })),
                                 addPiece(s, grade1([](Json& e) { e["enclv"] = 2; })),
                                 addPiece(s, grade1([](Json& e) { e["euser"] = 1; }))};
  // The starting set's own grade-1 spare (a ring) is plain too.
  Json b = bag(s);
  // The conditions here do not look at the lock, the enhancement or the other marks, so several
  // kept pieces would match them. The two searches leave those out and avoid listing a plain piece
  // twice.
  for (const Json& e : b[1])
    if (n(e, "star") == 1 && n(e, "euser") == 0 && util::toText(e["gemstr"]).empty() &&
        std::find(kept.begin(), kept.end(), n(e, "eid")) == kept.end() &&
        std::find(plain.begin(), plain.end(), n(e, "eid")) == plain.end())
      plain.push_back(n(e, "eid"));
  long long gold = n(uinfo(s), "ucoin");
  Json r = ok(s, "sellEquipByStar", Json::array({1}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[3].get<size_t>(), plain.size());
  std::vector<long long> sold;
  for (const Json& e : r[4]) sold.push_back(e.get<long long>());
  // Both lists are sorted because the test asks for the same pieces, not for an order in the
  // reply.
  std::sort(sold.begin(), sold.end());
  std::sort(plain.begin(), plain.end());
  EXPECT_EQ(sold, plain);
  EXPECT_EQ(n(uinfo(s), "ucoin"), gold + r[1].get<long long>());
  for (long long eid : plain) EXPECT_TRUE(piece(s, eid).is_null());
  for (long long eid : kept) EXPECT_FALSE(piece(s, eid).is_null()) << eid;
  // The kept grade-1 pieces are still in the bag, so this also shows that they do not count as
  // something to sell.
  EXPECT_EQ(ok(s, "sellEquipByStar", Json::array({1})), Json::array({0, "판매할 장비가 없습니다."}));
  EXPECT_EQ(ok(s, "sellEquipByStar", Json::array({4})),
            Json::array({0, "전설 장비는 일괄 판매할 수 없습니다."}));
}

TEST_F(OwnedTest, CapacityIsBoughtTenAtATimeUpTo200AndTheTimedListDropsEndedStacks) {
  Session s = heroSession(port, "packer", "짐꾼");
  // Enough for exactly two purchases at 100 gems: capacity goes 180, 190, 200 and gems 250, 150,
  // 50.
  server->state().updatePlayer(s.uid, [](Json& r) {
    r["ug"] = 250;
    r["bag"] = 180;
  });
  Json r = ok(s, "buyBag");
  ASSERT_EQ(r[0], 1);
  EXPECT_EQ(n(r[1], "bag"), 190);
  EXPECT_EQ(n(r[1], "ug"), 150);
  EXPECT_EQ(n(ok(s, "buyBag")[1], "bag"), 200);
  // The 50 gems left would not pay for it either, yet the answer is about the slots: the maximum
  // is checked before the price. The capacity is then lowered to 100 to bring out the gem refusal.
  EXPECT_EQ(ok(s, "buyBag"), Json::array({0, "가방 슬롯이 최대입니다."}));
  server->state().updatePlayer(s.uid, [](Json& r) { r["bag"] = 100; });
  EXPECT_EQ(ok(s, "buyBag"), Json::array({0, "젬이 부족합니다."}));  // 50 gems left
  EXPECT_EQ(n(uinfo(s), "bag"), 100);

  editBag(s, [](Json& b) {
    // One stack for each outcome: 72 is running and has a count, 73 ended at second 1000, and 74
    // has time left but a count of 0. Only 72 may remain.
    b["timed"] = Json::array({{{"itemid", 72}, {"count", 2}, {"endts", 4102444800LL}, {"buffts", 2}},
                              {{"itemid", 73}, {"count", 1}, {"endts", 1000}, {"buffts", 0}},
                              {{"itemid", 74}, {"count", 0}, {"endts", 4102444800LL}, {"buffts", 1}}});
  });
  r = ok(s, "getBagBuff");
  ASSERT_EQ(r[0], 1);
  ASSERT_EQ(r[1].size(), 1u);
  EXPECT_EQ(n(r[1][0], "itemid"), 72);
  EXPECT_EQ(bag(s)[3].size(), 1u);  // kept so
}

TEST_F(OwnedTest, PartnersJoinWithTheHerosLevelOneFightsAndTheyWearPiecesOfTheirJob) {
  Session s = heroSession(port, "captain", "대장");
  EXPECT_EQ(ok(s, "getPartner"), Json::array({1, Json::array()}));
  // Writing the level into the record is all it takes; the partners are there at the next
  // getPartner. Level 20 gives two of them and level 25 the third.
  setLevel(s, 20);
  Json list = ok(s, "getPartner")[1];
  ASSERT_EQ(list.size(), 2u);
  setLevel(s, 25);
  list = ok(s, "getPartner")[1];
  ASSERT_EQ(list.size(), 3u);
  std::vector<long long> ids;
  for (const Json& p : list) {
    ids.push_back(n(p, "partnerid"));
    for (const char* k : {"name", "mainp", "picindex", "partnerbase", "upep", "oldep", "partnerep",
                          "oldzhuanjing", "newzhuanjing", "skill"})
      EXPECT_TRUE(p.contains(k)) << k;
  }
  EXPECT_EQ(ids, (std::vector<long long>{101, 102, 103}));
  EXPECT_EQ(n(ok(s, "getEquip")[1], "partnerid"), 0);

  // One fights at a time; state 0 lets it rest.
  EXPECT_EQ(ok(s, "setPartner", Json::array({102, 1})), Json::array({1}));
  EXPECT_EQ(n(ok(s, "getEquip")[1], "partnerid"), 102);
  EXPECT_EQ(ok(s, "setPartner", Json::array({103, 1})), Json::array({1}));
  EXPECT_EQ(n(ok(s, "getEquip")[1], "partnerid"), 103);
  EXPECT_EQ(ok(s, "setPartner", Json::array({102, 0})), Json::array({1}));  // not the fighting one: no change
  EXPECT_EQ(n(ok(s, "getEquip")[1], "partnerid"), 103);
  EXPECT_EQ(ok(s, "setPartner", Json::array({103, 0})), Json::array({1}));
  EXPECT_EQ(n(ok(s, "getEquip")[1], "partnerid"), 0);
  EXPECT_EQ(ok(s, "setPartner", Json::array({7, 1})), Json::array({0, "용병을 찾을 수 없습니다."}));

  // The mage (103) wears an any-job chest; its properties come back summed.
  long long chest = addPiece(s, [](Json& e) {
    e["etype"] = 5;
    e["ejob"] = 0;
    e["lv"] = 1;
    e["star"] = 0;
    e["uplv"] = 0;
    e["p1"] = 5;
    e["p1value"] = 40;
    e["p2"] = 0;
    e["pstr"] = "1|6,4|8,39|200,46|10";
  });
  // The chest's own property 5 with value 40 is merged into its text by id, between 4 and 39. p2
  // is 0 and adds no entry.
  Json r = ok(s, "setPartnerEquip", Json::array({103, chest, 5}));
  EXPECT_EQ(r, Json::array({1, "1|6,4|8,5|40,39|200,46|10"}));
  EXPECT_EQ(n(piece(s, chest), "euser"), 103);
  Json partners = ok(s, "getPartner")[1];
  for (const Json& p : partners) {
    if (n(p, "partnerid") == 103) {
      EXPECT_EQ(p["partnerep"], "1|6,4|8,5|40,39|200,46|10");
    }
  }
  long long warriorWeapon = addPiece(s, [](Json& e) {
    e["etype"] = 1;
    e["ejob"] = 1;
  });
  // The hero is at level 25 by now, so the limit is 35 and 40 is beyond it. The hero's level
  // decides, although the refusal speaks of the partner's.
  long long tooHigh = addPiece(s, [](Json& e) {
    e["etype"] = 7;
    e["ejob"] = 0;
    e["lv"] = 40;
  });
  struct Case {
    const char* what;
    Json params;
    const char* refusal;
  } refused[] = {
      {"no such partner", Json::array({9, chest, 5}), "용병을 찾을 수 없습니다."},
      {"a slot partners do not wear", Json::array({103, chest, 3}), "용병은 이 부위를 착용할 수 없습니다."},
      {"worn by another partner", Json::array({101, chest, 5}), "이미 착용 중인 장비입니다."},
      {"worn by the hero", Json::array({103, wornIn(s, 1), 1}), "이미 착용 중인 장비입니다."},
      {"not the partner's job", Json::array({103, warriorWeapon, 1}), "직업에 맞지 않는 장비입니다."},
      {"more than 10 levels above the hero", Json::array({103, tooHigh, 7}),
       "용병의 레벨보다 10레벨 높은 장비는 착용이 불가합니다."},
  };
  // The chest stays on the mage (103) through all the rows; the row for partner 101 depends on
  // that.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ok(s, "setPartnerEquip", c.params), Json::array({0, c.refusal}));
  }
  // The warrior (101) may wear the warrior's weapon; taking the chest off empties the mage.
  EXPECT_EQ(ok(s, "setPartnerEquip", Json::array({101, warriorWeapon, 1}))[0], 1);
  // As with the hero, 0 in place of a piece empties the slot. The chest was all the mage wore, so
  // the totals come back as an empty text.
  EXPECT_EQ(ok(s, "setPartnerEquip", Json::array({103, 0, 5})), Json::array({1, ""}));
  EXPECT_EQ(n(piece(s, chest), "euser"), 0);
}

TEST(OwnedState, WornPiecesPartnersAndLocksSurviveARestart) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time apart; a folder left by an earlier
  // process with the same id is removed first.
  fs::path dir = fs::temp_directory_path() / ("ab-devserver-owned-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  devserver::Options o = memoryOptions();
  o.stateDir = dir.string();
  Session s;
  long long spare = 0;
  {
    // The block ends the first server before the second one opens the same folder.
    devserver::DevServer server(o);
    ASSERT_TRUE(server.start());
    s = heroSession(server.httpPort(), "keeper", "보관자");
    server.state().updatePlayer(s.uid, [](Json& r) { r["ulv"] = 15; });
    Json b = playerCommand(server.httpPort(), s, "getBag")[1];
    for (const Json& e : b[1])
      if (n(e, "euser") == 0) spare = n(e, "eid");
    playerCommand(server.httpPort(), s, "lockEquip", Json::array({spare}));
    playerCommand(server.httpPort(), s, "setPartner", Json::array({101, 1}));
  }
  devserver::DevServer again(o);
  ASSERT_TRUE(again.start());
  // The session of the first server is used again without a new login, so this also needs the
  // player's key to survive the restart.
  Json b = playerCommand(again.httpPort(), s, "getBag")[1][1];
  auto it = std::find_if(b.begin(), b.end(), [&](const Json& e) { return n(e, "eid") == spare; });
  ASSERT_NE(it, b.end());
  EXPECT_EQ(n(*it, "lock"), 1);
  EXPECT_EQ(n(playerCommand(again.httpPort(), s, "getEquip")[1][1], "partnerid"), 101);
  fs::remove_all(dir);
}

TEST(DemoAccounts, TheWarriorHasABagWorthLookingAtAndTheHunterThreePartners) {
  devserver::Options o = memoryOptions();
  o.demoAccounts = true;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  int port = server.httpPort();
  Session hero = loginOne(port, "demo-hero", "demo");
  Json b = playerCommand(port, hero, "getBag")[1];
  int unworn = 0, mythic = 0, locked = 0, legendary = 0, enhanced = 0;
  for (const Json& e : b[1]) {
    if (n(e, "euser") != 0) continue;
    ++unworn;
    // Each comparison adds 0 or 1, so one piece can count in several groups, for example as both
    // locked and legendary.
    mythic += n(e, "advp") != 0;
    locked += n(e, "lock") != 0;
    legendary += n(e, "star") == 4;
    enhanced += n(e, "uplv") != 0;
  }
  EXPECT_GE(unworn, 20);
  EXPECT_GE(mythic, 1);
  EXPECT_GE(locked, 1);
  EXPECT_GE(legendary, 1);
  EXPECT_GE(enhanced, 1);
  EXPECT_GE(b[2].size(), 8u);  // item stacks for the items and runes tabs
  EXPECT_GE(b[3].size(), 2u);  // timed stacks

  Json multi = accountLogin(port, "demo-multi", "demo");
  ASSERT_EQ(multi[1][0], 1);
  Json characters = multi[1][2];
  for (const Json& c : characters) {
    if (c[2]["uname"] != "데모궁수") continue;
    // The login's reply lists each character as id, key and info, so a session for the hunter can
    // be made from it without another login.
    Session hunter{c[0].get<long long>(), c[1].get<std::string>()};
    Json reply = playerCommand(port, hunter, "getPartner");
    Json partners = reply[1][1];
    ASSERT_EQ(partners.size(), 3u);
    EXPECT_EQ(n(playerCommand(port, hunter, "getEquip")[1][1], "partnerid"), 102);
    for (const Json& p : partners) {
      if (n(p, "partnerid") == 102) {
        EXPECT_FALSE(util::toText(p["partnerep"]).empty());
      }
    }
  }
}

}  // namespace

}  // namespace bag_hero_commands_test
