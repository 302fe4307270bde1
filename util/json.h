// Reading server values the way the game expects: every number may arrive as a
// number or as numeric text; anything missing or non-numeric counts as 0.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The JSON value's member functions are compiled once, in util/json.cpp,
// instead of in every file that uses them (each file still inlines what the
// optimiser chooses to): nearly every source includes this header, and those
// functions were a tenth of a typical file's compile and object code.
extern template class nlohmann::basic_json<>;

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
// The deepest nesting of arrays and objects a text from outside may have.
// Deeper texts are refused as malformed before they are parsed: a tree that
// deep would overflow the stack of whatever walks it recursively (a copy, a
// dump, a comparison).
inline constexpr int kMaxJsonDepth = 256;
// The nesting depth of a JSON text ("[[1]]" is 2), counted without parsing;
// brackets inside strings do not count.
int jsonDepth(std::string_view text);
// Parse without throwing; a discarded value on failure, and for a text nested
// deeper than kMaxJsonDepth.
Json parseOrDiscarded(std::string_view text);
// The JSON text of a value for a log line: at most maxBytes bytes, then
// " ...(cut)" when there was more. Written without recursion and without
// producing the whole text first, so a huge or deep value costs no more
// than the bytes it shows.
std::string dumpForLog(const Json& v, size_t maxBytes = 1024);
// Serialise the way the server expects: an empty table is written as "{}",
// and whole numbers as integers (2500, not 2500.0), at any depth.
std::string dumpParams(const Json& v);

}  // namespace util
