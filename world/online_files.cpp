// Game files from the content server: one file before it is read, the
// server's list of files at start-up, and every listed file at once.
#include <QRgb>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "online/download.h"
#include "online/file_list.h"
#include "world/game.h"
#include "world/online.h"

namespace kv {

namespace {
constexpr QRgb kLedRed = 0xFFFF0000;
constexpr QRgb kLedIdle = 0xFF800000;

std::string FileListError(const std::string& url, const HttpAnswer& a) {
  return "N\xE3o foi poss\xEDvel ler a lista de arquivos do servidor (" + url +
         "): " + FailureText(a) + ".";
}

HttpRequest FileListRequest(const Game& g, bool prepared) {
  HttpRequest r;
  r.url = ServerBase(g) + kFileListPath;
  r.prepared = prepared;
  return r;
}
}  // namespace

std::string ServerBase(const Game& g) {
  std::string base = g.shell.settings.serverAddress;
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

bool DownloadGameFile(Game& g, const std::string& prefix, const std::string& name) {
  g.DeliverPendingEvents();
  return DownloadFile(*g.http(), prefix, g.s.programFolder, name, g.s.programName);
}

bool FetchFile(Game& g, const std::string& name, const std::optional<std::string>& serverTime) {
  const std::string prefix = ServerBase(g) + kFilesPath;
  // The name is checked before it becomes a path, even only to read a time.
  if (!IsDownloadName(name, g.s.programName)) {
    g.http()->Refuse(prefix + UrlPathOfName(name), fail::kBadName);
    return false;
  }
  const std::string path = g.s.ProgramPath(name);
  if (g.s.DefOn(def::KeepNewer) && FileExists(path)) {
    const std::optional<std::string> server =
        serverTime ? serverTime : ServerTimeOf(g.online.fileList, name);
    if (server && LocalFileIsNewer(path, *server)) return false;
  }
  return DownloadGameFile(g, prefix, name);
}

void StartOnline(Game& g) {
  g.http()->SetAnswerLimit(g.shell.settings.downloadLimit);

  // The toggles as the definitions say.
  DrawOptionPictures(g);

  // The server's list, at every start. It gets the same limits as every
  // transfer: a dead network must not hold the start for minutes.
  ShowFileName(g, "");
  g.DeliverPendingEvents();
  const HttpRequest request = FileListRequest(g, false);
  const HttpAnswer a = g.http()->Get(request);
  if (!a.ok) {
    // Only a player who asked for online play is told; the others find the
    // line in the debug log.
    const std::string text = FileListError(request.url, a);
    if (g.s.DefOn(def::Online))
      g.ReportError(text);
    else
      g.DebugLog(text);
    return;
  }
  const std::optional<Lines> list = ReadFileList(a.body);
  g.online.fileList = list ? *list : Lines{};

  // With "Download completo", every listed file, without showing the
  // progress.
  if (g.s.DefOn(def::DownloadAll)) DownloadAll(g, "");
}

void DownloadAll(Game& g, const std::string& mode) {
  Display& d = g.d;
  const HttpRequest request = FileListRequest(g, true);
  g.DeliverPendingEvents();
  const HttpAnswer a = g.http()->Get(request);
  if (!a.ok) throw EngineError(FileListError(request.url, a));
  const std::optional<Lines> list = ReadFileList(a.body);
  if (!list) return;
  g.online.fileList = *list;
  // A click during the fetches may read the list again; this run goes on
  // with the list it read.
  const Lines records = *list;

  const bool show = mode == "*";
  if (show) {
    d.Led.colour = kLedRed;
    d.Led.left = 295;
    d.Led.top = 315;
    d.Led.visible = true;
    d.G1.left = d.G1.top = 315;
    d.G1.progress = 0;
    d.G1.maximum = static_cast<int>(records.size() / 4);
    d.G1.visible = true;
    g.DeliverPendingEvents();
  }
  for (size_t k = 0; 4 * k < records.size(); ++k) {
    const std::string& name = records[4 * k];
    ShowFileName(g, name);
    // A record without its date and time, an unreadable time or a failed
    // transfer only skips this file.
    if (4 * k + 2 < records.size()) {
      try {
        FetchFile(g, name, records[4 * k + 1] + " " + records[4 * k + 2]);
      } catch (const std::exception&) {
      }
    }
    if (show) ++d.G1.progress;
    g.DeliverPendingEvents();
  }
  d.G1.visible = false;
  d.G1.left = 170;
  d.G1.top = 142;
  d.Led.colour = kLedIdle;
  d.Led.visible = false;
  d.Led.left = 150;
  d.Led.top = 142;
  ShowFileName(g, "");
}

}  // namespace kv
