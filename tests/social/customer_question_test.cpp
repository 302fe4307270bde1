// Customer-service tickets: the dialog that no screen opens (the test opens
// it by its name) with its contacts and links, the question's limits, the
// tickets' states, deleting one; and the local server's tickets.
#include "tests/social/social_fixture.h"

#include "tests/devserver/helpers.h"
#include "game/core/platform_bridge.h"
#include "game/social/customer_question.h"

namespace customer_question_test {

namespace {

using namespace socialtest;

// Tests the ticket dialog against replies written by the test, then sends the same commands to a
// running local server. On the client side, opening the dialog asks for contacts and tickets, a
// submitted question is checked before it is sent, and closing a ticket fetches the list again. On
// the server side a session sends commands over the port and reads the bare results. Both halves
// share the helper that builds a text of a known byte length, since the limit counts bytes and one
// of its syllables takes three in UTF-8.
std::string syllables(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "가";
  return out;
}

class CustomerQuestionTest : public SocialTest {
 protected:
  // Runs one frame after showing the dialog, so that it has had an update before a test reads or
  // clicks it.
  game::CustomerQuestion& open() {
    auto& d = client->dialogManager().showDialog<game::CustomerQuestion>("CustomerQuestion");
    frame();
    return d;
  }
  // Four contacts, each with a name, a shown value and a link. The links cover the cases that
  // matter: https, empty, a script address and plain http.
  static Json contacts() {
    return {{"lblm1", "카페"}, {"lblv1", "cafe"},   {"url1", "https://cafe.example"},
            {"lblm2", "메일"}, {"lblv2", "mail"},   {"url2", ""},
            {"lblm3", "전화"}, {"lblv3", "1588"},   {"url3", "javascript:alert(1)"},
            {"lblm4", "누리"}, {"lblv4", "www"},    {"url4", "http://www.example"}};
  }
  // `closed` and `ansts` together decide the state a row shows; `answer` is the text drawn once
  // the ticket is answered and still open.
  static Json ticket(long long id, int closed, int ansts, const std::string& answer = "") {
    return {{"issid", id}, {"content", "질문" + std::to_string(id)}, {"closed", closed},
            {"ansts", ansts}, {"answer", answer}, {"issts", "2027-01-01 10:00"}};
  }
};

TEST_F(CustomerQuestionTest, TheContactsAreFetchedOnceAndTheirLinksOpenedOnlyWhenTheyAreWebLinks) {
  client->platform().platformType = "local";
  auto& d = open();
  EXPECT_EQ(params("getServiceInfo"), Json::array({"local"}));
  answer("getServiceInfo", Json::array({1, contacts()}));
  answer("getMyIssuesInfo", Json::array({1, Json::array()}));
  // The labels go in pairs, so contact n has its name in lb(2n-1) and its value in lb(2n): the
  // fourth uses lb7 and lb8.
  for (const auto& [label, shown] : std::vector<std::pair<const char*, const char*>>{
           {"lb1", "카페"}, {"lb2", "cafe"}, {"lb3", "메일"}, {"lb4", "mail"}, {"lb7", "누리"}, {"lb8", "www"}})
    EXPECT_EQ(text(d.ui.get(), label), shown) << label;
  client->targetPlatform = game::TargetPlatform::Android;  // where a link leaves for the browser
  struct Case {
    const char* label;
    const char* opened;  // null: nothing opens
  };
  // Clicking the value label follows the link. Only http and https may leave the program; the
  // empty link and the script address must do nothing.
  const Case cases[] = {{"lb2", "https://cafe.example"}, {"lb4", nullptr}, {"lb6", nullptr}, {"lb8", "http://www.example"}};
  for (const Case& c : cases) {
    // The last openUrl call may belong to an earlier round, so a click that opens nothing is
    // proved by the number of calls staying the same.
    const size_t before = s.phone.calls().size();
    click(in(d, c.label));
    const auto* call = s.phone.lastCall("AppUtils", "openUrl");
    if (c.opened) {
      ASSERT_NE(call, nullptr) << c.label;
      EXPECT_EQ(call->args, Json::array({c.opened})) << c.label;
    } else {
      EXPECT_EQ(s.phone.calls().size(), before) << c.label;
    }
  }
  client->targetPlatform = game::TargetPlatform::Other;
  // Every opening loads the tickets; the contacts only once.
  client->dialogManager().closeDialog(d);
  // The second opening finds the contacts already stored but asks for the tickets again, hence the
  // counts of 1 and 2.
  open();
  EXPECT_EQ(count("getServiceInfo"), 1u);
  EXPECT_EQ(count("getMyIssuesInfo"), 2u);
}

TEST_F(CustomerQuestionTest, AQuestionIsLimitedTo420BytesAndMayNotBeEmpty) {
  auto& d = open();
  auto* field = in<ui::TextField>(d, "txtField");
  struct Case {
    std::string text;
    const char* refusal;  // null: sent
  };
  // The limit includes its last byte: 140 syllables are exactly 420 bytes and are sent, one more
  // makes 423 and is refused.
  const Case cases[] = {
      {"", "문제 입력 후, 문의해주세요."},
      {syllables(140), nullptr},  // 420 bytes
      {syllables(141), "입력된 글자수가 초과되었습니다."},
  };
  for (const Case& c : cases) {
    // Messages of the previous round would satisfy the check below, so they are cleared first.
    clearMessages();
    const size_t before = count("submitIssue");
    typeInto(field, c.text);
    click(in(d, "btn_cmt"));
    if (c.refusal) {
      // A refusal comes from the dialog itself: the message appears and the number of requests
      // does not move.
      EXPECT_TRUE(shownMessage(c.refusal)) << c.text.size();
      EXPECT_EQ(count("submitIssue"), before);
    } else {
      ASSERT_EQ(count("submitIssue"), before + 1);
      EXPECT_EQ(params("submitIssue")[1], c.text);
      answer("submitIssue", Json::array({1}));
      EXPECT_TRUE(shownMessage("제출 성공，감사합니다."));
      EXPECT_EQ(field->getString(), c.text) << "the field keeps its text";
    }
  }
}

TEST_F(CustomerQuestionTest, EachTicketShowsItsState) {
  auto& d = open();
  // The first ticket is both closed and answered, to show that closed wins: its answer stays
  // hidden. The other two are open, one waiting and one answered.
  answer("getMyIssuesInfo", Json::array({1, Json::array({ticket(1, 1, 1, "답변"), ticket(2, 0, 0), ticket(3, 0, 1, "완료")})}));
  ASSERT_EQ(listOf(d, "qst_list").getItemCount(), 3u);
  struct Case {
    const char *state, *answer;
  };
  const Case cases[] = {{"이미 닫기 ", ""}, {"미 처리 ", "자동전투 회신 대기……"}, {"이미 처리했습니다. ", "자동전투: 완료 "}};
  for (size_t i = 0; i < 3; ++i) {
    ui::Widget* r = row(d, "qst_list", i);
    EXPECT_EQ(text(r, "lb_state"), cases[i].state) << i;
    EXPECT_EQ(text(r, "lb_ans"), cases[i].answer) << i;
    EXPECT_EQ(text(r, "lb_qst"), "질문" + std::to_string(i + 1) + " ");
    EXPECT_EQ(text(r, "lb_time"), "2027-01-01 10:00");
  }
}

TEST_F(CustomerQuestionTest, DeletingTheOnlyTicketReloadsAnEmptyList) {
  auto& d = open();
  answer("getMyIssuesInfo", Json::array({1, Json::array({ticket(9, 0, 0)})}));
  // The button only asks. The command is sent after the yes, and the list is emptied by the reload
  // that follows, not by the deletion's reply.
  click(in(row(d, "qst_list", 0), "btn_del"));
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("정말 이 티켓을 삭제하시겠습니까?"), std::string::npos);
  yes();
  EXPECT_EQ(params("closeIssue"), Json::array({9}));
  answer("closeIssue", Json::array({1}));
  answer("getMyIssuesInfo", Json::array({1, Json::array()}));
  EXPECT_EQ(listOf(d, "qst_list").getItemCount(), 0u);
}

class TicketServerTest : public dstest::DevServerTest {
 protected:
  // The first element says that the command was carried out and must be 1 even when the command
  // refuses. The refusal is in the returned second element, as a 0 with its message.
  Json send(const dstest::Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
};

TEST_F(TicketServerTest, TicketsAreKeptPerPlayerUntilClosed) {
  dstest::Session s = dstest::heroSession(port, "t1", "문의");
  Json info = send(s, "getServiceInfo", Json::array({"local"}));
  ASSERT_EQ(info[0], 1);
  for (const char* k : {"lblm1", "lblv1", "url1", "lblm4", "lblv4", "url4"}) EXPECT_TRUE(info[1].contains(k)) << k;
  // The server applies the dialog's two limits itself, with the same messages, so a client that
  // skips its own check is still refused.
  EXPECT_EQ(send(s, "submitIssue", Json::array({"local", ""})), Json::array({0, "문제 입력 후, 문의해주세요."}));
  EXPECT_EQ(send(s, "submitIssue", Json::array({"local", syllables(141)})),
            Json::array({0, "입력된 글자수가 초과되었습니다."}));
  EXPECT_EQ(send(s, "submitIssue", Json::array({"local", syllables(140)})), Json::array({1}));
  EXPECT_EQ(send(s, "submitIssue", Json::array({"local", "두번째"})), Json::array({1}));
  Json list = send(s, "getMyIssuesInfo")[1];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["content"], "두번째") << "newest first";
  EXPECT_EQ(list[0]["closed"], 0);
  EXPECT_EQ(list[0]["ansts"], 0);
  EXPECT_TRUE(list[0]["issts"].is_string());
  // Another player sees none of them and cannot close them.
  dstest::Session other = dstest::heroSession(port, "t2", "남");
  // The second session uses a real ticket id of the first player, so the refusal comes from
  // ownership and not from an unknown id.
  EXPECT_EQ(send(other, "getMyIssuesInfo")[1], Json::array());
  EXPECT_EQ(send(other, "closeIssue", Json::array({list[0]["issid"]}))[0], 0);
  EXPECT_EQ(send(s, "closeIssue", Json::array({list[0]["issid"]})), Json::array({1}));
  // A closed ticket leaves its owner's list: of the two sent, the older one remains.
  EXPECT_EQ(send(s, "getMyIssuesInfo")[1].size(), 1u);
}

}  // namespace

}  // namespace customer_question_test
