/// @file
/// The property editors that open the markup editor dialogs on a control's
/// markup, and the component editors that open them on a double-click.
#pragma once

#include "paramcontrols_export.h"

#include "design/DesignIntf.h"

/// A label's HTMLText: opens Tparameditor.
class PARAMCONTROLS_EXPORT TParamStringProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  /// Only an ellipsis button; the text cannot be typed.
  TPropertyAttributes GetAttributes() override { return paDialog; }
  /// Always "(ParamString)".
  std::string GetValue() override { return "(ParamString)"; }
  /// Typed text is ignored.
  void SetValue(const std::string&) override {}
  /// Opens the markup in Tparameditor with the label's look; accepted text is written back.
  void Edit() override;
};

/// A list control's Items: opens Tparamlisteditor.
class PARAMCONTROLS_EXPORT TParamStringListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  /// Only an ellipsis button; the text cannot be typed.
  TPropertyAttributes GetAttributes() override { return paDialog; }
  /// Always "(ParamStrings)".
  std::string GetValue() override { return "(ParamStrings)"; }
  /// Typed text is ignored.
  void SetValue(const std::string&) override {}
  /// Opens the items in Tparamlisteditor with the control's look; accepted items are written back.
  void Edit() override;
};

/// A tree view's Items: opens Tparamtreeeditor.
class PARAMCONTROLS_EXPORT TParamNodesProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  /// Only an ellipsis button; the text cannot be typed.
  TPropertyAttributes GetAttributes() override { return paDialog; }
  /// Always "(ParamStrings)".
  std::string GetValue() override { return "(ParamStrings)"; }
  /// Typed text is ignored.
  void SetValue(const std::string&) override {}
  /// Opens the nodes in Tparamtreeeditor with the tree's look; accepted nodes are written back.
  void Edit() override;
};

/// A double-click on a label edits its HTMLText.
class PARAMCONTROLS_EXPORT TParamDefaultEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  /// Edits the HTMLText property and stops; other properties are passed over.
  void EditProperty(TPropertyEditor& Prop, bool& Continue) override;
};

/// A double-click on a list control or a tree view edits its Items.
class PARAMCONTROLS_EXPORT TParamListDefaultEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  /// Edits the Items property and stops; other properties are passed over.
  void EditProperty(TPropertyEditor& Prop, bool& Continue) override;
};
