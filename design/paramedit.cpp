/*
 * Implements the list-markup editor dialog and the tag-editing helpers it uses. The free functions
 * work on a TMemoText, which is a UTF-8 copy of the memo text with a byte-offset selection. They
 * find the opening and closing tags enclosing the caret, insert or remove tag pairs, set
 * attributes, and shift the selection to match. TParamEditorBase reads the memo into a TMemoText
 * with GetMemo, applies one helper, writes the result back with SetMemo as one undoable edit, and
 * then refreshes its check buttons from the tags around the caret. TParamInfo is the dialog that
 * builds a parameter anchor, which QueryParameterInfo hands back for insertion.
 */
#include "design/paramedit.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

using namespace paramcontrols;

// ---------------------------------------------------------------------------
// Tag operations

namespace {

// Upper-cases ASCII letters only, so tags compare ignoring case while the bytes of multi-byte
// UTF-8 characters, and with them all byte offsets, stay unchanged.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The memo's text as typed, its lines joined with line feeds. (Its plain-text
// read turns no-break spaces into blanks, which would lose them from the markup.)
QString MemoPlain(const QPlainTextEdit* memo) {
  // The loop maps the separator characters it lists to '\n', so lines are joined by line feeds
  // alone and offsets match the cursor's positions.
  QString t = memo->document()->toRawText();
  for (QChar& c : t)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
      c = QLatin1Char('\n');
  return t;
}

// Brings the selection inside the text: SelStart into [0, size], and SelLength so the selection
// ends at or before the text's end. For example, 5 bytes of text with SelStart 7 and SelLength 3
// become 5 and 0.
void Clamp(TMemoText& m) {
  const int size = static_cast<int>(m.Text.size());
  m.SelStart = std::clamp(m.SelStart, 0, size);
  m.SelLength = std::clamp(m.SelLength, 0, size - m.SelStart);
}

// A position after len bytes at `at` are deleted: inside the deleted run it
// lands at its start.
int Shift(int pos, int at, int len) {
  // With at=4 and len=3, bytes 4 to 6 are deleted: pos 2 stays 2, pos 9 becomes 6, and pos 5
  // becomes 4.
  if (pos <= at) return pos;
  if (pos >= at + len) return pos - len;
  return at;
}

// Where the opening tag starting at p ends (one past its ">"), for an opening
// given without its ">": attributes follow, and quoted values may hold ">".
size_t TagEnd(const std::string& text, size_t from) {
  // Inside a quoted value, a '>' is passed over until the same quote character closes the value;
  // npos is returned when no '>' follows.
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string::npos;
}

}  // namespace

// The close tag is inserted first, at the selection's end, so the start offset is still right for
// the open tag. SelStart then moves past the open tag, keeping the original text selected. For
// example, "abc" with "b" selected (1,1) becomes "a<B>b</B>c" with selection (4,1).
void InsertTags(TMemoText& m, const std::string& open, const std::string& close) {
  Clamp(m);
  const size_t s = static_cast<size_t>(m.SelStart), e = s + static_cast<size_t>(m.SelLength);
  m.Text.insert(e, close);
  m.Text.insert(s, open);
  m.SelStart += static_cast<int>(open.size());
}

// SelStart moves past the insert and SelLength is unchanged, so the same original text stays
// selected.
void InsertAtSelStart(TMemoText& m, const std::string& s) {
  Clamp(m);
  m.Text.insert(static_cast<size_t>(m.SelStart), s);
  m.SelStart += static_cast<int>(s.size());
}

// Scans the text before the caret from its end backwards, counting close tags as depth. The first
// open tag met at depth 0 is the one enclosing the caret, and its byte offset is returned, or -1
// when there is none.
int FindOpenTag(const TMemoText& m, const std::string& open, const std::string& close) {
  if (open.empty() || close.empty()) return -1;
  TMemoText c = m;
  Clamp(c);
  const std::string before = Upper(std::string_view(c.Text).substr(0, static_cast<size_t>(c.SelStart)));
  const std::string o = Upper(open), cl = Upper(close);
  // An opening without its ">" counts only once some tag before the caret is complete.
  if (o.find('>') == std::string::npos && before.find('>') == std::string::npos) return -1;
  int depth = 0;
  for (size_t i = before.size(); i-- > 0;) {
    // Take "<B>a<B>b</B>c" with the caret at the end. </B> raises depth to 1, the inner <B> lowers
    // it to 0, and the outer <B> at offset 0 is returned.
    if (before.compare(i, cl.size(), cl) == 0 && i + cl.size() <= before.size()) {
      ++depth;
    } else if (before.compare(i, o.size(), o) == 0 && i + o.size() <= before.size()) {
      if (depth == 0) return static_cast<int>(i);
      --depth;
    }
  }
  return -1;
}

// Scans forward from the caret, where nested opens raise depth and each match skips its whole
// length. The absolute offset of the first close at depth 0 is returned. In "a<B>b</B>c</B>" after
// the caret, the first </B> closes the nested <B>, so the second one is returned.
int FindCloseTag(const TMemoText& m, const std::string& open, const std::string& close) {
  if (open.empty() || close.empty()) return -1;
  TMemoText c = m;
  Clamp(c);
  const std::string after = Upper(std::string_view(c.Text).substr(static_cast<size_t>(c.SelStart)));
  const std::string o = Upper(open), cl = Upper(close);
  int depth = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after.compare(i, o.size(), o) == 0) {
      ++depth;
      i += o.size() - 1;
    } else if (after.compare(i, cl.size(), cl) == 0) {
      if (depth == 0) return c.SelStart + static_cast<int>(i);
      --depth;
      i += cl.size() - 1;
    }
  }
  return -1;
}

bool ScanBackward(const TMemoText& m, const std::string& open, const std::string& close) {
  return FindOpenTag(m, open, close) >= 0;
}

bool ScanForward(const TMemoText& m, const std::string& open, const std::string& close) {
  return FindCloseTag(m, open, close) >= 0;
}

// True only when the caret has an unclosed opening before it and an unopened closing after it.
bool HasTags(const TMemoText& m, const std::string& open, const std::string& close) {
  return ScanBackward(m, open, close) && ScanForward(m, open, close);
}

// The close tag is erased first because it lies after the opening, which keeps p valid. Both
// selection ends are shifted through the two deletions in that same order.
bool RemoveTags(TMemoText& m, const std::string& open, const std::string& close) {
  Clamp(m);
  const int p = FindOpenTag(m, open, close), c = FindCloseTag(m, open, close);
  if (p < 0 || c < 0) return false;
  int openLen = static_cast<int>(open.size());
  if (open.find('>') == std::string::npos) {
    // The rest of the opening tag, its attributes, goes with it.
    const size_t end = TagEnd(m.Text, static_cast<size_t>(p) + open.size());
    // The attributes go too only when the tag's '>' comes before the close tag. For example, with
    // "<A " at 0 in <A href="x">t</A>, TagEnd gives 12, so all 12 bytes of the opening are erased.
    if (end != std::string::npos && static_cast<int>(end) <= c) openLen = static_cast<int>(end) - p;
  }
  const int closeLen = static_cast<int>(close.size());
  int s = m.SelStart, e = m.SelStart + m.SelLength;
  m.Text.erase(static_cast<size_t>(c), static_cast<size_t>(closeLen));
  m.Text.erase(static_cast<size_t>(p), static_cast<size_t>(openLen));
  // For "<B>ab</B>" with selection 3..5: removing </B> at 5 leaves 3..5, and removing <B> at 0
  // gives 0..2, which is still "ab".
  s = Shift(Shift(s, c, closeLen), p, openLen);
  e = Shift(Shift(e, c, closeLen), p, openLen);
  m.SelStart = s;
  m.SelLength = e - s;
  return true;
}

// Removes an attribute of that name (ignoring case) from the enclosing opening tag, then inserts
// prop="value" plus a space right after the open text. For example, setting color to "#FF0000" on
// <FONT face="Arial"> gives <FONT color="#FF0000" face="Arial">.
bool ChangeTagProp(TMemoText& m, const std::string& open, const std::string& close, const std::string& value,
                   const std::string& prop) {
  Clamp(m);
  const int p = FindOpenTag(m, open, close);
  if (p < 0 || FindCloseTag(m, open, close) < 0) return false;
  const std::string& t = m.Text;
  const size_t attrs = static_cast<size_t>(p) + open.size();
  const std::string wanted = Upper(prop);
  // Find attribute prop: name [= value], the value in double or single
  // quotes or bare up to a blank or the tag's end.
  size_t delFrom = std::string::npos, delTo = 0;
  size_t i = attrs;
  while (i < t.size()) {
    while (i < t.size() && IsBlank(t[i])) ++i;
    // The scan stops at the tag's '>'; a '>' inside a quoted value was already passed over by the
    // quote skip below.
    if (i >= t.size() || t[i] == '>') break;
    const size_t name = i;
    while (i < t.size() && !IsBlank(t[i]) && t[i] != '=' && t[i] != '>') ++i;
    const size_t nameEnd = i;
    size_t j = i;
    while (j < t.size() && IsBlank(t[j])) ++j;
    if (j < t.size() && t[j] == '=') {
      ++j;
      while (j < t.size() && IsBlank(t[j])) ++j;
      if (j < t.size() && (t[j] == '"' || t[j] == '\'')) {
        // An unclosed quote makes the value run to the end of the text.
        const size_t q = t.find(t[j], j + 1);
        i = q == std::string::npos ? t.size() : q + 1;
      } else {
        while (j < t.size() && !IsBlank(t[j]) && t[j] != '>') ++j;
        i = j;
      }
    }
    // delTo lies just past the value, or past the name when there is no value; the blank before
    // the next attribute stays.
    if (nameEnd > name && Upper(std::string_view(t).substr(name, nameEnd - name)) == wanted) {
      delFrom = name;
      delTo = i;
      break;
    }
    if (i == name) ++i;  // a stray "=" or quote
  }
  int s = m.SelStart, e = m.SelStart + m.SelLength;
  if (delFrom != std::string::npos) {
    const int at = static_cast<int>(delFrom), len = static_cast<int>(delTo - delFrom);
    m.Text.erase(delFrom, delTo - delFrom);
    s = Shift(s, at, len);
    e = Shift(e, at, len);
  }
  const std::string attr = prop + "=\"" + value + "\" ";
  m.Text.insert(attrs, attr);
  const int ins = static_cast<int>(attr.size());
  // A selection end at or after the insertion point moves by the inserted length; an end before it
  // stays where it is.
  if (s >= static_cast<int>(attrs)) s += ins;
  if (e >= static_cast<int>(attrs)) e += ins;
  m.SelStart = s;
  m.SelLength = e - s;
  return true;
}

// ---------------------------------------------------------------------------
// TParamMemo

void TParamMemo::keyReleaseEvent(QKeyEvent* e) {
  // The handler runs after the base class has moved the cursor, so it sees the new caret position.
  QPlainTextEdit::keyReleaseEvent(e);
  if (OnCaretEvent) OnCaretEvent();
}

void TParamMemo::mousePressEvent(QMouseEvent* e) {
  QPlainTextEdit::mousePressEvent(e);
  if (OnCaretEvent) OnCaretEvent();
}

// ---------------------------------------------------------------------------
// TParamEditorBase

namespace {

// Indexed by AlignClick's which: 0 left, 1 center, 2 right.
const char* const kAlignOpen[3] = {"<P align=\"left\">", "<P align=\"center\">", "<P align=\"right\">"};
const char* const kFontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

// Builds the tool bar, memo, preview label, splitter, status bar and popup menu, and wires each
// button to its action. The widgets are placed only when LayOutEntryEditor is called.
TParamEditorBase::TParamEditorBase(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QCoreApplication::translate("TParamEditorBase", "Parameter editor"));

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  BoldButton = AddButton("BoldButton", QT_TRANSLATE_NOOP("TParamEditorBase", "Bold"),
                         QT_TRANSLATE_NOOP("TParamEditorBase", "B"), true);
  ItalicButton = AddButton("ItalicButton", QT_TRANSLATE_NOOP("TParamEditorBase", "Italic"),
                           QT_TRANSLATE_NOOP("TParamEditorBase", "I"), true);
  UnderlineButton = AddButton("UnderlineButton", QT_TRANSLATE_NOOP("TParamEditorBase", "Underline"),
                              QT_TRANSLATE_NOOP("TParamEditorBase", "U"), true);
  LeftAlign = AddButton("LeftAlign", QT_TRANSLATE_NOOP("TParamEditorBase", "Align left"),
                        QT_TRANSLATE_NOOP("TParamEditorBase", "L"), true);
  CenterAlign = AddButton("CenterAlign", QT_TRANSLATE_NOOP("TParamEditorBase", "Center"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "C"), true);
  RightAlign = AddButton("RightAlign", QT_TRANSLATE_NOOP("TParamEditorBase", "Align right"),
                         QT_TRANSLATE_NOOP("TParamEditorBase", "R"), true);
  URLButton = AddButton("URLButton", QT_TRANSLATE_NOOP("TParamEditorBase", "Set hyperlink"),
                        QT_TRANSLATE_NOOP("TParamEditorBase", "A"), true);
  ToolButton1 = AddButton("ToolButton1", QT_TRANSLATE_NOOP("TParamEditorBase", "Font color"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Fc"), false);
  Superscript = AddButton("Superscript", QT_TRANSLATE_NOOP("TParamEditorBase", "Superscript"), "x\xc2\xb2", true);
  Subscript = AddButton("Subscript", QT_TRANSLATE_NOOP("TParamEditorBase", "Subscript"), "x\xe2\x82\x82", true);
  ToolButton2 = AddButton("ToolButton2", QT_TRANSLATE_NOOP("TParamEditorBase", "Line break"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "BR"), false);
  ToolButton3 = AddButton("ToolButton3", QT_TRANSLATE_NOOP("TParamEditorBase", "Font background"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Bg"), false);
  ToolButton4 = AddButton("ToolButton4", QT_TRANSLATE_NOOP("TParamEditorBase", "Insert image"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Img"), false);
  ToolButton5 = AddButton("ToolButton5", QT_TRANSLATE_NOOP("TParamEditorBase", "Set indent"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Ind"), false);
  ToolButton6 = AddButton("ToolButton6", QT_TRANSLATE_NOOP("TParamEditorBase", "Blink"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Bl"), false);
  // Not a check button, but it shows whether the caret is in a list.
  ListButton = AddButton("ListButton", QT_TRANSLATE_NOOP("TParamEditorBase", "Bullet"), "\xe2\x80\xa2", true);
  ToolButton8 = AddButton("ToolButton8", QT_TRANSLATE_NOOP("TParamEditorBase", "Shadow"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Sh"), false);
  dbfields = AddButton("dbfields", QT_TRANSLATE_NOOP("TParamEditorBase", "Database field"),
                       QT_TRANSLATE_NOOP("TParamEditorBase", "DB"), false);
  ToolButton12 = AddButton("ToolButton12", QT_TRANSLATE_NOOP("TParamEditorBase", "Insert parameter"),
                           QT_TRANSLATE_NOOP("TParamEditorBase", "P"), false);
  AcceptBtn = AddButton("AcceptBtn", QT_TRANSLATE_NOOP("TParamEditorBase", "Accept changes"),
                        QT_TRANSLATE_NOOP("TParamEditorBase", "OK"), false);
  CancelBtn = AddButton("CancelBtn", QT_TRANSLATE_NOOP("TParamEditorBase", "Cancel changes"),
                        QT_TRANSLATE_NOOP("TParamEditorBase", "X"), false);
  ToolButton9 = AddButton("ToolButton9", QT_TRANSLATE_NOOP("TParamEditorBase", "Enable preview"),
                          QT_TRANSLATE_NOOP("TParamEditorBase", "Pv"), true);
  // Preview starts on, so Memo1Change renders every text change into the label.
  ToolButton9->setChecked(true);
  // A button of a tool bar is shown and hidden through its action.
  for (QAction* a : ToolBar1->actions())
    if (ToolBar1->widgetForAction(a) == dbfields) dbfieldsAction = a;
  // dbfieldsAction is set by the loop above; the database-field button starts hidden.
  dbfieldsAction->setVisible(false);

  Fontname = new QComboBox(this);
  Fontname->setObjectName("Fontname");
  Fontname->setEditable(false);
  Fontname->setMinimumContentsLength(12);
  Fontname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FontSize = new QComboBox(this);
  FontSize->setObjectName("FontSize");
  FontSize->setEditable(false);
  for (const char* s : kFontSizes) FontSize->addItem(s);
  ToolBar1->addSeparator();
  ToolBar1->addWidget(Fontname);
  ToolBar1->addWidget(FontSize);

  Memo1 = new TParamMemo(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  ParamLabel1 = new TParamLabel(nullptr, this);
  ParamLabel1->setObjectName("ParamLabel1");
  ParamLabel1->SetEmptyParam("?");
  ParamLabel1->SetShadowColor(clGray);
  ParamLabel1->SetShadowOffset(2);
  ParamLabel1->SetParamHint(false);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // The popup menu has no parent, so the destructor deletes it.
  PopupMenu1 = new TPopupMenu();

  connect(BoldButton, &QToolButton::clicked, this, [this] { TogglePair("<B>", "</B>"); });
  connect(ItalicButton, &QToolButton::clicked, this, [this] { TogglePair("<I>", "</I>"); });
  connect(UnderlineButton, &QToolButton::clicked, this, [this] { TogglePair("<U>", "</U>"); });
  connect(Superscript, &QToolButton::clicked, this, [this] { TogglePair("<SUP>", "</SUP>"); });
  connect(Subscript, &QToolButton::clicked, this, [this] { TogglePair("<SUB>", "</SUB>"); });
  connect(ToolButton6, &QToolButton::clicked, this, [this] { TogglePair("<BLINK>", "</BLINK>"); });
  connect(ToolButton8, &QToolButton::clicked, this, [this] { TogglePair("<SHAD>", "</SHAD>"); });
  connect(LeftAlign, &QToolButton::clicked, this, [this] { AlignClick(0); });
  connect(CenterAlign, &QToolButton::clicked, this, [this] { AlignClick(1); });
  connect(RightAlign, &QToolButton::clicked, this, [this] { AlignClick(2); });
  connect(URLButton, &QToolButton::clicked, this, [this] { URLButtonClick(); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { ColorClick("color"); });
  connect(ToolButton3, &QToolButton::clicked, this, [this] { ColorClick("bgcolor"); });
  // The line break is inserted before the selection, and the selection is kept.
  connect(ToolButton2, &QToolButton::clicked, this, [this] {
    TMemoText m = GetMemo();
    InsertAtSelStart(m, "<BR>");
    Edited(m);
  });
  connect(ToolButton4, &QToolButton::clicked, this, [this] {
    InsertValueTag(QT_TRANSLATE_NOOP("TParamEditorBase", "Image"),
                   QT_TRANSLATE_NOOP("TParamEditorBase", "Image reference"), "0", "<IMG", "src");
  });
  connect(ToolButton5, &QToolButton::clicked, this, [this] {
    InsertValueTag(QT_TRANSLATE_NOOP("TParamEditorBase", "Set indent"),
                   QT_TRANSLATE_NOOP("TParamEditorBase", "Indent value"), "0", "<IND", "x");
  });
  connect(ListButton, &QToolButton::clicked, this, [this] { ListButtonClick(); });
  connect(dbfields, &QToolButton::clicked, this, [this] { DbFieldsClick(); });
  connect(ToolButton12, &QToolButton::clicked, this, [this] { ParameterClick(); });
  // Execute compares the result of exec with mrOk, so only this button counts as accepting.
  connect(AcceptBtn, &QToolButton::clicked, this, [this] { done(mrOk); });
  connect(CancelBtn, &QToolButton::clicked, this, [this] { done(mrCancel); });
  connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
  connect(Fontname, &QComboBox::activated, this, [this] { FontnameChange(); });
  connect(FontSize, &QComboBox::activated, this, [this] { FontSizeChange(); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
  // Caret moves by key or mouse refresh the check buttons; text changes only refresh the preview,
  // through Memo1Change.
  Memo1->OnCaretEvent = [this] { UpdateButtons(); };
  // The parameter button uses the TParamInfo dialog unless OnQueryParameter is replaced.
  OnQueryParameter = QueryParameterInfo;
  ParamLabel1->OnParamEnter = [this](TObject*, const std::string& href, const std::string&) {
    ParamLabel1ParamEnter(href);
  };
  ParamLabel1->OnParamExit = [this](TObject*, const std::string&, const std::string&) { ParamLabel1ParamExit(); };

  GetFontNames();
}

TParamEditorBase::~TParamEditorBase() {
  // The callbacks are cleared first, so events raised while the child widgets are destroyed call
  // nothing on this object.
  ParamLabel1->OnParamEnter = nullptr;
  ParamLabel1->OnParamExit = nullptr;
  Memo1->OnCaretEvent = nullptr;
  // The memo's last signals must not reach a half-destroyed dialog.
  disconnect(Memo1, nullptr, this, nullptr);
  delete PopupMenu1;
}

QToolButton* TParamEditorBase::AddButton(const char* name, const char* hint, const char* glyph, bool check) {
  auto* b = new QToolButton(ToolBar1);
  b->setObjectName(name);
  const QString shownHint = QCoreApplication::translate("TParamEditorBase", hint);
  b->setToolTip(shownHint);
  b->setStatusTip(shownHint);
  // Glyphs that are letters are translated too (a language may abbreviate
  // otherwise); a symbol has no entry in a translation and stays as it is.
  b->setText(QCoreApplication::translate("TParamEditorBase", glyph));
  b->setCheckable(check);
  b->setAutoRaise(true);
  // With no focus taken, keyboard focus stays in the memo when a button is clicked.
  b->setFocusPolicy(Qt::NoFocus);
  ToolBar1->addWidget(b);
  return b;
}

// Puts left, with the entry buttons above the entries widget, beside the memo and preview
// splitter; the tool bar goes above and the status bar below. Of the dialog's 475 height, the memo
// starts with 145 and the preview with 330.
void TParamEditorBase::LayOutEntryEditor(QWidget* left, std::initializer_list<QToolButton*> entryButtons,
                                         QWidget* entries) {
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  for (QToolButton* b : entryButtons) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(2, 2, 2, 2);
  leftLayout->addLayout(buttons);
  leftLayout->addWidget(entries, 1);

  auto* panes = new QHBoxLayout;
  panes->setContentsMargins(0, 0, 0, 0);
  panes->addWidget(left);
  panes->addWidget(CreateEditPane(), 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addLayout(panes, 1);
  layout->addWidget(StatusBar1);
  Splitter1->setSizes({145, 475 - 145});
  resize(771, 475);
}

QWidget* TParamEditorBase::CreateEditPane() {
  Splitter1->addWidget(Memo1);
  Splitter1->addWidget(ParamLabel1);
  // Neither pane can be collapsed, and extra height goes to the preview.
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  return Splitter1;
}

bool TParamEditorBase::Execute() { return exec() == mrOk; }

void TParamEditorBase::GetFontNames() {
  QStringList names;
  // Families longer than 32 characters are left out. The list is sorted ignoring case, duplicates
  // are removed, and the first name and the first size are selected.
  for (const QString& family : QFontDatabase::families())
    if (family.size() <= 32) names.append(family);
  names.sort(Qt::CaseInsensitive);
  names.removeDuplicates();
  Fontname->clear();
  Fontname->addItems(names);
  Fontname->setCurrentIndex(Fontname->count() > 0 ? 0 : -1);
  FontSize->setCurrentIndex(0);
}

void TParamEditorBase::SetFieldNames(const TStringList& names) { m_fieldNames.Assign(names); }

// ---- the memo

std::string TParamEditorBase::GetHTMLString() const {
  // The line feeds are dropped, so the lines join into one markup string with nothing between
  // them.
  QString t = MemoPlain(Memo1);
  t.remove(QChar('\n'));
  return t.toStdString();
}

std::string TParamEditorBase::MemoText() const {
  QString t = MemoPlain(Memo1);
  // Each line feed becomes CR LF, the line ends of the stored text.
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return t.toStdString();
}

// CR LF and lone CR both become LF, so the memo holds only the line feeds MemoPlain reads back.
void TParamEditorBase::SetMemoText(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  Memo1->setPlainText(t);
}

// Cursor positions count UTF-16 units, while TMemoText counts UTF-8 bytes, so each end is
// converted by encoding the text before it. For example, "é" with the caret after it gives
// SelStart 2.
TMemoText TParamEditorBase::GetMemo() const {
  const QString t = MemoPlain(Memo1);
  const QTextCursor c = Memo1->textCursor();
  const int s = std::min(c.selectionStart(), static_cast<int>(t.size()));
  const int e = std::min(c.selectionEnd(), static_cast<int>(t.size()));
  TMemoText m;
  m.Text = t.toStdString();
  m.SelStart = static_cast<int>(t.left(s).toUtf8().size());
  m.SelLength = static_cast<int>(t.mid(s, e - s).toUtf8().size());
  return m;
}

// The text is replaced only when it differs, so a change of selection alone adds nothing to undo.
// Byte offsets are turned back into UTF-16 positions by decoding the byte prefix before each end.
void TParamEditorBase::SetMemo(const TMemoText& in) {
  TMemoText m = in;
  Clamp(m);
  const QString t = QString::fromStdString(m.Text);
  if (t != MemoPlain(Memo1)) {
    // Through the cursor, so that the edit can be undone.
    QTextCursor all(Memo1->document());
    all.select(QTextCursor::Document);
    all.insertText(t);
  }
  const int s = static_cast<int>(QString::fromUtf8(m.Text.data(), m.SelStart).size());
  const int e = static_cast<int>(QString::fromUtf8(m.Text.data(), m.SelStart + m.SelLength).size());
  QTextCursor c = Memo1->textCursor();
  c.setPosition(s);
  c.setPosition(e, QTextCursor::KeepAnchor);
  Memo1->setTextCursor(c);
}

void TParamEditorBase::Edited(const TMemoText& m) {
  SetMemo(m);
  // The buttons are refreshed for the caret position SetMemo has just set.
  UpdateButtons();
}

// ---- tag operations on the memo

void TParamEditorBase::InsertTags(const std::string& open, const std::string& close) {
  TMemoText m = GetMemo();
  ::InsertTags(m, open, close);
  SetMemo(m);
}

bool TParamEditorBase::ScanBackward(const std::string& open, const std::string& close) const {
  return ::ScanBackward(GetMemo(), open, close);
}

bool TParamEditorBase::ScanForward(const std::string& open, const std::string& close) const {
  return ::ScanForward(GetMemo(), open, close);
}

bool TParamEditorBase::HasTags(const std::string& open, const std::string& close) const {
  return ::HasTags(GetMemo(), open, close);
}

void TParamEditorBase::RemoveTags(const std::string& open, const std::string& close) {
  TMemoText m = GetMemo();
  if (::RemoveTags(m, open, close)) SetMemo(m);
}

void TParamEditorBase::ChangeTagProp(const std::string& open, const std::string& close, const std::string& value,
                                     const std::string& prop) {
  TMemoText m = GetMemo();
  if (::ChangeTagProp(m, open, close, value, prop)) SetMemo(m);
}

// Each check button shows whether the caret sits inside a matching pair. The URL test uses "<A ",
// so anchors with any attributes match, in either letter case.
void TParamEditorBase::UpdateButtons() {
  const TMemoText m = GetMemo();
  BoldButton->setChecked(::HasTags(m, "<B>", "</B>"));
  ItalicButton->setChecked(::HasTags(m, "<I>", "</I>"));
  UnderlineButton->setChecked(::HasTags(m, "<U>", "</U>"));
  CenterAlign->setChecked(::HasTags(m, kAlignOpen[1], "</P>"));
  RightAlign->setChecked(::HasTags(m, kAlignOpen[2], "</P>"));
  LeftAlign->setChecked(::HasTags(m, kAlignOpen[0], "</P>"));
  URLButton->setChecked(::HasTags(m, "<A ", "</A>"));
  Superscript->setChecked(::HasTags(m, "<SUP>", "</SUP>"));
  Subscript->setChecked(::HasTags(m, "<SUB>", "</SUB>"));
  ListButton->setChecked(::HasTags(m, "<UL>", "</UL>"));
}

// The anchor goes in with an empty close, so it lands before the selection and the caret moves
// past it. The preview is refreshed even when preview is off.
void TParamEditorBase::InsertParameter(const std::string& anchor) {
  TMemoText m = GetMemo();
  ::InsertTags(m, anchor, "");
  Edited(m);
  ParamLabel1->SetHTML(GetMemo().Text);
}

// ---- button actions

void TParamEditorBase::TogglePair(const std::string& open, const std::string& close) {
  // The pair enclosing the caret is removed if there is one; otherwise the selection is wrapped in
  // it.
  TMemoText m = GetMemo();
  if (::HasTags(m, open, close))
    ::RemoveTags(m, open, close);
  else
    ::InsertTags(m, open, close);
  Edited(m);
}

void TParamEditorBase::AlignClick(int which) {
  TMemoText m = GetMemo();
  // Any other alignment enclosing the caret is removed before the selection is wrapped in the
  // chosen one.
  for (int other = 0; other < 3; ++other)
    if (other != which && ::HasTags(m, kAlignOpen[other], "</P>")) ::RemoveTags(m, kAlignOpen[other], "</P>");
  ::InsertTags(m, kAlignOpen[which], "</P>");
  Edited(m);
}

void TParamEditorBase::URLButtonClick() {
  TMemoText m = GetMemo();
  if (::HasTags(m, "<A ", "</A>")) {
    ::RemoveTags(m, "<A ", "</A>");
    Edited(m);
    return;
  }
  // exec runs a nested event loop. The QPointers tell whether this editor or the dialog was
  // destroyed meanwhile, and the memo is read again afterwards because it may have changed.
  QPointer<TParamEditorBase> self(this);
  QPointer<QInputDialog> dlg = new QInputDialog(this);
  dlg->setWindowTitle(QCoreApplication::translate("TParamEditorBase", "Anchor"));
  dlg->setLabelText(QCoreApplication::translate("TParamEditorBase", "Anchor value"));
  dlg->setTextValue(QString());
  const int r = dlg->exec();
  if (!self) return;
  const std::string value = dlg ? dlg->textValue().toStdString() : std::string();
  delete dlg;
  if (r == QDialog::Accepted) {
    m = GetMemo();
    ::InsertTags(m, "<A href=\"" + value + "\">", "</A>");
    Edited(m);
  } else {
    // The click toggled the checkable URL button, so cancelling restores its state from the tags.
    UpdateButtons();
  }
  Memo1->setFocus();
}

void TParamEditorBase::ColorClick(const std::string& prop) {
  QPointer<TParamEditorBase> self(this);
  QPointer<QColorDialog> dlg = new QColorDialog(this);
  dlg->setObjectName("ColorDialog1");
  const int r = dlg->exec();
  if (!self) return;
  const QColor colour = dlg ? dlg->selectedColor() : QColor();
  delete dlg;
  if (r != QDialog::Accepted || !colour.isValid()) return;
  // Red 255, green 128 and blue 0 give "#FF8000".
  const std::string hex =
      "#" + QString::asprintf("%02X%02X%02X", colour.red(), colour.green(), colour.blue()).toStdString();
  SetFontAttribute(prop, hex);
}

void TParamEditorBase::SetFontAttribute(const std::string& prop, const std::string& value) {
  TMemoText m = GetMemo();
  // Inside a FONT tag, the attribute is set on that tag; otherwise the selection is wrapped in a
  // new FONT tag carrying only this attribute.
  if (::HasTags(m, "<FONT ", "</FONT>"))
    ::ChangeTagProp(m, "<FONT ", "</FONT>", value, prop);
  else
    ::InsertTags(m, "<FONT " + prop + "=\"" + value + "\">", "</FONT>");
  Edited(m);
}

void TParamEditorBase::FontnameChange() {
  // An index of -1 means the font list is empty.
  if (Fontname->currentIndex() < 0) return;
  SetFontAttribute("face", Fontname->currentText().toStdString());
  Memo1->setFocus();
}

void TParamEditorBase::FontSizeChange() {
  if (FontSize->currentIndex() < 0) return;
  SetFontAttribute("size", FontSize->currentText().toStdString());
  Memo1->setFocus();
}

void TParamEditorBase::ListButtonClick() {
  TMemoText m = GetMemo();
  // With no selection, a list item marker goes in at the caret. With a selection, the enclosing UL
  // is removed, or the selection is wrapped in one.
  if (m.SelLength == 0)
    ::InsertAtSelStart(m, "<LI>");
  else if (::HasTags(m, "<UL>", "</UL>"))
    ::RemoveTags(m, "<UL>", "</UL>");
  else
    ::InsertTags(m, "<UL>", "</UL>");
  Edited(m);
}

// Writes tag, then attr, then the entered value quoted, then '>', at the caret. Accepting the
// image prompt's "0" inserts <IMG src="0">; cancelling inserts nothing.
void TParamEditorBase::InsertValueTag(const char* title, const char* prompt, const char* initial,
                                      const std::string& tag, const std::string& attr) {
  QPointer<TParamEditorBase> self(this);
  QPointer<QInputDialog> dlg = new QInputDialog(this);
  dlg->setWindowTitle(QCoreApplication::translate("TParamEditorBase", title));
  dlg->setLabelText(QCoreApplication::translate("TParamEditorBase", prompt));
  dlg->setTextValue(initial);
  const int r = dlg->exec();
  if (!self) return;
  const std::string value = dlg ? dlg->textValue().toStdString() : std::string();
  delete dlg;
  if (r != QDialog::Accepted) return;
  TMemoText m = GetMemo();
  ::InsertAtSelStart(m, tag + " " + attr + "=\"" + value + "\">");
  Edited(m);
}

// The menu is rebuilt from m_fieldNames on each click. Each item captures a QPointer, so a click
// arriving after the editor is gone does nothing.
void TParamEditorBase::DbFieldsClick() {
  PopupMenu1->Items()->Clear();
  QPointer<TParamEditorBase> self(this);
  for (int i = 0; i < m_fieldNames.Count(); ++i) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(m_fieldNames[i]);
    item->OnClick = [self](TObject* Sender) {
      if (self) self->PopupClick(Sender);
    };
    PopupMenu1->Items()->Add(item);
  }
  // The menu opens just below the button's bottom-left corner.
  const QPoint at = dbfields->mapToGlobal(QPoint(0, dbfields->height()));
  PopupMenu1->Popup(at.x(), at.y());
}

void TParamEditorBase::PopupClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  std::string name = item->Caption();
  // Ampersands are removed from the caption; a field "Total" is inserted as "<#Total>".
  name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
  TMemoText m = GetMemo();
  ::InsertAtSelStart(m, "<#" + name + ">");
  Edited(m);
}

void TParamEditorBase::ParameterClick() {
  if (!OnQueryParameter) return;
  QPointer<TParamEditorBase> self(this);
  std::string anchor;
  // The handler may show a modal dialog, so the anchor is inserted only when it returns true and
  // this editor still exists.
  const bool ok = OnQueryParameter(this, anchor);
  if (!self || !ok) return;
  InsertParameter(anchor);
}

// ---- preview and status bar

void TParamEditorBase::Memo1Change() {
  // The preview follows the text only while the preview button is checked; turning it back on
  // re-renders at once.
  if (ToolButton9->isChecked()) ParamLabel1->SetHTML(GetMemo().Text);
}

void TParamEditorBase::ToolButton9Click() {
  if (ToolButton9->isChecked()) ParamLabel1->SetHTML(GetMemo().Text);
}

void TParamEditorBase::ParamLabel1ParamEnter(const std::string& href) {
  // Shows the href of the parameter the preview reports the pointer entering; ParamExit clears it.
  StatusBar1->showMessage(QString::fromStdString(href));
}

void TParamEditorBase::ParamLabel1ParamExit() { StatusBar1->clearMessage(); }

// ---------------------------------------------------------------------------
// TParamInfo

namespace {

// Pairs the entry shown in ptype with the class attribute written for it; the array order is the
// combo box order.
struct TParamType {
  const char* entry;
  const char* cls;
};

constexpr TParamType kParamTypes[] = {
    {QT_TRANSLATE_NOOP("TParamInfo", "Edit"), "EDIT"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Spin edit"), "SPIN"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Mask edit"), "MASK"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Time edit"), "TIME"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Date picker"), "DATE"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Dropdown list"), "LIST"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Popup menu"), "MENU"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Directory picker"), "DIR"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Input query"), "QUERY"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Custom editor"), "CUSTOM"},
    {QT_TRANSLATE_NOOP("TParamInfo", "Link"), ""},
    {QT_TRANSLATE_NOOP("TParamInfo", "Toggle"), "TOGGLE"},
};

// Attribute("href", "p1") gives href="p1".
std::string Attribute(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\""; }

}  // namespace

TParamInfo::TParamInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("ParamInfo");
  setWindowTitle(QCoreApplication::translate("TParamInfo", "Parameter info"));
  // Captions in the first column, each field beside its caption at its own
  // width; the dialog takes its designed size, or more where the captions
  // and fields need it in the font in use.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(2, 1);
  int rows = 0;
  auto row = [this, grid, &rows](QLabel*& label, const char* name, const char* caption, QWidget* field, int width) {
    const int r = rows++;
    label = new QLabel(QCoreApplication::translate("TParamInfo", caption), this);
    label->setObjectName(name);
    label->setBuddy(field);
    field->setFixedWidth(width);
    grid->addWidget(label, r, 0);
    grid->addWidget(field, r, 1, Qt::AlignLeft);
  };
  pid = new QLineEdit(this);
  pid->setObjectName("pid");
  pval = new QLineEdit(this);
  pval->setObjectName("pval");
  phint = new QLineEdit(this);
  phint->setObjectName("phint");
  ptype = new QComboBox(this);
  ptype->setObjectName("ptype");
  ptype->setEditable(false);
  for (const TParamType& t : kParamTypes) ptype->addItem(QCoreApplication::translate("TParamInfo", t.entry));
  ptype->setCurrentIndex(0);
  pextra = new QLineEdit(this);
  pextra->setObjectName("pextra");
  row(Label1, "Label1", QT_TRANSLATE_NOOP("TParamInfo", "Parameter name : "), pid, 121);
  row(Label2, "Label2", QT_TRANSLATE_NOOP("TParamInfo", "Parameter value :"), pval, 337);
  row(Label3, "Label3", QT_TRANSLATE_NOOP("TParamInfo", "Parameter hint :"), phint, 337);
  row(Label4, "Label4", QT_TRANSLATE_NOOP("TParamInfo", "Parameter type :"), ptype, 177);
  row(Label5, "Label5", QT_TRANSLATE_NOOP("TParamInfo", "Parameter extra :"), pextra, 337);
  Button1 = new QPushButton(QCoreApplication::translate("TParamInfo", "OK"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton(QCoreApplication::translate("TParamInfo", "Cancel"), this);
  Button2->setObjectName("Button2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addStretch(1);
  all->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  all->activate();
  // The fixed size is the larger of the layout's minimum and 440 by 206 in each direction.
  setFixedSize(all->totalMinimumSize().expandedTo(QSize(440, 206)));
}

void TParamInfo::showEvent(QShowEvent* e) {
  // Centres the dialog on the available area of its screen before it is shown.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
}

std::string TParamInfo::TypeClass(int index) {
  // An index out of range gives an empty class, the same as the Link entry, so Anchor then writes
  // no class attribute.
  if (index < 0 || index >= static_cast<int>(std::size(kParamTypes))) return {};
  return kParamTypes[index].cls;
}

// For name p1, value 5 and type Spin edit, with no extra and no hint, the result is <a href="p1"
// class="SPIN">5</a>. An empty value shows as "?".
std::string TParamInfo::Anchor() const {
  std::string attributes = Attribute("href", pid->text().toStdString());
  const std::string cls = TypeClass(ptype->currentIndex());
  const std::string extra = pextra->text().toStdString(), hint = phint->text().toStdString();
  if (!cls.empty()) attributes += " " + Attribute("class", cls);
  if (!extra.empty()) attributes += " " + Attribute("props", extra);
  if (!hint.empty()) attributes += " " + Attribute("hint", hint);
  const std::string value = pval->text().toStdString();
  return "<a " + attributes + ">" + (value.empty() ? std::string("?") : value) + "</a>";
}

// Returns true and sets anchor only when OK was pressed with a name entered. OK without a name
// shows a message and returns false, leaving anchor unchanged.
bool QueryParameterInfo(QWidget* parent, std::string& anchor) {
  QPointer<TParamInfo> dialog = new TParamInfo(parent);
  const int result = dialog->exec();
  // The dialog went with its parent if that was freed meanwhile.
  if (!dialog) return false;
  const bool ok = result == TParamInfo::mrOk;
  const bool named = ok && !dialog->pid->text().isEmpty();
  if (named) anchor = dialog->Anchor();
  // The dialog is deleted only after the anchor has been read from its fields.
  delete dialog.data();
  if (ok && !named) {
    QPointer<QMessageBox> box = new QMessageBox(
        QMessageBox::Information, QCoreApplication::applicationName(),
        QCoreApplication::translate("TParamInfo", "No ID specified for parameter"), QMessageBox::Ok, parent);
    box->exec();
    delete box.data();
  }
  return named;
}
