// The battle's generator seeded from SeedWords draws the very numbers of one
// seeded from std::seed_seq with the same values, so a seeded day fights the
// same battles: the words themselves for lengths around each of the
// standard's steps, and the engine's draws for the values a battle seeds with.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "devserver/seed_words.h"

namespace seed_words_test {

namespace {

using Values = std::vector<std::uint32_t>;
const std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

TEST(SeedWords, TheWordsAreThoseOfTheStandardSeedSequence) {
  const Values valueSets[] = {{}, {0}, {7}, {7, 1, 1}, {kMax, kMax, kMax}, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Around each step of the standard's lag (7, 39, 68, 623), a length below
  // the values' count, and the 624 words of the battle's engine.
  const size_t lengths[] = {1, 2, 3, 6, 7, 8, 38, 39, 40, 67, 68, 69, 622, 623, 624, 625, 1000};
  for (const Values& v : valueSets) {
    for (size_t n : lengths) {
      SCOPED_TRACE(testing::Message() << v.size() << " values, " << n << " words");
      std::seed_seq standard(v.begin(), v.end());
      std::vector<std::uint32_t> want(n), got(n);
      standard.generate(want.begin(), want.end());
      devserver::SeedWords ours = [&] {
        switch (v.size()) {
          case 0: return devserver::SeedWords{};
          case 1: return devserver::SeedWords{v[0]};
          case 3: return devserver::SeedWords{v[0], v[1], v[2]};
          default: return devserver::SeedWords{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        }
      }();
      ASSERT_EQ(ours.size(), v.size());
      ours.generate(got.begin(), got.end());
      EXPECT_EQ(got, want);
    }
  }
}

TEST(SeedWords, AnEngineSeededFromThemDrawsTheSameNumbers) {
  struct Seed {
    std::uint32_t battleSeed, uid, count;
  };
  const Seed seeds[] = {{7, 1, 1}, {7, 1, 5901}, {0, 0, 0}, {kMax, 123456, kMax}, {42, 9, 77}};
  for (const Seed& s : seeds) {
    SCOPED_TRACE(testing::Message() << s.battleSeed << "/" << s.uid << "/" << s.count);
    std::seed_seq standard{s.battleSeed, s.uid, s.count};
    devserver::SeedWords ours{s.battleSeed, s.uid, s.count};
    std::mt19937 want(standard), got(ours);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(got(), want()) << "draw " << i;
    EXPECT_EQ(got, want);  // the whole state alike
  }
}

}  // namespace

}  // namespace seed_words_test
