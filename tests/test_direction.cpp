// The four controls in a right-to-left widget: their lines run right to left
// from the right edge, a parameter is hit, hovered and edited where it shows,
// Left and Right go the way they point, the check list's box and indent and
// the tree's branches lead on the right. Every position is measured: from
// the controls' own rectangles, the font's widths and the tree's indentation.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ParamHosts.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

using namespace param_hosts;

// Hebrew words, written with escapes so that the source reads left to right.
const std::string kYashan = "\u05D9\u05E9\u05DF";      // "old"
const std::string kChadash = "\u05D7\u05D3\u05E9";     // "new"
const std::string kKan = "\u05DB\u05D0\u05DF";         // "here"
const std::string kShalom = "\u05E9\u05DC\u05D5\u05DD";  // "shalom"

std::string Edit(const std::string& href, const std::string& text) {
  return "<a href=\"" + href + "\" class=\"EDIT\">" + text + "</a>";
}

TFont* FontOf(QWidget* c) {
  if (auto* l = dynamic_cast<TParamLabel*>(c)) return l->Font();
  if (auto* l = dynamic_cast<TParamListBase*>(c)) return l->Font();
  return static_cast<TParamTreeview*>(c)->Font();
}

// The width of text in the control's font.
int WidthIn(QWidget* c, const std::string& text) {
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(*FontOf(c));
  return measure.Canvas()->TextWidth(text);
}

// Where the lines of the tested item end on the right (target coordinates):
// the label's text rectangle, a list item's edge, short of the check list's
// box and indent, short of the tree's indentation.
int LinesEnd(QWidget* c) {
  if (auto* l = dynamic_cast<TParamLabel*>(c)) return l->TextRect().Right;
  if (auto* l = dynamic_cast<TParamCheckList*>(c)) return l->ItemRect(1).Right - l->GetItemIndent(1);
  if (auto* l = dynamic_cast<TParamListBase*>(c)) return l->ItemRect(1).Right;
  auto* tree = static_cast<TParamTreeview*>(c);
  const TTreeNode* node = tree->Items()->Item(1);
  return tree->ClientWidth() - (node->Level() + (tree->ShowRoot() ? 1 : 0)) * tree->Indent() - 2;
}

// The focused parameter of the control's current item.
int FocusOf(QWidget* c) {
  if (auto* l = dynamic_cast<TParamLabel*>(c)) return l->FocusParam();
  if (auto* l = dynamic_cast<TParamListBase*>(c)) return l->FocusIndex();
  return static_cast<TParamTreeview*>(c)->FocusIndex();
}

// A control of each kind in a right-to-left window, shown and active.
class RightToLeft : public ::testing::TestWithParam<int> {
 protected:
  QWidget window;
  QPointer<QWidget> control;
  QWidget* target = nullptr;
  const Host* host = nullptr;
  std::vector<std::string> entered;

  void SetUp() override { LoadFormatSettings(QLocale::c()); }
  void TearDown() override { delete control.data(); }

  void Open(const std::string& markup) {
    host = &Hosts()[static_cast<size_t>(GetParam())];
    window.setLayoutDirection(Qt::RightToLeft);
    window.setGeometry(100, 100, 520, 200);
    control = host->make(&window, markup);
    control->setGeometry(10, 10, 500, 150);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    target = host->target(control);
    ArmAny(control, {Event::Enter}, [this](Event, Args& a) { entered.push_back(a.text.empty() ? "" : a.text[0]); });
  }
  // Makes the tested item current, its parameter n focused, and gives the control the focus.
  void FocusItem(int n) {
    if (auto* l = dynamic_cast<TParamLabel*>(control.data())) {
      l->SetTabStop(true);
      l->SetFocusParam(n);
    } else if (auto* l = dynamic_cast<TParamListBase*>(control.data())) {
      l->SetItemIndex(1);
      l->SetFocusIndex(n);
    } else {
      auto* tree = static_cast<TParamTreeview*>(control.data());
      tree->SetSelected(tree->Items()->Item(1));
      tree->SetFocusIndex(n);
    }
    control->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
  }
};

std::string HostName(const ::testing::TestParamInfo<int>& info) {
  std::string s = Hosts()[static_cast<size_t>(info.param)].name;
  for (char& ch : s)
    if (ch == ' ') ch = '_';
  return s;
}

// A Latin word then a Hebrew parameter: the line runs right to left, so the
// Latin word ends it on the right and the parameter stands left of it; there
// it is hovered, clicked, edited in place and its new value written back.
TEST_P(RightToLeft, HebrewParameterEditedWhereItShows) {
  Open("Value: " + Edit("p", kYashan) + " " + kKan);
  const TRect anchor = host->paramRect(control, "p");
  ASSERT_FALSE(anchor.IsEmpty());
  const int expectedRight = LinesEnd(control) - WidthIn(control, "Value: ");
  EXPECT_NEAR(anchor.Right, expectedRight, 3) << "lines end " << LinesEnd(control);
  EXPECT_NEAR(anchor.Width(), WidthIn(control, kYashan), 3);

  const QPoint at = Middle(anchor);
  QTest::mouseMove(target, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(entered, std::vector<std::string>{"p"});

  QTest::mouseClick(target, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, control.data());
  ASSERT_TRUE(host->editing(control));
  // The editor opens over the parameter: from its right end (where the
  // right-to-left text starts), growing leftwards, across its line.
  const QRect shown(editor->mapToGlobal(QPoint(0, 0)), editor->size());
  const QPoint anchorAt = target->mapToGlobal(QPoint(anchor.Left, anchor.Top));
  EXPECT_NEAR(shown.left() + shown.width(), anchorAt.x() + anchor.Width(), 4);
  EXPECT_TRUE(shown.intersects(QRect(anchorAt, QSize(anchor.Width(), anchor.Height()))));

  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  // Typed as a Hebrew keyboard does: key events carrying the letters.
  for (const QChar ch : QString::fromStdString(kChadash)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
  }
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_FALSE(host->editing(control));
  std::string value;
  ASSERT_TRUE(GetHREFValue(host->markup(control), "p", value));
  EXPECT_EQ(value, kChadash);
}

// Three parameters in reading order a, b, c stand right to left; Left goes to
// the next one in reading order, Right to the one before.
TEST_P(RightToLeft, LeftAndRightFollowTheScreen) {
  Open(Edit("a", kShalom) + " " + Edit("b", kYashan) + " " + Edit("c", kKan));
  const TRect a = host->paramRect(control, "a"), b = host->paramRect(control, "b"), c = host->paramRect(control, "c");
  ASSERT_GT(a.Left, b.Right);
  ASSERT_GT(b.Left, c.Right);
  FocusItem(1);
  ASSERT_EQ(FocusOf(control), 1);
  QTest::keyClick(control, Qt::Key_Left);
  EXPECT_EQ(FocusOf(control), 2) << "Left goes to c, left of b";
  QTest::keyClick(control, Qt::Key_Right);
  EXPECT_EQ(FocusOf(control), 1);
  QTest::keyClick(control, Qt::Key_Right);
  EXPECT_EQ(FocusOf(control), 0) << "Right goes to a, right of b";
}

// A parameter whose Hebrew and Latin words stand apart (a Latin word of the
// text between them): moving onto one piece repaints every piece.
TEST_P(RightToLeft, HoverRepaintsEveryPiece) {
  Open("<a href=\"p\" class=\"EDIT\">" + kShalom + " abc</a> def");
  // The first piece in reading order is the Hebrew word, on the right; the
  // Latin one stands at the left end of the Latin words.
  const TRect first = host->paramRect(control, "p");
  ASSERT_FALSE(first.IsEmpty());
  const int gap = WidthIn(control, " def");
  const TRect second(first.Left - gap - WidthIn(control, "abc"), first.Top, first.Left - gap, first.Bottom);
  ASSERT_GT(second.Left, 0);

  // The area every paint of the target covers while the mouse comes onto the first piece.
  QRegion painted;
  struct Spy : QObject {
    QRegion* painted;
    explicit Spy(QRegion* p) : painted(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) *painted += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } spy(&painted);
  QTest::mouseMove(target, QPoint(2, 2));
  QCoreApplication::processEvents();
  target->installEventFilter(&spy);
  QTest::mouseMove(target, Middle(first));
  QCoreApplication::processEvents();
  QTest::qWait(20);
  target->removeEventFilter(&spy);
  ASSERT_EQ(entered, std::vector<std::string>{"p"});
  const QPoint secondMiddle = Middle(second);
  EXPECT_TRUE(painted.contains(QPoint(secondMiddle.x(), secondMiddle.y())))
      << "the Latin piece at " << second.Left << ".." << second.Right << " is repainted too";
}

INSTANTIATE_TEST_SUITE_P(Controls, RightToLeft, ::testing::Range(0, 4), HostName);

// ------------------------------------------------------------- check list

class MirroredCheckList : public ::testing::Test {
 protected:
  QWidget window;
  TParamCheckList* list = nullptr;
  void SetUp() override {
    window.setLayoutDirection(Qt::RightToLeft);
    window.setGeometry(100, 100, 320, 160);
    list = new TParamCheckList(nullptr, &window);
    list->Font()->SetName("DejaVu Sans");
    list->Font()->SetSize(10);
    list->setGeometry(10, 10, 300, 140);
    list->Items()->Add(Edit("p", kYashan) + " " + kShalom);
    list->Items()->Add(kKan);
    window.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { delete list; }
  // Whether anything is drawn in the columns [left, right) of item i.
  bool DrawnIn(int i, int left, int right) {
    const QImage shot = list->viewport()->grab().toImage();
    const TRect row = list->ItemRect(i);
    const QRgb base = shot.pixel(row.Left + row.Width() / 2, row.Bottom - 1);
    for (int y = row.Top; y < row.Bottom; ++y)
      for (int x = std::max(0, left); x < std::min(right, shot.width()); ++x)
        if (shot.pixel(x, y) != base) return true;
    return false;
  }
};

TEST_F(MirroredCheckList, BoxAndIndentLeadOnTheRight) {
  const int cw = TParamCheckList::GetCheckWidth();
  for (int indent : {0, 2}) {
    SCOPED_TRACE(indent);
    list->SetIndent(0, indent);
    list->SetItemIndex(-1);  // no selection or focus frame over the row
    list->clearFocus();
    QCoreApplication::processEvents();
    const TRect row = list->ItemRect(0);
    // The box's column: indent columns in from the right edge.
    const int boxRight = row.Right - indent * cw, boxLeft = boxRight - cw;
    EXPECT_TRUE(DrawnIn(0, boxLeft, boxRight)) << "the box on the right";
    EXPECT_FALSE(DrawnIn(0, row.Left, row.Left + cw)) << "nothing at the left end";
    if (indent > 0) {
      EXPECT_FALSE(DrawnIn(0, boxRight, row.Right)) << "the indent is empty";
    }
    // The text ends where the box begins.
    const TRect anchor = list->ItemParamRect(0, 0);
    EXPECT_LE(anchor.Right, boxLeft);
    EXPECT_GT(anchor.Right, boxLeft - cw);
    // A click in the box checks the item; one at the mirrored place does not.
    const int y = (row.Top + row.Bottom) / 2;
    list->SetState(0, cbUnchecked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.Left + indent * cw + cw / 2, y));
    EXPECT_EQ(list->GetState(0), cbUnchecked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint((boxLeft + boxRight) / 2, y));
    EXPECT_EQ(list->GetState(0), cbChecked);
  }
}

// ------------------------------------------------------------------- tree

class MirroredTree : public ::testing::Test {
 protected:
  QWidget window;
  TParamTreeview* tree = nullptr;
  TTreeNode *top = nullptr, *node = nullptr, *leaf = nullptr;
  void SetUp() override {
    window.setLayoutDirection(Qt::RightToLeft);
    window.setGeometry(100, 100, 320, 160);
    tree = new TParamTreeview(nullptr, &window);
    tree->Font()->SetName("DejaVu Sans");
    tree->Font()->SetSize(10);
    tree->setGeometry(10, 10, 300, 140);
    top = tree->Items()->Add(nullptr, kKan);
    node = tree->Items()->AddChild(top, Edit("p", kYashan) + " " + kShalom);
    leaf = tree->Items()->AddChild(node, kChadash);
    tree->FullExpand();
    window.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { delete tree; }
  // Where the columns of the indentation of level L end, counted from the right.
  int IndentEdge(int level) const {
    return tree->ClientWidth() - (level + (tree->ShowRoot() ? 1 : 0)) * tree->Indent();
  }
};

TEST_F(MirroredTree, BranchesAndIndentationOnTheRight) {
  const int ind = tree->Indent();
  const TRect row = node->DisplayRect(false);
  // The node's text ends at its indentation, which is on the right.
  const TRect text = node->DisplayRect(true);
  EXPECT_EQ(text.Right, IndentEdge(node->Level()));
  EXPECT_NEAR(text.Width(), WidthIn(tree, HTMLStrip(node->Text())) + 4, 2);
  TRect anchor, control;
  std::string id, type, value;
  TTreeNode* at = node;
  tree->SetFocusIndex(0);
  tree->IsParam(0, 0, true, at, anchor, control, id, type, value);
  EXPECT_LE(anchor.Right, IndentEdge(node->Level()));
  EXPECT_GT(anchor.Right, IndentEdge(node->Level()) - 6);
  // The node's own button sits in the innermost column of its indentation,
  // where a click collapses it; the column right of it belongs to the parent.
  const QImage shot = tree->viewport()->grab().toImage();
  const int buttonMid = IndentEdge(node->Level()) + ind / 2, cy = (row.Top + row.Bottom) / 2;
  EXPECT_EQ(QColor(shot.pixel(buttonMid - 4, cy)), QColor(128, 128, 128)) << "the button's frame";
  EXPECT_EQ(QColor(shot.pixel(buttonMid + 4, cy)), QColor(128, 128, 128));
  EXPECT_NE(QColor(shot.pixel(buttonMid + ind - 4, cy)), QColor(128, 128, 128)) << "no button in the parent's column";
  // Left of the text the row still belongs to the node.
  EXPECT_EQ(tree->GetNodeAt(2, cy), node);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(buttonMid, cy));
  QCoreApplication::processEvents();
  EXPECT_FALSE(node->Expanded()) << "Qt's own button area is where the button is drawn";
}

// Scrolled sideways, the text is painted where the hit test finds it.
TEST_F(MirroredTree, PaintedWhereHit) {
  tree->SetWordWrap(false);
  node->SetText(kShalom + " " + Edit("p", kYashan) + " " + std::string(40, 'x'));
  QCoreApplication::processEvents();
  for (int scroll : {0, 30}) {
    SCOPED_TRACE(scroll);
    tree->SetHorzScrollPos(scroll);
    QCoreApplication::processEvents();
    TRect anchor, control;
    std::string id, type, value;
    TTreeNode* at = node;
    tree->SetFocusIndex(0);
    tree->IsParam(0, 0, true, at, anchor, control, id, type, value);
    ASSERT_FALSE(anchor.IsEmpty());
    // The parameter's colour shows inside its rectangle.
    tree->SetParamColor(clRed);
    const QImage shot = tree->viewport()->grab().toImage();
    int red = 0;
    for (int y = anchor.Top; y < anchor.Bottom; ++y)
      for (int x = std::max(0, anchor.Left); x < std::min(anchor.Right, shot.width()); ++x) {
        const QColor c = shot.pixelColor(x, y);
        red += c.red() > 160 && c.green() < 100 && c.blue() < 100;
      }
    EXPECT_GT(red, 10);
  }
}

}  // namespace
