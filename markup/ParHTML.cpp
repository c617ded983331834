// The engine's entry points: THTMLLayout, the call with named arguments, and
// HTMLDrawEx, the same call with every argument in order.
//
// The engine's units are listed in markup/engine/Engine.h.

#include "markup/ParHTML.h"

#include <algorithm>

#include "markup/engine/Engine.h"
#include "markup/engine/Tags.h"
#include "markup/engine/Text.h"
#include "platform/Library.h"

using namespace paramcontrols;

// Starts false and is set only by ComputeIsWinXP.
bool IsWinXP = false;

// Sets IsWinXP to true only when GetVersionEx succeeds and the version is above 5.0: 5.1 gives
// true, 5.0 gives false, and 6.0 gives true.
void ComputeIsWinXP() {
  OSVERSIONINFO info;
  info.dwOSVersionInfoSize = 148;
  IsWinXP = GetVersionEx(&info) &&
            (info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0));
}

// The names of the tag table; docs/markup.md has a section for each, which a test checks.
std::vector<std::string> MarkupTagNames() {
  // The names come from the tag table in table order and are then sorted, so the result does not
  // depend on how the table is arranged.
  std::vector<std::string> names;
  for (const markup::TagRule& rule : markup::TagTable()) names.emplace_back(rule.name);
  std::sort(names.begin(), names.end());
  return names;
}

// The markup is normalised once, here; every later Draw, Measure, HitTest or AnchorRect call on
// this layout reuses m_text.
THTMLLayout::THTMLLayout(TCanvas* Canvas, const std::string& Markup, const TRect& Bounds,
                         const THTMLDrawArgs& Args)
    : Args(Args), m_canvas(Canvas), m_text(markup::Normalise(Markup)), m_bounds(Bounds) {}

THTMLLayoutResult THTMLLayout::Run(Mode How, TPoint Point, const THTMLDrawArgs& With) const {
  THTMLLayoutResult out;
  // With no canvas the engine never runs, and the caller gets a default-constructed result.
  if (!m_canvas) return out;
  using markup::Pass;
  // Any mode other than Draw or Measure becomes a hit-test pass.
  const Pass second = How == Mode::Draw ? Pass::Draw : How == Mode::Measure ? Pass::Measure : Pass::HitTest;
  // The engine writes its findings into out through this reference, so Hit is the only field set
  // here.
  markup::Engine e(m_canvas, m_bounds, With, second, Point, out);
  out.Hit = e.Run(m_text);
  return out;
}

THTMLLayoutResult THTMLLayout::Draw(TPoint Mouse) const { return Run(Mode::Draw, Mouse, Args); }

THTMLLayoutResult THTMLLayout::Measure(TPoint Point) const { return Run(Mode::Measure, Point, Args); }

THTMLLayoutResult THTMLLayout::HitTest(TPoint Point) const { return Run(Mode::HitTest, Point, Args); }

// Works on a copy of Args, so the stored arguments keep their own RectAnchor for later calls.
THTMLLayoutResult THTMLLayout::AnchorRect(int Index, TPoint Point) const {
  THTMLDrawArgs with = Args;
  with.RectAnchor = Index;
  return Run(Mode::HitTest, Point, with);
}

// Packs the positional arguments into THTMLDrawArgs and runs exactly one pass of a layout built
// for this call.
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
  // FocusIndex doubles as the anchor to report a rectangle for; without WantAnchorRect, RectAnchor
  // is 0.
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
  // MeasureOnly wins over HitTestOnly: with both true, the call only measures.
  THTMLLayoutResult r = MeasureOnly   ? layout.Measure(point)
                        : HitTestOnly ? layout.HitTest(point)
                                      : layout.Draw(point);
  // HitAnchor and AnchorRect are written only when the pass produced them, so the caller's earlier
  // values stay otherwise. Every other output is always overwritten.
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
