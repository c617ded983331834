// The design-time services a component package talks to: published
// properties read and written by name, the designer that records
// modifications, property and component editors with their bindings, the
// component palette and the installing of a package's Register procedures.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Components.h"

class QWidget;

// ---------------------------------------------------------------------------
// Published properties

enum class TTypeKind { tkInteger, tkEnumeration, tkString, tkClass };

// A property's value: integers and colours as int, Booleans as bool, class
// properties as the object they hold.
using TPropValue = std::variant<int, bool, std::string, TObject*>;

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::tkInteger;
  std::string TypeName;  // "TColor", "Boolean", "TStringList", ...
  std::function<TPropValue(TComponent*)> Get;
  // Class properties copy the given object's content into their own.
  std::function<void(TComponent*, const TPropValue&)> Set;
};

// Publishes property Name on class C and on its descendants. A name already
// published for the class (ignoring case) is not published again.
void RegisterPublishedProperty(std::function<bool(const TComponent*)> isClass, TPropInfo info);
template <class C>
void RegisterPublishedProperty(TPropInfo info) {
  RegisterPublishedProperty([](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; },
                            std::move(info));
}

// The published properties of the component's class, in the order they were
// published; the lookup ignores case and gives nullptr for an unknown name.
std::vector<const TPropInfo*> GetPropList(const TComponent* component);
const TPropInfo* GetPropInfo(const TComponent* component, const std::string& name);
// Copies published property name of from into published property toName of
// to; false, and nothing done, when either class lacks it.
bool CopyPublishedProperty(TComponent* from, const std::string& name, TComponent* to, const std::string& toName);
inline bool CopyPublishedProperty(TComponent* from, const std::string& name, TComponent* to) {
  return CopyPublishedProperty(from, name, to, name);
}

// ---------------------------------------------------------------------------
// The designer of a form: told of every change made through an editor.

class TDesigner : public TObject {
 public:
  void Modified();
  bool IsModified() const { return m_count > 0; }
  int ModifiedCount() const { return m_count; }
  void ClearModified() { m_count = 0; }
  TNotifyEvent OnModified;

 private:
  int m_count = 0;
};

// ---------------------------------------------------------------------------
// Property editors

enum TPropertyAttribute : unsigned {
  paValueList = 1,
  paSubProperties = 2,
  paDialog = 4,
  paMultiSelect = 8,
  paAutoUpdate = 16,
  paSortList = 32,
  paReadOnly = 64,
  paRevertable = 128,
};
using TPropertyAttributes = unsigned;

// One property of one component as the object inspector edits it.
class TPropertyEditor {
 public:
  TPropertyEditor(TDesigner* designer, TComponent* component, const TPropInfo* prop);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  virtual TPropertyAttributes GetAttributes();
  // The text the inspector shows.
  virtual std::string GetValue();
  // Text typed into the inspector.
  virtual void SetValue(const std::string& value);
  // The ellipsis button (paDialog) or a double-click.
  virtual void Edit() {}

  const std::string& GetName() const { return m_prop->Name; }
  TComponent* GetComponent() const { return m_component; }
  TDesigner* Designer() const { return m_designer; }
  const TPropInfo* GetPropInfo() const { return m_prop; }

  TPropValue GetPropValue() const { return m_prop->Get(m_component); }
  TObject* GetObjectValue() const;
  // Writes the property and tells the designer.
  void SetPropValue(const TPropValue& value);

 protected:
  void Modified();

 private:
  TDesigner* m_designer;
  TComponent* m_component;
  const TPropInfo* m_prop;
};

// The editor of a property that holds an object.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override { return paMultiSelect | paSubProperties | paReadOnly; }
  std::string GetValue() override { return "(" + GetPropInfo()->TypeName + ")"; }
};

using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(TDesigner*, TComponent*, const TPropInfo*)>;

// Binds editor class E to property propName (any name when empty) of type
// typeName on class C and its descendants; a later binding wins.
void RegisterPropertyEditor(const std::string& typeName, std::function<bool(const TComponent*)> isClass,
                            const std::string& propName, TPropertyEditorFactory factory);
template <class C, class E>
void RegisterPropertyEditor(const std::string& typeName, const std::string& propName) {
  RegisterPropertyEditor(
      typeName, [](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; }, propName,
      [](TDesigner* d, TComponent* c, const TPropInfo* p) { return std::make_unique<E>(d, c, p); });
}
// The editor bound to the property, else the generic one for its kind;
// nullptr for a property the component does not publish.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TDesigner* designer, TComponent* component,
                                                   const std::string& name);

// ---------------------------------------------------------------------------
// Component editors

class TComponentEditor {
 public:
  TComponentEditor(TComponent* component, TDesigner* designer) : m_component(component), m_designer(designer) {}
  virtual ~TComponentEditor() = default;
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;
  // A double-click on the component in the form.
  virtual void Edit() {}
  TComponent* Component() const { return m_component; }
  TDesigner* Designer() const { return m_designer; }

 private:
  TComponent* m_component;
  TDesigner* m_designer;
};

// Edits one chosen property of the component: Edit offers each published
// property to EditProperty in turn until it says stop.
class TDefaultEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;

 protected:
  virtual void EditProperty(TPropertyEditor& /*Prop*/, bool& /*Continue*/) {}
};

using TComponentEditorFactory = std::function<std::unique_ptr<TComponentEditor>(TComponent*, TDesigner*)>;
void RegisterComponentEditor(std::function<bool(const TComponent*)> isClass, TComponentEditorFactory factory);
template <class C, class E>
void RegisterComponentEditor() {
  RegisterComponentEditor([](const TComponent* c) { return dynamic_cast<const C*>(c) != nullptr; },
                          [](TComponent* c, TDesigner* d) { return std::make_unique<E>(c, d); });
}
// The editor bound to the component's class (the latest binding), else a TDefaultEditor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component, TDesigner* designer);

// ---------------------------------------------------------------------------
// The component palette

struct TComponentClass {
  std::string ClassName;
  std::function<TComponent*(TComponent* owner, QWidget* parent)> Create;
};
template <class C>
TComponentClass ComponentClass(const std::string& name) {
  return {name, [](TComponent* owner, QWidget* parent) -> TComponent* { return new C(owner, parent); }};
}

// Places the classes on the palette page (created on first use); a class
// already on that page stays where it is.
void RegisterComponents(const std::string& page, const std::vector<TComponentClass>& classes);
std::vector<std::string> PalettePages();
std::vector<TComponentClass> PaletteComponents(const std::string& page);

// ---------------------------------------------------------------------------
// Packages

struct TPackageInfo {
  std::string Name;
  std::string Description;
  // The Register procedures of its units, in package order.
  std::vector<void (*)()> RegisterProcs;
};

// Runs the package's Register procedures, once per package name; false when
// it was installed already.
bool InstallPackage(const TPackageInfo& package);
bool IsPackageInstalled(const std::string& name);
