#include "game/kit/info_dialogs.h"

#include <algorithm>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace game {

namespace {

// Places a laid-out text at the top of the view's scroll area, growing the
// area to the text when it is taller than the view and keeping it at the
// view's size otherwise, so a short text cannot be scrolled into empty space.
void fitTextInView(ui::ScrollView& view, ui::RichText& rich) {
  engine::Size size = layoutRichText(rich);
  const engine::Size vs = view.getContentSize();
  const float h = size.height, H = vs.height;
  view.setInnerContainerSize(h > H ? engine::Size(std::max(size.width, vs.width), h) : vs);
  rich.setPosition(0, std::max(h, H));
}

std::shared_ptr<ui::RichText> emptyTextView(Client& client, ui::ScrollView& view) {
  view.removeAllChildren(true);
  const engine::Size vs = view.getContentSize();
  view.setInnerContainerSize(vs);
  auto rich = newRichText(client, {}, vs.width);
  rich->setAnchorPoint({0, 1});
  view.addChild(rich, 10);
  return rich;
}

}  // namespace

std::shared_ptr<ui::RichText> fillTextView(Client& client, ui::ScrollView& view, const RichMessage& text) {
  auto rich = emptyTextView(client, view);
  for (const auto& e : text) appendRichElement(client, *rich, e);
  fitTextInView(view, *rich);
  return rich;
}

// --- InfoDialog, InfoDialogBattleOffline ---

void TitledTextDialog::onLoad() {
  title_ = child<ui::Text>("lbl_title");
  view_ = child<ui::ScrollView>("sv_report");
  onClick("btn_close", [this] {
    close();
    if (callback) callback();
  });
}

void TitledTextDialog::onShow(const std::string& title, const RichMessage& text, Action closeAction) {
  callback = std::move(closeAction);
  title_->setString(title);
  report = fillTextView(client(), *view_, text);
  view_->jumpToTop();
}

// --- InfoDialogDelay ---

void InfoDialogDelay::onLoad() {
  stopReveal();  // a reveal of the released layout ends with it
  title_ = child<ui::Text>("lbl_title");
  view_ = child<ui::ScrollView>("sv_report");
  close_ = child<ui::Button>("btn_close");
  onClick(close_, [this] {
    close();
    stopReveal();
    if (callback) callback();
  });
}

void InfoDialogDelay::stopReveal() {
  if (handle && client_) client_->scheduler().unscheduleGlobal(handle);
  handle = 0;
}

void InfoDialogDelay::onShow(const std::string& title, std::vector<RichMessage> groups, Action closeAction,
                             double interval, std::optional<std::string> label) {
  stopReveal();
  setVisible(*close_, true);
  contents = std::move(groups);
  callback = std::move(closeAction);
  if (!(interval > 0)) interval = 0.5;
  close_->setTitleText(label ? *label : "확 인");
  title_->setString(title);
  report = emptyTextView(client(), *view_);
  i = 1;
  handle = client().scheduler().scheduleGlobalWithTime(
      [this](int) { addNextGroup(); }, interval, static_cast<int>(contents.size()), [this] { handle = 0; });
}

void InfoDialogDelay::addNextGroup() {
  // Nothing is ever added to a layout that has been released.
  if (!ui || !report || i > contents.size()) return;
  for (const auto& e : contents[i - 1]) appendRichElement(client(), *report, e);
  fitTextInView(*view_, *report);
  view_->jumpToBottom();
  ++i;
}

// --- HelpDialog ---

void HelpDialog::onLoad() {
  view_ = child<ui::ScrollView>("scv_help");
  const float winH = client().director().getWinSize().height;
  if (auto* root = dynamic_cast<ui::Widget*>(ui.get())) root->setContentSize({root->getContentSize().width, winH});
  auto* panel = child("Panel_3_0_0");
  ui::Margin m;
  m.left = 0;
  m.top = 0;
  m.right = 0;
  m.bottom = 10 + (winH - 960) / 2;
  panel->setLayoutMargin(m);
  panel->applyLayoutMargin();
  onClick("btn_close", [this] { close(); });
}

// Every opening starts at the top of its page, wherever the last one was left.
void HelpDialog::onShow(const RichMessage& page) {
  report = fillTextView(client(), *view_, page);
  view_->jumpToTop();
}

void registerKitDialogs(DialogRegistry& r) {
  r.add("InfoDialog", [] { return std::make_unique<InfoDialog>(); });
  r.add("InfoDialogBattleOffline", [] { return std::make_unique<InfoDialogBattleOffline>(); });
  r.add("InfoDialogDelay", [] { return std::make_unique<InfoDialogDelay>(); });
  r.add("HelpDialog", [] { return std::make_unique<HelpDialog>(); });
}

}  // namespace game
