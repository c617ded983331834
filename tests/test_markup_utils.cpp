/*
 * Exercises the ParHTML.h markup helpers on literal strings. The helpers read and rewrite an
 * anchor's text by its href name, pull attributes out of an anchor, split bar-separated property
 * lists and read or rewrite CONTROL tag values by ID. The rest escape and decode entities, strip
 * tags and wrap or unwrap highlight tags. Each expected string fixes the exact output format, such
 * as attribute order in a rebuilt CONTROL tag. Many cases also check that a failing call leaves
 * its output argument as it was.
 */
#include <gtest/gtest.h>

#include "markup/ParHTML.h"

TEST(HrefValue, GetFindsTheAnchorWithoutRegardToCase) {
  std::string v = "old";
  // The href name matches regardless of case ("size" finds "Size"), and the value is the text
  // after the anchor's ">".
  EXPECT_TRUE(GetHREFValue("<a href=\"Size\" class=\"SPIN\">12</a>", "size", v));
  EXPECT_EQ(v, "12");
  // "B" skips the anchor named "a" and matches href "b"; the value stops before the nested "<b>".
  EXPECT_TRUE(GetHREFValue("x <A HREF=\"a\">1</A> <a href=\"b\">two <b>bold</b></a>", "B", v));
  EXPECT_EQ(v, "two ") << "the value ends at the first tag";
  // Failures leave the output alone.
  v = "kept";
  // Each string fails: it is empty, names another href, quotes the name with single quotes or not
  // at all, lacks "</a>" or ">", or has no "<a".
  for (const char* m : {"", "<a href=\"x\">1</a>", "<a href='size'>1</a>", "<a href=size>1</a>",
                        "<a href=\"size\">no end", "<a href=\"size\"", "href=\"size"}) {
    EXPECT_FALSE(GetHREFValue(m, "size", v)) << m;
    EXPECT_EQ(v, "kept");
  }
}

TEST(HrefValue, SetRewritesOnlyThatAnchor) {
  std::string m = "<a href=\"a\">12</a> <a href=\"Size\" class=\"SPIN\">12</a> tail";
  // Only the second anchor changes, though the first shows the same "12", and the href's case and
  // class attribute are kept.
  EXPECT_TRUE(SetHREFValue(m, "size", "14"));
  EXPECT_EQ(m, "<a href=\"a\">12</a> <a href=\"Size\" class=\"SPIN\">14</a> tail");
  EXPECT_FALSE(SetHREFValue(m, "nosuch", "1"));
  EXPECT_EQ(m, "<a href=\"a\">12</a> <a href=\"Size\" class=\"SPIN\">14</a> tail");
  // A value followed by a tag is written where it is read, never into a
  // later anchor that shows the same text.
  std::string tagged = "<a href=\"t\">v<b>x</b></a> <a href=\"u\">v</a>";
  EXPECT_TRUE(SetHREFValue(tagged, "t", "w"));
  EXPECT_EQ(tagged, "<a href=\"t\">w<b>x</b></a> <a href=\"u\">v</a>");
  std::string value;
  EXPECT_TRUE(GetHREFValue(tagged, "t", value));
  EXPECT_EQ(value, "w");
  // Empty values both ways.
  std::string e = "<a href=\"e\"></a>";
  // An empty value slot, ">" followed directly by "</a>", can be filled and emptied again.
  EXPECT_TRUE(SetHREFValue(e, "e", "filled"));
  EXPECT_EQ(e, "<a href=\"e\">filled</a>");
  EXPECT_TRUE(SetHREFValue(e, "e", ""));
  EXPECT_EQ(e, "<a href=\"e\"></a>");
}

TEST(ParamInfo, ExtractReadsEveryAttribute) {
  std::string cls = "-", value = "-", props = "-", hint = "-";
  EXPECT_TRUE(ExtractParamInfo("<a href=\"Color\" class=\"list\" props=\"red|green\" hint=\"Pick\">red</a>", "Color",
                               cls, value, props, hint));
  // The class comes back upper-cased ("list" gives "LIST"), while the other attributes stay
  // verbatim.
  EXPECT_EQ(cls, "LIST");
  EXPECT_EQ(value, "red");
  EXPECT_EQ(props, "red|green");
  EXPECT_EQ(hint, "Pick");
  // Missing attributes come back empty; the value runs to the next "</".
  EXPECT_TRUE(ExtractParamInfo("<b>x</b><A HREF=\"p\">a <i>b</i></A>", "P", cls, value, props, hint));
  EXPECT_EQ(cls, "");
  // Unlike GetHREFValue, which stops at the first tag, this value runs over "<i>" up to "</i>".
  EXPECT_EQ(value, "a <i>b");
  EXPECT_EQ(hint, "");
  // Not found: outputs untouched.
  cls = value = props = hint = "kept";
  EXPECT_FALSE(ExtractParamInfo("<a href=\"p\">no close", "p", cls, value, props, hint));
  EXPECT_FALSE(ExtractParamInfo("<a href=\"p\">x</a>", "q", cls, value, props, hint));
  EXPECT_FALSE(ExtractParamInfo("<a", "", cls, value, props, hint));
  // All four outputs are checked at once after the three failing calls.
  EXPECT_EQ(cls + value + props + hint, "keptkeptkeptkept");
}

TEST(PropList, SplitsOnBars) {
  struct {
    const char* props;
    std::vector<std::string> items;
  } cases[] = {{"red|green", {"red", "green"}}, {"a|b|", {"a", "b"}}, {"a||b", {"a", "", "b"}},
               {"", {}},                        {"|", {""}},          {"single", {"single"}}};
  TStringList list;
  // The preloaded "stale" item and the list reused across cases show that each call replaces the
  // list's contents.
  list.Add("stale");
  for (const auto& k : cases) {
    PropToList(k.props, &list);
    ASSERT_EQ(list.Count(), static_cast<int>(k.items.size())) << k.props;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i], k.items[static_cast<size_t>(i)]) << k.props;
  }
}

TEST(ControlValue, ReadAndRewriteByExactId) {
  std::string m = "x <CONTROL TYPE=\"check\" ID=\"c1\" VALUE=\"FALSE\" WIDTH=\"16\"> y";
  std::string v;
  EXPECT_TRUE(GetControlValue(m, "c1", v));
  EXPECT_EQ(v, "FALSE");
  EXPECT_FALSE(SetControlValue(m, "C1", "TRUE")) << "the ID's case counts";
  EXPECT_TRUE(SetControlValue(m, "c1", "TRUE"));
  // The tag is rebuilt with an upper-case name, attributes ordered ID, VALUE, WIDTH, TYPE, and an
  // upper-cased TYPE value.
  EXPECT_EQ(m, "x <CONTROL ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\" TYPE=\"CHECK\"> y");
  // Values with angle brackets round-trip through their entities.
  std::string e = "<control id=\"e\" type=\"edit\" width=\"80\" value=\"\" extra=\"dropped\">";
  EXPECT_TRUE(SetControlValue(e, "e", "<a>"));
  // The unlisted "extra" attribute is dropped, and "<a>" is stored escaped.
  EXPECT_EQ(e, "<CONTROL ID=\"e\" VALUE=\"&lt;a&gt;\" WIDTH=\"80\" TYPE=\"EDIT\">");
  EXPECT_TRUE(GetControlValue(e, "e", v));
  EXPECT_EQ(v, "<a>");
  // The second widget is found past the first.
  std::string two = "<CONTROL ID=\"a\" VALUE=\"1\"><CONTROL ID=\"b\" VALUE=\"2\">";
  EXPECT_TRUE(GetControlValue(two, "b", v));
  EXPECT_EQ(v, "2");
  v = "kept";
  // "CONTROLX" is not taken for a CONTROL tag.
  EXPECT_FALSE(GetControlValue("<CONTROLX ID=\"a\">", "a", v));
  EXPECT_EQ(v, "kept");
}

TEST(Escaping, PrepAndInversePrep) {
  EXPECT_EQ(HTMLPrep("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;");
  EXPECT_EQ(InvHTMLPrep("a&lt;b &amp; &quot;c&quot;"), "a<b & \"c\"");
  // HTMLPrep escapes "&" too, so text that already holds entities comes back unchanged.
  for (const char* s : {"", "plain", "&&", "<<>>", "&amp;", "\"&lt;\"", "&quot;"}) EXPECT_EQ(InvHTMLPrep(HTMLPrep(s)), s) << s;
  EXPECT_EQ(InvHTMLPrep("&LT;"), "&LT;") << "case counts";
  // Each entity is decoded once: a typed "&quot;" survives a round trip.
  EXPECT_EQ(InvHTMLPrep("&amp;quot;"), "&quot;");
  EXPECT_EQ(InvHTMLPrep(HTMLPrep("&quot; &amp;lt;")), "&quot; &amp;lt;");
}

TEST(Escaping, InversePrepDecodesNumericReferences) {
  struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&#8364;5", "\u20AC" "5"}, {"&#x20ac;", "\u20AC"}, {"Team &#38; Co", "Team & Co"},
      {"&#60;b&#62;", "<b>"},     {"&#65", "&#65"},        {"&#xDFFF;", "&#xDFFF;"},
      {"&#1114112;", "&#1114112;"}, {"&#x;", "&#x;"},     {"&#;", "&#;"},
  };
  // Decimal and hex forms both yield U+20AC. A missing semicolon, a surrogate (0xDFFF), a code
  // past 0x10FFFF (1114112) or empty digits leave the text as typed.
  for (const auto& k : cases) EXPECT_EQ(InvHTMLPrep(k.text), k.decoded) << k.text;
  std::string value;
  ASSERT_TRUE(GetHREFValue("<a href=\"p\">&#8364;&#x31;</a>", "p", value));
  // GetHREFValue returns entities raw, and decoding is a separate InvHTMLPrep step.
  EXPECT_EQ(InvHTMLPrep(value), "\u20AC" "1") << "a parameter's value as GetParam gives it";
}

TEST(Strip, RemovesTagsAndBreaksLines) {
  // BR and HR, in either case, become CRLF, and other tags vanish.
  EXPECT_EQ(HTMLStrip("<b>one</b><BR>two"), "one\r\ntwo");
  EXPECT_EQ(HTMLStrip("a<hr>b<br>c"), "a\r\nb\r\nc");
  EXPECT_EQ(HTMLStrip("keep &amp; entities"), "keep &amp; entities");
  // A "<" with no ">" drops the rest of the text, while a stray ">" is kept.
  EXPECT_EQ(HTMLStrip("before <unterminated"), "before ");
  EXPECT_EQ(HTMLStrip(">stray"), ">stray");
  EXPECT_EQ(HTMLStrip(""), "");
}

TEST(Highlight, WrapsOccurrencesAcrossTags) {
  // The match "bc" spans "</b>", so the wrap opens inside the bold and closes after "c".
  EXPECT_EQ(HiLight("<b>ab</b>c", "bc", "HI", false), "<b>a<HI>b</b>c</HI>");
  EXPECT_EQ(HiLight("<b>ab</b>c", "ab", "HI", false), "<HI><b>ab</HI></b>c");
  // The fourth argument true makes the match case-sensitive, so only the lower-case "abc" is
  // wrapped.
  EXPECT_EQ(HiLight("Abc abc", "abc", "HI", true), "Abc <HI>abc</HI>");
  EXPECT_EQ(HiLight("Abc abc", "ABC", "HI", false), "<HI>Abc</HI> <HI>abc</HI>");
  EXPECT_EQ(HiLight("none", "x", "HI", false), "none");
  EXPECT_EQ(HiLight("text", "", "HI", false), "text");
  EXPECT_EQ(HiLight("a <unterminated", "a", "HI", false), "<HI>a</HI> <unterminated");
  EXPECT_EQ(UnHiLight("<HI>a</hi> <hi>b</HI>", "hi"), "a b");
  // UnHiLight matches the tag name in any case, so wrapping with "E" and removing "e" restores the
  // input.
  EXPECT_EQ(UnHiLight(HiLight("<b>ab</b>c", "bc", "E", false), "e"), "<b>ab</b>c");
}
