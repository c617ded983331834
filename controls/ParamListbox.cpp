/*
 * A list box of markup items that can wrap and blink. SetMultiline and SetImages re-measure every
 * item through ReMeasure, whose m_remeasuring flag stops a second pass from starting inside the
 * first. MeasureItem records the client width used, so viewportEvent re-measures on a resize only
 * when that width really changed. SetEnableBlink and Loaded start or stop a 500 ms timer. Each
 * tick repaints the visible BLINK items and flips the phase between 0 and 1.
 */
#include "controls/ParamListbox.h"

TParamListBox::TParamListBox(TComponent* AOwner, QWidget* parent) : TParamListBase(AOwner, parent) {}

TParamListBox::~TParamListBox() {
  if (m_blinkTimer) KillTimer(m_blinkTimer);
}

void TParamListBox::SetImages(TImageList* v) {
  TParamListBase::SetImages(v);
  ReMeasure();
}

void TParamListBox::SetMultiline(bool v) {
  if (v == m_multiline) return;
  m_multiline = v;
  ReMeasure();
}

void TParamListBox::SetEnableBlink(bool v) {
  m_enableBlink = v;
  // While a form loads, only the flag is stored. Loaded starts or stops the timer afterwards.
  if (ComponentState() & csLoading) return;
  if (v) {
    if (!m_blinkTimer) m_blinkTimer = SetTimer(500);
  } else {
    if (m_blinkTimer) KillTimer(m_blinkTimer);
    m_blinkTimer = 0;
    m_blinkPhase = 0;
    m_blinkDrawn = -1;
    Invalidate();
  }
}

void TParamListBox::Loaded() {
  TParamListBase::Loaded();
  if (m_enableBlink && !m_blinkTimer) m_blinkTimer = SetTimer(500);
  if (!m_enableBlink && m_blinkTimer) {
    KillTimer(m_blinkTimer);
    m_blinkTimer = 0;
  }
}


std::string TParamListBox::GetTextItem(int Index) {
  if (Index < 0 || Index >= Count()) throw EHTMListBoxError("Item index out of range");
  return HTMLStrip(Items()->Strings(Index));
}

void TParamListBox::MeasureItem(int Index, int& Height) {
  m_measuredWidth = ClientWidth();
  TParamListBase::MeasureItem(Index, Height);
}

void TParamListBox::ReMeasure() {
  // viewportEvent also checks this flag, so a resize raised during RemeasureItems does not start
  // another pass.
  if (m_remeasuring) return;
  m_remeasuring = true;
  RemeasureItems();
  m_remeasuring = false;
}

bool TParamListBox::viewportEvent(QEvent* e) {
  const bool result = TParamListBase::viewportEvent(e);
  if (e->type() == QEvent::Resize && m_multiline && !m_remeasuring && Count() > 0 &&
      ClientWidth() != m_measuredWidth)
    ReMeasure();
  return result;
}

void TParamListBox::Timer(int id) {
  if (id != m_blinkTimer) return TParamListBase::Timer(id);
  if (Count() > 0 && m_enableBlink) BlinkTick();
}

void TParamListBox::BlinkTick() {
  // Only the visible items holding "<BLINK" (as written, letter case counts).
  m_blinkDrawn = m_blinkPhase;
  const int first = std::max(0, ItemAtPos(TPoint(0, 0), true));
  int last = ItemAtPos(TPoint(0, ClientHeight() - 1), true);
  // If no item lies at the bottom edge, the result is negative and the loop runs on to the last
  // item.
  if (last < 0 || last >= Count()) last = Count() - 1;
  for (int i = first; i <= last; ++i)
    if (Items()->Strings(i).find("<BLINK") != std::string::npos) InvalidateRect(ItemRect(i), false);
  m_blinkPhase ^= 1;
}
