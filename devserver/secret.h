// Secrets the server keeps: account passwords only as salted, slow hashes and
// session keys only as digests, so the state file never holds either in clear.
#pragma once
#include <string>

namespace devserver {

// A random token of `bytes` bytes, written as lowercase hex.
std::string randomToken(size_t bytes = 16);
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" for a new random salt.
std::string hashPassword(const std::string& password);
// Whether the password matches a record made by hashPassword (false for a malformed record).
bool verifyPassword(const std::string& password, const std::string& record);
// SHA-256 of the text, lowercase hex.
std::string sha256Hex(const std::string& text);
// Comparison whose time does not depend on where the texts differ.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace devserver
