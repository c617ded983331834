/// @file
/// Tparamlisteditor: the markup editor dialog for a list of markup items, with
/// the items in a TParamListBox beside the memo.
#pragma once

#include "paramcontrols_export.h"

#include "controls/ParamListbox.h"
#include "design/paramedit.h"

/// The markup editor dialog for a list of markup items: the items in a
/// TParamListBox beside the memo, with buttons to add, insert, remove and update them.
class PARAMCONTROLS_EXPORT Tparamlisteditor : public TParamEditorBase {
 public:
  /// Builds the dialog with an empty list.
  explicit Tparamlisteditor(QWidget* parent = nullptr);
  /// Fills the font name list from the installed fonts.
  void FormCreate() { GetFontNames(); }

  /// The items being edited, shown as the control shows them.
  TParamListBox* ParamListBox1 = nullptr;
  /// The Add item to list button.
  QToolButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
  /// @var SpeedButton4
  /// The Insert item in list button.
  /// @var SpeedButton2
  /// The Remove item from list button.
  /// @var SpeedButton3
  /// The Update item in list button.

  /// Add item to list: an empty last item, selected and loaded into the memo.
  void SpeedButton1Click();
  /// Insert item in list: an empty item at the selected one (added without one).
  void SpeedButton4Click();
  /// Remove item from list: the one before it (or the first) is selected; the memo stays.
  void SpeedButton2Click();
  /// Update item in list: the selected item's text := the memo's text.
  void SpeedButton3Click();
  /// Loads the selected item into the memo.
  void ParamListBox1Click();

 protected:
  /// Opens with the selected item (if any) loaded into the memo.
  void showEvent(QShowEvent* e) override;

 private:
  // Loads item index into the memo; the memo belongs to that item from then on.
  void LoadItem(int index);
  // The item the memo was loaded from (-1: none): only it is updated from the memo.
  int m_memoItem = -1;
};
