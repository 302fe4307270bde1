#include "util/log.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <streambuf>

namespace util {

namespace {

// Log lines come from the client's thread and from the local server's
// threads: one line is written whole before the next.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

void writeAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDERR_FILENO, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // stderr gone: nothing better to do with the lines
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// std::clog's buffer in a program: 64 KiB held, then written in one call.
class StderrBlocks : public std::streambuf {
 public:
  StderrBlocks() { setp(buf_, buf_ + sizeof buf_); }
  // Also called from a signal handler: only write(2), no lock.
  void writeHeld() {
    writeAll(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buf_, buf_ + sizeof buf_);
  }

 protected:
  int_type overflow(int_type c) override {
    writeHeld();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > epptr() - pptr()) {
      writeHeld();
      if (n > epptr() - pptr()) {  // larger than the whole buffer
        writeAll(s, static_cast<size_t>(n));
        return n;
      }
    }
    traits_type::copy(pptr(), s, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  int sync() override {
    writeHeld();
    return 0;
  }

 private:
  char buf_[64 * 1024];
};

// Never destroyed: the stream may be flushed by the standard library's own
// end-of-program work after static objects are gone.
StderrBlocks* blocks = nullptr;

void flushAtExit() {
  std::lock_guard<std::mutex> lock(logMutex());
  std::clog.flush();
}

void onFatalSignal(int sig) {
  // The lines held are what tells how the program got here.
  if (blocks) blocks->writeHeld();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void catchSignal(int sig) {
  struct sigaction old {};
  // A handler set already (or a signal ignored) stays as it is.
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

std::string cutForLog(std::string_view text) {
  constexpr size_t kMax = 1024;
  if (text.size() < kMax) return std::string(text);
  std::string out(text.substr(0, kMax));
  out += " ...and more " + std::to_string(text.size() - kMax) + "bytes";
  return out;
}

void logLine(std::string_view text) {
  std::string line = cutForLog(text);
  line += '\n';
  std::lock_guard<std::mutex> lock(logMutex());
  std::clog.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void logWarn(std::string_view text) { logLine("WARN: " + std::string(text)); }

void logError(std::string_view text) {
  logLine(text);
  flushLog();
}

void flushLog() {
  std::lock_guard<std::mutex> lock(logMutex());
  std::clog.flush();
}

void bufferLogToStderr() {
  std::lock_guard<std::mutex> lock(logMutex());
  if (blocks) return;
  blocks = new StderrBlocks;
  std::clog.flush();
  std::clog.rdbuf(blocks);
  std::atexit(flushAtExit);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) catchSignal(sig);
}

void flushLogOnStop() {
  if (!blocks) return;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) catchSignal(sig);
}

}  // namespace util
