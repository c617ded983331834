// The gallery: parameter labels in natural sentences, every parameter type,
// pictures, a check widget, hints, and a live log of the events raised.
//
//   gallery                      opens the window
//   gallery --screenshot FILE    renders the window and writes it to FILE, at the
//                                screen's resolution (QT_SCALE_FACTOR=2: twice as many pixels)
//   --page N, --dark, --rtl      opens on page N, with the dark palette, right to left
#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QCheckBox>
#include <QStyle>
#include <QColorDialog>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "controls/ParamLabel.h"
#include "controls/ParamListBase.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "examples/gallery/Pages.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// Markup for the first label: a gradient title paragraph, picture IDX:0, EDIT, LIST, DIR, TOGGLE
// and MENU parameters, and a CHECK control with ID "copy".
const char* kMailRule =
    "<P bgcolor=\"#2F5C8F\" bgcolorto=\"#9DB9DD\"><FONT color=\"clWhite\"><B>Mail rule</B></FONT></P>"
    "<IMG src=\"IDX:0\"> Apply this rule after a message arrives from "
    "<a href=\"from\" class=\"EDIT\" hint=\"Who sends the message\">people or distribution list</a> "
    "with <a href=\"words\" class=\"LIST\" props=\"specific words|any words|no words\">specific words</a> "
    "in the subject, move it to the <a href=\"folder\" class=\"DIR\" hint=\"Click to choose a folder\">"
    "/tmp</a> folder and <a href=\"mark\" class=\"TOGGLE\" props=\"mark it as read|leave it unread\">"
    "mark it as read</a>.<BR>"
    "Keep a copy in the inbox <CONTROL TYPE=\"check\" ID=\"copy\" VALUE=\"TRUE\"> "
    "and notify me with a <a href=\"sound\" class=\"MENU\" props=\"chime|bell|silent note\">chime</a>.";

// Markup for the second label: picture IDX:1, MENU, DATE, TIME, SPIN and MASK parameters, and a
// closing line inside a SHAD tag.
const char* kSchedule =
    "<P bgcolor=\"#3C7A3C\" bgcolorto=\"#A8D5A8\"><FONT color=\"clWhite\"><B>Backup schedule</B></FONT></P>"
    "<IMG src=\"IDX:1\"> Run the backup <a href=\"when\" class=\"MENU\" props=\"daily|weekly|monthly\">weekly</a>, "
    "starting <a href=\"day\" class=\"DATE\" hint=\"First run\">12/14/2026</a> at "
    "<a href=\"time\" class=\"TIME\">10:30:00</a>, keep the last <a href=\"keep\" class=\"SPIN\">3</a> copies "
    "and file them under ticket <a href=\"ticket\" class=\"MASK\" props=\"000-000;1;_\" hint=\"Six digits\">123-456</a>."
    "<BR><SHAD>Backups older than that are deleted for good.</SHAD>";

const char* kSettings =
    "<P bgcolor=\"#7A4C9A\" bgcolorto=\"#D2B9E4\"><FONT color=\"clWhite\"><B>Settings</B></FONT></P>"
    "<UL><LI>Display name: <a href=\"display\" class=\"EDIT\">Alex &amp; Sam</a>"
    "<LI>Signature colour: <a href=\"colour\" class=\"CUSTOM\" hint=\"Opens a colour dialog\">#1E90FF</a>"
    "<LI>Account key: <IMG src=\"FILE://" GALLERY_RESOURCES "/key.svg\"> "
    "<a href=\"key\" class=\"QUERY\" hint=\"Asks for the key\">not set</a>"
    "<LI>Data folder <IMG src=\"SSYS:/tmp\"> <a href=\"data\" class=\"DIR\">/tmp</a>"
    "<LI><a href=\"help\">Read the help</a> or <E>chekc</E> the spelling of <HI>highlighted</HI> words</UL>";

// Right-to-left and CJK sentences with parameters: Hebrew, Arabic, Japanese.
const char* kWorld =
    "<P bgcolor=\"#9A6A2F\" bgcolorto=\"#E4CFA8\"><FONT color=\"clWhite\"><B>\u05E2\u05D1\u05E8\u05D9\u05EA"
    " \u00B7 \u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u00B7 \u65E5\u672C\u8A9E</B></FONT></P>"
    "\u05E9\u05DC\u05D7 \u05EA\u05D6\u05DB\u05D5\u05E8\u05EA <a href=\"remind\" class=\"SPIN\">5</a> "
    "\u05D3\u05E7\u05D5\u05EA \u05DC\u05E4\u05E0\u05D9 <a href=\"meeting\" class=\"EDIT\" hint=\"What\">"
    "\u05D4\u05E4\u05D2\u05D9\u05E9\u05D4</a>.<BR>"
    "\u0623\u0631\u0633\u0644 \u0627\u0644\u062A\u0642\u0631\u064A\u0631 \u0625\u0644\u0649 "
    "<a href=\"team\" class=\"EDIT\">\u0627\u0644\u0641\u0631\u064A\u0642</a> \u0643\u0644 "
    "<a href=\"period\" class=\"MENU\" props=\"\u064A\u0648\u0645|\u0623\u0633\u0628\u0648\u0639|\u0634\u0647\u0631\">"
    "\u0623\u0633\u0628\u0648\u0639</a>.<BR>"
    "\u4F1A\u8B70\u306E<a href=\"before\" class=\"SPIN\">5</a>\u5206\u524D\u306B"
    "<a href=\"who\" class=\"EDIT\">\u30C1\u30FC\u30E0</a>\u3078\u901A\u77E5\u3092\u9001\u4FE1\u3057\u307E\u3059\u3002";


// Draws a 16 by 16 icon to match images_. Shape 0 is the envelope and any other value is the
// clock, outlined in colour.darker(), which is half as bright by default.
QImage Icon(QColor colour, int shape) {
  QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared to transparent first; without this,
  // the corners around each shape would show leftover memory.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(colour.darker());
  if (shape == 0) {
    p.drawRoundedRect(1, 3, 14, 10, 2, 2);  // an envelope
    p.drawLine(1, 3, 8, 9);
    p.drawLine(15, 3, 8, 9);
  } else {
    p.drawEllipse(1, 1, 14, 14);  // a clock
    p.setPen(Qt::white);
    p.drawLine(8, 8, 8, 3);
    p.drawLine(8, 8, 12, 8);
  }
  return img;
}

// Main window with tab pages and two switches on the left and a read-only event log on the right.
// Every page and label reports through a callback into Log. main reaches pages_, dark_ and rtl_
// directly to apply command-line options.
class Gallery : public QMainWindow {
 public:
  Gallery() {
    setWindowTitle("Parameter controls gallery");
    // Icons are added before any page is built, so the envelope is already entry 0 and the clock
    // entry 1 when labels and pages receive images_.
    images_.Add(Icon(QColor(0x2F, 0x5C, 0x8F), 0));
    images_.Add(Icon(QColor(0x3C, 0x7A, 0x3C), 1));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    pages_ = new QTabWidget();
    auto* pages = pages_;
    auto* labels = new QWidget();
    auto* left = new QVBoxLayout(labels);
    // Adds one TParamLabel per markup string, top to bottom; the stretch keeps them packed at the
    // top.
    for (const char* markup : {kMailRule, kSchedule, kSettings, kWorld}) left->addWidget(AddLabel(markup));
    left->addStretch(1);
    pages->addTab(labels, "Label");
    // Each page gets its own lambda capturing this, so every event line lands in the shared log.
    pages->addTab(MakeListBoxPage(&images_, [this](const std::string& line) { Log(line); }), "List box");
    pages->addTab(MakeCheckListPage(&images_, [this](const std::string& line) { Log(line); }), "Check list");
    pages->addTab(MakeTreePage(&images_, [this](const std::string& line) { Log(line); }), "Tree");
    pages->addTab(MakeTablePage([this](const std::string& line) { Log(line); }), "Table");
    auto* pageColumn = new QVBoxLayout();
    auto* dark = new QCheckBox("Dark palette");
    // Passing this as context disconnects the lambda when the window is destroyed. toggled fires
    // only on a real change, so main's setChecked(true) runs SetDark exactly once.
    QObject::connect(dark, &QCheckBox::toggled, this, [this](bool on) { SetDark(on); });
    dark_ = dark;
    auto* rtl = new QCheckBox("Right to left");
    QObject::connect(rtl, &QCheckBox::toggled, this, [this](bool on) { SetRightToLeft(on); });
    rtl_ = rtl;
    auto* switches = new QHBoxLayout();
    switches->addWidget(dark);
    switches->addWidget(rtl);
    switches->addStretch(1);
    pageColumn->addWidget(pages, 1);
    pageColumn->addLayout(switches);
    // Stretch factors 3 and 2 split the spare width, giving roughly 600 and 400 pixels of a
    // 1000-pixel window before margins.
    columns->addLayout(pageColumn, 3);
    auto* logBox = new QGroupBox("Events");
    auto* logLayout = new QVBoxLayout(logBox);
    // log_ is created after the pages, and Log dereferences it, so no Log call may run while the
    // pages are being built; the constructor's only Log call comes at its end.
    log_ = new QPlainTextEdit();
    log_->setReadOnly(true);
    logLayout->addWidget(log_);
    columns->addWidget(logBox, 2);
    setCentralWidget(central);
    resize(1000, 560);
    Log("Click an underlined value to edit it; hover for hints.");
  }

 private:
  // Builds one label over the shared images_, using the same parameter, hover and hover-text
  // colours that SetDark(false) restores, then hooks up its events through Wire.
  TParamLabel* AddLabel(const char* markup) {
    auto* label = new TParamLabel(nullptr, nullptr);
    label->SetHTML(markup);
    label->SetImages(&images_);
    label->SetTabStop(true);
    label->SetParamHint(true);
    label->SetAdvanceOnReturn(true);
    label->SetEditAutoSize(true);
    label->SetParamColor(RGB(0, 0x70, 0xC0));
    label->SetHoverColor(RGB(0xFF, 0xF2, 0xB3));
    label->SetHoverFontColor(RGB(0x80, 0x30, 0));
    label->SetColor(clWindow);
    label->SetBevelOuter(bvLowered);
    label->Font()->SetName("DejaVu Sans");
    label->Font()->SetSize(10);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Wire(label);
    return label;
  }

  // A dark palette for the whole application, and parameter colours that
  // read well on it, set through the controls' own properties.
  void SetDark(bool on) {
    // Light mode falls back on the style's standard palette, not on any palette saved at startup.
    QApplication::setPalette(on ? DarkPalette() : QApplication::style()->standardPalette());
    // The light values equal those set in AddLabel and MakeTreePage, so turning the dark palette
    // off restores the original colours.
    const TColor param = on ? RGB(0x6C, 0xB4, 0xFF) : RGB(0, 0x70, 0xC0);
    const TColor hover = on ? RGB(0x5A, 0x4A, 0x10) : RGB(0xFF, 0xF2, 0xB3);
    const TColor hoverText = on ? RGB(0xFF, 0xE0, 0x80) : RGB(0x80, 0x30, 0);
    // findChildren searches all descendants, so controls on hidden tabs are recoloured too. Each
    // cast is tested separately, so a widget that matches two types is recoloured twice.
    for (QWidget* w : findChildren<QWidget*>()) {
      if (auto* c = dynamic_cast<TParamLabel*>(w)) Recolour(c, param, hover, hoverText);
      if (auto* c = dynamic_cast<TParamListBase*>(w)) Recolour(c, param, hover, hoverText);
      if (auto* c = dynamic_cast<TParamTreeview*>(w)) Recolour(c, param, hover, hoverText);
    }
    Log(on ? "Dark palette" : "Light palette");
  }
  // The whole application laid out right to left: the controls mirror and
  // run every paragraph right to left, as Qt's own widgets do.
  void SetRightToLeft(bool on) {
    QApplication::setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
    Log(on ? "Right to left" : "Left to right");
  }
  // A template, so the same four calls apply to any control type that has these setters; update()
  // repaints at once instead of waiting for the next hover.
  template <class C>
  static void Recolour(C* c, TColor param, TColor hover, TColor hoverText) {
    c->SetParamColor(param);
    c->SetHoverColor(hover);
    c->SetHoverFontColor(hoverText);
    c->update();
  }
  static QPalette DarkPalette() {
    // Starts from a default palette: roles not set here keep their default values, and only Text
    // and WindowText get disabled-state colours.
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(225, 225, 225);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 110, 190));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, QColor(80, 80, 84));
    p.setColor(QPalette::Midlight, QColor(62, 62, 66));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return p;
  }

 public:
  // Public so that main can apply --dark and --rtl through the same toggled path as a click.
  QCheckBox* dark_ = nullptr;
  QCheckBox* rtl_ = nullptr;

 private:
  // Label events carry no item or node, so these log lines have no location prefix, unlike the
  // tree page's.
  void Wire(TParamLabel* l) {
    l->OnParamEditStart = [this](TObject*, const std::string& h, std::string& v) { Log("edit start  " + h + " = " + v); };
    l->OnParamEditDone = [this](TObject*, const std::string& h, std::string& v) { Log("edit done   " + h + " = " + v); };
    l->OnParamSelect = [this](TObject*, const std::string& h, const std::string& v) { Log("select      " + h + " = " + v); };
    l->OnParamChanged = [this](TObject*, const std::string& h, const std::string& o, const std::string& n) {
      Log("changed     " + h + ": " + o + " -> " + n);
    };
    l->OnParamEnter = [this](TObject*, const std::string& h, const std::string& v) { Log("enter       " + h + " (" + v + ")"); };
    l->OnParamExit = [this](TObject*, const std::string& h, const std::string&) { Log("exit        " + h); };
    l->OnParamPopup = [this](TObject*, const std::string& h, TStringList* values, bool&) {
      Log("menu        " + h + " with " + std::to_string(values->Count()) + " entries");
    };
    l->OnParamList = [this](TObject*, const std::string& h, TStringList* values, bool&) {
      Log("list        " + h + " with " + std::to_string(values->Count()) + " entries");
    };
    l->OnParamClick = [this](TObject*, const std::string& h, std::string& v) { Log("click       " + h + " (" + v + ")"); };
    l->OnParamHint = [this](TObject*, const std::string& h, std::string&, bool&) { Log("hint        " + h); };
    l->OnControlClick = [this](TObject*, int, int, const std::string& id, const std::string& type,
                               const std::string& v) { Log("widget      " + id + " " + type + " was " + v); };
    // The typed answer replaces v only on OK; cancel leaves the old value.
    l->OnParamQuery = [this](TObject* sender, const std::string& h, std::string& v) {
      bool ok = false;
      const QString text = QInputDialog::getText(static_cast<TParamLabel*>(sender), "Account key",
                                                 "Enter the account key:", QLineEdit::Normal, QString::fromStdString(v), &ok);
      if (ok) v = text.toStdString();
      Log("query       " + h + (ok ? " answered" : " cancelled"));
    };
    // Reads v as a colour name. On a valid choice it writes the upper-case "#RRGGBB" form back
    // with SetParam and logs the lower-case name.
    l->OnParamCustomEdit = [this](TObject* sender, const std::string& h, const std::string& v, const std::string&, TRect) {
      auto* label = static_cast<TParamLabel*>(sender);
      const QColor chosen = QColorDialog::getColor(QColor(QString::fromStdString(v)), label, "Signature colour");
      if (chosen.isValid()) label->SetParam(h, chosen.name().toUpper().toStdString());
      Log("custom edit " + h + (chosen.isValid() ? " -> " + chosen.name().toStdString() : " cancelled"));
    };
  }

  // Appends the line, then reads maximum() after the append so that the scroll puts the new last
  // line in view.
  void Log(const std::string& line) {
    log_->appendPlainText(QString::fromStdString(line));
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
  }

  // 16 by 16, the size Icon draws.
  TImageList images_{16, 16};

 public:
  QTabWidget* pages_ = nullptr;

 private:
  QPlainTextEdit* log_ = nullptr;
};

// What assistive technology is told of a control, as an indented outline.
void PrintAccessible(QAccessibleInterface* iface, int depth) {
  // Prints one line per accessible object, indented two spaces per level of depth, so depth 2
  // gives four spaces. A null interface, such as a missing child, ends that branch.
  if (!iface) return;
  const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
  QString line = QString(depth * 2, ' ') + roles.valueToKey(iface->role()) + " \"" +
                 iface->text(QAccessible::Name) + "\"";
  const QString value = iface->text(QAccessible::Value), hint = iface->text(QAccessible::Description);
  if (!value.isEmpty()) line += " value=\"" + value + "\"";
  if (!hint.isEmpty()) line += " description=\"" + hint + "\"";
  const QAccessible::State state = iface->state();
  QStringList states;
  // Mixed takes precedence over checked, so a tri-state box reports "mixed" even when its checked
  // flag is also set.
  if (state.checkable) states << (state.checkStateMixed ? "mixed" : state.checked ? "checked" : "unchecked");
  if (state.expandable) states << (state.expanded ? "expanded" : "collapsed");
  if (state.disabled) states << "disabled";
  if (state.selected) states << "selected";
  if (!states.isEmpty()) line += " (" + states.join(", ") + ")";
  // Action names are listed only when the object offers an action interface; they are joined by
  // commas inside brackets.
  if (iface->actionInterface()) line += " [" + iface->actionInterface()->actionNames().join(",") + "]";
  std::printf("%s\n", line.toUtf8().constData());
  // Recurses through every child, depth first.
  for (int i = 0; i < iface->childCount(); ++i) PrintAccessible(iface->child(i), depth + 1);
}

}  // namespace

// Runs the gallery interactively. With --accessible or --screenshot it prints or writes its output
// once and exits without entering the event loop.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 10));
  LoadFormatSettings();
  QString screenshot;
  // arguments() is read after Qt has removed its own options. --screenshot and --page each take
  // the next argument, the last occurrence wins, and a flag given last with no value is ignored.
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i)
    if (args[i] == "--screenshot" && i + 1 < args.size()) screenshot = args[++i];
  int page = 0;
  const bool dark = args.contains("--dark"), rtl = args.contains("--rtl");
  for (int i = 1; i < args.size(); ++i)
    if (args[i] == "--page" && i + 1 < args.size()) page = args[++i].toInt();

  Gallery window;
  window.pages_->setCurrentIndex(page);
  // Checking the boxes instead of calling SetDark directly keeps the switches in step with the
  // actual state and logs the change.
  if (dark) window.dark_->setChecked(true);
  if (rtl) window.rtl_->setChecked(true);
  Application->SetMainForm(&window);
  window.show();
  if (args.contains("--accessible")) {
    // The first label, the list box, the check list and the tree, as a screen reader sees them.
    QCoreApplication::processEvents();
    // Prints the first widget, in findChildren order, that pick accepts, then stops; if none
    // matches, nothing is printed.
    const auto first = [&](auto pick) {
      for (QWidget* w : window.findChildren<QWidget*>())
        if (pick(w)) return PrintAccessible(QAccessible::queryAccessibleInterface(w), 0);
    };
    first([](QWidget* w) { return dynamic_cast<TParamLabel*>(w) != nullptr; });
    // The check list is excluded here because it also passes the TParamListBase cast.
    first([](QWidget* w) { return dynamic_cast<TParamListBase*>(w) && !dynamic_cast<TParamCheckList*>(w); });
    first([](QWidget* w) { return dynamic_cast<TParamCheckList*>(w) != nullptr; });
    first([](QWidget* w) { return dynamic_cast<TParamTreeview*>(w) != nullptr; });
    return 0;
  }
  if (screenshot.isEmpty()) return app.exec();
  // Pending layout and paint events run before the grab, so the picture shows the finished window.
  QCoreApplication::processEvents();
  // grab() gives the window at the screen's device pixel ratio; the file
  // holds every device pixel.
  const QPixmap shot = window.grab();
  // save picks the image format from the file's suffix; on failure the program reports to stderr
  // and exits with 1.
  if (!shot.save(screenshot)) {
    std::fprintf(stderr, "could not write %s\n", screenshot.toUtf8().constData());
    return 1;
  }
  // For example, a 1000x560 window at ratio 2 writes 2000x1120 pixels and prints 2x.
  std::printf("wrote %s (%dx%d pixels, %gx)\n", screenshot.toUtf8().constData(), shot.width(), shot.height(),
              shot.devicePixelRatio());
  return 0;
}
