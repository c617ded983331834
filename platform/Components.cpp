/*
 * Implements component ownership, mutual free notification and collections that own their items.
 * An owner keeps a list of the components it owns, and each of them points back to it;
 * InsertComponent and RemoveComponent keep both sides in step and report opInsert or opRemove.
 * Free notification is kept on both sides: each component lists the other, so whichever is
 * destroyed first can tell the other and clear the other's back-link. Collection items add
 * themselves in their constructor and remove themselves in their destructor, so deleting an item
 * is all it takes to drop it.
 */
#include "platform/Components.h"

#include <algorithm>

namespace paramcontrols {

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Set first, so that RemoveComponent, called from the destructors of owned components below,
  // skips Notification on this half-destroyed owner.
  m_state |= csDestroying;
  // Tell whoever asked; they may remove themselves from the list meanwhile.
  while (!m_freeNotifies.empty()) {
    // Takes the last entry and erases the back-link before notifying, so the handler sees no link
    // to this component; the loop tests emptiness again because the handler may change the list.
    TComponent* c = m_freeNotifies.back();
    m_freeNotifies.pop_back();
    std::erase(c->m_freeNotifies, this);
    c->Notification(this, opRemove);
  }
  while (!m_components.empty()) delete m_components.back();  // each removes itself
  if (m_owner) m_owner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* component) {
  // An early return for a component this one already owns keeps it from being listed twice.
  if (!component || component->m_owner == this) return;
  if (component->m_owner) component->m_owner->RemoveComponent(component);
  component->m_owner = this;
  m_components.push_back(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->m_owner != this) return;
  std::erase(m_components, component);
  component->m_owner = nullptr;
  if (!(m_state & csDestroying)) Notification(component, opRemove);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Links are always added in pairs, so checking this side is enough to prevent duplicates on
  // both.
  if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), AComponent) == m_freeNotifies.end()) {
    m_freeNotifies.push_back(AComponent);
    AComponent->m_freeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  std::erase(m_freeNotifies, AComponent);
  std::erase(AComponent->m_freeNotifies, this);
}

void TComponent::EndLoading() {
  // Loaded runs only for a component still marked csLoading, but the recursion reaches every owned
  // component.
  if (m_state & csLoading) Loaded();
  for (TComponent* c : m_components) c->EndLoading();
}

void TComponent::Notification(TComponent*, TOperation) {}

TCollectionItem::TCollectionItem(TCollection* collection) : m_collection(collection) {
  if (m_collection) m_collection->Attach(this);
}

TCollectionItem::~TCollectionItem() {
  if (m_collection) m_collection->Detach(this);
}

int TCollectionItem::Index() const {
  if (!m_collection) return -1;
  auto& v = m_collection->m_items;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TCollectionItem* TCollection::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return m_items[static_cast<size_t>(index)];
}

void TCollection::Clear() {
  while (!m_items.empty()) delete m_items.back();
}

// Item throws EListError for a bad index before anything is deleted.
void TCollection::Delete(int index) { delete Item(index); }

void TCollection::Detach(TCollectionItem* item) {
  std::erase(m_items, item);
  item->m_collection = nullptr;
}

void TCollection::Move(TCollectionItem* item, int index) {
  std::erase(m_items, item);
  // Clamped after the erase, against the shorter list: with 3 items, moving one to index 5 gives
  // Count 2 and clamps to 2, so it ends up last.
  index = std::clamp(index, 0, Count());
  m_items.insert(m_items.begin() + index, item);
}

}  // namespace paramcontrols
