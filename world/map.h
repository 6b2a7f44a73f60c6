#pragma once
// The map: its page (the scroll box Sbc1 holding the map picture MapJog and
// the player's marker Voce), the small views of it on the surfaces, dragging
// it, the marker's way back to the game, and the saved map file.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/saves.h"

namespace kv {

class Game;

struct MapState {
  // The map view definition ("defpicmap="): a surface keyword and the view's
  // rectangle in that surface's coordinates.
  std::string viewKeyword;
  int viewLeft = 0, viewTop = 0, viewWidth = 0, viewHeight = 0;
  // The map point last shown in a view ("picmap=").
  int lastX = 0, lastY = 0;
  // The map page view ("posmap="): the marker relative to the visible area,
  // and the scroll positions.
  int markerLeft = 0, markerTop = 0, scrollX = 0, scrollY = 0;
  // What the map page hid when ToggleMapPage showed it, to give back.
  bool inputWasVisible = false;
  int areaHeightBefore = 0;
  // The map file last written, and the map picture's cache key then: a
  // picture whose key is the same is the one that file holds.
  std::string savedFile;
  long long savedKey = 0;
  // What the run under way did to saved map files, written with its save:
  // the file's new bytes, or nothing when it goes ("reset mapa").
  std::map<std::string, std::optional<std::string>> runWrites;
};

// Shows the map page view: the screen-area height of the map, the stored
// scroll positions and marker.
void RestoreMapView(Game& g);
// Shows the map page, or the game again: the target "picFmap" of a hotspot.
void ToggleMapPage(Game& g);
// "reset mapa": deletes the saved map file of the game folder.
void ResetMap(Game& g, const std::string& file);
// Loads the saved map file of the game folder into MapJog, of the kind its
// name's extension says; a missing file changes nothing, a file that is not
// of that kind fails.
void LoadSavedMap(Game& g, const std::string& file);
// Writes MapJog's picture to the game folder as a Windows bitmap, whatever
// the name's extension, replacing the old file only once the new one is
// whole. A failure is reported and the run goes on. In a run, the file is
// written (and "reset mapa" removes it) with the run's save, in its set.
void SaveMap(Game& g, const std::string& file);
// The map files of the run under way, for its save's set.
void AddMapWrites(Game& g, std::vector<SaveFile>& set);

// Scrolls the map page to h, v, held inside what the box can scroll; the
// marker moves with the map.
void ScrollMap(Game& g, int h, int v);
// The farthest the map page scrolls: the map against the box's visible
// area, less the scroll bars that appear when the map does not fit.
int MostMapScrollX(const Game& g);
int MostMapScrollY(const Game& g);

// The pointer on the map picture MapJog, at x, y of the map picture: a
// press starts dragging, moves scroll the map so that it follows the
// pointer, the release ends it. The drag state is the window dragging's.
void MapMousePress(Game& g, int x, int y);
void MapMouseMove(Game& g, int x, int y);
void MapMouseRelease(Game& g);
// A click on the marker Voce: back to the game at the player's place.
void MarkerClick(Game& g);

// "loadmap=", "addmap=", "defpicmap=", "picmap=", "showmap", "showmap=",
// "posmap=".
void RegisterMapCommands(Dispatch& d);

}  // namespace kv
