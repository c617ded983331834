/// @file
/// TParamLabel: a static text showing markup whose parameters the user edits
/// in place by mouse or keyboard.
#pragma once

#include "paramcontrols_export.h"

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
#include "platform/StaticText.h"

/// A parameter without class was clicked; a value the handler changes is committed.
using TParamLabelClickEvent = std::function<void(TObject* Sender, const std::string& href, std::string& value)>;
/// A MENU or LIST parameter is about to show its entries; the handler may change values or clear DoPopup.
using TParamLabelPopupEvent =
    std::function<void(TObject* Sender, const std::string& href, TStringList* values, bool& DoPopup)>;
/// Tells of parameter href with its value (a menu choice, the mouse entering or leaving it).
using TParamLabelSelectEvent = std::function<void(TObject* Sender, const std::string& href, const std::string& value)>;
/// Parameter href changed from oldvalue to newvalue (already written).
using TParamLabelChangedEvent = std::function<void(TObject* Sender, const std::string& href,
                                                   const std::string& oldvalue, const std::string& newvalue)>;
/// A parameter's tooltip is about to show: the handler may change hintvalue or clear showhint.
using TParamLabelHintEvent =
    std::function<void(TObject* Sender, const std::string& href, std::string& hintvalue, bool& showhint)>;
/// An edit of parameter href starts or ends; the handler may change value.
using TParamLabelEditEvent = std::function<void(TObject* Sender, const std::string& href, std::string& value)>;
/// A CUSTOM parameter is to be edited by the application over EditRect (screen coordinates).
using TParamCustomEditEvent = std::function<void(TObject* Sender, const std::string& href, const std::string& value,
                                                 const std::string& props, TRect EditRect)>;
/// An embedded control was clicked at (X, Y): its id, type and value before the click.
using TParamItemControlEvent = std::function<void(TObject* Sender, int X, int Y, const std::string& ControlID,
                                                  const std::string& ControlType, const std::string& ControlValue)>;
/// An embedded control's tooltip is about to show: the handler may set Hint or clear CanShow.
using TParamControlHintEvent =
    std::function<void(TObject* Sender, const std::string& ControlID, std::string& Hint, bool& CanShow)>;

/// A bevel of the label's frame: none, lowered or raised (bvSpace draws as raised).
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
/// The label's border: none, or a single black line BorderWidth wide.
enum TBorderStyle { bsNone, bsSingle };

class TParamInteraction;

/// A static text showing markup whose parameters the user edits in place:
/// a click, or F2, Return or space on the focused parameter, opens the editor
/// of its class and the new value is written back into the markup.
class PARAMCONTROLS_EXPORT TParamLabel : public TStaticText, public TParamLookProperties<TParamLabel>, public TParamEditOptions {
  Q_OBJECT
  // The markup and look as Qt properties, for Qt Designer and .ui forms.
  /// htmlText: the HTMLText lines joined with line breaks.
  Q_PROPERTY(QString htmlText READ htmlText WRITE setHtmlText)
  /// ParamColor as a QColor.
  Q_PROPERTY(QColor paramColor READ paramColor WRITE setParamColor)
  /// Hover: highlight the parameter under the mouse.
  Q_PROPERTY(bool hover READ hover WRITE setHover)
  /// HoverColor as a QColor.
  Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
  /// HoverFontColor as a QColor.
  Q_PROPERTY(QColor hoverFontColor READ hoverFontColor WRITE setHoverFontColor)
  /// ShadowColor as a QColor.
  Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
  /// ShadowOffset in pixels.
  Q_PROPERTY(int shadowOffset READ shadowOffset WRITE setShadowOffset)
  /// LineSpacing: extra pixels between lines.
  Q_PROPERTY(int lineSpacing READ lineSpacing WRITE setLineSpacing)
  /// ParamHint: a parameter's hint as its tooltip.
  Q_PROPERTY(bool paramHint READ paramHint WRITE setParamHint)
  /// AutoSizing: the label takes the size of its text.
  Q_PROPERTY(bool autoSizing READ autoSizing WRITE setAutoSizing)
  /// A single-line border (BorderStyle bsSingle) and its BorderWidth.
  Q_PROPERTY(bool border READ border WRITE setBorder)
  /// BorderWidth: the border's width in pixels.
  Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)

 public:
  /// A label owned by AOwner (which frees it) inside parent; both may be nullptr.
  explicit TParamLabel(TComponent* AOwner = nullptr, QWidget* parent = nullptr);
  /// A label with a parent widget and no owner, as Qt forms create it
  /// (`new TParamLabel(parentWidget)`). A parent that is a component too
  /// (a form) still goes to the owner constructor.
#ifndef Q_MOC_RUN
  template <class W>
    requires(std::derived_from<W, QWidget> && !std::derived_from<W, TComponent>)
  explicit TParamLabel(W* parent) : TParamLabel(nullptr, static_cast<QWidget*>(parent)) {}
#endif
  ~TParamLabel() override;

  // ---- Qt properties (controls/ParamQtProperties.cpp)
  /// The HTMLText lines joined with line breaks.
  QString htmlText() const;
  /// Replaces HTMLText with text split at its line breaks.
  void setHtmlText(const QString& text);
  /// Whether the label takes the size of its text (AutoSizing).
  bool autoSizing() const { return AutoSizing(); }
  /// Turns AutoSizing on or off.
  void setAutoSizing(bool v) { SetAutoSizing(v); }
  /// Whether the label has a single-line border (BorderStyle bsSingle).
  bool border() const { return BorderStyle() == bsSingle; }
  /// Sets BorderStyle to bsSingle (true) or bsNone (false).
  void setBorder(bool v) { SetBorderStyle(v ? bsSingle : bsNone); }
  /// The border's width in pixels (BorderWidth).
  int borderWidth() const { return BorderWidth(); }
  /// Sets the border's width and repaints.
  void setBorderWidth(int v) { SetBorderWidth(v); }

  // ---- published properties
  /// The markup; its lines are joined without separators for painting.
  TStringList* HTMLText() { return &m_html; }
  /// Replaces the markup with a copy of value.
  void SetHTMLText(const TStringList& value);
  /// Convenience: the markup as one text (lines split at line breaks).
  void SetHTML(const std::string& markup) { m_html.SetText(markup); }
  /// After each paint the label takes the size of its text plus 6 pixels (default false).
  bool AutoSizing() const { return m_autoSizing; }
  /// Sets AutoSizing and repaints.
  void SetAutoSizing(bool v);
  /// The bevel inside the border (default bvNone).
  TBevelCut BevelInner() const { return m_bevelInner; }
  /// Sets BevelInner and repaints.
  void SetBevelInner(TBevelCut v) { m_bevelInner = v; Invalidate(); }
  /// The bevel outside the border (default bvNone).
  TBevelCut BevelOuter() const { return m_bevelOuter; }
  /// Sets BevelOuter and repaints.
  void SetBevelOuter(TBevelCut v) { m_bevelOuter = v; Invalidate(); }
  /// The width of each bevel in pixels (default 1).
  int BevelWidth() const { return m_bevelWidth; }
  /// Sets BevelWidth and repaints.
  void SetBevelWidth(int v) { m_bevelWidth = v; Invalidate(); }
  /// The plain border between the bevels, in pixels (default 0); also the bsSingle line's width.
  int BorderWidth() const { return m_borderWidth; }
  /// Sets BorderWidth and repaints.
  void SetBorderWidth(int v) { m_borderWidth = v; Invalidate(); }
  /// bsSingle adds a black frame BorderWidth wide (default bsNone).
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  /// Sets BorderStyle and repaints.
  void SetBorderStyle(TBorderStyle v) { m_borderStyle = v; Invalidate(); }
  /// Highlight the parameter under the mouse (default true).
  bool Hover() const { return m_options.hover; }
  /// Sets Hover and repaints.
  void SetHover(bool v) { m_options.hover = v; Invalidate(); }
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
  /// The label forgets the list when it is destroyed.
  void SetImages(TImageList* v);
  /// Extra pixels between lines (default 0).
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
  /// The colour of SHAD shadows (default gray).
  TColor ShadowColor() const { return m_shadowColor; }
  /// Sets ShadowColor and repaints.
  void SetShadowColor(TColor v) { m_shadowColor = v; Invalidate(); }
  /// How far SHAD shadows fall, in pixels (default 2).
  int ShadowOffset() const { return m_shadowOffset; }
  /// Sets ShadowOffset and repaints.
  void SetShadowOffset(int v) { m_shadowOffset = v; Invalidate(); }
  /// The control's version as text, such as "1.3.3.5".
  std::string Version() const;
  /// Does nothing: Version is read-only.
  void SetVersion(const std::string&) {}

  // ---- events
  /// A parameter without class was clicked: value may be changed, and a changed value is committed.
  TParamLabelClickEvent OnParamClick;
  /// Before a MENU parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamLabelPopupEvent OnParamPopup;
  /// Before a LIST parameter shows its entries: values may be changed, DoPopup cleared to show none.
  TParamLabelPopupEvent OnParamList;
  /// A MENU entry was chosen: href and the chosen value.
  TParamLabelSelectEvent OnParamSelect;
  /// A MENU choice that differs, and every DIR choice, after the new value is written.
  TParamLabelChangedEvent OnParamChanged;
  /// A parameter's tooltip is about to show (ParamHint on): href holds the hint text too.
  TParamLabelHintEvent OnParamHint;
  /// The mouse entered parameter href; value is its current value.
  TParamLabelSelectEvent OnParamEnter;
  /// The mouse left parameter href; value is its current value.
  TParamLabelSelectEvent OnParamExit;
  /// An editor is about to show value (decoded, EmptyParam already cleared); it may be changed.
  TParamLabelEditEvent OnParamEditStart;
  /// An editor, TOGGLE or QUERY commits value; the handler may change what is written.
  TParamLabelEditEvent OnParamEditDone;
  /// A QUERY parameter needs its value: set value to what is written.
  TParamLabelEditEvent OnParamQuery;
  /// A CUSTOM parameter: edit it yourself over EditRect and write it with SetParam.
  TParamCustomEditEvent OnParamCustomEdit;
  /// An embedded control was clicked (CHECK toggles first; the value given is the old one).
  TParamItemControlEvent OnControlClick;
  TParamControlHintEvent OnControlHint;  ///< Declared for symmetry; the label does not raise it.

  // ---- methods
  /// Stops painting until the matching EndUpdate; calls nest.
  void BeginUpdate() { ++m_updateCount; }
  /// Ends one BeginUpdate; the last one repaints.
  void EndUpdate();
  /// How many BeginUpdate calls are open.
  int UpdateCount() const { return m_updateCount; }
  /// The decoded value of the first parameter href; empty when there is none.
  std::string GetParam(const std::string& href);
  /// Writes value, encoded, into the first parameter href; nothing when there is none.
  void SetParam(const std::string& href, const std::string& value);
  /// The number of parameters in the markup.
  int GetParamRefCount();
  /// The href of parameter index (0-based), upper-cased; empty when out of range.
  std::string GetParamRefs(int index);
  /// The 0-based index of parameter href (ignoring case), or -1.
  int GetParamIndex(const std::string& href);
  /// The value, class (upper case), props and hint of parameter href; false when there is none.
  bool GetParamInfo(const std::string& href, std::string& value, std::string& cls, std::string& props,
                    std::string& hint);
  /// The parameter's rectangle in the label.
  TRect GetParamRect(const std::string& href);
  /// Opens the parameter's editor as a click would.
  void EditParam(const std::string& href);
  /// The 0-based index of the parameter with the keyboard focus.
  int FocusParam() const;
  /// Moves the keyboard focus to parameter index (0-based) and repaints.
  void SetFocusParam(int index);
  /// Opens the editor of parameter href over rect (label coordinates).
  void StartParamEdit(const std::string& href, const TRect& rect);
  /// The version as a number, one byte per part (0x01030305 is 1.3.3.5).
  virtual int GetVersionNr() const { return 0x01030305; }
  /// The markup as painted: the lines joined without separators.
  virtual std::string GetDisplText();
  /// Repaints, and lets a Qt layout ask for the new size.
  virtual void UpdateDisplText();

  // State, for hosts of the label and tests.
  /// An editor or menu of a parameter is open.
  bool Editing() const;
  /// The 1-based number of the parameter under the mouse, -1 when none.
  int HoverIndex() const;
  /// The href of the parameter under the mouse; empty when none.
  const std::string& HoverAnchor() const;
  /// The number of parameters found by the last paint.
  int HyperLinkCount() const { return m_hyperLinkCount; }
  /// The edit cycle that opens the parameters' editors and writes their values back.
  TParamEditCycle* EditCycle() const;
  /// The cache of the pictures the markup shows.
  THTMLPictureCache* PictureCache() { return &m_pictureCache; }
  /// The rectangle the markup is laid out in.
  TRect TextRect() const;
  /// For Qt layouts: the measured markup plus frame.
  QSize sizeHint() const override;
  /// True: the label's height depends on its width.
  bool hasHeightForWidth() const override { return true; }
  /// For Qt layouts: the height of the markup plus frame laid out at width.
  int heightForWidth(int width) const override;

 protected:
  /// After loading from a form: the inherited caption is cleared.
  void Loaded() override;
  /// Forgets Images when that list is destroyed.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  /// Draws the frame and the markup (nothing during an update); with AutoSizing, takes the text's size.
  void Paint() override;
  /// Paint fills the background itself.
  bool EraseBackground(TCanvas*) override { return true; }
  /// Takes the focus (with TabStop) and opens the editor of the parameter under the mouse.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Tracks the parameter under the mouse: highlight, hand cursor, OnParamEnter and OnParamExit.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  /// Releases an embedded control: CHECK toggles, then OnControlClick.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  /// Drops the hover highlight and fires OnParamExit for the parameter left.
  void MouseLeave() override;
  /// Arrows move the focused parameter (with TabStop, wrapping round); F2 opens its editor.
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  /// Return and space open the focused parameter's editor.
  void KeyPress(char& Key) override;
  /// The arrow keys are the label's, not focus navigation.
  bool WantSpecialKey(unsigned short Key) override;
  /// Gaining the focus repaints the focused parameter's frame (with TabStop).
  void DoEnter() override;
  /// Losing the focus removes the focused parameter's frame (with TabStop).
  void DoExit() override;
  /// With ParamHint, the tooltip of the parameter under the mouse: its hint or href, through OnParamHint.
  bool HintShow(THintInfo& info) override;

 private:
  class Host;
  // The engine's arguments every layout of the label shares.
  THTMLDrawArgs LayoutArgs() const;
  // The markup's extent laid out in a text rectangle of the given width.
  TSize Measure(int width) const;
  std::string Markup() const { return m_html.Text(); }

  TStringList m_html;
  bool m_autoSizing = false;
  TBevelCut m_bevelInner = bvNone, m_bevelOuter = bvNone;
  int m_bevelWidth = 1, m_borderWidth = 0;
  TBorderStyle m_borderStyle = bsNone;
  TColor m_hoverColor = clGreen, m_hoverFontColor = clWhite, m_paramColor = clGreen, m_shadowColor = clGray;
  TImageList* m_images = nullptr;
  int m_shadowOffset = 2;

  int m_updateCount = 0;
  int m_hyperLinkCount = 0;

  mutable THTMLPictureCache m_pictureCache;
  mutable TBitmap m_measure{1, 1};  // the canvas hit tests and measuring lay out on
  std::unique_ptr<TParamInteraction> m_core;
};
