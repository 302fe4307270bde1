// The hero-progression tabs and dialogs that the shell creates or opens: the
// partner tab ("partnerUI": up to three partners, the shown one's stats and
// power as the client computes them, its skills and four equipment slots,
// the fighting partner, wearing on partners), the skill tab (skill_ui.h), the
// player card and stat sheet (player_info.h) and the advanced-class choice.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "game/hero/hero_replies.h"
#include "game/hero/skill_ui.h"
#include "game/kit/guide.h"
#include "game/kit/partner_view.h"
#include "game/kit/placeholders.h"

namespace ui {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class PartnerUI : public ScreenBase, public GuideIconOwner, public PartnerView {
 public:
  explicit PartnerUI(Client& client) : ScreenBase(client, "res/ui/partner.json") { guideClient_ = &client; }
  // Reloads the partners when the hero's level differs from the level of the last load.
  void onShow(const util::Json*) override;
  // Sends "getPartner" and rebuilds the list and the shown partner from a code-1 reply.
  void getPartnerList() override;
  // Sends "getPartner" and takes the values in force of that partner from it (the list and the
  // shown partner stay), redraws, then runs done; a refusal keeps the record as it was (logged).
  void reloadPartner(long long partnerid, std::function<void()> done = {});
  // Redraws the tab for the shown partner; with a new name, renames it first (100 gems).
  void refreshView(const std::optional<std::string>& newName = std::nullopt);
  // A partner place touched: that partner is shown.
  void onHeadBtnClick(size_t place);
  // The fighting toggle ("setPartner").
  void setPartner();
  // A slot touched: the hub for its piece, or the picker for an empty slot.
  void itemImageClicked(int slot);

  // PartnerView.
  const PartnerRecord* shownPartner() const override;
  std::optional<int> getCurpartnerJob() const override;
  bool partnerEquipCompare(const EquipRecord& a, const EquipRecord& b) const override;
  void showPartnerNewEquipTips(int slot) override;
  void doEquip(const EquipRecord& record, bool showChange) override;
  std::optional<std::string> partnerName(long long partnerid) const override;
  // The loaded partner of that id (the partner dialogs apply their replies to it); null when gone.
  PartnerRecord* findPartner(long long partnerid) { return partner(partnerid); }

  // The "uppartner" hint sits at (125, 45) of the training button.
  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;

  // Whether the slot's badge is up.
  bool badgeShown(int slot) const;
  static bool isJobFit(const EquipRecord& record, int job);

  std::vector<PartnerRecord> partnerlist;  // at most three, in the server's order
  std::optional<size_t> curPartner;        // the shown partner's place in the list
  int lastULv = 0;                         // 0 at every creation
  int userPartnerMainp = 0;
  bool hasBatterEquip = false;
  int batterEquipEtype = 0;
  static constexpr int etypelist[4] = {1, 2, 5, 7};
  static constexpr int lvlimit[3] = {15, 20, 25};
  static constexpr size_t kPlaces = 3;

 private:
  // Once per build of the layout: the places, slots, badges and buttons.
  void onLoad() override;
  // Takes a decoded "getPartner" reply.
  void applyPartners(const PartnerList& list);
  PartnerRecord* partner(long long partnerid);
  void hideBadges();

  ::ui::Widget* headBack_[6] = {};
  ::ui::Button* headButton_[4] = {};
  ::ui::Text* headLabel_[4] = {};
  std::map<int, ::ui::ImageView*> slots_;
  std::map<int, engine::Node::Ptr> img_new_set;
  std::map<int, ::ui::Text*> stats_;
  ::ui::Text* damage_ = nullptr;
  ::ui::Text* power_ = nullptr;
  ::ui::Text* name_ = nullptr;
  ::ui::ImageView* picture_ = nullptr;
  ::ui::Widget* skillBack_[5] = {};
  ::ui::ImageView* skillImage_[5] = {};
  ::ui::Button* enforceButton_ = nullptr;
  ::ui::Button* restButton_ = nullptr;
};


// This client's partner tab.
PartnerUI& partnerUI(Client& client);

// The hero subsystem's tabs and dialogs.
void registerHero(Client& client);

}  // namespace game
