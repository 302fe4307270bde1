// A battle result taken out of its reply (what the battle loop reads) against
// the same reply read as a document: the same result, the same typed log or
// the same refusal of it, for good, broken and oversized replies.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/battle/battle_log.h"
#include "game/battle/battle_replies.h"
#include "game/core/reply_lists.h"

namespace battle_result_test {

using game::BattleLog;
using game::BattleResult;
using util::Json;

namespace {

// Name and hit points are the only values that vary, so the fighters of a log can be told apart by
// the two fields expectSameLog reads.
Json fighter(const char* name, int hp) {
  return {{"name", name}, {"lv", 3}, {"hp", hp}, {"mp", 10}, {"job", 2}, {"sex", 1}, {"picindex", "4"}};
}

// A log of n turns, each with two goes: the hero's (a 20-byte action text and a
// buff change) and the monster's (a number where a text should be).
Json battleLog(size_t turns) {
  // Starts as an explicit list, so a log of no turns would still carry [] and not null.
  Json t = Json::array();
  for (size_t i = 0; i < turns; ++i)
    t.push_back({{{"log", {"1,10,101,20,1,123456", "1001,20,5,3,0,0"}}}, {{"log", {7, "1,20,1,10,2,9"}}}});
  // Two shapes of drop: a plain row of numbers, and a pair whose second place is an object
  // describing the piece of equipment.
  Json drops = {{2, 3, 150, 4}, {1, {{"eid", 77}, {"name", "검"}}}};
  // Places count here: 1 holds the two sides (one hero against two monsters) and 2 the turns. The
  // broken logs below are made by overwriting those places by index.
  return {1, {{fighter("용사", 200)}, {fighter("늑대", 90), fighter("곰", 120)}}, t, 120, 300, drops, 5, 0,
          {{11, 2}}, 9};
}

// Wraps any value as the log, so a text or a report object can stand where a battle log belongs.
// The other fields are filled in so that a field lost on the way shows up as a difference;
// boxcount is a text while box is a number.
Json record(const char* type, Json log) {
  return {{"type", type},        {"log", std::move(log)}, {"battletime", 12.5}, {"stat", {95, 30, 1200, 800, 0.5}},
          {"box", 32},           {"boxitem", 4},          {"boxcount", "2"},    {"nowmid", 3},
          {"logid", "L-1"},      {"boxs", {1, 2}},        {"msg", "메시지"}};
}

// A failed ASSERT here leaves only this helper; the calling test runs on. Of the first side and
// the items only the counts are compared.
void expectSameLog(const BattleLog& a, const BattleLog& b) {
  EXPECT_EQ(a.result, b.result);
  // The sizes must agree before the loops below index both lists with one counter.
  ASSERT_EQ(a.side1.size(), b.side1.size());
  ASSERT_EQ(a.side2.size(), b.side2.size());
  for (size_t i = 0; i < a.side2.size(); ++i) {
    EXPECT_EQ(a.side2[i].name, b.side2[i].name);
    EXPECT_EQ(a.side2[i].hp, b.side2[i].hp);
  }
  EXPECT_EQ(a.turns, b.turns);
  EXPECT_EQ(a.exp, b.exp);
  EXPECT_EQ(a.coin, b.coin);
  EXPECT_EQ(a.stones, b.stones);
  EXPECT_EQ(a.medalExp, b.medalExp);
  ASSERT_EQ(a.drops.size(), b.drops.size());
  for (size_t i = 0; i < a.drops.size(); ++i) {
    EXPECT_EQ(a.drops[i].form, b.drops[i].form);
    EXPECT_EQ(a.drops[i].coins, b.drops[i].coins);
  }
  ASSERT_EQ(a.items.size(), b.items.size());
}

}  // namespace

// Each reply goes through both decoders and is then compared as far as it got: refused, accepted
// without a record, a report with an untyped log, or a battle with a typed log or a refusal. The
// first three leave the loop early.
TEST(BattleResultTaken, ReadsAsTheSameReplyReadAsADocumentWould) {
  // Place 1 becomes a list of one fighter where two sides are expected.
  Json noSides = battleLog(2);
  noSides[1] = Json::array({fighter("용사", 1)});
  // Turn 0 stays good and turn 1 becomes a text, so the break comes only after a readable turn.
  Json turnNotList = battleLog(2);
  turnNotList[2][1] = "x";
  struct Case {
    const char* what;
    Json result;  // place 2 of the envelope, as the server sends it
  };
  // Each row is [status, content]. The two logs past the cap differ in kind on purpose: a pve
  // payload gives its log up, while a pvf payload keeps it whole.
  const Case cases[] = {
      {"a stage battle", {1, record("pve", battleLog(3))}},
      {"a tower battle", {1, record("pvt", battleLog(1))}},
      {"a friend's duel (kept whole for its result screen)", {1, record("pvf", battleLog(2))}},
      {"a stored replay's kind", {1, record("record", battleLog(2))}},
      {"an offline report", {1, record("rework", {{"offlinetime", 60}, {"addcoin", 5}})}},
      {"a sweep's report", {1, record("pvequick", {{"win", 90}})}},
      {"turns past the caps", {1, record("pve", battleLog(game::kMaxBattleTurns + 40))}},
      {"a duel past the caps", {1, record("pvf", battleLog(game::kMaxBattleTurns + 1))}},
      {"a log without its two sides", {1, record("pve", noSides)}},
      {"a turn that is not a list", {1, record("pve", turnNotList)}},
      {"a log that is not a list", {1, record("pve", "log")}},
      {"no log", {1, {{"type", "pve"}, {"nowmid", 2}}}},
      {"a duel without its log", {1, {{"type", "pvf"}, {"nowmid", 2}}}},
      {"a record without a type", {1, {{"log", battleLog(1)}}}},
      {"a success that is no record", {1, "text"}},
      {"a success without its place 2", {1}},
      {"the server's reason not to fight", {0, "휴식 중"}},
      {"a rest of so many seconds", {2, 45}},
      {"a status sent as text", {"1", record("pve", battleLog(1))}},
      {"not a list", {{"type", "pve"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto doc = game::decodeReply<BattleResult>("pve", game::battleResult(), c.result);
    // Taking changes its input, so it works on a copy; the table is const and has to stay as
    // written.
    Json own = c.result;
    const auto taken = game::decodeTaking<BattleResult>("pve", game::takeBattleResult(), own);
    // Both must accept or both refuse. After a shared refusal there is no value to read, and the
    // case ends.
    ASSERT_EQ(doc.ok(), taken.ok());
    if (!doc) continue;
    EXPECT_EQ(taken->status, doc->status);
    EXPECT_EQ(taken->text, doc->text);
    EXPECT_EQ(taken->number, doc->number);
    ASSERT_EQ(taken->reply.has_value(), doc->reply.has_value());
    ASSERT_EQ(taken->payload != nullptr, doc->payload != nullptr);
    // Without a record, as with [0, text] or [2, 45], the payload must match whole when there is
    // one, and no typed log may appear.
    if (!doc->reply) {
      if (doc->payload) {
        EXPECT_EQ(*taken->payload, *doc->payload);
      }
      EXPECT_EQ(taken->log, nullptr);
      continue;
    }
    const game::BattleReply& a = *taken->reply;
    const game::BattleReply& b = *doc->reply;
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.battletime, b.battletime);
    // Once presence agrees, testing a.stat alone is enough to read both.
    ASSERT_EQ(a.stat.has_value(), b.stat.has_value());
    if (a.stat) {
      EXPECT_EQ(a.stat->coinPerHour, b.stat->coinPerHour);
    }
    EXPECT_EQ(a.box.box, b.box.box);
    EXPECT_EQ(a.box.boxcount, b.box.boxcount);
    EXPECT_EQ(a.nowmid, b.nowmid);
    EXPECT_EQ(a.logid, b.logid);
    EXPECT_EQ(a.boxs, b.boxs);
    EXPECT_EQ(a.msg, b.msg);
    // The log of these kinds is an object such as {"win": 90}, not a list of turns. They must
    // leave before the checks below, which expect the reply's own log to have been emptied.
    if (b.type == "rework" || b.type == "pvequick") {
      // Read as a document when shown: the same log, no typed one.
      EXPECT_EQ(a.log, b.log);
      EXPECT_EQ(taken->log, nullptr);
      EXPECT_TRUE(taken->logRefusal.empty());
      continue;
    }
    // The typed log, or its refusal with the same reason, as the loop's own decode.
    std::optional<BattleLog> expected;
    // Stays empty unless fromJson throws, in which case expected stays unset.
    std::string refusal;
    try {
      // The document reading still holds its log in full, which makes it the reference for the
      // taken one.
      expected = BattleLog::fromJson(b.log);
    } catch (const game::BattleDataError& e) {
      refusal = e.what();
    }
    // Holds for the duel as well: its log survives in the payload, not in this field.
    EXPECT_TRUE(a.log.is_null());
    if (expected) {
      ASSERT_NE(taken->log, nullptr);
      EXPECT_TRUE(taken->logRefusal.empty());
      expectSameLog(*taken->log, *expected);
      EXPECT_LE(taken->log->turns.size(), game::kMaxBattleTurns);
    } else {
      EXPECT_EQ(taken->log, nullptr);
      EXPECT_EQ(taken->logRefusal, refusal);
    }
    // The payload: the duel's as sent; the others without the log they gave up.
    Json withoutLog = *doc->payload;
    // Erased from a copy, because the duel is compared with the untouched payload. For a record
    // that never had a log this removes nothing.
    withoutLog.erase("log");
    EXPECT_EQ(*taken->payload, b.type == "pvf" ? *doc->payload : withoutLog);
  }
}

// Here the log itself sits beside the status, with no record around it, yet both readings must
// yield a reply, and the taken one has the type "record".
TEST(BattleResultTaken, ACrossServerLogReadsAsAReplayOfIt) {
  const Json cases[] = {{1, battleLog(2)}, {1, "x"}, {0, "기록이 없습니다"}, {1}};
  for (const Json& result : cases) {
    SCOPED_TRACE(result.dump());
    const auto doc = game::decodeReply<BattleResult>("getMyCbLog", game::crossBattleLogResult(), result);
    Json own = result;
    const auto taken = game::decodeTaking<BattleResult>("getMyCbLog", game::takeCrossBattleLogResult(), own);
    // Unlike the test above, a shared refusal is not accepted: all four replies must decode, even
    // the text log and the bare [1].
    ASSERT_TRUE(doc.ok());
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken->status, doc->status);
    EXPECT_EQ(taken->text, doc->text);
    // A status of 0 brings only its text, already compared, so there is no log to look for.
    if (doc->status != 1) continue;
    ASSERT_TRUE(taken->reply && doc->reply);
    EXPECT_EQ(taken->reply->type, "record");
    std::optional<BattleLog> expected;
    std::string refusal;
    try {
      expected = BattleLog::fromJson(doc->reply->log);
    } catch (const game::BattleDataError& e) {
      refusal = e.what();
    }
    if (expected) {
      ASSERT_NE(taken->log, nullptr);
      expectSameLog(*taken->log, *expected);
    } else {
      EXPECT_EQ(taken->logRefusal, refusal);
    }
  }
}

}  // namespace battle_result_test
