/*
 * Copies and blends 32-bit pixels by writing straight into surface rows. blendPixels chooses at
 * run time between AVX2, eight pixels a step, and blendRows, which takes four with SSE2 and the
 * rest singly; blendRows also finishes the columns AVX2 leaves over. The paths share one rounded
 * division by 255, so the step width does not change the result. blendFill uses the same
 * arithmetic with the source's share worked out once. Bounds, pixel format and surface locks are
 * not checked here, so callers must clip and lock first.
 */
#include "render/pixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace render {

namespace {

// The pitch is in bytes and may exceed four times the width, so the row is found on a byte
// pointer. Widening y first keeps the product from overflowing an int.
inline uint32_t* rowPixels(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}
inline const uint32_t* rowPixels(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// x / 255, rounded, for 0 <= x <= 65025.
inline uint32_t div255(uint32_t x) {
  // Adding 128 makes the result round to nearest: 127 gives 255 >> 8 = 0, while 128 gives (256 +
  // 1) >> 8 = 1.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One pixel "over" another, with the source's colour and alpha multiplied first.
inline uint32_t over(uint32_t s, uint32_t d, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t am) {
  uint32_t a = s >> 24;
  if (am != 255) a = div255(a * am);
  // Tested after the opacity is applied, as a faint pixel can round to nothing: alpha 1 at opacity
  // 100 becomes 0.
  if (a == 0) return d;
  uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
  if (cr != 255) sr = div255(sr * cr);
  if (cg != 255) sg = div255(sg * cg);
  if (cb != 255) sb = div255(sb * cb);
  if (a == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  uint32_t na = 255 - a;
  uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  // The weights a and na add up to 255, so no sum passes 65025, the limit of div255. Red 200 at
  // alpha 128 over red 100 gives 25600 + 12700 = 38300, which becomes 150.
  return (div255(255 * a + da * na) << 24) | (div255(sr * a + dr * na) << 16) | (div255(sg * a + dg * na) << 8) |
         div255(sb * a + db * na);
}

#if defined(__SSE2__)

// x / 255, rounded, in 16-bit lanes holding at most 65025.
inline __m128i div255x8(__m128i x) {
  // The largest input just fits an unsigned lane: 65025 + 128 = 65153, and adding its high byte,
  // 254, makes 65407. The shifts must be logical, since such values have the top bit set.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes (b, g, r, a, b, g, r, a): each over its target.
inline __m128i over2(__m128i s, __m128i d, __m128i colour, __m128i alphaMod, bool modColour, bool modAlpha) {
  // Copies each pixel's alpha into all four of its lanes, so that one multiplication weights the
  // whole pixel. It must come before the alpha lane of s is overwritten with 255.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  if (modAlpha) a = div255x8(_mm_mullo_epi16(a, alphaMod));
  if (modColour) s = div255x8(_mm_mullo_epi16(s, colour));
  // The alpha lane blends 255 (the source's coverage) with the target's alpha.
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
  __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // The low 16 bits of each product are enough, as neither product nor their sum passes 65025.
  return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
}

#endif

}  // namespace

void copyPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y) {
  // The rows must not overlap in memory, as memcpy requires, and the width must not be negative,
  // since the cast would turn it into a huge count.
  for (int j = 0; j < from.h; ++j)
    std::memcpy(rowPixels(dst, y + j) + x, rowPixels(src, from.y + j) + from.x, static_cast<size_t>(from.w) * 4);
}

namespace {

// The rows of a blend, four pixels a step with SSE2 where it is built in, the
// rest one at a time.
void blendRows(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, uint32_t cr, uint32_t cg,
               uint32_t cb, uint32_t am, int firstColumn) {
  const bool modColour = cr != 255 || cg != 255 || cb != 255, modAlpha = am != 255;
  for (int j = 0; j < from.h; ++j) {
    const uint32_t* s = rowPixels(src, from.y + j) + from.x;
    uint32_t* d = rowPixels(dst, y + j) + x;
    // Above zero when the AVX2 pass has already blended the columns before it; starting at 0 then
    // would blend them twice.
    int i = firstColumn;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The arguments run from the highest lane down, which puts b, g, r, a in memory order. The 255
    // leaves the alpha lane unchanged by the colour.
    const __m128i colour = _mm_set_epi16(255, static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb),
                                         255, static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb));
    const __m128i alphaMod = _mm_set1_epi16(static_cast<short>(am));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= from.w; i += 4) {
      __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i alphas = _mm_and_si128(sp, alphaBytes);
      // Four clear pixels leave the target as it is; four opaque ones replace it.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
      // With a colour or opacity to apply, opaque pixels still need the full arithmetic. The clear
      // test above needs no such condition, because zero alpha stays zero under any opacity.
      if (!modColour && !modAlpha && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
        continue;
      }
      __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      // Interleaving with zero widens bytes to 16-bit lanes: pixels 0 and 1 here, 2 and 3 in hi.
      // The pack below narrows them back in that order.
      __m128i lo = over2(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), colour, alphaMod, modColour, modAlpha);
      __m128i hi = over2(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), colour, alphaMod, modColour, modAlpha);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < from.w; ++i) d[i] = over(s[i], d[i], cr, cg, cb, am);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The target attribute lets these functions use AVX2 even when the build does not enable it
// elsewhere, so they may run only after hasAvx2 says yes.
#define AB_BLEND_AVX2 1

// x / 255, rounded, in 16-bit lanes holding at most 65025.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// over2 on four pixels at once: the same arithmetic, so the same results.
__attribute__((target("avx2"))) inline __m256i over4(__m256i s, __m256i d, __m256i colour, __m256i alphaMod,
                                                     bool modColour, bool modAlpha) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  if (modAlpha) a = div255x16(_mm256_mullo_epi16(a, alphaMod));
  if (modColour) s = div255x16(_mm256_mullo_epi16(s, colour));
  const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  s = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, s), _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
  __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, na)));
}

// Eight pixels a step; what is left of each row (under eight pixels) goes
// through blendRows. The unpacking and packing work within each half of the
// register, so the eight pixels come back in their order.
__attribute__((target("avx2"))) void blendRowsAvx2(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst,
                                                   int x, int y, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t am) {
  const bool modColour = cr != 255 || cg != 255 || cb != 255, modAlpha = am != 255;
  const __m256i zero = _mm256_setzero_si256();
  const short r = static_cast<short>(cr), g = static_cast<short>(cg), b = static_cast<short>(cb);
  const __m256i colour = _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
  const __m256i alphaMod = _mm256_set1_epi16(static_cast<short>(am));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // A width of 21 gives 16 here; blendRows gets the last five, as one step of four and one single
  // pixel with SSE2.
  const int wide = from.w / 8 * 8;
  for (int j = 0; j < from.h; ++j) {
    const uint32_t* s = rowPixels(src, from.y + j) + from.x;
    uint32_t* d = rowPixels(dst, y + j) + x;
    for (int i = 0; i < wide; i += 8) {
      __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      __m256i alphas = _mm256_and_si256(sp, alphaBytes);
      if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero))) == 0xFFFFFFFFu) continue;
      if (!modColour && !modAlpha &&
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alphaBytes))) == 0xFFFFFFFFu) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
        continue;
      }
      __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      __m256i lo =
          over4(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), colour, alphaMod, modColour, modAlpha);
      __m256i hi =
          over4(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), colour, alphaMod, modColour, modAlpha);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
  }
  if (wide < from.w) blendRows(src, from, dst, x, y, cr, cg, cb, am, wide);
}

bool hasAvx2() {
  // The processor is asked once; later calls read the stored answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

namespace pixels_detail {

void blendPixels(Lanes lanes, const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                 engine::Color3 color, uint8_t alpha) {
  const uint32_t cr = color.r, cg = color.g, cb = color.b, am = alpha;
#if defined(AB_BLEND_AVX2)
  // Without AVX2, Widest takes the same path as Sse2, and where SSE2 is not built in that path
  // goes pixel by pixel.
  if (lanes == Lanes::Widest && hasAvx2()) {
    blendRowsAvx2(src, from, dst, x, y, cr, cg, cb, am);
    return;
  }
#endif
  (void)lanes;
  blendRows(src, from, dst, x, y, cr, cg, cb, am, 0);
}

}  // namespace pixels_detail

void blendPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y, engine::Color3 color,
                 uint8_t alpha) {
  pixels_detail::blendPixels(pixels_detail::Lanes::Widest, src, from, dst, x, y, color, alpha);
}

void blendFill(SDL_Surface* dst, const SDL_Rect& r, engine::Color3 color, uint8_t alpha) {
  const uint32_t a = alpha, na = 255 - a;
  // The source's share is the same for each pixel, so only the target's product is left to the
  // loop. Alpha 0 leaves the target as it was, and alpha 255 writes the plain colour.
  const uint32_t pr = color.r * a, pg = color.g * a, pb = color.b * a, pa = 255 * a;
  for (int j = 0; j < r.h; ++j) {
    uint32_t* d = rowPixels(dst, r.y + j) + r.x;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // pa can reach 65025, beyond a signed short. The cast keeps its 16 bits, which the lane
    // arithmetic treats as unsigned.
    const __m128i premul = _mm_set_epi16(static_cast<short>(pa), static_cast<short>(pr), static_cast<short>(pg),
                                         static_cast<short>(pb), static_cast<short>(pa), static_cast<short>(pr),
                                         static_cast<short>(pg), static_cast<short>(pb));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(na));
    for (; i + 4 <= r.w; i += 4) {
      __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i lo = div255x8(_mm_add_epi16(premul, _mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), keep)));
      __m128i hi = div255x8(_mm_add_epi16(premul, _mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), keep)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < r.w; ++i) {
      uint32_t v = d[i];
      d[i] = (div255(pa + (v >> 24) * na) << 24) | (div255(pr + ((v >> 16) & 0xFF) * na) << 16) |
             (div255(pg + ((v >> 8) & 0xFF) * na) << 8) | div255(pb + (v & 0xFF) * na);
    }
  }
}

}  // namespace render
