/*
 * Tests the markup engine through a fixture whose helpers all call Render with the fixture's
 * canvas and bounds. Draw paints, Measure sets measureOnly, and Hit sets hitTestOnly and the
 * point. The tests check plain text, extents, anchor reports and counts of coloured pixels in
 * given rectangles, and one test checks that the positional HTMLDrawEx call matches one
 * THTMLLayout call. Tests that draw more than once call s.Reset() between drawings so that counts
 * see only the latest one. bounds is a plain member that tests narrow before later calls, and
 * every helper reads its current value.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"

using namespace paramcontrols;

namespace {

// Members are initialised in declaration order: c comes from s and lineH from c, so moving lineH
// above c would measure with a canvas that does not exist yet.
class Engine : public ::testing::Test {
 protected:
  // The surface matches the starting bounds, so everything drawn inside the bounds lands on the
  // image.
  Surface s{400, 300};
  TCanvas* c = s.Canvas();
  // The height of one line in the canvas's starting font; the tests state every extentY as a
  // multiple of this.
  int lineH = c->TextHeight("gh");
  TRect bounds{0, 0, 400, 300};
  DrawResult Draw(const std::string& m, const DrawOptions& o = {}) { return Render(c, m, bounds, o); }
  // The options are taken by value, so setting measureOnly here never changes the caller's copy.
  DrawResult Measure(const std::string& m, DrawOptions o = {}) {
    o.measureOnly = true;
    return Render(c, m, bounds, o);
  }
  // Hit-testing draws nothing; px and py give the point that is tested against the laid-out words.
  DrawResult Hit(const std::string& m, int x, int y, DrawOptions o = {}) {
    o.hitTestOnly = true;
    o.px = x;
    o.py = y;
    return Render(c, m, bounds, o);
  }
};

}  // namespace

// ------------------------------------------------------------ the language

TEST_F(Engine, EntitiesLineBreaksAndTheHashRuleInPlainText) {
  struct {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"a &amp; b", "a && b"},
      {"&AMP;", "&&"},
      {"&amp;amp;", "&&&"},  // the second ampersand starts another entity
      {"say &quot;hi&quot;", "say \"hi\""},
      {"&euro;&copy;&reg;&trade;&sect;&para;&permil;", "\u20AC\u00A9\u00AE\u2122\u00A7\u00B6\u2030"},
      {"&lt;b&gt; stays text", "<b> stays text"},
      {"&LT; only lower case", "&LT; only lower case"},
      {"a&nbsp;b", "a b"},
      {"&unknown; &", "&unknown; &"},
      {"x<#1>y", "x#1y"},
      {"x<#1>y<#2>z", "x#1yz"},
      {"one\r\ntwo", "one\rtwo"},
      {"one<BR>two", "one\rtwo"},
      {"ends in <", "ends in "},
      {"ends in <b", "ends in "},
      {"cut <font color=\"clRed\" rest", "cut "},
      {"<b>bold</b> <i>it</i> <u>u</u> <s>s</s>", "bold it u s"},
      {"<Z>hidden</Z>shown", "hiddenshown"},
  };
  // Each case runs through both measuring and drawing, so the two parsing paths must give the same
  // plain text. The table expects each ampersand from an entity to come out as "&&", while a bare
  // "&" stays single.
  for (const auto& k : cases) {
    EXPECT_EQ(Measure(k.markup).plain, k.plain) << k.markup;
    EXPECT_EQ(Draw(k.markup).plain, k.plain) << k.markup;
  }
}

// Numeric character references decode as the named entities do, to the UTF-8
// of their code point; anything that is not a whole, valid one stays text.
TEST_F(Engine, NumericCharacterReferences) {
  struct {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"&#8364; &#x20AC; &#X20ac;", "\u20AC \u20AC \u20AC"},
      {"cafe&#x301;", "cafe\u0301"},
      {"&#x1F600;", "\U0001F600"},
      {"a &#38; b", "a && b"},  // an ampersand, as "&amp;" gives it
      {"&#60;b&#62; stays text", "<b> stays text"},
      {"<b>&#65;</b>", "A"},
      {"&#12", "&#12"},
      {"&#;", "&#;"},
      {"&#x;", "&#x;"},
      {"&#xD800;", "&#xD800;"},
      {"&#x110000;", "&#x110000;"},
      {"&#0;", "&#0;"},
      {"&#99999999999999999999;", "&#99999999999999999999;"},
      {"&#x-1;", "&#x-1;"},
  };
  // As with named entities, both paths must agree, including on references that are left as text.
  for (const auto& k : cases) {
    EXPECT_EQ(Measure(k.markup).plain, k.plain) << k.markup;
    EXPECT_EQ(Draw(k.markup).plain, k.plain) << k.markup;
  }
  // Drawn as the named entity draws it.
  Surface numeric(100, 20), named(100, 20);
  // Both images are converted to RGB32 before comparing, so a difference in pixel format alone
  // cannot fail the check.
  Render(numeric.Canvas(), "&#8364;&#38;x", TRect(0, 0, 100, 20));
  Render(named.Canvas(), "&euro;&amp;x", TRect(0, 0, 100, 20));
  EXPECT_EQ(numeric.Image().convertToFormat(QImage::Format_RGB32), named.Image().convertToFormat(QImage::Format_RGB32));
}

// Text written without blanks wraps between its characters, where Unicode's
// line breaking allows; Latin words still break only at blanks.
TEST_F(Engine, TextWithoutBlanksWrapsInsideItsBox) {
  // A sentence with no blanks. Each of its characters takes three UTF-8 bytes, so substr(0, 18)
  // below cuts after the sixth character, on a character boundary.
  const std::string japanese = "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u306F\u30B9\u30DA\u30FC"
                               "\u30B9\u306A\u3057\u3067\u6298\u308A\u8FD4\u3055\u308C\u307E\u3059\u3002";
  const int whole = c->TextWidth(japanese);
  // A third of the sentence's width forces at least three lines, as long as breaks fall between
  // characters.
  const TRect box(0, 0, whole / 3, 300);
  const DrawResult r = Render(c, japanese, box, {});
  EXPECT_LE(r.extentX, box.Width()) << "no line runs out of the box";
  EXPECT_GE(r.extentY, 3 * lineH) << "the sentence takes three lines or more";
  EXPECT_EQ(r.plain, japanese);

  // A parameter in the middle of the sentence: hit on its own line.
  const std::string withParam = japanese.substr(0, 18) + "<a href=\"n\">\u4E09\u65E5</a>" + japanese.substr(18);
  // With wantAnchorRect set, focus names anchor 1 and asks for its rectangle; hit-test mode keeps
  // the canvas untouched.
  DrawOptions rect;
  rect.focus = 1;
  rect.wantAnchorRect = true;
  rect.hitTestOnly = true;
  const TRect a = Render(c, withParam, box, rect).anchorRect;
  // ASSERT rather than EXPECT, because the point tested below is the centre of this rectangle.
  ASSERT_FALSE(a.IsEmpty());
  ASSERT_LE(a.Right, box.Right);
  DrawOptions at;
  at.hitTestOnly = true;
  at.px = (a.Left + a.Right) / 2;
  at.py = (a.Top + a.Bottom) / 2;
  EXPECT_EQ(Render(c, withParam, box, at).hitAnchor, "n");

  // Latin text keeps its words whole, hyphens and slashes included.
  const std::string latin = "well-known/path and caf\u00E9-cr\u00E8me";
  // The width holds the first word and its blank only. "and café-crème" therefore starts a second
  // line, and a break at a hyphen or slash would add a line.
  const TRect narrow(0, 0, c->TextWidth("well-known/path "), 300);
  const DrawResult l = Render(c, latin, narrow, {});
  EXPECT_EQ(l.extentY, 2 * lineH) << "two lines: the words as written";
  EXPECT_EQ(l.plain, latin);
}

// In the expected sizes, size values 1, 3 and 5 give 8, 12 and 16 points, while 11 is used as
// given.
TEST_F(Engine, TagsAreCaseInsensitiveAndChangeTheMeasuredFont) {
  struct {
    const char* markup;
    TFontStyles style;
    int size;
  } cases[] = {
      {"<b>Hello</B>", fsBold, 10},
      {"<I>Hello</i>", fsItalic, 10},
      {"<b><i>Hello</i></b>", {fsBold, fsItalic}, 10},
      {"<FONT size=\"3\">Hello</FONT>", {}, 12},
      {"<font size=\"11\">Hello</font>", {}, 11},
      {"<font size=5>Hello</font>", {}, 16},  // size needs no quotes
      {"<font size=\"1\">Hello</font>", {}, 8},
  };
  for (const auto& k : cases) {
    // Only the width is compared, so each case must change the font that measuring uses, not only
    // how it is drawn.
    EXPECT_EQ(Measure(k.markup).extentX, WidthIn(c, "Hello", k.style, k.size)) << k.markup;
  }
  // Closing tags restore the base font even without an opening tag.
  EXPECT_EQ(Measure("</FONT></b>Hello").extentX, WidthIn(c, "Hello"));
  // An unbalanced style stays on to the end, across lines.
  EXPECT_EQ(Measure("<b>x<BR>Hello").extentX, WidthIn(c, "Hello", fsBold));
}

// The table expects "#RRGGBB" to become 0x00BBGGRR. "#12345" keeps only whole byte pairs (R 0x12,
// G 0x34, B 0), non-hex digits count as zero ("#GG0010" gives blue 0x10), and an unknown name
// gives clBlack.
TEST_F(Engine, ColoursByNameAndNumber) {
  struct {
    const char* value;
    TColor colour;
  } cases[] = {{"#FF0000", 0x0000FF}, {"#00ff00", 0x00FF00}, {"#0000FF", 0xFF0000}, {"clRed", clRed},
               {"CLNAVY", clNavy},    {"clHighlight", clHighlight}, {"nosuch", clBlack}, {"#F", 0},
               {"#12345", 0x003412}, {"#GG0010", 0x100000}};
  // HTMLColor is handed an upper-cased value, so name matching is tested on upper-case input only.
  for (const auto& k : cases) EXPECT_EQ(HTMLColor(UpperCase(k.value)), k.colour) << k.value;

  for (const char* m : {"<FONT color=\"clRed\">MMMM</FONT>", "<FONT color=\"#ff0000\">MMMM</FONT>"}) {
    s.Reset();
    Draw(m);
    // Red ink with no near-black ink means every glyph took the font colour, including the
    // antialiased edges.
    EXPECT_GT(Count(s.Image(), Near(255, 0, 0, 60)), 20) << m;
    EXPECT_EQ(Count(s.Image(), Near(0, 0, 0, 60)), 0) << m;
  }
}

TEST_F(Engine, AfterAnAnchorTheTextColourIsTheBaseColour) {
  Draw("<FONT color=\"clRed\">red <a href=\"x\">link</a> MMMM</FONT>");
  // The tail starts after "red link ", so it covers only the text after </a> but still before
  // </FONT>.
  const int start = WidthIn(c, "red link ");
  const TRect tail(start, 0, start + WidthIn(c, "MMMM") + 2, lineH);
  // Black and not red: closing the anchor returns to the base colour, not to the red of the font
  // that is still open.
  EXPECT_GT(Count(s.Image(), Near(0, 0, 0, 60), tail), 20);
  EXPECT_EQ(Count(s.Image(), Near(255, 0, 0, 60), tail), 0);
  // The anchor itself is in the parameter colour, underlined.
  const int a = WidthIn(c, "red ");
  // The anchor's own text shows blue ink inside its span.
  EXPECT_GT(Count(s.Image(), Near(0, 0, 255, 60), TRect(a, 0, a + WidthIn(c, "link"), lineH)), 10);
}

TEST_F(Engine, SelectedItemsKeepTheirColours) {
  DrawOptions o;
  o.selected = true;
  // The test expects neither the anchor's blue nor the font's red in a selected item.
  Draw("<a href=\"x\">MMMM</a> <FONT color=\"clRed\">MMMM</FONT>", o);
  EXPECT_EQ(Count(s.Image(), Near(0, 0, 255, 60)), 0);
  EXPECT_EQ(Count(s.Image(), Near(255, 0, 0, 60)), 0);
}

// ------------------------------------------------------------ line layout

TEST_F(Engine, ExtentsOfEmptyAndSimpleMarkup) {
  DrawResult empty = Draw("");
  EXPECT_EQ(empty.extentX, 0);
  // Even empty markup reports one line of height, with a zero width and a false result.
  EXPECT_EQ(empty.extentY, lineH);
  EXPECT_EQ(empty.plain, "");
  EXPECT_FALSE(empty.result);
  EXPECT_EQ(Measure("abc ").extentX, c->TextWidth("abc")) << "trailing blank excluded";
  EXPECT_EQ(Measure("abc").extentY, lineH);
  EXPECT_EQ(Measure("a<BR>b<BR>c").extentY, 3 * lineH);
  DrawOptions spaced;
  spaced.lineSpacing = 3;
  // Spacing is added once per line, including the last: three lines at 3 pixels give the 9 extra
  // pixels.
  EXPECT_EQ(Measure("a<BR>b<BR>c", spaced).extentY, 3 * lineH + 9);
  EXPECT_EQ(Measure("a&amp;b").extentX, c->TextWidth("a&b")) << "the ampersand measured as shown";
}

TEST_F(Engine, WordWrapBreaksAtBlanksAndKeepsLongWords) {
  // The width holds "alpha beta " with its blank plus a few pixels, so "gamma" must go to a second
  // line. The reported width leaves that trailing blank out.
  bounds = TRect(0, 0, c->TextWidth("alpha beta ") + 1 + 2, 300);  // a run takes its blank along
  DrawResult r = Measure("alpha beta gamma");
  EXPECT_EQ(r.extentY, 2 * lineH);
  EXPECT_EQ(r.extentX, c->TextWidth("alpha beta"));
  EXPECT_EQ(r.plain, "alpha beta gamma") << "no run is repeated at a break";
  // A word wider than the whole line stays on its own line and is cut at the right edge.
  bounds = TRect(0, 0, 40, 300);
  r = Draw("Incomprehensibilities x");
  EXPECT_EQ(r.extentY, 2 * lineH);
  // The reported width is the whole word's, while the ink stops at the 40-pixel edge.
  EXPECT_EQ(r.extentX, c->TextWidth("Incomprehensibilities"));
  EXPECT_LE(InkBox(s.Image(), IsNotWhite).Right, 40);
}

TEST_F(Engine, WithoutWrapTheOverflowingRunEndsTheMarkup) {
  DrawOptions o;
  o.wordWrap = false;
  // Turning wrapping off still lets <BR> start a new line.
  DrawResult r = Measure("first<BR>second", o);
  EXPECT_EQ(r.extentY, 2 * lineH);
  bounds = TRect(0, 0, 60, 300);
  r = Draw("A first line that overflows<BR>second", o);
  // At 60 pixels the first line overflows, and nothing after it is laid out: one line, and
  // "second" is gone from the plain text.
  EXPECT_EQ(r.extentY, lineH);
  EXPECT_EQ(r.plain, "A first line that overflows");
  EXPECT_LE(InkBox(s.Image(), IsNotWhite).Right, 60) << "shortened with an ellipsis";
}

TEST_F(Engine, AlignmentOfLinesAndParagraphs) {
  const int w = c->TextWidth("Hello");
  Draw("<P align=\"right\">Hello");
  // Right alignment places the ink within 3 pixels of the right edge at 400.
  EXPECT_NEAR(InkBox(s.Image(), IsDark).Right, 400, 3);
  s.Reset();
  // The text area starts at x = 1 and is 399 wide, so centring puts the left edge at 1 + (399 - w)
  // / 2. For w = 33 that is 184. The first line, which holds the tag, is centred as well.
  Draw("Hello<P align=\"center\"><BR>Hello");  // the tag centres its own line and later ones
  const TRect top = InkBox(s.Image(), IsDark, TRect(0, 0, 400, lineH));
  const TRect bottom = InkBox(s.Image(), IsDark, TRect(0, lineH, 400, 2 * lineH));
  EXPECT_NEAR(top.Left, 1 + (399 - w) / 2, 2);
  EXPECT_NEAR(bottom.Left, top.Left, 1);
  // Wider than the bounds: right alignment keeps the left edge.
  s.Reset();
  // Half the word's width: right alignment would push the text past the left edge, so the left
  // edge is kept instead.
  bounds = TRect(0, 0, w / 2, 300);
  Draw("<P align=\"right\">Hello");
  EXPECT_LE(InkBox(s.Image(), IsDark).Left, 2);
  // Indent shifts every later line.
  s.Reset();
  bounds = TRect(0, 0, 400, 300);
  Draw("<P indent=\"30\">Hello<BR>Hello");
  // The second line starts at 31, which is the 1-pixel offset plus the 30-pixel indent.
  EXPECT_NEAR(InkBox(s.Image(), IsDark, TRect(0, lineH, 400, 2 * lineH)).Left, 31, 2);
}

TEST_F(Engine, SubscriptAndSuperscriptGrowTheLineBox) {
  // Each raised or lowered run adds a quarter line, by integer division: for a line height of 15
  // that is 3 pixels. One of each adds two quarters.
  const int extra = lineH / 4;
  EXPECT_EQ(Measure("H<SUB>2</SUB>O").extentY, lineH + extra);
  EXPECT_EQ(Measure("x<SUP>2</SUP>").extentY, lineH + extra);
  EXPECT_EQ(Measure("x<SUP>2</SUP>y<SUB>3</SUB>").extentY, lineH + 2 * extra);
  // Both are off again on the next line.
  EXPECT_EQ(Measure("x<SUP>2<BR>y").extentY, lineH + extra + lineH);
}

TEST_F(Engine, ListsIndentAndBreakAtASecondItem) {
  DrawResult r = Measure("<UL><LI>one<LI>two</UL>");
  EXPECT_EQ(r.extentY, 2 * lineH);
  // Each list level indents by 12 pixels, so two levels give 24.
  EXPECT_EQ(r.extentX, 12 + c->TextWidth("one"));
  EXPECT_EQ(Measure("<UL><UL><LI>x</UL></UL>").extentX, 24 + c->TextWidth("x"));
  Draw("<UL><LI>MMMM</UL>");
  // A bullet sits in the 12 pixels before the item text.
  EXPECT_GT(Count(s.Image(), IsDark, TRect(1, 0, 13, lineH)), 3);
  // The bullet's ink lies in x 1 to 13, and the item text starts at 13 or later.
  EXPECT_GE(InkBox(s.Image(), IsDark, TRect(13, 0, 400, lineH)).Left, 13);
}

TEST_F(Engine, IndentTagHiddenTextAndRotation) {
  // <IND> moves the next text to an absolute x position, but only forwards.
  EXPECT_EQ(Measure("a<IND x=\"100\">b").extentX, 100 + c->TextWidth("b"));
  EXPECT_EQ(Measure("abcdefghijklmnop<IND x=\"5\">b").extentX, c->TextWidth("abcdefghijklmnopb")) << "never moves back";
  // Text inside <Z> adds no width, although the plain text still holds it.
  EXPECT_EQ(Measure("a<Z>hidden text</Z>b").extentX, c->TextWidth("a") + c->TextWidth("b"));
  // The top edge starts at 100, so text rotated upwards has room above its baseline.
  bounds = TRect(0, 100, 400, 300);
  Draw("<R a=\"90\">Rotated</R>");
  const TRect ink = InkBox(s.Image(), IsDark);
  EXPECT_GT(ink.Height(), ink.Width()) << "drawn upwards";
}

TEST_F(Engine, ParagraphBandsGradientsAndRules) {
  Draw("<P bgcolor=\"#FF0000\">band</P>plain");
  // The band fills the whole width on the first line and stops at </P>, so the second line stays
  // white.
  EXPECT_EQ(c->Pixels(300, 2), clRed);
  EXPECT_EQ(c->Pixels(398, 2), clRed) << "full width";
  EXPECT_EQ(c->Pixels(398, lineH + 2), clWhite) << "ends with </P>";
  s.Reset();
  // "BGCOLOR" is found inside "BGCOLORTO" first: both ends are blue.
  Draw("<P bgcolorto=\"#0000FF\" bgcolor=\"#FF0000\">x</P>");
  EXPECT_EQ(c->Pixels(2, 2), clBlue);
  EXPECT_EQ(c->Pixels(398, 2), clBlue);
  s.Reset();
  Draw("<P bgcolor=\"#000000\" bgcolorto=\"#FFFFFF\">x</P>");
  // A black-to-white gradient: dark at the left, light at the right, and mid grey within 12 at the
  // centre. This checks that the gradient runs across the whole width.
  EXPECT_LT(GetRValue(c->Pixels(2, 2)), 16);
  EXPECT_GT(GetRValue(c->Pixels(397, 2)), 235);
  EXPECT_NEAR(GetRValue(c->Pixels(200, 2)), 128, 12);
  s.Reset();
  Draw("above<HR>below");
  // <HR> draws one dark row at y = lineH + 1 covering 399 of the 400 pixels.
  EXPECT_EQ(Count(s.Image(), IsDark, TRect(0, lineH + 1, 400, lineH + 2)), 399);
}

TEST_F(Engine, DrawingOnlyEffects) {
  // Shadow, error zigzag, highlight, body colour and blink.
  DrawOptions o;
  o.shadowColor = clLime;
  o.shadowOffset = 2;
  Draw("<SHAD>MMMM</SHAD>", o);
  EXPECT_GT(Count(s.Image(), Near(0, 255, 0, 60)), 10);
  s.Reset();
  Draw("<E>MMMM</E> MMMM");
  const TRect red = InkBox(s.Image(), Near(255, 0, 0, 60));
  // The zigzag lies along the bottom of the line and ends at the first run's width, so the
  // unmarked MMMM gets none.
  EXPECT_GE(red.Top, lineH - 3);
  EXPECT_LE(red.Right, c->TextWidth("MMMM") + 3) << "only under the marked run";
  s.Reset();
  Draw("<HI>MMMM</HI>");
  EXPECT_GT(Count(s.Image(), [](QRgb p) { return FromQColor(QColor(p)) == ColorToRGB(clHighlight); }), 50);
  s.Reset();
  Draw("<BODY bgcolor=\"clYellow\">text");
  // A point far from the text shows the body colour, so <BODY> fills the whole area.
  EXPECT_EQ(c->Pixels(300, 200), clYellow);
  s.Reset();
  // The shadow settings are cleared so that only blinkOn differs from the defaults.
  o = {};
  o.blinkOn = false;
  Draw("<BLINK>MMMM</BLINK>", o);
  EXPECT_EQ(Count(s.Image(), IsNotWhite), 0) << "drawn in the background colour";
  s.Reset();
  Draw("<BLINK>MMMM</BLINK>");
  // With the default options the blinking text is drawn, so blinking is on by default.
  EXPECT_GT(Count(s.Image(), IsDark), 20);
}

TEST_F(Engine, PaintStatesLastToTheirClosingTagOnTheLastWrappedLine) {
  // Three lines, the closing tag on the third: the effect shows on every line.
  struct {
    const char* markup;
    QRgb colour;
  } cases[] = {
      {"<P bgcolor=\"#00FFFF\">aaa bbb ccc ddd eee</P>", qRgb(0, 255, 255)},
      {"<FONT bgcolor=\"#00FFFF\">aaa bbb ccc ddd eee</FONT>", qRgb(0, 255, 255)},
      {"<SHAD>aaa bbb ccc ddd eee</SHAD>", qRgb(255, 0, 0)},
      {"<E>aaa bbb ccc ddd eee</E>", qRgb(255, 0, 0)},
  };
  // Two words fit on a line, so the five words take three lines: "aaa bbb", "ccc ddd", "eee".
  bounds = TRect(0, 0, c->TextWidth("aaa bbb") + 4, 300);
  DrawOptions o;
  o.shadowColor = clRed;
  o.shadowOffset = 2;
  for (const auto& k : cases) {
    s.Reset();
    const DrawResult r = Draw(k.markup, o);
    ASSERT_EQ(r.extentY, 3 * lineH) << k.markup;
    // Each line's rectangle reaches 2 pixels into the next, so shadows and zigzags drawn below the
    // text still count.
    for (int line = 0; line < 3; ++line)
      EXPECT_GT(Count(s.Image(), Near(qRed(k.colour), qGreen(k.colour), qBlue(k.colour), 60),
                      TRect(0, line * lineH, bounds.Right, (line + 1) * lineH + 2)),
                0)
          << k.markup << " line " << line + 1;
  }
}

TEST_F(Engine, AStrayClosingTagRestoresTheStartingState) {
  // Each closing tag has no opening tag, so it must fall back to the starting state rather than to
  // an earlier one.
  for (const char* tag : {"</H1>", "</HI>", "</HEAD>", "</FONT>", "</BODY>", "</B>", "</A>"}) {
    s.Reset();
    Draw(std::string("a") + tag + "bbbbbbbb");
    const TRect ink = InkBox(s.Image(), IsDark);
    EXPECT_GE(ink.Right, c->TextWidth("abbbbbbb")) << tag << ": the text after it is drawn";
    // The top row stays white up to the ink's right edge, so no background colour was turned on.
    EXPECT_EQ(Count(s.Image(), IsNotWhite, TRect(0, 0, ink.Right, 1)), 0) << tag << ": no background";
  }
}

TEST_F(Engine, RestoresTheCanvasAndRepeatsExactly) {
  c->Brush()->SetColor(clWhite);
  c->Font()->SetColor(clBlack);
  // Every attribute is left open, so the canvas must be restored after drawing even without
  // closing tags.
  const std::string m = "<b><FONT face=\"DejaVu Serif\" size=\"5\" color=\"clRed\" bgcolor=\"clYellow\">x<a href=\"a\">y";
  Draw(m);
  EXPECT_EQ(c->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(c->Font()->Size(), 10);
  EXPECT_EQ(c->Font()->Style(), TFontStyles());
  EXPECT_EQ(c->Font()->Color(), clBlack);
  EXPECT_EQ(c->Brush()->Color(), clWhite);
  EXPECT_EQ(c->Brush()->Style(), bsSolid);
  const QImage first = s.Image().copy();
  s.Reset();
  Draw(m);
  // The second drawing is pixel-identical to the first, which shows that no font or colour state
  // carries over from the first call.
  EXPECT_EQ(s.Image(), first) << "nothing is kept between calls";
}

// ------------------------------------------------------------ anchors

TEST_F(Engine, AnchorIdentityCountAndHoverColours) {
  DrawResult r = Draw("<A class=\"EDIT\" href=\"x\">v</A> and <a href=\"y\">w</a>");
  // Anchors with a class count the same as plain ones.
  EXPECT_EQ(r.anchors, 2);
  DrawOptions o;
  o.focus = 0;
  EXPECT_EQ(Draw("<A class=\"EDIT\" href=\"x\">v</A>", o).focused, "EDIT") << "the first quoted value";

  s.Reset();
  o = {};
  o.hoverTracking = true;
  // Hover 2 highlights the second anchor, as the rectangles below show.
  o.hover = 2;
  o.hoverColor = clYellow;
  o.hoverFontColor = clRed;
  Draw("<a href=\"1\">MMMM</a> <a href=\"2\">MMMM</a> <a href=\"3\">MMMM</a>", o);
  const int w = c->TextWidth("MMMM"), sp = c->TextWidth(" ");
  // The anchors start at x = 1 with one blank between them, so the third starts at 1 + 2 × (w +
  // sp).
  const TRect first(1, 0, 1 + w, lineH), second(1 + w + sp, 0, 1 + 2 * w + sp, lineH),
      third(1 + 2 * (w + sp), 0, 1 + 3 * w + 2 * sp, lineH);
  EXPECT_GT(Count(s.Image(), Near(255, 255, 0, 0), second), 50);
  EXPECT_GT(Count(s.Image(), Near(255, 0, 0, 60), second), 10);
  for (TRect other : {first, third}) {
    EXPECT_EQ(Count(s.Image(), Near(255, 255, 0, 0), other), 0);
    // Anchors that are not hovered keep their blue text and have no hover background.
    EXPECT_GT(Count(s.Image(), Near(0, 0, 255, 60), other), 10);
  }
  // Without tracking every anchor is hovered.
  s.Reset();
  o.hoverTracking = false;
  Draw("<a href=\"1\">MMMM</a> <a href=\"2\">MMMM</a>", o);
  EXPECT_GT(Count(s.Image(), Near(255, 255, 0, 0), first), 50);
  EXPECT_GT(Count(s.Image(), Near(255, 255, 0, 0), second), 50);
}

TEST_F(Engine, FocusFrameAroundTheFocusedAnchor) {
  DrawOptions o;
  o.focus = 0;
  o.paramColor = clRed;  // antialiased red never gives the frame's grey
  c->Font()->SetColor(clRed);
  const std::string m = "<a href=\"a\">focus</a> other";
  DrawResult r = Draw(m, o);
  EXPECT_EQ(r.focused, "a");
  const TRect grey = InkBox(s.Image(), Near(128, 128, 128, 0));
  // The frame starts at 0, one pixel left of the text at x = 1.
  EXPECT_EQ(grey.Left, 0);
  // One pixel wider on each side; the outline leaves out its right edge.
  EXPECT_EQ(grey.Right, 1 + c->TextWidth("focus") + 1);
  EXPECT_EQ(grey.Bottom, lineH);
  EXPECT_EQ(grey.Height(), lineH);

  // A wrapped focused anchor gets a dotted frame on its first line.
  s.Reset();
  // A top edge of 5 puts the frame's dotted top edge at y = 4, inside the image. The width forces
  // "anchor text" to wrap onto later lines.
  bounds = TRect(0, 5, c->TextWidth("word focused ") + 4, 300);
  Draw("word <a href=\"a\">focused anchor text</a>", o);
  const int frameLeft = c->TextWidth("word ");
  EXPECT_GT(Count(s.Image(), IsDark, TRect(frameLeft, 4, bounds.Right, 5)), 3) << "dotted top edge";
  // Nothing dark stands above "word", so the dotted edge starts where the anchor does.
  EXPECT_EQ(Count(s.Image(), IsDark, TRect(0, 4, frameLeft - 1, 5)), 0);
  EXPECT_GT(Count(s.Image(), Near(128, 128, 128, 0), TRect(0, 5 + lineH, bounds.Right, 5 + 3 * lineH)), 10)
      << "the grey frame closes on the last line";
}

TEST_F(Engine, HitTestOnAnAnchorReportsItAndItsRectangle) {
  const std::string m = "Go to <a href=\"target\">the place</a> now";
  // Text starts at x = 1, so the anchor spans from after "Go to " to the end of "the place".
  const int left = 1 + c->TextWidth("Go to ");
  const int right = left + c->TextWidth("the place");
  DrawResult r = Hit(m, right - 3, lineH / 2);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.hitAnchor, "target");
  EXPECT_EQ(r.anchorRect, TRect(left, 0, right, lineH));
  EXPECT_EQ(r.rectIndex, 1);
  EXPECT_EQ(r.anchors, 1);

  // A point on plain text misses, and the hit-anchor output is left as it was before the call.
  DrawResult miss = Hit(m, 3, lineH / 2);
  EXPECT_FALSE(miss.result);
  EXPECT_EQ(miss.hitAnchor, "(unchanged)");
  // A point below the last line misses even at an x inside the anchor.
  EXPECT_FALSE(Hit(m, right - 3, lineH + 5).result) << "below the text";

  // Measuring finds the anchor too but never reports a hit.
  DrawOptions o;
  o.px = right - 3;
  o.py = lineH / 2;
  // Measuring reports the anchor under the point but leaves the result false.
  DrawResult measured = Measure(m, o);
  EXPECT_FALSE(measured.result);
  EXPECT_EQ(measured.hitAnchor, "target");

  // Painting does not hit-test text.
  EXPECT_FALSE(Draw(m, o).result);
}

TEST_F(Engine, HitTestFollowsAlignmentAndWrappedAnchors) {
  const int w = c->TextWidth("centred");
  const int left = 1 + (399 - w) / 2;
  // The point is the centre of the centred word, so the hit test must use the aligned positions.
  DrawResult r = Hit("<P align=\"center\"><a href=\"c\">centred</a>", left + w / 2, lineH / 2);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.anchorRect.Left, left);

  // At this width "anchor end" goes to a second line, and the point lies inside "anchor" on that
  // line.
  bounds = TRect(0, 0, c->TextWidth("start of wrapped ") + 3, 300);
  const std::string m = "start of <a href=\"w\">wrapped anchor</a> end";
  r = Hit(m, 1 + c->TextWidth("anch"), lineH + lineH / 2);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.hitAnchor, "w");
  // The rectangle of a wrapped anchor starts at the left of the line where it ends.
  EXPECT_EQ(r.anchorRect, TRect(1, lineH, 1 + c->TextWidth("anchor"), 2 * lineH));

  // Another anchor starting on the line where the wrapped one ends must not
  // move its rectangle, whether asked for by a hit or by number, hit-testing
  // or painting.
  const std::string two = m + " <a href=\"n\">next</a>";
  // The rectangle that both the hit and the numbered requests must give: the wrapped anchor's last
  // line, starting at x = 1.
  const TRect wrapped(1, lineH, 1 + c->TextWidth("anchor"), 2 * lineH);
  EXPECT_EQ(Hit(two, 1 + c->TextWidth("anch"), lineH + lineH / 2).anchorRect, wrapped);
  for (const bool hitTest : {true, false}) {
    DrawOptions byNumber;
    byNumber.wantAnchorRect = true;
    byNumber.focus = 1;
    byNumber.hitTestOnly = hitTest;
    // Both hit-test and painting modes must report anchor 1's rectangle and ignore the anchor that
    // starts after it on the same line.
    r = Render(c, two, bounds, byNumber);
    EXPECT_EQ(r.rectIndex, 1) << hitTest;
    EXPECT_EQ(r.anchorRect, wrapped) << hitTest;
  }

  // The rectangle of any anchor by number.
  DrawOptions o;
  o.wantAnchorRect = true;
  o.focus = 2;
  // The point is outside the text, so there is no hit, yet anchor 2's rectangle is still reported.
  r = Hit("<a href=\"1\">one</a> <a href=\"2\">two</a>", -100, -100, o);
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.rectIndex, 2);
  EXPECT_EQ(r.anchorRect.Left, 1 + c->TextWidth("one "));
  EXPECT_EQ(r.anchorRect.Right, 1 + c->TextWidth("one two"));
}

TEST_F(Engine, MalformedInputEndsWithADefinedResult) {
  const std::string big(5000, 'x');
  const char* cases[] = {
      "<",
      "<<<<",
      "a<b",
      "</",
      "</A",
      "<a href=\"unterminated>text",
      "<a>no quotes</a>",
      "<font size=\"99999999999999999999\">huge</font>",
      "<font size=\"0\">zero</font>",
      "<P indent=\"2147483648\">far</P>",
      "<IND x=\"99999999999\">x",
      "<IND x=\"-5\">x",
      "<R a=\"-99999999999\">r</R>",
      "\xFF\xFE\x80 invalid \xC3",
      "&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;amp;amp;amp;",
      "<UL><UL><UL></UL></UL></UL></UL></UL><LI>x",
      "<SUB><SUP><SUB>x",
      "<P bgcolor=\"\">empty</P>",
      "<BODY bgcolor=\"\">",
      "<FONT color=\"#\">x",
  };
  for (const char* m : cases) {
    for (bool wrap : {true, false}) {
      DrawOptions o;
      o.wordWrap = wrap;
      // Each case is drawn, measured and hit-tested with wrapping on and off. The only check is a
      // height of at least one line, so any call that returns passes.
      DrawResult d = Draw(m, o);
      EXPECT_GE(d.extentY, lineH) << m;
      Measure(m, o);
      Hit(m, 5, 5, o);
    }
  }
  DrawResult longWord = Measure(big);
  // A 5000-character word with no blank comes back whole in the plain text.
  EXPECT_EQ(longWord.plain, big);
}

// ------------------------------------------------------------ the two ways of calling

// HTMLDrawEx, the call with every argument in order, does what one THTMLLayout
// call does, and leaves HitAnchor and AnchorRect as they were when it finds nothing.
TEST_F(Engine, TheCallWithEveryArgumentIsTheLayoutCall) {
  enum Mode { kDraw, kMeasure, kHitTest };
  const std::string m =
      "Go <a href=\"one\">first</a> and <a href=\"two\">second anchor</a> <CONTROL TYPE=\"check\" ID=\"k\" "
      "VALUE=\"true\"> <B>bold</B><BR><SHAD>end</SHAD> &amp; more";
  // An x inside the word "second", so hit-tests at this point land on the second anchor.
  const int second = 1 + c->TextWidth("Go first and sec");
  struct Row {  // HTMLDrawEx asks for the rectangle of anchor number FocusIndex
    Mode mode;
    int x, y, focus, rectAnchor;
  } rows[] = {
      {kDraw, -1, -1, -1, 0},       {kDraw, second, lineH / 2, 1, 0}, {kDraw, -1, -1, 2, 2},
      {kMeasure, second, lineH / 2, -1, 0}, {kMeasure, -1, -1, 1, 1}, {kHitTest, second, lineH / 2, -1, 0},
      {kHitTest, 2, 2, -1, 0},      {kHitTest, -50, -50, 2, 2},       {kHitTest, 300, 290, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << " at " << row.x << "," << row.y << " rect "
                                    << row.rectAnchor);
    Surface byArgs(400, 300), byLayout(400, 300);
    // Sentinel values: any output HTMLDrawEx does not write keeps its sentinel, and it must match
    // the layout result's empty fields.
    std::string hit = "(kept)", plain, focused, id, value, type;
    int ex = -5, ey = -5, anchors = -5, rectIndex = -5;
    TRect anchorRect(-3, -3, -3, -3), controlRect(9, 9, 9, 9);
    // The flags come from the row: hit-test and measure modes, and a rectangle request when
    // rectAnchor is not 0. The hover index 2 and the colours match the THTMLDrawArgs set below.
    const bool result =
        HTMLDrawEx(byArgs.Canvas(), m, bounds, nullptr, row.x, row.y, row.focus, 2, 1, row.mode == kHitTest,
                   row.mode == kMeasure, false, false, true, true, true, false, row.rectAnchor != 0, 1.0, clBlue,
                   clYellow, clRed, clGray, hit, plain, focused, ex, ey, anchors, rectIndex, anchorRect,
                   controlRect, id, value, type, nullptr, nullptr, nullptr, 0);

    THTMLDrawArgs args;
    args.FocusIndex = row.focus;
    args.HoverIndex = 2;
    args.HoverColor = clYellow;
    args.HoverFontColor = clRed;
    THTMLLayout layout(byLayout.Canvas(), m, bounds, args);
    const TPoint point(row.x, row.y);
    THTMLLayoutResult l;
    if (row.mode == kDraw) {
      // Drawing and measuring take the rectangle request through Args, while hit-testing uses
      // AnchorRect or HitTest.
      layout.Args.RectAnchor = row.rectAnchor;
      l = layout.Draw(point);
    } else if (row.mode == kMeasure) {
      layout.Args.RectAnchor = row.rectAnchor;
      l = layout.Measure(point);
    } else {
      l = row.rectAnchor ? layout.AnchorRect(row.rectAnchor, point) : layout.HitTest(point);
    }

    EXPECT_EQ(result, l.Hit);
    EXPECT_EQ(hit, l.HitAnchor.value_or("(kept)"));
    // The positional call writes the rectangle only when an anchor's rectangle was found.
    // Otherwise the sentinel must survive.
    EXPECT_EQ(anchorRect, l.RectAnchorIndex >= 0 ? l.AnchorRect : TRect(-3, -3, -3, -3));
    EXPECT_EQ(rectIndex, l.RectAnchorIndex);
    EXPECT_EQ(plain, l.PlainText);
    EXPECT_EQ(focused, l.FocusedAnchor);
    EXPECT_EQ(ex, l.ExtentX);
    EXPECT_EQ(ey, l.ExtentY);
    EXPECT_EQ(anchors, l.AnchorCount);
    EXPECT_EQ(controlRect, l.ControlRect);
    EXPECT_EQ(id, l.ControlID);
    EXPECT_EQ(value, l.ControlValue);
    EXPECT_EQ(type, l.ControlType);
    // Both calls draw on their own surfaces, so equal images mean equal painting in every mode.
    EXPECT_TRUE(byArgs.Image() == byLayout.Image()) << "the same pixels";
  }
}

// One layout serves every call: measuring, drawing and hit-testing agree on the lines.
TEST_F(Engine, OneLayoutIsMeasuredDrawnAndHitTested) {
  const std::string m = "A long line of words that wraps before <a href=\"far\">the anchor</a> at its end";
  // The width ends just after "wraps", so the anchor falls on a later line.
  bounds = TRect(0, 0, c->TextWidth("A long line of words that wraps"), 300);
  const THTMLLayout layout(c, m, bounds);
  const THTMLLayoutResult measured = layout.Measure();
  const THTMLLayoutResult drawn = layout.Draw();
  EXPECT_EQ(measured.ExtentY, drawn.ExtentY);
  EXPECT_EQ(measured.ExtentX, drawn.ExtentX);
  EXPECT_EQ(measured.PlainText, drawn.PlainText);
  EXPECT_GT(measured.ExtentY, lineH) << "wrapped";

  const THTMLLayoutResult byNumber = layout.AnchorRect(1);
  ASSERT_EQ(byNumber.RectAnchorIndex, 1);
  // Asking for a rectangle by number is not a hit, and it leaves HitAnchor empty.
  EXPECT_FALSE(byNumber.Hit);
  EXPECT_FALSE(byNumber.HitAnchor.has_value());
  const TRect a = byNumber.AnchorRect;
  // The centre of the rectangle, 2 pixels above its bottom, must hit the same anchor and give back
  // the same rectangle.
  const THTMLLayoutResult hit = layout.HitTest(TPoint((a.Left + a.Right) / 2, a.Bottom - 2));
  EXPECT_TRUE(hit.Hit);
  EXPECT_EQ(hit.HitAnchor, "far");
  EXPECT_EQ(hit.AnchorRect, a);
  // Forty pixels right of the rectangle, on the same line, no anchor is reported.
  EXPECT_FALSE(layout.HitTest(TPoint(a.Right + 40, a.Bottom - 2)).HitAnchor.has_value());
}
