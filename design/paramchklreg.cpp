#include "design/paramchklreg.h"

#include "controls/paramchklist.h"
#include "design/paramsde.h"

void paramchklreg::Register() {
  RegisterComponents("Korvel Param", {ComponentClass<TParamCheckList>("TParamCheckList")});
  // Its items open in the list markup editor, from the inspector and on a double-click.
  RegisterPropertyEditor<TParamCheckList, TParamStringListProperty>("TStringList", "Items");
  RegisterComponentEditor<TParamCheckList, TParamListDefaultEditor>();
}
