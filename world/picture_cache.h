#pragma once
// Decoded pictures of the game folder kept in memory, so that the picture a
// place draws at every command is decoded once: a picture is decoded again
// only when its file changed on disk (engine/game_files.h says how that is
// known). At most kPictureCacheBytes of pictures and their files are kept;
// the ones used longest ago go first.
#include <QImage>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/game_files.h"

namespace kv {

inline constexpr long long kPictureCacheBytes = 96LL << 20;

enum class PictureKind { Png, Jpeg, Bmp, Gif };

class PictureCache {
 public:
  // The picture of a file, decoded as PNG (over white; fails with the PNG
  // reader's errors) or through the toolkit (a null picture when the file
  // is missing or cannot be decoded).
  // `stamp`: the file's stamp just taken, null when there is no such file.
  QImage Decoded(const std::string& path, PictureKind kind, const FileStamp* stamp);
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
};

}  // namespace kv
