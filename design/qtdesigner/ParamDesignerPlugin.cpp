/*
 * Describes the four markup controls to Qt Designer and builds the collection Designer loads.
 * Infos() assembles one TParamWidgetInfo per control: its translated tool tip and What's This, a
 * resource icon path, the form XML with default geometry and sample markup, and a factory lambda.
 * The collection's constructor wraps each info in a TParamWidgetInterface whose QObject parent is
 * the collection. When Designer initializes any of these interfaces, it calls back into the
 * collection, which registers the task-menu factory with that core's extension manager unless it
 * already has.
 */
#include "design/qtdesigner/ParamDesignerPlugin.h"

#include <QCoreApplication>
#include <QIcon>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "design/qtdesigner/ParamTaskMenu.h"

namespace {

// The sample markup contains quotes and angle brackets, and escaping keeps it as character data
// inside the XML element instead of letting it be read as nested elements.
QString Escaped(const QString& s) { return s.toHtmlEscaped(); }

// A single string property element; notr="true" tells Designer the value is not text for
// translation.
QString StringProperty(const QString& name, const QString& value) {
  return QStringLiteral("  <property name=\"%1\">\n   <string notr=\"true\">%2</string>\n  </property>\n")
      .arg(name, Escaped(value));
}

// A string-list property with one escaped <string> element per value; an empty list gives an empty
// stringlist element.
QString StringListProperty(const QString& name, const QStringList& values) {
  QString xml = QStringLiteral("  <property name=\"%1\">\n   <stringlist notr=\"true\">\n").arg(name);
  for (const QString& v : values) xml += QStringLiteral("    <string>%1</string>\n").arg(Escaped(v));
  return xml + QStringLiteral("   </stringlist>\n  </property>\n");
}

// The widget element with its geometry and markup, and the custom-widget
// entry that asks Designer for a multi-line editor on a string markup property.
QString DomXml(const QString& cls, const QString& objectName, int width, int height, const QString& markupXml,
               const QString& multilineProperty) {
  // cls fills both the display name and the widget class, and objectName becomes the default name
  // of the dropped widget.
  QString xml = QStringLiteral("<ui language=\"c++\" displayname=\"%1\">\n <widget class=\"%1\" name=\"%2\">\n")
                    .arg(cls, objectName);
  // The widget is placed at the form origin with the given size, for example 260 by 40 for the
  // label.
  xml += QStringLiteral(
             "  <property name=\"geometry\">\n   <rect>\n    <x>0</x>\n    <y>0</y>\n    <width>%1</width>\n"
             "    <height>%2</height>\n   </rect>\n  </property>\n")
             .arg(width)
             .arg(height);
  // markupXml is inserted unchanged, so callers pass property elements whose values are already
  // escaped. It sits inside the widget element, after the geometry.
  xml += markupXml;
  xml += QStringLiteral(" </widget>\n <customwidgets>\n  <customwidget>\n   <class>%1</class>\n").arg(cls);
  // The list controls pass an empty name, so they get no multiline specification and keep their
  // string-list property.
  if (!multilineProperty.isEmpty())
    xml += QStringLiteral(
               "   <propertyspecifications>\n    <stringpropertyspecification name=\"%1\" notr=\"true\" "
               "type=\"multiline\"/>\n   </propertyspecifications>\n")
               .arg(multilineProperty);
  // The ui, customwidgets and customwidget elements are closed here; the widget element was closed
  // earlier.
  return xml + QStringLiteral("  </customwidget>\n </customwidgets>\n</ui>\n");
}

// The texts Designer shows for a control (tool tip and What's This) go through
// the application's translators in the context "TParamDesignerCollection".
QString Tr(const char* text) { return QCoreApplication::translate("TParamDesignerCollection", text); }

// This sentence is appended to every control's What's This text, so it begins with a space.
// QT_TRANSLATE_NOOP only marks the literal for extraction, and Tr does the lookup at run time.
QString WhatsThisTail() {
  return Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                              " Right-click it and choose Edit markup\u2026 to edit the markup in the markup editor; "
                              "the look (parameter, hover, selection and shadow colours) is in the property editor."));
}

// The texts are translated when the collection is constructed, so Designer shows them in the
// language whose translators are installed at that moment. Each factory passes nullptr as the
// first constructor argument and Designer's parent as the widget parent.
QList<TParamWidgetInfo> Infos() {
  QList<TParamWidgetInfo> infos;
  infos.append({QStringLiteral("TParamLabel"), QStringLiteral("controls/ParamLabel.h"),
                QStringLiteral(":/paramdesigner/label.png"),
                Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                                     "Parameter label: markup text with parameters edited in place")),
                Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                                     "A static text of markup (htmlText) whose parameters the user edits in place.")) +
                    WhatsThisTail(),
                DomXml(QStringLiteral("TParamLabel"), QStringLiteral("paramLabel"), 260, 40,
                       StringProperty(QStringLiteral("htmlText"),
                                      QStringLiteral("Back up <A href=\"what\" class=\"EDIT\">my documents</A> "
                                                     "<A href=\"when\" class=\"MENU\" "
                                                     "props=\"daily|weekly|monthly\">daily</A>")),
                       QStringLiteral("htmlText")),
                [](QWidget* parent) -> QWidget* { return new TParamLabel(nullptr, parent); }});
  // The list box uses these three items as they stand. The tree sample below reuses them as its
  // child nodes.
  const QStringList listItems = {
      QStringLiteral("Colour: <A href=\"colour\" class=\"MENU\" props=\"red|green|blue\">green</A>"),
      QStringLiteral("Size: <A href=\"size\" class=\"SPIN\">10</A>"),
      QStringLiteral("Name: <A href=\"name\" class=\"EDIT\">untitled</A>")};
  infos.append(
      {QStringLiteral("TParamListBox"), QStringLiteral("controls/ParamListbox.h"),
       QStringLiteral(":/paramdesigner/listbox.png"),
       Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection", "Parameter list box: a list of markup items with parameters")),
       Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                            "A list box whose every item (items) is markup with parameters edited in place.")) +
           WhatsThisTail(),
       DomXml(QStringLiteral("TParamListBox"), QStringLiteral("paramListBox"), 220, 120,
              StringListProperty(QStringLiteral("items"), listItems), QString()),
       [](QWidget* parent) -> QWidget* { return new TParamListBox(nullptr, parent); }});
  infos.append(
      {QStringLiteral("TParamCheckList"), QStringLiteral("controls/paramchklist.h"),
       QStringLiteral(":/paramdesigner/checklist.png"),
       Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                            "Parameter check list: markup items with check boxes and parameters")),
       Tr(QT_TRANSLATE_NOOP(
           "TParamDesignerCollection",
           "A list of markup items (items), each with a check box, whose parameters the user edits in place.")) +
           WhatsThisTail(),
       DomXml(QStringLiteral("TParamCheckList"), QStringLiteral("paramCheckList"), 220, 120,
              StringListProperty(QStringLiteral("items"),
                                 {QStringLiteral("Compress <A href=\"level\" class=\"SPIN\">5</A> times"),
                                  QStringLiteral("Keep <A href=\"copies\" class=\"MENU\" "
                                                 "props=\"1|2|3\">2</A> copies"),
                                  QStringLiteral("Verify the backup")}),
              QString()),
       [](QWidget* parent) -> QWidget* { return new TParamCheckList(nullptr, parent); }});
  // The tree's nodes string has one line per node and one leading tab per level. This sample gives
  // two top-level nodes: "Appearance" with the first two list items as children, and "Owner" with
  // the third.
  infos.append(
      {QStringLiteral("TParamTreeview"), QStringLiteral("controls/paramtreeview.h"),
       QStringLiteral(":/paramdesigner/treeview.png"),
       Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection", "Parameter tree view: a tree of markup nodes with parameters")),
       Tr(QT_TRANSLATE_NOOP("TParamDesignerCollection",
                            "A tree view whose node captions are markup with parameters edited in place. The nodes "
                            "property holds one line per node, one leading tab per level.")) +
           WhatsThisTail(),
       DomXml(QStringLiteral("TParamTreeview"), QStringLiteral("paramTreeview"), 220, 140,
              StringProperty(QStringLiteral("nodes"), QStringLiteral("Appearance\n\t") + listItems[0] +
                                                          QStringLiteral("\n\t") + listItems[1] +
                                                          QStringLiteral("\nOwner\n\t") + listItems[2]),
              QStringLiteral("nodes")),
       [](QWidget* parent) -> QWidget* { return new TParamTreeview(nullptr, parent); }});
  return infos;
}

}  // namespace

// The collection is both the QObject parent, so every interface is deleted with it, and the object
// that RegisterExtensions is called on.
TParamWidgetInterface::TParamWidgetInterface(TParamWidgetInfo info, TParamDesignerCollection* collection)
    : QObject(collection), m_info(std::move(info)), m_collection(collection) {}

QString TParamWidgetInterface::group() const { return QString::fromLatin1(TParamDesignerCollection::kGroup); }

// If the resource is missing, the icon is null, and the check program reports that widget as
// failed.
QIcon TParamWidgetInterface::icon() const { return QIcon(m_info.iconPath); }

void TParamWidgetInterface::initialize(QDesignerFormEditorInterface* core) {
  // Every core gets the task menu once, however many widgets are initialized with it.
  m_collection->RegisterExtensions(core);
  // This flag only feeds isInitialized(). It is set even when the core had no extension manager
  // and nothing was registered.
  m_initialized = true;
}

TParamDesignerCollection::TParamDesignerCollection(QObject* parent) : QObject(parent) {
  // Infos() returns a temporary that lives for the whole loop, so each info can be moved out of
  // it.
  for (TParamWidgetInfo& info : Infos()) m_widgets.append(new TParamWidgetInterface(std::move(info), this));
}

void TParamDesignerCollection::RegisterExtensions(QDesignerFormEditorInterface* core) {
  // A null core, or a core without an extension manager, registers nothing.
  QExtensionManager* manager = core ? core->extensionManager() : nullptr;
  if (!manager) return;
  // Pointers to managers that have since been destroyed have become null. Removing them keeps the
  // list from growing with dead entries.
  m_registeredWith.removeAll(QPointer<QObject>());
  if (m_registeredWith.contains(QPointer<QObject>(manager))) return;
  m_registeredWith.append(manager);
  // The factory is parented to the manager, so it lives as long as the manager does. It is
  // registered only for the task-menu interface id.
  manager->registerExtensions(new TParamTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}
