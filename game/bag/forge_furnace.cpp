// The melting furnace, the manor smithy's stand-in host, the set button
// both share, and the registration of the furnace's dialogs.
#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

namespace {
constexpr const char* kLoading = "로딩중，잠시만 기다려주세요...";
// The state is fetched again when it is older than this (server seconds).
constexpr double kStaleAfter = 60;

// A key that was never recorded counts as 0; find() is used so that the lookup adds no entry.
int seen(const User& u, const char* key) {
  auto it = u.guide.find(key);
  return it == u.guide.end() ? 0 : it->second;
}
}  // namespace

// Looks the dialog up by the name that registerForge() registers, so the two strings must stay
// equal.
EquipRonglian& furnace(Client& client) {
  return client.dialogManager().module<EquipRonglian>("EquipRonglian");
}
SmithyStandIn& smithyStandIn(Client& client) {
  return client.dialogManager().module<SmithyStandIn>("SmithyStandIn");
}
// Read from the smithy object even when the furnace is the host, so both hosts give the same
// discount.
int smithyLevel(Client& client) { return smithyStandIn(client).smithyLevel; }

// ---------------------------------------------------------------- the furnace

void EquipRonglian::onLoad() {
  // This dialog's constructor takes no client, so the guide's pointer can only be set once the
  // layout loads.
  guideClient_ = client_;
  // Built at the first opening of a stay: the state and the inputs of an earlier stay are gone.
  state.reset();
  equips.clear();
  needRefresh = true;
  for (int i = 0; i < 6; ++i) {
    frames_[i] = child<::ui::ImageView>(fmt::format("item_img_{}", i + 1));
    // All six frames act alike: touching any of them, filled or empty, leaves for the picker.
    onClick(frames_[i], [this] { tapInput(); });
  }
  points_ = child<::ui::Text>("lbl_ronglian");
  suit_ = child<::ui::Button>("btn_suit");
  onClick("btn_auto_select", [this] { autoSelect(); });
  onClick("btn_ronglian", [this] { doRonglian(); });
  onClick("btn_newequip", [this] {
    // The forging dialog copies the host's state as it opens, so without one it would show an
    // empty offer.
    if (!stateOrLoading()) return;
    client_->dialogManager().showSubDialog<EquipRonglianDazao>(this, "EquipRonglianDazao",
                                                               static_cast<ForgeHost&>(*this));
  });
  onClick("btn_teshu", [this] { openMythic(); });
  onClick(suit_, [this] { tapSuit(); });
  onClick("btn_help", [this] { showHelpPage(*client_, "helpRonglian", this); });
  onClick("btn_close", [this] { closeFurnace(); });
}

// Returns null before the layout is built and for every key but "suit".
engine::Node* EquipRonglian::guideButton(const std::string& key) {
  if (!ui || key != "suit") return nullptr;
  return suit_;
}

// Settles the inputs, draws them, then decides whether the kept state is still good. A fetch
// redraws the points when its reply arrives; otherwise they are redrawn at once.
void EquipRonglian::show(std::optional<std::vector<EquipRecord>> inputs) {
  Client& c = *client_;
  if (inputs) {
    equips = std::move(*inputs);
    // There are six frames, but dismantle() sends the whole list. Cutting eight pieces to six
    // keeps the player from losing two that are not on screen.
    if (equips.size() > 6) equips.resize(6);
  } else {
    bagSelect(c).doOpenRonglianEquip([this](const std::vector<EquipRecord>& list) { equips = list; });
  }
  const User& u = c.user();
  // The level matches the gate in openSuitFrom(), so the hint never points at a button that would
  // refuse for level.
  if (u.ulv >= 120 && seen(u, "suit") < 1) setGuideIcon("suit");
  drawInputs();
  // A grant of forge points in the bag makes the kept state stale too.
  Inventory& bag = c.inventory();
  // The bag's flag is cleared once it is taken over. needRefresh then stays set until a fetch
  // succeeds.
  if (bag.furnaceNeedRefresh) {
    needRefresh = true;
    bag.furnaceNeedRefresh = false;
  }
  // The test for a missing state comes first, as the age test dereferences it. A state stamped
  // 1000 is kept at server time 1060 and fetched again at 1061.
  if (!state || needRefresh || c.serverNow() - state->forgets > kStaleAfter)
    getForgeInfo();
  else
    refreshFrogePoint();
}

void EquipRonglian::drawInputs() {
  for (int i = 0; i < 6; ++i) {
    // Frames beyond the list get a null piece: with four inputs, the last two are drawn empty.
    const EquipRecord* piece = i < static_cast<int>(equips.size()) ? &equips[i] : nullptr;
    setEquipImg(*client_, *frames_[i], piece, piece == nullptr, "");
  }
}

// Replies and closing subdialogs call this too, so it tolerates a missing layout. Before the first
// state arrives, the user's own forge points stand in.
void EquipRonglian::refreshFrogePoint() {
  if (!ui || !points_) return;
  double points = state ? state->forgepoint : client_->user().forgepoint;
  points_->setString(fmt::sprintf("현재 분해도：%d", static_cast<long long>(points)));
}

void EquipRonglian::getForgeInfo() {
  ++fetches;
  call<ForgeInfo>(*client_, "getForgeInfonew", nullptr, client_->shellService().stayToken(), forgeInfoReply(),
                  [this](const Reply<ForgeInfo>& r) {
                    // A failure leaves both state and needRefresh as they were, so a state that
                    // was missing or marked stale is asked for again at the next show().
                    if (!r) return client_->messageManager().show(r.text());
                    state = *r;
                    needRefresh = false;
                    refreshFrogePoint();
                  });
}

void EquipRonglian::openDazao() {
  if (state) {
    client_->dialogManager().showSubDialog<EquipRonglianDazao>(this, "EquipRonglianDazao",
                                                               static_cast<ForgeHost&>(*this));
    return;
  }
  ++fetches;
  call<ForgeInfo>(*client_, "getForgeInfonew", nullptr, client_->shellService().stayToken(), forgeInfoReply(),
                  [this](const Reply<ForgeInfo>& r) {
                    if (!r) return client_->messageManager().show(r.text());
                    state = *r;
                    needRefresh = false;
                    refreshFrogePoint();
                    // The furnace may have been closed while the request was under way. The state
                    // is kept in either case, but forging opens only over an open furnace.
                    if (isOpen())
                      client_->dialogManager().showSubDialog<EquipRonglianDazao>(
                          this, "EquipRonglianDazao", static_cast<ForgeHost&>(*this));
                  });
}

// Guards the actions that need a furnace state: it shows the loading text and returns false while
// there is none.
bool EquipRonglian::stateOrLoading() {
  if (state) return true;
  client_->messageManager().show(kLoading);
  return false;
}

void EquipRonglian::openMythic() {
  if (!stateOrLoading()) return;
  client_->dialogManager().showSubDialog<EquipTeshuDazao>(this, "EquipTeshuDazao",
                                                          static_cast<ForgeHost&>(*this));
}

void EquipRonglian::autoSelect() {
  // Passes the choice to show() as a given list, which redraws the frames and checks the state's
  // age without asking the picker a second time.
  bagSelect(*client_).doOpenRonglianEquip([this](const std::vector<EquipRecord>& list) { show(list); });
}

void EquipRonglian::tapInput() {
  close();
  bagSelect(*client_).doOpenRonglianEquip();
}

void EquipRonglian::closeFurnace() {
  Inventory& bag = client_->inventory();
  bag.setNeedRefresh();
  bag.refreshShown(true);
  close();
  bagSelect(*client_).refreshSelectedListE();
}

// Checks in order: a state, at least one input, then a confirmation if any piece has star 4, which
// the question calls legendary. One such piece among six is enough to ask.
void EquipRonglian::doRonglian() {
  if (!stateOrLoading()) return;
  Client& c = *client_;
  if (equips.empty()) return c.messageManager().show("분해할 장비를 선택해주세요!");
  bool legendary =
      std::any_of(equips.begin(), equips.end(), [](const EquipRecord& e) { return e.star == 4; });
  if (!legendary) return dismantle();
  c.alertManager().yesno(
      "확 인", {c.RTE("분해할 장비 중 전설 장비 가 있습니다，계속 하시겠습니까？", 25, colors::White)},
      [this] { dismantle(); });
}

void EquipRonglian::dismantle() {
  Client& c = *client_;
  // The callback holds its own copy because equips may be replaced before the reply arrives; the
  // pieces removed from the bag must be exactly those that were sent.
  std::vector<EquipRecord> inputs = equips;
  call<Dismantled>(c, "delEquipnew", util::Json::array({equipToString(inputs)}), c.shellService().stayToken(),
                   dismantleReply(), [this, inputs](const Reply<Dismantled>& r) {
                     Client& c = *client_;
                     MessageManager& mm = c.messageManager();
                     // Returning here leaves the bag and the points untouched, so a refused
                     // dismantling costs no piece locally.
                     if (!r) return mm.show(fmt::format("정련 실패：{}", r.text()));
                     const ConfigData& cfg = c.configData();
                     Inventory& bag = c.inventory();
                     mm.show(fmt::sprintf("성공! 획득: %d 분해도", static_cast<long long>(r->gain)));
                     // The gain is added locally instead of fetching again: 1200 points and a gain
                     // of 300 show 1500. The state may be gone if the layout was rebuilt in the
                     // meantime.
                     if (state) state->forgepoint += r->gain;
                     refreshFrogePoint();
                     // The bonus pieces come in before the inputs go, so the next choice may take one of
                     // them.
                     for (const EquipRecord& e : r->bonus) {
                       mm.show("보너스：" + getEquipName(cfg, e),
                               isAdvEquip(e) ? colors::Red : starToColor(e.star));
                       bag.addEquipToBag(e, true);
                     }
                     if (!r->bonus.empty()) c.startup().playClickSound("newequip");
                     for (const ItemRecord& i : r->items) {
                       bag.addItem(i.itemid, util::Json(i.count));
                       bag.setNeedRefresh();
                       const ItemRow* row = cfg.item(i.itemid);
                       mm.show(fmt::format("획득: {}*{}", row ? row->name : "", shortestDecimal(i.count)));
                     }
                     // Must come before the next automatic choice below, which could otherwise
                     // pick pieces that no longer exist.
                     for (const EquipRecord& e : inputs) bag.removeEquipFromBag(e.eid);
                     c.startup().playClickSound("consolidate");
                     // Fills the furnace for another round. A closed furnace only stores the list,
                     // since show() would draw into its frames and might send a fetch.
                     bagSelect(c).doOpenRonglianEquip([this](const std::vector<EquipRecord>& list) {
                       if (isOpen())
                         show(list);
                       else
                         equips = list;
                     });
                   });
}

void EquipRonglian::tapSuit() { openSuitFrom(*client_, this, *this); }

// Shared by the furnace and the smithy. The level gate comes first, then the hint, then the
// advanced class; the calling dialog closes only once the first two are passed.
void openSuitFrom(Client& c, GuideIconOwner* owner, DialogModule& closing) {
  const User& u = c.user();
  if (u.ulv < 120) return c.messageManager().show("세트제조 시스템 120레벨 개방");
  // The first tap with the hint up uses the hint and shows the guide, leaving the dialog open; the
  // next tap goes on to set crafting. The smithy passes a null owner and skips this step.
  if (owner && owner->checkGuideIcon("suit")) {
    owner->removeGuideIcon("suit");
    c.shellService().guide().showGuide("suit");
    return;
  }
  // Closes the caller whether or not the hero has an advanced class, so the refusal text appears
  // without it.
  c.dialogManager().closeDialog(closing);
  if (u.senior != 0)
    c.dialogManager().showDialog<EquipSuit>("EquipSuit");
  else
    c.messageManager().show("먼저 직업승급을 해주세요");
}

// ---------------------------------------------------------------- the smithy's stand-in

void SmithyStandIn::onLoad() {
  PlaceholderDialog::onLoad();
  // Drops the state of an earlier layout, so forging is refused until the fetch in onShow() has
  // answered.
  state.reset();
}

// Fetches at each opening, whatever the age of the state. Until the reply comes, or if it fails,
// the previous state stays in use.
void SmithyStandIn::onShow() {
  Client& c = *client_;
  call<ForgeInfo>(c, "getForgeInfonew", nullptr, c.shellService().stayToken(), forgeInfoReply(),
                  [this](const Reply<ForgeInfo>& r) {
                    if (!r) return client_->messageManager().show(r.text());
                    state = *r;
                  });
}

void SmithyStandIn::openForging() {
  // The forging dialog would copy an empty state, so the loading text is shown instead.
  if (!state) return client_->messageManager().show(kLoading);
  client_->dialogManager().showSubDialog<EquipRonglianDazao>(this, "EquipRonglianDazao",
                                                             static_cast<ForgeHost&>(*this));
}

void SmithyStandIn::openMythic() {
  client_->dialogManager().showSubDialog<EquipTeshuDazao>(this, "EquipTeshuDazao",
                                                          static_cast<ForgeHost&>(*this));
}

void SmithyStandIn::openFurnace() { client_->dialogManager().showDialog<EquipRonglian>("EquipRonglian"); }

// The smithy has no guide icon of its own, hence the null owner.
void SmithyStandIn::openSuit() { openSuitFrom(*client_, nullptr, *this); }

// ---------------------------------------------------------------- registration

void registerForge(Client& client) {
  // The names are the keys used by showDialog, showSubDialog and module throughout these dialogs,
  // and a mismatch would not be caught at compile time. Only factories are stored here; each
  // builds a new, unshown dialog when it is called.
  DialogRegistry& d = client.dialogRegistry();
  d.add("EquipRonglian", [] { return std::make_unique<EquipRonglian>(); });
  d.add("EquipRonglianDazao", [] { return std::make_unique<EquipRonglianDazao>(); });
  d.add("EquipTeshuDazao", [] { return std::make_unique<EquipTeshuDazao>(); });
  d.add("EquipTunshi", [] { return std::make_unique<EquipTunshi>(); });
  d.add("EquipChuancheng", [] { return std::make_unique<EquipChuancheng>(); });
  d.add("EquipSuit", [] { return std::make_unique<EquipSuit>(); });
  d.add("EquipSuitOk", [] { return std::make_unique<EquipSuitOk>(); });
  // Until the manor is built, this stand-in is the smithy as a host (reached from tests).
  d.add("SmithyStandIn", [] { return std::make_unique<SmithyStandIn>(); });
}

}  // namespace game
