/*
 * Asks the server for the players behind a list of ids and shows each as a clone of one item
 * template. onShow only sends the request; the reply reaches onResult later, which rebuilds the
 * whole list. registerChat gives the dialog registry the factory for this dialog.
 */
#include "game/chat/chat_recent.h"

#include <memory>

#include "game/chat/chat_panel.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"

namespace game {

void ChatRecent::onLoad() {
  list_ = child<ui::Widget>("pnl_list");
  if (!itemTemplate_) {
    itemTemplate_ = client().layouts().load("res/ui/chat-recent-item.json");
    // The result is unused; looking the widget up once here covers the item_img that onResult
    // dereferences in each clone.
    LayoutBinding::child<ui::ImageView>(itemTemplate_.get(), "item_img");
  }
  onClick("btn_close", [this] { close(); });
  onClick(ui.get(), [this] { close(); });
}

// The ids go out as one comma-separated argument: 7 and 9 are sent as ["7,9"], and an empty list
// as one empty string.
void ChatRecent::onShow(const std::vector<std::string>& ids) {
  std::string joined;
  for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
  // The dialog object lives for the run: the reply is shown whenever it comes.
  call<std::vector<ChatRecentPlayer>>(client(), "getChatRecent", util::Json::array({joined}), client().aliveToken(),
                                      chatRecentResult(),
                                      [this](const Reply<std::vector<ChatRecentPlayer>>& r) { onResult(r); });
}

void ChatRecent::onResult(const Reply<std::vector<ChatRecentPlayer>>& result) {
  if (!result) {
    client().messageManager().show(result.text());
    return;
  }
  if (!ui) return;
  list_->removeAllChildren();
  const float height = list_->getContentSize().height;
  size_t k = 0;
  for (const ChatRecentPlayer& player : *result) {
    ui::Widget::Ptr item = itemTemplate_->clone();
    item->setAnchorPoint({0, 1});
    item->setPosition(ChatPanel::recentAvatarPosition(k++, height));
    auto* frame = ui::child<ui::ImageView>(item.get(), "item_img");
    setUserItemImg(client(), *frame, chatRecentPlayerFields().write(player));
    // The click comes after the reply has been handled, so the handler keeps its own copy of the
    // id.
    const long long uid = player.uid;
    onClick(frame, [this, uid] {
      client().dialogManager().showSubDialog<PlayerCard>(this, PlayerCard::kName, uid, std::string("chat"));
    });
    list_->addChild(item);
  }
}

void registerChat(Client& client) {
  client.dialogRegistry().add(ChatRecent::kName, [] { return std::make_unique<ChatRecent>(); });
}

}  // namespace game
