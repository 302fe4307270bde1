/*
 * Runs the customer service dialog: contact details with clickable links, a form for a question,
 * and the player's own earlier questions with their answers. Contacts are fetched once while the
 * dialog loads, whereas the question list is fetched on each showing and again after a question is
 * submitted or closed. The list is therefore redrawn from the server's reply and not patched
 * locally. Replies that fill widgets first check that the dialog's ui still exists.
 */
#include "game/social/customer_question.h"
#include "game/data/colors.h"

#include "game/core/client.h"
#include "game/core/platform_bridge.h"
#include "game/core/shell_service.h"
#include "game/kit/alert_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/edit_box.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {

constexpr engine::Color3 kEditing = colors::BrightGreen;
constexpr engine::Color3 kRefusal = colors::RefusalRed;

// Only web links leave the game for the browser.
bool isWebLink(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// The order matters: a closed issue is shown as closed with no answer, even if ansts is 1. An open
// one shows the waiting text until ansts is 1, then the answer.
IssueLook issueLook(const IssueEntry& i, const std::string& waiting) {
  if (i.closed != 0) return {"이미 닫기 ", ""};
  if (i.ansts != 1) return {"미 처리 ", waiting};
  return {"이미 처리했습니다. ", "자동전투: " + i.answer + " "};
}

void CustomerQuestion::onLoad() {
  list_ = child<ui::ListView>("qst_list");
  list_->setItemsMargin(8);
  // Kept as a template that getMyIssues clones for each issue, so it has to be loaded before
  // onShow asks for the list.
  row_ = client().layouts().load("res/ui/Customer_question_item.json");
  call<ServiceContacts>(client(), "getServiceInfo", util::Json::array({client().platform().platformType}),
                        client().shellService().stayToken(), serviceContactsReply(),
                        [this](const Reply<ServiceContacts>& r) {
                          if (!r) return client().messageManager().show(r.text());
                          GMIp = r->links;
                          // The reply can arrive after the dialog has gone. The links are stored
                          // either way, but the labels below need live widgets.
                          if (!ui) return;
                          for (int k = 0; k < 4; ++k) {
                            // Captions go to the odd labels and values to the even ones: k = 2
                            // fills lb5 and lb6.
                            child<ui::Text>("lb" + std::to_string(2 * k + 1))->setString(r->labels[k]);
                            child<ui::Text>("lb" + std::to_string(2 * k + 2))->setString(r->values[k]);
                          }
                        });
  field_ = child<ui::TextField>("txtField");
  field_->setFontSize(25);
  field_->setPlaceHolder(defaultMsgS);
  field_->setMaxLengthEnabled(true);
  field_->setMaxLength(420);
  field_->addEventListener([this](ui::TextField*, ui::TextField::EventType e) {
    // Any event other than losing the keyboard puts the text in the editing colour.
    field_->setTextColor(e == ui::TextField::EventType::DetachWithIME ? colors::White : kEditing);
  });
  for (int k = 1; k <= 4; ++k) {
    auto* value = child<ui::Text>("lb" + std::to_string(2 * k));
    value->setTouchEnabled(true);
    onClick(value, [this, k] { openLink(k); });
  }
  onClick("btn_cmt", [this] { submit(); });
  onClick("btn_return", [this] { close(); });
}

void CustomerQuestion::onShow() { getMyIssues(); }

void CustomerQuestion::openLink(int k) {
  if (k < 1 || k > 4) return;
  // k counts from 1 as in the click handlers, while the links are indexed from 0, so lb6 (k = 3)
  // opens entry 2.
  const std::string& url = GMIp[k - 1];
  if (url.empty()) return;
  if (!isWebLink(url)) {
    util::logLine("CustomerQuestion: not a web link, not opened: " + url);
    return;
  }
  client().platform().openUrl(url);
}

void CustomerQuestion::getMyIssues() {
  call<IssueList>(client(), "getMyIssuesInfo", util::Json::array(), client().shellService().stayToken(),
                  issueListReply(), [this](const Reply<IssueList>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    if (!ui) return;
                    setVisible(*list_, true);
                    // Clearing first keeps a repeated fetch from adding the same issues twice.
                    list_->removeAllItems();
                    for (const IssueEntry& i : r->issues) {
                      auto row = row_->clone();
                      setItemInfo(*row, i);
                      list_->pushBackCustomItem(row);
                    }
                  });
}

void CustomerQuestion::setItemInfo(ui::Widget& row, const IssueEntry& i) {
  ui::child<ui::Text>(&row, "lb_qst")->setString(i.content + " ");
  ui::child<ui::Text>(&row, "lb_time")->setString(i.issts);
  const IssueLook look = issueLook(i, ansMsgN);
  ui::child<ui::Text>(&row, "lb_state")->setString(look.state);
  ui::child<ui::Text>(&row, "lb_ans")->setString(look.answer);
  // The id is copied because the entry belongs to the reply, while the click and its confirmation
  // come later.
  const long long issid = i.issid;
  onClick(ui::child<ui::Widget>(&row, "btn_del"), [this, issid] {
    Client& c = client();
    c.alertManager().yesno("도전권 삭제", {c.RTE("정말 이 티켓을 삭제하시겠습니까?", 25, colors::White)},
                           [this, issid] { closeIssue(issid); });
  });
}

void CustomerQuestion::closeIssue(long long issid) {
  call<Done>(client(), "closeIssue", util::Json::array({issid}), client().shellService().stayToken(), doneResult(),
             [this](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               getMyIssues();
             });
}

void CustomerQuestion::submit() {
  const std::string text = field_->getString();
  MessageManager& mm = client().messageManager();
  if (text.empty()) return mm.show("문제 입력 후, 문의해주세요.", kRefusal);
  // size() counts bytes, and a Hangul syllable takes three in UTF-8, so this limit is separate
  // from the 420 set on the field.
  if (text.size() > kQuestionBytes) return mm.show("입력된 글자수가 초과되었습니다.", kRefusal);
  call<Done>(client(), "submitIssue", util::Json::array({client().platform().platformType, text}),
             client().shellService().stayToken(), doneResult(), [this](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show("제출 성공，감사합니다.");
               getMyIssues();
             });
}

}  // namespace game
