// ReadPng: PNG files through libpng. Transparency is blended here, onto what
// the bitmap already holds (white for a new one); the pictures of the game
// keep no alpha channel after loading.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/errors.h"
#include "screens/pictures.h"

namespace kv {

namespace {

// Everything one read needs. It lives outside the function that calls
// setjmp, so nothing in it is left indeterminate by a longjmp.
struct PngRead {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_uint_32 width = 0, height = 0;
  size_t bytesPerPixel = 0;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;

  ~PngRead() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng reports through these; the default handlers would print to stderr.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Steps 2 to 5 of the read: header, transformations, pixels. False on any
// failure libpng reports, or on an image whose pixels come out other than
// 3 or 4 bytes.
bool DecodePng(PngRead& r) {
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  if (setjmp(png_jmpbuf(r.png))) return false;

  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  const int bitDepth = png_get_bit_depth(r.png, r.info);
  const int colourType = png_get_color_type(r.png, r.info);

  // 0 is opaque afterwards, 255 fully transparent.
  png_set_invert_alpha(r.png);
  if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) png_set_expand(r.png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_expand(r.png);
  if (bitDepth < 8) png_set_packing(r.png);
  // The blend knows three or four bytes per pixel only: grey becomes RGB and
  // 16-bit samples are scaled to 8 bits, so every read stays in the buffer.
  if (bitDepth == 16) png_set_scale_16(r.png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);

  r.width = png_get_image_width(r.png, r.info);
  r.height = png_get_image_height(r.png, r.info);
  const size_t rowBytes = png_get_rowbytes(r.png, r.info);
  if (r.width == 0 || r.height == 0) return false;
  r.bytesPerPixel = rowBytes / r.width;
  if (r.bytesPerPixel != 3 && r.bytesPerPixel != 4) return false;

  try {
    r.pixels.resize(rowBytes * r.height);
    r.rows.resize(r.height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (png_uint_32 y = 0; y < r.height; ++y) r.rows[y] = r.pixels.data() + y * rowBytes;
  png_read_image(r.png, r.rows.data());
  png_read_end(r.png, nullptr);
  return true;
}

}  // namespace

void ReadPng(const std::string& path, Canvas& bitmap) {
  PngRead r;
  r.file = std::fopen(path.c_str(), "rb");
  if (!r.file) throw EngineError("Error Opening File " + path + "!");
  if (!DecodePng(r)) throw EngineError("Error Reading File!");

  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  bitmap.SetSize(w, h);
  if (bitmap.Width() != w || bitmap.Height() != h) throw EngineError("Error Reading File!");

  // Row by row straight into the bitmap's scanlines (0xAARRGGBB words).
  for (int y = 0; y < h; ++y) {
    const png_byte* in = r.rows[y];
    QRgb* out = reinterpret_cast<QRgb*>(bitmap.image.scanLine(y));
    if (r.bytesPerPixel == 3) {
      for (int x = 0; x < w; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
      continue;
    }
    for (int x = 0; x < w; ++x, in += 4) {
      const unsigned a = in[3];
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
}

}  // namespace kv
