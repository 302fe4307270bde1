// Local storage of texts under text keys (settings, remembered servers,
// version records). Every write is on disk when the call returns.
#pragma once
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The stored text, or "" when the key has none.
  virtual std::string get(const std::string& key) const = 0;
  // False when the value could not be kept (the reason is logged).
  virtual bool set(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  // False when what is set lasts only for this run (the store's file could
  // not be used): the program then must not act on values the file may hold.
  virtual bool persistent() const { return true; }
};

// A SQLite file in the data folder. Each write is its own transaction with a
// full sync, so a process killed at any moment keeps every write that had
// returned. A file the database finds damaged (or not a store of ours) is
// renamed aside to "<file>.corrupt-<n>" (logged) and the store starts empty;
// a file that cannot be used for another reason (a full disk, an I/O error,
// no permission, busy) is left alone and the run keeps values in memory. The
// store's file is never deleted.
class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::string get(const std::string& key) const override;
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;

  // False when not even a fresh file could be opened; the store then keeps
  // values in memory for this run only.
  bool onDisk() const { return db_ != nullptr; }
  bool persistent() const override { return onDisk(); }
  // Where a damaged file was moved at open ("" when none was).
  const std::string& setAsidePath() const { return setAside_; }

 private:
  bool open(std::string& why, bool& damaged);
  void closeDb();
  bool setAside();

  std::string path_;
  std::string setAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, std::string> fallback_;
};

// In-memory double for tests.
class MemoryStore final : public KeyValueStore {
 public:
  std::string get(const std::string& key) const override;
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace platform
