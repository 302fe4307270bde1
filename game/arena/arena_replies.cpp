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
  return [](const util::Json& payload) -> Reply<GvgState> {
    if (!payload.is_array() || payload.empty()) throw ReplyShapeError("the team-battle state is not a result list");
    GvgState s;
    s.ret = static_cast<int>(util::toInt(util::at(payload, 1)));
    switch (s.ret) {
      case 1:
      case 4:
        s.members = util::at(payload, 2);
        s.team = util::at(payload, 3);
        s.seconds = util::toNumber(util::at(payload, 4));
        break;
      case 2:
      case 3:
        s.seconds = util::toNumber(util::at(payload, 2));
        s.prize = static_cast<int>(util::toInt(util::at(payload, 3)));
        break;
      case 0:
        s.text = util::toText(util::at(payload, 2));
        s.prize = static_cast<int>(util::toInt(util::at(payload, 3)));
        break;
      default:
        break;
    }
    return s;
  };
}

Decoder<Rankings> rankingsReply() {
  static const auto fields = util::FieldTable<Rankings>().at(2, &Rankings::categories);
  return resultOf(fields);
}

}  // namespace game
