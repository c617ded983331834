// Pictures on screens finer than one device pixel per logical pixel: sources
// with more pixels (a "@2x" copy, an SVG drawing, an icon's larger pixmap)
// are drawn from them, while the layout stays in logical pixels.
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "controls/ParamLabel.h"
#include "pictures/PictureContainer.h"

namespace {

// A white image of w x h logical pixels at the given device pixel ratio.
QImage Blank(int w, int h, double ratio) {
  QImage img(int(w * ratio), int(h * ratio), QImage::Format_RGB32);
  img.setDevicePixelRatio(ratio);
  img.fill(Qt::white);
  return img;
}

// Draws markup straight onto an image through a canvas, as a control's paint does.
DrawResult DrawOn(QImage& target, const std::string& markup, TImageList* images = nullptr) {
  QPainter painter(&target);
  TCanvas canvas(&painter);
  canvas.Font()->SetName("DejaVu Sans");
  canvas.Font()->SetSize(10);
  THTMLPictureCache cache;
  DrawResult r;
  const TRect bounds(0, 0, int(target.width() / target.devicePixelRatio()),
                     int(target.height() / target.devicePixelRatio()));
  r.result = HTMLDrawEx(&canvas, markup, bounds, images, -1, -1, -1, -1, 1, false, false, false, false, true, true,
                        true, false, false, 1.0, clBlue, clNone, clNone, clGray, r.hitAnchor, r.plain, r.focused,
                        r.extentX, r.extentY, r.anchors, r.rectIndex, r.anchorRect, r.controlRect, r.controlId,
                        r.controlValue, r.controlType, &cache, nullptr, nullptr, 0);
  return r;
}

// A white label without frame showing markup, rendered into an image of the
// given ratio: the label paints on itself (a 1x device) redirected into it.
QImage RenderLabel(const std::string& markup, double ratio, int w = 200, int h = 60) {
  TParamLabel label;
  label.Font()->SetName("DejaVu Sans");
  label.Font()->SetSize(10);
  label.SetColor(clWhite);
  label.SetHTML(markup);
  label.SetBounds(0, 0, w, h);
  QImage img = Blank(w, h, ratio);
  label.render(&img);
  return img;
}

// How the two drawing paths are driven at a ratio.
enum class Path { Canvas, Label };
QImage Draw(Path path, const std::string& markup, double ratio) {
  if (path == Path::Label) return RenderLabel(markup, ratio);
  QImage img = Blank(200, 60, ratio);
  DrawOn(img, markup);
  return img;
}
const char* Name(Path p) { return p == Path::Canvas ? "canvas on the image" : "label rendered into the image"; }

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A drawing of 16 x 12 pixels: a black bar half a pixel wide at x = 4, which
// covers one device pixel exactly at 2x and half of one at 1x.
const QByteArray kThinBar =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\">"
    "<rect x=\"4\" y=\"0\" width=\"0.5\" height=\"12\" fill=\"#000000\"/></svg>";

class HiDpi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string Url(const char* name) const { return "FILE://" + dir.filePath(name).toStdString(); }
  QTemporaryDir dir;
};

}  // namespace

// A "@2x" copy holds a checkerboard of one-pixel squares that the plain copy
// (all blue) lacks: wherever the label lands at 2x, the squares show.
TEST_F(HiDpi, AFinerCopyIsDrawnWhereverTheLabelLands) {
  QImage coarse(16, 16, QImage::Format_RGB32);
  coarse.fill(Qt::blue);
  QImage fine(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) fine.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 160, 0));
  ASSERT_TRUE(coarse.save(dir.filePath("icon.png")));
  ASSERT_TRUE(fine.save(dir.filePath("icon@2x.png")));
  const std::string markup = "<IMG src=\"" + Url("icon.png") + "\">";
  for (Path path : {Path::Canvas, Path::Label}) {
    SCOPED_TRACE(Name(path));
    const QImage at2 = Draw(path, markup, 2.0);
    const TRect box = InkBox(at2, IsNotWhite);
    ASSERT_EQ(box.Width(), 32) << "16 logical pixels";
    ASSERT_EQ(box.Height(), 32);
    EXPECT_EQ(Count(at2, Near(255, 0, 0, 0), box) + Count(at2, Near(0, 160, 0, 0), box), 32 * 32)
        << "every device pixel from the fine copy";
    EXPECT_NE(at2.pixel(box.Left, box.Top), at2.pixel(box.Left + 1, box.Top)) << "one-device-pixel squares";
    const QImage at1 = Draw(path, markup, 1.0);
    EXPECT_EQ(Count(at1, Near(0, 0, 255, 0)), 16 * 16) << "the plain copy at 1x";
  }
}

// The drawing is rendered for the device's pixels: at 2x the half-pixel bar
// fills exactly one device pixel, black between white ones; at 1x it is a
// grey pixel, and a 1x rendering scaled up would be two grey ones.
TEST_F(HiDpi, AnSvgDrawingIsRenderedAtTheDevicesResolution) {
  Write(dir.filePath("bar.svg"), kThinBar);
  const std::string markup = "<IMG src=\"" + Url("bar.svg") + "\">";
  for (Path path : {Path::Canvas, Path::Label}) {
    SCOPED_TRACE(Name(path));
    const QImage at2 = Draw(path, markup, 2.0);
    const TRect bar = InkBox(at2, IsNotWhite);
    ASSERT_FALSE(bar.IsEmpty()) << "the drawing is drawn";
    EXPECT_EQ(bar.Width(), 1) << "one device pixel wide";
    EXPECT_EQ(bar.Height(), 24) << "12 logical pixels high";
    EXPECT_LT(qGray(at2.pixel(bar.Left, bar.Top + 5)), 20) << "solid black, not blended";
    EXPECT_EQ(qGray(at2.pixel(bar.Left + 1, bar.Top + 5)), 255);
    EXPECT_EQ(qGray(at2.pixel(bar.Left - 1, bar.Top + 5)), 255);

    const QImage at1 = Draw(path, markup, 1.0);
    const TRect bar1 = InkBox(at1, IsNotWhite);
    EXPECT_EQ(bar1.Width(), 1);
    EXPECT_EQ(bar1.Height(), 12);
    const int grey = qGray(at1.pixel(bar1.Left, bar1.Top + 5));
    EXPECT_GT(grey, 80) << "half covered at 1x";
    EXPECT_LT(grey, 180);
    EXPECT_EQ(bar.Left, 2 * bar1.Left) << "the same logical place";
  }
}

TEST_F(HiDpi, AnSvgDrawingHasItsDefaultSizeAndStretchesSharply) {
  THTMLPicture p;
  p.LoadFromFile(dir.filePath("missing.svg").toStdString());
  EXPECT_TRUE(p.Empty());
  Write(dir.filePath("bar.svg"), kThinBar);
  p.LoadFromFile(dir.filePath("bar.svg").toStdString());
  ASSERT_FALSE(p.Empty());
  EXPECT_TRUE(p.IsVector());
  EXPECT_EQ(p.Width(), 16);
  EXPECT_EQ(p.Height(), 12);
  p.SetResolution(192, 192);
  EXPECT_EQ(p.Width(), 32) << "sized like any picture of 16 x 12 pixels";

  // The same bytes from a stream make the same drawing.
  THTMLPicture streamed;
  TMemoryStream s;
  s.WriteBuffer(kThinBar.constData(), kThinBar.size());
  streamed.LoadFromStream(&s);
  EXPECT_TRUE(streamed.IsVector());
  EXPECT_EQ(streamed.Width(), 16);

  // Stretched four times at 2x: the bar is 4 device pixels of solid black.
  QImage target = Blank(80, 60, 2.0);
  {
    QPainter painter(&target);
    TCanvas canvas(&painter);
    p.SetStretch(true);
    canvas.StretchDraw(TRect(0, 0, 64, 48), &p);
  }
  const TRect bar = InkBox(target, IsNotWhite);
  EXPECT_EQ(bar, TRect(32, 0, 36, 96));
  EXPECT_EQ(Count(target, IsDark, bar), 4 * 96);

  // Bytes that are no drawing, and drawings without a size or far too large.
  for (const QByteArray& bad :
       {QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\""),
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>"),
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"></svg>")}) {
    SCOPED_TRACE(bad.toStdString());
    THTMLPicture q;
    TMemoryStream b;
    b.WriteBuffer(bad.constData(), bad.size());
    EXPECT_THROW(q.LoadFromStream(&b), Exception);
    EXPECT_TRUE(q.Empty());
    EXPECT_FALSE(q.IsVector());
  }
}

// Layout is in logical pixels: the engine measures the same extent at 1x and
// at 2x for text with every kind of picture, and each lands in the same place.
TEST_F(HiDpi, LayoutIsTheSameInLogicalPixels) {
  QImage coarse(16, 16, QImage::Format_RGB32);
  coarse.fill(Qt::blue);
  ASSERT_TRUE(coarse.save(dir.filePath("icon.png")));
  ASSERT_TRUE(coarse.scaled(32, 32).save(dir.filePath("icon@2x.png")));
  Write(dir.filePath("bar.svg"), kThinBar);
  TImageList images(16, 16);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  images.Add(red);
  const std::string markup = "Files <IMG src=\"" + Url("icon.png") + "\"> and <IMG src=\"" + Url("bar.svg") +
                             "\"> in <IMG src=\"IDX:0\"> <IMG src=\"SSYS:/tmp\"> <IMG src=\"LSYS:notes.txt\"> "
                             "with words enough to wrap onto a second line";
  QImage at1 = Blank(200, 100, 1.0), at2 = Blank(200, 100, 2.0);
  const DrawResult r1 = DrawOn(at1, markup, &images), r2 = DrawOn(at2, markup, &images);
  Surface text;
  EXPECT_GE(r1.extentY, 32 + text.Canvas()->TextHeight("gh")) << "a second line under the large icon";
  EXPECT_EQ(r2.extentX, r1.extentX);
  EXPECT_EQ(r2.extentY, r1.extentY);
  const TRect blue1 = InkBox(at1, Near(0, 0, 255, 0)), blue2 = InkBox(at2, Near(0, 0, 255, 0));
  EXPECT_EQ(blue1.Width(), 16);
  EXPECT_EQ(blue2, TRect(blue1.Left * 2, blue1.Top * 2, blue1.Right * 2, blue1.Bottom * 2));
  const TRect red1 = InkBox(at1, Near(255, 0, 0, 0)), red2 = InkBox(at2, Near(255, 0, 0, 0));
  EXPECT_EQ(red1.Width(), 16) << "the image list's picture";
  EXPECT_EQ(red2, TRect(red1.Left * 2, red1.Top * 2, red1.Right * 2, red1.Bottom * 2));
}

// A shell icon is painted from the icon's pixmap for the device's pixels
// (here the folder icon's 32-pixel one), also where the painter's device is
// a widget rendered into a finer image.
TEST_F(HiDpi, ShellIconsUseTheirPixmapForTheDevicesPixels) {
  const QIcon folder = QFileIconProvider().icon(QFileInfo("/tmp"));
  QImage expected = Blank(16, 16, 2.0), upscaled = Blank(16, 16, 2.0);
  {
    QPainter p(&expected);
    p.drawPixmap(QRect(0, 0, 16, 16), folder.pixmap(QSize(16, 16), 2.0));
    QPainter q(&upscaled);
    q.drawPixmap(QRect(0, 0, 16, 16), folder.pixmap(QSize(16, 16), 1.0));
  }
  ASSERT_NE(expected, upscaled) << "the icon has a finer pixmap to pick";
  const TRect inIcon = InkBox(expected, IsNotWhite);
  ASSERT_FALSE(inIcon.IsEmpty());
  for (Path path : {Path::Canvas, Path::Label}) {
    SCOPED_TRACE(Name(path));
    const QImage at2 = Draw(path, "<IMG src=\"SSYS:/tmp\">", 2.0);
    const TRect drawn = InkBox(at2, IsNotWhite);
    ASSERT_EQ(drawn.Width(), inIcon.Width());
    ASSERT_EQ(drawn.Height(), inIcon.Height());
    const QRect icon(drawn.Left - inIcon.Left, drawn.Top - inIcon.Top, 32, 32);
    EXPECT_EQ(at2.copy(icon).convertToFormat(QImage::Format_RGB32),
              expected.copy(0, 0, 32, 32).convertToFormat(QImage::Format_RGB32));
  }
}
