// The grey and tint kernels: plain loops, with SSE2 and AVX2 paths chosen
// at run time that give exactly what the plain formula gives.
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "screens/grey.h"

namespace kv {

namespace {

// Grey of one pixel: 0.3 R + 0.59 G + 0.11 B in hundredths, rounded to the
// nearest whole number with halves going to the even neighbour (exact, no
// floating point), plus the level, held inside 0 ... 255. s / 100 is
// (s * 5243) >> 19 for every s up to 25500.
inline uint32_t GreyPixel(uint32_t px, int level) {
  const uint32_t s = 30 * ((px >> 16) & 255) + 59 * ((px >> 8) & 255) + 11 * (px & 255);
  const uint32_t q = (s * 5243) >> 19;
  const uint32_t rest = s - q * 100;
  // Up when past the half, or at the half with q odd: rest + (q & 1) > 50.
  const int grey = static_cast<int>(q + (rest + (q & 1) > 50));
  const uint32_t v = static_cast<uint32_t>(std::clamp(grey + level, 0, 255));
  return 0xFF000000u | v * 0x010101u;
}

// The same for a row, eight pixels at a time where SSE2 is there: the sums
// s of two groups of four (16-bit multiply-adds of the channels) are packed
// into one vector of 16-bit lanes, where s / 100 is the high half of
// s * 41944 shifted right by 6 (the same as (s * 5243) >> 19). The level is
// within -256 ... 256, so no 16-bit sum overflows.
#ifdef __SSE2__
inline __m128i GreySums(__m128i px) {
  const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
  const __m128i blueRed = _mm_set1_epi32(30 << 16 | 11);  // b x 11 + r x 30
  const __m128i greenAlpha = _mm_set1_epi32(59);          // g x 59 + a x 0
  return _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(px, lowBytes), blueRed),
                       _mm_madd_epi16(_mm_and_si128(_mm_srli_epi32(px, 8), lowBytes), greenAlpha));
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The same steps on sixteen pixels at a time. Packs and unpacks work within
// each 128-bit half, which puts every pixel back where it came from.
__attribute__((target("avx2"))) inline __m256i GreySums8(__m256i px) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i blueRed = _mm256_set1_epi32(30 << 16 | 11);
  const __m256i greenAlpha = _mm256_set1_epi32(59);
  return _mm256_add_epi32(
      _mm256_madd_epi16(_mm256_and_si256(px, lowBytes), blueRed),
      _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi32(px, 8), lowBytes), greenAlpha));
}

__attribute__((target("avx2"))) int GreyRowAvx2(uint32_t* p, int n, int level) {
  const __m256i by41944 = _mm256_set1_epi16(static_cast<short>(41944));
  const __m256i by100 = _mm256_set1_epi16(100);
  const __m256i fifty = _mm256_set1_epi16(50), one = _mm256_set1_epi16(1);
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i* at = reinterpret_cast<__m256i*>(p + i);
    const __m256i s = _mm256_packs_epi32(GreySums8(_mm256_loadu_si256(at)),
                                         GreySums8(_mm256_loadu_si256(at + 1)));
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(s, by41944), 6);
    const __m256i rest = _mm256_sub_epi16(s, _mm256_mullo_epi16(q, by100));
    const __m256i up = _mm256_cmpgt_epi16(_mm256_add_epi16(rest, _mm256_and_si256(q, one)), fifty);
    const __m256i v = _mm256_sub_epi16(_mm256_add_epi16(q, levels), up);
    __m256i bytes = _mm256_packus_epi16(v, v);
    bytes = _mm256_unpacklo_epi8(bytes, bytes);
    _mm256_storeu_si256(at, _mm256_or_si256(_mm256_unpacklo_epi16(bytes, bytes), opaque));
    _mm256_storeu_si256(at + 1, _mm256_or_si256(_mm256_unpackhi_epi16(bytes, bytes), opaque));
  }
  return i;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

void GreyRow(uint32_t* p, int n, int level) {
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasAvx2) i = GreyRowAvx2(p, n, level);
#endif
#ifdef __SSE2__
  const __m128i by41944 = _mm_set1_epi16(static_cast<short>(41944)), by100 = _mm_set1_epi16(100);
  const __m128i fifty = _mm_set1_epi16(50), one = _mm_set1_epi16(1);
  const __m128i levels = _mm_set1_epi16(static_cast<short>(level));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 8 <= n; i += 8) {
    __m128i* at = reinterpret_cast<__m128i*>(p + i);
    const __m128i s =
        _mm_packs_epi32(GreySums(_mm_loadu_si128(at)), GreySums(_mm_loadu_si128(at + 1)));
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(s, by41944), 6);
    const __m128i rest = _mm_sub_epi16(s, _mm_mullo_epi16(q, by100));
    // Up past the half, or at it with q odd; a comparison gives -1 where it
    // holds, so subtracting it rounds up.
    const __m128i up = _mm_cmpgt_epi16(_mm_add_epi16(rest, _mm_and_si128(q, one)), fifty);
    const __m128i v = _mm_sub_epi16(_mm_add_epi16(q, levels), up);
    // The saturating pack holds v inside 0 ... 255; then each byte fills a pixel.
    __m128i bytes = _mm_packus_epi16(v, v);
    bytes = _mm_unpacklo_epi8(bytes, bytes);
    _mm_storeu_si128(at, _mm_or_si128(_mm_unpacklo_epi16(bytes, bytes), opaque));
    _mm_storeu_si128(at + 1, _mm_or_si128(_mm_unpackhi_epi16(bytes, bytes), opaque));
  }
#endif
  for (; i < n; ++i) p[i] = GreyPixel(p[i], level);
}

// Tint, byte by byte: each channel held inside low ... high (the bytes of one
// pixel word, repeated; the alpha byte stays 255).
// The AVX2 copy keeps to VEX-encoded instructions, which mix with the rest of
// the program's AVX code without the costly switches of older SSE code.
using U8x16 = uint8_t __attribute__((vector_size(16)));
__attribute__((target_clones("avx2", "default"))) void TintRow(uint8_t* p, int bytes, U8x16 high,
                                                               U8x16 low) {
  int i = 0;
  for (; i + 16 <= bytes; i += 16) {
    U8x16 v;
    std::memcpy(&v, p + i, sizeof v);
    v = v < high ? v : high;
    v = v > low ? v : low;
    std::memcpy(p + i, &v, sizeof v);
  }
  for (; i < bytes; ++i) p[i] = std::max(std::min(p[i], high[i % 4]), low[i % 4]);
}

}  // namespace

void GreyPixels(QImage& image, const QRect& area, int level) {
  const QRect a = area.intersected(image.rect());
  if (a.isEmpty()) return;
  level = std::clamp(level, -256, 256);  // beyond that every pixel is black or white anyway
  for (int row = a.top(); row <= a.bottom(); ++row)
    GreyRow(reinterpret_cast<uint32_t*>(image.scanLine(row)) + a.left(), a.width(), level);
}

void TintPixels(QImage& image, const QRect& area, int colour, int level) {
  const QRect a = area.intersected(image.rect());
  if (a.isEmpty()) return;
  level = std::clamp(level, -256, 256);  // beyond that the lower bound is below 0 anyway
  // A channel c becomes the limit L when above it, then L - level when below
  // that (level > 0 only): c := max(min(c, L), L - level), held in 0 ... 255.
  const int limit[3] = {colour / 65536, colour % 65536 / 256, colour % 256};
  const QRgb highWord =
      qRgb(std::min(limit[0], 255), std::min(limit[1], 255), std::min(limit[2], 255));
  auto lowOf = [level](int l) { return level > 0 ? std::clamp(l - level, 0, 255) : 0; };
  const QRgb lowWord = qRgb(lowOf(limit[0]), lowOf(limit[1]), lowOf(limit[2]));
  U8x16 high, low;
  for (int k = 0; k < 16; k += 4) {
    std::memcpy(reinterpret_cast<uint8_t*>(&high) + k, &highWord, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&low) + k, &lowWord, 4);
  }
  for (int row = a.top(); row <= a.bottom(); ++row)
    TintRow(image.scanLine(row) + 4 * a.left(), 4 * a.width(), high, low);
}

}  // namespace kv
