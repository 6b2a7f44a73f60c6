#pragma once
// Shared by the sound tests: WAV files made in memory.
#include <cmath>
#include <cstdint>
#include <string>

namespace kv::testing {

// A 16-bit mono WAV at 11025 Hz: a tone of `hz` for `seconds`.
inline std::string ToneWav(double seconds, double hz = 440) {
  const int rate = 11025;
  const auto n = static_cast<uint32_t>(seconds * rate);
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  out += "RIFF";
  u32(36 + 2 * n);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(2 * rate);
  u16(2);
  u16(16);
  out += "data";
  u32(2 * n);
  for (uint32_t i = 0; i < n; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate))));
  return out;
}

}  // namespace kv::testing
