/*
 * Fills the client's lookup tables for the event features: one screen and many dialogs, each
 * stored under a text name with a factory that builds it. A factory creates its page when it is
 * called, not at registration. The names are the contract with the rest of the code, since Gift,
 * Activity2 and Activity56 open pages by these strings. Most pages have a class of their own,
 * while the level notices and the milestone pages share one class each and differ by constructor
 * arguments. Registration has to run before one of these strings is looked up.
 */
#include "game/events/event_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/events/act_buff.h"
#include "game/events/act_claims.h"
#include "game/events/act_draws.h"
#include "game/events/act_explore.h"
#include "game/events/act_festival.h"
#include "game/events/act_ladders.h"
#include "game/events/act_level_lists.h"
#include "game/events/act_lucky.h"
#include "game/events/act_milestones.h"
#include "game/events/act_packages.h"
#include "game/events/act_porridge.h"
#include "game/events/act_reward_lists.h"
#include "game/events/act_roulette.h"
#include "game/events/act_spending.h"
#include "game/events/activity_level.h"
#include "game/events/card_ui.h"
#include "game/events/cdkey_ui.h"
#include "game/events/charge_ui.h"
#include "game/events/discount_ui.h"
#include "game/events/exchange_ui.h"
#include "game/events/gift_ui.h"
#include "game/events/growth_fund_ui.h"
#include "game/events/shop_ui.h"
#include "game/events/vip_ui.h"
#include "game/events/world_level_ui.h"

namespace game {

void registerEvents(Client& client) {
  // A screen factory is handed the client and passes it to ShopUI, unlike the dialog factories
  // below, which take no argument. The name must stay as it is, because Activity2 switches to it
  // through the shell service and the notice numbered 2 below is given the same string.
  client.screens().add("shopUI", [](Client& c) { return std::make_unique<ShopUI>(c); });
  // A reference, not a copy: the additions below have to land in the client's own registry, the
  // one Gift asks with has() before it opens an event.
  DialogRegistry& r = client.dialogRegistry();
  r.add("ActivityList", [] { return std::make_unique<ActivityList>(); });
  r.add("Charge", [] { return std::make_unique<Charge>(); });
  r.add("ChargeLarge", [] { return std::make_unique<ChargeLarge>(); });
  r.add("Gift", [] { return std::make_unique<Gift>(); });
  // The VIP page is an event dialog that the main screen, the player card and the charge screen open as "Vip".
  r.add("Vip", [] { return std::make_unique<Activity61>(); });
  // The same class under a second name. Each name has its own factory, so both lines must change
  // together if the page ever gets another class.
  r.add("Activity61", [] { return std::make_unique<Activity61>(); });
  // Gift opens this one by name as a sub-dialog of its window.
  r.add("CDkey", [] { return std::make_unique<CDkey>(); });
  r.add("ActLevel_1", [] { return std::make_unique<ActLevel1>(); });
  // This notice and the next share one class. The arguments are the layout, the number, a button
  // name and the target name that goes with it: btn_shop with shopUI here, btn_go with equipUI
  // below.
  r.add("ActLevel_2", [] { return std::make_unique<ActLevelNotice>("res/ui/actLevel_2.json", 2, "btn_shop", "shopUI"); });
  r.add("ActLevel_3", [] { return std::make_unique<ActLevelNotice>("res/ui/actLevel_3.json", 3, "btn_go", "equipUI"); });
  registerShop(client);
  r.add("Activity21", [] { return std::make_unique<Activity21>(); });
  r.add("Activity23", [] { return std::make_unique<Activity23>(); });
  r.add("Activity33", [] { return std::make_unique<Activity33>(); });
  r.add("Activity35", [] { return std::make_unique<Activity35>(); });
  r.add("Activity38", [] { return std::make_unique<Activity38>(); });
  r.add("Activity39", [] { return std::make_unique<Activity39>(); });
  r.add("Activity44", [] { return std::make_unique<Activity44>(); });
  r.add("Activity24", [] { return std::make_unique<Activity24>(); });
  r.add("Activity12", [] { return std::make_unique<Activity12>(); });
  r.add("Activity20", [] { return std::make_unique<Activity20>(); });
  r.add("Activity28", [] { return std::make_unique<Activity28>(); });
  r.add("Activity14", [] { return std::make_unique<Activity14>(); });
  r.add("Activity48", [] { return std::make_unique<Activity48>(); });
  r.add("Activity50", [] { return std::make_unique<Activity50>(); });
  // Three pages of one class, told apart by layout, number and request name. The request is passed
  // in full because it does not follow from the number: 30 goes with getAct30Info, but 2030 goes
  // with getAct12030Info.
  r.add("Activity2030", [] { return std::make_unique<MilestonePage>("res/ui/activity2030.json", 2030, "getAct12030Info"); });
  r.add("Activity2130", [] { return std::make_unique<MilestonePage>("res/ui/activity2130.json", 2130, "getAct12130Info"); });
  r.add("Activity30", [] { return std::make_unique<MilestonePage>("res/ui/activity30.json", 30, "getAct30Info"); });
  r.add("Activity45", [] { return std::make_unique<Activity45>(); });
  r.add("Activity43", [] { return std::make_unique<Activity43>(); });
  r.add("Activity7", [] { return std::make_unique<Activity7>(); });
  r.add("Activity31", [] { return std::make_unique<Activity31>(); });
  r.add("Activity40", [] { return std::make_unique<Activity40>(); });
  r.add("Activity41", [] { return std::make_unique<Activity41>(); });
  r.add("Activity51", [] { return std::make_unique<Activity51>(); });
  r.add("Activity6", [] { return std::make_unique<Activity6>(); });
  r.add("Activity8", [] { return std::make_unique<Activity8>(); });
  r.add("Chihuoitem", [] { return std::make_unique<Chihuoitem>(); });
  r.add("Activity15", [] { return std::make_unique<Activity15>(); });
  r.add("Activity16", [] { return std::make_unique<Activity16>(); });
  r.add("Activity37", [] { return std::make_unique<Activity37>(); });
  r.add("Activity1", [] { return std::make_unique<Activity1>(); });
  r.add("Activity64", [] { return std::make_unique<Activity64>(); });
  r.add("Activity34", [] { return std::make_unique<Activity34>(); });
  r.add("Activity69", [] { return std::make_unique<Activity69>(); });
  r.add("Activity2", [] { return std::make_unique<Activity2>(); });
  r.add("Activity29", [] { return std::make_unique<Activity29>(); });
  r.add("Activity36", [] { return std::make_unique<Activity36>(); });
  r.add("Activity56", [] { return std::make_unique<Activity56>(); });
  // Activity56 opens this name with an outing record and a title and states the class Activity56_1
  // in the call, so the factory here has to build exactly that class.
  r.add("Activity56_1", [] { return std::make_unique<Activity56_1>(); });
  r.add("Activity46", [] { return std::make_unique<Activity46>(); });
  r.add("Activity11", [] { return std::make_unique<Activity11>(); });
  r.add("Activity3", [] { return std::make_unique<Activity3>(); });
  r.add("Activity9", [] { return std::make_unique<Activity9>(); });
  r.add("Activity17", [] { return std::make_unique<Activity17>(); });
  r.add("Activity5", [] { return std::make_unique<Activity5>(); });
  r.add("Activity49", [] { return std::make_unique<Activity49>(); });
  r.add("Activity32", [] { return std::make_unique<Activity32>(); });
  r.add("Activity42", [] { return std::make_unique<Activity42>(); });
  r.add("ActLevel_4", [] { return std::make_unique<ActLevel4>(); });
  r.add("Activity13", [] { return std::make_unique<Activity13>(); });
  r.add("Activity13-exchang", [] { return std::make_unique<Activity13Exchang>(); });
  r.add("Activity2001", [] { return std::make_unique<Activity2001>(); });
  r.add("Activity19", [] { return std::make_unique<Activity19>(); });
  r.add("Activity47", [] { return std::make_unique<Activity47>(); });
  r.add("Activity4", [] { return std::make_unique<Activity4>(); });
  r.add("Activity27", [] { return std::make_unique<Activity27>(); });
  r.add("Activity10", [] { return std::make_unique<Activity10>(); });
}

}  // namespace game
