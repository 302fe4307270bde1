// The fixed rules of the hero's progression that the dialogs draw from: the
// rune workshop's prices and rates, the advanced classes and their medal, and
// element power's caps, free researches and gem prices.
#pragma once
#include <string>
#include <vector>

#include "engine/types.h"

namespace game {

class ConfigData;
struct SkillRecord;

// ---- runes
inline constexpr int kRuneCostOnce = 280, kRuneCostTen = 2500, kRuneCostTenFirst = 1500;
inline constexpr int kRuneEffect = 4;  // lowest bought grade with the glow
inline constexpr int kRuneSun = 3;     // lowest fused grade with the turning light
inline constexpr int kRuneShard = 9;   // item id of rune shards
inline constexpr int kRuneShardsPerTop = 250;
// Shards per rune in the exchange by grade (grade 1: not exchangeable, 0).
int runeExchangeCost(int grade);
// "res/skill/1<job>0<grade>.png" for a four-digit rune id; "" for another id.
std::string runePicture(int runeId);
// The grade of a skill or rune id (its fourth digit; 0 for a three-digit id).
int gradeOf(int id);
// The fuse success rate text's colour for n runes placed.
engine::Color3 fuseRateColor(int n);
// The name colour of a fused rune by grade 1-5.
engine::Color3 runeGradeColor(int grade);

// ---- the advanced classes
struct SeniorClass {
  int id = 0;
  int job = 0;
  const char* name = "";
  const char* title = "";
  int picture = 0;
  const char* choiceText = "";
};
// The class of that id; null for another id.
const SeniorClass* seniorClass(int id);
// The two classes of a job in the table's order (empty for another job).
std::vector<const SeniorClass*> seniorClassesOfJob(int job);
std::string seniorPicture(const SeniorClass& c);
// The five class skills of a class (cfg_skill rows of sjob = class, id below 1000), in id order.
std::vector<const SkillRecord*> classSkills(const ConfigData& cfg, int cls);

struct Mission {
  const char* text;
  double target;
};
const Mission& seniorMission(int n);  // n 1-3

// The medal: experience needed for star s (1-5) and the total at star s (0-5).
int starNeed(int star);
int starTotal(int star);
inline constexpr int kMedalMax = 2500;
int seniorGradeCost(int grade);  // medal experience of an upgrade to grade 1-5

struct MedalBar {
  long long counted = 0;  // experience counted toward the next star (or beyond 8000 at five)
  long long need = 0;
  int percent = 0;  // the bar, a whole percent 0-100
};
// The medal view's bar with s stars and that experience.
MedalBar medalBar(int stars, double exp);
// The class change's review bar: the need follows the experience after the change.
MedalBar changeBar(int stars, double useExp);
// A class skill's medal effect as the views show it: v / 100 to the nearest whole, halves up.
long long effectShown(double v);
// "%s+%d%%" with the property's name and the shown effect of a "pid|value" medal effect.
std::string medalEffectText(const ConfigData& cfg, const std::string& seniorvalue);

// ---- element power
inline constexpr int kElementTop = 25;
inline constexpr int kCrystalSwap = 5000, kCrystalGain = 2500;
// The highest level element e (1-4) may reach at that hero level.
int elementCap(int ulv, int element);
// Free researches a day at that VIP level.
int freeResearches(int vip);
// The gem price of the n-th gem research of a day (n from 1).
int researchPrice(int n);
struct Crystal {
  int item;
  const char* name;
  engine::Color3 color;
};
const Crystal& crystal(int element);  // element 1-4

}  // namespace game
