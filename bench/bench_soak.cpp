// Soak: many edit cycles on each control in one process, the heap measured
// as it goes. A cycle is what a person does: a click on the parameter opens
// its editor, Ctrl+A and a few letters, then Return (commit) or, every third
// time, Escape (cancel). The heap in use (glibc's mallinfo2) is printed every
// tenth of the run; after the first tenth (warm-up) it should stay flat.
//   bench_soak [CYCLES]      default 100000 per control
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLocale>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <functional>
#include <malloc.h>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "platform/SysUtils.h"

#include "bench/BenchSupport.h"

using namespace paramcontrols;

namespace {

const char* const kMarkup = "Name: <a href=\"p\" class=\"EDIT\">value</a> and <b>more</b> text";

QPoint Middle(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

using bench::HeapInUse;

template <class C>
C* Fonted(C* c) {
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(10);
  return c;
}

// One control: where a click opens the editor, and the widget that takes the click.
struct Subject {
  const char* name;
  std::function<QWidget*(QWidget* parent)> make;
  std::function<QWidget*(QWidget* control)> target;
  std::function<QPoint(QWidget* control)> at;
};

template <class L>
Subject List(const char* name) {
  return {name,
          [](QWidget* parent) {
            auto* list = Fonted(new L(nullptr, parent));
            list->Items()->Add(kMarkup);
            list->Items()->Add("a second item");
            return static_cast<QWidget*>(list);
          },
          [](QWidget* c) { return static_cast<TParamListBase*>(c)->viewport(); },
          [](QWidget* c) { return Middle(static_cast<TParamListBase*>(c)->ItemParamRect(0, 0)); }};
}

void Soak(const Subject& s, int cycles) {
  QWidget window;
  window.setGeometry(50, 50, 520, 240);
  QWidget* control = s.make(&window);
  control->setGeometry(10, 10, 500, 220);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QCoreApplication::processEvents();
  QWidget* target = s.target(control);
  const int report = std::max(1, cycles / 10);
  QElapsedTimer clock;
  clock.start();
  long first = 0;
  int opened = 0;
  std::printf("%-10s %9s %9s %12s %12s %10s\n", s.name, "cycles", "edited", "heap KiB", "since 1st", "us/cycle");
  for (int i = 1; i <= cycles; ++i) {
    // The editor's window took the activation: back to the form, as a person's click does.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QTest::mouseClick(target, Qt::LeftButton, {}, s.at(control));  // the value's width changes
    QCoreApplication::processEvents();
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != target && editor != control) {
      ++opened;
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, i % 2 ? "ab" : "cd");
      QTest::keyClick(editor, i % 3 == 0 ? Qt::Key_Escape : Qt::Key_Return);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (i % report == 0) {
      malloc_trim(0);
      const long heap = HeapInUse();
      if (i == report) first = heap;
      std::printf("%-10s %9d %9d %12ld %+12ld %10.1f\n", "", i, opened, heap / 1024, (heap - first) / 1024,
                  clock.nsecsElapsed() / 1000.0 / i);
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 10));
  std::setlocale(LC_ALL, "C");
  LoadFormatSettings(QLocale::c());
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 100000;
  const Subject subjects[] = {
      {"label",
       [](QWidget* parent) {
         auto* label = Fonted(new TParamLabel(nullptr, parent));
         label->SetHTML(kMarkup);
         return static_cast<QWidget*>(label);
       },
       [](QWidget* c) { return c; },
       [](QWidget* c) { return Middle(static_cast<TParamLabel*>(c)->GetParamRect("p")); }},
      List<TParamListBox>("listbox"),
      List<TParamCheckList>("checklist"),
      {"treeview",
       [](QWidget* parent) {
         auto* tree = Fonted(new TParamTreeview(nullptr, parent));
         tree->Items()->Add(nullptr, kMarkup);
         tree->Items()->Add(nullptr, "a second node");
         return static_cast<QWidget*>(tree);
       },
       [](QWidget* c) { return static_cast<TParamTreeview*>(c)->viewport(); },
       [](QWidget* c) {
         auto* tree = static_cast<TParamTreeview*>(c);
         TTreeNode* node = tree->Items()->Item(0);
         node->SetSelected(true);
         tree->SetFocusIndex(0);
         return Middle(tree->GetParamRect("p"));
       }},
  };
  for (const Subject& s : subjects) Soak(s, cycles);
  return 0;
}
