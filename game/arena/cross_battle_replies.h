// The replies of the cross-server season battles, decoded once: the state
// record the hub hands to the screen, the matching poll, the records, the
// season's top ten and the award texts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// `cb_info`: the player's standing in the season.
struct CbInfo {
  long long index = 0;  // place in the ranking; 0 not ranked
  long long rank = 0;   // season points
  double seasonts = 0;  // server time the season ends
  int active = 0;       // 1 while queued
  long long times = 0, logid = 0, maxlogid = 0;
};
CbInfo readCbInfo(const util::Json& record);

// One cross-server fight, as the poll and the record list give it.
struct CbBattleInfo {
  int ujob2 = 0, sex2 = 0, senior2 = 0, ulv2 = 0;
  std::string uname2, db2;
  long long rank2 = 0, rank = 0;
  util::Json logid;  // sent back as it came
  int ret = -1;      // records only: 1 won, 0 lost
  double ts = 0;     // records only
};

// The waiting record of a poll still matching.
struct CbWaiting {
  double nts = 0, ts = 0;
  long long index = 0, rank = 0, times = 0, maxlogid = 0, logid = 0;
};

// "getUserCbBattle": code 1 a match, code 2 still matching; any other code is
// a refusal (the dialog ignores it).
struct CbPoll {
  int code = 0;
  CbBattleInfo match;  // code 1
  CbWaiting waiting;   // code 2
};
Decoder<CbPoll> cbPollReply();

// "getMyCbList": [1, CbBattleInfo list] (an array or an object keyed by number).
Decoder<std::vector<CbBattleInfo>> cbListReply();

// "getMyCbLog": [1, BattleLog].
Decoder<util::Json> cbLogReply();

// "getCbRankTop10": [1, RankEntry list]; the fields the rank dialog reads.
struct CbRankRow {
  int ulv = 0, ujob = 0, senior = 0;
  std::string uname, db;
  long long rank = 0;
};
Decoder<std::vector<CbRankRow>> cbRankReply();

// "getCfgCbGift": [1, reward texts].
Decoder<std::vector<std::string>> cbGiftReply();

}  // namespace game
