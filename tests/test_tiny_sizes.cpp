// Every control shrunk to a few pixels, with word wrap on and off: its
// layout settles, and the event queue drains.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"

namespace {

// Two parameter links of different classes plus a long bold run give every control both anchors
// and text that has room to wrap.
const char* const kMarkup =
    "Keep <a href=\"days\" class=\"SPIN\">30</a> days, sort by <a href=\"sort\" class=\"LIST\" "
    "props=\"date|sender\">date</a> and <b>more words to wrap</b>";

// Counts the events that lay a widget out or show or hide a part of it.
class LayoutEvents : public QObject {
 public:
  // The filter sits on the application, so it sees events for every object, including parts of the
  // root created later; the destructor removes it again.
  explicit LayoutEvents(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
  ~LayoutEvents() override { qApp->removeEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::LayoutRequest:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Resize:
        // Only the root and widgets inside it are counted. QPointer turns null if the root is
        // destroyed, which stops counting instead of touching a dead widget.
        if (o->isWidgetType() && m_root && (o == m_root || m_root->isAncestorOf(static_cast<QWidget*>(o)))) ++count;
        break;
      default:
        break;
    }
    // Returning false lets every event reach its target, so the filter only observes.
    return false;
  }

 private:
  QPointer<QWidget> m_root;
};

// One entry per control kind: name labels the trace, make builds the control as a child of parent,
// and the label and list box ignore the wordWrap flag.
struct Control {
  const char* name;
  std::function<QWidget*(QWidget* parent, bool wordWrap)> make;
};

}  // namespace

TEST(TinySizes, LayoutSettlesAndTheEventQueueDrains) {
  const Control controls[] = {
      {"label",
       [](QWidget* parent, bool) {
         auto* c = new TParamLabel(nullptr, parent);
         c->SetHTML(kMarkup);
         return static_cast<QWidget*>(c);
       }},
      {"list box",
       [](QWidget* parent, bool) {
         auto* c = new TParamListBox(nullptr, parent);
         for (int i = 0; i < 5; ++i) c->Items()->Add(kMarkup);
         return static_cast<QWidget*>(c);
       }},
      {"check list",
       [](QWidget* parent, bool wordWrap) {
         auto* c = new TParamCheckList(nullptr, parent);
         c->SetWordWrap(wordWrap);
         for (int i = 0; i < 5; ++i) c->Items()->Add(kMarkup);
         return static_cast<QWidget*>(c);
       }},
      {"tree",
       [](QWidget* parent, bool wordWrap) {
         auto* c = new TParamTreeview(nullptr, parent);
         c->SetWordWrap(wordWrap);
         TTreeNode* n = nullptr;
         // Each node is added under the previous one, giving a chain five levels deep with n as
         // the deepest. After FullExpand, selecting n puts the deepest row in focus.
         for (int i = 0; i < 5; ++i) n = c->Items()->AddChild(n, kMarkup);
         c->FullExpand();
         c->SetSelected(n);
         return static_cast<QWidget*>(c);
       }},
  };
  // Thin shapes in both directions, one pixel, zero, then growing sizes, so layout runs both on
  // shrinking and on recovering.
  const QSize sizes[] = {{6, 3}, {3, 6}, {1, 1}, {0, 0}, {12, 12}, {20, 8}, {40, 20}};
  for (const Control& k : controls) {
    for (const bool wordWrap : {true, false}) {
      // A fresh window for each control and wrap setting, so nothing carries over between runs.
      QWidget window;
      window.setGeometry(100, 100, 300, 200);
      QWidget* c = k.make(&window, wordWrap);
      c->setGeometry(10, 10, 200, 150);
      window.show();
      // The control is first laid out at its normal size, so every later size is a real shrink or
      // growth.
      QCoreApplication::processEvents();
      for (const QSize s : sizes) {
        SCOPED_TRACE(testing::Message() << k.name << " word wrap " << wordWrap << " " << s.width() << "x"
                                        << s.height());
        c->resize(s);
        c->update();
        // Settles within a few rounds ...
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // ... after which nothing lays it out again by itself.
        LayoutEvents seen(c);
        // The filter exists only after twenty settling rounds of up to 20 ms each, so it counts
        // only events that arise while nothing changes. Any count above zero means the layout
        // keeps triggering itself.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(seen.count, 0);
      }
    }
  }
}
