// Blocks along a row: plain loops, unrolled for the usual scales, and an AVX2
// path chosen at run time that writes eight picture pixels' blocks at once.
#include "screens/block_rows.h"

#include <type_traits>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kv {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

#if defined(__x86_64__) || defined(__i386__)
// Whole blocks of eight picture pixels at a time at scales 2 to 4, while
// they fit before `end`: each pixel spread over its block by a permutation.
__attribute__((target("avx2"))) void Avx2Blocks(QRgb*& out, const QRgb*& from, QRgb* end, int n) {
  __m256i spread[4];
  for (int j = 0; j < n; ++j) {
    const int b = j * 8;
    spread[j] = _mm256_setr_epi32(b / n, (b + 1) / n, (b + 2) / n, (b + 3) / n, (b + 4) / n,
                                  (b + 5) / n, (b + 6) / n, (b + 7) / n);
  }
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  for (; end - out >= 8 * n; out += 8 * n, from += 8) {
    const __m256i v =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), opaque);
    for (int j = 0; j < n; ++j)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * j),
                          _mm256_permutevar8x32_epi32(v, spread[j]));
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

void Expand(QRgb* out, const QRgb* in, int x, size_t width, int n, bool plain) {
  QRgb* const end = out + width;
  const QRgb* from = in + x / n;
  // The block the row starts in may be cut.
  const QRgb first = *from++ | kOpaque;
  for (int k = n - x % n; k > 0 && out < end; --k) *out++ = first;
#if defined(__x86_64__) || defined(__i386__)
  if (!plain && n >= 2 && n <= 4 && HasAvx2()) Avx2Blocks(out, from, end, n);
#else
  (void)plain;
#endif
  auto blocks = [&](auto scale) {
    for (; end - out >= scale; out += scale) {
      const QRgb v = *from++ | kOpaque;
      for (int k = 0; k < scale; ++k) out[k] = v;
    }
  };
  switch (n) {
    case 2:
      blocks(std::integral_constant<int, 2>());
      break;
    case 3:
      blocks(std::integral_constant<int, 3>());
      break;
    case 4:
      blocks(std::integral_constant<int, 4>());
      break;
    default:
      blocks(n);
  }
  // And so may the one it ends in.
  if (out < end) {
    const QRgb last = *from | kOpaque;
    while (out < end) *out++ = last;
  }
}

}  // namespace

void ExpandRow(QRgb* out, const QRgb* in, int x, size_t width, int n) {
  Expand(out, in, x, width, n, false);
}

void ExpandRowPlain(QRgb* out, const QRgb* in, int x, size_t width, int n) {
  Expand(out, in, x, width, n, true);
}

}  // namespace kv
