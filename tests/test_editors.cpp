/*
 * Tests drive the popup parameter editors (plain edit, spin, mask, list, date picker), the mask
 * grammar, popup menus and the date and time parsers through simulated keys, clicks and activation
 * changes. The Editors fixture keeps a shown host window plus a second window whose only job is to
 * take the activation away, as a click elsewhere would. Open wires each editor's OnUpdate and
 * OnReturn into the commits and log records, shows the editor at a rectangle and activates it.
 * Each test then checks which of Return, Escape, deactivation or a context menu commits, how
 * often, and in what order the update and return callbacks arrive.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "editors/ParamEditors.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

using namespace paramcontrols;

namespace {

class Editors : public ::testing::Test {
 protected:
  QWidget host, other;
  // Each OnUpdate call adds one (parameter, text) pair here, so a count of entries is a count of
  // commits.
  std::vector<std::pair<std::string, std::string>> commits;
  std::vector<std::string> log;  // "update" and "return" in the order they came

  void SetUp() override {
    host.setGeometry(100, 100, 400, 300);
    host.setFocusPolicy(Qt::StrongFocus);
    host.show();
    other.setGeometry(600, 100, 200, 200);
    other.show();
    Activate(&host);
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  // setActiveWindow is called besides activateWindow so the change takes effect without waiting on
  // the window system; processEvents then delivers the resulting events before the caller asserts.
  static void Activate(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
  }
  template <class E>
  void Open(E& e, TRect r = TRect(150, 160, 250, 184)) {
    e.SetParent(&host);
    // Every pair recorded in commits carries this parameter name.
    e.Param = "p";
    e.OnUpdate = [this](TObject*, const std::string& p, const std::string& t) {
      commits.emplace_back(p, t);
      log.push_back("update");
    };
    e.OnReturn = [this](TObject*) { log.push_back("return"); };
    // The editor is shown before it is activated, so it is visible when the activation reaches it.
    e.ShowAt(r);
    Activate(&e);
  }
};

}  // namespace

TEST_F(Editors, EditCommitsOnceByReturnAndAdvances) {
  TPopupEdit e(nullptr, &host);
  // Done is cleared before each Open; Return sets it, and tests that reuse an editor clear it
  // again.
  e.Done = false;
  Open(e);
  EXPECT_EQ(e.geometry(), QRect(150, 160, 100, 24)) << "placed in screen coordinates";
  EXPECT_TRUE(e.isActiveWindow());
  QTest::keyClicks(&e, "new value");
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(commits, (decltype(commits){{"p", "new value"}}));
  EXPECT_EQ(log, (std::vector<std::string>{"update", "return"}));
  EXPECT_TRUE(e.Done);
  EXPECT_FALSE(e.isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), &host) << "the focus is back on the host";
  // After Return the editor is already done, so losing the activation must not add a second
  // commit.
  Activate(&other);
  EXPECT_EQ(commits.size(), 1u) << "the deactivation after Return commits nothing";
}

TEST_F(Editors, EditEscapeAndDeactivation) {
  TPopupEdit e(nullptr, &host);
  e.Done = false;
  Open(e);
  QTest::keyClicks(&e, "dropped");
  QTest::keyClick(&e, Qt::Key_Escape);
  EXPECT_FALSE(e.isVisible());
  Activate(&other);
  EXPECT_TRUE(commits.empty());

  Activate(&host);
  e.Done = false;
  // Clears the text left from the Escape round, so the typed "kept" is the whole committed value.
  e.SetText("");
  Open(e);
  QTest::keyClicks(&e, "kept");
  Activate(&other);  // the user clicks elsewhere
  EXPECT_EQ(commits, (decltype(commits){{"p", "kept"}}));
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(log == std::vector<std::string>{"update"}) << "no advance without Return";
}

TEST_F(Editors, EditContextMenuKeepsTheEditOpen) {
  TPopupEdit e(nullptr, &host);
  e.Done = false;
  Open(e);
  QTest::keyClicks(&e, "menu");
  // Sent synchronously; for this editor the menu stays open as the active popup after sendEvent
  // returns.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), e.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&e, &menuEvent);
  EXPECT_TRUE(e.ContextMenuOpen);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr);
  // While ContextMenuOpen is set, losing the activation neither hides the editor nor commits.
  Activate(&other);
  EXPECT_TRUE(e.isVisible());
  EXPECT_TRUE(commits.empty());
  menu->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(e.ContextMenuOpen);
  // With the menu closed, a fresh activate and deactivate commits the text typed before it opened.
  Activate(&e);
  Activate(&other);
  EXPECT_EQ(commits, (decltype(commits){{"p", "menu"}}));
}

TEST_F(Editors, EditAutoWidthOnlyGrows) {
  TPopupEdit e(nullptr, &host);
  e.AutoWidth = true;
  Open(e, TRect(150, 160, 190, 184));
  QTest::keyClicks(&e, "a rather long text typed past the edge");
  // The grown width is the typed text's advance plus 16 pixels; the backspaces after it must not
  // shrink the editor.
  const int grown = QFontMetrics(e.font()).horizontalAdvance("a rather long text typed past the edge") + 16;
  EXPECT_EQ(e.width(), grown);
  for (int i = 0; i < 20; ++i) QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.width(), grown);
}

TEST_F(Editors, SpinEditRules) {
  TPopupSpinEdit s(nullptr, &host);
  // The minimum is INT_MIN, so any int value fits.
  EXPECT_EQ(s.minimum(), INT_MIN);
  s.Done = false;
  s.SetValue(5);
  Open(s);
  // Up steps the value from 5 to 6, which Return commits as "6".
  QTest::keyClick(&s, Qt::Key_Up);
  QTest::keyClick(&s, Qt::Key_Return);
  EXPECT_EQ(commits, (decltype(commits){{"p", "6"}}));
  EXPECT_EQ(log, (std::vector<std::string>{"update", "return"}));
  Activate(&other);
  EXPECT_EQ(commits.size(), 1u);

  Activate(&host);
  s.Done = false;
  Open(s);
  QTest::keyClick(&s, Qt::Key_Escape);
  Activate(&other);
  EXPECT_EQ(commits.size(), 1u) << "Escape never commits";

  Activate(&host);
  s.Done = false;
  Open(s);
  // The context menu runs to its end inside the event; deactivation meanwhile changes nothing.
  bool sawOpen = false;
  // This timer fires inside the context menu's own loop, since sendEvent does not return until the
  // menu closes; it samples ContextMenuOpen and deactivates while the menu runs.
  QTimer::singleShot(0, [&] {
    sawOpen = s.ContextMenuOpen;
    Activate(&other);
    EXPECT_TRUE(s.isVisible());
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), s.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&s, &menuEvent);
  EXPECT_TRUE(sawOpen);
  EXPECT_FALSE(s.ContextMenuOpen);
  EXPECT_EQ(commits.size(), 1u);
  // The value stayed 6, so this deactivation commits "6" a second time.
  Activate(&s);
  Activate(&other);
  EXPECT_EQ(commits.size(), 2u);
  EXPECT_EQ(commits.back().second, "6");
}

TEST_F(Editors, MaskEditValidatesBeforeCommitting) {
  TPopupMaskEdit m(nullptr, &host);
  m.SetEditMask("000-000;1;_");
  m.Done = false;
  Open(m);
  // The cursor starts at the first slot so typed digits fill the mask from the left.
  m.setCursorPosition(0);
  QTest::keyClicks(&m, "12");
  // "12" leaves four required digits blank in 000-000, so Return is refused and the editor stays
  // open.
  QTest::keyClick(&m, Qt::Key_Return);
  EXPECT_TRUE(m.isVisible()) << "an incomplete text keeps the editor open";
  EXPECT_TRUE(commits.empty());
  QTest::keyClicks(&m, "3456");
  QTest::keyClick(&m, Qt::Key_Return);
  EXPECT_EQ(commits, (decltype(commits){{"p", "123-456"}}));
  EXPECT_EQ(log, (std::vector<std::string>{"update", "return"}));

  Activate(&host);
  m.Done = false;
  m.SetText("");
  Open(m);
  m.setCursorPosition(0);
  QTest::keyClicks(&m, "9");
  Activate(&other);
  EXPECT_EQ(commits.size(), 1u) << "an invalid text is dropped on deactivation";
  EXPECT_FALSE(m.isVisible());

  Activate(&host);
  m.Done = false;
  // With literals saved (the ";1" field), the digits 654321 commit as "654-321" on deactivation.
  m.SetText("654321");
  Open(m);
  QTest::keyClick(&m, Qt::Key_Escape);
  Activate(&other);
  EXPECT_EQ(commits.size(), 1u);

  Activate(&host);
  m.Done = false;
  Open(m);
  Activate(&other);
  EXPECT_EQ(commits.back().second, "654-321");
}

TEST_F(Editors, ListBoxChoosesByKeyOrMouse) {
  TPopupListBox l(nullptr, &host);
  l.Items()->SetText("red\ngreen\nblue");
  Open(l, TRect(150, 160, 250, 260));
  l.SetItemIndex(0);
  // From index 0, Down selects "green", which Return commits.
  QTest::keyClick(&l, Qt::Key_Down);
  QTest::keyClick(&l, Qt::Key_Return);
  EXPECT_EQ(commits, (decltype(commits){{"p", "green"}}));
  EXPECT_EQ(log, (std::vector<std::string>{"update", "return"}));
  // A choice detaches the list from its host; the next Open re-parents it through SetParent.
  EXPECT_EQ(l.parentWidget(), nullptr) << "detached from the host";
  EXPECT_FALSE(l.isVisible());

  Activate(&host);
  Open(l, TRect(150, 160, 250, 260));
  EXPECT_EQ(l.parentWidget(), &host);
  const QRect blue = l.visualItemRect(l.item(2));
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, blue.center());
  EXPECT_EQ(commits.back().second, "blue");
  EXPECT_EQ(log.back(), "update") << "a mouse choice does not advance";
  EXPECT_FALSE(l.isVisible());

  Activate(&host);
  Open(l, TRect(150, 160, 250, 260));
  // A selection alone is no choice: losing the activation hides the list with no commit.
  l.SetItemIndex(0);
  Activate(&other);
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(commits.size(), 2u) << "clicking outside changes nothing";
  Activate(&host);
  Open(l, TRect(150, 160, 250, 260));
  QTest::keyClick(&l, Qt::Key_Escape);
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(Editors, ListBoxSizesToItsWidestEntry) {
  TPopupListBox l(nullptr, &host);
  l.Items()->SetText("a\nthe widest entry\nmid");
  Open(l, TRect(150, 160, 200, 400));
  l.SizeDropDownWidth();
  // The width is the widest entry plus 10; after 60 more entries in a 100-pixel height, the scroll
  // bar's width is added, and an empty list sizes to 0.
  EXPECT_EQ(l.width(), l.TextWidth("the widest entry") + 10);
  TStringList many;
  for (int i = 0; i < 60; ++i) l.Items()->Add("entry " + std::to_string(i));
  l.SetHeight(100);
  // Lets the list lay out its new items so the scroll bar is present before measuring.
  QCoreApplication::processEvents();
  l.SizeDropDownWidth();
  EXPECT_EQ(l.width(), l.TextWidth("the widest entry") + 10 + l.ScrollBarWidth()) << "room for the scroll bar";
  l.Items()->Clear();
  QCoreApplication::processEvents();
  l.SizeDropDownWidth();
  EXPECT_EQ(l.width(), 0);
}

TEST_F(Editors, DatePickerCommitsItsFormattedValue) {
  LoadFormatSettings(QLocale::c());
  TPopupDatePicker d(nullptr, &host);
  d.SetKind(dtkDate);
  // In the C locale the short date format is m/d/yyyy, so this date commits as "12/12/2026" and 31
  // January later as "1/31/2026", with no leading zero.
  d.SetDate(EncodeDate(2026, 12, 12));
  d.Done = false;
  Open(d);
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(commits, (decltype(commits){{"p", "12/12/2026"}}));
  EXPECT_EQ(log, (std::vector<std::string>{"update", "return"}));

  Activate(&host);
  d.SetKind(dtkTime);
  d.ReInit();
  d.SetTime(EncodeTime(10, 30, 0));
  d.Done = false;
  Open(d);
  Activate(&other);
  EXPECT_EQ(commits.back().second, "10:30:00");

  Activate(&host);
  d.Done = false;
  Open(d);
  QTest::keyClick(&d, Qt::Key_Escape);
  Activate(&other);
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(Editors, DroppedDownCalendarDoesNotCommit) {
  LoadFormatSettings(QLocale::c());
  TPopupDatePicker d(nullptr, &host);
  d.SetKind(dtkDate);
  d.SetDate(EncodeDate(2026, 1, 31));
  d.Done = false;
  Open(d);
  d.DropDown();
  QCoreApplication::processEvents();
  ASSERT_TRUE(d.DroppedDown());
  // The deactivation is also sent straight to the picker while its calendar is dropped down;
  // neither path may commit.
  QEvent deactivate(QEvent::ActivationChange);
  Activate(&other);
  QApplication::sendEvent(&d, &deactivate);
  EXPECT_TRUE(commits.empty());
  // Closing the calendar popup lets the next deactivation commit the date.
  QApplication::activePopupWidget()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(d.DroppedDown());
  Activate(&d);
  Activate(&other);
  EXPECT_EQ(commits, (decltype(commits){{"p", "1/31/2026"}}));
}

// A mask reads pattern;save-literals;blank: with ";0" the text drops literals ("123456"), blanks
// show as the blank character in the edit text and as spaces in the text, and "CC;0" with no third
// field still shows "_".
TEST(MaskGrammar, MasksAndTexts) {
  LoadFormatSettings(QLocale::c());
  struct Case {
    const char* mask;
    const char* typed;
    const char* editText;
    const char* text;
    bool valid;
  } cases[] = {
      {"000-000;1;_", "123456", "123-456", "123-456", true},
      {"000-000;0;_", "123456", "123-456", "123456", true},
      {"000-000;1;_", "12", "12_-___", "12 -   ", false},
      {"999;1;_", "", "___", "   ", true},
      {"!99/99/00;1;_", "121226", "12/12/26", "12/12/26", true},
      {">LL<ll;1;_", "abCD", "ABcd", "ABcd", true},
      {"LLL;1;*", "ab", "ab*", "ab ", false},
      {"AAA;1;_", "a1b", "a1b", "a1b", true},
      {"\\(000\\) 000;1;_", "555123", "(555) 123", "(555) 123", true},
      {"#99;1;_", "-12", "-12", "-12", true},
      {"00:00;1;_", "1030", "10:30", "10:30", true},
      {"CC;0", "x", "x_", "x ", false},
  };
  for (const Case& k : cases) {
    TEditMask mask(k.mask);
    // Typed characters fill the mask's slots in order, with literals placed between them.
    const std::string edit = mask.EditTextFromText(k.typed);
    EXPECT_EQ(edit, k.editText) << k.mask;
    EXPECT_EQ(mask.TextFromEditText(edit), k.text) << k.mask;
    EXPECT_EQ(mask.IsValid(edit), k.valid) << k.mask;
  }
  // The widget follows the same rules while the user types.
  TMaskEdit edit;
  edit.SetEditMask("000-000;0;_");
  edit.setCursorPosition(0);
  // The digit slot rejects 'a', so "12a3" gives 123-___.
  QTest::keyClicks(&edit, "12a3");
  EXPECT_EQ(edit.EditText(), "123-___");
  // The incomplete text makes ValidateEdit throw EDBEditError; the try block checks its message.
  EXPECT_THROW(edit.ValidateEdit(), EDBEditError);
  try {
    edit.ValidateEdit();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid input value");
  }
  QTest::keyClicks(&edit, "456");
  EXPECT_EQ(edit.Text(), "123456");
  EXPECT_NO_THROW(edit.ValidateEdit());
  // ">" turns the following letters upper case, so typed "xy" reads "XY".
  edit.SetEditMask(">LL;1;_");
  edit.SetText("");
  edit.setCursorPosition(0);
  QTest::keyClicks(&edit, "xy");
  EXPECT_EQ(edit.Text(), "XY");
}

TEST(Menus, PopupRunsTheChosenItem) {
  TPopupMenu menu;
  std::string chosen;
  for (const char* caption : {"daily", "weekly", "monthly", "&Yearly"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    item->OnClick = [&chosen](TObject* sender) { chosen = static_cast<TMenuItem*>(sender)->Caption(); };
    menu.Items()->Add(item);
  }
  std::vector<std::string> shown;
  // This timer fires inside Popup's blocking loop; two Downs from no selection reach "weekly".
  QTimer::singleShot(0, [&] {
    shown = menu.ShownCaptions();
    QMenu* m = menu.Shown();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pos(), QPoint(300, 200));
    QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
  });
  menu.Popup(300, 200);
  EXPECT_EQ(chosen, "weekly");
  // With automatic hotkeys each caption gains a leading "&" unless it has one, as "&Yearly"
  // already does.
  EXPECT_EQ(shown, (std::vector<std::string>{"&daily", "&weekly", "&monthly", "&Yearly"}));
  // In manual mode captions show as written, and closing without a choice runs no OnClick, leaving
  // chosen empty.
  menu.SetAutoHotkeys(maManual);
  QTimer::singleShot(0, [&] {
    shown = menu.ShownCaptions();
    menu.Shown()->close();
  });
  chosen.clear();
  menu.Popup(10, 10);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(shown[0], "daily");
}

TEST(FormsAndDates, DesktopHintsAndDateText) {
  EXPECT_GT(Screen->DesktopWidth(), 0);
  EXPECT_GT(Screen->DesktopHeight(), 0);
  QWidget main;
  main.show();
  Application->SetMainForm(&main);
  EXPECT_EQ(Application->MainFormHandle(), HandleOf(&main));
  Application->SetMainForm(nullptr);
  LoadFormatSettings(QLocale::c());
  // The month comes first in m/d/yyyy, so "31/12/2026" has no month 31 and fails.
  EXPECT_EQ(FormatSettings.ShortDateFormat, "m/d/yyyy");
  TDateTime v = 0;
  EXPECT_TRUE(TryStrToDate("12/31/2026", v));
  EXPECT_EQ(DateToStr(v), "12/31/2026");
  EXPECT_FALSE(TryStrToDate("31/12/2026", v));
  EXPECT_FALSE(TryStrToDate("not a date", v));
  EXPECT_TRUE(TryStrToTime("10:30", v));
  EXPECT_EQ(TimeToStr(v), "10:30:00");
  // A PM hour is moved to 24-hour form: "1:05 PM" reads 13:05:00.
  EXPECT_TRUE(TryStrToTime("1:05 PM", v));
  EXPECT_EQ(TimeToStr(v), "13:05:00");
  EXPECT_FALSE(TryStrToTime("25:00", v));
  LoadFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatSettings.DateSeparator, '.');
  EXPECT_TRUE(TryStrToDate("31.12.2026", v));
  // The German format parses a four-digit year yet writes a two-digit one.
  EXPECT_EQ(DateToStr(v), "31.12.26");
  LoadFormatSettings(QLocale::c());
}

TEST(FormsAndDates, NumbersOutOfRangeAreNoDateOrTime) {
  LoadFormatSettings(QLocale::c());
  // The rows hold digit runs far longer than any integer type, a seven-digit day and a six-digit
  // year; each must be rejected as both date and time, and only the two plain rows pass.
  const std::string many(40, '9');
  struct Row {
    std::string text;
    bool date, time;
  } rows[] = {
      {"12/31/2026", true, false},
      {"1:05 PM", false, true},
      {many, false, false},
      {many + "/1/2026", false, false},
      {"1/" + many + "/2026", false, false},
      {"1/1/" + many, false, false},
      {"12/31/" + std::string(19, '1'), false, false},
      {"12/31/9223372036854775808", false, false},
      {many + ":00", false, false},
      {"10:" + many, false, false},
      {"10:30:" + many + " PM", false, false},
      {std::string(2000, '7') + "/" + std::string(2000, '8'), false, false},
      {"1234567/1/2026", false, false},
      {"1/1/999999", false, false},
  };
  for (const Row& r : rows) {
    // v is preset, but only the return value is checked.
    TDateTime v = -1;
    EXPECT_EQ(TryStrToDate(r.text, v), r.date) << r.text.substr(0, 60);
    EXPECT_EQ(TryStrToTime(r.text, v), r.time) << r.text.substr(0, 60);
  }
}
