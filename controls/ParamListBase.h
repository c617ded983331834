/// @file
/// TParamListBase: what the markup list controls (TParamListBox,
/// TParamCheckList) share: one markup string per item, painted, measured and
/// hit-tested by the engine; the item parameter operations; hover, hints and
/// keyboard focus of parameters; and the list's side of the shared edit cycle.
/// A subclass states its differences through the few virtual calls below.
#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ParamQtLook.h"
#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"
#include "platform/ListBox.h"

/// Parameter href of item idx with a value the handler may change.
using TParamListBoxClickEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, std::string& value)>;
/// An edit of parameter href in item idx starts or ends; the handler may change value.
using TParamListBoxEditEvent = TParamListBoxClickEvent;
/// A MENU or LIST parameter of item idx is about to show its entries; the handler may change values or clear DoPopup.
using TParamListBoxPopupEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                   TStringList* values, bool& DoPopup)>;
/// Tells of parameter href of item idx with a value (a commit, the mouse entering or leaving it).
using TParamListBoxSelectEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, const std::string& value)>;
/// Parameter href of item idx changes from oldvalue to newvalue; the handler may change newvalue.
using TParamListBoxChangedEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                     const std::string& oldvalue, std::string& newvalue)>;
/// A parameter's tooltip in item idx is about to show: the handler may change hintvalue or clear showhint.
using TParamListBoxHintEvent = std::function<void(TObject* Sender, int idx, const std::string& href,
                                                  std::string& hintvalue, bool& showhint)>;
/// The list controls' custom-edit event: it carries the item index.
using TParamListBoxCustomEditEvent =
    std::function<void(TObject* Sender, int idx, const std::string& href, const std::string& value,
                       const std::string& props, TRect EditRect)>;
/// The list controls' widget-click event: the point, the item, and the widget's id, type and value.
using TParamListBoxControlEvent =
    std::function<void(TObject* Sender, int X, int Y, int Item, const std::string& ControlID,
                       const std::string& ControlType, const std::string& ControlValue)>;
/// An embedded widget's tooltip is about to show: the handler may set Hint or clear CanShow.
using TParamListControlHintEvent =
    std::function<void(TObject* Sender, const std::string& ControlID, std::string& Hint, bool& CanShow)>;

class TParamInteraction;
struct TParamEvent;
enum class TParamControlKind;

/// The shared part of the markup list controls: one markup string per item,
/// whose parameters the user edits in place; see TParamListBox and TParamCheckList.
class PARAMCONTROLS_EXPORT TParamListBase : public TCustomListBox,
                       public TParamLookProperties<TParamListBase>,
                       public TParamSelectionProperties<TParamListBase>,
                       public TParamEditOptions {
  Q_OBJECT
  // The items and look as Qt properties, for Qt Designer and .ui forms.
  /// items: one markup string per item; writing it replaces every item.
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  /// ParamColor as a QColor.
  Q_PROPERTY(QColor paramColor READ paramColor WRITE setParamColor)
  /// Hover: highlight the parameter under the mouse.
  Q_PROPERTY(bool hover READ hover WRITE setHover)
  /// HoverColor as a QColor.
  Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
  /// HoverFontColor as a QColor.
  Q_PROPERTY(QColor hoverFontColor READ hoverFontColor WRITE setHoverFontColor)
  /// ShowSelection: the selected item in the selection colours.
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

 public:
  /// A list owned by AOwner (which frees it) inside parent; both may be nullptr.
  explicit TParamListBase(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  ~TParamListBase() override;

 protected:
  /// A list of the given kind (the check list's events and clicks differ from the list box's).
  TParamListBase(TComponent* AOwner, QWidget* parent, TParamControlKind kind);

 public:

  // ---- Qt properties (controls/ParamQtProperties.cpp)
  /// The items' markup strings, one per item.
  QStringList items() const;
  /// Replaces every item with the given markup strings.
  void setItems(const QStringList& items);

  // ---- published properties
  /// Highlight the parameter under the mouse (default true).
  bool Hover() const { return m_options.hover; }
  /// Sets Hover; it shows from the next mouse move.
  void SetHover(bool v) { m_options.hover = v; }
  /// The background of the hovered parameter (default green).
  TColor HoverColor() const { return m_hoverColor; }
  /// Sets HoverColor and repaints.
  void SetHoverColor(TColor v) { m_hoverColor = v; Invalidate(); }
  /// The text colour of the hovered parameter (default white).
  TColor HoverFontColor() const { return m_hoverFontColor; }
  /// Sets HoverFontColor and repaints.
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; Invalidate(); }
  /// The image list of IMG tags with IDX: sources, or nullptr.
  TImageList* Images() const { return m_images; }
  /// The list forgets the image list when it is freed.
  virtual void SetImages(TImageList* v);
  /// Extra pixels between lines (default 0); items are not measured again.
  int LineSpacing() const { return m_options.lineSpacing; }
  /// Sets LineSpacing and repaints.
  void SetLineSpacing(int v) { m_options.lineSpacing = v; Invalidate(); }
  /// The text colour of parameters (default green).
  TColor ParamColor() const { return m_paramColor; }
  /// Sets ParamColor and repaints when it changes.
  void SetParamColor(TColor v);
  /// A parameter's hint (or its href) shows as its tooltip (default false).
  bool ParamHint() const { return m_options.paramHint; }
  /// Sets ParamHint; on also turns ShowHint on.
  void SetParamHint(bool v);
  /// The background of the selected item (default clHighlight).
  TColor SelectionColor() const { return m_selectionColor; }
  /// Sets SelectionColor and repaints when it changes.
  void SetSelectionColor(TColor v);
  /// The text and parameter colour of the selected item (default clHighlightText).
  TColor SelectionFontColor() const { return m_selectionFontColor; }
  /// Sets SelectionFontColor and repaints when it changes.
  void SetSelectionFontColor(TColor v);
  /// The colour of SHAD shadows (default gray).
  TColor ShadowColor() const { return m_shadowColor; }
  /// Sets ShadowColor and repaints.
  void SetShadowColor(TColor v) { m_shadowColor = v; Invalidate(); }
  /// How far SHAD shadows fall, in pixels (default 1).
  int ShadowOffset() const { return m_shadowOffset; }
  /// Sets ShadowOffset and repaints.
  void SetShadowOffset(int v) { m_shadowOffset = v; Invalidate(); }
  /// Draw the selected item in the selection colours, with a focus rectangle (default true).
  bool ShowSelection() const { return m_showSelection; }
  /// Sets ShowSelection; it shows from the next paint.
  void SetShowSelection(bool v) { m_showSelection = v; }
  /// The control's version as text, such as "1.3.3.2".
  std::string Version() const;
  /// Does nothing: Version is read-only.
  void SetVersion(const std::string&) {}
  /// The version as a number, one byte per part; each control states its own.
  virtual int GetVersionNr() const = 0;

  // ---- events
  /// A parameter was clicked (of every class in the list box, only plain links in the check list);
  /// a value the handler changes is written.
  TParamListBoxClickEvent OnParamClick;
  /// Right before OnParamEditStart, with the same arguments.
  TParamListBoxClickEvent OnParamPrepare;
  /// Before a MENU parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamListBoxPopupEvent OnParamPopup;
  /// Before a LIST parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamListBoxPopupEvent OnParamList;
  /// Every commit, with the new value entity-encoded, and every MENU choice, as chosen.
  TParamListBoxSelectEvent OnParamSelect;
  /// A commit that changes the value, before it is written; the handler may change newvalue.
  TParamListBoxChangedEvent OnParamChanged;
  /// A parameter's tooltip is about to show (ParamHint on): href holds the hint text too.
  TParamListBoxHintEvent OnParamHint;
  /// The mouse entered parameter href of item idx; value is its current value.
  TParamListBoxSelectEvent OnParamEnter;
  /// The mouse left parameter href; idx is -1 when it left the whole list.
  TParamListBoxSelectEvent OnParamExit;
  /// An editor is about to show value (decoded, EmptyParam already cleared); it may be changed.
  TParamListBoxEditEvent OnParamEditStart;
  /// An editor or TOGGLE commits value; the handler may change what is written.
  TParamListBoxEditEvent OnParamEditDone;
  /// A QUERY parameter needs its value: set value to what is written.
  TParamListBoxEditEvent OnParamQuery;
  /// A CUSTOM parameter: edit it yourself over EditRect and write it with SetItemParam.
  TParamListBoxCustomEditEvent OnParamCustomEdit;
  /// An embedded widget of an item was clicked (CHECK toggles first; the value given is the old one).
  TParamListBoxControlEvent OnControlClick;
  /// The tooltip of an embedded widget is about to show (with ParamHint).
  TParamListControlHintEvent OnControlHint;

  // ---- item parameter operations
  /// The decoded value of the first anchor href in item Index ('' when none);
  /// Exception "Invalid item index" outside 0..Count-1.
  std::string GetItemParam(int Index, const std::string& href);
  /// Writes value, entity-encoded, into the first anchor href of item Index,
  /// keeping the item's selection.
  void SetItemParam(int Index, const std::string& href, const std::string& value);
  /// The value of href in the first item holding it ('' when none).
  virtual std::string GetParam(const std::string& href);
  /// Writes value into href of the first item holding it; nothing when none does.
  virtual void SetParam(const std::string& href, const std::string& value);
  /// The value, class (upper case), props and hint of parameter href of item Index; false when there is none.
  bool GetParamInfo(int Index, const std::string& href, std::string& value, std::string& cls, std::string& props,
                    std::string& hint);
  // References: every "HREF=" of the items; names are upper case, lookups
  // ignore case.
  /// The number of parameters over all items.
  int GetParamRefCount();
  /// The href of parameter Index (0-based) over all items, upper-cased; '' when out of range.
  std::string GetParamRefs(int Index);
  /// The first item holding parameter href, or -1.
  int GetParamRefIndex(const std::string& href);
  /// The 0-based index of parameter href over all items, or -1.
  int GetParamIndex(const std::string& href);
  /// The number of parameters in item Item.
  int GetParamItemRefCount(int Item);
  /// The href of parameter Index of item Item, upper-cased. Past the item's
  /// last reference: its first one, and the focus index goes to 0.
  std::string GetParamItemRefs(int Item, int Index);
  /// The 0-based index of parameter href in item Item, or -1.
  int GetParamItemIndex(int Item, const std::string& href);

  // ---- editing
  /// The rectangle of the focused anchor of the selected item (href is not consulted).
  TRect GetParamRect(const std::string& href);
  /// The rectangle of anchor n (from 0) of item Index, whatever is selected.
  TRect ItemParamRect(int Index, int n);
  /// Selects item Index and edits href in it.
  void EditParam(int Index, const std::string& href);
  /// The href under a client point ('' when none). With GetFocus, Item holds the
  /// 1-based anchor wanted in the selected item; otherwise it receives the item.
  std::string IsParam(int X, int Y, bool GetFocus, int& Item, TRect& AnchorRect, TRect& ControlRect,
                      std::string& ControlID, std::string& ControlType, std::string& ControlValue);
  /// Opens the editor of parameter href of item Index over Rect (the item's rectangle when Rect lies outside).
  void StartParamEdit(const std::string& href, int Index, TRect Rect);

  /// Bulk changes without redrawing until the matching EndUpdate; calls nest.
  void BeginUpdate() override;
  /// Ends one BeginUpdate; the last one repaints.
  void EndUpdate() override;
  /// Selects every item, keeping the item index and the top item.
  void SelectAll() override;

  // ---- state, for hosts and tests
  /// An editor or menu of a parameter is open.
  bool Editing() const;
  /// The 0-based parameter with the keyboard focus, one number for the whole list.
  int FocusIndex() const;
  /// Sets FocusIndex without repainting.
  void SetFocusIndex(int v);
  /// The item under the mouse, -1 when none.
  int HoverItem() const;
  /// The 1-based number of the parameter under the mouse in HoverItem, -1 when none.
  int HoverAnchorIndex() const;
  /// The item of the current or last edit: -1 before any edit, -2 once that item is deleted.
  int EditedItem() const;
  /// The edit cycle that opens the parameters' editors and writes their values back.
  TParamEditCycle* EditCycle() const;
  /// The cache of the pictures the items show.
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }

 protected:
  /// What assistive technology hears of item Index's check box: its state,
  /// with checkable false when the item has none (a plain list's items).
  virtual Qt::CheckState AccessibleCheckState(int /*Index*/, bool& checkable) const {
    checkable = false;
    return Qt::Unchecked;
  }
  /// Whether assistive technology hears item Index as taking input.
  virtual bool AccessibleItemEnabled(int /*Index*/) const { return isEnabled(); }
  // ---- what a subclass changes
  /// The rectangle an item's markup is laid out in (the item less its margins).
  virtual TRect TextRect(int Index, const TRect& itemRect) const;
  /// Word wrap of the item text.
  virtual bool WrapText() const = 0;
  /// Paints what stands beside the text (a check box); the canvas colours are set.
  virtual void DrawItemDecor(int /*Index*/, const TRect& /*itemRect*/, TOwnerDrawState /*State*/) {}
  /// Markup written back into item Index by the list's own operations.
  virtual void WriteItem(int Index, const std::string& markup);
  /// After a MouseDown on an item that hit no parameter.
  virtual void ItemClicked(TMouseButton /*Button*/, int /*Index*/, int /*X*/, int /*Y*/) {}

  /// What RunEngine does with an item's markup.
  enum class Pass { Measure, HitTest, Draw };
  /// The engine's arguments for a pass over an item: only a paint shows hover colours and the pressed widget;
  /// wantRect also records the rectangle of parameter number focusIndex.
  THTMLDrawArgs EngineArgs(Pass pass, int focusIndex, int hoverIndex, bool selected, bool blinkOn, TColor paramColor,
                           bool wantRect);
  /// Lays out item Index's markup in textRect for the pass: measures it, hit-tests (px, py) or paints it.
  THTMLLayoutResult RunEngine(int Index, const TRect& textRect, Pass pass, int px, int py, int focusIndex,
                              int hoverIndex, bool selected, bool blinkOn, TColor paramColor, bool wantRect);
  /// The off-screen canvas measuring and hit tests lay out on, with the list's font and resolution.
  TCanvas* MeasureCanvas();

  // TCustomListBox
  /// An item is as high as its measured markup plus 4, at least ItemHeight.
  void MeasureItem(int Index, int& Height) override;
  /// Paints an item: background, decor, markup with hover and focused parameter, focus rectangle.
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  /// Paints only real items, with the list's font and colour, through DrawItem.
  void CNDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  /// Every item fills its own rectangle (in its colour or the selection's).
  bool RowsFillTheirRectangles() const override { return true; }
  /// An open edit of a deleted item writes nowhere; later items move up.
  void ItemDeleting(int Index) override;
  /// Clearing the items ends where an open edit writes.
  void ItemsClearing() override;
  /// An open edit follows its item when items are inserted, exchanged or moved.
  void ItemsMoving(TStringList::TStringsEdit What, int Index, int Other) override;
  /// Forgets Images when that list is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  /// A press on a parameter selects its item and opens its editor; elsewhere the list box's own handling.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Tracks the parameter under the mouse: highlight, hand cursor, OnParamEnter and OnParamExit.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  /// Releases an embedded widget: CHECK toggles, then OnControlClick.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Drops the hover highlight and fires OnParamExit with item -1.
  void MouseLeave() override;
  /// Left and Right move the focused parameter of the selected item; F2 opens its editor.
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  /// Return opens the focused parameter's editor in the selected item.
  void KeyPress(char& Key) override;
  /// The arrow keys and Return are the list's, not focus navigation.
  bool WantSpecialKey(unsigned short Key) override;
  /// Losing the focus puts back the cursor the hand cursor replaced.
  void DoExit() override;
  /// With ParamHint, the tooltip of the parameter or widget under the mouse.
  bool HintShow(THintInfo& info) override;
  /// No erase during an update.
  bool EraseBackground(TCanvas* c) override;

  /// Raises one of the list's events through its dispatcher; a subclass whose events differ overrides it.
  virtual bool RaiseEvent(TParamEvent& e);
  /// The interaction core: hover, hints, keys, the edit cycle.
  TParamInteraction* Core() const { return m_core.get(); }

  ///@{
  /// The published properties' values, behind their accessors.
  bool m_showSelection = true;
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TColor m_selectionColor = clHighlight, m_selectionFontColor = clHighlightText;
  TImageList* m_images = nullptr;
  int m_shadowOffset = 1;
  ///@}
  /// The blink phase items are drawn in while blinking runs; -1: not blinking,
  /// `<BLINK>` text then shows only in a selected item.
  int m_blinkDrawn = -1;

  /// Keeps an item index pointing at its item while handlers run: it follows
  /// inserts, deletes, moves and sorts, and reads kItemGone once the item is
  /// gone. It touches no list that a handler freed.
  class FollowedItem {
   public:
    /// Follows index, an item of list, until this goes out of scope.
    FollowedItem(TParamListBase* list, int& index);
    ~FollowedItem();
    FollowedItem(const FollowedItem&) = delete;
    FollowedItem& operator=(const FollowedItem&) = delete;

   private:
    QPointer<TParamListBase> m_list;
    int* m_index;
  };
  /// What a followed item index reads once its item is deleted.
  static constexpr int kItemGone = -2;

 private:
  friend class TParamListAccessSource;
  class Host;
  // Moves every followed index with its item (see FollowedItem).
  void FollowItems(TStringList::TStringsEdit What, int Index, int Other);

  int m_updateCount = 0;
  std::vector<int*> m_followed;
  // Where a sort finds the followed items again: each one's text and object.
  std::vector<std::pair<std::string, void*>> m_followedBeforeSort;
  TBitmap m_measure{1, 1};
  THTMLPictureCache m_pictureCache;
  std::unique_ptr<TParamInteraction> m_core;
};
