/*
 * Exercises the component and control layer over Qt. A tracking component logs frees, removal
 * notices and loading, so the tests can check the order of those calls. A probe control records
 * what its mouse, key, hint, timer and paint handlers receive once real Qt events are sent to it.
 * Each test then compares that log, or the control's bounds, cursor and rendered pixels, with the
 * framework's codes and conventions.
 */
#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "platform/Forms.h"

using namespace paramcontrols;

namespace {

// Component that writes to a shared log when it is freed, when it hears another component being
// removed, and when its loading ends; the log must outlive it.
struct Tracked : TComponent {
  Tracked(TComponent* owner, std::vector<std::string>* log, std::string name)
      : TComponent(owner), log(log), name(std::move(name)) {
    SetName(this->name);
  }
  ~Tracked() override { log->push_back("free " + name); }
  void Notification(TComponent* c, TOperation op) override {
    // Only removals are logged, and never the component's own, so each entry reads as one
    // component hearing about another.
    if (op == opRemove && c != this) log->push_back(name + " heard " + c->Name());
  }
  void Loaded() override {
    TComponent::Loaded();
    log->push_back("loaded " + name);
  }
  std::vector<std::string>* log;
  std::string name;
};

// A control that records what reaches its handlers.
struct Probe : TCustomControl {
  Probe() { resize(200, 100); }
  std::vector<std::string> seen;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(s & (ssShift | ssCtrl)) + " " +
                   std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp(TMouseButton, TShiftState, int x, int y) override {
    seen.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  }
  void Click() override { seen.push_back("click"); }
  void KeyDown(unsigned short& key, TShiftState s) override {
    seen.push_back("key " + std::to_string(key) + (s & ssShift ? " shift" : ""));
    // Setting the key to zero marks F2 as handled; the event test expects no character to follow
    // it.
    if (key == VK_F2) key = 0;
  }
  void KeyPress(char& key) override { seen.push_back(std::string("char ") + key); }
  // Tab and Down are claimed here, so the test's Tab reaches KeyDown and KeyPress instead of
  // moving focus.
  bool WantSpecialKey(unsigned short key) override { return key == VK_TAB || key == VK_DOWN; }
  bool HintShow(THintInfo& info) override {
    // The control is 200 wide, so a tip at x 20 reads "left half" and one at x 150 gets an empty
    // string, which the hint test expects to show nothing.
    info.HintStr = info.CursorPos.X < 100 ? "left half" : "";
    return true;
  }
  int ticks = 0;
  void Timer(int) override { ++ticks; }
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(TRect(10, 10, 20, 20));
  }
};

}  // namespace

TEST(Components, OwnershipNotificationAndLoading) {
  std::vector<std::string> log;
  auto* owner = new Tracked(nullptr, &log, "form");
  auto* a = new Tracked(owner, &log, "a");
  auto* b = new Tracked(owner, &log, "b");
  EXPECT_EQ(owner->ComponentCount(), 2);
  a->FreeNotification(b);
  owner->BeginLoading();
  a->BeginLoading();
  owner->EndLoading();
  // Only the owner's EndLoading is called, yet a, which began loading, gets Loaded too; b never
  // began and logs nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded form", "loaded a"}));
  log.clear();
  delete a;
  // a's destructor logs first; then b, registered through FreeNotification without owning a, and
  // the owner hear its removal, and the owner's list drops to one.
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "b heard a", "form heard a"}));
  EXPECT_EQ(owner->ComponentCount(), 1);
  log.clear();
  delete owner;
  EXPECT_EQ(log, (std::vector<std::string>{"free form", "free b"}));
  (void)b;
}

TEST(ControlLayer, EventsReachTheHandlersWithFrameworkCodes) {
  Probe p;
  p.show();
  QTest::mousePress(&p, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::ShiftModifier, QPoint(31, 41));
  // Left button is 0 and Shift is 1 in the masked state, and the click is reported between press
  // and release.
  EXPECT_EQ(p.seen, (std::vector<std::string>{"down 0 1 30,40", "click", "up 31,41"}));
  p.seen.clear();
  QTest::keyClick(&p, Qt::Key_F2);
  QTest::keyClick(&p, Qt::Key_A, Qt::ShiftModifier);
  QTest::keyClick(&p, Qt::Key_Tab);
  // F2 handled (no character follows); Shift arrives as a key of its own; Tab is wanted.
  EXPECT_EQ(p.seen, (std::vector<std::string>{"key 113", "key 16 shift", "key 65 shift", "char a", "key 9", "char \t"}));
  p.SetBounds(5, 6, 70, 30);
  // SetBounds takes left, top, width and height, so the rectangle's right and bottom are 5+70=75
  // and 6+30=36.
  EXPECT_EQ(p.BoundsRect(), TRect(5, 6, 75, 36));
  EXPECT_EQ(p.ClientRect(), TRect(0, 0, 70, 30));
  p.SetCursor(crHandPoint);
  EXPECT_EQ(p.cursor().shape(), Qt::PointingHandCursor);
  p.SetCursor(crDefault);
  EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
  QImage shot(70, 30, QImage::Format_RGB32);
  shot.fill(Qt::white);
  p.SetColor(clYellow);
  p.render(&shot);
  // Paint fills 10..20 red, so (15,15) is red and (40,15) shows the yellow background rather than
  // the image's white fill.
  EXPECT_EQ(QColor(shot.pixel(15, 15)), QColor(Qt::red));
  EXPECT_EQ(QColor(shot.pixel(40, 15)), QColor(Qt::yellow)) << "the background in Color";
}

TEST(ControlLayer, TimersTickUntilKilled) {
  Probe p;
  // A 5 ms timer over a 60 ms wait should fire at least twice; after KillTimer, another 30 ms must
  // add no ticks.
  const int id = p.SetTimer(5);
  QTest::qWait(60);
  p.KillTimer(id);
  const int ticks = p.ticks;
  EXPECT_GE(ticks, 2);
  QTest::qWait(30);
  EXPECT_EQ(p.ticks, ticks);
}

TEST(ControlLayer, HintsFollowTheHintShowAnswer) {
  Probe p;
  p.SetShowHint(true);
  p.show();
  QHelpEvent left(QEvent::ToolTip, QPoint(20, 20), p.mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(&p, &left);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "left half");
  Application->CancelHint();
  QTest::qWait(500);  // the tip fades out
  EXPECT_FALSE(Application->HintShowing());
  QHelpEvent right(QEvent::ToolTip, QPoint(150, 20), p.mapToGlobal(QPoint(150, 20)));
  QApplication::sendEvent(&p, &right);
  QTest::qWait(500);
  EXPECT_FALSE(QToolTip::isVisible()) << "an empty hint shows nothing";
}

TEST(ControlLayer, AlignedChildrenFillTheirParent) {
  QWidget parent;
  parent.resize(300, 200);
  TCustomControl top(nullptr, &parent), client(nullptr, &parent), left(nullptr, &parent);
  top.SetHeight(30);
  left.SetWidth(50);
  top.SetAlign(alTop);
  left.SetAlign(alLeft);
  client.SetAlign(alClient);
  // top takes the full 300 width at height 30, left takes width 50 from 30 down to 200, and client
  // fills the rest, 50..300 by 30..200.
  EXPECT_EQ(top.BoundsRect(), TRect(0, 0, 300, 30));
  EXPECT_EQ(left.BoundsRect(), TRect(0, 30, 50, 200));
  EXPECT_EQ(client.BoundsRect(), TRect(50, 30, 300, 200));
}
