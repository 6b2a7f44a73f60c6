#pragma once
// What the game needs from its window: the narrow interface through which
// game logic reaches the widgets. The real window implements it; without a
// window (unit tests, benchmarks) every call does nothing.
#include <string>

namespace kv {

class View {
 public:
  virtual ~View() = default;
  // Shows the model's present state on the widgets.
  virtual void Sync() {}
  // Delivers pending window events (the window repaints; input may arrive).
  virtual void ProcessEvents() {}
  // Waits without handling any event (typing pauses).
  virtual void Pause(int ms) { (void)ms; }
  // The window takes the shape of Display::windowRegion (or loses it).
  virtual void ApplyWindowShape() {}
  // The window moves to Display::windowLeft, windowTop (dragging).
  virtual void MoveWindow() { Sync(); }
  // Ends the program (the main window is destroyed and saves).
  virtual void Quit() {}
  // The web view shows an HTML text (Windows-1252) without a file.
  virtual void ShowHtml(const std::string& html) { (void)html; }
  // The main window takes the keyboard focus and comes to the front.
  virtual void ActivateWindow() {}
};

}  // namespace kv
