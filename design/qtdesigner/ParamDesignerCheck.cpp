// Loads the Designer plugin as Designer does and creates each of its widgets:
// the check of tools/designer.sh where no display can show Designer itself.
//   paramdesigner_check PLUGIN
#include <QApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PLUGIN\n", argv[0]);
    return 2;
  }
  // A relative name would be looked up in the library paths instead.
  QPluginLoader loader(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
  if (!collection) {
    std::fprintf(stderr, "%s: not a Designer widget collection: %s\n", argv[1], qPrintable(loader.errorString()));
    return 1;
  }
  QWidget form;
  int failed = 0;
  const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
  for (QDesignerCustomWidgetInterface* w : widgets) {
    std::unique_ptr<QWidget> widget(w->createWidget(&form));
    const bool ok = widget && w->name() == QLatin1String(widget->metaObject()->className()) && !w->icon().isNull();
    std::printf("  %-16s %-28s group \"%s\"%s\n", qPrintable(w->name()), qPrintable(w->includeFile()),
                qPrintable(w->group()), ok ? "" : "  FAILED");
    failed += !ok;
  }
  std::printf("%lld widgets loaded from %s\n", static_cast<long long>(widgets.size()), argv[1]);
  return failed == 0 && !widgets.isEmpty() ? 0 : 1;
}
