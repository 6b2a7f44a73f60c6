#pragma once
// The server side of the online files: a game folder turned into the static
// tree that the program's requests expect, so that any web server or CDN
// can serve it:
//
//   kvr2023/ONlstarq.php       the file list (a static file, despite its name)
//   kvr2023/kvr/<file>         every game file, with its time
//   kvr2023/vrskvr.txt         with a version: the version, the package, its signature
//   kvr2023/kelvoria.zpp       the update package (the new program)
//   kvr2023/kelvoria.zpp.sig   its signature
#include <string>
#include <vector>

namespace kv {

struct PublishOptions {
  std::string version;        // empty: no version file
  std::string packagePath;    // the new program; needs a version and a key
  std::string secretKeyPath;  // the publisher's secret key file ("kvtool keygen")
};

struct PublishResult {
  std::string error;                 // empty on success
  std::vector<std::string> files;    // the game files listed, in list order
  std::vector<std::string> skipped;  // game-folder files left out, and why
};

// Files of the game folder that are never published: what the program
// writes while it runs and the update files.
bool IsRunTimeFile(const std::string& name);

// Writes the tree into outDir. The list is written last, so a server that
// is serving the tree never lists a file that is not there yet.
PublishResult PublishGame(const std::string& gameFolder, const std::string& outDir,
                          const PublishOptions& options);

// Writes a new secret key to `path` (readable by its owner only; an
// existing file is never replaced) and gives the public key, or an error.
bool WriteNewKey(const std::string& path, std::string& publicKey, std::string& error);

}  // namespace kv
