#include "editors/ParamEditCycle.h"

#include <QDir>
#include <algorithm>
#include <QFileDialog>

#include "markup/ParHTML.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

TParamEditCycle::TParamEditCycle(TParamCycleHost* host, TComponent* owner) : m_host(host) {
  QWidget* w = host->HostWidget();
  m_list = new TPopupListBox(owner, w);
  m_list->SetBounds(0, 0, 100, 100);
  m_date = new TPopupDatePicker(owner, w);
  m_spin = new TPopupSpinEdit(owner, w);
  m_edit = new TPopupEdit(owner, w);
  m_mask = new TPopupMaskEdit(owner, w);
  m_menu = new TPopupMenu(owner);
}

TParamEditCycle::~TParamEditCycle() = default;

TPoint TParamEditCycle::ScreenPoint(int x, int y) {
  const QPoint g = m_host->HostWidget()->mapToGlobal(QPoint(x, y));
  return TPoint(g.x(), g.y());
}

std::pair<TPoint, int> TParamEditCycle::Placed(const std::string& cls, const TRect& rect, TPoint at, int width,
                                               int minWidth) {
  m_host->HostPlaceEditor(cls, rect, at, width, minWidth);
  return {ScreenPoint(at.X, at.Y), width};
}

template <class E>
void TParamEditCycle::Connect(E* editor, const std::string& href) {
  editor->SetParent(m_host->HostWidget());
  editor->Param = href;
  editor->OnUpdate = [this](TObject* sender, const std::string& param, const std::string& text) {
    ControlUpdate(sender, param, text);  // the editor checks its own life afterwards
  };
  editor->OnReturn = [this](TObject* sender) { AdvanceEdit(sender); };
  // Hover and hints come back as soon as no editor is open.
  editor->OnClose = [this](TObject*) { m_host->HostSetEditing(false); };
}

bool TParamEditCycle::PrepareChoice(const std::string& href, const std::string& props, bool menu, std::string& raw,
                                    TStringList& list) {
  m_host->HostSetEditing(true);
  m_host->HostRawValue(href, raw);
  list.SetSorted(m_host->HostParamListSorted());
  TStringList entries;
  PropToList(InvHTMLPrep(props), &entries);
  for (int i = 0; i < entries.Count(); ++i) list.Add(entries[i]);
  bool doPopup = true;
  const auto alive = m_life.Watch();
  if (menu)
    m_host->HostParamPopup(href, &list, doPopup);
  else
    m_host->HostParamList(href, &list, doPopup);
  return doPopup && !alive.expired();
}

std::string TParamEditCycle::Decoded(std::string value) {
  const std::string empty = m_host->HostEmptyParam();
  if (!empty.empty() && value == empty) value.clear();
  return InvHTMLPrep(value);
}

bool TParamEditCycle::PrepareParam(const std::string& href, std::string& value) {
  value = Decoded(value);
  const auto alive = m_life.Watch();
  m_host->HostParamEditStart(href, value);
  return !alive.expired();
}

bool TParamEditCycle::BeginEdit(const std::string& href, std::string& value, bool click, bool start) {
  if (!start)
    value = Decoded(value);
  else if (!PrepareParam(href, value))
    return false;
  if (!click) return true;
  std::string before;
  m_host->HostRawValue(href, before);
  std::string clicked = value;
  const auto alive = m_life.Watch();
  // A host that writes the clicked value itself leaves it unchanged here.
  m_host->HostParamClick(href, clicked);
  if (alive.expired()) return false;
  if (clicked != value && !ControlUpdate(nullptr, href, clicked)) return false;
  // Whatever the click wrote is what an editor opens with; the edit goes on.
  std::string after;
  m_host->HostRawValue(href, after);
  if (after != before) value = Decoded(after);
  m_host->HostSetEditing(true);
  return true;
}

bool TParamEditCycle::ControlUpdate(TObject*, const std::string& href, std::string value) {
  const std::string empty = m_host->HostEmptyParam();
  if (value.empty() && !empty.empty()) value = empty;
  const auto alive = m_life.Watch();
  m_host->HostParamEditDone(href, value);
  if (alive.expired()) return false;
  m_host->HostCommitParam(href, value);
  if (alive.expired()) return false;
  m_host->HostSetEditing(false);
  return true;
}

void TParamEditCycle::AdvanceEdit(TObject*) {
  if (!m_host->HostAdvanceOnReturn() || m_host->HostFocusParam() == -1) return;
  const std::string href = m_host->HostNextParam();
  if (href.empty()) return;
  std::string value, cls, props, hint;
  m_host->HostParamInfo(href, value, cls, props, hint);
  if (cls.empty()) return;
  // A toggle (or check) changes on activation: the advance only moves the
  // focus to it, for the user to flip it with space or Return.
  if (cls == "TOGGLE" || cls == "CHECK") {
    m_host->HostSetHoverIndex(-1);
    m_host->HostSetFocusParam(m_host->HostParamIndex(href));
    return;
  }
  StartParamEdit(href, m_host->HostParamRect(href));
}

void TParamEditCycle::HandlePopup(TObject* Sender) {
  // The entry's text exactly as listed (its caption shows every "&" as written).
  std::string chosen = StripHotkey(static_cast<TMenuItem*>(Sender)->Caption());
  const std::string param = m_menuParam;
  const std::string old = m_host->HostGetParam(param);
  const auto alive = m_life.Watch();
  m_host->HostParamSelect(param, chosen);
  if (alive.expired()) return;
  if (m_host->HostChangedBeforeWrite()) {
    if (old != chosen) m_host->HostParamChanged(param, old, chosen);
    if (!alive.expired()) m_host->HostSetParam(param, chosen);
    return;
  }
  m_host->HostSetParam(param, chosen);
  if (!alive.expired() && old != chosen) m_host->HostParamChanged(param, old, chosen);
}

void TParamEditCycle::StartParamDir(const std::string& href, const std::string& value, const TRect& rect) {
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
  m_host->HostParamChanged(href, value, path);
  if (alive.expired()) return;
  if (m_host->HostFolderCommits())
    m_host->HostCommitParam(href, path);
  else
    m_host->HostSetParam(href, path);
}

template <class E>
void TParamEditCycle::WidenToShow(E* editor, const std::string& text) {
  const int least = editor->WidthToShow(text);
  if (editor->width() < least) editor->SetWidth(least);
}

bool TParamEditCycle::FlushCommits() {
  const auto alive = m_life.Watch();
  return m_edit->FlushCommit() && !alive.expired() && m_spin->FlushCommit() && !alive.expired() &&
         m_mask->FlushCommit() && !alive.expired() && m_date->FlushCommit() && !alive.expired();
}

void TParamEditCycle::StartParamEdit(const std::string& href, const TRect& rect) {
  // The edit that lost the activation to this one is committed first.
  if (!FlushCommits()) return;
  TRect R = rect;
  OffsetRect(R, 0, m_host->HostLineSpacing());
  std::string value, cls, props, hint;
  m_host->HostParamInfo(href, value, cls, props, hint);
  m_host->HostSetHoverIndex(-1);
  m_host->HostSetFocusParam(m_host->HostParamIndex(href));

  // The click event: for a plain link all there is; a host may raise it for
  // every class, once, right after the class's edit start.
  const bool click = (cls.empty() || m_host->HostClickEveryClass()) && m_host->HostHasParamClick();
  // A toggle flips at once, before a host's click event.
  const bool toggle = cls == "TOGGLE", toggled = toggle && m_host->HostClickFollowsToggle();
  if (toggle) {
    TStringList list;
    PropToList(InvHTMLPrep(props), &list);
    if (list.Count() >= 2) {
      if (!ControlUpdate(nullptr, href, value != list[0] ? list[0] : list[1])) return;
      if (toggled) m_host->HostRawValue(href, value);
    }
  }
  const bool editor = cls == "MENU" || cls == "LIST" || cls == "DATE" || cls == "TIME" || cls == "SPIN" ||
                      cls == "EDIT" || cls == "MASK" || cls == "DIR" || cls == "QUERY" || cls == "CUSTOM";
  if (!editor) {
    // A plain link, a toggle or a class of no editor: the click is all there is.
    if (!click) return;
    m_host->HostSetEditing(true);
    if (BeginEdit(href, value, true, !toggled)) m_host->HostSetEditing(false);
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
    if (!BeginEdit(href, value, click)) return;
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
    if (!BeginEdit(href, value, click)) return;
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
      m_edit->AutoWidth = m_host->HostEditAutoSize();
      m_edit->Done = false;
      Connect(m_edit, href);
    }
    box->SetBounds(p.X, p.Y, w, box->sizeHint().height());
    box->show();
    if (!BeginEdit(href, value, click)) return;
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
    m_host->HostPlaceEditor(cls, R, at, width, rw);
    TRect D = R;
    OffsetRect(D, at.X - R.Left, at.Y - R.Bottom);
    StartParamDir(href, value, D);
    if (!alive.expired()) m_host->HostSetEditing(false);
  } else if (cls == "QUERY") {
    if (!BeginEdit(href, value, click)) return;
    const auto alive = m_life.Watch();
    m_host->HostParamQuery(href, value);
    if (!alive.expired()) ControlUpdate(nullptr, href, value);
  } else if (cls == "CUSTOM") {
    if (!BeginEdit(href, value, click)) return;
    m_host->HostSetEditing(true);
    const auto [p, w] = Placed(cls, R, TPoint(R.Left, R.Top), rw, rw);
    const auto alive = m_life.Watch();
    m_host->HostParamCustomEdit(href, value, props, TRect(p.X, p.Y, p.X + w, p.Y + R.Height()));
    if (alive.expired()) return;
    // The application's own editor has run; nothing of ours stays open.
    m_host->HostSetEditing(false);
  }
}
