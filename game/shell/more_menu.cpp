#include "game/shell/more_menu.h"

#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/kit/rich_helpers.h"
#include "game/kit/info_dialogs.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/game_ui.h"
#include "game/shell/help_text.h"
#include "game/shell/main_ui.h"
#include "game/social/social_screens.h"
#include "util/log.h"

namespace game {

void MoreDetail::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/more-detail.json");
  engine::Node* root = ui.get();
  for (const char* b : {"btn_close", "btn_message", "btn_helps", "btn_idea", "btn_tool", "btn_friend", "btn_logout",
                        "btn_platformHelp", "btn_User"}) {
    std::string name = b;
    ui_add_click_listener(client, requireWidget(*root, name), [this, name] { tap(name); });
  }
  client.sendCommand("checkServiceOpen", [](const util::Json&) {},
                     util::Json::array({client.platform().platformType}));
  addNewMarkAnimation(client, *requireWidget(*root, "img_new_friend"));
  requireWidget(*root, "Panel_41_4")->setVisible(false);
  requireWidget(*root, "Panel_41_5")->setVisible(true);
  requireWidget(*root, "btn_User")->setVisible(true);
}

void MoreDetail::onShow() {
  if (friend_ != 2) return;
  friend_ = 0;
  onShowFriend();
}

void MoreDetail::onShowFriend() {
  std::weak_ptr<bool> alive = client_->aliveToken();
  client_->sendCommand("friendReqlist", [this, alive](const util::Json& r) {
    if (alive.expired() || !ui) return;
    ::ui::Widget* mark = requireWidget(*ui, "img_new_friend");
    const util::Json& list = util::at(r, 2);
    if (util::toInt(util::at(r, 1)) == 1 && list.is_array() && !list.empty()) {
      mark->setVisible(true);
      friend_ = 1;
    } else {
      mark->setVisible(false);
      if (util::toInt(util::at(r, 1)) == 1) friend_ = 0;
    }
  });
}

void MoreDetail::tap(const std::string& b) {
  DialogManager& dm = client_->dialogManager();
  if (b == "btn_close") {
    dm.closeDialog(*this);
  } else if (b == "btn_message") {
    dm.showDialog("PlayerInfo");
  } else if (b == "btn_helps") {
    HelpPage page = HelpText(*client_).helpMain();
    HelpPage credits = HelpText(*client_).credits();
    page.insert(page.end(), credits.begin(), credits.end());
    dm.showDialog<HelpDialog>("HelpDialog", page);
  } else if (b == "btn_idea") {
    client_->platform().openUrl(communityUrl);
  } else if (b == "btn_tool") {
    dm.showDialog("SoundInfo");
  } else if (b == "btn_friend") {
    requireWidget(*ui, "img_new_friend")->setVisible(false);
    dm.showDialog<FriendDialog>("Friend", friend_, static_cast<DialogModule*>(this));
  } else if (b == "btn_logout") {
    GameUI& game = client_->gameUI();
    if (game.mainUI) game.mainUI->exitGame();
  } else if (b == "btn_platformHelp") {
    // Neither platform module of this client has a help page of its own.
  } else if (b == "btn_User") {
    showPlatformCentre();
  }
}

void MoreDetail::showPlatformCentre() {
  Platform& p = client_->platform();
  if (client_->isIOS()) {
    p.showPlatform();
    return;
  }
  // The desktop module names no store class: there is no centre to show.
  if (!p.platform || p.platform->platformClassName.empty()) {
    util::logLine("MoreDetail: no store platform centre on this platform");
    return;
  }
  const User& u = client_->user();
  p.callNativeFunc(p.platform->platformClassName, "PlatformCenterShow",
                   util::Json::array({util::toText(util::field(u.server, "index")), u.uname,
                                      client_->config().gameVersion}),
                   "(SSS)V");
}

}  // namespace game
