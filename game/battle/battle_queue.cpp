/*
 * Turns the type string of a queued battle into what depends on it: the request to send, the rest
 * text and the two pictures, with the label texts beside them. The functions keep no state and
 * throw nothing for an unknown type. Each chain of comparisons stands alone, so a new type has to
 * be entered in each one, or it silently takes the stage-battle default there.
 */
#include "game/battle/battle_queue.h"

#include "game/data/config_data.h"

namespace game {

// A type without a branch, "record" included, reaches the last return and gives an empty command,
// which a caller has to test before sending. Command and type may differ: "pvf" is sent as
// "pvpFriend" and "cb" as "getMyCbLog".
BattleRequest requestFor(const NextBattle& b) {
  const std::string& t = b.type;
  if (t == "pvp") return {"pvp", util::Json::array({b.uid})};
  if (t == "pvb") return {"pvb", util::Json::array({b.mapid})};
  if (t == "pvt") return {"pvt", util::Json::array({b.tid})};
  if (t == "pvf") return {"pvpFriend", util::Json::array({b.uid})};
  if (t == "pva") return {"pva", util::Json::array({0})};
  if (t == "cb") return {"getMyCbLog", util::Json::array({b.logid})};
  return {};
}

std::string pvpLabel(const std::string& name) { return "다음 도전:" + name + " ..."; }

// A map id that the table lacks leaves the name empty; the label is still built around the gap.
std::string bossLabel(const ConfigData& cfg, int mapid) {
  auto it = cfg.cfg_map.find(mapid);
  std::string name = it == cfg.cfg_map.end() ? "" : it->second.mname;
  return "이어서  " + name + " 스테이지 BOSS 도전...";
}

std::string towerLabel(const ConfigData& cfg, long long tid) {
  auto it = cfg.cfg_tower.find(static_cast<int>(tid));
  std::string name = it == cfg.cfg_tower.end() ? "" : it->second.name;
  return "이어서 하늘성 " + name + "에 도전합니다";
}

std::string abyssLabel(const std::string& bossName) { return "이어서 무한의 심연 " + bossName + " 도전"; }
std::string friendLabel(const std::string& name) { return "이어서 친구에게 도전" + name + " ..."; }

// Nothing queued and an unknown type end in the same text, that of the ordinary monster search.
std::string restTextFor(const std::optional<NextBattle>& next) {
  if (!next) return "몬스터 탐색 중, 전투가 곧 시작됩니다.";
  const std::string& t = next->type;
  if (t == "pvp") return "아레나 대전 상대 검색 중...";
  if (t == "pvb") return "Boss 전투 탐색 중...";
  if (t == "pvt") return "하늘성 탐색 중, 전투가 곧 시작됩니다.";
  if (t == "pvf") return "휴식 중입니다. 좋은 친구를 찾아보세요";
  if (t == "cb") return "휴식중, 서버대전 상대 검색…";
  if (t == "record") return "휴식중, 전투 리플레이 검색…";
  if (t == "pva") return "휴식중, 무한의 심연 탐색…";
  return "몬스터 탐색 중, 전투가 곧 시작됩니다.";
}

std::string kindPicture(const std::string& kind) {
  if (kind == "pvb" || kind == "pvt" || kind == "pva") return "res/ui/images/img_131_02.png";
  if (kind == "pvp" || kind == "pvf" || kind == "cb" || kind == "record") return "res/ui/images/img_131_03.png";
  return "res/ui/images/img_131_01.png";
}

// Groups the types as kindPicture does but with other images, so a type moved between groups must
// move in both.
std::string nextBattlePicture(const std::string& queuedKind) {
  const std::string& t = queuedKind;
  if (t == "pvp" || t == "pvf" || t == "cb" || t == "record") return "res/ui/images/img_202.png";
  if (t == "pvb" || t == "pva" || t == "pvt") return "res/ui/images/img_194.png";
  return "res/ui/images/img_193.png";
}

}  // namespace game
