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
#include <map>
#include <memory>
#include <set>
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
  // The payload is the envelope's own document, read by nothing after the
  // callback: a callback may take the parts it keeps out of it instead of
  // copying them.
  using Callback = std::function<void(util::Json& payload)>;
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

  friend class CommandChannel;
  Client& client_;
  // A paid request sent from a click: the widget that waits for it (see
  // CommandChannel::waiting), released when the request completes.
  bool paid_ = false;
  const void* paidBy_ = nullptr;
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

  // Paid requests (paid_commands.h). A click on a widget runs inside a click
  // scope; a paid command sent in it binds the widget, which takes no clicks
  // until every request it sent has completed (a success, a refusal or a
  // failure alike). A paid command sent from another click while the same
  // command is still in flight is not sent: the second confirmation of a
  // purchase whose first is on its way must not pay again.
  class ClickScope {
   public:
    ClickScope(CommandChannel& channel, const void* widget);
    ~ClickScope();
    ClickScope(const ClickScope&) = delete;
    ClickScope& operator=(const ClickScope&) = delete;

   private:
    CommandChannel& channel_;
    const void* outer_;
    std::set<std::string> outerSent_;
  };
  // Whether the widget waits for a paid request its click sent.
  bool waiting(const void* widget) const { return waitingWidgets_.count(widget) > 0; }
  // Whether a paid request of that command is in flight.
  bool inFlight(const std::string& func) const { return paidInFlight_.count(func) > 0; }

  // The form bodies, percent-encoded value by value.
  std::string playerBody(const std::string& func, const util::Json& params);
  std::string accountBody(const std::string& func, const util::Json& params);

  // A paid request has completed (called by the request itself).
  void paidDone(const std::string& func, const void* widget);

 private:
  Client& client_;
  const void* clickWidget_ = nullptr;  // the widget whose click runs now
  std::set<std::string> clickSent_;    // the paid commands that click has sent
  std::map<std::string, int> paidInFlight_;
  std::map<const void*, int> waitingWidgets_;
};

}  // namespace game
