// The library's own user interface in another language: the German
// translation built into the library, installed the Qt way, shows in the
// editor dialogs and the folder browser; without it the English source texts
// show. The translation files cover every text the sources mark.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/ParamLabel.h"
#include "design/paramlistprop.h"
#include "design/paramprop.h"
#include "design/paramtreeprop.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// The locale used for every German install in these tests.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Answers the next modal dialog of type D once it is up.
template <class D>
void AnswerModal(QObject* context, std::function<void(D*)> answer, int triesLeft = 200) {
  // The first try runs at once and later tries every 10 ms, up to 200 retries, for about two
  // seconds. It is bound to context, so it is dropped if context dies. It must be scheduled before
  // the click that opens the dialog, because that click blocks in the dialog's own event loop,
  // where the timer then fires.
  QTimer::singleShot(triesLeft == 200 ? 0 : 10, context, [=] {
    // A modal widget of another type does not match, and the timer simply tries again.
    if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()))
      answer(d);
    else if (triesLeft > 0)
      AnswerModal<D>(context, answer, triesLeft - 1);
  });
}

// Each test starts and ends with no translation of ours installed.
class Translation : public ::testing::Test {
 protected:
  // Installing the C locale returns false and removes any translation of ours (see the last checks
  // of the first test), so each test starts and ends in the English source texts.
  void SetUp() override { ParamInstallTranslator(QLocale::c()); }
  void TearDown() override { ParamInstallTranslator(QLocale::c()); }
};

// What a language shows in the dialogs, for the test's table.
struct UiTexts {
  const char* name;
  // Selects whether SetUp installs the German translation.
  bool german;
  const char* editorTitle;
  const char* boldHint;
  const char* boldGlyph;
  const char* previewHint;
  const char* infoTitle;
  // Texts of Label1 to Label5 of the parameter-info dialog, in that order.
  std::vector<std::string> captions;
  const char* cancel;
  const char* firstType;
  const char* listAddHint;
  const char* listInsertGlyph;
  const char* treeSubitemHint;
  const char* folderTitle;
};

const std::vector<UiTexts> kLanguages = {
    {"English",
     false,
     "Parameter editor",
     "Bold",
     "B",
     "Enable preview",
     "Parameter info",
     {"Parameter name : ", "Parameter value :", "Parameter hint :", "Parameter type :", "Parameter extra :"},
     "Cancel",
     "Edit",
     "Add item to list",
     "Ins",
     "Add new subitem",
     "Select directory"},
    {"German",
     true,
     "Parametereditor",
     "Fett",
     "F",
     "Vorschau einschalten",
     "Parameterinfo",
     {"Parametername : ", "Parameterwert :", "Parameterhinweis :", "Parametertyp :", "Parameterextras :"},
     "Abbrechen",
     "Eingabefeld",
     "Eintrag an die Liste anhängen",
     "Einf",
     "Neuen Untereintrag hinzufügen",
     "Ordner auswählen"},
};

class TranslatedDialogs : public Translation, public ::testing::WithParamInterface<UiTexts> {
 protected:
  void SetUp() override {
    Translation::SetUp();
    if (GetParam().german) {
      // ASSERT inside SetUp stops the test, so an English result is never checked against the
      // German row.
      ASSERT_TRUE(ParamInstallTranslator(kGerman));
    }
  }
};

// Converts to std::string so EXPECT_EQ compares against the table's C strings by content and
// prints both sides on failure.
std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

TEST_F(Translation, GermanIsBuiltInAndTheSourceLanguageNeedsNone) {
  EXPECT_TRUE(QFile::exists(":/i18n/paramcontrols_de.qm"));
  EXPECT_TRUE(ParamInstallTranslator(kGerman));
  // A German locale for Austria still finds the built-in German file.
  EXPECT_TRUE(ParamInstallTranslator(QLocale(QLocale::German, QLocale::Austria))) << "a German of another country";
  EXPECT_FALSE(ParamInstallTranslator(QLocale(QLocale::English, QLocale::UnitedStates)));
  // English has no file of ours, and the attempt also leaves German uninstalled: the source text
  // comes back.
  EXPECT_EQ(QCoreApplication::translate("TParamInfo", "Cancel"), "Cancel") << "the failed load removed German";
  EXPECT_FALSE(ParamInstallTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
  EXPECT_TRUE(ParamInstallTranslator(kGerman));
  EXPECT_FALSE(ParamInstallTranslator(QLocale::c()));
  EXPECT_EQ(QCoreApplication::translate("TParamInfo", "Cancel"), "Cancel");
}

TEST_P(TranslatedDialogs, MarkupEditorAndParameterInfoShowTheLanguage) {
  const UiTexts& ui = GetParam();
  auto editor = std::make_unique<Tparameditor>();
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
  EXPECT_EQ(S(editor->windowTitle()), ui.editorTitle);
  EXPECT_EQ(S(editor->BoldButton->toolTip()), ui.boldHint);
  EXPECT_EQ(S(editor->BoldButton->statusTip()), ui.boldHint);
  EXPECT_EQ(S(editor->BoldButton->text()), ui.boldGlyph);
  EXPECT_EQ(S(editor->ToolButton9->toolTip()), ui.previewHint);
  EXPECT_EQ(S(editor->Superscript->text()), "x\xc2\xb2") << "a symbol stays as it is";

  // Insert parameter opens the parameter-info dialog; its texts are read while it is up.
  std::string title, cancel, firstType;
  std::vector<std::string> captions;
  bool answered = false;
  // The handler reads the texts while the dialog is up, then clicks Cancel. That ends the dialog's
  // loop, so the click at ToolButton12 returns.
  AnswerModal<TParamInfo>(editor.get(), [&](TParamInfo* info) {
    answered = true;
    title = S(info->windowTitle());
    for (QLabel* l : {info->Label1, info->Label2, info->Label3, info->Label4, info->Label5})
      captions.push_back(S(l->text()));
    cancel = S(info->Button2->text());
    firstType = S(info->ptype->itemText(0));
    QTest::mouseClick(info->Button2, Qt::LeftButton);
  });
  QTest::mouseClick(editor->ToolButton12, Qt::LeftButton);
  // False means no TParamInfo became modal within the retries, so the later checks would compare
  // empty strings.
  ASSERT_TRUE(answered);
  EXPECT_EQ(title, ui.infoTitle);
  EXPECT_EQ(captions, ui.captions);
  EXPECT_EQ(cancel, ui.cancel);
  EXPECT_EQ(firstType, ui.firstType);
  EXPECT_EQ(editor->GetMemo().Text, "") << "cancelled: nothing inserted, in any language";
}

TEST_P(TranslatedDialogs, ListAndTreeEditorsShowTheLanguage) {
  const UiTexts& ui = GetParam();
  // Never shown: the checked texts must already be set at construction.
  Tparamlisteditor list(nullptr);
  EXPECT_EQ(S(list.SpeedButton1->toolTip()), ui.listAddHint);
  EXPECT_EQ(S(list.SpeedButton4->text()), ui.listInsertGlyph);
  EXPECT_EQ(S(list.SpeedButton1->text()), "+");
  EXPECT_EQ(S(list.windowTitle()), ui.editorTitle);
  Tparamtreeeditor tree(nullptr);
  EXPECT_EQ(S(tree.SpeedButton4->toolTip()), ui.treeSubitemHint);
}

TEST_P(TranslatedDialogs, FolderBrowserOfADirParameterShowsTheLanguage) {
  const UiTexts& ui = GetParam();
  QWidget window;
  window.setGeometry(100, 100, 400, 100);
  auto* label = new TParamLabel(nullptr, &window);
  label->SetBounds(10, 10, 380, 60);
  label->SetHTML("Save to <A href=\"dir\" class=\"DIR\">" + QDir::tempPath().toStdString() + "</A>");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The window is made active and pending events handled before the click, so the click lands on a
  // shown, active window.
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QCoreApplication::processEvents();

  std::string title;
  AnswerModal<QFileDialog>(&window, [&](QFileDialog* dialog) {
    title = S(dialog->windowTitle());
    dialog->reject();
  });
  // The click hits the middle of the link's rectangle; for example, Left 50, Right 90, Top 10,
  // Bottom 26 gives the point (70, 18).
  const TRect r = label->GetParamRect("dir");
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(title, ui.folderTitle);
}

// Test names end in the row's name, for example
// Languages/TranslatedDialogs.FolderBrowserOfADirParameterShowsTheLanguage/German.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedDialogs, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<UiTexts>& info) { return std::string(info.param.name); });

namespace {

// context -> source -> translation (empty when unfinished) of a .ts file.
using Messages = std::map<std::string, std::map<std::string, std::string>>;

// Walks the XML start elements: a name element sets the current context, and a source element the
// current source. Each translation is stored under both, so the file must give name before its
// messages and source before translation. An unreadable file yields an empty map.
Messages ReadTs(const QString& path) {
  Messages messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  std::string context, source;
  while (!xml.atEnd()) {
    // Text, end elements and other tokens are skipped.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) {
      context = S(xml.readElementText());
    } else if (xml.name() == QLatin1String("source")) {
      source = S(xml.readElementText());
    } else if (xml.name() == QLatin1String("translation")) {
      const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
      const std::string text = S(xml.readElementText());
      // A repeated context and source pair keeps the last translation read.
      messages[context][source] = unfinished ? std::string() : text;
    }
  }
  // EXPECT rather than ASSERT, so a parse error is reported and the messages read so far are still
  // returned.
  EXPECT_FALSE(xml.hasError()) << S(path) << ": " << S(xml.errorString());
  return messages;
}

}  // namespace

TEST(TranslationFiles, TheExampleTranslationCoversTheWholeTemplate) {
  const QString dir = QStringLiteral(PARAM_SOURCE_DIR "/translations/");
  const Messages templ = ReadTs(dir + "paramcontrols.ts"), german = ReadTs(dir + "paramcontrols_de.ts");
  ASSERT_FALSE(templ.empty());
  size_t count = 0;
  // Every template message must be in the German file, under the same context, with a finished,
  // non-empty translation.
  for (const auto& [context, sources] : templ) {
    for (const auto& [source, unused] : sources) {
      ++count;
      const auto c = german.find(context);
      ASSERT_NE(c, german.end()) << context;
      const auto m = c->second.find(source);
      ASSERT_NE(m, c->second.end()) << context << ": " << source;
      EXPECT_FALSE(m->second.empty()) << "unfinished: " << context << ": " << source;
    }
  }
  // Guards against a template that parsed only partly but still held a few messages.
  EXPECT_GT(count, 50u);
  // The reverse check: a German message absent from the template means the template is stale.
  for (const auto& [context, sources] : german)
    for (const auto& [source, unused] : sources)
      EXPECT_TRUE(templ.count(context) && templ.at(context).count(source))
          << "not in the template (run the update_translations target): " << context << ": " << source;
}
