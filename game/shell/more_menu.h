// The more menu "MoreDetail": the player card, the general help page, the
// community page, the settings, the friends (with the friend-request mark),
// the logout, the platform module's help and the store platform's centre.
#pragma once
#include <string>

#include "game/kit/dialog_manager.h"
#include "game/kit/screen_base.h"

namespace ui {
class Widget;
}

namespace game {

class GameUI;

class MoreDetail final : public DialogBase {
 public:
  MoreDetail() : DialogBase("res/ui/more-detail.json") {}
  void onShow() override;
  void onShowFriend();
  void tap(const std::string& button);

  // 2: not asked in this run; 0: none found or asking; 1: pending requests.
  int friend_ = 2;
  // The community page's address (a setting).

 private:
  void onLoad() override;
  void showPlatformCentre();
  ::ui::Widget* friendMark_ = nullptr;
};

}  // namespace game
