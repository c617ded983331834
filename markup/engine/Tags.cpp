// What each tag does, opening and closing side by side, and the table that
// picks a tag's handlers by its letters. A tag is an instruction that changes
// the drawing state where it stands; nothing matches opening and closing tags.

#include "markup/engine/Tags.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "markup/ControlTag.h"
#include "markup/MarkupText.h"
#include "markup/engine/Attributes.h"
#include "markup/engine/InlineObjects.h"

namespace markup {

namespace {

// ------------------------------------------------------------ font styles

void SetStyle(const TagCall& t, TFontStyle style, bool on) {
  TFont* font = t.e.cv->Font();
  font->SetStyle(on ? font->Style().Include(style) : font->Style().Exclude(style));
}

// No count is kept for any of these styles: two <B> tags are undone by one </B>, and a </B> with
// no <B> before it just clears bold.
void BoldOn(const TagCall& t) { SetStyle(t, fsBold, true); }
void BoldOff(const TagCall& t) { SetStyle(t, fsBold, false); }
void ItalicOn(const TagCall& t) { SetStyle(t, fsItalic, true); }
void ItalicOff(const TagCall& t) { SetStyle(t, fsItalic, false); }
void UnderlineOn(const TagCall& t) { SetStyle(t, fsUnderline, true); }
void UnderlineOff(const TagCall& t) { SetStyle(t, fsUnderline, false); }
void StrikeOutOn(const TagCall& t) { SetStyle(t, fsStrikeOut, true); }
void StrikeOutOff(const TagCall& t) { SetStyle(t, fsStrikeOut, false); }

// </BLINK>, </BODY> and any closing "B" tag but </B>.
void BaseColour(const TagCall& t) { t.e.cv->Font()->SetColor(t.e.baseFont.Color()); }

// ------------------------------------------------------------ anchors

void AnchorStart(const TagCall& t) {
  Engine& e = t.e;
  TFont* font = e.cv->Font();
  const bool drawing = t.Drawing();
  // The anchor about to open gets number anchorCount + 1, so it is the focused one when focusIndex
  // equals the count before the increment (focusIndex 0 selects the first anchor). The frame
  // starts where the pen stands.
  if (drawing && e.focusIndex == e.anchorCount) {
    e.focusRect.Left = e.penX;
    e.focusRect.Top = t.r.Top;
  }
  font->SetStyle(font->Style().Include(fsUnderline));
  // Anchors are numbered from 1 in markup order. Run resets the count to its value at the start of
  // the line before the second pass, so both passes give each anchor the same number.
  const int k = ++e.anchorCount;
  // Without hover tracking every anchor counts as hovered; with it, only the one whose number is
  // hoverIndex does.
  const bool hovered = !e.hoverTracking || e.hoverIndex == k;
  if (drawing && hovered) {
    if (e.hoverColor != clNone) {
      // A clear brush is saved as clNone, so AnchorEnd gives back a clear background rather than a
      // colour.
      e.paint.savedHoverBg = e.cv->Brush()->Style() == bsClear ? clNone : e.cv->Brush()->Color();
      e.cv->Brush()->SetColor(e.hoverColor);
    }
    if (e.hoverFontColor != clNone) font->SetColor(e.hoverFontColor);
  }
  // Without hover tracking this condition holds whenever the item is not selected, so paramColor
  // overrides the hover font colour set just above. With tracking, the hovered anchor keeps the
  // hover colour.
  if (!e.itemSelected && !(e.hoverTracking && e.hoverIndex == k && e.hoverFontColor != clNone))
    font->SetColor(e.paramColor);
  e.anchorId = FirstQuoted(t.After(2));
  e.inAnchor = true;
  // In a line laid out in pieces, the anchor's pieces run from this index to nextPiece when it
  // closes. EndBidiAnchor and LayoutLine's focus frames read them from here.
  e.anchorFirstPiece = e.nextPiece;
  // The measuring pass's left edge of the anchor. Run restores it after measuring, because a later
  // anchor of the line may have moved it.
  e.anchorStartX = e.lineWidth + t.r.Left;
  e.anchorStartY = t.r.Top;
}

void AnchorEnd(const TagCall& t) {
  Engine& e = t.e;
  TCanvas* cv = e.cv;
  TFont* font = cv->Font();
  const bool drawing = t.Drawing();
  font->SetStyle(font->Style().Exclude(fsUnderline));
  // anchorCount has not changed since the matching <A>, so the same anchor's hover test is
  // repeated here to undo its background.
  if (drawing && (!e.hoverTracking || e.hoverIndex == e.anchorCount)) {
    if (e.hoverColor != clNone) cv->Brush()->SetColor(e.paint.savedHoverBg);
    if (e.hoverFontColor != clNone) font->SetColor(e.hoverFontColor);
  }
  if (!e.itemSelected) font->SetColor(e.baseFont.Color());
  // A </A> outside any anchor closes nothing: no rectangle, no focus frame.
  if (!e.inAnchor) return;
  e.inAnchor = false;
  // Pieces get their x only in PlacePieces, after the measuring pass, so the rectangle and frame
  // are made in the second pass from the pieces.
  if (e.bidiLine) {
    // Its pieces have their places only in the second pass.
    if (t.pass != Pass::Measure) e.EndBidiAnchor(t.r, drawing);
    return;
  }
  // A rectangle is recorded when the point fell on this anchor's text (pendingAnchorRect) or when
  // the call asked for this anchor's rectangle by number.
  if (e.pendingAnchorRect || e.rectAnchor == e.anchorCount) {
    // An anchor that began on an earlier line is given a rectangle over its part in this line
    // only, starting at the line's left edge.
    if (e.anchorStartY != t.r.Top) {
      e.anchorStartX = t.r.Left;
      e.anchorStartY = t.r.Top;
    }
    // lineWidth is the width placed so far in this line. For example, a line box at left 10 with
    // 120 pixels placed ends the rectangle at x = 130.
    e.anchorRect = TRect(e.anchorStartX, e.anchorStartY, e.lineWidth + t.r.Left, e.workingBottom);
    e.anchorRects.assign(1, e.anchorRect);
    e.rectAnchorIndex = e.anchorCount;
    e.pendingAnchorRect = false;
  }
  if (e.anchorCount == e.focusIndex + 1) {
    // penX is where the last drawn run ended. The frame is one text height tall, sits on the
    // raised baseline and is one pixel wider on each side.
    e.focusRect.Right = e.penX;
    e.focusRect.Bottom = e.workingBottom - e.textRaise;
    e.focusRect.Top = e.focusRect.Bottom - cv->TextHeight("gh");
    e.focusRect.Left -= 1;
    e.focusRect.Right += 1;
    if (drawing) {
      // The brush is cleared so Rectangle draws only the grey outline. Its colour, or clNone for a
      // clear brush, is put back afterwards.
      const TColor brush = cv->Brush()->Style() == bsClear ? clNone : cv->Brush()->Color();
      cv->Pen()->SetColor(clGray);
      cv->Pen()->SetWidth(1);
      cv->Brush()->SetColor(clNone);
      cv->Rectangle(e.focusRect);
      cv->Brush()->SetColor(brush);
    }
  }
}

// ------------------------------------------------------------ fonts and colours

void FontOpen(const TagCall& t) {
  Engine& e = t.e;
  TFont* font = e.cv->Font();
  TBrush* brush = e.cv->Brush();
  const std::string_view attrs = t.After(5);
  // An empty FACE is ignored, so the font keeps its name.
  if (Attribute(attrs, "FACE", e.value) && !e.value.empty()) font->SetName(e.value);
  // The leading blank sets this apart from BGCOLOR, which ends in the same letters.
  if (Attribute(attrs, " COLOR", e.value) && !e.itemSelected) font->SetColor(HTMLColor(e.value));
  // The background changes only while drawing. The old one is kept for FontClose.
  if (Attribute(attrs, "BGCOLOR", e.value) && !e.itemSelected && t.Drawing()) {
    e.paint.savedFontBg = brush->Style() == bsClear ? clNone : brush->Color();
    brush->SetColor(HTMLColor(e.value));
  }
  // SIZE is read by hand: the number after the first '=' that follows it, past an opening quote if
  // there is one.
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
    // Sizes 1 to 5 pick from the table and any other number is used as is. SIZE="3" gives 12, and
    // SIZE=20 gives 20.
    font->SetSize(n >= 1 && n <= 5 ? kSizes[n - 1] : n);
  }
}

void FontClose(const TagCall& t) {
  Engine& e = t.e;
  TFont* font = e.cv->Font();
  // Name and size go back to the call's base font whatever FONT tags came before, since no nesting
  // is kept.
  font->SetName(e.baseFont.Name());
  font->SetSize(e.baseFont.Size());
  if (!e.itemSelected) {
    font->SetColor(e.baseFont.Color());
    e.cv->Brush()->SetColor(e.paint.savedFontBg);
  }
}

void BlinkOpen(const TagCall& t) {
  // While the blink phase is off, the text is drawn in the entry background colour. It vanishes
  // but still takes its room.
  if (!t.e.blinkOn) t.e.cv->Font()->SetColor(t.e.entryBg);
}

void HighlightOpen(const TagCall& t) {
  Engine& e = t.e;
  TBrush* brush = e.cv->Brush();
  // Only reached while drawing (kPaintOnly). The colour and background are saved before the system
  // highlight colours replace them.
  e.paint.hiSavedColor = e.cv->Font()->Color();
  e.paint.hiSavedBg = brush->Style() == bsClear ? clNone : brush->Color();
  brush->SetColor(clHighlight);
  e.cv->Font()->SetColor(clHighlightText);
}

void HighlightClose(const TagCall& t) {
  Engine& e = t.e;
  e.cv->Font()->SetColor(e.paint.hiSavedColor);
  e.cv->Brush()->SetColor(e.paint.hiSavedBg);
  // A further </HI> without its <HI> restores the call's starting state.
  e.paint.hiSavedColor = e.baseFont.Color();
  e.paint.hiSavedBg = clNone;
}

void BodyOpen(const TagCall& t) {
  Engine& e = t.e;
  const std::string_view attrs = t.After(5);
  if (Attribute(attrs, "BACKGROUND", e.value, false)) {
    // Only names and URLs: the image list and shell icons make no backgrounds.
    if (e.value.find(':') == std::string::npos || e.value.find("://") != std::string::npos)
      TileBackground(e.cv, e.bounds, e.ResolvePicture(e.value));
  }
  // A value that contains "CL" is read as a named colour; otherwise the part from '#' on is read
  // as a number. Anything else leaves clNone and paints nothing.
  if (Attribute(attrs, "BGCOLOR", e.value)) {
    TColor colour = clNone;
    if (e.value.find("CL") != std::string::npos)
      colour = NamedColourValue(e.value);
    else if (e.value.find('#') != std::string::npos)
      colour = NumericColour(std::string_view(e.value).substr(e.value.find('#')));
    if (colour != clNone) {
      e.cv->Brush()->SetColor(colour);
      // The fill becomes the background that a later </FONT> gives back.
      e.paint.savedFontBg = colour;
      e.cv->FillRect(e.bounds);
    }
  }
}

// ------------------------------------------------------------ text effects

void ErrorOn(const TagCall& t) { t.e.paint.errUnderline = true; }
void ErrorOff(const TagCall& t) { t.e.paint.errUnderline = false; }
void ShadowOn(const TagCall& t) { t.e.paint.shadow = true; }
void ShadowOff(const TagCall& t) { t.e.paint.shadow = false; }
// Hidden text is not paint-only: the measuring pass must skip exactly what the drawing pass skips.
void HiddenOn(const TagCall& t) { t.e.paint.hidden = true; }
void HiddenOff(const TagCall& t) { t.e.paint.hidden = false; }
// sub and sup live on the engine and Run clears them at every line start, so a script never
// carries to the next line. ScriptsOff clears both, so </SUB> also ends a superscript.
void SubscriptOn(const TagCall& t) { t.e.sub = true; }
void SuperscriptOn(const TagCall& t) { t.e.sup = true; }
void ScriptsOff(const TagCall& t) { t.e.sub = t.e.sup = false; }

void RotateOpen(const TagCall& t) {
  int n = 0;
  // The angle A is in degrees and the orientation in tenths of a degree: A="450" gives 90, then
  // 900. A missing A leaves 0, which is level text.
  QuotedNumberAfter(t.After(2), "A", n);
  TFont* font = t.e.cv->Font();
  // Only one orientation is kept, so in nested <R> tags the inner one overwrites it.
  t.e.savedOrientation = font->Orientation();
  font->SetOrientation((n % 360) * 10);
}

void RotateClose(const TagCall& t) { t.e.cv->Font()->SetOrientation(t.e.savedOrientation); }

// ------------------------------------------------------------ lines and paragraphs

void LineBreak(const TagCall& t) {
  // The break character is added only while measuring, so plainText gets one per <BR>. kEndsLine
  // ends the line in ApplyTag.
  if (t.pass == Pass::Measure) t.e.plainText += '\r';
}

void Rule(const TagCall& t) {
  if (!t.Drawing()) return;
  Engine& e = t.e;
  e.cv->Pen()->SetColor(clBlack);
  e.cv->Pen()->SetWidth(1);
  // The rule lies one pixel under the line's working bottom and runs from the line box's left to
  // the right edge of the bounds.
  e.cv->MoveTo(t.r.Left, e.workingBottom + 1);
  e.cv->LineTo(e.bounds.Right, e.workingBottom + 1);
}

void ParagraphOpen(const TagCall& t) {
  Engine& e = t.e;
  const std::string_view attrs = t.After(2);
  // Every word found is applied in turn, so CENTER beats LEFT and LEFT beats RIGHT ("LEFT RIGHT"
  // gives Left). Run reads the alignment after measuring, so it already applies to the line
  // holding the tag.
  if (Attribute(attrs, "ALIGN", e.value)) {
    const bool right = e.value.find("RIGHT") != std::string::npos;
    const bool left = e.value.find("LEFT") != std::string::npos;
    const bool center = e.value.find("CENTER") != std::string::npos;
    if (right) e.align = Alignment::Right;
    if (left) e.align = Alignment::Left;
    if (center) e.align = Alignment::Center;
    // From here on the alignment no longer follows the text's direction.
    if (right || left || center) e.alignSet = true;
  }
  if (Attribute(attrs, "INDENT", e.value)) e.indent = ReadNumber(e.value);
  if (Attribute(attrs, "BGCOLOR", e.value)) {
    // An empty BGCOLOR gives clNone.
    const TColor band = e.value.empty() ? clNone : HTMLColor(e.value);
    std::string to;
    const bool gradient = Attribute(attrs, "BGCOLORTO", to);
    if (t.Drawing()) {
      TBrush* brush = e.cv->Brush();
      e.paint.savedParaBg = brush->Style() == bsClear ? clNone : brush->Color();
      if (gradient) {
        PaintGradient(e.cv, TRect(e.bounds.Left, t.r.Top, e.bounds.Right, t.r.Bottom + 2), band,
                      to.empty() ? band : HTMLColor(to), 64, true);
        brush->SetColor(clNone);
      } else {
        brush->SetColor(band);
        FullWidthBand(e.cv, e.bounds, t.r.Top, t.r.Bottom);
      }
      // paraBand makes LayoutLine paint the band at the start of each later drawn line until </P>.
      e.paint.paraBand = true;
    }
  }
}

void ParagraphClose(const TagCall& t) {
  // Not paint-only, so the brush is also reset in passes that only measure or hit-test.
  t.e.cv->Brush()->SetColor(t.e.paint.savedParaBg);
  t.e.paint.paraBand = false;
}

// The opening letters "U^>" match "<U" followed by anything but '>', so "<UL" reaches here while
// "<U>" underlines.
void ListOpen(const TagCall& t) { ++t.e.listLevel; }

// Closing a list at level 0 closes an underline instead.
void ListClose(const TagCall& t) {
  if (t.e.listLevel > 0)
    --t.e.listLevel;
  else
    UnderlineOff(t);
}

void ListItem(const TagCall& t) {
  Engine& e = t.e;
  // One bullet per line. objectWrap stops LayoutLine before it steps past this tag, so the next
  // line starts at this <LI>, with hasBullet cleared.
  if (e.hasBullet) {
    e.objectWrap = true;  // a second item in the line starts the next one
    return;
  }
  e.hasBullet = true;
  e.PlaceInline(BulletObject(e.listLevel), t.r, t.pass);
}

void Indent(const TagCall& t) {
  int n = 0;
  // The indent only moves right. With 40 pixels placed, X="100" adds a 60-pixel gap piece in a
  // line of pieces and puts the pen at left + 100; X="30" does nothing.
  if (QuotedNumberAfter(t.After(3), "X", n) && n > t.e.lineWidth) {
    if (t.e.bidiLine) t.e.PlaceGap(n - t.e.lineWidth, t.pass);
    t.e.lineWidth = n;
    t.e.penX = t.r.Left + n;
  }
}

// ------------------------------------------------------------ objects

void Image(const TagCall& t) {
  Engine& e = t.e;
  const std::string_view attrs = t.After(2);
  // Pictures are numbered from 1 in markup order, and Run resets the counter per line for the
  // second pass. The number is taken back below if the picture is not placed.
  const int counter = ++e.imageCounter;
  // References keep their letter case: file names on this platform depend on it.
  std::string src, alt;
  Attribute(attrs, "SRC", src, false);
  const bool hasAlt = Attribute(attrs, "ALT", alt, false);
  int wantW = 0, wantH = 0;
  if (Attribute(attrs, "WIDTH", e.value)) wantW = ReadNumber(e.value);
  if (Attribute(attrs, "HEIGHT", e.value)) wantH = ReadNumber(e.value);
  // When this picture is the hovered one (set by a picture's OnPoint or by PlacePieces), its ALT
  // reference is shown instead.
  if (hasAlt && e.hoveredImage == counter) src = alt;

  bool placed;
  // The prefixes are matched without regard to case. "SSYS:" and "LSYS:" both have five letters,
  // and a leading 'L' picks the large icon.
  if (StartsWithCI(src, "IDX:"))
    placed = e.PlaceInline(ImageListPicture(e, counter, ReadNumber(std::string_view(src).substr(4))), t.r, t.pass);
  else if (StartsWithCI(src, "SSYS:") || StartsWithCI(src, "LSYS:"))
    placed = e.PlaceInline(ShellIconPicture(e, counter, Up(src[0]) == 'L', src.substr(5)), t.r, t.pass);
  else
    placed = e.PlaceInline(StoredPicture(e, counter, e.ResolvePicture(src), wantW, wantH), t.r, t.pass);
  if (!placed) {
    --e.imageCounter;  // the tag is read again on the next line
    return;
  }
  // Only quoted values count. For example, with a line height of 40 and text 16 high, TOP raises
  // the text by 24 and MIDDLE by 12.
  if (FindCI(attrs, "ALIGN") != std::string_view::npos) {
    if (FindCI(attrs, "\"TOP") != std::string_view::npos)
      e.textRaise = e.lineHeight - e.cv->TextHeight("gh");
    else if (FindCI(attrs, "\"MIDDLE") != std::string_view::npos)
      e.textRaise = (e.lineHeight - e.cv->TextHeight("gh")) / 2;
  }
}

// After(8) skips "<CONTROL".
void Widget(const TagCall& t) { t.e.PlaceInline(WidgetObject(t.e, ParseControlTag(t.After(8))), t.r, t.pass); }

// ------------------------------------------------------------ the table

const std::vector<TagRule> kTags = {
    // name       opening: letters, handler, flags          closing: letters, handler, flags
    {"A",       {"A", AnchorStart},                         {"A", AnchorEnd}},
    {"B",       {"B>", BoldOn},                             {"B>", BoldOff}},
    {"BLINK",   {"BL", BlinkOpen},                          {"B^>", BaseColour}},
    {"BODY",    {"BO", BodyOpen, kPaintOnly},               {"B^>", BaseColour}},
    {"BR",      {"BR", LineBreak, kEndsLine},               {}},
    {"CONTROL", {"C", Widget},                              {}},
    {"E",       {"E", ErrorOn, kPaintOnly},                 {"E", ErrorOff, kPaintOnly}},
    {"FONT",    {"F", FontOpen},                            {"F", FontClose}},
    {"HI",      {"HI", HighlightOpen, kPaintOnly},          {"H", HighlightClose, kPaintOnly}},
    {"HR",      {"HR", Rule, kEndsLine},                    {}},
    {"I",       {"I>", ItalicOn},                           {"I", ItalicOff}},  // also </IMG>, </IND>
    {"IMG",     {"IM", Image},                              {}},
    {"IND",     {"IN", Indent},                             {}},
    {"LI",      {"L", ListItem},                            {}},
    {"P",       {"P", ParagraphOpen},                       {"P", ParagraphClose, kEndsLine}},
    {"R",       {"R", RotateOpen},                          {"R", RotateClose}},
    {"S",       {"S>", StrikeOutOn},                        {"S", StrikeOutOff}},
    {"SHAD",    {"SH", ShadowOn, kPaintOnly},               {"SH", ShadowOff, kPaintOnly}},
    {"SUB",     {"SUB>", SubscriptOn},                      {"SU", ScriptsOff}},
    {"SUP",     {"SUP>", SuperscriptOn},                    {"SU", ScriptsOff}},
    {"U",       {"U>", UnderlineOn},                        {"U>", UnderlineOff}},
    {"UL",      {"U^>", ListOpen},                          {"U^>", ListClose}},
    {"Z",       {"Z", HiddenOn},                            {"Z", HiddenOff}},
};

// The forms by the first letter they compare, each with its letters read
// once, the forms that compare more letters first.
class FormIndex {
 public:
  // Each rule's opening and closing forms are filed by their first letter. The stable sort puts
  // longer forms first and keeps table order among equals. "<SHAD>" tries "SUB>" and "SUP>" (both
  // fail at the second letter), then "S>" (fails on 'H'), and matches "SH".
  FormIndex() {
    for (const TagRule& rule : kTags) {
      Add(m_open, rule.open);
      Add(m_close, rule.close);
    }
    for (auto* forms : {&m_open, &m_close})
      for (auto& v : *forms)
        std::stable_sort(v.begin(), v.end(), [](const Form& a, const Form& b) { return a.count > b.count; });
  }
  // The form whose letters rest has from at on.
  const TagForm* Find(bool closing, std::string_view rest, size_t at) const {
    // The first letter is compared without regard to case. Anything that is not a letter is no
    // tag.
    const char c = Up(rest[at]);
    if (c < 'A' || c > 'Z') return nullptr;
    for (const Form& f : (closing ? m_close : m_open)[c - 'A']) {
      size_t k = 1;  // the first letter picked the list
      for (; k < f.count; ++k) {
        // Past the end of rest reads as '\0', which equals no letter. It fails a plain letter but
        // passes a negated one.
        const char l = at + k < rest.size() ? Up(rest[at + k]) : '\0';
        // A plain letter must be equal and a negated one must differ. "</UL>" fails "U>" on 'L'
        // but passes "U^>", so it closes a list.
        if ((l == f.letter[k]) == f.negated[k]) break;
      }
      if (k == f.count) return f.form;
    }
    return nullptr;
  }

 private:
  struct Form {
    const TagForm* form;
    size_t count = 0;
    char letter[4] = {};
    bool negated[4] = {};
  };
  using Index = std::array<std::vector<Form>, 26>;
  static void Add(Index& index, const TagForm& tagForm) {
    // A rule with no closing form (BR, IMG, ...) files nothing for it.
    if (!tagForm.letters) return;
    Form f{&tagForm};
    // A '^' marks the letter after it as one that must not be there. No more than four letters are
    // kept.
    for (const char* p = tagForm.letters; *p && f.count < 4; ++p, ++f.count) {
      f.negated[f.count] = *p == '^';
      if (*p == '^') ++p;
      f.letter[f.count] = *p;
    }
    // Every table form begins with an upper-case letter, so the index stays within the 26 lists.
    index[f.letter[0] - 'A'].push_back(f);
  }
  Index m_open, m_close;
};

}  // namespace

const std::vector<TagRule>& TagTable() { return kTags; }

namespace {

// The form of the tag that starts rest, or null when the engine does not know it.
[[gnu::always_inline]] inline const TagForm* FormOf(std::string_view rest) {
  // Built on the first call only.
  static const FormIndex index;
  // A closing tag needs four characters ("</x>"); a shorter "</x" is no tag.
  const bool closing = rest[1] == '/' && rest.size() >= 4;
  return index.Find(closing, rest, closing ? 2 : 1);
}

}  // namespace

TagRole RoleOfTag(std::string_view rest) {
  const TagForm* form = FormOf(rest);
  if (!form) return TagRole::None;
  // Line-ending forms are checked first, so </P> gives EndsLine. Every other role is told by its
  // handler, and IMG and CONTROL both count as objects.
  if (form->flags & kEndsLine) return TagRole::EndsLine;
  if (form->handler == HiddenOn) return TagRole::HiddenOn;
  if (form->handler == HiddenOff) return TagRole::HiddenOff;
  if (form->handler == Image || form->handler == Widget) return TagRole::Object;
  if (form->handler == Indent) return TagRole::Indent;
  return TagRole::None;
}

void ApplyTag(Engine& e, std::string_view rest, const TRect& r, Pass pass) {
  const TagForm* form = FormOf(rest);
  // Unknown tags do nothing. Paint-only tags run only while drawing, so measuring and hit-testing
  // never see them.
  if (!form || ((form->flags & kPaintOnly) && pass != Pass::Draw)) return;
  // Set before the handler. LayoutLine still steps past the tag's '>' and then stops the line, so
  // a <BR> is used up in its own line.
  if (form->flags & kEndsLine) e.lineEnded = true;
  const void* gt = std::memchr(rest.data(), '>', rest.size());
  // The handler gets the tag's own text up to, but not including, its '>', or all of rest when
  // there is no '>'.
  const size_t textEnd = gt ? static_cast<size_t>(static_cast<const char*>(gt) - rest.data()) : rest.size();
  form->handler(TagCall{e, rest, rest.substr(0, textEnd), r, pass});
}

}  // namespace markup
