#pragma once
// What the game needs from its window: the narrow interface through which
// game logic reaches the widgets. The real window implements it; without a
// window (unit tests, benchmarks) every call does nothing.
#include <QImage>
#include <string>

#include "screens/scale_map.h"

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
  // The web view. Without one there is nothing to load, so every page is
  // complete at once.
  // Stops what the view is loading and opens a local file by its path, or
  // the blank page "about:blank".
  virtual void NavigatePage(const std::string& path) { (void)path; }
  // The view's document loads itself from an HTML text (Windows-1252).
  virtual void ShowHtml(const std::string& html) { (void)html; }
  // 1 loading, 2 loaded, 3 interactive, 4 complete.
  virtual int PageReadyState() { return 4; }
  // The view's document takes the keyboard focus.
  virtual void FocusPage() {}
  // The main window takes the keyboard focus and comes to the front.
  virtual void ActivateWindow() {}

  // The window's size on the screen. The room it may take: the screen's
  // available area, or for fullscreen the whole screen; none without a
  // screen.
  virtual ScreenRoom Room(bool fullscreen) {
    (void)fullscreen;
    return {};
  }
  // The window shows every game pixel as `scale` screen pixels. In
  // fullscreen it covers the screen and shows the game centred on black,
  // without its outline; leaving fullscreen gives back the window's place,
  // size and outline.
  virtual void ShowScaled(double scale, bool fullscreen) {
    (void)scale;
    (void)fullscreen;
  }
  // The window as it looks at scale 1, in the game's own pixels, transparent
  // where its outline cuts it away; null without a window.
  virtual QImage Screenshot() { return {}; }
};

}  // namespace kv
