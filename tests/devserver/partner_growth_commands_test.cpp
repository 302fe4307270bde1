// The local server's rules for partner growth and names: trainings charged
// per training run and stopped where the conditions are met, candidates kept
// until confirmed, mastery locks and prices, skill refreshes and their day's
// count, renames with their prices and wait, the signature and the titles.
#include <cmath>

#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace partner_growth_commands_test {

using namespace dstest;

namespace {

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// Runs a server on a hand-moved clock with one hero of known level, gold, gems and VIP, so each
// price can be checked as an exact difference in the record.
class GrowthServerTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = heroSession(port, "growth", "성장");
    setRecord([](Json& r) {
      r["ulv"] = 30;
      r["ucoin"] = 1000000;
      r["ug"] = 1000;
      r["vip"] = 2;
    });
  }
  // Checks only that the server answered the command. The value returned is the command's own
  // reply, which may well be a refusal such as [0, text].
  Json ok(const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << " " << env.dump();
    return env[1];
  }
  // Writes to the server's state directly, past the commands, to put the hero just under or over a
  // limit.
  void setRecord(const std::function<void(Json&)>& f) { server->state().updatePlayer(s.uid, f); }
  // A copy of the record as it stands now; call it again after each command to see what was
  // charged.
  Json record() { return *server->state().player(s.uid); }
  // Asks the server afresh on each call and gives a null value when the hero has no such partner.
  // The reply is held in a variable because the loop refers into it.
  Json partner(long long id) {
    Json all = ok("getPartner");
    for (const Json& p : all[1])
      if (n(p, "partnerid") == id) return p;
    return Json();
  }
  // The server reads its time from here, so the days of a rename wait pass with advanceBy.
  util::ManualClock clock;
  Session s;
};

TEST_F(GrowthServerTest, TrainingsAreChargedPerRunAndKeptUntilConfirmed) {
  // A gem training: 20 gems at VIP 2; the candidate waits for its confirmation.
  Json r = ok("upPartner", Json::array({103, 2}));
  ASSERT_EQ(r[0], 1);
  EXPECT_EQ(n(record(), "ug"), 980);
  std::string candidate = r[1].get<std::string>();
  // The training has been paid for, yet the partner's confirmed value is still empty until the
  // confirmation moves the candidate over.
  EXPECT_EQ(partner(103)["oldep"], "");
  EXPECT_EQ(ok("comfirmPartner", Json::array({103})), Json::array({1}));
  EXPECT_EQ(partner(103)["oldep"], candidate);
  // Confirming uses the candidate up, so a second confirmation finds nothing.
  EXPECT_EQ(ok("comfirmPartner", Json::array({103})), Json::array({0, "확인할 육성 결과가 없습니다."}));

  // Each row sets the VIP so that just one rule can refuse: 7 is one short of the 8 that kind 4
  // needs, while the unknown partner is asked for at VIP 8 to get past that rule.
  struct Refused {
    int vip;
    Json params;
    const char* text;
  } refused[] = {{2, Json::array({103, 3}), "VIP5 이상만 프리미엄 육성 진행 가능"},
                 {7, Json::array({103, 4}), "VIP8 이상만 지존육성 진행 가능"},
                 {8, Json::array({999, 4}), "용병을 찾을 수 없습니다."},
                 {8, Json::array({103, 1}), "요청 인자가 올바르지 않습니다."}};
  for (const auto& c : refused) {
    setRecord([&](Json& rec) { rec["vip"] = c.vip; });
    EXPECT_EQ(ok("upPartner", c.params), Json::array({0, c.text}));
  }
  setRecord([](Json& rec) { rec["ug"] = 10; });
  EXPECT_EQ(ok("upPartner", Json::array({103, 2})), Json::array({0, "젬 부족"}));

  // A gold batch stops at the first candidate that meets the conditions; each run is charged.
  for (int attempt = 0; attempt < 5; ++attempt) {
    double before = n(record(), "ucoin");
    Json batch = ok("upPartnerTen", Json::array({103, "1|2|3|4", 10}));
    ASSERT_EQ(batch[0], 1);
    long long ran = static_cast<long long>(batch[1].size());
    // The third value is the number of runs not made. A batch that stops at its fourth candidate
    // returns 4 candidates and 6, and costs 60000.
    EXPECT_EQ(ran + batch[2].get<long long>(), 10);
    EXPECT_EQ(before - n(record(), "ucoin"), ran * 30 * 500);
    // Of all the candidates in a batch only the last one waits for confirmation.
    EXPECT_EQ(partner(103)["newep"], batch[1].back());
  }
  EXPECT_EQ(ok("upPartnerTen", Json::array({103, "", 10})), Json::array({0, "선별 조건 선택"}));
  // 100 gold does not cover even one run, so the batch is refused as a whole.
  setRecord([](Json& rec) { rec["ucoin"] = 100; });
  EXPECT_EQ(ok("upPartnerTen", Json::array({103, "1", 10})), Json::array({0, "금전부족"}));
}

TEST_F(GrowthServerTest, MasteryKeepsLockedValuesAndChargesGemsForThem) {
  EXPECT_EQ(ok("getoldzhuanjing", Json::array({103})), Json::array({1, Json::array({0, 0, 0, 0, 0})}));
  // Two kept values: 20 gems each per training; gold by the level (near(30 / 5) x 5000).
  Json one = ok("skillzhuanjing", Json::array({103, 0, 1, 1, 0, 1, 0}));
  ASSERT_EQ(one[0], 1);
  // A 0 among the five flags keeps the value and a 1 trains it. The flags 0, 1, 1, 0, 1 keep the
  // first and fourth, which are still 0 from the start.
  EXPECT_EQ(one[1][0], 0);
  EXPECT_EQ(one[1][3], 0);
  // 0.7 is the most a value can reach here; the small margin allows for floating-point rounding.
  for (const Json& v : one[1]) EXPECT_LE(v.get<double>(), 0.7 + 1e-9);
  // Two kept values at 20 gems each take 40 of the 1000.
  EXPECT_EQ(n(record(), "ug"), 960);
  EXPECT_EQ(n(record(), "ucoin"), 1000000 - 30000);
  // The batch below keeps values from the confirmed set, so this result has to be confirmed first
  // for its comparison with one[1] to hold.
  EXPECT_EQ(ok("comfirmzhuanjing", Json::array({103})), Json::array({1}));
  EXPECT_EQ(ok("getoldzhuanjing", Json::array({103}))[1], one[1]);

  Json batch = ok("skillzhuanjingTen", Json::array({103, 0, 0, 1, 1, 1, "3", 10}));
  ASSERT_EQ(batch[0], 1);
  size_t ran = batch[1].size();
  EXPECT_EQ(ran + batch[2].get<size_t>(), 10u);
  // The first two values are kept, so each run made costs 40 gems: three runs would leave 960 -
  // 120 = 840.
  EXPECT_EQ(n(record(), "ug"), 960 - static_cast<long long>(ran) * 40);
  for (const Json& r : batch[1]) {
    EXPECT_EQ(r[0], one[1][0]);
    EXPECT_EQ(r[1], one[1][1]);
  }
  // A condition only on kept values can never be met: refused as no condition.
  EXPECT_EQ(ok("skillzhuanjingTen", Json::array({103, 0, 0, 1, 1, 1, "1|2", 10})),
            Json::array({0, "선별 조건 선택"}));
  // One level under the 25 that the feature needs, with no value kept.
  setRecord([](Json& r) { r["ulv"] = 24; });
  EXPECT_EQ(ok("skillzhuanjing", Json::array({103, 1, 1, 1, 1, 1, 0})),
            Json::array({0, "캐릭터 25레벨 용병 마스터리 육성 기능 오픈"}));
}

TEST_F(GrowthServerTest, SkillRefreshesKeepTheLockedSlotsAndCountTheDay) {
  // Level 30: three open slots of the mage's skills.
  EXPECT_EQ(partner(103)["skill"], "301,302");
  // The second parameter names, slot by slot, the skill to hold; 0 leaves the slot free to change.
  // It has four places although only three slots are open at this level.
  Json r = ok("getPartnerskill", Json::array({103, Json::array({301, 0, 0, 0})}));
  ASSERT_EQ(r[0], 1);
  auto slots = util::split(r[1].get<std::string>(), ",");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0], "301");
  for (const auto& id : slots) EXPECT_EQ(id.substr(0, 1), "3");
  // A free refresh counts toward the day as well.
  EXPECT_EQ(n(record(), "partnerskill"), 1);
  EXPECT_EQ(n(record(), "ug"), 1000);
  // From the fifth refresh of the day on, gems by the count and the locks.
  setRecord([](Json& rec) { rec["partnerskill"] = 12; });
  // The locks are the skills that the first refresh returned for these slots. With the count at 12
  // and two locks, this refresh costs 90 gems.
  ok("getPartnerskill", Json::array({103, Json::array({std::stoi(slots[0]), std::stoi(slots[1]), 0, 0})}));
  EXPECT_EQ(n(record(), "ug"), 1000 - 90);
  // A lock on a skill that is not in its slot holds nothing.
  setRecord([](Json& rec) { rec["partnerskill"] = 4; });
  // Four refreshes are already counted, so this is the fifth and the first one charged, at 10
  // gems.
  ok("getPartnerskill", Json::array({103, Json::array({999, 0, 0, 0})}));
  EXPECT_EQ(n(record(), "ug"), 1000 - 90 - 10);
  EXPECT_EQ(ok("getPartnerskill", Json::array({103, 5})), Json::array({0, "요청 인자가 올바르지 않습니다."}));
}

TEST_F(GrowthServerTest, NamesSignatureAndTitles) {
  // These characters have a meaning in a form body or in JSON, so the name comes back whole only
  // if each step encodes and decodes it properly.
  const std::string name = "새&이름=+%\"용";
  EXPECT_EQ(ok("changePname", Json::array({name, 103})), Json::array({1}));
  EXPECT_EQ(partner(103)["name"], name);
  EXPECT_EQ(n(record(), "ug"), 900);
  EXPECT_EQ(ok("changePname", Json::array({"", 103})), Json::array({0, "닉네임을 입력해주세요"}));
  // Nineteen characters are too many for a partner's name; only the refusal itself is checked, not
  // its text.
  EXPECT_EQ(ok("changePname", Json::array({"가나다라마바사아자차카타파하가나다라마", 103}))[0], 0);

  EXPECT_EQ(ok("getRenameTsLeft", Json::array({0})), Json::array({1, 0}));
  const std::string hero = "영웅&=+%";
  EXPECT_EQ(ok("changeUname", Json::array({hero})), Json::array({1}));
  EXPECT_EQ(record()["uname"], hero);
  // Renaming the hero costs 200 gems, twice the partner's 100: 900 - 200 = 700.
  EXPECT_EQ(n(record(), "ug"), 700);
  EXPECT_EQ(ok("getRenameTsLeft", Json::array({0})), Json::array({1, 7 * 86400}));
  EXPECT_EQ(ok("changeUname", Json::array({"또다른이름"})),
            Json::array({0, "닉네임은 7일에 한번만 변경 가능합니다"}));
  // Stops ten seconds before the seven days are over, to show that the time left is counted to the
  // second.
  clock.advanceBy(7 * 86400 - 10);
  EXPECT_EQ(ok("getRenameTsLeft", Json::array({0})), Json::array({1, 10}));
  // The wait has to be over before the next two refusals, or they would be answered with the
  // seven-day text instead.
  clock.advanceBy(10);
  heroSession(port, "other", "남의이름");
  EXPECT_EQ(ok("changeUname", Json::array({"남의이름"})), Json::array({0, "이미 사용 중인 닉네임입니다."}));
  // One gem short of the price of 200.
  setRecord([](Json& r) { r["ug"] = 199; });
  EXPECT_EQ(ok("changeUname", Json::array({"또다른이름"})), Json::array({0, "젬 부족"}));

  const std::string sig = "서명 a&b=c+d%e \"x\"";
  EXPECT_EQ(ok("setUserSig", Json::array({sig})), Json::array({1}));
  EXPECT_EQ(record()["sig"], sig);
  EXPECT_EQ(ok("setUserSig", Json::array({"가나다라마바사아자차카타파하가나다라마바사"}))[0], 0);

  EXPECT_EQ(ok("getAllChenghao"), Json::array({1, Json::array()}));
  EXPECT_EQ(ok("setChenghao", Json::array({3})), Json::array({0, "획득하지 않은 칭호입니다."}));
  // The titles are written straight into the hero's data as JSON text, since no command used here
  // grants one.
  server->state().setData(s.uid, "titles", "[3,8]");
  EXPECT_EQ(ok("getAllChenghao"), Json::array({1, Json::array({{{"chid", 3}}, {{"chid", 8}}})}));
  EXPECT_EQ(ok("setChenghao", Json::array({8})), Json::array({1, 8}));
  EXPECT_EQ(n(ok("getUinfo")[2], "nowchid"), 8);
  // 0 is not among the titles held, yet it is accepted: it means wearing none.
  EXPECT_EQ(ok("setChenghao", Json::array({0})), Json::array({1, 0}));
}

}  // namespace

}  // namespace partner_growth_commands_test
