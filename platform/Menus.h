/// @file
/// Popup menus: items with captions ("&" marks the accelerator) and click
/// handlers, shown at a screen point.
#pragma once

#include "paramcontrols_export.h"

#include <string>
#include <vector>

#include "platform/Components.h"

class QMenu;

namespace paramcontrols {

/// A menu entry: a caption with a click handler and, optionally, sub-items; the caption "-" makes a separator.
class PARAMCONTROLS_EXPORT TMenuItem : public TComponent {
 public:
  /// An item freed with AOwner (a parent item frees its sub-items in any case).
  explicit TMenuItem(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  /// Frees the sub-items and leaves the parent.
  ~TMenuItem() override;
  /// The text shown; "&" marks the accelerator, "&&" is a plain "&".
  const std::string& Caption() const { return m_caption; }
  /// Changes the caption.
  void SetCaption(const std::string& c) { m_caption = c; }
  /// Whether the item shows a check mark.
  bool Checked() const { return m_checked; }
  /// Sets or clears the check mark.
  void SetChecked(bool v) { m_checked = v; }
  /// Whether the item can be chosen.
  bool Enabled() const { return m_enabled; }
  /// Enables or greys the item.
  void SetEnabled(bool v) { m_enabled = v; }
  /// Whether the item shows in the menu.
  bool Visible() const { return m_visible; }
  /// Shows or hides the item.
  void SetVisible(bool v) { m_visible = v; }
  /// Appends item as a sub-item, taking it from its former parent; it is owned from then on.
  void Add(TMenuItem* item);
  /// Frees every sub-item.
  void Clear();
  /// Frees sub-item index.
  void Delete(int index);
  /// Number of sub-items.
  int Count() const { return static_cast<int>(m_items.size()); }
  /// Sub-item index (std::out_of_range outside the list).
  TMenuItem* Items(int index) const { return m_items.at(static_cast<size_t>(index)); }
  /// The item this one is a sub-item of, nullptr when none.
  TMenuItem* Parent() const { return m_parent; }
  /// Runs OnClick with the item as Sender.
  virtual void Click();
  /// Raised when the item is chosen.
  TNotifyEvent OnClick;

 private:
  std::string m_caption;
  bool m_checked = false, m_enabled = true, m_visible = true;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
};

/// A caption that shows text as it is written: every "&" doubled, so that none marks an accelerator.
PARAMCONTROLS_EXPORT std::string EscapeHotkeys(const std::string& text);
/// The text a caption shows: "&&" as one "&", a single "&" (the accelerator mark) left out.
PARAMCONTROLS_EXPORT std::string StripHotkey(const std::string& caption);

/// Whether a popup menu gives items without an accelerator one of their own.
enum TMenuAutoFlag { maAutomatic, maManual };

/// A menu that pops up at a screen point, built afresh from its items each time.
class PARAMCONTROLS_EXPORT TPopupMenu : public TComponent {
 public:
  /// An empty menu freed with AOwner.
  explicit TPopupMenu(TComponent* AOwner = nullptr);
  /// Closes the menu if it is showing.
  ~TPopupMenu() override;
  /// The root item: its sub-items are the menu's entries.
  TMenuItem* Items() { return &m_root; }
  /// maAutomatic gives items without an accelerator one of their own letters.
  TMenuAutoFlag AutoHotkeys() const { return m_autoHotkeys; }
  /// Switches automatic accelerators on or off.
  void SetAutoHotkeys(TMenuAutoFlag v) { m_autoHotkeys = v; }
  /// Shows the menu with its top-left corner at the screen point and returns
  /// when it closes; the chosen item's OnClick has run by then.
  void Popup(int X, int Y);
  /// The menu while it is shown (nullptr otherwise).
  QMenu* Shown() const { return m_shown; }
  /// Captions as the menu shows them, accelerators included.
  std::vector<std::string> ShownCaptions() const;
  /// Raised before the menu is built, so that items can still change.
  TNotifyEvent OnPopup;

 private:
  TMenuItem m_root;
  TMenuAutoFlag m_autoHotkeys = maAutomatic;
  QMenu* m_shown = nullptr;
  TLifetime m_life;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TMenuItem;
using paramcontrols::TMenuAutoFlag;
using enum paramcontrols::TMenuAutoFlag;
using paramcontrols::TPopupMenu;
