// The "Edit markup…" task-menu action of the markup controls in Qt Designer:
// it opens the control's markup editor dialog (Tparameditor for a label,
// Tparamlisteditor for the list controls, Tparamtreeeditor for a tree) and
// writes the result back through the form window's cursor, so that the edit
// can be undone and marks the form modified.
#pragma once

#include <QAction>
#include <QPointer>
#include <QVariant>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

// The markup property of a control: "htmlText", "items" or "nodes"; empty
// for any other widget.
QString MarkupPropertyOf(const QWidget* widget);

// Opens the control's markup editor on its markup and look, and gives the
// edited markup as the value of its markup property; an invalid QVariant when
// the dialog was cancelled or the control went away meanwhile.
QVariant RunMarkupEditor(QWidget* widget);

// Writes value into the control's markup property: through the cursor of the
// Designer form window holding it, else straight into the property. False
// when widget has no markup property.
bool WriteMarkup(QWidget* widget, const QVariant& value);

class TParamTaskMenu : public QObject, public QDesignerTaskMenuExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerTaskMenuExtension)

 public:
  TParamTaskMenu(QWidget* widget, QObject* parent);

  // A double-click on the control in the form edits its markup too.
  QAction* preferredEditAction() const override { return m_editMarkup; }
  QList<QAction*> taskActions() const override { return {m_editMarkup}; }

 private:
  void EditMarkup();

  QPointer<QWidget> m_widget;
  QAction* m_editMarkup;
};

// Gives the task menu for the four markup controls.
class TParamTaskMenuFactory : public QExtensionFactory {
  Q_OBJECT

 public:
  explicit TParamTaskMenuFactory(QExtensionManager* parent = nullptr) : QExtensionFactory(parent) {}

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};
