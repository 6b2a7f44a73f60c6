// ReadPng: PNG files through libpng. Transparency is blended here, onto what
// the bitmap already holds (white for a new one); the pictures of the game
// keep no alpha channel after loading.
#include <png.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <array>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/errors.h"
#include "screens/limits.h"
#include "screens/png.h"

namespace kv {

namespace {

// Everything one read needs. It lives outside the function that calls
// setjmp, so nothing in it is left indeterminate by a longjmp.
struct PngRead {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  Canvas* bitmap = nullptr;
  std::vector<png_byte> pixels;  // one row, or the whole image when interlaced
  std::vector<png_bytep> rows;

  ~PngRead() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng reports through these; the default handlers would print to stderr.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// k x v / 255 (rounded down) for every k and v up to 255, row k first.
const std::array<png_byte, 256 * 256>& ScaledBy255() {
  static const auto table = [] {
    std::array<png_byte, 256 * 256> t{};
    for (unsigned k = 0; k < 256; ++k)
      for (unsigned v = 0; v < 256; ++v) t[k * 256 + v] = static_cast<png_byte>(k * v / 255);
    return t;
  }();
  return table;
}

#if defined(__x86_64__) || defined(__i386__)
// The blend over white for eight pixels at a time: with k = alpha, each
// channel becomes (255 - k) + k x v / 255, and x / 255 is
// (x + 1 + (x >> 8)) >> 8 for every x up to 255 x 255. Returns how many
// pixels it did.
// Two pixels in each 128-bit half, one channel in each 16-bit lane.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendChannels(__m256i c) {
  const __m256i k = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);  // alphas
  const __m256i x = _mm256_mullo_epi16(c, k);
  const __m256i q = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
  return _mm256_sub_epi16(_mm256_add_epi16(q, _mm256_set1_epi16(255)), k);
}

__attribute__((target("avx2"))) int BlendOverWhiteAvx2(const png_byte* in, QRgb* out, int w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // R G B A in the file; B G R A (0xAARRGGBB) in the bitmap's words.
  const __m256i toBgra = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2,
                                          1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
    const __m256i mixed = _mm256_packus_epi16(BlendChannels(_mm256_unpacklo_epi8(v, zero)),
                                              BlendChannels(_mm256_unpackhi_epi8(v, zero)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_or_si256(_mm256_shuffle_epi8(mixed, toBgra), opaque));
  }
  return x;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// Blends one row of image pixels (r, g, b and, with four bytes, the alpha,
// whose inversion a = 255 - alpha is 0 for opaque and 255 for transparent) onto a row of the
// bitmap: a = 0 takes the image's value, a = 255 leaves the pixel, anything between mixes the two.
// `overWhite` says the bitmap is new, so every old value is white and nothing need be read.
void BlendRow(const png_byte* in, QRgb* out, int w, size_t bytesPerPixel, bool overWhite) {
  if (bytesPerPixel == 3) {
    for (int x = 0; x < w; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
    return;
  }
  if (overWhite) {
    // Over white, (a x 255 + (255 - a) x new) / 255 is a + (255 - a) x new / 255.
    const png_byte* table = ScaledBy255().data();
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (kHasAvx2) x = BlendOverWhiteAvx2(in, out, w);
#endif
    for (in += 4 * x; x < w; ++x, in += 4) {
      const unsigned a = 255u - in[3];
      const png_byte* keep = table + in[3] * 256;
      out[x] = qRgb(a + keep[in[0]], a + keep[in[1]], a + keep[in[2]]);
    }
    return;
  }
  for (int x = 0; x < w; ++x, in += 4) {
    const unsigned a = 255u - in[3];
    if (a == 0) {
      out[x] = qRgb(in[0], in[1], in[2]);
    } else if (a != 255) {
      const QRgb old = out[x];
      const unsigned keep = 255 - a;
      out[x] = qRgb((a * qRed(old) + keep * in[0]) / 255, (a * qGreen(old) + keep * in[1]) / 255,
                    (a * qBlue(old) + keep * in[2]) / 255);
    }
  }
}

// The whole read after opening the file: header, transformations, pixels
// and the blend. False on any failure libpng reports, or on an image whose
// pixels come out other than 3 or 4 bytes.
bool DecodePng(PngRead& r) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  if (setjmp(png_jmpbuf(r.png))) return false;

  png_init_io(r.png, r.file);
  // A header that declares more than a picture may have fails in libpng
  // itself, before any row is allocated.
  png_set_user_limits(r.png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(r.png, r.info);
  if (!PictureSizeAllowed(png_get_image_width(r.png, r.info), png_get_image_height(r.png, r.info)))
    return false;
  const int bitDepth = png_get_bit_depth(r.png, r.info);
  const int colourType = png_get_color_type(r.png, r.info);

  // The alpha is not inverted by libpng (a pass over every row): the blend
  // reads the inverted alpha a as 255 - alpha.
  if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) png_set_expand(r.png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_expand(r.png);
  if (bitDepth < 8) png_set_packing(r.png);
  // The blend knows three or four bytes per pixel only: grey becomes RGB and
  // 16-bit samples are scaled to 8 bits, so every read stays in the buffer.
  if (bitDepth == 16) png_set_scale_16(r.png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
  const int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);

  const png_uint_32 width = png_get_image_width(r.png, r.info);
  const png_uint_32 height = png_get_image_height(r.png, r.info);
  const size_t rowBytes = png_get_rowbytes(r.png, r.info);
  if (!PictureSizeAllowed(width, height)) return false;
  const size_t bytesPerPixel = rowBytes / width;
  if (bytesPerPixel != 3 && bytesPerPixel != 4) return false;

  // The bitmap takes the image's size; a new one is white.
  Canvas& bitmap = *r.bitmap;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const bool overWhite = bitmap.Empty();
  if (overWhite)
    bitmap.image = QImage(w, h, QImage::Format_RGB32);  // every pixel is written
  else
    bitmap.SetSize(w, h);
  if (bitmap.Width() != w || bitmap.Height() != h) return false;

  try {
    r.pixels.resize(passes > 1 ? rowBytes * height : rowBytes);
    if (passes > 1) r.rows.resize(height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (passes > 1) {
    // Interlaced: the passes fill the whole image before it can be blended.
    for (png_uint_32 y = 0; y < height; ++y) r.rows[y] = r.pixels.data() + y * rowBytes;
    png_read_image(r.png, r.rows.data());
    for (int y = 0; y < h; ++y)
      BlendRow(r.rows[y], reinterpret_cast<QRgb*>(bitmap.image.scanLine(y)), w, bytesPerPixel,
               overWhite);
  } else {
    // Row by row through one row buffer, straight onto the bitmap's rows.
    for (int y = 0; y < h; ++y) {
      png_read_row(r.png, r.pixels.data(), nullptr);
      BlendRow(r.pixels.data(), reinterpret_cast<QRgb*>(bitmap.image.scanLine(y)), w, bytesPerPixel,
               overWhite);
    }
  }
  png_read_end(r.png, nullptr);
  return true;
}

}  // namespace

void FailPngOpen(const std::string& path) { throw EngineError("Error Opening File " + path + "!"); }

void ReadPng(const std::string& path, Canvas& bitmap) {
  PngRead r;
  r.bitmap = &bitmap;
  r.file = std::fopen(path.c_str(), "rb");
  if (!r.file) FailPngOpen(path);
  if (!DecodePng(r)) throw EngineError("Error Reading File!");
}

void ReadPngBytes(std::string_view bytes, Canvas& bitmap) {
  PngRead r;
  r.bitmap = &bitmap;
  // libpng reads through a stream; an empty file is one that cannot be read.
  if (!bytes.empty()) r.file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!r.file || !DecodePng(r)) throw EngineError("Error Reading File!");
}

}  // namespace kv
