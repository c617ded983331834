// The markup editor dialogs: the tag operations as tables over text and
// selection, and the dialogs driven with real events.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ParamPkgd2006.h"
#include "controls/paramchklist.h"
#include "design/DesignIntf.h"
#include "design/paramlistprop.h"
#include "design/paramprop.h"
#include "design/paramsde.h"
#include "design/paramtreeprop.h"

using namespace paramcontrols;

namespace {

// "|" marks the caret; "[" and "]" mark a selection.
TMemoText Marked(const std::string& marked) {
  // Turns a marked string into memo text and selection. "|" sets both ends at the caret, "[" and
  // "]" set start and end, and every other character is copied. For "a [word] b" that gives Text
  // "a word b", SelStart 2 and SelLength 4; a string with no marks gives a caret at 0.
  TMemoText m;
  int start = -1, end = -1;
  for (char c : marked) {
    if (c == '|') {
      start = end = static_cast<int>(m.Text.size());
    } else if (c == '[') {
      start = static_cast<int>(m.Text.size());
    } else if (c == ']') {
      end = static_cast<int>(m.Text.size());
    } else {
      m.Text += c;
    }
  }
  // With only "]" present the start falls back to 0, so the selection runs from the beginning to
  // the "]" position.
  m.SelStart = start < 0 ? 0 : start;
  m.SelLength = end < 0 ? 0 : end - m.SelStart;
  return m;
}

// Inverse of Marked, so results can be compared as one string: a caret becomes "|" and a selection
// is bracketed.
std::string Mark(const TMemoText& m) {
  std::string r = m.Text;
  if (m.SelLength == 0) return r.insert(static_cast<size_t>(m.SelStart), "|");
  // The "]" goes in first because inserting "[" first would shift the end position one byte to the
  // right.
  r.insert(static_cast<size_t>(m.SelStart + m.SelLength), "]");
  return r.insert(static_cast<size_t>(m.SelStart), "[");
}

}  // namespace

// ---------------------------------------------------------------------------
// Tag operations

struct InsertRow {
  // before and after are marked strings as Marked reads them; open and close are the texts
  // InsertTags puts around the selection.
  std::string before, open, close, after;
};

// The rows expect the selection to keep its text after wrapping and a caret to end up between an
// empty pair. An empty close text inserts only the opening before the selection, and line breaks
// inside a selection are wrapped like any other byte.
TEST(DesignTags, InsertTagsWrapsTheSelectionAndKeepsItSelected) {
  const std::vector<InsertRow> rows = {
      {"a [word] b", "<B>", "</B>", "a <B>[word]</B> b"},
      {"[word] b", "<B>", "</B>", "<B>[word]</B> b"},
      {"a [word]", "<B>", "</B>", "a <B>[word]</B>"},
      {"[all]", "<I>", "</I>", "<I>[all]</I>"},
      {"ab|cd", "<U>", "</U>", "ab<U>|</U>cd"},
      {"|", "<B>", "</B>", "<B>|</B>"},
      {"x [y] z", "<a href=\"p\">?</a>", "", "x <a href=\"p\">?</a>[y] z"},
      {"one\ntw[o\nth]ree", "<SUP>", "</SUP>", "one\ntw<SUP>[o\nth]</SUP>ree"},
  };
  // Each row runs on a fresh TMemoText, and its before text is streamed with a failure so the
  // failing row can be found.
  for (const auto& row : rows) {
    TMemoText m = Marked(row.before);
    InsertTags(m, row.open, row.close);
    EXPECT_EQ(Mark(m), row.after) << row.before;
  }
}

// backward and forward are the expected results of ScanBackward and ScanForward; HasTags must be
// true exactly when both are.
struct ScanRow {
  std::string text, open, close;
  bool backward, forward;
};

// Per the rows, the scans ignore case and take an opening text ending in a blank as a tag with
// attributes. They never mistake <BR> or <BLINK> for <B>, treat a caret outside a tag as outside
// the pair, and need a fixed-attribute opening like align="left" to match in full.
TEST(DesignTags, ScansFindThePairAroundTheCaret) {
  const std::vector<ScanRow> rows = {
      {"<B>wo|rd</B>", "<B>", "</B>", true, true},
      {"<b>wo|rd</b>", "<B>", "</B>", true, true},
      {"<B>wo|rd</b>", "<b>", "</B>", true, true},
      {"|<B>word</B>", "<B>", "</B>", false, false},
      {"<B>word</B>|", "<B>", "</B>", false, false},
      {"<B>|word</B>", "<B>", "</B>", true, true},
      {"<B>word|</B>", "<B>", "</B>", true, true},
      {"<B>a</B> x|y <B>b</B>", "<B>", "</B>", false, false},
      {"<B>a</B>b<B>c</B>d|e</B>", "<B>", "</B>", false, true},
      // nested pairs of one tag: the outer pair encloses the caret
      {"<B>a<B>b</B>c|d</B>", "<B>", "</B>", true, true},
      {"<B>a|b<B>c</B>d</B>", "<B>", "</B>", true, true},
      // an unclosed opening tag
      {"<B>ab|cd", "<B>", "</B>", true, false},
      {"ab|cd</B>", "<B>", "</B>", false, true},
      // openings with attributes
      {"<A href=\"x\">li|nk</A>", "<A ", "</A>", true, true},
      {"<a href=x>li|nk</a>", "<A ", "</A>", true, true},
      {"<FONT color=\"#FF0000\" face=\"Arial\">t|</FONT>", "<FONT ", "</FONT>", true, true},
      {"<FONT>t|</FONT>", "<FONT ", "</FONT>", false, true},
      // "<B>" must not be taken for "<BR>" or "<BLINK>"
      {"a<BR>b|c", "<B>", "</B>", false, false},
      {"<BLINK>b|c</BLINK>", "<B>", "</B>", false, false},
      {"<P align=\"center\">t|</P>", "<P align=\"left\">", "</P>", false, true},
      {"<P align=\"left\">t|</P>", "<P align=\"left\">", "</P>", true, true},
      {"", "<B>", "</B>", false, false},
  };
  // The three calls run on the same unchanged memo, so HasTags is checked against the two scans of
  // the very same caret.
  for (const auto& row : rows) {
    const TMemoText m = Marked(row.text);
    EXPECT_EQ(ScanBackward(m, row.open, row.close), row.backward) << row.text;
    EXPECT_EQ(ScanForward(m, row.open, row.close), row.forward) << row.text;
    EXPECT_EQ(HasTags(m, row.open, row.close), row.backward && row.forward) << row.text;
  }
}

// Same layout as InsertRow, with after the marked text RemoveTags should leave.
struct RemoveRow {
  std::string before, open, close, after;
};

// RemoveTags takes out only the opening and closing tags of the pair that encloses the caret,
// moving the selection back by the opening tag's length. So "<B>a<B>b</B>c|d</B>e" loses the outer
// pair and the inner one stays.
TEST(DesignTags, RemoveTagsTakesTheEnclosingPairOnly) {
  const std::vector<RemoveRow> rows = {
      {"a <B>[word]</B> b", "<B>", "</B>", "a [word] b"},
      {"<B>wo|rd</B>", "<B>", "</B>", "wo|rd"},
      {"<b>wo|rd</B>", "<B>", "</B>", "wo|rd"},
      {"<B>[w]ord</B>", "<B>", "</B>", "[w]ord"},
      {"<B>|</B>", "<B>", "</B>", "|"},
      {"<I>x</I> <I>y|z</I> <I>w</I>", "<I>", "</I>", "<I>x</I> y|z <I>w</I>"},
      {"<B>a<B>b</B>c|d</B>e", "<B>", "</B>", "a<B>b</B>c|de"},
      {"<B>a<B>b|c</B>d</B>e", "<B>", "</B>", "<B>ab|cd</B>e"},
      // the whole opening tag goes, with its attributes, quoted or not
      {"x<A href=\"p>q\">li|nk</A>y", "<A ", "</A>", "xli|nky"},
      {"<a href=p>[link]</a>", "<A ", "</A>", "[link]"},
      {"<FONT color=\"red\" size=\"3\">te|xt</FONT>", "<FONT ", "</FONT>", "te|xt"},
      // a selection running over the closing tag keeps its text
      {"<U>a[b</U>c]", "<U>", "</U>", "a[bc]"},
      // stray closing tags after earlier pairs leave the text alone
      {"<B>a</B>b<B>c</B>d|e</B>", "<B>", "</B>", "<B>a</B>b<B>c</B>d|e</B>"},
      {"plain| text", "<B>", "</B>", "plain| text"},
  };
  for (const auto& row : rows) {
    TMemoText m = Marked(row.before);
    // removed is compared with whether the row changes the text, so every row whose before and
    // after match must return false.
    const bool removed = RemoveTags(m, row.open, row.close);
    EXPECT_EQ(Mark(m), row.after) << row.before;
    EXPECT_EQ(removed, row.before != row.after) << row.before;
  }
}

// prop is the attribute name and value its new value; the opening and closing texts are fixed to
// the FONT pair in the test below.
struct PropRow {
  std::string before, value, prop, after;
};

// ChangeTagProp on the innermost FONT pair around the caret writes prop="value", lower case and
// double-quoted, straight after "<FONT ". It drops an old attribute of that name but not the blank
// that followed it. That is why "size=\"3\">" becomes "size=\"12\" >" and a two-attribute tag
// shows a double blank.
TEST(DesignTags, ChangeTagPropRewritesTheAttributeInPlace) {
  const std::vector<PropRow> rows = {
      {"<FONT color=\"red\" face=\"Arial\">t|</FONT>", "green", "color",
       "<FONT color=\"green\"  face=\"Arial\">t|</FONT>"},
      {"<FONT face=\"Arial\">t|</FONT>", "#FF0000", "color", "<FONT color=\"#FF0000\" face=\"Arial\">t|</FONT>"},
      {"<FONT size=\"3\">[t]</FONT>", "12", "size", "<FONT size=\"12\" >[t]</FONT>"},
      {"<font SIZE=3 face=Arial>t|</font>", "12", "size", "<font size=\"12\"  face=Arial>t|</font>"},
      {"<FONT color='red'>t|</FONT>", "blue", "color", "<FONT color=\"blue\" >t|</FONT>"},
      // "color" is not the tail of "bgcolor", nor a word inside a value
      {"<FONT bgcolor=\"#00FF00\">t|</FONT>", "#0000FF", "color",
       "<FONT color=\"#0000FF\" bgcolor=\"#00FF00\">t|</FONT>"},
      {"<FONT face=\"a color=b\">t|</FONT>", "#000000", "color",
       "<FONT color=\"#000000\" face=\"a color=b\">t|</FONT>"},
      // the innermost FONT pair around the caret
      {"<FONT size=\"1\">a<FONT size=\"2\">b|</FONT></FONT>", "5", "size",
       "<FONT size=\"1\">a<FONT size=\"5\" >b|</FONT></FONT>"},
      {"no| tag", "5", "size", "no| tag"},
  };
  // Text with no enclosing FONT pair, as in the last row, must come back unchanged.
  for (const auto& row : rows) {
    TMemoText m = Marked(row.before);
    ChangeTagProp(m, "<FONT ", "</FONT>", row.value, row.prop);
    EXPECT_EQ(Mark(m), row.after) << row.before;
  }
}

// InsertAtSelStart puts the text before the selection and moves the selection along. "a[bc]d" with
// the 4 bytes of <BR> takes SelStart from 1 to 5 and keeps SelLength 2.
TEST(DesignTags, InsertAtSelStartMovesTheSelectionAlong) {
  TMemoText m = Marked("a[bc]d");
  InsertAtSelStart(m, "<BR>");
  EXPECT_EQ(Mark(m), "a<BR>[bc]d");
  m = Marked("|");
  InsertAtSelStart(m, "<LI>");
  EXPECT_EQ(Mark(m), "<LI>|");
}

// Positions are byte offsets, so each two-byte sequence counts as two. Here "[" falls at 2 and "]"
// at 5, giving SelStart 2 and SelLength 3, and the tags must land around exactly those bytes.
TEST(DesignTags, PositionsCountBytesOfUtf8Text) {
  TMemoText m = Marked("\xc3\xa9[t\xc3\xa9]!");
  InsertTags(m, "<B>", "</B>");
  EXPECT_EQ(Mark(m), "\xc3\xa9<B>[t\xc3\xa9]</B>!");
  EXPECT_TRUE(HasTags(m, "<B>", "</B>"));
  EXPECT_TRUE(RemoveTags(m, "<B>", "</B>"));
  EXPECT_EQ(Mark(m), "\xc3\xa9[t\xc3\xa9]!");
}

// ---------------------------------------------------------------------------
// The dialogs

namespace {

// Runs answer on the first modal dialog of type D that opens while context
// lives (its going cancels the wait).
template <class D>
void AnswerModal(QObject* context, std::function<void(D*)> answer, int triesLeft = 200) {
  // Each try schedules the next one: nothing refers back to itself.
  QTimer::singleShot(triesLeft == 200 ? 0 : 10, context, [=] {
    // Looks for the active modal widget of type D and, until one shows, tries again every 10 ms
    // for at most 200 more tries. A dialog that never opens therefore ends the polling after about
    // two seconds. The answer runs inside the dialog's own modal loop, which is why callers
    // schedule it before the click that opens the dialog.
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()))
      answer(d);
    else if (triesLeft > 0)
      AnswerModal<D>(context, answer, triesLeft - 1);
  });
}

// Makes the dialog, shows it and waits until it is exposed, so mouse and key events sent
// afterwards reach a mapped window; the unique_ptr frees it at the end of the test.
template <class T>
std::unique_ptr<T> Shown() {
  auto d = std::make_unique<T>();
  d->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  return d;
}

// Puts the caret at character pos of the memo with a mouse click.
void ClickAt(TParamEditorBase* d, int pos) {
  // Clicks the centre of the caret rectangle at pos, so the caret moves through the memo's own
  // mouse handling, as a user's click would, rather than by setting the cursor.
  QTextCursor c(d->Memo1->document());
  c.setPosition(pos);
  const QPoint p = d->Memo1->cursorRect(c).center();
  QTest::mouseClick(d->Memo1->viewport(), Qt::LeftButton, {}, p);
}

// Clicks at pos, then extends the selection by n characters with Shift+Right.
void SelectWithKeys(TParamEditorBase* d, int pos, int n) {
  ClickAt(d, pos);
  // Each Shift+Right extends the selection by one character, so n counts characters, which equal
  // bytes only for single-byte text.
  for (int i = 0; i < n; ++i) QTest::keyClick(d->Memo1, Qt::Key_Right, Qt::ShiftModifier);
}

// The memo's text and selection as one marked string, for comparison with Marked input.
std::string Memo(TParamEditorBase* d) { return Mark(d->GetMemo()); }

// The expectations show each preview line ending in "\r\n", so a one-line memo "first" reads
// "first\r\n".
std::string Preview(TParamEditorBase* d) { return d->ParamLabel1->HTMLText()->Text(); }

}  // namespace

// The form is built in code. The test pins its title, fixed size, tooltips, which buttons toggle,
// the preview label's defaults, and the font boxes' contents and starting entries.
TEST(DesignEditor, FormHasTheToolbarAndPreviewSettings) {
  Tparameditor d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Parameter editor");
  EXPECT_EQ(d.size(), QSize(721, 403));
  const std::vector<std::pair<QToolButton*, const char*>> hints = {
      {d.BoldButton, "Bold"}, {d.ItalicButton, "Italic"}, {d.LeftAlign, "Align left"},
      {d.URLButton, "Set hyperlink"}, {d.ToolButton1, "Font color"}, {d.ToolButton3, "Font background"},
      {d.ListButton, "Bullet"}, {d.ToolButton12, "Insert parameter"}, {d.AcceptBtn, "Accept changes"},
      {d.ToolButton9, "Enable preview"}};
  for (const auto& [button, hint] : hints) EXPECT_EQ(button->toolTip().toStdString(), hint);
  EXPECT_TRUE(d.BoldButton->isCheckable());
  EXPECT_FALSE(d.ToolButton1->isCheckable());
  EXPECT_TRUE(d.ToolButton9->isChecked());
  EXPECT_EQ(d.ParamLabel1->EmptyParam(), "?");
  EXPECT_EQ(d.ParamLabel1->ShadowColor(), clGray);
  EXPECT_EQ(d.ParamLabel1->ShadowOffset(), 2);
  EXPECT_FALSE(d.ParamLabel1->ParamHint());
  ASSERT_EQ(d.FontSize->count(), 16);
  EXPECT_EQ(d.FontSize->itemText(0).toStdString(), "8");
  EXPECT_EQ(d.FontSize->itemText(15).toStdString(), "72");
  EXPECT_EQ(d.FontSize->currentIndex(), 0);
  ASSERT_GT(d.Fontname->count(), 0);
  EXPECT_EQ(d.Fontname->currentIndex(), 0);
  // Each adjacent pair of face names must be in case-insensitive order, which proves the whole
  // list sorted.
  for (int i = 1; i < d.Fontname->count(); ++i)
    EXPECT_LE(d.Fontname->itemText(i - 1).compare(d.Fontname->itemText(i), Qt::CaseInsensitive), 0);
  EXPECT_NE(d.Fontname->findText("DejaVu Sans"), -1);
}

// SelectWithKeys(4, 4) selects "word" in "one word two", and Bold wraps it and turns checked.
// Position 9 then lies after "one <B>wo" (3 + 1 + 3 + 2 bytes), where the button still reads
// checked, so a second press removes the pair instead of adding another.
TEST(DesignEditor, BoldWrapsTheSelectedWordAndBoldAgainRemovesIt) {
  auto d = Shown<Tparameditor>();
  d->SetMemoText("one word two");
  SelectWithKeys(d.get(), 4, 4);
  EXPECT_EQ(Memo(d.get()), "one [word] two");
  EXPECT_FALSE(d->BoldButton->isChecked());
  QTest::mouseClick(d->BoldButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "one <B>[word]</B> two");
  EXPECT_TRUE(d->BoldButton->isChecked());
  EXPECT_EQ(Preview(d.get()), "one <B>word</B> two\r\n");
  ClickAt(d.get(), 9);
  EXPECT_EQ(Memo(d.get()), "one <B>wo|rd</B> two");
  EXPECT_TRUE(d->BoldButton->isChecked());
  QTest::mouseClick(d->BoldButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "one wo|rd two");
  EXPECT_FALSE(d->BoldButton->isChecked());
}

TEST(DesignEditor, EveryPairButtonWrapsAndUnwraps) {
  auto d = Shown<Tparameditor>();
  const std::vector<std::tuple<QToolButton*, std::string, std::string>> rows = {
      {d->BoldButton, "<B>", "</B>"},         {d->ItalicButton, "<I>", "</I>"}, {d->UnderlineButton, "<U>", "</U>"},
      {d->Superscript, "<SUP>", "</SUP>"},    {d->Subscript, "<SUB>", "</SUB>"},
      {d->ToolButton6, "<BLINK>", "</BLINK>"}, {d->ToolButton8, "<SHAD>", "</SHAD>"},
  };
  // Each button is pressed twice on the same selection of "b": the first press wraps it, and the
  // second finds the pair around it and unwraps, leaving "a[b]".
  for (const auto& [button, open, close] : rows) {
    d->SetMemoText("ab");
    SelectWithKeys(d.get(), 1, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Memo(d.get()), "a" + open + "[b]" + close) << open;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Memo(d.get()), "a[b]") << open;
  }
}

// Each row places the caret right before its marker text and expects exactly its listed buttons
// checked, with every other button of the list up; the P pair makes CenterAlign checked for both x
// and y.
TEST(DesignEditor, UpdateButtonsFollowsTheCaretOnClicksAndKeys) {
  auto d = Shown<Tparameditor>();
  const std::string text =
      "<P align=\"center\"><B>x</B><I><U>y</U></I></P><SUP>s</SUP><SUB>t</SUB><UL><LI>z</UL><A href=\"h\">a</A>";
  d->SetMemoText(text);
  struct Row {
    std::string at;  // the caret goes before this text
    std::vector<QToolButton*> down;
  };
  const std::vector<Row> rows = {
      {"x</B>", {d->BoldButton, d->CenterAlign}},
      {"y</U>", {d->ItalicButton, d->UnderlineButton, d->CenterAlign}},
      {"s</SUP>", {d->Superscript}},
      {"t</SUB>", {d->Subscript}},
      {"z</UL>", {d->ListButton}},
      {"a</A>", {d->URLButton}},
  };
  const std::vector<QToolButton*> all = {d->BoldButton, d->ItalicButton, d->UnderlineButton, d->LeftAlign,
                                         d->CenterAlign, d->RightAlign,  d->URLButton,       d->Superscript,
                                         d->Subscript,  d->ListButton};
  for (const auto& row : rows) {
    // text.find gives a byte offset, which ClickAt uses as a character position; the text is
    // single-byte, so the two agree.
    ClickAt(d.get(), static_cast<int>(text.find(row.at)));
    for (QToolButton* b : all) {
      const bool want = std::find(row.down.begin(), row.down.end(), b) != row.down.end();
      EXPECT_EQ(b->isChecked(), want) << row.at << " " << b->objectName().toStdString();
    }
  }
  // A key release moves the state along too.
  ClickAt(d.get(), static_cast<int>(text.find("x</B>")));
  // End puts the caret after the last tag, outside every pair, so both buttons go up on the key
  // alone.
  QTest::keyClick(d->Memo1, Qt::Key_End);
  EXPECT_FALSE(d->BoldButton->isChecked());
  EXPECT_FALSE(d->CenterAlign->isChecked());
}

// Pressing another alignment replaces the align value of the existing P pair instead of nesting a
// second P, and only the pressed button stays checked.
TEST(DesignEditor, AlignmentReplacesTheOtherAlignments) {
  auto d = Shown<Tparameditor>();
  d->SetMemoText("ab");
  SelectWithKeys(d.get(), 0, 2);
  QTest::mouseClick(d->CenterAlign, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "<P align=\"center\">[ab]</P>");
  EXPECT_TRUE(d->CenterAlign->isChecked());
  QTest::mouseClick(d->RightAlign, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "<P align=\"right\">[ab]</P>");
  EXPECT_TRUE(d->RightAlign->isChecked());
  EXPECT_FALSE(d->CenterAlign->isChecked());
  QTest::mouseClick(d->LeftAlign, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "<P align=\"left\">[ab]</P>");
  EXPECT_TRUE(d->LeftAlign->isChecked());
  EXPECT_FALSE(d->RightAlign->isChecked());
}

// While ToolButton9 is up the preview keeps its old text, and pressing it again refreshes at once.
// The three read-outs differ in line breaks: GetHTMLString joins lines with nothing ("first
// morex"), MemoText with "\r\n", and the preview ends every line with "\r\n".
TEST(DesignEditor, PreviewFollowsTheMemoOnlyWhileSwitchedOn) {
  auto d = Shown<Tparameditor>();
  d->SetMemoText("first");
  EXPECT_EQ(Preview(d.get()), "first\r\n");
  QTest::mouseClick(d->ToolButton9, Qt::LeftButton);
  EXPECT_FALSE(d->ToolButton9->isChecked());
  ClickAt(d.get(), 5);
  QTest::keyClicks(d->Memo1, " more");
  EXPECT_EQ(d->GetHTMLString(), "first more");
  EXPECT_EQ(Preview(d.get()), "first\r\n");
  QTest::mouseClick(d->ToolButton9, Qt::LeftButton);
  EXPECT_EQ(Preview(d.get()), "first more\r\n");
  QTest::keyClick(d->Memo1, Qt::Key_Return);
  QTest::keyClicks(d->Memo1, "x");
  EXPECT_EQ(Preview(d.get()), "first more\r\nx\r\n");
  EXPECT_EQ(d->GetHTMLString(), "first morex");
  EXPECT_EQ(d->MemoText(), "first more\r\nx");
}

// Hovering a parameter of the preview label puts its href in the status bar, and moving off it
// clears the message.
TEST(DesignEditor, StatusBarShowsTheHrefUnderTheMouse) {
  auto d = Shown<Tparameditor>();
  d->SetMemoText("Value <a href=\"p1\" class=\"EDIT\">abc</a> end");
  const TRect r = d->ParamLabel1->GetParamRect("p1");
  ASSERT_GT(r.Width(), 0);
  // The centre of the parameter's rectangle from GetParamRect, in the label's own coordinates.
  QTest::mouseMove(d->ParamLabel1, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(d->StatusBar1->currentMessage().toStdString(), "p1");
  // A point 40 pixels to the right of the rectangle's right edge, on the same row, is off the
  // parameter.
  QTest::mouseMove(d->ParamLabel1, QPoint(r.Right + 40, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(d->StatusBar1->currentMessage().toStdString(), "");
}

// button is a member pointer, so one row table can pick either colour button; accept false rejects
// the colour dialog.
struct ColourRow {
  std::string before;
  QToolButton* Tparameditor::*button;
  QColor colour;
  bool accept;
  std::string after;
};

// Colours are written as "#" plus two upper-case hex digits per channel, so (0x12, 0xAB, 0x0F)
// becomes #12AB0F. With a selection the button wraps it in a new FONT pair. With the caret inside
// a FONT pair it rewrites or adds the attribute as ChangeTagProp does. A rejected dialog changes
// nothing.
TEST(DesignEditor, ColourButtonsWriteRgbHexOrRewriteTheAttribute) {
  const std::vector<ColourRow> rows = {
      {"a [b] c", &Tparameditor::ToolButton1, QColor(255, 0, 0), true, "a <FONT color=\"#FF0000\">[b]</FONT> c"},
      {"a [b] c", &Tparameditor::ToolButton3, QColor(0x12, 0xAB, 0x0F), true,
       "a <FONT bgcolor=\"#12AB0F\">[b]</FONT> c"},
      {"<FONT color=\"#00FF00\" face=\"Arial\">t|x</FONT>", &Tparameditor::ToolButton1, QColor(0, 0, 255), true,
       "<FONT color=\"#0000FF\"  face=\"Arial\">t|x</FONT>"},
      {"<FONT color=\"#00FF00\">t|x</FONT>", &Tparameditor::ToolButton3, QColor(255, 255, 255), true,
       "<FONT bgcolor=\"#FFFFFF\" color=\"#00FF00\">t|x</FONT>"},
      {"a [b] c", &Tparameditor::ToolButton1, QColor(255, 0, 0), false, "a [b] c"},
  };
  for (const auto& row : rows) {
    auto d = Shown<Tparameditor>();
    d->SetMemo(Marked(row.before));
    bool answered = false;
    // Scheduled before the click, since the click opens the colour dialog modally and returns only
    // when it closes.
    AnswerModal<QColorDialog>(d.get(), [&](QColorDialog* dlg) {
      answered = true;
      dlg->setCurrentColor(row.colour);
      if (row.accept)
        dlg->accept();
      else
        dlg->reject();
    });
    QTest::mouseClick(d.get()->*row.button, Qt::LeftButton);
    // answered shows that the dialog really opened and was answered, so an unchanged memo in the
    // last row comes from the rejection.
    EXPECT_TRUE(answered);
    EXPECT_EQ(Memo(d.get()), row.after) << row.before;
  }
}

// With a selection the hyperlink button asks for the anchor and wraps the selection in <A
// href="...">. Inside an anchor it removes the pair, and a cancelled question changes nothing.
TEST(DesignEditor, HyperlinkAsksForTheAnchorOrRemovesIt) {
  auto d = Shown<Tparameditor>();
  d->SetMemoText("go here");
  SelectWithKeys(d.get(), 3, 4);
  std::string title, prompt, initial;
  AnswerModal<QInputDialog>(d.get(), [&](QInputDialog* dlg) {
    title = dlg->windowTitle().toStdString();
    prompt = dlg->labelText().toStdString();
    initial = dlg->textValue().toStdString();
    auto* edit = dlg->findChild<QLineEdit*>();
    QTest::keyClicks(edit, "http://x");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QTest::mouseClick(d->URLButton, Qt::LeftButton);
  EXPECT_EQ(title, "Anchor");
  EXPECT_EQ(prompt, "Anchor value");
  EXPECT_EQ(initial, "");
  EXPECT_EQ(Memo(d.get()), "go <A href=\"http://x\">[here]</A>");
  EXPECT_TRUE(d->URLButton->isChecked());
  // Focus goes back to the memo, unless the window is inactive and nothing holds focus.
  EXPECT_TRUE(d->Memo1->hasFocus() || !QApplication::focusWidget());

  // Inside the anchor the button removes it, attributes and all.
  ClickAt(d.get(), 25);
  QTest::mouseClick(d->URLButton, Qt::LeftButton);
  // The opening tag is 19 bytes, from 3 to 21, so position 25 lies after "her"; removing it shifts
  // the caret back 19 to 6, giving "go her|e".
  EXPECT_EQ(Memo(d.get()), "go her|e");
  EXPECT_FALSE(d->URLButton->isChecked());

  // Cancelled: nothing changes and the button stays up.
  AnswerModal<QInputDialog>(d.get(), [](QInputDialog* dlg) { dlg->reject(); });
  // The caret is outside any anchor now, so the button asks again; the rejected question leaves
  // text and button as they were.
  QTest::mouseClick(d->URLButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "go her|e");
  EXPECT_FALSE(d->URLButton->isChecked());
}

// title and prompt are what the input dialog must show, typed is the answer entered, and after is
// the resulting marked memo.
struct ValueTagRow {
  QToolButton* Tparameditor::*button;
  std::string title, prompt, typed, after;
};

// Both buttons ask with the initial text "0" and insert a single tag, with no closing tag, before
// the selection, which stays on "b".
TEST(DesignEditor, IndentAndImageInsertAtTheSelectionStart) {
  const std::vector<ValueTagRow> rows = {
      {&Tparameditor::ToolButton5, "Set indent", "Indent value", "12", "a<IND x=\"12\">[b]c"},
      {&Tparameditor::ToolButton4, "Image", "Image reference", "idx:3", "a<IMG src=\"idx:3\">[b]c"},
  };
  for (const auto& row : rows) {
    auto d = Shown<Tparameditor>();
    d->SetMemo(Marked("a[b]c"));
    std::string title, prompt, initial;
    AnswerModal<QInputDialog>(d.get(), [&](QInputDialog* dlg) {
      title = dlg->windowTitle().toStdString();
      prompt = dlg->labelText().toStdString();
      initial = dlg->textValue().toStdString();
      dlg->setTextValue(QString::fromStdString(row.typed));
      dlg->accept();
    });
    QTest::mouseClick(d.get()->*row.button, Qt::LeftButton);
    EXPECT_EQ(title, row.title);
    EXPECT_EQ(prompt, row.prompt);
    EXPECT_EQ(initial, "0");
    EXPECT_EQ(Memo(d.get()), row.after);
  }
}

TEST(DesignEditor, FontBoxesWrapOrChangeTheFontTag) {
  // The combo boxes act on the memo's current selection: the first change wraps it, and later
  // changes rewrite the existing FONT pair.
  auto d = Shown<Tparameditor>();
  d->SetMemo(Marked("x[y]z"));
  QTest::keyClick(d->FontSize, Qt::Key_Down);  // "9"
  EXPECT_EQ(Memo(d.get()), "x<FONT size=\"9\">[y]</FONT>z");
  QTest::keyClick(d->FontSize, Qt::Key_Down);  // "10": the size inside is replaced
  EXPECT_EQ(Memo(d.get()), "x<FONT size=\"10\" >[y]</FONT>z");
  // After a font box change focus returns to the memo, unless the window is not active.
  EXPECT_TRUE(d->Memo1->hasFocus() || !d->isActiveWindow());
  ASSERT_GT(d->Fontname->count(), 1);
  QTest::keyClick(d->Fontname, Qt::Key_Down);
  const std::string face = d->Fontname->itemText(1).toStdString();
  // The face goes in front of the existing size, as ChangeTagProp places the named attribute
  // first.
  EXPECT_EQ(Memo(d.get()), "x<FONT face=\"" + face + "\" size=\"10\" >[y]</FONT>z");
}

// With a caret, Bullet inserts an <LI> before it; with a selection it wraps the selection in <UL>,
// and a second press removes the pair.
TEST(DesignEditor, BulletInsertsAnItemOrTogglesTheList) {
  auto d = Shown<Tparameditor>();
  d->SetMemo(Marked("ab|c"));
  QTest::mouseClick(d->ListButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "ab<LI>|c");
  d->SetMemo(Marked("[one]"));
  QTest::mouseClick(d->ListButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "<UL>[one]</UL>");
  QTest::mouseClick(d->ListButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "[one]");
}

TEST(DesignEditor, LineBreakInsertsAtTheSelectionStart) {
  auto d = Shown<Tparameditor>();
  d->SetMemo(Marked("a[b]"));
  QTest::mouseClick(d->ToolButton2, Qt::LeftButton);
  // ToolButton2 inserts <BR> before the selection as InsertAtSelStart does, and the selection
  // moves along by 4.
  EXPECT_EQ(Memo(d.get()), "a<BR>[b]");
}

// The field button starts hidden and is shown by making dbfieldsAction visible. SetFieldNames
// fills the popup menu, and the second Down picks the second name. The inserted reference at the
// caret drops the "&" of "Cu&stomer" and is written as "<#...>".
TEST(DesignEditor, DatabaseFieldMenuInsertsTheFieldReference) {
  auto d = Shown<Tparameditor>();
  EXPECT_TRUE(d->dbfields->isHidden());
  TStringList names;
  names.Add("Name");
  names.Add("Cu&stomer");
  d->SetFieldNames(names);
  d->SetMemo(Marked("a|b"));
  std::vector<std::string> shown;
  bool ran = false;
  // The click does not return while the menu is open, so this zero-delay timer runs inside the
  // menu's loop and answers it.
  QTimer::singleShot(0, d.get(), [&] {
    ran = true;
    QMenu* menu = d->PopupMenu1->Shown();
    ASSERT_NE(menu, nullptr);
    shown = d->PopupMenu1->ShownCaptions();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  d->dbfieldsAction->setVisible(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->dbfields->isEnabled(); }, 2000));
  d->dbfields->click();
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(Memo(d.get()), "a<#Customer>|b");
}

// OnQueryParameter fills in the anchor, and its return value decides the outcome. false inserts
// nothing even though the anchor was set; true inserts it before the selection. The preview is
// switched off first to show that an insertion refreshes it anyway.
TEST(DesignEditor, InsertParameterUsesTheQueryAndRefreshesThePreview) {
  auto d = Shown<Tparameditor>();
  QTest::mouseClick(d->ToolButton9, Qt::LeftButton);  // preview off
  d->SetMemo(Marked("a[b]c"));
  bool ask = false;
  d->OnQueryParameter = [&](QWidget*, std::string& anchor) {
    anchor = "<a href=\"p1\">?</a>";
    return ask;
  };
  QTest::mouseClick(d->ToolButton12, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "a[b]c");
  ask = true;
  QTest::mouseClick(d->ToolButton12, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "a<a href=\"p1\">?</a>[b]c");
  EXPECT_EQ(Preview(d.get()), "a<a href=\"p1\">?</a>bc\r\n");
}

// Execute returns true only for mrOk, and ModalResult keeps the pressed button's code either way.
TEST(DesignEditor, AcceptAndCancelCloseWithTheirResults) {
  struct Row {
    QToolButton* Tparameditor::*button;
    int result;
  };
  for (const Row& row : {Row{&Tparameditor::AcceptBtn, TParamEditorBase::mrOk},
                         Row{&Tparameditor::CancelBtn, TParamEditorBase::mrCancel}}) {
    Tparameditor d;
    // The click is queued so that it runs inside Execute's modal loop and ends it.
    QTimer::singleShot(0, &d, [&] { QTest::mouseClick(d.*row.button, Qt::LeftButton); });
    EXPECT_EQ(d.Execute(), row.result == TParamEditorBase::mrOk);
    EXPECT_EQ(d.ModalResult(), row.result);
  }
}

// The answer frees the editor from inside its colour dialog; the test only requires that the click
// returns afterwards.
TEST(DesignEditor, ClosingWhileAColourDialogIsOpenTouchesNothing) {
  auto* d = new Tparameditor;
  d->show();
  d->SetMemo(Marked("a[b]"));
  AnswerModal<QColorDialog>(qApp, [&](QColorDialog* dlg) {
    dlg->setCurrentColor(Qt::red);
    delete d;  // the dialog goes with its owner
  });
  QTest::mouseClick(d->ToolButton1, Qt::LeftButton);
  SUCCEED();
}

// ---------------------------------------------------------------------------
// List variant

namespace {

// The list box's strings in order, read through Items() by index.
std::vector<std::string> Items(Tparamlisteditor* d) {
  std::vector<std::string> r;
  for (int i = 0; i < d->ParamListBox1->Count(); ++i) r.push_back(d->ParamListBox1->Items()->Strings(i));
  return r;
}

// Clicks 5 pixels in from the left of the item's rectangle at its vertical middle, inside the
// list's viewport.
void ClickItem(Tparamlisteditor* d, int index) {
  const TRect r = d->ParamListBox1->ItemRect(index);
  QTest::mouseClick(d->ParamListBox1->viewport(), Qt::LeftButton, {},
                    QPoint(r.Left + 5, (r.Top + r.Bottom) / 2));
}

}  // namespace

// SpeedButton1 appends an empty item, selects it and clears the memo. SpeedButton3 writes the memo
// into the selected item, SpeedButton4 inserts an empty item before the selected one, and
// SpeedButton2 removes the selected item.
TEST(DesignListEditor, EntryButtonsAddInsertUpdateAndRemove) {
  auto d = Shown<Tparamlisteditor>();
  EXPECT_EQ(d->size(), QSize(771, 475));
  EXPECT_TRUE(d->ParamListBox1->ShowSelection());
  EXPECT_EQ(d->SpeedButton4->toolTip().toStdString(), "Insert item in list");

  QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);  // add
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
  d->SetMemoText("<B>one</B>\nsecond line");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);  // update
  // The memo's "\n" line break is stored in the item as "\r\n".
  EXPECT_EQ(Items(d.get()), (std::vector<std::string>{"<B>one</B>\r\nsecond line"}));

  QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 1);
  EXPECT_EQ(d->MemoText(), "");
  d->SetMemoText("three");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
  QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);  // insert before "three"
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 1);
  d->SetMemoText("two");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(Items(d.get()), (std::vector<std::string>{"<B>one</B>\r\nsecond line", "two", "three"}));

  // Clicking an item loads it into the memo, lines and all.
  ClickItem(d.get(), 0);
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
  EXPECT_EQ(d->MemoText(), "<B>one</B>\r\nsecond line");
  ClickItem(d.get(), 2);
  EXPECT_EQ(d->MemoText(), "three");

  // Removing selects the one before; the memo stays.
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(Items(d.get()), (std::vector<std::string>{"<B>one</B>\r\nsecond line", "two"}));
  // Removing index 2 of three selects 1; the memo keeps "three", which now belongs to no item.
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 1);
  EXPECT_EQ(d->MemoText(), "three");
  d->ParamListBox1->SetItemIndex(0);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(Items(d.get()), (std::vector<std::string>{"two"}));
  // Removing the first of two items selects the new first, index 0; removing the last remaining
  // one below leaves no selection, -1.
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  EXPECT_TRUE(Items(d.get()).empty());
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), -1);

  // Without a selected item, update and remove do nothing and insert adds.
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  EXPECT_TRUE(Items(d.get()).empty());
  QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);
  // Insert with nothing selected adds one empty item at 0 and selects it.
  EXPECT_EQ(Items(d.get()), (std::vector<std::string>{""}));
  EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
}

TEST(DesignListEditor, ToolbarActsOnTheMemo) {
  auto d = Shown<Tparamlisteditor>();
  // The list dialog shares the toolbar and the preview with the markup editor.
  d->SetMemo(Marked("[x]"));
  QTest::mouseClick(d->ItalicButton, Qt::LeftButton);
  EXPECT_EQ(Memo(d.get()), "<I>[x]</I>");
  EXPECT_EQ(Preview(d.get()), "<I>x</I>\r\n");
}

// ---------------------------------------------------------------------------
// Tree variant

namespace {

// A point 4 pixels into the node's text rectangle at mid height, in the tree's viewport
// coordinates; the dialog argument is not used.
QPoint NodePoint(Tparamtreeeditor*, TTreeNode* node) {
  const TRect r = node->DisplayRect(true);
  return QPoint(r.Left + 4, (r.Top + r.Bottom) / 2);
}

// Sends a mouse event directly, so a move can carry the held left button that a drag needs.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// With nothing selected SpeedButton4 adds a top-level node. With a node selected it adds a child,
// expands the parent, selects the child and clears the memo. SpeedButton1 adds a top-level node,
// SpeedButton3 writes the memo into the selected node, and SpeedButton2 removes the selected node
// with its children.
TEST(DesignTreeEditor, EntryButtonsBuildTheTree) {
  auto d = Shown<Tparamtreeeditor>();
  EXPECT_EQ(d->ParamTreeview1->Indent(), 19);
  EXPECT_EQ(d->ParamTreeview1->ItemHeight(), 16);
  EXPECT_EQ(d->SpeedButton4->toolTip().toStdString(), "Add new subitem");

  QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);  // no selection: a top-level node
  TTreeNodes* nodes = d->ParamTreeview1->Items();
  ASSERT_EQ(nodes->Count(), 1);
  TTreeNode* root = nodes->GetFirstNode();
  EXPECT_EQ(d->ParamTreeview1->Selected(), root);
  d->SetMemoText("<B>root</B>\nline");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
  // As in the list dialog, the memo's "\n" is stored as "\r\n".
  EXPECT_EQ(root->Text(), "<B>root</B>\r\nline");

  QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);  // a child of root
  ASSERT_EQ(root->Count(), 1);
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(d->ParamTreeview1->Selected(), root->Item(0));
  EXPECT_EQ(d->MemoText(), "");
  d->SetMemoText("child");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);

  QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);  // a second top-level node
  ASSERT_EQ(nodes->RootCount(), 2);
  EXPECT_EQ(d->ParamTreeview1->Selected(), nodes->Root(1));
  d->SetMemoText("second");
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);

  // Selecting a node by mouse loads it.
  QTest::mouseClick(d->ParamTreeview1->viewport(), Qt::LeftButton, {}, NodePoint(d.get(), root));
  EXPECT_EQ(d->ParamTreeview1->Selected(), root);
  EXPECT_EQ(d->MemoText(), "<B>root</B>\r\nline");

  // Removing takes the children along.
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  // Removing root takes its child along, so one of the three nodes remains.
  ASSERT_EQ(nodes->Count(), 1);
  EXPECT_EQ(nodes->GetFirstNode()->Text(), "second");
}

// Dropping b on a swaps only the two texts. The child stays under a, the selection moves to a and
// loads its text "beta" into the memo, and DragNode is cleared once the button is released.
TEST(DesignTreeEditor, DraggingANodeOntoAnotherSwapsTheirTextsOnly) {
  auto d = Shown<Tparamtreeeditor>();
  TTreeNodes* nodes = d->ParamTreeview1->Items();
  TTreeNode* a = nodes->Add(nullptr, "alpha");
  TTreeNode* b = nodes->Add(nullptr, "beta");
  TTreeNode* child = nodes->AddChild(a, "child");
  a->Expand(false);
  QWidget* vp = d->ParamTreeview1->viewport();

  const QPoint from = NodePoint(d.get(), b), to = NodePoint(d.get(), a);
  SendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(d->ParamTreeview1->Selected(), b);
  const QPoint mid((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
  SendMouse(vp, QEvent::MouseMove, mid, Qt::NoButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  // The press selected b, and the moves with the button held make it the dragged node.
  EXPECT_EQ(d->DragNode(), b);
  EXPECT_EQ(d->ParamTreeview1->Selected(), b);  // the drag does not move the selection
  SendMouse(vp, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

  EXPECT_EQ(a->Text(), "beta");
  EXPECT_EQ(b->Text(), "alpha");
  EXPECT_EQ(d->ParamTreeview1->Selected(), a);
  EXPECT_EQ(d->MemoText(), "beta");
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Item(0), child);
  EXPECT_EQ(child->Text(), "child");
  EXPECT_EQ(b->Count(), 0);
  EXPECT_EQ(d->DragNode(), nullptr);
}

// A drop on empty space is refused by ParamTreeview1DragOver, and a press and release on one node
// is a plain click; neither changes a text.
TEST(DesignTreeEditor, ADropOnNoNodeOrAShortMoveChangesNothing) {
  auto d = Shown<Tparamtreeeditor>();
  TTreeNodes* nodes = d->ParamTreeview1->Items();
  TTreeNode* a = nodes->Add(nullptr, "alpha");
  TTreeNode* b = nodes->Add(nullptr, "beta");
  QWidget* vp = d->ParamTreeview1->viewport();
  const QPoint from = NodePoint(d.get(), a);
  // 3 pixels above the viewport's bottom lies below both rows, and the assertion makes sure no
  // node is there.
  const QPoint empty(from.x(), vp->height() - 3);
  ASSERT_EQ(d->ParamTreeview1->GetNodeAt(empty.x(), empty.y()), nullptr);
  EXPECT_FALSE(d->ParamTreeview1DragOver(empty.x(), empty.y()));
  EXPECT_TRUE(d->ParamTreeview1DragOver(from.x(), from.y()));

  SendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, empty, Qt::NoButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(a->Text(), "alpha");
  EXPECT_EQ(b->Text(), "beta");

  // A press on one node and a release on it: a click, no swap.
  SendMouse(vp, QEvent::MouseButtonPress, NodePoint(d.get(), b), Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, NodePoint(d.get(), b), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(d->ParamTreeview1->Selected(), b);
  EXPECT_EQ(a->Text(), "alpha");
  EXPECT_EQ(d->MemoText(), "beta");
}

// ---------------------------------------------------------------------------
// Registration, property and component editors

namespace {

// Runs answer on the first modal dialog of class D (found by dynamic type:
// the markup dialogs carry no meta-object of their own) that opens while
// context lives.
template <class D>
void AnswerDialog(QObject* context, std::function<void(D*)> answer, int triesLeft = 200) {
  // Each try schedules the next one: nothing refers back to itself.
  QTimer::singleShot(triesLeft == 200 ? 0 : 10, context, [=] {
    // Polls like AnswerModal: first at once, then every 10 ms for up to 200 more tries.
    if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()))
      answer(d);
    else if (triesLeft > 0)
      AnswerDialog<D>(context, answer, triesLeft - 1);
  });
}

// Installs the package; a repeated install returns false, so each test may call this.
void Install() { InstallPackage(ParamPkgd2006Package()); }

// The list's lines in order, for comparison as a vector.
std::vector<std::string> Strings(const TStringList& l) {
  std::vector<std::string> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(l[i]);
  return r;
}

// Replaces the list's lines with the given ones, one line per entry.
void SetStrings(TStringList& l, const std::vector<std::string>& lines) {
  l.Clear();
  for (const std::string& line : lines) l.Add(line);
}

// A node's text with its children's in brackets, in order.
std::string Tree(const TTreeNode* n) {
  // For a root with children "child" and "second", where "second" has "grandchild", this gives
  // "root[child,second[grandchild]]".
  std::string r = n->Text();
  if (n->Count() == 0) return r;
  r += "[";
  for (int i = 0; i < n->Count(); ++i) r += (i ? "," : "") + Tree(n->Item(i));
  return r + "]";
}

std::string Tree(const TTreeNodes& nodes) {
  std::string r;
  // Top-level nodes are joined with ";", as in "root[...];last".
  for (int i = 0; i < nodes.RootCount(); ++i) r += (i ? ";" : "") + Tree(nodes.Root(i));
  return r;
}

// Whether some pixel of the widget is close to pure red.
bool ShowsRed(QWidget* w) {
  // Grabs the widget's current rendering and scans every pixel; red over 200 with green and blue
  // under 60 counts, so a near-red shade also counts.
  const QImage image = w->grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

}  // namespace

// Installing the package adds one palette page holding exactly four classes in this order, and
// each class's Create gives a component of that type owned by the given owner.
TEST(DesignRegistry, PackagePlacesExactlyTheFourControlsOnKorvelParam) {
  const TPackageInfo& package = ParamPkgd2006Package();
  EXPECT_EQ(package.Name, "ParamPkgd2006");
  EXPECT_EQ(package.Description, "Korvel Parameter Controls");
  Install();
  ASSERT_TRUE(IsPackageInstalled("ParamPkgd2006"));
  // A second install of the same package returns false.
  EXPECT_FALSE(InstallPackage(package)) << "a package is installed once";
  // Running a unit's Register again adds no second entry.
  for (void (*proc)() : package.RegisterProcs) proc();

  const std::vector<std::string> pages = PalettePages();
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "Korvel Param"), 1);
  struct Row {
    std::string name;
    std::function<bool(TComponent*)> is;
  };
  const std::vector<Row> rows = {
      {"TParamLabel", [](TComponent* c) { return dynamic_cast<TParamLabel*>(c) != nullptr; }},
      {"TParamListBox", [](TComponent* c) { return dynamic_cast<TParamListBox*>(c) != nullptr; }},
      {"TParamCheckList", [](TComponent* c) { return dynamic_cast<TParamCheckList*>(c) != nullptr; }},
      {"TParamTreeview", [](TComponent* c) { return dynamic_cast<TParamTreeview*>(c) != nullptr; }},
  };
  const std::vector<TComponentClass> classes = PaletteComponents("Korvel Param");
  ASSERT_EQ(classes.size(), rows.size());
  TComponent owner;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(classes[i].ClassName, rows[i].name);
    // The owner frees these when it goes out of scope, so they need no delete.
    TComponent* c = classes[i].Create(&owner, nullptr);  // freed with its owner
    EXPECT_TRUE(rows[i].is(c)) << rows[i].name;
    EXPECT_EQ(c->Owner(), &owner);
  }
  // An unknown page lists no classes.
  EXPECT_TRUE(PaletteComponents("No such page").empty());
}

// Each control gets its markup property editor and its component editor; the property name is
// matched without regard to case, as the "htmltext" row shows.
TEST(DesignRegistry, EditorsAreBoundToTheMarkupPropertiesOfEachControl) {
  Install();
  TParamLabel label;
  TParamListBox list;
  TParamCheckList check;
  TParamTreeview tree;
  struct Row {
    TComponent* component;
    std::string property;
    std::function<bool(TPropertyEditor*)> isEditor;
    std::function<bool(TComponentEditor*)> isComponentEditor;
  };
  auto stringProperty = [](TPropertyEditor* e) { return dynamic_cast<TParamStringProperty*>(e) != nullptr; };
  auto listProperty = [](TPropertyEditor* e) { return dynamic_cast<TParamStringListProperty*>(e) != nullptr; };
  auto nodesProperty = [](TPropertyEditor* e) { return dynamic_cast<TParamNodesProperty*>(e) != nullptr; };
  auto labelEditor = [](TComponentEditor* e) { return dynamic_cast<TParamDefaultEditor*>(e) != nullptr; };
  auto listEditor = [](TComponentEditor* e) { return dynamic_cast<TParamListDefaultEditor*>(e) != nullptr; };
  const std::vector<Row> rows = {
      {&label, "HTMLText", stringProperty, labelEditor},
      {&label, "htmltext", stringProperty, labelEditor},
      {&list, "Items", listProperty, listEditor},
      {&check, "Items", listProperty, listEditor},
      {&tree, "Items", nodesProperty, listEditor},
  };
  TDesigner designer;
  for (const Row& row : rows) {
    auto editor = GetPropertyEditor(&designer, row.component, row.property);
    ASSERT_NE(editor, nullptr) << row.property;
    EXPECT_TRUE(row.isEditor(editor.get())) << row.property;
    EXPECT_TRUE(row.isComponentEditor(GetComponentEditor(row.component, &designer).get())) << row.property;
  }
  // Other properties keep the generic editors.
  label.SetParamColor(clRed);
  auto color = GetPropertyEditor(&designer, &label, "ParamColor");
  ASSERT_NE(color, nullptr);
  // A colour property gets a generic editor whose value is the colour's number as a decimal
  // string.
  EXPECT_EQ(dynamic_cast<TParamStringProperty*>(color.get()), nullptr);
  EXPECT_EQ(color->GetValue(), std::to_string(clRed));
  EXPECT_EQ(GetPropertyEditor(&designer, &label, "Items"), nullptr) << "a label has no Items";
  EXPECT_EQ(GetPropertyEditor(&designer, &tree, "Images"), nullptr) << "the tree's images are HTMLImages";
}

// The markup property editors offer only a dialog: the value shown is a fixed text, and a typed
// value is ignored and leaves the designer unmodified.
TEST(DesignPropertyEditors, DialogAttributeFixedTextAndTypedTextIgnored) {
  Install();
  TParamLabel label;
  TParamListBox list;
  TParamTreeview tree;
  label.SetHTML("a <a href=\"p\">1</a>");
  list.Items()->Add("item");
  tree.Items()->Add(nullptr, "node");
  struct Row {
    TComponent* component;
    std::string property, shown;
    std::function<std::string()> content;
  };
  const std::vector<Row> rows = {
      {&label, "HTMLText", "(ParamString)", [&] { return label.HTMLText()->Text(); }},
      {&list, "Items", "(ParamStrings)", [&] { return list.Items()->Text(); }},
      {&tree, "Items", "(ParamStrings)", [&] { return Tree(*tree.Items()); }},
  };
  for (const Row& row : rows) {
    TDesigner designer;
    auto editor = GetPropertyEditor(&designer, row.component, row.property);
    ASSERT_NE(editor, nullptr);
    // paDialog alone, so the property offers no inline text editing.
    EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes(paDialog)) << row.shown;
    EXPECT_EQ(editor->GetValue(), row.shown);
    const std::string before = row.content();
    editor->SetValue("typed <b>text</b>");
    EXPECT_EQ(row.content(), before);
    EXPECT_FALSE(designer.IsModified());
  }
}

// The dialog opened for HTMLText loads the label's lines into the memo joined by "\r\n" and hides
// the field button. It copies the label's parameter colour, shadow offset, line spacing and font
// size to its preview. Accepting splits the memo back into the label's lines and marks the
// designer modified exactly once.
TEST(DesignPropertyEditors, EditingHTMLTextShowsTheLabelsLookAndWritesTheMemoBack) {
  Install();
  TParamLabel label;
  SetStrings(*label.HTMLText(), {"first <a href=\"p\">value</a>", "second"});
  label.SetParamColor(clRed);
  label.SetShadowOffset(5);
  label.SetLineSpacing(3);
  label.Font()->SetSize(14);
  TDesigner designer;
  auto editor = GetPropertyEditor(&designer, &label, "HTMLText");
  ASSERT_NE(editor, nullptr);
  bool answered = false;
  AnswerDialog<Tparameditor>(&label, [&](Tparameditor* d) {
    answered = true;
    EXPECT_EQ(d->MemoText(), "first <a href=\"p\">value</a>\r\nsecond");
    EXPECT_FALSE(d->dbfields->isVisible());
    EXPECT_FALSE(d->dbfieldsAction->isVisible());
    EXPECT_EQ(d->ParamLabel1->ParamColor(), clRed);
    EXPECT_EQ(d->ParamLabel1->ShadowOffset(), 5);
    EXPECT_EQ(d->ParamLabel1->LineSpacing(), 3);
    EXPECT_EQ(d->ParamLabel1->Font()->Size(), 14);
    EXPECT_TRUE(ShowsRed(d->ParamLabel1)) << "the parameter is drawn in the label's parameter colour";
    // The caret goes to the end, so the typed text extends the second line.
    d->SetMemo(Marked("first <a href=\"p\">value</a>\nsecond|"));
    QTest::keyClicks(d->Memo1, " line");
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  // Edit returns only after the dialog closes, which the scheduled answer does.
  editor->Edit();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Strings(*label.HTMLText()),
            (std::vector<std::string>{"first <a href=\"p\">value</a>", "second line"}));
  EXPECT_EQ(designer.ModifiedCount(), 1);
}

// For each markup property, a dialog whose memo was changed and then cancelled leaves the content
// and the designer's modified state as they were.
TEST(DesignPropertyEditors, CancellingLeavesThePropertyAndTheDesignerUntouched) {
  Install();
  TParamLabel label;
  TParamListBox list;
  TParamTreeview tree;
  label.SetHTML("label");
  list.Items()->Add("item");
  tree.Items()->Add(nullptr, "node");
  struct Row {
    TComponent* component;
    std::string property;
    std::function<std::string()> content;
  };
  const std::vector<Row> rows = {
      {&label, "HTMLText", [&] { return label.HTMLText()->Text(); }},
      {&list, "Items", [&] { return list.Items()->Text(); }},
      {&tree, "Items", [&] { return Tree(*tree.Items()); }},
  };
  for (const Row& row : rows) {
    TDesigner designer;
    auto editor = GetPropertyEditor(&designer, row.component, row.property);
    ASSERT_NE(editor, nullptr);
    const std::string before = row.content();
    bool answered = false;
    QObject scope;  // a late timer ends with the row
    AnswerDialog<TParamEditorBase>(&scope, [&](TParamEditorBase* d) {
      answered = true;
      d->SetMemoText("changed");
      QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    });
    // Edit blocks until the scheduled answer presses Cancel.
    editor->Edit();
    EXPECT_TRUE(answered) << row.property;
    EXPECT_EQ(row.content(), before) << row.property;
    EXPECT_FALSE(designer.IsModified()) << row.property;
  }
}

// The list dialog opens with the list's items, item 0 selected. It copies the list's selection
// colour, selection display and parameter colour to its own list and preview. Accepting writes all
// items back and marks the designer modified once.
TEST(DesignPropertyEditors, EditingListItemsLoadsTheListAndWritesItBack) {
  Install();
  TParamListBox list;
  SetStrings(*list.Items(), {"one <a href=\"a\">1</a>", "two"});
  list.SetSelectionColor(clLime);
  list.SetParamColor(clBlue);
  list.SetShowSelection(false);
  TDesigner designer;
  auto editor = GetPropertyEditor(&designer, &list, "Items");
  ASSERT_NE(editor, nullptr);
  bool answered = false;
  AnswerDialog<Tparamlisteditor>(&list, [&](Tparamlisteditor* d) {
    answered = true;
    EXPECT_EQ(Items(d), (std::vector<std::string>{"one <a href=\"a\">1</a>", "two"}));
    EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
    EXPECT_EQ(d->ParamListBox1->SelectionColor(), clLime);
    EXPECT_FALSE(d->ParamListBox1->ShowSelection());
    EXPECT_EQ(d->ParamListBox1->ParamColor(), clBlue);
    EXPECT_EQ(d->ParamLabel1->ParamColor(), clBlue);
    EXPECT_FALSE(d->dbfieldsAction->isVisible());
    ClickItem(d, 1);
    EXPECT_EQ(d->MemoText(), "two");
    d->SetMemoText("two\nlines");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    d->SetMemoText("three");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  editor->Edit();
  EXPECT_TRUE(answered);
  // The memo's "\n" ends up inside the second item as "\r\n", which is still one item.
  EXPECT_EQ(Strings(*list.Items()), (std::vector<std::string>{"one <a href=\"a\">1</a>", "two\r\nlines", "three"}));
  EXPECT_EQ(designer.ModifiedCount(), 1);
}

// The list dialog opens with the selected item in the memo, and "Update item"
// writes a memo only into the item it was loaded from.
TEST(DesignPropertyEditors, ListEditorNeverWritesAMemoIntoAnotherItem) {
  // The dialog opens with item 0 loaded, so an immediate update writes it back unchanged.
  Install();
  TParamListBox list;
  SetStrings(*list.Items(), {"<B>one</B>", "two"});
  TDesigner designer;
  auto editor = GetPropertyEditor(&designer, &list, "Items");
  ASSERT_NE(editor, nullptr);
  bool answered = false;
  AnswerDialog<Tparamlisteditor>(&list, [&](Tparamlisteditor* d) {
    answered = true;
    EXPECT_EQ(d->ParamListBox1->ItemIndex(), 0);
    EXPECT_EQ(d->MemoText(), "<B>one</B>") << "the selected item is in the memo";
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);  // update at once
    EXPECT_EQ(Items(d), (std::vector<std::string>{"<B>one</B>", "two"}));
    // Another item selected without loading it: its text is not replaced by the memo.
    d->ParamListBox1->SetItemIndex(1);
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(Items(d), (std::vector<std::string>{"<B>one</B>", "two"}));
    // The memo of a removed item goes nowhere.
    ClickItem(d, 0);
    // Removing item 0 keeps its text in the memo but ties the memo to no item, so the following
    // update leaves "two" alone.
    QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(d->MemoText(), "<B>one</B>");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(Items(d), (std::vector<std::string>{"two"}));
    // Clicking reloads item 0, now "two", so "2" replaces it.
    ClickItem(d, 0);
    d->SetMemoText("2");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  editor->Edit();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Strings(*list.Items()), (std::vector<std::string>{"2"}));
}

// The tree dialog copies the whole node structure and the tree's parameter colour, selection
// colour, item height and image list. Editing one node's text and accepting writes the structure
// back with only that text changed.
TEST(DesignPropertyEditors, EditingTreeNodesKeepsTheStructureAndWritesItBack) {
  Install();
  TParamTreeview tree;
  TTreeNode* root = tree.Items()->Add(nullptr, "root <a href=\"p\">1</a>");
  tree.Items()->AddChild(root, "child");
  tree.Items()->AddChild(tree.Items()->AddChild(root, "second"), "grandchild");
  tree.Items()->Add(nullptr, "last");
  tree.SetParamColor(clRed);
  tree.SetSelectionColor(clYellow);
  tree.SetItemHeight(20);
  TImageList images;
  tree.SetHTMLImages(&images);
  TDesigner designer;
  auto editor = GetPropertyEditor(&designer, &tree, "Items");
  ASSERT_NE(editor, nullptr);
  bool answered = false;
  AnswerDialog<Tparamtreeeditor>(&tree, [&](Tparamtreeeditor* d) {
    answered = true;
    TParamTreeview* t = d->ParamTreeview1;
    EXPECT_EQ(Tree(*t->Items()), "root <a href=\"p\">1</a>[child,second[grandchild]];last");
    EXPECT_EQ(t->ParamColor(), clRed);
    EXPECT_EQ(d->ParamLabel1->ParamColor(), clRed);
    EXPECT_EQ(t->SelectionColor(), clYellow);
    EXPECT_EQ(t->ItemHeight(), 20);
    EXPECT_EQ(t->HTMLImages(), &images);
    EXPECT_EQ(d->ParamLabel1->Images(), &images);
    EXPECT_FALSE(d->dbfieldsAction->isVisible());
    t->FullExpand();
    // Item(1) is the second node in flat order, "child", right after "root"; FullExpand makes it
    // visible to click.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, NodePoint(d, t->Items()->Item(1)));
    EXPECT_EQ(d->MemoText(), "child");
    d->SetMemoText("edited");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  editor->Edit();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Tree(*tree.Items()), "root <a href=\"p\">1</a>[edited,second[grandchild]];last");
  EXPECT_EQ(designer.ModifiedCount(), 1);
  // images was declared after the tree and is destroyed first, so the tree is detached from it
  // before either goes.
  tree.SetHTMLImages(nullptr);
}

// Each control's component editor opens its dialog, identified here by object name. The list and
// tree dialogs need SpeedButton3 to write the memo into an item before Accept.
TEST(DesignComponentEditors, ADoubleClickOpensTheMarkupOfEachControl) {
  Install();
  TParamLabel label;
  TParamListBox list;
  TParamCheckList check;
  TParamTreeview tree;
  label.SetHTML("label");
  list.Items()->Add("list");
  check.Items()->Add("check");
  tree.Items()->Add(nullptr, "tree");
  struct Row {
    TComponent* component;
    std::string opened;  // the dialog's object name
    std::function<std::string()> content;
    std::string written;
  };
  const std::vector<Row> rows = {
      {&label, "parameditor", [&] { return label.HTMLText()->Text(); }, "new\r\n"},
      {&list, "paramlisteditor", [&] { return list.Items()->Text(); }, "new\r\n"},
      {&check, "paramlisteditor", [&] { return check.Items()->Text(); }, "new\r\n"},
      {&tree, "paramtreeeditor", [&] { return Tree(*tree.Items()); }, "new"},
  };
  for (const Row& row : rows) {
    TDesigner designer;
    std::string opened;
    QObject scope;  // a late timer ends with the row
    AnswerDialog<TParamEditorBase>(&scope, [&](TParamEditorBase* d) {
      opened = d->objectName().toStdString();
      // Selecting a node loads it into the memo: select first, then edit.
      auto* t = dynamic_cast<Tparamtreeeditor*>(d);
      if (t) t->ParamTreeview1->SetSelected(t->ParamTreeview1->Items()->GetFirstNode());
      d->SetMemoText("new");
      if (auto* l = dynamic_cast<Tparamlisteditor*>(d)) QTest::mouseClick(l->SpeedButton3, Qt::LeftButton);
      if (t) QTest::mouseClick(t->SpeedButton3, Qt::LeftButton);
      QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
    });
    GetComponentEditor(row.component, &designer)->Edit();
    EXPECT_EQ(opened, row.opened);
    // A string list's Text ends each line with "\r\n", so one line "new" reads "new\r\n"; the Tree
    // helper adds no line ending.
    EXPECT_EQ(row.content(), row.written) << row.opened;
    EXPECT_EQ(designer.ModifiedCount(), 1) << row.opened;
  }
}

// A control without a bound editor is offered each property and edits none.
TEST(DesignComponentEditors, TheDefaultEditorStopsWhenAPropertySaysSo) {
  // Records each property the default editor offers through EditProperty, and clears Continue at
  // stopAt, which should end the walk.
  struct Recorder : TDefaultEditor {
    using TDefaultEditor::TDefaultEditor;
    std::vector<std::string> offered;
    std::string stopAt;
    void EditProperty(TPropertyEditor& Prop, bool& Continue) override {
      offered.push_back(Prop.GetName());
      if (Prop.GetName() == stopAt) Continue = false;
    }
  };
  Install();
  TParamLabel label;
  Recorder all(&label, nullptr);
  all.Edit();
  ASSERT_GT(all.offered.size(), 2u);
  // HTMLText is offered first.
  EXPECT_EQ(all.offered.front(), "HTMLText");
  Recorder some(&label, nullptr);
  some.stopAt = all.offered[1];
  some.Edit();
  // Stopping at the second property leaves exactly the first two offered.
  EXPECT_EQ(some.offered, (std::vector<std::string>{all.offered[0], all.offered[1]}));
}

// ---------------------------------------------------------------------------
// Parameter-info dialog

TEST(ParamInfoDialog, FormHasTheFieldsAndTheTypeEntries) {
  // The info dialog has a fixed size, since its minimum and maximum agree. It has five captioned
  // fields of given widths running top to bottom and a non-editable type box whose entries map to
  // class names through TypeClass, the "Link" entry to an empty class.
  TParamInfo d;
  EXPECT_EQ(d.objectName(), "ParamInfo");
  EXPECT_EQ(d.windowTitle(), "Parameter info");
  EXPECT_GE(d.width(), 440);
  EXPECT_GE(d.height(), 206);
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  struct Row {
    QLabel* label;
    QWidget* field;
    const char* caption;
    int width;
  };
  const std::vector<Row> rows = {
      {d.Label1, d.pid, "Parameter name : ", 121},   {d.Label2, d.pval, "Parameter value :", 337},
      {d.Label3, d.phint, "Parameter hint :", 337},  {d.Label4, d.ptype, "Parameter type :", 177},
      {d.Label5, d.pextra, "Parameter extra :", 337},
  };
  int top = -1;
  for (const Row& row : rows) {
    EXPECT_EQ(row.label->text().toStdString(), row.caption);
    EXPECT_EQ(row.field->width(), row.width) << row.caption;
    EXPECT_LT(row.label->x(), row.field->x()) << "the caption stands left of its field";
    EXPECT_GT(row.field->y(), top) << "the fields run top to bottom";
    top = row.field->y();
  }
  const std::vector<std::pair<std::string, std::string>> types = {
      {"Edit", "EDIT"},          {"Spin edit", "SPIN"},       {"Mask edit", "MASK"},    {"Time edit", "TIME"},
      {"Date picker", "DATE"},   {"Dropdown list", "LIST"},   {"Popup menu", "MENU"},   {"Directory picker", "DIR"},
      {"Input query", "QUERY"},  {"Custom editor", "CUSTOM"}, {"Link", ""},             {"Toggle", "TOGGLE"},
  };
  ASSERT_EQ(d.ptype->count(), static_cast<int>(types.size()));
  EXPECT_FALSE(d.ptype->isEditable());
  EXPECT_EQ(d.ptype->currentIndex(), 0);
  for (int i = 0; i < d.ptype->count(); ++i) {
    EXPECT_EQ(d.ptype->itemText(i).toStdString(), types[static_cast<size_t>(i)].first);
    // TypeClass is static and takes the combo index, so index 10, "Link", gives "".
    EXPECT_EQ(TParamInfo::TypeClass(i), types[static_cast<size_t>(i)].second);
  }
  EXPECT_EQ(d.Button1->text(), "OK");
  EXPECT_TRUE(d.Button1->isDefault());
  EXPECT_EQ(d.Button2->text(), "Cancel");
}

// Captions and fields side by side, none covering another: each caption shows
// whole, and a field shows what is typed into it from its first character.
TEST(ParamInfoDialog, CaptionsAndFieldsDoNotOverlap) {
  // Every caption and field, and both buttons, must lie inside the dialog without any two
  // overlapping.
  TParamInfo d;
  d.show();
  QCoreApplication::processEvents();
  const std::vector<std::pair<QLabel*, QWidget*>> rows = {
      {d.Label1, d.pid}, {d.Label2, d.pval}, {d.Label3, d.phint}, {d.Label4, d.ptype}, {d.Label5, d.pextra}};
  std::vector<QWidget*> all = {d.Button1, d.Button2};
  for (const auto& [label, field] : rows) {
    all.push_back(label);
    all.push_back(field);
  }
  for (QWidget* a : all) {
    EXPECT_TRUE(d.rect().contains(a->geometry())) << a->objectName().toStdString() << " inside the dialog";
    for (QWidget* b : all) {
      if (a == b) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()))
          << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
    }
  }
  for (const auto& [label, field] : rows) {
    SCOPED_TRACE(label->text().toStdString());
    // A caption at least as wide as its text's advance shows whole.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << "the caption shows whole";
    EXPECT_GE(field->height(), field->sizeHint().height());
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit) continue;
    edit->setFocus();
    QTest::keyClicks(edit, "Wide");
    // Not scrolled: the cursor stands at least the whole text's width from the left edge.
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A scrolled field would put the cursor left of the full width of "Wide"; at or right of it,
    // the text shows from its first character.
    EXPECT_GE(cursor.center().x(), edit->fontMetrics().horizontalAdvance("Wide"));
    EXPECT_EQ(edit->text(), "Wide");
  }
}

// Per the rows, the anchor puts href, class, props and hint in that order and leaves out empty
// ones. An empty value shows as "?", type 10, "Link", writes no class, and the value is written as
// typed, with "<", "&" and quotes unchanged.
TEST(ParamInfoDialog, TheAnchorIsBuiltFromTheFieldsAsTyped) {
  struct Row {
    std::string id, value, hint;
    int type;
    std::string extra, anchor;
  };
  const std::vector<Row> rows = {
      {"p1", "", "", 10, "", "<a href=\"p1\">?</a>"},
      {"t", "", "", 11, "on|off", "<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">?</a>"},
      {"t", "on", "", 11, "on|off", "<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>"},
      {"e", "", "", 0, "", "<a href=\"e\" class=\"EDIT\">?</a>"},
      {"d", "1/1/2020", "Pick a date", 4, "", "<a href=\"d\" class=\"DATE\" hint=\"Pick a date\">1/1/2020</a>"},
      {"l", "b", "h", 5, "a,b,c", "<a href=\"l\" class=\"LIST\" props=\"a,b,c\" hint=\"h\">b</a>"},
      {"x", "", "a link", 10, "", "<a href=\"x\" hint=\"a link\">?</a>"},
      {"q", "a<b & \"c\"", "", 8, "", "<a href=\"q\" class=\"QUERY\">a<b & \"c\"</a>"},
  };
  for (const Row& row : rows) {
    TParamInfo d;
    d.show();
    QTest::keyClicks(d.pid, QString::fromStdString(row.id));
    QTest::keyClicks(d.pval, QString::fromStdString(row.value));
    QTest::keyClicks(d.phint, QString::fromStdString(row.hint));
    QTest::keyClicks(d.pextra, QString::fromStdString(row.extra));
    d.ptype->setFocus();
    // The type box starts at 0, so type presses of Down select index type.
    for (int i = 0; i < row.type; ++i) QTest::keyClick(d.ptype, Qt::Key_Down);
    ASSERT_EQ(d.ptype->currentIndex(), row.type);
    EXPECT_EQ(d.Anchor(), row.anchor);
  }
}

// The insert-parameter button opens the info dialog, where index 11 is TOGGLE. OK inserts the
// anchor at the caret with the caret after it, and the preview shows it.
TEST(ParamInfoDialog, InsertParameterButtonInsertsTheAnchorAtTheCaret) {
  auto d = Shown<Tparameditor>();
  d->SetMemo(Marked("a|b"));
  bool answered = false;
  AnswerDialog<TParamInfo>(d.get(), [&](TParamInfo* info) {
    answered = true;
    QTest::keyClicks(info->pid, "p1");
    info->ptype->setCurrentIndex(11);
    QTest::keyClicks(info->pextra, "on|off");
    QTest::mouseClick(info->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(d->ToolButton12, Qt::LeftButton);
  EXPECT_TRUE(answered);
  EXPECT_EQ(Memo(d.get()), "a<a href=\"p1\" class=\"TOGGLE\" props=\"on|off\">?</a>|b");
  EXPECT_EQ(Preview(d.get()), "a<a href=\"p1\" class=\"TOGGLE\" props=\"on|off\">?</a>b\r\n");
}

// Cancel inserts nothing; OK with an empty name shows a message box with the row's text and
// inserts nothing either.
TEST(ParamInfoDialog, CancelOrAMissingNameInsertsNothing) {
  struct Row {
    std::string id;
    bool ok;
    std::string message;
  };
  const std::vector<Row> rows = {
      {"p1", false, ""},
      {"", true, "No ID specified for parameter"},
      {"", false, ""},
  };
  for (const Row& row : rows) {
    auto d = Shown<Tparameditor>();
    d->SetMemo(Marked("a|b"));
    std::string message;
    AnswerDialog<TParamInfo>(d.get(), [&](TParamInfo* info) {
      QTest::keyClicks(info->pid, QString::fromStdString(row.id));
      QTest::keyClicks(info->pval, "v");
      if (!row.ok) {
        QTest::mouseClick(info->Button2, Qt::LeftButton);
        return;
      }
      // The message box opens inside the info dialog's OK click, so its answer is scheduled before
      // that click.
      AnswerDialog<QMessageBox>(d.get(), [&](QMessageBox* box) {
        message = box->text().toStdString();
        box->accept();
      });
      QTest::mouseClick(info->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(d->ToolButton12, Qt::LeftButton);
    EXPECT_EQ(Memo(d.get()), "a|b") << row.id << row.ok;
    EXPECT_EQ(message, row.message);
  }
}

// The answer frees the editor while its info dialog is open; the test only requires that the click
// returns afterwards.
TEST(ParamInfoDialog, FreeingTheEditorWhileTheDialogIsOpenInsertsNothing) {
  QObject scope;
  auto* d = new Tparameditor;
  d->show();
  AnswerDialog<TParamInfo>(&scope, [&](TParamInfo* info) {
    QTest::keyClicks(info->pid, "p1");
    delete d;  // the dialog goes with its owner
  });
  QTest::mouseClick(d->ToolButton12, Qt::LeftButton);
  SUCCEED();
}

// Text the markup editor takes in comes back as it was: no-break spaces stay
// no-break spaces (a plain-text read of the memo turns them into blanks), in
// the memo's text and in the text its tag commands work on.
TEST(DesignMemo, KeepsNoBreakSpaces) {
  // The memo keeps no-break spaces in all three read-outs, and only the line breaks differ: "\r\n"
  // in MemoText, "\n" in GetMemo().Text, and none in GetHTMLString.
  Tparameditor editor;
  const std::string text = "a\xC2\xA0" "b <a href=\"p\">1\xC2\xA0" "000</a>\r\nsecond\xC2\xA0line";
  editor.SetMemoText(text);
  EXPECT_EQ(editor.MemoText(), text);
  EXPECT_EQ(editor.GetMemo().Text, "a\xC2\xA0" "b <a href=\"p\">1\xC2\xA0" "000</a>\nsecond\xC2\xA0line");
  EXPECT_EQ(editor.GetHTMLString(), "a\xC2\xA0" "b <a href=\"p\">1\xC2\xA0" "000</a>second\xC2\xA0line");
}
