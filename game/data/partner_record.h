// A partner as the server sends it ("getPartner"), the tables the client
// derives from its texts when the list arrives, and the partner's stats and
// combat power, which the client computes itself (the hero's come from the
// server). A partner has no level of its own: it is always the hero's.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/data/prop_table.h"
#include "util/json.h"

namespace game {

struct PartnerRecord {
  // As the server sends them.
  long long partnerid = 0;  // never 0 or 1 (those are the bag and the hero as wearers)
  std::string name;
  int mainp = 0;                                    // main attribute 1-3, which is also the partner's job
  std::string picindex;                             // head picture res/hero/p_<picindex>.png
  std::string partnerbase, upep, oldep, partnerep;  // PropStrings
  std::string oldzhuanjing, newzhuanjing;           // five mastery values joined by commas
  std::string skill;                                // skill ids in slot order

  // Derived when the list arrives, then kept current by the replies that change them.
  PropTable baseProps, upProps, oldProps, equipProps;
  std::optional<PropTable> newProps;          // the latest training result of this run
  std::array<double, 5> oldzhuanjingProps{};  // strength, agility, intelligence, endurance, mana
  std::array<double, 5> newzhuanjingProps{};
  std::optional<double> zhanli;  // the power last computed while it was shown

  // Reads the record and derives its tables.
  static PartnerRecord fromJson(const util::Json& j);
  // The tables from the texts: each a fresh table; the mastery values split at
  // the commas (an absent or empty text is five zeros; a part that is no
  // number counts 0).
  void deriveTables();
  // The skill ids of the first four slots (0 where a slot's entry is empty or no number).
  std::vector<int> skillIds() const;
};

// The five mastery values of a comma text.
std::array<double, 5> masteryValues(const std::string& text);

// What calcPartnerZhanli gives: the final value of each property and the power.
struct PartnerStats {
  PropTable values;  // F(p) for every property the partner screens show or the power reads
  double power = 0;
  double value(PropId id) const { return propOf(values, id); }
};

// The partner's final property values and combat power at the hero's level.
// Double precision throughout; only the steps the rules round give whole numbers.
PartnerStats calcPartnerZhanli(const PartnerRecord& partner, double heroLevel);

// The percent property that boosts each property of a partner (mana has none).
const std::vector<std::pair<PropId, PropId>>& partnerBoosts();

}  // namespace game
