// The rain frame's row kernel: a plain loop, and an AVX2 path chosen at run
// time that gives exactly the same pixels eight at a time.
#include "screens/rain_rows.h"

#include <algorithm>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kv {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kKey = 0xFFFF00FFu;  // magenta, opaque

void PlainRange(QRgb* out, const QRgb* scene, const QRgb* drops, int from, int to) {
  for (int x = from; x < to; ++x) {
    const QRgb s = scene[x];
    QRgb v = s | kOpaque;
    if (drops && (s & kOpaque) == 0) {
      const QRgb d = drops[x] | kOpaque;
      if (d != kKey) v = d;
    }
    out[x] = v;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time from `from`; returns where it stopped.
__attribute__((target("avx2"))) int Avx2Range(QRgb* out, const QRgb* scene, const QRgb* drops,
                                              int from, int to) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(kKey));
  const __m256i zero = _mm256_setzero_si256();
  int x = from;
  for (; x + 8 <= to; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scene + x));
    __m256i v = _mm256_or_si256(s, opaque);
    if (drops) {
      const __m256i d =
          _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(drops + x)), opaque);
      // Rain where the scene is open and the drop is not magenta.
      const __m256i open = _mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), zero);
      const __m256i rain = _mm256_andnot_si256(_mm256_cmpeq_epi32(d, key), open);
      v = _mm256_blendv_epi8(v, d, rain);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), v);
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

void Range(QRgb* out, const QRgb* scene, const QRgb* drops, int from, int to, bool plain) {
#if defined(__x86_64__) || defined(__i386__)
  if (!plain && HasAvx2()) from = Avx2Range(out, scene, drops, from, to);
#else
  (void)plain;
#endif
  PlainRange(out, scene, drops, from, to);
}

void Compose(QRgb* out, const QRgb* scene, const QRgb* drops, int dropsWidth, int width,
             bool plain) {
  if (width <= 0) return;
  const int withDrops = drops ? std::clamp(dropsWidth, 0, width) : 0;
  Range(out, scene, drops, 0, withDrops, plain);
  Range(out, scene, nullptr, withDrops, width, plain);
}

}  // namespace

void ComposeRainRow(QRgb* out, const QRgb* scene, const QRgb* drops, int dropsWidth, int width) {
  Compose(out, scene, drops, dropsWidth, width, false);
}

void ComposeRainRowPlain(QRgb* out, const QRgb* scene, const QRgb* drops, int dropsWidth,
                         int width) {
  Compose(out, scene, drops, dropsWidth, width, true);
}

}  // namespace kv
