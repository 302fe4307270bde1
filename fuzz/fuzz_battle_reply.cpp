// A battle command's reply as the loop reads it: the envelope's payload
// through the battle decoders (a bad shape becomes a refusal), then the log
// of a success as the replay reads it, every action text included. A log
// that cannot be replayed is refused (BattleDataError); nothing else may happen.
// The same payload also through the decoders that take it apart.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/battle/battle_log.h"
#include "game/battle/battle_replies.h"
#include "util/json.h"

namespace {

void replay(const util::Json& log) {
  try {
    game::BattleLog b = game::BattleLog::fromJson(log);
    for (const auto& turn : b.turns)
      for (const auto& entry : turn)
        for (const auto& text : entry) game::BattleAction::parse(text);
    b.actionCount();
  } catch (const game::BattleDataError&) {
  }
  try {
    game::BattleLog::gainsFromJson(log);
  } catch (const game::BattleDataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  util::Json payload = util::parseOrDiscarded(std::string(reinterpret_cast<const char*>(data), size));
  if (payload.is_discarded()) return 0;
  static const game::Decoder<game::BattleResult> battle = game::battleResult();
  static const game::Decoder<game::BattleResult> cross = game::crossBattleLogResult();
  static const game::Decoder<game::BossSweep> sweep = game::bossSweepResult();
  for (const auto* decoder : {&battle, &cross}) {
    game::Reply<game::BattleResult> r = game::decodeReply<game::BattleResult>("pve", *decoder, payload);
    if (r && r->reply) replay(r->reply->log);
  }
  game::decodeReply<game::BossSweep>("pvbQuick", sweep, payload);
  // As the loop reads it: taken out of the document, its log decoded at once.
  static const game::TakingDecoder<game::BattleResult> taking[] = {game::takeBattleResult(),
                                                                  game::takeCrossBattleLogResult()};
  for (const auto& decoder : taking) {
    util::Json own = payload;
    game::Reply<game::BattleResult> r = game::decodeTaking<game::BattleResult>("pve", decoder, own);
    if (r && r->log) r->log->actionCount();
    if (r && r->reply) replay(r->reply->log);
  }
  return 0;
}
