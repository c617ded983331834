// The string forms the design-time editors read and write. Byte 0 picks the
// form, the rest is its text:
//   0  a designer's property grid: text typed into a published property of each
//      control is taken only when it fits the property's type, and what the
//      grid shows reads back unchanged;
//   1  the label's markup property through the markup editor's text box and back
//      (as the Designer's "Edit markup" runs it): nothing lost;
//   2  the list controls' items property: read back item for item;
//   3  the parameter-info dialog: the anchor its fields make is read back by
//      the markup routines field for field;
//   4  the text box's tag operations (wrap the selection, remove the pair around
//      the caret, set a tag's attribute): the selection stays in the text, and
//      wrapping then removing gives the text back.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "design/DesignIntf.h"
#include "design/paramedit.h"
#include "design/paramprop.h"
#include "fuzz/FuzzApplication.h"
#include "markup/ParHTML.h"
#include "platform/SysUtils.h"

using namespace paramcontrols;

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "design string forms: %s\ninput: %s\n", what.c_str(),
               QByteArray(input.data(), static_cast<qsizetype>(input.size())).toPercentEncoding().constData());
  std::abort();
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

struct Controls {
  TParamLabel label;
  TParamListBox list;
  TParamCheckList check;
  TParamTreeview tree;
  Tparameditor editor;
  TParamInfo info;
};

Controls& Shared() {
  static Controls& c = *new Controls;  // lives as long as the application
  return c;
}

void PropertyText(std::string_view input) {
  if (input.empty()) return;
  Controls& c = Shared();
  TComponent* const components[] = {&c.label, &c.list, &c.check, &c.tree};
  TComponent* component = components[static_cast<std::uint8_t>(input[0]) % 4];
  const std::vector<const TPropInfo*> props = GetPropList(component);
  if (props.empty() || input.size() < 2) return;
  const TPropInfo* prop = props[static_cast<std::uint8_t>(input[1]) % props.size()];
  const std::string text(input.substr(2));
  auto editor = GetPropertyEditor(nullptr, component, prop->Name);
  if (!editor) Fail("no editor for published property " + prop->Name, input);
  const std::string before = editor->GetValue();
  editor->SetValue(text);
  const std::string after = editor->GetValue();
  switch (prop->Kind) {
    case TTypeKind::tkInteger: {
      int v = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if ((r.ec != std::errc() || r.ptr != text.data() + text.size()) && after != before)
        Fail(prop->Name + " took text that is no number: " + text, input);
      break;
    }
    case TTypeKind::tkEnumeration:
      if (!SameText(text, "True") && !SameText(text, "False") && after != before)
        Fail(prop->Name + " took text that is no Boolean: " + text, input);
      break;
    case TTypeKind::tkClass:
    case TTypeKind::tkString:
      if (prop->Kind == TTypeKind::tkClass && after != before) Fail(prop->Name + " took typed text", input);
      break;
  }
  // What the grid shows, typed in again, changes nothing.
  editor->SetValue(after);
  if (editor->GetValue() != after) Fail(prop->Name + " shows " + after + " but reads it back differently", input);
  // The control still lays its text out with whatever it took.
  (void)c.label.sizeHint();
  (void)c.label.heightForWidth(120);
}

void LabelThroughMemo(std::string_view input) {
  Controls& c = Shared();
  c.label.setHtmlText(QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size())));
  const QString property = c.label.htmlText();
  c.label.setHtmlText(property);
  if (c.label.htmlText() != property) Fail("the label's markup reads back differently", input);
  // The Designer's "Edit markup": the property into the memo, the memo's
  // lines (CR LF) back into the property (LF).
  c.editor.SetMemoText(property.toStdString());
  const QString back = QString::fromStdString(c.editor.MemoText()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (back != property)
    Fail("the markup changed on its way through the memo: " + back.toStdString() + " from " + property.toStdString(),
         input);
}

void Items(std::string_view input) {
  Controls& c = Shared();
  QStringList items;
  for (const std::string& part : Split(input, '\x1e')) items << QString::fromUtf8(part.data(), std::ssize(part));
  for (TParamListBase* list : {static_cast<TParamListBase*>(&c.list), static_cast<TParamListBase*>(&c.check)}) {
    list->setItems(items);
    if (list->items() != items) Fail("the items read back differently", input);
  }
}

void ParameterInfo(std::string_view input) {
  Controls& c = Shared();
  std::vector<std::string> f = Split(input, '\x1e');
  f.resize(5);
  c.info.pid->setText(QString::fromUtf8(f[0].data(), std::ssize(f[0])));
  c.info.pval->setText(QString::fromUtf8(f[1].data(), std::ssize(f[1])));
  c.info.phint->setText(QString::fromUtf8(f[2].data(), std::ssize(f[2])));
  c.info.ptype->setCurrentIndex(f[3].empty() ? 0 : static_cast<std::uint8_t>(f[3][0]) % c.info.ptype->count());
  c.info.pextra->setText(QString::fromUtf8(f[4].data(), std::ssize(f[4])));
  const std::string anchor = c.info.Anchor();
  // Fields as the line edits hold them (a line edit keeps no line breaks).
  const std::string id = c.info.pid->text().toStdString(), value = c.info.pval->text().toStdString();
  const std::string hint = c.info.phint->text().toStdString(), extra = c.info.pextra->text().toStdString();
  // The dialog writes the fields as typed: only fields without quotes, tags
  // and entities read back as they were.
  for (const std::string* s : {&id, &value, &hint, &extra})
    if (s->find_first_of("\"<>&") != std::string::npos) return;
  if (id.empty()) return;
  std::string cls, readValue, props, readHint;
  if (!ExtractParamInfo(anchor, id, cls, readValue, props, readHint)) Fail("no parameter in " + anchor, input);
  const std::string wantClass = UpperCase(TParamInfo::TypeClass(c.info.ptype->currentIndex()));
  if (cls != wantClass) Fail("class " + cls + " read from " + anchor, input);
  if (readValue != (value.empty() ? "?" : value)) Fail("value " + readValue + " read from " + anchor, input);
  if (props != extra) Fail("props " + props + " read from " + anchor, input);
  if (readHint != hint) Fail("hint " + readHint + " read from " + anchor, input);
}

void TagOperations(std::string_view input) {
  static const std::pair<const char*, const char*> kTags[] = {
      {"<B>", "</B>"}, {"<FONT ", "</FONT>"}, {"<A ", "</A>"}, {"<P ", "</P>"}, {"<SHAD>", "</SHAD>"}, {"<I>", "</I>"}};
  static const char* const kProps[] = {"color", "face", "size", "href", "align", "bgcolor"};
  if (input.size() < 4) return;
  TMemoText m;
  const std::uint8_t ops = static_cast<std::uint8_t>(input[0]);
  m.SelStart = static_cast<std::uint8_t>(input[1]);
  m.SelLength = static_cast<std::uint8_t>(input[2]) % 16;
  m.Text = std::string(input.substr(3));
  const auto inText = [&m] {
    const int size = static_cast<int>(m.Text.size());
    return m.SelStart >= 0 && m.SelLength >= 0 && m.SelStart + m.SelLength <= size;
  };
  const auto& [open, close] = kTags[ops % std::size(kTags)];
  // Plain text, wrapped and unwrapped again, is what it was.
  if (m.Text.find_first_of("<>") == std::string::npos && inText()) {
    const std::string text = m.Text;
    const std::string selected = m.Text.substr(static_cast<size_t>(m.SelStart), static_cast<size_t>(m.SelLength));
    const std::string whole = std::string(open) + (open[std::string_view(open).size() - 1] == '>' ? "" : "x=\"1\">");
    InsertTags(m, whole, close);
    if (!inText()) Fail("the selection left the text after wrapping it", input);
    if (!HasTags(m, open, close)) Fail("no pair around the caret after wrapping", input);
    if (!RemoveTags(m, open, close)) Fail("the pair just made could not be removed", input);
    if (m.Text != text) Fail("wrapping and removing gave " + m.Text, input);
    if (!inText() || m.Text.substr(static_cast<size_t>(m.SelStart), static_cast<size_t>(m.SelLength)) != selected)
      Fail("the selection moved off its text", input);
  }
  // Any text: every operation keeps the selection inside the text.
  const std::string value = ops & 0x40 ? "#FF0000" : "a b";
  const char* prop = kProps[(ops >> 3) % std::size(kProps)];
  if (ChangeTagProp(m, open, close, value, prop) && !inText()) Fail("ChangeTagProp moved the selection out", input);
  (void)ScanBackward(m, open, close);
  (void)ScanForward(m, open, close);
  if (RemoveTags(m, open, close) && !inText()) Fail("RemoveTags moved the selection out", input);
  InsertAtSelStart(m, "<BR>");
  if (!inText()) Fail("InsertAtSelStart moved the selection out", input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: PropertyText(input); break;
    case 1: LabelThroughMemo(input); break;
    case 2: Items(input); break;
    case 3: ParameterInfo(input); break;
    default: TagOperations(input); break;
  }
  return 0;
}
