// The friends ("Friend"): the friend list, the incoming requests and the
// search by player id, each list fetched at most once per five seconds.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"
#include "game/social/friend_replies.h"

namespace ui {
class Button;
class ListView;
class Text;
class TextField;
class Widget;
}  // namespace ui

namespace game {

// "Friend" (tab, parent): tab 0 the friend list, 1 the requests, 2 the search.
class FriendDialog final : public DialogBase {
 public:
  FriendDialog() : DialogBase("res/ui/friend.json") {}
  using DialogModule::onShow;
  void onShow(int tab, DialogModule* parent);
  void switchTo(int tab);
  void getFriendList();
  void getFriendReqList();
  void searchFriend();
  void setList();
  void setItemInfo(ui::Widget& row, const FriendInfo& f);
  void setItemInfo2(ui::Widget& row, const FriendRequest& q);

  int type = 0;        // 0 friends, 1 requests, 2 search
  double ts = 0;       // device time before which the friend list is not fetched again
  double reqts = 0;    // the same for the requests
  int sign = 0;        // 1 after an accepted request: the next friend tab fetches at once
  bool needrefresh = true;
  std::vector<FriendInfo> friend_list;
  std::vector<FriendRequest> req_list;
  long long maxFriends = 0;
  DialogModule* parent() const { return parent_; }

 private:
  void onLoad() override;
  void showTab(int tab);
  void pressTab(int tab);
  void search();
  void startDuel(const FriendInfo& f);
  void deleteFriend(const FriendInfo& f);
  void answerRequest(ui::Widget* row, long long uid, bool accept);

  DialogModule* parent_ = nullptr;
  ui::Button* tabs_[3] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ui::Text* timer_ = nullptr;
  ui::Text* count_ = nullptr;
  ui::Widget* search_ = nullptr;
  ui::ListView* list_ = nullptr;
  ui::TextField* uidField_ = nullptr;
  std::shared_ptr<ui::Widget> friendRow_, requestRow_;
};

// The status line of a friend: online below ten minutes away, then the time away.
struct FriendStatus {
  std::string text;
  engine::Color3 color;
};
FriendStatus friendStatus(double tsleft);

// The id typed into a search field: a whole number, or 0 for any other text.
long long typedPlayerId(const std::string& text);

}  // namespace game
