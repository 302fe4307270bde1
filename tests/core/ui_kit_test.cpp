// The text dialogs, the rich-text and picture helpers, the element builder,
// the platform bridge and the version the client reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "game/kit/alert_manager.h"
#include "game/core/config.h"
#include "game/kit/message_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/services.h"
#include "game/kit/widget_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"

namespace ui_kit_test {

using namespace coretest;

namespace {

using Kit = CoreTest;

// Builds n elements that each end in a line break, so n sets the height of the text: 80 overflow
// the scroll view, 1 does not.
game::RichMessage lines(game::Client& c, int n) {
  game::RichMessage m;
  for (int i = 0; i < n; ++i) m.push_back(c.RTE("줄 " + std::to_string(i) + "\n"));
  return m;
}

ui::ScrollView* view(game::DialogModule& d, const char* name = "sv_report") {
  return ui::child<ui::ScrollView>(d.ui.get(), name);
}

// The second showing reuses the dialog and its scroll view, which is why d and v stay in use. The
// inner container, stretched by 80 lines, has to shrink back to the visible size, or the single
// line could be scrolled out of sight.
TEST_F(Kit, ShortTextAfterALongOneStartsAtTheTopAndCannotScrollIntoEmptySpace) {
  auto& d = client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "게임 공고", lines(*client, 80));
  ui::ScrollView* v = view(d);
  EXPECT_GT(v->getInnerContainerSize().height, v->getContentSize().height);
  client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "게임 도움말", lines(*client, 1));
  EXPECT_EQ(v->getInnerContainerSize(), v->getContentSize());
  ASSERT_TRUE(d.report);
  EXPECT_EQ(d.report->getPositionY(), v->getContentSize().height);
  EXPECT_EQ(game::getWidgetText(ui::find(d.ui.get(), "lbl_title")), "게임 도움말");
  EXPECT_EQ(game::richTextPlain(*d.report), "줄 0\n");
}

TEST_F(Kit, InfoDialogShownAgainRunsOnlyTheLatestCloseAction) {
  int first = 0, second = 0;
  // Shown twice without a close in between, the dialog keeps one close action, not a list: the
  // second replaces the first, and one click must not run both.
  auto& d = client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "a", lines(*client, 1),
                                                                  [&] { ++first; });
  client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "b", lines(*client, 1), [&] { ++second; });
  click(ui::find(d.ui.get(), "btn_close"));
  EXPECT_FALSE(d.isOpen());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The action stays set for the next close by the button.
  client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "c", lines(*client, 1), [&] { ++second; });
  click(ui::find(d.ui.get(), "btn_close"));
  EXPECT_EQ(second, 2);
}

TEST_F(Kit, InfoAndBattleOfflineAreSeparateDialogs) {
  auto& a = client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "a", lines(*client, 1));
  auto& b = client->dialogManager().showDialog<game::InfoDialogBattleOffline>("InfoDialogBattleOffline", "b",
                                                                               lines(*client, 1));
  EXPECT_NE(a.ui.get(), b.ui.get());
  EXPECT_TRUE(a.isOpen());
  EXPECT_TRUE(b.isOpen());
}

// Fixture for the dialog that reveals its text group by group. closed counts the runs of the close
// action, and the tests move time with run(), so they can stop between two reveals.
class Delay : public CoreTest {
 protected:
  game::InfoDialogDelay& open(std::vector<game::RichMessage> groups, double interval = 0.5,
                              std::optional<std::string> label = std::nullopt) {
    return client->dialogManager().showDialog<game::InfoDialogDelay>("InfoDialogDelay", "하늘성 소탕", std::move(groups),
                                                                     [this] { ++closed; }, interval, label);
  }
  std::vector<game::RichMessage> groups(int n, const std::string& prefix = "g") {
    std::vector<game::RichMessage> out;
    // Groups count from 1 and end in a semicolon, so the shown text tells exactly which ones have
    // arrived: groups(2, "b") yields b1; and b2;.
    for (int i = 0; i < n; ++i) out.push_back({client->RTE(prefix + std::to_string(i + 1) + ";")});
    return out;
  }
  std::string shown(game::InfoDialogDelay& d) { return game::richTextPlain(*d.report); }
  int closed = 0;
};

TEST_F(Delay, GroupsComeOneIntervalApartAndTheButtonStopsTheRest) {
  auto& d = open(groups(3), 0.5, std::string("스킵"));
  EXPECT_EQ(game::getWidgetText(ui::find(d.ui.get(), "btn_close")), "스킵");
  EXPECT_TRUE(ui::find(d.ui.get(), "btn_close")->isVisible());
  run(0.45);
  EXPECT_EQ(shown(d), "");
  run(0.1);
  EXPECT_EQ(shown(d), "g1;");
  run(0.2);  // 0.75 s
  click(ui::find(d.ui.get(), "btn_close"));
  EXPECT_EQ(closed, 1);
  // g2 was due at 1.0 s and g3 at 1.5 s. The click at 0.75 s comes before both, so neither may
  // still arrive.
  run(3);
  EXPECT_EQ(shown(d), "g1;");
}

TEST_F(Delay, WholeTextAfterCountTimesIntervalAndZeroMeansHalfASecond) {
  auto& d = open(groups(3), 0);
  EXPECT_EQ(game::getWidgetText(ui::find(d.ui.get(), "btn_close")), "확 인");
  // The interval of 0 is taken as 0.5 s: groups fall due at 0.5, 1.0 and 1.5 s, so 1.05 s shows
  // two of them.
  run(1.05);
  EXPECT_EQ(shown(d), "g1;g2;");
  run(0.5);
  EXPECT_EQ(shown(d), "g1;g2;g3;");
  // The handle goes back to 0 once the last group is in, which tells that the reveal timer has
  // ended.
  EXPECT_EQ(d.handle, 0u);
}

TEST_F(Delay, ShownAgainStartsTheRevealAfreshFromTheSecondShowing) {
  open(groups(3, "a"));
  // The first reveal is 0.3 s old when the second begins, so its next tick would come 0.2 s later.
  // The empty text 0.45 s after the second showing proves that the old timer is gone and the wait
  // starts from zero.
  run(0.3);
  auto& d = open(groups(2, "b"));
  run(0.45);
  EXPECT_EQ(shown(d), "");
  run(0.1);
  EXPECT_EQ(shown(d), "b1;");
  run(2);
  EXPECT_EQ(shown(d), "b1;b2;");
}

TEST_F(Delay, EmptyListGivesAnEmptyTextAndTheTimerEnds) {
  auto& d = open({});
  // The first tick, at 0.5 s, finds no group to add and ends the timer.
  run(0.6);
  EXPECT_EQ(shown(d), "");
  EXPECT_EQ(d.handle, 0u);
}

TEST_F(Delay, NoGroupIsAddedAfterTheLayoutWasReleased) {
  auto& d = open(groups(3));
  run(0.6);
  // Holding the text keeps it readable after doCleanup() has released the layout. Groups 2 and 3
  // were due at 1.0 and 1.5 s, so a timer that outlived the layout would show up in it.
  auto released = d.report;
  client->dialogManager().doCleanup();
  run(2);
  EXPECT_EQ(game::richTextPlain(*released), "g1;");
}

// The sub-dialog's window is a child of its owner's window, so closing the owner takes it off the
// scene without a close of its own.
TEST_F(Kit, HelpDialogInsideAnotherGoesOutOfSightWithIt) {
  auto& info = client->dialogManager().showDialog<game::InfoDialog>("InfoDialog", "t", lines(*client, 1));
  auto& help = client->dialogManager().showSubDialog<game::HelpDialog>(&info, "HelpDialog", lines(*client, 3));
  EXPECT_EQ(help.ui->getParent(), info.ui.get());
  EXPECT_EQ(game::richTextPlain(*help.report), "줄 0\n줄 1\n줄 2\n");
  client->dialogManager().closeDialog(info);
  EXPECT_FALSE(help.ui->isRunning());
}

TEST_F(Kit, HelpPanelMarginFollowsTheWindowHeight) {
  client.reset();
  // The fixture's client makes way for one built on a taller window. tall is declared before
  // cOwner and is therefore destroyed after it.
  Services tall({640, 1136});
  auto cOwner = game::makeClient(tall.services());
  game::Client& c = *cOwner;
  tall.director.runWithScene(engine::Scene::create());
  auto& help = c.dialogManager().showDialog<game::HelpDialog>("HelpDialog", game::RichMessage{c.RTE("x")});
  auto* panel = ui::child<ui::Widget>(help.ui.get(), "Panel_3_0_0");
  ASSERT_TRUE(panel->getLayoutMargin().bottom);
  // Half of the height beyond 960 is added to a base of 10: 10 + 176 / 2 = 98.
  EXPECT_EQ(*panel->getLayoutMargin().bottom, 10 + (1136 - 960) / 2);
}

// --- rich text, labels, pictures, animations ---

TEST_F(Kit, ElementBuilderDefaults) {
  game::RichElement e = client->RTE("안녕");
  EXPECT_EQ(e.color, engine::Color3(0, 0, 0));
  EXPECT_EQ(e.size, 25);
  EXPECT_EQ(e.opacity, 255);
  EXPECT_EQ(e.tag, 1);
  EXPECT_EQ(e.font, client->config().font);
}

TEST_F(Kit, RichTextBoxesPlacement) {
  auto parent = ui::Layout::create();
  parent->setContentSize({300, 200});
  auto other = ui::Layout::create();
  parent->addChild(other);
  auto a = game::createRichText(*client, *parent, {client->RTE("a")});
  EXPECT_EQ(a->getAnchorPoint(), engine::Vec2(0, 1));
  // createRichText takes the parent's width and hangs from its top left corner: anchor (0, 1) at y
  // = 200, the parent's height.
  EXPECT_EQ(a->getPosition(), engine::Vec2(0, 200));
  EXPECT_EQ(a->getContentSize().width, 300);
  auto b = game::createRichText2(*client, *parent, {client->RTE("b")});
  EXPECT_EQ(b->getPosition(), engine::Vec2(190, 0));
  auto c = game::createRichText3(*client, *parent, {client->RTE("c")});
  EXPECT_EQ(c->getPosition(), engine::Vec2(150, 100));
  EXPECT_TRUE(c->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(parent->getUserChildren().size(), 4u);  // the parent's other child stays
}

TEST_F(Kit, GuardedPictureLoading) {
  auto image = ui::ImageView::create();
  LogCapture log;
  game::loadExternalTexture(*client, *image, "res/equip/none-such.png");
  EXPECT_EQ(image->getTexture(), "");
  EXPECT_EQ(log.count("Texture file res/equip/none-such.png does not exist"), 1u);
  std::filesystem::create_directories(s.downloadDir + "/res/equip");
  std::ofstream(s.downloadDir + "/res/equip/e1.png") << "png";
  game::loadExternalTexture(*client, *image, "res/equip/e1.png");
  EXPECT_EQ(image->getTexture(), "res/equip/e1.png");
  // A missing picture is looked up and logged once per path for the client's life
  // (the folders change only through an update, which builds the client anew).
  std::ofstream(s.downloadDir + "/res/equip/none-such.png") << "png";
  // The file exists by now, yet the remembered miss wins: the earlier picture stays and the log
  // count remains 1.
  for (int i = 0; i < 3; ++i) game::loadExternalTexture(*client, *image, "res/equip/none-such.png");
  EXPECT_EQ(image->getTexture(), "res/equip/e1.png");
  EXPECT_EQ(log.count("Texture file res/equip/none-such.png does not exist"), 1u);
  auto button = ui::Button::create();
  game::loadExternalTextureNormal(*client, *button, "res/equip/e1.png");
  EXPECT_EQ(button->getTextureNormal(), "res/equip/e1.png");
}

TEST_F(Kit, PicturePathsFromTheServerOutsideTheResourcesAreRefused) {
  auto image = ui::ImageView::create();
  game::loadExternalTexture(*client, *image, "res/equip/ok.png");
  // Among these are an absolute path, climbs with .., a backslash, a URL and a path outside res.
  // LogCapture is built anew for each one, so a count of 1 means one refusal per path.
  for (const char* bad : {"/etc/passwd", "../secret.png", "res/../../x.png", "res\\x.png", "http://a/b.png",
                          "src/cfg/cfg.json", ""}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    game::loadExternalTexture(*client, *image, bad);
    EXPECT_EQ(image->getTexture(), "");
    EXPECT_EQ(log.count("refused"), 1u);
  }
}

TEST_F(Kit, SetVisibleHidesAndStopsTouchesTogether) {
  auto& a = client->alertManager().yesno("t", {client->RTE("m")}, [] {});
  auto* yes = dynamic_cast<ui::Widget*>(ui::find(a.root.get(), "btn_yes"));
  // yesno() just supplies a real button here. A hidden button that still took touches could be
  // pressed unseen, so both flags have to change together.
  game::setVisible(*yes, false);
  EXPECT_FALSE(yes->isVisible());
  EXPECT_FALSE(yes->isTouchEnabled());
  game::setVisible(*yes, true);
  EXPECT_TRUE(yes->isVisible());
  EXPECT_TRUE(yes->isTouchEnabled());
}

TEST_F(Kit, AnimationPlaysOnceAndRemovesItselfOrRunsForEver) {
  std::filesystem::create_directories(s.downloadDir + "/res/effects");
  {
    // The inner block closes the file before createAnimation() reads it; without that, buffered
    // text could be missing from the plist.
    std::ofstream f(s.downloadDir + "/res/effects/new.plist");
    f << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
    // Frame i is 10 wide and starts at x = (i - 1) * 10, so new_03.png sits at x = 20. The
    // two-digit names must match the pattern given to createAnimation().
    for (int i = 1; i <= 10; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "new_%02d.png", i);
      f << "<key>" << name << "</key><dict><key>frame</key><string>{{" << (i - 1) * 10
        << ",0},{10,10}}</string></dict>";
    }
    f << R"(</dict><key>metadata</key><dict><key>textureFileName</key><string>new.png</string></dict></dict></plist>)";
  }
  auto once = game::createAnimation(*client, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20,
                                    engine::Vec2(0.5f, 0.5f), 1.0f, 1);
  auto loop = game::createAnimation(*client, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20);
  EXPECT_EQ(once->getBlendMode(), engine::BlendMode::Additive);
  scene()->addChild(once);
  scene()->addChild(loop);
  // Ten frames at 20 a second last 0.5 s, so the single pass is still there at 0.45 s and gone at
  // 0.55 s.
  run(0.45);
  EXPECT_EQ(once->getParent(), scene());
  run(0.1);
  EXPECT_EQ(once->getParent(), nullptr);
  run(5);
  EXPECT_EQ(loop->getParent(), scene());
}

TEST_F(Kit, DelegateFindsChildrenOnceAndSearchesAgainAfterAMiss) {
  EXPECT_EQ(game::ui_delegate(nullptr), nullptr);
  auto root = ui::Layout::create();
  auto d = game::ui_delegate(root);
  // This miss must not be stored: the button joins the tree afterwards, one level down, and the
  // same name has to find it then.
  EXPECT_EQ((*d)["btn_ok"], nullptr);
  auto inner = ui::Layout::create();
  auto btn = ui::Button::create();
  btn->setName("btn_ok");
  inner->addChild(btn);
  root->addChild(inner);
  EXPECT_EQ((*d)["btn_ok"], btn.get());
  EXPECT_EQ(d->nativeUI.get(), root.get());
}

// --- configuration ---

TEST_F(Kit, CurrentVersionFollowsTheDownloadedOne) {
  EXPECT_EQ(client->config().getCurVersion(), "3.4.12");
  s.store.set("downloadedVersion", "3.4.13");
  EXPECT_EQ(client->config().getCurVersion(), "3.4.13");
  s.store.remove("downloadedVersion");  // storage lost it
  // The client remembers the version it last saw, so it does not fall back to 3.4.12, and it
  // writes the value back to the store.
  EXPECT_EQ(client->config().getCurVersion(), "3.4.13");
  EXPECT_EQ(s.store.get("downloadedVersion"), "3.4.13");
}

TEST_F(Kit, ServerUrlFollowsTheTestFlagAtEveryRequest) {
  EXPECT_EQ(client->config().getServerUrl(), client->config().serverUrl_dev);
  // The address is chosen at the call and not kept, so flipping the flag on a running client takes
  // effect at once.
  client->config().isTest = false;
  EXPECT_EQ(client->config().getServerUrl(), client->config().serverUrl_rel);
}

// --- the platform bridge ---

TEST_F(Kit, SignaturesExpandEveryTextType) {
  EXPECT_EQ(game::Platform::createParamType("()V"), "()V");
  EXPECT_EQ(game::Platform::createParamType("(I)V"), "(I)V");
  // Each S becomes the JNI name of the string class, while I, the brackets and V pass through.
  EXPECT_EQ(game::Platform::createParamType("(SIIISI)V"), "(Ljava/lang/String;IIILjava/lang/String;I)V");
  EXPECT_EQ(game::Platform::createParamType(""), "");
}

TEST_F(Kit, DesktopAnswersWithoutCallingThePhone) {
  auto& p = client->platform();
  EXPECT_EQ(p.openUrl("http://example.invalid"), 0);
  EXPECT_EQ(p.getNetState(), 1);
  EXPECT_EQ(p.getRemoteFileSize("http://example.invalid/f"), 0);
  EXPECT_EQ(p.openUrlPost("http://example.invalid", "a=1"), 0);
  EXPECT_EQ(p.getClipText(), "");
  p.startNewVersionUpdate("http://example.invalid/app", 1, [](const std::string&) {});
  client->analyticsLog().setLevel(10);
  // The empty call list shows that the update and analytics calls, which return nothing to check,
  // stop short of the phone too.
  EXPECT_TRUE(s.phone.calls().empty());
}

TEST_F(Kit, FailedPhoneCallRaisesTheBridgeError) {
  client.reset();
  auto androidOwner = game::makeClient(s.services(game::TargetPlatform::Android));
  game::Client& android = *androidOwner;
  s.phone.setFailure("AppUtils", "openUrl");
  try {
    android.platform().openUrl("http://x");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The Android error ends with the JNI signature; the iOS one below has none and names another
    // class.
    EXPECT_STREQ(e.what(), "native call error:AppUtils:openUrl:aaa:(Ljava/lang/String;)V");
  }
  auto iosOwner = game::makeClient(s.services(game::TargetPlatform::IPhone));
  game::Client& ios = *iosOwner;
  s.phone.setFailure("MyPlatformBase", "openUrl");
  try {
    ios.platform().openUrl("http://x");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "native call error:MyPlatformBase:openUrl:aaa");
  }
  // A failed call is recorded all the same. Its arguments form an object with names here, while
  // the Android analytics call in the next test passes an ordered array.
  const auto* call = s.phone.lastCall("MyPlatformBase", "openUrl");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->args, util::Json({{"url", "http://x"}}));
}

TEST_F(Kit, AnalyticsEventsGoThroughThePhoneByTarget) {
  client.reset();
  {
    auto androidOwner = game::makeClient(s.services(game::TargetPlatform::Android));
  game::Client& android = *androidOwner;
    android.analyticsLog().doChargeRequest("T1", "월간 카드", 30, 300, "kr");
    const auto* call = s.phone.lastCall("AnalyticsBridge", "doChargeRequest");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args, util::Json::array({"T1", "월간 카드", 30, 300, "kr"}));
    // One type per argument, in order: text, text, int, int, text. A change to the argument list
    // has to change the signature with it.
    EXPECT_EQ(call->signature, "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;)V");
  }
  {
    auto iosOwner = game::makeClient(s.services(game::TargetPlatform::IPad));
  game::Client& ios = *iosOwner;
    ios.analyticsLog().setLevel(12);
    const auto* call = s.phone.lastCall("AnalyticsLog", "setLevel");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args, util::Json({{"1", 12}}));
  }
}

TEST_F(Kit, VoiceAnswersOfTheServiceWhenSwitchedOn) {
  auto& v = client->voiceChat();
  v.onVoiceStopTalk(809);
  ASSERT_EQ(client->messageManager().messageList().size(), 1u);
  EXPECT_EQ(v.stop_code, 809);
  std::string sent;
  v.chatSendVoice = [&](const std::string& url, int) { sent = url; };
  v.doSend = false;
  v.onVoiceSendMessage("http://voice/1", "", 3);
  EXPECT_EQ(sent, "");
  // With doSend off the url is held back from chatSendVoice, yet the answer still adds a message,
  // the second after the one for the stop.
  EXPECT_EQ(client->messageManager().messageList().size(), 2u);
  v.doSend = true;
  v.onVoiceSendMessage("http://voice/2", "", 3);
  EXPECT_EQ(sent, "http://voice/2");
}

}  // namespace

namespace {

// The raw listener of a scrolling log: taps, and slides off its button.
class RawListener : public CoreTest {
 protected:
  // CoreTest::SetUp() comes first because scene() and client are used below. The view sits at
  // (100, 100) and not at the origin, so a listener that mixed up window and view coordinates
  // would fail.
  void SetUp() override {
    CoreTest::SetUp();
    view = ui::Layout::create();
    view->setContentSize({400, 400});
    view->setPosition(100, 100);
    scene()->addChild(view);
    button = ui::Layout::create();
    button->setContentSize({100, 50});
    button->setPosition(150, 0);  // x 150..250, y 0..50 of the view
    view->addChild(button);
    id = game::ui_add_click_listener2(*client, *view, *button, [this](const game::RawClick& c) { got.push_back(c); });
  }
  void TearDown() override {
    // The listener's lambda holds this, so it has to be removed before the fixture goes away.
    s.director.touches().removeRawListener(id);
    CoreTest::TearDown();
  }
  // A touch that slides from a to b (view coordinates) in one move.
  void slide(engine::Vec2 a, engine::Vec2 b) {
    auto& t = s.director.touches();
    t.touchBegan(1, a + engine::Vec2(100, 100));
    t.touchMoved(1, b + engine::Vec2(100, 100));
    t.touchEnded(1, b + engine::Vec2(100, 100));
  }
  ui::Layout::Ptr view, button;
  uint64_t id = 0;
  // A tap arrives as a Vec2, a slide off the button as an int: 0 for above, 1 for aside.
  std::vector<game::RawClick> got;
};

TEST_F(RawListener, SevenPointsIsATapEightIsNone) {
  // 17 - 10 = 7 still counts as a tap, reported at the point where the finger lifts; 18 - 10 = 8
  // does not. Both slides stay clear of the button, whose top edge is at y = 50.
  slide({10, 300}, {17, 300});
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<engine::Vec2>(got[0]));
  EXPECT_EQ(std::get<engine::Vec2>(got[0]), engine::Vec2(17, 300));
  got.clear();
  slide({10, 300}, {18, 300});
  EXPECT_TRUE(got.empty());
}

TEST_F(RawListener, SlidesOffTheButtonAboveOrAside) {
  slide({200, 25}, {200, 80});  // above the top edge
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(std::get<int>(got[0]), 0);
  got.clear();
  slide({200, 25}, {260, 25});  // beyond the right edge
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(std::get<int>(got[0]), 1);
  got.clear();
  // x = 10 lies left of the button, which starts at 150, and a move of 190 points across is too
  // long for a tap, so nothing at all is reported.
  slide({10, 300}, {200, 80});  // began off the button: no slide report
  EXPECT_TRUE(got.empty());
}

}  // namespace

}  // namespace ui_kit_test
