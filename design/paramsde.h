// The property editors that open the markup editor dialogs on a control's
// markup, and the component editors that open them on a double-click.
#pragma once

#include "design/DesignIntf.h"

// A label's HTMLText: opens Tparameditor.
class TParamStringProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() override { return paDialog; }
  std::string GetValue() override { return "(ParamString)"; }
  void SetValue(const std::string&) override {}
  void Edit() override;
};

// A list control's Items: opens Tparamlisteditor.
class TParamStringListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() override { return paDialog; }
  std::string GetValue() override { return "(ParamStrings)"; }
  void SetValue(const std::string&) override {}
  void Edit() override;
};

// A tree view's Items: opens Tparamtreeeditor.
class TParamNodesProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() override { return paDialog; }
  std::string GetValue() override { return "(ParamStrings)"; }
  void SetValue(const std::string&) override {}
  void Edit() override;
};

// A double-click on a label edits its HTMLText.
class TParamDefaultEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  void EditProperty(TPropertyEditor& Prop, bool& Continue) override;
};

// A double-click on a list control or a tree view edits its Items.
class TParamListDefaultEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  void EditProperty(TPropertyEditor& Prop, bool& Continue) override;
};
