// Writing a mail: "FriendMail" holds the text and sends it to one player or,
// for a guild master, to the whole guild; "MailFriendList" picks the
// recipient among the friends or the guild.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/kit/screen_base.h"
#include "game/social/friend_replies.h"

namespace ui {
class CheckBox;
class EditBox;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

// The choice of the recipient list: a friend, or the guild (uid 0 and the guild's cid).
struct MailRecipient {
  long long uid = 0;
  long long cid = 0;
  std::string uname;
};

// The limit of a mail's text, in bytes of UTF-8 as it is sent.
constexpr size_t kMailTextBytes = 100;

// "FriendMail" (mode, uid, name): mode 1 to that player, mode 2 to a chosen recipient.
class FriendMail final : public DialogBase {
 public:
  FriendMail() : DialogBase("res/ui/friend-mail.json") {}
  using DialogModule::onShow;
  void onShow(int mode, long long uid = 0, const std::string& name = "");
  // The recipient list's confirmed choice.
  void sendMail(const MailRecipient& selection);
  void send();

  int state = 1;
  std::optional<long long> uid;
  std::optional<long long> cid;

 private:
  void onLoad() override;
  ui::Text* recipient_ = nullptr;
  ui::Text* title_ = nullptr;
  ui::Widget* list_ = nullptr;
  ui::Widget* send_ = nullptr;
  std::shared_ptr<ui::EditBox> box_;
};

// "MailFriendList" (parent): one recipient at a time among the friends, or the guild.
class MailFriendList final : public DialogBase {
 public:
  MailFriendList() : DialogBase("res/ui/mail-list.json") {}
  using DialogModule::onShow;
  void onShow(FriendMail* parent);
  void getFriendList();
  void setList();
  void setItemInfo(ui::Widget& row, const FriendInfo& f);
  void checkboxEnable();
  void checkboxDisable();

  FriendMail* parent = nullptr;
  std::vector<FriendInfo> friends;
  std::vector<ui::CheckBox*> boxlist;
  std::optional<MailRecipient> selectData;

 private:
  void onLoad() override;
  void select(ui::CheckBox* box, const MailRecipient& entry, bool on);
  ui::Text* count_ = nullptr;
  ui::ListView* list_ = nullptr;
  ui::CheckBox* guildBox_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

}  // namespace game
