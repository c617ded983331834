// Basic value types shared by every unit: colours, rectangles, points,
// the integer helpers of the drawing code and the exception hierarchy.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class QColor;
class QPalette;

// A colour: 0x00BBGGRR for RGB values, 0xFF0000nn for system colour nn.
using TColor = std::int32_t;

constexpr TColor TColorFromUInt(std::uint32_t v) { return static_cast<TColor>(v); }

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the low byte is the system colour index.
constexpr TColor clScrollBar = TColorFromUInt(0xFF000000);
constexpr TColor clBackground = TColorFromUInt(0xFF000001);
constexpr TColor clActiveCaption = TColorFromUInt(0xFF000002);
constexpr TColor clInactiveCaption = TColorFromUInt(0xFF000003);
constexpr TColor clMenu = TColorFromUInt(0xFF000004);
constexpr TColor clWindow = TColorFromUInt(0xFF000005);
constexpr TColor clWindowFrame = TColorFromUInt(0xFF000006);
constexpr TColor clMenuText = TColorFromUInt(0xFF000007);
constexpr TColor clWindowText = TColorFromUInt(0xFF000008);
constexpr TColor clCaptionText = TColorFromUInt(0xFF000009);
constexpr TColor clActiveBorder = TColorFromUInt(0xFF00000A);
constexpr TColor clInactiveBorder = TColorFromUInt(0xFF00000B);
constexpr TColor clAppWorkSpace = TColorFromUInt(0xFF00000C);
constexpr TColor clHighlight = TColorFromUInt(0xFF00000D);
constexpr TColor clHighlightText = TColorFromUInt(0xFF00000E);
constexpr TColor clBtnFace = TColorFromUInt(0xFF00000F);
constexpr TColor clBtnShadow = TColorFromUInt(0xFF000010);
constexpr TColor clGrayText = TColorFromUInt(0xFF000011);
constexpr TColor clBtnText = TColorFromUInt(0xFF000012);
constexpr TColor clInactiveCaptionText = TColorFromUInt(0xFF000013);
constexpr TColor clBtnHighlight = TColorFromUInt(0xFF000014);
constexpr TColor cl3DDkShadow = TColorFromUInt(0xFF000015);
constexpr TColor cl3DLight = TColorFromUInt(0xFF000016);
constexpr TColor clInfoText = TColorFromUInt(0xFF000017);
constexpr TColor clInfoBk = TColorFromUInt(0xFF000018);

// "a.b.c.d" from the four bytes of a version number, most significant first.
std::string VersionString(int nr);

// The RGB value of a colour; system colours come from the palette of the
// control being painted (see TPaletteScope), else the application's. RGB
// values pass unchanged; clNone and clDefault give black.
TColor ColorToRGB(TColor color);

// While it lives, system colours are those of palette: a control paints
// with its own palette, so a palette set on it, or a dark one, shows.
class TPaletteScope {
 public:
  explicit TPaletteScope(const QPalette& palette);
  ~TPaletteScope();
  TPaletteScope(const TPaletteScope&) = delete;
  TPaletteScope& operator=(const TPaletteScope&) = delete;

 private:
  const QPalette* m_saved;
};
// The Qt colour of a TColor (system colours resolved). clNone is transparent.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : X(x), Y(y) {}
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
inline void OffsetRect(TRect& r, int dx, int dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; }
inline void InflateRect(TRect& r, int dx, int dy) { r.Left -= dx; r.Right += dx; r.Top -= dy; r.Bottom += dy; }

// a * b / c computed in 64 bits and rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Base of every error the library raises; Message() is the text the user sees.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
class EStringListError : public Exception { using Exception::Exception; };
class EInvalidCast : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };

// The platform's window handle: an opaque pointer, nullptr when there is none.
struct HWND__;
using HWND = HWND__*;
// A module handle; HInstance is this library's own module (its compiled-in resources).
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
extern const HINSTANCE HInstance;
class EResNotFound : public Exception { using Exception::Exception; };
class EAssertionFailed : public Exception { using Exception::Exception; };
