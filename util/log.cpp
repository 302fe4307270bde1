#include "util/log.h"

#include <iostream>

namespace util {

std::string cutForLog(std::string_view text) {
  constexpr size_t kMax = 1024;
  if (text.size() < kMax) return std::string(text);
  std::string out(text.substr(0, kMax));
  out += " ...and more " + std::to_string(text.size() - kMax) + "bytes";
  return out;
}

void logLine(std::string_view text) { std::clog << cutForLog(text) << '\n'; }

void logWarn(std::string_view text) { logLine("WARN: " + std::string(text)); }

}  // namespace util
