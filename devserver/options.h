// What the local server is started with: its addresses, its state folder,
// its limits and rules, and the faults it can be told to show. Apart from the
// server object so that the parts it starts (the chat socket, the context
// every handler reads) can read them without including the server itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "devserver/gift_codes.h"

namespace util {
class Clock;
}

namespace devserver {

// Ways to misbehave on purpose, so the client's failure paths can be exercised.
enum class Fault { None, Delay, Drop, Reset, Empty, Truncated, NotJson, Http500, Refusal };

struct FaultSpec {
  Fault kind = Fault::None;
  double delaySeconds = 0;  // Delay: how long to wait before answering normally
  std::string message;      // Refusal: the text of [0, message] (a default when empty)
  // Delay: answers as soon as this returns true, polled while the delay runs, so
  // that a test holds a reply exactly until its client has done what must
  // happen while the reply is on its way (instead of a guessed real time).
  std::function<bool()> releasedWhen{};
};

// The 32-bit value the chat client sends as the second field of its
// authentication packet. Both sides read it from their settings; this is the
// value both use unless told otherwise.
constexpr std::int32_t kDefaultChatHandshake = 20141010;

struct Options {
  std::string host = "127.0.0.1";  // must be a loopback address
  int httpPort = 0;                // 0 = any free port
  int chatPort = 0;                // 0 = any free port
  std::string stateDir;            // SQLite state lives here; empty = in memory
  std::string assetDir;            // resource root (reads src/cfg/cfg.json when present)
  double broadcastInterval = 0;    // seconds between chat broadcasts, 0 = none
  std::int32_t chatHandshake = kDefaultChatHandshake;
  // Server time: null = real time. Tests pass a util::ManualClock (it must
  // outlive the server) so rules that depend on time can be stepped by hand.
  const util::Clock* clock = nullptr;
  // Offer the two chained resource packages through the server list
  // (updateVersion/updateZip/currentVersion); off = the client is always current.
  bool offerUpdates = false;
  // Seed of the battle simulation: with a seed, the same requests on the same
  // state give the same battle logs; without one every battle is random.
  std::optional<std::uint32_t> battleSeed;
  // Seed of the draws of partner training, mastery and skill refreshes: with a
  // seed, the same requests on the same state draw the same values.
  std::optional<std::uint32_t> growthSeed;
  // A battle request this long after the previous one is answered with the
  // report of the battles fought while the player was away.
  double offlineMinutes = 10;
  // Create the demo accounts (see docs/devserver.md) at start when missing;
  // the program does by default, code only when asked.
  bool demoAccounts = false;
  std::string demoPassword = "demo";  // the demo accounts' password
  // Keep the league of computer-played guilds that register for the weekly
  // guild war by themselves over the registration days and fight it from
  // their members' strength (docs/devserver.md); the program does, code only
  // when asked.
  bool guildLeague = false;
  // Bounds of the chat socket: connections past the first chatMaxConnections
  // are closed at once, and a connection whose unsent lines pass
  // chatMaxUnsentBytes (it does not read) is closed.
  int chatMaxConnections = 256;
  size_t chatMaxUnsentBytes = size_t{4} << 20;
  // A chat connection that has not authenticated this long after it was
  // accepted is closed; frames received but not yet whole, and lines not yet
  // sent, stay below chatMaxBufferedBytes across all connections (the
  // connection that would pass it is closed).
  double chatAuthSeconds = 10;
  size_t chatMaxBufferedBytes = size_t{32} << 20;
  // Bounds of the HTTP side: a request's head and body must arrive within
  // httpRequestSeconds of its first byte (408 otherwise); at most
  // httpMaxConnections connections are served at once (past it, the one that
  // has waited longest on its peer is closed to make room); request bodies
  // held in memory across connections stay below httpMaxBufferedBytes (503
  // otherwise). A body longer than any command can send is refused (413).
  double httpRequestSeconds = 10;
  int httpMaxConnections = 128;
  size_t httpMaxBufferedBytes = size_t{32} << 20;
  // Personal mails ("mailToFriend", "mailToMember"): a sender may send
  // mailSendLimit of them in any mailSendWindowSeconds, and none goes into a
  // mailbox that holds mailboxCap mails or more (the server's own mails
  // always arrive).
  int mailSendLimit = 10;
  double mailSendWindowSeconds = 60;
  int mailboxCap = 100;
  // Every committed change on disk before its reply goes (the default). Off
  // (the program's fast runs): no disk sync per reply; the state file is
  // synced once when the server stops, and a crash of the program loses
  // nothing committed (a crash of the machine may lose the last changes).
  bool syncEachCommit = true;
  // How long a start waits for the state file's lock when another server (or
  // any other program) holds it, before the start is refused ("database is
  // locked").
  double stateLockWaitSeconds = 2;
  // Rounds of the slow hash a new account's password is kept as (PBKDF2,
  // 1 to 10,000,000; each record names its own, so a record made with other
  // rounds is still checked with those).
  int passwordRounds = 60000;
  // The server configuration's `noOpenCDK`: on, the client offers no gift-code buttons.
  bool giftCodesClosed = false;
  // The news "servernews" sends, as the JSON text of its element list; empty =
  // the built-in news. Lets a run show what a real server may send (a long
  // text, an oversized element) without a server of its own.
  std::string news;
  // The gift codes "getCdKeyGift" redeems, each once per player.
  std::map<std::string, GiftCodeReward> giftCodes = defaultGiftCodes();
  // Called by start() on its own thread once the HTTP socket listens, before
  // the state is opened: configUrl() holds from then on. A start that fails
  // after it still returns false.
  std::function<void()> onListening;
};

}  // namespace devserver
