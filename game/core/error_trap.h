// The client-wide error trap. Every entry into the client (start-up, timer
// ticks, command callbacks, touches, action callbacks, engine callbacks)
// hands an uncaught error here: it is logged with a trace, reported once per
// distinct text with "logreport", and in test mode shown on a crash layer
// whose button ends the application.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"

namespace game {

class Client;

// The calling stack as text, one frame a line (with the functions' names
// where the build exports its symbols).
std::string currentStackTrace(int skip = 1);
// Inside a handler: the stack the exception being handled was thrown with
// (from where it was raised), or "" when it is not known.
std::string thrownStackTrace();

class ErrorTrap {
 public:
  explicit ErrorTrap(Client& client) : client_(client) {}
  // The crash layer goes with the context whose button it calls.
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // trace: the stack trace to report; the current one when not given.
  void trap(const std::string& message, std::optional<bool> showCrash = {},
            std::optional<std::string> trace = std::nullopt);

  // The report texts already sent in this run (a new client starts empty).
  const std::vector<std::string>& reported() const { return reported_; }
  // The crash layer on screen, if any.
  engine::Node* crashLayer() const { return crash_.get(); }

  static constexpr int kCrashTag = 10000;
  static constexpr int kCrashZ = 10000;

 private:
  // The text with the program's folders made relative (see the .cpp).
  std::string relativePaths(std::string text) const;
  void sendReport(const std::string& report);
  void showCrashLayer(const std::string& report);

  Client& client_;
  std::vector<std::string> reported_;
  engine::Node::Ptr crash_;
  bool inTrap_ = false;
};

}  // namespace game
