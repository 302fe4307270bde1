#include "game/arena/arena_replies.h"

#include "util/field_table.h"

namespace game {

Decoder<PvpReply> pvpReply() {
  static const auto fields = util::FieldTable<PvpReply>().at(2, &PvpReply::opponents).at(3, &PvpReply::my);
  return resultOf(fields);
}

TowerOpening readTowerOpening(const util::Json& result) {
  static const auto fields = util::FieldTable<TowerOpening>().at(2, &TowerOpening::type).at(3, &TowerOpening::warm);
  return fields.read(result);
}

Decoder<Done> towerRankReply() { return doneResult(); }
Decoder<Done> towerStateReply() { return doneResult(); }

Decoder<GvgState> gvgStateReply() {
  // What follows the code depends on it.
  static const auto inTeam = util::FieldTable<GvgState>()
                                 .at(2, &GvgState::members)
                                 .at(3, &GvgState::team)
                                 .at(4, &GvgState::seconds);
  static const auto waiting = util::FieldTable<GvgState>().at(2, &GvgState::seconds).at(3, &GvgState::prize);
  static const auto fighting = util::FieldTable<GvgState>().at(2, &GvgState::text).at(3, &GvgState::prize);
  return [](const util::Json& payload) -> Reply<GvgState> {
    if (!payload.is_array() || payload.empty()) throw ReplyShapeError("the team-battle state is not a result list");
    GvgState s;
    s.ret = static_cast<int>(util::toInt(payload[0]));
    if (s.ret == 1 || s.ret == 4) inTeam.readInto(payload, s);
    else if (s.ret == 2 || s.ret == 3) waiting.readInto(payload, s);
    else if (s.ret == 0) fighting.readInto(payload, s);
    return s;
  };
}

Decoder<Rankings> rankingsReply() {
  static const auto fields = util::FieldTable<Rankings>().at(2, &Rankings::categories);
  return resultOf(fields);
}

}  // namespace game
