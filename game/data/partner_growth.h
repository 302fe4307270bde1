// The numbers of partner growth that the client works out itself: the
// trained attribute values, the mastery cap and prices, the partner-skill
// refresh price and open slots, the stored skill locks, and the order of the
// title list.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/partner_record.h"
#include "game/data/prop_table.h"

namespace game {

struct TitleRow;

// Attribute k (1-4) trained with the bonus table X:
// base + growth x near(hero level) + X.
double trainedValue(const PartnerRecord& p, int k, double heroLevel, const PropTable& bonus);
// Hero level x 500: the gold of one attribute training.
double trainingGold(int heroLevel);

// floor(level / 5) x 0.1 + 0.1.
double masteryCap(int heroLevel);
// near(level / 5) x 5000: the gold of one mastery training.
double masteryGold(int heroLevel);
// The five lock fields of the wire: 0 for a kept (locked) value, 1 for one drawn anew.
std::array<int, 5> masteryLockFields(const std::array<bool, 5>& locked);
int lockedCount(const std::array<int, 5>& fields);
// The bar of a value: the upper bar when it is above 60 % of the cap; its percent.
struct MasteryBar {
  bool upper = false;
  double percent = 0;
};
MasteryBar masteryBar(double value, double cap);

// Skill slots open at hero levels 5, 15, 25 and 35.
int openSkillSlots(int heroLevel);
// The level that opens slot i (1-4).
int skillSlotLevel(int slot);
// One refresh at the day's count c with k locks: 0 up to c = 3, else floor(sqrt(c - 3)) x 10 x (1 + k).
int partnerSkillCost(int dayCount, int locks);

// The stored locks of a partner's skills, key "lock" + partner id + main attribute.
std::string skillLockKey(long long partnerid, int mainp);
// The stored text: a list of the four slots' locked ids (0 for none).
std::string skillLockText(const std::array<int, 4>& locks);
// Reads either form: the list, or the older twelve-digit number of four
// three-digit fields; anything else reads as no locks.
std::array<int, 4> readSkillLocks(const std::string& stored);

// The title list's ranks (2 worn, 1 owned, 0 not owned) and its order:
// rank, then type, highest first.
struct TitleEntry {
  const TitleRow* row = nullptr;
  int myChen = 0;
};
std::vector<TitleEntry> rankedTitles(const std::map<int, TitleRow>& table, const std::vector<int>& owned,
                                     int worn);

// The wait before the next rename as the rename dialog shows it: days, hours
// and minutes above an hour, hours, minutes and seconds from 1 s, else the
// seven-day notice.
std::string renameWaitText(double seconds);

}  // namespace game
