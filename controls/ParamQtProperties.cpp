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
  // A last line that is empty needs its break: the text is read back line for line.
  if (m_html.Count() > 0 && m_html[m_html.Count() - 1].empty()) text += u'\n';
  return text;
}

void TParamLabel::setHtmlText(const QString& text) { m_html.SetText(Utf8(text)); }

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

