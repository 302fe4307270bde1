// Reading server values the way the game expects: every number may arrive as a
// number or as numeric text; anything missing or non-numeric counts as 0.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace util {

using Json = nlohmann::json;

// A number, or numeric text (surrounding blanks allowed); anything else is 0.
double toNumber(const Json& v);
// Nearest whole number, halves going up (2.5 -> 3, -2.5 -> -2).
long long toInt(const Json& v);
long long roundHalfUp(double x);
// Missing, null, 0 and "" are all "empty".
bool isEmpty(const Json& v);
// Text of a value as the game prints it: whole numbers without ".0".
std::string numText(double x);
// Element k (1-based, as the server's arrays are described) or null.
const Json& at(const Json& arr, size_t k);
// Member of an object or null.
const Json& field(const Json& obj, const char* key);
// A text value, numbers written with numText, null as "".
std::string toText(const Json& v);
// Parse without throwing; a discarded value on failure.
Json parseOrDiscarded(const std::string& text);
// Serialise the way the server expects: an empty table is written as "{}",
// and whole numbers as integers (2500, not 2500.0), at any depth.
std::string dumpParams(const Json& v);

}  // namespace util
