/*
 * Works out the numbers, texts and ordering for partner growth as pure functions: results depend
 * on the arguments alone, and no state is kept between calls. Attribute values combine the
 * property tables already parsed into a PartnerRecord, while prices and caps come from the hero's
 * level or the day's count. Skill locks make a round trip, with skillLockText writing the form
 * that readSkillLocks tries first.
 */
#include "game/data/partner_growth.h"

#include <algorithm>
#include <cmath>

#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/time_format.h"
#include "util/json.h"

namespace game {

namespace {
double near(double x) { return static_cast<double>(nearest(x)); }
}  // namespace

// The level is rounded before it multiplies the growth, but the bonus is added unrounded, so the
// result can carry a fraction.
double trainedValue(const PartnerRecord& p, int k, double heroLevel, const PropTable& bonus) {
  return propOf(p.baseProps, k) + propOf(p.upProps, k) * near(heroLevel) + propOf(bonus, k);
}

double trainingGold(int heroLevel) { return heroLevel * 500.0; }

// Rounds level / 5 down, where masteryGold rounds to nearest. Level 48 gives 9.6, so the cap uses
// 9 (about 1.0) while the price uses 10 (50000).
double masteryCap(int heroLevel) { return std::floor(heroLevel / 5.0) * 0.1 + 0.1; }

double masteryGold(int heroLevel) { return near(heroLevel / 5.0) * 5000; }

std::array<int, 5> masteryLockFields(const std::array<bool, 5>& locked) {
  std::array<int, 5> out{};
  for (size_t i = 0; i < 5; ++i) out[i] = locked[i] ? 0 : 1;
  return out;
}

int lockedCount(const std::array<int, 5>& fields) {
  return static_cast<int>(std::count(fields.begin(), fields.end(), 0));
}

MasteryBar masteryBar(double value, double cap) {
  // A cap of 0 or less gives 0 percent instead of a division by zero. Only the upper bar is held
  // at 100.
  double p = cap > 0 ? 100 * value / cap : 0;
  if (p > 60) return {true, std::min(p, 100.0)};
  return {false, p};
}

int openSkillSlots(int heroLevel) {
  int n = 0;
  // The last slot that passes wins, which works because the levels rise with the slot. Level 27
  // passes 5, 15 and 25 and gives 3.
  for (int slot = 1; slot <= 4; ++slot)
    if (heroLevel >= skillSlotLevel(slot)) n = slot;
  return n;
}

int skillSlotLevel(int slot) {
  static constexpr int levels[] = {5, 15, 25, 35};
  return slot >= 1 && slot <= 4 ? levels[slot - 1] : 0;
}

int partnerSkillCost(int dayCount, int locks) {
  if (dayCount <= 3) return 0;
  // The early return keeps the root's argument at 1 or more. Count 12 with 2 locks gives
  // floor(sqrt(9)) = 3, then 3 × 10 × 3 = 90.
  return static_cast<int>(std::floor(std::sqrt(dayCount - 3.0))) * 10 * (1 + locks);
}

std::string skillLockKey(long long partnerid, int mainp) {
  return "lock" + std::to_string(partnerid) + std::to_string(mainp);
}

std::string skillLockText(const std::array<int, 4>& locks) {
  util::Json list = util::Json::array();
  for (int id : locks) list.push_back(id);
  return list.dump();
}

std::array<int, 4> readSkillLocks(const std::string& stored) {
  std::array<int, 4> out{};
  // Parsing without exceptions yields a non-array for broken text, and also for a bare number, so
  // both fall through to the digit form below.
  util::Json j = util::Json::parse(stored, nullptr, false);
  if (j.is_array()) {
    for (size_t i = 0; i < 4 && i < j.size(); ++i)
      if (j[i].is_number()) out[i] = std::max(0, static_cast<int>(util::toInt(j[i])));
    return out;
  }
  // The older form: one number (written zero-padded to twelve digits), four
  // three-digit fields in slot order.
  if (stored.empty() || stored.size() > 12 ||
      !std::all_of(stored.begin(), stored.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return out;
  // At most twelve digits reach this point, so the conversion can't overflow and the first field
  // stays below 1000. "001002003004" reads as 1, 2, 3, 4.
  long long v = std::stoll(stored);
  out[0] = static_cast<int>(v / 1000000000LL);
  out[1] = static_cast<int>(v % 1000000000LL / 1000000);
  out[2] = static_cast<int>(v % 1000000 / 1000);
  out[3] = static_cast<int>(v % 1000);
  return out;
}

std::vector<TitleEntry> rankedTitles(const std::map<int, TitleRow>& table, const std::vector<int>& owned,
                                     int worn) {
  std::vector<TitleEntry> out;
  for (const auto& [chid, row] : table) {
    // The worn title ranks 2 even when it isn't in the owned list.
    int rank = chid == worn ? 2 : std::find(owned.begin(), owned.end(), chid) != owned.end() ? 1 : 0;
    // The entry points into the caller's table, so the result must not outlive that table.
    out.push_back({&row, rank});
  }
  // Stability leaves titles of equal rank and type in ascending id order, as the map delivered
  // them.
  std::stable_sort(out.begin(), out.end(), [](const TitleEntry& a, const TitleEntry& b) {
    if (a.myChen != b.myChen) return a.myChen > b.myChen;
    return a.row->type > b.row->type;
  });
  return out;
}

std::string renameWaitText(double seconds) {
  if (seconds > 3600) return timeFormatMin(seconds);
  if (seconds >= 1) return timeFormat(seconds);
  return "닉네임은 7일에 한번만 변경 가능합니다";
}

}  // namespace game
