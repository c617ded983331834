// The item delegate: markup with parameters in the cells of Qt's item views,
// edited in place through real events, written back through the model.
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "controls/ParamItemDelegate.h"
#include "editors/ParamEditors.h"

using namespace paramcontrols;

namespace {

std::string Cell(const char* cls, const char* props, const char* value) {
  std::string s = "Rule <a href=\"p\"";
  if (*cls) s += std::string(" class=\"") + cls + "\"";
  if (*props) s += std::string(" props=\"") + props + "\"";
  return s + ">" + value + "</a> and <a href=\"q\" class=\"EDIT\">other</a>";
}

// A standard model that refuses writes into the cells of one row, and can
// reset itself with its rows as they are (every persistent index goes).
class RefusingModel : public QStandardItemModel {
 public:
  int refusedRow = -1;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    return index.row() != refusedRow && QStandardItemModel::setData(index, value, role);
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
};

// A table of three rules over a standard model, optionally through a sorting proxy.
struct Table {
  explicit Table(bool proxied) {
    model.setColumnCount(2);
    const char* names[] = {"b-second", "a-first", "c-third"};
    for (int row = 0; row < 3; ++row) {
      model.setItem(row, 0, new QStandardItem(names[row]));
      model.setItem(row, 1, new QStandardItem(QString::fromStdString(Cell("EDIT", "", "x"))));
    }
    if (proxied) {
      proxy.setSourceModel(&model);
      view.setModel(&proxy);
    } else {
      view.setModel(&model);
    }
    delegate = new TParamItemDelegate(&view);
    view.setItemDelegateForColumn(1, delegate);
    QFont f("DejaVu Sans");
    f.setPointSize(10);
    view.setFont(f);
    view.setColumnWidth(1, 320);
    view.resize(520, 240);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
    QCoreApplication::processEvents();
  }
  QAbstractItemModel* Model() { return view.model(); }
  QModelIndex Index(int row) { return Model()->index(row, 1); }
  void SetCell(int row, const std::string& markup) { Model()->setData(Index(row), QString::fromStdString(markup)); }
  std::string Data(int row) { return Index(row).data().toString().toStdString(); }
  QPoint ParamCenter(int row, int n = 0) { return delegate->ParamRect(Index(row), n).center(); }
  void Click(const QPoint& p) {
    QTest::mouseMove(view.viewport(), p);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
  }

  RefusingModel model;
  QSortFilterProxyModel proxy;
  QTableView view;
  TParamItemDelegate* delegate = nullptr;
};

void Key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

}  // namespace

// Every class of parameter in a cell of a table over a plain model and over a
// sorting proxy: a click opens the class's editor over the parameter, the
// answer goes into the model's data of that cell, a cancel changes nothing.
struct DelegateCase {
  const char* name;
  const char* cls;
  const char* props;
  const char* before;
  const char* after;  // p's value as stored after the answer; nullptr: unchanged (a cancel)
  std::function<void(TParamEditCycle*)> answer;
  bool proxied = false;
};

class DelegateClasses : public ::testing::TestWithParam<DelegateCase> {};

TEST_P(DelegateClasses, EditedInPlaceAndWrittenThroughTheModel) {
  const DelegateCase& c = GetParam();
  Table t(c.proxied);
  const std::string markup = Cell(c.cls, c.props, c.before);
  t.SetCell(1, markup);
  const std::string other0 = t.Data(0), other2 = t.Data(2);
  std::vector<std::string> events;
  t.delegate->OnParamChanged = [&](TObject*, const QModelIndex& i, const std::string& h, const std::string& o,
                                   const std::string& n) {
    events.push_back("changed " + std::to_string(i.row()) + " " + h + " " + o + " " + n);
  };
  const QRect anchor = t.delegate->ParamRect(t.Index(1), 0);
  ASSERT_FALSE(anchor.isEmpty());
  QTest::mouseMove(t.view.viewport(), anchor.center());
  QTimer poll;  // answers the menu once it shows (it runs its own loop)
  if (std::string(c.cls) == "MENU") {
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QMenu* menu = t.delegate->EditCycle()->Menu()->Shown();
      if (!menu || !menu->isVisible()) return;
      poll.stop();
      const QPoint at = t.view.viewport()->mapFromGlobal(menu->geometry().topLeft());
      EXPECT_LE(std::abs(at.x() - anchor.left()), 3) << "the menu opens at the parameter";
      c.answer(t.delegate->EditCycle());
    });
    poll.start(5);
  }
  t.Click(anchor.center());
  if (std::string(c.cls) != "MENU" && c.answer) c.answer(t.delegate->EditCycle());
  QCoreApplication::processEvents();
  std::string expected = markup;
  if (c.after) SetHREFValue(expected, "p", c.after);
  EXPECT_EQ(t.Data(1), expected);
  EXPECT_EQ(t.Data(0), other0) << "no other cell is written";
  EXPECT_EQ(t.Data(2), other2) << "no other cell is written";
  if (c.after && std::string(c.after) != c.before)
    EXPECT_EQ(events, std::vector<std::string>{"changed 1 p " + std::string(c.before) + " " + c.after});
  else
    EXPECT_TRUE(events.empty());
  EXPECT_FALSE(t.delegate->Editing());
}

namespace {

std::vector<DelegateCase> DelegateCases() {
  const std::vector<DelegateCase> base = {
      {"EditCommitted", "EDIT", "", "x", "typed",
       [](TParamEditCycle* c) {
         ASSERT_TRUE(c->Edit()->isVisible());
         c->Edit()->selectAll();
         QTest::keyClicks(c->Edit(), "typed");
         Key(c->Edit(), Qt::Key_Return);
       }},
      {"EditCancelled", "EDIT", "", "x", nullptr,
       [](TParamEditCycle* c) {
         QTest::keyClicks(c->Edit(), "junk");
         Key(c->Edit(), Qt::Key_Escape);
       }},
      {"Spin", "SPIN", "", "30", "31",
       [](TParamEditCycle* c) {
         Key(c->SpinEdit(), Qt::Key_Up);
         Key(c->SpinEdit(), Qt::Key_Return);
       }},
      {"List", "LIST", "red|green|blue", "red", "green",
       [](TParamEditCycle* c) {
         Key(c->ListBox(), Qt::Key_Down);
         Key(c->ListBox(), Qt::Key_Return);
       }},
      {"Menu", "MENU", "b|a|c", "b", "c",
       [](TParamEditCycle* c) {
         QMenu* menu = c->Menu()->Shown();
         for (int i = 0; i < 3; ++i) QTest::keyClick(menu, Qt::Key_Down);
         QTest::keyClick(menu, Qt::Key_Return);
       }},
      {"Toggle", "TOGGLE", "on|off", "on", "off", nullptr},
      {"Date", "DATE", "", "5/20/2026", "6/20/2026",
       [](TParamEditCycle* c) {
         Key(c->DatePicker(), Qt::Key_Up);
         Key(c->DatePicker(), Qt::Key_Return);
       }},
  };
  std::vector<DelegateCase> v;
  for (bool proxied : {false, true})
    for (DelegateCase c : base) {
      c.proxied = proxied;
      v.push_back(c);
    }
  return v;
}

std::string CaseName(const ::testing::TestParamInfo<DelegateCase>& info) {
  return std::string(info.param.name) + (info.param.proxied ? "ThroughAProxy" : "");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Delegate, DelegateClasses, ::testing::ValuesIn(DelegateCases()), CaseName);

// A model that refuses the write keeps the cell as it was and raises no change event.
TEST(Delegate, AModelThatRefusesTheWriteKeepsTheCell) {
  Table t(false);
  t.model.refusedRow = 1;
  const std::string before = t.Data(1);
  int changes = 0;
  t.delegate->OnParamChanged = [&](auto&&...) { ++changes; };
  t.Click(t.ParamCenter(1));
  auto* edit = t.delegate->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  edit->selectAll();
  QTest::keyClicks(edit, "new");
  Key(edit, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(t.Data(1), before);
  EXPECT_EQ(changes, 0);
}

// Rows that move under an open editor: the commit follows its cell; a cell
// that is gone takes no write, and no other cell does.
TEST(Delegate, AnOpenEditorFollowsItsCellOrWritesNowhere) {
  struct Row {
    const char* name;
    std::function<void(Table&)> change;
    int row;             // where the edited cell is afterwards; -1: gone
    const char* kept;    // what else the written cell holds afterwards
  } rows[] = {
      {"a row inserted above", [](Table& t) { t.model.insertRow(0, new QStandardItem("new")); }, 2, ""},
      {"the edited row removed", [](Table& t) { t.model.removeRow(1); }, -1, ""},
      {"the model sorted", [](Table& t) { t.proxy.sort(0); }, 0, ""},
      {"the model reset", [](Table& t) { t.model.Reset(); }, -1, ""},
      {"another parameter of the cell changed",
       [](Table& t) { t.SetCell(1, "Rule <a href=\"p\" class=\"EDIT\">x</a> and <a href=\"q\">meanwhile</a>"); }, 1,
       ">meanwhile<"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Table t(true);
    t.SetCell(1, Cell("EDIT", "", "x"));
    t.Click(t.ParamCenter(1));
    auto* edit = t.delegate->EditCycle()->Edit();
    ASSERT_TRUE(edit->isVisible());
    r.change(t);
    edit->selectAll();
    QTest::keyClicks(edit, "moved");
    Key(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    int written = -1;
    for (int row = 0; row < t.Model()->rowCount(); ++row)
      if (t.Data(row).find(">moved<") != std::string::npos) {
        EXPECT_EQ(written, -1) << "one cell written";
        written = row;
      }
    EXPECT_EQ(written, r.row);
    if (written >= 0) {
      EXPECT_NE(t.Data(written).find(r.kept), std::string::npos) << t.Data(written);
    }
  }
}

// The other views: a list and a tree (its column indented by the root's
// decoration) of one row each. The parameter is where the delegate paints it
// (its underline in the parameter colour), and its click edits the model.
TEST(Delegate, ListAndTreeViewsEditTheirRows) {
  for (const bool tree : {false, true}) {
    SCOPED_TRACE(tree ? "QTreeView" : "QListView");
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QString::fromStdString(Cell("EDIT", "", "value"))));
    std::unique_ptr<QAbstractItemView> view;
    if (tree)
      view = std::make_unique<QTreeView>();
    else
      view = std::make_unique<QListView>();
    view->setModel(&model);
    auto* delegate = new TParamItemDelegate(view.get());
    view->setItemDelegate(delegate);
    view->setFont(QFont("DejaVu Sans", 10));
    view->resize(400, 120);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QModelIndex index = model.index(0, 0);
    const QRect anchor = delegate->ParamRect(index, 0);
    ASSERT_FALSE(anchor.isEmpty());
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    view->viewport()->render(&image);
    int painted = 0;
    for (int y = anchor.top(); y <= anchor.bottom() + 1; ++y)
      for (int x = anchor.left(); x <= anchor.right(); ++x)
        painted += image.rect().contains(x, y) && QColor(image.pixel(x, y)) == ToQColor(clGreen);
    EXPECT_GE(painted, anchor.width() / 2) << "the parameter's underline lies in its rectangle";
    QTest::mouseMove(view->viewport(), anchor.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, anchor.center());
    auto* edit = delegate->EditCycle()->Edit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->Text(), "value");
    edit->selectAll();
    QTest::keyClicks(edit, "typed");
    Key(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(index.data().toString().toStdString(), Cell("EDIT", "", "typed"));
  }
}

// An embedded check box flips through the model's setData and tells of the
// click with the value it had; a model that refuses keeps it, untold.
TEST(Delegate, ACheckBoxInACellFlipsThroughTheModel) {
  Table t(false);
  const std::string before = "<CONTROL TYPE=\"CHECK\" ID=\"on\" VALUE=\"FALSE\"> enabled";
  t.SetCell(1, before);
  int writes = 0;
  QObject::connect(t.Model(), &QAbstractItemModel::dataChanged, [&] { ++writes; });
  std::vector<std::string> clicks;
  t.delegate->OnControlClick = [&](TObject*, int, int, const QModelIndex& i, const std::string& id,
                                   const std::string& type, const std::string& value) {
    clicks.push_back(std::to_string(i.row()) + " " + id + " " + type + " " + value);
  };
  // The box is the cell's first thing: clicks from the cell's left edge rightwards find it.
  const QRect cell = t.view.visualRect(t.Index(1));
  QPoint box;
  for (int x = cell.left(); x < cell.left() + cell.height() * 2 && clicks.empty(); ++x) {
    box = QPoint(x, cell.center().y());
    t.Click(box);
  }
  EXPECT_EQ(clicks, std::vector<std::string>{"1 on CHECK FALSE"});
  std::string after = before;
  SetControlValue(after, "on", "TRUE");
  EXPECT_EQ(t.Data(1), after);
  EXPECT_EQ(writes, 1);

  t.model.refusedRow = 1;
  t.Click(box);
  EXPECT_EQ(t.Data(1), after);
  EXPECT_EQ(clicks.size(), 1u) << "a refused flip is no click";
  EXPECT_EQ(writes, 1);
}

// Hover, keys and the events that carry the cell.
TEST(Delegate, HoverAndKeysReachTheParametersOfTheCurrentCell) {
  Table t(false);
  std::vector<std::string> events;
  t.delegate->OnParamEnter = [&](TObject*, const QModelIndex& i, const std::string& h, const std::string& v) {
    events.push_back("enter " + std::to_string(i.row()) + " " + h + " " + v);
  };
  t.delegate->OnParamExit = [&](TObject*, const QModelIndex& i, const std::string& h, const std::string&) {
    events.push_back("exit " + std::to_string(i.row()) + " " + h);
  };
  QTest::mouseMove(t.view.viewport(), t.ParamCenter(2, 1));
  EXPECT_EQ(t.delegate->HoverIndex(), t.Index(2));
  EXPECT_EQ(t.view.viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(t.view.viewport(), t.view.visualRect(t.Index(2)).bottomRight() - QPoint(2, 2));
  EXPECT_EQ(events, (std::vector<std::string>{"enter 2 q other", "exit 2 q"}));
  EXPECT_NE(t.view.viewport()->cursor().shape(), Qt::PointingHandCursor);

  // The keyboard: Right steps to the second parameter, Return opens its editor.
  t.view.setCurrentIndex(t.Index(0));
  t.view.setFocus();
  Key(&t.view, Qt::Key_Right);
  EXPECT_EQ(t.delegate->FocusParam(), 1);
  EXPECT_EQ(t.view.currentIndex(), t.Index(0)) << "the current cell stays";
  Key(&t.view, Qt::Key_Return);
  auto* edit = t.delegate->EditCycle()->Edit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), "other");
  Key(edit, Qt::Key_Escape);
}

// The view's own whole-cell editor stays for cells without parameters, and goes where the application turns it off.
TEST(Delegate, WholeCellEditingForCellsWithoutParameters) {
  Table t(false);
  t.SetCell(0, "plain text");
  QStyleOptionViewItem option;
  EXPECT_NE(t.delegate->createEditor(t.view.viewport(), option, t.Index(0)), nullptr);
  EXPECT_EQ(t.delegate->createEditor(t.view.viewport(), option, t.Index(1)), nullptr) << "a cell with parameters";
  t.delegate->SetWholeCellEditing(false);
  EXPECT_EQ(t.delegate->createEditor(t.view.viewport(), option, t.Index(0)), nullptr);
}
