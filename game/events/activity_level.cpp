/*
 * Handles buying a level event's gem packages and the notices that lead to another tab. A purchase
 * goes from the button through a confirmation to the server, and the inventory and messages change
 * only after a successful reply. A notice closes itself and its opener before it switches tabs.
 */
#include "game/events/activity_level.h"

#include <fmt/format.h>

#include "game/core/reply_lists.h"
#include "game/core/shell_service.h"
#include "game/events/activity_list.h"
#include "game/events/exchange_replies.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"

namespace game {

void ActLevel1::build() {
  for (int i = 1; i <= 4; ++i) onClick(fmt::format("btn_buy_{}", i), [this, i] { buy(i); });
}

void ActLevel1::onShow() {
  // The info reply's data are not shown; a refusal is.
  send<Done>("getAct20001Info", nullptr, doneResult(), nullptr);
}

void ActLevel1::buy(int package) {
  confirmGems("구매 확인", fmt::format("해당 패키지 구매 {}젬 필요，구매 하시겠습니까?", kPrice), kPrice, true,
              [this, package] {
                call<util::Json>(
                    client(), "getAct20001Reward", util::Json::array({package}), client().aliveToken(),
                    rewardListReply(),
                    [this](const Reply<util::Json>& r) {
                      if (!r) return client().messageManager().show(r.text());
                      // The local count of item 2 drops only here, after the refusal check, so a
                      // refused purchase leaves the inventory as it was.
                      client().inventory().reduceItem(2, kPrice);
                      client().messageManager().show(fmt::format("젬 -{}", kPrice));
                      grantItems(*r, EquipGrantText::LvGrade);
                    },
                    CallOptions{.failuresToDone = true});
              });
}

void ActLevelNotice::build() {
  onClick(button_, [this] {
    close();
    // The parent is null when the notice was shown without a list, and then only the notice itself
    // closes.
    if (parent) client().dialogManager().closeDialog(*parent);
    client().shellService().switchTo(tab_);
  });
}

}  // namespace game
