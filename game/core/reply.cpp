/*
 * Supports the reply templates with the parts that need the full client and command types, and
 * trims battle logs before they are replayed. A call goes out through send, which turns transport
 * and envelope failures into refusals with code 0; an arriving payload is checked for its shape
 * and code by a decoder. The log functions work apart from that path: one pass counts, and a
 * second builds a shortened copy only when the count goes past a cap.
 */
#include "game/core/reply.h"

#include <algorithm>

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/reply_lists.h"
#include "util/log.h"

namespace game {

namespace reply_detail {

bool isResultArray(const util::Json& payload) { return payload.is_array() && !payload.empty(); }

int resultCode(const util::Json& payload) { return static_cast<int>(util::toInt(util::at(payload, 1))); }

std::string refusalText(const util::Json& payload) { return util::toText(util::at(payload, 2)); }

void logMalformed(const std::string& func, const std::string& what, const util::Json& payload) {
  util::logWarn(func + ": a reply of the wrong shape (" + what + "): " +
                util::dumpForLog(payload));
}

// The header only forward-declares Client, so its call templates reach the guard through this
// function.
void runGuarded(Client& client, const std::function<void()>& fn) { client.guard(fn); }

std::shared_ptr<Command> send(Client& client, const std::string& func, const util::Json& params,
                              std::function<void(util::Json&)> onPayload,
                              std::function<void(const Refusal&)> onFailure, const CallOptions& options) {
  Command::ErrorHandler onError;
  // An empty handler takes the place of the channel's own alert; when onFailure is set it wins and
  // quietFailures has no effect.
  if (options.quietFailures && !onFailure) onError = [](const std::string&, const std::string&) {};
  if (onFailure)
    onError = [onFailure](const std::string& kind, const std::string&) {
      onFailure(Refusal{0, kind == kNetError ? kNetworkFailure : kMalformedReply});
    };
  CommandPtr c =
      client.channel().sendCommand(func, std::move(onPayload), params, std::move(onError), options.noLoading);
  // The envelope's refusal does not come through onError, so it needs its own hook; the text is
  // passed on unchanged.
  if (onFailure) c->onEnvelopeRefusal = [onFailure](const std::string& text) { onFailure(Refusal{0, text}); };
  return c;
}

}  // namespace reply_detail

util::Json firstEntries(const util::Json& list, size_t cap) {
  if (!list.is_array() || list.size() <= cap) return list;
  util::Json out = util::Json::array();
  for (size_t i = 0; i < cap; ++i) out.push_back(list[i]);
  return out;
}

bool listOfRecords(const util::Json& list) {
  // An empty list passes, while null or a single object does not.
  return list.is_array() && std::all_of(list.begin(), list.end(), [](const util::Json& e) { return e.is_object(); });
}

namespace {
// Whether a log's turns go past the caps: counted the way the cut below counts.
bool pastBattleCaps(const util::Json& turns) {
  if (turns.size() > kMaxBattleTurns) return true;
  size_t steps = 0;
  for (const util::Json& turn : turns) {
    // Reaching the cap exactly is fine on the last turn, but a further turn, even an empty one,
    // would be dropped by the cut and so counts as past it.
    if (steps == kMaxBattleActions) return true;
    if (!turn.is_array()) continue;
    for (const util::Json& go : turn) {
      if (steps == kMaxBattleActions) return true;
      ++steps;
      const util::Json& actions = util::field(go, "log");
      steps += actions.is_array() ? actions.size() : 0;
      if (steps > kMaxBattleActions) return true;
    }
  }
  return false;
}
}  // namespace

util::Json battleLogWithinCaps(const util::Json& log) {
  if (!log.is_array() || log.size() < 3 || !log[2].is_array()) return log;
  const util::Json& turns = log[2];
  // Every real battle is within them: one copy, not a second one built on the way.
  if (!pastBattleCaps(turns)) return log;
  util::Json kept = util::Json::array();
  size_t steps = 0;
  bool cut = turns.size() > kMaxBattleTurns;
  for (size_t t = 0; t < turns.size() && t < kMaxBattleTurns; ++t) {
    const util::Json& turn = turns[t];
    if (steps == kMaxBattleActions) {
      cut = true;
      break;
    }
    // A turn that is not a list is kept unread: it uses up one of the turns but adds no steps.
    if (!turn.is_array()) {
      kept.push_back(turn);
      continue;
    }
    util::Json goes = util::Json::array();
    for (const util::Json& go : turn) {
      if (steps == kMaxBattleActions) {
        cut = true;
        break;
      }
      ++steps;
      const util::Json& actions = util::field(go, "log");
      const size_t n = actions.is_array() ? actions.size() : 0;
      if (steps + n <= kMaxBattleActions) {
        steps += n;
        goes.push_back(go);
        continue;
      }
      // The go that crosses the cap keeps only the actions that still fit. With 9,990 steps
      // counted, the go itself makes 9,991, so a log of 30 actions is cut to 9. If the go takes
      // the last step, it stays with an empty log.
      util::Json part = go;
      part["log"] = firstEntries(actions, kMaxBattleActions - steps);
      steps = kMaxBattleActions;
      cut = true;
      goes.push_back(std::move(part));
    }
    kept.push_back(std::move(goes));
  }
  if (!cut) return log;
  // Only the turns are replaced; the result, the sides and whatever follows the turns stay whole.
  util::Json out = log;
  out[2] = std::move(kept);
  return out;
}

void cutBattleLogToCaps(util::Json& log) {
  if (!log.is_array() || log.size() < 3 || !log[2].is_array() || !pastBattleCaps(log[2])) return;
  log = battleLogWithinCaps(log);
}

Decoder<Done> doneResult() {
  return [](const util::Json& payload) -> Reply<Done> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the result is not an array with a code");
    int code = reply_detail::resultCode(payload);
    // Anything after a code of 1 is ignored. [1, 5] gives Done, while [3, "text"] gives a refusal
    // with code 3 and that text.
    if (code != 1) return Refusal{code, reply_detail::refusalText(payload)};
    return Done{};
  };
}

}  // namespace game
