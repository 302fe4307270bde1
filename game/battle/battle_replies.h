// The replies of the battle subsystem's commands, each decoded once, here.
//
// Battle requests ("pve", "pvp", "pvb", "pvt", "pvpFriend", "pva"), the sweep
// ("pvequick") and the cross-server log ("getMyCbLog") all answer [code, ...]
// and the battle loop reacts to every code: 1 carries a battle or a report,
// 0 the server's reason not to fight now (a 10-s rest), 2 a rest of so many
// seconds. They are read with the house rule and never refused for their
// shape (a payload that is no list reads as code 0 without a text), so a
// refusal of these calls means only that no answer came through the
// transport or the envelope: the loop's 30-s "네트워크 오류.." rest.
// "getMapAllInfo", "useItem" and "setAutoSell" carry only their code
// (doneResult).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/battle/battle_log.h"
#include "game/core/reply.h"
#include "util/json.h"

namespace game {

struct BattleResult {
  int status = 0;         // place 1
  std::string text;       // place 2 as text, for codes other than 1
  long long number = 0;   // place 2 as a number: the seconds of code 2, the reason of a refused sweep
  // Code 1: place 2 as sent (the duel result takes it whole); shared, so that
  // keeping the last result does not copy the document again. A result taken
  // out of its reply (takeBattleResult) keeps it without the log it decoded,
  // a duel's excepted.
  std::shared_ptr<const util::Json> payload;
  // Code 1 with a record as payload; without one the result cannot be applied
  // (the loop treats that as a battle error, like a log it cannot replay).
  std::optional<BattleReply> reply;
  // A result taken out of its reply, of a kind that replays its log: the log
  // decoded (reply->log is then null), shared with the replay, or why it
  // cannot be replayed. Both empty for a result read from a document (a
  // stored replay, battleResult()), whose log is decoded when it is played.
  std::shared_ptr<const BattleLog> log;
  std::string logRefusal;

  // A sweep's report (kind "pvequick").
  bool isSweep() const { return reply && reply->type == "pvequick"; }
  // A code-1 result carrying payload, as if it had come from the server (a stored replay).
  static BattleResult success(util::Json payload);
  // The same, its log taken out of payload and decoded (log, logRefusal).
  static BattleResult taken(util::Json payload);
};

// A battle request, the sweep.
Decoder<BattleResult> battleResult();
// "getMyCbLog": [1, log] is a replay of that log (kind "record"); other codes as above.
Decoder<BattleResult> crossBattleLogResult();
// The same two, taking the record and its log out of the envelope's document
// instead of copying them (BattleResult::taken): what the battle loop reads.
TakingDecoder<BattleResult> takeBattleResult();
TakingDecoder<BattleResult> takeCrossBattleLogResult();

// "pvbQuick", a boss fought by sweep: [1, payload] with the gains of the fight.
struct BossSweep {
  BattleReply reply;
  BattleLog gains;  // only the gain elements of the log
};
Decoder<BossSweep> bossSweepResult();

// "buyPvb": [1, uinfo], the whole player record after the purchase.
Decoder<util::Json> boughtBossAttemptsResult();

}  // namespace game
