#pragma once
// The rain over the picture screen: "chuva=", its frame timer and the
// frames, composed from the work pictures made when the rain starts.
#include <QRect>
#include <string>
#include <vector>

#include "engine/dispatch.h"

namespace kv {

class Game;

struct RainState {
  std::string layer, mask;  // picture names of the drops and of the mask
  int step = 20;            // pixels the drops fall per frame
  int interval = 40;        // milliseconds between frames
  bool on = false;          // started by "chuva=on", until stopped
  int timer = 0;            // the frame timer; 0 for none
  // Set when the rain starts: the frame's size, the part of it the drops
  // cover, and how far they have fallen within that part.
  int width = 0, height = 0, dropsWidth = 0, dropsHeight = 0, fallen = 0;
  // Where one frame can differ from the next: the drops' part of the frame
  // where the scene lets rain show (the whole of it without a mask, the
  // panes with one), as rectangles of the frame's pixels.
  std::vector<QRect> area;
  // The picture the last frame left on Tela (its cache key) and where the
  // overlay lay on it.
  qint64 shown = 0;
  QRect overlay;
};

// One frame: the background, the drops over it, the mask's colours over
// them, the overlay on top, shown on Tela; then the drops fall one step.
// Draws nothing unless the rain is on.
void RainFrame(Game& g);
// The timer off and the mask name emptied; the layer name stays.
void StopRain(Game& g);
// The rain is on and its timer fires (a positive frame interval).
bool RainFalling(const Game& g);

// "chuva=".
void RegisterRainCommands(Dispatch& d);

}  // namespace kv
