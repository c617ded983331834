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
//
// Text that runs right to left takes one more step. When the markup holds
// any, its text is read once with its paragraphs (Bidi.cpp), each of which
// runs in the direction of its first strong character (or right to left
// when the call asks so), and Unicode's bidirectional algorithm gives every
// character its level. A line of a paragraph that has anything to reorder
// is laid out in pieces (see Engine::Piece): the measuring pass cuts and
// measures them, PlacePieces puts them in visual order, and the second pass
// draws and hit-tests each where it was put. Every other line is laid out as
// above, at no cost.

#include "markup/engine/Engine.h"

#include <algorithm>
#include <cstring>

#include "markup/engine/Text.h"
#include "platform/Library.h"
#include "themes/ParXPVS.h"

using namespace paramcontrols;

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
  bidi.reset();
  if (text.size() < BidiText::kLongest && (rightToLeft || BidiText::Needed(text)))
    bidi = std::make_unique<BidiText>(text, rightToLeft);
  alignSet = false;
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
    bidiLine = rtlLine = false;
    paragraph = nullptr;
    if (bidi) {
      paragraph = &bidi->ParagraphAt(bidi->Index(pos));
      bidiLine = !paragraph->plain;
      rtlLine = paragraph->level & 1;
    }
    // A call that only measures hit-tests such a line in a second pass, which
    // starts from the state this pass starts from: when the point lies below
    // the line's top or an anchor's rectangle may end in it.
    const bool secondPass =
        !measureOnly || (bidiLine && (py > lineRect.Top || rectAnchor > 0 || pendingAnchorRect));
    if (measureOnly && secondPass) {
      drawFont.Assign(measureFont);
      drawPaint = measurePaint;
    }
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
    // A paragraph that runs right to left is aligned to the right unless told
    // otherwise, and indented from the right.
    const Alignment lineAlign = rtlLine && !alignSet ? Alignment::Right : align;
    if (lineAlign == Alignment::Right) {
      if (lineRect.Right - lineWidth > lineRect.Left) drawRect.Left = lineRect.Right - lineWidth;
    } else if (lineAlign == Alignment::Center) {
      if (lineRect.Width() - lineWidth > 0) drawRect.Left += (lineRect.Width() - lineWidth) / 2;
    }
    drawRect.Left += rtlLine ? -indent : indent;
    const int boxHeight = lineHeight + subExtra + supExtra;
    drawRect.Bottom = drawRect.Top + boxHeight;
    if (bidiLine) PlacePieces(drawRect, lineStart, lineEnd);

    if (secondPass) {
      cv->Font()->Assign(drawFont);
      LoadPaint(drawPaint);
      anchorCount = start.anchorCount;
      listLevel = start.listLevel;
      imageCounter = start.imageCounter;
      sub = sup = false;
      size_t p2 = lineStart;
      LayoutLine(p2, lineEnd, drawRect, hitTestOnly || measureOnly ? Pass::HitTest : Pass::Draw);
      const int textBottom = drawRect.Bottom - textRaise;
      if (((textHit && py > textBottom - cv->TextHeight("gh") && py < textBottom) || objectHit) && !measureOnly)
        result = true;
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
  nextPiece = anchorFirstPiece = 0;
  if (bidiLine && pass == Pass::Measure) pieces.clear();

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

    if (runEnd > pos && bidiLine) {
      LayoutBidiRun(pos, runEnd, end, r, pass);
    } else if (runEnd > pos) {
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
      tagAt = pos;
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

  if (drawing && inAnchor && anchorCount == focusIndex + 1 && bidiLine) {
    // Dotted frames over the anchor's pieces in this line.
    PieceSpans(anchorFirstPiece, nextPiece, r.Top, workingBottom, spans);
    for (TRect frame : spans) {
      InflateRect(frame, 1, 1);
      cv->DrawFocusRect(frame);
    }
  } else if (drawing && inAnchor && anchorCount == focusIndex + 1) {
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

// ------------------------------------------------------------ lines in pieces

void Engine::LayoutBidiRun(size_t& pos, size_t runEnd, size_t& end, const TRect& r, Pass pass) {
  const std::string_view markupRun(s.data() + pos, runEnd - pos);
  const bool shortened = DecodeRunEntities(markupRun, runBuf);
  const std::string_view run = shortened ? std::string_view(runBuf) : markupRun;
  if (paint.hidden) {
    if (pass == Pass::Measure) plainText.append(run);
    pos = runEnd;
    return;
  }
  const int h = cv->TextHeight(run);
  if (sub && subExtra < h / 4) subExtra = h / 4;
  if (sup && supExtra < h / 4) supExtra = h / 4;
  if (h > lineHeight) lineHeight = h;

  const size_t firstPiece = nextPiece;
  int w = 0;
  for (size_t at = pos; at < runEnd;) {
    const size_t cut = PieceEnd(at, runEnd);
    const std::string_view text = PieceText(at, cut);
    if (pass == Pass::Measure) {
      TRect calc(0, 0, 0, 0);
      DrawTextEx(cv, text, calc, textFlags | DT_CALCRECT);
      Piece piece;
      piece.width = calc.Right;
      piece.index = bidi->Index(at);
      AddPiece(piece);
      w += piece.width;
    } else if (const Piece* piece = TakePiece()) {
      w += piece->width;
      penX = piece->x;
      // The point on the piece's text. Painting leaves the hit to the
      // hit-testing pass but names the anchor, as a measuring pass would.
      if (inAnchor && piece->x <= px && px <= piece->x + piece->width) {
        if (pass == Pass::HitTest) textHit = true;
        if (r.Top < py) {
          hitAnchor = anchorId;
          pendingAnchorRect = true;
        }
      }
      if (pass == Pass::Draw) DrawRun(text, piece->width, r);
    }
    at = cut;
  }
  lineWidth += w;
  if (pass == Pass::Measure) {
    const bool fits = lineWidth < r.Width() || (wordWrap && w >= r.Width());
    if (!fits && wordWrap) {
      lineEnded = true;
      lineWidth -= w;
      pieces.resize(firstPiece);
      nextPiece = firstPiece;
      return;
    }
    plainText.append(run);
    if (!fits) end = runEnd;  // without word wrap the overflowing run ends the markup
  }
  pos = runEnd;
  if (!shortened) trailingBlank = run.back() == ' ' ? cv->TextWidth(" ") : 0;
}

size_t Engine::UnitEnd(size_t at, size_t runEnd) {
  size_t j = at;
  while (j < runEnd) {
    if (s[j] == '&') {
      scratch.clear();
      const size_t entity = AppendRunEntity(s.substr(j, runEnd - j), scratch);
      if (entity > 0) return j + entity;
      ++j;  // an ampersand goes with what follows it (it marks it, or it is "&&")
      continue;
    }
    ++j;
    while (j < runEnd && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j;
  }
  return j;
}

size_t Engine::PieceEnd(size_t at, size_t runEnd) {
  size_t j = UnitEnd(at, runEnd);
  const uint8_t level = bidi->Level(bidi->Index(j - 1));
  while (j < runEnd) {
    const size_t k = UnitEnd(j, runEnd);
    if (k == runEnd && k - j == 1 && s[j] == ' ') break;  // the run's trailing blank: a piece of its own
    if (bidi->Level(bidi->Index(k - 1)) != level) break;
    j = k;
  }
  return j;
}

std::string_view Engine::PieceText(size_t at, size_t cut) {
  std::string_view piece(s.data() + at, cut - at);
  if (DecodeRunEntities(piece, pieceBuf)) piece = pieceBuf;
  // Shaped on its own, text reads in the direction of its first strong
  // character: neutrals that run right to left (brackets that mirror) get a
  // right-to-left mark before them, which takes no room.
  if ((bidi->Level(bidi->Index(cut - 1)) & 1) && !BidiText::HasRightToLeft(piece)) {
    if (piece.data() != pieceBuf.data()) pieceBuf.assign(piece);
    pieceBuf.insert(0, "\xE2\x80\x8F");
    piece = pieceBuf;
  }
  return piece;
}

void Engine::AddPiece(const Piece& piece) {
  pieces.push_back(piece);
  nextPiece = pieces.size();
}

void Engine::PlaceGap(int width, Pass pass) {
  if (pass != Pass::Measure) {
    TakePiece();
    return;
  }
  Piece gap;
  gap.width = width;
  gap.index = bidi->Index(tagAt);
  AddPiece(gap);
}

void Engine::PlacePieces(const TRect& r, size_t lineStart, size_t lineEnd) {
  // The levels of the line's characters, with the blanks at its end at the
  // paragraph's level; a piece takes the level of its first character.
  const int32_t from = std::max(bidi->Index(lineStart), paragraph->start);
  const int32_t to = std::min(bidi->Index(lineEnd), paragraph->end);
  const bool haveLine = bidi->LineLevels(from, to, lineLevels);
  pieceLevels.resize(pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    const int32_t index = pieces[k].index;
    if (index < 0)
      pieceLevels[k] = paragraph->level;
    else if (haveLine && index >= from && index < to)
      pieceLevels[k] = lineLevels[static_cast<size_t>(index - from)];
    else
      pieceLevels[k] = bidi->Level(index);
  }
  BidiText::VisualOrder(pieceLevels, order);
  // A paragraph that runs right to left ends at the left: the blank at the
  // end of the line stands left of where its text starts.
  int x = r.Left - (rtlLine ? trailingBlank : 0);
  for (const int32_t k : order) {
    Piece& piece = pieces[static_cast<size_t>(k)];
    piece.x = x;
    x += piece.width;
    // A picture of an anchor under the point is the hovered one before the
    // second pass chooses what it shows.
    if (piece.image > 0 && piece.x < px && px < piece.x + piece.width && r.Top < py && py < r.Top + piece.height)
      hoveredImage = piece.image;
  }
}

void Engine::PieceSpans(size_t first, size_t last, int top, int bottom, std::vector<TRect>& out) {
  struct Span {
    int left, right;
    size_t first;  // the piece that comes first in the text
  };
  std::vector<Span> v;
  last = std::min(last, pieces.size());
  for (size_t k = first; k < last; ++k) v.push_back(Span{pieces[k].x, pieces[k].x + pieces[k].width, k});
  std::sort(v.begin(), v.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
  size_t joined = 0;
  for (const Span& span : v) {
    if (joined > 0 && span.left <= v[joined - 1].right) {
      Span& into = v[joined - 1];
      into.right = std::max(into.right, span.right);
      into.first = std::min(into.first, span.first);
    } else {
      v[joined++] = span;
    }
  }
  v.resize(joined);
  std::sort(v.begin(), v.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
  out.clear();
  for (const Span& span : v) out.emplace_back(span.left, top, span.right, bottom);
  if (out.empty()) {
    // An anchor without text: where the next piece starts, or the last one ends.
    int x = 0;
    if (first < pieces.size()) x = pieces[first].x;
    else if (!pieces.empty()) x = pieces.back().x + pieces.back().width;
    out.emplace_back(x, top, x, bottom);
  }
}

void Engine::EndBidiAnchor(const TRect& r, bool drawing) {
  const bool record = pendingAnchorRect || rectAnchor == anchorCount;
  const bool focused = anchorCount == focusIndex + 1;
  if (!record && !(focused && drawing)) return;
  PieceSpans(anchorFirstPiece, nextPiece, r.Top, workingBottom, spans);
  if (record) {
    anchorRect = spans.front();
    anchorRects = spans;
    rectAnchorIndex = anchorCount;
    pendingAnchorRect = false;
  }
  if (focused && drawing) {
    // The grey frame, one pixel wider than the text on either side, around each piece.
    const TColor brush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
    cv->Pen()->SetColor(clGray);
    cv->Pen()->SetWidth(1);
    cv->Brush()->SetColor(clNone);
    const int bottom = workingBottom - textRaise;
    for (const TRect& span : spans) cv->Rectangle(span.Left - 1, bottom - cv->TextHeight("gh"), span.Right + 1, bottom);
    cv->Brush()->SetColor(brush);
  }
}

}  // namespace markup
