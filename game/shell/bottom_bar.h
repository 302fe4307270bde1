// The bottom bar under every tab screen: six buttons between the main
// screen, the equipment, the bag, the skills, the partners and the battle
// (skills and partners behind level gates), the full-bag and better-piece
// marks, and the hint markers of these features.
#pragma once
#include <optional>
#include <string>

#include "engine/node.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"

namespace ui {
class Widget;
}

namespace game {

class Client;
class GameUI;

// Adds the looping "new" animation to a red-dot mark (3 right, 5 up of its centre).
void addNewMarkAnimation(Client& client, engine::Node& mark);

class MainBtn : public GuideIconOwner {
 public:
  MainBtn(Client& client, GameUI& game) : client_(client), game_(game), bar_(client, "res/ui/main_btn.json") {
    guideClient_ = &client;
  }
  engine::Node::Ptr create();
  void checkMaxBag();
  void setNewEquip(int n);
  void setNewPartnerEquip(int n);
  void setNewParenter(int n) { setNewPartnerEquip(n); }
  void addNewEquipNum(int n) { newEquipNum += n; }

  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;

  // Taps, as the buttons do them.
  void tapMain();
  void tapEquip();
  void tapBag();
  void tapSkill();
  void tapHire();
  void tapBattle();

  engine::Node::Ptr ui;
  int newEquipNum = 0;
  std::optional<std::string> type;  // the hint key last set on the skill, bag or equipment button

 private:
  Client& client_;
  GameUI& game_;
  LayoutView bar_;
  // The widgets of this stay's bar (valid while ui is set).
  ::ui::Widget *main_ = nullptr, *equip_ = nullptr, *bag_ = nullptr, *skill_ = nullptr, *hire_ = nullptr,
               *battle_ = nullptr;
  ::ui::Widget *fullBag_ = nullptr, *newEquip_ = nullptr, *newHire_ = nullptr;
};

}  // namespace game
