#pragma once
// Putting a new program file in place. The player must never be left
// without a program that starts: the new bytes go to a temporary file
// beside the program, are synced and made executable, and only then
// replace the program in one rename. A crash at any moment leaves the old
// program or the new one, whole.
#include <string>
#include <string_view>

namespace kv {

// The temporary file of an install, beside the program. It has one fixed
// name, so an install cut short leaves at most this one file, which the next
// install replaces.
std::string InstallTempName(const std::string& program);

// Installs `bytes` as folder + program, executable. False when it cannot
// (old program intact, no temporary file left).
bool InstallProgram(const std::string& folder, const std::string& program, std::string_view bytes);

}  // namespace kv
