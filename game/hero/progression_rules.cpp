/*
 * Holds the fixed tables of the progression and the functions that look them up. Nothing here
 * changes state: the results depend on the arguments and, for classSkills and medalEffectText, on
 * the ConfigData passed in. Most table lookups clamp their index, so an out-of-range argument
 * gives the nearest entry, while the two medal bars share the star tables and percentOf.
 */
#include "game/hero/progression_rules.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "util/json.h"
#include "util/text.h"

namespace game {

int runeExchangeCost(int grade) {
  static constexpr int kCost[6] = {0, 0, 50, 200, 750, 2500};
  return grade >= 0 && grade <= 5 ? kCost[grade] : 0;
}

// Rune 3042 has job 3 and grade 2, which gives "res/skill/1302.png"; the two middle digits play no
// part.
std::string runePicture(int runeId) {
  if (runeId < 1000 || runeId > 9999) return "";
  return fmt::format("res/skill/1{}0{}.png", runeId / 1000, runeId % 10);
}

int gradeOf(int id) { return id >= 1000 ? id % 10 : 0; }

engine::Color3 fuseRateColor(int n) { return n <= 2 ? colors::Red : n <= 4 ? colors::BlueE : colors::Green; }

engine::Color3 runeGradeColor(int grade) {
  static constexpr engine::Color3 kColor[5] = {colors::Green, colors::Blue, colors::Purple, colors::Gold, colors::Red};
  return kColor[std::clamp(grade, 1, 5) - 1];
}

namespace {
const std::array<SeniorClass, 6> kClasses = {{
    {4, 1, "광전사", "광전사의 분노", 367, "전사의 폭력은 미학의 끝에 다다랐습니다!"},
    {5, 1, "성기사", "성기사의 판결", 368, "나는 전우를 지키는 견고한 방패다!"},
    {6, 2, "비스트 마스터", "비스트 마스터의 의지", 369, "야수정령의 분노를 느껴보고 싶은가?"},
    {7, 2, "레인져", "레인져의 거만함", 370, "한발의 화살로 구름을 뚫으니, 천군만마가 여기에 있구나!"},
    {8, 3, "비술사", "비술사의 낙인", 372, "마법에 대한 끝없는 갈증!"},
    {9, 3, "환술사", "환술사의 장악", 373, "전장의 정령 \n숙련된 전투의 귀재"},
}};
const Mission kMissions[3] = {{"80레벨 이상 지역 BOSS 80회 처치", 80},
                              {"장비를 분해하여 30000 분해도 획득", 30000},
                              {"어려움 난이도의 하늘탑 최종BOSS를 격파", 1}};
// Both tables are indexed by star and must change together: kTotal is the running sum of kNeed, so
// star 3 stands at 500 + 1000 + 1500 = 3000.
constexpr int kNeed[6] = {0, 500, 1000, 1500, 2000, 3000};
constexpr int kTotal[6] = {0, 500, 1500, 3000, 5000, 8000};
constexpr int kGradeCost[6] = {0, 300, 600, 900, 1500, 2500};

int percentOf(double counted, double need) {
  // Keeps the division below from a zero need; a negative count is clamped to 0 percent.
  if (need <= 0) return 0;
  return static_cast<int>(std::clamp<long long>(util::roundHalfUp(counted / need * 100), 0, 100));
}
}  // namespace

// The pointer leads into a constant table, so callers may keep it and must not free it.
const SeniorClass* seniorClass(int id) {
  for (const SeniorClass& c : kClasses)
    if (c.id == id) return &c;
  return nullptr;
}

std::vector<const SeniorClass*> seniorClassesOfJob(int job) {
  std::vector<const SeniorClass*> out;
  for (const SeniorClass& c : kClasses)
    if (c.job == job) out.push_back(&c);
  return out;
}

std::string seniorPicture(const SeniorClass& c) { return fmt::format("res/ui/images/img_{}.png", c.picture); }

// The pointers lead into cfg's own rows, so they last only as long as those do. Rows past the
// fifth match are passed over.
std::vector<const SkillRecord*> classSkills(const ConfigData& cfg, int cls) {
  std::vector<const SkillRecord*> out;
  for (const auto& [sid, row] : cfg.cfg_skill)
    if (row.sjob == cls && sid < 1000 && out.size() < 5) out.push_back(&row);
  return out;
}

const Mission& seniorMission(int n) { return kMissions[std::clamp(n, 1, 3) - 1]; }

int starNeed(int star) { return kNeed[std::clamp(star, 0, 5)]; }
int starTotal(int star) { return kTotal[std::clamp(star, 0, 5)]; }
int seniorGradeCost(int grade) { return kGradeCost[std::clamp(grade, 0, 5)]; }

MedalBar medalBar(int stars, double exp) {
  int s = std::clamp(stars, 0, 5);
  MedalBar b;
  // exp is the lifetime total, so the part already spent on reached stars comes off. Two stars
  // with 2250 give 2250 - 1500 = 750 of 1500, or 50 percent.
  b.counted = static_cast<long long>(exp) - kTotal[s];
  if (s >= 5) {
    // No next star exists at five, so the bar counts what lies beyond 8000 against kMedalMax: 9000
    // gives 1000 of 2500, or 40 percent.
    b.need = kMedalMax;
    b.percent = b.counted > kMedalMax ? 100 : percentOf(static_cast<double>(b.counted), kMedalMax);
  } else {
    b.need = kNeed[s + 1];
    b.percent = percentOf(static_cast<double>(b.counted), static_cast<double>(b.need));
  }
  return b;
}

MedalBar changeBar(int stars, double useExp) {
  int s = std::clamp(stars, 0, 5);
  MedalBar b;
  b.counted = static_cast<long long>(useExp) - kTotal[s];
  // Here the experience, not the star count, picks the final need: four stars with 8000 count 3000
  // against 2500, held at 100 percent. The min keeps five stars inside the table.
  b.need = useExp >= kTotal[5] ? kMedalMax : kNeed[std::min(s + 1, 5)];
  b.percent = percentOf(static_cast<double>(b.counted), static_cast<double>(b.need));
  return b;
}

long long effectShown(double v) { return util::roundHalfUp(v / 100); }

// "12|350" gives the name of property 12 followed by "+4%", since 3.5 rounds up. A missing part
// counts as 0 and an unknown property leaves the name empty.
std::string medalEffectText(const ConfigData& cfg, const std::string& seniorvalue) {
  std::vector<std::string> parts = util::split(seniorvalue, "|");
  int pid = parts.empty() ? 0 : static_cast<int>(util::toInt(util::Json(parts[0])));
  double v = parts.size() > 1 ? util::toNumber(util::Json(parts[1])) : 0;
  const EquipPropEntry* p = cfg.prop(pid);
  return fmt::format("{}+{}%", p ? p->name : "", effectShown(v));
}

// The early pair moves up ten hero levels ahead of the other: at level 35 elements 1 and 2 may
// reach 10, but 3 and 4 only 5; at 40 all stand at 10.
int elementCap(int ulv, int element) {
  bool early = element == 1 || element == 2;  // fire and earth open before wind and water
  if (ulv < 20) return 0;
  if (ulv < 30) return 5;
  if (ulv < 40) return early ? 10 : 5;
  if (ulv < 50) return 10;
  if (ulv < 60) return early ? 15 : 10;
  if (ulv < 70) return 15;
  if (ulv < 90) return 20;
  return 25;
}

int freeResearches(int vip) {
  if (vip <= 0) return 3;
  if (vip <= 3) return 4;
  if (vip <= 8) return 5;
  if (vip <= 13) return 6;
  return 8;
}

// The bounds are inclusive, so the 6th research costs 200 and the 7th 400.
int researchPrice(int n) {
  if (n <= 2) return 100;
  if (n <= 6) return 200;
  if (n <= 10) return 400;
  if (n <= 15) return 800;
  return 1200;
}

const Crystal& crystal(int element) {
  // Static, so the returned reference stays valid after the call.
  static const Crystal kCrystals[4] = {{51, "화염의 결정", colors::Red},
                                       {52, "흙의 결정", colors::Gold},
                                       {53, "바람의 결정", colors::Purple},
                                       {54, "물의 결정", colors::Blue3}};
  return kCrystals[std::clamp(element, 1, 4) - 1];
}

}  // namespace game
