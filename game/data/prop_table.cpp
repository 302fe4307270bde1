/*
 * Converts between the game's "id|value" texts and property tables. Every number goes through
 * textToNumber, which turns bad input into 0 rather than an error, so the parsers above it need no
 * failure path.
 */
#include "game/data/prop_table.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "util/json.h"

namespace game {

double textToNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  if (b == e) return 0.0;
  char buf[64];
  size_t n = e - b;
  // Leaves one byte of the buffer for the terminator, so 63 characters is the longest number
  // accepted.
  if (n >= sizeof buf) return 0.0;  // no number of the game is that long
  // A string_view needn't end in a zero byte, which strtod requires, hence the copy.
  text.copy(buf, n, b);
  buf[n] = '\0';
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(buf, &end);
  // The end check rejects trailing junk such as "12a", and isfinite rejects words like "nan" and
  // "inf" that strtod accepts.
  if (end != buf + n || errno == ERANGE || !std::isfinite(d)) return 0.0;
  return d;
}

long long textToInt(std::string_view text) { return util::roundHalfUp(textToNumber(text)); }

std::vector<std::pair<double, double>> parsePropString(std::string_view text) {
  std::vector<std::pair<double, double>> out;
  size_t pos = 0;
  // After a trailing comma pos equals the size, where substr is still valid and gives an empty
  // piece, which is skipped.
  while (pos <= text.size() && !text.empty()) {
    size_t comma = text.find(',', pos);
    std::string_view piece = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!piece.empty()) {
      size_t bar = piece.find('|');
      double id = textToNumber(piece.substr(0, bar));
      double value = bar == std::string_view::npos ? 0.0 : textToNumber(piece.substr(bar + 1));
      out.emplace_back(id, value);
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return out;
}

void equipPropsToTable(PropTable& table, std::string_view text) {
  for (const auto& [id, value] : parsePropString(text)) {
    // A new id starts at 0 and repeats add up: "1|10,1|5" leaves 15 under id 1. Fractions of an id
    // are cut off.
    table[static_cast<PropId>(std::trunc(id))] += value;
  }
}

std::string propTableToString(const PropTable& table) {
  std::string out;
  for (const auto& [id, value] : table) {
    if (!out.empty()) out += ',';
    out += std::to_string(id);
    out += '|';
    out += util::numText(value);
  }
  return out;
}

std::pair<long long, long long> splitBarPair(std::string_view text) {
  size_t bar = text.find('|');
  if (bar == std::string_view::npos) return {textToInt(text), 0};
  return {textToInt(text.substr(0, bar)), textToInt(text.substr(bar + 1))};
}

}  // namespace game
