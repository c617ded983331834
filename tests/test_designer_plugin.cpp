// The Qt Designer plugin: loaded as Designer loads it, its four widgets with
// their group, default XML and Qt properties; a form of the four controls
// compiled by uic; and the "Edit markup…" task menu writing the edited markup
// back through a form window's cursor.
#include <QApplication>
#include <QDir>
#include <QPluginLoader>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <functional>
#include <map>
#include <memory>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "design/paramlistprop.h"
#include "design/paramprop.h"
#include "design/paramtreeprop.h"
#include "ui_paramcontrols.h"

using namespace paramcontrols;

namespace {

// The four classes the plugin must expose; the per-class tests loop over this list and look each
// class up by name, so the order only sets the order of their traced failures.
const QStringList kClasses = {"TParamLabel", "TParamListBox", "TParamCheckList", "TParamTreeview"};
// Built from UTF-8 so that the single ellipsis character U+2026 matches the action text, rather
// than three full stops.
const QString kEditMarkup = QString::fromUtf8("Edit markup\u2026");

// The plugin, loaded once for the whole run as Designer loads it.
QDesignerCustomWidgetCollectionInterface* Collection() {
  // A function-local static: the loader is built on the first call and kept for the whole run, so
  // every test shares one plugin instance and the same widget interface pointers.
  // PARAM_DESIGNER_PLUGIN names the library at build time.
  static QPluginLoader loader(QStringLiteral(PARAM_DESIGNER_PLUGIN));
  // instance() loads the library on demand. qobject_cast gives null if the root object lacks the
  // collection interface; the EXPECT then reports the loader's error text, and the caller gets
  // null.
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
  EXPECT_NE(collection, nullptr) << loader.errorString().toStdString();
  return collection;
}

// Keys each custom widget by name(), so two widgets with one name would leave a single entry and
// the size checks of 4 would fail. The map stays empty when the plugin did not load.
std::map<QString, QDesignerCustomWidgetInterface*> Widgets() {
  std::map<QString, QDesignerCustomWidgetInterface*> widgets;
  if (auto* collection = Collection())
    for (QDesignerCustomWidgetInterface* w : collection->customWidgets()) widgets[w->name()] = w;
  return widgets;
}

// What a widget's default XML says: its class, the properties set on it as
// their value element and text, the strings of a string list, and the string
// properties marked for a multi-line editor.
struct DomWidget {
  // Both come from the attributes of the last widget element read.
  QString cls, name;
  // Per property name: the tag of its first value element (such as "rect", "string" or
  // "stringlist") and, for a string, its text.
  std::map<QString, std::pair<QString, QString>> properties;
  // The strings of each stringlist property, in document order.
  std::map<QString, QStringList> lists;
  // Names from stringpropertyspecification elements whose type attribute is "multiline".
  QStringList multiline;
};

// Streams the XML once and tracks the open property in property. A value element counts only while
// a property is open, and only the first one counts, so a rect records "rect" and its nested x, y,
// width and height are skipped. On malformed input error gets the reader's message, and whatever
// was read before the error is still returned.
DomWidget ParseDom(const QString& xml, QString& error) {
  DomWidget w;
  QXmlStreamReader r(xml);
  QString property;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      const QString el = r.name().toString();
      if (el == "widget") {
        w.cls = r.attributes().value("class").toString();
        w.name = r.attributes().value("name").toString();
      } else if (el == "property") {
        // The property stays open until its end tag clears it, so value elements outside any
        // property fall to the skip below.
        property = r.attributes().value("name").toString();
      } else if (el == "stringpropertyspecification" && r.attributes().value("type") == QLatin1String("multiline")) {
        w.multiline << r.attributes().value("name").toString();
      } else if (property.isEmpty()) {
        // This skips elements outside a property, such as wrapper elements, before any value
        // branch can record them.
        continue;
      } else if (el == "stringlist") {
        // A string list is recorded by its tag alone. The loop reads each child string and leaves
        // the reader on the stringlist end tag, so those strings never reach the "string" branch.
        w.properties[property] = {el, QString()};
        while (r.readNextStartElement()) w.lists[property] << r.readElementText();
      } else if (el == "string") {
        // readElementText consumes the text up to the end tag. The count check keeps the first
        // value if a property holds two.
        if (!w.properties.count(property)) w.properties[property] = {el, r.readElementText()};
      } else if (!w.properties.count(property)) {
        // For any other value tag, for example rect or bool, only the tag is kept, with empty
        // text.
        w.properties[property] = {el, QString()};
      }
    } else if (r.isEndElement() && r.name() == QLatin1String("property")) {
      // Closing the property makes later value elements count as outside one again.
      property.clear();
    }
  }
  // Without an error, error is left as the caller passed it, so the caller can test isEmpty.
  if (r.hasError()) error = r.errorString();
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// The collection

TEST(DesignerPlugin, LoadsFourWidgetsInTheKorvelParamGroup) {
  // Each class must be a non-container in the one group, name its own header as include file,
  // carry help texts and have a drawn icon.
  auto widgets = Widgets();
  // If the plugin failed to load the map is empty, and this assert stops the test before the loop
  // looks up entries.
  ASSERT_EQ(widgets.size(), 4u);
  const std::map<QString, QString> includes = {{"TParamLabel", "controls/ParamLabel.h"},
                                               {"TParamListBox", "controls/ParamListbox.h"},
                                               {"TParamCheckList", "controls/paramchklist.h"},
                                               {"TParamTreeview", "controls/paramtreeview.h"}};
  for (const QString& cls : kClasses) {
    SCOPED_TRACE(cls.toStdString());
    ASSERT_TRUE(widgets.count(cls));
    QDesignerCustomWidgetInterface* w = widgets[cls];
    EXPECT_EQ(w->group(), "Korvel Param");
    EXPECT_EQ(w->includeFile(), includes.at(cls));
    EXPECT_FALSE(w->isContainer());
    EXPECT_FALSE(w->toolTip().isEmpty());
    EXPECT_FALSE(w->whatsThis().isEmpty());
    const QIcon icon = w->icon();
    ASSERT_FALSE(icon.isNull());
    // Drawn, not blank: some pixels are opaque.
    const QImage image = icon.pixmap(24, 24).toImage();
    // A 24x24 pixmap has 576 pixels; more than 24 of them must have alpha above 128, which rules
    // out an empty or nearly empty icon.
    EXPECT_GT(Count(image, [](QRgb p) { return qAlpha(p) > 128; }), 24);
  }
}

TEST(DesignerPlugin, DomXmlNamesTheClassWithGeometryAndDefaultMarkup) {
  // The markup property of each class in its default XML: text for the label and the tree, a
  // string list for the two lists.
  const std::map<QString, QString> markup = {{"TParamLabel", "htmlText"},
                                             {"TParamListBox", "items"},
                                             {"TParamCheckList", "items"},
                                             {"TParamTreeview", "nodes"}};
  auto widgets = Widgets();
  for (const QString& cls : kClasses) {
    SCOPED_TRACE(cls.toStdString());
    ASSERT_TRUE(widgets.count(cls));
    QString error;
    const DomWidget dom = ParseDom(widgets[cls]->domXml(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(dom.cls, cls);
    EXPECT_FALSE(dom.name.isEmpty());
    ASSERT_TRUE(dom.properties.count("geometry"));
    EXPECT_EQ(dom.properties.at("geometry").first, "rect");
    const QString prop = markup.at(cls);
    ASSERT_TRUE(dom.properties.count(prop));
    const auto& [element, value] = dom.properties.at(prop);
    EXPECT_EQ(element, prop == "items" ? "stringlist" : "string");
    // Turns either form into the variant type the widget's property takes, so it can also be set
    // on a created widget below. A string variant converts to a one-element list, so the link
    // check works for both forms.
    const QVariant v = element == "stringlist" ? QVariant(dom.lists.at(prop)) : QVariant(value);
    EXPECT_TRUE(v.toStringList().join('\n').contains("<A href=")) << value.toStdString();
    if (element == "stringlist") {
      // The default list markup has exactly three items.
      EXPECT_EQ(dom.lists.at(prop).size(), 3);
    }
    // A string markup property gets a multi-line editor.
    EXPECT_EQ(dom.multiline.contains(prop), element == "string");

    // The default markup as Designer sets it on a new widget: with parameters.
    QWidget form;
    // Declared after form, so w is destroyed first and removes itself from form's children; in the
    // other order form would delete it and unique_ptr would delete it again.
    std::unique_ptr<QWidget> w(widgets[cls]->createWidget(&form));
    ASSERT_TRUE(w);
    // setProperty answers true only for a declared property, so this also checks that the markup
    // property exists.
    ASSERT_TRUE(w->setProperty(prop.toUtf8(), v));
    if (auto* label = qobject_cast<TParamLabel*>(w.get())) {
      // The default markup must yield at least two parameters.
      EXPECT_GE(label->GetParamRefCount(), 2);
    }
    // TParamListBase covers both list classes. Only the branch matching the created class runs;
    // the other casts give null.
    if (auto* list = qobject_cast<TParamListBase*>(w.get())) {
      EXPECT_GE(list->GetParamRefCount(), 2);
    }
    if (auto* tree = qobject_cast<TParamTreeview*>(w.get())) {
      EXPECT_GE(tree->GetParamRefCount(), 2);
      // The default tree needs two nodes, the second one level below the first.
      ASSERT_GE(tree->Items()->Count(), 2);
      EXPECT_EQ(tree->Items()->Item(1)->Level(), 1);
    }
  }
}

// ---------------------------------------------------------------------------
// Qt properties

struct PropertyRow {
  // The property name as passed to setProperty and property().
  const char* name;
  // The value written, which must also read back equal.
  QVariant value;
};

TEST(DesignerPlugin, CreatedWidgetsRoundTripTheirProperties) {
  // Look properties declared by all four classes.
  const std::vector<PropertyRow> look = {
      {"paramColor", QColor(10, 20, 30)},      {"hoverColor", QColor(200, 100, 0)},
      {"hoverFontColor", QColor(1, 2, 3)},     {"shadowColor", QColor(90, 90, 90)},
      {"hover", false},                        {"paramHint", true},
      {"shadowOffset", 4},                     {"lineSpacing", 2},
  };
  // Selection properties, checked on every class except the label.
  const std::vector<PropertyRow> selection = {
      {"selectionColor", QColor(0, 0, 128)}, {"selectionFontColor", QColor(255, 255, 0)}, {"showSelection", false}};
  // Per-class values include an empty item, a line break inside text and tab-indented nodes. Each
  // is already in the form the controls read back (\n only, no final line break), so read-back
  // must equal input.
  std::map<QString, std::vector<PropertyRow>> own = {
      {"TParamLabel",
       {{"htmlText", QString("Speed <A href=\"s\">fast</A>\nsecond line")},
        {"autoSizing", true},
        {"border", true},
        {"borderWidth", 3}}},
      {"TParamListBox",
       {{"items", QStringList{"one <A href=\"a\">1</A>", "", "three"}}, {"multiline", true}, {"enableBlink", true}}},
      {"TParamCheckList",
       {{"items", QStringList{"x", "y <A href=\"b\">2</A>"}}, {"allowGrayed", true}, {"flat", false}, {"wordWrap", false}}},
      {"TParamTreeview", {{"nodes", QString("root\n\tchild <A href=\"c\">3</A>\n\t\tleaf\nsecond root")},
                          {"showFocusBorder", false}}},
  };
  auto widgets = Widgets();
  for (const QString& cls : kClasses) {
    SCOPED_TRACE(cls.toStdString());
    ASSERT_TRUE(widgets.count(cls));
    QWidget form;
    std::unique_ptr<QWidget> w(widgets[cls]->createWidget(&form));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->metaObject()->className(), cls);
    // A copy, so appending the shared rows does not change own.
    std::vector<PropertyRow> rows = own[cls];
    rows.insert(rows.end(), look.begin(), look.end());
    if (cls != "TParamLabel") rows.insert(rows.end(), selection.begin(), selection.end());
    for (const PropertyRow& row : rows) {
      SCOPED_TRACE(row.name);
      // A declared property: setProperty would otherwise add a dynamic one and answer false.
      ASSERT_TRUE(w->setProperty(row.name, row.value));
      // property() must return a value equal to the one written, so a colour that came back as
      // another type or as other components would fail.
      EXPECT_EQ(w->property(row.name), row.value);
    }
  }
}

TEST(DesignerPlugin, PropertiesReachTheControlsOwnAccessors) {
  // The cast selects the constructor that takes a QWidget* parent.
  TParamLabel label(static_cast<QWidget*>(nullptr));
  // The \r\n break and the final \n give two lines, not three. Reading back joins the lines with
  // \n and drops the final break.
  label.setProperty("htmlText", QString("a <A href=\"x\">1</A>\r\nb\n"));
  EXPECT_EQ(label.HTMLText()->Count(), 2);
  EXPECT_EQ(label.GetParam("x"), "1");
  EXPECT_EQ(label.property("htmlText").toString(), "a <A href=\"x\">1</A>\nb");
  label.setProperty("paramColor", QColor(10, 20, 30));
  // The QColor arrives as the control's own colour value, compared with RGB of the same
  // components.
  EXPECT_EQ(label.ParamColor(), RGB(10, 20, 30));
  label.setProperty("border", true);
  // A true border maps to bsSingle.
  EXPECT_EQ(label.BorderStyle(), bsSingle);
  // A transparent colour stands for clNone and reads back transparent.
  label.setProperty("hoverColor", QColor(0, 0, 0, 0));
  EXPECT_EQ(label.HoverColor(), clNone);
  EXPECT_EQ(label.property("hoverColor").value<QColor>().alpha(), 0);

  TParamCheckList checks(static_cast<QWidget*>(nullptr));
  checks.setProperty("items", QStringList{"a", "b <A href=\"y\">2</A>"});
  ASSERT_EQ(checks.Count(), 2);
  EXPECT_EQ(checks.GetItemParam(1, "y"), "2");
  checks.setProperty("selectionColor", QColor(0, 0, 160));
  EXPECT_EQ(checks.SelectionColor(), RGB(0, 0, 160));
  // Writing the items again replaces them all.
  checks.setProperty("items", QStringList{"only"});
  EXPECT_EQ(checks.Count(), 1);
}

// The text written to nodes, the nodes expected depth-first as (level, text), and the text
// expected back.
struct NodesRow {
  QString text;
  std::vector<std::pair<int, std::string>> nodes;  // level and text, depth-first
  QString readBack;
};

TEST(DesignerPlugin, TreeNodesTextGivesLevelsByLeadingTabs) {
  // Every row goes to the same tree, so the node counts also show that setNodes replaces earlier
  // nodes rather than adding to them. Example: in "a\n\t\t\tb\n\t\tc", b has three tabs under a at
  // level 0 and is clamped to level 1; c's two tabs are one deeper than b, so c gets level 2, and
  // the text reads back as "a\n\tb\n\t\tc". A first line's tab has no parent and gives level 0.
  // Only tabs count, so spaces stay in the text.
  const std::vector<NodesRow> rows = {
      {"a\n\tb\n\t\tc\nd", {{0, "a"}, {1, "b"}, {2, "c"}, {0, "d"}}, "a\n\tb\n\t\tc\nd"},
      // A line more than one level deeper than the one before is one level deeper.
      {"a\n\t\t\tb\n\t\tc", {{0, "a"}, {1, "b"}, {2, "c"}}, "a\n\tb\n\t\tc"},
      {"\tfirst", {{0, "first"}}, "first"},
      {"a\r\n\tb\r\n", {{0, "a"}, {1, "b"}}, "a\n\tb"},
      {"a\n\nb", {{0, "a"}, {0, ""}, {0, "b"}}, "a\n\nb"},
      {"", {}, ""},
      // An empty node last survives the round trip; a text's final line break makes no node.
      {"\n", {{0, ""}}, "\n"},
      {"a\n\n", {{0, "a"}, {0, ""}}, "a\n\n"},
      {"a\n", {{0, "a"}}, "a"},
      {"x\n\t  spaced <B>y</B>", {{0, "x"}, {1, "  spaced <B>y</B>"}}, "x\n\t  spaced <B>y</B>"},
  };
  TParamTreeview tree(static_cast<QWidget*>(nullptr));
  for (const NodesRow& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    tree.setNodes(row.text);
    ASSERT_EQ(tree.Items()->Count(), static_cast<int>(row.nodes.size()));
    for (int i = 0; i < tree.Items()->Count(); ++i) {
      EXPECT_EQ(tree.Items()->Item(i)->Level(), row.nodes[i].first) << i;
      EXPECT_EQ(tree.Items()->Item(i)->Text(), row.nodes[i].second) << i;
    }
    // nodes() writes each node as its level in tabs followed by its text, one line per node.
    EXPECT_EQ(tree.nodes(), row.readBack);
  }
  // A node text that would break the form: its line breaks and leading tabs become spaces.
  tree.Items()->Clear();
  // Built through the item API rather than setNodes, so node texts can hold a line break and a
  // leading tab, which the nodes text format uses.
  TTreeNode* root = tree.Items()->AddChild(nullptr, "two\r\nlines");
  tree.Items()->AddChild(root, "\tindented");
  // "\r\n" becomes one space, and the child's own leading tab becomes a space after the one tab
  // that marks its level.
  EXPECT_EQ(tree.nodes(), "two lines\n\t indented");
}

TEST(DesignerPlugin, QtParentConstructorLeavesTheOwnerEmpty) {
  QWidget parent;
  // The widgets are owned by parent and deleted with it.
  auto* label = new TParamLabel(&parent);
  auto* list = new TParamListBox(&parent);
  auto* checks = new TParamCheckList(&parent);
  auto* tree = new TParamTreeview(&parent);
  for (QWidget* w : std::initializer_list<QWidget*>{label, list, checks, tree}) {
    EXPECT_EQ(w->parentWidget(), &parent);
    // Each control is also a TComponent; created with a Qt parent, it has no Owner.
    EXPECT_EQ(dynamic_cast<TComponent*>(w)->Owner(), nullptr);
  }
}

// ---------------------------------------------------------------------------
// A form compiled by uic

TEST(DesignerPlugin, UicFormShowsTheMarkupAndLook) {
  // setupUi builds the controls from the uic-generated code and sets the properties the form file
  // gives them; the values below are those properties.
  QWidget form;
  Ui::ParamControlsForm ui;
  ui.setupUi(&form);

  EXPECT_EQ(ui.label->HTMLText()->Count(), 2);
  // The label's two lines carry the parameters "what" and "when".
  EXPECT_EQ(ui.label->GetParam("what"), "my documents");
  EXPECT_EQ(ui.label->GetParam("when"), "week");
  EXPECT_EQ(ui.label->ParamColor(), RGB(200, 0, 0));
  EXPECT_EQ(ui.label->ShadowOffset(), 3);
  EXPECT_EQ(ui.label->BorderStyle(), bsSingle);
  EXPECT_EQ(ui.label->BorderWidth(), 1);

  ASSERT_EQ(ui.list->Count(), 3);
  EXPECT_EQ(ui.list->GetItemParam(1, "size"), "10");
  EXPECT_EQ(ui.list->SelectionColor(), RGB(0, 0, 160));
  EXPECT_TRUE(ui.list->Multiline());

  // A translatable string list (no notr) arrives through retranslateUi.
  ASSERT_EQ(ui.checks->Count(), 2);
  EXPECT_EQ(ui.checks->GetItemParam(0, "copies"), "2");
  EXPECT_TRUE(ui.checks->AllowGrayed());

  // The form's four tree nodes sit at levels 0, 1, 2 and 0.
  TTreeNodes* nodes = ui.tree->Items();
  ASSERT_EQ(nodes->Count(), 4);
  EXPECT_EQ(nodes->Item(1)->Level(), 1);
  EXPECT_EQ(nodes->Item(2)->Level(), 2);
  EXPECT_EQ(nodes->Item(3)->Level(), 0);
  EXPECT_EQ(ui.tree->GetNodeParameter(nodes->Item(2), "shade"), "dark");
  EXPECT_EQ(ui.tree->HoverColor(), RGB(0, 128, 255));

  // The label paints its parameters in the form's parameter colour.
  form.show();
  // Waits until the window is shown on screen, so grab() captures the painted controls.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage shot = form.grab().toImage();
  // Setting PARAM_SAVE_SHOTS keeps the screenshot in the temp directory for inspection.
  if (qEnvironmentVariableIsSet("PARAM_SAVE_SHOTS")) shot.save(QDir::temp().filePath("designer_form.png"));
  // QRect's right() and bottom() are inclusive, so the +1 gives the edge just past the last pixel
  // for each TRect. The first count wants more than 20 pixels near RGB(200, 0, 0) inside the
  // label. The border check takes a strip 3 pixels tall at the label's top, where over 90% of its
  // width must be dark: for a width of 200, more than 180. The last count covers everything below
  // the label and must find no red.
  const QRect labelRect = ui.label->geometry();
  EXPECT_GT(Count(shot, Near(200, 0, 0, 60),
                  TRect(labelRect.left(), labelRect.top(), labelRect.right() + 1, labelRect.bottom() + 1)),
            20);
  // The single border: a dark line across the label's width near its top.
  EXPECT_GT(Count(shot, IsDark, TRect(labelRect.left(), labelRect.top(), labelRect.right() + 1, labelRect.top() + 3)),
            labelRect.width() * 9 / 10);
  // Nowhere else: only the label has red parameters.
  EXPECT_EQ(Count(shot, Near(200, 0, 0, 60), TRect(0, labelRect.bottom() + 1, shot.width(), shot.height())), 0);
}

// ---------------------------------------------------------------------------
// The task menu

namespace {

// Designer's core as far as a plugin's initialize() uses it: an extension manager.
class FakeCore : public QDesignerFormEditorInterface {
 public:
  // The manager is a child of core and is deleted with it. TaskMenu looks up extensions through
  // this manager.
  FakeCore() { setExtensionManager(new QExtensionManager(this)); }
};

// A form window cursor that records the property writes and applies them.
class FakeCursor : public QDesignerFormWindowCursorInterface {
 public:
  // One recorded setWidgetProperty call.
  struct Write {
    // A QPointer, so a write whose widget was deleted later reads null instead of dangling.
    QPointer<QWidget> widget;
    QString name;
    QVariant value;
  };
  // Writes in call order; tests clear it themselves.
  std::vector<Write> writes;
  // Set by FakeFormWindow's constructor.
  QDesignerFormWindowInterface* form = nullptr;

  // Of the cursor's queries, only this one answers with something; the others report no widgets.
  QDesignerFormWindowInterface* formWindow() const override { return form; }
  bool movePosition(MoveOperation, MoveMode) override { return false; }
  int position() const override { return 0; }
  void setPosition(int, MoveMode) override {}
  QWidget* current() const override { return nullptr; }
  int widgetCount() const override { return 0; }
  QWidget* widget(int) const override { return nullptr; }
  bool hasSelection() const override { return false; }
  int selectedWidgetCount() const override { return 0; }
  QWidget* selectedWidget(int) const override { return nullptr; }
  void setProperty(const QString&, const QVariant&) override {}
  // Records the call, then applies it to the control, so tests can check both the write and the
  // control's state afterwards.
  void setWidgetProperty(QWidget* w, const QString& name, const QVariant& value) override {
    writes.push_back({w, name, value});
    w->setProperty(name.toUtf8().constData(), value);
  }
  void resetWidgetProperty(QWidget*, const QString&) override {}
};

// A form window that only has its cursor.
class FakeFormWindow : public QDesignerFormWindowInterface {
 public:
  // Points the cursor back at this window, so cursor()->formWindow() returns it.
  FakeFormWindow() { cursorImpl.form = this; }
  // mutable because the const cursor() hands out a non-const pointer to it.
  mutable FakeCursor cursorImpl;

  QDesignerFormWindowCursorInterface* cursor() const override { return &cursorImpl; }
  QString fileName() const override { return {}; }
  QDir absoluteDir() const override { return {}; }
  QString contents() const override { return {}; }
  QStringList checkContents() const override { return {}; }
  bool setContents(QIODevice*, QString*) override { return false; }
  Feature features() const override { return DefaultFeature; }
  bool hasFeature(Feature) const override { return true; }
  QString author() const override { return {}; }
  void setAuthor(const QString&) override {}
  QString comment() const override { return {}; }
  void setComment(const QString&) override {}
  void layoutDefault(int*, int*) override {}
  void setLayoutDefault(int, int) override {}
  void layoutFunction(QString*, QString*) override {}
  void setLayoutFunction(const QString&, const QString&) override {}
  QString pixmapFunction() const override { return {}; }
  void setPixmapFunction(const QString&) override {}
  QString exportMacro() const override { return {}; }
  void setExportMacro(const QString&) override {}
  QStringList includeHints() const override { return {}; }
  void setIncludeHints(const QStringList&) override {}
  ResourceFileSaveMode resourceFileSaveMode() const override { return DontSaveResourceFiles; }
  void setResourceFileSaveMode(ResourceFileSaveMode) override {}
  QtResourceSet* resourceSet() const override { return nullptr; }
  void setResourceSet(QtResourceSet*) override {}
  int toolCount() const override { return 0; }
  int currentTool() const override { return 0; }
  void setCurrentTool(int) override {}
  QDesignerFormWindowToolInterface* tool(int) const override { return nullptr; }
  void registerTool(QDesignerFormWindowToolInterface*) override {}
  QPoint grid() const override { return {}; }
  QWidget* mainContainer() const override { return nullptr; }
  void setMainContainer(QWidget*) override {}
  QWidget* formContainer() const override { return nullptr; }
  // Any widget counts as managed by this form.
  bool isManaged(QWidget*) const override { return true; }
  bool isDirty() const override { return false; }
  QUndoStack* commandHistory() const override { return nullptr; }
  void beginCommand(const QString&) override {}
  void endCommand() override {}
  void simplifySelection(QList<QWidget*>*) const override {}
  void emitSelectionChanged() override {}
  QStringList resourceFiles() const override { return {}; }
  void addResourceFile(const QString&) override {}
  void removeResourceFile(const QString&) override {}
  void ensureUniqueObjectName(QObject*) override {}
  void manageWidget(QWidget*) override {}
  void unmanageWidget(QWidget*) override {}
  void setFeatures(Feature) override {}
  void setDirty(bool) override {}
  void clearSelection(bool) override {}
  void selectWidget(QWidget*, bool) override {}
  void setGrid(const QPoint&) override {}
  void setFileName(const QString&) override {}
  bool setContents(const QString&) override { return false; }
  void editWidgets() override {}
};

// Runs answer on the first modal dialog of type D that opens while context
// lives; a dialog that is not answered in time is closed, failing the test.
template <class D>
void AnswerModal(QObject* context, std::function<void(D*)> answer, int triesLeft = 500) {
  // The first try is queued with no delay and each retry after 10 ms, up to 500 retries, about
  // five seconds. The timer runs in the event loop that the dialog's exec() keeps going, so answer
  // runs while the dialog is open. With context as receiver, a pending try is dropped when context
  // is destroyed.
  QTimer::singleShot(triesLeft == 500 ? 0 : 10, context, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal widget the cast gets null and the search goes on.
    if (auto* d = dynamic_cast<D*>(modal)) {
      answer(d);
    } else if (triesLeft > 0) {
      // A new single-shot with one try fewer; answer is captured by value, so it survives each
      // retry.
      AnswerModal<D>(context, answer, triesLeft - 1);
    } else {
      ADD_FAILURE() << "no dialog of the expected type opened";
      // Closing the unexpected dialog ends its modal loop, so the blocked trigger() returns and
      // the test can end.
      if (modal) modal->close();
    }
  });
}

// Each test gets a new core and form, while the widget interfaces come from the shared plugin
// loader. Members are destroyed in reverse order: the map, then form with the controls created on
// it, then core with its extension manager.
class DesignerTaskMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets = Widgets();
    ASSERT_EQ(widgets.size(), 4u);
    for (auto& [name, w] : widgets) {
      // Each test calls initialize on the shared interfaces again, with its own new core.
      w->initialize(&core);
      EXPECT_TRUE(w->isInitialized());
    }
  }
  QDesignerTaskMenuExtension* TaskMenu(QWidget* w) {
    // Null when no registered factory gives a task menu for this widget.
    return qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), w);
  }
  // A control of class cls created by the plugin on the form window.
  QWidget* Create(const QString& cls) {
    // Parented to form, so the control has the form window as an ancestor. form deletes it at the
    // end of the test.
    QWidget* w = widgets[cls]->createWidget(&form);
    w->setGeometry(0, 0, 240, 140);
    return w;
  }
  QAction* EditAction(QWidget* w) {
    QDesignerTaskMenuExtension* menu = TaskMenu(w);
    // Null both when there is no menu and when it has other than one action; callers assert
    // non-null.
    if (!menu || menu->taskActions().size() != 1) return nullptr;
    return menu->taskActions().front();
  }

  FakeCore core;
  FakeFormWindow form;
  std::map<QString, QDesignerCustomWidgetInterface*> widgets;
};

}  // namespace

TEST_F(DesignerTaskMenu, EachControlHasOneEditMarkupAction) {
  for (const QString& cls : kClasses) {
    SCOPED_TRACE(cls.toStdString());
    QWidget* w = Create(cls);
    QDesignerTaskMenuExtension* menu = TaskMenu(w);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->taskActions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.front()->text(), kEditMarkup);
    // The edit action is also the one Designer runs as the default edit action.
    EXPECT_EQ(menu->preferredEditAction(), actions.front());
  }
  // Other widgets get no task menu from the plugin.
  QWidget plain(&form);
  // A plain widget on the same form gets no menu.
  EXPECT_EQ(TaskMenu(&plain), nullptr);
  // Initializing again registers the factory no second time: one menu, one action.
  for (auto& [name, w] : widgets) w->initialize(&core);
  QWidget* label = Create("TParamLabel");
  ASSERT_NE(TaskMenu(label), nullptr);
  EXPECT_EQ(TaskMenu(label)->taskActions().size(), 1);
}

TEST_F(DesignerTaskMenu, LabelMarkupIsWrittenThroughTheFormCursor) {
  QWidget* label = Create("TParamLabel");
  label->setProperty("htmlText", QString("old <A href=\"p\">1</A>\nline two"));
  label->setProperty("paramColor", QColor(200, 0, 0));
  QAction* edit = EditAction(label);
  ASSERT_NE(edit, nullptr);
  std::string memoSeen;
  TColor previewColor = clNone;
  // The answer must be queued before trigger(), which blocks in the dialog's modal loop until the
  // dialog closes.
  AnswerModal<Tparameditor>(&form, [&](Tparameditor* d) {
    memoSeen = d->MemoText();
    previewColor = d->ParamLabel1->ParamColor();
    d->SetMemoText("new <A href=\"q\">2</A>\r\nsecond");
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  edit->trigger();
  // The memo shows the lines joined by \r\n, while the property keeps \n.
  EXPECT_EQ(memoSeen, "old <A href=\"p\">1</A>\r\nline two");
  EXPECT_EQ(previewColor, RGB(200, 0, 0));  // the preview has the control's look
  // Accepting makes exactly one write through the form cursor, and the \r\n typed in the memo
  // reaches it as \n.
  ASSERT_EQ(form.cursorImpl.writes.size(), 1u);
  const FakeCursor::Write& write = form.cursorImpl.writes.front();
  EXPECT_EQ(write.widget, label);
  EXPECT_EQ(write.name, "htmlText");
  EXPECT_EQ(write.value.toString(), "new <A href=\"q\">2</A>\nsecond");
  // The fake cursor applied the write, so the control parsed the new parameter.
  EXPECT_EQ(static_cast<TParamLabel*>(label)->GetParam("q"), "2");
}

TEST_F(DesignerTaskMenu, ListItemsAddedInTheDialogAreWrittenBack) {
  for (const QString& cls : {QStringLiteral("TParamListBox"), QStringLiteral("TParamCheckList")}) {
    SCOPED_TRACE(cls.toStdString());
    // The fixture's form and its recorded writes are shared by both classes, so they are cleared
    // on each pass.
    form.cursorImpl.writes.clear();
    QWidget* list = Create(cls);
    list->setProperty("items", QStringList{"one", "two <A href=\"t\">2</A>"});
    int itemsSeen = -1;
    // Queueing before EditAction works as well; the answer only runs once trigger() opens the
    // dialog.
    AnswerModal<Tparamlisteditor>(&form, [&](Tparamlisteditor* d) {
      itemsSeen = d->ParamListBox1->Count();
      QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);  // add an item
      d->SetMemoText("three <A href=\"n\">3</A>");
      QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);  // update it from the memo
      QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
    });
    QAction* edit = EditAction(list);
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    EXPECT_EQ(itemsSeen, 2);
    ASSERT_EQ(form.cursorImpl.writes.size(), 1u);
    EXPECT_EQ(form.cursorImpl.writes.front().name, "items");
    // The dialog's new item comes after the two existing ones.
    const QStringList expected = {"one", "two <A href=\"t\">2</A>", "three <A href=\"n\">3</A>"};
    EXPECT_EQ(form.cursorImpl.writes.front().value.toStringList(), expected);
    EXPECT_EQ(dynamic_cast<TParamListBase*>(list)->GetItemParam(2, "n"), "3");
  }
}

TEST_F(DesignerTaskMenu, TreeNodesEditedInTheDialogAreWrittenBack) {
  QWidget* tree = Create("TParamTreeview");
  tree->setProperty("nodes", QString("root\n\tchild <A href=\"c\">1</A>"));
  int nodesSeen = -1;
  AnswerModal<Tparamtreeeditor>(&form, [&](Tparamtreeeditor* d) {
    nodesSeen = d->ParamTreeview1->Items()->Count();
    // Item 1 is the child; with it selected, the new node goes beneath it, so leaf is written at
    // level 2 with two tabs.
    d->ParamTreeview1->Items()->Item(1)->SetSelected(true);
    QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);  // a subitem of the child
    d->SetMemoText("leaf <A href=\"l\">x</A>");
    QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);  // update it from the memo
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  QAction* edit = EditAction(tree);
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  EXPECT_EQ(nodesSeen, 2);
  ASSERT_EQ(form.cursorImpl.writes.size(), 1u);
  EXPECT_EQ(form.cursorImpl.writes.front().name, "nodes");
  EXPECT_EQ(form.cursorImpl.writes.front().value.toString(),
            "root\n\tchild <A href=\"c\">1</A>\n\t\tleaf <A href=\"l\">x</A>");
}

// Cancel leaves the cursor unused and the property as it was, even after the memo changed.
TEST_F(DesignerTaskMenu, CancelWritesNothing) {
  QWidget* label = Create("TParamLabel");
  label->setProperty("htmlText", QString("kept"));
  AnswerModal<Tparameditor>(&form, [&](Tparameditor* d) {
    d->SetMemoText("discarded");
    QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
  });
  QAction* edit = EditAction(label);
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  EXPECT_TRUE(form.cursorImpl.writes.empty());
  EXPECT_EQ(label->property("htmlText").toString(), "kept");
}

TEST_F(DesignerTaskMenu, ControlDeletedWhileTheDialogIsOpenWritesNothing) {
  // QPointers, so the control's deletion can be seen afterwards.
  QPointer<QWidget> label = Create("TParamLabel");
  QPointer<QAction> edit = EditAction(label);
  ASSERT_TRUE(edit);
  AnswerModal<Tparameditor>(&form, [&](Tparameditor* d) {
    // The control is deleted while its dialog is open; accepting then must neither write through
    // the cursor nor reach the deleted control.
    delete label.data();
    d->SetMemoText("too late");
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  edit->trigger();
  EXPECT_FALSE(label);
  EXPECT_TRUE(form.cursorImpl.writes.empty());
}

TEST_F(DesignerTaskMenu, WithoutAFormWindowThePropertyIsSetDirectly) {
  QWidget plainParent;
  // plainParent is not a form window and has none among its ancestors.
  QWidget* label = widgets["TParamLabel"]->createWidget(&plainParent);
  // &form only keeps the timer alive here; the control is not on it.
  AnswerModal<Tparameditor>(&form, [&](Tparameditor* d) {
    d->SetMemoText("direct <A href=\"d\">ok</A>");
    QTest::mouseClick(d->AcceptBtn, Qt::LeftButton);
  });
  QAction* edit = EditAction(label);
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  EXPECT_TRUE(form.cursorImpl.writes.empty());
  // With no form window, the value goes onto the control directly, so the cursor records nothing.
  EXPECT_EQ(static_cast<TParamLabel*>(label)->GetParam("d"), "ok");
}
