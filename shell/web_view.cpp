/*
 * Holds the page last asked for (an HTML text or an address), its background colour and its zoom,
 * and hands them to the browser view when Start makes one. Navigate, ShowHtml and SetZoom reach
 * the view at once only when it exists. Until then, or when the engine fails to load, paintEvent
 * fills the area with the background colour.
 */
#include "shell/web_view.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>

#include "shell/browser.h"

namespace kv {

WebViewWidget::WebViewWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

WebViewWidget::~WebViewWidget() {
  // The browser view goes while this widget is whole: its page calls back
  // into it as it ends.
  setFocusProxy(nullptr);
  view_.reset();
}

void WebViewWidget::Start() {
  if (view_ || failed_) return;
  // The browser engine needs a display to draw on.
  const QString platform = QGuiApplication::platformName();
  // Not marked failed_: on such a platform every call just returns here.
  if (platform == "offscreen" || platform == "minimal") return;
  view_.reset(MakeBrowserView(this));
  if (!view_) {
    failed_ = true;  // the area keeps showing the page's colour
    return;
  }
  view_->onLinkFollowed = [this](const QString& address) {
    if (onLinkFollowed) onLinkFollowed(address);
  };
  view_->SetBackground(background_);
  view_->SetZoom(zoom_);
  QWidget* w = view_->Widget();
  w->setGeometry(rect());
  setFocusProxy(w);
  w->show();
  if (requested_) Load();
}

void WebViewWidget::Load() {
  if (html_)
    view_->LoadHtml(text_, url_);
  else
    view_->Load(url_);
}

void WebViewWidget::Navigate(const QString& path) {
  requested_ = true;
  html_ = false;
  text_.clear();
  url_ = path == "about:blank" ? QUrl(path) : QUrl::fromLocalFile(path);
  if (view_) Load();
}

void WebViewWidget::ShowHtml(const QString& html, const QUrl& base) {
  // Only the first bgcolor with six hex digits counts, with or without '#'. "bgcolor=#1a2b3c"
  // gives #1a2b3c, while "bgcolor=red", or no bgcolor at all, gives white.
  static const QRegularExpression kBg("bgcolor=#?([0-9A-Fa-f]{6})");
  const QRegularExpressionMatch m = kBg.match(html);
  background_ = m.hasMatch() ? QColor("#" + m.captured(1)) : QColor(Qt::white);
  requested_ = true;
  html_ = true;
  text_ = html;
  url_ = base;
  if (view_) {
    view_->SetBackground(background_);
    Load();
  }
  update();
}

int WebViewWidget::ReadyState() const {
  // Without a view nothing loads, so the area always reports idle.
  if (!view_) return 4;
  return view_->Loading() ? 1 : 4;
}

void WebViewWidget::FocusPage() {
  if (view_) view_->Focus();
}

void WebViewWidget::SetZoom(double factor) {
  zoom_ = factor;
  if (view_) view_->SetZoom(factor);
}

void WebViewWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
}

void WebViewWidget::resizeEvent(QResizeEvent*) {
  if (view_) view_->Widget()->setGeometry(rect());
}

}  // namespace kv
