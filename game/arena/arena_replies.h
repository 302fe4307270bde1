// The replies of the competition subsystem's commands, decoded once. The
// lists of other players (`RankEntry` rows) stay as the server sends them
// until the screens that draw them come.
#pragma once
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getpvp": [1, opponents, own arena state]; any other code is a refusal
// with the server's text.
struct PvpReply {
  util::Json opponents;  // the PvpOpponent list
  util::Json my;         // index, pkleft, awards
};
Decoder<PvpReply> pvpReply();

// The "getSysPvtOpen" result [1, tower type, warm-up] that the main screen
// hands to the tower tab as its argument.
struct TowerOpening {
  int type = 0;
  util::Json warm;
};
TowerOpening readTowerOpening(const util::Json& result);

// "getPvtRank" ([1, floor holders]) and "getMyPvtInfo" ([1, TowerState]):
// the tower screen does not show them yet, so only their code is read.
Decoder<Done> towerRankReply();
Decoder<Done> towerStateReply();

// "getMygvg": the player's team-battle state. Every code is a state, not a
// refusal: 1 leads a team and 4 is a member ([ret, members, team, seconds]),
// 2 has applied and 3 takes no part ([ret, seconds, prize item id?]), 0 the
// battles are being fought ([0, text, prize item id?]).
struct GvgState {
  int ret = 0;
  util::Json members;  // ret 1 and 4
  util::Json team;     // ret 1 and 4
  double seconds = 0;  // ret 1 to 4
  std::string text;    // ret 0
  int prize = 0;       // ret 0, 2 and 3; 0 when absent
};
Decoder<GvgState> gvgStateReply();

// "TopTop": [1, seven lists, one per category]; the first row of each list
// is that category's leader.
struct Rankings {
  util::Json categories = util::Json::array();
};
Decoder<Rankings> rankingsReply();

}  // namespace game
