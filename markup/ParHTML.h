/// @file
/// The markup engine: layout, drawing, measuring and hit testing of the
/// parameter markup, and the string routines that read and rewrite it.
#pragma once

#include "paramcontrols_export.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

class THTMLPictureCache;
class TPictureContainer;

/// True where embedded widgets may be drawn with the visual style; set once
/// when the library is loaded.
PARAMCONTROLS_EXPORT extern bool IsWinXP;

/// What an engine call is asked besides the markup, the rectangle and the
/// point: how anchors, hover and focus look, and where pictures come from.
struct PARAMCONTROLS_EXPORT THTMLDrawArgs {
  TImageList* Images = nullptr;  ///< "IDX:" pictures and "TOOLBTN" icons; none: not shown.
  int FocusIndex = -1;  ///< Anchor number FocusIndex + 1 gets the focus frame; -1: none.
  int HoverIndex = -1;  ///< Number of the anchor under the mouse; -1: none.
  int RectAnchor = 0;  ///< Also record the rectangle of anchor number RectAnchor (from 1); 0: only a hit anchor's.
  int ShadowOffset = 1;  ///< Offset of `<SHAD>` shadows, right and down.
  int LineSpacing = 0;  ///< Pixels added to the height of every line.
  bool Printing = false;  ///< Image-list and shell-icon pictures drawn as bitmaps scaled by ImageScale.
  bool ItemSelected = false;  ///< A selected item: colours from tags and the anchor colour are not applied.
  bool BlinkOn = true;  ///< Blink phase; when false, `<BLINK>` text is drawn in the background colour.
  bool HoverTracking = true;  ///< Hover colours only on anchor HoverIndex; when false on every anchor.
  bool WordWrap = true;  ///< Break lines at blanks; when false, overflowing text ends the markup with an ellipsis.
  bool ButtonDown = false;  ///< A mouse button is held: the embedded widget under the point is drawn pressed.
  /// Every paragraph runs right to left (pass true where the control's
  /// layoutDirection is Qt::RightToLeft); when false each paragraph takes the
  /// direction of its first strong character, left to right when it has none.
  /// A right-to-left paragraph without an `align` is aligned to the right.
  bool RightToLeft = false;
  double ImageScale = 1.0;  ///< Scale of pictures drawn while Printing.
  TColor ParamColor = clBlue;  ///< Text colour of anchors.
  TColor HoverColor = clNone;  ///< Background of the hovered anchor; clNone: unchanged.
  TColor HoverFontColor = clNone;  ///< Text colour of the hovered anchor; clNone: unchanged.
  TColor ShadowColor = clGray;  ///< Colour of `<SHAD>` shadows.
  THTMLPictureCache* PictureCache = nullptr;  ///< Pictures referenced by URL (loaded into it when missing).
  TPictureContainer* PictureContainer = nullptr;  ///< Pictures referenced by name.
  paramcontrols::HWND ThemeWindow = nullptr;  ///< Window for which visual-style data is opened when drawing widgets.
};

/// What an engine call reports.
struct PARAMCONTROLS_EXPORT THTMLLayoutResult {
  bool Hit = false;  ///< The point lies on a widget, a picture in an anchor or (HitTest) an anchor's text; never for Measure.
  std::optional<std::string> HitAnchor;  ///< Identity of the anchor under the point, "ctrl" for a widget; none: nothing there.
  std::string PlainText;  ///< The text runs without tags, a carriage return per line break, "&&" per ampersand.
  std::string FocusedAnchor;  ///< Draw: identity of the anchor drawn with the focus frame.
  int ExtentX = 0;  ///< Width of the widest line, trailing blank excluded.
  int ExtentY = 0;  ///< Height of all lines laid out; the height of "gh" when there are none.
  int AnchorCount = 0;  ///< Number of anchors passed.
  int RectAnchorIndex = -1;  ///< Number of the anchor whose rectangle AnchorRect holds; -1: none recorded.
  /// Rectangle of the hit anchor or of anchor RectAnchor, on the line where it
  /// ends; where text of both directions splits it there into pieces, the
  /// piece that comes first in reading order.
  TRect AnchorRect;
  std::vector<TRect> AnchorRects;  ///< Every piece of that anchor on that line, AnchorRect first.
  TRect ControlRect;  ///< Rectangle of the embedded widget under the point; empty when none.
  std::string ControlID;  ///< ID of that widget.
  std::string ControlValue;  ///< Its VALUE.
  std::string ControlType;  ///< Its TYPE, upper case.
};

/// A markup laid out in a rectangle on a canvas: built once, then drawn,
/// measured or hit-tested by the calls below, each a fresh pass over the
/// markup with the same arguments. Nothing of one call is kept for the next.
class PARAMCONTROLS_EXPORT THTMLLayout {
 public:
  /// Canvas gives the base font (its Font) and background (its Brush colour);
  /// lines start one pixel right of Bounds' left edge.
  THTMLLayout(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds, const THTMLDrawArgs& Args = {});

  /// Draws the markup; Mouse decides the hovered picture and the hot or pressed widget.
  THTMLLayoutResult Draw(TPoint Mouse = TPoint(-1, -1)) const;
  /// Lays the markup out without drawing: extents, plain text, anchor count
  /// (HitAnchor names an anchor whose text lies at Point, Hit stays false).
  /// Lays out every line, also those below the rectangle.
  THTMLLayoutResult Measure(TPoint Point = TPoint(-1, -1)) const;
  /// Finds what lies under Point without drawing: Hit, HitAnchor, AnchorRect, the widget's fields.
  THTMLLayoutResult HitTest(TPoint Point) const;
  /// As HitTest, and records the rectangle of anchor number Index (from 1) in AnchorRect.
  THTMLLayoutResult AnchorRect(int Index, TPoint Point = TPoint(-1, -1)) const;

  THTMLDrawArgs Args;  ///< The arguments of the calls; may be changed between them.

 private:
  enum class Mode { Draw, Measure, HitTest };
  THTMLLayoutResult Run(Mode How, TPoint Point, const THTMLDrawArgs& With) const;

  TCanvas* m_canvas;
  std::string m_text;  // the markup with its entities and line breaks resolved
  TRect m_bounds;
};

/// Lays Markup out in Bounds and draws it on Canvas (or only measures it, or
/// hit-tests the point (PointX, PointY)). Returns true when the point lies on
/// an anchor's text, on a picture inside an anchor, or on an embedded widget.
/// The engine's call with every argument in order, as THTMLLayout makes it:
/// HitAnchor and AnchorRect keep what they held when nothing is found.
PARAMCONTROLS_EXPORT bool HTMLDrawEx(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds, TImageList* Images,
                int PointX, int PointY, int FocusIndex, int HoverIndex, int ShadowOffset,
                bool HitTestOnly, bool MeasureOnly, bool Printing, bool ItemSelected, bool BlinkOn,
                bool HoverTracking, bool WordWrap, bool ButtonDown, bool WantAnchorRect, double ImageScale,
                TColor ParamColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                std::string& HitAnchor, std::string& PlainText, std::string& FocusedAnchor,
                int& ExtentX, int& ExtentY, int& AnchorCount, int& RectAnchorIndex, TRect& AnchorRect,
                TRect& ControlRect, std::string& ControlID, std::string& ControlValue, std::string& ControlType,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, paramcontrols::HWND ThemeWindow,
                int LineSpacing);

/// The names of the tags the engine acts on ("A", "B", "BLINK", ...), upper case.
PARAMCONTROLS_EXPORT std::vector<std::string> MarkupTagNames();

/// Fills Rect with a gradient from FromColor to ToColor in Steps bands,
/// left to right when Horizontal, else top to bottom.
PARAMCONTROLS_EXPORT void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor, int Steps, bool Horizontal);

/// Draws Bitmap stretched into Rect (the form used for printing).
PARAMCONTROLS_EXPORT void PrintBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap);

/// The shell's icon for Reference (a path, a file name by its type, or an icon
/// number), small or large; drawn at (X, Y) when Draw, through PrintBitmap
/// scaled by Scale when Printing. Returns the icon size.
PARAMCONTROLS_EXPORT TSize DrawShellIcon(TCanvas* Canvas, int X, int Y, double Scale, bool Printing, bool Draw, bool Large,
                    const std::string& Reference);

/// Computes IsWinXP from the operating system's version (done when the library loads).
PARAMCONTROLS_EXPORT void ComputeIsWinXP();

/// The colour a markup colour value stands for: "#RRGGBB" or a colour name.
PARAMCONTROLS_EXPORT TColor HTMLColor(const std::string& Value);

/// The stored (entity-encoded) value of the first anchor named href (any letter case); false when none.
PARAMCONTROLS_EXPORT bool GetHREFValue(const std::string& Markup, const std::string& href, std::string& value);
/// Replaces the stored value of the first anchor named href (pass value encoded); false when none.
PARAMCONTROLS_EXPORT bool SetHREFValue(std::string& Markup, const std::string& href, const std::string& value);
/// The class (upper case), value, props and hint of the first anchor named href; false when none.
PARAMCONTROLS_EXPORT bool ExtractParamInfo(const std::string& Markup, const std::string& href, std::string& ParamClass,
                      std::string& value, std::string& props, std::string& hint);
/// Makes the parts of props between "|" the entries of List ("a||b": an empty middle entry).
PARAMCONTROLS_EXPORT void PropToList(const std::string& props, TStringList* List);
/// The VALUE of the embedded widget whose ID is ControlID (letter case counts); false when none.
PARAMCONTROLS_EXPORT bool GetControlValue(const std::string& Markup, const std::string& ControlID, std::string& ControlValue);
/// Writes the VALUE of the embedded widget whose ID is ControlID, rewriting its tag; false when none.
PARAMCONTROLS_EXPORT bool SetControlValue(std::string& Markup, const std::string& ControlID, const std::string& ControlValue);
/// Text with &, <, > and " written as entities, to be put into markup.
PARAMCONTROLS_EXPORT std::string HTMLPrep(const std::string& Text);
/// The reverse of HTMLPrep: the four entities it writes become their characters again.
PARAMCONTROLS_EXPORT std::string InvHTMLPrep(const std::string& Text);
/// The text of Markup without its tags; `<BR>` and `<HR>` become line breaks, entities stay.
PARAMCONTROLS_EXPORT std::string HTMLStrip(const std::string& Markup);
/// Wraps every occurrence of Word in the visible text in the tag Tag; case counts when CaseSensitive.
PARAMCONTROLS_EXPORT std::string HiLight(const std::string& Markup, const std::string& Word, const std::string& Tag, bool CaseSensitive);
/// Removes the tags Tag that HiLight put in (any letter case).
PARAMCONTROLS_EXPORT std::string UnHiLight(const std::string& Markup, const std::string& Tag);
