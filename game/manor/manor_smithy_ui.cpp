// The smithy: the door to the furnace, forging, mythic forging and set
// crafting, and the host of the furnace state the forging dialogs work on.
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/manor/manor_screens.h"

namespace game {

// Wires the buttons once the layout exists. The two dazao dialogs receive this smithy as their
// ForgeHost and work on its state, so their taps are refused with a loading message until
// getForgeInfo has filled it; the ronglian dialog takes nothing from here and opens at once.
void ManorSmithy::onLoad() {
  bindHeader("ManorSmithy");
  onClick("btn_ronglian", [this] { client().dialogManager().showDialog<EquipRonglian>("EquipRonglian"); });
  onClick("btn_newequip", [this] {
    if (!state) return client().messageManager().show("로딩중，잠시만 기다려주세요...");
    client().dialogManager().showSubDialog<EquipRonglianDazao>(this, "EquipRonglianDazao",
                                                               static_cast<ForgeHost&>(*this));
  });
  onClick("btn_teshu", [this] {
    if (!state) return client().messageManager().show("로딩중，잠시만 기다려주세요...");
    client().dialogManager().showSubDialog<EquipTeshuDazao>(this, "EquipTeshuDazao", static_cast<ForgeHost&>(*this));
  });
  suit_ = child("btn_suit");
  onClick(suit_, [this] { openSuitFrom(client(), this, *this); });
  guideClient_ = &client();
}

// Draws the header from the manor state already held, then asks for the furnace state again on
// each showing. The suit hint needs level 120 and a guide entry that exists with a count below 1;
// a missing entry raises nothing.
void ManorSmithy::onShow() {
  drawHeader();
  const User& u = client().user();
  auto seen = u.guide.find("suit");
  if (u.ulv >= 120 && seen != u.guide.end() && seen->second < 1) setGuideIcon("suit");
  getForgeInfo();
}

engine::Node* ManorSmithy::guideButton(const std::string& key) {
  // Before the layout is loaded there is no button to point at, so the answer is null, as it is
  // for a key other than suit.
  if (!ui || key != "suit") return nullptr;
  return suit_;
}

void ManorSmithy::onClose() {}

void ManorSmithy::getForgeInfo() {
  Client& c = client();
  call<ForgeInfo>(c, "getForgeInfonew", nullptr, c.shellService().stayToken(), forgeInfoReply(),
                  [this](const Reply<ForgeInfo>& r) {
                    // A refusal leaves the previous state in place, so the dialogs that depend on
                    // it stay usable if an earlier request succeeded.
                    if (!r) return client().messageManager().show(r.text());
                    state = *r;
                    refreshFrogePoint();
                  });
}

}  // namespace game
