// Drawing layer: fonts, brushes, pens, a canvas over QPainter, bitmaps,
// image lists and the text-output routines the markup engine draws with.
#pragma once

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
class TCanvas;
struct TFontEntry;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle bits.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(TFontStyle s) : m_bits(s) {}
  constexpr TFontStyles(std::initializer_list<TFontStyle> l) {
    for (TFontStyle s : l) m_bits |= s;
  }
  constexpr bool Contains(TFontStyle s) const { return (m_bits & s) != 0; }
  constexpr TFontStyles& Include(TFontStyle s) { m_bits |= s; return *this; }
  constexpr TFontStyles& Exclude(TFontStyle s) { m_bits &= ~static_cast<unsigned>(s); return *this; }
  constexpr unsigned Bits() const { return m_bits; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  unsigned m_bits = 0;
};

// Every change to a graphics object gives it a new version number, so a
// canvas notices font changes with one integer comparison.
class TGraphicsObject : public TObject {
 public:
  unsigned Version() const { return m_version; }
  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  unsigned m_version = 0;
};

class TFont : public TGraphicsObject {
 public:
  TFont();
  void Assign(const TFont& other);

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& name);
  // Size in points; kept within 1..1638.
  int Size() const { return m_size; }
  void SetSize(int size);
  // Height in pixels at 96 pixels per inch, negative for a character height.
  int Height() const;
  void SetHeight(int height);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  // Rotation in tenths of a degree, counter-clockwise.
  int Orientation() const { return m_orientation; }
  void SetOrientation(int tenths);

  // The Qt font this describes (size in points).
  QFont ToQFont() const;

 private:
  std::string m_name;
  int m_size = 10;
  TFontStyles m_style;
  TColor m_color = clWindowText;
  int m_orientation = 0;
};

enum TBrushStyle { bsSolid, bsClear };

// Setting clNone makes the brush clear; any other colour makes a clear brush solid.
class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle style);
  void Assign(const TBrush& other);

 private:
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
};

enum TPenStyle { psSolid, psDot, psClear };

class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  int Width() const { return m_width; }
  void SetWidth(int width);
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle style);

 private:
  TColor m_color = clBlack;
  int m_width = 1;
  TPenStyle m_style = psSolid;
};

class TGraphic : public TObject {
 public:
  // Draws the picture stretched into rect.
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  TNotifyEvent OnChange;
};

using HDC = TCanvas*;

// How many fonts (face, size, style, orientation, resolution) the font cache
// shared by all canvases keeps; past that the least recently used one goes.
// While fonts it dropped are asked for again, it grows up to the maximum.
inline constexpr size_t FontCacheCapacity = 256;
inline constexpr size_t FontCacheMaxCapacity = 1024;

// A canvas draws on a QPaintDevice through its own QPainter (begun on first
// use), or on a painter that somebody else began (a widget's paint event).
class TCanvas : public TObject {
 public:
  explicit TCanvas(QPaintDevice* device);
  explicit TCanvas(QPainter* painter);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont* Font() { return &m_font; }
  TBrush* Brush() { return &m_brush; }
  TPen* Pen() { return &m_pen; }
  HDC Handle() { return this; }

  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TSize TextExtent(std::string_view text);
  // Text with its top-left corner at (x, y), background in the brush colour
  // while the brush is solid. Mnemonic prefixes are not processed.
  void TextOut(int x, int y, std::string_view text);
  // Interior in the brush (unless clear), outline in the pen; right and bottom
  // edges excluded.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void MoveTo(int x, int y);
  // A line in the pen from the pen position to (x, y), the end point excluded.
  void LineTo(int x, int y);
  TPoint PenPos() const { return m_penPos; }
  // A dotted frame drawn by inverting every other pixel; drawing it twice erases it.
  void DrawFocusRect(const TRect& r);
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // The pixel's colour, or clNone where the device cannot be read or (x, y) is outside.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  // Clipping: drawing is limited to rect until RemoveClip.
  void SetClipRect(const TRect& r);
  void RemoveClip();
  bool HasClip() const { return m_hasClip; }
  TRect ClipRect() const;

  // Logical pixels per inch of the device drawn on.
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;

  // The painter, begun on demand; its font and pen are those the canvas last set.
  QPainter* Painter();
  QPaintDevice* Device() const { return m_device; }
  // Ends the canvas's own painter (a later drawing call begins it again).
  void Release();

  // Metrics and the width cache of the current font on this device.
  TFontEntry& FontEntry();
  // Makes the painter use the current font (for the text routines).
  void ApplyFont();
  // The painter's font was changed behind the canvas's back.
  void ForgetPainterFont() { m_painterFont = nullptr; }
  void ApplyPen();
  // Sets the painter's pen for text, skipping the call when it has that colour.
  void SetTextPen(TColor color);

 private:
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
};

// A 32-bit image with a canvas on it.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  void SetSize(int width, int height);
  int Width() const override { return m_image.width(); }
  int Height() const override { return m_image.height(); }
  void SetWidth(int w) { SetSize(w, Height()); }
  void SetHeight(int h) { SetSize(Width(), h); }
  bool Empty() const override { return m_image.isNull(); }
  void Draw(TCanvas* canvas, const TRect& rect) override;
  TCanvas* Canvas();
  // Pixels per inch the canvas reports (96 by default).
  void SetPixelsPerInch(int dpi);
  void Assign(const TBitmap& other);
  void SetImage(const QImage& image);
  // The pixels, with painting finished.
  const QImage& Image();
  // PNG by default; the format follows the file's extension. Raises EFOpenError on failure.
  void SaveToFile(const std::string& fileName);
  void LoadFromFile(const std::string& fileName);

 private:
  QImage m_image;
  std::unique_ptr<TCanvas> m_canvas;
};

// Images of one size, drawn by index. A component, so that controls that
// show its images hear when it goes away.
class TImageList : public TComponent {
 public:
  TImageList(int width = 16, int height = 16, TComponent* AOwner = nullptr)
      : TComponent(AOwner), m_width(width), m_height(height) {}
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetSize(int width, int height);
  int Count() const { return static_cast<int>(m_images.size()); }
  // Adds an image, scaled to the list's size when it differs; returns its index.
  int Add(const QImage& image);
  int Add(TBitmap* bitmap);
  void Clear() { m_images.clear(); }
  // Draws image index at (x, y) at the list's size; greyed when not enabled.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  // Copies image index into bitmap; false when the index is out of range.
  bool GetBitmap(int index, TBitmap* bitmap);
  const QImage& Image(int index) const { return m_images.at(static_cast<size_t>(index)); }

 private:
  int m_width;
  int m_height;
  std::vector<QImage> m_images;
};

// ----------------------------------------------------------- text output

enum : unsigned {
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

// Draws text in rect with the canvas font and colour; with DT_CALCRECT only
// sets rect's right (and bottom) edge to the end of the text. Returns the
// height of the text.
int DrawTextEx(HDC dc, std::string_view text, TRect& rect, unsigned flags);
int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags);
// Width and height of text in the canvas font, no prefix processing.
bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize& size);

enum { TRANSPARENT = 1, OPAQUE = 2 };
// Kept for callers that set it: text backgrounds follow the brush style.
int SetBkMode(HDC dc, int mode);

enum { LOGPIXELSX = 88, LOGPIXELSY = 90 };
int GetDeviceCaps(HDC dc, int index);

// Frame controls drawn with the application style.
enum : unsigned {
  DFC_SCROLL = 3,
  DFC_BUTTON = 4,
  DFCS_BUTTONCHECK = 0x0,
  DFCS_BUTTONRADIO = 0x4,
  DFCS_BUTTON3STATE = 0x8,  // with DFCS_CHECKED: the grayed (mixed) check box
  DFCS_BUTTONPUSH = 0x10,
  DFCS_SCROLLCOMBOBOX = 0x5,
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
  DFCS_CHECKED = 0x400,
  DFCS_HOT = 0x1000,
  DFCS_FLAT = 0x4000,
};
bool DrawFrameControl(HDC dc, const TRect& rect, unsigned type, unsigned state);

class QStyle;
// The small button parts that frame controls and the visual-style library draw.
enum class TStyledPart { CheckBox, RadioButton, PushButton, ComboButton };
struct TStyledState {
  bool enabled = true, hot = false, pressed = false;
  int check = 0;  // 0 unchecked, 1 checked, 2 mixed
};
// Draws a part with a Qt style into rect (a plain outline when style is nullptr).
void DrawStyledPart(HDC dc, QStyle* style, const TRect& rect, TStyledPart part, const TStyledState& state);
