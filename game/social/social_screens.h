// The guild tabs and the social dialogs that the shell creates or opens: the
// guild list, the own guild (game/social/club_screens.h), the friends and the
// mailbox. The friends and the mailbox are still placeholders.
#pragma once
#include "game/kit/placeholders.h"
#include "game/social/club_screens.h"

namespace game {

// "Friend" (tab, parent): tab 0 the friend list, 1 the request list.
class FriendDialog : public PlaceholderDialog {
 public:
  FriendDialog() : PlaceholderDialog("친구") {}
  using PlaceholderDialog::onShow;
  void onShow(int tab, DialogModule* parent) {
    shownTab = tab;
    parent_ = parent;
  }
  int shownTab = -1;

 private:
  DialogModule* parent_ = nullptr;
};

// The social subsystem's tabs and dialogs.
void registerSocial(Client& client);

}  // namespace game
