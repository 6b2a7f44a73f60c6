// Canvases that share their pixels after a whole copy: every change to one
// of them must leave the other as it was, and draw the same pixels as on a
// canvas of its own.
#include "screens/canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

namespace kv {
namespace {

// A picture whose every pixel differs from its neighbours.
QImage Pattern(int w, int h, unsigned seed) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, 0xFF000000u | ((x * 7919u + y * 104729u + seed) & 0xFFFFFFu));
  return image;
}

// A piece with its transparent colour in a checkerboard.
Canvas KeyedPiece(int w, int h) {
  Canvas piece;
  piece.image = Pattern(w, h, 99);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 2) piece.image.setPixel(x, y, kMagenta);
  piece.transparent = true;
  return piece;
}

TEST(SharedCanvas, AWholeCopyIsIndependentOfItsSourceBothWays) {
  Canvas buffer, screen;
  buffer.image = Pattern(40, 30, 1);
  screen.image = Pattern(40, 30, 2);
  screen.Draw(0, 0, buffer);
  EXPECT_EQ(screen.image, buffer.image);

  const QImage shown = screen.image.copy();
  buffer.brush = qRgb(10, 20, 30);
  buffer.FillRect(QRect(5, 5, 3, 3));
  buffer.TextOut(0, 0, "muda");
  EXPECT_EQ(screen.image, shown);

  screen.Draw(0, 0, buffer);
  const QImage source = buffer.image.copy();
  screen.brush = qRgb(1, 2, 3);
  screen.FillAll();
  EXPECT_EQ(buffer.image, source);
  EXPECT_EQ(screen.Pixel(39, 29), qRgb(1, 2, 3));
}

TEST(SharedCanvas, AKeyedDrawOntoASharedPictureDrawsWhatItDrawsOntoItsOwn) {
  const Canvas piece = KeyedPiece(12, 9);
  // Inside, over each edge, over a corner, and beyond the picture.
  const QPoint places[] = {{5, 4}, {-3, 2}, {33, 25}, {-6, -5}, {0, 0}, {40, 30}, {-12, 0}};
  for (const QPoint at : places) {
    SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
    Canvas own, shared, other;
    own.image = Pattern(40, 30, 3);
    other.image = own.image.copy();
    shared.image = other.image;
    ASSERT_FALSE(shared.image.isDetached());

    own.Draw(at.x(), at.y(), piece);
    shared.Draw(at.x(), at.y(), piece);
    EXPECT_EQ(shared.image, own.image);
    EXPECT_EQ(other.image, Pattern(40, 30, 3));
  }
}

TEST(SharedCanvas, AFillOfEveryPixelLeavesTheSharerAlone) {
  Canvas a, b;
  a.image = Pattern(20, 10, 4);
  b.image = Pattern(20, 10, 5);
  b.Draw(0, 0, a);
  ASSERT_FALSE(b.image.isDetached());
  b.brush = qRgb(200, 100, 0);
  b.FillRect(QRect(-5, -5, 100, 100));
  EXPECT_EQ(a.image, Pattern(20, 10, 4));
  for (const QPoint p : {QPoint(0, 0), QPoint(19, 9), QPoint(7, 3)})
    EXPECT_EQ(b.Pixel(p.x(), p.y()), qRgb(200, 100, 0));
}

// A keyed draw repeated onto the picture it left is left out; any change in
// between, to the picture or to the source, draws it again.
TEST(RepeatedKeyedDraw, DrawsAgainAfterAnyChangeInBetween) {
  struct Case {
    const char* change;
    void (*apply)(Canvas& screen, Canvas& piece);
  };
  const Case cases[] = {
      {"nothing", [](Canvas&, Canvas&) {}},
      {"a fill over it", [](Canvas& s, Canvas&) { s.FillRect(QRect(0, 0, 15, 15)); }},
      {"a fill of all", [](Canvas& s, Canvas&) { s.FillAll(); }},
      {"a text over it", [](Canvas& s, Canvas&) { s.TextOut(5, 5, "WWW"); }},
      {"a line over it", [](Canvas& s, Canvas&) { s.Line(0, 6, 30, 6); }},
      {"another draw",
       [](Canvas& s, Canvas&) {
         Canvas other;
         other.image = Pattern(40, 30, 7);
         s.Draw(0, 0, other);
       }},
      {"a changed source", [](Canvas&, Canvas& p) { p.image.setPixel(2, 2, qRgb(9, 9, 9)); }},
      {"a source shared, then changed",
       [](Canvas&, Canvas& p) {
         const QImage kept = p.image;
         p.image.setPixel(4, 2, qRgb(9, 9, 9));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Canvas screen, piece = KeyedPiece(12, 9);
    screen.image = Pattern(40, 30, 6);
    screen.brush = qRgb(50, 60, 70);
    screen.Draw(5, 5, piece);
    c.apply(screen, piece);
    Canvas expected;
    expected.image = screen.image.copy();
    expected.Draw(5, 5, piece);
    screen.Draw(5, 5, piece);
    EXPECT_EQ(screen.image, expected.image);
    EXPECT_FALSE(screen.DrawChanges(5, 5, piece));
  }
}

TEST(RepeatedKeyedDraw, APictureDrawnOntoItselfMovesAgain) {
  Canvas self = KeyedPiece(30, 20);
  Canvas expected;
  expected.image = self.image.copy();
  expected.transparent = true;
  for (int i = 0; i < 2; ++i) {
    Canvas before;
    before.image = expected.image.copy();
    before.transparent = true;
    expected.Draw(3, 2, before);
    self.Draw(3, 2, self);
  }
  EXPECT_EQ(self.image, expected.image);
}

// The direct forms of a frame and of an unscaled copy draw what the
// toolkit's painter draws, wherever the rectangle lies.
TEST(CanvasShapes, FramesAndCopiesMatchThePainter) {
  const QRect rects[] = {{5, 4, 10, 8},   {0, 0, 40, 30}, {1, 1, 2, 2},     {3, 3, 1, 6},
                         {3, 3, 6, 1},    {-2, 5, 10, 4}, {35, 25, 10, 10}, {0, 0, 0, 0},
                         {10, 10, -3, 4}, {39, 29, 1, 1}};
  for (const QRect& r : rects) {
    SCOPED_TRACE(testing::Message()
                 << r.x() << "," << r.y() << " " << r.width() << "x" << r.height());
    Canvas framed;
    framed.image = Pattern(40, 30, 8);
    framed.pen = qRgb(200, 10, 90);
    QImage expected = framed.image.copy();
    {
      QPainter p(&expected);
      p.setPen(QPen(QColor::fromRgb(framed.pen), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    framed.FrameRect(r);
    EXPECT_EQ(framed.image, expected);

    Canvas copied, from;
    copied.image = Pattern(40, 30, 9);
    from.image = Pattern(50, 20, 10);
    const QRect source(r.topLeft() + QPoint(4, -2), r.size());
    expected = copied.image.copy();
    {
      QPainter p(&expected);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(r, from.image, source);
    }
    copied.CopyRect(r, from, source);
    EXPECT_EQ(copied.image, expected);
  }
}

// Texts drawn without background leave the pixels the painter leaves,
// whether they are drawn anew, copied from what was kept of them (onto a
// plain colour, at another place) or drawn over other pixels.
TEST(CanvasText, KeptTextsLeaveThePixelsThePainterLeaves) {
  struct Style {
    const char* name;
    int size;
    bool bold, italic, underline;
  };
  const Style styles[] = {
      {"Arial", 12, false, false, false},         {"Arial", 8, true, false, false},
      {"Arial", 30, false, true, true},           {"Courier New", 14, false, false, true},
      {"Times New Roman", 16, true, true, false}, {"Nenhuma Fonte", 11, false, false, false}};
  const char* texts[] = {"Ajuda", "Água já é pão", "jgqpy|", "W", "f"};
  const QRgb grounds[] = {kWhite, qRgb(20, 44, 60), qRgb(200, 180, 120)};
  // Inside, at the picture's edges, and partly beyond them.
  const QPoint places[] = {{7, 9}, {40, 21}, {0, 0}, {150, 52}, {-3, 50}};
  for (const Style& st : styles) {
    for (const char* text : texts) {
      for (const QRgb ground : grounds) {
        for (const QPoint at : places) {
          SCOPED_TRACE(testing::Message() << st.name << " " << st.size << " \"" << text << "\" "
                                          << HexColour(ground) << " " << at.x() << "," << at.y());
          Canvas c;
          c.image = QImage(180, 70, QImage::Format_RGB32);
          c.image.fill(ground);
          c.font = FontSpec{st.name, st.size, qRgb(240, 220, 40), st.bold, st.italic, st.underline};
          c.clearBrush = true;
          QImage expected = c.image.copy();
          // Twice: the second time over the text itself, not a plain colour.
          for (int time = 0; time < 2; ++time) {
            QPainter p(&expected);
            p.setFont(ToQFont(c.font));
            p.setPen(QColor::fromRgb(c.font.colour));
            p.drawText(at.x(), at.y() + QFontMetrics(ToQFont(c.font)).ascent(), ToQt(text));
            p.end();
            c.TextOut(at.x(), at.y(), text);
            ASSERT_EQ(c.image, expected) << "time " << time;
          }
        }
      }
    }
  }
}

// What DrawChanges says must be what Draw does, wherever the one changed
// pixel lies in a row (the rows are compared eight pixels at a time).
TEST(DrawChanges, SaysWhetherDrawingWouldChangeAPixel) {
  Canvas map;
  map.image = Pattern(60, 20, 5);
  for (const int width : {1, 7, 8, 9, 17, 24}) {
    for (int column = 0; column < width; ++column) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", column " << column);
      Canvas piece = KeyedPiece(width, 3);
      // The piece as the map already shows it, but for its key pixels.
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
          if (piece.image.pixel(x, y) != kMagenta)
            piece.image.setPixel(x, y, map.image.pixel(30 + x, 10 + y));
      EXPECT_FALSE(map.DrawChanges(30, 10, piece));
      piece.image.setPixel(column, 1, kMagenta);
      EXPECT_FALSE(map.DrawChanges(30, 10, piece));
      piece.image.setPixel(column, 1, qRgb(1, 2, 3));
      EXPECT_TRUE(map.DrawChanges(30, 10, piece));
      Canvas drawn = map;
      drawn.Draw(30, 10, piece);
      EXPECT_NE(drawn.image, map.image);
    }
  }
}

}  // namespace
}  // namespace kv
