// The header bar over the screens that ask for it (the shop, the team-battle
// detail): gold, gems, level and VIP level; a tap opens the player card.
#pragma once
#include "engine/node.h"
#include "game/kit/screen_base.h"

namespace ui {
class Text;
}

namespace game {

class Client;

class MainHeader {
 public:
  explicit MainHeader(Client& client) : client_(client), header_(client, "res/ui/main-header.json") {}
  engine::Node::Ptr create();
  void refreshUinfoDisplay();
  void setVisible(bool on);
  engine::Node::Ptr ui;

 private:
  Client& client_;
  LayoutView header_;
  // The labels of this stay's header (valid while ui is set).
  ::ui::Text *coin_ = nullptr, *gems_ = nullptr, *level_ = nullptr, *vip_ = nullptr;
};

}  // namespace game
