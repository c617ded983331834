// Tparameditor: the markup editor dialog for one markup text (a label's HTMLText).
#pragma once

#include "design/paramedit.h"

class Tparameditor : public TParamEditorBase {
 public:
  explicit Tparameditor(QWidget* parent = nullptr);
  void FormCreate() { GetFontNames(); }
};
