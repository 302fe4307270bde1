// The guild commands of the local server: founding and its price, joining
// and its refusals, the daily sign-in and the guild's level, the search, the
// power requirement, the group mail, the member list, the ranking and
// leaving, with the state kept across a restart.
#include <filesystem>

#include "devserver/social/social_state.h"
#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace club_commands_test {

using namespace dstest;

namespace {

namespace fs = std::filesystem;

// Two heroes on an in-memory server with a hand-moved clock. a can found a guild (level 30, 500
// gems); b at level 15 may join one, which takes 12, but not found one, which takes 18.
class ClubCommands : public DevServerTest {
 protected:
  void SetUp() override {
    o = memoryOptions();
    // The server reads the time through this pointer, so days and weeks pass when a test calls
    // advanceBy. It has to be set before startWith hands the options over.
    o.clock = &clock;
    startWith(o);
    a = hero("guild-a", "길드장님", 30, 500);
    b = hero("guild-b", "가입자", 15, 800);
  }
  // Logs in first, because the record must exist before it can be changed, then overwrites level
  // and gems. Calling it again for the same account sets both anew.
  Session hero(const std::string& account, const std::string& name, long long level, long long gems) {
    Session s = heroSession(port, account, name);
    server->state().updatePlayer(s.uid, [&](Json& r) {
      r["ulv"] = level;
      r["ug"] = gems;
    });
    return s;
  }
  // The envelope's first value says that the call went through; the command's own answer is the
  // second. A refusal such as [0, text] therefore passes the check here and is left to the caller
  // to judge.
  Json send(const Session& s, const std::string& func, const Json& params) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  // Reads the stored record past the commands, as a copy: it does not follow later changes, so
  // tests call it again after each step. The player must exist, since the result is dereferenced
  // unchecked.
  Json record(const Session& s) { return *server->state().player(s.uid); }
  // Founds a guild and returns its id. The founder must be at level 18 or above and pays 100 gems,
  // so a is left with 400 after it.
  long long found(const Session& s, const std::string& name) {
    Json r = send(s, "createClub", Json::array({name}));
    EXPECT_EQ(r[0], 1) << r.dump();
    return util::toInt(util::field(r[2], "cid"));
  }
  devserver::Options o;
  util::ManualClock clock;
  Session a, b;
};

TEST_F(ClubCommands, FoundingChargesGemsAndMakesTheFounderMaster) {
  // A player without a guild gets code 2 and a list of guilds to choose from; a member gets code
  // 1, the membership and the guild.
  Json before = send(a, "getMyClub", Json::array({500}));
  ASSERT_EQ(before[0], 2);
  EXPECT_EQ(before[1].size(), 2u);  // the two guilds the world starts with

  Json r = send(a, "createClub", Json::array({"  은하수  "}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1]["state"], 1000);
  EXPECT_EQ(r[1]["signleft"], -1);
  EXPECT_EQ(r[2]["cname"], "은하수");  // trimmed
  EXPECT_EQ(r[2]["clv"], 1);
  EXPECT_EQ(r[2]["count"], 1);
  EXPECT_EQ(r[2]["maxcount"], 22);
  // 500 gems less the price of 100.
  EXPECT_EQ(record(a)["ug"], 400);
  EXPECT_EQ(record(a)["cid"], r[2]["cid"]);  // the chat's guild channel reads it
  EXPECT_EQ(record(a)["cname"], "은하수");

  Json mine = send(a, "getMyClub", Json::array({500}));
  ASSERT_EQ(mine[0], 1);
  EXPECT_EQ(mine[2]["cid"], r[2]["cid"]);
}

TEST_F(ClubCommands, FoundingRefusals) {
  // Each of the two misses one condition by one: level 17 where 18 is needed, and 99 gems where
  // founding costs 100. The poor one has level 20, so the gems are what stops him.
  Session low = hero("guild-low", "새내기", 17, 500);
  Session poor = hero("guild-poor", "빈털터리", 20, 99);
  struct Case {
    const Session* who;
    std::string name;
    const char* text;
  } cases[] = {
      {&low, "낮은길드", "캐릭터 18레벨 길드 창설 가능"},
      {&poor, "가난한길드", "젬이 부족합니다."},
      {&a, "   ", "길드명 입력"},
      {&a, "가나다라마바사아자", "길드명이 너무 깁니다."},  // 27 bytes
      {&a, "새벽 기사단", "이미 존재하는 길드명입니다."},
  };
  // The blank name counts as no name because names are trimmed first, and the last one belongs to
  // a guild the world starts with.
  for (const Case& c : cases) {
    Json r = send(*c.who, "createClub", Json::array({c.name}));
    EXPECT_EQ(r, Json::array({0, c.text})) << c.name;
  }
  EXPECT_EQ(record(poor)["ug"], 99);  // a refusal charges nothing
  found(a, "은하수");
  // a still has 400 gems and a free name here, so membership is the one reason left for refusing.
  EXPECT_EQ(send(a, "createClub", Json::array({"또하나"})), Json::array({0, "이미 길드에 가입되어 있습니다."}));
}

TEST_F(ClubCommands, JoiningChecksLevelPowerAndTheWaitAfterLeaving) {
  const long long cid = found(a, "은하수");
  // The requirement travels as text, the way a player types it, and is compared as a number below.
  send(a, "setClubZhanli", Json::array({"1000", cid}));
  server->state().updatePlayer(b.uid, [](Json& r) { r["zhanli"] = 999; });
  EXPECT_EQ(send(b, "joinClub", Json::array({cid})), Json::array({0, "전투력이 부족하여 가입할 수 없습니다."}));
  server->state().updatePlayer(b.uid, [](Json& r) { r["zhanli"] = 1000; });  // equal power suffices
  Json r = send(b, "joinClub", Json::array({cid}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1]["state"], 1);
  EXPECT_EQ(r[2]["count"], 2);

  // Just the code is checked here. The same command succeeds for a master who is the last member,
  // as the restart test shows.
  EXPECT_EQ(send(a, "exitClub", Json::array({0, cid}))[0], 0);  // the master stays while others remain
  EXPECT_EQ(send(b, "exitClub", Json::array({0, cid})), Json::array({1}));
  EXPECT_EQ(record(b)["cid"], 0);
  EXPECT_EQ(send(b, "joinClub", Json::array({1})),
            Json::array({0, "길드 퇴출 후 24시간 내에는 다른 길드에 가입하실 수 없습니다."}));
  // The wait ends at exactly 24 hours, not a second later.
  clock.advanceBy(24 * 3600);
  EXPECT_EQ(send(b, "joinClub", Json::array({1}))[0], 1);

  // One level short of the 12 that joining needs.
  Session low = hero("guild-low", "새내기", 11, 0);
  EXPECT_EQ(send(low, "joinClub", Json::array({2})), Json::array({0, "캐릭터 12레벨 길드 기능 오픈"}));
  EXPECT_EQ(send(a, "joinClub", Json::array({999}))[0], 0);
}

TEST_F(ClubCommands, SignInOnceADayAndTheGuildLevelsUp) {
  const long long cid = found(a, "은하수");
  server->state().updatePlayer(a.uid, [](Json& r) { r["ucoin"] = 0; });
  // One sign-in short of the first level's 3000.
  Json world = *server->state().dataJson(0, "clubs");
  // A sign-in adds 10 experience, so 2995 becomes 3005; the level takes 3000 and the remaining 5
  // must carry over into level 2.
  world["guilds"][std::to_string(cid)]["exp"] = 2995;
  // The guilds live in one document kept under player 0. What was read is a copy, so the edit
  // counts once it is written back.
  server->state().setDataJson(0, "clubs", world);

  // The answer gives the contribution, the guild's activity and the gold earned; the lines below
  // find the same 20, 10 and 1000 in the stored state.
  EXPECT_EQ(send(a, "checkinClub", Json::array({cid})), Json::array({1, 20, 10, 1000}));
  Json mine = send(a, "getMyClub", Json::array({0}));
  EXPECT_EQ(mine[1]["signleft"], 0);
  EXPECT_EQ(mine[1]["score"], 20);
  EXPECT_EQ(mine[2]["clv"], 2);
  EXPECT_EQ(mine[2]["exp"], 5);
  EXPECT_EQ(mine[2]["cactive"], 10);
  EXPECT_EQ(record(a)["ucoin"], 1000);
  EXPECT_EQ(send(a, "checkinClub", Json::array({cid})), Json::array({0, "오늘은 이미 출석하셨습니다."}));
  EXPECT_EQ(send(b, "checkinClub", Json::array({cid})), Json::array({0, "길드에 가입되어 있지 않습니다."}));
  // A full day later the sign-in is open again, and its gold has grown with the guild from 1000 to
  // 2000.
  clock.advanceBy(24 * 3600);
  EXPECT_EQ(send(a, "checkinClub", Json::array({cid})), Json::array({1, 20, 10, 2000}));  // level 2 now
}

// The group mail keeps to the master's sending rate, and a member whose
// mailbox is full gets none of it while the others do.
TEST_F(ClubCommands, GroupMailKeepsToTheRateAndPassesFullMailboxesBy) {
  const long long cid = found(a, "우편길드");
  send(b, "joinClub", Json::array({cid}));
  Session d = hero("guild-d", "셋째", 15, 0);
  send(d, "joinClub", Json::array({cid}));
  const long long now = static_cast<long long>(clock.now());
  // Fills b's mailbox to its cap directly, without spending any of the master's sending rate.
  for (int i = 0; i < o.mailboxCap; ++i)
    devserver::deliverMail(server->state(), b.uid, {{"mtype", 0}, {"mcontent", "공지"}}, now);
  // The master is told of success although one member had no room: a full mailbox does not fail
  // the whole mailing.
  EXPECT_EQ(send(a, "mailToMember", Json::array({cid, "모두 보세요"})), Json::array({1, "단체 우편을 보냈습니다."}));
  EXPECT_EQ(send(b, "getMail", Json::array())[1].size(), static_cast<size_t>(o.mailboxCap));
  EXPECT_EQ(send(d, "getMail", Json::array())[1].size(), 1u);
  // Counts from 1 because the mail above already used one of the allowed sendings. The loop uses
  // up the rest, so the next one is refused.
  for (int i = 1; i < o.mailSendLimit; ++i) EXPECT_EQ(send(a, "mailToMember", Json::array({cid, "또"}))[0], 1) << i;
  EXPECT_EQ(send(a, "mailToMember", Json::array({cid, "한 번 더"})), Json::array({0, devserver::kMsgMailTooOften}));
  clock.advanceBy(o.mailSendWindowSeconds);
  EXPECT_EQ(send(a, "mailToMember", Json::array({cid, "다시"}))[0], 1);
  // One window's worth of mails plus the one after the wait; the refused mail must not have
  // reached anybody.
  EXPECT_EQ(send(d, "getMail", Json::array())[1].size(), static_cast<size_t>(o.mailSendLimit) + 1);
}

TEST_F(ClubCommands, SearchRequirementMailMembersAndRanking) {
  const long long cid = found(a, "은하수");
  // A text of digits finds a guild by its id, and part of a name is enough to find one by name, as
  // the next search shows.
  Json byId = send(b, "findClub", Json::array({std::to_string(cid)}));
  ASSERT_EQ(byId[1].size(), 1u);
  EXPECT_EQ(byId[1][0]["cname"], "은하수");
  EXPECT_EQ(send(b, "findClub", Json::array({"늑대"}))[1][0]["cid"], 2);
  EXPECT_EQ(send(b, "findClub", Json::array({"없는이름"}))[1], Json::array());

  // Digits followed by a letter are refused as a whole; reading the leading 12 would set a wrong
  // requirement without a word.
  EXPECT_EQ(send(a, "setClubZhanli", Json::array({"12만", cid})), Json::array({0, "전투력 요구치는 숫자로 입력해주세요."}));
  EXPECT_EQ(send(a, "setClubZhanli", Json::array({"1200", cid})), Json::array({1}));
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[2]["zhanli"], 1200);

  // Lifts b over the 1200 just set, or joining would be refused and the member checks below would
  // fail for the wrong reason.
  server->state().updatePlayer(b.uid, [](Json& r) { r["zhanli"] = 5000; });
  send(b, "joinClub", Json::array({cid}));
  EXPECT_EQ(send(b, "setClubZhanli", Json::array({"1", cid})), Json::array({0, "길드장만 설정 가능"}));
  EXPECT_EQ(send(b, "mailToMember", Json::array({cid, "nihao"})), Json::array({0, "단체 우편은 길드장만 보낼 수 있습니다"}));
  EXPECT_EQ(send(a, "mailToMember", Json::array({cid, "nihao"})), Json::array({1, "단체 우편을 보냈습니다."}));
  // The member finds it in the mailbox as a mail from the master; the master gets none.
  Json box = send(b, "getMail", Json::array())[1];
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0]["mtype"], 3);
  EXPECT_EQ(box[0]["mtitle"], "길드장님");
  EXPECT_EQ(box[0]["mcontent"], "nihao");
  // In a group mail the count field carries the sender's id, not an amount.
  EXPECT_EQ(box[0]["count"], a.uid);
  EXPECT_EQ(send(a, "getMail", Json::array())[1], Json::array());

  // b last did something before this hour and a is the one asking, so the list must show 3600
  // seconds for b and 0 for a.
  clock.advanceBy(3600);
  Json members = send(a, "getClubMember", Json::array({cid}))[1];
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]["uname"], "길드장님");
  EXPECT_EQ(members[0]["tsleave"], 0);  // the asker
  EXPECT_EQ(members[1]["uname"], "가입자");
  EXPECT_EQ(members[1]["tsleave"], 3600);
  EXPECT_EQ(members[1]["state"], 1);

  Json rank = send(b, "getClubRank", Json::array({0}))[1];
  ASSERT_EQ(rank.size(), 3u);
  EXPECT_EQ(rank[0]["cname"], "새벽 기사단");  // level 3
  EXPECT_EQ(rank[0]["uname"], "새벽검");
  EXPECT_EQ(rank[1]["cname"], "붉은 늑대");  // level 1 and no experience, like the new guild: the older first
  EXPECT_EQ(rank[1]["uname"], "늑대왕");
  EXPECT_EQ(rank[2]["cname"], "은하수");
  EXPECT_EQ(rank[2]["uname"], "길드장님");
}

TEST_F(ClubCommands, TheLastMemberLeavingEndsTheGuildAndStateOutlivesARestart) {
  // The process id keeps runs at the same time out of each other's directory; the removal clears
  // what an aborted run with the same id may have left.
  fs::path dir = fs::temp_directory_path() / ("club-state-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The fixture's server keeps its state in memory, so it is replaced by one with a directory. Its
  // players go with it, which is why a is made again below.
  server.reset();
  o.stateDir = dir.string();
  startWith(o);
  a = hero("guild-a", "길드장님", 30, 500);
  const long long cid = found(a, "은하수");
  // Destroys the server before another opens the same directory, so whatever the second one knows
  // must have come from disk.
  server.reset();
  startWith(o);
  // A plain login, not hero(), which would overwrite the level and gems in the restored record.
  a = loginOne(port, "guild-a");
  Json mine = send(a, "getMyClub", Json::array({0}));
  ASSERT_EQ(mine[0], 1);
  EXPECT_EQ(mine[2]["cname"], "은하수");
  EXPECT_EQ(send(a, "exitClub", Json::array({0, cid})), Json::array({1}));
  EXPECT_EQ(send(a, "findClub", Json::array({std::to_string(cid)}))[1], Json::array());
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[0], 2);
  // The server goes first, so that it is not still using the directory when it is deleted.
  server.reset();
  fs::remove_all(dir);
}

TEST_F(ClubCommands, PostsExpulsionHandOverNoticeAndDissolving) {
  const long long cid = found(a, "은하수");
  Session c = hero("guild-c", "셋째", 20, 0);
  Session d = hero("guild-d", "넷째", 20, 0);
  for (const Session* s : {&b, &c, &d}) ASSERT_EQ(send(*s, "joinClub", Json::array({cid}))[0], 1);
  // Reads a player's post from his own membership: 1000 is the master, 100 a vice master and 1 a
  // plain member.
  auto post = [&](const Session& s) { return util::toInt(util::field(send(s, "getMyClub", Json::array({0}))[1], "state")); };

  // Only the master names vice masters, at most two.
  EXPECT_EQ(send(b, "upMember", Json::array({c.uid, cid})), Json::array({0, "길드장만 설정 가능"}));
  EXPECT_EQ(send(a, "upMember", Json::array({b.uid, cid})), Json::array({1}));
  EXPECT_EQ(send(a, "upMember", Json::array({b.uid, cid})), Json::array({0, "이미 부길드장입니다."}));
  EXPECT_EQ(send(a, "upMember", Json::array({c.uid, cid})), Json::array({1}));
  // b and c hold both posts at this moment. c is demoted next, which leaves him a plain member for
  // the checks further down.
  EXPECT_EQ(send(a, "upMember", Json::array({d.uid, cid})), Json::array({0, "부길드장은 최대 2명입니다."}));
  EXPECT_EQ(send(a, "downMember", Json::array({c.uid, cid})), Json::array({1}));
  EXPECT_EQ(send(a, "downMember", Json::array({c.uid, cid})), Json::array({0, "부길드장이 아닙니다."}));
  EXPECT_EQ(post(b), 100);
  EXPECT_EQ(post(c), 1);

  // Positions: the master's, front or back.
  EXPECT_EQ(send(b, "setMemberPos", Json::array({c.uid, cid, 2})), Json::array({0, "길드장만 설정 가능"}));
  // Front and back are 1 and 2, so 3 is the first value out of range.
  EXPECT_EQ(send(a, "setMemberPos", Json::array({c.uid, cid, 3}))[0], 0);
  EXPECT_EQ(send(a, "setMemberPos", Json::array({c.uid, cid, 2})), Json::array({1}));
  const Json promoted = send(a, "getClubMember", Json::array({cid}));  // kept: the loop reads into it
  for (const Json& e : promoted[1])
    if (e["uid"] == c.uid) {
      EXPECT_EQ(e["pos"], 2);
    }

  // A vice master expels plain members only; the expelled may join again at once.
  EXPECT_EQ(send(c, "delMember", Json::array({d.uid, cid})), Json::array({0, "길드장과 부길드장만 조작 가능"}));
  EXPECT_EQ(send(b, "delMember", Json::array({a.uid, cid})),
            Json::array({0, "자신보다 낮은 직위의 길드원만 제명할 수 있습니다."}));
  EXPECT_EQ(send(b, "delMember", Json::array({d.uid, cid})), Json::array({1}));
  EXPECT_EQ(record(d)["cid"], 0);
  EXPECT_EQ(send(d, "getMyClub", Json::array({0}))[0], 2);
  // Leaving by oneself starts a 24-hour wait; being expelled does not, so d gets into guild 2 with
  // the clock unmoved.
  EXPECT_EQ(send(d, "joinClub", Json::array({2}))[0], 1);
  EXPECT_EQ(send(a, "delMember", Json::array({d.uid, cid})), Json::array({0, "길드원을 찾을 수 없습니다."}));

  // The notice: the master's, at most 100 bytes.
  std::string notice;
  // A syllable takes three bytes in UTF-8: 34 of them make 102 and are refused. Dropping the first
  // three bytes removes one whole syllable and leaves 99, which fits.
  for (int i = 0; i < 34; ++i) notice += "가";
  EXPECT_EQ(send(a, "setClubNote", Json::array({notice, cid})), Json::array({0, "입력된 글자수가 초과되었습니다."}));
  EXPECT_EQ(send(a, "setClubNote", Json::array({notice.substr(3), cid})), Json::array({1}));
  // b is a vice master by now, and even that post may not touch the notice.
  EXPECT_EQ(send(b, "setClubNote", Json::array({"", cid})), Json::array({0, "길드장만 설정 가능"}));
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[2]["note"], notice.substr(3));

  // Handing over: the new master, the old one a plain member.
  EXPECT_EQ(send(a, "changeClub", Json::array({c.uid, cid})), Json::array({1}));
  EXPECT_EQ(post(c), 1000);
  EXPECT_EQ(post(a), 1);
  EXPECT_EQ(send(a, "delClub", Json::array({cid})), Json::array({0, "길드장만 설정 가능"}));

  // Dissolving: every member is out.
  EXPECT_EQ(send(c, "delClub", Json::array({cid})), Json::array({1}));
  for (const Session* s : {&a, &b, &c}) {
    EXPECT_EQ(record(*s)["cid"], 0);
    EXPECT_EQ(send(*s, "getMyClub", Json::array({0}))[0], 2);
  }
  // The search no longer finds the name either, so the guild itself is gone and not merely
  // emptied.
  EXPECT_EQ(send(a, "findClub", Json::array({"은하수"}))[1], Json::array());
}

TEST_F(ClubCommands, DonationsRaiseTheFundsThatTheMasterSpendsOnBuildings) {
  const long long cid = found(a, "은하수");
  server->state().updatePlayer(b.uid, [](Json& r) { r["zhanli"] = 0; });
  ASSERT_EQ(send(b, "joinClub", Json::array({cid}))[0], 1);
  // Balances chosen to run into the limits: 30000 gold pays one donation of 20000 and not a
  // second, and VIP 2 falls short of the 5 that the third kind asks for.
  server->state().updatePlayer(b.uid, [](Json& r) {
    r["ucoin"] = 30000;
    r["ug"] = 500;
    r["vip"] = 2;
  });
  EXPECT_EQ(send(b, "clubinfo", Json::array()), Json::array({1, 0, 1, 0, 0}));

  EXPECT_EQ(send(b, "donateclub", Json::array({cid, 1})), Json::array({1, "공헌 성공! 길드공헌+30", {{"itemid", 8}, {"count", 0}}}));
  EXPECT_EQ(send(b, "donateclub", Json::array({cid, 1})), Json::array({0, "금화가 부족합니다."}));
  EXPECT_EQ(send(b, "donateclub", Json::array({cid, 2})), Json::array({1, "공헌 성공! 길드공헌+100", {{"itemid", 8}, {"count", 20}}}));
  EXPECT_EQ(send(b, "donateclub", Json::array({cid, 3})), Json::array({0, "VIP5 이상만 공헌 가능"}));
  EXPECT_EQ(send(b, "donateclub", Json::array({cid, 4}))[0], 0);
  Json rec = record(b);
  // 30000 less one donation of 20000; the refused second one took nothing. The gems fell by 40,
  // from 500 to 460.
  EXPECT_EQ(rec["ucoin"], 10000);
  EXPECT_EQ(rec["ug"], 460);
  Json mine = send(b, "getMyClub", Json::array({0}));
  // 30 from the gold donation and 100 from the gem donation. The guild's activity rises by the
  // same 130, while its funds grow by 50.
  EXPECT_EQ(mine[1]["score"], 130);
  EXPECT_EQ(mine[2]["cmoney"], 50);
  EXPECT_EQ(mine[2]["cactive"], 130);

  // The ranking is the bare list, the most donated first.
  Json rank = send(a, "donateRank", Json::array({cid}));
  ASSERT_TRUE(rank.is_array());
  ASSERT_EQ(rank.size(), 2u);
  EXPECT_EQ(rank[0]["uname"], "가입자");
  EXPECT_EQ(rank[0]["clbmoney"], 50);
  EXPECT_EQ(rank[1]["state"], 1000);
  Session out = hero("guild-out", "밖", 20, 0);
  EXPECT_EQ(send(out, "donateRank", Json::array({cid})), Json::array({0, "길드에 가입되어 있지 않습니다."}));

  // The academy needs 500 funds; the shop 900 and the guild level.
  EXPECT_EQ(send(b, "schoolclub", Json::array()), Json::array({0, "길드장만 조작 가능"}));
  // The donations brought 50 funds, far from the 500 needed.
  EXPECT_EQ(send(a, "schoolclub", Json::array()), Json::array({0, "길드자금이 부족합니다."}));
  Json world = *server->state().dataJson(0, "clubs");
  // Enough for both buildings with some to spare: 1500 less 500 for the academy and 900 for the
  // shop leaves the 100 checked at the end.
  world["guilds"][std::to_string(cid)]["cmoney"] = 1500;
  server->state().setDataJson(0, "clubs", world);
  EXPECT_EQ(send(a, "schoolclub", Json::array()), Json::array({1, "스킬 아카데미 승급 성공!"}));
  EXPECT_EQ(send(a, "shopclub", Json::array()), Json::array({1, "공헌상점 승급 성공!"}));
  EXPECT_EQ(send(a, "shopclub", Json::array()), Json::array({0, "길드 레벨이 부족합니다."}));  // level 2 needs guild level 2
  Json g = send(a, "getMyClub", Json::array({0}))[2];
  EXPECT_EQ(g["schoollv"], 1);
  EXPECT_EQ(g["shoplv"], 1);
  EXPECT_EQ(g["cmoney"], 100);
}

TEST_F(ClubCommands, ShopPricesRiseWeeklyCountsAndSkillsNeedTheAcademy) {
  const long long cid = found(a, "은하수");
  // Changes the named fields of a's membership and keeps the others, since update merges instead
  // of replacing. This sets up contribution and skills without days of sign-ins.
  auto setMembership = [&](const Json& changes) {
    Json m = *server->state().dataJson(a.uid, "club");
    m.update(changes);
    server->state().setDataJson(a.uid, "club", m);
  };
  setMembership({{"score", 2000}});
  Json world = *server->state().dataJson(0, "clubs");
  // Gives the guild its first shop level directly, without the funds the master would pay.
  world["guilds"][std::to_string(cid)]["shoplv"] = 1;
  server->state().setDataJson(0, "clubs", world);

  EXPECT_EQ(send(a, "clubexchange", Json::array({12})), Json::array({1, "구매 성공", 0, 0, 0, {{"itemid", 12}, {"count", 8}}}));
  EXPECT_EQ(send(a, "clubexchange", Json::array({12}))[0], 1);
  Json mine = send(a, "getMyClub", Json::array({0}));
  EXPECT_EQ(mine[1]["citem1"], 2);
  // The price climbs with each purchase of the week: 475, 570, 760, then 1045. From 2000 the first
  // two leave 955, the third leaves 195, and the fourth is too dear.
  EXPECT_EQ(mine[1]["score"], 2000 - 475 - 570);
  EXPECT_EQ(send(a, "clubexchange", Json::array({12}))[0], 1);  // 760 of the 955 left
  EXPECT_EQ(send(a, "clubexchange", Json::array({12})), Json::array({0, "길드 공헌이 부족합니다."}));  // 1045 > 195
  EXPECT_EQ(send(a, "clubexchange", Json::array({99}))[0], 0);
  // The new week sets the purchase count back to 0.
  clock.advanceBy(7 * 24 * 3600);
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[1]["citem1"], 0) << "a new week";

  // Skills: the academy level of the row, the contribution and the gold.
  server->state().updatePlayer(a.uid, [](Json& r) { r["ucoin"] = 100000; });
  setMembership({{"score", 5000}});
  // Contribution and gold are both plentiful here, so the missing academy is the reason that
  // remains.
  EXPECT_EQ(send(a, "clubskill", Json::array({1})), Json::array({0, "스킬 아카데미 레벨이 부족합니다."}));
  world = *server->state().dataJson(0, "clubs");
  // Academy level 3 carries the skill through two steps, to 101 and 102; the third step needs
  // level 5.
  world["guilds"][std::to_string(cid)]["schoollv"] = 3;
  server->state().setDataJson(0, "clubs", world);
  EXPECT_EQ(send(a, "clubskill", Json::array({1})), Json::array({1, "길드 스킬 학습 성공!"}));
  EXPECT_EQ(send(a, "clubskill", Json::array({1})), Json::array({1, "길드 스킬 학습 성공!"}));
  EXPECT_EQ(send(a, "clubskill", Json::array({1})), Json::array({0, "스킬 아카데미 레벨이 부족합니다."}));  // 103 needs 5
  mine = send(a, "getMyClub", Json::array({0}));
  EXPECT_EQ(mine[1]["cskill1"], 102);
  // The steps cost 200 and 400 contribution, and 20000 and 40000 gold. The refused third one must
  // not add to either sum.
  EXPECT_EQ(mine[1]["score"], 5000 - 200 - 400);
  EXPECT_EQ(record(a)["ucoin"], 100000 - 20000 - 40000);
  EXPECT_EQ(send(a, "clubskill", Json::array({9}))[0], 0);
  // Puts the second skill at its last step directly, so that the refusal for a finished skill can
  // be seen without learning all of it.
  setMembership({{"cskill2", 205}});
  EXPECT_EQ(send(a, "clubskill", Json::array({2})), Json::array({0, "이미 최고 레벨입니다"}));
}

TEST_F(ClubCommands, BossFightsOpenJoinCheerAndEnd) {
  const long long cid = found(a, "은하수");
  // 100 gems pay for exactly five cheers at 20 each, so the sixth is refused for want of gems,
  // well before the limit of ten.
  server->state().updatePlayer(b.uid, [](Json& r) {
    r["zhanli"] = 2000;
    r["ug"] = 100;
  });
  ASSERT_EQ(send(b, "joinClub", Json::array({cid}))[0], 1);
  server->state().updatePlayer(a.uid, [](Json& r) { r["zhanli"] = 3000; });

  EXPECT_EQ(send(b, "openBoss", Json::array({cid})), Json::array({0, "길드장과 부길드장만 조작 가능"}));
  EXPECT_EQ(send(a, "joinBoss", Json::array({cid})), Json::array({0, "진행 중인 괴수토벌전이 없습니다."}));
  Json opened = send(a, "openBoss", Json::array({cid}));
  ASSERT_EQ(opened[0], 1) << opened.dump();
  EXPECT_EQ(opened[1]["bosshp"], 10000);
  EXPECT_EQ(opened[1]["bossleft"], 1800);
  EXPECT_EQ(opened[1]["freeboss"], 1);
  EXPECT_EQ(send(a, "openBoss", Json::array({cid})), Json::array({0, "괴수토벌전이 이미 진행 중입니다."}));

  // Cheers: 20 gems each, at most ten; they raise the damage.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(send(b, "encourageAtk", Json::array({cid})), Json::array({1, i, 20}));
  EXPECT_EQ(send(b, "encourageAtk", Json::array({cid})), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(record(b)["ug"], 0);
  // Read back at this point instead of assuming the 2000 written above, because the stored power
  // may differ from it by now.
  const long long power = util::toInt(record(b)["zhanli"]);  // the worn set's
  Json joined = send(b, "joinBoss", Json::array({cid}));
  ASSERT_EQ(joined[0], 1);
  const long long dealt = util::toInt(joined[1]["tempscore"]);
  // With a power of 100, for example, doubling and the cheers give 400, so the damage may lie
  // between 359 and 441. The extra 1 on each side allows for rounding.
  EXPECT_GE(dealt, power * 2 * 2 * 90 / 100 - 1);  // power x 2, +100 % for five cheers, within 10 %
  EXPECT_LE(dealt, power * 2 * 2 * 110 / 100 + 1);
  EXPECT_GT(util::toInt(joined[1]["bossts"]), 0);
  EXPECT_EQ(send(b, "joinBoss", Json::array({cid})), Json::array({0, "이미 괴수토벌전에 참가하셨습니다."}));
  Json mine = send(a, "getMyClub", Json::array({0}));
  EXPECT_EQ(mine[2]["bosstemphp"], 10000 - dealt);

  // The master's blow ends the boss, left with 5 hit points: it rises a level and pays who fought.
  Json world = *server->state().dataJson(0, "clubs");
  // With 5 hit points left any blow of a's is fatal whatever the random spread, and the damage
  // credited stops at those 5.
  world["guilds"][std::to_string(cid)]["bosstemphp"] = 5;
  server->state().setDataJson(0, "clubs", world);
  Json last = send(a, "joinBoss", Json::array({cid}));
  ASSERT_EQ(last[0], 1);
  EXPECT_EQ(last[1]["tempscore"], 5);
  Json after = send(b, "getMyClub", Json::array({0}));
  // No hit points means that no fight is running; the same value marks the fight that times out
  // below.
  EXPECT_EQ(after[2]["bosshp"], 0);
  EXPECT_EQ(after[2]["bosslv"], 2);
  EXPECT_EQ(after[1]["score"], 400);

  // Time runs out on the second free fight; the third opening costs 3000 activity.
  ASSERT_EQ(send(a, "openBoss", Json::array({cid}))[0], 1);
  // One second past the 1800 that a fight lasts. Asking for the guild is enough to show it as
  // ended.
  clock.advanceBy(1801);
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[2]["bosshp"], 0);
  EXPECT_EQ(send(a, "openBoss", Json::array({cid})), Json::array({0, "길드 활약도가 부족합니다."}));
  // The new week gives back both free openings; the count had read 1 after the first was used.
  clock.advanceBy(7 * 24 * 3600);
  EXPECT_EQ(send(a, "getMyClub", Json::array({0}))[2]["freeboss"], 2) << "a new week";
}

TEST_F(ClubCommands, TheWeeklyWarRegistersRunsItsStagesAndKeepsCheers) {
  // The test clock starts one day into a week: registration is open.
  Json info = send(a, "getCvcInfo", Json::array({0}));
  // The third value is the seconds left to register: four days from here, so registration closes
  // five days into the week. The second counts the registered guilds, 15 further down.
  EXPECT_EQ(info, Json::array({2, 0, 4 * 24 * 3600, 0, 0}));
  EXPECT_EQ(send(a, "joinCvc", Json::array({0})), Json::array({0, "길드에 가입되어 있지 않습니다."}));
  std::vector<Session> masters;
  std::vector<long long> cids;
  // Each master can found at level 20, and his 300 gems cover the founding and two rolls of cheers
  // at 100 each.
  for (int i = 0; i < 16; ++i) {
    Session s = hero("war-" + std::to_string(i), "전쟁" + std::to_string(i), 20, 300);
    cids.push_back(found(s, "전쟁길드" + std::to_string(i)));
    masters.push_back(s);
  }
  server->state().updatePlayer(b.uid, [](Json& r) { r["zhanli"] = 0; });
  ASSERT_EQ(send(b, "joinClub", Json::array({cids[0]}))[0], 1);
  EXPECT_EQ(send(b, "joinCvc", Json::array({cids[0]})), Json::array({0, "길드장과 부길드장만 신청 가능"}));
  // The sixteenth guild stays out on purpose: it keeps the field one short of the sixteen needed
  // and serves as the unregistered guild below.
  for (size_t i = 0; i < 15; ++i) ASSERT_EQ(send(masters[i], "joinCvc", Json::array({cids[i]})), Json::array({1}));
  EXPECT_EQ(send(masters[0], "joinCvc", Json::array({cids[0]})), Json::array({0, "이미 신청하셨습니다."}));
  EXPECT_EQ(send(masters[0], "getCvcInfo", Json::array({cids[0]}))[0], 3);
  EXPECT_EQ(send(masters[15], "getCvcInfo", Json::array({cids[15]}))[1], 15);

  // Cheers: 100 gems a roll of one bonus, kept only when saved.
  EXPECT_EQ(send(masters[15], "addBuffForCvcbattle", Json::array()), Json::array({0, "길드전에 신청한 길드만 응원할 수 있습니다."}));
  Json roll = send(masters[0], "addBuffForCvcbattle", Json::array());
  ASSERT_EQ(roll[0], 1);
  // Exactly one of the two bonuses may be set by a roll, hence the comparison of two comparisons.
  EXPECT_TRUE((roll[1] == 0) != (roll[2] == 0)) << roll.dump();
  EXPECT_EQ(record(masters[0])["ug"], 100);
  Json saved = send(masters[0], "checkBuffForCvcbattle", Json::array());
  EXPECT_EQ(saved, Json::array({1, roll[1], roll[2]}));
  // Spends the last 100 gems on a second roll that is never saved, so the bonuses kept must still
  // be those of the first.
  send(masters[0], "addBuffForCvcbattle", Json::array());
  EXPECT_EQ(send(masters[0], "addBuffForCvcbattle", Json::array()), Json::array({0, "젬 부족"}));
  Json kept = send(masters[0], "getCvcInfo", Json::array({cids[0]}));
  EXPECT_EQ(kept[3], saved[1]) << "an unsaved roll changes nothing";
  EXPECT_EQ(kept[4], saved[2]);

  // Fifteen guilds are too few: no war this week.
  clock.advanceBy(4 * 24 * 3600);
  EXPECT_EQ(send(masters[0], "getCvcInfo", Json::array({cids[0]})),
            Json::array({0, "신청한 길드가 부족하여 이번 주 길드전은 열리지 않습니다."}));
  EXPECT_EQ(send(masters[15], "joinCvc", Json::array({cids[15]})), Json::array({0, "길드전 신청 기간이 아닙니다."}));

  // Next week, with sixteen: the field of 32, stage by stage.
  clock.advanceBy(2 * 24 * 3600 + 3600);
  for (size_t i = 0; i < 16; ++i) ASSERT_EQ(send(masters[i], "joinCvc", Json::array({cids[i]})), Json::array({1}));
  EXPECT_EQ(send(masters[0], "getCvcInfo", Json::array({cids[0]}))[3], 0) << "cheers start again every week";
  // One hour in, plus four days less an hour, plus a day, is exactly five days into the week: the
  // first stage begins.
  clock.advanceBy(4 * 24 * 3600 - 3600 + 24 * 3600);
  info = send(masters[0], "getCvcInfo", Json::array({cids[0]}));
  EXPECT_EQ(info[0], 7);
  EXPECT_EQ(info[1], 1);
  EXPECT_EQ(send(b, "getCvcInfo", Json::array({0}))[0], 7) << "a member of a registered guild";
  EXPECT_EQ(send(a, "getCvcInfo", Json::array({0}))[0], 6);
  EXPECT_EQ(send(a, "getNowCvcList", Json::array({0}))[1], Json::array()) << "nothing decided in the preliminaries";
  // Sixteen guilds registered, yet the field is 32 strong, so registered guilds alone do not fill
  // it.
  Json field = send(a, "getNextCvcList", Json::array({0}))[1];
  EXPECT_EQ(field.size(), 32u);
  // The war takes two days in seven stages; whole-number division makes this step 24685 seconds.
  clock.advanceBy(172800 / 7);
  Json decided = send(a, "getNowCvcList", Json::array({0}))[1];
  // The 32 meet in pairs, which gives 16 decided matches and leaves 16 guilds for the next stage.
  ASSERT_EQ(decided.size(), 16u);
  EXPECT_EQ(send(a, "getNextCvcList", Json::array({0}))[1].size(), 16u);
  const Json& m = decided[0];
  const std::string winner = m["result"] == 1 ? m["cname"].get<std::string>() : m["armname"].get<std::string>();
  Json log = send(a, "getCvclog", Json::array({m["logid"]}));
  ASSERT_EQ(log[0], 1);
  EXPECT_EQ(log[1]["win"], m["cbid"]);
  EXPECT_EQ(log[1]["log"].size(), 2u);
  EXPECT_EQ(send(a, "getCvclog", Json::array({12345}))[0], 0);
  // The same week's tournament every time it is asked.
  EXPECT_EQ(send(b, "getNowCvcList", Json::array({0}))[1], decided);
  // 148114 seconds, which with the 24685 before make 172799: the last second of the two days,
  // still inside the seventh stage.
  clock.advanceBy(6 * 172800 / 7);
  EXPECT_EQ(send(a, "getCvcInfo", Json::array({0}))[1], 7);
  EXPECT_EQ(send(a, "getNowCvcList", Json::array({0}))[1].size(), 1u) << "the final";
  (void)winner;
}

}  // namespace

}  // namespace club_commands_test
