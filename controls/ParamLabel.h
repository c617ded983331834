// TParamLabel: a static text showing markup whose parameters the user edits
// in place by mouse or keyboard.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/StaticText.h"

using TParamLabelClickEvent = std::function<void(TObject* Sender, const std::string& href, std::string& value)>;
using TParamLabelPopupEvent =
    std::function<void(TObject* Sender, const std::string& href, TStringList* values, bool& DoPopup)>;
using TParamLabelSelectEvent = std::function<void(TObject* Sender, const std::string& href, const std::string& value)>;
using TParamLabelChangedEvent = std::function<void(TObject* Sender, const std::string& href,
                                                   const std::string& oldvalue, const std::string& newvalue)>;
using TParamLabelHintEvent =
    std::function<void(TObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;
using TParamLabelEditEvent = std::function<void(TObject* Sender, const std::string& href, std::string& value)>;
using TParamCustomEditEvent = std::function<void(TObject* Sender, const std::string& href, const std::string& value,
                                                 const std::string& props, TRect EditRect)>;
using TParamItemControlEvent = std::function<void(TObject* Sender, int X, int Y, const std::string& ControlID,
                                                  const std::string& ControlType, const std::string& ControlValue)>;
using TParamControlHintEvent =
    std::function<void(TObject* Sender, const std::string& ControlID, std::string& Hint, bool& CanShow)>;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle };

class TParamLabel : public TStaticText, private TParamCycleHost {
 public:
  explicit TParamLabel(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamLabel() override;

  // ---- published properties
  TStringList* HTMLText() { return &m_html; }
  void SetHTMLText(const TStringList& value);
  // Convenience: the markup as one text (lines split at line breaks).
  void SetHTML(const std::string& markup) { m_html.SetText(markup); }
  bool AdvanceOnReturn() const { return m_advanceOnReturn; }
  void SetAdvanceOnReturn(bool v) { m_advanceOnReturn = v; }
  bool AutoSizing() const { return m_autoSizing; }
  void SetAutoSizing(bool v);
  TBevelCut BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TBevelCut v) { m_bevelInner = v; Invalidate(); }
  TBevelCut BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TBevelCut v) { m_bevelOuter = v; Invalidate(); }
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int v) { m_bevelWidth = v; Invalidate(); }
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int v) { m_borderWidth = v; Invalidate(); }
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle v) { m_borderStyle = v; Invalidate(); }
  bool EditAutoSize() const { return m_editAutoSize; }
  void SetEditAutoSize(bool v) { m_editAutoSize = v; }
  const std::string& EmptyParam() const { return m_emptyParam; }
  void SetEmptyParam(const std::string& v) { m_emptyParam = v; }
  bool Hover() const { return m_hover; }
  void SetHover(bool v) { m_hover = v; Invalidate(); }
  TColor HoverColor() const { return m_hoverColor; }
  void SetHoverColor(TColor v) { m_hoverColor = v; Invalidate(); }
  TColor HoverFontColor() const { return m_hoverFontColor; }
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; Invalidate(); }
  TImageList* Images() const { return m_images; }
  // The label forgets the list when it is destroyed.
  void SetImages(TImageList* v);
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int v) { m_lineSpacing = v; Invalidate(); }
  TColor ParamColor() const { return m_paramColor; }
  void SetParamColor(TColor v);
  bool ParamListSorted() const { return m_paramListSorted; }
  void SetParamListSorted(bool v) { m_paramListSorted = v; }
  bool ParamHint() const { return m_paramHint; }
  void SetParamHint(bool v);
  TColor ShadowColor() const { return m_shadowColor; }
  void SetShadowColor(TColor v) { m_shadowColor = v; Invalidate(); }
  int ShadowOffset() const { return m_shadowOffset; }
  void SetShadowOffset(int v) { m_shadowOffset = v; Invalidate(); }
  std::string Version() const;
  void SetVersion(const std::string&) {}

  // ---- events
  TParamLabelClickEvent OnParamClick;
  TParamLabelPopupEvent OnParamPopup;
  TParamLabelPopupEvent OnParamList;
  TParamLabelSelectEvent OnParamSelect;
  TParamLabelChangedEvent OnParamChanged;
  TParamLabelHintEvent OnParamHint;
  TParamLabelSelectEvent OnParamEnter;
  TParamLabelSelectEvent OnParamExit;
  TParamLabelEditEvent OnParamEditStart;
  TParamLabelEditEvent OnParamEditDone;
  TParamLabelEditEvent OnParamQuery;
  TParamCustomEditEvent OnParamCustomEdit;
  TParamItemControlEvent OnControlClick;
  TParamControlHintEvent OnControlHint;  // declared for symmetry; the label does not raise it

  // ---- methods
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }
  std::string GetParam(const std::string& href);
  void SetParam(const std::string& href, const std::string& value);
  int GetParamRefCount();
  std::string GetParamRefs(int index);
  int GetParamIndex(const std::string& href);
  bool GetParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                    std::string& hint);
  TRect GetParamRect(const std::string& href);
  void EditParam(const std::string& href);
  int FocusParam() const { return m_focusParam; }
  void SetFocusParam(int index);
  void StartParamEdit(const std::string& href, const TRect& rect) { m_cycle->StartParamEdit(href, rect); }
  virtual int GetVersionNr() const { return 0x01030305; }
  // The markup as painted: the lines joined without separators.
  virtual std::string GetDisplText();
  // Repaints, and lets a Qt layout ask for the new size.
  virtual void UpdateDisplText();

  // State, for hosts of the label and tests.
  bool Editing() const { return m_editing; }
  int HoverIndex() const { return m_hoverIndex; }
  const std::string& HoverAnchor() const { return m_hoverAnchor; }
  int HyperLinkCount() const { return m_hyperLinkCount; }
  TParamEditCycle* EditCycle() const { return m_cycle.get(); }
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }
  // The rectangle the markup is laid out in.
  TRect TextRect() const;
  // For Qt layouts: the measured markup plus frame, and its height at a width.
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  bool EraseBackground(TCanvas*) override { return true; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool WantSpecialKey(unsigned short Key) override;
  void DoEnter() override;
  void DoExit() override;
  bool HintShow(THintInfo& info) override;

 private:
  struct HitResult {
    std::string anchor;
    TRect anchorRect;
    TRect controlRect;
    std::string controlId, controlType, controlValue;
  };
  // The engine's hit test at (x, y); wantRect asks for the rectangle of anchor focus.
  HitResult IsParam(int x, int y, int focus, bool wantRect);
  // The markup's extent laid out in a text rectangle of the given width.
  TSize Measure(int width) const;
  std::string Markup() const { return m_html.Text(); }
  void InvalidateRectErase(const TRect& r) { InvalidateRect(r, true); }

  // TParamCycleHost
  QWidget* HostWidget() override { return this; }
  bool HostParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                     std::string& hint) override {
    return GetParamInfo(href, value, cls, props, hint);
  }
  bool HostRawValue(const std::string& href, std::string& value) override { return GetHREFValue(Markup(), href, value); }
  std::string HostGetParam(const std::string& href) override { return GetParam(href); }
  void HostSetParam(const std::string& href, const std::string& value) override { SetParam(href, value); }
  TRect HostParamRect(const std::string& href) override { return GetParamRect(href); }
  int HostParamIndex(const std::string& href) override { return GetParamIndex(href); }
  std::string HostNextParam() override;
  void HostSetEditing(bool editing) override { m_editing = editing; }
  int HostFocusParam() override { return m_focusParam; }
  void HostSetFocusParam(int index) override { m_focusParam = index; }
  void HostSetHoverIndex(int index) override { m_hoverIndex = index; }
  std::string HostEmptyParam() override { return m_emptyParam; }
  bool HostEditAutoSize() override { return m_editAutoSize; }
  bool HostParamListSorted() override { return m_paramListSorted; }
  bool HostAdvanceOnReturn() override { return m_advanceOnReturn; }
  int HostLineSpacing() override { return m_lineSpacing; }
  bool HostHasParamClick() override { return static_cast<bool>(OnParamClick); }
  bool HostParamClick(const std::string& href, std::string& value) override;
  void HostParamEditStart(const std::string& href, std::string& value) override;
  void HostParamEditDone(const std::string& href, std::string& value) override;
  bool HostParamQuery(const std::string& href, std::string& value) override;
  void HostParamPopup(const std::string& href, TStringList* values, bool& doPopup) override;
  void HostParamList(const std::string& href, TStringList* values, bool& doPopup) override;
  void HostParamSelect(const std::string& href, const std::string& value) override;
  void HostParamChanged(const std::string& href, const std::string& oldValue, std::string& newValue) override;
  bool HostParamCustomEdit(const std::string& href, const std::string& value, const std::string& props,
                           const TRect& editRect) override;

  TStringList m_html;
  bool m_advanceOnReturn = false, m_autoSizing = false, m_editAutoSize = false, m_hover = true;
  bool m_paramListSorted = false, m_paramHint = false;
  TBevelCut m_bevelInner = bvNone, m_bevelOuter = bvNone;
  int m_bevelWidth = 1, m_borderWidth = 0;
  TBorderStyle m_borderStyle = bsNone;
  std::string m_emptyParam = "?";
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TImageList* m_images = nullptr;
  int m_lineSpacing = 0, m_shadowOffset = 2;

  int m_updateCount = 0;
  int m_focusParam = 0;
  int m_hyperLinkCount = 0;
  int m_mouseIndex = -1;
  int m_hoverIndex = -1;
  std::string m_hoverAnchor;
  TRect m_hoverRect;
  std::string m_hintAnchor;
  std::string m_hoverControlId;
  TRect m_hoverControlRect;
  TRect m_pressedControlRect{-1, -1, -1, -1};
  bool m_mouseIsDown = false;
  bool m_editing = false;

  mutable THTMLPictureCache m_pictureCache;
  mutable TBitmap m_measure{1, 1};  // the canvas hit tests and measuring lay out on
  std::unique_ptr<TParamEditCycle> m_cycle;
};
