/// @file
/// Drawing layer: fonts, brushes, pens, a canvas over QPainter, bitmaps,
/// image lists and the text-output routines the markup engine draws with.
#pragma once

#include "paramcontrols_export.h"

#include <QImage>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"
#include "platform/Components.h"
#include "platform/Types.h"

class QPainter;
class QPaintDevice;
class QFont;
class QStyle;

namespace paramcontrols {

class TCanvas;
struct TFontEntry;
struct TShapedText;
struct TTextBatch;

/// Font style bits: bold, italic, underlined, struck out.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
/// A set of TFontStyle bits.
class PARAMCONTROLS_EXPORT TFontStyles {
 public:
  /// No style.
  constexpr TFontStyles() = default;
  /// Just s.
  constexpr TFontStyles(TFontStyle s) : m_bits(s) {}
  /// The styles listed.
  constexpr TFontStyles(std::initializer_list<TFontStyle> l) {
    for (TFontStyle s : l) m_bits |= s;
  }
  /// True when s is in the set.
  constexpr bool Contains(TFontStyle s) const { return (m_bits & s) != 0; }
  /// Adds s; returns the set.
  constexpr TFontStyles& Include(TFontStyle s) { m_bits |= s; return *this; }
  /// Removes s; returns the set.
  constexpr TFontStyles& Exclude(TFontStyle s) { m_bits &= ~static_cast<unsigned>(s); return *this; }
  /// The set as TFontStyle bits or-ed together.
  constexpr unsigned Bits() const { return m_bits; }
  /// True for the same styles.
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  unsigned m_bits = 0;
};

/// Every change to a graphics object gives it a new version number, so a
/// canvas notices font changes with one integer comparison.
class PARAMCONTROLS_EXPORT TGraphicsObject : public TObject {
 public:
  /// The current version number (process-wide unique).
  unsigned Version() const { return m_version; }
  /// Raised after every change.
  TNotifyEvent OnChange;

 protected:
  /// Gives the object a new version and raises OnChange.
  void Changed();

 private:
  unsigned m_version = 0;
};

/// A font: face, size in points, style, colour and rotation.
class PARAMCONTROLS_EXPORT TFont : public TGraphicsObject {
 public:
  /// DejaVu Sans, 10 points, in the window text colour.
  TFont();
  /// Copies other's face, size, style, colour and rotation.
  void Assign(const TFont& other);

  /// The face name.
  const std::string& Name() const { return m_name; }
  /// Changes the face.
  void SetName(const std::string& name);
  /// Size in points; kept within 1..1638.
  int Size() const { return m_size; }
  /// Changes the size (clamped to 1..1638 points).
  void SetSize(int size);
  /// Height in pixels at 96 pixels per inch, negative for a character height.
  int Height() const;
  /// Sets the size from a pixel height at 96 pixels per inch (its sign is ignored).
  void SetHeight(int height);
  /// Bold, italic, underline and strike-out.
  TFontStyles Style() const { return m_style; }
  /// Changes the style.
  void SetStyle(TFontStyles style);
  /// The text colour.
  TColor Color() const { return m_color; }
  /// Changes the text colour; raises OnChange but keeps the version, as the metrics stay.
  void SetColor(TColor color);
  /// Rotation in tenths of a degree, counter-clockwise.
  int Orientation() const { return m_orientation; }
  /// Changes the rotation.
  void SetOrientation(int tenths);

  /// The Qt font this describes (size in points).
  QFont ToQFont() const;
  /// Takes family, size (in points; a pixel size counts at 96 pixels per inch) and style from a Qt font.
  void AssignQFont(const QFont& f);

 private:
  std::string m_name;
  int m_size = 10;
  TFontStyles m_style;
  TColor m_color = clWindowText;
  int m_orientation = 0;
};

/// Whether a brush fills (solid) or leaves the background alone (clear).
enum TBrushStyle { bsSolid, bsClear };

/// The fill of rectangles and of text backgrounds.
class PARAMCONTROLS_EXPORT TBrush : public TGraphicsObject {
 public:
  /// The fill colour (white by default).
  TColor Color() const { return m_color; }
  /// Changes the colour; clNone makes the brush clear, any other colour makes it solid.
  void SetColor(TColor color);
  /// Solid or clear.
  TBrushStyle Style() const { return m_style; }
  /// Changes the style; the colour stays.
  void SetStyle(TBrushStyle style);
  /// Copies other's colour and style.
  void Assign(const TBrush& other);

 private:
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
};

/// A solid, dotted or no line.
enum TPenStyle { psSolid, psDot, psClear };

/// The pen of lines and outlines.
class PARAMCONTROLS_EXPORT TPen : public TGraphicsObject {
 public:
  /// The line colour (black by default).
  TColor Color() const { return m_color; }
  /// Changes the line colour.
  void SetColor(TColor color);
  /// Line width in pixels (1 by default).
  int Width() const { return m_width; }
  /// Changes the width (negative values become 0; lines are at least one pixel wide).
  void SetWidth(int width);
  /// Solid, dotted or clear.
  TPenStyle Style() const { return m_style; }
  /// Changes the style.
  void SetStyle(TPenStyle style);

 private:
  TColor m_color = clBlack;
  int m_width = 1;
  TPenStyle m_style = psSolid;
};

/// A picture that a canvas can draw.
class PARAMCONTROLS_EXPORT TGraphic : public TObject {
 public:
  /// Draws the picture stretched into rect.
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  /// Natural width in pixels.
  virtual int Width() const = 0;
  /// Natural height in pixels.
  virtual int Height() const = 0;
  /// True when there is nothing to draw.
  virtual bool Empty() const = 0;
  /// Raised when the picture changes.
  TNotifyEvent OnChange;
};

/// What the text and frame routines draw on: a canvas.
using HDC = TCanvas*;

/// How many fonts (face, size, style, orientation, resolution) the font cache
/// shared by all canvases keeps; past that the least recently used one goes.
/// While fonts it dropped are asked for again, it grows up to the maximum.
inline constexpr size_t FontCacheCapacity = 256;
/// The most fonts the cache grows to.
inline constexpr size_t FontCacheMaxCapacity = 1024;

/// A canvas draws on a QPaintDevice through its own QPainter (begun on first
/// use), or on a painter that somebody else began (a widget's paint event).
class PARAMCONTROLS_EXPORT TCanvas : public TObject {
 public:
  /// A canvas on device; its own painter begins with the first drawing call.
  explicit TCanvas(QPaintDevice* device);
  /// A canvas over a painter that somebody else began and ends.
  explicit TCanvas(QPainter* painter);
  /// Ends the canvas's own painter.
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  /// The font of text output.
  TFont* Font() { return &m_font; }
  /// The fill of rectangles and text backgrounds.
  TBrush* Brush() { return &m_brush; }
  /// The pen of lines and outlines.
  TPen* Pen() { return &m_pen; }
  /// The canvas as the target of the text and frame routines.
  HDC Handle() { return this; }

  /// Width of text in the current font, in pixels.
  int TextWidth(std::string_view text);
  /// Height of a line in the current font (whatever the text).
  int TextHeight(std::string_view text);
  /// Width and height of text in the current font.
  TSize TextExtent(std::string_view text);
  /// Text with its top-left corner at (x, y), background in the brush colour
  /// while the brush is solid. Mnemonic prefixes are not processed.
  void TextOut(int x, int y, std::string_view text);
  /// Interior in the brush (unless clear), outline in the pen; right and bottom
  /// edges excluded.
  void Rectangle(int left, int top, int right, int bottom);
  /// Rectangle(r.Left, r.Top, r.Right, r.Bottom).
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  /// Fills r with the brush (nothing when the brush is clear).
  void FillRect(const TRect& r);
  /// A one-pixel frame just inside r, in the brush colour.
  void FrameRect(const TRect& r);
  /// Moves the pen position without drawing.
  void MoveTo(int x, int y);
  /// A line in the pen from the pen position to (x, y), the end point excluded.
  void LineTo(int x, int y);
  /// Where the next LineTo starts.
  TPoint PenPos() const { return m_penPos; }
  /// A dotted frame drawn by inverting every other pixel; drawing it twice erases it.
  void DrawFocusRect(const TRect& r);
  /// The same dotted frame in color, for a background on which inverted dots
  /// would not stand out (a selection); nothing for clNone.
  void DrawFocusRect(const TRect& r, TColor color);
  /// Draws graphic at its natural size with its top-left corner at (x, y).
  void Draw(int x, int y, TGraphic* graphic);
  /// Draws graphic stretched into r.
  void StretchDraw(const TRect& r, TGraphic* graphic);
  /// The pixel's colour, or clNone where the device cannot be read or (x, y) is outside.
  TColor Pixels(int x, int y);
  /// Paints one pixel.
  void SetPixels(int x, int y, TColor color);

  /// Limits drawing to r until RemoveClip.
  void SetClipRect(const TRect& r);
  /// Lets drawing reach the whole device again.
  void RemoveClip();
  /// True while a clip rectangle is set.
  bool HasClip() const { return m_hasClip; }
  /// The clip rectangle, or the whole device when there is none.
  TRect ClipRect() const;

  /// Logical pixels per inch across the device drawn on (96 without a device).
  int PixelsPerInchX() const;
  /// Logical pixels per inch down the device drawn on (96 without a device).
  int PixelsPerInchY() const;

  /// The painter, begun on demand; its font and pen are those the canvas last
  /// set. Text the canvas has gathered is drawn first.
  QPainter* Painter();
  /// The device drawn on.
  QPaintDevice* Device() const { return m_device; }
  /// Ends the canvas's own painter (a later drawing call begins it again).
  void Release();

  /// Metrics and the width cache of the current font on this device.
  TFontEntry& FontEntry();
  /// Makes the painter use the current font (for the text routines).
  void ApplyFont();
  /// Tells the canvas that the painter's font was changed behind its back.
  void ForgetPainterFont() { m_painterFont = nullptr; }
  /// Sets the painter's pen from Pen (no pen when it is clear).
  void ApplyPen();
  /// Sets the painter's pen for text, skipping the call when it has that colour.
  void SetTextPen(TColor color);

  /// Text drawn between BeginTextBatch and EndTextBatch is gathered and drawn
  /// a stretch of one font and colour at a time, every glyph where its run
  /// put it; drawing anything else on the canvas (Painter() included) draws
  /// what was gathered first. Between the two, draw through the canvas only.
  /// Calls nest; the outermost EndTextBatch draws the rest.
  void BeginTextBatch();
  /// Ends a BeginTextBatch.
  void EndTextBatch();
  /// Draws the text gathered so far.
  void FlushText();
  /// Draws shaped glyphs with their top-left corner at (x, y) and then the
  /// given lines, in colour (gathered while text is batched; for DrawTextEx).
  void DrawGlyphs(const TShapedText& shaped, int x, int y, TColor colour, const QRect* lines, int lineCount);

 private:
  QPainter* BegunPainter();
  void DrawDottedFrame(const TRect& r, const QColor& color, bool invert);

  QPaintDevice* m_device = nullptr;
  mutable int m_dpiX = 0, m_dpiY = 0;
  QPainter* m_painter = nullptr;
  bool m_ownsPainter = false;
  TFont m_font;
  TBrush m_brush;
  TPen m_pen;
  TPoint m_penPos;
  std::shared_ptr<TFontEntry> m_fontEntry;
  // The fonts used last, so that switching between a few fonts (as markup
  // does line by line) needs no lookup in the shared cache.
  std::shared_ptr<TFontEntry> m_recentFonts[4];
  unsigned m_fontEntryVersion = ~0u;
  TFontEntry* m_painterFont = nullptr;
  TColor m_textPen = clNone;
  bool m_textPenValid = false;
  bool m_hasClip = false;
  TRect m_clip;
  TTextBatch* m_batch = nullptr;  // while text is batched
  int m_batchDepth = 0;
};

/// A 32-bit image with a canvas on it.
class PARAMCONTROLS_EXPORT TBitmap : public TGraphic {
 public:
  /// An empty bitmap.
  TBitmap();
  /// A white bitmap of width x height pixels at 96 pixels per inch.
  TBitmap(int width, int height);
  /// Frees the canvas before the pixels.
  ~TBitmap() override;
  /// Resizes, keeping the pixels that still fit and filling new ones white; raises OnChange.
  void SetSize(int width, int height);
  int Width() const override { return m_image.width(); }
  int Height() const override { return m_image.height(); }
  /// Changes the width; the height stays.
  void SetWidth(int w) { SetSize(w, Height()); }
  /// Changes the height; the width stays.
  void SetHeight(int h) { SetSize(Width(), h); }
  bool Empty() const override { return m_image.isNull(); }
  void Draw(TCanvas* canvas, const TRect& rect) override;
  /// A canvas that draws on the bitmap (made on first use).
  TCanvas* Canvas();
  /// Pixels per inch the canvas reports (96 by default).
  void SetPixelsPerInch(int dpi);
  /// Copies other's pixels; raises OnChange.
  void Assign(const TBitmap& other);
  /// Replaces the pixels by a 32-bit copy of image; raises OnChange.
  void SetImage(const QImage& image);
  /// The pixels, with painting finished.
  const QImage& Image();
  /// Saves the pixels to a file: PNG by default; the format follows the file's extension. Raises EFOpenError on failure.
  void SaveToFile(const std::string& fileName);
  /// Reads an image file in any format Qt reads; EFOpenError when that fails.
  void LoadFromFile(const std::string& fileName);

 private:
  QImage m_image;
  std::unique_ptr<TCanvas> m_canvas;
};

/// Images of one size, drawn by index. A component, so that controls that
/// show its images hear when it goes away.
class PARAMCONTROLS_EXPORT TImageList : public TComponent {
 public:
  /// An empty list of width x height images, freed with AOwner.
  TImageList(int width = 16, int height = 16, TComponent* AOwner = nullptr)
      : TComponent(AOwner), m_width(width), m_height(height) {}
  /// Width of every image.
  int Width() const { return m_width; }
  /// Height of every image.
  int Height() const { return m_height; }
  /// Changes the image size; the images are dropped.
  void SetSize(int width, int height);
  /// Number of images.
  int Count() const { return static_cast<int>(m_images.size()); }
  /// Adds an image, scaled to the list's size when it differs; returns its index.
  int Add(const QImage& image);
  /// Adds a copy of bitmap's pixels; -1 for nullptr.
  int Add(TBitmap* bitmap);
  /// Drops every image.
  void Clear() { m_images.clear(); }
  /// Draws image index at (x, y) at the list's size; greyed when not enabled.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  /// Copies image index into bitmap; false when the index is out of range.
  bool GetBitmap(int index, TBitmap* bitmap);
  /// Image index as stored (std::out_of_range outside the list).
  const QImage& Image(int index) const { return m_images.at(static_cast<size_t>(index)); }

 private:
  int m_width;
  int m_height;
  std::vector<QImage> m_images;
};

// ----------------------------------------------------------- text output

// <windows.h> defines these as macros of the same values: an application that
// includes it before this header gets those.
#ifndef DT_TOP
enum : unsigned {
  /// Flags of DrawText and DrawTextEx: alignment, line breaks, tabs, clipping, measuring, prefixes and ellipsis.
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};
#endif

/// Draws text in rect with the canvas font and colour; with DT_CALCRECT only
/// sets rect's right (and bottom) edge to the end of the text. Returns the
/// height of the text.
PARAMCONTROLS_EXPORT int DrawTextEx(HDC dc, std::string_view text, TRect& rect, unsigned flags);
/// Same as DrawTextEx.
PARAMCONTROLS_EXPORT int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags);
/// Width and height of text in the canvas font, no prefix processing; false without a canvas.
PARAMCONTROLS_EXPORT bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize& size);

/// Background modes of SetBkMode.
#ifndef TRANSPARENT
enum { TRANSPARENT = 1, OPAQUE = 2 };
#endif
/// Kept for callers that set it: text backgrounds follow the brush style.
PARAMCONTROLS_EXPORT int SetBkMode(HDC dc, int mode);

/// GetDeviceCaps indexes: logical pixels per inch across and down.
#ifndef LOGPIXELSX
enum { LOGPIXELSX = 88, LOGPIXELSY = 90 };
#endif
/// A device value by index (pixels per inch); 0 for other indexes or without a canvas.
PARAMCONTROLS_EXPORT int GetDeviceCaps(HDC dc, int index);
/// Device pixels per logical pixel where the painter draws, along x and y:
/// the device's ratio, or that of the image a widget is rendered into, with
/// any scaling the painter applies (1 for a plain 1x painter).
PARAMCONTROLS_EXPORT QSizeF PainterPixelRatio(const QPainter* painter);
/// True when the painter puts each logical pixel on one whole device pixel:
/// no scale, no fractional shift (a copied image then lands pixel for pixel).
PARAMCONTROLS_EXPORT bool OnWholeDevicePixels(const QPainter* painter);
/// The contrast of two colours: the ratio of their relative luminances, from 1 (none) to 21.
PARAMCONTROLS_EXPORT double ContrastRatio(QRgb a, QRgb b);

/// Types (DFC_) and states (DFCS_) of DrawFrameControl.
#ifndef DFC_BUTTON
enum : unsigned {
  DFC_SCROLL = 3,
  DFC_BUTTON = 4,
  DFCS_BUTTONCHECK = 0x0,
  DFCS_BUTTONRADIO = 0x4,
  DFCS_BUTTON3STATE = 0x8,  ///< with DFCS_CHECKED: the grayed (mixed) check box
  DFCS_BUTTONPUSH = 0x10,
  DFCS_SCROLLCOMBOBOX = 0x5,
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
  DFCS_CHECKED = 0x400,
  DFCS_HOT = 0x1000,
  DFCS_FLAT = 0x4000,
};
#endif
/// Draws a check box, radio button, push button or combo box button in the
/// classic look (the visual-style library draws the themed one); false for
/// anything else or an empty rect.
PARAMCONTROLS_EXPORT bool DrawFrameControl(HDC dc, const TRect& rect, unsigned type, unsigned state);

/// The small button parts that frame controls and the visual-style library draw.
enum class TStyledPart { CheckBox, RadioButton, PushButton, ComboButton };
/// How a styled part looks.
struct PARAMCONTROLS_EXPORT TStyledState {
  /// Drawn as usable (else greyed).
  bool enabled = true, hot = false, pressed = false;
  /// @var hot
  /// @brief Under the mouse.
  /// @var pressed
  /// @brief Held down.

  int check = 0;  ///< 0 unchecked, 1 checked, 2 mixed
};
/// Draws a part with a Qt style into rect (a plain outline when style is nullptr).
PARAMCONTROLS_EXPORT void DrawStyledPart(HDC dc, QStyle* style, const TRect& rect, TStyledPart part, const TStyledState& state);

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TCanvas;
using paramcontrols::TFontEntry;
using paramcontrols::TShapedText;
using paramcontrols::TTextBatch;
using paramcontrols::TFontStyle;
using enum paramcontrols::TFontStyle;
using paramcontrols::TFontStyles;
using paramcontrols::TGraphicsObject;
using paramcontrols::TFont;
using paramcontrols::TBrushStyle;
using enum paramcontrols::TBrushStyle;
using paramcontrols::TBrush;
using paramcontrols::TPenStyle;
using enum paramcontrols::TPenStyle;
using paramcontrols::TPen;
using paramcontrols::TGraphic;
using paramcontrols::TBitmap;
using paramcontrols::TImageList;
using paramcontrols::TStyledPart;
using paramcontrols::TStyledState;
