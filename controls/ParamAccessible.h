/// @file
/// What assistive technology sees of the parameter controls: the control with
/// its plain text, a list's items, and each parameter as a child that tells
/// its value, hint, place and state and can be pressed to edit it.
#pragma once

#include "paramcontrols_export.h"

#include <QRect>
#include <Qt>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QAbstractItemView;
class QModelIndex;
class QObject;
class QPersistentModelIndex;
class QWidget;

/// What the accessible objects ask a control. A control without items (the
/// label) answers ItemCount() -1 and is asked with item -1.
class PARAMCONTROLS_EXPORT TParamAccessSource {
 public:
  virtual ~TParamAccessSource() = default;
  /// The number of items, or -1 for a control without items.
  virtual int ItemCount() { return -1; }
  /// Items are a tree's nodes (in absolute order) rather than a list's rows.
  virtual bool IsTree() { return false; }
  /// The item's text as a reader hears it.
  virtual QString ItemText(int /*item*/) { return {}; }
  virtual QRect ItemRect(int /*item*/) { return {}; }  ///< The item's rectangle in control coordinates.
  /// The item at a point in control coordinates, -1 where there is none.
  virtual int ItemAt(const QPoint& /*point*/) { return -1; }
  /// The item is selected.
  virtual bool ItemSelected(int /*item*/) { return false; }
  /// The item's box state; checkable tells whether it has a box at all.
  virtual Qt::CheckState ItemCheckState(int /*item*/, bool& /*checkable*/) { return Qt::Unchecked; }
  /// The item takes input (a check list can disable single items).
  virtual bool ItemEnabled(int /*item*/) { return true; }
  /// The item's markup: the text its parameters and embedded widgets are read from.
  virtual std::string ItemMarkup(int item) = 0;
  /// In a tree: the parent of item (-1 for a top-level node).
  virtual int ItemParent(int /*item*/) { return -1; }
  /// The items shown below parent (-1: the control's own): a list's items, a
  /// tree's top-level nodes or an expanded node's children (none when collapsed).
  virtual int ChildItemCount(int parent) { return parent < 0 ? ItemCount() : 0; }
  /// Child i of ChildItemCount's items.
  virtual int ChildItem(int /*parent*/, int i) { return i; }
  /// The position of item among its parent's ChildItems.
  virtual int ItemRow(int item) { return item; }
  /// In a tree: the node a view's model index stands for; -1 when none.
  virtual int ItemOf(const QModelIndex& /*index*/) { return -1; }
  /// In a tree: whether the node has children (expandable) and shows them.
  virtual bool ItemExpanded(int /*item*/, bool& expandable) {
    expandable = false;
    return false;
  }
  /// The number of parameters in the item.
  virtual int ParamCount(int item) = 0;
  /// The href of the item's parameter n (0-based).
  virtual std::string ParamHref(int item, int n) = 0;
  /// The parameter's value as stored, its class, props and hint.
  virtual bool ParamInfo(int item, const std::string& href, std::string& value, std::string& cls,
                         std::string& props, std::string& hint) = 0;
  virtual QRect ParamRect(int item, int n) = 0;  ///< Parameter n's rectangle in control coordinates.
  /// Parameter n of the item has the keyboard focus.
  virtual bool ParamFocused(int item, int n) = 0;
  /// The mouse is over parameter n of the item.
  virtual bool ParamHovered(int item, int n) = 0;
  /// Opens the parameter's editor, as a click on it does.
  virtual void PressParam(int item, int n) = 0;
};

/// Registers the controls' accessible objects with Qt (once; the controls call it).
PARAMCONTROLS_EXPORT void InstallParamAccessibility();
/// Makes what the accessible objects ask a control, when assistive technology first asks for it.
using TParamAccessSourceMaker = std::function<std::unique_ptr<TParamAccessSource>(QWidget* control)>;
/// The end of a control's constructor: registers the accessible objects,
/// drops a plain interface Qt may have made for the control while it was
/// being built, and keeps how to make the control's source.
PARAMCONTROLS_EXPORT void ParamAccessibleControlReady(QWidget* control, TParamAccessSourceMaker maker);

// The controls tell of changes.
/// The keyboard focus moved to parameter n of item (-1: none, as for the label).
PARAMCONTROLS_EXPORT void ParamAccessibleFocusMoved(QWidget* control, int item, int n);
/// Parameter href of item got a new value.
PARAMCONTROLS_EXPORT void ParamAccessibleValueChanged(QWidget* control, int item, const std::string& href);
/// Items were added, removed or moved: the children are built anew.
PARAMCONTROLS_EXPORT void ParamAccessibleItemsChanged(QWidget* control);
/// The control is being destroyed: its accessible objects go first, so that
/// none asks a half-destroyed control.
PARAMCONTROLS_EXPORT void ParamAccessibleControlGone(QWidget* control);

/// The text of markup as a reader hears it: tags gone, entities decoded.
PARAMCONTROLS_EXPORT QString MarkupReadingText(const std::string& markup);

// The library's item delegate tells of the cells it paints.
namespace paramcontrols {
/// What assistive technology asks an item delegate about the cells it paints.
struct TParamCellAccess {
  /// What is asked of one cell: its markup and parameters, as those of a
  /// control without items (item -1).
  std::function<std::unique_ptr<TParamAccessSource>(const QPersistentModelIndex& cell)> source;
  /// The cell that stands for an item number the delegate's interaction core
  /// tells of (ParamAccessibleFocusMoved, ParamAccessibleValueChanged with the
  /// view's viewport); invalid when the number is not the delegate's.
  std::function<QModelIndex(int item)> cellOf;
};
/// A delegate of view is ready: the view keeps Qt's interface for item views,
/// and the cells whose delegate this is get their parameters and embedded
/// widgets as children.
void ParamAccessibleDelegateReady(QAbstractItemView* view, const QObject* delegate, TParamCellAccess access);
/// The delegate is being destroyed: its cells' children go first.
void ParamAccessibleDelegateGone(const QObject* view, const QObject* delegate);
}  // namespace paramcontrols
