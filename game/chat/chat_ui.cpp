/*
 * Builds the connection, the panel's logic and its widgets in that order, each made from the one
 * before, and joins them to the client through callbacks. The constructor also hooks up the voice
 * service and offers the ignore list in the service registry; the destructor undoes both before it
 * frees the parts. init must follow construction to bind the widgets.
 */
#include "game/chat/chat_ui.h"

#include "engine/director.h"
#include "game/chat/chat_recent.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/service_registry.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/services.h"
#include "game/data/user.h"
#include "platform/socket_client.h"

namespace game {

ChatUI::ChatUI(Client& client, ChatUIOptions o) : client_(client) {
  // The callbacks below keep this pointer, so the client has to outlive them. User id and chat
  // server are looked up at each call, not fixed here.
  Client* c = &client;
  ChatIdentity identity{[c] { return c->user().uid; },
                        [c] { return util::toText(util::field(c->user().server, "chatserver")); },
                        o.timeDiff ? o.timeDiff : [] { return 0.0; }};
  chat_ = std::make_unique<Chat>(
      client.director().getScheduler(), client.clock(),
      [c] { return std::make_unique<platform::TcpSocketClient>(c->clock()); }, identity, o.settings);

  // The initialisers go by position, so a member added to ChatPanelServices shifts them; the empty
  // ones are set by name below where needed.
  ChatPanelServices s{client.clock(), client.store(), &client.configData(), {}, {}, {}, {}, {}, {}};
  s.uCheng = [c] { return c->user().uCheng; };
  s.rte = [c](std::string text, float size, engine::Color3 colour) {
    return c->RTE(std::move(text), size, colour);
  };
  s.showMessage = [c](const std::string& text) { c->messageManager().show(text); };
  s.showSystemBroadcast = [c](const std::vector<RichElement>& e) {
    c->messageManager().showSystemBroadcast(e);
  };
  s.showNewChatMessage = o.showNewChatMessage;
  // A frame that cannot be shown is reported, never with the crash screen.
  s.errorTrap = [c](const std::string& what) { c->errorTrap(what, false); };
  panel_ = std::make_unique<ChatPanel>(*chat_, s);

  RichTextScrollHost logHost;
  logHost.font = client.config().font;
  logHost.anyDialogOpen = [c] { return !c->dialogManager().getVisibleDialogs().empty(); };
  logHost.openChatRecent = [c](const std::vector<std::string>& ids) {
    c->dialogManager().showDialog<ChatRecent>(ChatRecent::kName, ids);
  };
  logHost.showMessage = s.showMessage;
  view_ = std::make_unique<ChatPanelView>(*panel_,
                                          ChatViewHost{client, o.focus, client.config().font, o.chatShown, logHost});

  // The voice service's answers reach this entry's chat (it is off here, so they never come).
  voice_ = &client.voiceChat();
  voice_->chatSendVoice = [this](const std::string& url, int duration) { panel_->doSendMsg3(url, duration); };
  voice_->chatReturnPlay = [this] { view_->returnPlay(); };
  // Offered last, because isIgnored and addToIgnoreList go straight to panel_, which has to exist
  // by then.
  client.serviceRegistry().provide<ChatIgnoreList>(*this);
}

ChatUI::~ChatUI() {
  // Withdrawn while panel_ is still alive, so nobody can find the list in the registry after its
  // panel is gone.
  client_.serviceRegistry().withdraw<ChatIgnoreList>(*this);
  if (voice_) {
    // Both hooks captured this object and the voice service belongs to the client, so they are
    // emptied before the view and panel go.
    voice_->chatSendVoice = nullptr;
    voice_->chatReturnPlay = nullptr;
  }
  // Users go before what they use: the view holds a reference to the panel, and the panel was
  // built on the chat.
  view_.reset();
  panel_.reset();
  chat_.reset();
}

void ChatUI::init(engine::Node& pnlChat, ui::Widget& sendButton, ui::Widget& titleLabel) {
  view_->init(pnlChat, sendButton, titleLabel);
}

}  // namespace game
