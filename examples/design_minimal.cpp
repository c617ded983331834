// The markup editor on a label's text: the dialog opens on the label's
// markup; Accept changes writes the memo back into the label, which is
// printed. With --screenshot FILE the dialog is drawn into FILE instead.
#include <QApplication>
#include <cstdio>
#include <string>

#include "controls/ParamLabel.h"
#include "design/paramprop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 10));

  TParamLabel label;  // the control whose markup is edited; it need not be shown
  label.SetHTML("Remind me <a href=\"when\" class=\"MENU\" props=\"daily|weekly|monthly\">daily</a>\n"
                "<BR>to back up <B><a href=\"what\" class=\"EDIT\">my documents</a></B>.");

  Tparameditor editor;  // a QDialog
  const TStringList& lines = *label.HTMLText();
  std::string text;  // one memo line per line of the markup
  for (int i = 0; i < lines.Count(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  editor.SetMemoText(text);
  editor.ParamLabel1->SetParamColor(label.ParamColor());  // the preview draws as the label does

  const QStringList args = QApplication::arguments();
  if (const qsizetype at = args.indexOf("--screenshot"); at > 0 && at + 1 < args.size()) {
    TMemoText caret = editor.GetMemo();
    caret.SelStart = static_cast<int>(caret.Text.find("my documents"));  // inside <B>: Bold shows down
    editor.SetMemo(caret);
    editor.UpdateButtons();
    editor.show();
    QCoreApplication::processEvents();
    editor.grab().save(args[at + 1]);
    return 0;
  }

  if (!editor.Execute()) {  // Cancel changes, or the dialog closed
    std::printf("cancelled\n");
    return 1;
  }
  label.HTMLText()->SetText(editor.MemoText());  // the memo's lines, CR LF between them
  for (int i = 0; i < lines.Count(); ++i) std::printf("%s\n", lines[i].c_str());
  return 0;
}
