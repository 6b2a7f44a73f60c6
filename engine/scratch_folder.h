#pragma once
// A fresh folder for a test, a benchmark or a fuzzer, removed with all it
// holds when the object goes. Plain C++: the benchmarks and fuzzers use it
// as the tests do.
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kv::testing {

class ScratchFolder {
 public:
  // Under `base`, or under the system's temporary folder when it is empty.
  // An empty path() tells that no folder could be made.
  explicit ScratchFolder(const std::string& base = {}) {
    const std::filesystem::path under =
        base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    std::string tmpl = (under / "kvtest.XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Ends with "/".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> Files() const { return FilesOf(path_); }
  static std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// A scratch folder where the benchmarks make theirs: under KV_BENCH_DIR,
// or the current folder. On the ordinary disk the saves pay for their
// syncs, on tmpfs only the work.
class BenchFolder : public ScratchFolder {
 public:
  BenchFolder() : ScratchFolder(Base()) {}

 private:
  static std::string Base() {
    const char* base = std::getenv("KV_BENCH_DIR");
    return base ? base : ".";
  }
};

}  // namespace kv::testing
