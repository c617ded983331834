/// @file
/// TParamListBox: an owner-drawn list box whose every item is markup, items as
/// high as their measured text, with blinking text and parameters edited in
/// place.
#pragma once

#include "paramcontrols_export.h"

#ifndef Q_MOC_RUN  // moc does not parse the concepts library
#include <concepts>
#endif

#include "controls/ParamListBase.h"

/// The error TParamListBox throws for a bad item index.
class PARAMCONTROLS_EXPORT EHTMListBoxError : public Exception {
  using Exception::Exception;
};

/// An owner-drawn list box whose every item is markup, items as high as their
/// measured text, with blinking text and parameters edited in place.
class PARAMCONTROLS_EXPORT TParamListBox : public TParamListBase {
  Q_OBJECT
  /// Multiline: word wrap of the items.
  Q_PROPERTY(bool multiline READ multiline WRITE setMultiline)
  /// EnableBlink: BLINK text blinks.
  Q_PROPERTY(bool enableBlink READ enableBlink WRITE setEnableBlink)

 public:
  /// A list owned by AOwner (which frees it) inside parent; both may be nullptr.
  explicit TParamListBox(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// A list with a parent widget and no owner, as Qt forms create it; a
  /// parent that is a component too still goes to the owner constructor.
#ifndef Q_MOC_RUN
  template <class W>
    requires(std::derived_from<W, QWidget> && !std::derived_from<W, TComponent>)
  explicit TParamListBox(W* parent) : TParamListBox(nullptr, static_cast<QWidget*>(parent)) {}
#endif
  ~TParamListBox() override;

  // ---- Qt properties
  /// Whether the items wrap (Multiline).
  bool multiline() const { return Multiline(); }
  /// Turns word wrap on or off; a change re-measures every item.
  void setMultiline(bool v) { SetMultiline(v); }
  /// Whether BLINK text blinks (EnableBlink).
  bool enableBlink() const { return EnableBlink(); }
  /// Starts or stops the blinking.
  void setEnableBlink(bool v) { SetEnableBlink(v); }

  /// Re-measures every item.
  void SetImages(TImageList* v) override;
  /// Word wrap of the items; a change re-measures every item.
  bool Multiline() const { return m_multiline; }
  /// Sets Multiline.
  void SetMultiline(bool v);
  /// Blinks `<BLINK>` text every 500 ms.
  bool EnableBlink() const { return m_enableBlink; }
  /// Sets EnableBlink; off shows blinking text steadily again.
  void SetEnableBlink(bool v);
  /// 0x01030302: version 1.3.3.2.
  int GetVersionNr() const override { return 0x01030302; }

  /// Item Index without its markup; EHTMListBoxError "Item index out of range".
  std::string GetTextItem(int Index);
  /// Measures every item again, keeping the selection.
  void ReMeasure();
  /// The blink phase drawn next (0 or 1).
  int BlinkPhase() const { return m_blinkPhase; }

 protected:
  /// Items wrap when Multiline is on.
  bool WrapText() const override { return m_multiline; }
  /// Records the client width the items are measured at.
  void MeasureItem(int Index, int& Height) override;
  /// After loading from a form: starts or stops the blink timer as EnableBlink says.
  void Loaded() override;
  /// The blink timer: repaints the visible items holding BLINK text in the next phase.
  void Timer(int id) override;
  /// With Multiline, a new client width (a resize, or a scroll bar coming or
  /// going) measures the items again.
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
