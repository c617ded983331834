// Tparamlisteditor: the markup editor dialog for a list of markup items, with
// the items in a TParamListBox beside the memo.
#pragma once

#include "controls/ParamListbox.h"
#include "design/paramedit.h"

class Tparamlisteditor : public TParamEditorBase {
 public:
  explicit Tparamlisteditor(QWidget* parent = nullptr);
  void FormCreate() { GetFontNames(); }

  TParamListBox* ParamListBox1 = nullptr;
  QToolButton *SpeedButton1 = nullptr, *SpeedButton4 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;

  // Add item to list: an empty last item, selected and loaded into the memo.
  void SpeedButton1Click();
  // Insert item in list: an empty item at the selected one (added without one).
  void SpeedButton4Click();
  // Remove item from list: the one before it (or the first) is selected; the memo stays.
  void SpeedButton2Click();
  // Update item in list: the selected item's text := the memo's text.
  void SpeedButton3Click();
  // Loads the selected item into the memo.
  void ParamListBox1Click();
};
