// Plain log lines to the console. Long texts are cut at 1024 bytes so a huge
// reply cannot flood the log.
#pragma once
#include <string>
#include <string_view>

namespace util {

// The first 1024 bytes of text, then " ...and more N bytes" when it was longer.
std::string cutForLog(std::string_view text);
void logLine(std::string_view text);
void logWarn(std::string_view text);  // "WARN: " + text

}  // namespace util
