// The partner tab as the subsystems below and beside it see it: the bag, the
// picker, the detail hub and the daily tasks reach it through this header and
// the screen registry, never through the hero subsystem's screens.
#pragma once
#include <optional>
#include <string>

#include "game/data/equip_record.h"
#include "game/data/partner_record.h"

namespace game {

class Client;

// What the bag, the picker and the detail hub need of the partner tab
// ("partnerUI"), which implements it: the shown partner, its job and order of
// pieces, its better-piece badge, wearing on it, and its list.
class PartnerView {
 public:
  virtual ~PartnerView() = default;
  // The partner shown on the partner tab; null while none is.
  virtual const PartnerRecord* shownPartner() const = 0;
  // The fighting partner's main attribute as the tab last showed it; none while no partner is shown.
  virtual std::optional<int> getCurpartnerJob() const = 0;
  // Whether piece a is better than b by the partner tab's order.
  virtual bool partnerEquipCompare(const EquipRecord& a, const EquipRecord& b) const = 0;
  virtual void showPartnerNewEquipTips(int etype) = 0;
  // Wears the piece on its wearer, or on the shown partner ("setPartnerEquip"); eid 0 takes the slot's piece
  // off.
  virtual void doEquip(const EquipRecord& record, bool showChange) = 0;
  // Loads the partners again ("getPartner").
  virtual void getPartnerList() = 0;
  // The name of a partner of the current list; none for an id the list lacks.
  virtual std::optional<std::string> partnerName(long long partnerid) const = 0;
};
// The partner tab as the bag sees it; null when the client has none.
PartnerView* partnerView(Client& client);

}  // namespace game
