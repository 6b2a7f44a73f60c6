#pragma once
#include <string>

namespace kv {

// Writes the updater's pictures (background, exit button released and
// pressed) into `folder`; 0 on success. The committed copies live in
// updater/pictures/ and are built into the updater.
int MakeUpdaterPictures(const std::string& folder);

}  // namespace kv
