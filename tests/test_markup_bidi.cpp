// Text of both directions in the engine: the visual order of words in lines
// that mix Hebrew, Arabic, Latin, numbers and CJK (checked against
// QTextDocument's order for the same markup), alignment, hit tests, anchor
// rectangles, hover and focus frames where the words stand.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <map>

#include "EngineHarness.h"

namespace {

// Words, written with escapes so that the source reads left to right.
const std::string kShalom = "\u05E9\u05DC\u05D5\u05DD";                 // Hebrew "shalom"
const std::string kOlam = "\u05E2\u05D5\u05DC\u05DD";                   // Hebrew "olam"
const std::string kSof = "\u05E1\u05D5\u05E3";                          // Hebrew "sof"
const std::string kAchshav = "\u05E2\u05DB\u05E9\u05D9\u05D5";            // Hebrew "akhshav"
const std::string kFileName = "\u05E9\u05DD \u05D4\u05E7\u05D5\u05D1\u05E5";  // Hebrew "the file's name", two words
const std::string kMarhaba = "\u0645\u0631\u062D\u0628\u0627";          // Arabic "marhaba"
const std::string kBilalam = "\u0628\u0627\u0644\u0639\u0627\u0644\u0645";  // Arabic "bil-alam"
const std::string kKabir = "\u0643\u0628\u064A\u0631";                  // Arabic "kabir"
const std::string kNihongo = "\u65E5\u672C\u8A9E\u306E";                // Japanese "of Japanese"
const std::string kMikka = "\u4E09\u65E5";                              // Japanese "three days"
const std::string kTekisuto = "\u30C6\u30AD\u30B9\u30C8\u3067\u3059";   // Japanese "it is text"

// A word the tests find again: an anchor named by its id.
std::string Word(const std::string& id, const std::string& text) { return "<a href=\"" + id + "\">" + text + "</a>"; }
// A parameter.
std::string Param(const std::string& id, const std::string& text) {
  return "<a href=\"" + id + "\" class=\"EDIT\">" + text + "</a>";
}

// The ids of the anchors of markup in the order they are written.
std::vector<std::string> Ids(const std::string& markup) {
  std::vector<std::string> ids;
  static const QRegularExpression href("href=\"([^\"]+)\"");
  for (auto it = href.globalMatch(QString::fromStdString(markup)); it.hasNext();)
    ids.push_back(it.next().captured(1).toStdString());
  return ids;
}

// The ids sorted by the centres of their spans, left to right.
std::vector<std::string> LeftToRight(const std::map<std::string, std::pair<double, double>>& spans) {
  std::vector<std::string> ids;
  for (const auto& [id, span] : spans) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
    return spans.at(a).first + spans.at(a).second < spans.at(b).first + spans.at(b).second;
  });
  return ids;
}

// Where the engine puts each anchor: the rectangle it reports for it.
std::map<std::string, std::pair<double, double>> EngineSpans(TCanvas* c, const std::string& markup, const TRect& bounds,
                                                            const THTMLDrawArgs& args = {}) {
  const THTMLLayout layout(c, markup, bounds, args);
  std::map<std::string, std::pair<double, double>> spans;
  const std::vector<std::string> ids = Ids(markup);
  for (size_t k = 0; k < ids.size(); ++k) {
    const TRect r = layout.AnchorRect(static_cast<int>(k) + 1).AnchorRect;
    spans[ids[k]] = {r.Left, r.Right};
  }
  return spans;
}

// Where QTextDocument puts each anchor's characters, on one line of the given width.
std::map<std::string, std::pair<double, double>> DocumentSpans(const std::string& markup, int width, double* docWidth) {
  QTextDocument doc;
  QFont font("DejaVu Sans");
  font.setPixelSize(13);  // 10 points at 96 pixels per inch, as the engine's canvas
  doc.setDefaultFont(font);
  doc.setHtml(QString::fromStdString(markup));
  doc.setTextWidth(width);
  doc.documentLayout()->documentSize();  // lays it out
  *docWidth = width - doc.documentMargin();
  std::map<std::string, std::pair<double, double>> spans;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const std::string id = f.charFormat().anchorHref().toStdString();
      if (id.empty()) continue;
      for (int p = f.position(); p < f.position() + f.length(); ++p) {
        const int at = p - block.position();
        const QTextLine line = layout->lineForTextPosition(at);
        const qreal a = line.cursorToX(at, QTextLine::Leading), b = line.cursorToX(at, QTextLine::Trailing);
        auto [found, added] = spans.try_emplace(id, std::min(a, b), std::max(a, b));
        found->second.first = std::min({found->second.first, a, b});
        found->second.second = std::max({found->second.second, a, b});
      }
    }
  }
  return spans;
}

struct MixedLine {
  const char* name;
  std::string markup;
  std::vector<std::string> visual;  // the words from left to right
  bool rightToLeft;                 // the paragraph runs (and is aligned) right to left
};
void PrintTo(const MixedLine& line, std::ostream* out) { *out << line.name; }

class MixedDirectionLines : public ::testing::TestWithParam<MixedLine> {
 protected:
  Surface s{600, 60};
  TCanvas* c = s.Canvas();
};

}  // namespace

// Every word of the line where the bidirectional algorithm puts it, as
// QTextDocument puts it: words of a right-to-left run from right to left,
// numbers and Latin inside it left to right, parameters like words.
TEST_P(MixedDirectionLines, WordsInTheVisualOrderQTextDocumentGives) {
  const MixedLine& line = GetParam();
  const TRect bounds(0, 0, 600, 60);
  const auto engine = EngineSpans(c, line.markup, bounds);
  EXPECT_EQ(LeftToRight(engine), line.visual) << "the engine";
  double docWidth = 0;
  const auto document = DocumentSpans(line.markup, bounds.Width(), &docWidth);
  EXPECT_EQ(LeftToRight(document), line.visual) << "QTextDocument";

  // Aligned to the side the paragraph starts on, as QTextDocument aligns it.
  double left = 1e9, right = -1e9, docLeft = 1e9, docRight = -1e9;
  for (const auto& [id, span] : engine) {
    left = std::min(left, span.first);
    right = std::max(right, span.second);
  }
  for (const auto& [id, span] : document) {
    docLeft = std::min(docLeft, span.first);
    docRight = std::max(docRight, span.second);
  }
  if (line.rightToLeft) {
    EXPECT_EQ(right, bounds.Right) << "the engine ends the line at the right edge";
    EXPECT_LT(docWidth - docRight, docLeft) << "QTextDocument aligns it right too";
  } else {
    EXPECT_EQ(left, bounds.Left + 1) << "the engine starts the line at the left edge";
    EXPECT_LT(docLeft, docWidth - docRight);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, MixedDirectionLines,
    ::testing::Values(
        // Hebrew first: right to left; a number between Hebrew words stands
        // alone, Latin words and the number after them read left to right.
        MixedLine{"HebrewWithLatinAndNumbers",
                  Word("h1", kShalom) + " " + Word("n1", "42") + " " + Word("h2", kOlam) + " " +
                      Word("l1", "hello") + " " + Word("l2", "world") + " " + Word("n2", "7") + " " + Word("h3", kSof),
                  {"h3", "l1", "l2", "n2", "h2", "n1", "h1"},
                  true},
        // Latin first: left to right; the Hebrew words between read right to left.
        MixedLine{"LatinWithHebrewWords",
                  Word("l1", "He") + " " + Word("l2", "said") + " " + Word("h1", kShalom) + " " +
                      Word("h2", kOlam) + ", " + Word("l3", "then") + " " + Word("n1", "3") + ".",
                  {"l1", "l2", "h2", "h1", "l3", "n1"},
                  false},
        MixedLine{"ArabicWithAParameter",
                  Word("a1", kMarhaba) + " " + Param("p", "value 12") + " " + Word("a2", kBilalam) + " " +
                      Word("a3", kKabir),
                  {"a3", "a2", "p", "a1"},
                  true},
        // A parameter whose value is itself right to left, in a Latin sentence
        // (with the Hebrew word after it, right of it) and in a Hebrew one.
        MixedLine{"RightToLeftParameterInLatin",
                  Word("l1", "Set") + " " + Word("l2", "the") + " " + Param("p", kFileName) + " " +
                      Word("h1", kAchshav) + " " + Word("l3", "now"),
                  {"l1", "l2", "h1", "p", "l3"},
                  false},
        MixedLine{"ArabicParameterInHebrew",
                  Word("h1", kShalom) + " " + Param("p", kMarhaba + " 3") + " " + Word("h2", kOlam) + " " +
                      Word("n1", "10%"),
                  {"n1", "h2", "p", "h1"},
                  true},
        MixedLine{"CjkWithAParameter", Word("c1", kNihongo) + Param("p", kMikka) + Word("c2", kTekisuto),
                  {"c1", "p", "c2"}, false}),
    [](const ::testing::TestParamInfo<MixedLine>& info) { return std::string(info.param.name); });

namespace {

class EngineBidi : public ::testing::Test {
 protected:
  Surface s{400, 120};
  TCanvas* c = s.Canvas();
  int lineH = c->TextHeight("gh");
  TRect bounds{0, 0, 400, 120};
  int Width(const std::string& text) { return c->TextWidth(text); }
  THTMLLayoutResult Hit(const std::string& m, int x, int y, const THTMLDrawArgs& args = {}) {
    return THTMLLayout(c, m, bounds, args).HitTest(TPoint(x, y));
  }
};

}  // namespace

// A parameter in a right-to-left line is found where it is drawn: hit,
// measured, framed and reported there, and not where a left-to-right layout
// would have put it.
TEST_F(EngineBidi, AParameterInRightToLeftTextIsHitWhereItStands) {
  const std::string m = kShalom + " " + Param("p", kOlam) + " " + kSof;
  // Right to left from the right edge: shalom, a blank, then the parameter.
  const int right = bounds.Right - Width(kShalom) - Width(" ");
  const TRect param(right - Width(kOlam), 0, right, lineH);

  const THTMLLayoutResult hit = Hit(m, (param.Left + param.Right) / 2, lineH / 2);
  EXPECT_TRUE(hit.Hit);
  EXPECT_EQ(hit.HitAnchor.value_or(""), "p");
  EXPECT_EQ(hit.AnchorRect, param);
  EXPECT_EQ(hit.AnchorRects, std::vector<TRect>{param});
  const int leftToRight = 1 + Width(kShalom + " ") + Width(kOlam) / 2;
  EXPECT_FALSE(Hit(m, leftToRight, lineH / 2).HitAnchor) << "nothing where left to right would have put it";
  EXPECT_EQ(THTMLLayout(c, m, bounds).AnchorRect(1).AnchorRect, param) << "its rectangle asked for by number";
  EXPECT_EQ(THTMLLayout(c, m, bounds).Measure(TPoint(param.Left + 2, lineH / 2)).HitAnchor.value_or(""), "p")
      << "measuring names it too";

  // The focus frame: grey, one pixel wider than the parameter on either side
  // (red text never gives the frame's grey).
  c->Font()->SetColor(clRed);
  THTMLDrawArgs focus;
  focus.FocusIndex = 0;
  focus.ParamColor = clRed;
  EXPECT_EQ(THTMLLayout(c, m, bounds, focus).Draw().FocusedAnchor, "p");
  const TRect grey = InkBox(s.Image(), Near(128, 128, 128, 0));
  EXPECT_EQ(grey.Left, param.Left - 1);
  EXPECT_EQ(grey.Right, param.Right + 1);
}

// An anchor whose text runs in both directions can fall apart into pieces
// with other text between them: each piece is hit, hovered and framed, and
// its rectangle is the piece that comes first in reading order.
TEST_F(EngineBidi, AnAnchorSplitIntoPiecesIsHitAndFramedInEach) {
  // Left to right: "start hello", then the Hebrew run [olam shalom] reversed, "end".
  const std::string m = "start " + Word("s", "hello " + kShalom) + " " + kOlam + " end";
  // Words and blanks are measured one by one, as the engine measures them.
  const int helloLeft = 1 + Width("start") + Width(" ");
  const TRect hello(helloLeft, 0, helloLeft + Width("hello") + Width(" "), lineH);
  const int shalomLeft = hello.Right + Width(kOlam) + Width(" ");
  const TRect shalom(shalomLeft, 0, shalomLeft + Width(kShalom), lineH);

  for (const TRect& piece : {hello, shalom}) {
    const THTMLLayoutResult r = Hit(m, (piece.Left + piece.Right) / 2, lineH / 2);
    EXPECT_TRUE(r.Hit);
    EXPECT_EQ(r.HitAnchor.value_or(""), "s");
    EXPECT_EQ(r.AnchorRect, hello) << "the first piece in reading order";
    EXPECT_EQ(r.AnchorRects, (std::vector<TRect>{hello, shalom}));
  }
  EXPECT_FALSE(Hit(m, hello.Right + Width(kOlam) / 2, lineH / 2).HitAnchor) << "the word between the pieces";

  // Hovered: the hover colour behind both pieces and not behind the word between.
  THTMLDrawArgs hover;
  hover.HoverIndex = 1;
  hover.HoverColor = clYellow;
  THTMLLayout(c, m, bounds, hover).Draw();
  const auto yellow = Near(255, 255, 0, 0);
  EXPECT_GT(Count(s.Image(), yellow, hello), 50);
  EXPECT_GT(Count(s.Image(), yellow, shalom), 50);
  EXPECT_EQ(Count(s.Image(), yellow, TRect(hello.Right, 0, shalom.Left, lineH)), 0);

  // Focused: a grey frame around each piece.
  s.Reset();
  c->Font()->SetColor(clRed);
  THTMLDrawArgs focus;
  focus.FocusIndex = 0;
  focus.ParamColor = clRed;
  THTMLLayout(c, m, bounds, focus).Draw();
  const auto grey = Near(128, 128, 128, 0);
  EXPECT_EQ(InkBox(s.Image(), grey, TRect(0, 0, hello.Right + 2, lineH + 1)),
            TRect(hello.Left - 1, 0, hello.Right + 1, lineH));
  EXPECT_EQ(InkBox(s.Image(), grey, TRect(hello.Right + 2, 0, 400, lineH + 1)),
            TRect(shalom.Left - 1, 0, shalom.Right + 1, lineH));
}

// The call's direction: a right-to-left window makes every paragraph run
// right to left, Latin ones too; an explicit alignment still wins, and the
// indent is taken from the right.
TEST_F(EngineBidi, RightToLeftCallsAlignAndOrderEveryParagraph) {
  THTMLDrawArgs rtl;
  rtl.RightToLeft = true;
  const std::string m = Word("a", "Hello") + " " + Word("b", "world") + Word("c", ".");
  // The full stop belongs to the paragraph and goes to its end: the left.
  const auto spans = EngineSpans(c, m, bounds, rtl);
  EXPECT_EQ(LeftToRight(spans), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(spans.at("b").second, bounds.Right);
  EXPECT_EQ(LeftToRight(EngineSpans(c, m, bounds)), (std::vector<std::string>{"a", "b", "c"})) << "by default";

  EXPECT_EQ(EngineSpans(c, "<P align=\"left\">" + m, bounds, rtl).at("c").first, 1);
  EXPECT_EQ(EngineSpans(c, "<P indent=\"20\">" + m, bounds, rtl).at("b").second, bounds.Right - 20);
}

// Each paragraph (up to a line break) takes its own direction; a Latin
// paragraph beside a Hebrew one lays out as it would alone, its brackets
// too, and a long right-to-left paragraph wraps with its first words on the
// first line, at the right.
TEST_F(EngineBidi, ParagraphsTakeTheirOwnDirectionAndWrapFromTheRight) {
  auto latin = [](const std::string& k) {
    return Word("a" + k, "one") + " " + Word("h" + k, kShalom) + " (" + Word("b" + k, "two") + ").";
  };
  const auto alone = EngineSpans(c, latin("1"), bounds);
  const auto mixed = EngineSpans(c, latin("1") + "<BR>" + Word("r", kOlam) + "\r\n" + latin("2"), bounds);
  for (const char* id : {"a", "h", "b"}) {
    EXPECT_EQ(mixed.at(id + std::string("1")), alone.at(id + std::string("1"))) << id;
    EXPECT_EQ(mixed.at(id + std::string("2")), alone.at(id + std::string("1"))) << id;
  }
  EXPECT_EQ(mixed.at("r").second, bounds.Right);

  std::string m;
  for (int k = 1; k <= 6; ++k) m += Word("w" + std::to_string(k), k % 2 ? kShalom : kOlam) + " ";
  bounds.Right = 2 * Width(kShalom) + Width(kOlam) + 3 * Width(" ") + 4;  // three words a line
  const THTMLLayout layout(c, m, bounds);
  for (int k = 1; k <= 6; ++k) {
    const TRect r = layout.AnchorRect(k).AnchorRect;
    const int line = (k - 1) / 3;
    EXPECT_EQ(r.Top, line * lineH) << k;
    if (k % 3 == 1) {
      EXPECT_EQ(r.Right, bounds.Right) << "each line's first word at the right: " << k;
    } else {
      EXPECT_LT(r.Right, layout.AnchorRect(k - 1).AnchorRect.Left + 1) << "then leftwards: " << k;
    }
  }
}

// Markup that mixes directions with everything else the engine meets, broken
// or not: every call gives a defined result, the same text whichever way it
// is laid out, and a point on a visible anchor finds it.
TEST_F(EngineBidi, MixedMarkupOfEveryKindEndsWithADefinedResult) {
  const std::string rle = "\u202B", pdf = "\u202C", rlo = "\u202E", lri = "\u2066", pdi = "\u2069";
  std::string deep;
  for (int k = 0; k < 200; ++k) deep += rle + kShalom + " a ";
  const std::string cases[] = {
      kShalom + " <a href=\"x\">" + kOlam + " and more words that wrap over lines</a> " + kSof,
      "<a href=\"x\">" + kShalom + "</a><a href=\"y\"></a><a href=\"z\">" + kOlam + "</a>",
      kShalom + "\xFF\xFE broken \xD7 bytes \xE2\x80 " + kOlam + " \xF0\x9F",
      kShalom + " &#x5D0;&#1488; &amp;&& A&B &nbsp;&lt;&gt; &#xD800; &#x110000; " + kOlam,
      "<ul><li>" + kShalom + "<li>" + kOlam + "<ul><li>" + kSof + "</ul></ul><ind x=\"50\">" + kShalom +
          "<ind x=\"20\">x<ind x=\"500\">" + kOlam,
      kShalom + " <img src=\"IDX:0\"> <control type=\"check\" value=\"true\" id=\"c\"> <control type=\"edit\" "
                "value=\"" + kOlam + "\" width=\"40\" id=\"e\"> " + kSof,
      "<Z>" + kShalom + "</Z>hidden first <Z>" + kOlam + " <BR> still hidden</Z>" + kSof,
      rlo + "abc " + pdf + lri + kShalom + " def" + pdi + " " + rle + "(1)" + pdf,
      deep,
      std::string(3000, 'x') + " " + kShalom + std::string(3000, 'y'),
      "<P align=\"center\" indent=\"30\"><SUB>" + kShalom + "</SUB> <SUP>" + kOlam + "</SUP><R a=\"90\">" + kSof,
      kShalom + "<",
      kShalom + " <a href=\"x\">" + kOlam,
      "<a href=\"x\">" + kShalom + "<BR>" + kOlam + "</a>",
      kShalom + "<#x>" + kOlam + "\r\n\r\n" + kSof + "<HR><HR>",
  };
  for (const std::string& m : cases) {
    for (const bool wrap : {true, false}) {
      std::string plain[2];
      for (const bool rtl : {false, true}) {
        THTMLDrawArgs args;
        args.RightToLeft = rtl;
        args.WordWrap = wrap;
        args.FocusIndex = 0;
        args.HoverIndex = 1;
        args.HoverColor = clYellow;
        const THTMLLayout layout(c, m, bounds, args);
        plain[rtl] = layout.Measure(TPoint(200, 5)).PlainText;
        const THTMLLayoutResult drawn = layout.Draw(TPoint(200, 5));
        for (int x = -10; x < 420; x += 37) {
          const THTMLLayoutResult hit = layout.HitTest(TPoint(x, 5));
          EXPECT_EQ(hit.AnchorCount, drawn.AnchorCount) << m;
          // An anchor hit on a line where it ends (closed) is hit in one of its pieces.
          const TRect& a = hit.AnchorRect;
          if (hit.Hit && hit.HitAnchor != "ctrl" && hit.RectAnchorIndex >= 0 && a.Top <= 5 && 5 < a.Bottom) {
            EXPECT_TRUE(std::any_of(hit.AnchorRects.begin(), hit.AnchorRects.end(),
                                    [&](const TRect& piece) { return piece.Left <= x && x <= piece.Right; }))
                << m;
          }
        }
      }
      EXPECT_EQ(plain[0], plain[1]) << "the direction changes no text: " << m;
    }
  }
}
