// The engine's drawing helpers: gradients, paragraph bands, background
// tiles, error zigzags, shell icons and printed bitmaps.

#include "markup/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "markup/engine/Attributes.h"
#include "pictures/PictureContainer.h"
#include "platform/Shell.h"

using namespace paramcontrols;

namespace markup {

// Draws nothing unless right lies beyond the rounded start. The last step can pass right by up to
// two pixels, because the loop stops at the first even x at or past it.
void DrawZigzag(TCanvas* cv, int left, int right, int bottom) {
  cv->Pen()->SetColor(clRed);
  cv->Pen()->SetWidth(1);
  // Integer division rounds towards zero, so the start is even: left 5 gives 4, and left -5 gives
  // -4.
  int x = left / 2 * 2;  // towards zero
  // The phase follows the absolute x, so zigzags drawn in parts join up. Points at multiples of 4
  // sit at bottom + 1 and the others at bottom - 1.
  int offset = x % 4 == 0 ? 2 : 0;
  cv->MoveTo(x, bottom + offset - 1);
  while (x < right) {
    offset = offset == 0 ? 2 : 0;
    cv->LineTo(x + 2, bottom + offset - 1);
    x += 2;
  }
}

void FullWidthBand(TCanvas* cv, const TRect& bounds, int top, int bottom) {
  // The outline takes the fill colour, so the band shows no border. With a clear brush the pen
  // gets clNone.
  cv->Pen()->SetColor(cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color());
  cv->Rectangle(bounds.Left, top, bounds.Right, bottom);
}

void TileBackground(TCanvas* cv, const TRect& bounds, THTMLPicture* pic) {
  // A picture without size is skipped, since stepping by a zero width or height would never end.
  if (!pic || pic->Empty() || pic->Width() <= 0 || pic->Height() <= 0) return;
  const bool hadClip = cv->HasClip();
  const TRect oldClip = cv->ClipRect();
  // Tiles past the edges are cut by this clip. Bounds 100 wide with a picture 30 wide draw at
  // offsets 0, 30, 60 and 90, and the last tile shows 10 pixels.
  cv->SetClipRect(bounds);
  for (int y = bounds.Top; y < bounds.Bottom; y += pic->Height())
    for (int x = bounds.Left; x < bounds.Right; x += pic->Width()) cv->Draw(x, y, pic);
  if (hadClip)
    cv->SetClipRect(oldClip);
  else
    cv->RemoveClip();
}

}  // namespace markup

using markup::ReadWholeNumber;

void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor, int Steps, bool Horizontal) {
  if (!Canvas) return;
  if (Steps <= 0) Steps = 1;
  const TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  const double band = (Horizontal ? Rect.Width() : Rect.Height()) / static_cast<double>(Steps);
  // Each channel moves from a towards b in Steps equal parts and never reaches b. Red from 0 to
  // 255 in 4 steps gives 0, 64, 128 and 191 under the default round-to-nearest-even mode.
  auto channel = [&](int a, int b, int i) {
    return a + static_cast<int>(std::nearbyint(static_cast<double>(i) * (b - a) / Steps));
  };
  for (int i = 0; i < Steps; ++i) {
    const TColor c = RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                         channel(GetBValue(from), GetBValue(to), i));
    Canvas->Pen()->SetColor(c);
    Canvas->Brush()->SetColor(c);
    // Band edges are rounded, and each band is one pixel wider than its whole width so that
    // rounding leaves no gap; the far edge is clamped. Width 10 in 4 steps gives band 2.5, offsets
    // 0, 2, 5 and 8, each 3 wide, with the last cut to 10.
    const int offset = static_cast<int>(std::nearbyint(i * band));
    const int extent = static_cast<int>(band) + 1;
    if (Horizontal)
      Canvas->Rectangle(Rect.Left + offset, Rect.Top, std::min(Rect.Right, Rect.Left + offset + extent), Rect.Bottom);
    else
      Canvas->Rectangle(Rect.Left, Rect.Top + offset, Rect.Right, std::min(Rect.Bottom, Rect.Top + offset + extent));
  }
}

TSize DrawShellIcon(TCanvas* Canvas, int X, int Y, double Scale, bool Printing, bool Draw, bool Large,
                    const std::string& Reference) {
  SHFILEINFO info;
  int index = -1;
  int number = 0;
  const unsigned size = Large ? 0u : SHGFI_SMALLICON;
  // A reference that is not a whole number is a path. An existing file or folder is asked for
  // directly; any other name is asked for by its attributes alone. A number is itself the index
  // into the system image list, and an empty reference leaves -1.
  if (!Reference.empty() && !ReadWholeNumber(Reference, number, 1 << 30)) {
    if (FileExists(Reference) || DirectoryExists(Reference))
      SHGetFileInfo(Reference, 0, &info, SHGFI_SYSICONINDEX | size);
    else
      SHGetFileInfo(Reference, FILE_ATTRIBUTE_NORMAL, &info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size);
    index = info.iIcon;
  } else if (!Reference.empty()) {
    index = number;
  }
  SHFILEINFO none;
  // The system image list of the chosen size gives the icon's size, which is returned whether or
  // not anything is drawn.
  HSYSIMAGELIST list = SHGetFileInfo("", 0, &none, SHGFI_SYSICONINDEX | size);
  TSize result;
  ImageList_GetIconSize(list, &result.cx, &result.cy);
  if (Draw && Canvas) {
    if (!Printing) {
      ImageList_Draw(list, index, Canvas, X, Y, ILD_TRANSPARENT);
    } else {
      // When printing, the icon is drawn at its own size into a bitmap, which is then stretched to
      // that size times Scale.
      TBitmap bmp(result.cx, result.cy);
      ImageList_Draw(list, index, bmp.Canvas(), 0, 0, ILD_NORMAL);
      PrintBitmap(Canvas,
                  TRect(X, Y, X + static_cast<int>(std::lround(result.cx * Scale)),
                        Y + static_cast<int>(std::lround(result.cy * Scale))),
                  &bmp);
    }
  }
  return result;
}

void PrintBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap) {
  if (!Canvas || !Bitmap || Bitmap->Empty()) return;
  Canvas->StretchDraw(Rect, Bitmap);
}
