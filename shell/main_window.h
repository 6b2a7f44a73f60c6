#pragma once
// The game's one window: a borderless widget per named control of the
// Display model, kept in step with the model by Sync(), and the way back from
// the player's keys, pointer and wheel to the game.
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "screens/display.h"
#include "screens/view.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QMouseEvent;

namespace kv {

class Game;
class PageSetWidget;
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

  // Opens the window centred on the screen.
  void ShowCentred();
  // The widget that shows a named control; null for an unknown name.
  QWidget* WidgetOf(const std::string& name) const;
  // The web page area (its browser view exists once the page was shown).
  WebViewWidget* WebView() const { return web_; }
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
    QRect geometry;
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
    QWidget* w = nullptr;
    PageSetWidget* pages = nullptr;
    ScrollBoxWidget* scroll = nullptr;
    Synced last;
    bool fresh = true;
  };

  void Build();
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

  Game& g_;
  Display& d_;
  std::vector<Item> items_;
  std::unordered_map<size_t, int> captionWidth_;  // labels, by item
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
  QLabel* notice_ = nullptr;          // made at the first notice
  QTimer* noticeTimer_ = nullptr;
};

}  // namespace kv
