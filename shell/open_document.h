#pragma once
// Opening a file or web address with the system's default handler.
#include <string>

namespace kv {

// Web addresses ("http://", "https://") and documents go to the desktop's
// default handler, addresses of any other scheme nowhere; a program file is
// started directly with `params` as its arguments (split like a command
// line, never run through a shell). "name.exe" stands for "name" when only
// the Linux program exists. Failures are not reported.
void OpenWithSystem(const std::string& target, const std::string& params);

}  // namespace kv
