// The game-server command channel.
//
// A command name and its parameter list are written into a form body (every
// value percent-encoded, so a player's "&", "=", "+" or "%" reaches the server
// unchanged), posted to the chosen world's command address, and the reply
// envelope [status, payload, link] is decoded. Success hands the payload to
// the caller; server errors and update demands become alerts; failures go to
// the caller's error handler or to the error trap.
//
// The same request object, without the envelope, carries the raw requests to
// the server-configuration endpoint.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scheduler.h"
#include "util/json.h"

namespace platform {
struct HttpResult;
}

namespace game {

class Client;

// Error kinds handed to a caller's error handler.
inline constexpr const char* kNetError = "onNetError";
inline constexpr const char* kDataError = "onDataError";

class Command : public std::enable_shared_from_this<Command> {
 public:
  using Callback = std::function<void(const util::Json& payload)>;
  using DataHandler = std::function<void(const std::string& text)>;
  // kind is kNetError (text empty) or kDataError (text: what failed).
  using ErrorHandler = std::function<void(const std::string& kind, const std::string& text)>;

  explicit Command(Client& client);

  std::string cmd;     // the command name; empty on a raw request
  Callback callback;   // payload of a status-1 reply
  DataHandler onData;  // the reply text; a raw request without one ignores its reply
  ErrorHandler onError;
  // When set, a reply the envelope refuses (status 0, or a body without a
  // numeric status) goes here with the text to show instead of the
  // channel's alert.
  std::function<void(const std::string& text)> onEnvelopeRefusal;

  // Posts body (none when empty) to url and runs onData on the reply text.
  void doSend(const std::string& url, const std::string& body = {}, bool noLoading = false);
  // Sets onData to the envelope handler and posts to the chosen world.
  void doSendUserCommand(const std::string& body, bool noLoading = false);

  // The envelope handler (public for the tests of its table).
  void handleEnvelope(const std::string& text);

 private:
  void onComplete(const platform::HttpResult& result);
  void showNetworkAlert();

  Client& client_;
  engine::TimerHandle loadingTimer_ = 0;
  uint64_t loadingShowing_ = 0;  // the showing of the loading alert this request made, 0 none
};

using CommandPtr = std::shared_ptr<Command>;

class CommandChannel {
 public:
  explicit CommandChannel(Client& client) : client_(client) {}

  // A player command. params null or empty is sent as "{}".
  CommandPtr sendCommand(const std::string& func, Command::Callback callback,
                         const util::Json& params = nullptr, Command::ErrorHandler onError = {},
                         bool noLoading = false);
  // An account command (the account login): no player id, no session key.
  CommandPtr sendCommandG(const std::string& func, Command::Callback callback,
                          const util::Json& params = nullptr, Command::ErrorHandler onError = {});
  // An empty request for a raw request; the caller sets onData/onError and calls doSend.
  CommandPtr newCommand();

  // The form bodies, percent-encoded value by value.
  std::string playerBody(const std::string& func, const util::Json& params);
  std::string accountBody(const std::string& func, const util::Json& params);

 private:
  Client& client_;
};

}  // namespace game
