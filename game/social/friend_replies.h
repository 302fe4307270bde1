// The friend commands' replies, decoded once: the friend list with its
// maximum, the incoming requests, and the mail-writing replies.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"

namespace game {

// One entry of the friend list ("friendList").
struct FriendInfo {
  long long uid = 0;
  std::string uname;
  long long ulv = 0;
  int ujob = 0, sex = 0, senior = 0;
  double tsleft = 0;  // seconds since the friend was last online
  long long pk = 0;   // 0 while a duel may be fought
  long long logid = 0;
};

// One incoming request ("friendReqlist").
struct FriendRequest {
  long long uid = 0;
  std::string uname;
  long long ulv = 0;
  int ujob = 0, sex = 0, senior = 0;
  double tsleft = 0;
};

struct FriendList {
  std::vector<FriendInfo> friends;
  long long max = 0;
};

struct FriendRequestList {
  std::vector<FriendRequest> requests;
};

// [1, list of FriendInfo, max]; entries that are not records are left out.
Decoder<FriendList> friendListReply();
// [1, list of requests].
Decoder<FriendRequestList> friendRequestListReply();

}  // namespace game
