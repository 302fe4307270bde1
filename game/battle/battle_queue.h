// The one waiting slot for a special battle that other screens fill (arena,
// boss, tower, abyss, friend duel, cross-server replay, stored replay) and
// the texts and requests that belong to each kind.
#pragma once
#include <optional>
#include <string>

#include "util/json.h"

namespace game {

class ConfigData;

struct NextBattle {
  std::string type;  // "pvp", "pvb", "pvt", "pva", "pvf", "cb", "record"
  util::Json uid;
  std::string username;
  int mapid = 0;
  long long tid = 0;
  util::Json logid;
  util::Json data;  // "record": a battle payload
};

// The request of a queued kind; command empty for "record" (no request).
struct BattleRequest {
  std::string command;
  util::Json params;
};
BattleRequest requestFor(const NextBattle& b);

// The label text of the queued-battle label for each queuing operation.
std::string pvpLabel(const std::string& name);
std::string bossLabel(const ConfigData& cfg, int mapid);
std::string towerLabel(const ConfigData& cfg, long long tid);
std::string abyssLabel(const std::string& bossName);
std::string friendLabel(const std::string& name);
inline const char* kCrossLabel = "이어서 서버대전 관람";
inline const char* kRecordLabel = "이어서 전투 리플레이 실행";

// The text of the rest after a replay, naming the battle queued next.
std::string restTextFor(const std::optional<NextBattle>& next);

// The kind picture on `img_VS` for a kind ("" = stage battle).
std::string kindPicture(const std::string& kind);
// The next-battle picture shown during a rest for the queued kind ("" none queued).
std::string nextBattlePicture(const std::string& queuedKind);

}  // namespace game
