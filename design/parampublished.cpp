/*
 * Registers the published properties of TParamLabel, TParamListBox, TParamCheckList and
 * TParamTreeview while the library's static objects are constructed. Each property is a name, a
 * kind, a type name and a getter/setter pair over TPropValue. The Integer, Boolean and Object
 * helpers wrap member functions or lambdas. Their setters act only when the value holds the
 * matching alternative, so a value of the wrong kind is ignored. PublishCommon, PublishSelection
 * and PublishList group what several controls share. AssignTreeNodes copies a node tree by text
 * and structure; both the tree's Items setter and the tree editor use it.
 */
#include "design/parampublished.h"

#include <functional>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "design/DesignIntf.h"

namespace {

// Copies from's children under parent, depth first and in order. Example: A with children B (which
// has child D) and C yields B, then D under B, then C, all under parent.
void CopyChildren(TTreeNodes& to, TTreeNode* parent, const TTreeNode* from) {
  for (int i = 0; i < from->Count(); ++i) {
    const TTreeNode* child = from->Item(i);
    CopyChildren(to, to.AddChild(parent, child->Text()), child);
  }
}

template <class C>
C* As(TComponent* c) {
  // dynamic_cast, so a component of another class gives nullptr.
  return dynamic_cast<C*>(c);
}

template <class C, class G, class S>
void Integer(const char* name, const char* type, G get, S set) {
  RegisterPublishedProperty<C>(
      {name, TTypeKind::tkInteger, type,
       [get](TComponent* c) -> TPropValue { return static_cast<int>(std::invoke(get, As<C>(c))); },
       [set](TComponent* c, const TPropValue& v) {
         // A value that does not hold an int is ignored without error.
         if (const int* i = std::get_if<int>(&v)) std::invoke(set, As<C>(c), *i);
       }});
}

template <class C, class G, class S>
void Boolean(const char* name, G get, S set) {
  // A Boolean is published with the enumeration kind under the type name Boolean, while the value
  // itself is held as a bool.
  RegisterPublishedProperty<C>(
      {name, TTypeKind::tkEnumeration, "Boolean",
       [get](TComponent* c) -> TPropValue { return static_cast<bool>(std::invoke(get, As<C>(c))); },
       [set](TComponent* c, const TPropValue& v) {
         if (const bool* b = std::get_if<bool>(&v)) std::invoke(set, As<C>(c), *b);
       }});
}

// set receives the source object cast to O (nullptr when it is none).
template <class C, class O, class G, class S>
void Object(const char* name, const char* type, G get, S set) {
  RegisterPublishedProperty<C>(
      {name, TTypeKind::tkClass, type,
       [get](TComponent* c) -> TPropValue { return static_cast<TObject*>(get(As<C>(c))); },
       [set](TComponent* c, const TPropValue& v) {
         // A value holding an object of another class reaches set as nullptr. A value holding no
         // object at all skips set.
         if (TObject* const* o = std::get_if<TObject*>(&v)) set(As<C>(c), dynamic_cast<O*>(*o));
       }});
}

// What the label, the list controls and the tree view all publish.
template <class C>
void PublishCommon() {
  Object<C, TFont>(
      "Font", "TFont", [](C* c) { return c->Font(); },
      [](C* c, TFont* f) {
        // Null and the control's own font are skipped; any other font's contents go to SetFont.
        if (f && f != c->Font()) c->SetFont(*f);
      });
  // Every control that PublishCommon is instantiated for, which is all four here, must have each
  // of these getter/setter pairs.
  Integer<C>("Color", "TColor", &C::Color, &C::SetColor);
  Boolean<C>("ShowHint", &C::ShowHint, &C::SetShowHint);
  Boolean<C>("Hover", &C::Hover, &C::SetHover);
  Integer<C>("HoverColor", "TColor", &C::HoverColor, &C::SetHoverColor);
  Integer<C>("HoverFontColor", "TColor", &C::HoverFontColor, &C::SetHoverFontColor);
  Integer<C>("LineSpacing", "Integer", &C::LineSpacing, &C::SetLineSpacing);
  Integer<C>("ParamColor", "TColor", &C::ParamColor, &C::SetParamColor);
  Boolean<C>("ParamHint", &C::ParamHint, &C::SetParamHint);
  Integer<C>("ShadowColor", "TColor", &C::ShadowColor, &C::SetShadowColor);
  Integer<C>("ShadowOffset", "Integer", &C::ShadowOffset, &C::SetShadowOffset);
}

// The list controls and the tree view.
template <class C>
void PublishSelection() {
  Integer<C>("ItemHeight", "Integer", &C::ItemHeight, &C::SetItemHeight);
  Integer<C>("SelectionColor", "TColor", &C::SelectionColor, &C::SetSelectionColor);
  Integer<C>("SelectionFontColor", "TColor", &C::SelectionFontColor, &C::SetSelectionFontColor);
  Boolean<C>("ShowSelection", &C::ShowSelection, &C::SetShowSelection);
}

template <class C>
void PublishList() {
  Object<C, TStringList>(
      "Items", "TStringList", [](C* c) { return c->Items(); },
      [](C* c, TStringList* l) {
        // The control keeps its own list object: another list is copied into it with Assign, never
        // substituted.
        if (l && l != c->Items()) c->Items()->Assign(*l);
      });
  PublishCommon<C>();
  // Unlike Items and Font, a null image list is passed on, so Images can be cleared.
  Object<C, TImageList>(
      "Images", "TImageList", [](C* c) { return c->Images(); }, [](C* c, TImageList* i) { c->SetImages(i); });
  PublishSelection<C>();
}

// Constructed once as the static object publishParamControls, so all the registration runs when
// the library is loaded.
struct TPublishParamControls {
  TPublishParamControls() {
    // The label publishes HTMLText where the lists publish Items and, like them, copies a
    // different list in rather than replacing its own.
    Object<TParamLabel, TStringList>(
        "HTMLText", "TStringList", [](TParamLabel* c) { return c->HTMLText(); },
        [](TParamLabel* c, TStringList* l) {
          if (l && l != c->HTMLText()) c->SetHTMLText(*l);
        });
    PublishCommon<TParamLabel>();
    Object<TParamLabel, TImageList>(
        "Images", "TImageList", [](TParamLabel* c) { return c->Images(); },
        [](TParamLabel* c, TImageList* i) { c->SetImages(i); });

    PublishList<TParamListBox>();
    PublishList<TParamCheckList>();

    // The tree's Items is a TTreeNodes, copied node by node with AssignTreeNodes.
    Object<TParamTreeview, TTreeNodes>(
        "Items", "TTreeNodes", [](TParamTreeview* c) { return c->Items(); },
        [](TParamTreeview* c, TTreeNodes* n) {
          if (n && n != c->Items()) AssignTreeNodes(*c->Items(), *n);
        });
    PublishCommon<TParamTreeview>();
    // The tree publishes its images under the name HTMLImages, not Images.
    Object<TParamTreeview, TImageList>(
        "HTMLImages", "TImageList", [](TParamTreeview* c) { return c->HTMLImages(); },
        [](TParamTreeview* c, TImageList* i) { c->SetHTMLImages(i); });
    PublishSelection<TParamTreeview>();
  }
} publishParamControls;

}  // namespace

void AssignTreeNodes(TTreeNodes& to, const TTreeNodes& from) {
  // Returns early on self-assignment, since otherwise Clear would empty the source before the
  // copy.
  if (&to == &from) return;
  // BeginUpdate and EndUpdate bracket both the clear and the whole rebuild.
  to.BeginUpdate();
  to.Clear();
  for (int i = 0; i < from.RootCount(); ++i) {
    const TTreeNode* root = from.Root(i);
    // Each root is re-added at the top level (parent nullptr), and its subtree follows it.
    CopyChildren(to, to.AddChild(nullptr, root->Text()), root);
  }
  to.EndUpdate();
}
