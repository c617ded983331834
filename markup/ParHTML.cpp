// Layout, drawing and hit testing of the markup.
//
// The markup is normalised once per call, then laid out line by line. Every
// line goes through LayoutLine twice: a measuring pass that decides how much
// of the text the line takes, and a second pass over exactly that part of the
// text in the aligned line box, which draws it (or hit-tests it). Both passes
// run the same code; only what they do with a run differs. The text is walked
// by position, never copied from the front, so a call is linear in the size
// of the markup; widths and shaped runs come from the canvas's font cache.

#include "markup/ParHTML.h"

#include "markup/ControlTag.h"
#include "markup/MarkupText.h"
#include "pictures/PictureContainer.h"
#include "platform/Library.h"
#include "platform/Shell.h"
#include "themes/ParXPVS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

bool IsWinXP = false;

void ComputeIsWinXP() {
  OSVERSIONINFO info;
  info.dwOSVersionInfoSize = 148;
  IsWinXP = GetVersionEx(&info) &&
            (info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0));
}

namespace {

using markup::FindCI;
using markup::StartsWithCI;
using markup::Up;

// Leading decimal digits, saturated; 0 when there are none.
int ReadNumber(std::string_view v, int limit = 100000) {
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = std::min<long long>(n * 10 + (c - '0'), limit);
  }
  return static_cast<int>(n);
}

// A whole (optionally signed) number, saturated; false when v is not one.
bool ReadWholeNumber(std::string_view v, int& out, int limit = 100000) {
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  if (i == v.size()) return false;
  long long n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
    n = std::min<long long>(n * 10 + (v[i] - '0'), limit);
  }
  out = static_cast<int>(neg ? -n : n);
  return true;
}

// Value of the first occurrence of an attribute: the text between the first
// double quote after the name and the next one, upper-cased unless asked not to.
bool Attribute(std::string_view tag, std::string_view upperName, std::string& value, bool upper = true) {
  const size_t p = FindCI(tag, upperName);
  if (p == std::string_view::npos) return false;
  value.clear();
  const size_t q1 = tag.find('"', p + upperName.size());
  if (q1 == std::string_view::npos) return true;
  const size_t q2 = tag.find('"', q1 + 1);
  const std::string_view v = tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1);
  value.reserve(v.size());
  for (char c : v) value += upper ? Up(c) : c;
  return true;
}

// The first double-quoted value of a tag, as written.
std::string FirstQuoted(std::string_view tag) {
  const size_t q1 = tag.find('"');
  if (q1 == std::string_view::npos) return {};
  const size_t q2 = tag.find('"', q1 + 1);
  return std::string(tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1));
}

struct NamedColour {
  const char* name;
  std::uint32_t value;
};
const NamedColour kNamedColours[] = {
    {"clred", 0x0000FF},          {"clblack", 0x000000},          {"clblue", 0xFF0000},
    {"clgreen", 0x008000},        {"claqua", 0xFFFF00},           {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},      {"clwhite", 0xFFFFFF},          {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},       {"clgray", 0x808080},           {"clolive", 0x008080},
    {"clnavy", 0x800000},         {"clpurple", 0x800080},         {"clteal", 0x808000},
    {"clmaroon", 0x000080},       {"clbackground", 0xFF000001},   {"clactivecaption", 0xFF000002},
    {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004},    {"clwindow", 0xFF000005},
    {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007},    {"clwindowtext", 0xFF000008},
    {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
    {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D},  {"clhighlighttext", 0xFF00000E},
    {"clbtnface", 0xFF00000F},    {"clbtnshadow", 0xFF000010},    {"clgraytext", 0xFF000011},
    {"clbtntext", 0xFF000012},    {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
    {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},      {"clinfotext", 0xFF000017},
    {"clinfobk", 0xFF000018},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int HexPair(std::string_view v, size_t at) {
  if (at + 2 > v.size()) return 0;
  return HexDigit(v[at]) * 16 + HexDigit(v[at + 1]);
}

TColor NumericColour(std::string_view v) { return RGB(HexPair(v, 1), HexPair(v, 3), HexPair(v, 5)); }

TColor NamedColourValue(std::string_view v) {
  for (const NamedColour& nc : kNamedColours)
    if (SameText(v, nc.name)) return TColorFromUInt(nc.value);
  return clBlack;
}

// ------------------------------------------------------------ normalisation

struct Entity {
  const char* upperName;  // with '&' and ';'
  const char* text;
};
// Replaced in the whole markup; the UTF-8 of each character.
const Entity kMarkupEntities[] = {
    {"&AMP;", "&&"},       {"&QUOT;", "\""},         {"&SECT;", "\xC2\xA7"}, {"&PERMIL;", "\xE2\x80\xB0"},
    {"&REG;", "\xC2\xAE"}, {"&COPY;", "\xC2\xA9"},   {"&PARA;", "\xC2\xB6"}, {"&TRADE;", "\xE2\x84\xA2"},
    {"&EURO;", "\xE2\x82\xAC"},
};

// Entities, the "<#" rule and line breaks. Replacing "&amp;" by "&&" can make
// the second ampersand start another entity, so the scan resumes on it.
std::string Normalise(std::string_view in) {
  std::string decoded;
  if (in.find('&') == std::string_view::npos) {
    decoded.assign(in);
  } else {
    std::string buf(in);
    decoded.reserve(buf.size());
    size_t i = 0;
    while (i < buf.size()) {
      if (buf[i] == '&') {
        const std::string_view rest(buf.data() + i, buf.size() - i);
        const Entity* hit = nullptr;
        for (const Entity& e : kMarkupEntities)
          if (StartsWithCI(rest, e.upperName)) {
            hit = &e;
            break;
          }
        if (hit) {
          const size_t len = std::strlen(hit->upperName);
          if (hit == &kMarkupEntities[0]) {
            decoded += '&';
            buf[i + len - 1] = '&';  // the second ampersand, scanned again
            i += len - 1;
          } else {
            decoded += hit->text;
            i += len;
          }
          continue;
        }
      }
      decoded += buf[i++];
    }
  }

  // "<#": the first one loses its "<" and the first ">" after it.
  size_t hashAt = decoded.find("<#");
  size_t gtAt = std::string::npos;
  if (hashAt != std::string::npos) gtAt = decoded.find('>', hashAt + 2);
  if (hashAt == std::string::npos && decoded.find('\n') == std::string::npos &&
      decoded.find('\r') == std::string::npos)
    return decoded;

  std::string out;
  out.reserve(decoded.size() + 16);
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char c = decoded[i];
    if (i == hashAt || i == gtAt || c == '\n') continue;
    if (c == '\r')
      out += "<BR>";
    else
      out += c;
  }
  return out;
}

// "&nbsp;", "&lt;" and "&gt;" inside a text run (lower case only).
bool DecodeRunEntities(std::string_view run, std::string& out) {
  if (run.find('&') == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (size_t i = 0; i < run.size();) {
    if (run[i] == '&') {
      const std::string_view rest = run.substr(i);
      if (rest.substr(0, 6) == "&nbsp;") { out += ' '; i += 6; changed = true; continue; }
      if (rest.substr(0, 4) == "&lt;") { out += '<'; i += 4; changed = true; continue; }
      if (rest.substr(0, 4) == "&gt;") { out += '>'; i += 4; changed = true; continue; }
    }
    out += run[i++];
  }
  return changed;
}

const char kBullet[] = "\xE2\x80\xA2";  // the bullet of odd list levels

enum class Pass { Measure, HitTest, Draw };
enum class Alignment { Left, Right, Center };

// State at the start of a line that the second pass must see again.
struct LineStart {
  bool inAnchor;
  std::string anchorId;
  int anchorStartX, anchorStartY;
  int anchorCount;
  int listLevel;
  int imageCounter;
};

// The states a tag switches that last until their closing tag and that only
// paint, or that each pass must follow in its own order: the measuring pass
// reaches a line's closing tags before the drawing pass draws that line, so
// each pass carries its own copy from line to line, as it does its font.
//   <P bgcolor>   band and brush, restored at </P>
//   <FONT bgcolor>, <BODY bgcolor>  brush, restored at </FONT>
//   <HI>          colours saved, restored at </HI>
//   <SHAD>, <E>   shadow and error underline, off at </SHAD>, </E>
//   <Z>           hidden text, off at </Z>
//   anchor hover  brush saved at <A>, restored at </A>
struct PaintState {
  TColor brushColor = clNone;
  TBrushStyle brushStyle = bsClear;
  bool paraBand = false, shadow = false, errUnderline = false, hidden = false;
  TColor savedFontBg = clNone, savedParaBg = clNone, savedHoverBg = clNone;
  TColor hiSavedColor = clNone, hiSavedBg = clNone;
};

struct Engine {
  Engine(TCanvas* canvas, const TRect& rect, const THTMLDrawArgs& a, Pass second, TPoint point,
         THTMLLayoutResult& out)
      : cv(canvas), bounds(rect), images(a.Images), px(point.X), py(point.Y), focusIndex(a.FocusIndex),
        hoverIndex(a.HoverIndex), rectAnchor(a.RectAnchor), shadowOffset(a.ShadowOffset),
        hitTestOnly(second == Pass::HitTest), measureOnly(second == Pass::Measure), printing(a.Printing),
        itemSelected(a.ItemSelected), blinkOn(a.BlinkOn), hoverTracking(a.HoverTracking), wordWrap(a.WordWrap),
        buttonDown(a.ButtonDown), imageScale(a.ImageScale), paramColor(a.ParamColor), hoverColor(a.HoverColor),
        hoverFontColor(a.HoverFontColor), shadowColor(a.ShadowColor), hitAnchor(out.HitAnchor),
        plainText(out.PlainText), focusedAnchor(out.FocusedAnchor), extentX(out.ExtentX), extentY(out.ExtentY),
        anchorCount(out.AnchorCount), rectAnchorIndex(out.RectAnchorIndex), anchorRect(out.AnchorRect),
        lineSpacing(a.LineSpacing), controlRect(out.ControlRect), controlId(out.ControlID),
        controlValue(out.ControlValue), controlType(out.ControlType), pictureCache(a.PictureCache),
        pictureContainer(a.PictureContainer), themeWindow(a.ThemeWindow) {}

  // Call arguments.
  TCanvas* cv;
  TRect bounds;
  TImageList* images;
  int px, py, focusIndex, hoverIndex, rectAnchor, shadowOffset;
  bool hitTestOnly, measureOnly, printing, itemSelected, blinkOn, hoverTracking, wordWrap, buttonDown;
  double imageScale;
  TColor paramColor, hoverColor, hoverFontColor, shadowColor;
  // Results.
  std::optional<std::string>& hitAnchor;
  std::string& plainText;
  std::string& focusedAnchor;
  int& extentX;
  int& extentY;
  int& anchorCount;
  int& rectAnchorIndex;
  TRect& anchorRect;
  int lineSpacing;
  TRect& controlRect;
  std::string& controlId;
  std::string& controlValue;
  std::string& controlType;
  THTMLPictureCache* pictureCache;
  TPictureContainer* pictureContainer;
  HWND themeWindow;

  // Lays out text, the markup as Normalise leaves it.
  bool Run(const std::string& text);
  void LayoutLine(size_t& pos, size_t& end, const TRect& r, Pass pass);
  // Applies the tag at s[pos]; sets lineEnded/objectWrap as the tag asks.
  void ApplyTag(size_t pos, size_t end, const TRect& r, Pass pass);
  void DrawRun(std::string_view run, int width, const TRect& r);
  void DrawZigzag(int left, int right);
  void AnchorStart(std::string_view tag, const TRect& r, bool drawing);
  void AnchorEnd(const TRect& r, bool drawing);
  void FullWidthBand(const TRect& r, int bottom);
  THTMLPicture* ResolvePicture(const std::string& ref);
  void Picture(std::string_view attrs, const TRect& r, Pass pass);
  void Widget(std::string_view attrs, const TRect& r, Pass pass);
  void DrawWidget(const TControlTag& tag, int width, int height);
  void TileBackground(const std::string& ref);
  PaintState SavePaint() const;
  void LoadPaint(const PaintState& p);
  // Places an object of the given size at the pen and fits it into the line.
  bool PlaceObject(int width, int height, const TRect& r, Pass pass);
  // Whether the point lies on an object of that size at the pen.
  bool PointOnObject(int width, int height, const TRect& r) const {
    return lineWidth < px - r.Left && px - r.Left < lineWidth + width && r.Top < py && py < r.Top + height;
  }

  std::string_view s{};      // normalised markup
  std::string runBuf{};      // a run with its entities replaced
  std::string value{};       // scratch for attribute values
  TFont baseFont{}, measureFont{}, drawFont{};
  TColor entryBg = clNone;
  PaintState paint{};  // the running pass's copy
  int savedOrientation = 0;
  bool sub = false, sup = false;
  Alignment align = Alignment::Left;
  int indent = 0, listLevel = 0, imageCounter = 0;
  bool inAnchor = false;
  std::string anchorId{};
  int anchorStartX = 0, anchorStartY = 0;
  bool pendingAnchorRect = false;
  TRect focusRect{};
  unsigned textFlags = 0;
  bool themed = false;
  int hoveredImage = -1;

  // Per line.
  int lineHeight = 0, subExtra = 0, supExtra = 0, textRaise = 0;
  int lineWidth = 0, trailingBlank = 0, workingBottom = 0, penX = 0;
  bool hasBullet = false, lineEnded = false, objectWrap = false, textHit = false, objectHit = false;
};

bool Engine::Run(const std::string& text) {
  baseFont.Assign(*cv->Font());
  measureFont.Assign(baseFont);
  drawFont.Assign(baseFont);
  entryBg = cv->Brush()->Color();
  cv->Brush()->SetColor(clNone);
  paint = PaintState{};
  paint.hiSavedColor = baseFont.Color();

  plainText.clear();
  focusedAnchor.clear();
  extentX = 0;
  extentY = 0;
  anchorCount = 0;
  rectAnchorIndex = -1;
  bool result = false;
  TRect lineRect = bounds;
  lineRect.Left += 1;

  themed = IsWinXP && ThemesActive();
  textFlags = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
  if (!wordWrap) textFlags |= DT_END_ELLIPSIS;

  s = text;
  // The runs a line draws are gathered by the canvas and drawn a stretch of
  // one font and colour at a time; everything else drawn flushes them first.
  struct TextBatch {
    TCanvas* canvas;
    explicit TextBatch(TCanvas* c) : canvas(c) {
      if (canvas) canvas->BeginTextBatch();
    }
    ~TextBatch() {
      if (canvas) canvas->EndTextBatch();
    }
    TextBatch(const TextBatch&) = delete;
    TextBatch& operator=(const TextBatch&) = delete;
  } batch(measureOnly || hitTestOnly ? nullptr : cv);
  size_t pos = 0, textEnd = s.size();
  PaintState measurePaint = SavePaint(), drawPaint = measurePaint;
  while (pos < textEnd) {
    cv->Font()->Assign(measureFont);
    LoadPaint(measurePaint);
    const LineStart start{inAnchor, anchorId, anchorStartX, anchorStartY, anchorCount, listLevel, imageCounter};
    subExtra = supExtra = textRaise = 0;
    sub = sup = false;
    lineHeight = cv->TextHeight("gh");

    const size_t lineStart = pos;
    LayoutLine(pos, textEnd, lineRect, Pass::Measure);
    size_t lineEnd = pos;
    if (pos == lineStart && pos < textEnd) {
      // Nothing could be placed: stop rather than loop.
      textEnd = pos;
    }

    inAnchor = start.inAnchor;
    anchorId = start.anchorId;
    // A later anchor of this line may have started while measuring.
    anchorStartX = start.anchorStartX;
    anchorStartY = start.anchorStartY;
    measureFont.Assign(*cv->Font());
    measurePaint = SavePaint();
    lineHeight += lineSpacing;

    TRect drawRect = lineRect;
    if (align == Alignment::Right) {
      if (lineRect.Right - lineWidth > lineRect.Left) drawRect.Left = lineRect.Right - lineWidth;
    } else if (align == Alignment::Center) {
      if (lineRect.Width() - lineWidth > 0) drawRect.Left += (lineRect.Width() - lineWidth) / 2;
    }
    drawRect.Left += indent;
    const int boxHeight = lineHeight + subExtra + supExtra;
    drawRect.Bottom = drawRect.Top + boxHeight;

    if (!measureOnly) {
      cv->Font()->Assign(drawFont);
      LoadPaint(drawPaint);
      anchorCount = start.anchorCount;
      listLevel = start.listLevel;
      imageCounter = start.imageCounter;
      sub = sup = false;
      size_t p2 = lineStart;
      LayoutLine(p2, lineEnd, drawRect, hitTestOnly ? Pass::HitTest : Pass::Draw);
      const int textBottom = drawRect.Bottom - textRaise;
      if ((textHit && py > textBottom - cv->TextHeight("gh") && py < textBottom) || objectHit) result = true;
      drawFont.Assign(*cv->Font());
      drawPaint = SavePaint();
    }

    lineRect.Top += boxHeight;
    extentY += boxHeight;
    if (lineRect.Top > lineRect.Bottom && !measureOnly) break;
  }

  if (extentY == 0) extentY = cv->TextHeight("gh");
  cv->Brush()->SetColor(entryBg);
  cv->Font()->Assign(baseFont);
  return result;
}

PaintState Engine::SavePaint() const {
  PaintState p = paint;
  p.brushColor = cv->Brush()->Color();
  p.brushStyle = cv->Brush()->Style();
  return p;
}

void Engine::LoadPaint(const PaintState& p) {
  paint = p;
  cv->Brush()->SetColor(p.brushColor);
  cv->Brush()->SetStyle(p.brushStyle);
}

void Engine::LayoutLine(size_t& pos, size_t& end, const TRect& r, Pass pass) {
  const bool drawing = pass == Pass::Draw;
  const bool measuring = !drawing;
  workingBottom = r.Bottom - subExtra;
  lineWidth = 0;
  trailingBlank = 0;
  hasBullet = false;
  lineEnded = false;
  objectWrap = false;
  textHit = false;
  objectHit = false;
  penX = r.Left;

  if (drawing) {
    if (paint.paraBand) FullWidthBand(r, r.Top + r.Height());
    // A focused anchor carried over from the line before starts at this line's left edge.
    if (inAnchor && anchorCount == focusIndex + 1) focusRect.Left = r.Left;
  }

  const char* data = s.data();
  while (pos < end && !lineEnded && !objectWrap) {
    // Cut the next run.
    size_t runEnd = pos;
    if (wordWrap) {
      while (runEnd < end && data[runEnd] != ' ' && data[runEnd] != '<') ++runEnd;
      if (runEnd < end && data[runEnd] == ' ') ++runEnd;
    } else {
      const void* lt = std::memchr(data + pos, '<', end - pos);
      runEnd = lt ? static_cast<size_t>(static_cast<const char*>(lt) - data) : end;
    }

    if (runEnd > pos) {
      std::string_view run(data + pos, runEnd - pos);
      const bool shortened = DecodeRunEntities(run, runBuf);
      if (shortened) run = runBuf;
      if (paint.hidden) {
        // Hidden text takes no room: it is only stepped over.
        if (pass == Pass::Measure) plainText.append(run);
        pos = runEnd;
      } else {
        const int h = cv->TextHeight(run);
        if (sub && subExtra < h / 4) subExtra = h / 4;
        if (sup && supExtra < h / 4) supExtra = h / 4;
        if (h > lineHeight) lineHeight = h;

        TRect calc(0, 0, 0, 0);
        DrawTextEx(cv, run, calc, textFlags | DT_CALCRECT);
        const int w = calc.Right;
        lineWidth += w;
        // The second pass lays out exactly what the first one placed.
        const bool fits = pass != Pass::Measure || lineWidth < r.Width() || (wordWrap && w >= r.Width());
        if (fits || !wordWrap) {
          if (measuring && inAnchor && lineWidth - w <= px - r.Left && px - r.Left <= lineWidth) {
            textHit = true;
            if (r.Top < py) {
              hitAnchor = anchorId;
              pendingAnchorRect = true;
            }
          }
          if (drawing) DrawRun(run, w, r);
          if (pass == Pass::Measure) {
            plainText.append(run);
            if (!fits) end = runEnd;  // without word wrap the overflowing run ends the markup
          }
          pos = runEnd;
          if (!shortened) trailingBlank = run.back() == ' ' ? cv->TextWidth(" ") : 0;
        } else {
          lineEnded = true;
          lineWidth -= w;
        }
      }
    }

    if (pos < end && data[pos] == '<' && end - pos <= 2) {
      end = pos;  // a trailing "<" or "<x" is dropped
      break;
    }
    if (!lineEnded && pos < end && data[pos] == '<' && end - pos >= 3) {
      ApplyTag(pos, end, r, pass);
      if (!objectWrap) {
        const void* gt = std::memchr(data + pos, '>', end - pos);
        if (gt) {
          pos = static_cast<size_t>(static_cast<const char*>(gt) - data) + 1;
        } else {
          end = pos;  // an unterminated tag swallows the rest
        }
      }
    }
  }

  lineWidth -= trailingBlank;
  if (lineWidth > extentX) extentX = lineWidth;

  if (drawing && inAnchor && anchorCount == focusIndex + 1) {
    focusRect.Right = penX;
    focusRect.Bottom = workingBottom;
    TRect frame = focusRect;
    InflateRect(frame, 1, 1);
    cv->DrawFocusRect(frame);
    focusRect.Top = focusRect.Bottom;
  }
}

void Engine::DrawRun(std::string_view run, int width, const TRect& r) {
  TRect pen(penX, r.Top, r.Right, workingBottom);
  if (sup) pen.Bottom -= supExtra;
  if (sub) pen.Bottom += subExtra;
  pen.Bottom -= textRaise;
  if (paint.shadow) {
    TRect shadowRect = pen;
    OffsetRect(shadowRect, shadowOffset, shadowOffset);
    const TColor colour = cv->Font()->Color();
    const TBrushStyle brushStyle = cv->Brush()->Style();
    cv->Font()->SetColor(shadowColor);
    cv->Brush()->SetStyle(bsClear);
    DrawTextEx(cv, run, shadowRect, textFlags);
    cv->Brush()->SetStyle(brushStyle);
    cv->Font()->SetColor(colour);
  }
  DrawTextEx(cv, run, pen, textFlags);
  const int right = pen.Left + width;  // where the text ends, as DT_CALCRECT reports it
  if (inAnchor && anchorCount == focusIndex + 1) focusedAnchor = anchorId;
  if (paint.errUnderline) DrawZigzag(pen.Left, right);
  penX = right;
}

void Engine::DrawZigzag(int left, int right) {
  cv->Pen()->SetColor(clRed);
  cv->Pen()->SetWidth(1);
  int x = left / 2 * 2;  // towards zero
  int offset = x % 4 == 0 ? 2 : 0;
  cv->MoveTo(x, workingBottom + offset - 1);
  while (x < right) {
    offset = offset == 0 ? 2 : 0;
    cv->LineTo(x + 2, workingBottom + offset - 1);
    x += 2;
  }
}

void Engine::FullWidthBand(const TRect& r, int bottom) {
  cv->Pen()->SetColor(cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color());
  cv->Rectangle(bounds.Left, r.Top, bounds.Right, bottom);
}

void Engine::AnchorStart(std::string_view tag, const TRect& r, bool drawing) {
  TFont* font = cv->Font();
  if (drawing && focusIndex == anchorCount) {
    focusRect.Left = penX;
    focusRect.Top = r.Top;
  }
  font->SetStyle(font->Style().Include(fsUnderline));
  const int k = ++anchorCount;
  const bool hovered = !hoverTracking || hoverIndex == k;
  if (drawing && hovered) {
    if (hoverColor != clNone) {
      paint.savedHoverBg = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
      cv->Brush()->SetColor(hoverColor);
    }
    if (hoverFontColor != clNone) font->SetColor(hoverFontColor);
  }
  if (!itemSelected && !(hoverTracking && hoverIndex == k && hoverFontColor != clNone)) font->SetColor(paramColor);
  anchorId = FirstQuoted(tag);
  inAnchor = true;
  anchorStartX = lineWidth + r.Left;
  anchorStartY = r.Top;
}

void Engine::AnchorEnd(const TRect& r, bool drawing) {
  TFont* font = cv->Font();
  font->SetStyle(font->Style().Exclude(fsUnderline));
  if (drawing && (!hoverTracking || hoverIndex == anchorCount)) {
    if (hoverColor != clNone) cv->Brush()->SetColor(paint.savedHoverBg);
    if (hoverFontColor != clNone) font->SetColor(hoverFontColor);
  }
  if (!itemSelected) font->SetColor(baseFont.Color());
  // A </A> outside any anchor closes nothing: no rectangle, no focus frame.
  if (!inAnchor) return;
  inAnchor = false;
  if (pendingAnchorRect || rectAnchor == anchorCount) {
    if (anchorStartY != r.Top) {
      anchorStartX = r.Left;
      anchorStartY = r.Top;
    }
    anchorRect = TRect(anchorStartX, anchorStartY, lineWidth + r.Left, workingBottom);
    rectAnchorIndex = anchorCount;
    pendingAnchorRect = false;
  }
  if (anchorCount == focusIndex + 1) {
    focusRect.Right = penX;
    focusRect.Bottom = workingBottom - textRaise;
    focusRect.Top = focusRect.Bottom - cv->TextHeight("gh");
    focusRect.Left -= 1;
    focusRect.Right += 1;
    if (drawing) {
      const TColor brush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
      cv->Pen()->SetColor(clGray);
      cv->Pen()->SetWidth(1);
      cv->Brush()->SetColor(clNone);
      cv->Rectangle(focusRect);
      cv->Brush()->SetColor(brush);
    }
  }
}

}  // namespace

// Every tag ApplyTag below acts on, by its name; a tag added there belongs
// here too, and in the markup reference (docs/markup.md), which a test checks
// against this list.
std::vector<std::string> MarkupTagNames() {
  return {"A", "B", "BLINK", "BODY", "BR", "CONTROL", "E", "FONT", "HI", "HR", "I", "IMG",
          "IND", "LI", "P", "R", "S", "SHAD", "SUB", "SUP", "U", "UL", "Z"};
}

namespace {

void Engine::ApplyTag(size_t pos, size_t end, const TRect& r, Pass pass) {
  const bool drawing = pass == Pass::Draw;
  const char* data = s.data();
  const size_t gtPos = [&] {
    const void* gt = std::memchr(data + pos, '>', end - pos);
    return gt ? static_cast<size_t>(static_cast<const char*>(gt) - data) : end;
  }();
  const std::string_view tagAll(data + pos, gtPos - pos);  // from "<" up to ">" (excluded)
  auto after = [&](size_t n) { return tagAll.substr(std::min(n, tagAll.size())); };
  auto letter = [&](size_t i) { return pos + i < end ? Up(data[pos + i]) : '\0'; };
  TFont* font = cv->Font();
  TBrush* brush = cv->Brush();
  const char c1 = letter(1);

  if (c1 == '/' && end - pos >= 4) {
    const char c2 = letter(2), c3 = letter(3);
    switch (c2) {
      case 'A':
        AnchorEnd(r, drawing);
        break;
      case 'B':
        if (c3 == '>')
          font->SetStyle(font->Style().Exclude(fsBold));
        else
          font->SetColor(baseFont.Color());  // </BLINK>, </BODY>
        break;
      case 'E':
        paint.errUnderline = false;
        break;
      case 'F':
        font->SetName(baseFont.Name());
        font->SetSize(baseFont.Size());
        if (!itemSelected) {
          font->SetColor(baseFont.Color());
          brush->SetColor(paint.savedFontBg);
        }
        break;
      case 'H':
        if (drawing) {
          font->SetColor(paint.hiSavedColor);
          brush->SetColor(paint.hiSavedBg);
          // A further </HI> without its <HI> restores the call's starting state.
          paint.hiSavedColor = baseFont.Color();
          paint.hiSavedBg = clNone;
        }
        break;
      case 'I':
        font->SetStyle(font->Style().Exclude(fsItalic));
        break;
      case 'P':
        lineEnded = true;
        brush->SetColor(paint.savedParaBg);
        paint.paraBand = false;
        break;
      case 'R':
        font->SetOrientation(savedOrientation);
        break;
      case 'S':
        if (c3 == 'U') {
          sub = sup = false;
        } else if (c3 == 'H') {
          paint.shadow = false;
        } else {
          font->SetStyle(font->Style().Exclude(fsStrikeOut));
        }
        break;
      case 'U':
        if (c3 == '>') {
          font->SetStyle(font->Style().Exclude(fsUnderline));
        } else if (listLevel > 0) {
          --listLevel;
        } else {
          font->SetStyle(font->Style().Exclude(fsUnderline));
        }
        break;
      case 'Z':
        paint.hidden = false;
        break;
      default:
        break;
    }
    return;
  }

  const char c2 = letter(2);
  switch (c1) {
    case 'A':
      AnchorStart(after(2), r, drawing);
      break;
    case 'B':
      if (c2 == '>') {
        font->SetStyle(font->Style().Include(fsBold));
      } else if (c2 == 'R') {
        lineEnded = true;
        if (pass == Pass::Measure) plainText += '\r';
      } else if (c2 == 'L') {
        if (!blinkOn) font->SetColor(entryBg);
      } else if (c2 == 'O') {
        const std::string_view attrs = after(5);
        if (drawing && Attribute(attrs, "BACKGROUND", value, false)) TileBackground(value);
        if (Attribute(attrs, "BGCOLOR", value)) {
          TColor colour = clNone;
          if (value.find("CL") != std::string::npos)
            colour = NamedColourValue(value);
          else if (value.find('#') != std::string::npos)
            colour = NumericColour(value.substr(value.find('#')));
          if (colour != clNone && drawing) {
            brush->SetColor(colour);
            paint.savedFontBg = colour;
            cv->FillRect(bounds);
          }
        }
      }
      break;
    case 'E':
      paint.errUnderline = true;
      break;
    case 'F': {
      const std::string_view attrs = after(5);
      if (Attribute(attrs, "FACE", value) && !value.empty()) font->SetName(value);
      if (Attribute(attrs, " COLOR", value) && !itemSelected) font->SetColor(HTMLColor(value));
      if (Attribute(attrs, "BGCOLOR", value) && !itemSelected && drawing) {
        paint.savedFontBg = brush->Style() == bsClear ? clNone : brush->Color();
        brush->SetColor(HTMLColor(value));
      }
      const size_t sizeAt = FindCI(attrs, "SIZE");
      if (sizeAt != std::string_view::npos) {
        std::string_view v;
        const size_t eq = attrs.find('=', sizeAt + 4);
        if (eq != std::string_view::npos) {
          v = attrs.substr(eq + 1);
          const size_t q = v.find('"');
          if (q != std::string_view::npos) v = v.substr(q + 1);
        }
        const int n = ReadNumber(v);
        static const int kSizes[] = {8, 10, 12, 14, 16};
        font->SetSize(n >= 1 && n <= 5 ? kSizes[n - 1] : n);
      }
      break;
    }
    case 'H':
      if (c2 == 'R') {
        lineEnded = true;
        if (drawing) {
          cv->Pen()->SetColor(clBlack);
          cv->Pen()->SetWidth(1);
          cv->MoveTo(r.Left, workingBottom + 1);
          cv->LineTo(bounds.Right, workingBottom + 1);
        }
      } else if (c2 == 'I' && drawing) {
        paint.hiSavedColor = font->Color();
        paint.hiSavedBg = brush->Style() == bsClear ? clNone : brush->Color();
        brush->SetColor(clHighlight);
        font->SetColor(clHighlightText);
      }
      break;
    case 'I':
      if (c2 == '>') {
        font->SetStyle(font->Style().Include(fsItalic));
      } else if (c2 == 'N') {
        const std::string_view attrs = after(3);
        const size_t x = FindCI(attrs, "X");
        if (x != std::string_view::npos) {
          const size_t q1 = attrs.find('"', x);
          if (q1 != std::string_view::npos) {
            const size_t q2 = attrs.find('"', q1 + 1);
            int n = 0;
            if (ReadWholeNumber(attrs.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos
                                                                                   : q2 - q1 - 1),
                                n) &&
                n > lineWidth) {
              lineWidth = n;
              penX = r.Left + n;
            }
          }
        }
      } else if (c2 == 'M') {
        Picture(after(2), r, pass);
      }
      break;
    case 'L': {
      if (hasBullet) {
        objectWrap = true;
        break;
      }
      hasBullet = true;
      lineWidth += listLevel * 12;
      penX += listLevel * 12 - 12;
      if (drawing) {
        TRect bulletRect(penX, r.Top, r.Right, workingBottom);
        DrawText(cv, listLevel % 2 == 1 ? std::string_view(kBullet) : std::string_view("o"), bulletRect, 0);
      }
      penX += 12;
      break;
    }
    case 'P': {
      const std::string_view attrs = after(2);
      if (Attribute(attrs, "ALIGN", value)) {
        if (value.find("RIGHT") != std::string::npos) align = Alignment::Right;
        if (value.find("LEFT") != std::string::npos) align = Alignment::Left;
        if (value.find("CENTER") != std::string::npos) align = Alignment::Center;
      }
      if (Attribute(attrs, "INDENT", value)) indent = ReadNumber(value);
      if (Attribute(attrs, "BGCOLOR", value)) {
        const TColor band = value.empty() ? clNone : HTMLColor(value);
        std::string to;
        const bool gradient = Attribute(attrs, "BGCOLORTO", to);
        if (drawing) {
          paint.savedParaBg = brush->Style() == bsClear ? clNone : brush->Color();
          if (gradient) {
            PaintGradient(cv, TRect(bounds.Left, r.Top, bounds.Right, r.Bottom + 2), band,
                          to.empty() ? band : HTMLColor(to), 64, true);
            brush->SetColor(clNone);
          } else {
            brush->SetColor(band);
            FullWidthBand(r, r.Bottom);
          }
          paint.paraBand = true;
        }
      }
      break;
    }
    case 'R': {
      const std::string_view attrs = after(2);
      const size_t a = FindCI(attrs, "A");
      int n = 0;
      if (a != std::string_view::npos) {
        const size_t q1 = attrs.find('"', a);
        if (q1 != std::string_view::npos) {
          const size_t q2 = attrs.find('"', q1 + 1);
          if (!ReadWholeNumber(
                  attrs.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1), n))
            n = 0;
        }
      }
      savedOrientation = font->Orientation();
      font->SetOrientation((n % 360) * 10);
      break;
    }
    case 'S':
      if (c2 == '>') {
        font->SetStyle(font->Style().Include(fsStrikeOut));
      } else if (StartsWithCI(std::string_view(data + pos, end - pos), "<SUB>")) {
        sub = true;
      } else if (StartsWithCI(std::string_view(data + pos, end - pos), "<SUP>")) {
        sup = true;
      } else if (c2 == 'H') {
        paint.shadow = true;
      }
      break;
    case 'U':
      if (c2 == '>')
        font->SetStyle(font->Style().Include(fsUnderline));
      else
        ++listLevel;
      break;
    case 'Z':
      paint.hidden = true;
      break;
    case 'C':
      Widget(after(8), r, pass);
      break;
    default:
      break;  // unknown tags
  }
}

THTMLPicture* Engine::ResolvePicture(const std::string& ref) {
  if (ref.find(':') == std::string::npos) return pictureContainer ? pictureContainer->FindPicture(ref) : nullptr;
  if (ref.find("://") == std::string::npos || !pictureCache) return nullptr;
  if (!pictureCache->FindPicture(ref)) {
    THTMLPicture* added = pictureCache->AddPicture();
    added->Asynchronous = false;
    try {
      added->LoadFromURL(ref);
    } catch (const Exception&) {
      // A picture that does not decode stays in the cache, empty.
    }
  }
  return pictureCache->FindPicture(ref);
}

void Engine::TileBackground(const std::string& ref) {
  if (ref.find(':') != std::string::npos && ref.find("://") == std::string::npos) return;
  THTMLPicture* pic = ResolvePicture(ref);
  if (!pic || pic->Empty() || pic->Width() <= 0 || pic->Height() <= 0) return;
  const bool hadClip = cv->HasClip();
  const TRect oldClip = cv->ClipRect();
  cv->SetClipRect(bounds);
  for (int y = bounds.Top; y < bounds.Bottom; y += pic->Height())
    for (int x = bounds.Left; x < bounds.Right; x += pic->Width()) cv->Draw(x, y, pic);
  if (hadClip)
    cv->SetClipRect(oldClip);
  else
    cv->RemoveClip();
}

bool Engine::PlaceObject(int width, int height, const TRect& r, Pass pass) {
  // The measuring pass decides where lines break; the second pass follows it.
  if (pass == Pass::Measure && r.Width() < width + lineWidth && width < r.Width()) {
    objectWrap = true;
    return false;
  }
  lineWidth += width;
  penX += width;
  if (height > lineHeight) lineHeight = height;
  return true;
}

void Engine::Picture(std::string_view attrs, const TRect& r, Pass pass) {
  const bool drawing = pass == Pass::Draw;
  const int counter = ++imageCounter;
  // References keep their letter case: file names on this platform depend on it.
  std::string src, alt;
  Attribute(attrs, "SRC", src, false);
  const bool hasAlt = Attribute(attrs, "ALT", alt, false);
  int wantW = 0, wantH = 0;
  if (Attribute(attrs, "WIDTH", value)) wantW = ReadNumber(value);
  if (Attribute(attrs, "HEIGHT", value)) wantH = ReadNumber(value);
  if (hasAlt && hoveredImage == counter) src = alt;
  const int dpiX = GetDeviceCaps(cv, LOGPIXELSX), dpiY = GetDeviceCaps(cv, LOGPIXELSY);
  const int top = r.Top;
  int objW = 0, objH = 0;

  if (StartsWithCI(src, "IDX:")) {
    const int n = ReadNumber(std::string_view(src).substr(4));
    if (images && n < images->Count()) {
      objW = MulDiv(images->Width(), dpiX, 96);
      objH = MulDiv(images->Height(), dpiY, 96);
      if (drawing && !printing) {
        images->Draw(cv, penX, top, n, true);
      } else if (drawing) {
        TBitmap bmp;
        images->GetBitmap(n, &bmp);
        PrintBitmap(cv,
                    TRect(penX, top, penX + static_cast<int>(std::lround(images->Width() * imageScale)),
                          top + static_cast<int>(std::lround(images->Height() * imageScale))),
                    &bmp);
      }
    }
  } else if (StartsWithCI(src, "SSYS:") || StartsWithCI(src, "LSYS:")) {
    const TSize size = DrawShellIcon(cv, penX, top, imageScale, printing, drawing, Up(src[0]) == 'L', src.substr(5));
    objW = MulDiv(size.cx, dpiX, 96);
    objH = MulDiv(size.cy, dpiY, 96);
  } else {
    THTMLPicture* pic = ResolvePicture(src);
    if (pic && !pic->Empty()) {
      const bool sized = wantW >= 1 && wantH >= 1;
      if (drawing) {
        if (!sized) {
          if (pic->GetFrameCount() > 1) {
            const TColor brush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
            cv->Pen()->SetColor(entryBg);
            cv->Brush()->SetColor(entryBg);
            cv->Rectangle(penX, top, penX + pic->GetMaxWidth(), top + pic->GetMaxHeight());
            cv->Brush()->SetColor(brush);
          }
          cv->Draw(penX + pic->FrameLeft, top + pic->FrameTop, pic);
        } else {
          // The width and height given in the tag stretch the picture.
          const bool stretch = pic->Stretch();
          pic->SetStretch(true);
          cv->StretchDraw(TRect(penX, top, penX + wantW, top + wantH), pic);
          pic->SetStretch(stretch);
        }
      }
      objW = MulDiv(sized ? wantW : pic->GetMaxWidth(), dpiX, 96);
      objH = MulDiv(sized ? wantH : pic->GetMaxHeight(), dpiY, 96);
    }
  }

  if (inAnchor && PointOnObject(objW, objH, r)) {
    objectHit = true;
    hitAnchor = anchorId;
    hoveredImage = counter;
  }
  if (!PlaceObject(objW, objH, r, pass)) {
    --imageCounter;  // the tag is read again on the next line
    return;
  }
  if (FindCI(attrs, "ALIGN") != std::string_view::npos) {
    if (FindCI(attrs, "\"TOP") != std::string_view::npos)
      textRaise = lineHeight - cv->TextHeight("gh");
    else if (FindCI(attrs, "\"MIDDLE") != std::string_view::npos)
      textRaise = (lineHeight - cv->TextHeight("gh")) / 2;
  }
}

void Engine::Widget(std::string_view attrs, const TRect& r, Pass pass) {
  const TControlTag tag = ParseControlTag(attrs);
  int objW = 0, objH = 0;
  int given = 0;
  if (ReadWholeNumber(tag.Width, given) && given >= 0) {
    objW = given;
    objH = cv->TextHeight("gh") + 6;
  } else if (tag.Type == "EDIT" || tag.Type == "COMBO" || tag.Type == "BUTTON" || tag.Type == "TOOLBTN") {
    // No usable WIDTH: a size that shows the widget.
    objW = tag.Type == "TOOLBTN" ? 26 : 80;
    objH = cv->TextHeight("gh") + 6;
  }
  if (tag.Type == "BUTTON" || tag.Type == "TOOLBTN") objH = 26;
  else if (tag.Type == "COMBO") objH = 25;
  else if (tag.Type == "CHECK" || tag.Type == "RADIO") objW = objH = 16;

  if (pass == Pass::Draw) DrawWidget(tag, objW, objH);
  if (PointOnObject(objW, objH, r)) {
    objectHit = true;
    hitAnchor = "ctrl";
    hoveredImage = imageCounter;
    controlRect = TRect(lineWidth + r.Left, r.Top, lineWidth + r.Left + objW, r.Top + objH);
    controlValue = tag.Value;
    controlId = tag.ID;
    controlType = tag.Type;
  }
  PlaceObject(objW, objH, r, pass);
}

void Engine::DrawWidget(const TControlTag& tag, int width, int height) {
  const int L = penX, B = workingBottom, H = lineHeight;
  const bool hot = L < px && px <= L + width - 1 && B - height < py && py <= B - 1;
  const bool checked = UpperCase(tag.Value) == "TRUE";
  const TColor savedBrush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
  auto themedPart = [&](const char16_t* cls, int part, int state, const TRect& box) {
    HTHEME theme = OpenThemeData(themeWindow, cls);
    if (!theme) return false;
    DrawThemeBackground(theme, cv, part, state, &box, nullptr);
    CloseThemeData(theme);
    return true;
  };
  auto frame = [&] {
    cv->Pen()->SetColor(clGray);
    cv->Pen()->SetWidth(1);
    cv->Brush()->SetColor(clNone);
    cv->Rectangle(L, B - H + 3, L + width, B + 1);
  };
  auto text = [&](TRect box, unsigned flags) { DrawText(cv, tag.Value, box, flags); };

  if (tag.Type == "EDIT") {
    frame();
    text(TRect(L + 2, B - H + 4, L + width, B), 0);
  } else if (tag.Type == "COMBO") {
    frame();
    text(TRect(L + 2, B - H + 6, L + width - 17, B), 0);
    const TRect button(L + width - 19, B - H + 6, L + width - 3, B - 2);
    if (!(themed && themedPart(u"combobox", CP_DROPDOWNBUTTON, hot ? 2 : 1, button)))
      DrawFrameControl(cv, button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  } else if (tag.Type == "CHECK" || tag.Type == "RADIO") {
    const bool check = tag.Type == "CHECK";
    const TRect box = check ? TRect(L + 2, B - 15, L + 15, B) : TRect(L + 2, B - 14, L + 14, B);
    const int state = (checked ? 4 : 0) + (hot && buttonDown ? 3 : hot ? 2 : 1);
    if (!(themed && themedPart(u"button", check ? BP_CHECKBOX : BP_RADIOBUTTON, state, box)))
      DrawFrameControl(cv, box, DFC_BUTTON,
                       (check ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO) | DFCS_FLAT | (checked ? unsigned(DFCS_CHECKED) : 0u));
  } else if (tag.Type == "BUTTON" || tag.Type == "TOOLBTN") {
    const TRect button(L + 2, B - 22, L + width - 2, B);
    const bool pressed = hot && buttonDown;
    if (!(themed && themedPart(u"button", BP_PUSHBUTTON, pressed ? 3 : hot ? 2 : 1, button)))
      DrawFrameControl(cv, button, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? unsigned(DFCS_PUSHED) : 0u));
    if (tag.Type == "BUTTON") {
      TRect caption = button;
      InflateRect(caption, -2, -2);
      text(caption, DT_CENTER);
    } else if (!tag.Value.empty() && images) {
      const int index = ReadNumber(tag.Value);
      const int x = button.Left + (width - images->Width() - 2) / 2 + (buttonDown ? 1 : 0);
      images->Draw(cv, x, button.Top + (buttonDown ? 4 : 3), index, true);
    }
  }
  cv->Brush()->SetColor(savedBrush);
}


}  // namespace

TColor HTMLColor(const std::string& Value) {
  if (!Value.empty() && Value[0] == '#') return NumericColour(Value);
  return NamedColourValue(Value);
}

void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor, int Steps, bool Horizontal) {
  if (!Canvas) return;
  if (Steps <= 0) Steps = 1;
  const TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  const double band = (Horizontal ? Rect.Width() : Rect.Height()) / static_cast<double>(Steps);
  auto channel = [&](int a, int b, int i) {
    return a + static_cast<int>(std::nearbyint(static_cast<double>(i) * (b - a) / Steps));
  };
  for (int i = 0; i < Steps; ++i) {
    const TColor c = RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                         channel(GetBValue(from), GetBValue(to), i));
    Canvas->Pen()->SetColor(c);
    Canvas->Brush()->SetColor(c);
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
  HSYSIMAGELIST list = SHGetFileInfo("", 0, &none, SHGFI_SYSICONINDEX | size);
  TSize result;
  ImageList_GetIconSize(list, &result.cx, &result.cy);
  if (Draw && Canvas) {
    if (!Printing) {
      ImageList_Draw(list, index, Canvas, X, Y, ILD_TRANSPARENT);
    } else {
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

THTMLLayout::THTMLLayout(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds,
                         const THTMLDrawArgs& Args)
    : Args(Args), m_canvas(Canvas), m_text(Normalise(Markup)), m_bounds(Bounds) {}

THTMLLayoutResult THTMLLayout::Run(Mode How, TPoint Point, const THTMLDrawArgs& With) const {
  THTMLLayoutResult out;
  if (!m_canvas) return out;
  const Pass second = How == Mode::Draw ? Pass::Draw : How == Mode::Measure ? Pass::Measure : Pass::HitTest;
  Engine e(m_canvas, m_bounds, With, second, Point, out);
  out.Hit = e.Run(m_text);
  return out;
}

THTMLLayoutResult THTMLLayout::Draw(TPoint Mouse) const { return Run(Mode::Draw, Mouse, Args); }

THTMLLayoutResult THTMLLayout::Measure(TPoint Point) const { return Run(Mode::Measure, Point, Args); }

THTMLLayoutResult THTMLLayout::HitTest(TPoint Point) const { return Run(Mode::HitTest, Point, Args); }

THTMLLayoutResult THTMLLayout::AnchorRect(int Index, TPoint Point) const {
  THTMLDrawArgs with = Args;
  with.RectAnchor = Index;
  return Run(Mode::HitTest, Point, with);
}

bool HTMLDrawEx(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds, TImageList* Images,
                int PointX, int PointY, int FocusIndex, int HoverIndex, int ShadowOffset,
                bool HitTestOnly, bool MeasureOnly, bool Printing, bool ItemSelected, bool BlinkOn,
                bool HoverTracking, bool WordWrap, bool ButtonDown, bool WantAnchorRect, double ImageScale,
                TColor ParamColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                std::string& HitAnchor, std::string& PlainText, std::string& FocusedAnchor,
                int& ExtentX, int& ExtentY, int& AnchorCount, int& RectAnchorIndex, TRect& AnchorRect,
                TRect& ControlRect, std::string& ControlID, std::string& ControlValue, std::string& ControlType,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, HWND ThemeWindow,
                int LineSpacing) {
  THTMLDrawArgs args;
  args.Images = Images;
  args.FocusIndex = FocusIndex;
  args.HoverIndex = HoverIndex;
  args.RectAnchor = WantAnchorRect ? FocusIndex : 0;
  args.ShadowOffset = ShadowOffset;
  args.LineSpacing = LineSpacing;
  args.Printing = Printing;
  args.ItemSelected = ItemSelected;
  args.BlinkOn = BlinkOn;
  args.HoverTracking = HoverTracking;
  args.WordWrap = WordWrap;
  args.ButtonDown = ButtonDown;
  args.ImageScale = ImageScale;
  args.ParamColor = ParamColor;
  args.HoverColor = HoverColor;
  args.HoverFontColor = HoverFontColor;
  args.ShadowColor = ShadowColor;
  args.PictureCache = PictureCache;
  args.PictureContainer = PictureContainer;
  args.ThemeWindow = ThemeWindow;
  const THTMLLayout layout(Canvas, Markup, Bounds, args);
  const TPoint point(PointX, PointY);
  THTMLLayoutResult r = MeasureOnly   ? layout.Measure(point)
                        : HitTestOnly ? layout.HitTest(point)
                                      : layout.Draw(point);
  if (r.HitAnchor) HitAnchor = std::move(*r.HitAnchor);
  if (r.RectAnchorIndex >= 0) AnchorRect = r.AnchorRect;
  PlainText = std::move(r.PlainText);
  FocusedAnchor = std::move(r.FocusedAnchor);
  ExtentX = r.ExtentX;
  ExtentY = r.ExtentY;
  AnchorCount = r.AnchorCount;
  RectAnchorIndex = r.RectAnchorIndex;
  ControlRect = r.ControlRect;
  ControlID = std::move(r.ControlID);
  ControlValue = std::move(r.ControlValue);
  ControlType = std::move(r.ControlType);
  return r.Hit;
}
