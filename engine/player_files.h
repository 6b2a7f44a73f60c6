#pragma once
// The files the program keeps for the player in the game folder, beside the
// game's own: none of them is ever downloaded from the content server or
// published to it.
namespace kv {

// The session record: every action of the player as a step of the
// headless player's walkthroughs (UTF-8, LF).
inline constexpr const char* kRecordFile = "sessao.txt";
// The command history (Windows-1252 lines).
inline constexpr const char* kHistoryFile = ".kvhist";
// The undo steps (a hidden folder).
inline constexpr const char* kUndoFolder = ".kvundo";

}  // namespace kv
