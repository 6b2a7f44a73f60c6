#pragma once
// "kvtool publish" and "kvtool keygen": the publisher's side of the online
// files and the update package.

namespace kv {

// kvtool publish GAME_FOLDER OUT_DIR [--version TEXT --package FILE --sign SECRET_FILE]
int PublishCommand(int argc, char** argv);
// kvtool keygen SECRET_FILE
int KeygenCommand(int argc, char** argv);

}  // namespace kv
