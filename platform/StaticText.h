/// @file
/// A static text control: a caption drawn on the control's own background.
#pragma once

#include "paramcontrols_export.h"

#include <string>

#include "platform/Controls.h"

namespace paramcontrols {

/// A one-line caption, centred vertically; Tab passes it by.
class PARAMCONTROLS_EXPORT TStaticText : public TCustomControl {
 public:
  /// A static text freed with AOwner, inside parent.
  explicit TStaticText(TComponent* AOwner = nullptr, QWidget* parent = nullptr) : TCustomControl(AOwner, parent) {
    SetTabStop(false);
  }
  /// The text shown.
  const std::string& Caption() const { return m_caption; }
  /// Changes the text and repaints.
  void SetCaption(const std::string& c) {
    m_caption = c;
    Invalidate();
  }
  /// Kept for callers that set it; the control does not size itself.
  bool AutoSize() const { return m_autoSize; }
  /// Stores the flag.
  void SetAutoSize(bool v) { m_autoSize = v; }
  /// Transparent controls leave their background to the parent.
  bool Transparent() const { return m_transparent; }
  /// Switches transparency and repaints.
  void SetTransparent(bool v) {
    m_transparent = v;
    setAttribute(Qt::WA_NoSystemBackground, v);
    Invalidate();
  }

 protected:
  /// Draws the caption in the font's colour, vertically centred.
  void Paint() override {
    TRect r = ClientRect();
    DrawText(Canvas(), m_caption, r, DT_SINGLELINE | DT_VCENTER);
  }
  /// True when transparent, so the background stays the parent's.
  bool EraseBackground(TCanvas*) override { return m_transparent; }

 private:
  std::string m_caption;
  bool m_autoSize = true;
  bool m_transparent = false;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TStaticText;
