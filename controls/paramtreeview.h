// TParamTreeview: a tree view whose every node caption is markup. The tree
// keeps structure, expanding, scrolling, selection and keyboard navigation;
// the view shows and searches the plain caption (tags stripped) and paints it
// invisibly, and the control paints the markup over each row. Parameters in
// a node react to hover, are stepped through with the arrow keys and edited in
// place through the shared edit cycle; edits are written back into the node.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/TreeView.h"

using TParamTreeViewClickEvent =
    std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href, std::string& value)>;
using TParamTreeViewPopupEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                    TStringList* values, bool& DoPopup)>;
using TParamTreeViewSelectEvent =
    std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href, const std::string& value)>;
using TParamTreeViewChangedEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                      const std::string& oldvalue, const std::string& newvalue)>;
using TParamTreeViewHintEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                   std::string& hintvalue, bool& showhint)>;
using TParamTreeViewEditEvent = TParamTreeViewClickEvent;
// The tree's custom-edit event carries the node (the label's has none).
using TParamTreeViewCustomEditEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, const std::string& href, const std::string& value,
                       const std::string& props, TRect EditRect)>;
using TParamTreeviewCustomShowEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                         std::string& value, TRect ARect)>;

class TParamTreeview : public TCustomTreeView, protected TParamCycleHost {
 public:
  explicit TParamTreeview(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamTreeview() override;

  // ---- published properties
  bool AdvanceOnReturn() const { return m_advanceOnReturn; }
  void SetAdvanceOnReturn(bool v) { m_advanceOnReturn = v; }
  bool EditAutoSize() const { return m_editAutoSize; }
  void SetEditAutoSize(bool v) { m_editAutoSize = v; }
  const std::string& EmptyParam() const { return m_emptyParam; }
  void SetEmptyParam(const std::string& v) { m_emptyParam = v; }
  // Images addressed by index from IMG tags; forgotten when freed.
  TImageList* HTMLImages() const { return m_images; }
  void SetHTMLImages(TImageList* v);
  bool Hover() const { return m_hover; }
  void SetHover(bool v) { Store(m_hover, v); }
  TColor HoverColor() const { return m_hoverColor; }
  void SetHoverColor(TColor v) { m_hoverColor = v; }
  TColor HoverFontColor() const { return m_hoverFontColor; }
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; }
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int v) { Store(m_lineSpacing, v); }
  TColor ParamColor() const { return m_paramColor; }
  void SetParamColor(TColor v) { Store(m_paramColor, v); }
  bool ParamHint() const { return m_paramHint; }
  void SetParamHint(bool v);
  bool ParamListSorted() const { return m_paramListSorted; }
  void SetParamListSorted(bool v) { m_paramListSorted = v; }
  TColor SelectionColor() const { return m_selectionColor; }
  void SetSelectionColor(TColor v) { Store(m_selectionColor, v); }
  TColor SelectionFontColor() const { return m_selectionFontColor; }
  void SetSelectionFontColor(TColor v) { Store(m_selectionFontColor, v); }
  TColor ShadowColor() const { return m_shadowColor; }
  void SetShadowColor(TColor v) { Store(m_shadowColor, v); }
  int ShadowOffset() const { return m_shadowOffset; }
  void SetShadowOffset(int v) { Store(m_shadowOffset, v); }
  bool ShowFocusBorder() const { return m_showFocusBorder; }
  void SetShowFocusBorder(bool v) { m_showFocusBorder = v; }
  bool ShowSelection() const { return m_showSelection; }
  void SetShowSelection(bool v) { Store(m_showSelection, v); }
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v) { Store(m_wordWrap, v); }
  std::string Version() const;
  void SetVersion(const std::string&) {}
  int GetVersionNr() const { return 0x01030303; }

  // ---- events
  TParamTreeViewClickEvent OnParamClick;
  TParamTreeViewClickEvent OnParamPrepare;
  TParamTreeViewPopupEvent OnParamPopup;
  TParamTreeViewPopupEvent OnParamList;
  TParamTreeViewSelectEvent OnParamSelect;
  TParamTreeViewSelectEvent OnParamEnter;
  TParamTreeViewSelectEvent OnParamExit;
  TParamTreeViewChangedEvent OnParamChanged;
  TParamTreeViewHintEvent OnParamHint;
  TParamTreeViewEditEvent OnParamEditStart;
  TParamTreeViewEditEvent OnParamEditDone;
  TParamTreeViewEditEvent OnParamQuery;
  TParamTreeViewCustomEditEvent OnParamCustomEdit;

  // ---- hit test
  // The href of the parameter at a client point ('' when none; "ctrl" for a
  // widget). With GetFocusAnchor, Node is given and the focused parameter of
  // it is reported instead of the one under the point.
  std::string IsParam(int x, int y, bool GetFocusAnchor, TTreeNode*& Node, TRect& AnchorRect, TRect& ControlRect,
                      std::string& ControlID, std::string& ControlType, std::string& ControlValue);
  virtual void BeginUpdate();
  virtual void EndUpdate();

  // ---- node parameter operations
  // The decoded value of href in Node's text.
  std::string GetNodeParameter(TTreeNode* Node, const std::string& href);
  // Writes value, entity-encoded, into Node's text; no event.
  void SetNodeParameter(TTreeNode* Node, const std::string& href, const std::string& value);
  std::string GetParameter(const std::string& href);
  void SetParameter(const std::string& href, const std::string& value);
  bool GetParamInfo(TTreeNode* Node, const std::string& href, std::string& hint, std::string& props,
                    std::string& cls, std::string& value);
  // References: every "HREF=" of the node texts in absolute order; names are
  // upper case, lookups ignore case.
  int GetParamRefCount();
  std::string GetParamRefs(int Index);
  int GetParamItemRefCount(int Item);
  int GetParamNodeRefCount(TTreeNode* Node);
  // Past the node's last reference: its first one, and the focus index goes to 0.
  std::string GetParamItemRefs(int Item, int Index);
  int GetParamNodeIndex(TTreeNode* Node, const std::string& href);
  TTreeNode* GetParamRefNode(const std::string& href);
  int GetParamIndex(const std::string& href);
  // The rectangle of the focused parameter of the selected node (href is not
  // consulted); Result unchanged without a selected node.
  TRect GetParamRect(const std::string& href);
  // Selects and expands the node holding href and edits its focused parameter.
  void EditParam(const std::string& href);

  // ---- edit cycle
  void UpdateParam(const std::string& href, const std::string& value);
  void PrepareParam(const std::string& href, std::string& value);
  void ControlUpdate(TObject* Sender, const std::string& href, const std::string& value);
  void AdvanceEdit(TObject* Sender);
  virtual void HandlePopup(TObject* Sender);
  static std::string HTMLPrep(const std::string& s) { return ::HTMLPrep(s); }
  static std::string InvHTMLPrep(const std::string& s) { return ::InvHTMLPrep(s); }
  // Edits href of Node, whose anchor occupies Rect (client coordinates as
  // IsParam reports it); every editor opens over that rectangle.
  void StartParamEdit(const std::string& href, TTreeNode* Node, TRect Rect);
  void StartParamDir(TTreeNode* Node, const std::string& href, const std::string& value, TRect Rect);

  // ---- state, for hosts and tests
  bool Editing() const { return m_editing; }
  int FocusIndex() const { return m_focusIndex; }
  void SetFocusIndex(int v) { m_focusIndex = v; }
  TTreeNode* HoverNode() const { return m_hoverNode; }
  int HoverAnchorIndex() const { return m_hoverAnchor; }
  TRect HoverRect() const { return m_hoverRect; }
  int AnchorCount() const { return m_anchorCount; }
  // The node an open edit writes into; nullptr once it is deleted.
  TTreeNode* EditedNode() const { return m_editNode; }
  TParamEditCycle* EditCycle() const { return m_cycle.get(); }
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }
  std::string CaptionOf(const TTreeNode* Node) const override;

 protected:
  // TCustomTreeView
  void Expand(TTreeNode* Node) override;
  void Change(TTreeNode* Node) override;
  void Delete(TTreeNode* Node) override;
  void HorzScrolled(int Old) override;
  void ItemPrePaint(TTreeNode* Node, TCustomDrawState State, TColor& TextColor, TColor& BackColor) override;
  bool WantsItemPostPaint() const override { return true; }
  // The row from the indentation edge to the client's right edge, focus frame included.
  bool PostPaintCoversItem() const override { return true; }
  void ItemPostPaint(TTreeNode* Node, TCanvas* Canvas, const TRect& Row, TCustomDrawState State) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool WantSpecialKey(unsigned short Key) override { return Key == VK_RETURN; }
  bool HintShow(THintInfo& info) override;
  void resizeEvent(QResizeEvent* e) override;

  // TParamCycleHost: the parameters of the node being edited.
  QWidget* HostWidget() override { return this; }
  bool HostParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                     std::string& hint) override;
  bool HostRawValue(const std::string& href, std::string& value) override;
  std::string HostGetParam(const std::string& href) override;
  void HostSetParam(const std::string& href, const std::string& value) override;
  void HostCommitParam(const std::string& href, const std::string& value) override { UpdateParam(href, value); }
  bool HostFolderCommits() override { return true; }
  void HostPlaceEditor(const std::string& cls, const TRect& rect, TPoint& at, int& width, int minWidth) override;
  TRect HostParamRect(const std::string& href) override { return ToHost(GetParamRect(href)); }
  int HostParamIndex(const std::string& href) override { return GetParamNodeIndex(m_editNode, href); }
  std::string HostNextParam() override;
  void HostSetEditing(bool editing) override;
  int HostFocusParam() override { return m_focusIndex; }
  void HostSetFocusParam(int index) override { m_focusIndex = index; }
  // The tree keeps its hover anchor when an edit starts.
  void HostSetHoverIndex(int) override {}
  std::string HostEmptyParam() override { return m_emptyParam; }
  bool HostEditAutoSize() override { return m_editAutoSize; }
  bool HostParamListSorted() override { return m_paramListSorted; }
  bool HostAdvanceOnReturn() override { return m_advanceOnReturn; }
  // The anchor rectangle is not moved by the line spacing.
  int HostLineSpacing() override { return 0; }
  bool HostHasParamClick() override { return static_cast<bool>(OnParamClick); }
  bool HostClickEveryClass() override { return true; }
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

 private:
  struct Layout {
    bool hit = false;
    std::string hitAnchor, controlId, controlType, controlValue;
    int extentX = 0, extentY = 0, anchors = 0, rectIndex = -1;
    TRect anchorRect, controlRect;
  };
  enum class Call { PaintMeasure, PaintDraw, HitTest, Measure, Hover };
  // One engine call over a node's text; the arguments by kind of call.
  Layout Run(Call call, TCanvas* canvas, TTreeNode* node, const TRect& r, int px, int py, int focus, int hover,
             bool selectedShown);
  TCanvas* ControlCanvas();
  // The node's text rectangle as laid out for hit tests: from 2 px past the
  // indentation edge, centred when the row is higher than the text.
  TRect CentredTextRect(TTreeNode* node, int right, int px, int py, Call call);
  // Client to host-widget coordinates (the frame lies between them).
  TRect ToHost(const TRect& r) const;
  // The node edits write into: the edited node while an edit is open, else the selected one.
  TTreeNode* Target() const { return m_editOpen ? m_editNode : Selected(); }
  TTreeNode* NodeAtAbsolute(int Item) const { return Items()->Item(Item); }
  void ResetHover();
  void InvalidateHover();
  void LeaveParam();
  template <class T>
  void Store(T& field, const T& v) {
    field = v;
    Invalidate();
  }

  bool m_advanceOnReturn = false, m_editAutoSize = false, m_hover = true, m_paramHint = false;
  bool m_paramListSorted = false, m_showSelection = false, m_showFocusBorder = true, m_wordWrap = true;
  std::string m_emptyParam = "?";
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TColor m_selectionColor = clHighlight, m_selectionFontColor = clHighlightText;
  TImageList* m_images = nullptr;
  int m_lineSpacing = 0, m_shadowOffset = 1;

  int m_focusIndex = 0;
  int m_anchorCount = -1;
  TTreeNode* m_hoverNode = nullptr;
  int m_hoverAnchor = -1;
  TRect m_hoverRect;
  std::string m_hotControlId;
  TRect m_hotControlRect;
  TRect m_pressedControlRect{-1, -1, -1, -1};
  std::string m_lastHref;
  int m_lastNode = -1;
  bool m_editing = false;
  bool m_mouseDown = false;
  int m_updateCount = 0;
  TCursor m_savedCursor = crDefault;
  // The node of the open edit; m_editOpen stays set when the node is deleted.
  TTreeNode* m_editNode = nullptr;
  bool m_editOpen = false;
  // Inside StartParamEdit: an edit that ends there leaves the edited node to the end of it.
  bool m_inStart = false;
  TBitmap m_measure{1, 1};
  THTMLPictureCache m_pictureCache;
  std::unique_ptr<TParamEditCycle> m_cycle;
};
