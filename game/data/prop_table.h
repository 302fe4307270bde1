// Property tables: property id -> value, and their text form "id|value,id|value".
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// A property id; its name, kind and format are the cfg_equip_prop entry of that id.
using PropId = int;
// Property id -> value; a missing id counts as 0 everywhere. Ordered so texts list ids ascending.
using PropTable = std::map<PropId, double>;

// Reads a number from text the way server values are read: surrounding blanks allowed,
// anything else (empty, non-numeric, trailing junk, not finite) is 0.
double textToNumber(std::string_view text);
// Whole number of a text, halves going up.
long long textToInt(std::string_view text);

// Value of id in t, 0 when absent.
inline double propOf(const PropTable& t, PropId id) {
  auto it = t.find(id);
  return it == t.end() ? 0.0 : it->second;
}

// The pairs of a PropString in text order (ids and values converted as numbers).
std::vector<std::pair<double, double>> parsePropString(std::string_view text);

// Adds every pair of the text to the table; repeated ids add up; an empty text changes nothing.
void equipPropsToTable(PropTable& table, std::string_view text);

// "id|value,id|value" in ascending id order (whole values without fraction).
std::string propTableToString(const PropTable& table);

// Splits "a|b" into two whole numbers (missing or non-numeric parts are 0).
std::pair<long long, long long> splitBarPair(std::string_view text);

}  // namespace game
