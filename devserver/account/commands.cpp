// Account and character commands: the account login, the character login and
// info, the clock, new characters, logout and the client's error reports.
#include <iterator>
#include <string>
#include <vector>

#include "devserver/commands.h"
#include "devserver/arena/seasons.h"
#include "devserver/dispatcher.h"
#include "devserver/player.h"
#include "devserver/secret.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/field_table.h"
#include "util/text.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr size_t kMaxPlatformBytes = 32;
constexpr size_t kMaxAccountBytes = 64;
constexpr size_t kMaxPasswordBytes = 256;
// Counted in code points, not bytes: a Korean syllable takes three bytes in UTF-8, so six of them
// are 18 bytes. The byte limit below is far higher, so a name of seven syllables (21 bytes) still
// reaches setUinfo and gets its own result.
constexpr size_t kMaxNameCodePoints = 6;
constexpr size_t kMaxNameBytes = 256;      // longer than six characters is result 2, longer than this 3
constexpr long long kServerTimeZone = 8;

const char* const kMsgWrongPassword = "비밀번호가 올바르지 않습니다.";
const char* const kMsgBadAccount = "계정 또는 비밀번호 형식이 올바르지 않습니다.";
const char* const kMsgNoPlayer = "캐릭터 정보를 찾을 수 없습니다.";

// setUinfo's plain-number results.
constexpr int kNameOk = 1;
constexpr int kNameTooLong = 2;
constexpr int kNameRefused = 3;

// The bytes are read as unsigned char on purpose. UTF-8 bytes of Korean text are 0x80 and above;
// as signed chars they would be negative, fall under 0x20 and make every Korean name look
// malformed.
bool hasControlChars(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Returns a copy of the record, so changes to it count only once savePlayer is called. A missing
// character leaves by exception, so callers need no check of their own.
util::Json loadPlayer(CommandContext& c) {
  auto p = c.state.player(c.uid);
  if (!p) throw CommandRefused(kMsgNoPlayer);
  return *p;
}

// What the character choice shows of each character.
struct CharacterSummary {
  long long ujob = 0, sex = 0, senior = 0, ulv = 0;
  std::string uname;
  long long zhanli = 0, vip = 0;
};

// The same table reads and writes, so the names in the record and in the reply cannot drift apart.
// It is built on first use and shared from then on.
const util::FieldTable<CharacterSummary>& summaryFields() {
  static const auto t = util::FieldTable<CharacterSummary>()
                            .field("ujob", &CharacterSummary::ujob)
                            .field("sex", &CharacterSummary::sex)
                            .field("senior", &CharacterSummary::senior)
                            .field("ulv", &CharacterSummary::ulv)
                            .field("uname", &CharacterSummary::uname)
                            .field("zhanli", &CharacterSummary::zhanli)
                            .field("vip", &CharacterSummary::vip);
  return t;
}

util::Json characterEntry(long long uid, const std::string& key, const util::Json& record) {
  // Reading into the summary and writing it back reduces the full record to the seven listed
  // fields; the rest of the record is not sent with the choice.
  return util::Json::array({uid, key, summaryFields().write(summaryFields().read(record))});
}

// [platform, account, password] -> [1, playerId, key] for an account with one
// character, [1, accountId, [CharacterEntry...]] for more; [0, message] for a
// wrong password. A desktop account is made on its first login.
util::Json loginAccount(CommandContext& c) {
  std::string platform = c.args.text(1);
  std::string account = c.args.text(2);
  std::string password = c.args.text(3);
  // This comes before the transaction because an unknown account is created below: a malformed
  // name must not get that far.
  if (account.empty() || password.empty() || hasControlChars(account)) return util::Json::array({0, kMsgBadAccount});

  long long accountId = 0;
  std::vector<std::pair<long long, std::string>> keys;
  bool wrongPassword = false;
  // Account, first character and session keys are written in one transaction. The lambda cannot
  // return the reply itself, so it leaves its results in the variables above.
  c.state.transaction([&] {
    auto found = c.state.findAccount(platform, account);
    if (found) {
      // Leaves the lambda before any key is issued, so a failed login does not end the sessions of
      // the account's characters.
      if (!verifyPassword(password, c.state.passwordRecord(*found))) {
        wrongPassword = true;
        return;
      }
      accountId = *found;
    } else {
      accountId = c.state.createAccount(platform, account, hashPassword(password, c.server.options.passwordRounds));
      util::logLine("devserver: new account " + std::to_string(accountId) + " (" + platform + ")");
    }
    std::vector<long long> players = c.state.playersOf(accountId);
    // A new account has no characters, and neither may an old one, so both get a fresh record
    // here. After this the list is not empty, and a login that passes the password check yields at
    // least one key.
    if (players.empty()) players.push_back(c.state.createPlayer(accountId, newPlayerRecord(c.server)));
    // Every character gets a key, not just the one the player will choose, since the choice is
    // made after this reply. Three characters mean three new keys and three replaced sessions.
    for (long long uid : players) {
      std::string key = randomToken(16);
      c.state.setSession(uid, key);  // a new login replaces the character's old session
      keys.emplace_back(uid, key);
    }
  });
  if (wrongPassword) return util::Json::array({0, kMsgWrongPassword});
  // The second element changes its meaning with the shape: a player id when the third is a key,
  // the account id when the third is a list. The client can tell them apart by the type of the
  // third.
  if (keys.size() == 1) return util::Json::array({1, keys[0].first, keys[0].second});
  util::Json list = util::Json::array();
  for (const auto& [uid, key] : keys) list.push_back(characterEntry(uid, key, c.state.player(uid).value()));
  return util::Json::array({1, accountId, list});
}

// The player record with its daily counters brought up to today.
util::Json currentPlayer(CommandContext& c) {
  util::Json record = loadPlayer(c);
  // The record is saved only when refreshDaily reports a change, so a call with nothing to refresh
  // costs no write. The refreshed copy is returned either way.
  if (refreshDaily(record, c.server)) c.state.savePlayer(c.uid, record);
  return record;
}

util::Json login(CommandContext& c) {
  // Settling runs before the record is loaded, so anything it stores for this player is in the
  // reply. With the order reversed, the older copy would be sent and might be saved over the newer
  // one.
  settleTeamBattles(c);
  util::Json record = currentPlayer(c);
  util::logLine("devserver: player " + std::to_string(c.uid) + " logged in");
  return util::Json::array({1, c.uid, makeUinfo(record, c.server)});
}

util::Json getUinfo(CommandContext& c) { return util::Json::array({1, 0, makeUinfo(currentPlayer(c), c.server)}); }

util::Json getServerTime(CommandContext& c) {
  return util::Json::array({1, c.server.nowSeconds(), kServerTimeZone});
}

std::string randomName(std::mt19937& rng) {
  static const char* const kFirst[] = {"푸른", "붉은", "검은", "하얀", "은빛", "황금", "고요한", "날쌘", "작은", "새벽"};
  static const char* const kSecond[] = {"늑대", "여우", "기사", "검객", "궁수", "마법사", "별빛", "바람", "사자", "매"};
  // The bounds are inclusive, hence the -1. Ten words by ten give 100 plain names.
  std::uniform_int_distribution<size_t> a(0, std::size(kFirst) - 1), b(0, std::size(kSecond) - 1);
  std::string name = std::string(kFirst[a(rng)]) + kSecond[b(rng)];
  // The longest pair now has three and three syllables, exactly six, so the cut changes nothing
  // until a longer word is added.
  return util::utf8Prefix(name, kMaxNameCodePoints);
}

// [1, a name of at most six characters that no player has yet]
util::Json getRandName(CommandContext& c) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::string name = randomName(c.rng);
    // The first 20 tries use plain names and the other 30 add a number, which widens the choice
    // when many are taken. The stem is cut to four characters to leave room for two digits: 고요한마법사
    // with 57 becomes 고요한마57.
    if (attempt >= 20) {
      std::uniform_int_distribution<int> d(1, 99);
      name = util::utf8Prefix(name, kMaxNameCodePoints - 2) + std::to_string(d(c.rng));
    }
    // The name is only offered, not reserved here, so another player may take it before setUinfo
    // arrives.
    if (!c.state.playerByName(name)) return util::Json::array({1, name});
  }
  return util::Json::array({0, "이름을 만들 수 없습니다. 다시 시도해주세요."});
}

// [job, name, sex] -> 1 created, 2 name longer than six characters, 3 refused
// (bad job or sex, an empty, malformed or taken name, or a hero that exists).
util::Json setUinfo(CommandContext& c) {
  long long job = c.args.whole(1);
  std::string name = c.args.text(2);
  long long sex = c.args.whole(3);
  // Length is tested first, so a name of seven characters gives 2 even when the job or sex is bad
  // as well.
  if (util::utf8Length(name) > kMaxNameCodePoints) return kNameTooLong;
  if (job < 1 || job > 3 || sex < 1 || sex > 2 || name.empty() || hasControlChars(name) ||
      name.find(' ') != std::string::npos)
    return kNameRefused;
  // The rules that need the stored state, a taken name or an existing hero, are left to makeHero,
  // and its false becomes the same 3 as a malformed request.
  int result = makeHero(c.state, c.uid, job, sex, name, c.server) ? kNameOk : kNameRefused;
  if (result == kNameOk) util::logLine("devserver: player " + std::to_string(c.uid) + " created a hero");
  return result;
}

util::Json logout(CommandContext& c) {
  c.state.endSession(c.uid);
  util::logLine("devserver: player " + std::to_string(c.uid) + " logged out");
  return util::Json::array({1});
}

// [report text] -> [1]; the report is logged and kept.
util::Json logreport(CommandContext& c) {
  std::string text = c.args.text(1);
  // The whole text is stored, while the log line below gets a shortened form.
  c.state.addReport("logreport", c.uid, text);
  util::logLine("devserver: logreport from " + std::to_string(c.uid) + ": " + util::cutForLog(text));
  return util::Json::array({1});
}

}  // namespace

// Ties each handler to its argument list, its reply description and, where given, the reply for
// arguments that do not fit. The byte limits belong to the argument lists, which is why the
// handlers do not test them.
void registerAccountCommands(CommandGroup& g) {
  g.add({"loginAccount", loginAccount,
         {text("platform", kMaxPlatformBytes), text("account", kMaxAccountBytes),
          text("password", kMaxPasswordBytes)},
         "[1, playerId, key] for an account with one character; [1, accountId, [CharacterEntry...]] for more; "
         "[0, message] for a wrong password or a malformed account",
         util::Json::array({0, kMsgBadAccount}), Access::Account});
  g.add({"login", login, {}, "[1, playerId, Uinfo]"});
  g.add({"getUinfo", getUinfo, {}, "[1, 0, Uinfo]"});
  g.add({"getServerTime", getServerTime, {}, "[1, server seconds, 8]"});
  g.add({"getRandName", getRandName, {}, "[1, a Korean name of at most 6 characters no player has]"});
  // The last value keeps the refusal a plain number, the same kind of reply the handler gives, so
  // the client needs no second form for it.
  g.add({"setUinfo", setUinfo, {whole("job"), text("name", kMaxNameBytes), whole("sex")},
         "the plain number 1 created (with the starting set); 2 name longer than 6 characters; 3 refused (job "
         "not 1-3, sex not 1-2, empty name, a blank or control character in it, name taken, hero already made)",
         kNameRefused});
  g.add({"logout", logout, {}, "[1]; the session ends"});
  g.add({"logreport", logreport, {text("report", util::kMaxReportBytes)},
         "[1]; the text is logged (cut at 1024 bytes) and kept (`reports`, kind \"logreport\")"});
}

}  // namespace devserver
