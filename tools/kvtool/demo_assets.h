#pragma once
#include <string>

class QPainter;

namespace kv {

// Writes the demo game's pictures and sounds into `folder`; 0 on success.
int MakeDemoAssets(const std::string& folder);

// The map's and the rain's pictures (demo_assets_map.cpp); false when one
// cannot be written.
bool MakeMapAndRainAssets(const std::string& folder);
// The frame of the keeper's window, drawn alike in the house's picture and
// in the rain's mask.
void DrawWindowFrame(QPainter& p);

}  // namespace kv
