// TParamListBox: an owner-drawn list box whose every item is markup, items as
// high as their measured text, with blinking text and parameters edited in
// place.
#pragma once

#include "controls/ParamListBase.h"

class EHTMListBoxError : public Exception {
  using Exception::Exception;
};

class TParamListBox : public TParamListBase {
 public:
  explicit TParamListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamListBox() override;

  // Re-measures every item.
  void SetImages(TImageList* v) override;
  // Word wrap of the items; a change re-measures every item.
  bool Multiline() const { return m_multiline; }
  void SetMultiline(bool v);
  // Blinks <BLINK> text every 500 ms.
  bool EnableBlink() const { return m_enableBlink; }
  void SetEnableBlink(bool v);
  int GetVersionNr() const override { return 0x01030302; }

  // Item Index without its markup; EHTMListBoxError "Item index out of range".
  std::string GetTextItem(int Index);
  // Measures every item again, keeping the selection.
  void ReMeasure();
  // The blink phase drawn next (0 or 1).
  int BlinkPhase() const { return m_blinkPhase; }

 protected:
  bool WrapText() const override { return m_multiline; }
  void MeasureItem(int Index, int& Height) override;
  void Loaded() override;
  void Timer(int id) override;
  // With Multiline, a new client width (a resize, or a scroll bar coming or
  // going) measures the items again.
  bool viewportEvent(QEvent* e) override;

 private:
  void BlinkTick();
  bool m_multiline = false;
  bool m_enableBlink = false;
  bool m_remeasuring = false;
  int m_measuredWidth = -1;  // the client width items were last measured at
  int m_blinkTimer = 0;
  int m_blinkPhase = 0;
};
