// The header bar over the screens that ask for it (the shop, the team-battle
// detail): gold, gems, level and VIP level; a tap opens the player card.
#pragma once
#include "engine/node.h"

namespace game {

class Client;

class MainHeader {
 public:
  explicit MainHeader(Client& client) : client_(client) {}
  engine::Node::Ptr create();
  void refreshUinfoDisplay();
  void setVisible(bool on);
  engine::Node::Ptr ui;

 private:
  Client& client_;
};

}  // namespace game
