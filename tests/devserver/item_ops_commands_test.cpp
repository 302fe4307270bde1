// The local server's rules for using items, the operations on one piece,
// the gem upgrade and the skill sets, played on the demo smith: what each
// command takes and gives, and where it says no.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tests/devserver/helpers.h"

namespace item_ops_commands_test {

using namespace dstest;

namespace {

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class SmithTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.demoAccounts = true;
    startWith(o);
    s = loginOne(port, "demo-smith", "demo");
  }
  Json send(const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  Json bag() { return send("getBag"); }
  Json record() { return *server->state().player(s.uid); }
  long long item(long long id) {
    Json b = bag();  // kept alive through the loop
    for (const Json& r : b[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  // The demo's legendary chest at +23.
  Json chest() {
    Json b = bag();
    for (const Json& e : b[1])
      if (n(e, "ceid") == 7050 && n(e, "star") == 4) return e;
    ADD_FAILURE() << "no legendary chest";
    return nullptr;
  }
  Json timed(long long id) {
    Json b = bag();
    for (const Json& t : b[3])
      if (n(t, "itemid") == id) return t;
    return nullptr;
  }
  static std::map<long long, double> props(const Json& piece) {
    std::map<long long, double> out;
    for (const std::string& pair : util::split(util::toText(piece["pstr"]), ",")) {
      auto p = util::split(pair, "|");
      if (p.size() == 2) out[util::toInt(Json(p[0]))] += util::toNumber(Json(p[1]));
    }
    return out;
  }
  Session s;
};

TEST_F(SmithTest, ChestsMaterialsMedalsAndTimedStacksAreUsedByTheirRules) {
  // Ten chests give ten gems of level 1; the last two chests give two, then none is left.
  Json gems = send("openGem", Json::array({12, 10}));
  ASSERT_EQ(gems[0], 1);
  ASSERT_EQ(gems[1].size(), 10u);
  for (const Json& g : gems[1]) EXPECT_EQ(util::toInt(g) % 100, 1) << g;
  EXPECT_EQ(item(12), 2);
  EXPECT_EQ(send("openGem", Json::array({12, 10}))[1].size(), 2u);
  EXPECT_EQ(send("openGem", Json::array({12, 1})), Json::array({0, "보석 상자가 없습니다."}));

  // Ten materials make one piece fit for the warrior.
  size_t pieces = bag()[1].size();
  Json built = send("useItem", Json::array({4}));
  ASSERT_EQ(built[0], 1);
  EXPECT_TRUE(n(built[1], "ejob") == 0 || n(built[1], "ejob") == 1);
  EXPECT_EQ(bag()[1].size(), pieces + 1);
  EXPECT_EQ(item(4), 10);

  // Medal experience: what the reply says is what the record and the bag show.
  long long exp = n(record(), "seniorexp");
  EXPECT_EQ(send("useItems", Json::array({61, 10})), Json::array({1, 500, 5}));
  EXPECT_EQ(n(record(), "seniorexp"), exp + 500);
  EXPECT_EQ(item(61), 0);

  // An activity stack gives its gifts; a buff stack becomes a bonus; a view-only stack is not used.
  Json act = timed(74);
  long long gold = n(record(), "ucoin");
  Json gifts = send("useActItem", Json::array({74, act["endts"]}));
  ASSERT_EQ(gifts[0], 1);
  EXPECT_EQ(n(record(), "ucoin"), gold + 5000);
  EXPECT_EQ(n(timed(74), "count"), 1);
  size_t buffs = send("getUserBuff")[1].size();
  EXPECT_EQ(send("useBuff", Json::array({72, timed(72)["endts"]})), Json::array({1}));
  EXPECT_EQ(send("getUserBuff")[1].size(), buffs + 1);
  EXPECT_EQ(send("useBuff", Json::array({73, timed(73)["endts"]}))[0], 0);
  EXPECT_EQ(send("useActItem", Json::array({72, timed(72)["endts"]}))[0], 0);
}

TEST_F(SmithTest, GemsAreMergedDismantledAndUpgradedForTheirCosts) {
  long long gold = n(record(), "ucoin"), ones = item(101);
  Json merged = send("upGemnew1", Json::array({101}));
  ASSERT_EQ(merged[0], 1) << merged.dump();
  EXPECT_EQ(item(101), ones - 100);
  EXPECT_EQ(item(104), 2 + 20);
  EXPECT_EQ(n(record(), "ucoin"), gold - 10000000);
  EXPECT_EQ(send("upGemnew1", Json::array({101})), Json::array({0, "젬 수 부족"}));
  EXPECT_EQ(send("upGemnew1", Json::array({104}))[0], 0);

  Json down = send("downGem", Json::array({104}));
  EXPECT_EQ(down, Json::array({1, Json::array({{{"itemid", 103}, {"count", 2}}})}));
  EXPECT_EQ(item(104), 21);
  EXPECT_EQ(send("downGem", Json::array({103}))[0], 0);  // below level 4

  // A try on 104 takes its gold and two 103s; at full luck it always succeeds and luck starts over.
  server->state().updatePlayer(s.uid, [](Json& r) { r["uluck"] = 40; });
  gold = n(record(), "ucoin");
  EXPECT_EQ(send("upGemnew", Json::array({104})), Json::array({1, 1, 105, 1}));
  EXPECT_EQ(n(record(), "uluck"), 0);
  EXPECT_EQ(n(record(), "ucoin"), gold - 16000);
  EXPECT_EQ(item(103), 0);
  EXPECT_EQ(item(105), 1);
  // Without the lower gems it is refused and nothing is taken.
  EXPECT_EQ(send("upGemnew", Json::array({104}))[0], 0);
  // Tries on 101 either succeed or add the gem's level to the luck.
  for (int i = 0; i < 15; ++i) {
    long long luck = n(record(), "uluck"), held = item(102);
    Json t = send("upGemnew", Json::array({101}));
    ASSERT_EQ(t[0], 1);
    if (t[1] == 1)
      EXPECT_EQ(item(102), held + 1);
    else
      EXPECT_EQ(t, Json::array({1, 2, luck + 1}));
  }
}

TEST_F(SmithTest, EnhancementEnchantmentAndRerollTakeTheirPricesAndStopAtTheirLimits) {
  Json piece = chest();
  long long eid = n(piece, "eid");
  for (long long lv : {24, 25}) {
    long long gold = n(record(), "ucoin"), stones = item(3);
    Json r = send("upEquip", Json::array({eid}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(n(r[1], "uplv"), lv);
    long long paid = gold - n(record(), "ucoin");
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid, (stones - item(3)) * 2000);
  }
  EXPECT_EQ(send("upEquip", Json::array({eid})), Json::array({0, "이미 강화 레벨이 한계치입니다."}));

  // A kind of the chest's slot at grade 3: level 30 × 20000 gold and 25 dust, both halved by the sale.
  long long gold = n(record(), "ucoin"), dust = item(10);
  Json e = send("enchantEquip", Json::array({eid, 48, 3}));
  ASSERT_EQ(e[0], 1) << e.dump();
  EXPECT_EQ(n(e[1], "encp"), 48);
  EXPECT_EQ(n(e[1], "enclv"), 3);
  EXPECT_EQ(n(record(), "ucoin"), gold - 300000);
  EXPECT_EQ(item(10), dust - 12);
  EXPECT_EQ(send("enchantEquip", Json::array({eid, 48, 3})), Json::array({0, "이미 더 높은 인챈트입니다."}));
  EXPECT_EQ(send("enchantEquip", Json::array({eid, 48, 0})), Json::array({0, "인챈트 등급을 선택하세요."}));
  EXPECT_EQ(send("enchantEquip", Json::array({eid, 14, 2})),
            Json::array({0, "인챈트할 수 없는 속성입니다."}));

  // A reroll keeps the number of attributes and their points (plus any extra ones).
  auto base = [](const std::map<long long, double>& p) {
    double t = 0;
    for (const auto& [id, v] : p) t += id >= 1 && id <= 4 ? v : 0;
    return t;
  };
  for (const char* kind : {"resetEquip", "resetEquip2"}) {
    Json before = chest();
    long long gold2 = n(record(), "ucoin"), gems = n(record(), "ug");
    Json r = send(kind, Json::array({eid}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(util::split(util::toText(r[1]["pstr"]), ",").size(),
              util::split(util::toText(before["pstr"]), ",").size());
    EXPECT_EQ(base(props(r[1])), base(props(before)) + util::toNumber(r[2]));
    if (std::string(kind) == "resetEquip") {
      EXPECT_EQ(n(record(), "ucoin"), gold2 - 17500);  // (30 + 5) × 500
    } else {
      EXPECT_EQ(n(record(), "ug"), gems - 50);
    }
  }
}

TEST_F(SmithTest, PolishingHasADailyLimitAndSavesOnlyTheLatestFactor) {
  Json piece = chest();
  long long eid = n(piece, "eid"), pid = n(piece, "p1");
  EXPECT_EQ(send("getEquipMeltInfo"), Json::array({1, 1, 0, 0, 1.2}));
  EXPECT_EQ(send("saveEquipMelt", Json::array({eid}))[0], 0);  // nothing polished yet
  for (int i = 1; i <= 5; ++i) {
    Json r = send("setEquipMeltByType", Json::array({eid, pid, 1}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_GE(util::toNumber(r[1]), 1.0);
    EXPECT_LE(util::toNumber(r[1]), 1.2);
    EXPECT_EQ(r[3], 5 * i);  // experience
    EXPECT_EQ(r[4], i);      // plain polishes today
  }
  EXPECT_EQ(send("setEquipMeltByType", Json::array({eid, pid, 1})),
            Json::array({0, "금일 보통 연마 횟수를 모두 사용하였습니다."}));
  EXPECT_EQ(send("setEquipMeltByType", Json::array({eid, 999, 2}))[0], 0);
  Json saved = send("saveEquipMelt", Json::array({eid}));
  ASSERT_EQ(saved[0], 1);
  auto factorOf = [pid](const Json& p) {
    for (const std::string& pair : util::split(util::toText(p["pstrmelt"]), ","))
      if (util::toInt(Json(util::split(pair, "|")[0])) == pid)
        return util::toNumber(Json(util::split(pair, "|")[1]));
    return 0.0;
  };
  double f = factorOf(saved[1]);
  EXPECT_GE(f, 1.0);
  // The perfect polish always raises the factor; a second save needs a new polish.
  Json perfect = send("setEquipMeltByType", Json::array({eid, pid, 3}));
  EXPECT_GT(util::toNumber(perfect[1]), f);
  EXPECT_EQ(send("saveEquipMelt", Json::array({eid}))[0], 1);
  EXPECT_EQ(send("saveEquipMelt", Json::array({eid}))[0], 0);
}

TEST_F(SmithTest, SocketsOpenInOrderAndGemsGoInAndComeOutTogether) {
  Json piece = chest();
  long long eid = n(piece, "eid");
  long long gold = n(record(), "ucoin");
  EXPECT_EQ(send("openSock", Json::array({eid})),
            Json::array({1, 1, Json::array({{{"itemid", 1}, {"count", -30000}}})}));
  EXPECT_EQ(n(record(), "ucoin"), gold - 30000);
  for (long long hammer : {41, 42, 43}) {
    long long held = item(hammer);
    Json r = send("openSock", Json::array({eid}));
    EXPECT_EQ(r[2], Json::array({{{"itemid", hammer}, {"count", -1}}})) << r.dump();
    EXPECT_EQ(item(hammer), held - 1);
  }
  EXPECT_EQ(send("openSock", Json::array({eid})), Json::array({0, "슬롯을 더 열 수 없습니다."}));
  EXPECT_EQ(chest()["gemstr"], "0,0,0,0");

  auto before = props(chest());
  Json set = send("onGem", Json::array({eid, 101}));
  ASSERT_EQ(set[0], 1) << set.dump();
  EXPECT_EQ(set[1]["gemstr"], "101,0,0,0");
  double strength0 = before.count(1) ? before.at(1) : 0;
  EXPECT_EQ(props(set[1])[1], strength0 + 5);  // a level-1 strength gem adds 5
  EXPECT_EQ(send("onGem", Json::array({eid, 104})),
            Json::array({0, "같은 색의 보석은 하나만 장착할 수 있습니다."}));
  EXPECT_EQ(send("onGem", Json::array({eid, 201}))[1]["gemstr"], "101,201,0,0");
  long long strength = item(101), agility = item(201);
  Json off = send("offGem", Json::array({eid}));
  EXPECT_EQ(off[1]["gemstr"], "0,0,0,0");
  EXPECT_EQ(props(off[1]), before);
  EXPECT_EQ(item(101), strength + 1);
  EXPECT_EQ(item(201), agility + 1);
  EXPECT_EQ(send("offGem", Json::array({eid})), Json::array({0, "장착된 보석이 없습니다."}));
}

TEST_F(SmithTest, SkillSetsHoldTheHerosSkillsWithinTheSlotsAndRunesGradeThemEverywhere) {
  Json all = send("getUserAllSkill")[1];
  ASSERT_TRUE(all.is_array());
  EXPECT_NE(std::find(all.begin(), all.end(), Json(101)), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), Json(401)), all.end());  // the class's skills too
  EXPECT_EQ(std::find(all.begin(), all.end(), Json(201)), all.end());

  Json saved = send("setSkill", Json::array({"103,101"}));
  ASSERT_EQ(saved[0], 1);
  EXPECT_EQ(saved[1], "103,101");
  EXPECT_EQ(saved[2], n(record(), "zhanli"));
  struct Refused {
    const char* set;
    const char* ids;
    const char* text;
  } refused[] = {
      {"setPvpSkill", "201", "배우지 않은 스킬입니다."},
      {"setPvpSkill", "109", "레벨이 부족한 스킬입니다."},
      {"setCvcSkill", "101,101", "같은 스킬은 한 번만 장착할 수 있습니다."},
      {"setBossSkill", "101,102,103,104,105,106", "장착 가능한 스킬 수를 넘었습니다."},
  };
  for (const auto& r : refused)
    EXPECT_EQ(send(r.set, Json::array({r.ids})), Json::array({0, r.text})) << r.ids;
  EXPECT_EQ(send("setPvpSkill", Json::array({"102"})), Json::array({1, "102"}));
  EXPECT_EQ(send("setCvcSkill", Json::array({""})), Json::array({1, ""}));
  EXPECT_EQ(send("setBossSkill", Json::array({"104,101"})), Json::array({1, "104,101"}));

  // The rune grades skill 101 in every set that holds it.
  Json learnt = send("upgradeSkill", Json::array({1011}));
  ASSERT_EQ(learnt[0], 1) << learnt.dump();
  EXPECT_EQ(learnt[1], "103,1011");
  EXPECT_EQ(learnt[2], "102");
  EXPECT_EQ(learnt[3], n(record(), "zhanli"));
  EXPECT_EQ(learnt[4], "");
  EXPECT_EQ(learnt[5], "104,1011");
  Json info = send("getEquip")[1];
  EXPECT_EQ(info["skill"], "103,1011");
  EXPECT_EQ(info["bossskill"], "104,1011");
  EXPECT_EQ(send("upgradeSkill", Json::array({1011})), Json::array({0, "룬이 없습니다."}));
  Json graded = send("getUserAllSkill")[1];
  EXPECT_NE(std::find(graded.begin(), graded.end(), Json(1011)), graded.end());
  // "0" sets the arena set back to the default, the empty set, which the next load carries.
  EXPECT_EQ(send("setPvpSkill", Json::array({"0"})), Json::array({1, ""}));
  EXPECT_EQ(send("getEquip")[1]["pvpskill"], "");
  EXPECT_EQ(send("setPvpSkill", Json::array({"0,103"})), Json::array({0, "배우지 않은 스킬입니다."}));

  // The signature, with the characters a form body must carry unchanged.
  EXPECT_EQ(send("getUserSig"), Json::array({1, "망치 & 모루 = 100% \"장인\""}));
}

TEST_F(SmithTest, AHeroWithoutAClassCannotUseMedalItems) {
  Session hero = heroSession(port, "plain", "평범한");
  server->state().transaction([&] {
    Json b = Json::parse(*server->state().data(hero.uid, "bag"));
    b["items"]["61"] = 3;
    server->state().setData(hero.uid, "bag", b.dump());
  });
  EXPECT_EQ(playerCommand(port, hero, "useItems", Json::array({61, 1}))[1],
            Json::array({0, "승급을 하지 않아 사용하실 수 없습니다"}));
}

}  // namespace

}  // namespace item_ops_commands_test
