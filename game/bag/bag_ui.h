// The bag: the one entry point through which the client changes what the
// player owns (items, currencies, equipment), the count of unworn pieces
// against the capacity, the bag request at game entry, and the bag tab
// ("bagUI"), whose grid comes with the bag screen.
#pragma once
#include <string>
#include <vector>

#include "game/bag/bag_replies.h"
#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/placeholders.h"

namespace ui {
class Button;
}

namespace game {

class ConfigData;

// What the bag needs of the partner tab ("partnerUI"): the partner shown
// there and its better-piece badge. The partner tab implements it.
class PartnerView {
 public:
  virtual ~PartnerView() = default;
  virtual const util::Json& shownPartner() const = 0;
  virtual void showNewEquipTips(int etype) = 0;
};

class BagUI : public PlaceholderScreen, public GuideIconOwner {
 public:
  explicit BagUI(Client& client)
      : PlaceholderScreen(client, "가방", {"btn_item", "btn_fuwen", "btn_ronglian"}) {
    guideClient_ = &client;
  }

  // --- the containers ---
  // Sends "getBag" and applies a reply whose parts have the expected types;
  // any other reply keeps the bag as it was (logged). A later call reloads the
  // bag: the stored pieces are replaced by the reply's.
  void getBag();
  // The same, for a caller that waits: done(true) once the reply is applied,
  // done(false) on any failure (the bag then stays as it was).
  void getBag(std::function<void(bool ok)> done);
  // Replaces the containers with a decoded "getBag" reply.
  void applyBag(const BagContents& bag);
  void addItem(int itemid, const util::Json& count);
  void addItemArr(const util::Json& list, bool show = true);
  void reduceItem(int itemid, const util::Json& count);
  void addTimeItem(int itemid, double endts, double change);
  double getItemCount(int itemid) const;
  void addEquipToBag(const EquipRecord& record, bool isNew);
  void updateEquip(const EquipRecord& record, bool showChange);
  void removeEquipFromBag(long long eid);
  void setNeedRefresh() { needRefresh = true; }
  void setTimeNeedRefresh() { timeNeedRefresh = true; }
  // Rebuilds the grid when marked (the grid itself comes with the bag screen).
  void refreshUI(bool keepScroll = false);
  // Every unworn piece, "모든 장비".
  void doOpenNormal();

  // GuideIconOwner: "item" and "skillupgradeBag" mark the item tab.
  engine::Node* guideButton(const std::string& key) override;

  int bagNum = 0;
  int meltEquip = 0;
  bool needRefresh = false;
  bool timeNeedRefresh = false;
  std::string filterName;
  int rebuilds = 0;  // grid rebuilds done by refreshUI
  // A grant of item 18 marks the furnace for a re-fetch at its next opening.
  bool furnaceNeedRefresh = false;
  // Taps of the item tab, the rune tab and the furnace button.
  void tapItemTab();
  void tapRuneTab();
  void tapFurnace();

 private:
  // Once per build of the layout: binds the tab buttons and wires their clicks.
  void onLoad() override;

  ::ui::Button* itemTab_ = nullptr;
  ::ui::Button* runeTab_ = nullptr;
  ::ui::Button* furnaceButton_ = nullptr;
};

// This client's bag tab.
BagUI& bagUI(Client& client);

// The text of an equipment grant: "%sLv %s%s 획득" and its colour.
struct GrantText {
  std::string text;
  engine::Color3 color;
};
GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& record);

// The bag and equipment tabs and their dialogs.
void registerBag(Client& client);

}  // namespace game
