#include "controls/ParamAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <memory>

#include "controls/ParamLabel.h"
#include "controls/ParamListBase.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "markup/ParHTML.h"

QString MarkupReadingText(const std::string& markup) {
  static TBitmap canvasOwner(1, 1);
  TCanvas* c = canvasOwner.Canvas();
  std::string hit, plain, focused, id, value, type;
  int ex = 0, ey = 0, anchors = 0, rectIndex = -1;
  TRect anchorRect, controlRect;
  HTMLDrawEx(c, markup, TRect(0, 0, 1 << 20, 1 << 20), nullptr, -1, -1, -1, -1, 0, false, true, false, false, true,
             false, false, false, false, 1.0, clBlack, clNone, clNone, clNone, hit, plain, focused, ex, ey, anchors,
             rectIndex, anchorRect, controlRect, id, value, type, nullptr, nullptr, nullptr, 0);
  // The engine's plain text keeps "&&" for an ampersand and CR for a break.
  std::string text;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '&' && i + 1 < plain.size() && plain[i + 1] == '&') ++i;
    text += plain[i] == '\r' ? '\n' : plain[i];
  }
  return QString::fromStdString(text).trimmed();
}

namespace {

// ------------------------------------------------------------- the sources

class LabelSource : public TParamAccessSource {
 public:
  explicit LabelSource(TParamLabel* label) : m_label(label) {}
  int ParamCount(int) override { return m_label->GetParamRefCount(); }
  std::string ParamHref(int, int n) override { return m_label->GetParamRefs(n); }
  bool ParamInfo(int, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_label->GetParamInfo(href, value, cls, props, hint);
  }
  QRect ParamRect(int, int n) override {
    const TRect r = m_label->GetParamRect(m_label->GetParamRefs(n));
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  bool ParamFocused(int, int n) override { return m_label->hasFocus() && m_label->FocusParam() == n; }
  bool ParamHovered(int, int n) override { return m_label->HoverIndex() == n + 1; }
  void PressParam(int, int n) override {
    m_label->SetFocusParam(n);
    m_label->EditParam(m_label->GetParamRefs(n));
  }

 private:
  TParamLabel* m_label;
};

// A list: its items, each with its parameters.
class ListSource : public TParamAccessSource {
 public:
  explicit ListSource(TParamListBase* list) : m_list(list) {}
  int ItemCount() override { return m_list->Count(); }
  QString ItemText(int item) override { return MarkupReadingText(m_list->Items()->Strings(item)); }
  QRect ItemRect(int item) override {
    const TRect r = m_list->ItemRect(item);
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  int ItemAt(const QPoint& p) override { return m_list->ItemAtPos(TPoint(p.x(), p.y()), true); }
  bool ItemSelected(int item) override {
    return m_list->MultiSelect() ? m_list->Selected(item) : m_list->ItemIndex() == item;
  }
  bool ItemChecked(int item, bool& checkable) override {
    auto* checks = dynamic_cast<TParamCheckList*>(m_list);
    checkable = checks && !checks->GetComment(item);
    return checkable && checks->GetState(item) == cbChecked;
  }
  int ParamCount(int item) override { return m_list->GetParamItemRefCount(item); }
  std::string ParamHref(int item, int n) override { return m_list->GetParamItemRefs(item, n); }
  bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_list->GetParamInfo(item, href, value, cls, props, hint);
  }
  QRect ParamRect(int item, int n) override {
    const TRect r = m_list->ItemParamRect(item, n);
    return QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  bool ParamFocused(int item, int n) override {
    return m_list->hasFocus() && m_list->ItemIndex() == item && m_list->FocusIndex() == n;
  }
  bool ParamHovered(int item, int n) override {
    return m_list->HoverItem() == item && m_list->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    m_list->SetFocusIndex(n);
    m_list->EditParam(item, m_list->GetParamItemRefs(item, n));
  }

 private:
  TParamListBase* m_list;
};

// A tree: its nodes in absolute order, each with its parameters.
class TreeSource : public TParamAccessSource {
 public:
  explicit TreeSource(TParamTreeview* tree) : m_tree(tree) {}
  bool IsTree() override { return true; }
  int ItemCount() override { return m_tree->Items()->Count(); }
  QString ItemText(int item) override { return MarkupReadingText(Node(item)->Text()); }
  QRect ItemRect(int item) override { return ToQRect(Node(item)->DisplayRect(false)); }
  int ItemAt(const QPoint& p) override {
    TTreeNode* node = m_tree->GetNodeAt(p.x(), p.y());
    return node ? node->AbsoluteIndex() : -1;
  }
  bool ItemSelected(int item) override { return Node(item)->Selected(); }
  int ParamCount(int item) override { return m_tree->GetParamNodeRefCount(Node(item)); }
  std::string ParamHref(int item, int n) override { return m_tree->GetParamItemRefs(item, n); }
  bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    return m_tree->GetParamInfo(Node(item), href, hint, props, cls, value);
  }
  QRect ParamRect(int item, int n) override {
    // The tree reports the rectangle of a node's focused parameter.
    const int focus = m_tree->FocusIndex();
    m_tree->SetFocusIndex(n);
    TTreeNode* node = Node(item);
    TRect anchor, control;
    std::string id, type, value;
    m_tree->IsParam(0, 0, true, node, anchor, control, id, type, value);
    m_tree->SetFocusIndex(focus);
    return ToQRect(anchor);
  }
  bool ParamFocused(int item, int n) override {
    return m_tree->hasFocus() && m_tree->Selected() == Node(item) && m_tree->FocusIndex() == n;
  }
  bool ParamHovered(int item, int n) override {
    return m_tree->HoverNode() == Node(item) && m_tree->HoverAnchorIndex() == n + 1;
  }
  void PressParam(int item, int n) override {
    TTreeNode* node = Node(item);
    node->SetSelected(true);
    m_tree->SetFocusIndex(n);
    const std::string href = m_tree->GetParamItemRefs(item, n);
    m_tree->StartParamEdit(href, node, m_tree->GetParamRect(href));
  }

 private:
  TTreeNode* Node(int item) const { return m_tree->Items()->Item(item); }
  static QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
  TParamTreeview* m_tree;
};

std::unique_ptr<TParamAccessSource> SourceFor(QObject* object) {
  if (auto* tree = dynamic_cast<TParamTreeview*>(object)) return std::make_unique<TreeSource>(tree);
  if (auto* label = dynamic_cast<TParamLabel*>(object)) return std::make_unique<LabelSource>(label);
  if (auto* list = dynamic_cast<TParamListBase*>(object)) return std::make_unique<ListSource>(list);
  return nullptr;
}

// ------------------------------------------------------- the accessible tree

class ControlAccessible;

// Children below the control are not QObjects: the control keeps their ids.
class ParamAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ParamAccessible(ControlAccessible* control, int item, int n) : m_control(control), m_item(item), m_n(n) {}
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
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
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  int Item() const { return m_item; }
  int Index() const { return m_n; }

 private:
  bool Info(std::string& href, std::string& value, std::string& cls, std::string& hint) const;
  ControlAccessible* m_control;
  int m_item, m_n;
};

class ItemAccessible : public QAccessibleInterface {
 public:
  ItemAccessible(ControlAccessible* control, int item) : m_control(control), m_item(item) {}
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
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
  int Item() const { return m_item; }

 private:
  ControlAccessible* m_control;
  int m_item;
};

class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* w, std::unique_ptr<TParamAccessSource> source)
      : QAccessibleWidget(w, source->ItemCount() < 0 ? QAccessible::StaticText
                             : source->IsTree()      ? QAccessible::Tree
                                                     : QAccessible::List),
        m_source(std::move(source)) {}
  ~ControlAccessible() override {
    for (QAccessible::Id id : std::as_const(m_ids)) QAccessible::deleteAccessibleInterface(id);
  }

  TParamAccessSource* Source() const { return m_source.get(); }
  bool HasItems() const { return m_source->ItemCount() >= 0; }

  // The interface of item (n -1) or of parameter n of item, made once.
  QAccessibleInterface* Child(int item, int n) const {
    const quint64 key = (quint64(quint32(item + 1)) << 32) | quint32(n + 1);
    auto it = m_ids.constFind(key);
    if (it != m_ids.constEnd()) return QAccessible::accessibleInterface(*it);
    QAccessibleInterface* iface = n < 0 ? static_cast<QAccessibleInterface*>(
                                              new ItemAccessible(const_cast<ControlAccessible*>(this), item))
                                        : new ParamAccessible(const_cast<ControlAccessible*>(this), item, n);
    m_ids.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }

  int childCount() const override {
    return HasItems() ? m_source->ItemCount() : m_source->ParamCount(-1);
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return HasItems() ? Child(index, -1) : Child(-1, index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override {
    if (HasItems()) {
      const int item = m_source->ItemAt(FromScreen(QPoint(x, y)));
      return item >= 0 ? child(item) : nullptr;
    }
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* c = child(i);
      if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  // Forgets the children: after items moved, their interfaces would stand for others.
  void DropChildren() {
    for (QAccessible::Id id : std::as_const(m_ids)) QAccessible::deleteAccessibleInterface(id);
    m_ids.clear();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !HasItems()) {
      const QString own = QAccessibleWidget::text(t);
      if (!own.isEmpty()) return own;
      if (auto* label = dynamic_cast<TParamLabel*>(widget())) return MarkupReadingText(label->GetDisplText());
    }
    return QAccessibleWidget::text(t);
  }
  // Control coordinates to the screen, and back.
  QRect ToScreen(const QRect& r) const;
  QPoint FromScreen(const QPoint& p) const {
    const QWidget* w = widget();
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) w = area->viewport();
    return w->mapFromGlobal(p);
  }

 private:
  std::unique_ptr<TParamAccessSource> m_source;
  mutable QHash<quint64, QAccessible::Id> m_ids;
};

int ControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (auto* p = dynamic_cast<const ParamAccessible*>(child)) return HasItems() ? -1 : p->Index();
  if (auto* item = dynamic_cast<const ItemAccessible*>(child)) return item->Item();
  return -1;
}

// -------------------------------------------------------------- parameters

bool ParamAccessible::isValid() const {
  if (!m_control->isValid()) return false;
  TParamAccessSource* s = m_control->Source();
  if (m_item >= 0 && m_item >= s->ItemCount()) return false;
  return m_n < s->ParamCount(m_item);
}

QWindow* ParamAccessible::window() const { return m_control->window(); }

QAccessibleInterface* ParamAccessible::parent() const {
  return m_item >= 0 ? m_control->Child(m_item, -1) : m_control;
}

bool ParamAccessible::Info(std::string& href, std::string& value, std::string& cls, std::string& hint) const {
  if (!isValid()) return false;
  TParamAccessSource* s = m_control->Source();
  href = s->ParamHref(m_item, m_n);
  std::string props;
  return s->ParamInfo(m_item, href, value, cls, props, hint);
}

QString ParamAccessible::text(QAccessible::Text t) const {
  std::string href, value, cls, hint;
  if (!Info(href, value, cls, hint)) return {};
  switch (t) {
    case QAccessible::Name:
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
  return m_control->ToScreen(m_control->Source()->ParamRect(m_item, m_n));
}

QRect ControlAccessible::ToScreen(const QRect& r) const {
  const QWidget* w = widget();
  if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) w = area->viewport();
  // Inside the control: an anchor's rectangle reaches a pixel past its text.
  const QRect inside = r.intersected(QRect(QPoint(0, 0), w->size()));
  return QRect(w->mapToGlobal(inside.topLeft()), inside.size());
}

QAccessible::Role ParamAccessible::role() const {
  std::string href, value, cls, hint;
  Info(href, value, cls, hint);
  // A plain link is a link; a parameter with an editor is text to edit.
  return cls.empty() ? QAccessible::Link : QAccessible::EditableText;
}

QAccessible::State ParamAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  TParamAccessSource* src = m_control->Source();
  s.focusable = true;
  s.focused = src->ParamFocused(m_item, m_n);
  s.hotTracked = src->ParamHovered(m_item, m_n);
  s.linked = role() == QAccessible::Link;
  s.editable = !s.linked;
  return s;
}

void ParamAccessible::doAction(const QString& name) {
  if (name == pressAction() && isValid()) m_control->Source()->PressParam(m_item, m_n);
}

// ------------------------------------------------------------------- items

QAccessible::Role ItemAccessible::role() const {
  return m_control->Source()->IsTree() ? QAccessible::TreeItem : QAccessible::ListItem;
}

bool ItemAccessible::isValid() const { return m_control->isValid() && m_item < m_control->Source()->ItemCount(); }
QWindow* ItemAccessible::window() const { return m_control->window(); }
QAccessibleInterface* ItemAccessible::parent() const { return m_control; }
int ItemAccessible::childCount() const { return isValid() ? m_control->Source()->ParamCount(m_item) : 0; }
QAccessibleInterface* ItemAccessible::child(int index) const {
  return index >= 0 && index < childCount() ? m_control->Child(m_item, index) : nullptr;
}
int ItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
  auto* p = dynamic_cast<const ParamAccessible*>(child);
  return p && p->Item() == m_item ? p->Index() : -1;
}
QAccessibleInterface* ItemAccessible::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i)
    if (child(i)->rect().contains(x, y)) return child(i);
  return nullptr;
}
QString ItemAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name && isValid() ? m_control->Source()->ItemText(m_item) : QString();
}
QRect ItemAccessible::rect() const {
  return isValid() ? m_control->ToScreen(m_control->Source()->ItemRect(m_item)) : QRect();
}
QAccessible::State ItemAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.selectable = true;
  s.selected = m_control->Source()->ItemSelected(m_item);
  bool checkable = false;
  const bool checked = m_control->Source()->ItemChecked(m_item, checkable);
  s.checkable = checkable;
  s.checked = checked;
  return s;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  std::unique_ptr<TParamAccessSource> source = SourceFor(object);
  return source ? new ControlAccessible(widget, std::move(source)) : nullptr;
}

// The interface of parameter n of item in control, or nullptr.
QAccessibleInterface* ParamInterface(QWidget* control, int item, int n) {
  // Without assistive technology listening, no interfaces are made for events.
  if (!QAccessible::isActive() || !control) return nullptr;
  auto* iface = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(control));
  if (!iface || n < 0 || n >= iface->Source()->ParamCount(item)) return nullptr;
  return iface->Child(item, n);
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
  if (QAccessibleInterface* param = ParamInterface(control, item, n)) {
    QAccessibleEvent e(param, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
  }
}

void ParamAccessibleControlReady(QWidget* control) {
  InstallParamAccessibility();
  ParamAccessibleControlGone(control);
}

void ParamAccessibleControlGone(QWidget* control) {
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
  if (!QAccessible::isActive() || !control) return;
  auto* iface = dynamic_cast<ControlAccessible*>(QAccessible::queryAccessibleInterface(control));
  if (!iface) return;
  TParamAccessSource* s = iface->Source();
  for (int n = 0; n < s->ParamCount(item); ++n) {
    if (!SameText(s->ParamHref(item, n), href)) continue;
    QAccessibleInterface* param = iface->Child(item, n);
    QAccessibleValueChangeEvent e(param, param->text(QAccessible::Value));
    QAccessible::updateAccessibility(&e);
    return;
  }
}
