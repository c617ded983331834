/*
 * Implements the Edit markup action. MarkupPropertyOf picks the property a control keeps its
 * markup in, RunMarkupEditor opens the matching dialog with the control's markup and look copied
 * in and returns the edited value, and WriteMarkup stores that value. TParamTaskMenu runs the last
 * two on its action, and the factory creates a menu only for widgets that have a markup property.
 */
#include "design/qtdesigner/ParamTaskMenu.h"

#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <memory>

#include "controls/ParamLabel.h"
#include "controls/ParamListBase.h"
#include "controls/paramtreeview.h"
#include "design/paramlistprop.h"
#include "design/paramprop.h"
#include "design/paramtreeprop.h"

namespace {

// The look the dialog's previews take from the edited control.
const char* const kLookProperties[] = {"paramColor",  "hover",        "hoverColor",  "hoverFontColor",
                                       "shadowColor", "shadowOffset", "lineSpacing", "paramHint"};
// Only the list and tree dialogs copy these, into their list and tree previews.
const char* const kSelectionProperties[] = {"showSelection", "selectionColor", "selectionFontColor"};

template <class Names>
void CopyProperties(const QObject* from, QObject* to, const Names& names) {
  for (const char* name : names) {
    // A property missing on either side is skipped, because setProperty with an undeclared name
    // would add a dynamic property to the dialog's control.
    if (from->metaObject()->indexOfProperty(name) < 0 || to->metaObject()->indexOfProperty(name) < 0) continue;
    to->setProperty(name, from->property(name));
  }
}

// Runs the dialog (no data-field button at design time); false when it was
// cancelled or the edited control went away while it was open.
bool Execute(TParamEditorBase& dialog, const QPointer<QWidget>& alive) {
  // The data-field action is hidden before the dialog runs.
  dialog.dbfieldsAction->setVisible(false);
  const bool accepted = dialog.Execute();
  // alive is checked after the dialog returns because its nested event loop may have destroyed the
  // control. An accepted dialog for a control that is gone counts as cancelled.
  return accepted && alive;
}

}  // namespace

// The tests run in this order: a label, then any TParamListBase, then a tree.
QString MarkupPropertyOf(const QWidget* widget) {
  if (qobject_cast<const TParamLabel*>(widget)) return QStringLiteral("htmlText");
  if (qobject_cast<const TParamListBase*>(widget)) return QStringLiteral("items");
  if (qobject_cast<const TParamTreeview*>(widget)) return QStringLiteral("nodes");
  return QString();
}

QVariant RunMarkupEditor(QWidget* widget) {
  // Every dialog is held by a unique_ptr, so it is destroyed on every return path after its result
  // has been read.
  const QPointer<QWidget> alive(widget);
  if (auto* label = qobject_cast<TParamLabel*>(widget)) {
    auto d = std::make_unique<Tparameditor>();
    d->SetMemoText(label->htmlText().toStdString());
    CopyProperties(label, d->ParamLabel1, kLookProperties);
    if (!Execute(*d, alive)) return QVariant();
    // The memo ends its lines with CR LF; the property with LF.
    return QString::fromStdString(d->MemoText()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  }
  if (auto* list = qobject_cast<TParamListBase*>(widget)) {
    auto d = std::make_unique<Tparamlisteditor>();
    d->ParamListBox1->setItems(list->items());
    CopyProperties(list, d->ParamLabel1, kLookProperties);
    CopyProperties(list, d->ParamListBox1, kLookProperties);
    CopyProperties(list, d->ParamListBox1, kSelectionProperties);
    // When the list has items, the first one is selected; an empty list is left without a
    // selection.
    if (d->ParamListBox1->Count() > 0) d->ParamListBox1->SetItemIndex(0);
    if (!Execute(*d, alive)) return QVariant();
    return d->ParamListBox1->items();
  }
  if (auto* tree = qobject_cast<TParamTreeview*>(widget)) {
    auto d = std::make_unique<Tparamtreeeditor>();
    // Unlike the list, the tree dialog starts with no node selected.
    d->ParamTreeview1->setNodes(tree->nodes());
    CopyProperties(tree, d->ParamLabel1, kLookProperties);
    CopyProperties(tree, d->ParamTreeview1, kLookProperties);
    CopyProperties(tree, d->ParamTreeview1, kSelectionProperties);
    if (!Execute(*d, alive)) return QVariant();
    return d->ParamTreeview1->nodes();
  }
  // Any other widget gives an invalid QVariant, the same result as a cancel.
  return QVariant();
}

bool WriteMarkup(QWidget* widget, const QVariant& value) {
  const QString name = MarkupPropertyOf(widget);
  if (name.isEmpty()) return false;
  if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget)) {
    if (QDesignerFormWindowCursorInterface* cursor = form->cursor()) {
      cursor->setWidgetProperty(widget, name, value);
      return true;
    }
  }
  // Outside a Designer form, or when the form has no cursor, the value is written directly, and
  // setProperty's result is returned.
  return widget->setProperty(name.toUtf8().constData(), value);
}

TParamTaskMenu::TParamTaskMenu(QWidget* widget, QObject* parent)
    : QObject(parent), m_widget(widget), m_editMarkup(new QAction(tr("Edit markup\u2026"), this)) {
  m_editMarkup->setObjectName(QStringLiteral("editMarkupAction"));
  connect(m_editMarkup, &QAction::triggered, this, &TParamTaskMenu::EditMarkup);
}

void TParamTaskMenu::EditMarkup() {
  // Once the control is gone, the action does nothing.
  if (!m_widget) return;
  const QPointer<TParamTaskMenu> self(this);
  const QVariant value = RunMarkupEditor(m_widget);
  // The dialog ran a nested event loop: the control (and this menu with it) may be gone.
  if (!self || !m_widget || !value.isValid()) return;
  WriteMarkup(m_widget, value);
}

// Requests for any interface other than the task menu get no extension.
QObject* TParamTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
  if (iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension))) return nullptr;
  auto* widget = qobject_cast<QWidget*>(object);
  // Non-widgets and widgets without a markup property get no extension, so Designer shows no Edit
  // markup entry for them.
  if (!widget || MarkupPropertyOf(widget).isEmpty()) return nullptr;
  return new TParamTaskMenu(widget, parent);
}
