// The hero-progression tabs and dialogs that the shell creates or opens: the
// partner tab, the skill tab, the player card and the advanced-class choice.
// Their content is TO BE FILLED IN by the hero-progression subsystem; what is
// here is what the shell and the hints rely on.
#pragma once
#include <optional>

#include "game/kit/guide.h"
#include "game/bag/bag_ui.h"
#include "game/kit/placeholders.h"

namespace game {

class PartnerUI : public PlaceholderScreen, public GuideIconOwner, public PartnerView {
 public:
  explicit PartnerUI(Client& client) : PlaceholderScreen(client, "용병", {"btn_enforce"}) {}
  void onLoad() override;
  // Reloads the partners when the hero's level differs from the level of the last load.
  void onShow(const util::Json*) override;
  // Sends "getPartner" and rebuilds the list and the shown partner from a code-1 reply.
  void getPartnerList();
  engine::Node* guideButton(const std::string& key) override;
  // A better piece for the fighting partner arrived (the badge comes with the partner screen).
  void showNewEquipTips(int etype) override { (void)etype; ++newTips; }
  const util::Json& shownPartner() const override { return curPartner; }

  util::Json partnerlist = util::Json::array();
  util::Json curPartner;  // null: none shown
  int loadedLevel = 0;    // 0 at every creation
  int newTips = 0;
};

class SkillUI : public PlaceholderScreen, public GuideIconOwner {
 public:
  explicit SkillUI(Client& client) : PlaceholderScreen(client, "스킬", {"btn_master"}) {}
  void onLoad() override;
  void onShow(const util::Json* arg) override;
  engine::Node* guideButton(const std::string& key) override;
  // The first hint key of the run handed over by the bottom bar.
  std::optional<std::string> firstKey;
};

// This client's partner and skill tabs.
PartnerUI& partnerUI(Client& client);
SkillUI& skillUI(Client& client);

// The hero subsystem's tabs and dialogs.
void registerHero(Client& client);

}  // namespace game
