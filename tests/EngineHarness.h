// Calls HTMLDrawEx with named options and collects every result.
#pragma once

#include <string>

#include "TestSupport.h"
#include "markup/ParHTML.h"

struct DrawOptions {
  int px = -1, py = -1, focus = -1, hover = -1, shadowOffset = 1, lineSpacing = 0;
  bool hitTestOnly = false, measureOnly = false, selected = false, blinkOn = true, hoverTracking = true,
       wordWrap = true, buttonDown = false, wantAnchorRect = false;
  TColor paramColor = clBlue, hoverColor = clNone, hoverFontColor = clNone, shadowColor = clGray;
  TImageList* images = nullptr;
};

struct DrawResult {
  bool result = false;
  std::string hitAnchor = "(unchanged)", plain, focused;
  int extentX = 0, extentY = 0, anchors = 0, rectIndex = 0;
  TRect anchorRect{-7, -7, -7, -7}, controlRect;
  std::string controlId, controlValue, controlType;
};

inline DrawResult Render(TCanvas* c, const std::string& markup, const TRect& bounds, const DrawOptions& o = {}) {
  DrawResult r;
  r.result = HTMLDrawEx(c, markup, bounds, o.images, o.px, o.py, o.focus, o.hover, o.shadowOffset, o.hitTestOnly,
                        o.measureOnly, false, o.selected, o.blinkOn, o.hoverTracking, o.wordWrap, o.buttonDown,
                        o.wantAnchorRect, 1.0, o.paramColor, o.hoverColor, o.hoverFontColor, o.shadowColor,
                        r.hitAnchor, r.plain, r.focused, r.extentX, r.extentY, r.anchors, r.rectIndex, r.anchorRect,
                        r.controlRect, r.controlId, r.controlValue, r.controlType, nullptr, nullptr, nullptr,
                        o.lineSpacing);
  return r;
}

// Width of text in the canvas's font with the given changes, the font restored afterwards.
inline int WidthIn(TCanvas* c, const std::string& text, TFontStyles style = {}, int size = 10) {
  TFont saved;
  saved.Assign(*c->Font());
  c->Font()->SetStyle(style);
  c->Font()->SetSize(size);
  const int w = c->TextWidth(text);
  c->Font()->Assign(saved);
  return w;
}
