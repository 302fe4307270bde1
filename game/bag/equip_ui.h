// The equipment tab ("equipUI"): the equipment request of the game entry,
// which fills the worn totals, the skill sets, the element and research
// levels and the partners at work; the hero's stat sheet; the better-piece
// badge. The equipment screen itself (slots, wearing) is TO BE FILLED IN.
#pragma once
#include <functional>
#include <string>

#include "game/bag/bag_replies.h"
#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/placeholders.h"

namespace ui {
class Button;
}

namespace game {

class EquipUI : public PlaceholderScreen, public GuideIconOwner {
 public:
  explicit EquipUI(Client& client) : PlaceholderScreen(client, "장비", {"pnl_senior"}) { guideClient_ = &client; }
  void onShow(const util::Json*) override { refreshUI(); }
  // Sends "getEquip"; a code-1 reply of the expected shape is applied and then
  // the continuation runs. With onFailure, every failure goes there with a
  // text to show: a refusal in the result, a record of the wrong shape, the
  // envelope's refusal, a body that cannot be read, a transport failure (the
  // game entry waits for this reply, so none may be left unanswered). Without
  // it the channel shows its own alerts and a refused result is only logged.
  void getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure = {});
  // Applies a decoded "getEquip" record and redraws.
  void applyEquip(const EquipInfo& info);
  void refreshUI();
  // A better piece for the hero's slot arrived.
  void showNewEquipTips(int etype);
  // Wears the piece again after an operation changed it ("setEquip"; to be filled in).
  void doEquip(const EquipRecord& record, bool showChange);
  engine::Node* guideButton(const std::string& key) override;

  int newTips = 0;

 private:
  // Once per build of the layout: binds the advanced-class panel.
  void onLoad() override;

  ::ui::Button* seniorPanel_ = nullptr;
};

// This client's equipment tab.
EquipUI& equipUI(Client& client);

}  // namespace game
