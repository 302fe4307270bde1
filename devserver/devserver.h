// The local development server: the server-configuration endpoint, the
// game-server command protocol and the chat socket, all on loopback, over one
// small game state. It lets the client run and be tested end to end on one
// machine; it never ships inside the client.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "devserver/admin.h"
#include "devserver/options.h"

namespace util {
class Clock;
}

namespace devserver {

class State;

class DevServer {
 public:
  explicit DevServer(Options o);
  ~DevServer();  // stops
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // False + log line when a port can't be bound (or the state can't be opened).
  // The game tables are read and the demo accounts made after it returns, on
  // a thread of their own: commands wait for them, the configuration endpoint
  // does not.
  bool start();
  // Blocks until the work start() left running (tables, demo accounts) is done.
  void waitUntilReady();
  void stop();

  int httpPort() const;
  int chatPort() const;
  std::string configUrl(bool test = false) const;  // http://127.0.0.1:P/p11/serverconfig.php (or _dev)
  std::string commandUrl() const;                   // the game-server command address

  // A command name, "*" = every command, "serverlist"/"serverlistdetail"/"servernews"/"errorLog"
  // for the configuration endpoint, "update" for the package files, "chat" for the chat socket.
  // A fault stays until it is replaced or cleared; Fault::None clears one name.
  void setFault(const std::string& command, FaultSpec f);
  void clearFaults();

  // Carries out an admin command (devserver/admin.h) while no game command
  // runs; the command line's admin options come here.
  AdminOutcome admin(const AdminCommand& command);

  // The game state, for tests and tools that set a scene up directly
  // (valid between start() and stop(); waits until the server is ready).
  State& state();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
