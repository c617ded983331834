// The Qt properties of the markup controls: the accessors that Qt Designer,
// .ui forms and QObject::setProperty reach, mapped onto the controls' own
// published properties.
#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "controls/ParamLabel.h"
#include "controls/ParamListBase.h"
#include "controls/paramtreeview.h"

namespace {

// A fully transparent (or invalid) Qt colour stands for clNone, as ToQColor
// gives clNone back.
TColor ToTColor(const QColor& c) { return !c.isValid() || c.alpha() == 0 ? clNone : FromQColor(c); }

std::string Utf8(const QString& s) { return s.toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------------------
// TParamLabel

QString TParamLabel::htmlText() const {
  QString text;
  for (int i = 0; i < m_html.Count(); ++i) {
    if (i > 0) text += u'\n';
    text += FromUtf8(m_html[i]);
  }
  return text;
}

void TParamLabel::setHtmlText(const QString& text) { m_html.SetText(Utf8(text)); }
QColor TParamLabel::paramColor() const { return ToQColor(ParamColor()); }
void TParamLabel::setParamColor(const QColor& c) { SetParamColor(ToTColor(c)); }
QColor TParamLabel::hoverColor() const { return ToQColor(HoverColor()); }
void TParamLabel::setHoverColor(const QColor& c) { SetHoverColor(ToTColor(c)); }
QColor TParamLabel::hoverFontColor() const { return ToQColor(HoverFontColor()); }
void TParamLabel::setHoverFontColor(const QColor& c) { SetHoverFontColor(ToTColor(c)); }
QColor TParamLabel::shadowColor() const { return ToQColor(ShadowColor()); }
void TParamLabel::setShadowColor(const QColor& c) { SetShadowColor(ToTColor(c)); }

// ---------------------------------------------------------------------------
// TParamListBase

QStringList TParamListBase::items() const {
  QStringList list;
  const TStringList* strings = Items();
  list.reserve(strings->Count());
  for (int i = 0; i < strings->Count(); ++i) list << FromUtf8((*strings)[i]);
  return list;
}

void TParamListBase::setItems(const QStringList& items) {
  TStringList* strings = Items();
  strings->BeginUpdate();
  strings->Clear();
  for (const QString& item : items) strings->Add(Utf8(item));
  strings->EndUpdate();
}

QColor TParamListBase::paramColor() const { return ToQColor(ParamColor()); }
void TParamListBase::setParamColor(const QColor& c) { SetParamColor(ToTColor(c)); }
QColor TParamListBase::hoverColor() const { return ToQColor(HoverColor()); }
void TParamListBase::setHoverColor(const QColor& c) { SetHoverColor(ToTColor(c)); }
QColor TParamListBase::hoverFontColor() const { return ToQColor(HoverFontColor()); }
void TParamListBase::setHoverFontColor(const QColor& c) { SetHoverFontColor(ToTColor(c)); }
QColor TParamListBase::selectionColor() const { return ToQColor(SelectionColor()); }
void TParamListBase::setSelectionColor(const QColor& c) { SetSelectionColor(ToTColor(c)); }
QColor TParamListBase::selectionFontColor() const { return ToQColor(SelectionFontColor()); }
void TParamListBase::setSelectionFontColor(const QColor& c) { SetSelectionFontColor(ToTColor(c)); }
QColor TParamListBase::shadowColor() const { return ToQColor(ShadowColor()); }
void TParamListBase::setShadowColor(const QColor& c) { SetShadowColor(ToTColor(c)); }

// ---------------------------------------------------------------------------
// TParamTreeview

QString TParamTreeview::nodes() const {
  QString text;
  const TTreeNodes* all = Items();
  for (int i = 0; i < all->Count(); ++i) {
    const TTreeNode* node = all->Item(i);
    if (i > 0) text += u'\n';
    text += QString(node->Level(), u'\t');
    QString caption = FromUtf8(node->Text());
    // A line break would start another node, a leading tab would move it a level down.
    caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
    caption.replace(u'\r', u' ').replace(u'\n', u' ');
    qsizetype tabs = 0;
    while (tabs < caption.size() && caption[tabs] == u'\t') ++tabs;
    caption.replace(0, tabs, QString(tabs, u' '));
    text += caption;
  }
  // An empty top-level node last would read back as the text's final line
  // break (which is ignored): a further line break keeps it.
  if (all->Count() > 0 && text.endsWith(u'\n')) text += u'\n';
  if (all->Count() == 1 && text.isEmpty()) text = QStringLiteral("\n");
  return text;
}

void TParamTreeview::setNodes(const QString& text) {
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  TTreeNodes* all = Items();
  all->BeginUpdate();
  all->Clear();
  // The last node added at each level down to the current one.
  std::vector<TTreeNode*> path;
  for (QString line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    qsizetype tabs = 0;
    while (tabs < line.size() && line[tabs] == u'\t') ++tabs;
    const size_t level = std::min(static_cast<size_t>(tabs), path.size());
    path.resize(level);
    TTreeNode* parent = level > 0 ? path.back() : nullptr;
    path.push_back(all->AddChild(parent, Utf8(line.mid(tabs))));
  }
  all->EndUpdate();
}

QColor TParamTreeview::paramColor() const { return ToQColor(ParamColor()); }
void TParamTreeview::setParamColor(const QColor& c) { SetParamColor(ToTColor(c)); }
QColor TParamTreeview::hoverColor() const { return ToQColor(HoverColor()); }
void TParamTreeview::setHoverColor(const QColor& c) { SetHoverColor(ToTColor(c)); }
QColor TParamTreeview::hoverFontColor() const { return ToQColor(HoverFontColor()); }
void TParamTreeview::setHoverFontColor(const QColor& c) { SetHoverFontColor(ToTColor(c)); }
QColor TParamTreeview::selectionColor() const { return ToQColor(SelectionColor()); }
void TParamTreeview::setSelectionColor(const QColor& c) { SetSelectionColor(ToTColor(c)); }
QColor TParamTreeview::selectionFontColor() const { return ToQColor(SelectionFontColor()); }
void TParamTreeview::setSelectionFontColor(const QColor& c) { SetSelectionFontColor(ToTColor(c)); }
QColor TParamTreeview::shadowColor() const { return ToQColor(ShadowColor()); }
void TParamTreeview::setShadowColor(const QColor& c) { SetShadowColor(ToTColor(c)); }
