#pragma once
// Decoded pictures of the game folder kept in memory, so that the picture a
// place draws at every command is decoded once: a picture is decoded again
// only when its file changed on disk (engine/game_files.h says how that is
// known). At most kPictureCacheBytes of pictures and their files are kept;
// the ones used longest ago go first.
#include <QImage>
#include <future>
#include <list>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game_files.h"

namespace kv {

inline constexpr long long kPictureCacheBytes = 96LL << 20;

enum class PictureKind { Png, Jpeg, Bmp, Gif };

class PictureCache {
 public:
  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture of a file, decoded as PNG (over white; fails with the PNG
  // reader's errors) or through the toolkit (a null picture when the file
  // is missing or cannot be decoded).
  // `stamp`: the file's stamp just taken, null when there is no such file.
  QImage Decoded(const std::string& path, PictureKind kind, const FileStamp* stamp);
  // Starts decoding these files, in this order, on a thread of their own
  // while the caller goes on with other work. Decoded takes each from there,
  // waiting for it if need be; a file that changed meanwhile, or that could
  // not be read or decoded there, it decodes as it would have anyway.
  void DecodeAhead(std::vector<std::pair<std::string, PictureKind>> files);
  void Clear();
  long long Bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string key;
    KnownFile file;
    QImage image;
    long long bytes = 0;
  };
  void Keep(Entry entry);
  std::list<Entry> entries_;  // the most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  long long bytes_ = 0;
  // Decoding ahead: its thread, and what it gives by key (no picture where
  // it could not read the file).
  std::thread ahead_;
  std::unordered_map<std::string, std::future<Entry>> early_;
};

}  // namespace kv
