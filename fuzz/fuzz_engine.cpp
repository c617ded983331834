// Arbitrary bytes as markup through every way of calling HTMLDrawEx.
// Byte 0 chooses word wrap and focus, bytes 1-2 the point; the rest is markup.
#include <QApplication>
#include <cstdint>
#include <string>

#include "fuzz/FuzzApplication.h"
#include "markup/ParHTML.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static TBitmap& bitmap = *new TBitmap(160, 90);  // lives as long as the application
  const bool wrap = data[0] & 1;
  const int focus = (data[0] >> 1) % 4 - 1;
  const int x = data[1] % 170, y = data[2] % 100;
  const std::string markup(reinterpret_cast<const char*>(data + 3), size - 3);
  TCanvas* c = bitmap.Canvas();
  std::string hit, plain, focused, id, value, type;
  int ex = 0, ey = 0, anchors = 0, rectIndex = -1;
  TRect anchorRect, controlRect;
  const TRect bounds(2, 2, 150, 85);
  for (int mode = 0; mode < 3; ++mode) {
    const bool hitOnly = mode == 1, measure = mode == 2;
    HTMLDrawEx(c, markup, bounds, nullptr, x, y, focus, 1, 1, hitOnly, measure, false, false, (data[0] & 8) != 0,
               (data[0] & 16) != 0, wrap, (data[0] & 32) != 0, (data[0] & 64) != 0, 1.0, clBlue, clYellow, clRed,
               clGray, hit, plain, focused, ex, ey, anchors, rectIndex, anchorRect, controlRect, id, value, type,
               nullptr, nullptr, nullptr, data[0] >> 7);
  }
  return 0;
}
