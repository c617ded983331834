/*
 * Builds the list markup editor: four tool buttons and a TParamListBox in a fixed-width left panel
 * beside the memo that the base class provides. m_memoItem records which list item the memo was
 * loaded from. LoadItem sets it, Remove shifts or clears it, and Update writes the memo back only
 * while the selection still equals it. Clicking an item, showing the dialog, adding and inserting
 * all load through LoadItem, so filling the memo and recording its item happen in one place.
 */
#include "design/paramlistprop.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The hint and a glyph that is a word are marked for translation in the
// editor's context; a symbol has no entry in a translation and stays as it is.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, const char* glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(QCoreApplication::translate("Tparamlisteditor", hint));
  b->setText(QCoreApplication::translate("Tparamlisteditor", glyph));
  // With no focus of its own, a click leaves the keyboard focus in the memo or the list.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

Tparamlisteditor::Tparamlisteditor(QWidget* parent) : TParamEditorBase(parent) {
  setObjectName("paramlisteditor");
  auto* left = new QWidget(this);
  left->setObjectName("Panel1");
  left->setFixedWidth(249);
  SpeedButton1 = SpeedButton(left, "SpeedButton1", QT_TRANSLATE_NOOP("Tparamlisteditor", "Add item to list"), "+");
  SpeedButton4 = SpeedButton(left, "SpeedButton4", QT_TRANSLATE_NOOP("Tparamlisteditor", "Insert item in list"),
                             QT_TRANSLATE_NOOP("Tparamlisteditor", "Ins"));
  SpeedButton2 = SpeedButton(left, "SpeedButton2", QT_TRANSLATE_NOOP("Tparamlisteditor", "Remove item from list"), "-");
  SpeedButton3 = SpeedButton(left, "SpeedButton3", QT_TRANSLATE_NOOP("Tparamlisteditor", "Update item in list"),
                             QT_TRANSLATE_NOOP("Tparamlisteditor", "Upd"));
  ParamListBox1 = new TParamListBox(nullptr, left);
  ParamListBox1->setObjectName("ParamListBox1");
  ParamListBox1->SetShowSelection(true);
  ParamListBox1->SetMultiline(false);

  // Hands the four buttons, in the order Add, Insert, Remove, Update, together with the list, to
  // the base class's layout for entry editors.
  LayOutEntryEditor(left, {SpeedButton1, SpeedButton4, SpeedButton2, SpeedButton3}, ParamListBox1);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
  // The memo follows the list through its OnClick. A selection changed in code, as by Remove,
  // reloads nothing in this file.
  ParamListBox1->OnClick = [this](TObject*) { ParamListBox1Click(); };
}

void Tparamlisteditor::LoadItem(int index) {
  // An index outside 0..Count-1 empties the memo, and m_memoItem still takes that index. For
  // example, -1 gives an empty memo bound to no item.
  SetMemoText(index >= 0 && index < ParamListBox1->Count() ? ParamListBox1->Items()->Strings(index) : std::string());
  m_memoItem = index;
}

void Tparamlisteditor::showEvent(QShowEvent* e) {
  TParamEditorBase::showEvent(e);
  const int index = ParamListBox1->ItemIndex();
  // Reloads only when the selected item differs from the memo's, so a memo already filled for that
  // item keeps its text. Because TParamStringListProperty selects item 0 before Execute, the
  // dialog opens with the first item loaded.
  if (index >= 0 && index != m_memoItem) LoadItem(index);
}

void Tparamlisteditor::SpeedButton1Click() {
  // Add returns the new item's position, which is the last one: 3 for a list that had three items.
  const int index = ParamListBox1->Items()->Add("");
  ParamListBox1->SetItemIndex(index);
  LoadItem(index);
}

void Tparamlisteditor::SpeedButton4Click() {
  const int index = ParamListBox1->ItemIndex();
  if (index < 0) {
    // With nothing selected, Insert behaves as Add.
    SpeedButton1Click();
    return;
  }
  // The new empty item takes position index and the old item moves to index+1. LoadItem then binds
  // the memo to the new item, so m_memoItem needs no shift here.
  ParamListBox1->Items()->Insert(index, "");
  ParamListBox1->SetItemIndex(index);
  LoadItem(index);
}

void Tparamlisteditor::SpeedButton2Click() {
  const int index = ParamListBox1->ItemIndex();
  if (index < 0) return;
  ParamListBox1->Items()->Delete(index);
  // The memo stays as it is; it belongs to no item once its own is gone.
  if (m_memoItem == index)
    m_memoItem = -1;
  else if (m_memoItem > index)
    --m_memoItem;
  // Example: five items with the memo loaded from item 3. Removing item 1 leaves the memo on item
  // 2, and removing item 3 unbinds it. The selection then goes to index-1, or to 0 when the first
  // item was removed; removing item 3 selects item 2. An emptied list is given no selection.
  if (ParamListBox1->Count() > 0) ParamListBox1->SetItemIndex(std::max(index - 1, 0));
}

void Tparamlisteditor::SpeedButton3Click() {
  // Only into the item the memo was loaded from: never a memo that holds another item's text.
  const int index = ParamListBox1->ItemIndex();
  // Example: the memo was loaded from item 2 and item 4 is selected. Nothing is written until item
  // 4 is clicked and loaded.
  if (index < 0 || index != m_memoItem) return;
  ParamListBox1->Items()->SetStrings(index, MemoText());
}

void Tparamlisteditor::ParamListBox1Click() {
  const int index = ParamListBox1->ItemIndex();
  // The range check keeps a click that yields index -1 from emptying the memo.
  if (index >= 0 && index < ParamListBox1->Count()) LoadItem(index);
}
