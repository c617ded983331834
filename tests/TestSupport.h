// Helpers shared by the tests: a white bitmap with a known font, and pixel queries.
#pragma once

#include <QImage>
#include <functional>

#include "platform/Graphics.h"

// A bitmap whose canvas starts white, with black unstyled 10-point DejaVu Sans, so a test can
// locate whatever it draws by colour alone.
struct Surface {
  explicit Surface(int w = 400, int h = 200, int dpi = 96) : bitmap(w, h) {
    bitmap.SetPixelsPerInch(dpi);
    Reset();
  }
  // Repaints the whole bitmap white and restores the font, so one Surface can serve several
  // drawings in the same test.
  void Reset() {
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
    c->Font()->SetName("DejaVu Sans");
    c->Font()->SetSize(10);
    c->Font()->SetStyle({});
    c->Font()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return bitmap.Canvas(); }
  const QImage& Image() { return bitmap.Image(); }
  TBitmap bitmap;
};

// Bounding box of the pixels in area that satisfy pred; empty TRect when none.
inline TRect InkBox(const QImage& img, const std::function<bool(QRgb)>& pred, TRect area = TRect(0, 0, 1 << 20, 1 << 20)) {
  area.Right = std::min(area.Right, img.width());
  area.Bottom = std::min(area.Bottom, img.height());
  // Starts inverted so the first matching pixel sets all four edges; Right stays -1 only when
  // nothing matched, which selects the empty TRect.
  TRect box(1 << 20, 1 << 20, -1, -1);
  for (int y = std::max(0, area.Top); y < area.Bottom; ++y)
    for (int x = std::max(0, area.Left); x < area.Right; ++x)
      if (pred(img.pixel(x, y))) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive: a single match at (5,7) gives the box 5,7,6,8.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box.Right < 0 ? TRect() : box;
}

inline bool IsDark(QRgb p) { return qGray(p) < 128; }
// Masks off the alpha byte, so any colour channel below 255 counts as ink.
inline bool IsNotWhite(QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }
inline std::function<bool(QRgb)> Near(int r, int g, int b, int tol = 40) {
  // Every channel must lie within tol of its target: with the default 40, Near(255,0,0) accepts
  // red 215..255 and green and blue 0..40.
  return [=](QRgb p) { return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol; };
}
inline int Count(const QImage& img, const std::function<bool(QRgb)>& pred, TRect area = TRect(0, 0, 1 << 20, 1 << 20)) {
  int n = 0;
  // The area is clipped to the image on every side, as in InkBox, so the default area covers the
  // whole image.
  for (int y = std::max(0, area.Top); y < std::min(area.Bottom, img.height()); ++y)
    for (int x = std::max(0, area.Left); x < std::min(area.Right, img.width()); ++x) n += pred(img.pixel(x, y));
  return n;
}
