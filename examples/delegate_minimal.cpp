// A table of rules in the application's own model: the delegate paints each
// rule's markup and lets the user edit its values in place; every change is
// written back into the model and printed with its cell.
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>

#include "controls/ParamItemDelegate.h"
#include "platform/SysUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  paramcontrols::LoadFormatSettings();  // DATE and TIME values in the user's locale formats

  QStandardItemModel model(0, 2);  // the application's data: column 1 holds markup
  model.setHorizontalHeaderLabels({"Name", "Rule"});
  const char* const rules[][2] = {
      {"Junk", "Move mail from <a href=\"from\" class=\"EDIT\">anyone</a> to "
               "<a href=\"folder\" class=\"LIST\" props=\"Inbox|Junk|Archive\">Junk</a>"},
      {"Old", "Delete mail older than <a href=\"days\" class=\"SPIN\">30</a> days, "
              "<a href=\"when\" class=\"MENU\" props=\"daily|weekly\">weekly</a>"},
      {"Away", "Answer <a href=\"who\" class=\"TOGGLE\" props=\"everyone|my contacts\">everyone</a> "
               "until <a href=\"until\" class=\"DATE\">12/31/2026</a>"},
  };
  for (const auto& rule : rules)
    model.appendRow({new QStandardItem(rule[0]), new QStandardItem(QString::fromUtf8(rule[1]))});

  QTableView view;
  view.setModel(&model);
  auto* delegate = new TParamItemDelegate(&view);  // the view owns it
  view.setItemDelegateForColumn(1, delegate);      // column 0 keeps Qt's own delegate
  delegate->SetParamHint(true);
  view.horizontalHeader()->setStretchLastSection(true);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  // Raised once the model took the new value.
  delegate->OnParamChanged = [](TObject*, const QModelIndex& index, const std::string& href,
                                const std::string& oldvalue, const std::string& newvalue) {
    std::printf("row %d: %s %s -> %s\n", index.row(), href.c_str(), oldvalue.c_str(), newvalue.c_str());
  };

  view.resize(560, 160);
  view.show();
  return app.exec();
}
