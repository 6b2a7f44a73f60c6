#pragma once
// The PNG reader on libpng; transparency is blended onto the bitmap's
// present content when the file is read.
#include <string>
#include <string_view>

#include "screens/canvas.h"

namespace kv {

// Reads a PNG file into a canvas (a new canvas is white); fails with
// "Error Opening File <path>!" or "Error Reading File!".
void ReadPng(const std::string& path, Canvas& bitmap);
// The same for the bytes of a PNG file already read; fails with
// "Error Reading File!".
void ReadPngBytes(std::string_view bytes, Canvas& bitmap);
// The error of a PNG file that cannot be opened.
[[noreturn]] void FailPngOpen(const std::string& path);

}  // namespace kv
