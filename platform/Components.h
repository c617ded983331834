/// @file
/// Components: ownership, free notification and the loading state.
#pragma once

#include "paramcontrols_export.h"

#include <string>
#include <vector>

#include "platform/Classes.h"

namespace paramcontrols {

/// What a Notification reports: a component was inserted into, or removed from, the owner's list or freed.
enum TOperation { opInsert, opRemove };

/// Bits of ComponentState: properties being loaded or read, design time, destruction under way.
enum TComponentStateFlag : unsigned { csLoading = 1, csReading = 2, csDesigning = 4, csDestroying = 8 };

/// An object that can own others (freeing them with itself), hear of other components' destruction and be loaded.
class PARAMCONTROLS_EXPORT TComponent : public TObject {
 public:
  /// The owner frees this component when it is freed itself.
  explicit TComponent(TComponent* AOwner = nullptr);
  /// Notifies the components that asked, frees the owned ones and leaves the owner.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  /// The component that frees this one, nullptr when none.
  TComponent* Owner() const { return m_owner; }
  /// Number of components this one owns.
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  /// Owned component index, in the order they were inserted.
  TComponent* Components(int index) const { return m_components.at(static_cast<size_t>(index)); }
  /// Takes component over from its previous owner; the owner hears opInsert.
  void InsertComponent(TComponent* component);
  /// Gives up ownership of component without freeing it; the owner hears opRemove.
  void RemoveComponent(TComponent* component);
  /// AComponent hears of this component's destruction through Notification.
  void FreeNotification(TComponent* AComponent);
  /// Undoes FreeNotification, in both directions.
  void RemoveFreeNotification(TComponent* AComponent);

  /// The TComponentStateFlag bits that apply now.
  unsigned ComponentState() const { return m_state; }
  /// Marks the component as being read; EndLoading calls Loaded.
  void BeginLoading() { m_state |= csLoading; }
  /// Calls Loaded on this component and every owned one that is loading.
  void EndLoading();

  /// The name the component is known by (empty by default).
  const std::string& Name() const { return m_name; }
  /// Renames the component; nothing checks that names are unique.
  void SetName(const std::string& name) { m_name = name; }
  /// A number free for the application's own use.
  int Tag() const { return m_tag; }
  /// Stores the application's number.
  void SetTag(int tag) { m_tag = tag; }

 protected:
  /// AComponent was inserted into or removed from this one's list, or freed (opRemove); the base does nothing.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  /// Called once the component's properties have been read.
  virtual void Loaded() { m_state &= ~csLoading; }

 private:
  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_freeNotifies;
  unsigned m_state = 0;
  std::string m_name;
  int m_tag = 0;
};

class TCollection;
/// A collection item: owned by its collection, freed with it.
class PARAMCONTROLS_EXPORT TCollectionItem : public TObject {
 public:
  /// Joins collection (when not nullptr) as its last item.
  explicit TCollectionItem(TCollection* collection);
  /// Leaves the collection.
  ~TCollectionItem() override;
  /// The collection holding the item, nullptr when none.
  TCollection* Collection() const { return m_collection; }
  /// Position in the collection, -1 without one.
  int Index() const;
  /// Copies source's properties into this item.
  virtual void Assign(const TCollectionItem& source) = 0;

 private:
  friend class TCollection;
  TCollection* m_collection;
};

/// An ordered list of items that it owns.
class PARAMCONTROLS_EXPORT TCollection : public TObject {
 public:
  /// Frees every item.
  ~TCollection() override { Clear(); }
  /// Number of items.
  int Count() const { return static_cast<int>(m_items.size()); }
  /// Item index; EListError when it is out of range.
  TCollectionItem* Item(int index) const;
  /// Frees every item.
  void Clear();
  /// Frees item index; EListError when it is out of range.
  void Delete(int index);
  /// The object the collection belongs to (nullptr in the base).
  virtual TObject* GetOwner() const { return nullptr; }

 protected:
  friend class TCollectionItem;
  /// Appends item; called by the item's constructor.
  void Attach(TCollectionItem* item) { m_items.push_back(item); }
  /// Drops item from the list without freeing it; called by the item's destructor.
  void Detach(TCollectionItem* item);
  /// Moves item to index (clamped to the list).
  void Move(TCollectionItem* item, int index);
  /// The items, in order.
  std::vector<TCollectionItem*> m_items;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TOperation;
using enum paramcontrols::TOperation;
using paramcontrols::TComponentStateFlag;
using enum paramcontrols::TComponentStateFlag;
using paramcontrols::TComponent;
using paramcontrols::TCollection;
using paramcontrols::TCollectionItem;
