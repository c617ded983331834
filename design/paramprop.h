/// @file
/// Tparameditor: the markup editor dialog for one markup text (a label's HTMLText).
#pragma once

#include "paramcontrols_export.h"

#include "design/paramedit.h"

/// The markup editor dialog for one markup text: tool bar, memo, live preview and status bar.
class PARAMCONTROLS_EXPORT Tparameditor : public TParamEditorBase {
 public:
  /// Builds the dialog with an empty memo.
  explicit Tparameditor(QWidget* parent = nullptr);
  /// Fills the font name list from the installed fonts.
  void FormCreate() { GetFontNames(); }
};
