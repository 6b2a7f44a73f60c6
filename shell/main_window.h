#pragma once
// The game's one window: a borderless widget per named control of the
// Display model, kept in step with the model by Sync(), and the way back from
// the player's keys, pointer and wheel to the game.
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screens/display.h"
#include "screens/view.h"
#include "shell/window_scale.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QMouseEvent;

namespace kv {

class Game;
class PageSetWidget;
class PictureWidget;
class ScrollBoxWidget;
class WebViewWidget;
enum class Surface;

class MainWindow : public QWidget, public View {
 public:
  explicit MainWindow(Game& game, QWidget* parent = nullptr);
  ~MainWindow() override;

  // View.
  void Sync() override;
  void ProcessEvents() override;
  void Pause(int ms) override;
  void ApplyWindowShape() override;
  void Quit() override;
  void NavigatePage(const std::string& path) override;
  void ShowHtml(const std::string& html) override;
  int PageReadyState() override;
  void FocusPage() override;
  void ActivateWindow() override;
  void MoveWindow() override;
  ScreenRoom Room(bool fullscreen) override;
  void ShowScaled(double scale, bool fullscreen) override;
  QImage Screenshot() override;

  // Opens the window centred on the screen, at the scale and in the mode
  // of the player's choices.
  void ShowCentred();
  // Calls `then` once, from the event loop, when the window's first frame
  // has been painted.
  void AfterFirstFrame(std::function<void()> then);
  // How the window shows the game now (shell/window_scale.h).
  const WindowScale& Scale() const { return look_; }
  bool Fullscreen() const { return fullscreen_; }
  // The widget that shows a named control (built now if its page was not
  // shown yet); null for an unknown name.
  QWidget* WidgetOf(const std::string& name);
  // Runs `wire` on the widget of `c` once it exists: at once when it does,
  // otherwise when its page is first shown. A page's widgets are built when
  // it is first shown, so the opening screen builds only its own.
  void OnWidget(const Control& c, std::function<void(QWidget*)> wire);
  // Builds the widgets of the game's page as play starts to show it, ahead
  // of that: for idle time once the opening screen is shown.
  void PrepareGamePage();
  // The web page area (its browser view exists once the page was shown).
  WebViewWidget* WebView();
  // A notice of the program's own ("Nada para desfazer."), shown over the
  // game for a moment; it is no part of the game's screens
  // (shell/window_notice.cpp).
  void ShowNotice(const std::string& text);
  // The notice shown now; empty when none is.
  std::string NoticeShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // What was last copied to a widget, to touch only what changed.
  struct Synced {
    QRect geometry;  // logical, as given to the widget
    bool visible = false, enabled = true;
    QRgb colour = 0, barColour = 0;
    FontSpec font;
    std::string text;
    qint64 picture = 0;
    int cursor = -1, page = -1, z = 0, hScroll = 0, vScroll = 0;
    int progress = 0, maximum = 0;
  };
  struct Item {
    Control* c = nullptr;
    Item* parent = nullptr;  // the item of c->parent
    QWidget* w = nullptr;
    PageSetWidget* pages = nullptr;
    ScrollBoxWidget* scroll = nullptr;
    Synced last;
    bool fresh = true;
    Placement place;          // at the window's scale
    bool windowRoot = false;  // placed from the window's corner, not a scroll box's
    std::vector<std::function<void(QWidget*)>> wires;  // waiting for the widget
  };

  void Build();
  // The widget of an item, with its parents' (null w until then).
  void BuildWidget(Item& it);
  void WireWidget(Item& it);
  // Builds the widgets of every control whose pages are shown, or are
  // among `alsoShown` (a page set and its page).
  void BuildShown(std::initializer_list<std::pair<const Control*, int>> alsoShown = {});
  // The widgets follow the model; the window's own size and shape are left.
  void SyncItems();
  // The game's size changed: the window takes its scale and size anew.
  void SyncWindowSize();
  // Every widget is placed, sized and lettered anew (a new scale).
  void Refresh();
  // The windowed window with its corner at `corner` (the screen's logical
  // pixels), or as near as keeps it wholly inside the available area.
  void PlaceAt(QPoint corner);
  // The windowed window of `size` centred in the screen's available area.
  void PlaceCentred(QSize size);
  QWidget* ParentWidgetOf(const Control& c) const;
  Item* ItemOf(const Control& c);
  void SyncItem(Item& it);
  void SyncText(Item& it);
  void SyncScrollRange(Item& it);
  void Restack();
  void WireInput(QLineEdit* edit);
  void WirePointer(Item& it, Surface surface);
  // Runs a player action and shows what it changed.
  void Act(const std::function<void()>& action);
  // The focus rule of the full-text page: back to the command line.
  void FocusCommandLine();
  // A key event of any widget of the window: true when it was one of the
  // program's own keys (world/program_keys.h), or the release of one.
  bool ProgramKeyEvent(QKeyEvent* e);
  // A key pressed where the keyboard is (`w`), for the hotspots' focus and
  // the window's buttons (world/hotspot_focus.h; shell/window_focus.cpp):
  // true when it was taken there.
  bool FocusKeyEvent(QKeyEvent* e, QWidget* w);
  // The focus frame on the surface of the focused hotspot, none elsewhere.
  void SyncFocusFrame();

  Game& g_;
  Display& d_;
  std::vector<Item> items_;
  // Labels, by item: the caption's width in game pixels, and in the
  // logical pixels of the font it is shown in.
  std::unordered_map<size_t, int> captionWidth_, shownWidth_;
  WebViewWidget* web_ = nullptr;
  QLineEdit* input_ = nullptr;
  QWidget* page_ = nullptr;
  QWidget* pageViewport_ = nullptr;
  QWidget* lg58_ = nullptr;
  std::string lastFocus_;
  QPoint lastPos_;
  bool restack_ = false;
  bool paintNow_ = false;
  QMetaObject::Connection focusWatch_;
  std::vector<int> programKeysHeld_;  // program keys pressed, until released
  PictureWidget* surfaces_[4] = {};   // the hotspots' surfaces, by Surface
  int framedSlot_ = -1;               // the hotspot framed last

  // The window's scale (shell/window_scale.cpp).
  WindowScale look_;
  QSize design_;  // the game's size the window was last sized for
  bool fullscreen_ = false;
  QRect normal_;           // the windowed place and size while in fullscreen
  bool scaled_ = false;    // given a scale: follows the player's choices from then on
  bool shooting_ = false;  // the widgets stand at scale 1 for a screenshot
  bool syncing_ = false;   // the widgets are following the model
  std::function<void()> afterFirstFrame_;
  QLabel* notice_ = nullptr;  // made at the first notice
  QTimer* noticeTimer_ = nullptr;
};

}  // namespace kv
