#pragma once
// The web page of screen mode "2": the lines of WebTxt between the page head
// written here and the end written when a run finishes.
namespace kv {

class Game;

// Empties WebTxt and writes the page head in the colours and font of the
// current text settings; the closing tags of the styles are kept for the end.
void BeginPage(Game& g);

}  // namespace kv
