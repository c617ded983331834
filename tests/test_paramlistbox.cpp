/*
 * Tests a list box whose item text holds parameter anchors, editable values and inline controls,
 * using GoogleTest and Qt's input helpers. A CountingList subclass records which items get
 * painted. A fixture places it in a shown window and logs the edit, select and change callbacks as
 * strings. Tests cover anchor lookup, encoded storage, item heights with wrapping and the scroll
 * bar, the edit flow with Return advance, toggles and menus, arrow-key anchor focus, hover and
 * blink. Other tests change or delete items, or the list itself, from handlers or while an editor
 * is open.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include <QDialog>
#include <QPointer>
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// Counts the items painted.
class CountingList : public TParamListBox {
 public:
  using TParamListBox::TParamListBox;
  // Each DrawItem call appends its index in paint order. Tests clear it after a full repaint.
  std::vector<int> drawn;

 protected:
  // Records the index, then paints through the base class, so the output is unchanged.
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override {
    drawn.push_back(Index);
    TParamListBox::DrawItem(Index, Rect, State);
  }
};

// The same setup as the check-list fixture, without a fixed item height.
class ParamList : public ::testing::Test {
 protected:
  QWidget window;
  CountingList* list = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 400);
    list = new CountingList(nullptr, &window);
    list->SetBounds(10, 10, 500, 300);
    list->Font()->SetName("DejaVu Sans");
    list->Font()->SetSize(10);
    list->OnParamEditStart = [this](TObject*, int i, const std::string& h, std::string& v) {
      events.push_back("start " + std::to_string(i) + " " + h + "=" + v);
    };
    list->OnParamEditDone = [this](TObject*, int i, const std::string& h, std::string& v) {
      events.push_back("done " + std::to_string(i) + " " + h + "=" + v);
    };
    list->OnParamSelect = [this](TObject*, int i, const std::string& h, const std::string& v) {
      events.push_back("select " + std::to_string(i) + " " + h + "=" + v);
    };
    // Unlike the check-list fixture, this handler does not read back the stored value.
    list->OnParamChanged = [this](TObject*, int i, const std::string& h, const std::string& o, std::string& n) {
      events.push_back("changed " + std::to_string(i) + " " + h + " " + o + "->" + n);
    };
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Closes any popup left open, such as a menu, before the list is deleted.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete list;
  }
  void Fill(std::initializer_list<const char*> items) {
    list->Items()->Clear();
    for (const char* s : items) list->Items()->Add(s);
  }
  // The centre of anchor href in item, from the engine's own rectangle.
  QPoint Center(int item, const std::string& href) {
    // Selects the item and focuses the anchor, because GetParamRect takes only the href.
    list->SetItemIndex(item);
    list->SetFocusIndex(list->GetParamItemIndex(item, href));
    const TRect r = list->GetParamRect(href);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  QWidget* Port() { return list->viewport(); }
  // Both helpers send to the focused widget, which is the editor once one is open.
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

}  // namespace

TEST_F(ParamList, Defaults) {
  TParamListBox fresh;
  EXPECT_EQ(fresh.Version(), "1.3.3.2");
  // The version is read-only, so the setter has no effect.
  fresh.SetVersion("0");
  EXPECT_EQ(fresh.Version(), "1.3.3.2");
  EXPECT_EQ(fresh.EmptyParam(), "?");
  EXPECT_EQ(fresh.ParamColor(), clGreen);
  EXPECT_EQ(fresh.HoverColor(), clGreen);
  EXPECT_EQ(fresh.HoverFontColor(), clWhite);
  EXPECT_EQ(fresh.SelectionColor(), clHighlight);
  EXPECT_EQ(fresh.SelectionFontColor(), clHighlightText);
  EXPECT_EQ(fresh.ShadowOffset(), 1);
  EXPECT_TRUE(fresh.ShowSelection());
  EXPECT_TRUE(fresh.Hover());
  EXPECT_FALSE(fresh.Multiline());
  EXPECT_FALSE(fresh.EnableBlink());
  EXPECT_EQ(fresh.Style(), lbOwnerDrawVariable);
}

TEST_F(ParamList, ReferenceOperations) {
  Fill({"no parameters", "a <a href=\"abc\">1</a> b <a href=\"Two\">2</a>", "<a href=\"x\">x</a>",
        "dup <a href=\"abc\">4</a> and <a href=\"three\">3</a> <a href=\"z\">z</a>"});
  // Anchors across all items are counted, repeated hrefs included: 0 + 2 + 1 + 3 = 6.
  EXPECT_EQ(list->GetParamRefCount(), 6);
  // References are reported in upper case, whatever case the item text uses.
  const std::vector<std::string> names = {"ABC", "TWO", "X", "ABC", "THREE", "Z"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list->GetParamRefs(i), names[i]) << i;
  // Index 6 is one past the last reference and gives an empty string.
  EXPECT_EQ(list->GetParamRefs(6), "");
  struct {
    const char* href;
    int index, item;
  } lookups[] = {{"abc", 0, 1}, {"ABC", 0, 1}, {"two", 1, 1}, {"x", 2, 2}, {"three", 4, 3}, {"none", -1, -1}};
  for (const auto& k : lookups) {
    EXPECT_EQ(list->GetParamIndex(k.href), k.index) << k.href;
    EXPECT_EQ(list->GetParamRefIndex(k.href), k.item) << k.href;
  }
  // Item 3 holds three anchors, "Three" is its second, and item 0 holds none.
  EXPECT_EQ(list->GetParamItemRefCount(3), 3);
  EXPECT_EQ(list->GetParamItemIndex(3, "Three"), 1);
  EXPECT_EQ(list->GetParamItemIndex(0, "abc"), -1);
  EXPECT_EQ(list->GetParamItemRefs(3, 2), "Z");
  // Item 1 has two anchors. Asking for position 5 answers the first and moves the focus index to
  // 0.
  list->SetFocusIndex(7);
  EXPECT_EQ(list->GetParamItemRefs(1, 5), "ABC") << "past the end: the first";
  EXPECT_EQ(list->FocusIndex(), 0) << "and the focus goes to it";
  // An item without anchors, or a negative position, gives an empty string and leaves the focus
  // index at 7.
  list->SetFocusIndex(7);
  EXPECT_EQ(list->GetParamItemRefs(0, 1), "");
  EXPECT_EQ(list->GetParamItemRefs(1, -1), "");
  EXPECT_EQ(list->FocusIndex(), 7);
}

TEST_F(ParamList, ValuesAreStoredEncodedAndReadDecoded) {
  Fill({"<a href=\"p\">1</a>", "<a href=\"q\">2</a>", "<a href=\"p\">3</a>"});
  list->SetItemIndex(1);
  // The value is stored with entities, and both getters return it decoded. In this list box
  // GetParam decodes, unlike in the check list.
  list->SetItemParam(1, "q", "a & <b> \"c\"");
  EXPECT_EQ(list->Items()->Strings(1), "<a href=\"q\">a &amp; &lt;b&gt; &quot;c&quot;</a>");
  EXPECT_EQ(list->GetItemParam(1, "q"), "a & <b> \"c\"");
  EXPECT_EQ(list->GetParam("q"), "a & <b> \"c\"");
  EXPECT_EQ(list->ItemIndex(), 1) << "the selection is kept";
  // SetParam encodes here: x&y is stored as x&amp;y.
  list->SetParam("p", "x&y");
  EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\">x&amp;y</a>");
  EXPECT_EQ(list->Items()->Strings(2), "<a href=\"p\">3</a>") << "only the first item holding it";
  // Writing an href the item does not hold leaves the text as it was.
  list->SetItemParam(0, "missing", "v");
  EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\">x&amp;y</a>");
  EXPECT_EQ(list->GetItemParam(0, "missing"), "");
  EXPECT_EQ(list->GetParam("missing"), "");

  // Bad indexes.
  for (int bad : {-1, 3}) {
    try {
      list->GetItemParam(bad, "p");
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid item index");
    }
    EXPECT_THROW(list->SetItemParam(bad, "p", "v"), Exception);
    try {
      list->GetTextItem(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EHTMListBoxError& e) {
      EXPECT_EQ(e.Message(), "Item index out of range");
    }
  }
  // GetTextItem strips the tags but keeps the entities.
  EXPECT_EQ(list->GetTextItem(0), "x&amp;y") << "tags removed, entities kept";
}

TEST_F(ParamList, ItemHeights) {
  // The height of one text line in the list's font, measured on a 1x1 bitmap.
  const int lineH = [&] {
    TBitmap b(1, 1);
    b.Canvas()->Font()->Assign(*list->Font());
    return b.Canvas()->TextHeight("gh");
  }();
  list->SetItemHeight(40);
  Fill({"one line"});
  // ItemHeight acts as a minimum: the row is 40 even though its one line is shorter.
  EXPECT_EQ(list->ItemRect(0).Height(), 40) << "not below ItemHeight";
  list->SetItemHeight(4);
  list->Items()->Add("one line");
  // With ItemHeight 4 the row is one text line plus 4. For example, a line of 15 gives 19.
  EXPECT_EQ(list->ItemRect(1).Height(), lineH + 4);
  // Three lines when wrapped.
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(*list->Font());
  // The client width is set to the width of "word word" plus 8, so at most two words fit per line.
  // Adding the frame makes the client width exactly that.
  const int width = b.Canvas()->TextWidth("word word") + 8;
  list->SetBounds(10, 10, width + (list->Width() - list->ClientWidth()), 300);
  list->Items()->Add("word word word word word word");
  EXPECT_EQ(list->ItemRect(2).Height(), lineH + 4) << "one line without Multiline";
  list->SetMultiline(true);
  // Six words at two per line give three lines plus 4.
  EXPECT_EQ(list->ItemRect(2).Height(), 3 * lineH + 4);
  // A write re-measures the item.
  list->Items()->SetStrings(2, "word");
  // Rewriting the text measures the item again, back to one line.
  EXPECT_EQ(list->ItemRect(2).Height(), lineH + 4);
}

// Items that fit the full width but wrap once the vertical scroll bar takes
// its room are measured again at the narrower width.
TEST_F(ParamList, MultilineItemsFollowTheScrollBar) {
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(*list->Font());
  const int lineH = b.Canvas()->TextHeight("gh");
  const std::string text = "word word word word";
  const int frame = list->Width() - list->ClientWidth();
  // The client width just fits the text plus 8, and the height holds about ten lines, so forty
  // items need a vertical scroll bar.
  list->SetBounds(10, 10, b.Canvas()->TextWidth(text) + 8 + frame, 10 * lineH);
  list->SetMultiline(true);
  list->SetItemHeight(4);
  for (int i = 0; i < 40; ++i) list->Items()->Add(text);
  QCoreApplication::processEvents();
  // Confirms that the bar has taken its room and that the text no longer fits on one line.
  ASSERT_LT(list->ClientWidth(), b.Canvas()->TextWidth(text) + 6) << "the scroll bar shows";
  // At the narrower width each item wraps to two lines.
  EXPECT_EQ(list->ItemRect(0).Height(), 2 * lineH + 4);
  // A single item needs no bar, so at the full width it is measured again as one line.
  list->Items()->Clear();
  list->Items()->Add(text);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->ItemRect(0).Height(), lineH + 4) << "one line again without the bar";
}

TEST_F(ParamList, ClickEditReturnInTheThirdItem) {
  Fill({"first <a href=\"a\" class=\"EDIT\">one</a>", "second <a href=\"b\" class=\"EDIT\">two</a>",
        "third <a href=\"c\" class=\"EDIT\">three</a> and <a href=\"d\" class=\"EDIT\">four</a>"});
  // After Return commits a value, the editor opens on the next reference.
  list->SetAdvanceOnReturn(true);
  const QPoint at = Center(2, "c");
  // The selection is cleared so the click itself selects item 2.
  list->SetItemIndex(-1);
  QTest::mouseClick(Port(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->ItemIndex(), 2);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  Type("3 & <x>");
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->Items()->Strings(2),
            "third <a href=\"c\" class=\"EDIT\">3 &amp; &lt;x&gt;</a> and <a href=\"d\" class=\"EDIT\">four</a>");
  // The advanced edit reports its href in upper case, "D", unlike the click-started "c".
  EXPECT_EQ(events, (std::vector<std::string>{"start 2 c=three", "done 2 c=3 & <x>", "select 2 c=3 &amp; &lt;x&gt;",
                                              "changed 2 c three->3 & <x>", "start 2 D=four"}))
      << "Return advanced to the next parameter";
  Key(Qt::Key_Escape);
  // From the last reference the advance wraps to the first item.
  events.clear();
  // "d" is the last reference in the list, so Return wraps to item 0's first anchor, reported as
  // "A".
  list->EditParam(2, "d");
  QCoreApplication::processEvents();
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "start 0 A=one");
  EXPECT_EQ(list->ItemIndex(), 0);
  Key(Qt::Key_Escape);
}

TEST_F(ParamList, ToggleMenuValueAndClickEvent) {
  Fill({"<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>", "<a href=\"m\" class=\"MENU\" props=\"&amp;red|blue\">blue</a>"});
  // A toggle click logs no start event. It flips the value and reports done, select and changed
  // with "off".
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(0, "t"));
  EXPECT_EQ(list->GetItemParam(0, "t"), "off");
  EXPECT_EQ(events, (std::vector<std::string>{"done 0 t=off", "select 0 t=off", "changed 0 t on->off"}));

  events.clear();
  // The menu runs its own loop inside the click, so a zero-delay timer queued beforehand acts
  // inside it, picking the entry whose value is expected below.
  QTimer::singleShot(0, [] {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(1, "m"));
  EXPECT_EQ(list->GetItemParam(1, "m"), "&red") << "stored as written";
  // A menu pick logs start with the old value and then select and changed, with no done event.
  EXPECT_EQ(events, (std::vector<std::string>{"start 1 m=blue", "select 1 m=&red", "changed 1 m blue->&red"}));

  // The click event comes for parameters of every class, with the value as
  // stored: a toggle has flipped by then, and no edit starts for it.
  events.clear();
  // The handler records the value it is given, then replaces it with "off".
  list->OnParamClick = [&](TObject*, int i, const std::string& h, std::string& v) {
    events.push_back("click " + std::to_string(i) + " " + h + "=" + v);
    v = "off";
  };
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(0, "t"));
  // The toggle flips first, from off to on. The click event then sees "on", and writing the
  // handler's "off" logs a second change.
  EXPECT_EQ(events, (std::vector<std::string>{"done 0 t=on", "select 0 t=on", "changed 0 t off->on", "click 0 t=on", "changed 0 t on->off"}));
  EXPECT_EQ(list->GetItemParam(0, "t"), "off") << "the handler's value is written";
}

TEST_F(ParamList, ArrowKeysMoveBetweenAnchorsAndWrap) {
  Fill({"<a href=\"a\">a</a> <a href=\"b\">b</a> <a href=\"c\">c</a>", "only <a href=\"d\">d</a>"});
  list->setFocus();
  list->SetItemIndex(0);
  list->SetFocusIndex(0);
  // Right and Left move the focus among item 0's three anchors, wrapping from 2 to 0 and from 0 to
  // 2, while the selection stays on item 0.
  const std::vector<std::pair<Qt::Key, int>> steps = {
      {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 0}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1}};
  for (const auto& [key, focus] : steps) {
    QTest::keyClick(list, key);
    EXPECT_EQ(list->FocusIndex(), focus);
    EXPECT_EQ(list->ItemIndex(), 0);
  }
  // One anchor: the keys reach the list box unchanged.
  list->SetItemIndex(1);
  list->SetFocusIndex(0);
  QTest::keyClick(list, Qt::Key_Right);
  // With one anchor, Right leaves the focus index at 0.
  EXPECT_EQ(list->FocusIndex(), 0);
}

TEST_F(ParamList, HoverEnterExitAndCursor) {
  Fill({"go <a href=\"dest\">there</a> now"});
  std::vector<std::string> moves;
  list->OnParamEnter = [&](TObject*, int i, const std::string& h, const std::string& v) {
    moves.push_back("enter " + std::to_string(i) + " " + h + "=" + v);
  };
  list->OnParamExit = [&](TObject*, int i, const std::string& h, const std::string& v) {
    moves.push_back("exit " + std::to_string(i) + " " + h + "=" + v);
  };
  const QPoint at = Center(0, "dest");
  // On the anchor the cursor becomes a pointing hand and item 0 becomes the hover item.
  QTest::mouseMove(Port(), at);
  EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(list->HoverItem(), 0);
  // Moving to x = 3, off the anchor, logs an exit and restores the cursor.
  QTest::mouseMove(Port(), QPoint(3, at.y()));
  EXPECT_NE(list->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(Port(), at);
  // A Leave event sent to the list logs an exit with item -1.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list, &leave);
  EXPECT_EQ(moves, (std::vector<std::string>{"enter 0 dest=there", "exit 0 dest=there", "enter 0 dest=there",
                                             "exit -1 dest=there"}));
  EXPECT_NE(list->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ParamList, BlinkTicksRedrawOnlyBlinkingItems) {
  // The upper-case and lower-case blink tags are both used. Only index 1 is expected among the
  // repaints below.
  Fill({"plain", "<BLINK>blinks</BLINK>", "<blink>lower case</blink>", "also plain"});
  // A full paint first, then the log is cleared, so only the repaints driven by blinking are
  // recorded.
  list->repaint();
  list->drawn.clear();
  list->SetEnableBlink(true);
  // Waits long enough for at least one blink tick.
  QTest::qWait(1200);
  ASSERT_FALSE(list->drawn.empty());
  for (int i : list->drawn) EXPECT_EQ(i, 1);
  list->SetEnableBlink(false);
  // Turning blink off resets the phase to 0.
  EXPECT_EQ(list->BlinkPhase(), 0);
}

TEST_F(ParamList, CheckWidgetToggles) {
  // A check CONTROL whose VALUE starts as "true".
  Fill({"keep <CONTROL TYPE=\"check\" ID=\"k\" VALUE=\"true\"> it"});
  std::string clicked;
  // The two unnamed ints are ignored. Item, id and value are joined into one string.
  list->OnControlClick = [&](TObject*, int, int, int item, const std::string& id, const std::string&,
                             const std::string& value) { clicked = std::to_string(item) + id + value; };
  TBitmap b(1, 1);
  b.Canvas()->Font()->Assign(*list->Font());
  // The x of 2 plus the width of "keep " plus 8 lands inside the check control. The y is 8 pixels
  // above the row's bottom.
  const QPoint at(2 + b.Canvas()->TextWidth("keep ") + 8, list->ItemRect(0).Bottom - 8);
  QTest::mouseClick(Port(), Qt::LeftButton, {}, at);
  // The handler sees the value from before the toggle.
  EXPECT_EQ(clicked, "0ktrue");
  std::string v;
  GetControlValue(list->Items()->Strings(0), "k", v);
  // The item string now holds the new value, written in upper case.
  EXPECT_EQ(v, "FALSE");
}

// The edited item goes away, or is rewritten, while its editor is open: the
// commit writes nothing into another item.
TEST_F(ParamList, ItemDeletedWhileItsEditorIsOpen) {
  Fill({"<a href=\"p\" class=\"EDIT\">zero</a>", "<a href=\"p\" class=\"EDIT\">one</a>",
        "<a href=\"p\" class=\"EDIT\">two</a>"});
  // Opens the editor on item 1.
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(1, "p"));
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // Item 1 is deleted while its editor is open. Selecting index 1 then picks the former item 2.
  list->Items()->Delete(1);
  list->SetItemIndex(1);
  Type("new");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\" class=\"EDIT\">zero</a>");
  EXPECT_EQ(list->Items()->Strings(1), "<a href=\"p\" class=\"EDIT\">two</a>");

  // An item inserted above moves the edit with its item.
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(1, "p"));
  QCoreApplication::processEvents();
  editor = QApplication::focusWidget();
  // The insert moves the edited item from 1 to 2, and the commit follows it there.
  list->Items()->Insert(0, "new first");
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "2");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(list->Items()->Strings(2), "<a href=\"p\" class=\"EDIT\">2</a>");
  EXPECT_EQ(list->Items()->Strings(1), "<a href=\"p\" class=\"EDIT\">zero</a>");

  // Cleared altogether.
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(1, "p"));
  QCoreApplication::processEvents();
  editor = QApplication::focusWidget();
  // The list is cleared and a new item with the same href is added. The commit must leave its
  // value unchanged.
  list->Items()->Clear();
  list->Items()->Add("<a href=\"p\" class=\"EDIT\">fresh</a>");
  list->SetItemIndex(0);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(list->Items()->Strings(0), "<a href=\"p\" class=\"EDIT\">fresh</a>");
}

// The application frees the list inside a handler that runs a dialog (in
// whose loop the list goes): nothing may touch the list afterwards.
TEST_F(ParamList, FreedInAHandlerNothingTouchesIt) {
  // Schedules the list's deletion, then runs a modal dialog that a 20 ms timer accepts, before
  // control returns to the list's handler caller.
  const auto freeInDialog = [](QWidget* list) {
    list->deleteLater();
    QDialog dialog;
    QTimer::singleShot(20, &dialog, &QDialog::accept);
    dialog.exec();
  };
  struct Case {
    const char* name;
    // arm installs a handler that calls the given function. act triggers it, and when act is null
    // a mouse press on the toggle anchor does.
    std::function<void(TParamListBase*, std::function<void()>)> arm;
    std::function<void(TParamListBase*, QWidget*)> act;
  } cases[] = {
      {"select handler", [](TParamListBase* l, std::function<void()> f) {
         l->OnParamSelect = [f](TObject*, int, const std::string&, const std::string&) { f(); };
       }, nullptr},
      {"changed handler", [](TParamListBase* l, std::function<void()> f) {
         l->OnParamChanged = [f](TObject*, int, const std::string&, const std::string&, std::string&) { f(); };
       }, nullptr},
      {"click handler", [](TParamListBase* l, std::function<void()> f) {
         l->OnParamClick = [f](TObject*, int, const std::string&, std::string& v) { f(); v = "x"; };
       }, nullptr},
      {"key handler", [](TParamListBase* l, std::function<void()> f) {
         // The act for this case sends Down to the list itself, the viewport's parent.
         l->OnKeyDown = [f](TObject*, unsigned short&, TShiftState) { f(); };
       }, [](TParamListBase*, QWidget* port) { QTest::keyClick(port->parentWidget(), Qt::Key_Down); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh list for each case. The QPointer below becomes null once the list is deleted.
    auto* fresh = new TParamListBox(nullptr, &window);
    fresh->SetBounds(10, 10, 500, 300);
    fresh->Items()->Add("<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>");
    fresh->Items()->Add("second");
    QPointer<QWidget> alive(fresh);
    k.arm(fresh, [&] { freeInDialog(fresh); });
    if (k.act) {
      fresh->setFocus();
      fresh->SetItemIndex(0);
      k.act(fresh, fresh->viewport());
    } else {
      fresh->SetItemIndex(0);
      fresh->SetFocusIndex(0);
      const TRect r = fresh->GetParamRect("t");
      // A press alone is sent, and the handlers are expected to run from it.
      QTest::mousePress(fresh->viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    // Runs any deletion still pending, so `alive` shows whether the list went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Deletes a list that survived, so it does not stay into the next case.
    if (alive) delete fresh;
  }
  // A check list freed by its check-click handler.
  auto* checks = new TParamCheckList(nullptr, &window);
  checks->SetBounds(10, 10, 300, 200);
  checks->Items()->Add("rule");
  QPointer<QWidget> alive(checks);
  checks->OnCheckClick = [&](TObject*) { freeInDialog(checks); };
  const TRect r = checks->ItemRect(0);
  // The press lands just right of the middle of the first check column, item 0's box.
  QTest::mousePress(checks->viewport(), Qt::LeftButton, {}, QPoint(r.Left + TParamCheckList::GetCheckWidth() / 2 + 1, (r.Top + r.Bottom) / 2));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// A handler that deletes an item above the edited one: the value still goes
// into the edited item, wherever it now is.
TEST_F(ParamList, AHandlerMovingItemsKeepsTheWriteOnTheEditedItem) {
  // Items 1 and 2 hold identical toggles, so a write to the wrong one would show.
  Fill({"zero", "<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>", "<a href=\"t\" class=\"TOGGLE\" props=\"on|off\">on</a>"});
  list->OnParamSelect = [&](TObject*, int, const std::string&, const std::string&) {
    // Guarded by the count, so only the first select deletes item 0.
    if (list->Count() == 3) list->Items()->Delete(0);
  };
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(1, "t"));
  ASSERT_EQ(list->Count(), 2);
  // The clicked item moved from 1 to 0 and received the new value.
  EXPECT_EQ(list->GetItemParam(0, "t"), "off") << "the edited item";
  EXPECT_EQ(list->GetItemParam(1, "t"), "on") << "not the one that moved into its place";
  // The hover item is cleared after the items move.
  EXPECT_EQ(list->HoverItem(), -1) << "the hover is found again by the next move";
}
