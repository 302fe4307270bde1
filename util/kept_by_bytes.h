// What a process made of files' bytes (a parse, a decode), kept for a process
// that makes one reader after another over the same files: the test programs
// start a client, a server or a renderer per case, and each would otherwise
// parse the same tables, layouts and pictures again.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace util {

// Values made from files' bytes, by the file's name. A value is handed out
// again only while the file holds the very bytes it was made from, so a file
// changed or replaced meanwhile is made anew (and a text changed back, again).
// Safe to use from any thread.
template <class V>
class KeptByBytes {
 public:
  // What was made of exactly `bytes` for `key`, if it is kept.
  std::optional<V> find(const std::string& key, const std::string& bytes) const {
    std::lock_guard lock(mu_);
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.bytes != bytes) return std::nullopt;
    return it->second.value;
  }
  // Keeps what was made of `bytes` in place of what `key` held, and counts it.
  void keep(const std::string& key, std::string bytes, V value) {
    std::lock_guard lock(mu_);
    ++made_;
    entries_[key] = Entry{std::move(bytes), std::move(value)};
  }
  size_t made() const {  // values kept so far (not those handed out again)
    std::lock_guard lock(mu_);
    return made_;
  }
  size_t size() const {
    std::lock_guard lock(mu_);
    return entries_.size();
  }

 private:
  struct Entry {
    std::string bytes;
    V value;
  };
  mutable std::mutex mu_;
  std::map<std::string, Entry> entries_;
  size_t made_ = 0;
};

// The one store of type S a process has installed, none by default: readers
// made while one is installed take what they read from it. The program
// installs none, so it holds no second copy of what its readers made; the
// test processes install theirs before their first case.
template <class S>
class InstalledStore {
 public:
  static void install(std::shared_ptr<S> store) {
    std::lock_guard lock(mu());
    slot() = std::move(store);
  }
  static std::shared_ptr<S> installed() {
    std::lock_guard lock(mu());
    return slot();
  }

 private:
  static std::mutex& mu() {
    static std::mutex m;
    return m;
  }
  static std::shared_ptr<S>& slot() {
    static std::shared_ptr<S> s;
    return s;
  }
};

}  // namespace util
