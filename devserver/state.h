// The development server's game state: accounts, characters, sessions and
// per-subsystem data, kept in SQLite so a demo can be stopped and resumed.
// Every method is safe to call from any thread; `transaction` groups several
// calls into one all-or-nothing change.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

struct sqlite3;

namespace devserver {

struct ServerContext;

class State {
 public:
  // stateDir empty: an in-memory database. Throws std::runtime_error when the
  // database cannot be opened or set up. With syncEachCommit every committed
  // change is on disk before the call returns (SQLite's full sync); without,
  // changes go to the system's file cache (safe when the program crashes, not
  // when the machine does) and the file is synced once, when the state closes.
  // A new file's tables are written without waiting for the disk; syncNew()
  // (or closing) puts them there.
  explicit State(const std::string& stateDir, bool syncEachCommit = true);
  ~State();
  // Syncs a file this state has just made (its tables, and its entry in the
  // folder) to disk; nothing to do for a file that was there before.
  void syncNew();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The clock of the stamps the state writes (an account's and a session's
  // making, a report's arrival): the server's, as every other time it keeps.
  // A state used on its own, without a server, stamps 0. `server` must
  // outlive the state.
  void useClock(const ServerContext& server) { server_ = &server; }

  // Where the state lives ("" for memory).
  const std::string& path() const { return path_; }

  // Accounts, one per (platform, account name). The password is only ever
  // kept as the record of hashPassword.
  std::optional<long long> findAccount(const std::string& platform, const std::string& name);
  long long createAccount(const std::string& platform, const std::string& name,
                          const std::string& passwordRecord);
  std::string passwordRecord(long long accountId);

  // Characters (players). `info` is the player's record as the server keeps
  // it (the player-info fields and whatever a subsystem adds).
  std::vector<long long> playersOf(long long accountId);
  long long createPlayer(long long accountId, util::Json info);  // sets info["uid"]; returns it
  std::optional<util::Json> player(long long uid);
  void savePlayer(long long uid, const util::Json& info);
  // Changes a player's record in place under the state's lock; false when there is no such player.
  bool updatePlayer(long long uid, const std::function<void(util::Json&)>& change);
  std::optional<long long> playerByName(const std::string& name);
  // Every character of every account, in uid order (the rankings).
  std::vector<long long> allPlayers();

  // Sessions: one live key per player; only its digest is stored.
  void setSession(long long uid, const std::string& key);
  bool checkSession(long long uid, const std::string& key);
  bool hasSession(long long uid);
  void endSession(long long uid);

  // Free-form text a subsystem keeps per player under its own key
  // (for example "bag" or "battle"), usually JSON.
  std::optional<std::string> data(long long uid, const std::string& key);
  void setData(long long uid, const std::string& key, const std::string& value);
  // The same text parsed as JSON (discarded when it does not parse; null when
  // there is none). A text is parsed once: the parse is kept beside it and
  // handed out again while the stored text is the same, so a large record
  // read by every command (the bag) costs a read, not a parse.
  std::shared_ptr<const util::Json> dataJson(long long uid, const std::string& key);
  // Stores the value as its JSON text, and keeps it as the parse of that text.
  void setDataJson(long long uid, const std::string& key, util::Json value);

  // Reports the client sends ("logreport", "errorLog").
  void addReport(const std::string& kind, long long uid, const std::string& text);
  std::vector<std::string> reports(const std::string& kind);

  // Runs f inside one transaction: everything f changed is kept, or nothing
  // when f throws (the exception goes on to the caller).
  void transaction(const std::function<void()>& f);

 private:
  void exec(const char* sql);
  void syncFiles(const char* when);
  long long now() const;
  const ServerContext* server_ = nullptr;
  std::string path_;
  bool unsynced_ = false;  // a new file not yet synced
  bool syncEachCommit_ = true;
  sqlite3* db_ = nullptr;
  std::recursive_mutex mu_;
  int txDepth_ = 0;
  struct Parsed {
    std::string text;
    std::shared_ptr<const util::Json> json;
  };
  std::map<std::pair<long long, std::string>, Parsed> parsed_;
};

}  // namespace devserver
