#include "game/chat/chat_recent.h"

#include <memory>

#include "game/chat/chat_panel.h"
#include "game/core/client.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/widget_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "util/log.h"

namespace game {

void ChatRecent::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/chat-recent.json");
  ui::child<ui::Widget>(ui.get(), "pnl_list");
  if (!itemTemplate_) {
    itemTemplate_ = std::static_pointer_cast<ui::Widget>(loadLayout(client, "res/ui/chat-recent-item.json"));
    ui::child<ui::ImageView>(itemTemplate_.get(), "item_img");
  }
  auto close = [this] { client_->dialogManager().closeDialog(*this); };
  ui_add_click_listener(client, ui::child<ui::Widget>(ui.get(), "btn_close"), close);
  ui_add_click_listener(client, ui.get(), close);
}

void ChatRecent::onShow(const std::vector<std::string>& ids) {
  std::string joined;
  for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
  client_->sendCommand(
      "getChatRecent", [this](const util::Json& result) { onResult(result); }, util::Json::array({joined}));
}

void ChatRecent::onResult(const util::Json& result) {
  if (util::toNumber(util::at(result, 1)) != 1) {
    client_->messageManager().show(util::toText(util::at(result, 2)));
    return;
  }
  if (!ui) return;
  auto* list = ui::child<ui::Widget>(ui.get(), "pnl_list");
  list->removeAllChildren();
  const util::Json& players = util::at(result, 2);
  if (!players.is_array()) return;
  const float height = list->getContentSize().height;
  size_t k = 0;
  for (const auto& player : players) {
    ui::Widget::Ptr item = itemTemplate_->clone();
    item->setAnchorPoint({0, 1});
    item->setPosition(ChatPanel::recentAvatarPosition(k++, height));
    auto* frame = ui::child<ui::ImageView>(item.get(), "item_img");
    setUserItemImg(*frame, player);
    long long uid = util::toInt(util::field(player, "uid"));
    ui_add_click_listener(*client_, frame, [this, uid] {
      if (openPlayerCard) {
        openPlayerCard(*this, uid, "chat");
      } else {
        util::logLine("ChatRecent: no player card to open for " + std::to_string(uid));
      }
    });
    list->addChild(item);
  }
}

void registerChat(Client& client) {
  client.dialogRegistry().add(ChatRecent::kName, [] { return std::make_unique<ChatRecent>(); });
}

}  // namespace game
