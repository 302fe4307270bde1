// Password records: what one login proves must not leak into another through
// the slow hashes the process keeps (same password other salt, same salt other
// password, another work factor).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/secret.h"
#include "util/text.h"

namespace secret_test {

namespace {

// The record with one of its "$" fields replaced.
std::string withField(const std::string& record, size_t index, const std::string& value) {
  auto parts = util::split(record, "$");
  parts.at(index) = value;
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "$" : "") + parts[i];
  return out;
}

TEST(PasswordRecords, CheckedAgainAndAgainEachAnswersForItsOwnPasswordSaltAndRounds) {
  const std::string a = devserver::hashPassword("correct horse");
  const std::string b = devserver::hashPassword("correct horse");
  const std::string other = devserver::hashPassword("battery staple");
  EXPECT_NE(a, b);  // a new salt each time
  EXPECT_NE(util::split(a, "$")[2], util::split(b, "$")[2]);
  // Twice each: the second answer comes from what the first derived.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(devserver::verifyPassword("correct horse", a));
    EXPECT_TRUE(devserver::verifyPassword("correct horse", b));
    EXPECT_TRUE(devserver::verifyPassword("battery staple", other));
    EXPECT_FALSE(devserver::verifyPassword("battery staple", a));
    EXPECT_FALSE(devserver::verifyPassword("correct horse", other));
    EXPECT_FALSE(devserver::verifyPassword("correct hors", a));
    EXPECT_FALSE(devserver::verifyPassword("", a));
  }
  // The same password and hash under another salt or work factor is not the same record.
  EXPECT_FALSE(devserver::verifyPassword("correct horse", withField(a, 2, util::split(b, "$")[2])));
  EXPECT_FALSE(devserver::verifyPassword("correct horse", withField(a, 1, "59999")));
  EXPECT_FALSE(devserver::verifyPassword("correct horse", withField(a, 1, "0")));
  EXPECT_FALSE(devserver::verifyPassword("correct horse", withField(a, 0, "plain")));
  EXPECT_FALSE(devserver::verifyPassword("correct horse", "pbkdf2-sha256$60000$zz$00"));
}

// The session digests stored in state files are SHA-256 of the key: the
// standard's answers, from threads digesting at once as the connection
// threads do, so a stored digest keeps matching its key.
TEST(SessionDigests, AreTheStandardSha256FromAnyThread) {
  const std::pair<std::string, std::string> known[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        for (const auto& [text, digest] : known)
          if (devserver::sha256Hex(text) != digest) ++wrong;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  for (const auto& [text, digest] : known) EXPECT_EQ(devserver::sha256Hex(text), digest);
}

}  // namespace

}  // namespace secret_test
