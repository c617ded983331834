// A static text control: a caption drawn on the control's own background.
#pragma once

#include <string>

#include "platform/Controls.h"

class TStaticText : public TCustomControl {
 public:
  explicit TStaticText(TComponent* AOwner = nullptr, QWidget* parent = nullptr) : TCustomControl(AOwner, parent) {
    SetTabStop(false);
  }
  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& c) {
    m_caption = c;
    Invalidate();
  }
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v) { m_autoSize = v; }
  // Transparent controls leave their background to the parent.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v) {
    m_transparent = v;
    setAttribute(Qt::WA_NoSystemBackground, v);
    Invalidate();
  }

 protected:
  void Paint() override {
    TRect r = ClientRect();
    DrawText(Canvas(), m_caption, r, DT_SINGLELINE | DT_VCENTER);
  }
  bool EraseBackground(TCanvas*) override { return m_transparent; }

 private:
  std::string m_caption;
  bool m_autoSize = true;
  bool m_transparent = false;
};
