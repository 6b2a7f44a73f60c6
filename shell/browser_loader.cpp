// Loading the browser module that the program carries (shell/browser.h,
// shell/module_loader.h).
#include <QLoggingCategory>
#include <QtGlobal>
#include <string>

#include "shell/browser.h"
#include "shell/module_loader.h"

extern "C" {
// The module's file, put into the program by the build.
extern const char _binary_kvbrowser_so_start[];
extern const char _binary_kvbrowser_so_end[];
}

namespace kv {

namespace {

QtMessageHandler gPrevious = nullptr;

// While the engine is loaded and started, its notes that it was not linked
// at the program's start (which is the point) and its list of start-up
// settings are not for the player's terminal; everything else passes.
void QuietStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  static const char* const kExpected[] = {
      "Qt WebEngine seems to be initialized from a plugin",
      "QtWebEngineQuick::initialize() called with QCoreApplication object already created",
      "Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created",
  };
  for (const char* e : kExpected)
    if (text.startsWith(QLatin1String(e))) return;
  if (context.category && qstrcmp(context.category, "qt.webenginecontext") == 0) return;
  if (gPrevious) gPrevious(type, context, text);
}

MakeBrowserViewFunction LoadModule() {
  std::string error;
  void* entry = LoadCarriedModule("kelvoria-browser", _binary_kvbrowser_so_start,
                                  _binary_kvbrowser_so_end, kMakeBrowserView, error);
  if (!entry) qWarning("The web page view cannot be loaded: %s", error.c_str());
  return reinterpret_cast<MakeBrowserViewFunction>(entry);
}

}  // namespace

BrowserView* MakeBrowserView(QWidget* parent) {
  gPrevious = qInstallMessageHandler(QuietStart);
  static const MakeBrowserViewFunction make = LoadModule();
  BrowserView* view = make ? make(parent) : nullptr;
  qInstallMessageHandler(gPrevious);
  return view;
}

}  // namespace kv
