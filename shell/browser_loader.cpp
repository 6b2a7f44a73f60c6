// Loading the browser module that the program carries (shell/browser.h):
// its bytes are linked into the program, written to an anonymous file in
// memory and loaded from there, so the program stays one file and its
// module always matches it.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QtGlobal>
#include <string>

#include "shell/browser.h"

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

// Writes the module into an anonymous file and loads it; its entry, or null.
MakeBrowserViewFunction LoadModule() {
  const int fd = memfd_create("kelvoria-browser", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  const char* at = _binary_kvbrowser_so_start;
  while (at < _binary_kvbrowser_so_end) {
    const ssize_t n = write(fd, at, static_cast<size_t>(_binary_kvbrowser_so_end - at));
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    at += n;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  close(fd);  // the loaded module keeps its own mapping
  if (!module) {
    qWarning("The web page view cannot be loaded: %s", dlerror());
    return nullptr;
  }
  return reinterpret_cast<MakeBrowserViewFunction>(dlsym(module, kMakeBrowserView));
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
