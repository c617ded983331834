// The four parameter controls behind one interface for the tests that run the
// same case in each: how one is made around a markup, where its text takes the
// mouse, where a parameter or an embedded widget of it lies (measured, never
// guessed), and its handlers set to one recorder.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"

namespace param_hosts {

inline QPoint Middle(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

template <class C>
C* Fonted(C* c) {
  c->Font()->SetName("DejaVu Sans");
  c->Font()->SetSize(10);
  return c;
}

// The markup of the items around the one a test works in.
inline std::string Neighbour(int n) { return "Item " + std::to_string(n) + " <a href=\"o\" class=\"EDIT\">other</a>"; }

// How a test reaches one kind of control. The markup a test gives goes into
// one item; a list has an item before and after it, a tree a parent and a child.
struct Host {
  const char* name;
  std::function<QWidget*(QWidget* parent, const std::string& markup)> make;
  // Where the mouse goes: the label itself, the viewport of the others.
  std::function<QWidget*(QWidget* control)> target;
  // The rectangle of parameter href of the item, in the target's coordinates.
  std::function<TRect(QWidget* control, const std::string& href)> paramRect;
  // The rectangle of embedded widget id of the item, in the target's coordinates.
  std::function<TRect(QWidget* control, const std::string& id)> widgetRect;
  // The item's markup now, and that of every item in order.
  std::function<std::string(QWidget* control)> markup;
  std::function<std::vector<std::string>(QWidget* control)> items;
  // Writes value into parameter href of the item as the control's API does (no event).
  std::function<void(QWidget* control, const std::string& href, const std::string& value)> setParam;
  std::function<TParamEditCycle*(QWidget* control)> cycle;
  std::function<bool(QWidget* control)> editing;
  int item;  // the item as the control's events name it (a list's index, a node's absolute index)
};

// Finds widget id by hit tests over area, in steps of two pixels.
inline TRect ScanForWidget(const TRect& area, const std::string& id,
                           const std::function<bool(int x, int y, TRect& rect, std::string& found)>& hit) {
  for (int y = area.Top + 1; y < area.Bottom; y += 2)
    for (int x = area.Left; x < area.Right; x += 2) {
      TRect rect;
      std::string found;
      if (hit(x, y, rect, found) && found == id) return rect;
    }
  return TRect();
}

inline TParamListBase* List(QWidget* c) { return static_cast<TParamListBase*>(c); }
inline TParamTreeview* Tree(QWidget* c) { return static_cast<TParamTreeview*>(c); }
inline TParamLabel* Label(QWidget* c) { return static_cast<TParamLabel*>(c); }

template <class L>
QWidget* MakeList(QWidget* parent, const std::string& markup) {
  auto* list = Fonted(new L(nullptr, parent));
  list->Items()->Add(Neighbour(0));
  list->Items()->Add(markup);
  list->Items()->Add(Neighbour(2));
  return list;
}

inline Host ListHost(const char* name, QWidget* (*make)(QWidget*, const std::string&)) {
  return {name,
          make,
          [](QWidget* c) { return List(c)->viewport(); },
          [](QWidget* c, const std::string& href) { return List(c)->ItemParamRect(1, List(c)->GetParamItemIndex(1, href)); },
          [](QWidget* c, const std::string& id) {
            return ScanForWidget(List(c)->ItemRect(1), id, [c](int x, int y, TRect& rect, std::string& found) {
              int item = -1;
              TRect anchor;
              std::string type, value;
              List(c)->IsParam(x, y, false, item, anchor, rect, found, type, value);
              return item == 1;
            });
          },
          [](QWidget* c) { return List(c)->Items()->Strings(1); },
          [](QWidget* c) {
            std::vector<std::string> all;
            for (int i = 0; i < List(c)->Count(); ++i) all.push_back(List(c)->Items()->Strings(i));
            return all;
          },
          [](QWidget* c, const std::string& href, const std::string& value) { List(c)->SetItemParam(1, href, value); },
          [](QWidget* c) { return List(c)->EditCycle(); },
          [](QWidget* c) { return List(c)->Editing(); },
          1};
}

// The label, the list box, the check list and the tree view.
inline const std::vector<Host>& Hosts() {
  static const std::vector<Host> hosts = {
      {"label",
       [](QWidget* parent, const std::string& markup) {
         auto* label = Fonted(new TParamLabel(nullptr, parent));
         label->SetHTML(markup);
         return static_cast<QWidget*>(label);
       },
       [](QWidget* c) { return c; },
       [](QWidget* c, const std::string& href) { return Label(c)->GetParamRect(href); },
       [](QWidget* c, const std::string& id) {
         // The label lays its markup out in its text rectangle, in its font.
         TBitmap measure(1, 1);
         measure.Canvas()->Font()->Assign(*Label(c)->Font());
         const TRect text = Label(c)->TextRect();
         const std::string markup = Label(c)->GetDisplText();
         return ScanForWidget(text, id, [&](int x, int y, TRect& rect, std::string& found) {
           DrawOptions o;
           o.px = x;
           o.py = y;
           o.hitTestOnly = true;
           const DrawResult r = Render(measure.Canvas(), markup, text, o);
           rect = r.controlRect;
           found = r.controlId;
           return true;
         });
       },
       [](QWidget* c) { return Label(c)->GetDisplText(); },
       [](QWidget* c) { return std::vector<std::string>{Label(c)->GetDisplText()}; },
       [](QWidget* c, const std::string& href, const std::string& value) { Label(c)->SetParam(href, value); },
       [](QWidget* c) { return Label(c)->EditCycle(); },
       [](QWidget* c) { return Label(c)->Editing(); },
       0},
      ListHost("list box", MakeList<TParamListBox>),
      ListHost("check list", MakeList<TParamCheckList>),
      {"tree view",
       [](QWidget* parent, const std::string& markup) {
         auto* tree = Fonted(new TParamTreeview(nullptr, parent));
         TTreeNode* top = tree->Items()->Add(nullptr, Neighbour(0));
         TTreeNode* node = tree->Items()->AddChild(top, markup);
         tree->Items()->AddChild(node, Neighbour(2));
         tree->FullExpand();
         return static_cast<QWidget*>(tree);
       },
       [](QWidget* c) { return Tree(c)->viewport(); },
       [](QWidget* c, const std::string& href) {
         // The tree's hit test tells the rectangle of a node's focused parameter.
         TParamTreeview* tree = Tree(c);
         TTreeNode* node = tree->Items()->Item(1);
         const int focus = tree->FocusIndex();
         tree->SetFocusIndex(tree->GetParamNodeIndex(node, href));
         TRect anchor, rect;
         std::string id, type, value;
         tree->IsParam(0, 0, true, node, anchor, rect, id, type, value);
         tree->SetFocusIndex(focus);
         return anchor;
       },
       [](QWidget* c, const std::string& id) {
         TParamTreeview* tree = Tree(c);
         TTreeNode* node = tree->Items()->Item(1);
         const TRect text = node->DisplayRect(true);
         return ScanForWidget(TRect(text.Left, text.Top, tree->ClientWidth(), text.Bottom), id,
                              [&](int x, int y, TRect& rect, std::string& found) {
                                TTreeNode* at = nullptr;
                                TRect anchor;
                                std::string type, value;
                                tree->IsParam(x, y, false, at, anchor, rect, found, type, value);
                                return at == node;
                              });
       },
       [](QWidget* c) { return Tree(c)->Items()->Item(1)->Text(); },
       [](QWidget* c) {
         std::vector<std::string> all;
         for (TTreeNode* n = Tree(c)->Items()->GetFirstNode(); n; n = n->GetNext()) all.push_back(n->Text());
         return all;
       },
       [](QWidget* c, const std::string& href, const std::string& value) {
         Tree(c)->SetNodeParameter(Tree(c)->Items()->Item(1), href, value);
       },
       [](QWidget* c) { return Tree(c)->EditCycle(); },
       [](QWidget* c) { return Tree(c)->Editing(); },
       1},
  };
  return hosts;
}

// ------------------------------------------------------------ the classes

// Typing and keys go to the widget with the focus, as a person's do.
inline void TypeKeys(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
inline void PressKey(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// One class of parameter as a person edits it: its markup (parameter p, or
// widget c), the editor its click opens (none for a menu, a dialog or a class
// without editor), what is set up before the click (a menu or dialog answered
// from within its own loop) and what is typed into the editor after it.
struct ParamClassCase {
  std::string name;
  std::string markup;
  std::function<QWidget*(TParamEditCycle*)> editor;
  std::function<void(TParamEditCycle*)> arm, answer;
};

// Every class: a plain link, EDIT, SPIN, MASK, DATE, TIME, LIST, MENU (its
// third entry chosen; where it showed goes to menuShown), DIR (the subfolder
// "chosen" of folder tmp), TOGGLE, a CHECK widget, QUERY and CUSTOM (their
// answers are the application's handlers').
inline std::vector<ParamClassCase> ParamClassCases(const std::string& tmp, QRect* menuShown = nullptr) {
  const auto typed = [](const char* text) {
    return [text](TParamEditCycle*) {
      TypeKeys(text);
      PressKey(Qt::Key_Return);
    };
  };
  const auto keys = [](std::vector<Qt::Key> ks) {
    return [ks](TParamEditCycle*) {
      for (const Qt::Key k : ks) PressKey(k);
    };
  };
  return {
      {"Link", "<a href=\"p\">v</a>", nullptr, nullptr, nullptr},
      {"EDIT", "<a href=\"p\" class=\"EDIT\">a &amp; b</a>", [](TParamEditCycle* c) { return c->Edit(); }, nullptr,
       typed("x < y")},
      {"SPIN", "<a href=\"p\" class=\"SPIN\">30</a>", [](TParamEditCycle* c) { return c->SpinEdit(); }, nullptr,
       keys({Qt::Key_Up, Qt::Key_Return})},
      {"MASK", "<a href=\"p\" class=\"MASK\" props=\"000-000;1;_\">123-456</a>",
       [](TParamEditCycle* c) { return c->MaskEdit(); }, nullptr,
       [](TParamEditCycle* c) {
         c->MaskEdit()->setCursorPosition(0);
         TypeKeys("999");
         PressKey(Qt::Key_Return);
       }},
      {"DATE", "<a href=\"p\" class=\"DATE\">5/20/2026</a>", [](TParamEditCycle* c) { return c->DatePicker(); },
       nullptr, keys({Qt::Key_Up, Qt::Key_Return})},
      {"TIME", "<a href=\"p\" class=\"TIME\">10:30:00</a>", [](TParamEditCycle* c) { return c->DatePicker(); },
       nullptr, keys({Qt::Key_Up, Qt::Key_Return})},
      {"LIST", "<a href=\"p\" class=\"LIST\" props=\"red|green|blue\">red</a>",
       [](TParamEditCycle* c) { return c->ListBox(); }, nullptr, keys({Qt::Key_Down, Qt::Key_Return})},
      {"MENU", "<a href=\"p\" class=\"MENU\" props=\"b|a|c&amp;d\">b</a>", nullptr,
       [menuShown](TParamEditCycle* c) {
         QTimer::singleShot(0, [c, menuShown] {
           QMenu* menu = c->Menu()->Shown();
           ASSERT_NE(menu, nullptr);
           if (menuShown) *menuShown = menu->geometry();
           for (int i = 0; i < 3; ++i) QTest::keyClick(menu, Qt::Key_Down);
           QTest::keyClick(menu, Qt::Key_Return);
         });
       },
       nullptr},
      // The folder browser: a subfolder typed into its name box.
      {"DIR", "<a href=\"p\" class=\"DIR\">" + tmp + "</a>", nullptr,
       [tmp](TParamEditCycle*) {
         QTimer::singleShot(0, [tmp] {
           auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
           ASSERT_NE(dialog, nullptr);
           auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
           ASSERT_NE(name, nullptr);
           // It shows the start folder selected in its parent: go into it and name a subfolder.
           dialog->setDirectory(QString::fromStdString(tmp));
           name->selectAll();
           QTest::keyClicks(name, "chosen");
           static_cast<QDialog*>(dialog)->accept();
         });
       },
       nullptr},
      {"TOGGLE", "<a href=\"p\" class=\"TOGGLE\" props=\"on|off\">on</a>", nullptr, nullptr, nullptr},
      {"CHECK", "<CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\">", nullptr, nullptr, nullptr},
      {"QUERY", "<a href=\"p\" class=\"QUERY\">q</a>", nullptr, nullptr, nullptr},
      {"CUSTOM", "<a href=\"p\" class=\"CUSTOM\">blue</a>", nullptr, nullptr, nullptr},
  };
}

// ------------------------------------------------------------------ events

// The events of the controls, by name.
enum class Event {
  Enter, Exit, ControlClick, Click, Prepare, EditStart, Hint, EditDone, Select, Changed, Popup, List, Query,
  CustomEdit
};

// What a handler was given: its texts in order, the value and flag it may change, the item.
struct Args {
  std::vector<std::string> text;
  std::string* value = nullptr;
  bool* flag = nullptr;
  std::optional<int> item;
};
inline void Take(Args& a, const std::string& s) { a.text.push_back(s); }
inline void Take(Args& a, std::string& s) {
  a.text.push_back(s);
  a.value = &s;
}
inline void Take(Args& a, bool& b) { a.flag = &b; }
inline void Take(Args& a, int item) { a.item = item; }
inline void Take(Args& a, TTreeNode* node) { a.item = node ? node->AbsoluteIndex() : -1; }
inline void Take(Args&, TStringList*) {}
inline void Take(Args&, const TRect&) {}

// Receives every event of a control; set by Arm.
using Sink = std::function<void(Event, Args&)>;

// Sets the handler of each event in events on control c to call sink; every
// handler, whatever its signature, reports its arguments. A sink may free the
// control: the handler touches nothing of its closure afterwards.
template <class C>
void Arm(C* c, const std::vector<Event>& events, const Sink& sink) {
  const auto to = [sink](Event e) {
    return [sink, e](TObject*, auto&&... a) {
      Args args;
      (Take(args, a), ...);
      sink(e, args);
    };
  };
  for (const Event e : events) {
    switch (e) {
      case Event::Enter: c->OnParamEnter = to(e); break;
      case Event::Exit: c->OnParamExit = to(e); break;
      case Event::Click: c->OnParamClick = to(e); break;
      case Event::Prepare:
        if constexpr (requires { c->OnParamPrepare; }) c->OnParamPrepare = to(e);
        break;
      case Event::EditStart: c->OnParamEditStart = to(e); break;
      case Event::Hint: c->OnParamHint = to(e); break;
      case Event::EditDone: c->OnParamEditDone = to(e); break;
      case Event::Select: c->OnParamSelect = to(e); break;
      case Event::Changed: c->OnParamChanged = to(e); break;
      case Event::Popup: c->OnParamPopup = to(e); break;
      case Event::List: c->OnParamList = to(e); break;
      case Event::Query: c->OnParamQuery = to(e); break;
      case Event::CustomEdit: c->OnParamCustomEdit = to(e); break;
      case Event::ControlClick:
        // Its point first, which the sink is not told.
        c->OnControlClick = [sink](TObject*, int, int, auto&&... a) {
          Args args;
          (Take(args, a), ...);
          sink(Event::ControlClick, args);
        };
        break;
    }
  }
}

inline void ArmAny(QWidget* c, const std::vector<Event>& events, const Sink& sink) {
  if (auto* label = dynamic_cast<TParamLabel*>(c)) return Arm(label, events, sink);
  // The check list's hint event is its own (it carries no item).
  if (auto* check = dynamic_cast<TParamCheckList*>(c)) return Arm(check, events, sink);
  if (auto* list = dynamic_cast<TParamListBase*>(c)) return Arm(list, events, sink);
  if (auto* tree = dynamic_cast<TParamTreeview*>(c)) return Arm(tree, events, sink);
}

}  // namespace param_hosts
