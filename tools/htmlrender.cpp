// Renders a markup into a PNG and prints what the engine reports about it.
//
//   htmlrender [options] [MARKUP]       markup from the argument, --file or standard input
//     --file F       read the markup from F
//     --out F        PNG to write (default render.png)
//     --width W      width of the layout rectangle (default 400)
//     --height H     height (default: the measured height)
//     --font NAME    base font (default DejaVu Sans)   --size PT  (default 10)
//     --dpi N        pixels per inch of the image (default 96)
//     --nowrap       no word wrap          --focus N / --hover N   focused / hovered anchor
//     --hit X,Y      hit-test the point and print the result
//     --classic      draw widgets without the visual-style library
//     --images F     an image list of 16 x 16 icons cut from the picture file F
//     --rtl          every paragraph right to left (as in a right-to-left window)
//     --qt           QTextDocument's rendering of the same markup below the engine's, for comparison

#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

int Usage() {
  std::fprintf(stderr,
               "usage: htmlrender [--file F] [--out F] [--width W] [--height H] [--font NAME] [--size PT]\n"
               "                  [--dpi N] [--nowrap] [--focus N] [--hover N] [--hit X,Y] [--rtl] [--qt]\n"
               "                  [MARKUP]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string markup, file, out = "render.png", fontName = "DejaVu Sans";
  int width = 400, height = -1, size = 10, dpi = 96, focus = -1, hover = -1, hitX = -1, hitY = -1;
  bool wrap = true, haveMarkup = false, hit = false, classic = false, rtl = false, qt = false;
  std::string imagesFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value for " + a);
      return argv[++i];
    };
    try {
      if (a == "--file") file = next();
      else if (a == "--out") out = next();
      else if (a == "--width") width = std::stoi(next());
      else if (a == "--height") height = std::stoi(next());
      else if (a == "--font") fontName = next();
      else if (a == "--size") size = std::stoi(next());
      else if (a == "--dpi") dpi = std::stoi(next());
      else if (a == "--nowrap") wrap = false;
      else if (a == "--classic") classic = true;
      else if (a == "--rtl") rtl = true;
      else if (a == "--qt") qt = true;
      else if (a == "--images") imagesFile = next();
      else if (a == "--focus") focus = std::stoi(next());
      else if (a == "--hover") hover = std::stoi(next());
      else if (a == "--hit") {
        const std::string v = next();
        if (std::sscanf(v.c_str(), "%d,%d", &hitX, &hitY) != 2) return Usage();
        hit = true;
      } else if (a == "--help" || a == "-h") return Usage();
      else if (!a.empty() && a[0] == '-' && a != "-") return Usage();
      else {
        markup = a;
        haveMarkup = true;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "htmlrender: %s\n", e.what());
      return Usage();
    }
  }
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "htmlrender: cannot read %s\n", file.c_str());
      return 1;
    }
    markup.assign(std::istreambuf_iterator<char>(in), {});
  } else if (!haveMarkup) {
    markup.assign(std::istreambuf_iterator<char>(std::cin), {});
  }

  if (classic) {
    ParXPVSFinalize();
    SetLibraryMapping("UXTHEME.DLL", "/nonexistent/theme-library.so");
    ParXPVSInitialize();
  }
  TImageList images(16, 16);
  if (!imagesFile.empty()) {
    QImage strip(QString::fromStdString(imagesFile));
    for (int x = 0; x + 16 <= strip.width(); x += 16) images.Add(strip.copy(x, 0, 16, 16));
  }
  THTMLPictureCache cache;
  TBitmap bitmap;
  TCanvas* canvas = nullptr;
  auto prepare = [&](int h) {
    bitmap.SetSize(width, h);
    bitmap.SetPixelsPerInch(dpi);
    canvas = bitmap.Canvas();
    canvas->Font()->SetName(fontName);
    canvas->Font()->SetSize(size);
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetColor(clWhite);
  };
  prepare(height > 0 ? height : 1);

  THTMLDrawArgs args;
  args.Images = &images;
  args.FocusIndex = focus;
  args.HoverIndex = hover;
  args.HoverTracking = hover >= 0;
  args.WordWrap = wrap;
  args.RightToLeft = rtl;
  args.HoverFontColor = clRed;
  args.PictureCache = &cache;
  if (height <= 0) {
    prepare(THTMLLayout(canvas, markup, TRect(0, 0, width, 1 << 20), args).Measure(TPoint(0, 0)).ExtentY + 2);
  }
  canvas->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  const THTMLLayout layout(canvas, markup, TRect(0, 0, bitmap.Width(), bitmap.Height()), args);
  const THTMLLayoutResult drawn = layout.Draw(TPoint(hitX, hitY));
  std::printf("ExtentX: %d\nExtentY: %d\nAnchorCount: %d\nPlainText: %s\n", drawn.ExtentX, drawn.ExtentY,
              drawn.AnchorCount, Escape(drawn.PlainText).c_str());
  if (!drawn.FocusedAnchor.empty()) std::printf("FocusedAnchor: %s\n", drawn.FocusedAnchor.c_str());
  if (hit) {
    const THTMLLayoutResult h = layout.HitTest(TPoint(hitX, hitY));
    const TRect& a = h.RectAnchorIndex >= 0 ? h.AnchorRect : drawn.AnchorRect;
    std::printf("Hit: %s\nHitAnchor: %s\nAnchorRect: %d,%d,%d,%d\n", h.Hit ? "true" : "false",
                h.HitAnchor.value_or("").c_str(), a.Left, a.Top, a.Right, a.Bottom);
    if (!h.ControlType.empty())
      std::printf("Control: %s %s %s (%d,%d,%d,%d)\n", h.ControlType.c_str(), h.ControlID.c_str(),
                  h.ControlValue.c_str(), h.ControlRect.Left, h.ControlRect.Top, h.ControlRect.Right,
                  h.ControlRect.Bottom);
  }
  if (qt) {
    // QTextDocument below, after a grey rule, laid out in the same width.
    QTextDocument doc;
    QFont font(QString::fromStdString(fontName));
    font.setPixelSize(std::max(1, size * dpi / 72));
    doc.setDefaultFont(font);
    doc.setDocumentMargin(1);
    if (rtl) {
      QTextOption option = doc.defaultTextOption();
      option.setTextDirection(Qt::RightToLeft);
      doc.setDefaultTextOption(option);
    }
    doc.setHtml(QString::fromStdString(markup));
    doc.setTextWidth(width);
    const QImage engine = bitmap.Image();
    QImage both(engine.width(), engine.height() + 1 + static_cast<int>(std::ceil(doc.size().height())),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, engine);
    p.setPen(Qt::gray);
    p.drawLine(0, engine.height(), engine.width(), engine.height());
    p.translate(0, engine.height() + 1);
    doc.drawContents(&p);
    p.end();
    bitmap.SetImage(both);
  }
  try {
    bitmap.SaveToFile(out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "htmlrender: %s\n", e.Message().c_str());
    return 1;
  }
  std::printf("Image: %s (%dx%d)\n", out.c_str(), bitmap.Width(), bitmap.Height());
  return 0;
}
