/*
 * Puts framework-style properties and events over Qt widgets. TEdit forwards textChanged to
 * Change, and TMaskEdit converts between the framework's edit mask and QLineEdit's input mask. The
 * spin box, list box and date picker map values, selection and formats onto QSpinBox, QListWidget
 * and QDateTimeEdit. The date picker reads FormatSettings, loading them when still unset, and
 * turns the framework's format letters into Qt's.
 */
#include "platform/StdCtrls.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <climits>

namespace paramcontrols {

TEdit::TEdit(TComponent* AOwner, QWidget* parent) : TControlT<QLineEdit>(AOwner, parent) {
  // textChanged fires for setText too, so OnChange is raised for text set in code as well as for
  // typing.
  QObject::connect(this, &QLineEdit::textChanged, [this] { Change(); });
}

int TEdit::WidthToShow(const std::string& text) const {
  // As QLineEdit sizes itself, for this text: its margins, a cursor, the style's frame.
  const QFontMetrics fm(QWidget::font());
  const QMargins tm = QLineEdit::textMargins();
  const int w = fm.horizontalAdvance(QString::fromStdString(text)) + 2 * 2 + tm.left() + tm.right() + 1;
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  return QWidget::style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, fm.height()), this).width();
}

// ------------------------------------------------------------------ TMaskEdit

TMaskEdit::TMaskEdit(TComponent* AOwner, QWidget* parent) : TEdit(AOwner, parent) {}

void TMaskEdit::SetEditMask(const std::string& mask) {
  // The text is read under the old mask before the mask changes; SetText then places it into the
  // new one.
  const std::string keep = IsMasked() ? Text() : TEdit::Text();
  m_maskText = mask;
  m_mask = TEditMask(mask);
  QLineEdit::setInputMask(QString::fromStdString(m_mask.QtInputMask()));
  SetText(keep);
}

std::string TMaskEdit::EditText() const {
  if (!IsMasked()) return TEdit::Text();
  // With a mask, the shown text, literals and blanks included, is what TEditMask works on.
  return QLineEdit::displayText().toStdString();
}

void TMaskEdit::SetEditText(const std::string& text) {
  if (!IsMasked()) {
    TEdit::SetText(text);
    return;
  }
  // The line edit fills its mask from a text without blanks: give it the
  // characters position by position.
  const std::string placed = m_mask.EditTextFromText(text);
  std::string feed;
  // Example, if Blank() were '_': the placed text "12_4" is fed as "12 4".
  for (size_t i = 0; i < placed.size(); ++i) feed += placed[i] == m_mask.Blank() ? ' ' : placed[i];
  QLineEdit::setText(QString::fromStdString(feed));
}

std::string TMaskEdit::Text() const {
  if (!IsMasked()) return TEdit::Text();
  return m_mask.TextFromEditText(EditText());
}

void TMaskEdit::SetText(const std::string& text) { SetEditText(text); }

void TMaskEdit::ValidateEdit() const {
  if (!Validate()) throw EDBEditError("Invalid input value");
}

// ------------------------------------------------------------------ TSpinEdit

TSpinEdit::TSpinEdit(TComponent* AOwner, QWidget* parent) : TControlT<QSpinBox>(AOwner, parent) {
  // The full int range leaves the spin box unbounded; Qt's default range is 0 to 99.
  QSpinBox::setRange(INT_MIN, INT_MAX);
  QSpinBox::setSingleStep(1);
}

void TSpinEdit::SetText(const std::string& text) {
  bool ok = false;
  const int v = QString::fromStdString(text).trimmed().toInt(&ok);
  // Surrounding spaces are trimmed: " 42 " sets 42, while "4x" or "" sets 0.
  QSpinBox::setValue(ok ? v : 0);
}

int TSpinEdit::WidthToShow(const std::string& text) const {
  // As QAbstractSpinBox sizes itself from its widest value, for this text.
  const QFontMetrics fm(QWidget::font());
  // The text is measured with one space appended plus 2 pixels; the style then adds buttons and
  // frame to this content size, whose height is the inner line edit's.
  const int w = fm.horizontalAdvance(QString::fromStdString(text) + QLatin1Char(' ')) + 2;
  QStyleOptionSpinBox opt;
  initStyleOption(&opt);
  const QSize content(w, QAbstractSpinBox::lineEdit()->sizeHint().height());
  return QWidget::style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, this).width();
}

// ------------------------------------------------------------------- TListBox

TListBox::TListBox(TComponent* AOwner, QWidget* parent) : TControlT<QListWidget>(AOwner, parent) {
  // Any change to the string list rebuilds the whole widget, and clearing it drops the current
  // selection.
  m_items.OnChange = [this](TObject*) { SyncItems(); };
  QListWidget::setSelectionMode(QAbstractItemView::SingleSelection);
}

void TListBox::SyncItems() {
  QListWidget::clear();
  for (int i = 0; i < m_items.Count(); ++i) QListWidget::addItem(QString::fromStdString(m_items[i]));
}

int TListBox::ItemIndex() const {
  const QList<QListWidgetItem*> selected = QListWidget::selectedItems();
  // The selection decides, not the current row; single selection allows at most one selected item.
  return selected.isEmpty() ? -1 : QListWidget::row(selected.first());
}

void TListBox::SetItemIndex(int index) {
  // Both the current row and the selection are reset, so ItemIndex reads -1 afterwards.
  if (index < 0 || index >= QListWidget::count()) {
    QListWidget::setCurrentRow(-1);
    QListWidget::clearSelection();
    return;
  }
  QListWidget::setCurrentRow(index);
}

void TListBox::SetCtl3D(bool v) {
  m_ctl3d = v;
  QFrame::setFrameStyle(v ? (QFrame::StyledPanel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
}

int TListBox::TextWidth(const std::string& text) const {
  return QFontMetrics(QWidget::font()).horizontalAdvance(QString::fromStdString(text));
}

void TListBox::GetScrollRange(int& minPos, int& maxPos) const {
  const QScrollBar* bar = QListWidget::verticalScrollBar();
  minPos = bar ? bar->minimum() : 0;
  maxPos = bar ? bar->maximum() : 0;
}

int TListBox::ScrollBarWidth() const { return QWidget::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// ------------------------------------------------------------ TDateTimePicker

namespace {
// The framework's date and time format letters to Qt's.
QString QtFormat(const std::string& f) {
  QString out;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    switch (c) {
      // Either case of m gives months and either case of n gives minutes, since Qt writes months
      // as M and minutes as m.
      case 'm': case 'M': out += 'M'; break;
      case 'n': case 'N': out += 'm'; break;
      case 'h': case 'H': out += 'H'; break;
      case 'd': case 'D': out += 'd'; break;
      case 'y': case 'Y': out += 'y'; break;
      case 's': case 'S': out += 's'; break;
      case '/': out += QChar(FormatSettings.DateSeparator); break;
      case ':': out += QChar(FormatSettings.TimeSeparator); break;
      default:
        // Example, with ':' as TimeSeparator: "h:nn AM/PM" becomes "H:mm' 'AP" and then "h:mm'
        // 'AP"; other characters, here the space, are quoted as Qt literals.
        if (UpperCase(f.substr(i, 5)) == "AM/PM") {
          out += "AP";
          i += 4;
          // 12-hour clock: Qt wants lower-case h for it.
          out.replace('H', 'h');
        } else {
          out += '\'' + QString(QChar(c)) + '\'';
        }
    }
  }
  return out;
}
}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner, QWidget* parent) : TControlT<QDateTimeEdit>(AOwner, parent) {
  ApplyKind();
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
  m_kind = kind;
  ApplyKind();
}

void TDateTimePicker::ApplyKind() {
  // FormatSettings is loaded from the system locale on first use, while its short date format is
  // still empty.
  if (FormatSettings.ShortDateFormat.empty()) LoadFormatSettings();
  // The value is saved before the format changes and set again after the limits are cleared, so
  // switching kind keeps it.
  const QDateTime keep = QDateTimeEdit::dateTime();
  QDateTimeEdit::setCalendarPopup(m_kind == dtkDate);
  QDateTimeEdit::setDisplayFormat(QtFormat(m_kind == dtkDate ? FormatSettings.ShortDateFormat : FormatSettings.LongTimeFormat));
  // A format without a date narrows the allowed dates to the current one;
  // whatever the kind, the picker takes any date and time again.
  QDateTimeEdit::clearMinimumDateTime();
  QDateTimeEdit::clearMaximumDateTime();
  QDateTimeEdit::setDateTime(keep);
}

// Built from the date alone, so the time of day is dropped and the value is whole.
TDateTime TDateTimePicker::Date() const { return EncodeDate(QDateTimeEdit::date().year(), QDateTimeEdit::date().month(), QDateTimeEdit::date().day()); }

void TDateTimePicker::SetDate(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  QDateTimeEdit::setDate(QDate(y, m, d));
}

TDateTime TDateTimePicker::Time() const {
  const QTime t = QDateTimeEdit::time();
  // Milliseconds are dropped, so Time is in whole seconds.
  return EncodeTime(t.hour(), t.minute(), t.second());
}

void TDateTimePicker::SetTime(TDateTime value) {
  int h, mi, s, ms;
  DecodeTime(value, h, mi, s, ms);
  QDateTimeEdit::setTime(QTime(h, mi, s));
}

bool TDateTimePicker::DroppedDown() const {
  const QCalendarWidget* cal = QDateTimeEdit::calendarWidget();
  // The calendar counts as dropped down only while it sits in a window of its own and that window
  // is visible.
  return QDateTimeEdit::calendarPopup() && cal && cal->window() != window() && cal->window()->isVisible();
}

void TDateTimePicker::DropDown() {
  if (!QDateTimeEdit::calendarPopup()) return;
  // As a click on the drop-down button at the right edge.
  const QPointF at(width() - 4, height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Only the press is sent, straight to mousePressEvent; no release follows.
  QDateTimeEdit::mousePressEvent(&press);
}

}  // namespace paramcontrols
