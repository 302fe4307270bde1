// Plain log lines to the console. Long texts are cut at 1024 bytes so a huge
// reply cannot flood the log.
//
// A program that calls bufferLogToStderr() writes its log lines to stderr in
// blocks instead of a write per line; an error line, the program's end and a
// fatal signal write out what is held, so a crash loses none of the lines
// before it. Without it (tests, tools) lines go to std::clog as they come,
// which is what the tests that capture std::clog read.
#pragma once
#include <string>
#include <string_view>

namespace util {

// The first 1024 bytes of text, then " ...and more N bytes" when it was longer.
std::string cutForLog(std::string_view text);
void logLine(std::string_view text);
void logWarn(std::string_view text);  // "WARN: " + text
// An error: the line and everything held before it are written at once.
void logError(std::string_view text);
// Writes out the lines held so far.
void flushLog();
// Buffers std::clog into stderr for the rest of the process (see above);
// a crash signal writes out the lines held.
void bufferLogToStderr();
// So do the stop signals (interrupt, terminate, hang-up, quit) that have no
// handler yet: called once the window, whose library takes the first two
// as a quit event, is set up.
void flushLogOnStop();

}  // namespace util
