#include "controls/ParamAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <utility>

#include "markup/ControlTag.h"
#include "markup/MarkupText.h"
#include "markup/ParHTML.h"

using namespace paramcontrols;

QString MarkupReadingText(const std::string& markup) {
  static TBitmap canvasOwner(1, 1);
  THTMLDrawArgs args;
  args.ShadowOffset = 0;
  args.HoverTracking = false;
  args.WordWrap = false;
  args.ParamColor = clBlack;
  args.ShadowColor = clNone;
  const std::string plain = THTMLLayout(canvasOwner.Canvas(), markup, TRect(0, 0, 1 << 20, 1 << 20), args).Measure().PlainText;
  // The engine's plain text keeps "&&" for an ampersand and CR for a break.
  std::string text;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '&' && i + 1 < plain.size() && plain[i + 1] == '&') ++i;
    text += plain[i] == '\r' ? '\n' : plain[i];
  }
  return QString::fromStdString(text).trimmed();
}

namespace {


// ------------------------------------------------------- reading the markup

// Where the anchor of href opens in markup (its '<'), npos when it has none.
size_t AnchorPos(const std::string& markup, const std::string& href) {
  const size_t at = markup::FindCI(markup, "HREF=\"" + UpperCase(href) + "\"");
  if (at == std::string::npos) return at;
  const size_t open = markup.rfind('<', at);
  return open == std::string::npos ? at : open;
}

// The embedded widgets of markup, in reading order, with where their tags open.
struct Embedded {
  TControlTag tag;
  size_t pos;
};

std::vector<Embedded> EmbeddedWidgets(const std::string& markup) {
  std::vector<Embedded> found;
  for (size_t p = markup::FindCI(markup, "<CONTROL"); p != std::string::npos;
       p = markup::FindCI(markup, "<CONTROL", p + 8)) {
    const size_t end = markup.find('>', p);
    if (end == std::string::npos) break;
    found.push_back({ParseControlTag(std::string_view(markup).substr(p + 8, end - p - 8)), p});
  }
  return found;
}

// What the sentence says before pos: the reading text from the sentence's
// start (after . ! ? : ; or a line break) up to pos, without the blanks and
// commas around it, its last eight words at most. A reader names a value by
// it ("Move mail from").
QString WordsBefore(const std::string& markup, size_t pos) {
  if (pos == std::string::npos) return {};
  QString text = MarkupReadingText(markup.substr(0, pos));
  const qsizetype start = [&] {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
      if (QStringLiteral(".!?:;\n").contains(text[i])) return i + 1;
    return qsizetype(0);
  }();
  text = text.mid(start);
  while (!text.isEmpty() && (text.back().isSpace() || text.back() == u',' || text.back() == u'('))
    text.chop(1);
  // A name, not a paragraph: the last few words of a long sentence.
  constexpr qsizetype kWords = 8;
  const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
  return words.size() > kWords ? words.mid(words.size() - kWords).join(u' ') : words.join(u' ');
}

// The role a reader announces for a parameter of class cls.
QAccessible::Role RoleOfClass(const std::string& cls) {
  if (cls.empty()) return QAccessible::Link;
  if (cls == "SPIN") return QAccessible::SpinBox;
  if (cls == "LIST" || cls == "MENU") return QAccessible::ComboBox;
  if (cls == "TOGGLE") return QAccessible::CheckBox;
  if (cls == "DIR" || cls == "QUERY" || cls == "CUSTOM") return QAccessible::Button;
  return QAccessible::EditableText;  // EDIT, MASK, DATE, TIME and classes of no editor
}

QAccessible::Role RoleOfWidget(const std::string& type) {
  if (type == "CHECK") return QAccessible::CheckBox;
  if (type == "RADIO") return QAccessible::RadioButton;
  if (type == "EDIT") return QAccessible::EditableText;
  if (type == "COMBO") return QAccessible::ComboBox;
  return QAccessible::Button;
}

// ------------------------------------------------------- the accessible tree

// A rectangle of w (of its viewport, for a scroll area) on the screen, cut to
// what w shows: an anchor's rectangle reaches a pixel past its text.
QRect ScreenRect(const QWidget* w, const QRect& r) {
  if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) w = area->viewport();
  const QRect inside = r.intersected(QRect(QPoint(0, 0), w->size()));
  return QRect(w->mapToGlobal(inside.topLeft()), inside.size());
}

// What parameters and embedded widgets belong to: a control (they are its
// own, or its items') or a cell of a view. It asks its source about them and
// makes each child's interface once; the children are not QObjects, it keeps
// their ids and drops them when it goes.
class ParamHolder {
 public:
  explicit ParamHolder(std::unique_ptr<TParamAccessSource> source) : m_source(std::move(source)) {}
  virtual ~ParamHolder() { DropChildren(); }
  ParamHolder(const ParamHolder&) = delete;
  ParamHolder& operator=(const ParamHolder&) = delete;

  TParamAccessSource* Source() const { return m_source.get(); }
  bool HasItems() const { return m_source->ItemCount() >= 0; }
  // The holder as assistive technology sees it: the parent of the children of item -1.
  virtual QAccessibleInterface* Self() const = 0;
  // The source's coordinates (its widget's or viewport's) on the screen.
  virtual QRect ToScreen(const QRect& r) const = 0;

  // The interface of item (n -1), of parameter n of item, or of its embedded widget n; made once.
  QAccessibleInterface* Child(int item, int n, bool widget = false) const;
  // The children of item (-1: of the holder): its parameters, its embedded
  // widgets, then the items below it. A control with items shows only those.
  int Widgets(int item) const { return static_cast<int>(EmbeddedWidgets(m_source->ItemMarkup(item)).size()); }
  int ChildCountOf(int item) const {
    if (item < 0 && HasItems()) return m_source->ChildItemCount(-1);
    return m_source->ParamCount(item) + Widgets(item) + (item >= 0 ? m_source->ChildItemCount(item) : 0);
  }
  QAccessibleInterface* ChildOf(int item, int index) const {
    if (index < 0 || index >= ChildCountOf(item)) return nullptr;
    if (item < 0 && HasItems()) return Child(m_source->ChildItem(-1, index), -1);
    const int params = m_source->ParamCount(item);
    if (index < params) return Child(item, index);
    const int widgets = Widgets(item);
    if (index < params + widgets) return Child(item, index - params, true);
    return Child(m_source->ChildItem(item, index - params - widgets), -1);
  }
  int IndexIn(int item, const QAccessibleInterface* child) const;
  // The first child whose rectangle holds the point (screen coordinates).
  QAccessibleInterface* ChildAtPoint(int item, int x, int y) const {
    for (int i = 0; i < ChildCountOf(item); ++i)
      if (QAccessibleInterface* c = ChildOf(item, i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  // Forgets the children: after items moved, their interfaces would stand for others.
  void DropChildren() {
    for (QAccessible::Id id : std::as_const(m_ids)) QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
  }

 private:
  std::unique_ptr<TParamAccessSource> m_source;
  mutable QHash<quint64, QAccessible::Id> m_ids;
};

// A parameter, or (widget true) an embedded widget, of an item or (item -1)
// of the holder itself.
class ParamAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ParamAccessible(const ParamHolder* holder, int item, int n, bool widget)
      : m_holder(holder), m_item(item), m_n(n), m_widget(widget) {}
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_holder->Self()->window(); }
  QAccessibleInterface* parent() const override {
    return m_item >= 0 ? m_holder->Child(m_item, -1) : m_holder->Self();
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface && !m_widget ? static_cast<QAccessibleActionInterface*>(this)
                                                             : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  const ParamHolder* Holder() const { return m_holder; }
  int Item() const { return m_item; }
  int Index() const { return m_n; }
  bool IsWidget() const { return m_widget; }

 private:
  bool Info(std::string& href, std::string& value, std::string& cls, std::string& props, std::string& hint) const;
  bool Widget(Embedded& widget) const;
  const ParamHolder* m_holder;
  int m_item, m_n;
  bool m_widget;
};

// A list's item or a tree's node: its parameters, its embedded widgets and,
// in a tree, the children an expanded node shows.
class ItemAccessible : public QAccessibleInterface {
 public:
  ItemAccessible(const ParamHolder* holder, int item) : m_holder(holder), m_item(item) {}
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_holder->Self()->window(); }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  const ParamHolder* Holder() const { return m_holder; }
  int Item() const { return m_item; }

 private:
  const ParamHolder* m_holder;
  int m_item;
};

QAccessibleInterface* ParamHolder::Child(int item, int n, bool widget) const {
  const quint64 key = (quint64(quint32(item + 1)) << 32) | (widget ? 0x80000000u : 0u) | quint32(n + 1);
  auto it = m_ids.constFind(key);
  if (it != m_ids.constEnd()) return QAccessible::accessibleInterface(*it);
  QAccessibleInterface* iface = n < 0 ? static_cast<QAccessibleInterface*>(new ItemAccessible(this, item))
                                      : new ParamAccessible(this, item, n, widget);
  m_ids.insert(key, QAccessible::registerAccessibleInterface(iface));
  return iface;
}

int ParamHolder::IndexIn(int item, const QAccessibleInterface* child) const {
  if (auto* p = dynamic_cast<const ParamAccessible*>(child)) {
    if (p->Holder() != this || p->Item() != item || (item < 0 && HasItems())) return -1;
    return p->IsWidget() ? m_source->ParamCount(item) + p->Index() : p->Index();
  }
  auto* node = dynamic_cast<const ItemAccessible*>(child);
  if (!node || node->Holder() != this || !node->isValid() || m_source->ItemParent(node->Item()) != item) return -1;
  const int row = m_source->ItemRow(node->Item());
  return item < 0 ? row : m_source->ParamCount(item) + Widgets(item) + row;
}

class ControlAccessible : public QAccessibleWidget, public ParamHolder {
 public:
  ControlAccessible(QWidget* w, std::unique_ptr<TParamAccessSource> source)
      : QAccessibleWidget(w, source->ItemCount() < 0 ? QAccessible::StaticText
                             : source->IsTree()      ? QAccessible::Tree
                                                     : QAccessible::List),
        ParamHolder(std::move(source)) {
    if (auto* view = qobject_cast<QTreeView*>(w)) WatchTree(view);
  }
  ~ControlAccessible() override {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) QObject::disconnect(c);
  }

  QAccessibleInterface* Self() const override { return const_cast<ControlAccessible*>(this); }
  QRect ToScreen(const QRect& r) const override { return ScreenRect(widget(), r); }

  int childCount() const override { return ChildCountOf(-1); }
  QAccessibleInterface* child(int index) const override { return ChildOf(-1, index); }
  int indexOfChild(const QAccessibleInterface* child) const override { return IndexIn(-1, child); }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!HasItems()) return ChildAtPoint(-1, x, y);
    // The item under the point; in a tree, the shown child of the control that holds it.
    int item = Source()->ItemAt(FromScreen(QPoint(x, y)));
    while (item >= 0 && Source()->ItemParent(item) >= 0) item = Source()->ItemParent(item);
    return item >= 0 ? Child(item, -1) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !HasItems()) {
      const QString own = QAccessibleWidget::text(t);
      if (!own.isEmpty()) return own;
      return MarkupReadingText(Source()->ItemMarkup(-1));
    }
    return QAccessibleWidget::text(t);
  }
  QPoint FromScreen(const QPoint& p) const {
    const QWidget* w = widget();
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) w = area->viewport();
    return w->mapFromGlobal(p);
  }

 private:
  // A tree tells of nodes expanded and collapsed, and of nodes added, removed or moved.
  void WatchTree(QTreeView* view) {
    const auto stateChanged = [this](const QModelIndex& index) {
      const int item = Source()->ItemOf(index);
      if (item < 0 || !QAccessible::isActive()) return;
      QAccessible::State changed;
      changed.expanded = changed.collapsed = true;
      QAccessibleStateChangeEvent e(Child(item, -1), changed);
      QAccessible::updateAccessibility(&e);
    };
    m_connections << QObject::connect(view, &QTreeView::expanded, view, stateChanged)
                  << QObject::connect(view, &QTreeView::collapsed, view, stateChanged);
    QAbstractItemModel* model = view->model();
    if (!model) return;
    const auto reorder = [this, view] {
      DropChildren();
      if (!QAccessible::isActive()) return;
      QAccessibleEvent e(view, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&e);
    };
    m_connections << QObject::connect(model, &QAbstractItemModel::rowsInserted, view, reorder)
                  << QObject::connect(model, &QAbstractItemModel::rowsRemoved, view, reorder)
                  << QObject::connect(model, &QAbstractItemModel::rowsMoved, view, reorder)
                  << QObject::connect(model, &QAbstractItemModel::modelReset, view, reorder)
                  << QObject::connect(model, &QAbstractItemModel::layoutChanged, view, reorder);
  }

  QList<QMetaObject::Connection> m_connections;
};

// -------------------------------------------------------------- parameters

bool ParamAccessible::isValid() const {
  if (!m_holder->Self()->isValid()) return false;
  TParamAccessSource* s = m_holder->Source();
  if (m_item >= 0 && m_item >= s->ItemCount()) return false;
  return m_n < (m_widget ? m_holder->Widgets(m_item) : s->ParamCount(m_item));
}

bool ParamAccessible::Info(std::string& href, std::string& value, std::string& cls, std::string& props,
                           std::string& hint) const {
  if (m_widget || !isValid()) return false;
  TParamAccessSource* s = m_holder->Source();
  href = s->ParamHref(m_item, m_n);
  return s->ParamInfo(m_item, href, value, cls, props, hint);
}

bool ParamAccessible::Widget(Embedded& widget) const {
  if (!m_widget || !isValid()) return false;
  const std::vector<Embedded> all = EmbeddedWidgets(m_holder->Source()->ItemMarkup(m_item));
  if (m_n >= static_cast<int>(all.size())) return false;
  widget = all[static_cast<size_t>(m_n)];
  return true;
}

QString ParamAccessible::text(QAccessible::Text t) const {
  if (m_widget) {
    Embedded w;
    if (!Widget(w)) return {};
    if (t == QAccessible::Name) {
      const QString words = WordsBefore(m_holder->Source()->ItemMarkup(m_item), w.pos);
      return words.isEmpty() ? QString::fromStdString(w.tag.ID) : words;
    }
    if (t == QAccessible::Value && w.tag.Type != "CHECK" && w.tag.Type != "RADIO")
      return QString::fromStdString(w.tag.Value);
    return {};
  }
  std::string href, value, cls, props, hint;
  if (!Info(href, value, cls, props, hint)) return {};
  switch (t) {
    case QAccessible::Name: {
      // What the parameter sets: its hint, else the words before it; a link is its text.
      if (!cls.empty()) {
        if (!hint.empty()) return QString::fromStdString(InvHTMLPrep(hint));
        const std::string markup = m_holder->Source()->ItemMarkup(m_item);
        const QString words = WordsBefore(markup, AnchorPos(markup, href));
        if (!words.isEmpty()) return words;
      }
      return MarkupReadingText(value);
    }
    case QAccessible::Value:
      return MarkupReadingText(value);
    case QAccessible::Description:
      return QString::fromStdString(InvHTMLPrep(hint));
    case QAccessible::Help:
      return QString::fromStdString(href);
    default:
      return {};
  }
}

QRect ParamAccessible::rect() const {
  if (!isValid()) return {};
  TParamAccessSource* s = m_holder->Source();
  // An embedded widget is placed by the engine's hit test only: its item stands for it.
  if (m_widget) return m_item >= 0 ? m_holder->ToScreen(s->ItemRect(m_item)) : m_holder->Self()->rect();
  return m_holder->ToScreen(s->ParamRect(m_item, m_n));
}

QAccessible::Role ParamAccessible::role() const {
  if (m_widget) {
    Embedded w;
    return Widget(w) ? RoleOfWidget(w.tag.Type) : QAccessible::CheckBox;
  }
  std::string href, value, cls, props, hint;
  Info(href, value, cls, props, hint);
  return RoleOfClass(cls);
}

QAccessible::State ParamAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  TParamAccessSource* src = m_holder->Source();
  if (m_item >= 0 && !src->ItemEnabled(m_item)) s.disabled = true;
  if (m_widget) {
    Embedded w;
    if (Widget(w) && (w.tag.Type == "CHECK" || w.tag.Type == "RADIO")) {
      s.checkable = true;
      s.checked = UpperCase(w.tag.Value) == "TRUE";
    }
    return s;
  }
  s.focusable = true;
  s.focused = src->ParamFocused(m_item, m_n);
  s.hotTracked = src->ParamHovered(m_item, m_n);
  std::string href, value, cls, props, hint;
  Info(href, value, cls, props, hint);
  switch (RoleOfClass(cls)) {
    case QAccessible::Link: s.linked = true; break;
    case QAccessible::ComboBox: s.hasPopup = true; break;
    case QAccessible::CheckBox: {
      // On while the value is the first of its two entries.
      TStringList entries;
      PropToList(InvHTMLPrep(props), &entries);
      s.checkable = true;
      s.checked = entries.Count() > 0 && SameText(value, entries[0]);
      break;
    }
    case QAccessible::EditableText:
    case QAccessible::SpinBox: s.editable = true; break;
    default: break;
  }
  return s;
}

void ParamAccessible::doAction(const QString& name) {
  // The press may run a nested event loop that frees this interface: nothing follows it.
  if (!m_widget && name == pressAction() && isValid()) m_holder->Source()->PressParam(m_item, m_n);
}

// ------------------------------------------------------------------- items

QAccessible::Role ItemAccessible::role() const {
  return m_holder->Source()->IsTree() ? QAccessible::TreeItem : QAccessible::ListItem;
}

bool ItemAccessible::isValid() const {
  return m_holder->Self()->isValid() && m_item < m_holder->Source()->ItemCount();
}
QAccessibleInterface* ItemAccessible::parent() const {
  const int up = isValid() ? m_holder->Source()->ItemParent(m_item) : -1;
  return up >= 0 ? m_holder->Child(up, -1) : m_holder->Self();
}
int ItemAccessible::childCount() const { return isValid() ? m_holder->ChildCountOf(m_item) : 0; }
QAccessibleInterface* ItemAccessible::child(int index) const {
  return isValid() ? m_holder->ChildOf(m_item, index) : nullptr;
}
int ItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return isValid() ? m_holder->IndexIn(m_item, child) : -1;
}
QAccessibleInterface* ItemAccessible::childAt(int x, int y) const {
  return isValid() ? m_holder->ChildAtPoint(m_item, x, y) : nullptr;
}
QString ItemAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name && isValid() ? m_holder->Source()->ItemText(m_item) : QString();
}
QRect ItemAccessible::rect() const {
  return isValid() ? m_holder->ToScreen(m_holder->Source()->ItemRect(m_item)) : QRect();
}
QAccessible::State ItemAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  TParamAccessSource* src = m_holder->Source();
  s.selectable = true;
  s.selected = src->ItemSelected(m_item);
  bool checkable = false;
  const Qt::CheckState check = src->ItemCheckState(m_item, checkable);
  s.checkable = checkable;
  s.checked = check == Qt::Checked;
  s.checkStateMixed = check == Qt::PartiallyChecked;
  s.disabled = !src->ItemEnabled(m_item);
  bool expandable = false;
  const bool expanded = src->ItemExpanded(m_item, expandable);
  s.expandable = expandable;
  s.expanded = expandable && expanded;
  s.collapsed = expandable && !expanded;
  return s;
}

// ------------------------------------------------------------ item views

// The item delegates that paint cells of a view, by view.
struct CellPainter {
  const QObject* delegate;
  TParamCellAccess access;
};
QHash<const QObject*, QList<CellPainter>>& Painters() {
  static QHash<const QObject*, QList<CellPainter>> painters;
  return painters;
}

// What the delegate that paints the cell at index tells of its cells; nullptr when none of ours paints it.
const TParamCellAccess* AccessOf(const QAbstractItemView* view, const QModelIndex& index) {
  const auto painters = Painters().constFind(view);
  if (painters == Painters().constEnd() || !index.isValid() || index.model() != view->model()) return nullptr;
  const QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
  for (const CellPainter& p : *painters)
    if (p.delegate == delegate) return &p.access;
  return nullptr;
}

class ViewAccessible;
// The views' interfaces made here, by view, while they live.
QHash<const QObject*, ViewAccessible*>& ViewInterfaces() {
  static QHash<const QObject*, ViewAccessible*> views;
  return views;
}

// A cell of a view that an item delegate paints: Qt's interface for the cell
// (its row and column, selection, headers and actions) with the parameters
// and embedded widgets of its markup as children. It reads the cell through
// a persistent index: once the cell is gone it is invalid and has no children.
class CellAccessible : public QAccessibleInterface, public ParamHolder {
 public:
  CellAccessible(const ViewAccessible* view, QAccessible::Id qtCell, const QPersistentModelIndex& index,
                 std::unique_ptr<TParamAccessSource> source)
      : ParamHolder(std::move(source)), m_view(view), m_qtCell(qtCell), m_index(index) {}

  QAccessibleInterface* QtCell() const { return QAccessible::accessibleInterface(m_qtCell); }

  bool isValid() const override {
    QAccessibleInterface* cell = QtCell();
    return cell && cell->isValid() && m_index.isValid();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* cell = QtCell();
    return cell ? cell->window() : nullptr;
  }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override { return isValid() ? ChildOf(-1, index) : nullptr; }
  int childCount() const override { return isValid() ? ChildCountOf(-1) : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return isValid() ? IndexIn(-1, child) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    return isValid() ? ChildAtPoint(-1, x, y) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    QAccessibleInterface* cell = QtCell();
    if (!cell || !isValid()) return {};
    // The cell's name is the text its markup reads as, unless the model has one for readers.
    if (t == QAccessible::Name && m_index.data(Qt::AccessibleTextRole).toString().isEmpty()) {
      const std::string markup = Source()->ItemMarkup(-1);
      if (!markup.empty()) return MarkupReadingText(markup);
    }
    return cell->text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (QAccessibleInterface* cell = QtCell()) cell->setText(t, text);
  }
  QRect rect() const override {
    QAccessibleInterface* cell = QtCell();
    return cell ? cell->rect() : QRect();
  }
  QAccessible::Role role() const override {
    QAccessibleInterface* cell = QtCell();
    return cell ? cell->role() : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessibleInterface* cell = QtCell();
    if (cell && isValid()) return cell->state();
    QAccessible::State s;
    s.invalid = true;
    return s;
  }
  // Its place in the table and its actions are Qt's cell's.
  void* interface_cast(QAccessible::InterfaceType t) override {
    QAccessibleInterface* cell = QtCell();
    return cell ? cell->interface_cast(t) : nullptr;
  }

  QAccessibleInterface* Self() const override { return const_cast<CellAccessible*>(this); }
  QRect ToScreen(const QRect& r) const override;

 private:
  const ViewAccessible* m_view;  // it owns its cells
  QAccessible::Id m_qtCell;
  QPersistentModelIndex m_index;
};

// A view whose cells an item delegate of ours paints: Qt's own interface for
// the view (a table, list or tree, with its rows, columns and headers) does
// the work; the cells it hands out come wrapped, with their parameters.
// Qt's interface is registered for the view too (it is made by asking Qt for
// the view's interface); this one deletes it when it goes.
class ViewAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
 public:
  ViewAccessible(QAbstractItemView* view, QAccessible::Id qtView) : m_view(view), m_key(view), m_qtView(qtView) {
    ViewInterfaces().insert(m_key, this);
  }
  ~ViewAccessible() override {
    if (ViewInterfaces().value(m_key) == this) ViewInterfaces().remove(m_key);
    DropCells();
    QAccessible::deleteAccessibleInterface(m_qtView);
  }

  QAbstractItemView* View() const { return m_view; }
  QAccessibleInterface* QtView() const { return QAccessible::accessibleInterface(m_qtView); }
  QAccessibleTableInterface* QtTable() const {
    QAccessibleInterface* qt = QtView();
    return qt ? qt->tableInterface() : nullptr;
  }

  // Our interface for the cell at index, made once, with the Qt cell it
  // stands over (found at the cell's place when not given); nullptr when no
  // delegate of ours paints the cell or Qt has no interface for it.
  CellAccessible* Cell(const QModelIndex& index, QAccessibleInterface* qtCell = nullptr) const {
    if (!m_view || !index.isValid()) return nullptr;
    const QPersistentModelIndex key(index);
    if (const auto it = m_cells.constFind(key); it != m_cells.constEnd()) {
      if (auto* cell = dynamic_cast<CellAccessible*>(QAccessible::accessibleInterface(*it)); cell && cell->QtCell())
        return cell;
      QAccessible::deleteAccessibleInterface(*it);
      m_cells.remove(key);
    }
    const TParamCellAccess* access = AccessOf(m_view, index);
    if (!access) return nullptr;
    const QRect place = CellRect(index);
    if (!qtCell && !place.isEmpty())
      if (QAccessibleInterface* qt = QtView()) qtCell = qt->childAt(place.center().x(), place.center().y());
    if (!qtCell || !qtCell->tableCellInterface() || qtCell->rect() != place) return nullptr;
    std::unique_ptr<TParamAccessSource> source = access->source(key);
    if (!source) return nullptr;
    auto* cell = new CellAccessible(this, QAccessible::uniqueId(qtCell), key, std::move(source));
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  // Forgets the cells' interfaces: after a change of the model they would stand for others.
  void DropCells() {
    for (QAccessible::Id id : std::as_const(m_cells)) QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
  }

  // ---- QAccessibleInterface: Qt's, with the cells wrapped
  bool isValid() const override {
    QAccessibleInterface* qt = QtView();
    return m_view && qt && qt->isValid();
  }
  QObject* object() const override { return m_view; }
  QWindow* window() const override { return Forward(&QAccessibleInterface::window); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    QAccessibleInterface* qt = QtView();
    return qt ? qt->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
  }
  QAccessibleInterface* focusChild() const override { return Wrap(Forward(&QAccessibleInterface::focusChild)); }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* qt = QtView();
    return qt ? Wrap(qt->childAt(x, y)) : nullptr;
  }
  QAccessibleInterface* parent() const override { return Forward(&QAccessibleInterface::parent); }
  QAccessibleInterface* child(int index) const override {
    QAccessibleInterface* qt = QtView();
    return qt ? Wrap(qt->child(index)) : nullptr;
  }
  int childCount() const override { return Forward(&QAccessibleInterface::childCount); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QAccessibleInterface* qt = QtView();
    // Qt's view knows its own cells only.
    if (auto* cell = dynamic_cast<const CellAccessible*>(child)) child = cell->QtCell();
    return qt && child ? qt->indexOfChild(child) : -1;
  }
  QString text(QAccessible::Text t) const override {
    QAccessibleInterface* qt = QtView();
    return qt ? qt->text(t) : QString();
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (QAccessibleInterface* qt = QtView()) qt->setText(t, text);
  }
  QRect rect() const override { return Forward(&QAccessibleInterface::rect); }
  QAccessible::Role role() const override { return Forward(&QAccessibleInterface::role); }
  QAccessible::State state() const override { return Forward(&QAccessibleInterface::state); }
  QColor foregroundColor() const override { return Forward(&QAccessibleInterface::foregroundColor); }
  QColor backgroundColor() const override { return Forward(&QAccessibleInterface::backgroundColor); }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return QtTable() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    QAccessibleInterface* qt = QtView();
    return qt ? qt->interface_cast(t) : nullptr;
  }
  void virtual_hook(int id, void* data) override {
    if (QAccessibleInterface* qt = QtView()) qt->virtual_hook(id, data);
  }

  // ---- QAccessibleTableInterface: Qt's, with the cells wrapped
  QAccessibleInterface* caption() const override { return Table(&QAccessibleTableInterface::caption); }
  QAccessibleInterface* summary() const override { return Table(&QAccessibleTableInterface::summary); }
  QAccessibleInterface* cellAt(int row, int column) const override {
    QAccessibleTableInterface* t = QtTable();
    return t ? Wrap(t->cellAt(row, column)) : nullptr;
  }
  int selectedCellCount() const override { return Table(&QAccessibleTableInterface::selectedCellCount); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells = Table(&QAccessibleTableInterface::selectedCells);
    for (QAccessibleInterface*& cell : cells) cell = Wrap(cell);
    return cells;
  }
  QString columnDescription(int column) const override {
    QAccessibleTableInterface* t = QtTable();
    return t ? t->columnDescription(column) : QString();
  }
  QString rowDescription(int row) const override {
    QAccessibleTableInterface* t = QtTable();
    return t ? t->rowDescription(row) : QString();
  }
  int selectedColumnCount() const override { return Table(&QAccessibleTableInterface::selectedColumnCount); }
  int selectedRowCount() const override { return Table(&QAccessibleTableInterface::selectedRowCount); }
  int columnCount() const override { return Table(&QAccessibleTableInterface::columnCount); }
  int rowCount() const override { return Table(&QAccessibleTableInterface::rowCount); }
  QList<int> selectedColumns() const override { return Table(&QAccessibleTableInterface::selectedColumns); }
  QList<int> selectedRows() const override { return Table(&QAccessibleTableInterface::selectedRows); }
  bool isColumnSelected(int column) const override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->isColumnSelected(column);
  }
  bool isRowSelected(int row) const override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->isRowSelected(row);
  }
  bool selectRow(int row) override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->selectRow(row);
  }
  bool selectColumn(int column) override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->selectColumn(column);
  }
  bool unselectRow(int row) override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->unselectRow(row);
  }
  bool unselectColumn(int column) override {
    QAccessibleTableInterface* t = QtTable();
    return t && t->unselectColumn(column);
  }
  // The view tells of rows added, removed or moved and of a reset: our cells go, Qt's follow.
  void modelChange(QAccessibleTableModelChangeEvent* event) override {
    DropCells();
    if (QAccessibleTableInterface* t = QtTable()) t->modelChange(event);
  }

 private:
  // Qt's answer, or an empty one without Qt's interface.
  template <class R>
  R Forward(R (QAccessibleInterface::*f)() const) const {
    QAccessibleInterface* qt = QtView();
    return qt ? (qt->*f)() : R();
  }
  template <class R>
  R Table(R (QAccessibleTableInterface::*f)() const) const {
    QAccessibleTableInterface* t = QtTable();
    return t ? (t->*f)() : R();
  }
  // Where the cell at index lies on the screen, as Qt's cell tells.
  QRect CellRect(const QModelIndex& index) const {
    const QRect r = m_view->visualRect(index);
    return r.isNull() ? r : r.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
  }
  // A cell Qt hands out, as assistive technology is to see it: ours where a
  // delegate of ours paints it. Qt's cell tells only its place: the index is
  // the one found there.
  QAccessibleInterface* Wrap(QAccessibleInterface* qtCell) const {
    if (!qtCell || !m_view || !m_view->model() || !qtCell->tableCellInterface()) return qtCell;
    const QRect place = qtCell->rect();
    if (place.isEmpty()) return qtCell;
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFromGlobal(place.center()));
    if (!index.isValid() || CellRect(index) != place) return qtCell;
    CellAccessible* cell = Cell(index, qtCell);
    return cell ? cell : qtCell;
  }

  QPointer<QAbstractItemView> m_view;
  const QObject* m_key;
  QAccessible::Id m_qtView;
  mutable QHash<QPersistentModelIndex, QAccessible::Id> m_cells;
};

QAccessibleInterface* CellAccessible::parent() const { return const_cast<ViewAccessible*>(m_view); }

QRect CellAccessible::ToScreen(const QRect& r) const {
  const QAbstractItemView* view = m_view->View();
  return view ? ScreenRect(view, r) : QRect();
}

// Whether this library's interface for a view may stand over Qt's: Qt's
// builds with assertions hold that an object has one interface only; there
// the view keeps Qt's own, without the cells' parameters.
bool CanStandOverQt() { return !QLibraryInfo::isDebugBuild(); }

// Ours for a view a delegate of ours paints in, over Qt's own. Qt's factory
// for its widgets is not exported: Qt's interface is had by asking for the
// view's while ours declines, and the cache keeps both for the view, ours
// found first as the later one.
QAccessibleInterface* MakeViewInterface(QAbstractItemView* view) {
  static const QObject* askingQt = nullptr;
  if (view == askingQt || !CanStandOverQt()) return nullptr;
  const QObject* before = std::exchange(askingQt, view);
  QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(view);
  askingQt = before;
  return qt ? new ViewAccessible(view, QAccessible::uniqueId(qt)) : nullptr;
}

// ----------------------------------------------------------------- factory

// The controls that told how to make their sources, until they are gone.
QHash<const QObject*, TParamAccessSourceMaker>& Makers() {
  static QHash<const QObject*, TParamAccessSourceMaker> makers;
  return makers;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (const auto maker = Makers().constFind(object); maker != Makers().constEnd()) {
    std::unique_ptr<TParamAccessSource> source = (*maker)(widget);
    return source ? new ControlAccessible(widget, std::move(source)) : nullptr;
  }
  if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && Painters().contains(view))
    return MakeViewInterface(view);
  return nullptr;
}

// What holds the parameters control tells of, and the item to ask it with:
// a control's interface, or (control a view's viewport, item a delegate's
// number for a cell) that cell's interface, asked with item -1.
ParamHolder* HolderOf(QWidget* control, int& item) {
  // Without assistive technology listening, no interfaces are made for events.
  if (!QAccessible::isActive() || !control) return nullptr;
  if (Makers().contains(control))
    return dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(control));
  auto* view = qobject_cast<QAbstractItemView*>(control->parentWidget());
  const auto painters = Painters().constFind(view);
  if (!view || view->viewport() != control || painters == Painters().constEnd()) return nullptr;
  QModelIndex cell;
  for (const CellPainter& p : *painters)
    if ((cell = p.access.cellOf(item)).isValid()) break;
  auto* iface = cell.isValid() ? dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(view)) : nullptr;
  item = -1;
  return iface ? iface->Cell(cell) : nullptr;
}

}  // namespace

void InstallParamAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void ParamAccessibleFocusMoved(QWidget* control, int item, int n) {
  ParamHolder* holder = HolderOf(control, item);
  if (!holder || n < 0 || n >= holder->Source()->ParamCount(item)) return;
  QAccessibleEvent e(holder->Child(item, n), QAccessible::Focus);
  QAccessible::updateAccessibility(&e);
}

void ParamAccessibleControlReady(QWidget* control, TParamAccessSourceMaker maker) {
  InstallParamAccessibility();
  ParamAccessibleControlGone(control);
  if (control && maker) Makers().insert(control, std::move(maker));
}

void ParamAccessibleControlGone(QWidget* control) {
  Makers().remove(control);
  if (!QAccessible::isActive() || !control) return;
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void ParamAccessibleItemsChanged(QWidget* control) {
  if (!QAccessible::isActive() || !control) return;
  auto* iface = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(control));
  if (!iface) return;
  iface->DropChildren();
  QAccessibleEvent e(control, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&e);
}

void ParamAccessibleValueChanged(QWidget* control, int item, const std::string& href) {
  ParamHolder* holder = HolderOf(control, item);
  if (!holder) return;
  TParamAccessSource* s = holder->Source();
  for (int n = 0; n < s->ParamCount(item); ++n) {
    if (!SameText(s->ParamHref(item, n), href)) continue;
    QAccessibleInterface* param = holder->Child(item, n);
    QAccessibleValueChangeEvent e(param, param->text(QAccessible::Value));
    QAccessible::updateAccessibility(&e);
    return;
  }
}

void paramcontrols::ParamAccessibleDelegateReady(QAbstractItemView* view, const QObject* delegate,
                                                 TParamCellAccess access) {
  if (!view || !delegate || !access.source || !access.cellOf) return;
  InstallParamAccessibility();
  if (!Painters().contains(view))
    QObject::connect(view, &QObject::destroyed, [view] { Painters().remove(view); });
  QList<CellPainter>& painters = Painters()[view];
  painters.removeIf([delegate](const CellPainter& p) { return p.delegate == delegate; });
  painters.append({delegate, std::move(access)});
  // Cells made before may stand for another delegate's.
  if (ViewAccessible* ours = ViewInterfaces().value(view)) {
    ours->DropCells();
    return;
  }
  // A plain interface Qt made for the view before (it does so when the view
  // shows, whether assistive technology listens or not) gives way to ours.
  if (!CanStandOverQt()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  if (iface && !dynamic_cast<ViewAccessible*>(iface))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void paramcontrols::ParamAccessibleDelegateGone(const QObject* view, const QObject* delegate) {
  if (const auto painters = Painters().find(view); painters != Painters().end()) {
    painters->removeIf([delegate](const CellPainter& p) { return p.delegate == delegate; });
    if (painters->isEmpty()) Painters().erase(painters);
  }
  // The cells' sources ask the delegate.
  if (ViewAccessible* ours = ViewInterfaces().value(view)) ours->DropCells();
}
