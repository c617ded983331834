// Components: ownership, free notification and the loading state.
#pragma once

#include <string>
#include <vector>

#include "platform/Classes.h"

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned { csLoading = 1, csReading = 2, csDesigning = 4, csDestroying = 8 };

class TComponent : public TObject {
 public:
  // The owner frees this component when it is freed itself.
  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Components(int index) const { return m_components.at(static_cast<size_t>(index)); }
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // AComponent hears of this component's destruction through Notification.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  unsigned ComponentState() const { return m_state; }
  // Marks the component as being read; EndLoading calls Loaded.
  void BeginLoading() { m_state |= csLoading; }
  void EndLoading();

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  int Tag() const { return m_tag; }
  void SetTag(int tag) { m_tag = tag; }

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Called once the component's properties have been read.
  virtual void Loaded() { m_state &= ~csLoading; }

 private:
  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_freeNotifies;
  unsigned m_state = 0;
  std::string m_name;
  int m_tag = 0;
};

// A collection item: owned by its collection, freed with it.
class TCollection;
class TCollectionItem : public TObject {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return m_collection; }
  int Index() const;
  virtual void Assign(const TCollectionItem& source) = 0;

 private:
  friend class TCollection;
  TCollection* m_collection;
};

class TCollection : public TObject {
 public:
  ~TCollection() override { Clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  TCollectionItem* Item(int index) const;
  void Clear();
  void Delete(int index);
  virtual TObject* GetOwner() const { return nullptr; }

 protected:
  friend class TCollectionItem;
  void Attach(TCollectionItem* item) { m_items.push_back(item); }
  void Detach(TCollectionItem* item);
  void Move(TCollectionItem* item, int index);
  std::vector<TCollectionItem*> m_items;
};
