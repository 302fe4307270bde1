/*
 * Binds the menu's buttons to one handler that goes by the button's name and opens the other
 * dialogs or calls the platform. The first show asks the server for friend requests; the reply
 * sets both the mark and friend_, and friend_ is handed to the friend dialog when that is opened.
 */
#include "game/shell/more_menu.h"

#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/kit/rich_helpers.h"
#include "game/kit/info_dialogs.h"
#include "game/data/user.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/game_ui.h"
#include "game/shell/help_text.h"
#include "game/shell/main_ui.h"
#include "game/shell/shell_replies.h"
#include "game/social/social_screens.h"
#include "util/log.h"

namespace game {

void MoreDetail::onLoad() {
  for (const char* b : {"btn_close", "btn_message", "btn_helps", "btn_idea", "btn_tool", "btn_friend", "btn_logout",
                        "btn_platformHelp", "btn_User"}) {
    // The handler keeps its own copy of the name, since it runs long after this loop has ended.
    std::string name = b;
    onClick(name, [this, name] { tap(name); });
  }
  // Every service is open on this client; the answer changes nothing.
  call<Done>(client(), "checkServiceOpen", util::Json::array({client().platform().platformType}),
             client().aliveToken(), doneResult(), nullptr);
  // onShowFriend's reply and the friend button use this pointer without a check, so it must be set
  // before either can run.
  friendMark_ = child("img_new_friend");
  addNewMarkAnimation(client(), *friendMark_);
  child("Panel_41_4")->setVisible(false);
  child("Panel_41_5")->setVisible(true);
  child("btn_User")->setVisible(true);
}

void MoreDetail::onShow() {
  if (friend_ != 2) return;
  // Cleared before the request goes out, so a second show while the reply is under way does not
  // ask again.
  friend_ = 0;
  onShowFriend();
}

// Asks whatever friend_ holds; only onShow limits the request to the first show. A failed reply
// hides the mark but leaves friend_ as it was.
void MoreDetail::onShowFriend() {
  call<FriendRequests>(client(), "friendReqlist", nullptr, client().aliveToken(), friendRequestsResult(),
                       [this](const Reply<FriendRequests>& r) {
                         if (!ui) return;  // the layout was released meanwhile
                         if (r && r->pending) {
                           friendMark_->setVisible(true);
                           friend_ = 1;
                         } else {
                           friendMark_->setVisible(false);
                           if (r) friend_ = 0;
                         }
                       });
}

void MoreDetail::tap(const std::string& b) {
  DialogManager& dm = client().dialogManager();
  if (b == "btn_close") {
    close();
  } else if (b == "btn_message") {
    dm.showDialog("PlayerInfo");
  } else if (b == "btn_helps") {
    // The credits are joined to the end of the general help, so one dialog shows both.
    HelpPage page = HelpText(client()).helpMain();
    HelpPage credits = HelpText(client()).credits();
    page.insert(page.end(), credits.begin(), credits.end());
    dm.showDialog<HelpDialog>("HelpDialog", page);
  } else if (b == "btn_idea") {
    client().platform().openUrl(client().config().communityUrl);
  } else if (b == "btn_tool") {
    dm.showDialog("SoundInfo");
  } else if (b == "btn_friend") {
    friendMark_->setVisible(false);
    // The dialog gets the value as it stands at the tap: 0 while the first request is still
    // unanswered, 1 once pending requests were reported.
    dm.showDialog<FriendDialog>("Friend", friend_, static_cast<DialogModule*>(this));
  } else if (b == "btn_logout") {
    GameUI& game = client().gameUI();
    // Without a main screen there is nothing to exit, and the tap does nothing.
    if (game.mainUI) game.mainUI->exitGame();
  } else if (b == "btn_platformHelp") {
    // Neither platform module of this client has a help page of its own.
  } else if (b == "btn_User") {
    showPlatformCentre();
  }
}

void MoreDetail::showPlatformCentre() {
  Platform& p = client().platform();
  if (client().isIOS()) {
    p.showPlatform();
    return;
  }
  // The desktop module names no store class: there is no centre to show.
  if (!p.platform || p.platform->platformClassName.empty()) {
    util::logLine("MoreDetail: no store platform centre on this platform");
    return;
  }
  const User& u = client().user();
  // The signature names three arguments, so the array must hold three entries in this order: the
  // server index as text, the player's uname and the game version. Change both together.
  p.callNativeFunc(p.platform->platformClassName, "PlatformCenterShow",
                   util::Json::array({util::toText(util::field(u.server, "index")), u.uname,
                                      client().config().gameVersion}),
                   "(SSS)V");
}

}  // namespace game
