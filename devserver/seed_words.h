// The words std::seed_seq hands a random engine for a few seed values, made
// the way the standard defines them ([rand.util.seedseq]) but without a heap
// copy of the values or a division per index: the battle's generator is seeded
// afresh for every battle, and filling its 624 words was the larger part of a
// battle's draw. An engine seeded from SeedWords{a, b, c} gives the very
// numbers of one seeded from std::seed_seq{a, b, c}.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace devserver {

class SeedWords {
 public:
  using result_type = std::uint32_t;
  static constexpr size_t kMaxValues = 8;

  // At most kMaxValues values (the rest are not used).
  SeedWords(std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t v : values) {
      if (size_ == kMaxValues) break;
      v_[size_++] = v;
    }
  }
  size_t size() const { return size_; }

  template <class It>
  void generate(It begin, It end) const {
    static_assert(std::is_same_v<typename std::iterator_traits<It>::value_type, std::uint32_t>,
                  "the words are 32-bit, kept by wrapping arithmetic");
    if (begin == end) return;
    const size_t n = static_cast<size_t>(end - begin);
    std::fill(begin, end, static_cast<std::uint32_t>(0x8b8b8b8bu));
    const size_t s = size_;
    const size_t t = n >= 623 ? 11 : n >= 68 ? 7 : n >= 39 ? 5 : n >= 7 ? 3 : (n - 1) / 2;
    const size_t p = (n - t) / 2;
    const size_t q = p + t;
    const size_t m = std::max(s + 1, n);
    auto at = [&](size_t i) -> std::uint32_t& { return begin[static_cast<std::ptrdiff_t>(i)]; };
    // The indices k, k + p, k + q and k - 1, each kept below n as k steps.
    size_t k0 = 0, kp = p % n, kq = q % n, km = n - 1;
    auto step = [&] {
      if (++k0 == n) k0 = 0;
      if (++kp == n) kp = 0;
      if (++kq == n) kq = 0;
      if (++km == n) km = 0;
    };
    for (size_t k = 0; k < m; ++k, step()) {
      std::uint32_t r1 = at(k0) ^ at(kp) ^ at(km);
      r1 = 1664525u * (r1 ^ (r1 >> 27));
      std::uint32_t r2 = r1;
      if (k == 0)
        r2 += static_cast<std::uint32_t>(s);
      else if (k <= s)
        r2 += static_cast<std::uint32_t>(k0) + v_[k - 1];
      else
        r2 += static_cast<std::uint32_t>(k0);
      at(kp) += r1;
      at(kq) += r2;
      at(k0) = r2;
    }
    for (size_t k = m; k < m + n; ++k, step()) {
      std::uint32_t r3 = at(k0) + at(kp) + at(km);
      r3 = 1566083941u * (r3 ^ (r3 >> 27));
      const std::uint32_t r4 = r3 - static_cast<std::uint32_t>(k0);
      at(kp) ^= r3;
      at(kq) ^= r4;
      at(k0) = r4;
    }
  }

 private:
  std::uint32_t v_[kMaxValues] = {};
  size_t size_ = 0;
};

}  // namespace devserver
