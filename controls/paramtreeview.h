/// @file
/// TParamTreeview: a tree view whose every node caption is markup. The tree
/// keeps structure, expanding, scrolling, selection and keyboard navigation;
/// the view shows and searches the plain caption (tags stripped) and paints it
/// invisibly, and the control paints the markup over each row. Parameters in
/// a node react to hover, are stepped through with the arrow keys and edited in
/// place through the shared edit cycle; edits are written back into the node.
#pragma once

#include <QColor>
#include <QString>
#ifndef Q_MOC_RUN  // moc does not parse the concepts library
#include <concepts>
#endif
#include <functional>
#include <memory>
#include <string>

#include "controls/ParamQtLook.h"
#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/TreeView.h"

/// Parameter href of node ANode with a value the handler may change.
using TParamTreeViewClickEvent =
    std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href, std::string& value)>;
/// A MENU or LIST parameter of ANode is about to show its entries; the handler may change values or clear DoPopup.
using TParamTreeViewPopupEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                    TStringList* values, bool& DoPopup)>;
/// Tells of parameter href of ANode with a value (a commit, the mouse entering or leaving it).
using TParamTreeViewSelectEvent =
    std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href, const std::string& value)>;
/// Parameter href of ANode changed from oldvalue to newvalue, both as stored (already written).
using TParamTreeViewChangedEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                      const std::string& oldvalue, const std::string& newvalue)>;
/// A parameter's tooltip in ANode is about to show: the handler may change hintvalue or clear showhint.
using TParamTreeViewHintEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                   std::string& hintvalue, bool& showhint)>;
/// An edit of parameter href of ANode starts or ends; the handler may change value.
using TParamTreeViewEditEvent = TParamTreeViewClickEvent;
/// The tree's custom-edit event carries the node (the label's has none).
using TParamTreeViewCustomEditEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, const std::string& href, const std::string& value,
                       const std::string& props, TRect EditRect)>;
/// The signature of a custom editor's show handler (node, href, value, rectangle); no event of the tree uses it yet.
using TParamTreeviewCustomShowEvent = std::function<void(TObject* Sender, TTreeNode* ANode, const std::string& href,
                                                         std::string& value, TRect ARect)>;
/// A click released on an embedded widget of Node, at X, Y (client coordinates); value as it was before the click.
using TParamTreeViewControlEvent =
    std::function<void(TObject* Sender, int X, int Y, TTreeNode* Node, const std::string& ControlID,
                       const std::string& ControlType, const std::string& ControlValue)>;

class TParamInteraction;

/// A tree view whose every node caption is markup, with parameters that
/// react to hover, are stepped through with the arrow keys and edited in place.
class PARAMCONTROLS_EXPORT TParamTreeview : public TCustomTreeView,
                       public TParamLookProperties<TParamTreeview>,
                       public TParamSelectionProperties<TParamTreeview>,
                       public TParamEditOptions {
  Q_OBJECT
  // The nodes and look as Qt properties, for Qt Designer and .ui forms.
  /// nodes: one line per node in depth-first order, each line starting with
  /// one tab per level (none for a top-level node); see setNodes.
  Q_PROPERTY(QString nodes READ nodes WRITE setNodes)
  /// ParamColor as a QColor.
  Q_PROPERTY(QColor paramColor READ paramColor WRITE setParamColor)
  /// Hover: highlight the parameter under the mouse.
  Q_PROPERTY(bool hover READ hover WRITE setHover)
  /// HoverColor as a QColor.
  Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
  /// HoverFontColor as a QColor.
  Q_PROPERTY(QColor hoverFontColor READ hoverFontColor WRITE setHoverFontColor)
  /// ShowSelection: the selected node in the selection colours.
  Q_PROPERTY(bool showSelection READ showSelection WRITE setShowSelection)
  /// SelectionColor as a QColor.
  Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor)
  /// SelectionFontColor as a QColor.
  Q_PROPERTY(QColor selectionFontColor READ selectionFontColor WRITE setSelectionFontColor)
  /// ShadowColor as a QColor.
  Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
  /// ShadowOffset in pixels.
  Q_PROPERTY(int shadowOffset READ shadowOffset WRITE setShadowOffset)
  /// LineSpacing: extra pixels between lines.
  Q_PROPERTY(int lineSpacing READ lineSpacing WRITE setLineSpacing)
  /// ParamHint: a parameter's hint as its tooltip.
  Q_PROPERTY(bool paramHint READ paramHint WRITE setParamHint)
  /// ShowFocusBorder: frame the keyboard-focused parameter.
  Q_PROPERTY(bool showFocusBorder READ showFocusBorder WRITE setShowFocusBorder)

 public:
  /// A tree owned by AOwner (which frees it) inside parent; both may be nullptr.
  explicit TParamTreeview(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// A tree with a parent widget and no owner, as Qt forms create it; a
  /// parent that is a component too still goes to the owner constructor.
#ifndef Q_MOC_RUN
  template <class W>
    requires(std::derived_from<W, QWidget> && !std::derived_from<W, TComponent>)
  explicit TParamTreeview(W* parent) : TParamTreeview(nullptr, static_cast<QWidget*>(parent)) {}
#endif
  ~TParamTreeview() override;

  // ---- Qt properties (controls/ParamQtProperties.cpp)
  /// The nodes as text: a node's line breaks and leading tabs are written as
  /// spaces.
  QString nodes() const;
  /// Replaces every node from text: a line's leading tabs give its level, at most
  /// one deeper than the line before; an empty last line (a final line break)
  /// adds no node, and a CR before a line break is dropped.
  void setNodes(const QString& text);
  /// Whether the keyboard-focused parameter is framed (ShowFocusBorder).
  bool showFocusBorder() const { return ShowFocusBorder(); }
  /// Turns the focus frame on or off.
  void setShowFocusBorder(bool v) { SetShowFocusBorder(v); }

  // ---- published properties
  /// Images addressed by index from IMG tags; forgotten when freed.
  TImageList* HTMLImages() const { return m_images; }
  /// Sets HTMLImages and repaints.
  void SetHTMLImages(TImageList* v);
  /// Highlight the parameter under the mouse (default true).
  bool Hover() const { return m_options.hover; }
  /// Sets Hover and repaints.
  void SetHover(bool v) { Store(m_options.hover, v); }
  /// The background of the hovered parameter (default green).
  TColor HoverColor() const { return m_hoverColor; }
  /// Sets HoverColor; it shows from the next hover.
  void SetHoverColor(TColor v) { m_hoverColor = v; }
  /// The text colour of the hovered parameter (default white).
  TColor HoverFontColor() const { return m_hoverFontColor; }
  /// Sets HoverFontColor; it shows from the next hover.
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; }
  /// Extra pixels between lines (default 0).
  int LineSpacing() const { return m_options.lineSpacing; }
  /// Sets LineSpacing and repaints.
  void SetLineSpacing(int v) { Store(m_options.lineSpacing, v); }
  /// The text colour of parameters (default green).
  TColor ParamColor() const { return m_paramColor; }
  /// Sets ParamColor and repaints.
  void SetParamColor(TColor v) { Store(m_paramColor, v); }
  /// A parameter's hint (or its href) shows as its tooltip (default false).
  bool ParamHint() const { return m_options.paramHint; }
  /// Sets ParamHint; on also turns ShowHint on.
  void SetParamHint(bool v);
  /// The background of the selected node with ShowSelection (default clHighlight).
  TColor SelectionColor() const { return m_selectionColor; }
  /// Sets SelectionColor and repaints.
  void SetSelectionColor(TColor v) { Store(m_selectionColor, v); }
  /// The text and parameter colour of the selected node with ShowSelection (default clHighlightText).
  TColor SelectionFontColor() const { return m_selectionFontColor; }
  /// Sets SelectionFontColor and repaints.
  void SetSelectionFontColor(TColor v) { Store(m_selectionFontColor, v); }
  /// The colour of SHAD shadows (default gray).
  TColor ShadowColor() const { return m_shadowColor; }
  /// Sets ShadowColor and repaints.
  void SetShadowColor(TColor v) { Store(m_shadowColor, v); }
  /// How far SHAD shadows fall, in pixels (default 1).
  int ShadowOffset() const { return m_shadowOffset; }
  /// Sets ShadowOffset and repaints.
  void SetShadowOffset(int v) { Store(m_shadowOffset, v); }
  /// Frame the keyboard-focused parameter of the focused node (default true).
  bool ShowFocusBorder() const { return m_showFocusBorder; }
  /// Sets ShowFocusBorder; it shows from the next paint.
  void SetShowFocusBorder(bool v) { m_showFocusBorder = v; }
  /// Paint the selected node in the selection colours; off, it keeps its colours (default false).
  bool ShowSelection() const { return m_showSelection; }
  /// Sets ShowSelection and repaints.
  void SetShowSelection(bool v) { Store(m_showSelection, v); }
  /// Wrap a node's text at the control's right edge; off, one line scrolled sideways (default true).
  bool WordWrap() const { return m_wordWrap; }
  /// Sets WordWrap and repaints.
  void SetWordWrap(bool v) { Store(m_wordWrap, v); }
  /// The control's version as text, such as "1.3.3.3".
  std::string Version() const;
  /// Does nothing: Version is read-only.
  void SetVersion(const std::string&) {}
  /// The version as a number, one byte per part (0x01030303 is 1.3.3.3).
  int GetVersionNr() const { return 0x01030303; }

  // ---- events
  /// A parameter of any class was clicked, before its editor opens, with the decoded value;
  /// a value the handler changes is written as an edit.
  TParamTreeViewClickEvent OnParamClick;
  /// Right before OnParamEditStart, with the same arguments.
  TParamTreeViewClickEvent OnParamPrepare;
  /// Before a MENU parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamTreeViewPopupEvent OnParamPopup;
  /// Before a LIST parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamTreeViewPopupEvent OnParamList;
  /// Every commit, with the new value entity-encoded (a MENU choice as chosen).
  TParamTreeViewSelectEvent OnParamSelect;
  /// The mouse entered parameter href of ANode; value is its value as stored.
  TParamTreeViewSelectEvent OnParamEnter;
  /// The mouse left parameter href of ANode; value is its decoded value.
  TParamTreeViewSelectEvent OnParamExit;
  /// After a write that changed the value, with the old and new values as stored.
  TParamTreeViewChangedEvent OnParamChanged;
  /// A parameter's tooltip is about to show (ParamHint on): href holds the hint text too.
  TParamTreeViewHintEvent OnParamHint;
  /// An editor is about to show value (decoded, EmptyParam already cleared); it may be changed.
  TParamTreeViewEditEvent OnParamEditStart;
  /// An editor or TOGGLE commits value; the handler may change what is written.
  TParamTreeViewEditEvent OnParamEditDone;
  /// A QUERY parameter needs its value: set value to what is written.
  TParamTreeViewEditEvent OnParamQuery;
  /// A CUSTOM parameter: edit it yourself over EditRect (screen coordinates) and write it with SetNodeParameter.
  TParamTreeViewCustomEditEvent OnParamCustomEdit;
  /// A click on an embedded widget (a CHECK has toggled by then).
  TParamTreeViewControlEvent OnControlClick;

  // ---- hit test
  /// The href of the parameter at a client point ('' when none; "ctrl" for a
  /// widget). With GetFocusAnchor, Node is given and the focused parameter of
  /// it is reported instead of the one under the point.
  std::string IsParam(int x, int y, bool GetFocusAnchor, TTreeNode*& Node, TRect& AnchorRect, TRect& ControlRect,
                      std::string& ControlID, std::string& ControlType, std::string& ControlValue);
  /// Stops painting until the matching EndUpdate; calls nest.
  virtual void BeginUpdate();
  /// Ends one BeginUpdate; the last one repaints.
  virtual void EndUpdate();

  // ---- node parameter operations
  /// The decoded value of href in Node's text.
  std::string GetNodeParameter(TTreeNode* Node, const std::string& href);
  /// Writes value, entity-encoded, into Node's text; no event.
  void SetNodeParameter(TTreeNode* Node, const std::string& href, const std::string& value);
  /// The decoded value of href in the first node (depth-first) holding it; '' when none.
  std::string GetParameter(const std::string& href);
  /// Writes value, entity-encoded, into the first node (depth-first) holding href; no event.
  void SetParameter(const std::string& href, const std::string& value);
  /// The hint, props, class (upper case) and value of parameter href of Node; false when there is none.
  bool GetParamInfo(TTreeNode* Node, const std::string& href, std::string& hint, std::string& props,
                    std::string& cls, std::string& value);
  // References: every "HREF=" of the node texts in absolute order; names are
  // upper case, lookups ignore case.
  /// The number of parameters of the whole tree.
  int GetParamRefCount();
  /// The href of parameter Index (0-based) of the whole tree, depth-first; '' when out of range.
  std::string GetParamRefs(int Index);
  /// The number of parameters of the node with depth-first index Item.
  int GetParamItemRefCount(int Item);
  /// The number of parameters of Node (0 for nullptr).
  int GetParamNodeRefCount(TTreeNode* Node);
  /// The href of parameter Index of the node with depth-first index Item. Past
  /// the node's last reference: its first one, and the focus index goes to 0.
  std::string GetParamItemRefs(int Item, int Index);
  /// The 0-based index of parameter href in Node, or -1.
  int GetParamNodeIndex(TTreeNode* Node, const std::string& href);
  /// The first node (depth-first) holding href, or nullptr.
  TTreeNode* GetParamRefNode(const std::string& href);
  /// The 0-based index of parameter href over the whole tree, or -1.
  int GetParamIndex(const std::string& href);
  /// The rectangle of the focused parameter of the selected node (href is not
  /// consulted); an empty rectangle without a selected node.
  TRect GetParamRect(const std::string& href);
  /// Selects and expands the node holding href and edits that parameter, which becomes the focused one.
  void EditParam(const std::string& href);

  // ---- edit cycle
  /// A commit into the edited (else the selected) node: OnParamSelect, the write, then OnParamChanged if it changed.
  void UpdateParam(const std::string& href, const std::string& value);
  /// Decodes value and raises the edit-start events, as before an editor opens.
  void PrepareParam(const std::string& href, std::string& value);
  /// An editor's commit of value: OnParamEditDone, then the write.
  void ControlUpdate(TObject* Sender, const std::string& href, const std::string& value);
  /// With AdvanceOnReturn, opens the next parameter's editor.
  void AdvanceEdit(TObject* Sender);
  /// A MENU entry (Sender) was chosen: OnParamSelect and the write, then OnParamChanged when it differs.
  virtual void HandlePopup(TObject* Sender);
  /// Encodes the markup characters of s as entities.
  static std::string HTMLPrep(const std::string& s) { return ::HTMLPrep(s); }
  /// Decodes the entities of s.
  static std::string InvHTMLPrep(const std::string& s) { return ::InvHTMLPrep(s); }
  /// Edits href of Node, whose anchor occupies Rect (client coordinates as
  /// IsParam reports it); every editor opens over that rectangle.
  void StartParamEdit(const std::string& href, TTreeNode* Node, TRect Rect);
  /// Opens the folder browser of DIR parameter href of Node, starting at value, below Rect.
  void StartParamDir(TTreeNode* Node, const std::string& href, const std::string& value, TRect Rect);

  // ---- state, for hosts and tests
  /// An editor or menu of a parameter is open.
  bool Editing() const;
  /// The 0-based parameter of the selected node with the keyboard focus.
  int FocusIndex() const;
  /// Sets FocusIndex without repainting.
  void SetFocusIndex(int v);
  /// The node whose parameter is under the mouse, or nullptr.
  TTreeNode* HoverNode() const;
  /// The 1-based number of the parameter under the mouse in HoverNode, -1 when
  /// none; set by the mouse alone (other hit tests leave it).
  int HoverAnchorIndex() const;
  /// The hovered parameter's rectangle.
  TRect HoverRect() const;
  /// The number of parameters the last hit test found in its node (-1 before any).
  int AnchorCount() const;
  /// The node an open edit writes into; nullptr once it is deleted.
  TTreeNode* EditedNode() const;
  /// The edit cycle that opens the parameters' editors and writes their values back.
  TParamEditCycle* EditCycle() const;
  /// The cache of the pictures the nodes show.
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }
  /// The caption the view shows and searches: the node's text without tags, at most 255 bytes.
  std::string CaptionOf(const TTreeNode* Node) const override;

 protected:
  // TCustomTreeView
  /// Expands Node and repaints.
  void Expand(TTreeNode* Node) override;
  /// The selection moved: a focus index past the new node's parameters goes back to 0.
  void Change(TTreeNode* Node) override;
  /// An open edit of a deleted node writes nowhere; its hover goes.
  void Delete(TTreeNode* Node) override;
  /// Repaints after a sideways scroll.
  void HorzScrolled(int Old) override;
  /// The view's own caption is painted in the background colour: invisible.
  void ItemPrePaint(TTreeNode* Node, TCustomDrawState State, TColor& TextColor, TColor& BackColor) override;
  /// True: each row's markup is painted after the view's own paint.
  bool WantsItemPostPaint() const override { return true; }
  /// The row from the indentation edge to the client's right edge, focus frame included.
  bool PostPaintCoversItem() const override { return true; }
  /// Paints the node's markup over its row: selection, hover and focused parameter.
  void ItemPostPaint(TTreeNode* Node, TCanvas* Canvas, const TRect& Row, TCustomDrawState State) override;
  /// Forgets HTMLImages when that list is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  /// A left press selects the node; on a parameter it opens the parameter's editor.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Tracks the parameter under the mouse: highlight, hand cursor, OnParamEnter and OnParamExit.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  /// The mouse left the rows: no parameter is hovered (OnParamExit for the one that was).
  void MouseLeave() override;
  /// Releases an embedded widget: CHECK toggles, then OnControlClick.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Left and Right move the focused parameter of the selected node (no wrapping).
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  /// Return opens the focused parameter's editor in the selected node.
  void KeyPress(char& Key) override;
  /// Return is the tree's, not the dialog's.
  bool WantSpecialKey(unsigned short Key) override;
  /// With ParamHint, the tooltip of the parameter under the mouse: its hint or href, through OnParamHint.
  bool HintShow(THintInfo& info) override;
  /// Repaints after a resize (the markup rewraps).
  void resizeEvent(QResizeEvent* e) override;

 private:
  enum class Call { PaintMeasure, PaintDraw, HitTest, Measure, Hover };
  // The engine's arguments by kind of call.
  THTMLDrawArgs EngineArgs(Call call, int focus, int hover, bool selectedShown);
  // One engine call over a node's text laid out in r.
  THTMLLayoutResult Run(Call call, TCanvas* canvas, TTreeNode* node, const TRect& r, int px, int py, int focus,
                        int hover, bool selectedShown);
  TCanvas* ControlCanvas();
  // The node's text rectangle as laid out for hit tests: from 2 px past the
  // indentation edge, centred when the row is higher than the text.
  TRect CentredTextRect(TTreeNode* node, int right, int px, int py, Call call);
  // Where a node's text may reach, as painted and hit-tested: the client's
  // right edge with word wrap, else far past it (one line, scrolled sideways).
  int TextRight() const { return m_wordWrap ? ClientWidth() : 4096; }
  class Host;
  TTreeNode* NodeAtAbsolute(int Item) const { return Items()->Item(Item); }
  template <class T>
  void Store(T& field, const T& v) {
    field = v;
    Invalidate();
  }

  bool m_showSelection = false, m_showFocusBorder = true, m_wordWrap = true;
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TColor m_selectionColor = clHighlight, m_selectionFontColor = clHighlightText;
  TImageList* m_images = nullptr;
  int m_shadowOffset = 1;
  int m_updateCount = 0;
  TBitmap m_measure{1, 1};
  THTMLPictureCache m_pictureCache;
  std::unique_ptr<TParamInteraction> m_core;
};
