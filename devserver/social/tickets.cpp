// Customer-service tickets: the service's contacts, and each player's
// questions with their state (open, answered, closed by the service). The
// local server has no service desk: tickets stay unanswered until an
// operator writes an answer into the player's "tickets".
#include <ctime>

#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/server_context.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgEmpty = "문제 입력 후, 문의해주세요.";
const char* const kMsgNoTicket = "문의 내역이 존재하지 않습니다.";
constexpr size_t kMaxQuestionBytes = 420;

util::Json tickets(State& s, long long uid) {
  util::Json j = util::parseOrDiscarded(s.data(uid, "tickets").value_or("[]"));
  return j.is_array() ? j : util::Json::array();
}

// The time of a ticket as the service writes it, in the server's time zone.
std::string ticketTime(long long now) {
  std::time_t t = static_cast<std::time_t>(now + kZoneSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

// [platform type] -> [1, {lblm1..4, lblv1..4, url1..4}]
util::Json getServiceInfo(CommandContext&) {
  return util::Json::array({1,
                            {{"lblm1", "공식 카페"},
                             {"lblv1", "cafe.autobattle.local"},
                             {"url1", "https://cafe.autobattle.local"},
                             {"lblm2", "고객센터 메일"},
                             {"lblv2", "help@autobattle.local"},
                             {"url2", ""},
                             {"lblm3", "운영 시간"},
                             {"lblv3", "평일 10:00 - 18:00"},
                             {"url3", ""},
                             {"lblm4", "공식 홈페이지"},
                             {"lblv4", "www.autobattle.local"},
                             {"url4", "https://www.autobattle.local"}}});
}

// {} -> [1, the player's tickets, newest first]
util::Json getMyIssuesInfo(CommandContext& c) {
  util::Json list = util::Json::array();
  util::Json all = tickets(c.state, c.uid);
  for (auto it = all.rbegin(); it != all.rend(); ++it) list.push_back(*it);
  return util::Json::array({1, list});
}

// [platform type, question] -> [1]
util::Json submitIssue(CommandContext& c) {
  const std::string text = c.args.text(2);
  if (text.empty()) return refused(kMsgEmpty);
  c.state.transaction([&] {
    long long id = 1;
    if (auto t = c.state.data(0, "nextIssueId")) id = std::max(1LL, util::toInt(util::Json(*t)));
    c.state.setData(0, "nextIssueId", std::to_string(id + 1));
    util::Json all = tickets(c.state, c.uid);
    all.push_back({{"issid", id},
                   {"content", text},
                   {"closed", 0},
                   {"ansts", 0},
                   {"answer", ""},
                   {"issts", ticketTime(c.server.nowSeconds())},
                   {"platform", c.args.text(1)}});
    c.state.setData(c.uid, "tickets", all.dump());
  });
  return util::Json::array({1});
}

// [issid] -> [1]: the ticket leaves the player's list.
util::Json closeIssue(CommandContext& c) {
  const long long issid = c.args.whole(1);
  util::Json all = tickets(c.state, c.uid), kept = util::Json::array();
  for (const auto& t : all)
    if (num(t, "issid") != issid) kept.push_back(t);
  if (kept.size() == all.size()) return refused(kMsgNoTicket);
  c.state.setData(c.uid, "tickets", kept.dump());
  return util::Json::array({1});
}

}  // namespace

void registerTicketCommands(CommandGroup& g) {
  g.add({"getServiceInfo", getServiceInfo, {text("platformType", 32)},
         "[1, {lblm1..4, lblv1..4, url1..4}]: the service's four contacts"});
  g.add({"getMyIssuesInfo", getMyIssuesInfo, {}, "[1, tickets {issid, content, closed, ansts, answer, issts}]"});
  g.add({"submitIssue", submitIssue, {text("platformType", 32), text("text", kMaxQuestionBytes)},
         "[1]: a new open ticket", refused(kMsgTooLong)});
  g.add({"closeIssue", closeIssue, {whole("issid")}, "[1]: the ticket leaves the list", refused(kMsgNoTicket)});
}

}  // namespace devserver
