// "getChatRecent": the summaries of the speakers asked for, in the order
// asked, without ids that name nobody.
#include "tests/devserver/helpers.h"

namespace chat_commands_test {

using namespace dstest;

TEST_F(DevServerTest, ChatRecentSummarisesTheAskedSpeakersInOrder) {
  Session a = heroSession(port, "recent-a", "첫째");
  Session b = heroSession(port, "recent-b", "둘째");
  std::string ids = std::to_string(b.uid) + ",0,999999," + std::to_string(a.uid);
  Json env = playerCommand(port, a, "getChatRecent", Json::array({ids}));
  ASSERT_EQ(env[0], 1) << env.dump();
  ASSERT_EQ(env[1][0], 1);
  const Json& list = env[1][1];
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["uid"], b.uid);
  EXPECT_EQ(list[0]["uname"], "둘째");
  EXPECT_EQ(list[1]["uid"], a.uid);
  for (const char* k : {"ulv", "ujob", "sex", "senior"}) EXPECT_TRUE(list[0][k].is_number()) << k;
  // No ids at all: an empty list, not a refusal.
  env = playerCommand(port, a, "getChatRecent", Json::array({""}));
  EXPECT_EQ(env[1], Json::array({1, Json::array()}));
}

}  // namespace chat_commands_test
