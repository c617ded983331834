/*
 * Tests the platform layer that controls draw through: DrawTextEx flags and text metrics, brushes
 * and colour mapping, MulDiv and rectangle helpers, canvas primitives, focus frames, frame
 * controls, styled parts, bitmaps, image lists, string lists and streams. Each drawing test paints
 * onto a Surface and checks its pixels with InkBox, Count and predicates such as IsDark and
 * IsNotWhite. The results are compared either with a reference drawing or with an exact pixel
 * rule. The styled-part test changes the application palette and restores it at the end.
 */
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

using namespace paramcontrols;

// ------------------------------------------------------------ text output

TEST(TextOutput, CalcRectMeasuresTheShownText) {
  Surface s;
  TCanvas* c = s.Canvas();
  // A copy taken before measuring proves at the end that DT_CALCRECT left the image untouched.
  const QImage before = s.Image().copy();
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"a&&b", "a&b"}, {"&Open", "Open"}, {"Save &As", "Save As"}, {"plain", "plain"}, {"", ""}};
  for (const Case& k : cases) {
    // The rectangle starts empty at (10,20). Measuring moves Right to 10 plus the shown width,
    // keeps Left, and returns the line height.
    TRect r(10, 20, 10, 20);
    const int h = DrawTextEx(c, k.text, r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.Left, 10) << k.text;
    EXPECT_EQ(r.Right, 10 + c->TextWidth(k.shown)) << k.text;
    EXPECT_EQ(h, c->TextHeight("gh"));
  }
  // DT_NOPREFIX measures the text as it stands.
  TRect r(0, 0, 0, 0);
  // With DT_NOPREFIX both ampersands count toward the width.
  DrawTextEx(c, "a&&b", r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r.Right, c->TextWidth("a&&b"));
  EXPECT_EQ(s.Image(), before) << "DT_CALCRECT must not draw";
}

TEST(TextOutput, PrefixUnderlinesTheNextCharacterAndHidesTheAmpersand) {
  Surface plain, prefixed, doubled;
  const int h = plain.Canvas()->TextHeight("x");
  TRect r(0, 0, 100, h);
  DrawTextEx(plain.Canvas(), "x", r, DT_SINGLELINE);
  DrawTextEx(prefixed.Canvas(), "&x", r, DT_SINGLELINE);
  DrawTextEx(doubled.Canvas(), "&&", r, DT_SINGLELINE);
  // "&x" draws the x at the same place, plus an underline below it.
  const TRect xBox = InkBox(plain.Image(), IsDark);
  const TRect pBox = InkBox(prefixed.Image(), IsDark);
  EXPECT_LE(pBox.Left, xBox.Left);
  EXPECT_GE(pBox.Right, xBox.Right - 1);
  EXPECT_GT(pBox.Bottom, xBox.Bottom) << "underline below the glyph";
  // Above the glyph's bottom the ink is the same as plain "x", so the ampersand itself draws
  // nothing. The extra ink is only the underline.
  EXPECT_EQ(Count(prefixed.Image(), IsDark, TRect(0, 0, 100, xBox.Bottom)),
            Count(plain.Image(), IsDark, TRect(0, 0, 100, xBox.Bottom)));
  // "&&" shows one ampersand: as wide as a single "&".
  EXPECT_LE(InkBox(doubled.Image(), IsDark).Right, plain.Canvas()->TextWidth("&") + 1);
}

TEST(TextOutput, BottomAlignedSingleLine) {
  Surface s;
  TCanvas* c = s.Canvas();
  const int h = c->TextHeight("X");
  TRect r(5, 10, 200, 80);
  DrawTextEx(c, "Xg", r, DT_SINGLELINE | DT_BOTTOM);
  const TRect ink = InkBox(s.Image(), IsDark);
  // Ink must lie within one text height of the bottom edge at 80. The descender check shows the
  // line really sits at the bottom.
  EXPECT_GE(ink.Top, 80 - h);
  EXPECT_LE(ink.Bottom, 80);
  EXPECT_GT(ink.Bottom, 80 - h / 3) << "descender reaches near the bottom";
  EXPECT_GE(ink.Left, 5);
}

TEST(TextOutput, EndEllipsisShortensWithinTheRectangle) {
  Surface clipped, ellipsis;
  const char* text = "abcdefghijklmnopqrstuvwxyz";
  const int full = clipped.Canvas()->TextWidth(text);
  // The rectangle is half the text's width, so both drawings must shorten or cut the text.
  TRect r(0, 0, full / 2, 30);
  DrawTextEx(clipped.Canvas(), text, r, DT_SINGLELINE | DT_BOTTOM);
  DrawTextEx(ellipsis.Canvas(), text, r, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS);
  EXPECT_LE(InkBox(ellipsis.Image(), IsNotWhite).Right, r.Right);
  EXPECT_LE(InkBox(clipped.Image(), IsNotWhite).Right, r.Right);
  // The start is the same, the end differs (dots instead of cut letters).
  const int w = clipped.Canvas()->TextWidth("abc");
  // The first three letters are the same pixels in both drawings, while the last 12 pixels differ
  // where the dots replace the cut letters.
  EXPECT_EQ(clipped.Image().copy(0, 0, w, 30), ellipsis.Image().copy(0, 0, w, 30));
  EXPECT_NE(clipped.Image().copy(r.Right - 12, 0, 12, 30), ellipsis.Image().copy(r.Right - 12, 0, 12, 30));
}

TEST(TextOutput, ClipsToTheRectangleUnlessNoClip) {
  Surface s;
  TCanvas* c = s.Canvas();
  TRect r(20, 20, 60, 30);  // narrower and lower than the text
  // The rectangle is only 10 pixels high and 40 wide, so the ink must stay inside it.
  DrawTextEx(c, "Clipped text that is long", r, DT_SINGLELINE | DT_BOTTOM);
  const TRect ink = InkBox(s.Image(), IsNotWhite);
  EXPECT_GE(ink.Left, 20);
  EXPECT_GE(ink.Top, 20);
  EXPECT_LE(ink.Right, 60);
  EXPECT_LE(ink.Bottom, 30);
  s.Reset();
  TRect r2(20, 20, 60, 30);
  // DT_NOCLIP lets the text run past the right edge at 60.
  DrawTextEx(c, "Not clipped text that is long", r2, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(InkBox(s.Image(), IsNotWhite).Right, 60);
}

TEST(TextOutput, ExtentAndTextMetricsFollowTheFont) {
  Surface s;
  TCanvas* c = s.Canvas();
  TSize small;
  ASSERT_TRUE(GetTextExtentPoint32(c, "Hello", small));
  c->Font()->SetSize(20);
  TSize big;
  GetTextExtentPoint32(c, "Hello", big);
  // Doubling the point size must give more than 1.5 times both the width and the height.
  EXPECT_GT(big.cx, small.cx * 3 / 2);
  EXPECT_GT(big.cy, small.cy * 3 / 2);
  c->Font()->SetSize(10);
  c->Font()->SetStyle(fsBold);
  EXPECT_GT(c->TextWidth("Hello"), small.cx);
  // Clearing the bold style must bring back the original width, so the metrics follow the current
  // font.
  c->Font()->SetStyle({});
  EXPECT_EQ(c->TextWidth("Hello"), small.cx) << "metrics come back with the font";
}

// ------------------------------------------------------- brush and colours

TEST(Brush, NoneClearsAndAColourMakesSolid) {
  TBrush b;
  EXPECT_EQ(b.Style(), bsSolid);
  // Setting clNone switches the brush to bsClear, and any real colour switches it back to bsSolid.
  b.SetColor(clNone);
  EXPECT_EQ(b.Style(), bsClear);
  b.SetColor(clRed);
  EXPECT_EQ(b.Style(), bsSolid);
  EXPECT_EQ(b.Color(), clRed);
}

TEST(Brush, TextBackgroundFollowsTheBrushStyle) {
  Surface s;
  TCanvas* c = s.Canvas();
  const int h = c->TextHeight("m");
  c->Brush()->SetColor(clYellow);
  TRect r(0, 0, 100, h);
  DrawTextEx(c, "mm", r, DT_SINGLELINE);
  // A solid brush fills the text cell behind "mm" and nothing to its right. With a clear brush no
  // yellow appears at all.
  EXPECT_GT(Count(s.Image(), Near(255, 255, 0, 0), TRect(0, 0, 100, h)), 10);
  EXPECT_EQ(Count(s.Image(), Near(255, 255, 0, 0), TRect(c->TextWidth("mm") + 1, 0, 100, h)), 0)
      << "only the text cell is painted";
  s.Reset();
  c->Brush()->SetColor(clNone);
  TRect r2(0, 0, 100, h);
  DrawTextEx(c, "mm", r2, DT_SINGLELINE);
  EXPECT_EQ(Count(s.Image(), Near(255, 255, 0, 0)), 0);
}

TEST(Colours, RgbPassesAndSystemColoursComeFromThePalette) {
  // clRed maps to 0x0000FF, which keeps red in the low byte, as RGB(1,2,3) shows below. A plain
  // RGB value passes unchanged.
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  const QPalette pal = QApplication::palette();
  // System colours are read from the active palette: Highlight, Base, Button and ToolTipBase.
  EXPECT_EQ(ColorToRGB(clHighlight), FromQColor(pal.color(QPalette::Active, QPalette::Highlight)));
  EXPECT_EQ(ColorToRGB(clWindow), FromQColor(pal.color(QPalette::Active, QPalette::Base)));
  EXPECT_EQ(ColorToRGB(clBtnFace), FromQColor(pal.color(QPalette::Active, QPalette::Button)));
  EXPECT_EQ(ColorToRGB(clInfoBk), FromQColor(pal.color(QPalette::Active, QPalette::ToolTipBase)));
  const QColor q = ToQColor(RGB(1, 2, 3));
  EXPECT_EQ(q.red(), 1);
  EXPECT_EQ(q.green(), 2);
  EXPECT_EQ(q.blue(), 3);
  // clNone becomes fully transparent.
  EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

TEST(Geometry, MulDivRoundsHalfAwayFromZero) {
  struct {
    int a, b, c, want;
  } cases[] = {{16, 120, 96, 20}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 1, 2, 4}, {1, 1, 3, 0}, {2, 1, 3, 1}, {1, 1, 0, -1}};
  for (const auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
  TRect r(1, 2, 3, 4);
  OffsetRect(r, 10, 20);
  EXPECT_EQ(r, TRect(11, 22, 13, 24));
  // Grows each side by the amounts given: (11,22,13,24) becomes (10,20,14,26).
  InflateRect(r, 1, 2);
  EXPECT_EQ(r, TRect(10, 20, 14, 26));
  EXPECT_EQ(r.Width(), 4);
  EXPECT_EQ(r.Height(), 6);
}

// ------------------------------------------------------------ canvas

TEST(Canvas, PixelsPerInchOfTheDevice) {
  Surface s96(50, 50, 96), s120(50, 50, 120);
  // LOGPIXELSX and LOGPIXELSY report the Surface's resolution. Font sizes are in points, so text
  // is taller at 120.
  EXPECT_EQ(GetDeviceCaps(s96.Canvas(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(s120.Canvas(), LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(s120.Canvas(), LOGPIXELSY), 120);
  // Point sizes scale with the resolution.
  EXPECT_GT(s120.Canvas()->TextHeight("gh"), s96.Canvas()->TextHeight("gh"));
}

TEST(Canvas, RectangleExcludesRightAndBottomEdges) {
  Surface s(40, 40);
  TCanvas* c = s.Canvas();
  c->Brush()->SetColor(clRed);
  c->Pen()->SetColor(clBlue);
  c->Rectangle(10, 10, 20, 15);
  // Rectangle(10,10,20,15) inks up to pixel (19,14): the right and bottom edges are excluded. The
  // pen draws the outline and the brush the inside.
  EXPECT_EQ(InkBox(s.Image(), IsNotWhite), TRect(10, 10, 20, 15));
  EXPECT_EQ(c->Pixels(10, 10), clBlue);
  EXPECT_EQ(c->Pixels(19, 14), clBlue);
  EXPECT_EQ(c->Pixels(12, 12), clRed);
  c->Brush()->SetColor(clNone);
  c->Rectangle(25, 25, 30, 30);
  EXPECT_EQ(c->Pixels(27, 27), clWhite) << "clear brush leaves the inside";
  // Reading outside the 40 x 40 image gives clNone.
  EXPECT_EQ(c->Pixels(40, 40), clNone);
}

TEST(Canvas, LineToLeavesTheEndPointAndFocusRectInverts) {
  Surface s(40, 40);
  TCanvas* c = s.Canvas();
  c->Pen()->SetColor(clBlack);
  c->MoveTo(2, 5);
  c->LineTo(10, 5);
  EXPECT_EQ(c->Pixels(2, 5), clBlack);
  EXPECT_EQ(c->Pixels(9, 5), clBlack);
  // LineTo does not draw its end point: x 9 is black and x 10 stays white.
  EXPECT_EQ(c->Pixels(10, 5), clWhite);
  const QImage before = s.Image().copy();
  c->DrawFocusRect(TRect(5, 10, 30, 30));
  const QImage framed = s.Image().copy();
  EXPECT_EQ(InkBox(framed, IsDark, TRect(0, 8, 40, 40)), TRect(5, 10, 30, 30));
  EXPECT_GT(Count(framed, IsDark, TRect(5, 10, 30, 11)), 8);
  // The 25 pixels of the top edge are between 9 and 17 dark, which a dotted line gives and a solid
  // one would not.
  EXPECT_LT(Count(framed, IsDark, TRect(5, 10, 30, 11)), 18) << "dotted, not solid";
  c->DrawFocusRect(TRect(5, 10, 30, 30));
  EXPECT_EQ(s.Image(), before) << "a second focus frame erases the first";
}

// The focus frame inverts exactly the frame's pixels at an even distance from
// its top left corner, on a plain, a shifted and a scaled painter (where each
// dot covers the device pixels of its logical pixel), and a second frame
// erases the first.
TEST(Canvas, FocusRectDotsEveryOtherFramePixel) {
  // Each case is a logical frame, a painter shift in device pixels, and a scale.
  struct Case { TRect rect; QPoint shift; int scale; };
  const Case cases[] = {
      {TRect(3, 2, 33, 17), {0, 0}, 1},  {TRect(4, 5, 11, 13), {0, 0}, 1}, {TRect(4, 5, 12, 14), {3, 1}, 1},
      {TRect(2, 2, 3, 3), {0, 0}, 1},    {TRect(2, 2, 3, 11), {0, 0}, 1},  {TRect(2, 2, 11, 3), {5, 0}, 1},
      {TRect(1, 1, 3, 3), {0, 0}, 1},    {TRect(5, 6, 9, 11), {0, 0}, 2},  {TRect(4, 5, 11, 13), {2, 3}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rect.Left << "," << k.rect.Top << " " << k.rect.Width() << "x"
                                    << k.rect.Height() << " shift " << k.shift.x() << " scale " << k.scale);
    QImage image(40 * k.scale + 10, 20 * k.scale + 10, QImage::Format_RGB32);
    // A non-grey fill makes each inverted pixel a clearly different colour.
    image.fill(QColor(0x20, 0x40, 0x80));
    const QImage before = image.copy();
    {
      QPainter painter(&image);
      painter.translate(k.shift);
      painter.scale(k.scale, k.scale);
      TCanvas canvas(&painter);
      canvas.DrawFocusRect(k.rect);
    }
    const TRect& r = k.rect;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Maps the device pixel back to a logical one. inShift excludes pixels left of or above
        // the shift, where integer division rounds toward zero and would misreport them as logical
        // 0.
        const int lx = (x - k.shift.x()) / k.scale, ly = (y - k.shift.y()) / k.scale;
        const bool inShift = x >= k.shift.x() && y >= k.shift.y();
        const bool onFrame = inShift && lx >= r.Left && lx < r.Right && ly >= r.Top && ly < r.Bottom &&
                             (lx == r.Left || lx == r.Right - 1 || ly == r.Top || ly == r.Bottom - 1);
        // Dots fall where the distance from the top-left corner is even: for a frame at (3,2),
        // pixels (3,2) and (4,3) are dots and (4,2) is not.
        const bool dot = onFrame && (lx - r.Left + ly - r.Top) % 2 == 0;
        // Inversion flips the RGB bits and leaves alpha alone.
        const QRgb want = dot ? (before.pixel(x, y) ^ 0x00FFFFFFu) : before.pixel(x, y);
        ASSERT_EQ(image.pixel(x, y), want) << "at device pixel " << x << "," << y;
      }
    {
      QPainter painter(&image);
      painter.translate(k.shift);
      painter.scale(k.scale, k.scale);
      TCanvas canvas(&painter);
      canvas.DrawFocusRect(k.rect);
    }
    EXPECT_EQ(image, before) << "a second focus frame erases the first";
  }

  // On a widget that sits inside its window, as a control paints it.
  class Framed : public QWidget {
   public:
    using QWidget::QWidget;
    // The widget sits at (7,5) inside its window, so the frame must be placed relative to the
    // widget, not the window.
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), QColor(0x20, 0x40, 0x80));
      TCanvas canvas(&painter);
      canvas.DrawFocusRect(TRect(2, 3, 21, 14));
    }
  };
  QWidget window;
  window.resize(60, 40);
  Framed framed(&window);
  framed.setGeometry(7, 5, 30, 20);
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(7, 5, 30, 20);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const bool onFrame = x >= 2 && x < 21 && y >= 3 && y < 14 && (x == 2 || x == 20 || y == 3 || y == 13);
      const bool dot = onFrame && (x - 2 + y - 3) % 2 == 0;
      // 0xFFDFBF7F is the inverse of the 0x204080 background. The frame spans x 2 to 20 and y 3 to
      // 13, since Right and Bottom are excluded.
      ASSERT_EQ(shot.pixel(x, y), dot ? 0xFFDFBF7Fu : 0xFF204080u) << "at " << x << "," << y << " of the widget";
    }
}

TEST(Canvas, FrameControlsAreDrawnWithTheStyle) {
  Surface s(120, 30);
  TCanvas* c = s.Canvas();
  EXPECT_TRUE(DrawFrameControl(c, TRect(2, 2, 15, 15), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT));
  EXPECT_TRUE(DrawFrameControl(c, TRect(20, 2, 33, 15), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT));
  EXPECT_TRUE(DrawFrameControl(c, TRect(40, 2, 52, 14), DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
  EXPECT_TRUE(DrawFrameControl(c, TRect(60, 2, 100, 26), DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_TRUE(DrawFrameControl(c, TRect(102, 2, 118, 20), DFC_SCROLL, DFCS_SCROLLCOMBOBOX));
  // An unknown control type draws nothing and returns false.
  EXPECT_FALSE(DrawFrameControl(c, TRect(0, 0, 5, 5), 99, 0));
  const QImage& img = s.Image();
  // Checked and unchecked boxes differ; every control left marks in its box.
  EXPECT_NE(img.copy(2, 2, 13, 13), img.copy(20, 2, 13, 13));
  for (TRect r : {TRect(2, 2, 15, 15), TRect(40, 2, 52, 14), TRect(60, 2, 100, 26), TRect(102, 2, 118, 20)})
    EXPECT_GT(Count(img, IsNotWhite, r), 10);
}

// Styled parts are drawn once and copied afterwards: every copy must look as
// the style draws the part there and then, on whole and on scaled device
// pixels, and follow a change of the application's palette.
TEST(Canvas, StyledPartsLookAsTheStyleDrawsThem) {
  QStyle* style = QApplication::style();
  // Draws the part straight with QStyle as the reference image. check 1 maps to On, 2 to NoChange
  // and anything else to Off, and pressed maps to Sunken.
  auto direct = [&](QImage& image, const QTransform& m, const QRect& r, TStyledPart part, const TStyledState& st) {
    QPainter p(&image);
    p.setTransform(m);
    QStyleOptionButton opt;
    opt.rect = r;
    opt.palette = QApplication::palette();
    opt.state = (st.enabled ? QStyle::State_Enabled : QStyle::State_None) |
                (st.check == 1 ? QStyle::State_On : st.check == 2 ? QStyle::State_NoChange : QStyle::State_Off) |
                (st.pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (part == TStyledPart::CheckBox) style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p);
    else if (part == TStyledPart::RadioButton) style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, &p);
    else style->drawControl(QStyle::CE_PushButtonBevel, &opt, &p);
  };
  // Allows up to 2 levels of difference per channel for antialiasing.
  auto near = [](const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 || std::abs(qBlue(p) - qBlue(q)) > 2)
          return false;
      }
    return true;
  };
  struct Case { TStyledPart part; TStyledState state; QTransform m; };
  const TStyledState off, on{true, false, false, 1}, mixed{true, false, false, 2}, greyed{false, false, false, 1},
      down{true, false, true, 0};
  // half shifts by half a device pixel to test placement that does not land on whole pixels.
  const QTransform plain, shifted = QTransform::fromTranslate(3, 2), twice = QTransform::fromScale(2, 2),
                          half = QTransform::fromTranslate(0.5, 0);
  const Case cases[] = {
      {TStyledPart::CheckBox, off, plain},       {TStyledPart::CheckBox, on, shifted},
      {TStyledPart::CheckBox, mixed, plain},     {TStyledPart::CheckBox, greyed, twice},
      {TStyledPart::RadioButton, on, twice},     {TStyledPart::PushButton, down, plain},
      {TStyledPart::CheckBox, on, half},
  };
  const QPalette saved = QApplication::palette();
  for (int round = 0; round < 2; ++round) {
    // Changes the palette, so copies made in the first round no longer match and must not be
    // reused.
    if (round == 1) {  // a dark palette: the copies made under the light one no longer fit
      QPalette dark = saved;
      dark.setColor(QPalette::Base, QColor(30, 30, 30));
      dark.setColor(QPalette::Button, QColor(50, 50, 50));
      dark.setColor(QPalette::Window, QColor(40, 40, 40));
      dark.setColor(QPalette::Text, Qt::white);
      QApplication::setPalette(dark);
    }
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "part " << int(k.part) << " check " << k.state.check << " enabled "
                                      << k.state.enabled << " scale " << k.m.m11() << " dx " << k.m.dx()
                                      << " round " << round);
      // The indicators get a 13 x 13 box and the push button 40 x 20. The TRect adds 1 because
      // QRect's right() and bottom() are inclusive.
      const QRect r(4, 3, k.part == TStyledPart::PushButton ? 40 : 13, k.part == TStyledPart::PushButton ? 20 : 13);
      QImage want(120, 60, QImage::Format_RGB32), got;
      want.fill(Qt::white);
      got = want.copy();
      direct(want, k.m, r, k.part, k.state);
      // Draws the same part twice into fresh copies of the blank image; both results must match
      // the reference.
      for (int twiceDrawn = 0; twiceDrawn < 2; ++twiceDrawn) {  // the second draw is a copy
        QImage image = got.copy();
        {
          QPainter p(&image);
          p.setTransform(k.m);
          TCanvas canvas(&p);
          DrawStyledPart(canvas.Handle(), style, TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), k.part,
                         k.state);
        }
        EXPECT_TRUE(near(image, want)) << (twiceDrawn ? "copied" : "first drawn");
      }
    }
  }
  // Restores the palette so later tests see the original colours.
  QApplication::setPalette(saved);
}

TEST(Bitmap, SavesAndLoadsPng) {
  Surface s(30, 20);
  s.Canvas()->Brush()->SetColor(clGreen);
  s.Canvas()->FillRect(TRect(0, 0, 10, 10));
  const std::string file = testing::TempDir() + "bitmap.png";
  s.bitmap.SaveToFile(file);
  TBitmap loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Width(), 30);
  EXPECT_EQ(loaded.Canvas()->Pixels(5, 5), clGreen);
  // Loading a missing file throws EFOpenError.
  EXPECT_THROW(loaded.LoadFromFile(file + ".missing"), EFOpenError);
}

TEST(ImageList, DrawsByIndexAndIgnoresBadIndexes) {
  TImageList list(8, 8);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  // Add returns the new image's index. Index 1 does not exist, so drawing it leaves only the 8 x 8
  // square at (4,4).
  EXPECT_EQ(list.Add(red), 0);
  Surface s(30, 30);
  list.Draw(s.Canvas(), 4, 4, 0);
  list.Draw(s.Canvas(), 20, 20, 1);  // out of range: nothing
  EXPECT_EQ(InkBox(s.Image(), IsNotWhite), TRect(4, 4, 12, 12));
  TBitmap bmp;
  EXPECT_TRUE(list.GetBitmap(0, &bmp));
  EXPECT_EQ(bmp.Width(), 8);
  // GetBitmap reports false for an index that is out of range.
  EXPECT_FALSE(list.GetBitmap(3, &bmp));
}

// ------------------------------------------------------------ string list

TEST(StringList, SortedKeepsCaseInsensitiveOrderAndIgnoresDuplicates) {
  TStringList l;
  l.SetSorted(true);
  // "apple" and "BANANA" duplicate earlier texts when case is ignored, so they are dropped and the
  // first spelling stays. Six adds give four items.
  for (const char* s : {"pear", "Apple", "banana", "apple", "BANANA", "cherry"}) l.Add(s);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[0], "Apple");
  EXPECT_EQ(l[1], "banana");
  EXPECT_EQ(l[2], "cherry");
  EXPECT_EQ(l[3], "pear");
  EXPECT_EQ(l.IndexOf("CHERRY"), 2);
  EXPECT_EQ(l.IndexOf("kiwi"), -1);
  // Inserting at a chosen index into a sorted list throws.
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
}

// A sorted list takes a new text at an index: the item moves, object and all,
// to where the text sorts, and the setter says where that is.
TEST(StringList, SortedListTakesANewTextAndMovesTheItem) {
  TStringList l;
  l.SetSorted(true);
  for (const char* s : {"apple", "mango", "peach"}) l.Add(s);
  int object = 0;
  l.SetObjects(0, &object);
  int changes = 0;
  l.OnChange = [&](TObject*) { ++changes; };
  struct Step {
    int from;
    const char* text;
    int to;
  } steps[] = {{0, "zebra", 2}, {2, "Apple", 0}, {0, "MANGO", 1}, {1, "mango2", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(l.SetStrings(s.from, s.text), s.to);
    EXPECT_EQ(l[s.to], s.text);
    EXPECT_EQ(l.Objects(s.to), &object);
    for (int i = 1; i < l.Count(); ++i) EXPECT_LE(CompareText(l[i - 1], l[i]), 0);
  }
  EXPECT_EQ(l.Count(), 3) << "a text equal to another one's is kept";
  // Each of the four SetStrings calls fires one change.
  EXPECT_EQ(changes, 4);
}

TEST(StringList, TextJoinsAndSplitsLines) {
  TStringList l;
  // Lines may end in LF or CRLF. Text joins with CRLF after every line, including the last.
  l.SetText("one\r\ntwo\nthree\r\n");
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l[2], "three");
  EXPECT_EQ(l.Text(), "one\r\ntwo\r\nthree\r\n");
  l.SetText("");
  EXPECT_EQ(l.Count(), 0);
  // A lone line break is one empty line, not zero.
  l.SetText("\r\n");
  EXPECT_EQ(l.Count(), 1) << "one empty line";
}

TEST(StringList, IndexErrorsAndChangeNotification) {
  TStringList l;
  int changes = 0;
  l.OnChange = [&](TObject*) { ++changes; };
  l.Add("a");
  EXPECT_EQ(changes, 1);
  // Between BeginUpdate and EndUpdate changes are held back, and EndUpdate sends a single
  // notification.
  l.BeginUpdate();
  l.Add("b");
  l.Add("c");
  l.Delete(0);
  EXPECT_EQ(changes, 1);
  l.EndUpdate();
  EXPECT_EQ(changes, 2) << "one notification for the whole update";
  // After deleting "a" only "b" and "c" remain, so index 2 is out of range. The message carries
  // the bad index.
  EXPECT_THROW(l.Strings(2), EStringListError);
  EXPECT_THROW(l.Delete(-1), EStringListError);
  try {
    l.Strings(7);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (7)");
  }
}

TEST(Streams, MemoryAndFileStreams) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  EXPECT_EQ(m.Size(), 6);
  m.SetPosition(2);
  char buf[4] = {};
  // Read returns what is left: from position 2 of 6, a request for 10 bytes gives 4.
  EXPECT_EQ(m.Read(buf, 10), 4);
  EXPECT_EQ(std::string(buf, 4), "cdef");
  // At the end ReadBuffer cannot get its full count and throws, unlike Read.
  EXPECT_THROW(m.ReadBuffer(buf, 1), EStreamError);
  const std::string file = testing::TempDir() + "stream.bin";
  m.SaveToFile(file);
  TMemoryStream back;
  back.LoadFromFile(file);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.Memory()), 6), "abcdef");
  // Opening a missing file for reading throws EFOpenError from the constructor.
  EXPECT_THROW(TFileStream(file + ".missing", fmOpenRead), EFOpenError);
}
