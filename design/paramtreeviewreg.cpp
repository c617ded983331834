#include "design/paramtreeviewreg.h"

#include "controls/paramtreeview.h"
#include "design/paramsde.h"

void paramtreeviewreg::Register() {
  RegisterComponents("Korvel Param", {ComponentClass<TParamTreeview>("TParamTreeview")});
  // Its nodes open in the tree markup editor, from the inspector and on a double-click.
  RegisterPropertyEditor<TParamTreeview, TParamNodesProperty>("TTreeNodes", "Items");
  RegisterComponentEditor<TParamTreeview, TParamListDefaultEditor>();
}
