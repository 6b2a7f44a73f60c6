/*
 * Parses the command lines of "kvtool publish" and "kvtool keygen", hands the work to PublishGame
 * and WriteNewKey, and turns their results into messages and exit statuses: 2 for a bad command
 * line, 1 for a failure, 0 on success.
 */
#include "tools/kvtool/publish.h"

#include <cstring>
#include <iostream>
#include <string>

#include "online/publish.h"

namespace kv {

namespace {
int PublishUsage() {
  std::cerr << "usage: kvtool publish GAME_FOLDER OUT_DIR"
               " [--version TEXT [--package FILE --sign SECRET_FILE]]\n";
  return 2;
}
}  // namespace

int PublishCommand(int argc, char** argv) {
  if (argc < 4) return PublishUsage();
  PublishOptions o;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    // Every option takes a value, so an option given as the last argument is a usage error;
    // arguments 2 and 3 are the game folder and the output directory.
    if (i + 1 >= argc) return PublishUsage();
    if (a == "--version")
      o.version = argv[++i];
    else if (a == "--package")
      o.packagePath = argv[++i];
    else if (a == "--sign")
      o.secretKeyPath = argv[++i];
    else
      return PublishUsage();
  }
  const PublishResult r = PublishGame(argv[2], argv[3], o);
  // Left-out files are reported even when the publish then fails.
  for (const std::string& s : r.skipped) std::cerr << "kvtool: left out " << s << "\n";
  if (!r.error.empty()) {
    std::cerr << "kvtool: " << r.error << "\n";
    return 1;
  }
  std::cout << "published " << r.files.size() << " files to " << argv[3] << "/kvr2023/";
  if (!o.version.empty()) std::cout << " (version " << o.version << ")";
  std::cout << "\n";
  return 0;
}

int KeygenCommand(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kvtool keygen SECRET_FILE\n";
    return 2;
  }
  std::string publicKey, error;
  if (!WriteNewKey(argv[2], publicKey, error)) {
    std::cerr << "kvtool: " << error << "\n";
    return 1;
  }
  // The public key alone on standard output, ready for update_key.
  std::cout << publicKey << "\n";
  return 0;
}

}  // namespace kv
