#include "platform/Graphics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QThread>
#include <QVarLengthArray>
#include <qdrawutil.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace paramcontrols {

namespace {
unsigned NextVersion() {
  static unsigned counter = 0;
  return ++counter;
}

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool HasChar(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }
}  // namespace

void TGraphicsObject::Changed() {
  m_version = NextVersion();
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------- TFont

TFont::TFont() : m_name("DejaVu Sans") { Changed(); }

void TFont::Assign(const TFont& other) {
  // Markup assigns the same font line after line: the version moves only
  // when the metrics may change, as with SetColor.
  const bool sameMetrics = m_size == other.m_size && m_style == other.m_style &&
                           m_orientation == other.m_orientation && m_name == other.m_name;
  if (!sameMetrics) m_name = other.m_name;
  m_size = other.m_size;
  m_style = other.m_style;
  m_color = other.m_color;
  m_orientation = other.m_orientation;
  if (!sameMetrics)
    Changed();
  else if (OnChange)
    OnChange(this);
}

void TFont::SetName(const std::string& name) {
  if (name == m_name) return;
  m_name = name;
  Changed();
}

void TFont::SetSize(int size) {
  size = std::clamp(size, 1, 1638);
  if (size == m_size) return;
  m_size = size;
  Changed();
}

int TFont::Height() const { return -MulDiv(m_size, 96, 72); }

void TFont::SetHeight(int height) { SetSize(MulDiv(height < 0 ? -height : height, 72, 96)); }

void TFont::SetStyle(TFontStyles style) {
  if (style == m_style) return;
  m_style = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  // Colour does not change the metrics: keep the version so that the canvas
  // does not look its font up again.
  if (OnChange) OnChange(this);
}

void TFont::SetOrientation(int tenths) {
  if (tenths == m_orientation) return;
  m_orientation = tenths;
  Changed();
}

QFont TFont::ToQFont() const {
  QFont f(QString::fromUtf8(m_name.c_str()));
  f.setPointSize(m_size);
  f.setBold(m_style.Contains(fsBold));
  f.setItalic(m_style.Contains(fsItalic));
  f.setUnderline(m_style.Contains(fsUnderline));
  f.setStrikeOut(m_style.Contains(fsStrikeOut));
  f.setKerning(false);
  return f;
}

void TFont::AssignQFont(const QFont& f) {
  m_name = f.family().toStdString();
  m_size = f.pointSize() > 0 ? f.pointSize() : std::max(1, f.pixelSize() * 72 / 96);
  TFontStyles style;
  if (f.bold()) style.Include(fsBold);
  if (f.italic()) style.Include(fsItalic);
  if (f.underline()) style.Include(fsUnderline);
  if (f.strikeOut()) style.Include(fsStrikeOut);
  m_style = style;
  Changed();
}

// --------------------------------------------------------------- TBrush, TPen

void TBrush::SetColor(TColor color) {
  m_color = color;
  m_style = color == clNone ? bsClear : bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  m_style = style;
  Changed();
}

void TBrush::Assign(const TBrush& other) {
  m_color = other.m_color;
  m_style = other.m_style;
  Changed();
}

void TPen::SetColor(TColor color) {
  m_color = color;
  Changed();
}

void TPen::SetWidth(int width) {
  m_width = std::max(0, width);
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  m_style = style;
  Changed();
}

// ------------------------------------------------------------ the font cache

// A run's glyphs as laid out once: for each font the layout took them from
// (fallback fonts add parts) the glyph indexes and their positions from the
// run's top-left corner, the baseline included. The glyph run of each part
// points into its own arrays, so that drawing a run alone copies nothing.
struct TShapedText {
  struct Part {
    QRawFont font;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    QGlyphRun run;
  };
  std::vector<Part> parts;
};

// Text gathered by a canvas between BeginTextBatch and EndTextBatch: the
// glyphs of one font and colour, placed where each run would have drawn
// them, and the lines (underline, strike-out, mnemonic) that go over them.
struct TTextBatch {
  QRawFont font;
  TColor colour = clNone;
  std::vector<quint32> glyphs;
  std::vector<QPointF> positions;
  std::vector<QRect> lines;
  QGlyphRun run;
  bool Empty() const { return glyphs.empty() && lines.empty(); }
};

// Metrics of one font on one resolution, with the widths and shaped forms of
// the runs drawn in it. Layout asks for the same runs on every paint and
// mouse move, so they are measured and shaped once.
struct TFontEntry {
  // A run as shown with mnemonic prefixes processed: "&&" is one ampersand,
  // a single "&" is hidden and underlines the character after it.
  struct Prefixed {
    std::string shown;
    int width = 0;
    int underlineLeft = -1, underlineRight = -1;  // x range of the underlined character
    std::unique_ptr<TShapedText> shaped;
  };
  struct Run {
    int width = -1;  // advance of the text as it stands
    bool hasAmpersand = false, hasTab = false;
    std::unique_ptr<TShapedText> shaped;
    std::unique_ptr<Prefixed> prefixed;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  TFontEntry(const TFont& f, int dpiX, int dpiY)
      : name(f.Name()), size(f.Size()), style(f.Style()), orientation(f.Orientation()), dpiX(dpiX), dpiY(dpiY),
        font(f.ToQFont()), metrics(font) {
    // Metrics for the resolution drawn on: the point size is scaled here, so
    // the same pixel font serves measuring and drawing.
    font.setPixelSize(std::max(1, MulDiv(size, dpiY, 72)));
    metrics = QFontMetrics(font);
    height = metrics.height();
    ascent = metrics.ascent();
    underline = f.Style().Contains(fsUnderline);
    strikeOut = f.Style().Contains(fsStrikeOut);
    lineWidth = std::max(1, metrics.lineWidth());
    underlineY = ascent + metrics.underlinePos();
    strikeOutY = ascent - metrics.strikeOutPos();
    // Shaped text misplaces decorations under a translated painter (every
    // child widget's paint): runs are shaped without them and the lines are
    // drawn here.
    shapeFont = font;
    shapeFont.setUnderline(false);
    shapeFont.setStrikeOut(false);
    std::fill(std::begin(ascii), std::end(ascii), -1);
  }

  bool Matches(const TFont& f, int dx, int dy) const {
    return f.Size() == size && f.Style() == style && f.Orientation() == orientation && dx == dpiX && dy == dpiY &&
           f.Name() == name;
  }

  // Layout measures a run and then draws it: the run found last is
  // compared before the table is asked.
  Run& Find(std::string_view text) {
    if (lastRun && lastKey->size() == text.size() && std::memcmp(lastKey->data(), text.data(), text.size()) == 0)
      return *lastRun;
    auto it = runs.find(text);
    if (it == runs.end()) {
      if (++TotalRuns() > kMaxRuns) ForgetAllRuns();
      Run run;
      run.hasAmpersand = HasChar(text, '&');
      run.hasTab = HasChar(text, '\t');
      it = runs.emplace(std::string(text), std::move(run)).first;
    }
    lastKey = &it->first;
    lastRun = &it->second;
    return it->second;
  }
  void ForgetRuns() {
    runs.clear();
    lastKey = nullptr;
    lastRun = nullptr;
  }

  // Runs kept over all fonts; past the budget every font forgets its runs.
  static size_t& TotalRuns() {
    static size_t total = 0;
    return total;
  }
  static void ForgetAllRuns();

  int Advance(std::string_view text) const { return metrics.horizontalAdvance(ToQString(text)); }

  int Width(Run& run, std::string_view text) {
    if (run.width < 0) run.width = Advance(text);
    return run.width;
  }

  Prefixed& Prefix(Run& run, std::string_view text) {
    if (!run.prefixed) {
      auto p = std::make_unique<Prefixed>();
      size_t underlineAt = std::string::npos;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
          p->shown += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
          p->shown += '&';
          ++i;
        } else if (i + 1 < text.size() && underlineAt == std::string::npos) {
          underlineAt = p->shown.size();
        }
      }
      p->width = Advance(p->shown);
      if (underlineAt < p->shown.size()) {
        size_t len = 1;  // the whole UTF-8 character
        while (underlineAt + len < p->shown.size() && (p->shown[underlineAt + len] & 0xC0) == 0x80) ++len;
        p->underlineLeft = Advance(std::string_view(p->shown).substr(0, underlineAt));
        p->underlineRight = Advance(std::string_view(p->shown).substr(0, underlineAt + len));
      }
      run.prefixed = std::move(p);
    }
    return *run.prefixed;
  }

  // The glyphs of a run, laid out as a one-line plain QStaticText lays its
  // text out: drawn at the same point they land on the same pixels.
  const TShapedText& Shape(std::unique_ptr<TShapedText>& slot, std::string_view text) {
    if (!slot) {
      slot = std::make_unique<TShapedText>();
      QTextLayout layout(ToQString(text), shapeFont);
      layout.setCacheEnabled(true);
      qreal top = 0;
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(kUnboundedLine);
        line.setPosition(QPointF(0, top));
        top += line.height();
        if (line.leading() < 0) top += std::ceil(line.leading());
      }
      layout.endLayout();
      for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty()) continue;
        TShapedText::Part part;
        part.font = run.rawFont();
        part.glyphs.assign(glyphs.begin(), glyphs.end());
        part.positions.assign(positions.begin(), positions.end());
        part.positions.resize(part.glyphs.size());
        slot->parts.push_back(std::move(part));
      }
      for (TShapedText::Part& part : slot->parts) {
        part.run.setRawFont(part.font);
        part.run.setRawData(part.glyphs.data(), part.positions.data(), static_cast<int>(part.glyphs.size()));
      }
    }
    return *slot;
  }

  static constexpr size_t kMaxRuns = 16384;
  static constexpr qreal kUnboundedLine = 8388607;  // the widest line a layout takes
  std::string name;
  int size;
  TFontStyles style;
  int orientation;
  int dpiX, dpiY;
  QFont font;
  QFontMetrics metrics;
  int height = 0;
  int ascent = 0;
  bool underline = false, strikeOut = false;
  int lineWidth = 1, underlineY = 0, strikeOutY = 0;  // decoration lines, from the top of the text
  QFont shapeFont;  // the font without underline and strike-out
  std::unordered_map<std::string, Run, Hash, std::equal_to<>> runs;
  const std::string* lastKey = nullptr;  // the run Find returned last
  Run* lastRun = nullptr;
  int ascii[128];  // widths of single ASCII characters, -1 until asked for
};

namespace {
// The shared font cache: entries by key, the most recently used first. When
// it is full the entry used longest ago goes, so that markup with more fonts
// than the cache holds loses only its rare fonts, never the common ones. A
// font asked for again after it went means the fonts in use do not fit:
// then the cache grows by one, up to its maximum, instead of dropping
// another (every paint of such markup would otherwise make all its fonts
// anew, and making a font costs far more than measuring a page with it).
struct FontCache {
  using Order = std::list<std::pair<std::string, std::shared_ptr<TFontEntry>>>;
  Order order;
  std::unordered_map<std::string_view, Order::iterator> index;  // views of the keys in order
  std::list<std::string> gone;                                  // keys dropped lately, newest first
  std::unordered_map<std::string_view, std::list<std::string>::iterator> goneIndex;
  size_t capacity = FontCacheCapacity;

  void DropLeastRecent() {
    auto& [key, entry] = order.back();
    // An entry still in use lives on in its canvases.
    TFontEntry::TotalRuns() -= entry->runs.size();
    index.erase(key);
    gone.push_front(std::move(key));
    goneIndex.emplace(gone.front(), gone.begin());
    order.pop_back();
    if (gone.size() > capacity) {
      goneIndex.erase(gone.back());
      gone.pop_back();
    }
  }
};

FontCache& Registry() {
  static FontCache cache;
  return cache;
}

std::shared_ptr<TFontEntry> LookupFont(const TFont& f, int dpiX, int dpiY) {
  FontCache& cache = Registry();
  // A canvas lives for one paint (a tree makes one per row) and starts
  // without recent fonts: the fonts used last are found without a key.
  int looked = 0;
  for (auto it = cache.order.begin(); it != cache.order.end() && looked < 8; ++it, ++looked) {
    if (!it->second->Matches(f, dpiX, dpiY)) continue;
    if (it != cache.order.begin()) cache.order.splice(cache.order.begin(), cache.order, it);
    return it->second;
  }
  std::string key = UpperCase(f.Name());
  key += '|' + std::to_string(f.Size()) + '|' + std::to_string(f.Style().Bits()) + '|' +
         std::to_string(f.Orientation()) + '|' + std::to_string(dpiX) + '|' + std::to_string(dpiY);
  auto it = cache.index.find(key);
  if (it != cache.index.end()) {
    cache.order.splice(cache.order.begin(), cache.order, it->second);
    return it->second->second;
  }
  auto again = cache.goneIndex.find(key);
  if (again != cache.goneIndex.end()) {
    const auto at = again->second;
    cache.goneIndex.erase(again);
    cache.gone.erase(at);
    cache.capacity = std::min(cache.capacity + 1, FontCacheMaxCapacity);
  }
  while (cache.order.size() >= cache.capacity) cache.DropLeastRecent();
  auto entry = std::make_shared<TFontEntry>(f, dpiX, dpiY);
  cache.order.emplace_front(std::move(key), entry);
  cache.index.emplace(cache.order.front().first, cache.order.begin());
  return entry;
}
}  // namespace

void TFontEntry::ForgetAllRuns() {
  for (auto& [key, entry] : Registry().order) entry->ForgetRuns();
  TotalRuns() = 1;
}

// -------------------------------------------------------------------- TCanvas

TCanvas::TCanvas(QPaintDevice* device) : m_device(device) {}

TCanvas::TCanvas(QPainter* painter) : m_device(painter->device()), m_painter(painter) {}

TCanvas::~TCanvas() {
  Release();
  if (m_batch) {
    m_batchDepth = 1;
    EndTextBatch();
  }
}

namespace {
// Batches are made once and handed from canvas to canvas (a tree paints
// each row on a canvas of its own).
std::vector<std::unique_ptr<TTextBatch>>& BatchPool() {
  static std::vector<std::unique_ptr<TTextBatch>> pool;
  return pool;
}
}  // namespace

void TCanvas::BeginTextBatch() {
  if (m_batchDepth++ > 0) return;
  std::vector<std::unique_ptr<TTextBatch>>& pool = BatchPool();
  if (pool.empty()) {
    m_batch = new TTextBatch;
  } else {
    m_batch = pool.back().release();
    pool.pop_back();
  }
}

void TCanvas::EndTextBatch() {
  if (m_batchDepth == 0 || --m_batchDepth > 0) return;
  FlushText();
  m_batch->font = QRawFont();  // the pool holds on to no font
  BatchPool().emplace_back(m_batch);
  m_batch = nullptr;
}

void TCanvas::FlushText() {
  if (!m_batch || m_batch->Empty()) return;
  TTextBatch& b = *m_batch;
  QPainter* p = BegunPainter();
  if (!m_textPenValid || m_textPen != b.colour) {
    p->setPen(ToQColor(b.colour));
    m_textPen = b.colour;
    m_textPenValid = true;
  }
  if (!b.glyphs.empty()) {
    b.run.setRawFont(b.font);
    b.run.setRawData(b.glyphs.data(), b.positions.data(), static_cast<int>(b.glyphs.size()));
    p->drawGlyphRun(QPointF(0, 0), b.run);
  }
  if (!b.lines.empty()) {
    const QColor colour = ToQColor(b.colour);
    for (const QRect& r : b.lines) p->fillRect(r, colour);
  }
  b.glyphs.clear();
  b.positions.clear();
  b.lines.clear();
}

void TCanvas::DrawGlyphs(const TShapedText& shaped, int x, int y, TColor colour, const QRect* lines, int lineCount) {
  if (!m_batch) {
    QPainter* p = Painter();
    SetTextPen(colour);
    for (const TShapedText::Part& part : shaped.parts) p->drawGlyphRun(QPointF(x, y), part.run);
    if (lineCount > 0) {
      const QColor c = ToQColor(colour);
      for (int i = 0; i < lineCount; ++i) p->fillRect(lines[i], c);
    }
    return;
  }
  TTextBatch& b = *m_batch;
  const QPointF at(x, y);
  for (const TShapedText::Part& part : shaped.parts) {
    if (b.colour != colour || !(b.font == part.font)) {
      FlushText();
      b.colour = colour;
      b.font = part.font;
    }
    b.glyphs.insert(b.glyphs.end(), part.glyphs.begin(), part.glyphs.end());
    for (const QPointF& pos : part.positions) b.positions.push_back(pos + at);
  }
  if (lineCount > 0) {
    if (b.colour != colour) {
      FlushText();
      b.colour = colour;
    }
    b.lines.insert(b.lines.end(), lines, lines + lineCount);
  }
}

QPainter* TCanvas::Painter() {
  if (m_batch && !m_batch->Empty()) FlushText();
  return BegunPainter();
}

QPainter* TCanvas::BegunPainter() {
  if (!m_painter) {
    m_painter = new QPainter(m_device);
    m_ownsPainter = true;
    m_painterFont = nullptr;
    m_textPenValid = false;
    if (m_hasClip) m_painter->setClipRect(QRect(m_clip.Left, m_clip.Top, m_clip.Width(), m_clip.Height()));
  }
  return m_painter;
}

void TCanvas::Release() {
  FlushText();
  if (m_ownsPainter) {
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
    m_ownsPainter = false;
  }
  m_painterFont = nullptr;
  m_textPenValid = false;
}

// A widget answers its resolution through its screen, which is costly to ask
// for every run of text; a canvas lives for one paint, so it asks once.
int TCanvas::PixelsPerInchX() const {
  if (m_dpiX == 0) m_dpiX = m_device ? m_device->logicalDpiX() : 96;
  return m_dpiX;
}
int TCanvas::PixelsPerInchY() const {
  if (m_dpiY == 0) m_dpiY = m_device ? m_device->logicalDpiY() : 96;
  return m_dpiY;
}

TFontEntry& TCanvas::FontEntry() {
  if (m_fontEntryVersion != m_font.Version()) {
    const int dx = PixelsPerInchX(), dy = PixelsPerInchY();
    if (!m_fontEntry || !m_fontEntry->Matches(m_font, dx, dy)) {
      std::shared_ptr<TFontEntry> found;
      for (auto& recent : m_recentFonts)
        if (recent && recent->Matches(m_font, dx, dy)) found = recent;
      if (!found) {
        found = LookupFont(m_font, dx, dy);
        std::move_backward(std::begin(m_recentFonts), std::end(m_recentFonts) - 1, std::end(m_recentFonts));
        m_recentFonts[0] = found;
      }
      m_fontEntry = std::move(found);
    }
    m_fontEntryVersion = m_font.Version();
  }
  return *m_fontEntry;
}

void TCanvas::ApplyFont() {
  TFontEntry& fe = FontEntry();
  QPainter* p = Painter();
  if (m_painterFont != &fe) {
    p->setFont(fe.shapeFont);
    m_painterFont = &fe;
  }
}

void TCanvas::SetTextPen(TColor color) {
  if (m_textPenValid && m_textPen == color) return;
  Painter()->setPen(ToQColor(color));
  m_textPen = color;
  m_textPenValid = true;
}

void TCanvas::ApplyPen() {
  m_textPenValid = false;
  QPainter* p = Painter();
  if (m_pen.Style() == psClear || m_pen.Color() == clNone) {
    p->setPen(Qt::NoPen);
    return;
  }
  QPen pen(ToQColor(m_pen.Color()));
  pen.setWidth(std::max(1, m_pen.Width()));
  pen.setCosmetic(true);
  if (m_pen.Style() == psDot) pen.setStyle(Qt::DotLine);
  p->setPen(pen);
}

int TCanvas::TextWidth(std::string_view text) {
  TFontEntry& fe = FontEntry();
  // Layout asks for the width of a blank after every word.
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
    int& w = fe.ascii[static_cast<unsigned char>(text[0])];
    if (w < 0) w = fe.Advance(text);
    return w;
  }
  return fe.Width(fe.Find(text), text);
}

int TCanvas::TextHeight(std::string_view) { return FontEntry().height; }

TSize TCanvas::TextExtent(std::string_view text) { return TSize{TextWidth(text), TextHeight(text)}; }

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TRect r(x, y, x + TextWidth(text), y + TextHeight(text));
  DrawTextEx(this, text, r, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
  m_penPos = TPoint(r.Right, y);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  QPainter* p = Painter();
  const bool filled = m_brush.Style() == bsSolid && m_brush.Color() != clNone;
  if (filled) p->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(m_brush.Color()));
  // An outline in the fill's own colour adds nothing (bands and gradients).
  const bool outlineShows = !(filled && m_pen.Color() == m_brush.Color() && m_pen.Style() == psSolid);
  if (outlineShows && m_pen.Style() != psClear && m_pen.Color() != clNone) {
    ApplyPen();
    p->setBrush(Qt::NoBrush);
    const int w = std::max(1, m_pen.Width());
    // A one-pixel pen stays one device pixel wide on a scaled painter; on
    // whole device pixels its outline is four strips, as a wider pen's is.
    if (w == 1 && !(m_pen.Style() == psSolid && OnWholeDevicePixels(p))) {
      p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    } else {
      const QColor c = ToQColor(m_pen.Color());
      p->fillRect(QRect(left, top, right - left, w), c);
      p->fillRect(QRect(left, bottom - w, right - left, w), c);
      p->fillRect(QRect(left, top, w, bottom - top), c);
      p->fillRect(QRect(right - w, top, w, bottom - top), c);
    }
  }
}

void TCanvas::FillRect(const TRect& r) {
  if (r.IsEmpty() || m_brush.Style() == bsClear || m_brush.Color() == clNone) return;
  Painter()->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(m_brush.Color()));
}

void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty() || m_brush.Color() == clNone) return;
  QPainter* p = Painter();
  const QColor c = ToQColor(m_brush.Color());
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::MoveTo(int x, int y) { m_penPos = TPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
  const TPoint from = m_penPos;
  m_penPos = TPoint(x, y);
  if (m_pen.Style() == psClear || m_pen.Color() == clNone) return;
  const int dx = x - from.X, dy = y - from.Y;
  if (dx == 0 && dy == 0) return;
  QPainter* p = Painter();
  ApplyPen();
  // The end point is not part of the line: step back one pixel along it.
  const int adx = std::abs(dx), ady = std::abs(dy);
  int ex = x, ey = y;
  if (adx == 0 || ady == 0 || adx == ady) {
    ex -= (dx > 0) - (dx < 0);
    ey -= (dy > 0) - (dy < 0);
  }
  if (ex == from.X && ey == from.Y)
    p->drawPoint(from.X, from.Y);
  else
    p->drawLine(from.X, from.Y, ex, ey);
}

void TCanvas::DrawFocusRect(const TRect& r) { DrawDottedFrame(r, Qt::white, true); }

void TCanvas::DrawFocusRect(const TRect& r, TColor color) {
  if (color == clNone) return;
  DrawDottedFrame(r, ToQColor(color), false);
}

void TCanvas::DrawDottedFrame(const TRect& r, const QColor& color, bool invert) {
  if (r.IsEmpty()) return;
  // The pixels of the frame whose distance from the top left corner is even:
  // inverted, so that a second call erases the frame, or in a colour.
  QPainter* p = Painter();
  const int l = r.Left, t = r.Top, right = r.Right - 1, bottom = r.Bottom - 1;
  p->save();
  if (invert) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (OnWholeDevicePixels(p)) {
    // Whole device pixels: four strips of a checkered brush, the fast path.
    const QBrush dotted(color, Qt::Dense4Pattern);
    p->setBrushOrigin(l + 1, t);  // the pattern's first pixel is clear
    p->fillRect(QRect(l, t, r.Width(), 1), dotted);
    if (bottom > t) p->fillRect(QRect(l, bottom, r.Width(), 1), dotted);
    if (bottom - t > 1) {
      p->fillRect(QRect(l, t + 1, 1, bottom - t - 1), dotted);
      if (right > l) p->fillRect(QRect(right, t + 1, 1, bottom - t - 1), dotted);
    }
  } else {
    // Scaled: each dot is a logical pixel, so the frame keeps its look.
    QVarLengthArray<QRect, 512> dots;
    for (int x = l; x <= right; x += 2) dots.append(QRect(x, t, 1, 1));
    if (bottom > t)
      for (int x = l + ((bottom - t) & 1); x <= right; x += 2) dots.append(QRect(x, bottom, 1, 1));
    for (int y = t + 2; y < bottom; y += 2) dots.append(QRect(l, y, 1, 1));
    if (right > l)
      for (int y = t + 1 + ((right - l + 1) & 1); y < bottom; y += 2) dots.append(QRect(right, y, 1, 1));
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawRects(dots.data(), int(dots.size()));
  }
  p->restore();
  m_painterFont = nullptr;
  m_textPenValid = false;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(this, TRect(x, y, x + graphic->Width(), y + graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(this, r);
}

TColor TCanvas::Pixels(int x, int y) {
  FlushText();
  auto* image = dynamic_cast<QImage*>(m_device);
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return clNone;
  return FromQColor(QColor(image->pixel(x, y)));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  QPainter* p = Painter();
  p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TCanvas::SetClipRect(const TRect& r) {
  FlushText();
  m_hasClip = true;
  m_clip = r;
  if (m_painter) m_painter->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TCanvas::RemoveClip() {
  FlushText();
  m_hasClip = false;
  if (m_painter) m_painter->setClipping(false);
}

TRect TCanvas::ClipRect() const {
  if (m_hasClip) return m_clip;
  return m_device ? TRect(0, 0, m_device->width(), m_device->height()) : TRect();
}

// -------------------------------------------------------------- text output

namespace {

// Text drawn by the generic path: tabs, rotation, ellipsis, several lines.
// Rotated text turns about the top-left corner of its cell, which is placed
// at the bottom-left of the unrotated cell: the text rises from the line it
// stands on, on the pen's side of it.
void DrawGeneric(TCanvas* dc, const QString& text, const QRect& box, int qtFlags) {
  QPainter* p = dc->Painter();
  p->setFont(dc->FontEntry().font);  // with its decorations
  dc->ForgetPainterFont();
  const int tenths = dc->Font()->Orientation();
  if (tenths == 0) {
    p->drawText(box, qtFlags, text);
    return;
  }
  p->save();
  p->translate(box.left(), box.bottom() + 1);
  p->rotate(-tenths / 10.0);
  p->drawText(QRect(0, 0, box.width(), box.height()), qtFlags, text);
  p->restore();
}

}  // namespace

int DrawTextEx(HDC dc, std::string_view text, TRect& rect, unsigned flags) {
  if (!dc) return 0;
  TFontEntry& fe = dc->FontEntry();
  const bool multiLine = !(flags & DT_SINGLELINE) && (HasChar(text, '\n') || HasChar(text, '\r'));
  int qtFlags = Qt::AlignLeft | Qt::AlignTop;
  if (!(flags & DT_NOPREFIX)) qtFlags |= Qt::TextShowMnemonic;
  if (flags & DT_EXPANDTABS) qtFlags |= Qt::TextExpandTabs;

  if (multiLine) {
    const QString qs = ToQString(text);
    const QRect bound = fe.metrics.boundingRect(QRect(rect.Left, rect.Top, 1 << 20, 1 << 20), qtFlags, qs);
    if (flags & DT_CALCRECT) {
      rect.Right = rect.Left + bound.width();
      rect.Bottom = rect.Top + bound.height();
      return bound.height();
    }
    if (flags & DT_CENTER) qtFlags = (qtFlags & ~Qt::AlignLeft) | Qt::AlignHCenter;
    if (flags & DT_RIGHT) qtFlags = (qtFlags & ~Qt::AlignLeft) | Qt::AlignRight;
    QPainter* p = dc->Painter();
    dc->ApplyFont();
    dc->SetTextPen(dc->Font()->Color());
    p->save();
    if (!(flags & DT_NOCLIP)) p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
    DrawGeneric(dc, qs, QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), qtFlags);
    p->restore();
    return bound.height();
  }

  TFontEntry::Run& run = fe.Find(text);
  const bool prefix = !(flags & DT_NOPREFIX) && run.hasAmpersand;
  const bool tabs = (flags & DT_EXPANDTABS) && run.hasTab;
  const bool rotated = dc->Font()->Orientation() != 0;
  // Prefixed runs are shown without their ampersands; tabs take the generic path.
  TFontEntry::Prefixed* pre = prefix ? &fe.Prefix(run, text) : nullptr;
  int width = tabs ? fe.metrics.size(Qt::TextSingleLine | (qtFlags & (Qt::TextShowMnemonic | Qt::TextExpandTabs)),
                                     ToQString(text)).width()
              : pre ? pre->width
                    : fe.Width(run, text);
  const int h = fe.height;
  if (flags & DT_CALCRECT) {
    rect.Right = rect.Left + width;
    rect.Bottom = rect.Top + h;
    return h;
  }
  if (text.empty()) return h;

  QString elided;
  const bool elide = (flags & DT_END_ELLIPSIS) && width > rect.Width();
  if (elide) {
    elided = fe.metrics.elidedText(ToQString(text), Qt::ElideRight, std::max(0, rect.Width()),
                                   qtFlags & (Qt::TextShowMnemonic | Qt::TextExpandTabs));
    width = fe.metrics.size(Qt::TextSingleLine | (qtFlags & (Qt::TextShowMnemonic | Qt::TextExpandTabs)), elided)
                .width();
  }

  int x = rect.Left;
  if (flags & DT_CENTER)
    x = rect.Left + (rect.Width() - width) / 2;
  else if (flags & DT_RIGHT)
    x = rect.Right - width;
  int y = rect.Top;
  if ((flags & DT_SINGLELINE) && (flags & DT_BOTTOM))
    y = rect.Bottom - h;
  else if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
    y = rect.Top + (rect.Height() - h) / 2;

  // Rotated text leaves its cell by design and is not clipped to it.
  const bool clip = !(flags & DT_NOCLIP) && !rotated &&
                    (x < rect.Left || x + width > rect.Right || y < rect.Top || y + h > rect.Bottom);
  if (clip && rect.IsEmpty()) return h;
  const TColor fc = dc->Font()->Color();
  TBrush* brush = dc->Brush();
  const bool fill = brush->Style() == bsSolid && brush->Color() != clNone && !rotated;
  const bool generic = tabs || elide || rotated;
  // The glyphs of a run that fits its cell on a clear background: gathered
  // while the canvas batches text, so that a line's runs of one font and
  // colour are drawn together.
  auto glyphs = [&] {
    QRect lines[3];
    int count = 0;
    const TShapedText* shaped;
    if (pre) {
      shaped = &fe.Shape(pre->shaped, pre->shown);
      if (pre->underlineLeft >= 0)
        lines[count++] = QRect(x + pre->underlineLeft, y + fe.underlineY, pre->underlineRight - pre->underlineLeft,
                               fe.lineWidth);
    } else {
      shaped = &fe.Shape(run.shaped, text);
    }
    if (fe.underline) lines[count++] = QRect(x, y + fe.underlineY, width, fe.lineWidth);
    if (fe.strikeOut) lines[count++] = QRect(x, y + fe.strikeOutY, width, fe.lineWidth);
    dc->DrawGlyphs(*shaped, x, y, fc, lines, count);
  };
  if (!clip && !fill && !generic) {
    if (fc != clNone) glyphs();
    return h;
  }
  QPainter* p = dc->Painter();  // draws the text gathered so far
  if (fc != clNone) dc->SetTextPen(fc);  // before any save, so a restore keeps it
  if (clip) {
    p->save();
    p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
  }
  if (fill) p->fillRect(QRect(x, y, width, h), ToQColor(brush->Color()));
  if (fc != clNone) {
    if (generic) {
      DrawGeneric(dc, elide ? elided : ToQString(text), QRect(x, y, std::max(width, 1) + 1, h),
                  qtFlags | Qt::TextSingleLine);
    } else {
      glyphs();
      if (clip) dc->FlushText();  // inside the clip
    }
  }
  if (clip) p->restore();
  return h;
}

int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags) { return DrawTextEx(dc, text, rect, flags); }

bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize& size) {
  if (!dc) return false;
  size = dc->TextExtent(text);
  return true;
}

int SetBkMode(HDC, int) { return TRANSPARENT; }

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  if (index == LOGPIXELSX) return dc->PixelsPerInchX();
  if (index == LOGPIXELSY) return dc->PixelsPerInchY();
  return 0;
}

double ContrastRatio(QRgb a, QRgb b) {
  auto luminance = [](QRgb c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool OnWholeDevicePixels(const QPainter* painter) {
  const QTransform& m = painter->deviceTransform();
  return m.type() <= QTransform::TxTranslate && m.dx() == std::floor(m.dx()) && m.dy() == std::floor(m.dy());
}

QSizeF PainterPixelRatio(const QPainter* painter) {
  if (!painter || !painter->isActive()) return QSizeF(1, 1);
  // The device transform holds the device's ratio also where a widget's
  // painter is redirected into a finer image, whose device() is the widget.
  const QTransform t = painter->deviceTransform();
  const qreal x = std::hypot(t.m11(), t.m12()), y = std::hypot(t.m21(), t.m22());
  return QSizeF(x > 0 ? x : 1, y > 0 ? y : 1);
}

namespace {
void DrawStyledOption(QPainter* p, QStyle* style, TStyledPart part, const QStyleOptionButton& opt) {
  const QRect& r = opt.rect;
  switch (part) {
    case TStyledPart::CheckBox: style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p); break;
    case TStyledPart::RadioButton: style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, p); break;
    case TStyledPart::PushButton: style->drawControl(QStyle::CE_PushButtonBevel, &opt, p); break;
    case TStyledPart::ComboButton: {
      style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, p);
      QStyleOption arrow;
      arrow.rect = r.adjusted(3, 3, -3, -3);
      arrow.state = opt.state;
      arrow.palette = opt.palette;
      style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, p);
      break;
    }
  }
}

// The looks of styled parts, drawn once for each style, part, state, size,
// resolution and palette. A look whose style has gone is drawn again.
struct StyledPartKey {
  const QStyle* style;
  int part;
  uint state;
  int width, height;
  qreal ratio;
  qint64 palette;
  bool operator==(const StyledPartKey&) const = default;
};
struct StyledPartKeyHash {
  size_t operator()(const StyledPartKey& k) const {
    return qHashMulti(0, quintptr(k.style), k.part, k.state, k.width, k.height, k.ratio, k.palette);
  }
};
struct StyledPartLookEntry {
  QPointer<QStyle> style;
  QImage look;
};

// The largest contrast (as luminance ratio) with surface of the pixels of the
// outer ring of a part drawn by style on it: the box's edge, not its mark.
double Standout(QStyle* style, TStyledPart part, QStyleOptionButton opt, const QColor& surface) {
  QImage image(opt.rect.size(), QImage::Format_RGB32);
  image.fill(surface);
  opt.rect = QRect(QPoint(0, 0), opt.rect.size());
  QPainter painter(&image);
  DrawStyledOption(&painter, style, part, opt);
  painter.end();
  double best = 1;
  const int w = image.width(), h = image.height(), ring = 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < ring || y < ring || x >= w - ring || y >= h - ring)
        best = std::max(best, ContrastRatio(image.pixel(x, y), surface.rgb()));
  return best;
}

// Styles draw check boxes and radio buttons for a window's background. On
// another surface (a list's base) the box may not stand out: its fill then
// moves towards the text colour until it stands out from that surface as far
// as it does from the window. Worked out once per style, part, palette and surface.
QPalette SurfacePalette(QStyle* style, TStyledPart part, const QStyleOptionButton& opt, const QColor& surface) {
  struct Key {
    const QStyle* style;
    int part;
    uint state;
    qint64 palette;
    QRgb surface;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return qHashMulti(0, quintptr(k.style), k.part, k.state, k.palette, k.surface);
    }
  };
  static std::unordered_map<Key, QPalette, KeyHash> palettes;
  const Key key{style, int(part), uint(opt.state), opt.palette.cacheKey(), surface.rgb()};
  if (auto it = palettes.find(key); it != palettes.end()) return it->second;
  if (palettes.size() >= 64) palettes.clear();
  QPalette pal = opt.palette;
  const double wanted = Standout(style, part, opt, opt.palette.color(QPalette::Window));
  QStyleOptionButton trial = opt;
  const QColor base = opt.palette.color(QPalette::Base), text = opt.palette.color(QPalette::Text);
  for (int step = 0; step <= 10 && Standout(style, part, trial, surface) < wanted; ++step) {
    const double t = step / 20.0 + 0.05;
    const QColor fill = QColor::fromRgbF(base.redF() + (text.redF() - base.redF()) * t,
                                         base.greenF() + (text.greenF() - base.greenF()) * t,
                                         base.blueF() + (text.blueF() - base.blueF()) * t);
    pal = opt.palette;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) pal.setColor(g, QPalette::Base, fill);
    trial.palette = pal;
  }
  palettes.emplace(key, pal);
  return pal;
}

const QImage& StyledPartLook(QStyle* style, TStyledPart part, const QStyleOptionButton& opt, qreal ratio) {
  static std::unordered_map<StyledPartKey, StyledPartLookEntry, StyledPartKeyHash> looks;
  const StyledPartKey key{style, int(part), uint(opt.state), opt.rect.width(), opt.rect.height(), ratio,
                          opt.palette.cacheKey()};
  auto it = looks.find(key);
  if (it != looks.end() && it->second.style) return it->second.look;
  if (looks.size() >= 256) looks.clear();  // palettes and sizes come and go; the parts in use come back
  QImage look(qRound(opt.rect.width() * ratio), qRound(opt.rect.height() * ratio),
               QImage::Format_ARGB32_Premultiplied);
  look.setDevicePixelRatio(ratio);
  look.fill(Qt::transparent);
  QPainter painter(&look);
  QStyleOptionButton local = opt;
  local.rect = QRect(QPoint(0, 0), opt.rect.size());
  DrawStyledOption(&painter, style, part, local);
  painter.end();
  StyledPartLookEntry& entry = looks[key];
  entry.style = style;
  entry.look = std::move(look);
  return entry.look;
}
}  // namespace

void DrawStyledPart(HDC dc, QStyle* style, const TRect& rect, TStyledPart part, const TStyledState& state) {
  if (!dc || rect.IsEmpty()) return;
  QPainter* p = dc->Painter();
  const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
  p->save();
  if (!style) {
    if (part == TStyledPart::PushButton)
      qDrawShadePanel(p, r, QPalette(), state.pressed, 1);
    else if (part == TStyledPart::RadioButton)
      p->drawEllipse(r.adjusted(0, 0, -1, -1));
    else
      p->drawRect(r.adjusted(0, 0, -1, -1));
    p->restore();
    return;
  }
  QStyleOptionButton opt;
  opt.rect = r;
  // In the palette of the widget painted on, else the application's.
  const QWidget* widget = dynamic_cast<const QWidget*>(p->device());
  opt.palette = widget ? widget->palette() : QApplication::palette();
  opt.state = state.enabled ? QStyle::State_Enabled : QStyle::State_None;
  opt.state |= state.check == 1 ? QStyle::State_On : state.check == 2 ? QStyle::State_NoChange : QStyle::State_Off;
  opt.state |= state.pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  if (state.hot) opt.state |= QStyle::State_MouseOver;
  if (widget && (part == TStyledPart::CheckBox || part == TStyledPart::RadioButton)) {
    const QColor surface = opt.palette.color(widget->backgroundRole());
    if (surface != opt.palette.color(QPalette::Window)) opt.palette = SurfacePalette(style, part, opt, surface);
  }
  // Styles draw their parts from gradients and paths, which costs more than a
  // copy: each look is drawn once and copied where it lands on whole device
  // pixels.
  const QTransform& dt = p->deviceTransform();
  const qreal ratio = dt.m11();
  const QPointF at = dt.map(QPointF(r.topLeft()));
  const bool whole = dt.type() <= QTransform::TxScale && ratio > 0 && dt.m22() == ratio &&
                     at == at.toPoint() && r.width() * ratio == std::floor(r.width() * ratio) &&
                     r.height() * ratio == std::floor(r.height() * ratio);
  if (whole && qApp && QThread::currentThread() == qApp->thread()) {
    p->drawImage(r.topLeft(), StyledPartLook(style, part, opt, ratio));
    p->restore();
    return;
  }
  DrawStyledOption(p, style, part, opt);
  p->restore();
}

bool DrawFrameControl(HDC dc, const TRect& rect, unsigned type, unsigned state) {
  if (!dc || rect.IsEmpty()) return false;
  // Frame controls have the classic look; the visual-style library draws the themed one.
  static QStyle* classic = nullptr;
  if (!classic && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    classic = QStyleFactory::create("Windows");
    if (!classic) classic = QApplication::style();
  }
  TStyledState s;
  s.enabled = !(state & DFCS_INACTIVE);
  s.pressed = state & DFCS_PUSHED;
  s.hot = state & DFCS_HOT;
  const unsigned kind = state & 0x1F;
  s.check = !(state & DFCS_CHECKED) ? 0 : kind == DFCS_BUTTON3STATE ? 2 : 1;
  TStyledPart part;
  if (type == DFC_BUTTON)
    part = kind == DFCS_BUTTONPUSH    ? TStyledPart::PushButton
           : kind == DFCS_BUTTONRADIO ? TStyledPart::RadioButton
                                      : TStyledPart::CheckBox;
  else if (type == DFC_SCROLL && kind == DFCS_SCROLLCOMBOBOX)
    part = TStyledPart::ComboButton;
  else
    return false;
  DrawStyledPart(dc, classic, rect, part, s);
  return true;
}

// -------------------------------------------------------------------- TBitmap

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() { m_canvas.reset(); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  if (m_canvas) m_canvas->Release();
  QImage image;
  if (width > 0 && height > 0) {
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!m_image.isNull()) {
      image.setDotsPerMeterX(m_image.dotsPerMeterX());
      image.setDotsPerMeterY(m_image.dotsPerMeterY());
      QPainter p(&image);
      p.drawImage(0, 0, m_image);
    } else {
      image.setDotsPerMeterX(qRound(96 / 0.0254));
      image.setDotsPerMeterY(qRound(96 / 0.0254));
    }
  }
  m_image = image;
  m_canvas.reset();
  if (OnChange) OnChange(this);
}

void TBitmap::SetPixelsPerInch(int dpi) {
  if (m_canvas) m_canvas->Release();
  m_canvas.reset();
  if (m_image.isNull()) return;
  m_image.setDotsPerMeterX(qRound(dpi / 0.0254));
  m_image.setDotsPerMeterY(qRound(dpi / 0.0254));
}

TCanvas* TBitmap::Canvas() {
  if (!m_canvas) m_canvas = std::make_unique<TCanvas>(&m_image);
  return m_canvas.get();
}

const QImage& TBitmap::Image() {
  if (m_canvas) m_canvas->Release();
  return m_image;
}

void TBitmap::SetImage(const QImage& image) {
  if (m_canvas) m_canvas->Release();
  m_canvas.reset();
  m_image = image.convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange(this);
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  if (other.m_canvas) other.m_canvas->Release();
  SetImage(other.m_image);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  if (Empty() || !canvas) return;
  if (m_canvas) m_canvas->Release();
  canvas->Painter()->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), m_image);
}

void TBitmap::SaveToFile(const std::string& fileName) {
  if (!Image().save(QString::fromStdString(fileName))) throw EFOpenError("Cannot create file \"" + fileName + "\"");
}

void TBitmap::LoadFromFile(const std::string& fileName) {
  QImage image;
  if (!image.load(QString::fromStdString(fileName))) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  SetImage(image);
}

// ----------------------------------------------------------------- TImageList

void TImageList::SetSize(int width, int height) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_images.clear();
}

int TImageList::Add(const QImage& image) {
  QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (img.width() != m_width || img.height() != m_height)
    img = img.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_images.push_back(img);
  return Count() - 1;
}

int TImageList::Add(TBitmap* bitmap) { return bitmap ? Add(bitmap->Image()) : -1; }

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  if (!canvas || index < 0 || index >= Count()) return;
  QPainter* p = canvas->Painter();
  if (enabled) {
    p->drawImage(x, y, m_images[static_cast<size_t>(index)]);
    return;
  }
  QImage grey = m_images[static_cast<size_t>(index)].convertToFormat(QImage::Format_ARGB32);
  for (int yy = 0; yy < grey.height(); ++yy) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(yy));
    for (int xx = 0; xx < grey.width(); ++xx) {
      const int g = qGray(line[xx]);
      line[xx] = qRgba(g, g, g, qAlpha(line[xx]) / 2);
    }
  }
  p->drawImage(x, y, grey);
}

bool TImageList::GetBitmap(int index, TBitmap* bitmap) {
  if (!bitmap || index < 0 || index >= Count()) return false;
  bitmap->SetImage(m_images[static_cast<size_t>(index)]);
  return true;
}

}  // namespace paramcontrols
