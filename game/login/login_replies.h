// The replies of the login's commands and of the requests to the
// server-configuration endpoint, decoded once into their own types.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

class Client;
class User;

// "loginAccount": [1, player id, key] for an account with one character, or
// [1, account id, [character entry, ...]] for more. A success without the id
// or the key is a refusal ("로그인 실패").
struct AccountLogin {
  util::Json playerId;
  util::Json key;  // the session key, or the list of characters to choose from
};
Decoder<AccountLogin> accountLoginResult();

// One character of an account with several (the list of "loginAccount"):
// [player id, key, {ujob, sex, senior, ulv, uname, zhanli, vip}].
struct CharacterCard {
  bool entry = false;  // two places or more; anything else cannot be chosen
  util::Json playerId;
  util::Json key;
  int ujob = 0;
  int sex = 0;
  int senior = 0;
  std::string ulv, uname, zhanli, vip;  // as the card shows them
};
// The cards the character choice shows: the rest of a longer list is not read.
inline constexpr size_t kCharacterCards = 4;
// One card per element of a character list, as far as kCharacterCards; none
// when it is no list.
std::vector<CharacterCard> characterCards(const util::Json& list);

// "login": [1, player id, Uinfo]. A success without the player info is a
// refusal ("로그인 실패").
struct LoginResult {
  util::Json uinfo;  // the player-info record, an object
  int nowmid = 0;    // the stage the battles run on
};
Decoder<LoginResult> loginResult();

// "getServerTime": [1, server seconds, time zone]. A success without a time
// is a refusal without a text.
struct ServerTime {
  double seconds = 0;
  std::optional<double> zone;
};
Decoder<ServerTime> serverTimeResult();

// "getRandName": [1, name]; a name that is not a text is a refusal showing it.
struct RandName {
  std::string name;
};
Decoder<RandName> randNameResult();

// "setUinfo": the plain number 1 (made), 2 (name too long) or another
// (refused), each a refusal with its message but 1.
Decoder<Done> newHeroResult();

// "getTradeCodeNew": [1, trade code]; a success without the code is a
// refusal ("결제 실패").
struct TradeCode {
  long long code = 0;
};
Decoder<TradeCode> tradeCodeResult();

// "getGiftInfoNew": [code, GiftEntry list, first-charge flag, days left of the
// monthly card]. Code 0 refuses with its text in place 2; places 3 and 4 are
// read whatever the code (the payment follow-up does not look at it), so
// every result array decodes, the refusal marked in `refused`.
struct GiftInfo {
  bool refused = false;               // code 0
  std::string text;                   // place 2 of a refusal
  bool claimable = false;             // a gift of the list has stat 1
  std::optional<double> paygift;      // place 3, when present
  std::optional<long long> mooncard;  // place 4, when present
};
Decoder<GiftInfo> giftInfoResult();
// Stores the first-charge flag and the monthly card's days in the player record, those present.
void applyGiftFlags(User& user, const GiftInfo& gifts);

// An account command (cmd=g: no player id, no session key) with a decoded
// reply, dropped when the owner has gone, as call() does for player commands.
template <class T>
void callAccount(Client& client, const std::string& func, const util::Json& params, Owner owner, Decoder<T> decode,
                 std::function<void(const Reply<T>&)> done);

// --- the server-configuration endpoint (a JSON object, no envelope)

// The server information of "serverlist": the update step reads its
// versions and packages, the login screen its worlds and news.
struct ServerInfo {
  util::Json info;  // the whole object
};
Decoder<ServerInfo> serverInfoResult();

// "serverlistdetail": the worlds of the groups asked for.
struct ServerListDetail {
  std::vector<util::Json> worlds;  // the entries that are objects
};
Decoder<ServerListDetail> serverListDetailResult();

// Asks the configuration endpoint and hands the decoded answer to done,
// unless the owner has gone. A transport failure or a body that does not
// decode is logged under `what` ("server list: ...") and reaches done as a
// refusal.
template <class T>
void fetchConfig(Client& client, const std::string& what, const std::string& url, Owner owner, Decoder<T> decode,
                 std::function<void(const Reply<T>&)> done);

namespace login_detail {
void sendAccount(Client& client, const std::string& func, const util::Json& params,
                 std::function<void(const util::Json&)> onPayload);
void fetch(Client& client, const std::string& url, std::function<void(const std::string& text)> onText,
           std::function<void(const std::string& kind, const std::string& text)> onError);
void logFailure(const std::string& what, const std::string& kind, const std::string& text);
void logUnusable(const std::string& what, const std::string& text);
}  // namespace login_detail

template <class T>
void callAccount(Client& client, const std::string& func, const util::Json& params, Owner owner, Decoder<T> decode,
                 std::function<void(const Reply<T>&)> done) {
  login_detail::sendAccount(client, func, params,
                            [func, owner, decode = std::move(decode), done](const util::Json& payload) {
                              if (owner.expired()) return;
                              Reply<T> r = decodeReply<T>(func, decode, payload);
                              if (done) done(r);
                            });
}

template <class T>
void fetchConfig(Client& client, const std::string& what, const std::string& url, Owner owner, Decoder<T> decode,
                 std::function<void(const Reply<T>&)> done) {
  login_detail::fetch(
      client, url,
      [what, owner, decode = std::move(decode), done](const std::string& text) {
        if (owner.expired()) return;
        std::optional<Reply<T>> r;
        try {
          r.emplace(decode(util::parseOrDiscarded(text)));
        } catch (const std::exception&) {
          login_detail::logUnusable(what, text);
          r.emplace(Refusal{0, kMalformedReply});
        }
        if (done) done(*r);
      },
      [what, owner, done](const std::string& kind, const std::string& text) {
        if (owner.expired()) return;
        login_detail::logFailure(what, kind, text);
        if (done) done(Reply<T>(Refusal{0, kNetworkFailure}));
      });
}

}  // namespace game
