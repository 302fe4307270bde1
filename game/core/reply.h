// Typed replies: a command's result is decoded once, at the edge, into the
// command's own type, or into a refusal with the text to show. Screens never
// index into a raw reply; they call with a decoder and get a Reply<T>.
//
// The usual result form is an array [code, ...] (1-based, as the server's
// arrays are described): code 1 is a success whose places 2, 3, ... carry
// the data; any other code is a refusal whose place 2 is the text to show.
// A success without the data it should carry is a refusal too (with the
// text kMalformedReply), never a crash.
//
//   struct BagReply { util::Json equips, items, timed; };
//   const auto fields = util::FieldTable<BagReply>().at(2, &BagReply::equips)...;
//   call<BagReply>(client, "getBag", {}, stay, resultOf(fields), [](const Reply<BagReply>& r) { ... });
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "util/field_table.h"
#include "util/json.h"

namespace game {

class Client;
class Command;

// A refusal: the result's code and the text the player is shown.
struct Refusal {
  int code = 0;
  std::string text;
};

// The text of a refusal made from a success reply of the wrong shape, or a
// body that could not be read.
inline constexpr const char* kMalformedReply = "서버 오류";
// The text of a refusal made from a transport failure.
inline constexpr const char* kNetworkFailure = "네트워크 오류，인터넷 연결 상태를 확인해주세요.";

// The most entries of one list from a server that the client reads: no
// screen that draws a server's list row by row shows more (the event
// banners, the guild lists, rankings and members), and the rest would only
// cost time to read and draw. A list with a cap of its own names it where it
// is read (the mailbox's kMaxMails). docs/architecture.md lists them.
inline constexpr size_t kMaxListEntries = 200;

// What a decoder throws when a reply has the wrong shape.
class ReplyShapeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Reply {
 public:
  Reply(T value) : value_(std::move(value)) {}  // NOLINT: a success converts implicitly
  Reply(Refusal refusal) : refusal_(std::move(refusal)) {}  // NOLINT: so does a refusal

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  const T& value() const {
    if (!value_) throw std::logic_error("the value of a refused reply was read");
    return *value_;
  }
  // The refusal; empty for a success.
  const Refusal& refusal() const { return refusal_; }
  const std::string& text() const { return refusal_.text; }

 private:
  std::optional<T> value_;
  Refusal refusal_;
};

// Replies that carry nothing but their code.
struct Done {};

// A decoder reads a command's payload; it throws ReplyShapeError (or any
// error) when the payload has the wrong shape.
template <class T>
using Decoder = std::function<Reply<T>(const util::Json& payload)>;

namespace reply_detail {
// The code and, for a refusal, the text of a result array.
int resultCode(const util::Json& payload);
std::string refusalText(const util::Json& payload);
bool isResultArray(const util::Json& payload);
}  // namespace reply_detail

// A decoder that may take the parts it keeps out of the payload instead of
// copying them: given the envelope's own document, which nothing reads after
// it. It must not throw once it has taken something (the refusal's log line
// shows the payload).
template <class T>
using TakingDecoder = std::function<Reply<T>(util::Json& payload)>;

// The usual result form, its data read with a positional field table
// (places 2, 3, ... of the result).
template <class T>
Decoder<T> resultOf(util::FieldTable<T> fields, int successCode = 1) {
  return [fields = std::move(fields), successCode](const util::Json& payload) -> Reply<T> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the result is not an array with a code");
    int code = reply_detail::resultCode(payload);
    if (code != successCode) return Refusal{code, reply_detail::refusalText(payload)};
    return fields.read(payload);
  };
}

// The usual result form, its data read by a function of the whole array
// (which throws ReplyShapeError when the data is not what it should be).
template <class T>
Decoder<T> resultRead(std::function<T(const util::Json& result)> read, int successCode = 1) {
  return [read = std::move(read), successCode](const util::Json& payload) -> Reply<T> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the result is not an array with a code");
    int code = reply_detail::resultCode(payload);
    if (code != successCode) return Refusal{code, reply_detail::refusalText(payload)};
    return read(payload);
  };
}

// [1] or [1, ...]: a success without data; anything else a refusal.
Decoder<Done> doneResult();

// Decodes a payload with the decoder; a decoder's failure becomes a refusal
// with kMalformedReply (logged with the command's name and the payload).
template <class T>
Reply<T> decodeReply(const std::string& func, const Decoder<T>& decode, const util::Json& payload);

namespace reply_detail {
void logMalformed(const std::string& func, const std::string& what, const util::Json& payload);
}

// The same with a taking decoder.
template <class T>
Reply<T> decodeTaking(const std::string& func, const TakingDecoder<T>& decode, util::Json& payload) {
  try {
    return decode(payload);
  } catch (const std::exception& e) {
    reply_detail::logMalformed(func, e.what(), payload);
    return Refusal{0, kMalformedReply};
  }
}

template <class T>
Reply<T> decodeReply(const std::string& func, const Decoder<T>& decode, const util::Json& payload) {
  try {
    return decode(payload);
  } catch (const std::exception& e) {
    reply_detail::logMalformed(func, e.what(), payload);
    return Refusal{0, kMalformedReply};
  }
}

// Who a reply is for: a call made for an owner (a screen's stay, an open
// dialog, the client) is dropped when the owner has gone.
using Owner = std::weak_ptr<const void>;

struct CallOptions {
  bool noLoading = false;  // no loading indicator after 2 s
  // Failures of the transport or the envelope (a dropped connection, a body
  // that is not JSON, the envelope's refusal) reach done as a refusal
  // instead of the channel's own alert.
  bool failuresToDone = false;
  // Without failuresToDone: a transport failure or a body that cannot be
  // read is dropped silently instead of alerting (a report sent and
  // forgotten); the envelope's refusal still shows the channel's alert.
  bool quietFailures = false;
};

namespace reply_detail {
void runGuarded(Client& client, const std::function<void()>& fn);
std::shared_ptr<Command> send(Client& client, const std::string& func, const util::Json& params,
                              std::function<void(util::Json&)> onPayload,
                              std::function<void(const Refusal&)> onFailure, const CallOptions& options);

// With failuresToDone, a failure reaches done as a refusal (unless the owner
// has gone); without, no handler: the channel deals with it (CallOptions).
template <class T>
std::function<void(const Refusal&)> failureHandler(Owner owner, std::function<void(const Reply<T>&)> done,
                                                   const CallOptions& options) {
  if (!options.failuresToDone) return {};
  return [owner = std::move(owner), done = std::move(done)](const Refusal& refusal) {
    if (!owner.expired() && done) done(Reply<T>(refusal));
  };
}

}  // namespace reply_detail

// Sends a player command and hands its decoded reply to done, unless the
// owner has gone by the time it arrives.
template <class T>
std::shared_ptr<Command> call(Client& client, const std::string& func, const util::Json& params, Owner owner,
                              Decoder<T> decode, std::function<void(const Reply<T>&)> done,
                              CallOptions options = {}) {
  Client* c = &client;
  auto onPayload = [c, func, owner, decode = std::move(decode), done](const util::Json& payload) {
    if (owner.expired()) return;
    Reply<T> r = decodeReply<T>(func, decode, payload);
    // A failure of done itself is a fault of the program, not of the reply:
    // it goes to the error trap, and done is not called again with a refusal.
    if (done) reply_detail::runGuarded(*c, [&] { done(r); });
  };
  return reply_detail::send(client, func, params, std::move(onPayload),
                            reply_detail::failureHandler<T>(owner, done, options), options);
}

// The same with a taking decoder: a large reply (a battle's log) is decoded
// out of the envelope's document without a copy of it.
template <class T>
std::shared_ptr<Command> callTaking(Client& client, const std::string& func, const util::Json& params, Owner owner,
                                    TakingDecoder<T> decode, std::function<void(const Reply<T>&)> done,
                                    CallOptions options = {}) {
  Client* c = &client;
  auto onPayload = [c, func, owner, decode = std::move(decode), done](util::Json& payload) {
    if (owner.expired()) return;
    Reply<T> r = decodeTaking<T>(func, decode, payload);
    if (done) reply_detail::runGuarded(*c, [&] { done(r); });
  };
  return reply_detail::send(client, func, params, std::move(onPayload),
                            reply_detail::failureHandler<T>(owner, done, options), options);
}

}  // namespace game
