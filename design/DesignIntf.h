/// @file
/// The design-time services a component package talks to: published
/// properties read and written by name, the designer that records
/// modifications, property and component editors with their bindings, the
/// component palette and the installing of a package's Register procedures.
#pragma once

#include "paramcontrols_export.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Components.h"

class QWidget;

// ---------------------------------------------------------------------------
// Published properties

/// The kind of a published property's type, which picks its generic editor.
enum class TTypeKind { tkInteger, tkEnumeration, tkString, tkClass };

/// A property's value: integers and colours as int, Booleans as bool, class
/// properties as the object they hold.
using TPropValue = std::variant<int, bool, std::string, TObject*>;

/// One published property: its name, type and how to read and write it on a component.
struct PARAMCONTROLS_EXPORT TPropInfo {
  /// The property's name as the inspector shows it.
  std::string Name;
  /// The kind of its type.
  TTypeKind Kind = TTypeKind::tkInteger;
  std::string TypeName;  ///< "TColor", "Boolean", "TStringList", ...
  /// Reads the property of the given component.
  std::function<TPropValue(TComponent*)> Get;
  /// Writes the property of the given component; class properties copy the
  /// given object's content into their own.
  std::function<void(TComponent*, const TPropValue&)> Set;
};

/// Publishes property info.Name on the classes isClass accepts. A name already
/// published for the class (ignoring case) is not published again.
PARAMCONTROLS_EXPORT void RegisterPublishedProperty(std::function<bool(const TComponent*)> isClass, TPropInfo info);
/// Publishes property Name on class C and on its descendants. A name already
/// published for the class (ignoring case) is not published again.
template <class C>
void RegisterPublishedProperty(TPropInfo info) {
  RegisterPublishedProperty([](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; },
                            std::move(info));
}

/// The published properties of the component's class, in the order they were published.
PARAMCONTROLS_EXPORT std::vector<const TPropInfo*> GetPropList(const TComponent* component);
/// The component's published property called name (ignoring case); nullptr for an unknown name.
PARAMCONTROLS_EXPORT const TPropInfo* GetPropInfo(const TComponent* component, const std::string& name);
/// Copies published property name of from into published property toName of
/// to; false, and nothing done, when either class lacks it.
PARAMCONTROLS_EXPORT bool CopyPublishedProperty(TComponent* from, const std::string& name, TComponent* to, const std::string& toName);
/// Copies published property name of from into the same property of to; false when either class lacks it.
inline bool CopyPublishedProperty(TComponent* from, const std::string& name, TComponent* to) {
  return CopyPublishedProperty(from, name, to, name);
}

// ---------------------------------------------------------------------------
// The form designer

/// The designer of a form: told of every change made through an editor.
class PARAMCONTROLS_EXPORT TDesigner : public TObject {
 public:
  /// Records one change to the form and fires OnModified.
  void Modified();
  /// True when a change was recorded since the last ClearModified.
  bool IsModified() const { return m_count > 0; }
  /// The number of changes recorded since the last ClearModified.
  int ModifiedCount() const { return m_count; }
  /// Forgets the recorded changes (the form was saved).
  void ClearModified() { m_count = 0; }
  /// Fires after each recorded change; Sender is the designer.
  TNotifyEvent OnModified;

 private:
  int m_count = 0;
};

// ---------------------------------------------------------------------------
// Property editors

/// How the object inspector offers a property; a property editor's
/// attributes are these flags or-ed together.
enum TPropertyAttribute : unsigned {
  paValueList = 1,      ///< The value is picked from a drop-down list.
  paSubProperties = 2,  ///< The property expands into the properties of the object it holds.
  paDialog = 4,         ///< An ellipsis button opens Edit.
  paMultiSelect = 8,    ///< Shown when several components are selected.
  paAutoUpdate = 16,    ///< Each keystroke in the inspector writes the value.
  paSortList = 32,      ///< The drop-down list is sorted.
  paReadOnly = 64,      ///< The value text cannot be typed over.
  paRevertable = 128,   ///< The value can be reverted to the one it inherits.
};
/// A set of TPropertyAttribute flags.
using TPropertyAttributes = unsigned;

/// One property of one component as the object inspector edits it.
class PARAMCONTROLS_EXPORT TPropertyEditor {
 public:
  /// An editor of property prop of component; changes are told to designer (may be nullptr).
  TPropertyEditor(TDesigner* designer, TComponent* component, const TPropInfo* prop);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  /// How the inspector offers the property; enumerations get a sorted value list.
  virtual TPropertyAttributes GetAttributes();
  /// The text the inspector shows.
  virtual std::string GetValue();
  /// Text typed into the inspector; text that does not fit the property's type is ignored.
  virtual void SetValue(const std::string& value);
  /// The ellipsis button (paDialog) or a double-click.
  virtual void Edit() {}

  /// The property's name.
  const std::string& GetName() const { return m_prop->Name; }
  /// The component whose property is edited.
  TComponent* GetComponent() const { return m_component; }
  /// The designer told of changes, or nullptr.
  TDesigner* Designer() const { return m_designer; }
  /// The published property edited.
  const TPropInfo* GetPropInfo() const { return m_prop; }

  /// The property's current value.
  TPropValue GetPropValue() const { return m_prop->Get(m_component); }
  /// The object a class property holds; nullptr for other kinds.
  TObject* GetObjectValue() const;
  /// Writes the property and tells the designer.
  void SetPropValue(const TPropValue& value);

 protected:
  /// Tells the designer, if any, that the form changed.
  void Modified();

 private:
  TDesigner* m_designer;
  TComponent* m_component;
  const TPropInfo* m_prop;
};

/// The editor of a property that holds an object.
class PARAMCONTROLS_EXPORT TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  /// Read-only, expanding into the held object's properties.
  TPropertyAttributes GetAttributes() override { return paMultiSelect | paSubProperties | paReadOnly; }
  /// The type name in parentheses, such as "(TStringList)".
  std::string GetValue() override { return "(" + GetPropInfo()->TypeName + ")"; }
};

/// Makes the property editor for a designer, component and property.
using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(TDesigner*, TComponent*, const TPropInfo*)>;

/// Binds factory to property propName (any name when empty) of type typeName
/// on the classes isClass accepts; a later binding wins.
PARAMCONTROLS_EXPORT void RegisterPropertyEditor(const std::string& typeName, std::function<bool(const TComponent*)> isClass,
                            const std::string& propName, TPropertyEditorFactory factory);
/// Binds editor class E to property propName (any name when empty) of type
/// typeName on class C and its descendants; a later binding wins.
template <class C, class E>
void RegisterPropertyEditor(const std::string& typeName, const std::string& propName) {
  RegisterPropertyEditor(
      typeName, [](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; }, propName,
      [](TDesigner* d, TComponent* c, const TPropInfo* p) { return std::make_unique<E>(d, c, p); });
}
/// The editor bound to the property, else the generic one for its kind;
/// nullptr for a property the component does not publish.
PARAMCONTROLS_EXPORT std::unique_ptr<TPropertyEditor> GetPropertyEditor(TDesigner* designer, TComponent* component,
                                                   const std::string& name);

// ---------------------------------------------------------------------------
// Component editors

/// What the form designer does with a component as a whole (a double-click on it).
class PARAMCONTROLS_EXPORT TComponentEditor {
 public:
  /// An editor of component; changes are told to designer (may be nullptr).
  TComponentEditor(TComponent* component, TDesigner* designer) : m_component(component), m_designer(designer) {}
  virtual ~TComponentEditor() = default;
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;
  /// A double-click on the component in the form.
  virtual void Edit() {}
  /// The component edited.
  TComponent* Component() const { return m_component; }
  /// The designer told of changes, or nullptr.
  TDesigner* Designer() const { return m_designer; }

 private:
  TComponent* m_component;
  TDesigner* m_designer;
};

/// Edits one chosen property of the component: Edit offers each published
/// property to EditProperty in turn until it says stop.
class PARAMCONTROLS_EXPORT TDefaultEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  /// Offers the published properties, in order, to EditProperty until it clears Continue.
  void Edit() override;

 protected:
  /// Called with an editor of each published property; clear Continue to stop. Does nothing here.
  virtual void EditProperty(TPropertyEditor& /*Prop*/, bool& /*Continue*/) {}
};

/// Makes the component editor for a component and designer.
using TComponentEditorFactory = std::function<std::unique_ptr<TComponentEditor>(TComponent*, TDesigner*)>;
/// Binds factory to the classes isClass accepts; a later binding wins.
PARAMCONTROLS_EXPORT void RegisterComponentEditor(std::function<bool(const TComponent*)> isClass, TComponentEditorFactory factory);
/// Binds component editor class E to class C and its descendants; a later binding wins.
template <class C, class E>
void RegisterComponentEditor() {
  RegisterComponentEditor([](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; },
                          [](TComponent* c, TDesigner* d) { return std::make_unique<E>(c, d); });
}
/// The editor bound to the component's class (the latest binding), else a TDefaultEditor.
PARAMCONTROLS_EXPORT std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component, TDesigner* designer);

// ---------------------------------------------------------------------------
// The component palette

/// A class on the component palette: its name and how to make one.
struct PARAMCONTROLS_EXPORT TComponentClass {
  /// The class name the palette shows.
  std::string ClassName;
  /// Makes a new component owned by owner inside parent.
  std::function<TComponent*(TComponent* owner, QWidget* parent)> Create;
};
/// The palette entry for class C under name; C is made with new C(owner, parent).
template <class C>
TComponentClass ComponentClass(const std::string& name) {
  return {name, [](TComponent* owner, QWidget* parent) -> TComponent* { return new C(owner, parent); }};
}

/// Places the classes on the palette page (created on first use); a class
/// already on that page stays where it is.
PARAMCONTROLS_EXPORT void RegisterComponents(const std::string& page, const std::vector<TComponentClass>& classes);
/// The palette's page names in the order they were created.
PARAMCONTROLS_EXPORT std::vector<std::string> PalettePages();
/// The classes on the palette page, in order; empty for an unknown page.
PARAMCONTROLS_EXPORT std::vector<TComponentClass> PaletteComponents(const std::string& page);

// ---------------------------------------------------------------------------
// Packages

/// A design-time package: its name, description and the Register procedures it runs.
struct PARAMCONTROLS_EXPORT TPackageInfo {
  /// The package's name; installing compares names ignoring case.
  std::string Name;
  /// The text the package list shows.
  std::string Description;
  /// The Register procedures of its units, in package order.
  std::vector<void (*)()> RegisterProcs;
};

/// Runs the package's Register procedures, once per package name; false when
/// it was installed already.
PARAMCONTROLS_EXPORT bool InstallPackage(const TPackageInfo& package);
/// True when a package of that name (ignoring case) was installed.
PARAMCONTROLS_EXPORT bool IsPackageInstalled(const std::string& name);
