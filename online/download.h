#pragma once
// Files that come from the content server into the program folder. Names
// come from outside (the server's file list, the version file, scripts), so
// each one is checked before it becomes a path, and a file is replaced only
// by a complete download.
#include <string>
#include <string_view>

#include "engine/settings.h"
#include "online/http.h"

namespace kv {

// The updater's program name (without ".exe") and the publisher's settings
// file.
inline constexpr const char* kUpdaterName = "novaxe";
inline constexpr const char* kSettingsFile = kPublisherSettingsFile;

// A bare file name: 1 to 255 bytes, no path separator ('/' or '\'), no "..",
// no leading dot, no control character.
bool IsPlainFileName(std::string_view name);
// The files the program itself stands on: the program (with or without
// ".exe"), the updater, the settings files (the publisher's and the
// player's choices), the lock of the running program; and the player's
// own: the session record, the command history, the undo steps.
bool IsProgramFile(std::string_view name, std::string_view programName);
// A name the server may write into the program folder.
bool IsDownloadName(std::string_view name, std::string_view programName);

// The name as it goes into an address: bytes that would end or change the
// path ('#', '?', '%', blanks, letters beyond ASCII, ...) are %-escaped.
std::string UrlPathOfName(std::string_view name);

// Writes `bytes` as folder + name so that the old file survives any
// failure: a temporary file beside it is written, synced and renamed over
// it. The file is never executable. False (old file intact, no temporary
// file left) when it cannot be written.
bool SaveDownload(const std::string& folder, const std::string& name, std::string_view bytes);

// The transfer step of every download: GET prefix + name with the prepared
// headers and 5-second limits, and save it as folder + name. False, with the
// file on disk as it was, when the name is refused, the request fails or the
// file cannot be written.
bool DownloadFile(Http& http, const std::string& prefix, const std::string& folder,
                  const std::string& name, std::string_view programName);

}  // namespace kv
