// The game-server command protocol: decoding of the form body, answering a
// request from the command table (session check, parameter check, handler),
// and the reply envelope [status, payload, link].
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>

#include "devserver/command_log.h"
#include "devserver/command_table.h"
#include "devserver/params.h"
#include "util/json.h"

namespace devserver {

class State;
struct ServerContext;

// Thrown by a handler to answer with the envelope refusal [0, message]
// (the client shows it as a server error).
struct CommandRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One decoded request body.
struct CommandRequest {
  std::string cmd;  // "c" player command, "g" account command
  std::string ver, func, uidkey, platform;
  long long uid = 0;
  util::Json params = util::Json::array();  // always an array ("{}" becomes [])
};

struct CommandContext {
  State& state;
  const ServerContext& server;
  const CommandRequest& request;
  long long uid;       // the player whose session was checked; 0 for account commands
  const Params& args;  // the request's parameters, checked against the command's declaration
  std::mt19937& rng;
};

// One answer: the reply envelope [status, payload, link], its payload
// written as text where the command writes its result so.
struct Answer {
  util::Json envelope;
  std::string payloadText;  // when not empty, the payload (envelope[1] is then null)
  // The reply's JSON text.
  std::string text() const;
};

class Dispatcher {
 public:
  explicit Dispatcher(CommandTable table);
  const CommandTable& table() const { return table_; }

  // The reply envelope for one decoded request. Never throws: an unknown
  // command, a failed session check, a CommandRefused or any other failure of
  // the handler becomes a refusal. A missing or bad parameter is answered
  // with the command's own refusal result and the handler does not run.
  // Commands run one at a time.
  util::Json handle(const CommandRequest& request, State& state, const ServerContext& server);
  // The same answer, with the result of a command that writes it as text
  // left as that text (what the reply sends).
  Answer answer(const CommandRequest& request, State& state, const ServerContext& server);
  // Runs f while no command runs (the administration's changes to the state).
  void exclusive(const std::function<void(std::mt19937& rng)>& f);

 private:
  CommandTable table_;
  CommandLog log_;
  std::mutex mu_;
  std::mt19937 rng_;
};

// Decodes "cmd=..&ver=..&func=..&uid=..&uidkey=..&platform=..&param=.." with
// standard form decoding. False with a reason (for the log) when the body does
// not decode, names no command, or its param is not a JSON array or "{}".
bool decodeCommandBody(const std::string& body, CommandRequest& out, std::string& error);
// The longest body a request of any command of the table may have: every
// envelope field, and each parameter at its byte limit as the client writes
// it (JSON-escaped, then percent-encoded, both at their widest). A body past
// it is refused before it is read.
size_t longestCommandBody(const CommandTable& table);
// Splits a form text ("a=1&b=2") into decoded pairs; false on a bad escape.
bool decodeForm(const std::string& text, std::multimap<std::string, std::string>& out);

util::Json success(util::Json payload);
util::Json refusal(const std::string& message);
// JSON text of a value; invalid UTF-8 in texts is replaced rather than thrown on.
std::string jsonText(const util::Json& j);

// Refusal texts the client shows.
extern const char* const kMsgUnknownCommand;
extern const char* const kMsgBadRequest;
extern const char* const kMsgBadParam;
extern const char* const kMsgBadSession;
extern const char* const kMsgInternal;

}  // namespace devserver
