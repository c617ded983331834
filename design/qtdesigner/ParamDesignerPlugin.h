// The Qt Designer plugin of the markup controls: one custom-widget interface
// per control (TParamLabel, TParamListBox, TParamCheckList, TParamTreeview),
// gathered in a collection on Designer's "Korvel Param" group. Initializing
// the plugin registers the "Edit markup…" task menu (ParamTaskMenu.h).
#pragma once

#include <QObject>
#include <QPointer>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <functional>

class QDesignerFormEditorInterface;

// What Designer is told about one control.
struct TParamWidgetInfo {
  QString name;         // the class name
  QString includeFile;  // as a program includes the control
  QString iconPath;     // in the plugin's resources
  QString toolTip;
  QString whatsThis;
  QString domXml;       // the widget as dropped on a form, with default geometry and markup
  std::function<QWidget*(QWidget* parent)> create;
};

class TParamDesignerCollection;

class TParamWidgetInterface : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  TParamWidgetInterface(TParamWidgetInfo info, TParamDesignerCollection* collection);

  QString name() const override { return m_info.name; }
  QString group() const override;
  QString toolTip() const override { return m_info.toolTip; }
  QString whatsThis() const override { return m_info.whatsThis; }
  QString includeFile() const override { return m_info.includeFile; }
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return m_info.create(parent); }
  bool isInitialized() const override { return m_initialized; }
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override { return m_info.domXml; }

 private:
  TParamWidgetInfo m_info;
  TParamDesignerCollection* m_collection;
  bool m_initialized = false;
};

class TParamDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  // The widget box group of the four controls.
  static constexpr const char* kGroup = "Korvel Param";

  explicit TParamDesignerCollection(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return m_widgets; }

  // Registers the task-menu factory with core's extension manager, once per core.
  void RegisterExtensions(QDesignerFormEditorInterface* core);

 private:
  QList<QDesignerCustomWidgetInterface*> m_widgets;
  QList<QPointer<QObject>> m_registeredWith;  // the extension managers already served
};
