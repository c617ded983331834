/// @file
/// The markup engine: layout, drawing, measuring and hit testing of the
/// parameter markup, and the string routines that read and rewrite it.
#pragma once

#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

class THTMLPictureCache;
class TPictureContainer;

/// True where embedded widgets may be drawn with the visual style; set once
/// when the library is loaded.
extern bool IsWinXP;

/// Lays Markup out in Bounds and draws it on Canvas (or only measures it, or
/// hit-tests the point (PointX, PointY)). Returns true when the point lies on
/// an anchor's text, on a picture inside an anchor, or on an embedded widget.
bool HTMLDrawEx(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds, TImageList* Images,
                int PointX, int PointY, int FocusIndex, int HoverIndex, int ShadowOffset,
                bool HitTestOnly, bool MeasureOnly, bool Printing, bool ItemSelected, bool BlinkOn,
                bool HoverTracking, bool WordWrap, bool ButtonDown, bool WantAnchorRect, double ImageScale,
                TColor ParamColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                std::string& HitAnchor, std::string& PlainText, std::string& FocusedAnchor,
                int& ExtentX, int& ExtentY, int& AnchorCount, int& RectAnchorIndex, TRect& AnchorRect,
                TRect& ControlRect, std::string& ControlID, std::string& ControlValue, std::string& ControlType,
                THTMLPictureCache* PictureCache, TPictureContainer* PictureContainer, HWND ThemeWindow,
                int LineSpacing);

/// The names of the tags the engine acts on ("A", "B", "BLINK", ...), upper case.
std::vector<std::string> MarkupTagNames();

/// Fills Rect with a gradient from FromColor to ToColor in Steps bands,
/// left to right when Horizontal, else top to bottom.
void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor FromColor, TColor ToColor, int Steps, bool Horizontal);

/// Draws Bitmap stretched into Rect (the form used for printing).
void PrintBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap);

/// The shell's icon for Reference (a path, a file name by its type, or an icon
/// number), small or large; drawn at (X, Y) when Draw, through PrintBitmap
/// scaled by Scale when Printing. Returns the icon size.
TSize DrawShellIcon(TCanvas* Canvas, int X, int Y, double Scale, bool Printing, bool Draw, bool Large,
                    const std::string& Reference);

/// Computes IsWinXP from the operating system's version (done when the library loads).
void ComputeIsWinXP();

/// The colour a markup colour value stands for: "#RRGGBB" or a colour name.
TColor HTMLColor(const std::string& Value);

/// The stored (entity-encoded) value of the first anchor named href (any letter case); false when none.
bool GetHREFValue(const std::string& Markup, const std::string& href, std::string& value);
/// Replaces the stored value of the first anchor named href (pass value encoded); false when none.
bool SetHREFValue(std::string& Markup, const std::string& href, const std::string& value);
/// The class (upper case), value, props and hint of the first anchor named href; false when none.
bool ExtractParamInfo(const std::string& Markup, const std::string& href, std::string& ParamClass,
                      std::string& value, std::string& props, std::string& hint);
/// Makes the parts of props between "|" the entries of List ("a||b": an empty middle entry).
void PropToList(const std::string& props, TStringList* List);
/// The VALUE of the embedded widget whose ID is ControlID (letter case counts); false when none.
bool GetControlValue(const std::string& Markup, const std::string& ControlID, std::string& ControlValue);
/// Writes the VALUE of the embedded widget whose ID is ControlID, rewriting its tag; false when none.
bool SetControlValue(std::string& Markup, const std::string& ControlID, const std::string& ControlValue);
/// Text with &, <, > and " written as entities, to be put into markup.
std::string HTMLPrep(const std::string& Text);
/// The reverse of HTMLPrep: the four entities it writes become their characters again.
std::string InvHTMLPrep(const std::string& Text);
/// The text of Markup without its tags; `<BR>` and `<HR>` become line breaks, entities stay.
std::string HTMLStrip(const std::string& Markup);
/// Wraps every occurrence of Word in the visible text in the tag Tag; case counts when CaseSensitive.
std::string HiLight(const std::string& Markup, const std::string& Word, const std::string& Tag, bool CaseSensitive);
/// Removes the tags Tag that HiLight put in (any letter case).
std::string UnHiLight(const std::string& Markup, const std::string& Tag);
