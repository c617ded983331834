// The state of one engine call, shared by the units of the engine:
//   LineLayout.cpp     the call, the two passes per line, text runs
//   Tags.cpp           the tags: a table of open/close handlers with their flags
//   InlineObjects.cpp  pictures, shell icons, embedded widgets and bullets
//   Drawing.cpp        drawing helpers (bands, gradients, zigzags, shell icons)
//   Text.cpp           normalisation and entities; Attributes.cpp tag values
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "markup/ParHTML.h"

class THTMLPicture;

namespace markup {

class InlineObject;

// What a run of LayoutLine does: the measuring pass decides the line; the
// second pass draws it, or measures it again to hit-test.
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

  // Lays out text, the markup as Normalise leaves it; true when the point hit something.
  bool Run(std::string_view text);
  // One run of a line over s[pos, end): consumes what the line takes.
  void LayoutLine(size_t& pos, size_t& end, const TRect& r, Pass pass);
  void DrawRun(std::string_view run, int width, const TRect& r);
  PaintState SavePaint() const;
  void LoadPaint(const PaintState& p);
  // Draws the object at the pen when drawing, reports the point on it, and
  // places it in the line; false when it moves to the next line instead.
  bool PlaceInline(const InlineObject& object, const TRect& r, Pass pass);
  // Whether the point lies on an object of that size at the line's current width.
  bool PointOnObject(int width, int height, const TRect& r) const {
    return lineWidth < px - r.Left && px - r.Left < lineWidth + width && r.Top < py && py < r.Top + height;
  }
  // The picture a reference without ":" names in the container, or a URL names in the cache (loaded when missing).
  THTMLPicture* ResolvePicture(const std::string& ref);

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

// Applies the tag that starts rest (rest runs from its "<" to the end of the
// text the line may take, at least three characters): Tags.cpp.
void ApplyTag(Engine& e, std::string_view rest, const TRect& r, Pass pass);

// Drawing helpers: Drawing.cpp.
// A red zigzag of 2-pixel steps from left to right around the line's bottom.
void DrawZigzag(TCanvas* cv, int left, int right, int bottom);
// The paragraph band: from left to right of bounds, top to bottom, in the brush's colour.
void FullWidthBand(TCanvas* cv, const TRect& bounds, int top, int bottom);
// Tiles pic over bounds from its top-left corner, clipped to bounds.
void TileBackground(TCanvas* cv, const TRect& bounds, THTMLPicture* pic);

}  // namespace markup
