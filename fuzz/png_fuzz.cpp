// libFuzzer harness: the PNG reader on any bytes, onto a new bitmap and onto
// one that already holds a picture (the blend reads what is there).
#include <sys/mman.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "screens/png.h"

namespace {
// The bytes reach the reader as a file, as every picture does: a file in
// memory, named through /proc.
int gFile = -1;
std::string gPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  gFile = memfd_create("png", 0);
  if (gFile < 0) std::abort();
  gPath = "/proc/self/fd/" + std::to_string(gFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(gFile, 0) != 0 || pwrite(gFile, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  for (bool drawnOn : {false, true}) {
    kv::Canvas bitmap;
    if (drawnOn) {
      bitmap.SetSize(5, 3);
      bitmap.brush = qRgb(10, 200, 30);
      bitmap.FillAll();
    }
    try {
      kv::ReadPng(gPath, bitmap);
    } catch (const kv::EngineError&) {
      // A file the reader refuses is a result like any other.
    }
  }
  return 0;
}
