// The parameter tree against the tree Qt users write: a QTreeWidget whose
// delegate lays the same HTML out with a QTextDocument for every paint, size
// hint and hit test. A tree of 100 x 100 one-line nodes with a parameter each:
// building it, the first paint, expanding all with a paint, and a mouse move
// over a parameter. Prints each cost for both (the median over rounds, the
// two alternating), the ratio peer/ours (goal: at least 3) and the heap each
// node costs. Both are handed the node texts ready made, each in its own
// string type, so the build times the trees and not the making of texts.
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

#include "bench/BenchSupport.h"
#include "controls/paramtreeview.h"

namespace {

constexpr int kRoots = 100, kChildren = 100, kNodes = kRoots + kRoots * kChildren;

std::string Markup(int i) {
  return "Rule <b>" + std::to_string(i) + "</b>: move to <a href=\"p" + std::to_string(i) +
         "\" class=\"EDIT\">folder " + std::to_string(i) + "</a> at once";
}

using bench::HeapInUse;

double Ms(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The peer's delegate: a QTextDocument per paint and size hint.
class HtmlDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    doc.setDefaultFont(opt.font);
    doc.setHtml(opt.text);
    opt.text.clear();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
    p->save();
    p->translate(opt.rect.topLeft());
    doc.drawContents(p, QRectF(0, 0, opt.rect.width(), opt.rect.height()));
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTextDocument doc;
    doc.setDefaultFont(option.font);
    doc.setHtml(index.data().toString());
    return QSize(static_cast<int>(doc.idealWidth()), static_cast<int>(doc.size().height()));
  }
};

// The peer's hover: the anchor under the mouse from the document's layout.
class PeerTree : public QTreeWidget {
 public:
  QString hovered;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    QTreeWidget::mouseMoveEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid()) return;
    const QRect r = visualRect(index);
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setHtml(index.data().toString());
    const QString anchor = doc.documentLayout()->anchorAt(e->position() - QPointF(r.topLeft()));
    if (anchor != hovered) {
      hovered = anchor;
      viewport()->setCursor(anchor.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
      viewport()->update(r);
    }
  }
};

// The node texts in depth-first order, as each side takes them.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (int i = 0; i < kNodes; ++i) v.push_back(Markup(i));
    return v;
  }();
  return texts;
}

const QStringList& QTexts() {
  static const QStringList texts = [] {
    QStringList v;
    for (const std::string& s : Texts()) v.append(QString::fromStdString(s));
    return v;
  }();
  return texts;
}

void BuildOurs(TParamTreeview* tree) {
  const std::vector<std::string>& texts = Texts();
  TTreeNodes* nodes = tree->Items();
  nodes->BeginUpdate();
  size_t n = 0;
  for (int r = 0; r < kRoots; ++r) {
    TTreeNode* root = nodes->Add(nullptr, texts[n++]);
    for (int c = 0; c < kChildren; ++c) nodes->AddChild(root, texts[n++]);
  }
  nodes->EndUpdate();
}

void BuildPeer(QTreeWidget* tree) {
  const QStringList& texts = QTexts();
  qsizetype n = 0;
  QList<QTreeWidgetItem*> roots;
  for (int r = 0; r < kRoots; ++r) {
    auto* root = new QTreeWidgetItem(QStringList(texts[n++]));
    for (int c = 0; c < kChildren; ++c) root->addChild(new QTreeWidgetItem(QStringList(texts[n++])));
    roots.append(root);
  }
  tree->addTopLevelItems(roots);
}

void Move(QWidget* port, const QPoint& at) {
  QMouseEvent e(QEvent::MouseMove, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(port, &e);
}

struct Result {
  double build = 0, paint = 0, expand = 0, move = 0;
  long heap = 0;
};

template <class T>
T MedianOf(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Result Median(const std::vector<Result>& rounds) {
  auto of = [&](auto field) {
    std::vector<std::decay_t<decltype(rounds[0].*field)>> v;
    for (const Result& r : rounds) v.push_back(r.*field);
    return MedianOf(v);
  };
  Result m;
  m.build = of(&Result::build);
  m.paint = of(&Result::paint);
  m.expand = of(&Result::expand);
  m.move = of(&Result::move);
  m.heap = of(&Result::heap);
  return m;
}

Result RunOurs(QWidget* window) {
  Result r;
  auto* tree = new TParamTreeview(nullptr, window);
  tree->SetBounds(0, 0, 600, 500);
  tree->Font()->SetName("DejaVu Sans");
  tree->Font()->SetSize(10);
  tree->show();
  QCoreApplication::processEvents();
  const long before = HeapInUse();
  r.build = Ms([&] { BuildOurs(tree); });
  r.heap = (HeapInUse() - before) / kNodes;
  r.paint = Ms([&] { tree->viewport()->repaint(); });
  r.expand = Ms([&] {
    tree->FullExpand();
    tree->viewport()->repaint();
  });
  TTreeNode* node = tree->Items()->Item(1);
  tree->SetSelected(node);
  tree->SetFocusIndex(0);
  const TRect a = tree->GetParamRect("p1");
  const QPoint at((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2);
  bench::Timer t;
  for (int round = 0; round < 7; ++round)
    t.Run(200, [&, i = 0]() mutable { Move(tree->viewport(), at + QPoint((i++ & 1) ? 1 : -1, 0)); });
  r.move = t.Us() / 1000.0;
  if (tree->HoverNode() != node) std::printf("ours: no parameter under the mouse\n");
  delete tree;
  return r;
}

Result RunPeer(QWidget* window) {
  Result r;
  auto* tree = new PeerTree;
  tree->setParent(window);
  tree->setGeometry(0, 0, 600, 500);
  tree->setHeaderHidden(true);
  tree->setItemDelegate(new HtmlDelegate(tree));
  tree->setMouseTracking(true);
  QFont font("DejaVu Sans");
  font.setPointSize(10);
  tree->setFont(font);
  tree->show();
  QCoreApplication::processEvents();
  const long before = HeapInUse();
  r.build = Ms([&] { BuildPeer(tree); });
  r.heap = (HeapInUse() - before) / kNodes;
  r.paint = Ms([&] { tree->viewport()->repaint(); });
  r.expand = Ms([&] {
    tree->expandAll();
    tree->viewport()->repaint();
  });
  QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
  const QRect cell = tree->visualItemRect(item);
  // The anchor's middle, from the document's own layout.
  QTextDocument doc;
  doc.setDefaultFont(font);
  doc.setHtml(item->text(0));
  QPoint at;
  for (int x = 0; x < cell.width() && at.isNull(); ++x)
    if (!doc.documentLayout()->anchorAt(QPointF(x, cell.height() / 2)).isEmpty()) at = QPoint(cell.left() + x + 10, cell.center().y());
  bench::Timer t;
  for (int round = 0; round < 7; ++round)
    t.Run(200, [&, i = 0]() mutable { Move(tree->viewport(), at + QPoint((i++ & 1) ? 1 : -1, 0)); });
  r.move = t.Us() / 1000.0;
  if (tree->hovered.isEmpty()) std::printf("peer: no anchor under the mouse\n");
  delete tree;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 520);
  window.show();
  QCoreApplication::processEvents();
  // Warm both once (fonts, styles, the texts), then measure rounds of each in
  // turn and keep each phase's median.
  Texts();
  QTexts();
  RunOurs(&window);
  RunPeer(&window);
  constexpr int kRounds = 5;
  std::vector<Result> oursRounds, peerRounds;
  for (int round = 0; round < kRounds; ++round) {
    oursRounds.push_back(RunOurs(&window));
    peerRounds.push_back(RunPeer(&window));
  }
  const Result ours = Median(oursRounds);
  const Result peer = Median(peerRounds);
  std::printf("%d nodes (%d x %d), one-line markup with a parameter each, DejaVu Sans 10pt, median of %d rounds\n",
              kNodes, kRoots, kChildren, kRounds);
  std::printf("peer: QTreeWidget + QStyledItemDelegate with a QTextDocument per paint, size hint and hit test\n");
  std::printf("\n%-28s %10s %10s %7s\n", "", "ours ms", "peer ms", "peer/ours (goal >= 3)");
  const struct {
    const char* what;
    double o, p;
  } rows[] = {{"build", ours.build, peer.build},
              {"first paint", ours.paint, peer.paint},
              {"expand all + paint", ours.expand, peer.expand},
              {"mouse move over parameter", ours.move, peer.move}};
  for (const auto& row : rows) std::printf("%-28s %10.3f %10.3f %7.2f\n", row.what, row.o, row.p, row.p / row.o);
  std::printf("%-28s %10ld %10ld B\n", "heap per node", ours.heap, peer.heap);
  return 0;
}
