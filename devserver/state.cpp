#include "devserver/state.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "devserver/secret.h"
#include "devserver/server_context.h"
#include "util/log.h"

namespace devserver {
namespace {

constexpr long long kFirstUid = 10001;
// The stored texts kept in memory are let go past this many bytes.
constexpr size_t kTextsKept = 16u << 20;

}  // namespace

// One use of a prepared statement; values are always bound, never spliced
// into SQL. The statement is prepared once per connection and kept: each use
// takes it, and leaves it reset with its values cleared. A statement already
// in use (a nested read of the same SQL) gets a fresh one of its own.
class State::Stmt {
 public:
  Stmt(State& state, const char* sql) : db_(state.db_) {
    Prepared& p = state.prepared_[sql];
    if (p.st && !p.busy) {
      st_ = p.st;
    } else {
      if (sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st_);
        throw std::runtime_error(std::string("state: bad statement: ") + sqlite3_errmsg(db_));
      }
      if (p.st) {
        own_ = true;
        return;
      }
      p.st = st_;
    }
    slot_ = &p;
    p.busy = true;
  }
  ~Stmt() {
    if (own_) {
      sqlite3_finalize(st_);
      return;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    slot_->busy = false;
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& bind(int i, long long v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Stmt& bind(int i, const std::string& v) {
    sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bindNull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  // true while a row is available
  bool step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("state: ") + sqlite3_errmsg(db_));
  }
  void run() {
    while (step()) {
    }
  }
  long long integer(int col) { return sqlite3_column_int64(st_, col); }
  std::string text(int col) {
    const unsigned char* p = sqlite3_column_text(st_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st_, col)) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  Prepared* slot_ = nullptr;
  bool own_ = false;
};

long long State::now() const { return server_ ? server_->nowSeconds() : 0; }

State::State(const std::string& stateDir, bool syncEachCommit, double lockWaitSeconds)
    : syncEachCommit_(syncEachCommit) {
  std::string file = ":memory:";
  bool made = false;
  if (!stateDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(stateDir, ec);
    if (ec) throw std::runtime_error("state: cannot create " + stateDir + ": " + ec.message());
    file = (std::filesystem::path(stateDir) / "devserver.sqlite3").string();
    path_ = file;
    made = !std::filesystem::exists(file, ec) && !ec;
  }
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("state: cannot open " + file + ": " + msg);
  }
  try {
    sqlite3_busy_timeout(db_, static_cast<int>(std::clamp(lockWaitSeconds, 0.0, 3600.0) * 1000));
    exec("PRAGMA foreign_keys = ON");
    // A new file's empty tables need not reach the disk before the server
    // starts (a crash until then loses nothing); syncNew() syncs them once,
    // before the first command is served.
    const bool later = made && syncEachCommit_;
    int synchronous = 2;
    if (later) {
      Stmt level(*this, "PRAGMA synchronous");
      if (level.step()) synchronous = static_cast<int>(level.integer(0));
    }
    if (!syncEachCommit_ || later) exec("PRAGMA synchronous = OFF");
    // The rollback journal stays beside the file between transactions, its
    // header cleared at each commit (synced as before when commits are), so a
    // command costs no file made and deleted. The server is the file's one
    // user (it keeps what the tables hold in memory, so a second writer would
    // go unseen anyway): it holds the file's lock while it runs, and SQLite
    // then keeps the journal open and its page cache valid between
    // transactions instead of reopening the journal, looking for a hot one
    // and checking the file for changes at every command. A second server on
    // the same folder is refused at its first statement ("database is locked").
    if (!path_.empty()) exec("PRAGMA locking_mode = EXCLUSIVE");
    exec("PRAGMA journal_mode = PERSIST");
    // One transaction, so a new file costs one sync, not one per table.
    exec("BEGIN IMMEDIATE");
    exec(
        "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, platform TEXT NOT NULL,"
        " name TEXT NOT NULL, password TEXT NOT NULL, created INTEGER NOT NULL, UNIQUE(platform, name))");
    exec(
        "CREATE TABLE IF NOT EXISTS players (uid INTEGER PRIMARY KEY, account INTEGER NOT NULL"
        " REFERENCES accounts(id), name TEXT UNIQUE, info TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS sessions (uid INTEGER PRIMARY KEY, digest TEXT NOT NULL, created INTEGER)");
    exec(
        "CREATE TABLE IF NOT EXISTS player_data (uid INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
        " PRIMARY KEY(uid, key))");
    exec(
        "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, uid INTEGER,"
        " ts INTEGER NOT NULL, text TEXT NOT NULL)");
    exec("COMMIT");
    if (later) {
      exec(("PRAGMA synchronous = " + std::to_string(synchronous)).c_str());
      unsynced_ = true;
    }
  } catch (...) {
    finalizeAll();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

void State::finalizeAll() {
  for (auto& [sql, p] : prepared_) sqlite3_finalize(p.st);
  prepared_.clear();
}

State::~State() {
  finalizeAll();
  if (db_) sqlite3_close(db_);
  // What was committed without a sync reaches the disk now.
  if ((!syncEachCommit_ || unsynced_) && !path_.empty()) syncFiles(" at close");
}

void State::syncNew() {
  std::lock_guard lock(mu_);
  if (!unsynced_) return;
  syncFiles("");
  unsynced_ = false;
}

void State::syncFiles(const char* when) {
  for (const std::string& p : {path_, std::filesystem::path(path_).parent_path().string()}) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) util::logWarn("devserver: cannot sync " + p + when);
    if (fd >= 0) ::close(fd);
  }
}

void State::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("state: " + msg);
  }
}

void State::transaction(const std::function<void()>& f) {
  std::lock_guard lock(mu_);
  if (txDepth_ > 0) {  // already inside one: the outer transaction decides
    f();
    return;
  }
  // Kept statements, not sqlite3_exec: a command's transaction is parsed once per connection.
  Stmt(*this, "BEGIN IMMEDIATE").run();
  ++txDepth_;
  try {
    f();
    --txDepth_;
    Stmt(*this, "COMMIT").run();
  } catch (...) {
    --txDepth_;
    forgetAll();
    try {
      Stmt(*this, "ROLLBACK").run();
    } catch (const std::exception& e) {
      util::logWarn(std::string("devserver: rollback failed: ") + e.what());
    }
    throw;
  }
}

std::optional<long long> State::findAccount(const std::string& platform, const std::string& name) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT id FROM accounts WHERE platform = ?1 AND name = ?2");
  s.bind(1, platform).bind(2, name);
  if (s.step()) return s.integer(0);
  return std::nullopt;
}

long long State::createAccount(const std::string& platform, const std::string& name,
                               const std::string& passwordRecord) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "INSERT INTO accounts (platform, name, password, created) VALUES (?1, ?2, ?3, ?4)");
  s.bind(1, platform).bind(2, name).bind(3, passwordRecord).bind(4, now()).run();
  return sqlite3_last_insert_rowid(db_);
}

std::string State::passwordRecord(long long accountId) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT password FROM accounts WHERE id = ?1");
  s.bind(1, accountId);
  return s.step() ? s.text(0) : std::string();
}

std::vector<long long> State::playersOf(long long accountId) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT uid FROM players WHERE account = ?1 ORDER BY uid");
  s.bind(1, accountId);
  std::vector<long long> out;
  while (s.step()) out.push_back(s.integer(0));
  return out;
}

std::vector<long long> State::allPlayers() {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT uid FROM players ORDER BY uid");
  std::vector<long long> out;
  while (s.step()) out.push_back(s.integer(0));
  return out;
}

long long State::createPlayer(long long accountId, util::Json info) {
  std::lock_guard lock(mu_);
  long long uid = kFirstUid;
  {
    Stmt s(*this, "SELECT MAX(uid) FROM players");
    if (s.step() && s.integer(0) >= kFirstUid) uid = s.integer(0) + 1;
  }
  info["uid"] = uid;
  std::string name = info.value("uname", std::string());
  Stmt s(*this, "INSERT INTO players (uid, account, name, info) VALUES (?1, ?2, ?3, ?4)");
  s.bind(1, uid).bind(2, accountId);
  if (name.empty())
    s.bindNull(3);
  else
    s.bind(3, name);
  s.bind(4, info.dump()).run();
  players_[uid] = std::move(info);
  return uid;
}

std::optional<util::Json> State::player(long long uid) {
  std::lock_guard lock(mu_);
  if (auto it = players_.find(uid); it != players_.end()) return it->second;
  Stmt s(*this, "SELECT info FROM players WHERE uid = ?1");
  s.bind(1, uid);
  if (!s.step()) return std::nullopt;
  util::Json j = util::parseOrDiscarded(s.text(0));
  if (!j.is_object()) throw std::runtime_error("state: player record " + std::to_string(uid) + " is damaged");
  players_[uid] = j;
  return j;
}

void State::savePlayer(long long uid, const util::Json& info) {
  std::lock_guard lock(mu_);
  auto known = players_.find(uid);
  if (known != players_.end() && known->second == info) return;  // the table holds it already
  auto nameOf = [](const util::Json& r) {
    const util::Json& n = util::field(r, "uname");
    return n.is_string() ? n.get<std::string>() : std::string();
  };
  std::string name = nameOf(info);
  // The name has a unique index: a record whose name is the one the table
  // holds is written without it, so SQLite leaves the index's page alone.
  if (known != players_.end() && nameOf(known->second) == name) {
    Stmt s(*this, "UPDATE players SET info = ?2 WHERE uid = ?1");
    s.bind(1, uid).bind(2, info.dump()).run();
  } else {
    Stmt s(*this, "UPDATE players SET name = ?2, info = ?3 WHERE uid = ?1");
    s.bind(1, uid);
    if (name.empty())
      s.bindNull(2);
    else
      s.bind(2, name);
    s.bind(3, info.dump()).run();
  }
  if (sqlite3_changes(db_) > 0)
    players_[uid] = info;
  else
    players_.erase(uid);
}

bool State::updatePlayer(long long uid, const std::function<void(util::Json&)>& change) {
  std::lock_guard lock(mu_);
  auto p = player(uid);
  if (!p) return false;
  change(*p);
  (*p)["uid"] = uid;
  savePlayer(uid, *p);
  return true;
}

std::optional<long long> State::playerByName(const std::string& name) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT uid FROM players WHERE name = ?1");
  s.bind(1, name);
  if (s.step()) return s.integer(0);
  return std::nullopt;
}

void State::setSession(long long uid, const std::string& key) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "INSERT OR REPLACE INTO sessions (uid, digest, created) VALUES (?1, ?2, ?3)");
  std::string digest = sha256Hex(key);
  s.bind(1, uid).bind(2, digest).bind(3, now()).run();
  sessions_[uid] = std::move(digest);
}

bool State::checkSession(long long uid, const std::string& key) {
  if (key.empty()) return false;
  std::lock_guard lock(mu_);
  const std::string digest = sha256Hex(key);
  if (auto it = sessions_.find(uid); it != sessions_.end()) return sameSecret(it->second, digest);
  Stmt s(*this, "SELECT digest FROM sessions WHERE uid = ?1");
  s.bind(1, uid);
  if (!s.step()) return false;
  std::string stored = s.text(0);
  const bool same = sameSecret(stored, digest);
  sessions_[uid] = std::move(stored);
  return same;
}

bool State::hasSession(long long uid) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT 1 FROM sessions WHERE uid = ?1");
  s.bind(1, uid);
  return s.step();
}

void State::endSession(long long uid) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "DELETE FROM sessions WHERE uid = ?1");
  s.bind(1, uid).run();
  sessions_.erase(uid);
}

std::optional<std::string> State::data(long long uid, const std::string& key) {
  std::lock_guard lock(mu_);
  auto at = std::make_pair(uid, key);
  if (auto it = texts_.find(at); it != texts_.end()) return it->second;
  Stmt s(*this, "SELECT value FROM player_data WHERE uid = ?1 AND key = ?2");
  s.bind(1, uid).bind(2, key);
  std::optional<std::string> text;
  if (s.step()) text = s.text(0);
  rememberText(std::move(at), text);
  return text;
}

void State::rememberText(std::pair<long long, std::string> at, const std::optional<std::string>& text) {
  auto it = texts_.find(at);
  if (it != texts_.end()) textBytes_ -= it->second ? it->second->size() : 0;
  const size_t size = text ? text->size() : 0;
  if (textBytes_ + size > kTextsKept) {
    texts_.clear();
    textBytes_ = 0;
  }
  texts_[std::move(at)] = text;
  textBytes_ += size;
}

void State::forget(long long uid, const std::string& key) {
  std::lock_guard lock(mu_);
  auto at = std::make_pair(uid, key);
  parsed_.erase(at);
  kept_.erase(at);
}

void State::forgetAll() {
  parsed_.clear();
  kept_.clear();
  texts_.clear();
  textBytes_ = 0;
  players_.clear();
  sessions_.clear();
}

std::shared_ptr<const util::Json> State::dataJson(long long uid, const std::string& key) {
  std::lock_guard lock(mu_);
  auto at = std::make_pair(uid, key);
  if (auto it = parsed_.find(at); it != parsed_.end()) return it->second;
  std::optional<std::string> text = data(uid, key);
  if (!text) return nullptr;
  auto json = std::make_shared<const util::Json>(util::parseOrDiscarded(*text));
  parsed_[std::move(at)] = json;
  return json;
}

void State::setDataJson(long long uid, const std::string& key, util::Json value) {
  std::lock_guard lock(mu_);
  setData(uid, key, value.dump());
  // A transaction that is rolled back forgets this parse, and the next read
  // parses the text the table holds again.
  parsed_[std::make_pair(uid, key)] = std::make_shared<const util::Json>(std::move(value));
}

void State::setData(long long uid, const std::string& key, const std::string& value) {
  std::lock_guard lock(mu_);
  forget(uid, key);
  auto at = std::make_pair(uid, key);
  // The same text again (a record that did not change) is not written.
  if (auto it = texts_.find(at); it != texts_.end() && it->second && *it->second == value) return;
  // A text the table holds already is updated in place: SQLite then leaves
  // the key's index alone (a replace deletes the row and inserts it again,
  // index entry and all) and rewrites only the pages of the text that changed.
  bool updated = false;
  if (auto it = texts_.find(at); it == texts_.end() || it->second) {
    Stmt u(*this, "UPDATE player_data SET value = ?3 WHERE uid = ?1 AND key = ?2");
    u.bind(1, uid).bind(2, key).bind(3, value).run();
    updated = sqlite3_changes(db_) > 0;
  }
  if (!updated) {
    Stmt s(*this, "INSERT OR REPLACE INTO player_data (uid, key, value) VALUES (?1, ?2, ?3)");
    s.bind(1, uid).bind(2, key).bind(3, value).run();
  }
  rememberText(std::move(at), value);
}

void State::addReport(const std::string& kind, long long uid, const std::string& text) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "INSERT INTO reports (kind, uid, ts, text) VALUES (?1, ?2, ?3, ?4)");
  s.bind(1, kind).bind(2, uid).bind(3, now()).bind(4, text).run();
}

std::vector<std::string> State::reports(const std::string& kind) {
  std::lock_guard lock(mu_);
  Stmt s(*this, "SELECT text FROM reports WHERE kind = ?1 ORDER BY id");
  s.bind(1, kind);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

}  // namespace devserver
