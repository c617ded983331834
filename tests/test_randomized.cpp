// Randomized, seeded event sequences against every control (see
// tests/randomized/Randomized.h): a few fixed seeds of a fixed number of steps
// each, run in both passes of ./test.sh. tools/randomized.sh runs new seeds
// for minutes per control, and shrinks what it finds.
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/SysUtils.h"
#include "tests/randomized/Randomized.h"

using namespace paramcontrols;

namespace {

// The budget of ./test.sh: these seeds, this many steps each, per control.
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6};
constexpr int kSteps = 150;

std::string Report(const std::string& control, std::uint64_t seed, const std::vector<randomized::Step>& steps,
                   const randomized::Failure& f) {
  const std::vector<randomized::Step> upTo(steps.begin(),
                                           steps.begin() + std::min<std::ptrdiff_t>(f.step + 1, std::ssize(steps)));
  const std::string text = randomized::ToText(upTo);
  return "control " + control + ", seed " + std::to_string(seed) + ", after step " + std::to_string(f.step) +
         (f.step >= 0 ? " (" + randomized::Describe(steps[static_cast<size_t>(f.step)]) + ")" : std::string()) +
         ": " + f.what + "\n  last events:\n" + f.context + "  replay: build/tests/paramrandom replay " + control +
         " " + std::to_string(seed) + " '" + text + "'\n  shrink: tools/randomized.sh --shrink " + control + " " +
         std::to_string(seed) + " '" + text + "'";
}

void RunControl(const std::string& control) {
  LoadFormatSettings(QLocale::c());
  for (const std::uint64_t seed : kSeeds) {
    const std::vector<randomized::Step> steps = randomized::Generate(seed, kSteps);
    if (const auto f = randomized::RunSteps(control, seed, steps)) ADD_FAILURE() << Report(control, seed, steps, *f);
  }
}

// A step list found by a long run, shrunk, replayed as one row.
void Replay(const std::string& control, std::uint64_t seed, const std::string& text) {
  LoadFormatSettings(QLocale::c());
  std::vector<randomized::Step> steps;
  std::string error;
  ASSERT_TRUE(randomized::FromText(text, steps, &error)) << error;
  if (const auto f = randomized::RunSteps(control, seed, steps)) ADD_FAILURE() << Report(control, seed, steps, *f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Findings of the long runs, shrunk; each failed until its fault was mended.

// An editor still open in item A commits only once a click has addressed a new
// edit in item B: the value goes into the parameter of the same name in B.
// Seed 7 (150 steps), shrunk to: a move, a rewrite, a SPIN edit of p2 in one
// item, a QUERY click in another, Return.
TEST(Randomized, ListBoxCommitOfAnOldEditGoesIntoTheNewItem) {
  Replay("listbox", 7, "struct:356:822:8 rewrite:911:902:560 click:946:354:46 click:985:762:46 key:506:893:494");
}

// The same in the tree: the SPIN editor of p5 in one node commits after a
// double click started a TIME edit in another node, and p5 of that node gets
// the value. Seed 1 (150 steps), shrunk to 3 steps.
TEST(Randomized, TreeViewCommitOfAnOldEditGoesIntoTheNewNode) {
  Replay("treeview", 1, "click:116:878:932 dblclick:3:334:143 arm:534:394:994");
}

// The commit's events name the selected item, not the edited one: a SPIN edit
// in item 4, a press on item 6 beside its parameters, Return: OnParamEditDone
// names item 6 while OnParamSelect and OnParamChanged name item 4. Seed 7,
// shrunk to 4 steps.
TEST(Randomized, ListBoxEditDoneNamesTheSelectedItem) {
  Replay("listbox", 7, "rewrite:911:902:560 click:985:762:46 press:684:445:504 key:506:893:494");
}

// The same in the check list: a TIME edit of p5 in one item, a click that
// starts an edit in another, the first editor's OnParamEditDone names a third
// item. Seed 2 (150 steps), shrunk to 4 steps.
TEST(Randomized, CheckListEditDoneNamesAnotherItem) {
  Replay("checklist", 2, "rewrite:208:336:561 click:883:930:353 click:538:907:581 click:59:74:860");
}

// The application's OnParamEditDone handler deletes the item whose open edit
// commits because the user pressed another parameter; the press then starts
// the new edit with the item index from before the delete and the list
// throws "List index out of bounds" out of the mouse handler (through Qt's
// event delivery: an application ends there). Seed 10 (150 steps), shrunk to 8 steps.
TEST(Randomized, ListBoxItemDeletedByTheCommitOfThePreviousEdit) {
  Replay("listbox", 10,
         "arm:684:302:320 arm:55:453:536 struct:114:847:186 struct:840:636:223 rewrite:427:941:695 "
         "dblclick:359:584:779 click:550:537:441 click:920:975:511");
}

// Hiding the check list while the mouse is on a parameter: the leave that
// Qt's hide sends raises OnParamExit, whose handler deletes the control (as a
// form that closes does), and Qt's hide then goes on with the freed widget
// (a crash). The exit of a hide now comes once Qt is done with it. Seed
// 72680499 (400 steps, a long run under the sanitizers), shrunk to 5 steps.
TEST(Randomized, CheckListFreedByTheExitOfAHide) {
  Replay("checklist", 72680499, "rewrite:681:467:161 rewrite:94:799:269 move:592:769:820 arm:908:856:416 look:578:600:316");
}

// A hang: after node operations, a font change, a resize to 593 by 61 pixels,
// a rewrite and clicks, a Down key leaves the tree's scroll area laying itself
// out for ever (the column narrowed as rows left the view, a scroll bar went,
// rows came back, the column widened, the bar came...). Seed 72680504 (400
// steps, a long run), shrunk to 14 steps; the session's watchdog would end
// the process after 60 s.
TEST(Randomized, TreeViewScrollBarsNeverSettle) {
  Replay("treeview", 72680504,
         "struct:278:869:977 arm:91:997:480 click:302:979:852 struct:626:297:135 look:607:102:53 "
         "struct:188:735:18 resize:591:573:53 rclick:408:69:384 key:456:694:862 click:674:286:821 "
         "rewrite:487:545:494 click:140:857:369 type:61:500:441 key:55:45:845");
}

// Freeing the table while it has the focus: the view's widgets, already
// destroyed down to plain widgets, send their focus-out and leave events on
// through the delegate's event filter, which took them for a view's (a
// sanitizer's report). Seed 1, any steps; here a handler frees the view
// from the Enter of a parameter.
TEST(Randomized, ItemDelegateEventsWhileTheViewIsDestroyed) {
  Replay("delegate", 1, "arm:7:6:1 move:1:0:0");
}

// The delegate's parameter menu had no owner to free it: every delegate
// left it behind (a leak report at exit). Seed 1, one step.
TEST(Randomized, ItemDelegateMenuFreedWithIt) { Replay("delegate", 1, "wait:0:0:0"); }

// The mouse leaves the table from a parameter and the application's
// OnParamExit handler frees the view: Qt then delivered the same leave to the
// freed view (a crash). Seed 75184489 (400 steps, a long run under the
// sanitizers), shrunk to 4 steps.
TEST(Randomized, ItemDelegateFreedByTheExitOfALeave) {
  Replay("delegate", 75184489, "key:945:832:177 release:494:739:105 arm:893:86:327 move:364:630:288");
}

// A press opens the DATE picker of p6 in a cell; the application writes the
// cell; a click on p6 (now a QUERY) runs a whole cycle of the same parameter
// while the picker, a window of its own that keeps the activation (nothing
// on the offscreen platform moves it), is still open; a click on a DIR
// parameter then opens the folder dialog, the picker loses the activation
// and commits its date into p6 after all: an EditDone whose EditStart the
// session already closed. Two cycles of one parameter open at once, which
// the session counts as one. One edit now runs at a time: a start first ends
// an editor still open as losing the activation would (the picker commits).
// Seed 75688449 (400 steps, a long run), shrunk to 4 steps.
TEST(Randomized, ItemDelegateSecondCycleOfAParameterWhileItsPickerIsOpen) {
  Replay("delegate", 75688449, "press:313:556:354 struct:5:332:116 click:572:17:419 click:166:114:114");
}

// The session's own modal dialog, opened by an Enter handler, closed itself
// before its loop had started when showing it raised the Exit whose handler
// ran a second dialog: the first then waited for ever (a hang, the session's
// fault). Seed 76209858 (400 steps, a long run) hung at step 188; the same
// in 3 steps.
TEST(Randomized, LabelDialogOfAnEnterOpensTheDialogOfAnExit) {
  Replay("label", 1, "arm:7:9:1 arm:8:9:1 move:1:0:0");
  Replay("listbox", 1, "arm:7:9:1 arm:8:9:1 move:1:0:0");
}

// A press on a MENU parameter opens its menu; the leave that the opening
// menu sends raised OnParamExit at once, whose handler freed the label and
// with it the menu Qt was still showing (a crash). The exit of a popup's
// leave now comes once the menu shows. Seed 76466872 (400 steps, a long
// run), shrunk to 7 steps.
TEST(Randomized, LabelFreedByTheExitOfItsOpeningMenu) {
  Replay("label", 76466872,
         "struct:33:131:395 struct:940:849:265 click:415:968:382 release:89:16:996 arm:128:836:421 "
         "key:220:965:642 press:982:990:746");
}

// A click on a DATE parameter shows the picker and then raises OnParamPrepare;
// the application's handler runs a modal dialog, the picker loses the
// activation and commits: OnParamEditDone (and the write) come before the
// edit's OnParamEditStart. An editor now ends nothing while its edit starts,
// and takes the activation once it holds the value. Seed 76466853 (400
// steps, a long run), shrunk to 2 steps.
TEST(Randomized, ListBoxPickerCommitsBeforeItsEditStarts) {
  Replay("listbox", 76466853, "arm:976:129:996 click:439:432:463");
}

// The commit of a QUERY raises OnParamSelect, whose handler runs a nested
// event loop in which the check list goes (an earlier handler asked for its
// deleteLater); the cycle, freed with it, then asked its own lifetime whether
// it was still alive (a read of freed memory). Seed 76466812 (400 steps, a long
// run), shrunk to 10 steps.
TEST(Randomized, CheckListFreedByTheSelectOfACommit) {
  Replay("checklist", 76466812,
         "arm:903:867:688 struct:614:834:545 struct:541:201:525 arm:356:267:784 rewrite:892:403:216 "
         "dblclick:302:485:629 rewrite:93:445:205 struct:195:739:210 arm:604:688:680 press:368:281:91");
}

// The application's OnParamPrepare handler deletes the item whose QUERY is
// about to be edited: the edit went on, its OnParamEditStart named the item
// that took the deleted one's place, and the query and commit named none.
// The edit now names no item from its start on. Seed 76844122 (400 steps, a long run),
// shrunk to 19 steps.
TEST(Randomized, ListBoxItemDeletedByThePrepareOfItsEdit) {
  Replay("listbox", 76844122,
         "arm:979:686:736 arm:796:56:492 click:818:917:185 click:214:944:868 click:838:305:213 "
         "click:389:823:882 dblclick:76:775:77 click:957:744:398 click:895:336:709 dblclick:934:382:161 "
         "click:808:943:4 click:607:215:957 press:760:99:976 click:187:565:503 press:415:284:272 "
         "click:191:394:186 struct:493:61:446 arm:781:823:369 click:229:479:791");
}

// A sorted check list: the commit of a MASK edit writes its item, which the
// sort moves to another place. The control's OnParamChanged names the item
// where it went, but the session read that index with the ids of before the
// move (so it named the item that took the place), and expected a write to
// keep the order. The session's ids now follow a sorted list's items at every
// event, and it compares a sorted list's items by id. Seed 76844191 (400
// steps, a long run), shrunk to 6 steps.
TEST(Randomized, CheckListSortedWriteMovesTheEditedItem) {
  Replay("checklist", 76844191,
         "struct:596:492:541 key:704:619:281 key:835:828:932 rewrite:147:864:234 struct:16:291:865 "
         "key:145:853:648");
}

// A tree that is not read-only: F2 opens the tree's own editor of the node's
// text, which showed the text without its markup, and Up committed it: the
// node's parameters, pictures and widgets were gone, with no event. The
// editor now edits the text as stored. Seed 76844082 (400 steps, a long
// run), shrunk to 4 steps.
TEST(Randomized, TreeViewNodeTextEditorDropsTheMarkup) {
  Replay("treeview", 76844082, "prop:901:679:177 rclick:254:52:670 key:97:70:141 key:329:950:929");
}

// The application's OnParamClick handler clears the tree on a click on a
// DIR parameter; the folder browser then started with the node from before
// the click and read the freed node's text. Seed 77391406 (400 steps, a
// long run), shrunk to 2 steps.
TEST(Randomized, TreeViewClearedByTheClickOfAFolder) {
  Replay("treeview", 77391406, "arm:270:44:591 click:870:200:31");
}

// The OnParamClick handler of a CUSTOM parameter changes the value: the
// click's write raises OnParamEditDone, and the edit then goes on with
// OnParamCustomEdit, after its cycle has ended. A CUSTOM or QUERY edit now
// ends with the click's write; an editor goes on in a cycle of its own.
// Seed 77391604 (400 steps, a long run), shrunk to 6 steps.
TEST(Randomized, ItemDelegateCustomEditAfterTheClicksWrite) {
  Replay("delegate", 77391604,
         "rewrite:179:189:290 click:918:32:932 key:878:325:452 click:122:628:829 arm:45:0:723 "
         "press:653:634:423");
}

// The same for the classes that go on after the click: a click handler
// changes a DATE value (its edit done), the picker then opens and its commit
// raises a second OnParamEditDone in the cycle that had ended; a QUERY's
// OnParamQuery comes after the click's edit done. The picker now opens in a
// cycle of its own, and the query ends with the click's write. Seed 1, steps
// written while mending the row above.
TEST(Randomized, TreeViewEditorAfterTheClicksWrite) {
  Replay("treeview", 1, "arm:0:0:1 click:1:0:7 key:6:1:1");
  Replay("treeview", 1, "arm:0:0:1 click:1:3:7 key:6:1:1");
}

// The application's OnParamPrepare handler rewrites the item whose DIR
// parameter is about to be edited (its p2 is no DIR any more); the folder
// edit goes on as it started and reports OnParamChanged with the same
// folder, as a DIR does. The session forgot the rewrite at the edit start
// that followed (it took the cycle to begin there) and read the class from
// the new markup: the session's fault; a cycle now begins with its prepare.
// Seed 86321418 (400 steps, a long run), shrunk to 4 steps.
TEST(Randomized, ListBoxRewrittenByThePrepareOfAFolderEdit) {
  Replay("listbox", 86321418, "rewrite:773:540:456 arm:346:622:941 struct:588:373:996 press:755:219:960");
}

// Return commits a TIME picker, and the OnParamEditDone handler runs a
// modal dialog: the dialog took the activation from the picker, which was
// not yet marked done, and the picker committed a second time. A key that
// ends an edit now marks it done before its commit. Seed 86487830 (400
// steps, a long run), shrunk to 4 steps.
TEST(Randomized, ListBoxReturnCommitsTwiceWhenItsDoneRunsADialog) {
  Replay("listbox", 86487830, "struct:905:966:760 press:521:357:626 arm:205:89:853 key:220:806:863");
}

// A tree that is not read-only: F2 opens the tree's own editor of the
// node's text, the user types over it, and another window takes the
// activation: the editor commits the typed text as the node's. The user
// rewrote the node, with no event to tell; the session took it for a write
// nobody reported (its fault). The session now hears of the tree editor's
// commit. Seed 88400537 (400 steps, a long run), shrunk to 4 steps. The same
// with the tree shrunk to a few pixels before a click commits the editor,
// whose place then named no node: seed 88530905 (a long run), 5 steps. And
// with the view committing the editor by itself as it closes it (no signal
// of its delegate): seed 89162963 (a long run), 6 steps.
TEST(Randomized, TreeViewNodeTextTypedOver) {
  Replay("treeview", 88400537, "prop:813:457:677 key:122:611:310 type:935:82:702 focus:608:593:309");
  Replay("treeview", 88530905, "prop:747:34:563 key:622:198:516 key:384:127:394 resize:859:664:341 click:41:439:487");
  Replay("treeview", 89162963,
         "prop:989:710:538 press:291:316:283 key:434:738:575 key:722:558:576 key:92:73:518 move:396:261:4");
}

// The tree's own text editor is open when the OnParamPrepare handler of an
// edit deletes its node; the view closes the editor, and Qt then delivers a
// commit it had queued for it, naming the freed editor: the session read a
// property of it (a sanitizer's report, the session's fault). Seed 88694040
// (400 steps, a long run), shrunk to 4 steps.
TEST(Randomized, TreeViewNodeEditorFreedBeforeItsQueuedCommit) {
  Replay("treeview", 88694040, "arm:684:213:412 prop:725:445:611 key:497:874:69 key:20:686:466");
}

TEST(Randomized, Label) { RunControl("label"); }
TEST(Randomized, ListBox) { RunControl("listbox"); }
TEST(Randomized, CheckList) { RunControl("checklist"); }
TEST(Randomized, TreeView) { RunControl("treeview"); }
TEST(Randomized, ItemDelegate) { RunControl("delegate"); }

// The engine itself: steps read back from their text, and the shrinker keeps
// only what a failure needs.
TEST(Randomized, StepsRoundTripAndShrink) {
  const auto steps = randomized::Generate(42, 300);
  EXPECT_EQ(randomized::Generate(42, 300), steps) << "a seed gives the same steps every time";
  std::vector<randomized::Step> back;
  ASSERT_TRUE(randomized::FromText(randomized::ToText(steps), back));
  EXPECT_EQ(back, steps);
  EXPECT_FALSE(randomized::FromText("click:1:2", back));
  EXPECT_FALSE(randomized::FromText("jump:1:2:3", back));
  // A "failure" that needs two particular steps, in order.
  const randomized::Step first = steps[17], second = steps[230];
  const auto failing = [&](const std::vector<randomized::Step>& s) {
    const auto a = std::find(s.begin(), s.end(), first);
    return a != s.end() && std::find(a + 1, s.end(), second) != s.end();
  };
  const auto shrunk = randomized::Shrink(steps, failing);
  EXPECT_TRUE(failing(shrunk));
  EXPECT_LE(shrunk.size(), 2u);
}
