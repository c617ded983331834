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

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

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
               "                  [--dpi N] [--nowrap] [--focus N] [--hover N] [--hit X,Y] [MARKUP]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string markup, file, out = "render.png", fontName = "DejaVu Sans";
  int width = 400, height = -1, size = 10, dpi = 96, focus = -1, hover = -1, hitX = -1, hitY = -1;
  bool wrap = true, haveMarkup = false, hit = false, classic = false;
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

  std::string hitAnchor, plain, focused, ctrlId, ctrlValue, ctrlType;
  int extentX = 0, extentY = 0, anchors = 0, rectIndex = -1;
  TRect anchorRect, ctrlRect;
  auto call = [&](TCanvas* c, const TRect& r, bool hitOnly, bool measure, int x, int y) {
    return HTMLDrawEx(c, markup, r, &images, x, y, focus, hover, 1, hitOnly, measure, false, false, true,
                      hover >= 0, wrap, false, false, 1.0, clBlue, clNone, clRed, clGray, hitAnchor, plain,
                      focused, extentX, extentY, anchors, rectIndex, anchorRect, ctrlRect, ctrlId, ctrlValue,
                      ctrlType, &cache, nullptr, nullptr, 0);
  };
  if (height <= 0) {
    call(canvas, TRect(0, 0, width, 1 << 20), false, true, 0, 0);
    prepare(extentY + 2);
  }
  canvas->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  const TRect bounds(0, 0, bitmap.Width(), bitmap.Height());
  call(canvas, bounds, false, false, hitX, hitY);
  std::printf("ExtentX: %d\nExtentY: %d\nAnchorCount: %d\nPlainText: %s\n", extentX, extentY, anchors,
              Escape(plain).c_str());
  if (!focused.empty()) std::printf("FocusedAnchor: %s\n", focused.c_str());
  if (hit) {
    hitAnchor.clear();
    const bool result = call(canvas, bounds, true, false, hitX, hitY);
    std::printf("Hit: %s\nHitAnchor: %s\nAnchorRect: %d,%d,%d,%d\n", result ? "true" : "false", hitAnchor.c_str(),
                anchorRect.Left, anchorRect.Top, anchorRect.Right, anchorRect.Bottom);
    if (!ctrlType.empty())
      std::printf("Control: %s %s %s (%d,%d,%d,%d)\n", ctrlType.c_str(), ctrlId.c_str(), ctrlValue.c_str(),
                  ctrlRect.Left, ctrlRect.Top, ctrlRect.Right, ctrlRect.Bottom);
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
