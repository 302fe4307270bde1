#include "game/battle/battle_replies.h"

namespace game {

BattleResult BattleResult::success(util::Json payload) {
  BattleResult r;
  r.status = 1;
  if (payload.is_object()) r.reply = BattleReply::fromJson(payload);
  r.payload = std::make_shared<const util::Json>(std::move(payload));
  return r;
}

namespace {

BattleResult readResult(const util::Json& result) {
  const int status = static_cast<int>(util::toInt(util::at(result, 1)));
  const util::Json& second = util::at(result, 2);
  if (status == 1) return BattleResult::success(second);
  BattleResult r;
  r.status = status;
  r.text = util::toText(second);
  r.number = util::toInt(second);
  return r;
}

}  // namespace

Decoder<BattleResult> battleResult() {
  return [](const util::Json& payload) -> Reply<BattleResult> { return readResult(payload); };
}

Decoder<BattleResult> crossBattleLogResult() {
  return [](const util::Json& payload) -> Reply<BattleResult> {
    BattleResult r = readResult(payload);
    if (r.status != 1) return r;
    return BattleResult::success({{"log", *r.payload}, {"type", "record"}});
  };
}

Decoder<BossSweep> bossSweepResult() {
  return resultRead<BossSweep>([](const util::Json& result) {
    const util::Json& payload = util::at(result, 2);
    if (!payload.is_object()) throw ReplyShapeError("the boss sweep is not a record");
    BossSweep s;
    s.reply = BattleReply::fromJson(payload);
    s.gains = BattleLog::gainsFromJson(s.reply.log);
    return s;
  });
}

Decoder<util::Json> boughtBossAttemptsResult() {
  return resultRead<util::Json>([](const util::Json& result) {
    const util::Json& uinfo = util::at(result, 2);
    if (!uinfo.is_object()) throw ReplyShapeError("the player record is not a record");
    return uinfo;
  });
}

}  // namespace game
