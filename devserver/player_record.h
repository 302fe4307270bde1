// The calling player's record, for the commands that read it whole.
#pragma once
#include "devserver/dispatcher.h"
#include "devserver/state.h"
#include "util/json.h"

namespace devserver {

// The record of the player whose session the command checked; the command is
// refused when the player has none.
inline util::Json playerRecord(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  return *r;
}

}  // namespace devserver
