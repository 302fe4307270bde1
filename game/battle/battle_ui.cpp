/*
 * Ties the battle loop, the tab's view and the chat together and routes the tab's buttons to them.
 * Loading builds the view, hands it to the loop, sets the chat up on the view's widgets and starts
 * the loop last. The lower half shows either the journal or the chat, and inChatMode records
 * which. stopAndExit removes the chat and the statistics overlay but keeps the view, so later
 * calls test chatUI before using it.
 */
#include "game/battle/battle_ui.h"

#include "game/battle/battle_host.h"
#include "game/battle/battle_screen.h"
#include "game/battle/battle_statistics.h"
#include "game/chat/chat_ui.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/core/server_clock.h"
#include "game/kit/dialog_manager.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

BattleUI::BattleUI(Client& client)
    : ScreenBase(client, "res/ui/battle.json"), loop_(std::make_unique<BattleLoop>(client)) {
  guideClient_ = &client;
}

BattleUI::~BattleUI() = default;

// ------------------------------------------------------------------ the tab

void BattleUI::onLoad() {
  // The clicks first: wiring a button makes it touchable, and the view then
  // sets the buttons that start hidden (the tips) as they should be.
  onClick("button_changemap", [this] { onChangeMap(); });
  onClick("button_quick_battle", [this] { onQuickBattle(); });
  onClick("button_battleSet", [this] { client().dialogManager().showDialog("BattleSet"); });
  onClick("button_chat_setup", [this] { client().dialogManager().showDialog("BattleSet"); });
  onClick("btn_chat", [this] { switchChatMode(!inChatMode); });
  onClick("btn_battle_statistics", [this] { pressStatistics(); });
  onClick("btn_tips", [this] { pressTips(); });

  auto view = std::make_unique<BattleScreenView>(client());
  view->bind(ui);
  BattleJournal& journal = loop_->journal();
  journal.attach(&client(), view->journalArea(), view->journalWidth(), view->journalHeight());
  // The journal stops following while a finger rests on it.
  ui::Widget* area = view->journalArea();
  area->setTouchEnabled(true);
  area->addTouchEventListener([&journal](ui::Widget*, ui::TouchEventType t, const engine::Touch&) {
    if (t == ui::TouchEventType::Began) journal.setTouching(true);
    // Canceled counts as lifting the finger; otherwise the journal would stay in its touched state
    // after a touch that never reaches Ended.
    if (t == ui::TouchEventType::Ended || t == ui::TouchEventType::Canceled) journal.setTouching(false);
  });
  // The loop gets a plain pointer. Moving the unique_ptr afterwards does not change the object's
  // address, so the pointer stays valid while view_ owns the view.
  loop_->setView(view.get());
  view_ = std::move(view);

  Client* c = &client();
  ChatUIOptions o;
  o.timeDiff = [c] { return c->serverClock().timeDiff; };
  // The chat counts as shown only when it fills the lower half and this tab is the current one.
  o.chatShown = [this] { return inChatMode && host().currentTab() == "battleUI"; };
  o.showNewChatMessage = [this] { showNewChatMessage(); };
  // The keyboard of the program, as the layouts' own text boxes have it.
  o.focus = c->layouts().textInputFocus();
  o.settings.handshake = c->config().chatHandshake;
  ownChat_ = std::make_unique<ChatUI>(client(), o);
  ownChat_->init(*view_->chatPanel(), *view_->sendButton(), *view_->mapLabel());
  // Set before switchChatMode, which leaves the chat through this pointer; ownership stays with
  // ownChat_.
  chatUI = ownChat_.get();
  switchChatMode(false);
  loop_->start();
}

void BattleUI::onShow(const util::Json*) {
  if (view_) view_->setInputMode(type, Platform::useVoiceChat());
  changeMap(currentStage());
}

void BattleUI::onChangeMap() {
  // Read before the tab switches; the map's guide is shown only after the switch and once the
  // marker here is gone.
  bool hinted = checkGuideIcon("map");
  host().switchTo("mapUI");
  if (hinted) {
    removeGuideIcon("map");
    host().showGuide("map");
  }
}

void BattleUI::onQuickBattle() {
  if (checkGuideIcon("quickbattle")) removeGuideIcon("quickbattle");
  quickBattle();
}

void BattleUI::stopAndExit() {
  loop_->stopAndExit();
  if (chatUI) chatUI->onLoginOut();
  // Cleared before the chat it points to is destroyed, so the null tests in the other methods hold
  // from here on.
  chatUI = nullptr;
  ownChat_.reset();
  if (view_) view_->dropStatistics();
  inChatMode = false;
}

// ----------------------------------------------------------- the lower half

void BattleUI::switchChatMode(bool on) {
  inChatMode = on;
  if (view_) view_->setChatMode(on);
  if (!on) {
    if (chatUI) chatUI->view().exitChat();
    // Going back to the journal also applies the current stage again, as onShow does.
    changeMap(currentStage());
  } else if (chatUI) {
    chatUI->view().enterChat();
  }
}

void BattleUI::showNewChatMessage() {
  if (!inChatMode && view_) view_->showNewChatDot(true);
}

void BattleUI::chatSetup(int flag) {
  // Kept even when there is no chat to pass it to.
  chatFlag = flag;
  if (chatUI) chatUI->panel().chatSetup(flag);
}

BattleStatistics* BattleUI::statistics() { return view_ ? view_->statistics() : nullptr; }

void BattleUI::pressStatistics() {
  // The stage goes in as a callback, not a number, so the overlay can ask for the current one each
  // time it draws figures.
  if (view_) view_->pressStatistics(loop_->battleStatisticsData, [this] { return currentStage(); });
}

engine::Node* BattleUI::guideButton(const std::string& key) {
  if (!view_) return nullptr;
  if (key == "map") return view_->changeMapButton();
  if (key == "quickbattle") return view_->quickBattleButton();
  return nullptr;
}

void BattleUI::setGuideIcon(const std::string& key) {
  // An unknown key, or a call before the view exists, yields no button and so adds no marker.
  if (engine::Node* b = guideButton(key)) addGuideMarker(&client(), *b, engine::Vec2(125, 40));
}

BattleUI& battleUI(Client& client) { return client.screens().get<BattleUI>("battleUI"); }

}  // namespace game
