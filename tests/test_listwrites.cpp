// Both markup lists, driven by Qt events: writes into sorted lists, writes
// that address the edited item while handlers change the items, embedded
// check widgets pressed and released, and hints.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

enum class Kind { ListBox, CheckList };

const char* Name(Kind k) { return k == Kind::ListBox ? "ListBox" : "CheckList"; }

// A window with one list of either kind.
class ListHost {
 public:
  explicit ListHost(Kind kind) : kind(kind) {
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 400);
    if (kind == Kind::ListBox)
      list = new TParamListBox(nullptr, &window);
    else
      list = checks = new TParamCheckList(nullptr, &window);
    list->SetBounds(10, 10, 500, 300);
    list->Font()->SetName("DejaVu Sans");
    list->Font()->SetSize(10);
    list->SetItemHeight(24);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
  }
  ~ListHost() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete list.data();
  }
  ListHost(const ListHost&) = delete;
  ListHost& operator=(const ListHost&) = delete;

  void Fill(const std::vector<std::string>& items) {
    list->Items()->Clear();
    for (const std::string& s : items) list->Items()->Add(s);
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> r;
    for (int i = 0; i < list->Count(); ++i) r.push_back(list->Items()->Strings(i));
    return r;
  }
  QWidget* Port() { return list->viewport(); }
  // The middle of anchor href in item, from the engine's own rectangle.
  QPoint Center(int item, const std::string& href) {
    const int focus = list->FocusIndex();
    const int selected = list->ItemIndex();
    list->SetItemIndex(item);
    list->SetFocusIndex(list->GetParamItemIndex(item, href));
    const TRect r = list->GetParamRect(href);
    list->SetItemIndex(selected);
    list->SetFocusIndex(focus);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // The middle of the embedded widget id in item, found by hit-testing the row.
  QPoint Widget(int item, const std::string& id) {
    const TRect row = list->ItemRect(item);
    for (int y = row.Top; y < row.Bottom; ++y)
      for (int x = row.Left; x < row.Right; ++x) {
        int at = -1;
        TRect anchor, control;
        std::string cid, type, value;
        list->IsParam(x, y, false, at, anchor, control, cid, type, value);
        if (cid == id && at == item) return QPoint((control.Left + control.Right) / 2, (control.Top + control.Bottom) / 2);
      }
    ADD_FAILURE() << "no widget " << id << " in item " << item;
    return QPoint();
  }
  // Opens the EDIT parameter href of item, replaces its text and commits with Return.
  void EditTo(int item, const std::string& href, const char* text) {
    QTest::mouseClick(Port(), Qt::LeftButton, {}, Center(item, href));
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, list.data()) << "an editor is open";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  std::string Value(int item, const std::string& href) {
    std::string v;
    GetHREFValue(list->Items()->Strings(item), href, v);
    return v;
  }

  Kind kind;
  QWidget window;
  QPointer<TParamListBase> list;
  TParamCheckList* checks = nullptr;
};

std::string Edit(const char* value) { return std::string("<a href=\"p\" class=\"EDIT\">") + value + "</a>"; }
std::string Check(const char* value, const char* text) {
  return std::string("<CONTROL TYPE=\"check\" ID=\"k\" VALUE=\"") + value + "\"> " + text;
}
// A check widget as a toggle writes it back.
std::string Written(const char* value, const char* text) {
  std::string markup = Check("TRUE", text);
  SetControlValue(markup, "k", value);
  return markup;
}

bool SortedWithoutCase(const std::vector<std::string>& v) {
  for (size_t i = 1; i < v.size(); ++i)
    if (CompareText(v[i - 1], v[i]) > 0) return false;
  return true;
}

// ---------------------------------------------------------------- sorted lists

// A write into a sorted list: the item's new text goes in, the item moves to
// where it now sorts, and its state and the edit move with it.
enum class SortedWrite { Commit, SetParam, CheckWidget };

struct SortedCase {
  Kind kind;
  SortedWrite write;
};

std::string SortedCaseName(const ::testing::TestParamInfo<SortedCase>& info) {
  static const char* const writes[] = {"Commit", "SetParam", "CheckWidget"};
  return std::string(Name(info.param.kind)) + writes[int(info.param.write)];
}

class SortedListWrites : public ::testing::TestWithParam<SortedCase> {};

TEST_P(SortedListWrites, TheItemTakesItsNewTextAndMovesWithItsState) {
  const SortedCase& c = GetParam();
  ListHost h(c.kind);
  const bool widget = c.write == SortedWrite::CheckWidget;
  // The first item sorts last once written.
  if (widget)
    h.Fill({Written("FALSE", "two"), Written("TRUE", "one")});
  else
    h.Fill({Edit("apple"), Edit("mango"), Edit("peach")});
  h.list->SetSorted(true);
  ASSERT_EQ(h.list->Items()->Strings(0), widget ? Written("FALSE", "two") : Edit("apple"));
  if (h.checks) {
    h.checks->SetState(0, cbChecked);
    h.checks->SetIndent(0, 1);
  }
  int object = 7;
  h.list->Items()->SetObjects(0, &object);
  const int last = h.list->Count() - 1;
  // The event that reports the write names the item: where it went, once written.
  int reported = -2;
  h.list->OnParamChanged = [&](TObject*, int item, const std::string&, const std::string&, std::string&) {
    reported = item;
  };
  h.list->OnControlClick = [&](TObject*, int, int, int item, const std::string&, const std::string&,
                               const std::string&) { reported = item; };

  switch (c.write) {
    case SortedWrite::Commit: h.EditTo(0, "p", "zebra"); break;
    case SortedWrite::SetParam: h.list->SetParam("p", "zebra"); break;
    case SortedWrite::CheckWidget: QTest::mouseClick(h.Port(), Qt::LeftButton, {}, h.Widget(0, "k")); break;
  }
  ASSERT_TRUE(h.list) << "no crash";
  const std::vector<std::string> strings = h.Strings();
  EXPECT_TRUE(SortedWithoutCase(strings)) << "the list stays sorted";
  EXPECT_EQ(strings[last], widget ? Written("TRUE", "two") : Edit("zebra")) << "the new text went in";
  EXPECT_EQ(h.list->Items()->Objects(last), &object) << "the object moved with the item";
  if (h.checks) {
    EXPECT_EQ(h.checks->GetState(last), cbChecked) << "the check state moved with the item";
    EXPECT_EQ(h.checks->GetIndent(last), 1) << "the indent moved with the item";
    EXPECT_EQ(h.checks->GetState(0), cbUnchecked);
  }
  if (c.write != SortedWrite::SetParam) {
    // The list box reports a commit's change before its write.
    const bool before = c.kind == Kind::ListBox && c.write == SortedWrite::Commit;
    EXPECT_EQ(reported, before ? 0 : last) << "the report names the written item";
  }
  if (c.write == SortedWrite::Commit) {
    EXPECT_EQ(h.list->EditedItem(), last) << "the edit's addressing followed the item";
    EXPECT_EQ(h.list->ItemIndex(), last) << "the selection followed the item";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SortedListWrites,
    ::testing::Values(SortedCase{Kind::ListBox, SortedWrite::Commit}, SortedCase{Kind::ListBox, SortedWrite::SetParam},
                      SortedCase{Kind::ListBox, SortedWrite::CheckWidget},
                      SortedCase{Kind::CheckList, SortedWrite::Commit},
                      SortedCase{Kind::CheckList, SortedWrite::SetParam},
                      SortedCase{Kind::CheckList, SortedWrite::CheckWidget}),
    SortedCaseName);

// An edit open in a sorted list follows its item when another write moves it.
TEST(SortedListWrites, AnOpenEditFollowsItsItemWhenTheListIsSortedAgain) {
  for (Kind kind : {Kind::ListBox, Kind::CheckList}) {
    SCOPED_TRACE(Name(kind));
    ListHost h(kind);
    h.Fill({Edit("mango"), Edit("apple"), Edit("peach")});
    QTest::mouseClick(h.Port(), Qt::LeftButton, {}, h.Center(0, "p"));  // mango
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, h.list.data());
    h.list->SetSorted(true);  // apple, mango, peach
    ASSERT_EQ(h.list->EditedItem(), 1);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "banana");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(h.Strings(), (std::vector<std::string>{Edit("apple"), Edit("banana"), Edit("peach")}));
  }
}

// ------------------------------------------------- writes address the edited item

// A handler raised during the commit deletes the edited item, or inserts an
// item above it: the value goes into the edited item wherever it now is, or
// nowhere.
enum class Handler { Select, EditDone, Changed };
enum class Change { DeleteEdited, InsertAbove };

struct IdentityCase {
  Kind kind;
  Handler handler;
  Change change;
};

class EditWritesTheEditedItem : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(EditWritesTheEditedItem, WhateverTheHandlerDoesToTheItems) {
  const IdentityCase& c = GetParam();
  ListHost h(c.kind);
  h.Fill({Edit("zero"), Edit("one"), Edit("two")});
  bool done = false;
  auto change = [&] {
    if (done) return;
    done = true;
    if (c.change == Change::DeleteEdited)
      h.list->Items()->Delete(1);
    else
      h.list->Items()->Insert(0, Edit("inserted"));
  };
  switch (c.handler) {
    case Handler::Select:
      h.list->OnParamSelect = [&](TObject*, int, const std::string&, const std::string&) { change(); };
      break;
    case Handler::EditDone:
      h.list->OnParamEditDone = [&](TObject*, int, const std::string&, std::string&) { change(); };
      break;
    case Handler::Changed:
      h.list->OnParamChanged = [&](TObject*, int, const std::string&, const std::string&, std::string&) { change(); };
      break;
  }
  h.EditTo(1, "p", "new");
  ASSERT_TRUE(done) << "the handler ran";
  if (c.change == Change::DeleteEdited)
    EXPECT_EQ(h.Strings(), (std::vector<std::string>{Edit("zero"), Edit("two")})) << "nothing else is written";
  else
    EXPECT_EQ(h.Strings(), (std::vector<std::string>{Edit("inserted"), Edit("zero"), Edit("new"), Edit("two")}));
}

std::vector<IdentityCase> IdentityCases() {
  std::vector<IdentityCase> v;
  for (Kind k : {Kind::ListBox, Kind::CheckList})
    for (Handler e : {Handler::Select, Handler::EditDone, Handler::Changed})
      for (Change m : {Change::DeleteEdited, Change::InsertAbove}) v.push_back({k, e, m});
  return v;
}

std::string IdentityCaseName(const ::testing::TestParamInfo<IdentityCase>& info) {
  static const char* const handlers[] = {"Select", "EditDone", "Changed"};
  static const char* const changes[] = {"DeletesTheItem", "InsertsAbove"};
  return std::string(Name(info.param.kind)) + handlers[int(info.param.handler)] + changes[int(info.param.change)];
}

INSTANTIATE_TEST_SUITE_P(Lists, EditWritesTheEditedItem, ::testing::ValuesIn(IdentityCases()), IdentityCaseName);

// ------------------------------------------------------- embedded check widgets

// A check widget toggles, and raises OnControlClick, only when the press and
// the release were on it, in the same item.
enum class Gesture { ClickOnIt, PressElsewhere, RowsMoveBetween, ReleaseOnAnotherRow };

struct WidgetCase {
  Kind kind;
  Gesture gesture;
};

class CheckWidgetPressAndRelease : public ::testing::TestWithParam<WidgetCase> {};

TEST_P(CheckWidgetPressAndRelease, TogglesOnlyForItsOwnPress) {
  const WidgetCase& c = GetParam();
  ListHost h(c.kind);
  h.Fill({Check("FALSE", "first"), Check("FALSE", "second")});
  int clicks = 0;
  h.list->OnControlClick = [&](TObject*, int, int, int, const std::string&, const std::string&, const std::string&) {
    ++clicks;
  };
  const QPoint on = h.Widget(0, "k");
  switch (c.gesture) {
    case Gesture::ClickOnIt: QTest::mouseClick(h.Port(), Qt::LeftButton, {}, on); break;
    case Gesture::PressElsewhere: {
      const TRect row = h.list->ItemRect(0);
      QTest::mousePress(h.Port(), Qt::LeftButton, {}, QPoint(row.Right - 5, on.y()));
      QTest::mouseMove(h.Port(), on);
      QTest::mouseRelease(h.Port(), Qt::LeftButton, {}, on);
      break;
    }
    case Gesture::RowsMoveBetween:
      QTest::mousePress(h.Port(), Qt::LeftButton, {}, on);
      h.list->Items()->Insert(0, Check("FALSE", "inserted"));
      QTest::mouseRelease(h.Port(), Qt::LeftButton, {}, on);
      break;
    case Gesture::ReleaseOnAnotherRow: {
      const QPoint below = h.Widget(1, "k");
      QTest::mousePress(h.Port(), Qt::LeftButton, {}, on);
      QTest::mouseMove(h.Port(), below);
      QTest::mouseRelease(h.Port(), Qt::LeftButton, {}, below);
      break;
    }
  }
  const bool toggles = c.gesture == Gesture::ClickOnIt;
  EXPECT_EQ(clicks, toggles ? 1 : 0);
  for (int i = 0; i < h.list->Count(); ++i) {
    std::string v;
    GetControlValue(h.list->Items()->Strings(i), "k", v);
    EXPECT_EQ(v, toggles && i == 0 ? "TRUE" : "FALSE") << "item " << i;
  }
}

std::vector<WidgetCase> WidgetCases() {
  std::vector<WidgetCase> v;
  for (Kind k : {Kind::ListBox, Kind::CheckList})
    for (Gesture g : {Gesture::ClickOnIt, Gesture::PressElsewhere, Gesture::RowsMoveBetween,
                      Gesture::ReleaseOnAnotherRow})
      v.push_back({k, g});
  return v;
}

std::string WidgetCaseName(const ::testing::TestParamInfo<WidgetCase>& info) {
  static const char* const gestures[] = {"ClickOnIt", "PressElsewhere", "RowsMoveBetween", "ReleaseOnAnotherRow"};
  return std::string(Name(info.param.kind)) + gestures[int(info.param.gesture)];
}

INSTANTIATE_TEST_SUITE_P(Lists, CheckWidgetPressAndRelease, ::testing::ValuesIn(WidgetCases()), WidgetCaseName);

// ---------------------------------------------------------------------- hints

// Sends the tool-tip event as Qt sends it to the widget under the pointer.
bool SendToolTip(QWidget* port, QPoint at) {
  QHelpEvent help(QEvent::ToolTip, at, port->mapToGlobal(at));
  QApplication::sendEvent(port, &help);
  return help.isAccepted();
}

void SetHintHandler(ListHost& h, std::function<void(bool& show)> f) {
  h.list->SetParamHint(true);
  if (h.checks)
    h.checks->OnParamHint = [f](TObject*, const std::string&, std::string&, bool& show) { f(show); };
  else
    h.list->OnParamHint = [f](TObject*, int, const std::string&, std::string&, bool& show) { f(show); };
}

// A hint the handler declines is asked for once, as one that shows is.
TEST(ListHints, EachHintIsRaisedOnce) {
  for (Kind kind : {Kind::ListBox, Kind::CheckList})
    for (bool decline : {false, true}) {
      SCOPED_TRACE(std::string(Name(kind)) + (decline ? " declined" : " shown"));
      ListHost h(kind);
      h.Fill({"see <a href=\"p\" hint=\"the hint\">here and there</a>"});
      int raised = 0;
      SetHintHandler(h, [&](bool& show) {
        ++raised;
        if (decline) show = false;
      });
      SendToolTip(h.Port(), h.Center(0, "p"));
      EXPECT_EQ(raised, 1);
      EXPECT_EQ(QToolTip::isVisible(), !decline);
      QToolTip::hideText();
    }
}

// A hint handler runs a dialog in whose loop the application frees the list,
// for a hint sent as Qt's tool-tip timer sends it and for one that timer
// raises itself: no hint shows for the list, nothing reads it, and it goes.
TEST(ListHints, NoHintForAListFreedByTheHintHandler) {
  for (Kind kind : {Kind::ListBox, Kind::CheckList})
    for (bool byTimer : {false, true}) {
      SCOPED_TRACE(std::string(Name(kind)) + (byTimer ? " Qt's timer" : " sent"));
      QToolTip::hideText();
      ListHost h(kind);
      h.Fill({"see <a href=\"p\" hint=\"the hint\">here and there</a>"});
      const QPoint at = h.Center(0, "p");
      QWidget* port = h.Port();
      bool raised = false;
      SetHintHandler(h, [&](bool&) {
        // The handler itself goes with the list: only locals after the dialog.
        QPointer<TParamListBase> list = h.list;
        bool* wasRaised = &raised;
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
          list->deleteLater();
          QTimer::singleShot(10, &dialog, &QDialog::accept);
        });
        dialog.exec();
        *wasRaised = true;
      });
      if (byTimer) {
        QTest::mouseMove(port, at);
        QTest::qWait(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) + 400);
      } else {
        SendToolTip(port, at);
      }
      EXPECT_TRUE(raised) << "the hint handler ran";
      EXPECT_FALSE(QToolTip::isVisible()) << "no hint for a freed list";
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(h.list.isNull()) << "the list went";
      QToolTip::hideText();
    }
}

}  // namespace

#include <QCheckBox>
#include <QStyleOptionButton>
#include <cmath>

namespace {

// A dark palette as an application sets one for all its widgets.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 32), text(225, 225, 225);
  for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text}, {QPalette::Base, base},
                              {QPalette::AlternateBase, window}, {QPalette::Text, text}, {QPalette::Button, window},
                              {QPalette::ButtonText, text}, {QPalette::Highlight, QColor(42, 110, 190)},
                              {QPalette::HighlightedText, QColor(Qt::white)}, {QPalette::Light, QColor(80, 80, 84)},
                              {QPalette::Midlight, QColor(62, 62, 66)}, {QPalette::Dark, QColor(20, 20, 22)},
                              {QPalette::Shadow, QColor(Qt::black)}})
    p.setColor(role, colour);
  return p;
}

// Sets the application's palette for one test.
class AppPalette {
 public:
  explicit AppPalette(bool dark) : m_old(QApplication::palette()) {
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
  }
  ~AppPalette() { QApplication::setPalette(m_old); }

 private:
  QPalette m_old;
};


// The largest contrast of the pixels of area with the colour at surface.
double Standout(const QImage& image, const QRect& area, QPoint surface) {
  const QRgb back = image.pixel(surface);
  double best = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, ContrastRatio(image.pixel(x, y), back));
  return best;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

class ListLooks : public ::testing::TestWithParam<std::pair<Kind, bool>> {};

// Unchecked boxes of a check list and embedded check widgets stand out from
// their row at least as far as the style's own check box from its window.
TEST_P(ListLooks, CheckBoxesStandOutAsTheStylesOwn) {
  const auto [kind, dark] = GetParam();
  const AppPalette palette(dark);
  QWidget holder;
  holder.setAutoFillBackground(true);
  holder.resize(120, 40);
  auto* own = new QCheckBox("own", &holder);
  own->move(10, 10);
  own->resize(100, 24);
  holder.show();
  QCoreApplication::processEvents();
  QStyleOptionButton opt;
  opt.initFrom(own);
  const QRect indicator = own->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, own).translated(own->pos());
  const double styles = Standout(holder.grab().toImage(), indicator, QPoint(2, 2));

  ListHost h(kind);
  h.Fill({"plain <CONTROL TYPE=\"check\" ID=\"k\" VALUE=\"FALSE\"> row", "other"});
  h.list->SetItemIndex(1);
  QCoreApplication::processEvents();
  const QImage image = h.Port()->grab().toImage();
  const TRect row = h.list->ItemRect(0);
  const QPoint surface(row.Right - 3, (row.Top + row.Bottom) / 2);
  ASSERT_GT(styles, 1.05) << "the style's own box shows";
  TRect anchor, control;
  int at = -1;
  std::string id, type, value;
  const QPoint widget = h.Widget(0, "k");
  h.list->IsParam(widget.x(), widget.y(), false, at, anchor, control, id, type, value);
  EXPECT_GE(Standout(image, ToQRect(control), surface), styles * 0.98) << "the embedded check widget";
  if (h.checks) {
    const QRect column(row.Left, row.Top, h.checks->GetItemIndent(0), row.Height());
    EXPECT_GE(Standout(image, column, surface), styles * 0.98) << "the item's check box";
  }
}

// The focus frame on a selected row stands out from the selection as far as
// the row's text does.
TEST_P(ListLooks, FocusFrameOnTheSelectionStandsOut) {
  const auto [kind, dark] = GetParam();
  const AppPalette palette(dark);
  ListHost h(kind);
  h.Fill({"first", "second", "third"});
  h.list->setFocus();
  h.list->SetItemIndex(1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(h.list->hasFocus());
  const QImage image = h.Port()->grab().toImage();
  const TRect row = h.list->ItemRect(1);
  const QRect topEdge(row.Left + 20, row.Top, row.Width() - 40, 1);
  const QPoint selection(row.Right - 3, (row.Top + row.Bottom) / 2);
  const QPalette& pal = QApplication::palette();
  const double text = ContrastRatio(pal.color(QPalette::HighlightedText).rgb(), pal.color(QPalette::Highlight).rgb());
  ASSERT_EQ(image.pixel(selection), pal.color(QPalette::Highlight).rgb()) << "the row shows the selection";
  EXPECT_GE(Standout(image, topEdge, selection), text * 0.9);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListLooks,
                         ::testing::Values(std::pair{Kind::ListBox, false}, std::pair{Kind::ListBox, true},
                                           std::pair{Kind::CheckList, false}, std::pair{Kind::CheckList, true}),
                         [](const auto& info) {
                           return std::string(Name(info.param.first)) + (info.param.second ? "Dark" : "Light");
                         });

}  // namespace
