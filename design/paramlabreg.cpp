#include "design/paramlabreg.h"

#include "controls/ParamLabel.h"
#include "design/paramsde.h"

void paramlabreg::Register() {
  RegisterComponents("Korvel Param", {ComponentClass<TParamLabel>("TParamLabel")});
  // Its markup opens in the markup editor, from the inspector and on a double-click.
  RegisterPropertyEditor<TParamLabel, TParamStringProperty>("TStringList", "HTMLText");
  RegisterComponentEditor<TParamLabel, TParamDefaultEditor>();
}
