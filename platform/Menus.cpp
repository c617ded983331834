/*
 * Keeps menu items as a tree of raw pointers, each child linked to its parent, and builds a fresh
 * QMenu from that tree every time a popup is shown. Popup raises OnPopup, builds the menu (adding
 * accelerators when automatic), runs it modally, and then clicks the item stored in the chosen
 * action.
 */
#include "platform/Menus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <cctype>
#include <set>

namespace paramcontrols {

// Clear nulls each child's parent link before freeing it, so the children's destructors leave this
// item's list alone while it is being emptied.
TMenuItem::~TMenuItem() {
  Clear();
  if (m_parent) std::erase(m_parent->m_items, this);
}

void TMenuItem::Add(TMenuItem* item) {
  if (!item) return;
  // The item leaves its old list first, so adding it again to the same parent moves it to the end
  // instead of listing it twice.
  if (item->m_parent) std::erase(item->m_parent->m_items, item);
  item->m_parent = this;
  m_items.push_back(item);
}

void TMenuItem::Clear() {
  while (!m_items.empty()) {
    TMenuItem* item = m_items.back();
    m_items.pop_back();
    item->m_parent = nullptr;
    delete item;
  }
}

// Items throws std::out_of_range for a bad index; the item's destructor removes it from the list.
void TMenuItem::Delete(int index) { delete Items(index); }

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

std::string EscapeHotkeys(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

std::string StripHotkey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A trailing lone "&" is dropped, and "&&" keeps its second "&": "A&&B" gives "A&B".
    if (caption[i] == '&' && ++i == caption.size()) break;
    out += caption[i];
  }
  return out;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() {
  if (m_shown) m_shown->close();
}

namespace {

// A caption with an accelerator: its own "&" if it has one, else the first
// letter not taken yet.
std::string WithHotkey(const std::string& caption, std::set<char>& taken) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    taken.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1]))));
    return caption;
  }
  // Example with F taken: "Format" becomes "F&ormat" and O is taken; each menu level starts with
  // an empty set.
  for (size_t i = 0; i < caption.size(); ++i) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i])));
    if (std::isalnum(static_cast<unsigned char>(caption[i])) && !taken.count(u)) {
      taken.insert(u);
      return caption.substr(0, i) + "&" + caption.substr(i);
    }
  }
  return caption;
}

void Build(QMenu* menu, TMenuItem* parent, bool autoHotkeys) {
  std::set<char> taken;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    const std::string caption = autoHotkeys ? WithHotkey(item->Caption(), taken) : item->Caption();
    // Hidden items were skipped above and take no letter; "-" holds no letter or digit, so a
    // separator takes none either.
    if (item->Caption() == "-") {
      menu->addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(QString::fromStdString(caption));
      Build(sub, item, autoHotkeys);
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(caption));
    action->setEnabled(item->Enabled());
    // Only a checked item is made checkable, so an unchecked item shows no check box.
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    action->setData(QVariant::fromValue(static_cast<void*>(item)));
  }
}

}  // namespace

std::vector<std::string> TPopupMenu::ShownCaptions() const {
  std::vector<std::string> out;
  if (!m_shown) return out;
  for (QAction* a : m_shown->actions()) out.push_back(a->text().toStdString());
  return out;
}

void TPopupMenu::Popup(int X, int Y) {
  // While the menu runs, m_shown points at the local QMenu, and a nested call returns at once.
  if (m_shown) return;
  if (OnPopup) OnPopup(this);
  QMenu menu;
  Build(&menu, &m_root, m_autoHotkeys == maAutomatic);
  m_shown = &menu;
  const auto alive = m_life.Watch();
  QAction* chosen = menu.exec(QPoint(X, Y));
  if (alive.expired()) return;  // freed while its menu was showing
  // m_shown is cleared before Click, so an OnClick handler may pop the menu up again.
  m_shown = nullptr;
  if (chosen && chosen->data().isValid()) static_cast<TMenuItem*>(chosen->data().value<void*>())->Click();
}

}  // namespace paramcontrols
