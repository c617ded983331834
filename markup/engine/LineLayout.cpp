// The line layout: the call's loop over lines and the layout of one line.
//
// The markup is normalised once per layout, then laid out line by line. Every
// line goes through LayoutLine twice: a measuring pass that decides how much
// of the text the line takes, and a second pass over exactly that part of the
// text in the aligned line box, which draws it (or hit-tests it). Both passes
// run the same code; only what they do with a run differs. The text is walked
// by position, never copied from the front, so a call is linear in the size
// of the markup; widths and shaped runs come from the canvas's font cache.
// Tags are applied through the tag table (Tags.cpp); pictures, widgets and
// bullets are placed as inline objects (InlineObjects.cpp).

#include "markup/engine/Engine.h"

#include <cstring>

#include "markup/engine/Text.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

namespace markup {

bool Engine::Run(std::string_view text) {
  baseFont.Assign(*cv->Font());
  measureFont.Assign(baseFont);
  drawFont.Assign(baseFont);
  entryBg = cv->Brush()->Color();
  cv->Brush()->SetColor(clNone);
  paint = PaintState{};
  paint.hiSavedColor = baseFont.Color();

  plainText.clear();
  plainText.reserve(text.size());  // the runs of the text, a line break for each <BR>: never longer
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
    if (paint.paraBand) FullWidthBand(cv, bounds, r.Top, r.Top + r.Height());
    // A focused anchor carried over from the line before starts at this line's left edge.
    if (inAnchor && anchorCount == focusIndex + 1) focusRect.Left = r.Left;
  }

  const char* data = s.data();
  while (pos < end && !lineEnded && !objectWrap) {
    // Cut the next run.
    size_t runEnd = pos;
    if (wordWrap) {
      // Scripts written without blanks all lie at U+0E00 and above: three or
      // four UTF-8 bytes, led by 0xE0 or more.
      bool wide = false;
      while (runEnd < end && data[runEnd] != ' ' && data[runEnd] != '<')
        wide |= static_cast<unsigned char>(data[runEnd++]) >= 0xE0;
      if (runEnd < end && data[runEnd] == ' ') ++runEnd;
      // Text without blanks (Chinese, Japanese, ...) also breaks where its script allows.
      if (wide) runEnd = pos + ScriptBreak(std::string_view(data + pos, runEnd - pos));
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
      ApplyTag(*this, std::string_view(data + pos, end - pos), r, pass);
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
  if (paint.errUnderline) DrawZigzag(cv, pen.Left, right, workingBottom);
  penX = right;
}

}  // namespace markup
