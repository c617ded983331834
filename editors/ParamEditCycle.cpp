#include "editors/ParamEditCycle.h"

#include <QDir>
#include <algorithm>
#include <QFileDialog>

#include "markup/ParHTML.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace paramcontrols;

TParamEditCycle::TParamEditCycle(TParamCycleHost* host, TComponent* owner) : m_host(host) {
  QWidget* w = host->HostWidget();
  m_list = new TPopupListBox(owner, w);
  m_list->SetBounds(0, 0, 100, 100);
  m_date = new TPopupDatePicker(owner, w);
  m_spin = new TPopupSpinEdit(owner, w);
  m_edit = new TPopupEdit(owner, w);
  m_mask = new TPopupMaskEdit(owner, w);
  m_menu = new TPopupMenu(owner);
  if (!owner) m_ownMenu.reset(m_menu);  // no owner frees it: the cycle does
}

TParamEditCycle::~TParamEditCycle() = default;

// ------------------------------------------------------------ addressing

TParamItem TParamEditCycle::Target() {
  const TParamItem item = m_item == kParamItemGone ? kNoParamItem
                          : m_item != kNoParamItem ? m_item
                                                   : m_host->HostCurrentItem();
  std::string markup;
  return item != kNoParamItem && m_host->HostMarkup(item, markup) ? item : kNoParamItem;
}

bool TParamEditCycle::Markup(std::string& markup) {
  const TParamItem item = Target();
  return item != kNoParamItem && m_host->HostMarkup(item, markup);
}

bool TParamEditCycle::RawValue(const std::string& href, std::string& value) {
  std::string markup;
  return Markup(markup) && GetHREFValue(markup, href, value);
}

std::string TParamEditCycle::ValueOf(TParamItem item, const std::string& href, bool stored) {
  std::string markup, value;
  if (item == kNoParamItem || !m_host->HostMarkup(item, markup) || !GetHREFValue(markup, href, value)) return {};
  return stored ? value : InvHTMLPrep(value);
}

bool TParamEditCycle::Write(TParamItem item, const std::string& href, const std::string& value, bool encode) {
  std::string markup;
  if (item == kNoParamItem || !m_host->HostMarkup(item, markup)) return false;
  return SetHREFValue(markup, href, encode ? HTMLPrep(value) : value) && m_host->HostWriteMarkup(item, markup, href);
}

TParamEvent TParamEditCycle::Event(TParamEventKind kind, const std::string& href, const std::string& value) {
  TParamEvent e(kind);
  e.item = Target();
  e.href = href;
  e.value = value;
  return e;
}

bool TParamEditCycle::Raise(TParamEvent& e) {
  const auto alive = m_life.Watch();
  m_host->HostRaise(e);
  return !alive.expired();
}

bool TParamEditCycle::Has(TParamEventKind kind) {
  TParamEvent e(kind);
  e.probe = true;
  return m_host->HostRaise(e);
}

// ----------------------------------------------------------------- cycle

TPoint TParamEditCycle::ScreenPoint(int x, int y) {
  const QPoint g = m_host->HostWidget()->mapToGlobal(QPoint(x, y));
  return TPoint(g.x(), g.y());
}

std::pair<TPoint, int> TParamEditCycle::Placed(const std::string& cls, const TRect& rect, TPoint at, int width,
                                               int minWidth) {
  QWidget* widget = m_host->HostWidget();
  if (widget->layoutDirection() != Qt::RightToLeft) {
    Place(cls, rect, at, width, minWidth);
    return {ScreenPoint(at.X, at.Y), width};
  }
  // Right to left, the placement is the mirror image: an editor starts at
  // its parameter's right end and grows leftwards (a menu is placed by its
  // top-right corner), narrowed near the left edge.
  const int W = widget->width();
  const TRect mirrored(W - rect.Right, rect.Top, W - rect.Left, rect.Bottom);
  TPoint m(at.X - rect.Left + mirrored.Left, at.Y);
  Place(cls, mirrored, m, width, minWidth);
  at = TPoint(W - m.X - (cls == "MENU" ? 0 : width), m.Y);
  return {ScreenPoint(at.X, at.Y), width};
}

void TParamEditCycle::Place(const std::string& cls, const TRect& R, TPoint& at, int& width, int minWidth) {
  if (!m_host->HostRules().editorsOverParam) return;
  // Every editor opens over its own parameter: near the right edge it is
  // narrowed to end 4 px short of it.
  const int L = R.Left, W = m_host->HostWidget()->width();
  auto rule = [&](int minimum, int extra) {
    if (std::max(16, R.Width()) + L > W) return W - L - 4;
    return std::max(minimum, R.Width()) + extra;
  };
  if (cls == "DATE" || cls == "TIME") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(std::max(64, minWidth), 0);
  } else if (cls == "SPIN") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(16, 16);
  } else if (cls == "EDIT") {
    at = TPoint(L + 2, R.Top - 2);
    width = rule(16, 0);
  } else if (cls == "MASK") {
    at = TPoint(L, R.Top - 2);
    width = rule(16, 16);
  } else if (cls == "LIST" || cls == "DIR") {
    at = TPoint(L, R.Bottom);
  } else if (cls == "MENU") {
    at = TPoint(L, R.Top + 2);
  } else if (cls == "CUSTOM") {
    at = TPoint(L + 2, R.Top - 2);
    width = R.Width();
  }
}

std::vector<TParamItem*> TParamEditCycle::ItemRefs() {
  std::vector<TParamItem*> refs{&m_item};
  for (TParamItem& i : m_editorItems) refs.push_back(&i);
  return refs;
}

template <class E>
void TParamEditCycle::Connect(E* editor, const std::string& href) {
  editor->SetParent(m_host->HostWidget());
  editor->Param = href;
  const size_t slot = static_cast<QWidget*>(editor) == m_edit   ? 0
                      : static_cast<QWidget*>(editor) == m_spin ? 1
                      : static_cast<QWidget*>(editor) == m_mask ? 2
                      : static_cast<QWidget*>(editor) == m_list ? 3
                                                                : 4;
  m_editorItems[slot] = m_item;
  editor->OnUpdate = [this, slot](TObject* sender, const std::string& param, const std::string& text) {
    // The commit goes to the item this editor was opened for, wherever that
    // is now, even when a newer edit has started meanwhile.
    std::swap(m_item, m_editorItems[slot]);
    const auto alive = m_life.Watch();
    ControlUpdate(sender, param, text);  // the editor checks its own life afterwards
    if (!alive.expired()) std::swap(m_item, m_editorItems[slot]);
  };
  editor->OnReturn = [this](TObject* sender) { AdvanceEdit(sender); };
  // Hover and hints come back as soon as no editor is open.
  editor->OnClose = [this](TObject*) { m_host->HostSetEditing(false); };
}

bool TParamEditCycle::PrepareChoice(const std::string& href, const std::string& props, bool menu, std::string& raw,
                                    TStringList& list) {
  m_host->HostSetEditing(true);
  RawValue(href, raw);
  list.SetSorted(m_host->HostOptions().paramListSorted);
  TStringList entries;
  PropToList(InvHTMLPrep(props), &entries);
  for (int i = 0; i < entries.Count(); ++i) list.Add(entries[i]);
  TParamEvent e = Event(menu ? TParamEventKind::Popup : TParamEventKind::List, href, std::string());
  e.values = &list;
  return Raise(e) && e.flag;
}

std::string TParamEditCycle::Decoded(std::string value) {
  const std::string& empty = m_host->HostOptions().emptyParam;
  if (!empty.empty() && value == empty) value.clear();
  return InvHTMLPrep(value);
}

bool TParamEditCycle::PrepareParam(const std::string& href, std::string& value) {
  value = Decoded(value);
  // The prepare event (where the host has one) and then the edit start, with the same value.
  TParamEvent e = Event(TParamEventKind::Prepare, href, value);
  if (!Raise(e)) return false;
  // The prepare's handler may delete the item: the edit then names none (and writes nowhere).
  e.item = Target();
  e.kind = TParamEventKind::EditStart;
  if (!Raise(e)) return false;
  value = e.value;
  return true;
}

bool TParamEditCycle::Click(const std::string& href, std::string& value) {
  const TParamCycleRules& rules = m_host->HostRules();
  if (!rules.clickWritesItself) {
    TParamEvent e = Event(TParamEventKind::Click, href, value);
    if (!Raise(e)) return false;
    value = e.value;
    return true;
  }
  // The click sees the value as stored and a changed one is written at once
  // (the changed event first); the cycle has nothing left to write.
  const std::string stored = ValueOf(Target(), href, true);
  TParamEvent click = Event(TParamEventKind::Click, href, stored);
  if (!Raise(click)) return false;
  if (click.value == stored || Target() == kNoParamItem) return true;
  TParamEvent changed = Event(TParamEventKind::Changed, href, click.value);
  changed.oldValue = stored;
  if (!Raise(changed)) return false;
  Write(Target(), href, rules.changedTakesNewValue ? changed.value : click.value, true);
  return true;
}

bool TParamEditCycle::BeginEdit(const std::string& href, std::string& value, bool click, bool start, bool* ended) {
  if (!start)
    value = Decoded(value);
  else if (!PrepareParam(href, value))
    return false;
  if (!click) return true;
  std::string before;
  RawValue(href, before);
  std::string clicked = value;
  // A host that writes the clicked value itself leaves it unchanged here.
  if (!Click(href, clicked)) return false;
  if (clicked != value) {
    // The click's new value is committed, and its edit done ends this cycle.
    if (!ControlUpdate(nullptr, href, clicked)) return false;
    if (ended) {
      *ended = true;
      return true;
    }
    // An editor goes on with the value written, in a cycle of its own.
    if (!RawValue(href, value)) value = HTMLPrep(clicked);  // the item is gone: the click's value
    if (!PrepareParam(href, value)) return false;
    m_host->HostSetEditing(true);
    return true;
  }
  // Whatever a host that writes the click's value itself wrote is what an
  // editor opens with; the edit goes on.
  std::string after;
  RawValue(href, after);
  if (after != before) value = Decoded(after);
  m_host->HostSetEditing(true);
  return true;
}

template <class E>
bool TParamEditCycle::Begin(E* editor, const std::string& href, std::string& value, bool click) {
  // The editor shows while the edit starts; until the cycle fills it, it has
  // nothing of the user's to commit.
  const QPointer<QWidget> alive(editor);
  editor->Starting = true;
  const bool begun = BeginEdit(href, value, click);
  if (alive) editor->Starting = false;
  return begun;
}

bool TParamEditCycle::ControlUpdate(TObject*, const std::string& href, std::string value) {
  const std::string& empty = m_host->HostOptions().emptyParam;
  if (value.empty() && !empty.empty()) value = empty;
  TParamEvent done = Event(TParamEventKind::EditDone, href, value);
  if (!Raise(done) || !CommitParam(href, done.value)) return false;
  m_host->HostSetEditing(false);
  return true;
}

bool TParamEditCycle::CommitParam(const std::string& href, const std::string& value) {
  const TParamCycleRules& rules = m_host->HostRules();
  TParamItem item = Target();
  switch (rules.commit) {
    case TParamCycleRules::Write: Write(item, href, value, true); return true;
    case TParamCycleRules::SelectChangedWrite: {
      // Select, then changed, then the write into the edited item where it
      // now is (a handler may move or delete it), or nowhere.
      if (item == kNoParamItem) return true;
      const std::string old = ValueOf(item, href, false);
      TParamEvent select = Event(TParamEventKind::Select, href, HTMLPrep(value));
      if (!Raise(select)) return false;
      std::string v = value;
      if (old != v && Target() != kNoParamItem) {
        TParamEvent changed = Event(TParamEventKind::Changed, href, v);
        changed.oldValue = old;
        if (!Raise(changed)) return false;
        v = changed.value;
      }
      Write(Target(), href, v, true);
      return true;
    }
    case TParamCycleRules::SelectWriteChanged: {
      // Select, the write, then changed when the value changed.
      if (item == kNoParamItem) {
        m_host->HostWidget()->update();
        return true;
      }
      const std::string old = ValueOf(item, href, rules.storedValues);
      const std::string encoded = HTMLPrep(value);
      // The select's handler may free the control, and this cycle with it.
      const auto alive = m_life.Watch();
      TParamEvent select = Event(TParamEventKind::Select, href, encoded);
      if (!Raise(select) || (item = Target()) == kNoParamItem) return !alive.expired();
      const bool written = Write(item, href, value, true);
      if (alive.expired()) return false;
      if (!written) return true;  // refused: nothing changed
      const std::string now = rules.storedValues ? encoded : value;
      if (old == now) return true;
      TParamEvent changed = Event(TParamEventKind::Changed, href, now);
      changed.oldValue = old;
      return Raise(changed);
    }
  }
  return true;
}

void TParamEditCycle::AdvanceEdit(TObject*) {
  if (!m_host->HostOptions().advanceOnReturn || m_host->HostFocusIndex() == -1) return;
  const auto alive = m_life.Watch();
  const TParamAddress next = m_host->HostNextParam(TParamAddress{Target(), std::string()});
  if (alive.expired() || next.href.empty()) return;
  m_item = next.item;
  std::string markup, value, cls, props, hint;
  if (!Markup(markup) || !ExtractParamInfo(markup, next.href, cls, value, props, hint) || cls.empty()) return;
  // A toggle (or check) changes on activation: the advance only moves the
  // focus to it, for the user to flip it with space or Return.
  if (cls == "TOGGLE" || cls == "CHECK") {
    m_host->HostFocusOn(next);
    return;
  }
  StartParamEdit(next, m_host->HostParamRect(next));
}

void TParamEditCycle::HandlePopup(TObject* Sender) {
  // The entry's text exactly as listed (its caption shows every "&" as written).
  const std::string chosen = StripHotkey(static_cast<TMenuItem*>(Sender)->Caption());
  const std::string param = m_menuParam;
  const TParamCycleRules& rules = m_host->HostRules();
  const std::string old = ValueOf(Target(), param, rules.storedValues);
  TParamEvent select = Event(TParamEventKind::Select, param, chosen);
  if (!Raise(select)) return;
  TParamEvent changed = Event(TParamEventKind::Changed, param, chosen);
  changed.oldValue = old;
  if (rules.changedBeforeWrite) {
    if (old != chosen && !Raise(changed)) return;
    Write(Target(), param, rules.changedTakesNewValue ? changed.value : chosen, !rules.storedValues);
    return;
  }
  const auto alive = m_life.Watch();
  const bool written = Write(Target(), param, chosen, !rules.storedValues);
  if (!alive.expired() && written && old != chosen) Raise(changed);
}

void TParamEditCycle::StartParamDir(const TParamAddress& a, const std::string& value, const TRect& rect) {
  if (!FlushCommits()) return;
  m_item = a.item;
  const std::string& href = a.href;
  m_dirInitial = value.empty() ? QDir::currentPath().toStdString() : value;
  if (m_dirInitial.size() > 260) m_dirInitial.resize(260);
  m_dirAnchor = TPoint(rect.Left, rect.Bottom);
  TFolderBrowser browser;
  browser.Owner = Application->MainForm();
  browser.OnInitialized = [this](QFileDialog* dialog) {
    std::string start = m_dirInitial;
    while (start.size() > 1 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    if (start.empty()) start = QDir::currentPath().toStdString();
    dialog->setDirectory(QString::fromStdString(start));
    dialog->selectFile(QString::fromStdString(start));
    // Below the parameter; moved left or above where it would leave the desktop.
    TPoint p = ScreenPoint(m_dirAnchor.X, m_dirAnchor.Y);
    const int w = dialog->width(), h = dialog->height();
    if (p.X + w > Screen->DesktopWidth()) p.X -= w;
    if (p.Y + h < Screen->DesktopHeight())
      dialog->move(p.X, p.Y);
    else
      dialog->move(p.X, p.Y - h - m_host->HostWidget()->height());
  };
  std::string path;
  bool chosen = false;
  const auto alive = m_life.Watch();
  try {
    chosen = browser.Execute(path);
  } catch (...) {
    chosen = false;  // counts as a cancel
  }
  if (!chosen || alive.expired()) return;
  const TParamCycleRules& rules = m_host->HostRules();
  TParamEvent changed = Event(TParamEventKind::Changed, href, path);
  changed.oldValue = value;
  if (!Raise(changed)) return;
  if (rules.changedTakesNewValue) path = changed.value;
  if (rules.folderCommits)
    CommitParam(href, path);
  else
    Write(Target(), href, path, true);
}

template <class E>
void TParamEditCycle::WidenToShow(E* editor, const std::string& text) {
  const int least = editor->WidthToShow(text);
  if (editor->width() >= least) return;
  // Right to left it keeps its right end over the parameter's.
  if (m_host->HostWidget()->layoutDirection() == Qt::RightToLeft)
    editor->SetBounds(editor->Left() - (least - editor->width()), editor->Top(), least, editor->Height());
  else
    editor->SetWidth(least);
}

bool TParamEditCycle::FlushCommits() {
  const auto alive = m_life.Watch();
  return m_edit->EndEdit() && !alive.expired() && m_spin->EndEdit() && !alive.expired() && m_mask->EndEdit() &&
         !alive.expired() && m_date->EndEdit() && !alive.expired() && m_list->EndEdit() && !alive.expired();
}

void TParamEditCycle::StartParamEdit(const TParamAddress& a, const TRect& rect) {
  // The edit that lost the activation to this one is committed first.
  if (!FlushCommits()) return;
  m_item = a.item;
  const std::string& href = a.href;
  const TParamCycleRules& rules = m_host->HostRules();
  TRect R = rect;
  OffsetRect(R, 0, rules.editorsFollowLineSpacing ? m_host->HostOptions().lineSpacing : 0);
  std::string markup, value, cls, props, hint;
  if (Markup(markup)) ExtractParamInfo(markup, href, cls, value, props, hint);
  m_host->HostFocusOn(a);

  // The click event: for a plain link all there is; a host may raise it for
  // every class, once, right after the class's edit start.
  const bool click = (cls.empty() || rules.clickEveryClass) && Has(TParamEventKind::Click);
  // A toggle flips at once, before a host's click event.
  const bool toggle = cls == "TOGGLE", toggled = toggle && rules.clickFollowsToggle;
  if (toggle) {
    TStringList list;
    PropToList(InvHTMLPrep(props), &list);
    if (list.Count() >= 2) {
      if (!ControlUpdate(nullptr, href, value != list[0] ? list[0] : list[1])) return;
      if (toggled) RawValue(href, value);
    }
  }
  const bool editor = cls == "MENU" || cls == "LIST" || cls == "DATE" || cls == "TIME" || cls == "SPIN" ||
                      cls == "EDIT" || cls == "MASK" || cls == "DIR" || cls == "QUERY" || cls == "CUSTOM";
  if (!editor) {
    // A plain link, a toggle or a class of no editor: the click is all there is.
    if (!click) return;
    m_host->HostSetEditing(true);
    bool ended = false;
    if (BeginEdit(href, value, true, !toggled, &ended)) m_host->HostSetEditing(false);
    return;
  }

  const int rw = R.Width();
  if (cls == "MENU") {
    std::string raw;
    TStringList list;
    const auto alive = m_life.Watch();
    if (PrepareChoice(href, props, true, raw, list)) {
      TMenuItem* items = m_menu->Items();
      items->Clear();
      m_menu->SetAutoHotkeys(maManual);
      for (int i = 0; i < list.Count(); ++i) {
        auto* item = new TMenuItem(m_menu);
        item->SetCaption(EscapeHotkeys(list[i]));
        item->OnClick = [this](TObject* sender) { HandlePopup(sender); };
        items->Add(item);
      }
      if (!BeginEdit(href, raw, click)) return;
      m_menuParam = href;
      const TPoint p = Placed(cls, R, TPoint(R.Left, R.Bottom + 2), rw, rw).first;
      m_menu->Popup(p.X, p.Y);
    }
    if (!alive.expired()) m_host->HostSetEditing(false);  // the menu has closed
  } else if (cls == "LIST") {
    std::string raw;
    TStringList list;
    const auto alive = m_life.Watch();
    if (!PrepareChoice(href, props, false, raw, list)) {
      if (!alive.expired()) m_host->HostSetEditing(false);
      return;
    }
    const TPoint p = Placed(cls, R, TPoint(R.Left, R.Bottom), m_list->Width(), rw).first;
    Connect(m_list, href);
    m_list->SetBounds(p.X, p.Y, m_list->Width(), 100);
    if (!BeginEdit(href, raw, click)) return;
    m_list->show();
    m_list->Items()->Assign(list);
    m_list->SetCtl3D(false);
    m_list->SizeDropDownWidth();
    int selected = -1;
    for (int i = 0; i < list.Count() && selected < 0; ++i)
      if (SameText(list[i], raw)) selected = i;
    m_list->SetItemIndex(selected);
    m_list->raise();
    m_list->activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
  } else if (cls == "DATE" || cls == "TIME") {
    m_host->HostSetEditing(true);
    m_date->ReInit();
    m_date->Done = false;
    Connect(m_date, href);
    m_date->SetKind(cls == "DATE" ? dtkDate : dtkTime);
    // At least as wide as the picker needs to show its whole value and button.
    const int least = std::max(64, m_date->sizeHint().width());
    const auto [p, w] = Placed(cls, R, TPoint(R.Left, R.Top - 2), std::max(least, rw), least);
    m_date->SetBounds(p.X, p.Y, w, m_date->sizeHint().height());
    m_date->show();
    if (!Begin(m_date, href, value, click)) return;
    TDateTime v = 0;
    if (cls == "DATE") {
      if (TryStrToDate(value, v)) m_date->SetDate(v);
    } else if (TryStrToTime(value, v)) {
      m_date->SetDateTime(EncodeDate(2005, 1, 1) + v);
    }
    m_date->raise();
    m_date->activateWindow();
    m_date->setFocus(Qt::OtherFocusReason);
  } else if (cls == "SPIN") {
    m_host->HostSetEditing(true);
    m_spin->Done = false;
    Connect(m_spin, href);
    // At least as wide as the spin box needs to show its value beside its buttons.
    m_spin->SetText(Decoded(value));
    const int least = m_spin->WidthToShow(m_spin->Text());
    const auto [p, w] = Placed(cls, R, TPoint(R.Left, R.Top - 2), std::max(std::max(16, rw) + 24, least), least);
    m_spin->SetBounds(p.X, p.Y, w, m_spin->sizeHint().height());
    m_spin->show();
    if (!Begin(m_spin, href, value, click)) return;
    m_spin->SetText(value);
    WidenToShow(m_spin, m_spin->Text());
    m_spin->raise();
    m_spin->activateWindow();
    m_spin->setFocus(Qt::OtherFocusReason);
    m_spin->selectAll();
  } else if (cls == "EDIT" || cls == "MASK") {
    m_host->HostSetEditing(true);
    const bool mask = cls == "MASK";
    TEdit* box = mask ? static_cast<TEdit*>(m_mask) : static_cast<TEdit*>(m_edit);
    // At least as wide as the box needs to show the value.
    const int least = std::max(16, box->WidthToShow(Decoded(value)));
    const auto [p, w] =
        Placed(cls, R, TPoint(R.Left + (mask ? 2 : 0), R.Top - 2), std::max(std::max(16, rw) + 16, least), least);
    if (mask) {
      m_mask->Done = false;
      Connect(m_mask, href);
      m_mask->SetEditMask("");
    } else {
      m_edit->AutoWidth = m_host->HostOptions().editAutoSize;
      m_edit->Done = false;
      Connect(m_edit, href);
    }
    box->SetBounds(p.X, p.Y, w, box->sizeHint().height());
    box->show();
    if (!(mask ? Begin(m_mask, href, value, click) : Begin(m_edit, href, value, click))) return;
    if (mask) {
      m_mask->SetEditMask(InvHTMLPrep(props));
      m_mask->SetText(value);
      WidenToShow(m_mask, m_mask->EditText());
    } else {
      m_edit->SetText(value);
      m_edit->selectAll();
      WidenToShow(m_edit, value);
    }
    box->raise();
    box->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
  } else if (cls == "DIR") {
    m_host->HostSetEditing(true);
    if (!BeginEdit(href, value, click)) return;
    const auto alive = m_life.Watch();
    TPoint at(R.Left, R.Bottom);
    int width = rw;
    Place(cls, R, at, width, rw);
    TRect D = R;
    OffsetRect(D, at.X - R.Left, at.Y - R.Bottom);
    // The item as it is now: the click's handler may have deleted it.
    StartParamDir(TParamAddress{m_item, href}, value, D);
    if (!alive.expired()) m_host->HostSetEditing(false);
  } else if (cls == "QUERY") {
    // A click that wrote a value has answered the query.
    bool ended = false;
    if (!BeginEdit(href, value, click, true, &ended) || ended) return;
    TParamEvent query = Event(TParamEventKind::Query, href, value);
    if (Raise(query)) ControlUpdate(nullptr, href, query.value);
  } else if (cls == "CUSTOM") {
    // A click that wrote a value has done the application's edit.
    bool ended = false;
    if (!BeginEdit(href, value, click, true, &ended) || ended) return;
    m_host->HostSetEditing(true);
    const auto [p, w] = Placed(cls, R, TPoint(R.Left, R.Top), rw, rw);
    TParamEvent custom = Event(TParamEventKind::CustomEdit, href, value);
    custom.props = props;
    custom.rect = TRect(p.X, p.Y, p.X + w, p.Y + R.Height());
    if (!Raise(custom)) return;
    // The application's own editor has run; nothing of ours stays open.
    m_host->HostSetEditing(false);
  }
}
