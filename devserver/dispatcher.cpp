/*
 * Turns a form-encoded command body into a request, runs the table entry it names and wraps the
 * result as [status, payload, link]. decodeCommandBody checks the form and the JSON parameters
 * without touching the game state; answer then finds the command, checks session and parameters,
 * and runs the entry. Everything after the lookup happens under mu_, which also covers the command
 * log and the random generator, and exclusive takes the same lock. Exceptions thrown by an entry
 * come back as refusal envelopes.
 */
#include "devserver/dispatcher.h"

#include <algorithm>
#include <charconv>

#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {

const char* const kMsgUnknownCommand = "알 수 없는 명령입니다: ";
const char* const kMsgBadRequest = "요청을 해석할 수 없습니다.";
const char* const kMsgBadParam = "요청 인자가 올바르지 않습니다.";
const char* const kMsgBadSession = "로그인 정보가 올바르지 않습니다. 다시 로그인해주세요.";
const char* const kMsgInternal = "서버 내부 오류입니다.";

util::Json success(util::Json payload) { return util::Json::array({1, std::move(payload), ""}); }

util::Json refusal(const std::string& message) { return util::Json::array({0, message, ""}); }

std::string jsonText(const util::Json& j) { return j.dump(-1, ' ', false, util::Json::error_handler_t::replace); }

size_t longestCommandBody(const CommandTable& table) {
  // Every field but param (cmd, ver, func, uid, uidkey, platform and their
  // names), with room to spare; a parameter that is not text is short, and
  // the one JSON parameter (a few flags) well below its allowance.
  constexpr size_t kEnvelope = 4096, kShortParam = 64, kJsonParam = 4096;
  constexpr size_t kJsonEscape = 6, kPercent = 3;  // a control byte escapes to six; any byte to three
  size_t longest = 0;
  for (const Command& c : table.commands()) {
    size_t param = 2;  // the brackets
    for (const ParamSpec& p : c.params) {
      const size_t json = p.kind == ParamKind::Text ? kJsonEscape * p.maxBytes + 2
                          : p.kind == ParamKind::Json ? kJsonParam
                                                      : kShortParam;
      param += json + 1;  // and its comma
    }
    // One text parameter of 20 bytes takes 6 * 20 + 2 = 122; the comma and the brackets make it
    // 125, percent-encoding 375, and the envelope 4471. The envelope allowance itself is not
    // multiplied.
    longest = std::max(longest, kEnvelope + kPercent * param);
  }
  return longest;
}

bool decodeForm(const std::string& text, std::multimap<std::string, std::string>& out) {
  out.clear();
  if (text.empty()) return true;
  for (const std::string& pair : util::split(text, "&")) {
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string key, value;
    // Without '=', eq is npos and substr takes the whole pair, so "a" gives the key a with an
    // empty value; "a=b=c" is split at the first '=' only.
    if (!util::urlDecode(pair.substr(0, eq), key)) return false;
    if (eq != std::string::npos && !util::urlDecode(pair.substr(eq + 1), value)) return false;
    out.emplace(std::move(key), std::move(value));
  }
  return true;
}

bool decodeCommandBody(const std::string& body, CommandRequest& out, std::string& error) {
  std::multimap<std::string, std::string> form;
  if (!decodeForm(body, form)) {
    error = "the body has a bad percent escape";
    return false;
  }
  auto one = [&](const char* key, std::string& dst) {
    auto range = form.equal_range(key);
    if (range.first == range.second) return true;  // missing: stays empty
    // A repeated field is refused rather than one of its values picked, which is why the form is
    // kept in a multimap.
    if (std::next(range.first) != range.second) {
      error = std::string("field ") + key + " given twice";
      return false;
    }
    dst = range.first->second;
    return true;
  };
  std::string uidText, param;
  if (!one("cmd", out.cmd) || !one("ver", out.ver) || !one("func", out.func) || !one("uid", uidText) ||
      !one("uidkey", out.uidkey) || !one("platform", out.platform) || !one("param", param))
    return false;
  if (out.cmd.empty() || out.func.empty()) {
    error = "no cmd or func";
    return false;
  }
  out.uid = 0;
  if (!uidText.empty()) {
    auto [p, ec] = std::from_chars(uidText.data(), uidText.data() + uidText.size(), out.uid);
    // from_chars stops at the first character it can't use, so "12x" yields 12 and only the end
    // check catches it. "-5" passes here; answer turns it away for player commands.
    if (ec != std::errc() || p != uidText.data() + uidText.size()) {
      error = "uid is not a whole number";
      return false;
    }
  }
  if (param.empty()) param = "{}";
  util::Json j = util::parseOrDiscarded(param);
  if (j.is_discarded()) {
    error = "param is not JSON";
    return false;
  }
  if (j.is_object() && j.empty()) {
    out.params = util::Json::array();
  } else if (j.is_array()) {
    out.params = std::move(j);
  } else {
    error = "param is neither a list nor {}";
    return false;
  }
  return true;
}

Dispatcher::Dispatcher(CommandTable table) : table_(std::move(table)), rng_(std::random_device{}()) {}

// mu_ is not recursive: f, like a handler, must not call exclusive or answer on this dispatcher,
// since it would lock a mutex its thread already holds.
void Dispatcher::exclusive(const std::function<void(std::mt19937& rng)>& f) {
  std::lock_guard lock(mu_);
  f(rng_);
}

std::string Answer::text() const {
  if (payloadText.empty()) return jsonText(envelope);
  // The text is spliced in as it stands, so it must be valid JSON by itself. util::at counts from
  // 1 here: 1 is the status, 3 the link.
  return "[" + jsonText(util::at(envelope, 1)) + "," + payloadText + "," + jsonText(util::at(envelope, 3)) + "]";
}

util::Json Dispatcher::handle(const CommandRequest& request, State& state, const ServerContext& server) {
  Answer a = answer(request, state, server);
  if (!a.payloadText.empty()) a.envelope[1] = util::parseOrDiscarded(a.payloadText);
  return std::move(a.envelope);
}

Answer Dispatcher::answer(const CommandRequest& request, State& state, const ServerContext& server) {
  try {
    const Command* entry = table_.find(request.func);
    if (!entry) {
      util::logWarn("devserver: unknown command " + util::cutForLog(request.func));
      return {refusal(kMsgUnknownCommand + request.func), {}};
    }
    std::lock_guard lock(mu_);
    long long uid = 0;
    if (entry->access == Access::Player) {
      if (request.cmd != "c" || request.uid <= 0 || !state.checkSession(request.uid, request.uidkey)) {
        util::logWarn("devserver: " + request.func + " refused: no session for uid " +
                      std::to_string(request.uid));
        return {refusal(kMsgBadSession), {}};
      }
      // Stays 0 for an account command even when the request carries a uid, because no session was
      // checked for it.
      uid = request.uid;
    } else if (request.cmd != "g") {
      util::logWarn("devserver: " + request.func + " refused: an account command must come as cmd=g");
      return {refusal(kMsgBadRequest), {}};
    }
    std::string problem = paramProblem(request.params, entry->params);
    if (!problem.empty()) {
      util::logLine("devserver: " + request.func + " refused: " + problem);
      // Status 1 with the refusal inside, [1, [0, message], ""], unlike refusal(), which puts the
      // 0 in the envelope.
      return {success(entry->badParams.is_null() ? util::Json::array({0, kMsgBadParam}) : entry->badParams), {}};
    }
    // Recorded once the checks have passed, so refused requests leave no entry, but a command
    // whose handler then throws does.
    log_.record(entry->name);
    Params args(request.params, entry->params);
    CommandContext ctx{state, server, request, uid, args, rng_};
    if (entry->text) {
      Answer a{success(nullptr), entry->text(ctx)};
      // Answer takes an empty text to mean that the payload is in the envelope, so it would go out
      // as null; throwing turns it into an internal error.
      if (a.payloadText.empty()) throw std::runtime_error("an empty result text");
      return a;
    }
    return {success(entry->handler(ctx)), {}};
  } catch (const CommandRefused& e) {
    // This clause must stay ahead of the std::exception one, which would also match and replace
    // the handler's message with kMsgInternal.
    util::logLine("devserver: " + request.func + " refused: " + e.what());
    return {refusal(e.what()), {}};
  } catch (const std::exception& e) {
    util::logWarn("devserver: " + request.func + " failed: " + util::cutForLog(e.what()));
    return {refusal(kMsgInternal), {}};
  } catch (...) {
    util::logWarn("devserver: " + request.func + " failed");
    return {refusal(kMsgInternal), {}};
  }
}

}  // namespace devserver
