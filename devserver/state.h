// The development server's game state: accounts, characters, sessions and
// per-subsystem data, kept in SQLite so a demo can be stopped and resumed.
// Every method is safe to call from any thread; `transaction` groups several
// calls into one all-or-nothing change.
#pragma once
#include <functional>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

struct sqlite3;
struct sqlite3_stmt;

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
  // (or closing) puts them there. A file another program holds locked is
  // waited for up to lockWaitSeconds before the constructor throws.
  explicit State(const std::string& stateDir, bool syncEachCommit = true, double lockWaitSeconds = 2);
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

  // A typed form of a stored text that its owner keeps for the session (the
  // bag as the inventory works on it), so a record every command reads is
  // neither read nor parsed again. It is forgotten when the text is written
  // by setData and whenever a transaction is rolled back; the owner keeps it
  // in step with the text it writes.
  template <class T>
  std::shared_ptr<T> kept(long long uid, const std::string& key) {
    std::lock_guard lock(mu_);
    auto it = kept_.find(std::make_pair(uid, key));
    if (it == kept_.end() || *it->second.type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(it->second.value);
  }
  template <class T>
  void keep(long long uid, const std::string& key, std::shared_ptr<T> value) {
    std::lock_guard lock(mu_);
    kept_[std::make_pair(uid, key)] = Kept{&typeid(T), std::move(value)};
  }
  void forget(long long uid, const std::string& key);

  // Reports the client sends ("logreport", "errorLog").
  void addReport(const std::string& kind, long long uid, const std::string& text);
  std::vector<std::string> reports(const std::string& kind);

  // Runs f inside one transaction: everything f changed is kept, or nothing
  // when f throws (the exception goes on to the caller).
  void transaction(const std::function<void()>& f);

 private:
  class Stmt;  // one use of a kept prepared statement
  void exec(const char* sql);
  // Everything kept in memory beside the tables (a rollback makes it stale).
  void forgetAll();
  void finalizeAll();
  void rememberText(std::pair<long long, std::string> at, const std::optional<std::string>& text);
  void syncFiles(const char* when);
  long long now() const;
  const ServerContext* server_ = nullptr;
  std::string path_;
  bool unsynced_ = false;  // a new file not yet synced
  bool syncEachCommit_ = true;
  sqlite3* db_ = nullptr;
  std::recursive_mutex mu_;
  int txDepth_ = 0;
  // Parses handed out by dataJson: each is the parse of the stored text,
  // dropped when the text is written or a transaction rolled back.
  std::map<std::pair<long long, std::string>, std::shared_ptr<const util::Json>> parsed_;
  struct Kept {
    const std::type_info* type;
    std::shared_ptr<void> value;
  };
  std::map<std::pair<long long, std::string>, Kept> kept_;
  // The stored texts and player records as the tables hold them (written
  // through, so a read is a copy and a write of the same value is skipped);
  // a missing text is kept as nullopt. The texts are let go past kTextsKept bytes.
  std::map<std::pair<long long, std::string>, std::optional<std::string>> texts_;
  size_t textBytes_ = 0;
  std::unordered_map<long long, util::Json> players_;
  std::unordered_map<long long, std::string> sessions_;  // uid -> the stored digest of the live key
  // Prepared statements, kept by their SQL for the life of the connection.
  struct Prepared {
    sqlite3_stmt* st = nullptr;
    bool busy = false;
  };
  std::unordered_map<std::string, Prepared> prepared_;
};

}  // namespace devserver
