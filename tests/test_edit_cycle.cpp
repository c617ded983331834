// The edit cycle as a user drives it: clicks on a label's parameters, keys in
// its editors, another window taking the activation.
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/ParamLabel.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

class EditCycle : public ::testing::Test {
 protected:
  QWidget window, other;
  TParamLabel* label = nullptr;
  QPointer<TParamLabel> alive;
  std::vector<std::string> events;

  void SetUp() override {
    LoadFormatSettings(QLocale::c());
    window.setGeometry(100, 100, 640, 320);
    other.setGeometry(800, 100, 100, 100);
    window.show();
    other.show();
    NewLabel();
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    delete alive.data();
  }
  void NewLabel() {
    label = new TParamLabel(nullptr, &window);
    alive = label;
    label->SetBounds(10, 10, 600, 120);
    label->SetTabStop(true);
    label->Font()->SetName("DejaVu Sans");
    label->Font()->SetSize(10);
    label->OnParamEditStart = [this](TObject*, const std::string& h, std::string& v) { events.push_back("start " + h + "=" + v); };
    label->OnParamEditDone = [this](TObject*, const std::string& h, std::string& v) { events.push_back("done " + h + "=" + v); };
    label->OnParamSelect = [this](TObject*, const std::string& h, const std::string& v) { events.push_back("select " + h + "=" + v); };
    Activate(&window);
  }
  static void Activate(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
  }
  QPoint Center(const std::string& href) {
    const TRect r = label->GetParamRect(href);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(const std::string& href) {
    QTest::mouseClick(label, Qt::LeftButton, {}, Center(href));
    QCoreApplication::processEvents();  // the editor window takes the activation
  }
  static void Key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
  // The text a menu entry shows: "&&" is one "&", a single "&" marks the accelerator.
  static QString Shown(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&' && i + 1 < caption.size()) ++i;
      out += caption[i];
    }
    return out;
  }
};

// The editor of a parameter class, as the label's cycle owns it.
QWidget* EditorOf(TParamLabel* label, const std::string& cls) {
  TParamEditCycle* c = label->EditCycle();
  if (cls == "EDIT") return c->Edit();
  if (cls == "SPIN") return c->SpinEdit();
  if (cls == "MASK") return c->MaskEdit();
  return c->DatePicker();
}

struct Editor {
  const char* cls;
  const char* value;
  const char* props;
};
const Editor kEditors[] = {
    {"EDIT", "text", ""}, {"SPIN", "30", ""}, {"MASK", "123-456", "000-000;1;_"},
    {"DATE", "12/14/2026", ""}, {"TIME", "10:30:00", ""},
};
std::string Anchor(const Editor& e, const char* href = "p") {
  return std::string("<a href=\"") + href + "\" class=\"" + e.cls + "\" props=\"" + e.props + "\">" + e.value + "</a>";
}

}  // namespace

// Another window taking the activation commits the open editor once Qt has
// delivered the activation change, not from inside that delivery.
TEST_F(EditCycle, DeactivationCommitsAfterTheActivationChange) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.cls);
    events.clear();
    label->SetHTML(Anchor(e));
    Click("p");
    QWidget* editor = EditorOf(label, e.cls);
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->isActiveWindow());
    QApplication::setActiveWindow(&other);  // as Qt does when the window system activates another window
    EXPECT_EQ(events, (std::vector<std::string>{std::string("start p=") + e.value}))
        << "nothing is committed inside the activation change";
    EXPECT_FALSE(editor->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(events.back(), std::string("done p=") + e.value);
    EXPECT_EQ(label->GetParam("p"), e.value);
    EXPECT_FALSE(label->Editing());
    Activate(&window);
  }
}

// A commit handler that runs a dialog in whose loop the label is freed: the
// editor's window was being deactivated and is gone, nothing touches it.
TEST_F(EditCycle, ControlFreedByTheCommitOfADeactivatedEditor) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.cls);
    if (!alive) NewLabel();
    label->SetHTML(Anchor(e));
    int commits = 0;
    label->OnParamEditDone = [&](TObject*, const std::string&, std::string&) {
      ++commits;
      QDialog confirm;
      QTimer::singleShot(0, &confirm, [&] { delete alive.data(); });
      QTimer::singleShot(10, &confirm, &QDialog::accept);
      confirm.exec();
    };
    Click("p");
    ASSERT_TRUE(EditorOf(label, e.cls)->isActiveWindow());
    // The platform's path: the window system activates the other window, Qt
    // delivers the change to the editor's window and then goes on with it.
    other.activateWindow();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(alive.isNull());
  }
}

// A commit still waiting when the next edit starts comes first, into its own parameter.
TEST_F(EditCycle, WaitingCommitComesBeforeTheNextEdit) {
  label->SetHTML("<a href=\"a\" class=\"EDIT\">one</a> <a href=\"b\" class=\"EDIT\">two</a>");
  Click("a");
  QTest::keyClicks(label->EditCycle()->Edit(), "x");
  QApplication::setActiveWindow(&window);  // the click on the label activates its window ...
  QTest::mouseClick(label, Qt::LeftButton, {}, Center("b"));  // ... and then reaches it
  EXPECT_EQ(label->GetParam("a"), "x");
  EXPECT_EQ(label->GetParam("b"), "two");
  EXPECT_EQ(events, (std::vector<std::string>{"start a=one", "done a=x", "start b=two"}));
  EXPECT_EQ(label->EditCycle()->Edit()->Text(), "two");
}

// One edit runs at a time: a start while an editor is still open (it kept the
// activation: nothing else took it) first ends that edit as losing the
// activation would, also when the new edit is of the same parameter or opens
// the same editor. A list closes without a commit.
TEST_F(EditCycle, AStartEndsTheEditStillOpen) {
  std::vector<Editor> rows(std::begin(kEditors), std::end(kEditors));
  rows.push_back({"LIST", "red", "red|green"});
  for (const Editor& e : rows) {
    for (const char* next : {"b", "a"}) {
      SCOPED_TRACE(std::string(e.cls) + ", then " + next);
      events.clear();
      label->SetHTML(Anchor(e, "a") + " <a href=\"b\" class=\"EDIT\">two</a>");
      Click("a");
      QWidget* editor = std::string(e.cls) == "LIST" ? label->EditCycle()->ListBox() : EditorOf(label, e.cls);
      ASSERT_TRUE(editor->isVisible());
      ASSERT_TRUE(editor->isActiveWindow());
      Click(next);
      std::vector<std::string> expected{std::string("start a=") + e.value};
      if (std::string(e.cls) != "LIST") expected.push_back(std::string("done a=") + e.value);
      expected.push_back(std::string("start ") + next + "=" + (next == std::string("b") ? "two" : e.value));
      EXPECT_EQ(events, expected);
      EXPECT_EQ(label->GetParam("a"), e.value);
      Key(Qt::Key_Escape);
      QCoreApplication::processEvents();
      EXPECT_EQ(events.size(), expected.size()) << "nothing more when the new edit is cancelled";
      Activate(&window);
    }
  }
}

// An edit-start handler that runs a modal dialog: the editor, shown over the
// parameter meanwhile, holds nothing of the user's yet, so losing the
// activation to the dialog ends nothing; it opens with its value after.
TEST_F(EditCycle, ADialogOfTheEditStartEndsNoEditor) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.cls);
    events.clear();
    label->SetHTML(Anchor(e));
    label->OnParamEditStart = [this](TObject*, const std::string& h, std::string& v) {
      events.push_back("start " + h + "=" + v);
      QDialog confirm(&window);
      QTimer::singleShot(10, &confirm, &QDialog::accept);
      confirm.exec();
    };
    Click("p");
    QWidget* editor = EditorOf(label, e.cls);
    EXPECT_EQ(events, (std::vector<std::string>{std::string("start p=") + e.value})) << "no commit";
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->isActiveWindow());
    Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(events.back(), std::string("done p=") + e.value);
    EXPECT_EQ(label->GetParam("p"), e.value);
    Activate(&window);
  }
}

// Return commits, and the edit-done handler runs a modal dialog that takes
// the activation from the editor: the edit is done, and the editor commits
// once.
TEST_F(EditCycle, ADialogOfTheEditDoneCommitsOnce) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.cls);
    events.clear();
    label->SetHTML(Anchor(e));
    label->OnParamEditDone = [this](TObject*, const std::string& h, std::string& v) {
      events.push_back("done " + h + "=" + v);
      QDialog confirm(&window);
      QTimer::singleShot(10, &confirm, &QDialog::accept);
      confirm.exec();
    };
    Click("p");
    QWidget* editor = EditorOf(label, e.cls);
    ASSERT_TRUE(editor->isActiveWindow());
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{std::string("start p=") + e.value, std::string("done p=") + e.value}));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(label->Editing());
    Activate(&window);
  }
}

// One picker serves TIME and DATE parameters: a date opened after a time edit
// shows (and commits) its own date.
TEST_F(EditCycle, DateAfterTimeShowsItsOwnDate) {
  label->SetHTML("<a href=\"t\" class=\"TIME\">10:30:00</a> <a href=\"d\" class=\"DATE\">12/14/2026</a>");
  TPopupDatePicker* picker = label->EditCycle()->DatePicker();
  Click("t");
  ASSERT_TRUE(picker->isVisible());
  Key(Qt::Key_Escape);
  Click("d");
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(DateToStr(picker->Date()), "12/14/2026");
  EXPECT_EQ(picker->text().toStdString(), "12/14/2026");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("d"), "12/14/2026");
  EXPECT_EQ(events.back(), "done d=12/14/2026");

  // And back: a time after a date edit.
  Click("t");
  EXPECT_EQ(picker->text().toStdString(), "10:30:00");
  Key(Qt::Key_Return);
  EXPECT_EQ(label->GetParam("t"), "10:30:00");
  Click("d");
  EXPECT_EQ(DateToStr(picker->Date()), "12/14/2026");
  Key(Qt::Key_Escape);
}

// A MENU entry with "&" shows as written and is stored exactly.
TEST_F(EditCycle, MenuEntryWithAmpersand) {
  label->SetHTML("<a href=\"m\" class=\"MENU\" props=\"Team &amp; Co|R&amp;D|Other\">Other</a>");
  std::vector<QString> shown, mnemonics;
  QTimer::singleShot(0, [&] {
    QMenu* menu = label->EditCycle()->Menu()->Shown();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      shown.push_back(Shown(a->text()));
      mnemonics.push_back(QKeySequence::mnemonic(a->text()).toString());
    }
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Click("m");
  EXPECT_EQ(shown, (std::vector<QString>{"Team & Co", "R&D", "Other"}));
  EXPECT_EQ(mnemonics, (std::vector<QString>{"", "", ""})) << "no letter taken as an accelerator";
  EXPECT_EQ(label->GetParam("m"), "Team & Co");
  EXPECT_NE(label->HTMLText()->Text().find(">Team &amp; Co</a>"), std::string::npos);
  EXPECT_EQ(events, (std::vector<std::string>{"start m=Other", "select m=Team & Co"}));
}

// With AdvanceOnReturn, Return moves on to a TOGGLE without flipping it; the
// user flips it with space. Other classes open their editor as before.
TEST_F(EditCycle, AdvanceStopsOnAToggleWithoutFlippingIt) {
  label->SetAdvanceOnReturn(true);
  label->SetHTML("Beep <a href=\"s\" class=\"SPIN\">10</a> times <a href=\"t\" class=\"TOGGLE\" "
                 "props=\"quietly|with a sound\">quietly</a>, then <a href=\"e\" class=\"EDIT\">wait</a>");
  label->SetFocus();
  QCoreApplication::processEvents();
  QImage shot(label->size(), QImage::Format_RGB32);
  label->render(&shot);  // a paint counts the parameters
  Click("s");
  ASSERT_TRUE(label->EditCycle()->SpinEdit()->isVisible());
  Key(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(label->GetParam("t"), "quietly") << "the advance changes nothing";
  EXPECT_EQ(label->FocusParam(), 1) << "the focus is on the toggle";
  EXPECT_FALSE(label->Editing());
  EXPECT_EQ(events, (std::vector<std::string>{"start s=10", "done s=10"}));
  QTest::keyClick(label, Qt::Key_Space);
  EXPECT_EQ(label->GetParam("t"), "with a sound") << "the user flips it";
  EXPECT_EQ(label->FocusParam(), 1);

  // Into the edit after it, and from there around to the spin edit.
  label->SetFocusParam(1);
  QTest::keyClick(label, Qt::Key_Right);
  EXPECT_EQ(label->FocusParam(), 2);
  QTest::keyClick(label, Qt::Key_F2);
  QCoreApplication::processEvents();
  ASSERT_TRUE(label->EditCycle()->Edit()->isVisible());
  Key(Qt::Key_Return);
  EXPECT_TRUE(label->EditCycle()->SpinEdit()->isVisible()) << "a SPIN after the last parameter opens";
  Key(Qt::Key_Escape);
}

// Every editor is wide enough to show its value (and its buttons), also when
// the label's font is smaller than the editors'.
TEST_F(EditCycle, EditorsShowTheirWholeValue) {
  const Editor rows[] = {
      {"SPIN", "30", ""},         {"SPIN", "123456", ""},  {"SPIN", "-2147483648", ""},
      {"EDIT", "a longer value", ""}, {"EDIT", "x", ""}, {"MASK", "123-456", "000-000;1;_"},
      {"DATE", "12/14/2026", ""}, {"TIME", "10:30:00", ""},
  };
  for (int size : {10, 7}) {
    label->Font()->SetSize(size);
    for (const Editor& e : rows) {
      SCOPED_TRACE(std::string(e.cls) + " " + e.value + " in a label of " + std::to_string(size) + " pt");
      label->SetHTML(Anchor(e));
      Click("p");
      QWidget* editor = EditorOf(label, e.cls);
      ASSERT_TRUE(editor->isVisible());
      const TRect r = label->GetParamRect("p");
      EXPECT_GE(editor->width(), r.Width()) << "at least the standard placement's width";
      const int left = r.Left + (std::string(e.cls) == "MASK" ? 2 : 0);
      EXPECT_EQ(editor->geometry().left(), label->mapToGlobal(QPoint(left, 0)).x()) << "placed over the parameter";
      if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        // The field beside the buttons holds the value's text, with the line edit's margins.
        QStyleOptionSpinBox opt;
        opt.initFrom(spin);
        opt.buttonSymbols = spin->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        opt.frame = spin->hasFrame();
        opt.rect = spin->rect();
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, spin);
        EXPECT_GE(field.width(), spin->fontMetrics().horizontalAdvance(spin->text()) + 4) << spin->text().toStdString();
      } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const int text = edit->fontMetrics().horizontalAdvance(edit->displayText());
        EXPECT_GE(edit->width(), text + 4 + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth))
            << edit->displayText().toStdString();
      }
      Key(Qt::Key_Escape);
    }
  }
}
