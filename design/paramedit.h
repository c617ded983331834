/// @file
/// The markup editor dialogs' shared part: the tag operations on the memo's
/// text and selection, and TParamEditorBase, the toolbar, memo, live preview
/// and status bar that Tparameditor, Tparamlisteditor and Tparamtreeeditor
/// have in common.
#pragma once

#include "paramcontrols_export.h"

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

/// A memo's text with its selection, as the tag operations take it.
struct PARAMCONTROLS_EXPORT TMemoText {
  /// The memo's whole text (UTF-8).
  std::string Text;
  /// The selection's start in bytes, which is the caret.
  int SelStart = 0;
  /// The selection's length in bytes.
  int SelLength = 0;
};

/// Wraps the selection in open and close (an empty close adds nothing after
/// it); the selection stays on the wrapped text.
PARAMCONTROLS_EXPORT void InsertTags(TMemoText& m, const std::string& open, const std::string& close);
/// Inserts s at the selection start; the selection moves along with the text after it.
PARAMCONTROLS_EXPORT void InsertAtSelStart(TMemoText& m, const std::string& s);
/// The start of the opening tag that encloses the caret (nested pairs of the
/// same tag are matched), or -1.
PARAMCONTROLS_EXPORT int FindOpenTag(const TMemoText& m, const std::string& open, const std::string& close);
/// The start of the closing tag that ends the pair around the caret, or -1.
PARAMCONTROLS_EXPORT int FindCloseTag(const TMemoText& m, const std::string& open, const std::string& close);
/// The caret lies after an opening tag that is not closed before it.
PARAMCONTROLS_EXPORT bool ScanBackward(const TMemoText& m, const std::string& open, const std::string& close);
/// A closing tag follows the caret that closes no opening tag after the caret.
PARAMCONTROLS_EXPORT bool ScanForward(const TMemoText& m, const std::string& open, const std::string& close);
/// The caret lies inside a pair of open and close.
PARAMCONTROLS_EXPORT bool HasTags(const TMemoText& m, const std::string& open, const std::string& close);
/// Removes the pair around the caret (the whole opening tag with its
/// attributes, and its closing tag); the selection keeps its text. False, and
/// nothing changed, when the caret is in no such pair.
PARAMCONTROLS_EXPORT bool RemoveTags(TMemoText& m, const std::string& open, const std::string& close);
/// Sets attribute prop of the opening tag around the caret to value (double
/// quoted), written first after the tag name; an attribute of that name
/// already there (quoted or not) goes. The selection moves with the text.
/// False, and nothing changed, when the caret is in no such pair.
PARAMCONTROLS_EXPORT bool ChangeTagProp(TMemoText& m, const std::string& open, const std::string& close, const std::string& value,
                   const std::string& prop);

/// The memo of the markup editors: tells of every key release and mouse press.
class PARAMCONTROLS_EXPORT TParamMemo : public QPlainTextEdit {
 public:
  /// An empty memo.
  explicit TParamMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
  /// Fires after each key release and mouse press, when the caret may have moved.
  std::function<void()> OnCaretEvent;

 protected:
  /// Handles the key, then fires OnCaretEvent.
  void keyReleaseEvent(QKeyEvent* e) override;
  /// Handles the press, then fires OnCaretEvent.
  void mousePressEvent(QMouseEvent* e) override;
};

/// The editing part of the three markup editor dialogs. Components keep their
/// form names as object names; the public members are the form's components.
class PARAMCONTROLS_EXPORT TParamEditorBase : public QDialog {
 public:
  /// The dialog's modal results.
  enum { mrNone = 0, mrOk = 1, mrCancel = 2 };

  /// Unhooks the preview and memo events and frees the popup menu.
  ~TParamEditorBase() override;

  /// Runs the dialog modally; true when it was closed with Accept changes.
  bool Execute();
  /// mrOk, mrCancel, or mrNone while open.
  int ModalResult() const { return result(); }

  // ---- the memo
  /// The memo's lines joined without any separator.
  std::string GetHTMLString() const;
  /// The memo's whole text, lines joined with CR LF.
  std::string MemoText() const;
  /// Sets the memo's text (CR LF, LF or CR end lines).
  void SetMemoText(const std::string& text);
  /// The memo's text and selection in bytes.
  TMemoText GetMemo() const;
  /// Sets the memo's text and selection (the caret at the selection's end); the change can be undone.
  void SetMemo(const TMemoText& m);

  /// Sets the database field names the dbfields button offers in its menu.
  void SetFieldNames(const TStringList& names);
  /// The database field names the dbfields button offers.
  const TStringList& FieldNames() const { return m_fieldNames; }
  /// Fills Fontname with the installed font families, sorted, and selects the first name and size.
  void GetFontNames();

  // ---- the tag operations on the memo
  /// Wraps the memo's selection in open and close, as ::InsertTags does.
  void InsertTags(const std::string& open, const std::string& close);
  /// The caret lies after an opening tag that is not closed before it.
  bool ScanBackward(const std::string& open, const std::string& close) const;
  /// A closing tag follows the caret that closes no opening tag after the caret.
  bool ScanForward(const std::string& open, const std::string& close) const;
  /// The memo's caret lies inside a pair of open and close.
  bool HasTags(const std::string& open, const std::string& close) const;
  /// Removes the pair around the memo's caret, as ::RemoveTags does; nothing when there is none.
  void RemoveTags(const std::string& open, const std::string& close);
  /// Sets attribute prop of the opening tag around the memo's caret, as ::ChangeTagProp does.
  void ChangeTagProp(const std::string& open, const std::string& close, const std::string& value,
                     const std::string& prop);
  /// The check buttons' down state from the caret's place.
  void UpdateButtons();
  /// Inserts a parameter anchor at the selection start and shows the memo in
  /// the preview, whether or not the preview is on.
  void InsertParameter(const std::string& anchor);
  /// Asks for the anchor the Insert parameter button inserts (set by the
  /// parameter-info command); false inserts nothing.
  std::function<bool(QWidget* parent, std::string& anchor)> OnQueryParameter;

  // ---- components
  /// The tool bar with the tag buttons and the font boxes.
  QToolBar* ToolBar1 = nullptr;
  /// The font name box: a pick sets the face of the FONT pair around the caret, or wraps the selection.
  QComboBox* Fontname = nullptr;
  /// The font size box: a pick sets the size of the FONT pair around the caret, or wraps the selection.
  QComboBox* FontSize = nullptr;
  /// The memo holding the markup.
  TParamMemo* Memo1 = nullptr;
  /// The live preview of the memo's markup.
  TParamLabel* ParamLabel1 = nullptr;
  /// The status bar; shows the href of the preview parameter under the mouse.
  QStatusBar* StatusBar1 = nullptr;
  /// The splitter between the memo and the preview.
  QSplitter* Splitter1 = nullptr;
  /// The menu of database field names the dbfields button opens.
  TPopupMenu* PopupMenu1 = nullptr;
  /// Bold: removes the B pair around the caret, else wraps the selection in one.
  QToolButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr;
  /// Align left: the selection in a left-aligned paragraph, replacing another alignment.
  QToolButton *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr, *URLButton = nullptr;
  /// Font color: sets the color of the FONT pair around the caret, or wraps the selection.
  QToolButton *ToolButton1 = nullptr, *Superscript = nullptr, *Subscript = nullptr, *ToolButton2 = nullptr;
  /// Font background: sets the bgcolor of the FONT pair around the caret, or wraps the selection.
  QToolButton *ToolButton3 = nullptr, *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr;
  /// Bullet: with nothing selected inserts LI at the caret, else puts the selection in or out of a UL pair.
  QToolButton *ListButton = nullptr, *ToolButton8 = nullptr, *dbfields = nullptr, *ToolButton12 = nullptr;
  /// Accept changes: closes the dialog with mrOk.
  QToolButton *AcceptBtn = nullptr, *CancelBtn = nullptr, *ToolButton9 = nullptr;
  /// @var ItalicButton
  /// Italic: removes the I pair around the caret, else wraps the selection in one.
  /// @var UnderlineButton
  /// Underline: removes the U pair around the caret, else wraps the selection in one.
  /// @var CenterAlign
  /// Center: the selection in a centred paragraph, replacing another alignment.
  /// @var RightAlign
  /// Align right: the selection in a right-aligned paragraph, replacing another alignment.
  /// @var URLButton
  /// Set hyperlink: removes the link around the caret, else asks for an href and wraps the selection.
  /// @var Superscript
  /// Superscript: removes the SUP pair around the caret, else wraps the selection in one.
  /// @var Subscript
  /// Subscript: removes the SUB pair around the caret, else wraps the selection in one.
  /// @var ToolButton2
  /// Line break: inserts BR at the selection start.
  /// @var ToolButton4
  /// Insert image: asks for an image reference and inserts an IMG tag at the selection start.
  /// @var ToolButton5
  /// Set indent: asks for an indent and inserts an IND tag at the selection start.
  /// @var ToolButton6
  /// Blink: removes the BLINK pair around the caret, else wraps the selection in one.
  /// @var ToolButton8
  /// Shadow: removes the SHAD pair around the caret, else wraps the selection in one.
  /// @var dbfields
  /// Database field: opens PopupMenu1 with the field names (hidden at first).
  /// @var ToolButton12
  /// Insert parameter: asks through OnQueryParameter and inserts the anchor.
  /// @var CancelBtn
  /// Cancel changes: closes the dialog with mrCancel.
  /// @var ToolButton9
  /// Enable preview: while down the preview follows the memo (down at first).

  /// Shows or hides dbfields (hidden at first).
  QAction* dbfieldsAction = nullptr;

  // ---- handlers
  /// A field of PopupMenu1 was clicked: inserts its field tag at the selection start.
  void PopupClick(TObject* Sender);
  /// The memo's text changed: the preview follows while it is on.
  void Memo1Change();
  /// The preview button was toggled: when on, the preview shows the memo.
  void ToolButton9Click();
  /// The mouse entered a preview parameter: its href shows in the status bar.
  void ParamLabel1ParamEnter(const std::string& href);
  /// The mouse left a preview parameter: the status bar clears.
  void ParamLabel1ParamExit();

 protected:
  /// Builds the components and wires them up; the derived dialog lays them out.
  explicit TParamEditorBase(QWidget* parent);
  /// The memo, the splitter and the preview in one column.
  QWidget* CreateEditPane();
  /// The list and tree editors: their entry buttons above their control in
  /// the left pane, the edit pane beside it, the tool bar and status bar around.
  void LayOutEntryEditor(QWidget* left, std::initializer_list<QToolButton*> entryButtons, QWidget* entries);
  /// Escape and the close box close the dialog with mrCancel.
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

/// The parameter-info dialog: the name, value, hint, type and extra options
/// of a new parameter anchor.
class PARAMCONTROLS_EXPORT TParamInfo : public QDialog {
 public:
  /// The dialog's modal results.
  enum { mrNone = 0, mrOk = 1, mrCancel = 2 };
  /// Builds the dialog with empty fields and the first parameter type.
  explicit TParamInfo(QWidget* parent = nullptr);

  /// mrOk, mrCancel, or mrNone while open.
  int ModalResult() const { return result(); }
  /// The class an entry of ptype writes; empty for a plain link.
  static std::string TypeClass(int index);
  /// The anchor the fields make: href, then class, props and hint when not
  /// empty, each written as typed; the value, or "?" when it is empty.
  std::string Anchor() const;

  /// The caption of pid.
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  /// @var Label2
  /// The caption of pval.
  /// @var Label3
  /// The caption of phint.
  /// @var Label4
  /// The caption of ptype.
  /// @var Label5
  /// The caption of pextra.

  /// The parameter's name, written as the href; required.
  QLineEdit* pid = nullptr;
  /// The parameter's value, shown as the anchor's text ("?" when empty).
  QLineEdit* pval = nullptr;
  /// The parameter's hint (optional).
  QLineEdit* phint = nullptr;
  /// The parameter's type, which picks the class of editor it opens.
  QComboBox* ptype = nullptr;
  /// The editor's extra options, written as props (optional).
  QLineEdit* pextra = nullptr;
  /// OK: closes the dialog with mrOk.
  QPushButton* Button1 = nullptr;
  /// Cancel: closes the dialog with mrCancel.
  QPushButton* Button2 = nullptr;

 protected:
  /// Centres the dialog on its screen as it shows.
  void showEvent(QShowEvent* e) override;
  /// Escape and the close box close the dialog with mrCancel.
  void reject() override { done(mrCancel); }
};

/// The insert-parameter command: asks with TParamInfo and gives the anchor to
/// insert; false when cancelled or when no name was given (which is said).
PARAMCONTROLS_EXPORT bool QueryParameterInfo(QWidget* parent, std::string& anchor);
