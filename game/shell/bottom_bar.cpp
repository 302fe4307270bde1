/*
 * Builds the bottom bar and turns its taps into tab switches, with red-dot marks and guide hints
 * on top. create() has to come first in a stay, since the widget pointers are filled there; the
 * mark setters check ui and do nothing without it. A tap switches the tab first and then, if the
 * button carries its hint, removes the icon and starts the guide, so the guide runs over the new
 * screen.
 */
#include "game/shell/bottom_bar.h"

#include "engine/director.h"
#include "game/core/client.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/shell/game_ui.h"
#include "util/log.h"

namespace game {

void addNewMarkAnimation(Client& client, engine::Node& mark) {
  auto anim = createAnimation(client, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20,
                              engine::Vec2{0.5f, 0.5f});
  // Without the animation the mark still works as a plain picture.
  if (!anim) return;
  engine::Size s = mark.getContentSize();
  anim->setPosition(s.width / 2 + 3, s.height / 2 + 5);
  mark.addChild(anim);
}

// The layout is loaded before its children are looked up. The full-bag mark is then worked out
// from the current counts, while the two better-piece marks start hidden.
engine::Node::Ptr MainBtn::create() {
  ui = bar_.load();
  main_ = bar_.child("btn_main");
  equip_ = bar_.child("btn_equip");
  bag_ = bar_.child("btn_bag");
  skill_ = bar_.child("btn_skill");
  hire_ = bar_.child("btn_hire");
  battle_ = bar_.child("btn_battle");
  fullBag_ = bar_.child("img_max_bag");
  newEquip_ = bar_.child("img_new_equip");
  newHire_ = bar_.child("img_new_hire");
  bar_.onClick(main_, [this] { tapMain(); });
  bar_.onClick(equip_, [this] { tapEquip(); });
  bar_.onClick(bag_, [this] { tapBag(); });
  bar_.onClick(skill_, [this] { tapSkill(); });
  bar_.onClick(hire_, [this] { tapHire(); });
  bar_.onClick(battle_, [this] { tapBattle(); });
  for (::ui::Widget* m : {fullBag_, newEquip_, newHire_}) addNewMarkAnimation(client_, *m);
  checkMaxBag();
  setNewEquip(0);
  setNewPartnerEquip(0);
  return ui;
}

// The bag counts as full when the number of pieces reaches the capacity: with 50 places, 50 shows
// the mark and 49 hides it. The guide hint is raised when full even if the bar has no layout.
void MainBtn::checkMaxBag() {
  int n = client_.inventory().bagNum;
  util::logLine("bagNum : " + std::to_string(n));
  if (n >= client_.user().bag) {
    if (ui) fullBag_->setVisible(true);
    game_.guide().setGuide("delequipnew");
  } else if (ui) {
    fullBag_->setVisible(false);
  }
}

void MainBtn::setNewEquip(int n) {
  if (ui) newEquip_->setVisible(n > 0);
}

void MainBtn::setNewPartnerEquip(int n) {
  if (ui) newHire_->setVisible(n > 0);
}

// Maps a hint key to the button that leads to its feature. Keys without a rule here fall back to
// the main button, so an unknown key still gets a place.
engine::Node* MainBtn::guideButton(const std::string& key) {
  if (!ui) return nullptr;
  if (key == "partner") return hire_;
  if (key == "battle") return battle_;
  if (key == "skill" || key == "skillupgrade") return skill_;
  if (key == "skillupgradeBag") return bag_;
  if (key == "powerEle" || key == "enchant" || key == "senior" || key == "melt") return equip_;
  return main_;
}

// Remembers the keys that ask a screen for something special, for tapSkill to pass on. Another
// key, such as battle, clears the memory.
void MainBtn::setGuideIcon(const std::string& key) {
  if (key == "skillupgrade" || key == "skillupgradeBag" || key == "powerEle" || key == "enchant" ||
      key == "senior" || key == "melt")
    type = key;
  else
    type.reset();
  GuideIconOwner::setGuideIcon(key);
}

void MainBtn::tapMain() {
  game_.switchTo("mainUI");
  if (checkGuideIcon("main")) removeGuideIcon("main");
}

void MainBtn::tapEquip() {
  setNewEquip(0);
  game_.switchTo("equipUI");
  // The level is checked besides the icon, so a hint shown early stays in place until level 20.
  if (client_.user().ulv >= 20 && checkGuideIcon("powerEle")) {
    removeGuideIcon("powerEle");
    game_.guide().showGuide("powerEle");
  }
}

void MainBtn::tapBag() {
  // The bag opens on its equipment tab with every piece.
  game_.switchTo("bagUI", util::Json("normal"));
  newEquipNum = 0;
}

void MainBtn::tapSkill() {
  if (client_.user().ulv < 5) {
    client_.messageManager().show("캐릭터 5레벨 스킬 기능 오픈");
    return;
  }
  // Hands the remembered hint key to the skill screen as its argument.
  if (type) game_.switchTo("skillUI", util::Json(*type));
  else game_.switchTo("skillUI");
  if (checkGuideIcon("skill")) {
    removeGuideIcon("skill");
    game_.guide().showGuide("skill");
  }
}

void MainBtn::tapHire() {
  // Below level 15 the tap ends here, before the mark is cleared, so the mark is still there when
  // the gate opens.
  if (client_.user().ulv < 15) {
    client_.messageManager().show("캐릭터 15레벨 오픈");
    return;
  }
  setNewPartnerEquip(0);
  game_.switchTo("partnerUI");
  if (checkGuideIcon("partner")) {
    removeGuideIcon("partner");
    game_.guide().showGuide("partner");
  }
}

void MainBtn::tapBattle() {
  game_.switchTo("battleUI");
  if (checkGuideIcon("battle")) {
    removeGuideIcon("battle");
    game_.guide().showGuide("battle");
  }
}

}  // namespace game
