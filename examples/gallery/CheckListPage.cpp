// The check list page: grouped settings under comment headings, indented
// sub-settings, a grayed and a disabled entry, parameters of several types,
// and buttons that sort the groups and drop repeated entries.
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/paramchklist.h"
#include "examples/gallery/Pages.h"

namespace {

// One row of the check list: its markup, whether it is a comment heading with no check box, its
// indent in columns, its check state, and whether the user can change it.
struct Entry {
  const char* markup;
  bool comment;
  int indent;
  TCheckBoxState state;
  bool enabled;
};

// Order matters here: each comment entry heads the entries after it up to the next comment, and
// those are the groups that Sort each group reorders. The last two entries differ only in the
// first letter, which gives the repeat button something to drop.
const Entry kEntries[] = {
    {"<B>Incoming mail</B>", true, 0, cbUnchecked, true},
    {"Check for new mail every <a href=\"every\" class=\"SPIN\">10</a> minutes", false, 0, cbChecked, true},
    {"Play <a href=\"sound\" class=\"LIST\" props=\"a chime|a bell|nothing\">a chime</a> when mail arrives", false, 1,
     cbChecked, true},
    {"Move mail from <a href=\"from\" class=\"EDIT\" hint=\"Sender\">anyone</a> to "
     "<a href=\"folder\" class=\"DIR\">/tmp</a>",
     false, 0, cbGrayed, true},
    {"Archive on <a href=\"on\" class=\"DATE\">12/31/2026</a> at <a href=\"at\" class=\"TIME\">23:00:00</a>", false, 1,
     cbUnchecked, true},
    {"Download pictures (set by your administrator)", false, 0, cbChecked, false},
    {"<B>Outgoing mail</B>", true, 0, cbUnchecked, true},
    {"Sign messages as <a href=\"sign\" class=\"MENU\" props=\"Alice|Bob|Team &amp; Co\">Alice</a>", false, 0,
     cbChecked, true},
    {"Send <a href=\"format\" class=\"TOGGLE\" props=\"plain text|formatted text\">plain text</a>", false, 0,
     cbUnchecked, true},
    {"Extension <a href=\"ext\" class=\"MASK\" props=\"0000;1;_\">1234</a> for replies", false, 1, cbUnchecked, true},
    {"Ask before sending to <a href=\"many\" class=\"SPIN\">20</a> or more people", false, 0, cbChecked, true},
    // Arabic: play a bell when mail arrives; Chinese: archive mail after 30 days.
    {"\u062A\u0634\u063A\u064A\u0644 <a href=\"arSound\" class=\"LIST\" props=\"\u062C\u0631\u0633|\u0646\u063A\u0645\u0629\">"
     "\u062C\u0631\u0633</a> \u0639\u0646\u062F \u0648\u0635\u0648\u0644 \u0627\u0644\u0628\u0631\u064A\u062F",
     false, 0, cbChecked, true},
    {"<a href=\"zhDays\" class=\"SPIN\">30</a>\u5929\u540E\u5F52\u6863\u90AE\u4EF6", false, 1, cbUnchecked, true},
    {"Attach <a href=\"card\">my card</a> to new messages", false, 0, cbUnchecked, true},
    {"attach <a href=\"card\">my card</a> to new messages", false, 0, cbChecked, true},  // a repeat
};

}  // namespace

// Builds the page with the list above a row of buttons. The list is made with the page as its
// parent, so the page owns it. Log is copied into each handler, so the handlers do not depend on
// the caller's reference staying alive.
QWidget* MakeCheckListPage(TImageList* images, const GalleryLog& Log) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* list = new TParamCheckList(nullptr, page);
  list->Font()->SetName("DejaVu Sans");
  list->Font()->SetSize(10);
  list->SetItemHeight(22);
  list->SetImages(images);
  list->SetAllowGrayed(true);
  list->SetParamHint(true);
  list->SetParamColor(paramcontrols::RGB(0, 0x70, 0xC0));
  list->SetHoverColor(paramcontrols::RGB(0xFF, 0xF2, 0xB3));
  list->SetHoverFontColor(paramcontrols::RGB(0x80, 0x30, 0));
  // A setting is applied only when it differs from a comment flag of false, an indent of 0,
  // cbUnchecked or enabled.
  for (const Entry& e : kEntries) {
    const int i = list->Items()->Add(e.markup);
    if (e.comment) list->SetComment(i, true);
    if (e.indent) list->SetIndent(i, e.indent);
    if (e.state != cbUnchecked) list->SetState(i, e.state);
    if (!e.enabled) list->SetItemEnabled(i, false);
  }
  // ItemIndex is the clicked item. kStates is indexed by the state's value (0 unchecked, 1
  // checked, 2 grayed), and a negative index logs no state name.
  list->OnCheckClick = [Log, list](TObject*) {
    const int i = list->ItemIndex();
    static const char* const kStates[] = {"unchecked", "checked", "grayed"};
    Log("check " + std::to_string(i) + " " + (i >= 0 ? kStates[list->GetState(i)] : "") + ", " +
        std::to_string(list->GetSelectCount()) + " checked");
  };
  // Logs the href and the value the edit ended with.
  list->OnParamEditDone = [Log](TObject*, int i, const std::string& h, std::string& v) {
    Log("check list " + std::to_string(i) + " edit done  " + h + " = " + v);
  };
  list->OnParamChanged = [Log](TObject*, int i, const std::string& h, const std::string& o, const std::string& n) {
    Log("check list " + std::to_string(i) + " changed    " + h + ": " + o + " -> " + n);
  };
  // A link click; for example, the card entries, whose link has no class, log "card (my card)".
  list->OnParamClick = [Log](TObject*, int i, const std::string& h, std::string& v) {
    Log("check list " + std::to_string(i) + " link       " + h + " (" + v + ")");
  };
  // Prefixes the hint it is given, so the entry with hint="Sender" would show "Set: Sender".
  list->OnParamHint = [](TObject*, const std::string&, std::string& hint, bool&) { hint = "Set: " + hint; };
  layout->addWidget(list, 1);

  auto* buttons = new QHBoxLayout;
  auto* sort = new QPushButton("Sort each group");
  // The list is the connection's context, so the connection ends when the list is destroyed.
  QObject::connect(sort, &QPushButton::clicked, list, [list] { list->SortAllComments(); });
  auto* dups = new QPushButton("Hide repeated entries");
  dups->setCheckable(true);
  // toggled passes the button's new state: checked calls SetDuplicates(false) to hide repeats, and
  // unchecked restores them. The caption names what the next click will do.
  QObject::connect(dups, &QPushButton::toggled, list, [list, dups, Log](bool hide) {
    list->SetDuplicates(!hide);
    dups->setText(hide ? "Show repeated entries" : "Hide repeated entries");
    Log("check list duplicates " + std::string(hide ? "removed" : "restored"));
  });
  buttons->addWidget(sort);
  buttons->addWidget(dups);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return page;
}
