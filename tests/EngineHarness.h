// Lays markup out with the engine (THTMLLayout) from the options the tests name, and collects every result.
#pragma once

#include <string>

#include "TestSupport.h"
#include "markup/ParHTML.h"

// Most fields are copied straight into THTMLDrawArgs by Render. px and py form the point given to
// the layout, and hitTestOnly and measureOnly choose which layout call is made.
struct DrawOptions {
  int px = -1, py = -1, focus = -1, hover = -1, shadowOffset = 1, lineSpacing = 0;
  bool hitTestOnly = false, measureOnly = false, selected = false, blinkOn = true, hoverTracking = true,
       wordWrap = true, buttonDown = false, wantAnchorRect = false;
  TColor paramColor = clBlue, hoverColor = clNone, hoverFontColor = clNone, shadowColor = clGray;
  TImageList* images = nullptr;
};

// hitAnchor and anchorRect keep the marks below when the engine reports none.
struct DrawResult {
  bool result = false;
  std::string hitAnchor = "(unchanged)", plain, focused;
  int extentX = 0, extentY = 0, anchors = 0, rectIndex = 0;
  TRect anchorRect{-7, -7, -7, -7}, controlRect;
  std::string controlId, controlValue, controlType;
};

inline DrawResult Render(TCanvas* c, const std::string& markup, const TRect& bounds, const DrawOptions& o = {}) {
  THTMLDrawArgs args;
  args.Images = o.images;
  args.FocusIndex = o.focus;
  args.HoverIndex = o.hover;
  // With wantAnchorRect set, the anchor whose rectangle is reported is the focused one, so a test
  // names it through focus.
  args.RectAnchor = o.wantAnchorRect ? o.focus : 0;
  args.ShadowOffset = o.shadowOffset;
  args.LineSpacing = o.lineSpacing;
  args.ItemSelected = o.selected;
  args.BlinkOn = o.blinkOn;
  args.HoverTracking = o.hoverTracking;
  args.WordWrap = o.wordWrap;
  args.ButtonDown = o.buttonDown;
  args.ParamColor = o.paramColor;
  args.HoverColor = o.hoverColor;
  args.HoverFontColor = o.hoverFontColor;
  args.ShadowColor = o.shadowColor;
  const THTMLLayout layout(c, markup, bounds, args);
  const TPoint point(o.px, o.py);
  // measureOnly wins when both flags are set; with neither, Draw paints on c.
  const THTMLLayoutResult l = o.measureOnly ? layout.Measure(point) : o.hitTestOnly ? layout.HitTest(point)
                                                                                    : layout.Draw(point);
  DrawResult r;
  r.result = l.Hit;
  // A null HitAnchor leaves "(unchanged)", so a test can tell a missing report from an empty
  // anchor name.
  if (l.HitAnchor) r.hitAnchor = *l.HitAnchor;
  r.plain = l.PlainText;
  r.focused = l.FocusedAnchor;
  r.extentX = l.ExtentX;
  r.extentY = l.ExtentY;
  r.anchors = l.AnchorCount;
  r.rectIndex = l.RectAnchorIndex;
  // anchorRect keeps {-7, -7, -7, -7} when the index is negative.
  if (l.RectAnchorIndex >= 0) r.anchorRect = l.AnchorRect;
  r.controlRect = l.ControlRect;
  r.controlId = l.ControlID;
  r.controlValue = l.ControlValue;
  r.controlType = l.ControlType;
  return r;
}

// Width of text in the canvas's font with the given changes, the font restored afterwards.
inline int WidthIn(TCanvas* c, const std::string& text, TFontStyles style = {}, int size = 10) {
  // SetStyle and SetSize change the canvas's font in place, so a copy is kept first. Without the
  // restore, later measurements in the test would use the changed style and size.
  TFont saved;
  saved.Assign(*c->Font());
  c->Font()->SetStyle(style);
  c->Font()->SetSize(size);
  const int w = c->TextWidth(text);
  c->Font()->Assign(saved);
  return w;
}
