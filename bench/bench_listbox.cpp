// A list box of 10,000 one- or two-line rules with two parameters each,
// against a QListWidget whose delegate lays out the same items as HTML with
// QTextDocument (in sizeHint, paint and a hit test on every mouse move), the
// way Qt code usually shows rich text in a list. Both wrap at the window
// width, with the vertical scroll bar always shown so that each lays its
// items out once, at their final width. Prints each cost for both, the ratio
// peer/ours, the heap per item and how GetParamIndex grows with the list.
// Then the check list against the list box, both holding the same rules.
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <cmath>
#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"

namespace {

constexpr int kItems = 10000;
constexpr int kWidth = 600, kHeight = 800;

// One rule in both notations: the library's markup (parameters with a class)
// and plain HTML anchors for the peer.
struct Rule {
  std::string markup;
  QString html;
};

Rule MakeRule(int i) {
  static const char* const kWho[] = {"anyone", "the sales team", "alice@example.com", "a mailing list",
                                     "people in my address book", "Bob"};
  static const char* const kWhere[] = {"Archive", "Projects/2024", "Trash", "Later", "Customers/Northwind/Orders"};
  // {0} and {1} are the parameters; the long sentences wrap at 600 pixels.
  static const char* const kSentences[] = {
      "Move mail from {0} to {1}",
      "Delete messages older than a month that came from {0} and file a copy under {1} before removing the original",
      "Forward messages addressed to {0} to {1}",
      "When a message arrives from {0} with a watched word in its subject, flag it and copy it to {1}",
      "Mark mail from {0} as read and move it to {1} after a week",
      "Reply to {0} with a template stored in {1}",
      "Keep messages from {0} larger than the size limit on the server and show them in {1} only",
  };
  const std::string who = kWho[(i / 7) % 6], where = kWhere[(i / 3) % 5];
  const std::string from = "from" + std::to_string(i), folder = "folder" + std::to_string(i);
  std::string sentence = kSentences[i % 7];
  Rule r;
  std::string html = sentence;
  auto put = [](std::string& s, const std::string& slot, const std::string& text) {
    s.replace(s.find(slot), slot.size(), text);
  };
  put(sentence, "{0}", "<a href=\"" + from + "\" class=\"EDIT\">" + who + "</a>");
  put(sentence, "{1}", "<a href=\"" + folder + "\" class=\"DIR\">" + where + "</a>");
  put(html, "{0}", "<a href=\"" + from + "\">" + who + "</a>");
  put(html, "{1}", "<a href=\"" + folder + "\">" + where + "</a>");
  r.markup = sentence;
  r.html = QString::fromStdString(html);
  return r;
}

using bench::HeapInUse;
using bench::Median;
using bench::Ms;
using bench::SendKey;
using bench::SendMove;
using bench::Settle;

// ---------------------------------------------------------------- the peer

// Rich text items as Qt code usually draws them: a QTextDocument per call.
class HtmlDelegate : public QStyledItemDelegate {
 public:
  explicit HtmlDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTextDocument doc;
    Prepare(doc, option.font, index.data().toString(), m_view->viewport()->width());
    return QSize(m_view->viewport()->width(), static_cast<int>(std::ceil(doc.size().height())));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    Prepare(doc, opt.font, opt.text, opt.rect.width());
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

  // The anchor under pos, relative to the item's top left.
  QString AnchorAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const {
    QTextDocument doc;
    Prepare(doc, option.font, index.data().toString(), option.rect.width());
    return doc.documentLayout()->anchorAt(QPointF(pos));
  }

 private:
  static void Prepare(QTextDocument& doc, const QFont& font, const QString& html, int width) {
    doc.setDefaultFont(font);
    doc.setHtml(html);
    doc.setTextWidth(width);
  }
  QAbstractItemView* m_view;
};

// A list that hit-tests its items' anchors on every mouse move: a hand cursor
// and a repaint of the item whose hovered anchor changes.
class PeerList : public QListWidget {
 public:
  PeerList() : m_delegate(new HtmlDelegate(this)) {
    setItemDelegate(m_delegate);
    setUniformItemSizes(false);
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFont(QFont("DejaVu Sans", 10));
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
    QListWidget::mouseMoveEvent(e);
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

// ------------------------------------------------------------------- builds

std::unique_ptr<TParamListBox> NewOurs() {
  auto list = std::make_unique<TParamListBox>();
  list->Font()->SetName("DejaVu Sans");
  list->Font()->SetSize(10);
  list->SetMultiline(true);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->resize(kWidth, kHeight);
  list->show();
  Settle();
  return list;
}

std::unique_ptr<PeerList> NewPeer() {
  auto list = std::make_unique<PeerList>();
  list->resize(kWidth, kHeight);
  list->show();
  Settle();
  return list;
}

struct Build {
  double ms = 0;
  long heap = 0;
};

// Adds the rules, up to the list knowing its scroll range (so every item's
// height), with or without BeginUpdate/EndUpdate around the adds.
Build FillOurs(TParamListBox* list, const std::vector<Rule>& rules, size_t n, bool batched) {
  const long heap0 = HeapInUse();
  const auto t0 = std::chrono::steady_clock::now();
  if (batched) list->BeginUpdate();
  for (size_t i = 0; i < n; ++i) list->Items()->Add(rules[i].markup);
  if (batched) list->EndUpdate();
  list->TopIndex();  // runs the pending layout of the scroll range
  Settle();
  Build b;
  b.ms = Ms(t0);
  b.heap = HeapInUse() - heap0;
  return b;
}

// addItem for every rule, then a forced layout, which asks the delegate for
// every item's size.
Build FillPeer(PeerList* list, const std::vector<Rule>& rules, size_t n) {
  const long heap0 = HeapInUse();
  const auto t0 = std::chrono::steady_clock::now();
  for (size_t i = 0; i < n; ++i) list->addItem(rules[i].html);
  list->doItemsLayout();
  Settle();
  Build b;
  b.ms = Ms(t0);
  b.heap = HeapInUse() - heap0;
  return b;
}

double RenderMs(QWidget* w, QImage* target) {
  QPainter painter(target);
  const auto t0 = std::chrono::steady_clock::now();
  w->render(&painter);
  return Ms(t0);
}

// Points over the first parameter of each of the first visible items, found
// by sweeping each item's first text line with the list's own hit test.
template <class HitTest>
std::vector<QPoint> ParamPoints(int items, const std::function<QRect(int)>& rectOf, HitTest hit) {
  std::vector<QPoint> points;
  for (int i = 0; i < items; ++i) {
    const QRect r = rectOf(i);
    const int y = r.top() + 10;
    int first = -1, last = -1;
    for (int x = 0; x < r.width(); ++x) {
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

struct Row {
  const char* what;
  double ours, peer;
  const char* unit;
};

void PrintRow(const Row& r) {
  std::printf("%-34s %10.3f %10.3f %-3s %7.2f\n", r.what, r.ours, r.peer, r.unit, r.peer / r.ours);
}


// ------------------------------------------------------ check list vs list box

void SendClick(QWidget* viewport, QPoint p) {
  const QPointF global(viewport->mapToGlobal(p));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}

// Items as high as the two-line rules, wrapped at the same width.
std::unique_ptr<TParamCheckList> NewCheckList(int itemHeight) {
  auto list = std::make_unique<TParamCheckList>();
  list->Font()->SetName("DejaVu Sans");
  list->Font()->SetSize(10);
  list->SetItemHeight(itemHeight);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->resize(kWidth, kHeight);
  list->show();
  Settle();
  return list;
}

double FillCheckList(TParamCheckList* list, const std::vector<Rule>& rules) {
  const auto t0 = std::chrono::steady_clock::now();
  list->BeginUpdate();
  for (const Rule& r : rules) list->Items()->Add(r.markup);
  list->EndUpdate();
  list->TopIndex();
  Settle();
  return Ms(t0);
}

// The same operations on both lists: adding the rules, the first paint, mouse
// moves between parameters, and a click left of an item's text (the check
// list's check box; the list box selects the item) with the paint it causes.
void CompareCheckList(const std::vector<Rule>& rules, QImage* target, int twoLineHeight) {
  std::vector<double> boxAdd, chkAdd, boxFirst, chkFirst;
  for (int r = 0; r < 5; ++r) {
    {
      auto box = NewOurs();
      boxAdd.push_back(FillOurs(box.get(), rules, rules.size(), true).ms);
      boxFirst.push_back(RenderMs(box.get(), target));
    }
    {
      auto chk = NewCheckList(twoLineHeight);
      chkAdd.push_back(FillCheckList(chk.get(), rules));
      chkFirst.push_back(RenderMs(chk.get(), target));
    }
  }
  auto box = NewOurs();
  FillOurs(box.get(), rules, rules.size(), true);
  auto chk = NewCheckList(twoLineHeight);
  FillCheckList(chk.get(), rules);
  auto hits = [](TParamListBase* list) {
    return ParamPoints(
        8, [&](int i) { const TRect t = list->ItemRect(i); return QRect(t.Left, t.Top, t.Width(), t.Height()); },
        [&](QPoint p) {
          int item = -1;
          TRect anchor, control;
          std::string id, type, value;
          return !list->IsParam(p.x(), p.y(), false, item, anchor, control, id, type, value).empty();
        });
  };
  const std::vector<QPoint> boxPoints = hits(box.get()), chkPoints = hits(chk.get());
  if (boxPoints.size() < 2 || chkPoints.size() < 2) {
    std::printf("check list: no parameters found under the mouse\n");
    return;
  }
  bench::Timer boxMove, chkMove, boxClick, chkClick;
  size_t nextBox = 0, nextChk = 0;
  for (int r = 0; r < 15; ++r) {
    boxMove.Run(200, [&] { SendMove(box->viewport(), boxPoints[nextBox++ % boxPoints.size()]); });
    chkMove.Run(200, [&] { SendMove(chk->viewport(), chkPoints[nextChk++ % chkPoints.size()]); });
  }
  // Clicks go to items as high in both lists (the list box's two-line ones),
  // so that both repaint the same area: the selection moving, and on the
  // check list the check box too.
  const int cw = TParamCheckList::GetCheckWidth();
  std::vector<int> clickable;
  for (int i = 0; i < box->Count() && clickable.size() < 8; ++i) {
    const TRect t = box->ItemRect(i);
    if (t.Top >= box->ClientHeight()) break;
    if (box->ItemHeightAt(i) == twoLineHeight) clickable.push_back(i);
  }
  if (clickable.size() < 2) {
    std::printf("check list: too few two-line items in view\n");
    return;
  }
  size_t clickedItem = 0;
  for (int r = 0; r < 9; ++r) {
    boxClick.Run(10, [&] {
      const TRect t = box->ItemRect(clickable[clickedItem++ % clickable.size()]);
      SendClick(box->viewport(), QPoint(cw / 2, (t.Top + t.Bottom) / 2));
      Settle();
    });
    chkClick.Run(10, [&] {
      const TRect t = chk->ItemRect(clickable[clickedItem++ % clickable.size()]);
      SendClick(chk->viewport(), QPoint(cw / 2, (t.Top + t.Bottom) / 2));
      Settle();
    });
  }
  std::printf("\n%-34s %10s %10s %-3s %7s\n", "check list vs list box", "list box", "check", "",
              "check/box (goal <= 1.2)");
  auto row = [](const char* what, double boxV, double chkV, const char* unit) {
    std::printf("%-34s %10.3f %10.3f %-3s %7.2f\n", what, boxV, chkV, unit, chkV / boxV);
  };
  row("add all items (BeginUpdate)", Median(boxAdd), Median(chkAdd), "ms");
  row("first paint", Median(boxFirst), Median(chkFirst), "ms");
  row("mouse move over a parameter", boxMove.Us(), chkMove.Us(), "us");
  row("click left of the text + paint", boxClick.Us(), chkClick.Us(), "us");
  if (chk->GetSelectCount() == 0) std::printf("check failed: no check box was toggled\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<Rule> rules;
  for (int i = 0; i < kItems; ++i) rules.push_back(MakeRule(i));
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);

  // Warm-up: fonts, glyph caches and the engine's tables.
  {
    auto ours = NewOurs();
    FillOurs(ours.get(), rules, 500, true);
    RenderMs(ours.get(), &target);
    auto peer = NewPeer();
    FillPeer(peer.get(), rules, 500);
    RenderMs(peer.get(), &target);
  }

  // --check-list: only the check list's rows, for a quick run or a profile.
  if (argc > 1 && std::string(argv[1]) == "--check-list") {
    auto ours = NewOurs();
    FillOurs(ours.get(), rules, kItems, true);
    int twoLines = ours->ItemHeightAt(0);
    for (int i = 0; i < kItems && twoLines == ours->ItemHeightAt(0); ++i) twoLines = ours->ItemHeightAt(i);
    ours.reset();
    CompareCheckList(rules, &target, twoLines);
    return 0;
  }

  // Builds and first paints, each list built afresh per round.
  constexpr int kRounds = 5;
  std::vector<double> oursAdd, oursPlainAdd, peerAdd, oursFirst, peerFirst;
  std::vector<double> oursHeap, peerHeap;
  for (int r = 0; r < kRounds; ++r) {
    {
      auto ours = NewOurs();
      const Build b = FillOurs(ours.get(), rules, kItems, true);
      oursAdd.push_back(b.ms);
      oursHeap.push_back(static_cast<double>(b.heap) / kItems);
      oursFirst.push_back(RenderMs(ours.get(), &target));
    }
    {
      auto ours = NewOurs();
      oursPlainAdd.push_back(FillOurs(ours.get(), rules, kItems, false).ms);
    }
    {
      auto peer = NewPeer();
      const Build b = FillPeer(peer.get(), rules, kItems);
      peerAdd.push_back(b.ms);
      peerHeap.push_back(static_cast<double>(b.heap) / kItems);
      peerFirst.push_back(RenderMs(peer.get(), &target));
    }
  }

  auto ours = NewOurs();
  FillOurs(ours.get(), rules, kItems, true);
  auto peer = NewPeer();
  FillPeer(peer.get(), rules, kItems);

  // Both lists must hold the same lines: count the two-line items of each.
  const int oursOneLine = ours->ItemHeightAt(0);
  int oursTwoLines = 0, peerTwoLines = 0;
  const int peerOneLine = peer->visualItemRect(peer->item(0)).height();
  for (int i = 0; i < kItems; ++i) {
    if (ours->ItemHeightAt(i) > oursOneLine) ++oursTwoLines;
    if (peer->visualItemRect(peer->item(i)).height() > peerOneLine) ++peerTwoLines;
  }

  // Repeated paints of the first page.
  std::vector<double> oursPaint, peerPaint;
  for (int r = 0; r < 15; ++r) {
    oursPaint.push_back(RenderMs(ours.get(), &target));
    peerPaint.push_back(RenderMs(peer.get(), &target));
  }

  // PageDown and the paint of the new page, from the top of the list.
  std::vector<double> oursPage, peerPage;
  for (int r = 0; r < 5; ++r) {
    ours->SetItemIndex(0);
    ours->SetTopIndex(0);
    peer->setCurrentRow(0);
    peer->scrollToTop();
    Settle();
    for (int k = 0; k < 20; ++k) {
      auto t0 = std::chrono::steady_clock::now();
      SendKey(ours.get(), Qt::Key_PageDown);
      ours->render(&target);
      oursPage.push_back(Ms(t0));
      t0 = std::chrono::steady_clock::now();
      SendKey(peer.get(), Qt::Key_PageDown);
      peer->render(&target);
      peerPage.push_back(Ms(t0));
    }
  }
  const bool scrolled = ours->TopIndex() > 0 && peer->verticalScrollBar()->value() > 0;

  // Mouse moves from a parameter of one visible item to one of another.
  ours->SetTopIndex(0);
  peer->scrollToTop();
  Settle();
  const std::vector<QPoint> oursPoints = ParamPoints(
      12, [&](int i) { const TRect t = ours->ItemRect(i); return QRect(t.Left, t.Top, t.Width(), t.Height()); },
      [&](QPoint p) {
        int item = -1;
        TRect anchor, control;
        std::string id, type, value;
        return !ours->IsParam(p.x(), p.y(), false, item, anchor, control, id, type, value).empty();
      });
  const std::vector<QPoint> peerPoints = ParamPoints(
      12, [&](int i) { return peer->visualItemRect(peer->item(i)); },
      [&](QPoint p) { return !peer->AnchorAt(p).isEmpty(); });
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
  const bool hovering = ours->HoverItem() >= 0;

  // GetParamIndex of the last reference with 1,000 and 10,000 items, each
  // list's rounds back to back after one call that brings its items into the
  // cache.
  auto small = NewOurs();
  FillOurs(small.get(), rules, 1000, true);
  bench::Timer at1k, at10k;
  int found1k = small->GetParamIndex("folder999"), found10k = -1;
  for (int r = 0; r < 9; ++r) at1k.Run(20, [&] { found1k = small->GetParamIndex("folder999"); });
  found10k = ours->GetParamIndex("folder9999");
  for (int r = 0; r < 9; ++r) at10k.Run(2, [&] { found10k = ours->GetParamIndex("folder9999"); });

  std::printf("%d rules, %dx%d, DejaVu Sans 10pt, word wrap, two-line items: ours %d, peer %d\n", kItems, kWidth,
              kHeight, oursTwoLines, peerTwoLines);
  std::printf("peer: QListWidget + QStyledItemDelegate with a QTextDocument per sizeHint/paint/hit test;\n"
              "      its adding is addItem x %d + doItemsLayout() (every sizeHint), ours Items()->Add + layout\n",
              kItems);
  std::printf("\n%-34s %10s %10s %-3s %7s\n", "", "ours", "peer", "", "peer/ours (goal >= 3)");
  PrintRow({"add all items (BeginUpdate)", Median(oursAdd), Median(peerAdd), "ms"});
  PrintRow({"add all items (plain adds)", Median(oursPlainAdd), Median(peerAdd), "ms"});
  PrintRow({"first paint", Median(oursFirst), Median(peerFirst), "ms"});
  PrintRow({"paint again", Median(oursPaint), Median(peerPaint), "ms"});
  PrintRow({"PageDown + paint", Median(oursPage), Median(peerPage), "ms"});
  PrintRow({"mouse move over a parameter", oursMove.Us(), peerMove.Us(), "us"});
  std::printf("%-34s %10.0f %10.0f %-3s\n", "heap per item", Median(oursHeap), Median(peerHeap), "B");
  const double min1k = *std::min_element(at1k.samples.begin(), at1k.samples.end());
  const double min10k = *std::min_element(at10k.samples.begin(), at10k.samples.end());
  std::printf("\nGetParamIndex(last reference): 1,000 items %.1f us, 10,000 items %.1f us, "
              "t(10k)/t(1k) = %.2f (goal <= 12)\n",
              at1k.Us(), at10k.Us(), at10k.Us() / at1k.Us());
  std::printf("  fastest rounds: %.1f us and %.1f us, ratio %.2f\n", min1k, min10k, min10k / min1k);
  if (found1k != 1999 || found10k != 19999 || !scrolled || !hovering)
    std::printf("check failed: found %d and %d, scrolled %d, hovering %d\n", found1k, found10k, scrolled, hovering);

  // The check list's rows: items as high as the list box's two-line ones.
  int twoLines = oursOneLine;
  for (int i = 0; i < kItems && twoLines == oursOneLine; ++i) twoLines = ours->ItemHeightAt(i);
  ours.reset();
  peer.reset();
  small.reset();
  CompareCheckList(rules, &target, twoLines);
  return 0;
}
