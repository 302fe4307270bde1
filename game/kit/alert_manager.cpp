/*
 * Keeps one object per alert kind, puts at most one of them on the running scene, and routes its
 * button presses to the caller's actions. The typed calls such as yesno go through alert, which
 * finds or makes the kind, swaps it in for the current alert and gives the showing a number;
 * onShow then fills the widgets. Because the objects are reused, each onShow has to replace what
 * an earlier showing left behind. Taking an alert down runs no action; only the press handlers do
 * that.
 */
#include "game/kit/alert_manager.h"

#include <stdexcept>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "game/core/client.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "ui/text.h"

namespace game {

namespace {
constexpr int kAlertZ = 50;
// Lets LoadingAlert::onShow find and stop the turn started by an earlier showing.
constexpr int kTurnTag = 7201;
}  // namespace

// Separate from the constructor because onLoad is virtual and would not reach the derived kind
// from there. The root is set first, since bindingRoot hands it out for the widget lookups.
void AlertKind::create() {
  root = loadLayout();
  onLoad();
}

// --- YesNoOK ---

void YesNoOK::onLoad() {
  title_ = child<ui::Text>("lbl_title");
  panel_ = child("pnl_message");
  yes_ = child<ui::Button>("btn_yes");
  cancel_ = child<ui::Button>("btn_cancel");
  close_ = child<ui::Button>("btn_close");
  onClick(yes_, [this] { pressYes(); });
  onClick(cancel_, [this] { pressCancel(); });
  onClick(close_, [this] { pressClose(); });
}

void YesNoOK::onShow(const std::string& title, const RichMessage& message, const std::string& mode,
                     Action yes, std::optional<std::string> yesLabel, std::optional<std::string> noLabel,
                     Action no, std::optional<std::string> thirdLabel, Action third) {
  onCallback = std::move(yes);
  onNoCallback = std::move(no);
  onCloseCallback = std::move(third);
  title_->setString(title);

  // The panel outlives a showing, so the old text would otherwise stay under the new one.
  if (messageText) messageText->removeFromParent(true);
  const engine::Size ps = panel_->getContentSize();
  auto rich = newRichText(client(), message, ps.width);
  panel_->addChild(rich, 10);
  layoutRichText(*rich);
  rich->setAnchorPoint({0.5f, 0.5f});
  // Centred in the panel: the text sits between the title and the buttons
  // however many lines it has.
  rich->setPosition(ps.width / 2, ps.height / 2);
  messageText = rich;

  // "ok" shows only the close button, yet its action arrives as yes; pressClose bridges that by
  // falling back to onCallback.
  if (mode == "ok") {
    setVisible(*cancel_, false);
    setVisible(*yes_, false);
    setVisible(*close_, true);
  } else if (mode == "yesno") {
    setVisible(*cancel_, true);
    cancel_->setPosition(161, 68);
    setVisible(*yes_, true);
    yes_->setPosition(402, 68);
    setVisible(*close_, false);
  } else if (mode == "yesnook") {
    setVisible(*cancel_, true);
    cancel_->setPosition(111, 68);
    setVisible(*yes_, true);
    yes_->setPosition(452, 68);
    setVisible(*close_, true);
  }
  // Set on every showing, defaults included, or a label from an earlier caller would remain.
  yes_->setTitleText(yesLabel ? *yesLabel : "확 인");
  cancel_->setTitleText(noLabel ? *noLabel : "취소");
  close_->setTitleText(thirdLabel ? *thirdLabel : "확 인");
}

// The order matters because the action may open another alert on this same object. Closing
// afterwards would take that new alert down, and running onCallback in place would let onShow
// overwrite the function while it executes. Hence close, move to a local, clear, then call.
void YesNoOK::pressYes() {
  client().alertManager().closeAlert();
  Action a = std::move(onCallback);
  onCallback = nullptr;
  if (a) a();
}

void YesNoOK::pressCancel() {
  client().alertManager().closeAlert();
  Action a = std::move(onNoCallback);
  onNoCallback = nullptr;
  if (a) a();
}

// Runs the third action if there is one, else the yes action, never both. Both members are cleared
// before the call, so callbacks set by an alert opened inside it survive.
void YesNoOK::pressClose() {
  client().alertManager().closeAlert();
  if (onCloseCallback) {
    Action a = std::move(onCloseCallback);
    onCloseCallback = nullptr;
    onCallback = nullptr;
    a();
  } else {
    Action a = std::move(onCallback);
    onCallback = nullptr;
    if (a) a();
  }
}

// --- Message ---

void MessageAlert::onLoad() {
  panel_ = child("pnl_message");
  // The backdrop closes a closeable message; it makes no click sound.
  onClick(child("pnl_back"), [this] { tapBack(); }, std::string("0"));
}

void MessageAlert::onShow(bool closeableFlag, const RichMessage& message) {
  closeable = closeableFlag;
  if (messageText) messageText->removeFromParent(true);
  const engine::Size ps = panel_->getContentSize();
  auto rich = newRichText(client(), message, ps.width);
  rich->setAnchorPoint({0, 1});
  panel_->addChild(rich, 10);
  engine::Size size = layoutRichText(*rich);
  // The anchor is the text's top left corner, so this centres it vertically: with a panel 200 high
  // and text 60 high the top sits at 130 and the bottom at 70.
  rich->setPosition(0, (ps.height + size.height) / 2);
  messageText = rich;
}

void MessageAlert::tapBack() {
  if (closeable) client().alertManager().closeAlert();
}

// --- Loading ---

void LoadingAlert::onLoad() {
  msg_ = child<ui::Text>("lbl_msg");
  circle_ = child("img_circle");
}

void LoadingAlert::onShow(const std::optional<std::string>& text) {
  // Without a text the label keeps whatever it showed last.
  if (text) msg_->setString(*text);
  // One turn at a time, whatever was left of an earlier showing.
  circle_->stopActionByTag(kTurnTag);
  auto turn = engine::loopLooks(engine::RotateBy::create(1.0, 360));
  turn->setTag(kTurnTag);
  circle_->runAction(turn);
}

// --- AlertManager ---

AlertKind* AlertManager::kind(const std::string& name) const {
  auto it = kinds_.find(name);
  return it == kinds_.end() ? nullptr : it->second.get();
}

AlertKind& AlertManager::make(const std::string& name) {
  AlertKind* k = kind(name);
  if (!k) {
    std::unique_ptr<AlertKind> made;
    if (name == "YesNoOK")
      made = std::make_unique<YesNoOK>(client_);
    else if (name == "Message")
      made = std::make_unique<MessageAlert>(client_);
    else if (name == "Loading")
      made = std::make_unique<LoadingAlert>(client_);
    else
      throw std::runtime_error("no alert kind named " + name);
    // Stored in the map only after this succeeds, so a throw here leaves no half-built kind
    // behind.
    made->create();
    // Centred on the window, not on the 640-wide column; placed once.
    engine::Size win = client_.director().getWinSize();
    engine::Size rs = made->root->getContentSize();
    made->root->setPosition((win.width - rs.width) / 2, (win.height - rs.height) / 2);
    k = made.get();
    kinds_[name] = std::move(made);
  }
  return *k;
}

// Makes the kind and checks for a scene before touching the current alert, so a throw leaves that
// one on screen.
AlertKind& AlertManager::alert(const std::string& name) {
  AlertKind* k = &make(name);
  engine::Scene* scene = client_.director().getRunningScene();
  if (!scene) throw std::runtime_error("no running scene to show an alert on");
  if (cur_ && cur_->root) cur_->root->removeFromParent(true);  // dropped unanswered
  if (k->root->getParent()) k->root->removeFromParent(true);   // left on an earlier scene
  cur_ = k;
  // Numbers start at 1, which leaves 0 free to mean that nothing is showing.
  showing_ = nextShowing_++;
  // The mark belongs to one showing, so markOnlyWayOn has to be called after the alert is up.
  onlyWayOn_ = false;
  scene->addChild(k->root, kAlertZ);
  return *k;
}

YesNoOK& AlertManager::ok(const std::string& title, const RichMessage& message, Action action) {
  auto& a = static_cast<YesNoOK&>(alert("YesNoOK"));
  a.onShow(title, message, "ok", std::move(action), std::nullopt, std::nullopt, {}, std::nullopt, {});
  return a;
}

YesNoOK& AlertManager::yesno(const std::string& title, const RichMessage& message, Action yes,
                             std::optional<std::string> yesLabel, std::optional<std::string> noLabel,
                             Action no) {
  auto& a = static_cast<YesNoOK&>(alert("YesNoOK"));
  a.onShow(title, message, "yesno", std::move(yes), std::move(yesLabel), std::move(noLabel), std::move(no),
           std::nullopt, {});
  return a;
}

YesNoOK& AlertManager::yesnook(const std::string& title, const RichMessage& message, Action yes,
                               std::optional<std::string> yesLabel, std::optional<std::string> noLabel,
                               Action no, std::optional<std::string> thirdLabel, Action third) {
  auto& a = static_cast<YesNoOK&>(alert("YesNoOK"));
  a.onShow(title, message, "yesnook", std::move(yes), std::move(yesLabel), std::move(noLabel), std::move(no),
           std::move(thirdLabel), std::move(third));
  return a;
}

MessageAlert& AlertManager::message(bool closeable, const RichMessage& message) {
  auto& a = static_cast<MessageAlert&>(alert("Message"));
  a.onShow(closeable, message);
  return a;
}

LoadingAlert& AlertManager::loading(const std::optional<std::string>& text) {
  // The indicator only tells the player to wait; it never takes the place of
  // an alert that is the only way on (its completion would then leave
  // nothing to press).
  if (currentIsOnlyWayOn()) return static_cast<LoadingAlert&>(make("Loading"));
  auto& a = static_cast<LoadingAlert&>(alert("Loading"));
  a.onShow(text);
  return a;
}

void AlertManager::closeAlert() {
  if (cur_ && cur_->root) cur_->root->removeFromParent(true);
  cur_ = nullptr;
  onlyWayOn_ = false;
}

// If a loading alert was showing 4 and another alert has since replaced it as 5, a late call with
// 4 does nothing.
void AlertManager::closeAlertIfShowing(uint64_t showing) {
  if (cur_ && showing_ == showing) closeAlert();
}

void AlertManager::markOnlyWayOn() {
  if (cur_) onlyWayOn_ = true;
}

void AlertManager::closeAlertOnForeground() {
  if (cur_ && !onlyWayOn_) closeAlert();
}

// The kinds stay in the map with their roots, so a later alert can show them again.
void AlertManager::releaseAll() {
  for (auto& [name, k] : kinds_)
    if (k->root) k->root->removeFromParent(true);
  cur_ = nullptr;
}

uint64_t AlertManager::showLoading() {
  loading();
  // When loading gave way to a YesNoOK marked as the only way on, the cast fails and 0 is
  // returned; closeAlertIfShowing matches no showing with 0, so that alert stays.
  return dynamic_cast<LoadingAlert*>(curAlert()) ? currentShowing() : 0;
}

}  // namespace game
