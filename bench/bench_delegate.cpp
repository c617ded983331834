// The item delegate in an 800x800 QTableView of 10,000 rows x 2 columns, each
// cell one or two lines of markup with two parameters, against the delegate Qt
// code usually writes for rich text in a table: a QStyledItemDelegate that
// lays a QTextDocument out in every sizeHint and paint and asks anchorAt on
// every mouse move. Both views wrap their text and size their rows to it.
// Measured in one run, the two alternating: the first show (setting the model,
// every row's size hints, the first paint), painting again, PageDown with the
// paint of the new page, and a mouse move from a parameter of one row to one
// of another; then the heap each row costs. Prints the ratios peer/ours.
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "controls/ParamItemDelegate.h"

namespace {

constexpr int kRows = 10000;
constexpr int kSize = 800;
constexpr int kRuleColumn = 500, kScheduleColumn = 270;

// One cell in both notations: the library's markup (parameters with a class)
// and plain HTML anchors for the peer.
struct Cell {
  QString markup, html;
};

Cell Fill(std::string text, const std::string& a, const std::string& aClass, const std::string& aText,
          const std::string& b, const std::string& bClass, const std::string& bText) {
  std::string html = text;
  auto put = [](std::string& s, const std::string& slot, const std::string& value) {
    s.replace(s.find(slot), slot.size(), value);
  };
  put(text, "{0}", "<a href=\"" + a + "\" class=\"" + aClass + "\">" + aText + "</a>");
  put(text, "{1}", "<a href=\"" + b + "\" class=\"" + bClass + "\">" + bText + "</a>");
  put(html, "{0}", "<a href=\"" + a + "\">" + aText + "</a>");
  put(html, "{1}", "<a href=\"" + b + "\">" + bText + "</a>");
  return {QString::fromStdString(text), QString::fromStdString(html)};
}

// Row i: a rule (the long sentences wrap to two lines in its column) and a schedule.
std::pair<Cell, Cell> MakeRow(int i) {
  static const char* const kWho[] = {"anyone", "the sales team", "alice@example.com", "a mailing list",
                                     "people in my address book", "Bob"};
  static const char* const kWhere[] = {"Archive", "Projects/2024", "Trash", "Later", "Customers/Northwind/Orders"};
  static const char* const kRules[] = {
      "Move mail from {0} to {1}",
      "Delete messages older than a month that came from {0} and file a copy under {1} first",
      "Forward messages addressed to {0} to {1}",
      "When a message from {0} has a watched word in its subject, flag it and copy it to {1}",
      "Mark mail from {0} as read and move it to {1} after a week",
      "Reply to {0} with a template stored in {1}",
  };
  static const char* const kSchedules[] = {"every {0} minutes from {1}", "{0} at {1}", "after {0} days, {1}"};
  const std::string n = std::to_string(i);
  return {Fill(kRules[i % 6], "from" + n, "EDIT", kWho[(i / 7) % 6], "folder" + n, "DIR", kWhere[(i / 3) % 5]),
          Fill(kSchedules[i % 3], "every" + n, "SPIN", std::to_string(5 + i % 50), "on" + n, "MENU",
               i % 2 ? "weekdays" : "at once")};
}

std::unique_ptr<QStandardItemModel> MakeModel(bool html) {
  auto model = std::make_unique<QStandardItemModel>(kRows, 2);
  for (int i = 0; i < kRows; ++i) {
    const auto [rule, schedule] = MakeRow(i);
    model->setItem(i, 0, new QStandardItem(html ? rule.html : rule.markup));
    model->setItem(i, 1, new QStandardItem(html ? schedule.html : schedule.markup));
  }
  return model;
}

using bench::HeapInUse;
using bench::Median;
using bench::Ms;
using bench::SendKey;
using bench::SendMove;
using bench::Settle;

// ---------------------------------------------------------------- the peer

// Rich text cells as Qt code usually draws them: a QTextDocument per call,
// wrapped at the cell's width when the view wraps.
class HtmlDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    Prepare(doc, opt);
    return QSize(static_cast<int>(std::ceil(doc.idealWidth())), static_cast<int>(std::ceil(doc.size().height())));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    Prepare(doc, opt);
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QAbstractTextDocumentLayout::PaintContext context;
    if (opt.state & QStyle::State_Selected)
      context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Active, QPalette::HighlightedText));
    painter->save();
    painter->translate(opt.rect.topLeft());
    painter->setClipRect(opt.rect.translated(-opt.rect.topLeft()));
    doc.documentLayout()->draw(painter, context);
    painter->restore();
  }

  // The anchor under pos, relative to the cell's top left.
  QString AnchorAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    Prepare(doc, opt);
    return doc.documentLayout()->anchorAt(QPointF(pos));
  }

 private:
  static void Prepare(QTextDocument& doc, const QStyleOptionViewItem& opt) {
    doc.setDefaultFont(opt.font);
    doc.setDocumentMargin(1);  // rows as tall as ours, so that a page shows as many
    doc.setHtml(opt.text);
    if (opt.features & QStyleOptionViewItem::WrapText) doc.setTextWidth(opt.rect.width());
  }
};

// A table that hit-tests its cells' anchors on every mouse move: a hand cursor
// and a repaint of the cells whose hovered anchor changes.
class PeerTable : public QTableView {
 public:
  PeerTable() : m_delegate(new HtmlDelegate(this)) {
    setItemDelegate(m_delegate);
    setMouseTracking(true);
  }
  QString AnchorAt(QPoint pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return QString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->AnchorAt(option, index, pos - option.rect.topLeft());
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    QTableView::mouseMoveEvent(e);
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const QString anchor = AnchorAt(pos);
    if (anchor != m_hoverAnchor || index != m_hoverIndex) {
      if (m_hoverIndex.isValid()) viewport()->update(visualRect(m_hoverIndex));
      if (index.isValid()) viewport()->update(visualRect(index));
      m_hoverAnchor = anchor;
      m_hoverIndex = index;
      viewport()->setCursor(anchor.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
  }

 private:
  HtmlDelegate* m_delegate;
  QString m_hoverAnchor;
  QPersistentModelIndex m_hoverIndex;
};

// ------------------------------------------------------------------- views

// Both views alike: wrapping, no row numbers, the scroll bar always there (so
// that the columns keep their widths), shown empty.
void Prepare(QTableView* view) {
  view->setFont(QFont("DejaVu Sans", 10));
  view->setWordWrap(true);
  view->verticalHeader()->hide();
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->resize(kSize, kSize);
  view->show();
  Settle();
}

struct Views {
  std::unique_ptr<QTableView> ours = std::make_unique<QTableView>();
  std::unique_ptr<PeerTable> peer = std::make_unique<PeerTable>();
  TParamItemDelegate* delegate = nullptr;
  Views() {
    delegate = new TParamItemDelegate(ours.get());
    ours->setItemDelegate(delegate);
    Prepare(ours.get());
    Prepare(peer.get());
  }
};

struct Show {
  double ms = 0;
  long heap = 0;
};

// Setting the model, every row sized to its cells, and the first paint.
Show FirstShow(QTableView* view, QStandardItemModel* model, QImage* target) {
  const long heap0 = HeapInUse();
  const auto t0 = std::chrono::steady_clock::now();
  view->setModel(model);
  view->setColumnWidth(0, kRuleColumn);
  view->setColumnWidth(1, kScheduleColumn);
  view->resizeRowsToContents();
  Settle();
  {
    QPainter painter(target);
    view->render(&painter);
  }
  Show s;
  s.ms = Ms(t0);
  s.heap = HeapInUse() - heap0;
  return s;
}

double RenderMs(QWidget* w, QImage* target) {
  QPainter painter(target);
  const auto t0 = std::chrono::steady_clock::now();
  w->render(&painter);
  return Ms(t0);
}

// Points over the first parameter of the rule in each of the first rows, found
// by sweeping the cell's first text line with the view's own hit test.
std::vector<QPoint> ParamPoints(QTableView* view, const std::function<bool(QPoint)>& hit) {
  std::vector<QPoint> points;
  for (int row = 0; row < 12; ++row) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    const int y = r.top() + 8;
    int first = -1, last = -1;
    for (int x = r.left(); x < r.right(); ++x) {
      if (hit(QPoint(x, y))) {
        if (first < 0) first = x;
        last = x;
      } else if (first >= 0) {
        break;
      }
    }
    if (first >= 0) points.emplace_back((first + last) / 2, y);
  }
  return points;
}

// Rows taller than the first one-line row: the two-line rows.
int TwoLineRows(QTableView* view) {
  int oneLine = view->rowHeight(0);
  for (int row = 0; row < kRows; ++row) oneLine = std::min(oneLine, view->rowHeight(row));
  int two = 0;
  for (int row = 0; row < kRows; ++row) two += view->rowHeight(row) > oneLine;
  return two;
}

void PrintRow(const char* what, double ours, double peer, const char* unit) {
  std::printf("%-34s %10.3f %10.3f %-3s %7.2f\n", what, ours, peer, unit, peer / ours);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QImage target(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  // The application's models, made before any timing.
  const auto oursModel = MakeModel(false), peerModel = MakeModel(true);

  // --ours or --peer: only that view's first show, paints and PageDowns, for a profile.
  if (argc > 1 && (std::string(argv[1]) == "--ours" || std::string(argv[1]) == "--peer")) {
    Views v;
    const bool peer = std::string(argv[1]) == "--peer";
    QTableView* view = peer ? v.peer.get() : v.ours.get();
    FirstShow(view, peer ? peerModel.get() : oursModel.get(), &target);
    for (int r = 0; r < 20; ++r) RenderMs(view, &target);
    for (int k = 0; k < 20; ++k) {
      SendKey(view, Qt::Key_PageDown);
      RenderMs(view, &target);
    }
    return 0;
  }

  // Warm-up: fonts, glyph caches and the engine's tables.
  {
    Views v;
    FirstShow(v.ours.get(), oursModel.get(), &target);
    FirstShow(v.peer.get(), peerModel.get(), &target);
  }

  // First shows, each view made afresh per round.
  constexpr int kRounds = 5;
  std::vector<double> oursFirst, peerFirst, oursHeap, peerHeap;
  for (int r = 0; r < kRounds; ++r) {
    Views v;
    const Show o = FirstShow(v.ours.get(), oursModel.get(), &target);
    const Show p = FirstShow(v.peer.get(), peerModel.get(), &target);
    oursFirst.push_back(o.ms);
    peerFirst.push_back(p.ms);
    oursHeap.push_back(static_cast<double>(o.heap) / kRows);
    peerHeap.push_back(static_cast<double>(p.heap) / kRows);
  }

  Views v;
  QTableView* ours = v.ours.get();
  PeerTable* peer = v.peer.get();
  FirstShow(ours, oursModel.get(), &target);
  FirstShow(peer, peerModel.get(), &target);
  const int oursTwoLines = TwoLineRows(ours), peerTwoLines = TwoLineRows(peer);

  // Repeated paints of the first page.
  std::vector<double> oursPaint, peerPaint;
  for (int r = 0; r < 15; ++r) {
    oursPaint.push_back(RenderMs(ours, &target));
    peerPaint.push_back(RenderMs(peer, &target));
  }

  // PageDown and the paint of the new page, from the top.
  std::vector<double> oursPage, peerPage;
  for (int r = 0; r < 5; ++r) {
    for (QTableView* view : {static_cast<QTableView*>(ours), static_cast<QTableView*>(peer)}) {
      view->setCurrentIndex(view->model()->index(0, 0));
      view->scrollToTop();
    }
    Settle();
    for (int k = 0; k < 20; ++k) {
      auto t0 = std::chrono::steady_clock::now();
      SendKey(ours, Qt::Key_PageDown);
      ours->render(&target);
      oursPage.push_back(Ms(t0));
      t0 = std::chrono::steady_clock::now();
      SendKey(peer, Qt::Key_PageDown);
      peer->render(&target);
      peerPage.push_back(Ms(t0));
    }
  }
  const bool scrolled = ours->rowAt(0) > 0 && peer->rowAt(0) > 0;

  // Mouse moves from a parameter of one visible row to one of another.
  ours->scrollToTop();
  peer->scrollToTop();
  Settle();
  const std::vector<QPoint> oursPoints = ParamPoints(ours, [&](QPoint p) {
    const QModelIndex index = ours->indexAt(p);
    for (int n = 0; n < 2; ++n)
      if (v.delegate->ParamRect(index, n).contains(p)) return true;
    return false;
  });
  const std::vector<QPoint> peerPoints = ParamPoints(peer, [&](QPoint p) { return !peer->AnchorAt(p).isEmpty(); });
  if (oursPoints.size() < 2 || peerPoints.size() < 2) {
    std::printf("no parameters found under the mouse\n");
    return 1;
  }
  bench::Timer oursMove, peerMove;
  size_t nextOurs = 0, nextPeer = 0;
  for (int r = 0; r < 15; ++r) {
    oursMove.Run(200, [&] { SendMove(ours->viewport(), oursPoints[nextOurs++ % oursPoints.size()]); });
    peerMove.Run(200, [&] { SendMove(peer->viewport(), peerPoints[nextPeer++ % peerPoints.size()]); });
  }
  const bool hovering = v.delegate->HoverIndex().isValid();

  std::printf("%d rows x 2 columns (%d + %d px), %dx%d QTableView, DejaVu Sans 10pt, word wrap, rows sized to "
              "contents;\ntwo-line rows: ours %d, peer %d\n",
              kRows, kRuleColumn, kScheduleColumn, kSize, kSize, oursTwoLines, peerTwoLines);
  std::printf("row heights: ours %d and %d, peer %d and %d; rows on the first page: ours %d, peer %d\n",
              ours->rowHeight(0), ours->rowHeight(1), peer->rowHeight(0), peer->rowHeight(1),
              ours->rowAt(kSize - 30), peer->rowAt(kSize - 30));
  std::printf("peer: QStyledItemDelegate with a QTextDocument per sizeHint/paint and anchorAt per mouse move\n");
  std::printf("\n%-34s %10s %10s %-3s %7s\n", "", "ours", "peer", "", "peer/ours (goal >= 3)");
  PrintRow("first show (size hints + paint)", Median(oursFirst), Median(peerFirst), "ms");
  PrintRow("paint again", Median(oursPaint), Median(peerPaint), "ms");
  PrintRow("PageDown + paint", Median(oursPage), Median(peerPage), "ms");
  PrintRow("mouse move over a parameter", oursMove.Us(), peerMove.Us(), "us");
  PrintRow("heap per row", Median(oursHeap), Median(peerHeap), "B");
  if (!scrolled || !hovering || oursTwoLines == 0)
    std::printf("check failed: scrolled %d, hovering %d, two-line rows %d\n", scrolled, hovering, oursTwoLines);
  return 0;
}
