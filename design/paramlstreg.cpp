#include "design/paramlstreg.h"

#include "controls/ParamListbox.h"
#include "design/paramsde.h"

void paramlstreg::Register() {
  RegisterComponents("Korvel Param", {ComponentClass<TParamListBox>("TParamListBox")});
  // Its items open in the list markup editor, from the inspector and on a double-click.
  RegisterPropertyEditor<TParamListBox, TParamStringListProperty>("TStringList", "Items");
  RegisterComponentEditor<TParamListBox, TParamListDefaultEditor>();
}
