#include "game/shell/bottom_bar.h"

#include "engine/director.h"
#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/shell/game_ui.h"
#include "util/log.h"

namespace game {

void addNewMarkAnimation(Client& client, engine::Node& mark) {
  auto anim = createAnimation(client, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png", 10, 20,
                              engine::Vec2{0.5f, 0.5f});
  if (!anim) return;
  engine::Size s = mark.getContentSize();
  anim->setPosition(s.width / 2 + 3, s.height / 2 + 5);
  mark.addChild(anim);
}

::ui::Widget* MainBtn::w(const std::string& name) const { return ui ? ui_(ui.get(), name) : nullptr; }

engine::Node::Ptr MainBtn::create() {
  ui = loadLayout(client_, "res/ui/main_btn.json");
  engine::Node* root = ui.get();
  ui_add_click_listener(client_, requireWidget(*root, "btn_main"), [this] { tapMain(); });
  ui_add_click_listener(client_, requireWidget(*root, "btn_equip"), [this] { tapEquip(); });
  ui_add_click_listener(client_, requireWidget(*root, "btn_bag"), [this] { tapBag(); });
  ui_add_click_listener(client_, requireWidget(*root, "btn_skill"), [this] { tapSkill(); });
  ui_add_click_listener(client_, requireWidget(*root, "btn_hire"), [this] { tapHire(); });
  ui_add_click_listener(client_, requireWidget(*root, "btn_battle"), [this] { tapBattle(); });
  for (const char* m : {"img_max_bag", "img_new_equip", "img_new_hire"})
    addNewMarkAnimation(client_, *requireWidget(*root, m));
  checkMaxBag();
  setNewEquip(0);
  setNewPartnerEquip(0);
  return ui;
}

void MainBtn::checkMaxBag() {
  int n = bagUI(client_).bagNum;
  util::logLine("bagNum : " + std::to_string(n));
  ::ui::Widget* mark = w("img_max_bag");
  if (n >= client_.user().bag) {
    if (mark) mark->setVisible(true);
    game_.guide().setGuide("delequipnew");
  } else if (mark) {
    mark->setVisible(false);
  }
}

void MainBtn::setNewEquip(int n) {
  if (auto* m = w("img_new_equip")) m->setVisible(n > 0);
}

void MainBtn::setNewPartnerEquip(int n) {
  if (auto* m = w("img_new_hire")) m->setVisible(n > 0);
}

engine::Node* MainBtn::guideButton(const std::string& key) {
  if (key == "partner") return w("btn_hire");
  if (key == "battle") return w("btn_battle");
  if (key == "skill" || key == "skillupgrade") return w("btn_skill");
  if (key == "skillupgradeBag") return w("btn_bag");
  if (key == "powerEle" || key == "enchant" || key == "senior" || key == "melt") return w("btn_equip");
  return w("btn_main");
}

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
  if (client_.user().ulv >= 20 && checkGuideIcon("powerEle")) {
    removeGuideIcon("powerEle");
    game_.guide().showGuide("powerEle");
  }
}

void MainBtn::tapBag() {
  game_.switchTo("bagUI");
  bagUI(client_).doOpenNormal();
  newEquipNum = 0;
}

void MainBtn::tapSkill() {
  if (client_.user().ulv < 5) {
    client_.messageManager().show("캐릭터 5레벨 스킬 기능 오픈");
    return;
  }
  if (type) game_.switchTo("skillUI", util::Json(*type));
  else game_.switchTo("skillUI");
  if (checkGuideIcon("skill")) {
    removeGuideIcon("skill");
    game_.guide().showGuide("skill");
  }
}

void MainBtn::tapHire() {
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
