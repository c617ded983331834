/*
 * Shows the folder browser as a modal, non-native Qt directory dialog. OnInitialized may adjust it
 * before it shows, and the first chosen folder comes back with native separators.
 */
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace paramcontrols {

bool TFolderBrowser::Execute(std::string& path) {
  QFileDialog dialog(Owner, QCoreApplication::translate("TFolderBrowser", Title.c_str()));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!InitialDir.empty()) dialog.setDirectory(QString::fromStdString(InitialDir));
  dialog.adjustSize();
  if (OnInitialized) OnInitialized(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  // An accept with no selection, or with an empty one, counts as cancelled, and path is left
  // unchanged.
  if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
  path = QDir::toNativeSeparators(chosen.first()).toStdString();
  return true;
}

}  // namespace paramcontrols
