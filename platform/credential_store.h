// The desktop password of an account. Kept in the desktop key ring (Secret
// Service) when one runs; never in the key-value store, never in a log.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace platform {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The stored password, or "" when none is kept.
  virtual std::string get(const std::string& account) = 0;
  // False when the password could not be kept.
  virtual bool set(const std::string& account, const std::string& password) = 0;
  virtual bool erase(const std::string& account) = 0;
};

// Remembers nothing: used where no key ring runs.
class NoCredentialStore final : public CredentialStore {
 public:
  std::string get(const std::string&) override { return {}; }
  bool set(const std::string&, const std::string&) override { return false; }
  bool erase(const std::string&) override { return true; }
};

// The key ring, reached at the first get, set or erase; from then on a store
// that remembers nothing (with a log line) when none is reachable.
std::unique_ptr<CredentialStore> createCredentialStore();

// Whether the environment names a session bus the key ring could be asked on
// (an address, a bus socket in the runtime folder, or an X display to start
// one for); false with the reason in `why` when none can exist, so the key
// ring's libraries are never loaded for nothing.
bool sessionBusMayExist(std::string& why);

// Test double.
class MemoryCredentialStore final : public CredentialStore {
 public:
  std::string get(const std::string& account) override;
  bool set(const std::string& account, const std::string& password) override;
  bool erase(const std::string& account) override;
  size_t size() const { return passwords_.size(); }

 private:
  std::map<std::string, std::string> passwords_;
};

}  // namespace platform
