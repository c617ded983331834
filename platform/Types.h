/// @file
/// Basic value types shared by every unit: colours, rectangles, points,
/// the integer helpers of the drawing code and the exception hierarchy.
#pragma once

#include "paramcontrols_export.h"

#include <cstdint>
#include <stdexcept>
#include <string>

class QColor;
class QPalette;

namespace paramcontrols {

/// A colour: 0x00BBGGRR for RGB values, 0xFF0000nn for system colour nn.
using TColor = std::int32_t;

/// The colour with this 32-bit pattern (system colours have the top bit set).
constexpr TColor TColorFromUInt(std::uint32_t v) { return static_cast<TColor>(v); }

/// No colour: nothing is filled or drawn; as a Qt colour it is transparent.
constexpr TColor clNone = 0x1FFFFFFF;
/// "Whatever the control would use": a marker value that paints as black.
constexpr TColor clDefault = 0x20000000;

/// RGB(0, 0, 0).
constexpr TColor clBlack = 0x000000;
/// Dark red, RGB(128, 0, 0).
constexpr TColor clMaroon = 0x000080;
/// Dark green, RGB(0, 128, 0).
constexpr TColor clGreen = 0x008000;
/// Dark yellow, RGB(128, 128, 0).
constexpr TColor clOlive = 0x008080;
/// Dark blue, RGB(0, 0, 128).
constexpr TColor clNavy = 0x800000;
/// Dark magenta, RGB(128, 0, 128).
constexpr TColor clPurple = 0x800080;
/// Dark cyan, RGB(0, 128, 128).
constexpr TColor clTeal = 0x808000;
/// Middle grey, RGB(128, 128, 128).
constexpr TColor clGray = 0x808080;
/// Light grey, RGB(192, 192, 192).
constexpr TColor clSilver = 0xC0C0C0;
/// RGB(255, 0, 0).
constexpr TColor clRed = 0x0000FF;
/// Bright green, RGB(0, 255, 0).
constexpr TColor clLime = 0x00FF00;
/// RGB(255, 255, 0).
constexpr TColor clYellow = 0x00FFFF;
/// RGB(0, 0, 255).
constexpr TColor clBlue = 0xFF0000;
/// Magenta, RGB(255, 0, 255).
constexpr TColor clFuchsia = 0xFF00FF;
/// Cyan, RGB(0, 255, 255).
constexpr TColor clAqua = 0xFFFF00;
/// RGB(255, 255, 255).
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the low byte is the system colour index.
/// Scroll bar track (palette: Button).
constexpr TColor clScrollBar = TColorFromUInt(0xFF000000);
/// Desktop background (palette: Dark).
constexpr TColor clBackground = TColorFromUInt(0xFF000001);
/// Title bar of the active window (palette: Highlight).
constexpr TColor clActiveCaption = TColorFromUInt(0xFF000002);
/// Title bar of an inactive window (palette: inactive Highlight).
constexpr TColor clInactiveCaption = TColorFromUInt(0xFF000003);
/// Menu background (palette: Window).
constexpr TColor clMenu = TColorFromUInt(0xFF000004);
/// Background of lists, edits and other content areas (palette: Base).
constexpr TColor clWindow = TColorFromUInt(0xFF000005);
/// Thin window frames (palette: Shadow).
constexpr TColor clWindowFrame = TColorFromUInt(0xFF000006);
/// Menu item text (palette: WindowText).
constexpr TColor clMenuText = TColorFromUInt(0xFF000007);
/// Text on clWindow (palette: Text).
constexpr TColor clWindowText = TColorFromUInt(0xFF000008);
/// Title bar text (palette: HighlightedText).
constexpr TColor clCaptionText = TColorFromUInt(0xFF000009);
/// Border of the active window (palette: Window).
constexpr TColor clActiveBorder = TColorFromUInt(0xFF00000A);
/// Border of an inactive window (palette: inactive Window).
constexpr TColor clInactiveBorder = TColorFromUInt(0xFF00000B);
/// Background behind documents in a workspace (palette: Dark).
constexpr TColor clAppWorkSpace = TColorFromUInt(0xFF00000C);
/// Background of selected items (palette: Highlight).
constexpr TColor clHighlight = TColorFromUInt(0xFF00000D);
/// Text of selected items (palette: HighlightedText).
constexpr TColor clHighlightText = TColorFromUInt(0xFF00000E);
/// Face of buttons and dialogs; the default control colour (palette: Button).
constexpr TColor clBtnFace = TColorFromUInt(0xFF00000F);
/// Shaded edge of raised elements (palette: Dark).
constexpr TColor clBtnShadow = TColorFromUInt(0xFF000010);
/// Text of disabled items (palette: disabled Text).
constexpr TColor clGrayText = TColorFromUInt(0xFF000011);
/// Text on buttons (palette: ButtonText).
constexpr TColor clBtnText = TColorFromUInt(0xFF000012);
/// Title bar text of an inactive window (palette: inactive WindowText).
constexpr TColor clInactiveCaptionText = TColorFromUInt(0xFF000013);
/// Lit edge of raised elements (palette: Light).
constexpr TColor clBtnHighlight = TColorFromUInt(0xFF000014);
/// Darkest edge of 3D frames (palette: Shadow).
constexpr TColor cl3DDkShadow = TColorFromUInt(0xFF000015);
/// Second lit edge of 3D frames (palette: Midlight).
constexpr TColor cl3DLight = TColorFromUInt(0xFF000016);
/// Hint window text (palette: ToolTipText).
constexpr TColor clInfoText = TColorFromUInt(0xFF000017);
/// Hint window background (palette: ToolTipBase).
constexpr TColor clInfoBk = TColorFromUInt(0xFF000018);

/// "a.b.c.d" from the four bytes of a version number, most significant first.
PARAMCONTROLS_EXPORT std::string VersionString(int nr);

/// The RGB value of a colour; system colours come from the palette of the
/// control being painted (see TPaletteScope), else the application's. RGB
/// values pass unchanged; clNone and clDefault give black.
PARAMCONTROLS_EXPORT TColor ColorToRGB(TColor color);

/// While it lives, system colours are those of palette: a control paints
/// with its own palette, so a palette set on it, or a dark one, shows.
class PARAMCONTROLS_EXPORT TPaletteScope {
 public:
  /// Makes palette (which must outlive the scope) the source of system colours.
  explicit TPaletteScope(const QPalette& palette);
  /// Brings back the palette that was in force before.
  ~TPaletteScope();
  TPaletteScope(const TPaletteScope&) = delete;
  TPaletteScope& operator=(const TPaletteScope&) = delete;

 private:
  const QPalette* m_saved;
};
/// The Qt colour of a TColor (system colours resolved). clNone is transparent.
PARAMCONTROLS_EXPORT QColor ToQColor(TColor color);
/// The RGB TColor of a Qt colour (alpha dropped).
PARAMCONTROLS_EXPORT TColor FromQColor(const QColor& color);
// <windows.h> defines these as macros of the same values: an application that
// includes it before this header gets those.
#ifndef RGB
/// The red component (0..255) of an RGB colour.
constexpr int GetRValue(TColor c) { return c & 0xFF; }
/// The green component (0..255) of an RGB colour.
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
/// The blue component (0..255) of an RGB colour.
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
/// The colour of red, green and blue components (each taken modulo 256).
constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
#endif

/// A point in pixels.
struct PARAMCONTROLS_EXPORT TPoint {
  /// Horizontal position, growing to the right.
  int X = 0;
  /// Vertical position, growing downwards.
  int Y = 0;
  /// The origin (0, 0).
  constexpr TPoint() = default;
  /// The point (x, y).
  constexpr TPoint(int x, int y) : X(x), Y(y) {}
  /// True when both coordinates match.
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

/// A width and height in pixels.
struct PARAMCONTROLS_EXPORT TSize {
  /// Width.
  int cx = 0;
  /// Height.
  int cy = 0;
  /// True when width and height match.
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

/// A rectangle by its edges; Right and Bottom lie just outside it.
struct PARAMCONTROLS_EXPORT TRect {
  /// The first column inside.
  int Left = 0;
  /// The first row inside.
  int Top = 0;
  /// The first column past the right edge.
  int Right = 0;
  /// The first row below the bottom edge.
  int Bottom = 0;
  /// The empty rectangle at the origin.
  constexpr TRect() = default;
  /// The rectangle from (l, t) up to, not including, (r, b).
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  /// Right - Left (negative when the edges are swapped).
  constexpr int Width() const { return Right - Left; }
  /// Bottom - Top (negative when the edges are swapped).
  constexpr int Height() const { return Bottom - Top; }
  /// True when it covers no pixel.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// True when p lies inside (right and bottom edges excluded).
  constexpr bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  /// True when all four edges match.
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

/// Shorthand for TRect(l, t, r, b).
constexpr TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
/// Moves r by dx, dy.
inline void OffsetRect(TRect& r, int dx, int dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; }
/// Grows r by dx on the left and right and dy at the top and bottom (negative values shrink it).
inline void InflateRect(TRect& r, int dx, int dy) { r.Left -= dx; r.Right += dx; r.Top -= dy; r.Bottom += dy; }

/// a * b / c computed in 64 bits and rounded half away from zero; -1 when c is 0
/// or the result does not fit in an int.
PARAMCONTROLS_EXPORT int MulDiv(int a, int b, int c);

/// Base of every error the library raises; Message() is the text the user sees.
class PARAMCONTROLS_EXPORT Exception : public std::runtime_error {
 public:
  /// An error with the text the user sees.
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  /// The error's text.
  std::string Message() const { return what(); }
};
/// A string list was asked for an index out of range, or for an edit a sorted list does not allow.
class PARAMCONTROLS_EXPORT EStringListError : public Exception { using Exception::Exception; };
/// A value or object is not of the type the operation needs.
class PARAMCONTROLS_EXPORT EInvalidCast : public Exception { using Exception::Exception; };
/// A list or collection was asked for an index out of range.
class PARAMCONTROLS_EXPORT EListError : public Exception { using Exception::Exception; };
/// A stream could not read, write or resize as asked.
class PARAMCONTROLS_EXPORT EStreamError : public Exception { using Exception::Exception; };
/// A file could not be opened, created, read as an image or saved.
class PARAMCONTROLS_EXPORT EFOpenError : public EStreamError { using EStreamError::EStreamError; };

struct HWND__;
/// The platform's window handle: an opaque pointer, nullptr when there is none.
using HWND = HWND__*;
struct HINSTANCE__;
/// A module handle; HInstance is this library's own module (its compiled-in resources).
using HINSTANCE = HINSTANCE__*;
/// This library's own module: pass it where a resource of the library is loaded.
PARAMCONTROLS_EXPORT extern const HINSTANCE HInstance;
/// The module has no resource of the name or number asked for.
class PARAMCONTROLS_EXPORT EResNotFound : public Exception { using Exception::Exception; };
/// An internal consistency check failed.
class PARAMCONTROLS_EXPORT EAssertionFailed : public Exception { using Exception::Exception; };

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TColor;
using paramcontrols::clNone;
using paramcontrols::clDefault;
using paramcontrols::clBlack;
using paramcontrols::clMaroon;
using paramcontrols::clGreen;
using paramcontrols::clOlive;
using paramcontrols::clNavy;
using paramcontrols::clPurple;
using paramcontrols::clTeal;
using paramcontrols::clGray;
using paramcontrols::clSilver;
using paramcontrols::clRed;
using paramcontrols::clLime;
using paramcontrols::clYellow;
using paramcontrols::clBlue;
using paramcontrols::clFuchsia;
using paramcontrols::clAqua;
using paramcontrols::clWhite;
using paramcontrols::clScrollBar;
using paramcontrols::clBackground;
using paramcontrols::clActiveCaption;
using paramcontrols::clInactiveCaption;
using paramcontrols::clMenu;
using paramcontrols::clWindow;
using paramcontrols::clWindowFrame;
using paramcontrols::clMenuText;
using paramcontrols::clWindowText;
using paramcontrols::clCaptionText;
using paramcontrols::clActiveBorder;
using paramcontrols::clInactiveBorder;
using paramcontrols::clAppWorkSpace;
using paramcontrols::clHighlight;
using paramcontrols::clHighlightText;
using paramcontrols::clBtnFace;
using paramcontrols::clBtnShadow;
using paramcontrols::clGrayText;
using paramcontrols::clBtnText;
using paramcontrols::clInactiveCaptionText;
using paramcontrols::clBtnHighlight;
using paramcontrols::cl3DDkShadow;
using paramcontrols::cl3DLight;
using paramcontrols::clInfoText;
using paramcontrols::clInfoBk;
using paramcontrols::TPaletteScope;
using paramcontrols::TPoint;
using paramcontrols::TSize;
using paramcontrols::TRect;
using paramcontrols::Exception;
using paramcontrols::EStringListError;
using paramcontrols::EInvalidCast;
using paramcontrols::EListError;
using paramcontrols::EStreamError;
using paramcontrols::EFOpenError;
using paramcontrols::EResNotFound;
using paramcontrols::EAssertionFailed;
