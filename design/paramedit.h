// The markup editor dialogs' shared part: the tag operations on the memo's
// text and selection, and TParamEditorBase, the toolbar, memo, live preview
// and status bar that Tparameditor, Tparamlisteditor and Tparamtreeeditor
// have in common.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/ParamLabel.h"
#include "platform/Classes.h"
#include "platform/Menus.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// ---------------------------------------------------------------------------
// Tag operations. The text is the memo's whole text (UTF-8); SelStart and
// SelLength count bytes, SelStart being the caret. Tag names compare
// ignoring case. An opening tag that does not end in ">" ("<A ", "<FONT ")
// stands for the tag with its attributes.

struct TMemoText {
  std::string Text;
  int SelStart = 0;
  int SelLength = 0;
};

// Wraps the selection in open and close (an empty close adds nothing after
// it); the selection stays on the wrapped text.
void InsertTags(TMemoText& m, const std::string& open, const std::string& close);
// Inserts s at the selection start; the selection moves along with the text after it.
void InsertAtSelStart(TMemoText& m, const std::string& s);
// The start of the opening tag that encloses the caret (nested pairs of the
// same tag are matched), or -1.
int FindOpenTag(const TMemoText& m, const std::string& open, const std::string& close);
// The start of the closing tag that ends the pair around the caret, or -1.
int FindCloseTag(const TMemoText& m, const std::string& open, const std::string& close);
// The caret lies after an opening tag that is not closed before it.
bool ScanBackward(const TMemoText& m, const std::string& open, const std::string& close);
// A closing tag follows the caret that closes no opening tag after the caret.
bool ScanForward(const TMemoText& m, const std::string& open, const std::string& close);
// The caret lies inside a pair of open and close.
bool HasTags(const TMemoText& m, const std::string& open, const std::string& close);
// Removes the pair around the caret (the whole opening tag with its
// attributes, and its closing tag); the selection keeps its text. False, and
// nothing changed, when the caret is in no such pair.
bool RemoveTags(TMemoText& m, const std::string& open, const std::string& close);
// Sets attribute prop of the opening tag around the caret to value (double
// quoted), written first after the tag name; an attribute of that name
// already there (quoted or not) goes. The selection moves with the text.
// False, and nothing changed, when the caret is in no such pair.
bool ChangeTagProp(TMemoText& m, const std::string& open, const std::string& close, const std::string& value,
                   const std::string& prop);

// The memo of the markup editors: tells of every key release and mouse press.
class TParamMemo : public QPlainTextEdit {
 public:
  explicit TParamMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
  std::function<void()> OnCaretEvent;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

// The editing part of the three markup editor dialogs. Components keep their
// form names as object names; the public members are the form's components.
class TParamEditorBase : public QDialog {
 public:
  enum { mrNone = 0, mrOk = 1, mrCancel = 2 };

  ~TParamEditorBase() override;

  // Runs the dialog modally; true when it was closed with Accept changes.
  bool Execute();
  // mrOk, mrCancel, or mrNone while open.
  int ModalResult() const { return result(); }

  // ---- the memo
  // The memo's lines joined without any separator.
  std::string GetHTMLString() const;
  // The memo's whole text, lines joined with CR LF.
  std::string MemoText() const;
  // Sets the memo's text (CR LF, LF or CR end lines).
  void SetMemoText(const std::string& text);
  // The memo's text and selection in bytes, and their write (the caret at
  // the selection's end).
  TMemoText GetMemo() const;
  void SetMemo(const TMemoText& m);

  void SetFieldNames(const TStringList& names);
  const TStringList& FieldNames() const { return m_fieldNames; }
  void GetFontNames();

  // ---- the tag operations on the memo
  void InsertTags(const std::string& open, const std::string& close);
  bool ScanBackward(const std::string& open, const std::string& close) const;
  bool ScanForward(const std::string& open, const std::string& close) const;
  bool HasTags(const std::string& open, const std::string& close) const;
  void RemoveTags(const std::string& open, const std::string& close);
  void ChangeTagProp(const std::string& open, const std::string& close, const std::string& value,
                     const std::string& prop);
  // The check buttons' down state from the caret's place.
  void UpdateButtons();
  // Inserts a parameter anchor at the selection start and shows the memo in
  // the preview, whether or not the preview is on.
  void InsertParameter(const std::string& anchor);
  // Asks for the anchor the Insert parameter button inserts (set by the
  // parameter-info command); false inserts nothing.
  std::function<bool(QWidget* parent, std::string& anchor)> OnQueryParameter;

  // ---- components
  QToolBar* ToolBar1 = nullptr;
  QComboBox* Fontname = nullptr;
  QComboBox* FontSize = nullptr;
  TParamMemo* Memo1 = nullptr;
  TParamLabel* ParamLabel1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  QToolButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  QToolButton *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr, *URLButton = nullptr;
  QToolButton *ToolButton1 = nullptr, *Superscript = nullptr, *Subscript = nullptr, *ToolButton2 = nullptr;
  QToolButton *ToolButton3 = nullptr, *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr;
  QToolButton *ListButton = nullptr, *ToolButton8 = nullptr, *dbfields = nullptr, *ToolButton12 = nullptr;
  QToolButton *AcceptBtn = nullptr, *CancelBtn = nullptr, *ToolButton9 = nullptr;
  // Shows or hides dbfields (hidden at first).
  QAction* dbfieldsAction = nullptr;

  // ---- handlers
  void PopupClick(TObject* Sender);
  void Memo1Change();
  void ToolButton9Click();
  void ParamLabel1ParamEnter(const std::string& href);
  void ParamLabel1ParamExit();

 protected:
  explicit TParamEditorBase(QWidget* parent);
  // The memo, the splitter and the preview in one column.
  QWidget* CreateEditPane();
  // The list and tree editors: their entry buttons above their control in
  // the left pane, the edit pane beside it, the tool bar and status bar around.
  void LayOutEntryEditor(QWidget* left, std::initializer_list<QToolButton*> entryButtons, QWidget* entries);
  void reject() override { done(mrCancel); }

 private:
  QToolButton* AddButton(const char* name, const char* hint, const char* glyph, bool check);
  // Bold, Italic and the other plain pairs: remove when around the caret, else wrap.
  void TogglePair(const std::string& open, const std::string& close);
  void AlignClick(int which);
  void URLButtonClick();
  void ColorClick(const std::string& prop);
  void FontnameChange();
  void FontSizeChange();
  void ListButtonClick();
  void InsertValueTag(const char* title, const char* prompt, const char* initial, const std::string& tag,
                      const std::string& attr);
  void DbFieldsClick();
  void ParameterClick();
  // Inside a FONT pair the attribute changes; otherwise the selection is wrapped.
  void SetFontAttribute(const std::string& prop, const std::string& value);
  void Edited(const TMemoText& m);

  TStringList m_fieldNames;
};

// The parameter-info dialog: the name, value, hint, type and extra options
// of a new parameter anchor.
class TParamInfo : public QDialog {
 public:
  enum { mrNone = 0, mrOk = 1, mrCancel = 2 };
  explicit TParamInfo(QWidget* parent = nullptr);

  // mrOk, mrCancel, or mrNone while open.
  int ModalResult() const { return result(); }
  // The class an entry of ptype writes; empty for a plain link.
  static std::string TypeClass(int index);
  // The anchor the fields make: href, then class, props and hint when not
  // empty, each written as typed; the value, or "?" when it is empty.
  std::string Anchor() const;

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLineEdit* pid = nullptr;
  QLineEdit* pval = nullptr;
  QLineEdit* phint = nullptr;
  QComboBox* ptype = nullptr;
  QLineEdit* pextra = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override { done(mrCancel); }
};

// The insert-parameter command: asks with TParamInfo and gives the anchor to
// insert; false when cancelled or when no name was given (which is said).
bool QueryParameterInfo(QWidget* parent, std::string& anchor);
