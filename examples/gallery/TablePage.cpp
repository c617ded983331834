// The table page: rules in a model, shown by a QTableView through a sorting
// proxy; the delegate paints each cell's markup and edits its parameters.
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include "controls/ParamItemDelegate.h"
#include "examples/gallery/Pages.h"

namespace {

// One table row: three UTF-8 strings, where enabled is only "TRUE" or "FALSE" and is spliced into
// the check widget's VALUE.
struct Rule {
  const char* enabled;
  const char* sentence;
  const char* schedule;
};

// Each entry becomes one row, in this order; the sentence and schedule strings are parameter
// markup that the delegate draws and edits.
const Rule kRules[] = {
    {"TRUE", "Move mail from <a href=\"from\" class=\"EDIT\">anyone</a> to <a href=\"folder\" class=\"LIST\" "
             "props=\"Inbox|Archive|Later\">Archive</a>",
     "every <a href=\"every\" class=\"SPIN\">10</a> minutes"},
    {"FALSE", "Flag mail about <a href=\"topic\" class=\"EDIT\">invoices</a> as <a href=\"flag\" class=\"MENU\" "
              "props=\"red|orange|green\">red</a>",
     "from <a href=\"on\" class=\"DATE\">12/31/2026</a>"},
    {"TRUE", "Answer <a href=\"who\" class=\"TOGGLE\" props=\"everyone|my contacts\">everyone</a> with "
             "<a href=\"reply\" class=\"EDIT\">I am away</a>",
     "at <a href=\"at\" class=\"TIME\">08:00:00</a>"},
    {"TRUE", "Delete mail older than <a href=\"days\" class=\"SPIN\">30</a> days",
     "<a href=\"when\" class=\"MENU\" props=\"daily|weekly|monthly\">weekly</a>"},
    // Hebrew: answer everyone with "I am away"; Japanese: at 9 o'clock.
    {"TRUE", "\u05E2\u05E0\u05D4 \u05DC<a href=\"heWho\" class=\"TOGGLE\" props=\"\u05DB\u05D5\u05DC\u05DD|"
             "\u05D0\u05E0\u05E9\u05D9 \u05E7\u05E9\u05E8\">\u05DB\u05D5\u05DC\u05DD</a> \u05D1"
             "<a href=\"heReply\" class=\"EDIT\">\u05D0\u05E0\u05D9 \u05DC\u05D0 \u05D1\u05DE\u05E9\u05E8\u05D3</a>",
     "<a href=\"jaAt\" class=\"TIME\">09:00:00</a>\u306B"},
};

}  // namespace

// Builds a view that owns its model and proxy through QObject parents, so the caller only has to
// place the returned widget or delete it.
QWidget* MakeTablePage(const GalleryLog& Log) {
  auto* view = new QTableView();
  view->setAccessibleName("Rules");
  auto* model = new QStandardItemModel(0, 3, view);
  model->setHorizontalHeaderLabels({"On", "Rule", "Schedule"});
  for (const Rule& r : kRules) {
    QList<QStandardItem*> row;
    // Column 0 holds markup, not a boolean: "TRUE" gives <CONTROL TYPE="CHECK" ID="on"
    // VALUE="TRUE">. Sorting that column compares these strings, so in ascending order the FALSE
    // rows come before the TRUE ones.
    row << new QStandardItem(QString("<CONTROL TYPE=\"CHECK\" ID=\"on\" VALUE=\"%1\">").arg(r.enabled))
        << new QStandardItem(QString::fromUtf8(r.sentence)) << new QStandardItem(QString::fromUtf8(r.schedule));
    model->appendRow(row);
  }
  auto* proxy = new QSortFilterProxyModel(view);
  proxy->setSourceModel(model);
  view->setModel(proxy);
  view->setSortingEnabled(true);
  // Column -1 makes the proxy keep the source order, so the table opens in kRules order until a
  // header is clicked.
  view->sortByColumn(-1, Qt::AscendingOrder);
  auto* delegate = new TParamItemDelegate(view);
  delegate->SetParamColor(paramcontrols::RGB(0, 0x70, 0xC0));
  delegate->SetHoverColor(paramcontrols::RGB(0xFF, 0xF2, 0xB3));
  delegate->SetHoverFontColor(paramcontrols::RGB(0x80, 0x30, 0));
  delegate->SetParamHint(true);
  view->setItemDelegate(delegate);
  view->setWordWrap(true);
  // These calls come after setModel because header sections exist only once the model's three
  // columns do; the Rule column takes whatever width the other two leave.
  view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  view->setColumnWidth(0, 40);
  view->setColumnWidth(2, 200);
  // With word wrap on, each row grows to the height its wrapped markup needs.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Formats an index as "row,column", so row 2, column 1 gives "2,1"; both handlers capture it and
  // Log by value.
  auto row = [](const QModelIndex& i) { return std::to_string(i.row()) + "," + std::to_string(i.column()); };
  delegate->OnParamChanged = [Log, row](TObject*, const QModelIndex& i, const std::string& h, const std::string& o,
                                        const std::string& n) {
    Log("cell " + row(i) + " changed  " + h + ": " + o + " -> " + n);
  };
  delegate->OnControlClick = [Log, row](TObject*, int, int, const QModelIndex& i, const std::string& id,
                                        const std::string& type, const std::string& v) {
    Log("cell " + row(i) + " widget   " + id + " " + type + " was " + v);
  };
  return view;
}
