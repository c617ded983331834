/*
 * Drives a TParamLabel placed in a real, shown window with Qt's test input and checks what it does
 * with its markup: parameter lookup and rewriting, painting and self-sizing, keyboard focus among
 * parameters, every kind of popup editor, hints, and the embedded check box. The Label fixture
 * builds the window, a second window whose activation takes focus away, and a label whose edit
 * handlers record into a shared events list that tests compare as a whole. Click, Type and Key
 * send input first to the label and then to whatever widget holds the focus, such as an editor the
 * click opened. The last tests free the label from inside its own handlers, in nested loops or at
 * once, and set label to null so TearDown does not delete it twice.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/ParamLabel.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

class Label : public ::testing::Test {
 protected:
  // window holds the label; other is a separate top-level window, and activating it takes
  // activation away from window, which is how a test commits an open editor without a key.
  QWidget window, other;
  // A Qt child of window. Tests that free it set it to null, and TearDown's delete of a null
  // pointer then does nothing.
  TParamLabel* label = nullptr;
  // Filled by the four edit handlers set in SetUp with lines such as "start name=a&b" or "changed
  // m b->c&d", in the order the label raises them.
  std::vector<std::string> events;
  // Counts OnParamPopup calls in the double-click case; reset before each case.
  int popups = 0;

  void SetUp() override {
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 320);
    label = new TParamLabel(nullptr, &window);
    label->SetBounds(10, 10, 600, 120);
    label->SetTabStop(true);
    label->Font()->SetName("DejaVu Sans");
    label->Font()->SetSize(10);
    // Edit start and edit done pass the value by non-const reference, so a handler may replace it;
    // these four only record what they receive.
    label->OnParamEditStart = [this](TObject*, const std::string& h, std::string& v) { events.push_back("start " + h + "=" + v); };
    label->OnParamEditDone = [this](TObject*, const std::string& h, std::string& v) { events.push_back("done " + h + "=" + v); };
    label->OnParamSelect = [this](TObject*, const std::string& h, const std::string& v) { events.push_back("select " + h + "=" + v); };
    label->OnParamChanged = [this](TObject*, const std::string& h, const std::string& o, const std::string& n) {
      events.push_back("changed " + h + " " + o + "->" + n);
    };
    // Both windows are shown before window is activated, so the label's window is the active one
    // when each test starts.
    window.show();
    other.setGeometry(800, 100, 100, 100);
    other.show();
    Activate(&window);
  }
  void TearDown() override {
    // A menu or list a test left open would otherwise still be showing in the next test.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete label;  // null when a test freed it
  }
  // activateWindow alone is only a request; setActiveWindow makes Qt treat w as active at once,
  // and processEvents delivers the activation events before the test goes on.
  static void Activate(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
  }
  void Markup(const std::string& m) { label->SetHTML(m); }
  // Centre of the parameter's rectangle in label coordinates; a rectangle 40,2 to 80,18 gives
  // (60,10), with halves rounded down by integer division.
  QPoint Center(const std::string& href) {
    const TRect r = label->GetParamRect(href);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(const std::string& href) {
    QTest::mouseClick(label, Qt::LeftButton, {}, Center(href));
    QCoreApplication::processEvents();  // the editor window takes the activation
  }
  // Types into the widget that has the focus now.
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
  // render runs the label's paint into an image of the label's size without it being on screen;
  // tests also call it just for the layout state a paint leaves behind.
  QImage Shot() {
    QImage img(label->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    label->render(&img);
    return img;
  }
};

}  // namespace

// Version is fixed: SetVersion is accepted and ignored. An EndUpdate with no BeginUpdate leaves
// the count at 0 rather than -1, and two begins with one end leave 1.
TEST_F(Label, NewLabelDefaults) {
  TParamLabel fresh;
  EXPECT_EQ(fresh.Width(), 100);
  EXPECT_EQ(fresh.Height(), 32);
  EXPECT_FALSE(fresh.Transparent());
  EXPECT_EQ(fresh.Version(), "1.3.3.5");
  fresh.SetVersion("9.9");
  EXPECT_EQ(fresh.Version(), "1.3.3.5");
  EXPECT_EQ(fresh.EmptyParam(), "?");
  EXPECT_EQ(fresh.ParamColor(), clGreen);
  EXPECT_EQ(fresh.Caption(), "");
  fresh.EndUpdate();
  EXPECT_EQ(fresh.UpdateCount(), 0);
  fresh.BeginUpdate();
  fresh.BeginUpdate();
  fresh.EndUpdate();
  EXPECT_EQ(fresh.UpdateCount(), 1);
}

// More than 200 red pixels shows the 16 x 16 IDX:0 picture was drawn; deleting the list must clear
// the label's pointer, after which the picture is no longer drawn at all.
TEST_F(Label, ForgetsADestroyedImageList) {
  auto* images = new TImageList(16, 16);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  images->Add(red);
  label->SetImages(images);
  Markup("<IMG src=\"IDX:0\"> text");
  EXPECT_GT(Count(Shot(), Near(255, 0, 0, 0)), 200);
  delete images;
  EXPECT_EQ(label->Images(), nullptr);
  EXPECT_EQ(Count(Shot(), Near(255, 0, 0, 0)), 0);
}

TEST_F(Label, LinesJoinForPaintingAndParametersAreFound) {
  // The CRLF between lines is dropped for display, so "a\r\nb" shows as "ab".
  label->HTMLText()->SetText("a\r\nb");
  EXPECT_EQ(label->GetDisplText(), "ab");
  // Refs come back upper-cased, and GetParamIndex and GetParamInfo find them whatever the case
  // ("abc" finds ABC); a failed GetParamInfo leaves all four outputs empty.
  Markup("x <a href=\"abc\" class=\"EDIT\">1</a> <A HREF=\"Two\">2</A> <a href=two>3</a>");
  EXPECT_EQ(label->GetParamRefCount(), 3);
  EXPECT_EQ(label->GetParamRefs(0), "ABC");
  EXPECT_EQ(label->GetParamRefs(1), "TWO");
  EXPECT_EQ(label->GetParamRefs(2), "") << "an unquoted href is counted but not returned";
  EXPECT_EQ(label->GetParamIndex("abc"), 0);
  EXPECT_EQ(label->GetParamIndex("nosuch"), -1);
  std::string v, c, p, h;
  EXPECT_TRUE(label->GetParamInfo("abc", v, c, p, h));
  EXPECT_EQ(c, "EDIT");
  EXPECT_FALSE(label->GetParamInfo("nosuch", v, c, p, h));
  EXPECT_EQ(v + c + p + h, "");

  // Two anchors share href s: SetParam rewrites only the first and escapes <, >, & and the double
  // quote in the markup, while GetParam returns the value as set. GetParam of an unknown href
  // gives an empty string.
  Markup("<a href=\"s\">old</a> and <a href=\"s\">old</a>");
  label->SetParam("s", "a<b> & \"c\"");
  EXPECT_EQ(label->GetParam("s"), "a<b> & \"c\"");
  EXPECT_EQ(label->HTMLText()->Text(),
            "<a href=\"s\">a&lt;b&gt; &amp; &quot;c&quot;</a> and <a href=\"s\">old</a>\r\n");
  label->SetParam("nosuch", "x");
  EXPECT_EQ(label->GetParam("nosuch"), "");
}

TEST_F(Label, PaintsItsMarkupAndSizesItself) {
  Markup("Plain <b>bold</b> <a href=\"p\" class=\"EDIT\">param</a>");
  const QImage img = Shot();
  EXPECT_GT(Count(img, Near(0, 128, 0, 50)), 20) << "the parameter in ParamColor";
  // Inside its window (a translated painter) the underline starts where the parameter does.
  QCoreApplication::processEvents();
  const QImage inWindow = window.grab().toImage();
  const TRect param = label->GetParamRect("p");
  // The ink search is limited to the label's area in the window (placed at 10,10, 600 x 120).
  const TRect ink = InkBox(inWindow, Near(0, 128, 0, 60), TRect(10, 10, 610, 130));
  EXPECT_GE(ink.Left, 10 + param.Left) << "no decoration left of the parameter";
  Markup("<BLINK>MMMM</BLINK>");
  EXPECT_EQ(Count(Shot(), IsDark), 0) << "blinking text stays invisible in the label";

  // The expected size is the text's extent plus 6 in each direction, measured on a bitmap canvas
  // with the label's font; Shot runs the paint that resizes the label.
  label->SetAutoSizing(true);
  Markup("Measured text");
  TBitmap bmp(10, 10);
  bmp.Canvas()->Font()->Assign(*label->Font());
  Shot();
  EXPECT_EQ(label->Width(), bmp.Canvas()->TextWidth("Measured text") + 6);
  EXPECT_EQ(label->Height(), bmp.Canvas()->TextHeight("gh") + 6);

  label->SetAutoSizing(false);
  label->SetBounds(10, 10, 200, 60);
  label->SetBevelOuter(bvRaised);
  label->SetBevelWidth(2);
  label->SetBorderWidth(3);
  label->SetBorderStyle(bsSingle);
  // Bevel 2 and border 3 are each counted twice on the left, 2+3+2+3 = 10, and the right edge is
  // 200 - 10 = 190; with height 60 the top is 10 and the bottom 50.
  EXPECT_EQ(label->TextRect(), TRect(2 + 3 + 2 + 3, 10, 200 - 10, 50));
}

TEST_F(Label, ArrowKeysWrapAndF2EditsTheFocusedParameter) {
  Markup("<a href=\"a\" class=\"EDIT\">1</a> <a href=\"b\" class=\"EDIT\">2</a> <a href=\"c\" class=\"EDIT\">3</a>");
  label->SetFocus();
  QCoreApplication::processEvents();
  Shot();  // a paint counts the parameters
  EXPECT_EQ(label->FocusParam(), 0);
  QTest::keyClick(label, Qt::Key_Left);
  EXPECT_EQ(label->FocusParam(), 2) << "left of the first is the last";
  QTest::keyClick(label, Qt::Key_Right);
  EXPECT_EQ(label->FocusParam(), 0) << "right of the last is the first";
  QTest::keyClick(label, Qt::Key_Down);
  EXPECT_EQ(label->FocusParam(), 1);
  // F2 opens the editor on focused parameter 1; its Param holds the ref upper-cased, "B", and its
  // text is the anchor's text.
  QTest::keyClick(label, Qt::Key_F2);
  QCoreApplication::processEvents();
  TPopupEdit* edit = label->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Param, "B");
  EXPECT_EQ(edit->Text(), "2");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(edit->isVisible());
  // After Escape the label is focused again, so Space reaches it.
  label->SetFocus();
  QTest::keyClick(label, Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->isVisible()) << "space edits too";
}

TEST_F(Label, EditCommitsThroughTheCycle) {
  Markup("Name: <a href=\"name\" class=\"EDIT\">a&amp;b</a>, count <a href=\"n\" class=\"EDIT\">?</a>");
  Click("name");
  TPopupEdit* edit = label->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), "a&b") << "entities decoded for editing";
  EXPECT_TRUE(label->Editing());
  // The editor's global top-left is the parameter's top-left mapped to the screen, 2 pixels
  // higher.
  const QPoint shown = edit->geometry().topLeft();
  const TRect r = label->GetParamRect("name");
  EXPECT_EQ(shown, label->mapToGlobal(QPoint(r.Left, r.Top - 2))) << "over the parameter";
  Key(Qt::Key_End);
  Type("c");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("name"), "a&bc");
  // The committed value is escaped again in the markup, & becoming &amp;.
  EXPECT_NE(label->HTMLText()->Text().find(">a&amp;bc</a>"), std::string::npos);
  EXPECT_EQ(events, (std::vector<std::string>{"start name=a&b", "done name=a&bc"}));
  EXPECT_FALSE(label->Editing());

  // The empty-parameter text opens as an empty box and comes back for an empty commit.
  events.clear();
  // "?" is the label's EmptyParam text: the box opens empty, and committing an empty box stores
  // "?" again.
  Click("n");
  EXPECT_EQ(edit->Text(), "");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("n"), "?");
  // A handler may change the committed value.
  label->OnParamEditDone = [](TObject*, const std::string&, std::string& v) { v = "x"; };
  Click("n");
  Type("typed");
  Activate(&other);  // committed by deactivation
  EXPECT_EQ(label->GetParam("n"), "x");
}

// Hebrew text runs right to left from the label's right edge: its parameter
// is hovered, clicked and edited where it is drawn, and the value typed goes
// back into its own anchor.
TEST_F(Label, AParameterInRightToLeftTextIsEditedWhereItStands) {
  // Two four-letter Hebrew words, written as Unicode escapes; the parameter is the second word,
  // set between two copies of the first.
  const std::string shalom = "\u05E9\u05DC\u05D5\u05DD", olam = "\u05E2\u05D5\u05DC\u05DD";
  Markup(shalom + " <a href=\"p\" class=\"EDIT\">" + olam + "</a> " + shalom);
  const TRect r = label->GetParamRect("p");
  Surface measure;
  // words is the pixel width of one copy of the first word; the checks place the parameter between
  // the middle of the label and the rightmost word.
  const int width = label->Width(), words = measure.Canvas()->TextWidth(shalom);
  EXPECT_GT(r.Left, width - 2 * words - r.Width() - 20) << "right of the middle, next to the first word";
  EXPECT_LT(r.Right, width - words);
  QTest::mouseMove(label, Center("p"));
  EXPECT_EQ(label->HoverIndex(), 1);
  // A point half the label's width left of the parameter, on the same row, where a left-to-right
  // layout would have put it.
  QTest::mouseMove(label, QPoint(r.Left - width / 2, Center("p").y()));
  EXPECT_EQ(label->HoverIndex(), -1) << "nothing where left to right would have put it";

  Click("p");
  TPopupEdit* edit = label->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), olam);
  EXPECT_EQ(edit->geometry().topLeft(), label->mapToGlobal(QPoint(r.Left, r.Top - 2))) << "over the parameter";
  Key(Qt::Key_End);
  Type("2");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("p"), olam + "2");
  EXPECT_EQ(label->HTMLText()->Text(), shalom + " <a href=\"p\" class=\"EDIT\">" + olam + "2</a> " + shalom + "\r\n");
}

TEST_F(Label, ToggleMenuAndList) {
  Markup("<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a> <a href=\"one\" class=\"TOGGLE\" props=\"only\">x</a> "
         "<a href=\"m\" class=\"MENU\" props=\"b|a|c&amp;d\">b</a> <a href=\"l\" class=\"LIST\" props=\"red|green|blue\">pink</a>");
  // A TOGGLE with props on|off switches to the other entry on each click and reports only edit
  // done; with a single entry a click leaves the value alone.
  Click("t");
  EXPECT_EQ(label->GetParam("t"), "off");
  Click("t");
  EXPECT_EQ(label->GetParam("t"), "on");
  Click("one");
  EXPECT_EQ(label->GetParam("one"), "x") << "one entry: nothing to toggle";
  EXPECT_EQ(events, (std::vector<std::string>{"done t=off", "done t=on"}));

  events.clear();
  std::vector<std::string> shown;
  label->SetParamListSorted(true);
  // The click blocks while the menu's nested loop runs; a zero-delay timer fires inside that loop
  // once the menu is showing.
  QTimer::singleShot(0, [&] {
    QMenu* menu = label->EditCycle()->Menu()->Shown();
    ASSERT_NE(menu, nullptr);
    shown = label->EditCycle()->Menu()->ShownCaptions();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Click("m");
  // Qt takes a single & in a menu caption as a shortcut marker, so the caption doubles it to show
  // one.
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c&&d"})) << "the & shown as written";
  EXPECT_EQ(label->GetParam("m"), "c&d") << "the entry stored as written";
  EXPECT_EQ(events, (std::vector<std::string>{"start m=b", "select m=c&d", "changed m b->c&d"}));
  EXPECT_FALSE(label->Editing()) << "hover comes back once the menu is closed";

  // Unsorted, the captions keep the props order; closing the menu picks nothing, so the value
  // stays c&d.
  label->SetParamListSorted(false);
  QTimer::singleShot(0, [&] {
    shown = label->EditCycle()->Menu()->ShownCaptions();
    label->EditCycle()->Menu()->Shown()->close();
  });
  Click("m");
  EXPECT_EQ(shown, (std::vector<std::string>{"b", "a", "c&&d"}));
  EXPECT_EQ(label->GetParam("m"), "c&d");

  events.clear();
  Click("l");
  TPopupListBox* list = label->EditCycle()->ListBox();
  ASSERT_TRUE(list->isVisible());
  // "pink" is none of red, green, blue, so the list opens with no selection.
  EXPECT_EQ(list->ItemIndex(), -1) << "a value not in the list selects nothing";
  EXPECT_EQ(list->height(), 100);
  Key(Qt::Key_Escape);
  EXPECT_EQ(label->GetParam("l"), "pink");
  Click("l");
  // Selecting index 1 and pressing Return commits "green"; Escape before it kept "pink".
  list->SetItemIndex(1);
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("l"), "green");
  EXPECT_EQ(events.back(), "done l=green");
}

TEST_F(Label, DateTimeSpinAndMask) {
  Markup("<a href=\"d\" class=\"DATE\">not a date</a> <a href=\"t\" class=\"TIME\">10:30:00</a> "
         "<a href=\"s\" class=\"SPIN\">3</a> <a href=\"k\" class=\"MASK\" props=\"000-000;1;_\">123-456</a>");
  Click("d");
  TPopupDatePicker* picker = label->EditCycle()->DatePicker();
  ASSERT_TRUE(picker->isVisible());
  // "not a date" cannot be parsed, so the stored value is whatever date the picker opened on,
  // formatted by DateToStr.
  const std::string shownDate = DateToStr(picker->Date());
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("d"), shownDate) << "the picker's own date in the short format";

  Click("t");
  // The same picker serves DATE and TIME parameters, switched by its kind.
  EXPECT_EQ(picker->Kind(), dtkTime);
  Key(Qt::Key_Up);  // the hour goes up
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("t"), "11:30:00");

  Click("s");
  TPopupSpinEdit* spin = label->EditCycle()->SpinEdit();
  ASSERT_TRUE(spin->isVisible());
  EXPECT_EQ(spin->Value(), 3);
  Key(Qt::Key_Up);
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("s"), "4");

  Click("k");
  TPopupMaskEdit* mask = label->EditCycle()->MaskEdit();
  ASSERT_TRUE(mask->isVisible());
  EXPECT_EQ(mask->EditText(), "123-456");
  // With the cursor at the start of mask 000-000, typing 999 overwrites the first three digits,
  // giving 999-456.
  mask->setCursorPosition(0);
  Type("999");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("k"), "999-456");
}

TEST_F(Label, QueryCustomClickAndDir) {
  Markup("<a href=\"q\" class=\"QUERY\">a&amp;b</a> <a href=\"c\" class=\"CUSTOM\" props=\"x|y\">v</a> "
         "<a href=\"plain\">link</a> <a href=\"dir\" class=\"DIR\">/tmp</a>");
  // Without an OnParamQuery handler the value passes through unchanged, with only start and done
  // raised.
  Click("q");
  EXPECT_EQ(label->GetParam("q"), "a&b");
  EXPECT_EQ(events, (std::vector<std::string>{"start q=a&b", "done q=a&b"}));
  label->OnParamQuery = [&](TObject*, const std::string&, std::string& v) {
    events.push_back("query");
    v = "answer";
  };
  events.clear();
  Click("q");
  EXPECT_EQ(events, (std::vector<std::string>{"start q=a&b", "query", "done q=answer"}));

  // The custom-edit handler receives the parameter's rectangle in global coordinates, checked
  // below against the label rectangle mapped to the screen.
  TRect custom;
  std::string customProps;
  label->OnParamCustomEdit = [&](TObject*, const std::string&, const std::string&, const std::string& props, TRect r) {
    custom = r;
    customProps = props;
  };
  Click("c");
  const TRect r = label->GetParamRect("c");
  const QPoint g = label->mapToGlobal(QPoint(r.Left, r.Top));
  EXPECT_EQ(custom, TRect(g.x(), g.y(), g.x() + r.Width(), g.y() + r.Height()));
  EXPECT_EQ(customProps, "x|y");

  // A link with no class raises OnParamClick between start and done, and the value the handler
  // writes is the one committed.
  label->OnParamClick = [&](TObject*, const std::string& href, std::string& value) {
    events.push_back("click " + href + "=" + value);
    value = "visited";
  };
  events.clear();
  Click("plain");
  EXPECT_EQ(events, (std::vector<std::string>{"start plain=link", "click plain=link", "done plain=visited"}));

  // The folder browser: the same folder chosen again still reports a change.
  const std::string tmp = QDir::tempPath().toStdString();
  label->SetParam("dir", tmp);
  events.clear();
  QString title;
  QRect placed;
  // A zero-delay timer fires inside the folder dialog's modal loop and accepts it unchanged.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    placed = dialog->frameGeometry();  // the window as moved, frame included
    static_cast<QDialog*>(dialog)->accept();
  });
  Click("dir");
  EXPECT_EQ(title, "Select directory");
  // Below the parameter's left end, moved left or above where it would leave the desktop.
  const TRect dirRect = label->GetParamRect("dir");
  const QPoint anchor = label->mapToGlobal(QPoint(dirRect.Left, dirRect.Bottom));
  // The dialog sits at the parameter's lower-left corner, or is flipped left by its own width or
  // above by its height plus the label's to stay on the desktop.
  EXPECT_TRUE(placed.x() == anchor.x() || placed.x() == anchor.x() - placed.width());
  EXPECT_LE(placed.x() + placed.width(), std::max(Screen->DesktopWidth(), anchor.x()));
  EXPECT_TRUE(placed.y() == anchor.y() || placed.y() == anchor.y() - placed.height() - label->height());
  EXPECT_EQ(events, (std::vector<std::string>{"start dir=" + tmp, "changed dir " + tmp + "->" + tmp}));
  // Closing the dialog instead of accepting it cancels the browse.
  QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });
  events.clear();
  Click("dir");
  EXPECT_EQ(events, (std::vector<std::string>{"start dir=" + tmp})) << "a cancelled browser changes nothing";
}

TEST_F(Label, ReturnAdvancesToTheNextParameterAndWraps) {
  label->SetAdvanceOnReturn(true);
  Markup("<a href=\"a\" class=\"EDIT\">1</a> <a href=\"b\" class=\"SPIN\">2</a>");
  // Advance on Return is on, so committing the last parameter opens the editor of parameter 0, by
  // its upper-cased ref.
  Click("b");
  ASSERT_TRUE(label->EditCycle()->SpinEdit()->isVisible());
  Key(Qt::Key_Return);
  TPopupEdit* edit = label->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible()) << "after the last parameter comes parameter 0";
  EXPECT_EQ(edit->Param, "A") << "the next parameter by its reference";
  Key(Qt::Key_Escape);
  EXPECT_EQ(events, (std::vector<std::string>{"start b=2", "done b=2", "start A=1"}));
}

TEST_F(Label, CheckWidgetToggles) {
  // The check control's VALUE attribute is what a click rewrites in the markup.
  Markup("Keep <CONTROL TYPE=\"check\" ID=\"keep\" VALUE=\"true\"> copies");
  std::string reported;
  label->OnControlClick = [&](TObject*, int, int, const std::string& id, const std::string& type, const std::string& v) {
    reported = id + " " + type + " " + v;
  };
  TBitmap bmp(10, 10);
  bmp.Canvas()->Font()->Assign(*label->Font());
  // 1 pixel in, plus the width of "Keep ", plus 8 to reach the middle of the 16-pixel box; y 8
  // lies on the first line.
  const QPoint box(1 + bmp.Canvas()->TextWidth("Keep ") + 8, 8);
  QTest::mouseClick(label, Qt::LeftButton, {}, box);
  // The handler gets the type upper-cased and the value "true", while the markup afterwards holds
  // FALSE; a second click turns it back to TRUE.
  EXPECT_EQ(reported, "keep CHECK true");
  std::string value;
  GetControlValue(label->HTMLText()->Text(), "keep", value);
  EXPECT_EQ(value, "FALSE");
  QTest::mouseClick(label, Qt::LeftButton, {}, box);
  GetControlValue(label->HTMLText()->Text(), "keep", value);
  EXPECT_EQ(value, "TRUE");
}

TEST_F(Label, HoverAndHints) {
  Markup("Go <a href=\"dest\" class=\"EDIT\" hint=\"Where to\">there</a> or <a href=\"bare\" class=\"EDIT\">here</a>");
  std::vector<std::string> moves;
  label->OnParamEnter = [&](TObject*, const std::string& h, const std::string& v) { moves.push_back("enter " + h + "=" + v); };
  label->OnParamExit = [&](TObject*, const std::string& h, const std::string& v) { moves.push_back("exit " + h + "=" + v); };
  // Moving onto a parameter sets the hand cursor and hover index 1 and raises enter; moving off
  // restores the arrow and raises exit with the same href and value.
  QTest::mouseMove(label, Center("dest"));
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(label->HoverIndex(), 1);
  QTest::mouseMove(label, QPoint(2, 100));
  EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(moves, (std::vector<std::string>{"enter dest=there", "exit dest=there"}));
  EXPECT_EQ(label->HoverIndex(), -1);

  // Turning on parameter hints also turns on the label's ShowHint.
  label->SetParamHint(true);
  EXPECT_TRUE(label->ShowHint());
  // Sends a tool-tip help event straight to the label and reads back whatever tool tip Qt then
  // shows.
  auto hintAt = [&](QPoint p) {
    QHelpEvent e(QEvent::ToolTip, p, label->mapToGlobal(p));
    QApplication::sendEvent(label, &e);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string("(none)");
  };
  EXPECT_EQ(hintAt(Center("dest")), "Where to");
  // 10 pixels right of the cursor and 10 above it.
  QWidget* tip = nullptr;
  // Qt names its tool-tip window "qtooltip_label"; the visible one is the hint just shown.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = w;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->pos(), label->mapToGlobal(Center("dest")) + QPoint(10, -10));
  EXPECT_EQ(hintAt(Center("bare")), "bare") << "without a hint attribute the href shows";
  // Without a hint attribute the hint text is the href, so "bare" is hidden here and every other
  // hint is bracketed.
  label->OnParamHint = [](TObject*, const std::string&, std::string& hint, bool& show) {
    if (hint == "bare") show = false;
    else hint = "[" + hint + "]";
  };
  EXPECT_EQ(hintAt(Center("dest")), "[Where to]");
}

// The application frees the label (deleteLater, as a closing form does) inside
// a nested event loop of an edit: the menu's, the folder browser's, or a
// dialog its handler opens. Nothing may touch the freed label afterwards.
TEST_F(Label, FreedDuringANestedLoopOfAnEdit) {
  // Becomes null once the label is deleted, which is how each case checks that the label was
  // really freed.
  QPointer<TParamLabel> alive(label);
  const auto freeLabel = [&] { alive->deleteLater(); };
  // A handler that frees the label and runs a dialog, in whose loop it goes.
  const auto freeInDialog = [&] {
    freeLabel();
    QDialog dialog;
    QTimer::singleShot(20, &dialog, &QDialog::accept);
    dialog.exec();
  };
  // Each case gives markup with parameter p, arm to set up what frees the label, and after for
  // input needed once the click has returned.
  struct Case {
    const char* name;
    const char* markup;
    std::function<void()> arm;   // before the click
    std::function<void()> after;  // after the click returned
  } cases[] = {
      {"menu showing", "<a href=\"p\" class=\"MENU\" props=\"a|b\">a</a>",
       [&] { QTimer::singleShot(20, [&] { if (QApplication::activePopupWidget()) freeLabel(); }); }, nullptr},
      {"folder browser chosen", "<a href=\"p\" class=\"DIR\">/tmp</a>",
       [&] {
         QTimer::singleShot(20, [&] {
           freeLabel();
           QTimer::singleShot(20, [] {
             if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
           });
         });
       },
       nullptr},
      {"query handler", "<a href=\"p\" class=\"QUERY\">a</a>",
       [&] { label->OnParamQuery = [&](TObject*, const std::string&, std::string& v) { freeInDialog(); v = "b"; }; },
       nullptr},
      {"custom handler", "<a href=\"p\" class=\"CUSTOM\">a</a>",
       [&] { label->OnParamCustomEdit = [&](TObject*, const std::string&, const std::string&, const std::string&, TRect) { freeInDialog(); }; },
       nullptr},
      {"edit-start handler", "<a href=\"p\" class=\"SPIN\">1</a>",
       [&] { label->OnParamEditStart = [&](TObject*, const std::string&, std::string&) { freeInDialog(); }; }, nullptr},
      {"list handler", "<a href=\"p\" class=\"LIST\" props=\"a|b\">a</a>",
       [&] { label->OnParamList = [&](TObject*, const std::string&, TStringList*, bool&) { freeInDialog(); }; }, nullptr},
      {"plain link click", "<a href=\"p\">a</a>",
       [&] { label->OnParamClick = [&](TObject*, const std::string&, std::string& v) { freeInDialog(); v = "b"; }; },
       nullptr},
      {"edit done by Return", "<a href=\"p\" class=\"EDIT\">a</a> <a href=\"q\" class=\"EDIT\">b</a>",
       [&] { label->OnParamEditDone = [&](TObject*, const std::string&, std::string&) { freeInDialog(); }; },
       [&] {
         Type("x");
         Key(Qt::Key_Return);
       }},
  };
  // A case that freed the label leaves it null, so a new one is made in the same window before the
  // next case.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (!label) {
      label = new TParamLabel(nullptr, &window);
      label->SetBounds(10, 10, 600, 120);
      alive = label;
      Activate(&window);
    }
    Markup(k.markup);
    k.arm();
    const QPoint at = Center("p");
    QTest::mousePress(label, Qt::LeftButton, {}, at);  // the edit starts on the press
    // The edit may have freed the label during the press, so the release goes only to a label that
    // still exists.
    if (alive) QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // Only the edit-done case has after: it types into the editor and commits with Return, whose
    // handler frees the label.
    if (k.after && alive) k.after();
    QTest::qWait(100);
    // deleteLater objects are normally deleted by the event loop; sending the pending deferred
    // deletes now makes the delete happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the application freed it";
    if (alive.isNull()) label = nullptr;
    // A dialog still open after the label went is closed so it does not block the next case.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  }
}

// A handler of a mouse or hint event frees the label at once: nothing may
// touch it afterwards (each row runs under the sanitizers in ./test.sh).
TEST_F(Label, FreedByAHandlerOfAMouseOrHintEvent) {
  // A menu parameter with a hint, followed after one space by a check control.
  const char* markup =
      "Pick <a href=\"p\" class=\"MENU\" props=\"a|b\" hint=\"Choice\">a</a> "
      "<CONTROL TYPE=\"check\" ID=\"keep\" VALUE=\"true\"> end";
  QPointer<TParamLabel> alive;
  // Deletes at once, unlike the deleteLater of the nested-loop test, and clears label so the loop
  // makes a new one.
  const auto freeIt = [&] {
    delete alive.data();
    label = nullptr;
  };
  TBitmap bmp(10, 10);
  // The check box's middle: the parameter's right edge, plus one space, plus 8 pixels, at the
  // parameter's vertical centre.
  const auto box = [&] {
    bmp.Canvas()->Font()->Assign(*label->Font());
    const TRect r = label->GetParamRect("p");
    return QPoint(r.Right + bmp.Canvas()->TextWidth(" ") + 8, (r.Top + r.Bottom) / 2);
  };
  struct Case {
    const char* name;
    std::function<void()> arm;  // sets the handler that frees the label
    std::function<void()> act;  // the events a person causes
  } cases[] = {
      {"enter", [&] { label->OnParamEnter = [&](TObject*, const std::string&, const std::string&) { freeIt(); }; },
       [&] { QTest::mouseMove(label, Center("p")); }},
      {"exit", [&] { label->OnParamExit = [&](TObject*, const std::string&, const std::string&) { freeIt(); }; },
       [&] {
         QTest::mouseMove(label, Center("p"));
         QTest::mouseMove(label, QPoint(2, 100));
       }},
      {"exit on leaving", [&] { label->OnParamExit = [&](TObject*, const std::string&, const std::string&) { freeIt(); }; },
       [&] {
         QTest::mouseMove(label, Center("p"));
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(label, &leave);
       }},
      {"control click",
       [&] {
         label->OnControlClick = [&](TObject*, int, int, const std::string&, const std::string&, const std::string&) {
           freeIt();
         };
       },
       [&] { QTest::mouseClick(label, Qt::LeftButton, {}, box()); }},
      {"hint",  // Qt reads the widget after its tool-tip event: deleteLater is the way here
       [&] {
         label->SetParamHint(true);
         label->OnParamHint = [&](TObject*, const std::string&, std::string&, bool& show) {
           alive->deleteLater();
           label = nullptr;
           show = false;
         };
       },
       [&] {
         const QPoint p = Center("p");
         QHelpEvent e(QEvent::ToolTip, p, label->mapToGlobal(p));
         QApplication::sendEvent(label, &e);
       }},
      {"menu of a double click",
       [&] {
         // The single click opens a menu, the first popup request; the double click's request is
         // the second, which frees the label and asks for no menu.
         label->OnParamPopup = [&](TObject*, const std::string&, TStringList*, bool& show) {
           if (alive && ++popups == 2) {
             freeIt();
             show = false;
           }
         };
       },
       [&] {
         const QPoint p = Center("p");
         // Closes the first click's menu from a timer, since the click blocks in its loop.
         QTimer::singleShot(50, [] { if (QWidget* m = QApplication::activePopupWidget()) m->close(); });
         QTest::mouseClick(label, Qt::LeftButton, {}, p);
         if (alive) QTest::mouseDClick(label, Qt::LeftButton, {}, p);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    popups = 0;
    if (!label) {
      label = new TParamLabel(nullptr, &window);
      label->SetBounds(10, 10, 600, 120);
      label->Font()->SetName("DejaVu Sans");
      label->Font()->SetSize(10);
      label->show();
    }
    // Rearmed for every case, since a new label may have been made above.
    alive = label;
    Markup(markup);
    QTest::mouseMove(&window, QPoint(630, 300));  // away from the label: the next move is one
    k.arm();
    k.act();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the handler freed it";
    // A hint shown before the label was freed would still be visible here.
    EXPECT_FALSE(QToolTip::isVisible()) << "no hint for a freed label";
    QToolTip::hideText();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

// Like Qt's buttons, the embedded check box toggles only when the button went
// down and up on it.
TEST_F(Label, CheckWidgetTogglesOnlyOnItsOwnPressAndRelease) {
  Markup("<CONTROL TYPE=\"check\" ID=\"a\" VALUE=\"true\"> and <CONTROL TYPE=\"check\" ID=\"b\" VALUE=\"true\">");
  int clicks = 0;
  label->OnControlClick = [&](TObject*, int, int, const std::string&, const std::string&, const std::string&) {
    ++clicks;
  };
  TBitmap bmp(10, 10);
  bmp.Canvas()->Font()->Assign(*label->Font());
  // The first box spans x 1 to 17, the text " and " follows, and the second box starts after it.
  const int second = bmp.Canvas()->TextWidth(" and ");
  // The first box, its text, the second box: where the press and the release go.
  const QPoint a(1 + 8, 8), text(1 + 16 + second / 2, 8), b(1 + 16 + second + 8, 8);
  const auto value = [&](const char* id) {
    std::string v;
    GetControlValue(label->HTMLText()->Text(), id, v);
    return UpperCase(v);
  };
  // A press on the text and a press on box a, each released over box b, toggle neither box and
  // raise no click.
  QTest::mousePress(label, Qt::LeftButton, {}, text);
  QTest::mouseRelease(label, Qt::LeftButton, {}, b);
  QTest::mousePress(label, Qt::LeftButton, {}, a);
  QTest::mouseRelease(label, Qt::LeftButton, {}, b);
  EXPECT_EQ(value("a") + value("b"), "TRUETRUE");
  EXPECT_EQ(clicks, 0);
  // Press and release both on box b toggle only b and raise one click.
  QTest::mousePress(label, Qt::LeftButton, {}, b);
  QTest::mouseRelease(label, Qt::LeftButton, {}, b);
  EXPECT_EQ(value("a") + value("b"), "TRUEFALSE");
  EXPECT_EQ(clicks, 1);
}
