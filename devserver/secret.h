// Secrets the server keeps: account passwords only as salted, slow hashes and
// session keys only as digests, so the state file never holds either in clear.
#pragma once
#include <string>

namespace devserver {

// A random token of `bytes` bytes, written as lowercase hex.
std::string randomToken(size_t bytes = 16);
// The work factor of a new record unless the server is set otherwise
// (Options::passwordRounds); the most a record may name is kMaxPasswordRounds.
inline constexpr int kPasswordRounds = 60000;
inline constexpr int kMaxPasswordRounds = 10000000;
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" for a new random salt;
// rounds outside 1..kMaxPasswordRounds are taken as the nearest bound.
std::string hashPassword(const std::string& password, int rounds = kPasswordRounds);
// Whether the password matches a record made by hashPassword (false for a malformed record).
bool verifyPassword(const std::string& password, const std::string& record);
// SHA-256 of the text, lowercase hex.
std::string sha256Hex(const std::string& text);
// Comparison whose time does not depend on where the texts differ.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace devserver
