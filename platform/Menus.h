// Popup menus: items with captions ("&" marks the accelerator) and click
// handlers, shown at a screen point.
#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"

class QMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  ~TMenuItem() override;
  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& c) { m_caption = c; }
  bool Checked() const { return m_checked; }
  void SetChecked(bool v) { m_checked = v; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v) { m_enabled = v; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool v) { m_visible = v; }
  // Sub-items (owned).
  void Add(TMenuItem* item);
  void Clear();
  void Delete(int index);
  int Count() const { return static_cast<int>(m_items.size()); }
  TMenuItem* Items(int index) const { return m_items.at(static_cast<size_t>(index)); }
  TMenuItem* Parent() const { return m_parent; }
  // Runs OnClick with the item as Sender.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  std::string m_caption;
  bool m_checked = false, m_enabled = true, m_visible = true;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
};

enum TMenuAutoFlag { maAutomatic, maManual };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner = nullptr);
  ~TPopupMenu() override;
  TMenuItem* Items() { return &m_root; }
  // maAutomatic gives items without an accelerator one of their own letters.
  TMenuAutoFlag AutoHotkeys() const { return m_autoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag v) { m_autoHotkeys = v; }
  // Shows the menu with its top-left corner at the screen point and returns
  // when it closes; the chosen item's OnClick has run by then.
  void Popup(int X, int Y);
  // The menu while it is shown (nullptr otherwise).
  QMenu* Shown() const { return m_shown; }
  // Captions as the menu shows them, accelerators included.
  std::vector<std::string> ShownCaptions() const;
  TNotifyEvent OnPopup;

 private:
  TMenuItem m_root;
  TMenuAutoFlag m_autoHotkeys = maAutomatic;
  QMenu* m_shown = nullptr;
  TLifetime m_life;
};
