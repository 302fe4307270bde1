// Customer-service tickets ("CustomerQuestion"): the service's four contacts,
// a question field, and the player's tickets with their state and answer.
// No screen of the client opens it; it is opened by its name.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/kit/screen_base.h"
#include "game/social/customer_replies.h"

namespace ui {
class ListView;
class Text;
class TextField;
class Widget;
}  // namespace ui

namespace game {

// The limit of a question, in bytes of UTF-8 as it is sent.
constexpr size_t kQuestionBytes = 420;

class CustomerQuestion final : public DialogBase {
 public:
  CustomerQuestion() : DialogBase("res/ui/Customer_question.json") {}
  void onShow() override;
  void getMyIssues();
  void setItemInfo(ui::Widget& row, const IssueEntry& issue);
  void submit();
  // Opens the link of contact k (1-4) when it has one.
  void openLink(int k);

  std::array<std::string, 4> GMIp{};  // the contacts' links, GMIp1 to GMIp4
  const std::string ansMsgN = "자동전투 회신 대기……";
  const std::string defaultMsgS = "전달할 내용을 입력해주세요";

 private:
  void onLoad() override;
  void closeIssue(long long issid);
  ui::ListView* list_ = nullptr;
  ui::TextField* field_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// The state and answer labels of a ticket's row.
struct IssueLook {
  std::string state, answer;
};
IssueLook issueLook(const IssueEntry& issue, const std::string& waiting);

}  // namespace game
