// The equipment tab ("equipUI"): the equipment request of the game entry,
// which fills the worn totals, the skill sets, the element and research
// levels and the partners at work; the hero's stat sheet; the better-piece
// badge. The equipment screen itself (slots, wearing) is TO BE FILLED IN.
#pragma once
#include <functional>
#include <string>

#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/placeholders.h"

namespace game {

class EquipUI : public PlaceholderScreen, public GuideIconOwner {
 public:
  explicit EquipUI(Client& client) : PlaceholderScreen(client, "장비", {"pnl_senior"}) {}
  void onLoad() override;
  void onShow(const util::Json*) override { refreshUI(); }
  // Sends "getEquip"; a code-1 reply of the expected shape is applied and then
  // the continuation runs. Anything else goes to onFailure with a text to show.
  void getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure = {});
  // Applies element 2 of a "getEquip" result; false (nothing applied) when its shape is wrong.
  bool applyEquip(const util::Json& info);
  void refreshUI();
  // A better piece for the hero's slot arrived.
  void showNewEquipTips(int etype);
  // Wears the piece again after an operation changed it ("setEquip"; to be filled in).
  void doEquip(const EquipRecord& record, bool showChange);
  engine::Node* guideButton(const std::string& key) override;

  int newTips = 0;
};

// This client's equipment tab.
EquipUI& equipUI(Client& client);

}  // namespace game
