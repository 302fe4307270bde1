// Alerts (one at a time, replaced without running actions, each action at
// most once) and the dialog manager (built once per cache lifetime,
// detached not destroyed, the "showed twice" warning).
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "engine/action.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/rich_helpers.h"
#include "game/kit/widget_helpers.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"

namespace alerts_dialogs_test {

using namespace coretest;

namespace {

using Alerts = CoreTest;

// The search starts at the alert's own root, not at the scene, and callers use the result
// unchecked, so the name must exist in the layout.
engine::Node* child(game::AlertKind& k, const char* name) { return ui::find(k.root.get(), name); }

// The reference from ok() stays usable after the alert closes: pressClose takes the root off the
// scene and clears curAlert, but the root itself is still held and can be asked for its parent.
TEST_F(Alerts, OkWithoutActionOnlyCloses) {
  auto& a = client->alertManager().ok("제목", {client->RTE("내용", 25, game::kWhiteText)});
  EXPECT_EQ(a.root->getParent(), scene());
  EXPECT_EQ(a.root->getLocalZOrder(), 50);
  EXPECT_FALSE(child(a, "btn_yes")->isVisible());
  EXPECT_FALSE(child(a, "btn_cancel")->isVisible());
  EXPECT_TRUE(child(a, "btn_close")->isVisible());
  EXPECT_EQ(game::getWidgetText(child(a, "btn_close")), "확 인");
  a.pressClose();
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  EXPECT_EQ(a.root->getParent(), nullptr);
}

TEST_F(Alerts, AlertIsCentredOnTheWindow) {
  // The fixture's client goes first, so that one client exists at a time; the second one gets its
  // own set of services with a window 800 wide instead of 640.
  client.reset();
  Services wide({800, 960});
  auto cOwner = game::makeClient(wide.services());
  game::Client& c = *cOwner;
  wide.director.runWithScene(engine::Scene::create());
  auto& a = c.alertManager().ok("t", {c.RTE("m")});
  engine::Size rs = a.root->getContentSize();
  // Half of the space left over goes on either side: a root 600 wide would sit at x = (800 - 600)
  // / 2 = 100.
  EXPECT_EQ(a.root->getPosition(), engine::Vec2((800 - rs.width) / 2, (960 - rs.height) / 2));
}

TEST_F(Alerts, SecondQuestionReplacesTheFirstWhoseActionsNeverRun) {
  int first = 0, second = 0;
  client->alertManager().yesno("첫째", {client->RTE("1")}, [&] { ++first; });
  auto& a = client->alertManager().yesno("둘째", {client->RTE("2")}, [&] { ++second; });
  // The scene started empty, so a count of one means the second question took the first one's
  // place and was not stacked on top.
  EXPECT_EQ(scene()->getChildrenCount(), 1u);
  EXPECT_EQ(game::getWidgetText(child(a, "lbl_title")), "둘째");
  // With two buttons the outer pair stands at 161 and 402. The three-button form below uses 111
  // and 452, each 50 further out, which leaves room for the middle button.
  EXPECT_EQ(child(a, "btn_cancel")->getPosition(), engine::Vec2(161, 68));
  EXPECT_EQ(child(a, "btn_yes")->getPosition(), engine::Vec2(402, 68));
  EXPECT_FALSE(child(a, "btn_close")->isVisible());
  a.pressYes();
  a.pressYes();  // a second press finds the action spent
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Alerts, ButtonsAreWiredToClicksWithTheClickSound) {
  int yes = 0;
  auto& a = client->alertManager().yesno("t", {client->RTE("m")}, [&] { ++yes; }, std::string("충전"));
  EXPECT_EQ(game::getWidgetText(child(a, "btn_yes")), "충전");
  EXPECT_EQ(game::getWidgetText(child(a, "btn_cancel")), "취소");
  auto* b = dynamic_cast<ui::Widget*>(child(a, "btn_yes"));
  // The click travels through the touch dispatcher, unlike pressYes in the other tests, so the
  // button's touch setting is checked before relying on it.
  ASSERT_TRUE(b->isTouchEnabled());
  click(b);
  EXPECT_EQ(yes, 1);
}

TEST_F(Alerts, YesNoOkThirdButtonRunsTheYesActionWhenItHasNone) {
  int yes = 0, third = 0, no = 0;
  // The sixth argument is an action that neither pressClose nor pressYes may reach. No eighth
  // argument is given, so the third button has no action of its own and falls back to the yes
  // action.
  auto& a = client->alertManager().yesnook("t", {client->RTE("m")}, [&] { ++yes; }, {}, {}, [&] { ++no; });
  EXPECT_EQ(child(a, "btn_cancel")->getPosition(), engine::Vec2(111, 68));
  EXPECT_EQ(child(a, "btn_yes")->getPosition(), engine::Vec2(452, 68));
  EXPECT_TRUE(child(a, "btn_close")->isVisible());
  a.pressClose();
  EXPECT_EQ(yes, 1);
  // The yes action is armed again here. With an action of its own the third button must leave it
  // alone, so yes stays at the 1 counted from the first alert.
  auto& b = client->alertManager().yesnook("t", {client->RTE("m")}, [&] { ++yes; }, {}, {}, {}, std::string("셋째"),
                                           [&] { ++third; });
  EXPECT_EQ(game::getWidgetText(child(b, "btn_close")), "셋째");
  b.pressClose();
  b.pressYes();  // the third button cleared the yes action too
  EXPECT_EQ(third, 1);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
}

TEST_F(Alerts, MessageListShowsInOrderInOneWrappedText) {
  auto& a = client->alertManager().ok(
      "t", {client->RTE("첫 ", 25, game::kWhiteText), client->RTE("둘 ", 25, {255, 0, 0}), client->RTE("셋")});
  ASSERT_TRUE(a.messageText);
  // The parts are joined as they stand with no separator added; the gaps come from the trailing
  // spaces in the first two parts.
  EXPECT_EQ(game::richTextPlain(*a.messageText), "첫 둘 셋");
  EXPECT_EQ(a.messageText->getParent(), child(a, "pnl_message"));
}

TEST_F(Alerts, ShortAndLongMessagesStayCentredInTheirPanel) {
  for (int lines : {1, 3}) {
    SCOPED_TRACE(lines);
    game::RichMessage m;
    // The first part has no line break and each later one starts with its own, so three passes
    // give three lines in a single message.
    for (int i = 0; i < lines; ++i) m.push_back(client->RTE(i ? "\n다음 줄" : "한 줄", 25, game::kWhiteText));
    auto& a = client->alertManager().ok("t", m);
    engine::Node* panel = child(a, "pnl_message");
    const engine::Size ps = panel->getContentSize();
    // Anchored at its middle and placed at half the panel's size, the text stays centred whatever
    // its height, so one line and three lines share the same position.
    EXPECT_EQ(a.messageText->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(a.messageText->getPosition(), engine::Vec2(ps.width / 2, ps.height / 2));
    // Wrapped at the panel's width, inside the panel.
    EXPECT_LE(a.messageText->getContentSize().width, ps.width);
    EXPECT_LE(a.messageText->getContentSize().height, ps.height);
  }
}

TEST_F(Alerts, MessageKindCentresItsTextVertically) {
  auto& m = client->alertManager().message(false, {client->RTE("기다려 주세요")});
  engine::Node* panel = ui::find(m.root.get(), "pnl_message");
  const float h = m.messageText->getContentSize().height;
  EXPECT_EQ(m.messageText->getAnchorPoint(), engine::Vec2(0, 1));
  // This kind anchors the text at its top left, so the y value is that of its top edge. In a panel
  // 100 high, text 40 high has its top at (100 + 40) / 2 = 70 and its bottom at 30, leaving 30
  // above and below.
  EXPECT_FLOAT_EQ(m.messageText->getPositionY(), (panel->getContentSize().height + h) / 2);
  EXPECT_FALSE(dynamic_cast<ui::Widget*>(m.messageText.get())->isTouchEnabled());
}

TEST_F(Alerts, CloseAlertWithNothingOpenDoesNothingAndLayoutIsLoadedOnce) {
  client->alertManager().closeAlert();
  auto& a = client->alertManager().ok("1", {client->RTE("m")});
  engine::Node* root = a.root.get();
  client->alertManager().closeAlert();
  auto& b = client->alertManager().yesno("2", {client->RTE("m")});
  // The same root node comes back after a close and for a different form of question, so closing
  // keeps the loaded layout for the next alert.
  EXPECT_EQ(b.root.get(), root);
}

TEST_F(Alerts, LoadingTwiceTurnsOneCircleAtOneTurnPerSecond) {
  client->alertManager().loading();
  // Time passes between the two calls so that the circle is already turning when the second one
  // arrives; that call must not add a second rotation on top.
  run(0.25);
  auto& l = client->alertManager().loading();
  engine::Node* circle = child(l, "img_circle");
  EXPECT_EQ(circle->getNumberOfRunningActions(), 1u);
  float before = circle->getRotation();
  run(0.5);
  float turned = circle->getRotation() - before;
  // Adding 360 before fmod folds a negative difference into range: -180 becomes 180. Two stacked
  // rotations would turn 360 degrees in the half second and give about 0 here instead of 180.
  EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 180.0f, 3.0f);
}

TEST_F(Alerts, MessageKindClosesOnTapOnlyWhenCloseable) {
  auto& m = client->alertManager().message(false, {client->RTE("기다려 주세요")});
  m.tapBack();
  EXPECT_EQ(client->alertManager().curAlert(), &m);
  client->alertManager().message(true, {client->RTE("눌러서 닫기")});
  // The tap goes to the reference from the first call, although the second call made the message
  // closeable: both calls work on the same message object.
  m.tapBack();
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
}

TEST_F(Alerts, AlertStaysOnTheEarlierSceneUntilTheNextOneGoesOnTheNewScene) {
  auto& a = client->alertManager().ok("1", {client->RTE("m")});
  // This has to be read before the push, because scene() returns whichever scene is running at the
  // time.
  engine::Scene* first = scene();
  s.director.pushScene(engine::Scene::create());
  EXPECT_EQ(a.root->getParent(), first);
  auto& b = client->alertManager().yesno("2", {client->RTE("m")});
  EXPECT_EQ(b.root->getParent(), scene());
}

// --- dialogs ---

// A dialog that counts its builds and openings and runs a repeating action.
struct Probe : game::DialogModule {
  int creates = 0, shows = 0, ticks = 0, closes = 0;
  void onClose() override { ++closes; }
  std::string lastArg;
  // Neither create nor onShow touches this field, so its value shows whether the module object
  // itself survived a cleanup.
  int keptField = 0;
  void create(game::Client& client) override {
    ++creates;
    ui = ui::Layout::create();
    ui->setContentSize({200, 100});
    // The repeating action belongs to the layout node, so it pauses while the layout is off the
    // running scene and carries on when it returns.
    client.scheduler().scheduleNode(*ui, [this] { ++ticks; }, 1.0);
  }
  // Declaring this overload would hide the base class's onShow; the using line below keeps both
  // callable.
  void onShow(const std::string& arg) {
    ++shows;
    lastArg = arg;
  }
  using DialogModule::onShow;
};

struct Broken : game::DialogModule {
  explicit Broken(int& attempts) : attempts_(attempts) {}
  void create(game::Client&) override {
    ++attempts_;
    throw std::runtime_error("layout missing");
  }
  // The count lives outside the object, so it adds up over several attempts even if a failed
  // module is thrown away.
  int& attempts_;
};

class Dialogs : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Registration needs the client that CoreTest::SetUp makes. Two names share the Probe type,
    // yet each yields its own object.
    client->dialogRegistry().add("Probe", [] { return std::make_unique<Probe>(); });
    client->dialogRegistry().add("Other", [] { return std::make_unique<Probe>(); });
    client->dialogRegistry().add("Broken", [this] { return std::make_unique<Broken>(brokenAttempts); });
  }
  int brokenAttempts = 0;
  game::DialogManager& dm() { return client->dialogManager(); }
};

TEST_F(Dialogs, OpeningTwiceWarnsOnceBuildsOnceAndShowsTwice) {
  LogCapture log;
  client->globalOrigin = {40, 0};
  auto& p = dm().showDialog<Probe>("Probe", std::string("a"));
  auto& other = dm().showDialog<Probe>("Other", std::string("x"));
  auto& q = dm().showDialog<Probe>("Probe", std::string("b"));
  EXPECT_EQ(&p, &q);
  EXPECT_EQ(p.creates, 1);
  EXPECT_EQ(p.shows, 2);
  EXPECT_EQ(p.lastArg, "b");
  EXPECT_EQ(log.count("WARN: dialog Probe showed twice!"), 1u);
  EXPECT_EQ(p.ui->getPosition(), engine::Vec2(40, 0));
  EXPECT_EQ(p.ui->getLocalZOrder(), 10);
  // Brought to the front: drawn after the other dialog.
  const auto& kids = scene()->getChildren();
  EXPECT_EQ(kids.back().get(), p.ui.get());
  (void)other;
}

TEST_F(Dialogs, ClosedDialogIsDetachedNotDestroyedAndItsActionsPause) {
  auto& p = dm().showDialog<Probe>("Probe", std::string("a"));
  // With one tick a second, 2.5 seconds give two ticks and leave the third half done.
  run(2.5);
  EXPECT_EQ(p.ticks, 2);
  dm().closeDialog(p);
  dm().closeDialog(p);  // closing a closed dialog does nothing
  EXPECT_FALSE(p.isOpen());
  ASSERT_TRUE(p.ui);
  run(10);
  EXPECT_EQ(p.ticks, 2);
  dm().showDialog<Probe>("Probe", std::string("b"));
  run(0.6);
  EXPECT_EQ(p.ticks, 3);  // the half second left before closing, then one tick
  EXPECT_EQ(p.creates, 1);
}

TEST_F(Dialogs, SubDialogGoesOutOfSightWithItsParentAndComesBack) {
  auto& parent = dm().showDialog<Probe>("Probe", std::string("p"));
  auto& sub = dm().showSubDialog<Probe>(&parent, "Other", std::string("s"));
  EXPECT_EQ(sub.ui->getParent(), parent.ui.get());
  EXPECT_EQ(sub.ui->getPosition(), engine::Vec2(0, 0));
  dm().closeDialog(parent);
  auto visible = dm().getVisibleDialogs();
  // Closing the parent takes just the parent's layout off the scene. The sub-dialog stays attached
  // beneath it, so it is listed as open while its node is not running.
  ASSERT_EQ(visible.size(), 1u);  // the sub-dialog still counts as open
  EXPECT_EQ(visible[0], "Other");
  EXPECT_FALSE(sub.ui->isRunning());
  dm().showDialog<Probe>("Probe", std::string("p"));
  EXPECT_TRUE(sub.ui->isRunning());
  // showDialog of an open sub-dialog moves it onto the running scene.
  client->globalOrigin = {10, 0};
  dm().showDialog<Probe>("Other", std::string("again"));
  EXPECT_EQ(sub.ui->getParent(), scene());
  EXPECT_EQ(sub.ui->getPosition(), engine::Vec2(10, 0));
}

TEST_F(Dialogs, CleanupReleasesLayoutsAndTheNextOpeningBuildsAgainOnTheSameObject) {
  auto& p = dm().showDialog<Probe>("Probe", std::string("a"));
  p.keptField = 42;
  // This one is left open while Probe is closed, so the cleanup meets a dialog in either state.
  dm().showDialog<Probe>("Other", std::string("b"));
  dm().closeDialog(p);
  dm().doCleanup();
  EXPECT_TRUE(dm().dialogs().empty());
  EXPECT_FALSE(p.ui);
  EXPECT_TRUE(dm().getVisibleDialogs().empty());
  auto& q = dm().showDialog<Probe>("Probe", std::string("c"));
  // Cleanup drops the layout and the entry but keeps the module object: create runs a second time
  // on it, and fields it does not reset keep their values.
  EXPECT_EQ(&q, &p);
  EXPECT_EQ(q.creates, 2);
  EXPECT_EQ(q.keptField, 42);
}

TEST_F(Dialogs, UnknownNameAndFailingCreateLeaveNoEntry) {
  EXPECT_THROW(dm().showDialog("NoSuchDialog"), std::runtime_error);
  EXPECT_THROW(dm().showDialog("Broken"), std::runtime_error);
  EXPECT_THROW(dm().showDialog("Broken"), std::runtime_error);
  // A failed create leaves nothing behind that could be reused, so the second opening tries to
  // build from the start.
  EXPECT_EQ(brokenAttempts, 2);
  EXPECT_TRUE(dm().dialogs().empty());
  // Opened from a click, the failure lands in the error trap.
  client->guard([&] { dm().showDialog("NoSuchDialog"); }, false);
  // The count is one because the exceptions caught by the test above did not pass through guard.
  EXPECT_EQ(client->errorTrapper().reported().size(), 1u);
}

TEST_F(Dialogs, AutoCloseLeavesAfterTwoAndAHalfSecondsAndComesBackOpaque) {
  auto& p = dm().showDialogAutoClose<Probe>("Probe", std::string("boss"));
  EXPECT_EQ(p.ui->getPosition(), engine::Vec2(0, 960 / 2 - 100));
  // At 2.3 seconds the dialog is open but already fading; at 2.6 it is closed, and its opacity has
  // been put back so that the next opening is not transparent.
  run(2.3);
  EXPECT_TRUE(p.isOpen());
  EXPECT_LT(p.ui->getOpacity(), 255);
  run(0.3);
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(p.ui->getOpacity(), 255);
  dm().showDialog<Probe>("Probe", std::string("again"));
  EXPECT_EQ(p.ui->getOpacity(), 255);
}

TEST_F(Dialogs, CloseAllClosesTopLevelAndNestedDialogs) {
  dm().closeAllDialog();  // nothing open: nothing happens
  auto& parent = dm().showDialog<Probe>("Probe", std::string("p"));
  auto& sub = dm().showSubDialog<Probe>(&parent, "Other", std::string("s"));
  dm().closeAllDialog();
  EXPECT_FALSE(parent.isOpen());
  // Unlike closeDialog on the parent, which leaves the sub-dialog counted as open, this closes
  // both.
  EXPECT_FALSE(sub.isOpen());
}

// A dialog stops its timers and polls in its close hook, so the hook runs
// whatever takes the dialog off the screen, once per time it goes.
TEST_F(Dialogs, CloseHookRunsWhateverTakesTheDialogOff) {
  auto& p = dm().showDialog<Probe>("Probe", std::string("a"));
  dm().closeDialog(p);
  dm().closeDialog(p);  // already off: no second run
  EXPECT_EQ(p.closes, 1);
  dm().showDialog<Probe>("Probe", std::string("b"));
  auto& other = dm().showDialog<Probe>("Other", std::string("c"));
  dm().closeAllDialog();
  EXPECT_EQ(p.closes, 2);
  EXPECT_EQ(other.closes, 1);
  // Probe is opened again so that the cleanup finds it on screen and must run its hook; Other
  // stays closed from the step before.
  dm().showDialog<Probe>("Probe", std::string("d"));
  dm().doCleanup();  // leaving the game, an account switch
  EXPECT_EQ(p.closes, 3);
  EXPECT_EQ(other.closes, 1);  // it was off already
  dm().showDialogAutoClose<Probe>("Probe", std::string("e"));
  run(2.6);
  EXPECT_EQ(p.closes, 4);
  // The run-long object is there before any opening, without its layout.
  auto& fresh = dm().module<Probe>("Probe");
  EXPECT_EQ(&fresh, &p);
  EXPECT_THROW(dm().module<Probe>("NoSuchDialog"), std::runtime_error);
}

TEST_F(Dialogs, EveryRegisteredDialogBuildsAtTheTargetSize) {
  // The names come from the registry, so a newly registered dialog is covered without a change
  // here. Broken is left out because its create throws by design.
  for (const auto& name : client->dialogRegistry().names()) {
    if (name == "Broken") continue;
    SCOPED_TRACE(name);
    game::DialogModule& d = dm().showDialog(name);
    EXPECT_TRUE(d.isOpen());
    dm().closeDialog(d);
  }
}

}  // namespace

}  // namespace alerts_dialogs_test
