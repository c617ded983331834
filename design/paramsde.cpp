/*
 * Implements the three dialog property editors and the two double-click editors. Each Edit reads
 * the property's object and opens a dialog preloaded with that value. It copies the component's
 * look onto the dialog's preview controls through published properties, hides the dbfields action
 * and runs the dialog with Execute. Only an accepted dialog whose component still exists writes
 * back, through SetPropValue. The double-click editors pick out one property by name and call that
 * property's Edit.
 */
#include "design/paramsde.h"

#include <QAction>
#include <QPointer>
#include <memory>

#include "design/paramlistprop.h"
#include "design/paramprop.h"
#include "design/parampublished.h"
#include "design/paramtreeprop.h"

using namespace paramcontrols;

namespace {

// The lines one after the other, CR LF between them, as a memo shows them.
std::string Lines(const TStringList& list) {
  // Example: the lines "a" and "b" give "a\r\nb". An empty list gives an empty string.
  std::string text;
  for (int i = 0; i < list.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += list[i];
  }
  return text;
}

void CopyAll(TComponent* from, TComponent* to, std::initializer_list<const char*> names) {
  // Copies each named published property from one component to the other, in list order.
  for (const char* name : names) CopyPublishedProperty(from, name, to);
}

// The edited component as a widget, to learn whether it survived the dialog.
QPointer<QObject> Watch(TComponent* component) { return QPointer<QObject>(dynamic_cast<QObject*>(component)); }

}  // namespace

void TParamStringProperty::Edit() {
  auto* lines = dynamic_cast<TStringList*>(GetObjectValue());
  // If the value is not a string list, no dialog opens.
  if (!lines) return;
  TComponent* component = GetComponent();
  // Taken before the dialog runs, this pointer becomes null if the component is destroyed while
  // the dialog is open.
  const QPointer<QObject> alive = Watch(component);
  auto d = std::make_unique<Tparameditor>();
  d->SetMemoText(Lines(*lines));
  CopyAll(component, d->ParamLabel1,
          {"Font", "Images", "ParamColor", "HoverColor", "HoverFontColor", "Hover", "ParamHint", "ShadowColor",
           "ShadowOffset", "LineSpacing", "ShowHint", "ParamHint"});
  d->dbfieldsAction->setVisible(false);
  if (!d->Execute() || !alive) return;
  TStringList edited;
  // The accepted memo text becomes a fresh list, passed to SetPropValue as an object. It lives
  // only until Edit returns.
  edited.SetText(d->MemoText());
  SetPropValue(static_cast<TObject*>(&edited));
}

void TParamStringListProperty::Edit() {
  auto* items = dynamic_cast<TStringList*>(GetObjectValue());
  if (!items) return;
  TComponent* component = GetComponent();
  const QPointer<QObject> alive = Watch(component);
  auto d = std::make_unique<Tparamlisteditor>();
  // The dialog edits its own copy, so the component's items change only at write-back.
  d->ParamListBox1->Items()->Assign(*items);
  // The same look goes to both the preview label and the list, so the items show as the control
  // would show them.
  for (TComponent* preview : {static_cast<TComponent*>(d->ParamLabel1), static_cast<TComponent*>(d->ParamListBox1)})
    CopyAll(component, preview,
            {"Font", "Images", "ParamColor", "ParamHint", "ShowHint", "HoverColor", "HoverFontColor", "Hover",
             "ShadowColor", "ShadowOffset", "LineSpacing"});
  CopyAll(component, d->ParamListBox1, {"ItemHeight", "SelectionColor", "SelectionFontColor", "ShowSelection"});
  d->dbfieldsAction->setVisible(false);
  // Selecting the first item makes the dialog open with it loaded into the memo, through
  // Tparamlisteditor::showEvent.
  if (d->ParamListBox1->Count() > 0) d->ParamListBox1->SetItemIndex(0);
  if (!d->Execute() || !alive) return;
  // The dialog's own list is passed while d is alive. The dialog and its list are destroyed when
  // Edit returns.
  SetPropValue(static_cast<TObject*>(d->ParamListBox1->Items()));
}

void TParamNodesProperty::Edit() {
  auto* nodes = dynamic_cast<TTreeNodes*>(GetObjectValue());
  if (!nodes) return;
  TComponent* component = GetComponent();
  const QPointer<QObject> alive = Watch(component);
  auto d = std::make_unique<Tparamtreeeditor>();
  TParamTreeview* tree = d->ParamTreeview1;
  AssignTreeNodes(*tree->Items(), *nodes);
  CopyPublishedProperty(component, "Font", d->ParamLabel1);
  CopyAll(component, tree, {"Font", "Color", "ItemHeight"});
  // The four-argument form copies the tree's HTMLImages into the label's property named Images.
  CopyPublishedProperty(component, "HTMLImages", d->ParamLabel1, "Images");
  CopyPublishedProperty(component, "HTMLImages", tree);
  for (TComponent* preview : {static_cast<TComponent*>(d->ParamLabel1), static_cast<TComponent*>(tree)})
    CopyAll(component, preview,
            {"ParamColor", "ParamHint", "ShowHint", "HoverColor", "HoverFontColor", "Hover", "ShadowColor",
             "ShadowOffset", "LineSpacing"});
  CopyAll(component, tree, {"SelectionColor", "SelectionFontColor", "ShowSelection"});
  d->dbfieldsAction->setVisible(false);
  if (!d->Execute() || !alive) return;
  SetPropValue(static_cast<TObject*>(tree->Items()));
}

void TParamDefaultEditor::EditProperty(TPropertyEditor& Prop, bool& Continue) {
  // SameText lets the name match in any letter case. Setting Continue to false stops the default
  // editor at this property.
  if (!SameText(Prop.GetName(), "HTMLTEXT")) return;
  Prop.Edit();
  Continue = false;
}

void TParamListDefaultEditor::EditProperty(TPropertyEditor& Prop, bool& Continue) {
  // Matches Items on list controls and tree views alike.
  if (!SameText(Prop.GetName(), "ITEMS")) return;
  Prop.Edit();
  Continue = false;
}
