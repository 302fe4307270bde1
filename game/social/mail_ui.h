// The mailbox ("Mail"): system mails, reports and titles in the first tab,
// personal mails and duel reports in the second, ten a page; claims go
// through the bag and the player record.
#pragma once
#include <memory>
#include <vector>

#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"
#include "game/social/mail_replies.h"

namespace ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ConfigData;

class MailDialog final : public DialogBase {
 public:
  MailDialog() : DialogBase("res/ui/mail.json") {}
  void onShow() override;
  void getMail();
  void bigBtnShow();
  void refreshMail();
  void setItemInfo(ui::Widget& row, const MailInfo& mail);
  void refreshMailCount();

  static constexpr int MAX_MAIL = 10;
  std::vector<MailInfo> mailList[2];  // [0] kinds 0-2, [1] kinds 3-4
  int curType = 1;
  int curPage = 1;
  int curAllPage = 0;

 private:
  void onLoad() override;
  std::vector<MailInfo>& current() { return mailList[curType == 2 ? 1 : 0]; }
  void setTab(int tab);
  void turnPage(int step);
  void view(const MailInfo& mail);
  void remove(long long mid);
  void deleteMail(long long mid);
  void claim(long long mid);

  ui::Button* tabs_[2] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ui::Text* page_ = nullptr;
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// The text of a mail's row, by its kind; now is server time (a personal mail's age).
RichMessage mailText(Client& client, const ConfigData& cfg, const MailInfo& mail, double now);

}  // namespace game
