// The map page: showing it and going back, the stored page view, scrolling
// and dragging the map, the marker's click, and the saved map file.
#include "world/map.h"

#include <sys/stat.h>
#include <QBuffer>
#include <QImageReader>

#include <algorithm>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "screens/png.h"
#include "screens/script_coords.h"
#include "world/game.h"
#include "world/screen_modes.h"
#include "world/session_record.h"
#include "world/undo.h"

namespace kv {

namespace {

constexpr int kScrollBar = 8;  // thickness of Sbc1's scroll bars

// The map picture's extent inside the box: its picture's size, as the box
// shows it.
QSize MapExtent(const Display& d) {
  const Control& m = d.MapJog;
  const int w = m.pic.Empty() ? m.width : m.pic.Width();
  const int h = m.pic.Empty() ? m.height : m.pic.Height();
  return QSize(std::max(0, ScriptCoord(m.left) + ScriptSize(w)),
               std::max(0, ScriptCoord(m.top) + ScriptSize(h)));
}

// Whether the box shows its bars: a bar appears when the map does not fit,
// and then takes room from the other direction.
void MapBars(const Display& d, bool& horizontal, bool& vertical) {
  const QSize map = MapExtent(d);
  const int bw = ScriptSize(d.Sbc1.width), bh = ScriptSize(d.Sbc1.height);
  horizontal = map.width() > bw;
  vertical = map.height() > bh;
  if (horizontal && !vertical) vertical = map.height() > bh - kScrollBar;
  if (vertical && !horizontal) horizontal = map.width() > bw - kScrollBar;
}

void PlaceMarker(Game& g, int left, int top) {
  // Children of the box are placed relative to its visible area.
  g.d.Voce.left = ScriptCoord(left) + g.d.Sbc1.hScroll;
  g.d.Voce.top = ScriptCoord(top) + g.d.Sbc1.vScroll;
}

// Where the map picture's top-left corner is on the screen now.
QPoint MapOnScreen(const Game& g) {
  return g.d.WindowPos(g.d.MapJog) + QPoint(g.d.windowLeft, g.d.windowTop);
}

bool IsPlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find(':') == std::string::npos && name != "." && name != ".." &&
         name.find("..") == std::string::npos;
}

// The extension of a file name in lower case, without its dot.
std::string Extension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  for (char& ch : ext)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return ext;
}

}  // namespace

int MostMapScrollX(const Game& g) {
  bool h, v;
  MapBars(g.d, h, v);
  const int visible = ScriptSize(g.d.Sbc1.width) - (v ? kScrollBar : 0);
  return std::max(0, MapExtent(g.d).width() - visible);
}

int MostMapScrollY(const Game& g) {
  bool h, v;
  MapBars(g.d, h, v);
  const int visible = ScriptSize(g.d.Sbc1.height) - (h ? kScrollBar : 0);
  return std::max(0, MapExtent(g.d).height() - visible);
}

void ScrollMap(Game& g, int h, int v) {
  // The marker keeps its place on the map: its position is within the
  // box's content, which the scroll moves as a whole.
  g.d.Sbc1.hScroll = std::clamp(h, 0, MostMapScrollX(g));
  g.d.Sbc1.vScroll = std::clamp(v, 0, MostMapScrollY(g));
}

void RestoreMapView(Game& g) {
  const MapState& m = g.map;
  g.d.Abok1.height = g.s.DefInt(def::MapHeight);
  ScrollMap(g, m.scrollX, m.scrollY);
  PlaceMarker(g, m.markerLeft, m.markerTop);
  g.DeliverPendingEvents();
}

void ToggleMapPage(Game& g) {
  Display& d = g.d;
  MapState& m = g.map;
  if (d.Abok1.activePage != kPageMapa) {
    m.inputWasVisible = d.Input.visible;
    m.areaHeightBefore = d.Abok1.height;
    d.Input.visible = false;
    d.Abok1.activePage = kPageMapa;
    RestoreMapView(g);
    return;
  }
  // The width is left as it is: the map page did not change it.
  ShowModePage(g);
  d.Abok1.height = m.areaHeightBefore;
  d.Input.visible = m.inputWasVisible;
}

void MapMousePress(Game& g, int x, int y) {
  BeginPlayerAction(g);
  const QPoint at = MapOnScreen(g);
  RecordPress(g, "map", x, y, at.x(), at.y());
  ShellState& sh = g.shell;
  sh.dragX = ScriptCoord(x);
  sh.dragY = ScriptCoord(y);
  sh.dragging = true;
}

void MapMouseMove(Game& g, int x, int y) {
  ShellState& sh = g.shell;
  if (!sh.dragging) return;
  const QPoint at = MapOnScreen(g);
  RecordMove(g, x, y, at.x(), at.y());
  // The map moves with the scroll, so the pressed point comes back under
  // the pointer: the remembered point stays as it is.
  Control& box = g.d.Sbc1;
  const int h = box.hScroll + (sh.dragX - ScriptCoord(x));
  const int v = box.vScroll + (sh.dragY - ScriptCoord(y));
  if (h == box.hScroll && v == box.vScroll) return;
  ScrollMap(g, h, v);
  g.view()->Sync();
}

void MapMouseRelease(Game& g) {
  g.shell.dragging = false;
  RecordRelease(g);
}

void MarkerClick(Game& g) {
  BeginPlayerAction(g);
  RecordLine(g, "click voce " + IntText(g.d.Voce.width / 2) + " " + IntText(g.d.Voce.height / 2));
  ShowModePage(g);
  GameSession& s = g.s;
  if (s.posic.empty()) return;
  if (s.mode == ScreenMode::FullText || s.mode == ScreenMode::Picture)
    g.d.Abok1.width = s.DefInt(def::ScreenWidth);
  const std::string script = s.posic;
  s.scriptName = script;
  g.RunScript(script);
}

// --- The saved map file ---------------------------------------------------------

namespace {

// What a run did to a saved map file that its save has not written yet:
// the bytes it will hold, or nothing when it is to go. Null when the run
// left the file alone.
const std::optional<std::string>* RunWrite(const Game& g, const std::string& file) {
  auto it = g.map.runWrites.find(file);
  return it == g.map.runWrites.end() ? nullptr : &it->second;
}

// A file of the game folder that is there but no plain file (a folder): a
// write to it fails now, reported, instead of failing the run's save.
bool NoPlainFile(const Game& g, const std::string& file) {
  struct stat st;
  return lstat(g.GameFile(file).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

void ResetMap(Game& g, const std::string& file) {
  // Only a file of the game folder itself may be deleted.
  if (file.empty() || !IsPlainName(file)) return;
  NoteMapFile(g, file);
  if (g.map.savedFile == file) g.map.savedFile.clear();
  if (g.InRun()) {
    const std::optional<std::string>* pending = RunWrite(g, file);
    if ((pending && *pending) || g.GameFileExists(file)) g.map.runWrites[file] = std::nullopt;
    return;
  }
  if (g.GameFileExists(file)) RemoveFile(g.GameFile(file));
}

void LoadSavedMap(Game& g, const std::string& file) {
  if (file.empty() || !IsPlainName(file)) return;
  NoteMapFile(g, file);
  const std::optional<std::string>* pending = RunWrite(g, file);
  if (pending ? !*pending : !g.GameFileExists(file)) return;
  const std::string path = g.GameFile(file);
  std::string bytes;
  if (pending)
    bytes = **pending;
  else if (!ReadBytes(path, bytes))
    FailOpen(path);
  // The kind is the name's: a file whose content is of another kind is
  // not guessed at, it is an error.
  const std::string ext = Extension(file);
  QImage image;
  if (ext == "png") {
    Canvas bitmap;
    ReadPngBytes(bytes, bitmap);
    image = bitmap.image;
  } else {
    const char* format = ext == "bmp"                    ? "bmp"
                         : ext == "jpg" || ext == "jpeg" ? "jpeg"
                         : ext == "gif"                  ? "gif"
                                                         : nullptr;
    if (!format) throw EngineError("Tipo de imagem desconhecido: \"" + file + "\"");
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    image = reader.read();
  }
  if (image.isNull())
    throw EngineError("O arquivo \"" + file + "\" n\xE3o \xE9 uma imagem ." + ext + " v\xE1lida");
  Control& map = g.d.MapJog;
  map.pic.image = image.convertToFormat(QImage::Format_RGB32);
  map.width = map.pic.Width();
  map.height = map.pic.Height();
}

void SaveMap(Game& g, const std::string& file) {
  const Canvas& map = g.d.MapJog.pic;
  if (file.empty() || map.Empty()) return;
  // The map is the game's own file: never written outside its folder. A
  // map that cannot be written is reported and play goes on; the old file
  // stays as it was.
  if (!IsPlainName(file)) {
    g.ReportError("O mapa s\xF3 pode ser gravado na pasta do jogo: \"" + file + "\"");
    return;
  }
  NoteMapFile(g, file);
  // The same picture as the one saved (or to be saved) in the same file,
  // which still holds it, is not encoded again.
  MapState& m = g.map;
  const std::optional<std::string>* pending = RunWrite(g, file);
  const bool kept = pending ? pending->has_value() : g.GameFileKept(file);
  if (file == m.savedFile && map.image.cacheKey() == m.savedKey && kept) return;
  m.savedFile.clear();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!map.image.save(&buffer, "BMP")) {
    g.ReportError("N\xE3o foi poss\xEDvel gravar o mapa \"" + file + "\"");
    return;
  }
  // In a run the map is written with the run's save, in one set with the
  // registers and the objects: a crash leaves the files of one run.
  if (g.InRun() && !NoPlainFile(g, file)) {
    m.runWrites[file] = bytes.toStdString();
    m.savedFile = file;
    m.savedKey = map.image.cacheKey();
    return;
  }
  try {
    // A place seen again adds its piece where it already is: the file is
    // then left alone.
    g.SaveGameFile(file, bytes.toStdString());
    m.savedFile = file;
    m.savedKey = map.image.cacheKey();
  } catch (const std::exception& e) {
    g.ReportError(e.what());
  }
}

void AddMapWrites(Game& g, std::vector<SaveFile>& set) {
  for (const auto& [file, bytes] : g.map.runWrites) {
    SaveFile f;
    f.path = g.GameFile(file);
    if (bytes)
      f.bytes = *bytes;
    else
      f.remove = true;
    set.push_back(std::move(f));
  }
}

}  // namespace kv
