#include "devserver/secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "util/text.h"

namespace devserver {
namespace {

constexpr size_t kHashBytes = 32;

std::string hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

bool unhex(const std::string& s, std::vector<unsigned char>& out) {
  if (s.size() % 2) return false;
  out.clear();
  auto val = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); i += 2) {
    int h = val(s[i]), l = val(s[i + 1]);
    if (h < 0 || l < 0) return false;
    out.push_back(static_cast<unsigned char>(h * 16 + l));
  }
  return true;
}

// SHA-256 as the default provider implements it, looked up once: the
// library's built-in handle (EVP_sha256) is looked up again at every digest,
// three times the cost of the digest itself, and every command's session
// check makes one. The fetched one is shared by the threads (the library
// allows it) and kept for the life of the process.
const EVP_MD* sha256() {
  static const EVP_MD* const md = [] {
    const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched ? fetched : EVP_sha256();
  }();
  return md;
}

std::string digestHex(const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(text.data(), text.size(), out, &n, sha256(), nullptr) != 1)
    throw std::runtime_error("digest failed");
  return hex(out, n);
}

// The slow hashes this process has already derived, so that the same
// password checked again against the same record (each login of an account,
// every start of a server that seeds the demo accounts) costs a lookup instead
// of the 60,000 rounds. Keyed by a digest of the password, salt and work
// factor, never the password itself; held in memory only, and bounded.
struct DerivedKeys {
  std::mutex lock;
  std::map<std::string, std::string> byInput;
};
DerivedKeys& derivedKeys() {
  static DerivedKeys keys;
  return keys;
}
constexpr size_t kDerivedKeysKept = 256;

std::string pbkdf2(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
  std::string input = std::to_string(iterations) + "$" + hex(salt.data(), salt.size()) + "$";
  input += password;
  std::string key = digestHex(input);
  OPENSSL_cleanse(input.data(), input.size());
  DerivedKeys& keys = derivedKeys();
  {
    std::lock_guard<std::mutex> held(keys.lock);
    if (auto found = keys.byInput.find(key); found != keys.byInput.end()) return found->second;
  }
  unsigned char out[kHashBytes];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes, out) != 1)
    throw std::runtime_error("password hashing failed");
  std::string derived = hex(out, kHashBytes);
  std::lock_guard<std::mutex> held(keys.lock);
  if (keys.byInput.size() >= kDerivedKeysKept) keys.byInput.clear();
  keys.byInput.emplace(key, derived);
  return derived;
}

}  // namespace

std::string randomToken(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) throw std::runtime_error("no random bytes");
  return hex(buf.data(), buf.size());
}

std::string hashPassword(const std::string& password, int rounds) {
  rounds = std::clamp(rounds, 1, kMaxPasswordRounds);
  std::string saltHex = randomToken(16);
  std::vector<unsigned char> salt;
  unhex(saltHex, salt);
  return "pbkdf2-sha256$" + std::to_string(rounds) + "$" + saltHex + "$" + pbkdf2(password, salt, rounds);
}

bool verifyPassword(const std::string& password, const std::string& record) {
  auto parts = util::split(record, "$");
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  int iterations = 0;
  try {
    iterations = std::stoi(parts[1]);
  } catch (...) {
    return false;
  }
  std::vector<unsigned char> salt;
  if (iterations <= 0 || iterations > kMaxPasswordRounds || !unhex(parts[2], salt)) return false;
  return sameSecret(pbkdf2(password, salt, iterations), parts[3]);
}

std::string sha256Hex(const std::string& text) { return digestHex(text); }

bool sameSecret(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace devserver
