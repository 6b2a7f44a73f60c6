#include "world/picture_cache.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "screens/limits.h"
#include "screens/png.h"

namespace kv {

namespace {

const char* FormatOf(PictureKind kind) {
  switch (kind) {
    case PictureKind::Jpeg:
      return "jpeg";
    case PictureKind::Bmp:
      return "bmp";
    case PictureKind::Gif:
      return "gif";
    case PictureKind::Png:
      break;
  }
  return "png";
}

// JPEG, BMP and GIF (its first image) through the toolkit; a null picture
// when it cannot be decoded. Pictures with alpha are laid over white, as
// PNG pictures are.
QImage DecodeWithToolkit(const std::string& bytes, const char* format) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  // The size the file declares is checked before anything is decoded; the
  // toolkit's own limit catches a file that declares none.
  // Set once: pictures may be decoded on two threads at a time.
  static const bool limited = [] {
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes >> 20));
    return true;
  }();
  (void)limited;
  const QSize declared = reader.size();
  if (declared.isValid() && !PictureSizeAllowed(declared.width(), declared.height())) return {};
  QImage image = reader.read();
  if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) return {};
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(kWhite);
  QPainter p(&flat);
  p.drawImage(0, 0, image);
  p.end();
  return flat;
}

std::string KeyOf(const std::string& path, PictureKind kind) {
  return std::string(FormatOf(kind)) + ":" + path;
}

// The picture of file bytes (a PNG the reader refuses throws).
QImage DecodeBytes(const std::string& bytes, PictureKind kind) {
  if (kind != PictureKind::Png) return DecodeWithToolkit(bytes, FormatOf(kind));
  Canvas bitmap;
  ReadPngBytes(bytes, bitmap);
  return bitmap.image;
}

}  // namespace

PictureCache::~PictureCache() {
  if (ahead_.joinable()) ahead_.join();
}

QImage PictureCache::Decoded(const std::string& path, PictureKind kind, const FileStamp* stamp) {
  const std::string key = KeyOf(path, kind);
  auto found = index_.find(key);
  if (found != index_.end()) {
    auto it = found->second;
    if (StillHolds(path, it->file, stamp)) {
      entries_.splice(entries_.begin(), entries_, it);
      return it->image;
    }
    bytes_ -= it->bytes;
    entries_.erase(it);
    index_.erase(found);
  }

  if (auto early = early_.find(key); early != early_.end()) {
    std::future<Entry> decoding = std::move(early->second);
    early_.erase(early);
    try {
      Entry e = decoding.get();
      if (stamp && !e.file.bytes.empty() && StillHolds(path, e.file, stamp)) {
        QImage image = e.image;
        Keep(std::move(e));
        return image;
      }
    } catch (const std::exception&) {
      // Decoded again below, where the failure reaches the caller.
    }
  }

  Entry e;
  e.key = key;
  if (!stamp || !ReadKnownFile(path, e.file)) {
    if (kind == PictureKind::Png) FailPngOpen(path);
    return {};
  }
  e.image = DecodeBytes(e.file.bytes, kind);  // a file it cannot read is not kept
  QImage image = e.image;
  Keep(std::move(e));
  return image;
}

void PictureCache::DecodeAhead(std::vector<std::pair<std::string, PictureKind>> files) {
  if (ahead_.joinable()) ahead_.join();  // one batch at a time
  std::vector<std::promise<Entry>> results(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    early_[KeyOf(files[i].first, files[i].second)] = results[i].get_future();
  ahead_ = std::thread([files = std::move(files), results = std::move(results)]() mutable {
    for (size_t i = 0; i < files.size(); ++i) {
      const auto& [path, kind] = files[i];
      Entry e;
      e.key = KeyOf(path, kind);
      try {
        if (ReadKnownFile(path, e.file)) e.image = DecodeBytes(e.file.bytes, kind);
        results[i].set_value(std::move(e));
      } catch (...) {
        results[i].set_exception(std::current_exception());
      }
    }
  });
}

void PictureCache::Keep(Entry entry) {
  entry.bytes = static_cast<long long>(entry.image.sizeInBytes()) +
                static_cast<long long>(entry.file.bytes.size());
  if (entry.bytes > kPictureCacheBytes / 4) return;  // a picture that large is not kept
  bytes_ += entry.bytes;
  entries_.push_front(std::move(entry));
  index_[entries_.front().key] = entries_.begin();
  while (bytes_ > kPictureCacheBytes && !entries_.empty()) {
    bytes_ -= entries_.back().bytes;
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
}

void PictureCache::Clear() {
  if (ahead_.joinable()) ahead_.join();
  early_.clear();
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace kv
