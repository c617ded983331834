#include "controls/ParamAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTreeView>
#include <memory>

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
  return nullptr;
}

// What holds the parameters control tells of: its interface, or nullptr.
ParamHolder* HolderOf(QWidget* control, int&) {
  // Without assistive technology listening, no interfaces are made for events.
  if (!QAccessible::isActive() || !control || !Makers().contains(control)) return nullptr;
  return dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(control));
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
