/*
 * Keeps one module-wide registry of published properties, property-editor and component-editor
 * bindings, palette pages and installed package names, and answers lookups against it.
 * Registration only appends. Published properties are listed in registration order, and the first
 * entry of a name, ignoring case, wins. Editor bindings are searched from the newest back, so a
 * later binding overrides an earlier one. Property editors read and write through the TPropInfo
 * Get and Set functions, and each write counts one change on their TDesigner, which then fires
 * OnModified. Without a matching binding, the generic editor for the property's kind or a
 * TDefaultEditor is made.
 */
#include "design/DesignIntf.h"

#include <algorithm>
#include <charconv>

using namespace paramcontrols;

namespace {

// One published property, paired with the class test that decides which components have it.
struct TPublished {
  std::function<bool(const TComponent*)> isClass;
  std::unique_ptr<TPropInfo> info;  // stable address for the editors that keep it
};

// A property-editor binding matches on type name (ignoring case) and class test, and also on
// propName unless propName is empty.
struct TPropertyBinding {
  std::string typeName;
  std::function<bool(const TComponent*)> isClass;
  std::string propName;
  TPropertyEditorFactory factory;
};

struct TComponentBinding {
  std::function<bool(const TComponent*)> isClass;
  TComponentEditorFactory factory;
};

struct TPalettePage {
  std::string name;
  std::vector<TComponentClass> classes;
};

// Everything registered lives as long as the module.
struct TRegistry {
  std::vector<TPublished> published;
  std::vector<TPropertyBinding> propertyEditors;
  std::vector<TComponentBinding> componentEditors;
  std::vector<TPalettePage> palette;
  std::vector<std::string> packages;
};

// A function-local static is built on first use, so registration calls made from any translation
// unit's static initialisers find it ready.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

// ---- published properties

void RegisterPublishedProperty(std::function<bool(const TComponent*)> isClass, TPropInfo info) {
  // The info gets its own heap block, so its address stays fixed as the vector grows; GetPropList
  // and the editors hold these pointers.
  Registry().published.push_back({std::move(isClass), std::make_unique<TPropInfo>(std::move(info))});
}

std::vector<const TPropInfo*> GetPropList(const TComponent* component) {
  std::vector<const TPropInfo*> list;
  // With a null component the list is empty, so GetPropInfo then returns nullptr and
  // CopyPublishedProperty returns false.
  if (!component) return list;
  for (const TPublished& p : Registry().published) {
    if (!p.isClass(component)) continue;
    // Say a class and its ancestor both publish "Color": whichever entry was registered first is
    // listed, and the later one is skipped for that component.
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const TPropInfo* q) { return SameText(q->Name, p.info->Name); });
    if (!known) list.push_back(p.info.get());
  }
  return list;
}

const TPropInfo* GetPropInfo(const TComponent* component, const std::string& name) {
  for (const TPropInfo* p : GetPropList(component))
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

// The value read from the source is written to the target as the same TPropValue alternative,
// which is why both properties must have the same kind.
bool CopyPublishedProperty(TComponent* from, const std::string& name, TComponent* to, const std::string& toName) {
  const TPropInfo* source = GetPropInfo(from, name);
  const TPropInfo* target = GetPropInfo(to, toName);
  if (!source || !target || source->Kind != target->Kind) return false;
  target->Set(to, source->Get(from));
  return true;
}

// ---- designer

void TDesigner::Modified() {
  // This is a counter rather than a flag, so ModifiedCount tells how many edits were made since
  // ClearModified.
  ++m_count;
  if (OnModified) OnModified(this);
}

// ---- property editors

TPropertyEditor::TPropertyEditor(TDesigner* designer, TComponent* component, const TPropInfo* prop)
    : m_designer(designer), m_component(component), m_prop(prop) {}

TPropertyAttributes TPropertyEditor::GetAttributes() {
  // SetValue treats the enumeration kind as Boolean text, and these properties get a sorted value
  // list; every other kind only allows multi-select and revert.
  if (m_prop->Kind == TTypeKind::tkEnumeration) return paMultiSelect | paValueList | paSortList | paRevertable;
  return paMultiSelect | paRevertable;
}

// The text depends on the alternative held: an int as decimal, a bool as True or False, a string
// as it is. An object pointer shows as the type name in parentheses, such as "(TStringList)".
std::string TPropertyEditor::GetValue() {
  const TPropValue v = GetPropValue();
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return "(" + m_prop->TypeName + ")";
}

void TPropertyEditor::SetValue(const std::string& value) {
  switch (m_prop->Kind) {
    // Only text that parses entirely as an int is written. "12" sets 12, while "12a", "" or an
    // out-of-range "99999999999" change nothing.
    case TTypeKind::tkInteger: {
      int v = 0;
      const char* end = value.data() + value.size();
      const auto r = std::from_chars(value.data(), end, v);
      if (r.ec == std::errc() && r.ptr == end) SetPropValue(v);
      break;
    }
    // Matching ignores case, so "true" sets true; any other text changes nothing.
    case TTypeKind::tkEnumeration:
      if (SameText(value, "True")) SetPropValue(true);
      if (SameText(value, "False")) SetPropValue(false);
      break;
    case TTypeKind::tkString:
      SetPropValue(value);
      break;
    case TTypeKind::tkClass:
      break;
  }
}

TObject* TPropertyEditor::GetObjectValue() const {
  const TPropValue v = GetPropValue();
  const auto* o = std::get_if<TObject*>(&v);
  return o ? *o : nullptr;
}

// Every write goes through here, so the designer counts one change per write.
void TPropertyEditor::SetPropValue(const TPropValue& value) {
  m_prop->Set(m_component, value);
  Modified();
}

void TPropertyEditor::Modified() {
  if (m_designer) m_designer->Modified();
}

void RegisterPropertyEditor(const std::string& typeName, std::function<bool(const TComponent*)> isClass,
                            const std::string& propName, TPropertyEditorFactory factory) {
  Registry().propertyEditors.push_back({typeName, std::move(isClass), propName, std::move(factory)});
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TDesigner* designer, TComponent* component,
                                                   const std::string& name) {
  const TPropInfo* prop = GetPropInfo(component, name);
  if (!prop) return nullptr;
  const auto& bindings = Registry().propertyEditors;
  // Newest binding first, so a binding registered later replaces an earlier one for the same
  // property.
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
    if (!SameText(it->typeName, prop->TypeName) || !it->isClass(component)) continue;
    // An empty propName binds every property of that type name on the accepted classes.
    if (!it->propName.empty() && !SameText(it->propName, prop->Name)) continue;
    return it->factory(designer, component, prop);
  }
  // With no matching binding, class properties get the read-only expanding editor and every other
  // kind gets the generic text editor.
  if (prop->Kind == TTypeKind::tkClass) return std::make_unique<TClassProperty>(designer, component, prop);
  return std::make_unique<TPropertyEditor>(designer, component, prop);
}

// ---- component editors

void TDefaultEditor::Edit() {
  // A fresh editor is made for each property through GetPropertyEditor, so any binding registered
  // for the component applies. Each editor is destroyed before the next one is made, and
  // EditProperty stops the walk by clearing more.
  bool more = true;
  for (const TPropInfo* prop : GetPropList(Component())) {
    std::unique_ptr<TPropertyEditor> editor = GetPropertyEditor(Designer(), Component(), prop->Name);
    if (!editor) continue;
    EditProperty(*editor, more);
    if (!more) break;
  }
}

void RegisterComponentEditor(std::function<bool(const TComponent*)> isClass, TComponentEditorFactory factory) {
  Registry().componentEditors.push_back({std::move(isClass), std::move(factory)});
}

// Newest binding first; when no class test accepts the component, a TDefaultEditor is made.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component, TDesigner* designer) {
  const auto& bindings = Registry().componentEditors;
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
    if (it->isClass(component)) return it->factory(component, designer);
  return std::make_unique<TDefaultEditor>(component, designer);
}

// ---- palette

void RegisterComponents(const std::string& page, const std::vector<TComponentClass>& classes) {
  auto& palette = Registry().palette;
  // Pages match by exact name, while classes within a page match ignoring case. A new page is
  // appended, so PalettePages lists pages in the order they were first registered.
  auto it = std::find_if(palette.begin(), palette.end(), [&](const TPalettePage& p) { return p.name == page; });
  if (it == palette.end()) it = palette.insert(palette.end(), TPalettePage{page, {}});
  for (const TComponentClass& c : classes) {
    const bool there = std::any_of(it->classes.begin(), it->classes.end(),
                                   [&](const TComponentClass& k) { return SameText(k.ClassName, c.ClassName); });
    // A class already on the page keeps its place and its first Create function.
    if (!there) it->classes.push_back(c);
  }
}

std::vector<std::string> PalettePages() {
  std::vector<std::string> pages;
  for (const TPalettePage& p : Registry().palette) pages.push_back(p.name);
  return pages;
}

std::vector<TComponentClass> PaletteComponents(const std::string& page) {
  for (const TPalettePage& p : Registry().palette)
    if (p.name == page) return p.classes;
  return {};
}

// ---- packages

bool IsPackageInstalled(const std::string& name) {
  const auto& packages = Registry().packages;
  return std::any_of(packages.begin(), packages.end(), [&](const std::string& p) { return SameText(p, name); });
}

bool InstallPackage(const TPackageInfo& package) {
  // The name is recorded before the procedures run, so a Register procedure that installs the same
  // package again gets false instead of recursing. Null entries in RegisterProcs are skipped.
  if (IsPackageInstalled(package.Name)) return false;
  Registry().packages.push_back(package.Name);
  for (void (*proc)() : package.RegisterProcs)
    if (proc) proc();
  return true;
}
