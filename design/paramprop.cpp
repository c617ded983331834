/*
 * Lays out the single-text markup editor: tool bar, edit pane and status bar stacked, with the
 * edit pane taking all spare height.
 */
#include "design/paramprop.h"

#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

Tparameditor::Tparameditor(QWidget* parent) : TParamEditorBase(parent) {
  setObjectName("parameditor");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addWidget(CreateEditPane(), 1);
  layout->addWidget(StatusBar1);
  // The first splitter pane gets 168 of the 403 pixels and the rest gets 235.
  Splitter1->setSizes({168, 403 - 168});
  resize(721, 403);
}
