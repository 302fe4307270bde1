/*
 * Decodes the answers to battle commands into BattleResult and the boss sweep types. One template
 * reads the code and passes place 2 of a code-1 answer to a success function, which either keeps
 * the whole document (success) or takes the log out and decodes it at once (taken). The copying
 * and the taking decoders differ only in that function and in whether they may empty the
 * envelope's document.
 */
#include "game/battle/battle_replies.h"

#include <exception>
#include <type_traits>

#include "game/core/reply_lists.h"

namespace game {

BattleResult BattleResult::success(util::Json payload) {
  BattleResult r;
  r.status = 1;
  // The reply has to be read before the next line moves payload away. A payload that is no record
  // leaves reply empty, but payload itself is still set.
  if (payload.is_object()) r.reply = BattleReply::fromJson(payload);
  r.payload = std::make_shared<const util::Json>(std::move(payload));
  return r;
}

BattleResult BattleResult::taken(util::Json payload) {
  BattleResult r;
  r.status = 1;
  if (!payload.is_object()) {
    r.payload = std::make_shared<const util::Json>(std::move(payload));
    return r;
  }
  util::Json log;
  const auto sent = payload.find("log");
  const bool hasLog = sent != payload.end();
  if (hasLog) {
    // Moved and then erased, so the log is never copied here and fromJson below does not meet it.
    log = std::move(*sent);
    payload.erase(sent);
  }
  r.reply = BattleReply::fromJson(payload);  // every place but the log, which is not there
  const std::string& type = r.reply->type;
  // Has to come before the cut and the decoding, which work on log itself; the duel's payload gets
  // its own uncut copy.
  if (type == "pvf" && hasLog) payload["log"] = log;  // the duel's result screen takes the payload whole, as sent
  cutBattleLogToCaps(log);
  if (type == "rework" || type == "pvequick") {
    // Summaries: read from the log as a document when shown.
    r.reply->log = std::move(log);
  } else {
    // Decoded here, refused where it is played (the loop's battle error), as
    // the log of a result read from a document is.
    try {
      r.log = std::make_shared<const BattleLog>(BattleLog::take(log));
    } catch (const std::exception& e) {
      r.logRefusal = e.what();
      // An empty logRefusal means that nothing was refused, so an exception without a text needs
      // one here.
      if (r.logRefusal.empty()) r.logRefusal = "battle log cannot be replayed";
    }
  }
  r.payload = std::make_shared<const util::Json>(std::move(payload));
  return r;
}

namespace {

// Place 1 and 2 of a battle result; success makes the result of code 1 from place 2.
template <class J, class Success>
BattleResult readResult(J& result, Success success) {
  // Places count from 1, so place 2 is result[1]. A bare [1] still succeeds, with a null payload
  // and therefore no reply.
  const int status = static_cast<int>(util::toInt(util::at(result, 1)));
  if (status == 1) {
    if (!result.is_array() || result.size() < 2) return success(util::Json());
    // A const document is copied from; a mutable one gives its payload up and holds a moved-from
    // value afterwards.
    if constexpr (std::is_const_v<J>) {
      return success(util::Json(result[1]));
    } else {
      return success(std::move(result[1]));
    }
  }
  const util::Json& second = util::at(result, 2);
  BattleResult r;
  r.status = status;
  r.text = util::toText(second);
  r.number = util::toInt(second);
  return r;
}

BattleResult readResult(const util::Json& result) {
  return readResult(result, [](util::Json p) { return BattleResult::success(std::move(p)); });
}

}  // namespace

Decoder<BattleResult> battleResult() {
  return [](const util::Json& payload) -> Reply<BattleResult> { return readResult(payload); };
}

Decoder<BattleResult> crossBattleLogResult() {
  return [](const util::Json& payload) -> Reply<BattleResult> {
    BattleResult r = readResult(payload);
    if (r.status != 1) return r;
    // Place 2 is the bare log here, so it is wrapped into a record of type "record" that reads
    // like a stored replay. Status 1 guarantees that payload is not null.
    return BattleResult::success({{"log", *r.payload}, {"type", "record"}});
  };
}

TakingDecoder<BattleResult> takeBattleResult() {
  return [](util::Json& payload) -> Reply<BattleResult> {
    return readResult(payload, [](util::Json p) { return BattleResult::taken(std::move(p)); });
  };
}

TakingDecoder<BattleResult> takeCrossBattleLogResult() {
  return [](util::Json& payload) -> Reply<BattleResult> {
    return readResult(payload, [](util::Json log) {
      return BattleResult::taken({{"log", std::move(log)}, {"type", "record"}});
    });
  };
}

// Unlike the battle results above, a code-1 answer without a record is refused by an exception, so
// gains are read only from a real reply.
Decoder<BossSweep> bossSweepResult() {
  return resultRead<BossSweep>([](const util::Json& result) {
    const util::Json& payload = util::at(result, 2);
    if (!payload.is_object()) throw ReplyShapeError("the boss sweep is not a record");
    BossSweep s;
    s.reply = BattleReply::fromJson(payload);
    s.gains = BattleLog::gainsFromJson(s.reply.log);
    return s;
  });
}

Decoder<util::Json> boughtBossAttemptsResult() {
  return resultRead<util::Json>([](const util::Json& result) {
    const util::Json& uinfo = util::at(result, 2);
    if (!uinfo.is_object()) throw ReplyShapeError("the player record is not a record");
    return uinfo;
  });
}

}  // namespace game
