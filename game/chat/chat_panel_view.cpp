/*
 * Ties the chat panel's logic to the widgets of the battle layout. init() looks up the widgets,
 * builds the two logs, prepares the input box and hooks up buttons and tap listeners; it hands the
 * logs to the panel last, because that step may connect and write at once. Button presses go to
 * ChatPanel, which calls back when the shown channel changes. Taps come from raw listeners that
 * hear the whole screen, so onLogTap() has to sort out those meant for a log line.
 */
#include "game/chat/chat_panel_view.h"

#include <cmath>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace game {

namespace {

// The title of the screen label or of the channel button.
void setTitle(ui::Widget* w, const std::string& text) {
  // A null widget fails all three casts, so a missing label is skipped, as is a widget of another
  // type.
  if (auto* t = dynamic_cast<ui::Text*>(w)) {
    t->setString(text);
  } else if (auto* b = dynamic_cast<ui::Button*>(w)) {
    b->setTitleText(text);
  } else if (auto* f = dynamic_cast<ui::TextBMFont*>(w)) {
    f->setString(text);
  }
}

}  // namespace

// ---- LogTapListener

LogTapListener::LogTapListener(engine::TouchDispatcher& touches, std::function<void(engine::Vec2)> onTap,
                               std::function<void()> onBegan)
    : touches_(touches) {
  // The callback captures this, so the listener must be removed before the object goes; the
  // destructor sees to that.
  id_ = touches_.addRawListener(
      [this, onTap = std::move(onTap), onBegan = std::move(onBegan)](engine::TouchPhase phase,
                                                                     const engine::Touch& t) {
        switch (phase) {
          case engine::TouchPhase::Began:
            // The newest touch replaces the one being followed. If a second finger goes down,
            // lifting the first no longer counts as a tap.
            touchId_ = t.id;
            travelled_ = 0;
            if (onBegan) onBegan();
            break;
          case engine::TouchPhase::Moved:
            if (t.id == touchId_) {
              engine::Vec2 d = t.location - t.previous;
              // Adds up the path, not the distance from the start: 30 points right and 30 back
              // count as 60, so a scroll that returns to its origin can still be told from a tap.
              travelled_ += std::sqrt(d.x * d.x + d.y * d.y);
            }
            break;
          case engine::TouchPhase::Ended:
            if (t.id == touchId_) {
              touchId_ = -1;
              if (travelled_ < ChatPanelView::kTapDistance && onTap) onTap(t.location);
            }
            break;
          case engine::TouchPhase::Cancelled:
            // A cancelled touch is forgotten without calling onTap.
            if (t.id == touchId_) touchId_ = -1;
            break;
        }
      },
      -1);
}

LogTapListener::~LogTapListener() { remove(); }

void LogTapListener::remove() {
  if (id_) touches_.removeRawListener(id_);
  // Zero marks the listener as removed, so the destructor can run after onLoginOut() without
  // removing it twice.
  id_ = 0;
}

// ---- ChatPanelView

ChatPanelView::ChatPanelView(ChatPanel& panel, ChatViewHost host)
    : LayoutBinding(&host.client, ""), panel_(panel), host_(std::move(host)),
      touches_(host_.client.director().touches()) {}

ChatPanelView::~ChatPanelView() {
  // The listeners go first because their callbacks use this view. The panel is only referenced and
  // may live on, so its callback into the view is cleared as well.
  touchListenerOfChatLog_.reset();
  touchListenerOfClubChatLog_.reset();
  panel_.onChannelShown = nullptr;
}

void ChatPanelView::init(engine::Node& pnlChat, ui::Widget& sendButton, ui::Widget& titleLabel) {
  pnlChat_ = &pnlChat;
  titleLabel_ = &titleLabel;
  auto* world = child<ui::ScrollView>(&pnlChat, "chat_log");
  auto* club = child<ui::ScrollView>(&pnlChat, "club_chat_log");
  auto* input = child<ui::Widget>(&pnlChat, "pnl_input");
  channelButton_ = child<ui::Widget>(&pnlChat, "button_chat_channel");
  setupButton_ = child<ui::Widget>(&pnlChat, "button_chat_setup");
  speakMark_ = child<ui::Widget>(&pnlChat, "img_speak");
  auto* talk = child<ui::Widget>(&pnlChat, "btn_say");

  // 1. The two logs.
  worldView_ = std::static_pointer_cast<ui::ScrollView>(world->self());
  clubView_ = std::static_pointer_cast<ui::ScrollView>(club->self());
  // A copy, so filling in the missing font leaves the host's own settings unchanged.
  RichTextScrollHost logHost = host_.logHost;
  if (logHost.font.empty()) logHost.font = host_.font;
  worldChatRTS_ = std::make_unique<RichTextScroll>(worldView_, true, logHost);
  clubChatRTS_ = std::make_unique<RichTextScroll>(clubView_, true, logHost);

  // 2. The input box: the layout's own, dressed as the chat wants it. It
  // takes the program's keyboard with a tap; Return sends as the send button does.
  editBox_ = std::static_pointer_cast<ui::EditBox>(child<ui::EditBox>(input, "txt_input")->self());
  editBox_->setFontName(host_.font);
  editBox_->setFontSize(25);
  editBox_->setFontColor(colors::White);
  editBox_->setPlaceHolder("이 곳에 채팅 내용을 입력해주세요");
  editBox_->setPlaceholderFontColor(colors::Grey);
  // The same constant that ChatPanel::limitInput() cuts to, so the box and the panel agree on the
  // limit.
  editBox_->setMaxLength(static_cast<int>(ChatPanel::kMaxInputCharacters));
  editBox_->setReturnType(ui::EditBox::ReturnType::Done);
  editBox_->setInputFlag(ui::EditBox::InputFlag::InitialCapsSentence);
  if (host_.focus) editBox_->setTextInputFocus(host_.focus);
  editBox_->setEventListener([this](ui::EditBox*, ui::EditBox::EventType e) {
    if (e == ui::EditBox::EventType::Return) host_.client.guard([this] { onSendClicked(); });
  });

  // 3. Controls. The voice path is off: the text/voice switch stays in text
  // mode, so the talk button is hidden and the input shown.
  onClick(&sendButton, [this] { onSendClicked(); });
  onClick(channelButton_, [this] { panel_.onChannelButton(); });
  // The channel argument is ignored because switchToChannel() reads the current channel from the
  // panel.
  panel_.onChannelShown = [this](const std::string&) { switchToChannel(); };
  ui::setVisible(talk, false);
  input->setVisible(true);
  touchListenerOfChatLog_ = std::make_unique<LogTapListener>(
      touches_, [this](engine::Vec2 p) { onLogTap(ChatPanel::kWorld, p); });
  // Both listeners hear each tap; the channel test in onLogTap() lets only the one for the shown
  // log act.
  touchListenerOfClubChatLog_ = std::make_unique<LogTapListener>(
      touches_, [this](engine::Vec2 p) { onLogTap(ChatPanel::kClub, p); });

  // 4. The chat switch (and the connection when it is on).
  panel_.init(*worldChatRTS_, *clubChatRTS_);
}

void ChatPanelView::onSendClicked() {
  std::string text = editBox_->getText();
  // The panel works on a copy and empties it only when the message goes out. After a refusal the
  // box is not written, so the typed text stays.
  if (panel_.onSendButton(text)) editBox_->setText(text);
}

void ChatPanelView::onLogTap(const std::string& channel, engine::Vec2 at) {
  if (channel != panel_.curChannel()) return;
  // A host without a chatShown function counts as not showing the chat.
  if (!host_.chatShown || !host_.chatShown()) return;
  // Comes before the hit test, so a tap beside the log also hides the mark.
  if (speakMark_) speakMark_->setVisible(false);
  // The listener hears every tap of the screen: one that a button or another
  // widget took is that widget's, not a tap on a line.
  ui::ScrollView* view = channel == ChatPanel::kClub ? clubView_.get() : worldView_.get();
  engine::Node* hit = touches_.hitNode(at);
  bool onLog = false;
  // Walks up from the node that was hit, so a tap on something inside the scroll view counts,
  // while one on a button lying over it does not.
  for (engine::Node* n = hit; n && !onLog; n = n->getParent()) onLog = n == view;
  if (!onLog) return;
  const auto& recent = panel_.recentOf(channel);
  RichTextScroll& log = channel == ChatPanel::kClub ? *clubChatRTS_ : *worldChatRTS_;
  // The log gets the point in the scroll view's own coordinates, and its own copy of the recent
  // speakers, newest first.
  log.setTouchTarget(view->convertToNodeSpace(at), std::vector<std::string>(recent.begin(), recent.end()));
}

void ChatPanelView::enterChat() {
  // The panel node is null until init() has run, so an earlier call does nothing.
  if (!pnlChat_) return;
  pnlChat_->setVisible(true);
  speakMark_->setVisible(false);
  ui::setVisible(setupButton_, true);
  ui::setVisible(channelButton_, true);
  switchToChannel();
}

void ChatPanelView::exitChat() {
  if (!pnlChat_) return;
  pnlChat_->setVisible(false);
  worldView_->setTouchEnabled(false);
  clubView_->setTouchEnabled(false);
  ui::setVisible(setupButton_, false);
  ui::setVisible(channelButton_, false);
}

void ChatPanelView::switchToChannel() {
  if (!pnlChat_) return;
  const std::string& channel = panel_.curChannel();
  bool club = channel == ChatPanel::kClub;
  // Only visibility changes: the hidden log keeps receiving lines and shows them when its channel
  // comes back.
  ui::setVisible(worldView_.get(), !club);
  ui::setVisible(clubView_.get(), club);
  setTitle(titleLabel_, ChatPanel::channelTitle(channel));
  setTitle(channelButton_, ChatPanel::channelButtonTitle(channel));
}

void ChatPanelView::onLoginOut() {
  // Taps stop before the connection closes. The log objects must still exist at this point,
  // because closing may write a last line into the world log.
  if (touchListenerOfChatLog_) touchListenerOfChatLog_->remove();
  if (touchListenerOfClubChatLog_) touchListenerOfClubChatLog_->remove();
  panel_.chat().close();
}

void ChatPanelView::returnPlay() {
  // init() creates both logs together, so testing the world log covers the guild log too.
  if (!worldChatRTS_ || !host_.chatShown || !host_.chatShown()) return;
  (panel_.curChannel() == ChatPanel::kClub ? *clubChatRTS_ : *worldChatRTS_).handlerTouch();
}

}  // namespace game
