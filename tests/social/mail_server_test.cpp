// The local server's mailbox: a system mail's attachments granted once into
// the record and the bag, a title mail, deletes, the unread count the player
// info carries, personal mails and their limits, and duel reports mailed by
// the fight log becoming mails.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "devserver/social/social_state.h"
#include "util/clock.h"

namespace mail_server_test {

using namespace dstest;

namespace {

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class MailServerTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    o.battleSeed = 5;
    startWith(o);
  }
  Json send(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  long long deliver(const Session& s, const Json& mail) {
    return devserver::deliverMail(server->state(), s.uid, mail, static_cast<long long>(clock.now()));
  }
  long long item(const Session& s, long long id) {
    const Json bag = send(s, "getBag");
    for (const Json& r : bag[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  Json uinfo(const Session& s) { return send(s, "getUinfo")[2]; }
  util::ManualClock clock;
};

TEST_F(MailServerTest, AClaimGrantsTheAttachmentsOnceInTheirOrder) {
  Session s = heroSession(port, "m1", "우편");
  const long long gold = n(uinfo(s), "ucoin"), gems = n(uinfo(s), "ug");
  const long long stones = item(s, 3), fame = item(s, 8), chests = item(s, 12);
  const long long mid = deliver(s, {{"mtype", 0},
                                    {"mcontent", "보상"},
                                    {"ucoin", 300},
                                    {"ug", 20},
                                    {"us", 7},
                                    {"itemid", 7},
                                    {"count", 2},
                                    {"items", "21|1,bad,12|4"}});
  Json got = send(s, "getMailReward", Json::array({mid}));
  ASSERT_EQ(got[0], 1) << got.dump();
  EXPECT_EQ(got[1], 20);
  EXPECT_EQ(got[2], 300);
  EXPECT_EQ(got[3], 7);
  // Honour comes with as much fame; the broken pair is left out.
  Json expected = Json::array({{{"itemid", 7}, {"count", 2}},
                               {{"itemid", 8}, {"count", 2}},
                               {{"itemid", 21}, {"count", 1}},
                               {{"itemid", 12}, {"count", 4}}});
  EXPECT_EQ(got[5], expected);
  Json u = uinfo(s);
  EXPECT_EQ(n(u, "ucoin"), gold + 300);
  EXPECT_EQ(n(u, "ug"), gems + 20);
  EXPECT_EQ(item(s, 3), stones + 7);
  EXPECT_EQ(item(s, 8), fame + 2);
  EXPECT_EQ(item(s, 12), chests + 4);
  // Once: the mail is gone.
  EXPECT_EQ(send(s, "getMailReward", Json::array({mid})), Json::array({0, "메일이 존재하지 않습니다."}));
  EXPECT_EQ(send(s, "getMail")[1], Json::array());
  EXPECT_EQ(item(s, 12), chests + 4);
}

TEST_F(MailServerTest, OnlyMailsWithSomethingToClaimAreClaimed) {
  Session s = heroSession(port, "m2", "공지");
  for (const Json& m : {Json{{"mtype", 0}, {"mcontent", "안내"}}, Json{{"mtype", 1}, {"count", 3}},
                        Json{{"mtype", 3}, {"mcontent", "안녕"}, {"count", 10001}}, Json{{"mtype", 4}, {"count", 1}}}) {
    const long long mid = deliver(s, m);
    EXPECT_EQ(send(s, "getMailReward", Json::array({mid})), Json::array({0, "받을 보상이 없습니다."})) << m.dump();
    EXPECT_EQ(send(s, "delMail", Json::array({mid})), Json::array({1, "삭제 성공"}));
  }
  EXPECT_EQ(send(s, "delMail", Json::array({4242})), Json::array({0, "메일이 존재하지 않습니다."}));
  // A title mail gives the title.
  const long long mid = deliver(s, {{"mtype", 2}, {"count", 5}});
  EXPECT_EQ(send(s, "getMailReward", Json::array({mid})), Json::array({1, 0, 0, 0, 0, Json::array()}));
  EXPECT_EQ(send(s, "getAllChenghao")[1], Json::array({{{"chid", 5}}}));
}

TEST_F(MailServerTest, ThePlayerInfoCountsUnreadMailsUntilTheMailboxIsOpened) {
  Session s = heroSession(port, "m3", "읽기");
  EXPECT_EQ(n(uinfo(s), "mail"), 0);
  deliver(s, {{"mtype", 0}, {"mcontent", "하나"}});
  deliver(s, {{"mtype", 0}, {"mcontent", "둘"}});
  EXPECT_EQ(n(uinfo(s), "mail"), 2);
  Json list = send(s, "getMail")[1];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["mcontent"], "둘") << "newest first";
  for (const Json& m : list) EXPECT_EQ(n(m, "isread"), 1);
  EXPECT_EQ(n(uinfo(s), "mail"), 0);
  deliver(s, {{"mtype", 0}, {"mcontent", "셋"}});
  EXPECT_EQ(n(uinfo(s), "mail"), 1);
}

TEST_F(MailServerTest, PersonalMailsAndTheirLimits) {
  Session a = heroSession(port, "m4", "보냄");
  Session b = heroSession(port, "m5", "받음");
  struct Case {
    Json params;
    Json reply;
  };
  const std::string syllables33 = [] {
    std::string t;
    for (int i = 0; i < 33; ++i) t += "가";
    return t;
  }();
  const Case cases[] = {
      {Json::array({b.uid, syllables33}), Json::array({1})},                          // 99 bytes
      {Json::array({b.uid, syllables33 + "가"}), Json::array({0, "입력된 글자수가 초과되었습니다."})},  // 102
      {Json::array({b.uid, std::string(100, 'a')}), Json::array({1})},
      {Json::array({b.uid, std::string(101, 'a')}), Json::array({0, "입력된 글자수가 초과되었습니다."})},
      {Json::array({b.uid, "  "}), Json::array({0, "메일 내용을 입력해주세요."})},
      {Json::array({a.uid, "나에게"}), Json::array({0, "자신에게 메일을 보낼 수 없습니다."})},
      {Json::array({424242, "누구"}), Json::array({0, "플레이어를 찾을 수 없습니다."})},
  };
  for (const Case& c : cases) EXPECT_EQ(send(a, "mailToFriend", c.params), c.reply) << c.params.dump();
  Json box = send(b, "getMail")[1];
  ASSERT_EQ(box.size(), 2u);
  const Json& m = box[1];
  EXPECT_EQ(m["mtype"], 3);
  EXPECT_EQ(m["mtitle"], "보냄");
  EXPECT_EQ(n(m, "count"), a.uid);
  EXPECT_EQ(n(m, "ts"), static_cast<long long>(clock.now()));
}

// A sender may send so many personal mails in a while, to anyone; a mailbox
// holding its cap of mails takes no more personal ones, while the server's
// own mails still arrive. Each refusal says why in the sender's language.
TEST_F(MailServerTest, PersonalMailsHaveASendingRateAndAFullMailboxTakesNoMore) {
  const devserver::Options o;
  const Json tooOften = Json::array({0, "메일을 너무 자주 보냈습니다. 잠시 후 다시 보내주세요."});
  const Json full = Json::array({0, "받는 사람의 메일함이 가득 찼습니다."});
  Session a = heroSession(port, "m7", "수다쟁이");
  Session b = heroSession(port, "m8", "받는이");
  Session c = heroSession(port, "m9", "다른이");
  for (int i = 0; i < o.mailSendLimit; ++i) {
    EXPECT_EQ(send(a, "mailToFriend", Json::array({b.uid, "안녕 " + std::to_string(i)})), Json::array({1})) << i;
    clock.advanceBy(1);
  }
  // The rate is the sender's: to another player it is refused too, others still send.
  EXPECT_EQ(send(a, "mailToFriend", Json::array({c.uid, "하나 더"})), tooOften);
  EXPECT_EQ(send(c, "mailToFriend", Json::array({b.uid, "나도"})), Json::array({1}));
  // Once the first of them is a window old, one more may go.
  clock.advanceBy(o.mailSendWindowSeconds - o.mailSendLimit);
  EXPECT_EQ(send(a, "mailToFriend", Json::array({c.uid, "다시"})), Json::array({1}));
  EXPECT_EQ(send(a, "mailToFriend", Json::array({c.uid, "또"})), tooOften);
  // b's mailbox filled to its cap: a personal mail is refused and not kept.
  const size_t had = send(b, "getMail")[1].size();
  for (size_t i = had; i < static_cast<size_t>(o.mailboxCap); ++i) deliver(b, {{"mtype", 0}, {"mcontent", "공지"}});
  EXPECT_EQ(send(c, "mailToFriend", Json::array({b.uid, "꽉 찼나요"})), full);
  deliver(b, {{"mtype", 0}, {"mcontent", "보상"}, {"ucoin", 10}});
  Json box = send(b, "getMail")[1];
  EXPECT_EQ(box.size(), static_cast<size_t>(o.mailboxCap) + 1);
  EXPECT_EQ(box[0]["mcontent"], "보상");
  // Room again after a delete.
  for (int i = 0; i < 2; ++i) send(b, "delMail", Json::array({n(box[i], "mid")}));
  EXPECT_EQ(send(c, "mailToFriend", Json::array({b.uid, "이제 들어가요"})), Json::array({1}));
}

TEST_F(MailServerTest, AMailedDuelResultBecomesADuelReport) {
  Session a = heroSession(port, "m6", "도전");
  Session b = heroSession(port, "m7", "친구");
  Json duel = send(a, "pvpFriend", Json::array({b.uid}));
  ASSERT_EQ(duel[0], 1) << duel.dump();
  const long long logid = n(duel[1], "logid");
  ASSERT_EQ(send(a, "mailToFriendBattleLog", Json::array({b.uid, logid}))[0], 1);
  Json box = send(b, "getMail")[1];
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0]["mtype"], 4);
  EXPECT_EQ(n(box[0], "count"), logid);
  EXPECT_EQ(box[0]["mcontent"], "도전 님과의 친구 대결 기록입니다.");
  // Taken once: a second opening shows the same single report.
  EXPECT_EQ(send(b, "getMail")[1].size(), 1u);
}

}  // namespace

}  // namespace mail_server_test
