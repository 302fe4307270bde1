// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the friends of two demo accounts (one sends a request,
// the other accepts it and then duels the new friend, each in its own run of
// the program against the same server) and the demo mage's mailbox. The server holds the stage battles off
// (the loop rests). Each run ends with exit code 0 only when every `expect`
// of its script held; the floating messages it showed and what the server
// keeps afterwards are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_social --gtest_filter='*Scripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

// Each run of the program has a data folder of its own (a new install).
class SocialScripts : public scripttest::DemoMultiScripts {
 protected:
  SocialScripts() : DemoMultiScripts("social", "social-scripts") { freshData = true; }
  void SetUp() override {
    DemoMultiScripts::SetUp();
    // The scripts type these ids and expect these names.
    ASSERT_EQ(state().playerByName("데모전사"), std::optional<long long>(warrior));
    ASSERT_EQ(state().playerByName("데모법사"), std::optional<long long>(mage));
  }
  Json data(long long uid, const std::string& key, const char* none = "[]") {
    return util::parseOrDiscarded(state().data(uid, key).value_or(none));
  }

  // Here a message is shown only when it stands whole.
  static bool shown(const Outcome& r, const std::string& text) { return r.messages.count(text) > 0; }

  static constexpr long long warrior = 10002;  // demo-hero
  static constexpr long long mage = 10005;     // the third character of demo-multi
};

using FriendScripts = SocialScripts;
using MailScripts = SocialScripts;

TEST_F(FriendScripts, ARequestFoundByIdIsAcceptedByTheOtherAccount) {
  Outcome asker = run("friend_request.txt");
  ASSERT_EQ(asker.rc, 0) << tail(asker);
  EXPECT_TRUE(shown(asker, "정확한 숫자ID를 입력하세요"));
  EXPECT_TRUE(shown(asker, "친구 신청 성공!"));
  // 9999 was refused before anything went out: one search reached the server.
  EXPECT_EQ(countIn(asker.log, "devserver: findFriend uid"), 1u);
  Json asked = data(mage, "friendreq");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(util::toInt(asked[0]["uid"]), warrior);

  Outcome accepter = run("friend_accept.txt");
  ASSERT_EQ(accepter.rc, 0) << tail(accepter);
  EXPECT_TRUE(shown(accepter, "수락 성공"));
  EXPECT_TRUE(shown(accepter, "발송 성공"));
  EXPECT_TRUE(devserver::areFriends(state(), mage, warrior));
  EXPECT_TRUE(devserver::areFriends(state(), warrior, mage));
  EXPECT_EQ(data(mage, "friendreq"), Json::array());
  // The mail from the friend's row waits in the warrior's mailbox, unread.
  Json box = data(warrior, "mailbox");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0]["mtype"], 3);
  EXPECT_EQ(box[0]["mcontent"], "반가워요 친구!");
  EXPECT_EQ(util::toInt(box[0]["count"]), mage);
  EXPECT_EQ(util::toInt(util::field(*state().player(warrior), "mail")), 1);

  Outcome duel = run("friend_duel.txt");
  ASSERT_EQ(duel.rc, 0) << tail(duel);
  EXPECT_TRUE(shown(duel, "발송 성공"));
  EXPECT_EQ(countIn(duel.log, "devserver: pvpFriend uid"), 1u);
  EXPECT_EQ(countIn(duel.log, "devserver: getFriendBattleLog uid"), 1u);
  // The result mailed to the friend waits as a duel report.
  Json reports = data(warrior, "battlemail");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(util::toInt(reports[0]["from"]), mage);
}

TEST_F(MailScripts, TheMailboxClaimAnswerAndANewMailToAFriend) {
  long long gems0 = 0, gold0 = 0, keys0 = 0, chests0 = 0;
  Outcome r = run("mailbox.txt", [&](game::Client&) {
    // Mails as the server's operators and another player leave them, at the program's time.
    const long long now = static_cast<long long>(clock.now());
    devserver::deliverMail(state(), mage,
                           {{"mtype", 0},
                            {"mcontent", "모험가님, 점검 보상입니다."},
                            {"ucoin", 5000},
                            {"ug", 50},
                            {"itemid", 21},
                            {"count", 3},
                            {"items", "12|2"}},
                           now);
    devserver::deliverMail(state(), mage, {{"mtype", 0}, {"mcontent", "서버 점검 안내: 오늘 밤 점검이 있습니다."}},
                           now);
    devserver::deliverMail(
        state(), mage,
        {{"mtype", 3}, {"mtitle", "데모전사"}, {"mcontent", "함께 모험해요!"}, {"count", warrior}, {"ts", now}}, now);
    state().setData(mage, "friends", Json::array({warrior}).dump());
    state().setData(warrior, "friends", Json::array({mage}).dump());
    auto rec = state().player(mage);
    gems0 = util::toInt(util::field(*rec, "ug"));
    gold0 = util::toInt(util::field(*rec, "ucoin"));
    Json bag = data(mage, "bag", "{}");
    keys0 = util::toInt(util::field(util::field(bag, "items"), "21"));
    chests0 = util::toInt(util::field(util::field(bag, "items"), "12"));
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The grants in their order, each with its message.
  for (const char* m : {"젬*50", "금화*5000", "청동 열쇠*3 획득", "보석 상자*2 획득", "발송 성공"})
    EXPECT_TRUE(shown(r, m)) << m;
  EXPECT_EQ(countIn(r.log, "devserver: getMailReward uid"), 1u);
  auto rec = state().player(mage);
  EXPECT_EQ(util::toInt(util::field(*rec, "ug")), gems0 + 50);
  EXPECT_EQ(util::toInt(util::field(*rec, "ucoin")), gold0 + 5000);
  Json bag = data(mage, "bag", "{}");
  EXPECT_EQ(util::toInt(bag["items"]["21"]), keys0 + 3);
  EXPECT_EQ(util::toInt(bag["items"]["12"]), chests0 + 2);
  // The claimed mail is gone; the notice and the personal mail stay; the answer reached the warrior.
  EXPECT_EQ(data(mage, "mailbox").size(), 2u);
  Json answer = data(warrior, "mailbox");
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(answer[0]["mcontent"], "고마워요!");
  EXPECT_EQ(answer[1]["mcontent"], "내일 같이 사냥해요");
}

TEST_F(MailScripts, AnAnswerToAFullMailboxIsRefusedWithTheServersText) {
  const int cap = so.mailboxCap;
  Outcome r = run("mail_to_full_mailbox.txt", [&](game::Client&) {
    const long long now = static_cast<long long>(clock.now());
    devserver::deliverMail(
        state(), mage,
        {{"mtype", 3}, {"mtitle", "데모전사"}, {"mcontent", "함께 모험해요!"}, {"count", warrior}, {"ts", now}}, now);
    for (size_t i = data(warrior, "mailbox").size(); i < static_cast<size_t>(cap); ++i)
      devserver::deliverMail(state(), warrior, {{"mtype", 0}, {"mcontent", "공지"}}, now);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, devserver::kMsgMailboxFull));
  EXPECT_FALSE(shown(r, "발송 성공"));
  EXPECT_EQ(countIn(r.log, "devserver: mailToFriend uid"), 1u);
  Json box = data(warrior, "mailbox");
  EXPECT_EQ(box.size(), static_cast<size_t>(cap));
  for (const Json& m : box) EXPECT_NE(m["mcontent"], "자리 있어요?");
}

}  // namespace

}  // namespace scripted_runs_test
