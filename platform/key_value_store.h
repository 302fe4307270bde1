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
};

// A SQLite file in the data folder. Each write is its own transaction with a
// full sync, so a process killed at any moment keeps every write that had
// returned. A file that cannot be read as our store is renamed aside to
// "<file>.corrupt-<n>" (logged) and the store starts empty.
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
  // Where a damaged file was moved at open ("" when none was).
  const std::string& setAsidePath() const { return setAside_; }

 private:
  bool open(std::string& why);
  void closeDb();
  void setAside();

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
