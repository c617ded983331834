/*
 * Paints markup read from a model role into the cells of an item view and routes the viewport's
 * mouse and tool-tip events and the view's keys to a shared interaction core. The core knows cells
 * only by numeric ids. ItemOf and IndexOf map those ids to persistent indexes, and the nested Host
 * answers the core's questions (hit tests, layouts, geometry, cursor, reading order) through the
 * view. CellSource tells assistive technology about one cell's parameters, but only while this
 * delegate still paints that cell. paint records each column's text margins so that later layouts
 * for hit tests and sizeHint use the same text rectangle, and sizeHint caches measured sizes by
 * markup and width.
 */
#include "controls/ParamItemDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <limits>

#include "controls/ParamAccessible.h"
#include "controls/ParamDispatch.h"
#include "controls/ParamInteraction.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// QRect's right() and bottom() are inclusive, so adding 1 gives an exclusive edge: QRect(10, 20,
// 30, 40) has right() 39 and bottom() 59 and becomes TRect(10, 20, 40, 60).
TRect ToTRect(const QRect& r) { return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// A new cell id. Ids are unique across delegates: assistive technology is
// told of a cell by the view's viewport and the id, and a view may have
// several delegates.
TParamItem NewCellId() {
  // Starts at 1 and only grows, so no id is handed out twice while the program runs.
  static TParamItem next = 1;
  return next++;
}

}  // namespace

// A view's addressing: cells by persistent index, each laid out in its text rectangle.
class TParamItemDelegate::Host : public TParamItemHost {
 public:
  explicit Host(TParamItemDelegate* d) : m_d(d) {}
  QAbstractItemView* View() const { return m_d->View(); }

  // p is in viewport coordinates; cells painted by another delegate are invisible to the core.
  TParamItem ItemAt(const TPoint& p) override {
    if (!View()) return kNoParamItem;
    const QModelIndex index = View()->indexAt(QPoint(p.X, p.Y));
    // Only the cells this delegate paints.
    if (!index.isValid() || View()->itemDelegateForIndex(index) != m_d) return kNoParamItem;
    return m_d->ItemOf(index);
  }
  bool ItemExists(TParamItem item) override { return m_d->IndexOf(item).isValid(); }
  std::string ItemMarkup(TParamItem item) override { return m_d->Markup(m_d->IndexOf(item)); }
  bool WriteItemMarkup(TParamItem item, const std::string& markup) override {
    const QModelIndex index = m_d->IndexOf(item);
    QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
    return model && model->setData(index, QString::fromStdString(markup), m_d->m_role);
  }
  // The measuring canvas takes the view's logical DPI and font so this layout lines up with the
  // painted one. A positive rectAnchor asks for that anchor's rectangle (and makes it the focus);
  // otherwise the result is a hit test at p.
  THTMLLayoutResult LayoutItem(TParamItem item, const TPoint& p, int rectAnchor) override {
    const QModelIndex index = m_d->IndexOf(item);
    TCanvas* c = m_d->m_measure.Canvas();
    if (View() && c->PixelsPerInchX() != View()->logicalDpiX()) m_d->m_measure.SetPixelsPerInch(View()->logicalDpiX());
    if (View()) c->Font()->AssignQFont(View()->font());
    THTMLDrawArgs args = m_d->Args();
    args.RectAnchor = rectAnchor;
    args.FocusIndex = rectAnchor > 0 ? rectAnchor : -1;
    const THTMLLayout layout(c, m_d->Markup(index), ToTRect(m_d->TextRect(index)), args);
    return rectAnchor > 0 ? layout.AnchorRect(rectAnchor, p) : layout.HitTest(p);
  }
  TRect ItemRect(TParamItem item) override {
    return View() ? ToTRect(View()->visualRect(m_d->IndexOf(item))) : TRect();
  }
  TParamItem CurrentItem() override {
    if (!View()) return kNoParamItem;
    const QModelIndex current = View()->currentIndex();
    return current.isValid() && View()->itemDelegateForIndex(current) == m_d ? m_d->ItemOf(current) : kNoParamItem;
  }
  // The second argument is ignored; selecting a cell only makes it current.
  void SelectItem(TParamItem item, bool) override {
    if (View()) View()->setCurrentIndex(m_d->IndexOf(item));
  }
  TParamItem NextItem(TParamItem item) override {
    // Reading order: along the row, then the next row, under the same parent.
    if (!View() || !View()->model()) return kNoParamItem;
    QAbstractItemModel* model = View()->model();
    // With no item, the search starts inclusively at row 0, column 0 under the view's root index.
    if (item == kNoParamItem) {
      const QModelIndex first = model->index(0, 0, View()->rootIndex());
      return first.isValid() ? NextCellFrom(first, true) : kNoParamItem;
    }
    const QModelIndex at = m_d->IndexOf(item);
    if (!at.isValid()) return kNoParamItem;
    return NextCellFrom(at, false);
  }
  // Assistive technology finds the cell again by its id (the cellOf of ParamAccessibleDelegateReady).
  int AccessIndex(TParamItem item) override {
    // Ids that are not positive or do not fit in an int have no accessible index and give -1.
    return item > 0 && item <= std::numeric_limits<int>::max() ? static_cast<int>(item) : -1;
  }
  // The event's item is turned back into its index so the cell's handlers receive a QModelIndex.
  bool Raise(TParamEvent& e) override { return RaiseParamEvent(m_d, m_d->IndexOf(e.item), e); }
  QWidget* Widget() override { return View() ? View()->viewport() : nullptr; }
  TPoint ClientToScreen(const TPoint& p) override {
    const QPoint g = Widget()->mapToGlobal(QPoint(p.X, p.Y));
    return TPoint(g.x(), g.y());
  }
  TPoint MousePos() override {
    const QPoint p = Widget()->mapFromGlobal(QCursor::pos());
    return TPoint(p.x(), p.y());
  }
  bool MouseInside() override {
    QWidget* w = Widget();
    return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(QCursor::pos()));
  }
  void Repaint(const TRect& r) override {
    if (QWidget* w = Widget()) w->update(ToQRect(r));
  }
  TCursor Cursor() override { return m_cursor; }
  // crDefault unsets the viewport's cursor rather than setting a default one, so the viewport
  // falls back to whatever Qt would otherwise show.
  void SetCursor(TCursor c) override {
    m_cursor = c;
    if (QWidget* w = Widget()) {
      if (c == crDefault)
        w->unsetCursor();
      else
        w->setCursor(QtCursor(c));
    }
  }
  bool TabStop() override { return true; }

 private:
  // The first cell this delegate paints from at on (at itself when inclusive).
  TParamItem NextCellFrom(QModelIndex at, bool inclusive) {
    const QAbstractItemModel* model = at.model();
    const QModelIndex parent = at.parent();
    const int rows = model->rowCount(parent), columns = model->columnCount(parent);
    int row = at.row(), column = at.column();
    for (bool first = true;; first = false) {
      if (!(first && inclusive) && ++column >= columns) {
        column = 0;
        if (++row >= rows) return kNoParamItem;
      }
      const QModelIndex cell = model->index(row, column, parent);
      if (View()->itemDelegateForIndex(cell) == m_d) return m_d->ItemOf(cell);
    }
  }

  TParamItemDelegate* m_d;
  TCursor m_cursor = crDefault;
};

// What assistive technology is told of one cell: the parameters of its
// markup, read through its persistent index while this delegate paints it.
class TParamItemDelegate::CellSource : public TParamAccessSource {
 public:
  CellSource(TParamItemDelegate* d, const QPersistentModelIndex& cell) : m_d(d), m_cell(cell) {}
  // The cell's id argument is ignored. A cell no longer painted here has empty markup, so every
  // query below answers with no parameters.
  std::string ItemMarkup(int) override { return Painted() ? m_d->Markup(m_cell) : std::string(); }
  // -1 only fills the unused id argument.
  int ParamCount(int) override { return ParamRefsOf(ItemMarkup(-1)).count; }
  std::string ParamHref(int, int n) override {
    TParamRefs refs = ParamRefsOf(ItemMarkup(-1));
    // An out-of-range n gives an empty href.
    return n >= 0 && n < static_cast<int>(refs.names.size()) ? std::move(refs.names[n]) : std::string();
  }
  bool ParamInfo(int, const std::string& href, std::string& value, std::string& cls, std::string& props,
                 std::string& hint) override {
    // The outputs are cleared first so a failed lookup leaves them empty.
    value.clear();
    cls.clear();
    props.clear();
    hint.clear();
    return ExtractParamInfo(ItemMarkup(-1), href, cls, value, props, hint);
  }
  QRect ParamRect(int, int n) override { return Painted() ? m_d->ParamRect(m_cell, n) : QRect(); }
  bool ParamFocused(int, int n) override {
    return Painted() && m_d->View()->hasFocus() && m_d->View()->currentIndex() == m_cell && m_d->FocusParam() == n;
  }
  bool ParamHovered(int, int n) override {
    // The core counts hovered parameters from 1, so parameter n matches hover index n + 1.
    return Painted() && m_d->HoverIndex() == m_cell && m_d->m_core->HoverIndex() == n + 1;
  }
  void PressParam(int, int n) override {
    if (!Painted() || n < 0) return;
    // This source goes when the cells are dropped, which moving to the cell
    // may do: the press runs on copies.
    TParamItemDelegate* d = m_d;
    const QModelIndex cell = m_cell;
    const std::string href = ParamHref(-1, n);
    d->m_core->SetFocusParam(n);
    d->EditParam(cell, href);
  }

 private:
  bool Painted() const {
    const QAbstractItemView* view = m_d->View();
    // The cell must still exist, belong to the view's current model, and still be drawn by this
    // delegate; a model swap or a change of delegate makes the source answer empty.
    return view && m_cell.isValid() && m_cell.model() == view->model() && view->itemDelegateForIndex(m_cell) == m_d;
  }
  TParamItemDelegate* m_d;
  QPersistentModelIndex m_cell;
};

// The core gets a Host pointing back here and shares m_options with the delegate.
TParamItemDelegate::TParamItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view) {
  m_core = std::make_unique<TParamInteraction>(std::make_unique<Host>(this), TParamControlKind::ItemDelegate,
                                               m_options, nullptr);
  if (!view) return;
  // Mouse tracking on both the view and its viewport delivers moves without a button held, which
  // hover highlighting needs. The viewport's filter sees the mouse and tool tips; the view's
  // filter sees keys.
  view->setMouseTracking(true);
  view->viewport()->setMouseTracking(true);
  view->viewport()->installEventFilter(this);
  view->installEventFilter(this);
  // Registers a factory of per-cell sources and an id-to-index lookup; the destructor unregisters
  // them.
  ParamAccessibleDelegateReady(
      view, this,
      {[this](const QPersistentModelIndex& cell) -> std::unique_ptr<TParamAccessSource> {
         return std::make_unique<CellSource>(this, cell);
       },
       [this](int item) { return IndexOf(item); }});
}

// m_view may already be null here; the call receives whatever remains.
TParamItemDelegate::~TParamItemDelegate() { ParamAccessibleDelegateGone(m_view.data(), this); }

QAbstractItemView* TParamItemDelegate::View() const {
  // qobject_cast, not a static cast: a view being destroyed (whose focus goes
  // through our event filter as it does) is no longer a view.
  return qobject_cast<QAbstractItemView*>(m_view.data());
}

void TParamItemDelegate::SetMarkupRole(int role) {
  m_role = role;
  if (View()) View()->viewport()->update();
}

void TParamItemDelegate::SetParamColor(TColor v) {
  m_paramColor = v;
  if (View()) View()->viewport()->update();
}

bool TParamItemDelegate::Editing() const { return m_core->Editing(); }
QModelIndex TParamItemDelegate::HoverIndex() const { return IndexOf(m_core->HoverItem()); }
int TParamItemDelegate::FocusParam() const { return m_core->FocusParam(); }
QModelIndex TParamItemDelegate::EditedIndex() const { return IndexOf(m_core->EditedItem()); }
TParamEditCycle* TParamItemDelegate::EditCycle() const { return m_core->Cycle(); }

// ------------------------------------------------------------------ cells

TParamItem TParamItemDelegate::ItemOf(const QModelIndex& index) const {
  if (!index.isValid()) return kNoParamItem;
  const QPersistentModelIndex key(index);
  if (const auto it = m_ids.constFind(key); it != m_ids.constEnd()) return it.value();
  // Cells no longer pointed at are forgotten now and then, so the tables stay small.
  if (m_ids.size() > 256) const_cast<TParamItemDelegate*>(this)->Forget();
  const TParamItem id = NewCellId();
  m_ids.insert(key, id);
  m_cells.insert(id, key);
  return id;
}

QModelIndex TParamItemDelegate::IndexOf(TParamItem item) const {
  const auto it = m_cells.constFind(item);
  return it == m_cells.constEnd() ? QModelIndex() : QModelIndex(it.value());
}

// Only ids the core still references through ItemRefs survive. The reverse table is rebuilt from
// them, skipping indexes that became invalid, so a kept id whose cell is gone maps to an invalid
// index. A forgotten cell gets a fresh id on its next ItemOf.
void TParamItemDelegate::Forget() {
  QHash<TParamItem, QPersistentModelIndex> kept;
  for (TParamItem* ref : m_core->ItemRefs())
    if (m_cells.contains(*ref)) kept.insert(*ref, m_cells.value(*ref));
  m_cells = kept;
  m_ids.clear();
  for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
    if (it.value().isValid()) m_ids.insert(it.value(), it.key());
}

std::string TParamItemDelegate::Markup(const QModelIndex& index) const {
  return index.isValid() ? index.data(m_role).toString().toStdString() : std::string();
}

// Before any paint of the column, a 3,1,3,1 margin is used: a visual rect of (0, 0, 100×20) gives
// (3, 1, 94×18).
QRect TParamItemDelegate::TextRect(const QModelIndex& index) const {
  if (!View() || !index.isValid()) return QRect();
  const QRect cell = View()->visualRect(index);
  // The margins are per column, so every row of a column shares what the last paint measured.
  return cell.marginsRemoved(m_textMargins.value(index.column(), QMargins(3, 1, 3, 1)));
}

THTMLDrawArgs TParamItemDelegate::Args() const {
  THTMLDrawArgs a;
  a.PictureCache = &m_pictureCache;
  a.WordWrap = true;
  a.ParamColor = m_paramColor;
  a.ShadowColor = clGray;
  a.BlinkOn = false;
  a.LineSpacing = m_options.lineSpacing;
  a.RightToLeft = View() && View()->layoutDirection() == Qt::RightToLeft;
  return a;
}

// A missing href and an empty value both give an empty string.
std::string TParamItemDelegate::GetParam(const QModelIndex& index, const std::string& href) const {
  std::string value;
  if (!GetHREFValue(Markup(index), href, value)) return std::string();
  return InvHTMLPrep(value);
}

bool TParamItemDelegate::SetParam(const QModelIndex& index, const std::string& href, const std::string& value) {
  if (!index.isValid()) return false;
  std::string markup = Markup(index);
  // Fails when href is not in the markup. The value is entity-encoded before it goes in, and the
  // write itself goes through the core.
  if (!SetHREFValue(markup, href, HTMLPrep(value))) return false;
  return m_core->WriteMarkup(ItemOf(index), markup, href);
}

QRect TParamItemDelegate::ParamRect(const QModelIndex& index, int n) const {
  return ToQRect(m_core->ParamRect(ItemOf(index), n));
}

void TParamItemDelegate::EditParam(const QModelIndex& index, const std::string& href) {
  if (!index.isValid() || !View()) return;
  const QPointer<TParamItemDelegate> alive(this);
  const QPersistentModelIndex cell(index);
  View()->setCurrentIndex(index);
  // The application's handlers of the move may have freed this delegate or the cell.
  if (!alive || !cell.isValid()) return;
  m_core->EditParam(ItemOf(cell), href);
}

// ------------------------------------------------------------------ paint

void TParamItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString markup = index.data(m_role).toString();
  opt.text.clear();  // the style draws the cell without its text: the markup comes on top
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  if (text.isEmpty()) text = opt.rect;
  // Trace: opt.rect (0, 0, 100×20) with a text rect running from (4, 2) to right 95 and bottom 17
  // gives margins 4, 2, 4, 2, since opt.rect.right() is 99.
  m_textMargins.insert(index.column(), QMargins(text.left() - opt.rect.left(), text.top() - opt.rect.top(),
                                                opt.rect.right() - text.right(), opt.rect.bottom() - text.bottom()));
  const bool selected = opt.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active)  ? QPalette::Active
                                                                            : QPalette::Inactive;
  painter->save();
  TCanvas canvas(painter);
  canvas.Font()->AssignQFont(opt.font);
  canvas.Font()->SetColor(FromQColor(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text)));
  canvas.Brush()->SetColor(clNone);
  THTMLDrawArgs args = Args();
  // Uses a plain lookup rather than ItemOf, so painting never creates ids. A cell the core has not
  // seen gets no parameter focus or hover.
  const TParamItem item = m_ids.value(QPersistentModelIndex(index), kNoParamItem);
  const bool current = View() && View()->hasFocus() && View()->currentIndex() == index;
  // The focused current cell with an id shows the core's focused parameter; a current cell without
  // an id uses 0; any other cell uses -1.
  args.FocusIndex = current && item != kNoParamItem ? m_core->FocusParam() : current ? 0 : -1;
  args.HoverIndex = item != kNoParamItem && m_core->HoverItem() == item ? m_core->HoverIndex() : -1;
  args.HoverTracking = m_options.hover;
  args.HoverColor = m_options.hover ? m_hoverColor : clNone;
  args.HoverFontColor = m_options.hover ? m_hoverFontColor : clNone;
  args.ButtonDown = m_core->MouseIsDown();
  // On a selected cell, parameters take the highlighted text colour so they stay readable on the
  // selection.
  if (selected) args.ParamColor = canvas.Font()->Color();
  // The mouse position drives hover drawing; (-1, -1) is used when there is no widget to map it
  // into.
  const QPoint mouse = widget ? widget->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
  THTMLLayout(&canvas, markup.toStdString(), ToTRect(text), args).Draw(TPoint(mouse.x(), mouse.y()));
  painter->restore();
}

QSize TParamItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Only the font and the width matter here: the cell's own font, if it has
  // one, over the view's (the rest of the style option is for painting).
  QFont font = option.font;
  if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid() && !cellFont.isNull())
    font = qvariant_cast<QFont>(cellFont).resolve(option.font);
  const QString markup = index.data(m_role).toString();
  const QMargins margins = m_textMargins.value(index.column(), QMargins(3, 1, 3, 1));
  const bool wrap = option.features & QStyleOptionViewItem::WrapText;
  // Without word wrap, or before the cell has a width, 1 << 20 makes the width effectively
  // unbounded, so the markup is measured on its natural lines.
  const int width = wrap && option.rect.width() > 0
                        ? std::max(1, option.rect.width() - margins.left() - margins.right())
                        : 1 << 20;
  // Sizes depend on the font, so the whole cache is dropped whenever the font changes.
  if (font != m_sizesFont) {
    m_sizes.clear();
    m_sizesFont = font;
  }
  // Caps the cache; it is emptied once, rather than trimmed, when it passes 100000 entries.
  if (m_sizes.size() > 100000) m_sizes.clear();
  // One lookup: a new entry starts as an invalid size and is measured now.
  QSize& size = m_sizes[qMakePair(markup, width)];
  if (size.isValid()) return size;
  TCanvas* c = m_measure.Canvas();
  c->Font()->AssignQFont(font);
  const THTMLLayoutResult m = THTMLLayout(c, markup.toStdString(), TRect(0, 0, width, 1 << 20), Args()).Measure();
  // Adds 2 pixels of width on top of the text margins.
  size = QSize(m.ExtentX + 2 + margins.left() + margins.right(), m.ExtentY + margins.top() + margins.bottom());
  return size;
}

QWidget* TParamItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  // Returning nullptr opens no editor. Markup that has parameters is edited only through them, and
  // with WholeCellEditing off no cell is edited whole.
  if (!m_wholeCell || ParamRefsOf(Markup(index)).count > 0) return nullptr;
  return QStyledItemDelegate::createEditor(parent, option, index);
}

// ----------------------------------------------------------------- events

bool TParamItemDelegate::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* view = View();
  if (!view) return false;
  QWidget* viewport = view->viewport();
  const QPointer<TParamItemDelegate> alive(this);
  const QPointer<QObject> target(watched);
  const auto gone = [&] { return !alive || !target; };
  if (watched == viewport) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_core->MouseMove(TPoint(p.x(), p.y()));
        return gone();
      }
      // Qt gives the view the leave after its viewport: the exit comes once
      // Qt is done with both, when a handler may free the view.
      case QEvent::Leave: m_core->MouseLeave(true); return gone();
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        // Buttons other than right and middle count as left.
        const TMouseButton button = e->button() == Qt::RightButton    ? mbRight
                                    : e->button() == Qt::MiddleButton ? mbMiddle
                                                                      : mbLeft;
        bool passOn = false;
        // The core calls the lambda when the press is not on a parameter.
        m_core->MouseDown(button, TPoint(p.x(), p.y()), [&] { passOn = true; });
        // A press on a parameter is the delegate's; elsewhere the view selects.
        return gone() || !passOn;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        // On release, any button other than left is reported as right.
        m_core->MouseUp(e->button() == Qt::LeftButton ? mbLeft : mbRight, TPoint(p.x(), p.y()));
        return gone();
      }
      case QEvent::ToolTip: {
        auto* e = static_cast<QHelpEvent*>(event);
        THintInfo info;
        info.CursorPos = TPoint(e->pos().x(), e->pos().y());
        bool ours = true;
        // The core calls the lambda when it leaves the tip to the view.
        const bool show = m_core->HintShow(info, [&] {
          ours = false;
          return false;
        });
        if (gone()) return true;
        if (!ours) return false;  // the view shows the model's tool tip
        if (show && !info.HintStr.empty())
          QToolTip::showText(QPoint(info.HintPos.X, info.HintPos.Y), QString::fromStdString(info.HintStr), viewport,
                             ToQRect(info.CursorRect));
        else
          QToolTip::hideText();
        return true;
      }
      default: return false;
    }
  }
  if (watched == view && event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    unsigned short key = VirtualKeyFromQt(e);
    // The core clears key when it moved the focus between parameters of the current cell.
    // Otherwise the arrow reaches the view, which moves to the neighbouring cell.
    if (key == VK_LEFT || key == VK_RIGHT) {
      m_core->KeyDownBefore(key);
      return key == 0 || gone();  // key 0: moved between the parameters of the current cell
    }
    // F2 is consumed only when the core acted on it; otherwise the view's own edit trigger still
    // sees it.
    if (key == VK_F2 && (m_core->KeyDownAfter(key) || gone())) return true;
    // Return, Enter and space go to the core first, and pass to the view when the core does not
    // handle them.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return m_core->KeyPress('\r') || gone();
    if (e->key() == Qt::Key_Space) return m_core->KeyPress(' ') || gone();
  }
  return false;
}
