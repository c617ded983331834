/// @file
/// Standard dialogs: the folder browser.
#pragma once

#include "paramcontrols_export.h"

#include <QWidget>
#include <functional>
#include <string>

class QFileDialog;

namespace paramcontrols {

/// A modal folder chooser over Qt's directory dialog.
class PARAMCONTROLS_EXPORT TFolderBrowser {
 public:
  /// The dialog's caption. It goes through the installed translators (context
  /// "TFolderBrowser") when the dialog runs: the default is translated, and so
  /// is a caption set here that a translation holds.
  std::string Title = QT_TRANSLATE_NOOP("TFolderBrowser", "Select directory");
  /// The folder selected when the dialog opens.
  std::string InitialDir;
  /// The window the dialog belongs to.
  QWidget* Owner = nullptr;
  /// Called once the dialog is set up, before it shows: the place to select a
  /// folder or move the dialog.
  std::function<void(QFileDialog* dialog)> OnInitialized;
  /// Runs the dialog; true and the chosen folder unless it was cancelled.
  bool Execute(std::string& path);
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TFolderBrowser;
