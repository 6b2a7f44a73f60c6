// "kvtool demo-assets FOLDER": draws the pictures and sounds of the demo game
// (all our own, made here from shapes and tones) in the formats the game
// uses: PNG with alpha, JPEG, BMP, GIF, WAV, and MP3 encoded by lame.
#include "tools/kvtool/demo_assets.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace kv {

namespace {

constexpr QRgb kMag = 0xFFFF00FF;

QImage Blank(int w, int h, QColor c = Qt::black) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

// Only "PNG" keeps the alpha channel; every other format gets an RGB32 copy. A quality of -1
// leaves Qt's default in place. On failure the path goes to stderr and false is returned, so
// callers can fold results together with &=.
bool Save(const QImage& img, const std::string& path, const char* format, int quality = -1) {
  // BMP and JPEG carry no alpha: 24 bits per pixel.
  QImage out = std::string(format) == "PNG" ? img : img.convertToFormat(QImage::Format_RGB32);
  if (!out.save(QString::fromStdString(path), format, quality)) {
    std::cerr << "cannot write " << path << "\n";
    return false;
  }
  return true;
}

// GIF with a palette of the picture's first 256 colours (our drawings use
// few; later colours take the nearest one) and an LZW stream.
bool SaveGif(const QImage& src, const std::string& path) {
  // Forcing alpha to opaque on each pixel means colours that differ only in transparency share one
  // palette entry.
  QImage img = src.convertToFormat(QImage::Format_RGB32);
  std::vector<QRgb> palette;
  std::map<QRgb, int> index;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb c = img.pixel(x, y) | 0xFF000000;
      auto it = index.find(c);
      if (it == index.end()) {
        // Once 256 colours are taken, a new colour is mapped to the entry with the smallest
        // squared RGB distance. The result is cached in index, so each distinct colour is searched
        // only once.
        if (palette.size() == 256) {
          int best = 0, bestD = 1 << 30;
          for (size_t i = 0; i < palette.size(); ++i) {
            int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                db = qBlue(c) - qBlue(palette[i]);
            int d = dr * dr + dg * dg + db * db;
            if (d < bestD) bestD = d, best = static_cast<int>(i);
          }
          it = index.emplace(c, best).first;
        } else {
          it = index.emplace(c, static_cast<int>(palette.size())).first;
          palette.push_back(c);
        }
      }
      // Every pixel becomes one palette index byte in row order. This stream is the input to the
      // LZW coder below.
      pixels.push_back(static_cast<uint8_t>(it->second));
    }
  // The palette is padded with opaque black, because the header always declares a full table of
  // 256 colours.
  palette.resize(256, 0xFF000000);
  std::string out = "GIF89a";
  auto u16 = [&out](int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  };
  u16(img.width());
  u16(img.height());
  out += char(0xF7);  // global table of 256 colours
  // Background colour index 0 and pixel aspect ratio 0, which means no aspect information.
  out += char(0);
  out += char(0);
  for (QRgb c : palette) out += {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
  // The image descriptor covers the whole screen from 0,0. Its packed byte 0 means no local colour
  // table and no interlacing.
  out += ',';
  u16(0);
  u16(0);
  u16(img.width());
  u16(img.height());
  out += char(0);
  out += char(8);  // minimum code size

  std::string data;
  uint32_t bits = 0;
  int nbits = 0, width = 9;
  // Codes are packed least significant bit first at the current width, and whole bytes are flushed
  // as soon as they fill. For example, the first put(256) at width 9 writes byte 0x00 and leaves
  // one bit (value 1) pending.
  auto put = [&](int code) {
    bits |= static_cast<uint32_t>(code) << nbits;
    nbits += width;
    while (nbits >= 8) {
      data += char(bits & 0xFF);
      bits >>= 8;
      nbits -= 8;
    }
  };
  // Codes 256 and 257 follow from the minimum code size of 8. New table entries start at 258.
  const int clear = 256, end = 257;
  // A prefix code is at most 4095, so shifting it left by 8 and adding the byte fits easily in 32
  // bits.
  std::map<uint32_t, int> dict;  // (prefix code << 8 | byte) -> code
  int next = 258;
  put(clear);
  int prefix = -1;
  for (uint8_t p : pixels) {
    // The first pixel only seeds the prefix. An empty image never sets a prefix, so the stream is
    // just the clear and end codes.
    if (prefix < 0) {
      prefix = p;
      continue;
    }
    const uint32_t key = static_cast<uint32_t>(prefix) << 8 | p;
    auto it = dict.find(key);
    // The run grows while prefix+byte is already in the table. Only a miss emits a code.
    if (it != dict.end()) {
      prefix = it->second;
      continue;
    }
    put(prefix);
    // When the table reaches 4096 codes, a clear code is sent instead of adding a new entry. After
    // that the table, the next code and the width return to their starting values, just as the
    // decoder's do.
    if (next < 4096) {
      dict.emplace(key, next++);
      // The decoder widens its codes one entry later than the encoder adds.
      if (next - 1 == (1 << width) && width < 12) ++width;
    } else {
      put(clear);
      dict.clear();
      next = 258;
      width = 9;
    }
    prefix = p;
  }
  // The final prefix is still pending and must be emitted before the end code.
  if (prefix >= 0) put(prefix);
  put(end);
  // Leftover bits are padded with zeros up to a whole byte.
  if (nbits > 0) data += char(bits & 0xFF);
  // GIF data goes in sub-blocks of at most 255 bytes, each preceded by its length. A zero-length
  // block ends the image, and ';' ends the file.
  for (size_t i = 0; i < data.size(); i += 255) {
    size_t n = std::min<size_t>(255, data.size() - i);
    out += char(n);
    out += data.substr(i, n);
  }
  out += char(0);
  out += ';';
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size());
}

// 16-bit mono PCM.
bool SaveWav(const std::vector<int16_t>& samples, const std::string& path, uint32_t rate = 11025) {
  // Little-endian RIFF/WAVE header with a 16-byte fmt chunk. For 11025 samples the data size is
  // 22050 bytes and the RIFF size is 22086.
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  // Format tag 1 (PCM) and one channel. The byte rate is rate*2 and the block align is 2, because
  // each sample is one 16-bit value.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::WriteOnly) && f.write(out.data(), static_cast<qint64>(out.size())) > 0;
}

// Samples in -1..1 scaled so that the loudest reaches `peak`.
std::vector<int16_t> Pcm(const std::vector<double>& v, double peak = 0.8) {
  // most starts at a tiny positive value, so silent input does not divide by zero and comes out as
  // all zeros.
  double most = 1e-9;
  for (double x : v) most = std::max(most, std::abs(x));
  std::vector<int16_t> s;
  s.reserve(v.size());
  // With the default peak of 0.8, the loudest sample becomes lround(0.8*32767) = 26214, with the
  // sign of the input.
  for (double x : v) s.push_back(static_cast<int16_t>(std::lround(x / most * peak * 32767)));
  return s;
}

// Tones: (frequency Hz, seconds, volume 0..1) with a short decay each.
std::vector<int16_t> Tones(const std::vector<std::array<double, 3>>& notes) {
  std::vector<int16_t> s;
  for (const auto& n : notes) {
    // The rate is fixed at 11025. For example, clk3's 0.02 s note gives 220 samples.
    const int count = static_cast<int>(n[1] * 11025);
    for (int i = 0; i < count; ++i) {
      const double t = i / 11025.0;
      // The decay falls to e^-3 (about 5%) at the end of each note. The linear ramp over the first
      // 200 samples (about 18 ms) avoids a click at the start.
      const double env = std::exp(-3.0 * t / n[1]) * std::min(1.0, i / 200.0);
      // The fundamental plus a second harmonic at 0.3 of its level, so the peak is about 1.3
      // before volume.
      const double v = std::sin(2 * M_PI * n[0] * t) + 0.3 * std::sin(4 * M_PI * n[0] * t);
      // At volume 0.7 the peak is about 1.3*0.7*20000 = 18200. The clamp only bites for volumes
      // near 1.
      s.push_back(static_cast<int16_t>(std::clamp(v * env * n[2] * 20000, -32000.0, 32000.0)));
    }
  }
  return s;
}

// Repeatable white noise in -1..1.
struct Noise {
  // Linear congruential state. The same seed always yields the same sequence, so regenerated files
  // come out identical.
  uint32_t seed;
  double operator()() {
    seed = seed * 1103515245 + 12345;
    // Takes 15 bits of the state, giving values from -1 up to just under 1.
    return ((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
  }
};

// The sea, made to repeat: low-passed noise swelling twice per round, at
// its quietest where the end meets the start, so the seam is not heard.
std::vector<int16_t> SeaLoop(double seconds) {
  // Starting half a second early lets both low-pass filters settle. Without this the loop would
  // begin with a fade-in from zero that the end does not match.
  const int rate = 11025, count = static_cast<int>(seconds * rate), warm = rate / 2;
  Noise noise{777};
  std::vector<double> v;
  double low = 0, lower = 0;
  for (int i = -warm; i < count; ++i) {
    // Two one-pole low-passes with different coefficients give a brighter and a deeper rumble.
    low += 0.08 * (noise() - low);
    lower += 0.02 * (noise() - lower);
    if (i < 0) continue;
    // sin² has period count/2. It is zero at the first sample, at the midpoint and at the end,
    // which gives the two swells per round. For 2.4 s that is 26460 samples.
    const double swell = std::pow(std::sin(2 * M_PI * i / count), 2);
    v.push_back((0.25 + 0.75 * swell) * low + 0.6 * lower);
  }
  return Pcm(v, 0.45);
}

// A match struck: a bright scratch, then the flame's soft hiss.
std::vector<int16_t> MatchStrike() {
  const int rate = 11025;
  Noise noise{4242};
  std::vector<double> v;
  double low = 0;
  // 0.7 s at 11025 Hz is 7717 samples.
  for (int i = 0; i < rate * 7 / 10; ++i) {
    const double t = double(i) / rate, r = noise();
    low += 0.15 * (r - low);
    // The scratch is high-passed noise (the raw value minus its low-passed copy). It rises over 4
    // ms, fades linearly to nothing at 90 ms, and is modulated at 90 Hz for a rasp.
    const double scratch = t < 0.09 ? (r - low) * std::min(1.0, t / 0.004) * (1 - t / 0.09) *
                                          (0.6 + 0.4 * std::sin(2 * M_PI * 90 * t))
                                    : 0;
    // The hiss is low-passed noise that starts at 60 ms, overlapping the scratch. It reaches full
    // level 50 ms later and then decays exponentially.
    const double hiss =
        t > 0.06 ? low * std::min(1.0, (t - 0.06) * 20) * std::exp(-(t - 0.06) * 4) : 0;
    v.push_back(scratch + 0.7 * hiss);
  }
  return Pcm(v, 0.6);
}

// An iron door: a creak gliding down, then the thud of the door.
std::vector<int16_t> IronDoor() {
  const int rate = 11025;
  Noise noise{99};
  std::vector<double> v;
  double phase = 0, low = 0;
  for (int i = 0; i < rate; ++i) {
    const double t = double(i) / rate;
    if (t < 0.7) {
      // The pitch glides from 340 to 180 Hz over 0.7 s, with a 25 Hz wobble at 13 Hz.
      const double hz = 340 - 160 * t / 0.7 + 25 * std::sin(2 * M_PI * 13 * t);
      // Accumulating phase keeps the sawtooth continuous as the pitch changes. Computing hz*t
      // directly would jump.
      phase += hz / rate;
      const double saw = 2 * (phase - std::floor(phase)) - 1;
      // The half-sine window opens and closes the creak without clicks.
      v.push_back(saw * std::sin(M_PI * t / 0.7) * 0.5);
    } else {
      const double u = t - 0.7;
      low += 0.05 * (noise() - low);
      // The thud is a 62 Hz sine plus low-passed noise. It decays with e^(-14u), to about 1.5%
      // after 0.3 s.
      v.push_back((std::sin(2 * M_PI * 62 * u) + 3 * low) * std::exp(-u * 14));
    }
  }
  return Pcm(v, 0.7);
}

// Oil poured into the lamp: bubbles rising in pitch, at uneven steps.
std::vector<int16_t> OilPoured() {
  const int rate = 11025;
  const double starts[] = {0.0, 0.11, 0.19, 0.33, 0.41, 0.52, 0.66, 0.74};
  // The buffer is 0.9 s (9922 samples). The last bubble starts at sample 8158 and runs 882
  // samples, ending at 9039, inside the buffer.
  std::vector<double> v(rate * 9 / 10, 0.0);
  for (size_t b = 0; b < std::size(starts); ++b) {
    // Bubble start pitches cycle through 180, 205 and 230 Hz.
    const double from = 180 + 25 * (b % 3), phase0 = starts[b] * rate;
    double phase = 0;
    for (int i = 0; i < rate * 8 / 100; ++i) {
      const double t = double(i) / rate;
      // The pitch rises 3200 Hz per second, so each 80 ms bubble ends 256 Hz above where it
      // started.
      phase += (from + 3200 * t) / rate;
      // Bubbles are summed into the shared buffer. Overlaps only add, and Pcm normalises the total
      // afterwards.
      v[static_cast<size_t>(phase0) + i] += std::sin(2 * M_PI * phase) * std::sin(M_PI * t / 0.08);
    }
  }
  return Pcm(v, 0.55);
}

// The opening tune: a waltz on the lighthouse's bell sound over a soft bass,
// eight bars in A minor.
std::vector<double> OpeningTune(int rate) {
  struct Note {
    int midi;
    double beats;
  };
  // The beats total 24, which is eight bars of three. The buffer size and the fade point below
  // rely on this.
  const Note melody[] = {{69, 1},   {72, 1}, {76, 1}, {74, 1.5}, {72, 0.5}, {71, 1},   {69, 1},
                         {71, 1},   {72, 1}, {64, 3}, {65, 1},   {69, 1},   {72, 1},   {71, 1.5},
                         {69, 0.5}, {67, 1}, {69, 1}, {76, 1},   {74, 0.5}, {71, 0.5}, {69, 3}};
  // One bass root per bar as a MIDI note number.
  const int bass[] = {45, 50, 45, 40, 41, 43, 40, 45};
  const double beat = 0.42, tail = 1.6;
  // Equal temperament around MIDI 69 at 440 Hz. For example, 72 gives about 523.25 Hz.
  auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // 24 beats of 0.42 s plus a 1.6 s tail. At 22050 Hz that is 11.68 s, or 257544 samples.
  std::vector<double> v(static_cast<size_t>((24 * beat + tail) * rate), 0.0);
  auto add = [&](double start, double seconds, double f, double level, double decay,
                 std::initializer_list<double> partials) {
    const size_t first = static_cast<size_t>(start * rate);
    // Each note rings 0.5 s past its length for its release. The count is clipped at the buffer
    // end. Every start lies within the 24 beats, so first never exceeds the size.
    const size_t n = std::min(static_cast<size_t>((seconds + 0.5) * rate), v.size() - first);
    for (size_t i = 0; i < n; ++i) {
      const double t = double(i) / rate;
      // An 8 ms attack avoids clicks. The release fades linearly to zero during the extra half
      // second.
      const double attack = std::min(1.0, t / 0.008);
      const double release = t > seconds ? std::max(0.0, 1 - (t - seconds) / 0.5) : 1.0;
      double x = 0;
      int k = 1;
      // Partial k sounds at k times the fundamental, weighted by the listed amplitude.
      for (double p : partials) x += p * std::sin(2 * M_PI * f * k++ * t);
      v[first + i] += level * attack * release * std::exp(-decay * t) * x;
    }
  };
  double at = 0;
  for (const Note& n : melody) {
    add(at, n.beats * beat, hz(n.midi), 1.0, 2.2, {1, 0.45, 0.25, 0.1});
    at += n.beats * beat;
  }
  for (size_t bar = 0; bar < std::size(bass); ++bar) {
    // The bass root holds the whole bar. The fifth above it (seven semitones) enters on the second
    // beat and lasts two beats.
    add(bar * 3 * beat, 3 * beat, hz(bass[bar]), 0.55, 0.9, {1, 0.3});
    add((bar * 3 + 1) * beat, 2 * beat, hz(bass[bar] + 7), 0.22, 1.5, {1});
  }
  // The last chord fades away.
  const size_t fade = static_cast<size_t>(24 * beat * rate);
  // Everything after the 24th beat is scaled linearly down to zero at the last sample.
  for (size_t i = fade; i < v.size(); ++i) v[i] *= 1 - double(i - fade) / (v.size() - fade);
  return v;
}

// MP3 through Debian's lame encoder, from a WAV in a scratch folder.
bool SaveMp3(const std::vector<int16_t>& samples, int rate, const std::string& path) {
  // The temporary folder and the intermediate WAV are removed when scratch goes out of scope after
  // encoding.
  QTemporaryDir scratch;
  const QString wav = scratch.filePath("tune.wav");
  if (!scratch.isValid() || !SaveWav(samples, wav.toStdString(), rate)) return false;
  QProcess lame;
  // Mono mode at a constant 32 kbps. The output path is passed as the last argument.
  lame.start("lame", {"--quiet", "-m", "m", "-b", "32", wav, QString::fromStdString(path)});
  if (!lame.waitForStarted()) {
    std::cerr << "cannot run lame (tools/setup installs it): " << lame.errorString().toStdString()
              << "\n";
    return false;
  }
  // Waits with no time limit for the encoder to finish.
  lame.waitForFinished(-1);
  // Both a crash and a non-zero exit count as failure. lame's stderr is shown to help diagnose it.
  if (lame.exitStatus() != QProcess::NormalExit || lame.exitCode() != 0) {
    std::cerr << "lame failed on " << path << ": " << lame.readAllStandardError().toStdString()
              << "\n";
    return false;
  }
  return true;
}

QFont Font(int px, bool bold = false, bool italic = false, const char* family = "Liberation Sans") {
  QFont f(family);
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void Sky(QPainter& p, int w, int h, QColor top, QColor bottom) {
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(0, 0, w, h, g);
}

// Fills from top to the bottom edge. It then draws rows of small half-arcs every 14 px, each row
// shifted 20 px from the one above. Qt's arc angles are in sixteenths of a degree, so 180*16 is a
// half circle.
void Sea(QPainter& p, int w, int top, int h, QColor c) {
  p.fillRect(0, top, w, h - top, c);
  p.setPen(QPen(c.lighter(140), 2));
  for (int y = top + 8; y < h; y += 14)
    for (int x = (y / 14 % 2) * 20; x < w; x += 40) p.drawArc(x, y, 20, 8, 0, 180 * 16);
}

// The tower tapers from 44 px wide at base to 24 px at the top. Three red bands sit at quarter
// heights, each inset a little more.
void Lighthouse(QPainter& p, int x, int base, int height, bool lit) {
  QPolygon tower;
  tower << QPoint(x - 22, base) << QPoint(x + 22, base) << QPoint(x + 12, base - height)
        << QPoint(x - 12, base - height);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 230, 220));
  p.drawPolygon(tower);
  p.setBrush(QColor(190, 40, 40));
  for (int i = 1; i < 4; ++i) {
    int y = base - height * i / 4;
    p.drawRect(x - 22 + 10 * i / 4 + 2, y, 40 - 20 * i / 4, 12);
  }
  // The lamp room is yellow only when lit. When lit, a fan-shaped beam with a radial fade is also
  // drawn 320 px to the right.
  p.setBrush(lit ? QColor(255, 230, 90) : QColor(70, 70, 90));
  p.drawRect(x - 12, base - height - 20, 24, 20);
  p.setBrush(QColor(40, 40, 50));
  p.drawPolygon(QPolygon({QPoint(x - 16, base - height - 20), QPoint(x + 16, base - height - 20),
                          QPoint(x, base - height - 36)}));
  if (lit) {
    QRadialGradient g(x, base - height - 10, 160);
    g.setColorAt(0, QColor(255, 240, 150, 180));
    g.setColorAt(1, QColor(255, 240, 150, 0));
    p.setBrush(g);
    p.drawPolygon(QPolygon({QPoint(x, base - height - 10), QPoint(x + 320, base - height - 60),
                            QPoint(x + 320, base - height + 40)}));
  }
}

// size sets the whole tree. The trunk is the lower third and the crown triangle reaches the full
// height.
void Tree(QPainter& p, int x, int base, int size, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 60, 30));
  p.drawRect(x - size / 10, base - size / 3, size / 5, size / 3);
  p.setBrush(c);
  p.drawPolygon(QPolygon({QPoint(x - size / 2, base - size / 3),
                          QPoint(x + size / 2, base - size / 3), QPoint(x, base - size)}));
}

void House(QPainter& p, int x, int base, int w, int h, QColor wall) {
  p.setPen(Qt::NoPen);
  p.setBrush(wall);
  p.drawRect(x, base - h, w, h);
  p.setBrush(QColor(120, 50, 40));
  p.drawPolygon(QPolygon(
      {QPoint(x - 8, base - h), QPoint(x + w + 8, base - h), QPoint(x + w / 2, base - h - h / 2)}));
  p.setBrush(QColor(80, 50, 30));
  p.drawRect(x + w / 2 - 8, base - 26, 16, 26);
  p.setBrush(QColor(255, 220, 120));
  p.drawRect(x + 8, base - h + 10, 14, 12);
}

// Semi-transparent bold italic text at the bottom right, with a 10 px right margin.
void Caption(QPainter& p, int w, int h, const QString& text) {
  p.setPen(QColor(255, 255, 255, 200));
  p.setFont(Font(16, true, true));
  p.drawText(QRect(0, h - 26, w - 10, 24), Qt::AlignRight | Qt::AlignVCenter, text);
}

using Scene = void (*)(QPainter&, int, int);

// Each entry names the output file, the format passed to the saver and a caption. It also holds a
// non-capturing lambda that draws on a 670×280 canvas; being non-capturing is what lets it convert
// to Scene. The format string "GIF" routes the picture to SaveGif, and every other format goes to
// Save.
const struct {
  const char* file;
  const char* format;
  const char* caption;
  Scene draw;
} kScenes[] = {
    {"praia.jpg", "JPG", "Praia do Naufr\u00e1gio",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(60, 90, 150), QColor(240, 170, 120));
       Sea(p, w, 130, h, QColor(40, 90, 130));
       p.setBrush(QColor(225, 200, 140));
       p.setPen(Qt::NoPen);
       p.drawEllipse(-100, 190, w + 200, 200);
       p.setBrush(QColor(110, 70, 40));
       p.drawRect(420, 200, 120, 18);  // a wreck's keel
       p.drawRect(430, 170, 8, 30);
       Lighthouse(p, 600, 130, 70, false);
     }},
    {"cais.jpg", "JPG", "O cais velho",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(40, 60, 110), QColor(150, 150, 190));
       Sea(p, w, 120, h, QColor(30, 70, 110));
       p.setPen(Qt::NoPen);
       p.setBrush(QColor(120, 85, 50));
       p.drawRect(0, 170, 460, 20);
       for (int x = 20; x < 460; x += 60) p.drawRect(x, 190, 10, 90);
       p.setBrush(QColor(160, 60, 40));
       p.drawChord(500, 150, 120, 50, 180 * 16, 180 * 16);  // a boat
     }},
    {"vila.jpg", "JPG", "A pra\u00e7a da vila",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(90, 130, 190), QColor(200, 210, 230));
       p.fillRect(0, 200, w, h - 200, QColor(150, 140, 120));
       House(p, 60, 210, 120, 80, QColor(220, 210, 170));
       House(p, 240, 210, 100, 70, QColor(200, 180, 200));
       House(p, 470, 210, 130, 90, QColor(190, 210, 180));
       p.setBrush(QColor(120, 120, 130));
       p.drawEllipse(360, 225, 70, 30);  // the well
     }},
    {"casa.jpg", "JPG", "Casa do faroleiro",
     [](QPainter& p, int w, int h) {
       p.fillRect(0, 0, w, h, QColor(110, 80, 60));
       p.fillRect(0, 210, w, h - 210, QColor(80, 55, 40));
       p.setPen(Qt::NoPen);
       p.setBrush(QColor(60, 40, 30));
       p.drawRect(80, 140, 160, 14);  // table
       p.drawRect(90, 154, 10, 60);
       p.drawRect(220, 154, 10, 60);
       p.setBrush(QColor(70, 90, 115));  // a stormy sky
       p.drawRect(420, 50, 120, 90);     // window
       DrawWindowFrame(p);
       p.setBrush(QColor(30, 30, 30));
       p.drawRect(580, 200, 70, 12);  // trapdoor
     }},
    {"porao.jpg", "JPG", "O por\u00e3o",
     [](QPainter& p, int w, int h) {
       p.fillRect(0, 0, w, h, QColor(25, 22, 20));
       QRadialGradient g(330, 160, 220);
       g.setColorAt(0, QColor(120, 100, 60));
       g.setColorAt(1, QColor(25, 22, 20));
       p.fillRect(0, 0, w, h, g);
       p.setPen(Qt::NoPen);
       p.setBrush(QColor(90, 60, 35));
       for (int i = 0; i < 4; ++i) p.drawEllipse(120 + i * 110, 170, 70, 90);  // barrels
     }},
    {"bosque.gif", "GIF", "O bosque de pinheiros",
     [](QPainter& p, int w, int h) {
       p.fillRect(0, 0, w, h, QColor(30, 60, 40));
       p.fillRect(0, 220, w, h - 220, QColor(50, 80, 40));
       for (int i = 0; i < 12; ++i)
         Tree(p, 30 + i * 57, 230 + (i % 3) * 15, 150 + (i % 4) * 20,
              QColor(20, 90 + (i % 3) * 20, 40));
       p.setBrush(QColor(130, 130, 130));
       p.drawEllipse(300, 235, 80, 30);  // the mossy stone
     }},
    {"trilha.jpg", "JPG", "A trilha do penhasco",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(70, 80, 120), QColor(190, 180, 200));
       Sea(p, w, 200, h, QColor(35, 75, 120));
       p.setPen(Qt::NoPen);
       p.setBrush(QColor(100, 90, 80));
       p.drawPolygon(QPolygon({QPoint(0, 120), QPoint(420, 200), QPoint(420, h), QPoint(0, h)}));
       p.setBrush(QColor(170, 150, 110));
       p.drawPolygon(
           QPolygon({QPoint(0, 140), QPoint(420, 205), QPoint(400, 215), QPoint(0, 170)}));
       Lighthouse(p, 560, 200, 120, false);
     }},
    {"farol.jpg", "JPG", "Ao p\u00e9 do farol",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(20, 30, 70), QColor(90, 90, 140));
       Sea(p, w, 230, h, QColor(20, 50, 90));
       p.setBrush(QColor(90, 85, 80));
       p.setPen(Qt::NoPen);
       p.drawRect(0, 240, w, 40);
       Lighthouse(p, 330, 250, 200, false);
       p.setBrush(QColor(60, 40, 30));
       p.drawRect(318, 215, 24, 35);  // the door
     }},
    {"lanterna.jpg", "JPG", "A sala da lanterna",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(10, 15, 45), QColor(40, 50, 100));
       p.setPen(QPen(QColor(60, 60, 70), 6));
       for (int x = 40; x < w; x += 120) p.drawLine(x, 0, x, h);
       p.setPen(Qt::NoPen);
       p.setBrush(QColor(180, 170, 120));
       p.drawEllipse(270, 90, 130, 130);  // the great lens
       p.setBrush(QColor(80, 80, 90));
       p.drawRect(250, 220, 170, 60);
     }},
    {"aceso.jpg", "JPG", "O farol aceso",
     [](QPainter& p, int w, int h) {
       Sky(p, w, h, QColor(10, 15, 50), QColor(50, 60, 120));
       Sea(p, w, 200, h, QColor(20, 50, 90));
       Lighthouse(p, 200, 230, 170, true);
       p.setBrush(QColor(230, 230, 240));
       p.drawChord(520, 170, 90, 40, 180 * 16, 180 * 16);  // a ship coming home
       p.drawRect(560, 140, 4, 40);
     }},
};

// A 64×64 picture on a transparent background. A name matching none of the branches returns a
// fully transparent image.
QImage ObjectPicture(const char* name) {
  QImage img(64, 64, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  const std::string n = name;
  if (n == "chave") {
    p.setBrush(QColor(220, 180, 60));
    p.drawEllipse(6, 22, 20, 20);
    p.drawRect(24, 29, 32, 6);
    p.drawRect(46, 35, 5, 9);
    p.drawRect(38, 35, 5, 7);
  } else if (n == "oleo") {
    p.setBrush(QColor(70, 110, 70));
    p.drawRoundedRect(14, 18, 34, 40, 6, 6);
    p.drawRect(26, 8, 10, 10);
    p.setBrush(QColor(230, 200, 60, 200));
    p.drawEllipse(22, 30, 18, 18);
  } else if (n == "fosforos") {
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(8, 20, 48, 28);
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(12, 24, 40, 8);
    p.setBrush(QColor(160, 30, 30));
    p.drawEllipse(40, 10, 10, 10);
  } else if (n == "concha") {
    QRadialGradient g(32, 40, 30);
    g.setColorAt(0, QColor(255, 220, 210, 255));
    g.setColorAt(1, QColor(230, 150, 140, 120));
    p.setBrush(g);
    p.drawPie(6, 10, 52, 52, 0, 180 * 16);
    for (int a = 20; a < 180; a += 30)
      p.drawLine(32, 36, 32 + static_cast<int>(24 * std::cos(a * M_PI / 180)),
                 36 - static_cast<int>(24 * std::sin(a * M_PI / 180)));
  } else if (n == "diario") {
    p.setBrush(QColor(110, 60, 30));
    p.drawRect(12, 8, 40, 50);
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(48, 10, 4, 46);
  }
  return img;
}

// With alpha, the background stays transparent behind a rounded box at alpha 190. Without it, the
// whole image is filled with bg.
QImage Banner(int w, int h, QColor bg, QColor fg, const QString& text, bool alpha, int px) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(alpha ? QColor(Qt::transparent) : bg);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (alpha) {
    p.setBrush(QColor(bg.red(), bg.green(), bg.blue(), 190));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(0, 0, w, h, h / 3, h / 3);
  }
  p.setPen(fg);
  p.setFont(Font(px, true));
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
  return img;
}

// The window's background: a wooden frame around the screen area, the
// command panel and the command line; magenta corners and a notch give the
// window its shape.
QImage Background() {
  // Starting from magenta means anything not painted, such as the corners outside the rounded
  // outline, stays exactly kMag.
  QImage img = Blank(900, 420, QColor(kMag));
  QPainter p(&img);
  // Antialiasing is off so the rounded corners get no blended pixels between wood and magenta.
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath outline;
  outline.addRoundedRect(0, 0, 900, 420, 28, 28);
  QLinearGradient wood(0, 0, 0, 420);
  wood.setColorAt(0, QColor(96, 62, 36));
  wood.setColorAt(1, QColor(60, 38, 22));
  p.fillPath(outline, wood);
  p.setPen(QColor(130, 90, 50));
  // The grain lines slope by -2 to +2 px, depending on y mod 5.
  for (int y = 6; y < 420; y += 9) p.drawLine(20, y, 880, y + (y % 5) - 2);
  // The sea-green fields behind the game's surfaces.
  p.fillRect(6, 6, 678, 373, QColor(20, 60, 40));
  p.fillRect(705, 41, 188, 308, QColor(20, 60, 40));
  p.fillRect(6, 376, 678, 38, QColor(20, 60, 40));
  p.setPen(QColor(255, 230, 120));
  p.setFont(Font(24, true, true, "Liberation Serif"));
  p.drawText(QRect(700, 6, 195, 34), Qt::AlignCenter, "Kelvoria");
  // A notch at the top, cut away by the shape.
  p.fillRect(420, 0, 60, 4, QColor(kMag));
  return img;
}

QImage Opening() {
  QImage img = Blank(900, 420);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Sky(p, 900, 420, QColor(8, 12, 40), QColor(60, 50, 100));
  Sea(p, 900, 300, 420, QColor(15, 35, 70));
  Lighthouse(p, 80, 310, 210, true);
  p.setPen(QColor(255, 230, 120));
  p.setFont(Font(54, true, true, "Liberation Serif"));
  p.drawText(QRect(170, 95, 360, 70), Qt::AlignLeft, "Kelvoria");
  p.setFont(Font(22, false, true, "Liberation Serif"));
  p.setPen(QColor(230, 230, 255));
  p.drawText(QRect(175, 170, 340, 30), Qt::AlignLeft, "O farol apagado");
  p.setFont(Font(15, false, false));
  p.drawText(QRect(30, 330, 360, 24), Qt::AlignLeft,
             QString::fromUtf8("Duplo clique na imagem para come\u00e7ar"));
  return img;
}

// The exit button sits on the window's background at 702, 380 (definitions
// lines 64 and 65) and shows its picture as it is, with no transparent
// colour: around the button lies the background's own wood.
QImage Button(bool pressed) {
  // Copying the background under the button makes its surroundings match the wood exactly. The
  // pressed picture moves the face and the cross 2 px down and right.
  QImage img = Background().copy(702, 380, 40, 30);
  QPainter p(&img);
  p.setPen(QColor(40, 20, 10));
  p.setBrush(pressed ? QColor(150, 40, 30) : QColor(200, 60, 40));
  p.drawRoundedRect(pressed ? 3 : 1, pressed ? 3 : 1, 36, 26, 6, 6);
  p.setPen(QPen(QColor(255, 240, 200), 3));
  const int o = pressed ? 2 : 0;
  p.drawLine(13 + o, 9 + o, 27 + o, 21 + o);
  p.drawLine(27 + o, 9 + o, 13 + o, 21 + o);
  return img;
}

QImage PanelButton(const QString& text, bool pressed) {
  // The magenta fill shows outside the rounded face.
  QImage img = Blank(80, 28, QColor(kMag));
  QPainter p(&img);
  p.setPen(QColor(30, 20, 10));
  p.setBrush(pressed ? QColor(90, 120, 60) : QColor(130, 170, 80));
  p.drawRoundedRect(0, 0, 79, 27, 8, 8);
  p.setPen(pressed ? QColor(255, 255, 200) : QColor(20, 30, 10));
  p.setFont(Font(14, true));
  p.drawText(QRect(0, 0, 80, 28), Qt::AlignCenter, text);
  return img;
}

}  // namespace

int MakeDemoAssets(const std::string& folderArg) {
  std::string folder = folderArg;
  // Appends a trailing slash so names can be concatenated. An empty argument stays empty, which
  // means the current directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Results are combined with &=, so every file is still attempted after a failure. The return
  // value is 1 if any file failed.
  bool ok = true;

  for (const auto& s : kScenes) {
    QImage img = Blank(670, 280);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      s.draw(p, 670, 280);
      Caption(p, 670, 280, QString::fromUtf8(s.caption));
    }
    const std::string path = folder + s.file;
    // JPEG scenes are saved at quality 75.
    ok &= std::string(s.format) == "GIF" ? SaveGif(img, path) : Save(img, path, s.format, 75);
  }
  for (const char* o : {"chave", "oleo", "fosforos", "concha", "diario"})
    ok &= Save(ObjectPicture(o), folder + o + ".png", "PNG");

  ok &= Save(Background(), folder + "painel.png", "PNG");
  ok &= Save(Opening(), folder + "abertura.jpg", "JPG", 80);
  ok &= Save(Button(false), folder + "U-bot1.bmp", "BMP");
  ok &= Save(Button(true), folder + "D-bot1.bmp", "BMP");
  ok &= Save(PanelButton("Olhar", false), folder + "bt-olhar.bmp", "BMP");
  ok &= Save(PanelButton("Olhar", true), folder + "bt-olhar-d.bmp", "BMP");
  ok &= Save(PanelButton("Objetos", false), folder + "bt-objetos.bmp", "BMP");
  ok &= Save(PanelButton("Objetos", true), folder + "bt-objetos-d.bmp", "BMP");

  // The opening screen's and the donation page's pictures.
  {
    QImage logo = Blank(208, 57, QColor(kMag));
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(20, 40, 80));
    p.setPen(QColor(255, 230, 120));
    p.drawRoundedRect(2, 2, 203, 52, 16, 16);
    p.setFont(Font(30, true));
    p.drawText(QRect(0, 0, 208, 57), Qt::AlignCenter, "kelvoria");
    ok &= Save(logo, folder + "logo.png", "PNG");
  }
  ok &= SaveGif(Banner(99, 38, QColor(150, 30, 30), Qt::white, "2023", false, 20),
                folder + "selo.gif");
  ok &= Save(Banner(173, 28, QColor(30, 60, 40), QColor(220, 255, 220),
                    QString::fromUtf8("Outros jogos"), false, 16),
             folder + "outros.png", "PNG");
  ok &= Save(Banner(82, 38, QColor(60, 60, 60), QColor(255, 255, 0), "motor", false, 18),
             folder + "motor.png", "PNG");
  {
    QImage img = Blank(50, 50, QColor(8, 12, 40));
    QPainter p(&img);
    Lighthouse(p, 25, 48, 28, true);
    ok &= Save(img, folder + "jogo.png", "PNG");
  }
  ok &= Save(Banner(177, 89, QColor(30, 90, 60), Qt::white, "Obrigado!", false, 26),
             folder + "pix-ajuda.png", "PNG");
  ok &= Save(Banner(208, 208, QColor(240, 240, 240), QColor(20, 20, 20),
                    QString::fromUtf8("Pix\nautor@kelvoria\n.example.org"), false, 18),
             folder + "pix-qr.png", "PNG");
  {
    QImage img = Blank(290, 170);
    QPainter p(&img);
    Sky(p, 290, 170, QColor(10, 15, 50), QColor(60, 60, 120));
    Lighthouse(p, 60, 160, 100, true);
    ok &= Save(img, folder + "pix-fim.jpg", "JPG", 75);
  }

  ok &= MakeMapAndRainAssets(folder);

  // Sounds.
  ok &= SaveWav(Tones({{880, 0.05, 0.6}}), folder + "clk0a.wav");
  ok &= SaveWav(Tones({{660, 0.06, 0.6}}), folder + "clk0b.wav");
  ok &= SaveWav(Tones({{1400, 0.02, 0.3}}), folder + "clk3.wav");
  ok &= SaveWav(Tones({{520, 0.08, 0.5}}), folder + "clk1.wav");
  ok &= SaveWav(SeaLoop(2.4), folder + "mar.wav");
  ok &= SaveWav(Tones({{523, 0.3, 0.7}, {659, 0.3, 0.7}, {784, 0.7, 0.7}}), folder + "sino.wav");
  ok &= SaveWav(MatchStrike(), folder + "fosforo.wav");
  ok &= SaveWav(IronDoor(), folder + "porta.wav");
  ok &= SaveWav(OilPoured(), folder + "oleo.wav");
  // The tune is synthesised at 22050 Hz and normalised to peak 0.8. The same rate is passed to the
  // encoder.
  ok &= SaveMp3(Pcm(OpeningTune(22050)), 22050, folder + "kelvoria.mp3");

  if (!ok) return 1;
  std::cout << "demo assets written to " << folder << "\n";
  return 0;
}

}  // namespace kv
