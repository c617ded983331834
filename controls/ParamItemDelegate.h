/// @file
/// TParamItemDelegate: markup with editable parameters in the cells of any Qt
/// item view (QTableView, QTreeView, QListView) over a model the application
/// owns. The cell's markup comes from a model role; a click on a parameter (or
/// Return, F2 or space on the focused one) opens the parameter's editor over
/// it, and the commit writes the new markup back through
/// QAbstractItemModel::setData on the same role.
#pragma once

#include "paramcontrols_export.h"

#include <QColor>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <string>

#include "editors/ParamEditCycle.h"
#include "markup/ParHTML.h"
#include "pictures/PictureContainer.h"

class QAbstractItemView;
class TParamInteraction;

/// Parameter href of the cell at index with a value the handler may change.
using TParamCellEditEvent =
    std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href, std::string& value)>;
/// A MENU or LIST parameter of a cell is about to show its entries; the handler may change values or clear DoPopup.
using TParamCellPopupEvent = std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href,
                                                TStringList* values, bool& DoPopup)>;
/// Tells of parameter href of a cell with a value (a commit, a MENU choice, the mouse entering or leaving it).
using TParamCellSelectEvent =
    std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href, const std::string& value)>;
/// Parameter href of a cell changed from oldvalue to newvalue (already written).
using TParamCellChangedEvent = std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href,
                                                  const std::string& oldvalue, const std::string& newvalue)>;
/// A parameter's tooltip is about to show: the handler may change hintvalue or clear showhint.
using TParamCellHintEvent = std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href,
                                               std::string& hintvalue, bool& showhint)>;
/// A CUSTOM parameter is to be edited by the application over EditRect (screen coordinates).
using TParamCellCustomEditEvent =
    std::function<void(TObject* Sender, const QModelIndex& index, const std::string& href, const std::string& value,
                       const std::string& props, TRect EditRect)>;
/// An embedded widget of a cell was clicked at (X, Y) (viewport coordinates); its value before the click.
using TParamCellControlEvent =
    std::function<void(TObject* Sender, int X, int Y, const QModelIndex& index, const std::string& ControlID,
                       const std::string& ControlType, const std::string& ControlValue)>;

/// A delegate that paints a model's markup and lets the user edit its parameters in place.
///
/// Create it for one view and set it on the view (or on some of its columns):
/// \code
///   auto* delegate = new TParamItemDelegate(view);
///   view->setItemDelegateForColumn(1, delegate);
/// \endcode
/// It follows the view's font, palette and word wrap. Writes go to the cell
/// the edit started in, found again by a persistent index after rows move or
/// the model sorts; a cell that is gone takes no write. For assistive
/// technology the view stays Qt's table, list or tree, and the cells the
/// delegate paints have their parameters as children (ParamAccessible.h).
class PARAMCONTROLS_EXPORT TParamItemDelegate : public QStyledItemDelegate, public TObject, public TParamEditOptions {
  Q_OBJECT
  /// The role the markup is read from and written to (Qt::DisplayRole by default).
  Q_PROPERTY(int markupRole READ MarkupRole WRITE SetMarkupRole)
  /// Whether a cell without parameters is edited whole by the view's own edit triggers.
  Q_PROPERTY(bool wholeCellEditing READ WholeCellEditing WRITE SetWholeCellEditing)

 public:
  /// A delegate for view; it watches the view's mouse, keys and tool tips. The view owns it.
  explicit TParamItemDelegate(QAbstractItemView* view);
  ~TParamItemDelegate() override;

  // ---- properties
  /// The role of the markup.
  int MarkupRole() const { return m_role; }
  /// Sets the role of the markup and repaints.
  void SetMarkupRole(int role);
  /// Cells without parameters open the view's own editor for the whole text (default true).
  bool WholeCellEditing() const { return m_wholeCell; }
  /// Sets WholeCellEditing.
  void SetWholeCellEditing(bool v) { m_wholeCell = v; }
  /// The text colour of parameters (default green).
  TColor ParamColor() const { return m_paramColor; }
  /// Sets ParamColor and repaints.
  void SetParamColor(TColor v);
  /// Highlight the parameter under the mouse (default true).
  bool Hover() const { return m_options.hover; }
  /// Sets Hover.
  void SetHover(bool v) { m_options.hover = v; }
  /// The background of the hovered parameter (default green).
  TColor HoverColor() const { return m_hoverColor; }
  /// Sets HoverColor.
  void SetHoverColor(TColor v) { m_hoverColor = v; }
  /// The text colour of the hovered parameter (default white).
  TColor HoverFontColor() const { return m_hoverFontColor; }
  /// Sets HoverFontColor.
  void SetHoverFontColor(TColor v) { m_hoverFontColor = v; }
  /// A parameter's hint (or its href) shows as its tooltip (default false).
  bool ParamHint() const { return m_options.paramHint; }
  /// Sets ParamHint.
  void SetParamHint(bool v) { m_options.paramHint = v; }

  // ---- events
  /// A parameter was clicked (every class, before its editor opens); a changed value is written.
  TParamCellEditEvent OnParamClick;
  /// An editor is about to show value (decoded, EmptyParam already cleared); it may be changed.
  TParamCellEditEvent OnParamEditStart;
  /// An editor, TOGGLE or QUERY commits value; the handler may change what is written.
  TParamCellEditEvent OnParamEditDone;
  /// A QUERY parameter needs its value: set value to what is written.
  TParamCellEditEvent OnParamQuery;
  /// Before a MENU parameter shows its entries.
  TParamCellPopupEvent OnParamPopup;
  /// Before a LIST parameter shows its entries.
  TParamCellPopupEvent OnParamList;
  /// Every commit, with the new value entity-encoded, and every MENU choice, as chosen.
  TParamCellSelectEvent OnParamSelect;
  /// A write that changed the value, after the model took it.
  TParamCellChangedEvent OnParamChanged;
  /// The mouse entered parameter href of a cell; value is its current value.
  TParamCellSelectEvent OnParamEnter;
  /// The mouse left parameter href of a cell.
  TParamCellSelectEvent OnParamExit;
  /// A parameter's tooltip is about to show (ParamHint on).
  TParamCellHintEvent OnParamHint;
  /// A CUSTOM parameter: edit it yourself over EditRect and write it with SetParam.
  TParamCellCustomEditEvent OnParamCustomEdit;
  /// An embedded widget of a cell was clicked (CHECK toggles first; the value given is the old one).
  TParamCellControlEvent OnControlClick;

  // ---- parameters of a cell
  /// The decoded value of href in the cell's markup; '' when it has none.
  std::string GetParam(const QModelIndex& index, const std::string& href) const;
  /// Writes value, entity-encoded, into href of the cell through the model; false when the model refused it.
  bool SetParam(const QModelIndex& index, const std::string& href, const std::string& value);
  /// The rectangle of parameter n (0-based) of the cell, in viewport coordinates; empty when none.
  QRect ParamRect(const QModelIndex& index, int n) const;
  /// Opens the editor of href in the cell, as a click on it would.
  void EditParam(const QModelIndex& index, const std::string& href);

  // ---- state, for applications and tests
  /// An editor or menu of a parameter is open.
  bool Editing() const;
  /// The cell whose parameter is under the mouse; invalid when none.
  QModelIndex HoverIndex() const;
  /// The 0-based parameter of the current cell that has the keyboard focus.
  int FocusParam() const;
  /// The cell of the current or last edit; invalid before any or once it is gone.
  QModelIndex EditedIndex() const;
  /// The edit cycle that opens the parameters' editors and writes their values back.
  TParamEditCycle* EditCycle() const;

  // ---- QStyledItemDelegate
  /// Paints the cell: the style's background, selection and focus, then the markup.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// The markup's measured size (wrapped to the column's width when the view wraps).
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// The view's own whole-cell editor, for cells without parameters when WholeCellEditing is on.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  /// The view's mouse, keys and tool tips come here first.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Host;
  friend class Host;
  class CellSource;
  friend class CellSource;
  // The id the core knows a cell by (persistent across model changes).
  TParamItem ItemOf(const QModelIndex& index) const;
  QModelIndex IndexOf(TParamItem item) const;
  std::string Markup(const QModelIndex& index) const;
  // The text rectangle of a cell as painted, in viewport coordinates.
  QRect TextRect(const QModelIndex& index) const;
  THTMLDrawArgs Args() const;
  void Forget();

  // The view, while it is one: nullptr once its destruction has begun.
  QAbstractItemView* View() const;
  QPointer<QObject> m_view;
  int m_role = Qt::DisplayRole;
  bool m_wholeCell = true;
  TColor m_paramColor = clGreen, m_hoverColor = clGreen, m_hoverFontColor = clWhite;
  // The cells the core has been told of, by id; ids are never reused, nor
  // shared with another delegate's.
  mutable QHash<TParamItem, QPersistentModelIndex> m_cells;
  mutable QHash<QPersistentModelIndex, TParamItem> m_ids;
  // Where a column's text lies inside its cells, as the last paint found it.
  mutable QHash<int, QMargins> m_textMargins;
  // Measured sizes by markup and width, for the view's font.
  mutable QHash<QPair<QString, int>, QSize> m_sizes;
  mutable QFont m_sizesFont;
  mutable THTMLPictureCache m_pictureCache;
  mutable TBitmap m_measure{1, 1};
  std::unique_ptr<TParamInteraction> m_core;
};
