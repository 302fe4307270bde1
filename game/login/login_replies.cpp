/*
 * Turns the JSON replies of the login requests into typed results. Each decoder is a function that
 * returns a value for a usable reply and, where the server can turn the request down, a Refusal
 * with a code and a text; a reply of the wrong overall form mostly throws ReplyShapeError. The
 * usual reply is an array whose first element is the code, with 1 for success. The login_detail
 * functions at the end send the requests and log what failed.
 */
#include "game/login/login_replies.h"

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/data/user.h"
#include "util/log.h"

namespace game {

namespace {

// Runs before codeOf in the decoders, so that a reply of the wrong form is thrown and not mistaken
// for a refusal.
void needResultArray(const util::Json& r) {
  if (!r.is_array() || r.empty()) throw ReplyShapeError("the result is not an array with a code");
}

// Positions given to util::at count from 1, so this is the first element: [0, "text"] has code 0
// and its text at position 2.
double codeOf(const util::Json& r) { return util::toNumber(util::at(r, 1)); }

}  // namespace

Decoder<AccountLogin> accountLoginResult() {
  return [](const util::Json& r) -> Reply<AccountLogin> {
    needResultArray(r);
    if (codeOf(r) != 1) return Refusal{static_cast<int>(codeOf(r)), util::toText(util::at(r, 2))};
    const util::Json& key = util::at(r, 3);
    // The key may be a text or an array, but not an empty one; a number or null counts as no key.
    bool hasKey = key.is_string() ? !key.get<std::string>().empty() : key.is_array() && !key.empty();
    if (util::isEmpty(util::at(r, 2)) || !hasKey) {
      util::logWarn("loginAccount: a success without a player id or key");
      // A Refusal can carry code 1: the server accepted, but the reply cannot be used. Callers
      // therefore cannot tell success from the code alone.
      return Refusal{1, "로그인 실패"};
    }
    return AccountLogin{util::at(r, 2), key};
  };
}

std::vector<CharacterCard> characterCards(const util::Json& list) {
  std::vector<CharacterCard> out;
  if (!list.is_array()) return out;
  for (const auto& e : list) {
    if (out.size() == kCharacterCards) break;
    CharacterCard c;
    // An entry of the wrong form is kept with entry false instead of being skipped, so card
    // positions still match the positions in the list.
    c.entry = e.is_array() && e.size() >= 2;
    c.playerId = util::at(e, 1);
    c.key = util::at(e, 2);
    const util::Json& sum = util::at(e, 3);
    c.ujob = static_cast<int>(util::toInt(util::field(sum, "ujob")));
    c.sex = static_cast<int>(util::toInt(util::field(sum, "sex")));
    c.senior = static_cast<int>(util::toInt(util::field(sum, "senior")));
    c.ulv = util::toText(util::field(sum, "ulv"));
    c.uname = util::toText(util::field(sum, "uname"));
    c.zhanli = util::toText(util::field(sum, "zhanli"));
    c.vip = util::toText(util::field(sum, "vip"));
    out.push_back(std::move(c));
  }
  return out;
}

Decoder<LoginResult> loginResult() {
  return [](const util::Json& r) -> Reply<LoginResult> {
    needResultArray(r);
    if (codeOf(r) != 1) return Refusal{static_cast<int>(codeOf(r)), util::toText(util::at(r, 2))};
    const util::Json& uinfo = util::at(r, 3);
    if (!uinfo.is_object()) {
      util::logWarn("login: a success without the player info");
      return Refusal{1, "로그인 실패"};
    }
    return LoginResult{uinfo, static_cast<int>(util::toNumber(util::field(uinfo, "nowmid")))};
  };
}

Decoder<ServerTime> serverTimeResult() {
  return [](const util::Json& r) -> Reply<ServerTime> {
    needResultArray(r);
    const util::Json& s = util::at(r, 2);
    if (codeOf(r) != 1) return Refusal{static_cast<int>(codeOf(r)), util::toText(s)};
    // A time of 0 (or a text that reads as none) is no time.
    if (!(s.is_number() || (s.is_string() && util::toNumber(s) != 0))) return Refusal{1, ""};
    ServerTime t;
    t.seconds = util::toNumber(s);
    // Without a zone in the reply, the one ServerTime starts with stays.
    if (!util::at(r, 3).is_null()) t.zone = util::toNumber(util::at(r, 3));
    return t;
  };
}

Decoder<RandName> randNameResult() {
  return [](const util::Json& r) -> Reply<RandName> {
    needResultArray(r);
    const util::Json& name = util::at(r, 2);
    if (codeOf(r) != 1 || !name.is_string()) return Refusal{static_cast<int>(codeOf(r)), util::toText(name)};
    return RandName{name.get<std::string>()};
  };
}

Decoder<Done> newHeroResult() {
  return [](const util::Json& r) -> Reply<Done> {
    // The plain number, or (from an older server) the usual form.
    double code = r.is_array() ? util::toNumber(util::at(r, 1)) : util::toNumber(r);
    // Both 1 and [1] arrive here as code 1. The refusal texts are the client's own; none is read
    // from the reply.
    if (code == 1) return Done{};
    if (code == 2) return Refusal{2, "이름 최대 6자"};
    return Refusal{static_cast<int>(code), "불건전한 유저명입니다!"};
  };
}

Decoder<TradeCode> tradeCodeResult() {
  return [](const util::Json& r) -> Reply<TradeCode> {
    needResultArray(r);
    if (codeOf(r) != 1) return Refusal{static_cast<int>(codeOf(r)), util::toText(util::at(r, 2))};
    if (util::isEmpty(util::at(r, 2))) return Refusal{1, "결제 실패"};
    return TradeCode{util::toInt(util::at(r, 2))};
  };
}

Decoder<GiftInfo> giftInfoResult() {
  return [](const util::Json& r) -> Reply<GiftInfo> {
    needResultArray(r);
    GiftInfo g;
    // Only 0 refuses here, and it is returned as part of the value and not as a Refusal, so the
    // flags further on still reach the caller. Position 2 holds the text when refused and the gift
    // list otherwise.
    g.refused = util::toInt(util::at(r, 1)) == 0;
    if (g.refused) g.text = util::toText(util::at(r, 2));
    const util::Json& list = util::at(r, 2);
    if (!g.refused && list.is_array())
      for (size_t i = 0; i < list.size() && i < kMaxListEntries; ++i)
        g.claimable = g.claimable || util::toInt(util::field(list[i], "stat")) == 1;
    // Missing elements leave their flags unset: [0, "text", 1] gives a refusal with its text and
    // paygift 1, but no mooncard.
    if (r.size() >= 3) g.paygift = util::toNumber(util::at(r, 3));
    if (r.size() >= 4) g.mooncard = util::toInt(util::at(r, 4));
    return g;
  };
}

// An unset flag keeps the user's present value, so a short reply does not reset it to 0.
void applyGiftFlags(User& user, const GiftInfo& gifts) {
  if (gifts.paygift) user.paygift = static_cast<int>(*gifts.paygift);
  if (gifts.mooncard) user.mooncard = static_cast<int>(*gifts.mooncard);
}

Decoder<ServerInfo> serverInfoResult() {
  return [](const util::Json& body) -> Reply<ServerInfo> {
    if (!body.is_object()) throw ReplyShapeError("the server information is not an object");
    return ServerInfo{body};
  };
}

Decoder<ServerListDetail> serverListDetailResult() {
  return [](const util::Json& body) -> Reply<ServerListDetail> {
    const util::Json& list = util::field(body, "serverlist");
    if (!body.is_object() || !list.is_array()) throw ReplyShapeError("no world list");
    ServerListDetail d;
    for (const auto& entry : list) {
      // The limit counts the worlds taken, not the entries read. Entries that are no objects are
      // dropped, so an object, a number and an object give two worlds.
      if (d.worlds.size() == kMaxListEntries) break;
      if (entry.is_object()) d.worlds.push_back(entry);
    }
    return d;
  };
}

namespace login_detail {

void sendAccount(Client& client, const std::string& func, const util::Json& params,
                 std::function<void(const util::Json&)> onPayload) {
  client.channel().sendCommandG(func, std::move(onPayload), params);
}

void fetch(Client& client, const std::string& url, std::function<void(const std::string& text)> onText,
           std::function<void(const std::string& kind, const std::string& text)> onError) {
  CommandPtr cmd = client.channel().newCommand();
  // Both handlers are set before doSend, so no answer can come while they are missing.
  cmd->onData = std::move(onText);
  cmd->onError = std::move(onError);
  cmd->doSend(url);
}

void logFailure(const std::string& what, const std::string& kind, const std::string& text) {
  util::logLine(what + ": " + kind + " " + text);
}

void logUnusable(const std::string& what, const std::string& text) {
  // The reply can be long, so only a cut of it goes into the log.
  util::logLine(what + ": unusable reply: " + util::cutForLog(text));
}

}  // namespace login_detail

}  // namespace game
