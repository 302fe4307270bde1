#include "devserver/command_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "util/log.h"

namespace devserver {

CommandLog::CommandLog() {
  const char* dir = std::getenv("AB_DEVSERVER_COMMAND_LOG");
  if (!dir || !*dir) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  file_ = (std::filesystem::path(dir) / ("commands-" + std::to_string(::getpid()) + ".log")).string();
}

void CommandLog::record(const std::string& name) {
  if (file_.empty() || !seen_.insert(name).second) return;
  // One short append per name: lines of several servers of one process, or of
  // several processes, do not mix.
  std::string line = name + "\n";
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  int err = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    util::logWarn("devserver: cannot write the command log " + file_ + ": " + std::strerror(err));
    file_.clear();
  }
}

}  // namespace devserver
