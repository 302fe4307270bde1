// Lists from a server are read only as far as their caps, the first entries
// in their order: what no screen shows is never decoded or drawn.
#include <gtest/gtest.h>

#include <functional>

#include "game/events/activity_replies.h"
#include "game/social/club_replies.h"
#include "game/social/friend_replies.h"
#include "game/social/mail_replies.h"

namespace {

using util::Json;

Json many(size_t n, const std::function<Json(size_t)>& entry) {
  Json list = Json::array();
  for (size_t i = 0; i < n; ++i) list.push_back(entry(i));
  return list;
}

TEST(ListCaps, EachListIsReadToItsCapInItsOrder) {
  const size_t n = 5000;
  auto record = [](size_t i) { return Json{{"uid", i + 1}, {"mid", i + 1}, {"cid", i + 1}, {"said", i + 1}, {"gid", i + 1}}; };
  struct Case {
    const char* what;
    std::function<std::pair<size_t, long long>()> read;  // the count kept and the last id kept
    size_t cap;
  } cases[] = {
      {"events",
       [&] {
         auto r = game::decodeReply<std::vector<game::ActivityInfo>>("getGiftActivity", game::activityListReply(),
                                                                     Json::array({1, many(n, record)}));
         return std::make_pair(r->size(), r->back().said);
       },
       game::kMaxListEntries},
      {"guilds offered",
       [&] {
         auto r = game::decodeReply<game::ClubFetch>("getMyClub", game::clubFetchResult(), Json::array({2, many(n, record)}));
         return std::make_pair(r->clubs.size(), util::toInt(r->clubs.back()["cid"]));
       },
       game::kMaxListEntries},
      {"guild rows",
       [&] {
         auto r = game::decodeReply<game::ClubRows>("getClubMember", game::clubRowsResult(), Json::array({1, many(n, record)}));
         return std::make_pair(r->rows.size(), util::toInt(r->rows.back()["cid"]));
       },
       game::kMaxListEntries},
      {"friends",
       [&] {
         auto r = game::decodeReply<game::FriendList>("getFriend", game::friendListReply(), Json::array({1, many(n, record), 50}));
         return std::make_pair(r->friends.size(), static_cast<long long>(r->friends.back().uid));
       },
       game::kMaxListEntries},
      {"mails",
       [&] {
         auto r = game::decodeReply<game::MailList>("getMail", game::mailListReply(), Json::array({1, many(n, record)}));
         return std::make_pair(r->mails.size(), r->mails.back().mid);
       },
       game::kMaxMails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [kept, last] = c.read();
    EXPECT_EQ(kept, c.cap);
    EXPECT_EQ(last, static_cast<long long>(c.cap));
  }
}

}  // namespace
