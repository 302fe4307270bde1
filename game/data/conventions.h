// How the client reads a value the server or the tables file sends, written
// once for every screen: a number may come as a number or as numeric text
// (anything else is 0), list elements are counted from 1 as the replies are
// described, a property string is "id|value" pairs joined by commas, "near"
// takes a half up (2.5 -> 3, -2.5 -> -2), a percent property holds hundredths
// of a percent, and a number written into a label without a format shows in
// its shortest form (880, not 880.0).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game/data/prop_table.h"
#include "util/json.h"

namespace game {

// The number of a value: a number, or numeric text with blanks around it;
// 0 for anything else (absent, null, a word, an object, a boolean).
inline double num(const util::Json& v) { return util::toNumber(v); }
// The whole number nearest to x, a half going up.
inline long long nearest(double x) { return util::roundHalfUp(x); }
// Element k of a reply list, counted from 1; null when there is none.
inline const util::Json& element(const util::Json& list, std::size_t k) { return util::at(list, k); }
// A member of a reply record; null when absent.
inline const util::Json& member(const util::Json& record, const char* key) {
  return util::field(record, key);
}
// A property string as a table: every pair adds its value to its id.
inline PropTable propStringTable(std::string_view text) {
  PropTable t;
  equipPropsToTable(t, text);
  return t;
}
// The factor a boost of p hundredths of a percent gives its target.
inline double boostFactor(double p) { return 1 + p / 10000; }
// A number as a label shows it without a format: whole numbers in full, others
// with at most 14 significant digits ("880", "0.3", "2.5").
inline std::string shortestDecimal(double x) { return util::numText(x); }

}  // namespace game
