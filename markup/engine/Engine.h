// The state of one engine call, shared by the units of the engine:
//   LineLayout.cpp     the call, the two passes per line, text runs
//   Tags.cpp           the tags: a table of open/close handlers with their flags
//   InlineObjects.cpp  pictures, shell icons, embedded widgets and bullets
//   Drawing.cpp        drawing helpers (bands, gradients, zigzags, shell icons)
//   Text.cpp           normalisation and entities; Attributes.cpp tag values
//   Bidi.cpp           the direction of the text: levels and visual order
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/ParHTML.h"
#include "markup/engine/Bidi.h"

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
        hoverFontColor(a.HoverFontColor), shadowColor(a.ShadowColor), rightToLeft(a.RightToLeft),
        hitAnchor(out.HitAnchor), plainText(out.PlainText), focusedAnchor(out.FocusedAnchor), extentX(out.ExtentX),
        extentY(out.ExtentY), anchorCount(out.AnchorCount), rectAnchorIndex(out.RectAnchorIndex),
        anchorRect(out.AnchorRect), anchorRects(out.AnchorRects), lineSpacing(a.LineSpacing),
        controlRect(out.ControlRect), controlId(out.ControlID), controlValue(out.ControlValue),
        controlType(out.ControlType), pictureCache(a.PictureCache), pictureContainer(a.PictureContainer),
        themeWindow(a.ThemeWindow) {}

  // Call arguments.
  TCanvas* cv;
  TRect bounds;
  TImageList* images;
  int px, py, focusIndex, hoverIndex, rectAnchor, shadowOffset;
  bool hitTestOnly, measureOnly, printing, itemSelected, blinkOn, hoverTracking, wordWrap, buttonDown;
  double imageScale;
  TColor paramColor, hoverColor, hoverFontColor, shadowColor;
  bool rightToLeft;
  // Results.
  std::optional<std::string>& hitAnchor;
  std::string& plainText;
  std::string& focusedAnchor;
  int& extentX;
  int& extentY;
  int& anchorCount;
  int& rectAnchorIndex;
  TRect& anchorRect;
  std::vector<TRect>& anchorRects;
  int lineSpacing;
  TRect& controlRect;
  std::string& controlId;
  std::string& controlValue;
  std::string& controlType;
  THTMLPictureCache* pictureCache;
  TPictureContainer* pictureContainer;
  paramcontrols::HWND themeWindow;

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
  // Whether the point lies on an object of that size placed at objectLeft.
  bool PointOnObject(int width, int height, const TRect& r) const {
    return objectLeft < px && px < objectLeft + width && r.Top < py && py < r.Top + height;
  }
  // Lines whose text is not all left to right (bidiLine) are laid out in
  // pieces: each run is cut where the embedding level changes and before its
  // trailing blank, and every piece, picture, widget, bullet and <IND> gap
  // is one piece. The measuring pass records them in logical order; between
  // the passes PlacePieces gives each its place in the line's visual order;
  // the second pass finds each piece at its place, and hit-tests it there.
  struct Piece {
    int width = 0;
    int32_t index = -1;  // its first character in the text; -1: none (a bullet)
    int x = 0;           // its left edge, once placed
    int height = 0;      // of an object
    int image = 0;       // the number of a picture inside an anchor, hovered where the point is; 0: none
  };
  void LayoutBidiRun(size_t& pos, size_t runEnd, size_t& end, const TRect& r, Pass pass);
  // Where the piece of the run that starts at `at` ends.
  size_t PieceEnd(size_t at, size_t runEnd);
  // The end of the smallest part of a run that is never cut: a character,
  // an entity, or a "&" with what it marks.
  size_t UnitEnd(size_t at, size_t runEnd);
  // The text a piece draws.
  std::string_view PieceText(size_t at, size_t cut);
  void AddPiece(const Piece& piece);
  // The next piece of the second pass (null past the last one).
  const Piece* TakePiece() { return nextPiece < pieces.size() ? &pieces[nextPiece++] : nullptr; }
  // An <IND> gap of that width.
  void PlaceGap(int width, Pass pass);
  // Places the pieces of the line [lineStart, lineEnd) in the line r.
  void PlacePieces(const TRect& r, size_t lineStart, size_t lineEnd);
  // Rectangles over the pieces [first, last) of the line, joined where they
  // touch, in reading order (each by the first of its pieces in the text),
  // from top to bottom; at least one.
  void PieceSpans(size_t first, size_t last, int top, int bottom, std::vector<TRect>& spans);
  // </A> in the second pass of such a line: its rectangles and focus frames.
  void EndBidiAnchor(const TRect& r, bool drawing);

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
  bool alignSet = false;  // a <P align> was read: the alignment no longer follows the direction

  // The direction of the text: none while all of it runs left to right.
  std::unique_ptr<BidiText> bidi{};
  const BidiParagraph* paragraph = nullptr;  // the line's
  std::vector<Piece> pieces{};
  size_t nextPiece = 0, anchorFirstPiece = 0;
  size_t tagAt = 0;  // where the tag being applied starts
  int objectLeft = 0;  // the left edge of the object being placed
  std::string pieceBuf{}, scratch{};
  std::vector<uint8_t> lineLevels{}, pieceLevels{};
  std::vector<int32_t> order{};
  std::vector<TRect> spans{};

  // Per line.
  int lineHeight = 0, subExtra = 0, supExtra = 0, textRaise = 0;
  int lineWidth = 0, trailingBlank = 0, workingBottom = 0, penX = 0;
  bool hasBullet = false, lineEnded = false, objectWrap = false, textHit = false, objectHit = false;
  bool bidiLine = false, rtlLine = false;  // laid out in pieces; in a paragraph that runs right to left
};

// Applies the tag that starts rest (rest runs from its "<" to the end of the
// text the line may take, at least three characters): Tags.cpp.
void ApplyTag(Engine& e, std::string_view rest, const TRect& r, Pass pass);

// What the tag that starts rest is to the text around it: hidden text
// starts or ends there, an object stands there as a character, <IND> as a
// tab, or the line ends there (and with it the paragraph). Tags.cpp.
enum class TagRole { None, HiddenOn, HiddenOff, Object, Indent, EndsLine };
TagRole RoleOfTag(std::string_view rest);

// Drawing helpers: Drawing.cpp.
// A red zigzag of 2-pixel steps from left to right around the line's bottom.
void DrawZigzag(TCanvas* cv, int left, int right, int bottom);
// The paragraph band: from left to right of bounds, top to bottom, in the brush's colour.
void FullWidthBand(TCanvas* cv, const TRect& bounds, int top, int bottom);
// Tiles pic over bounds from its top-left corner, clipped to bounds.
void TileBackground(TCanvas* cv, const TRect& bounds, THTMLPicture* pic);

}  // namespace markup
