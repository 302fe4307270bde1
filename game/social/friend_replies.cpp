/*
 * Decodes the friend list and the incoming requests. Each decoder takes the list at position 2 of
 * the reply, counted from 1, and hands it with a field table to recordsOf(), which builds the
 * typed records. The tables tie the server's keys to members, so a new field needs an entry there
 * as well as in the struct.
 */
#include "game/social/friend_replies.h"

#include "util/field_table.h"

namespace game {
namespace {

const util::FieldTable<FriendInfo>& friendFields() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto t = util::FieldTable<FriendInfo>()
                            .field("uid", &FriendInfo::uid)
                            .field("uname", &FriendInfo::uname)
                            .field("ulv", &FriendInfo::ulv)
                            .field("ujob", &FriendInfo::ujob)
                            .field("sex", &FriendInfo::sex)
                            .field("senior", &FriendInfo::senior)
                            .field("tsleft", &FriendInfo::tsleft)
                            .field("pk", &FriendInfo::pk)
                            .field("logid", &FriendInfo::logid);
  return t;
}

const util::FieldTable<FriendRequest>& requestFields() {
  static const auto t = util::FieldTable<FriendRequest>()
                            .field("uid", &FriendRequest::uid)
                            .field("uname", &FriendRequest::uname)
                            .field("ulv", &FriendRequest::ulv)
                            .field("ujob", &FriendRequest::ujob)
                            .field("sex", &FriendRequest::sex)
                            .field("senior", &FriendRequest::senior)
                            .field("tsleft", &FriendRequest::tsleft);
  return t;
}

// A reply without a list throws, but a single entry that is no record is passed over and does not
// count toward kMaxListEntries: [record, 7, record] gives two records in the server's order.
template <class T>
std::vector<T> recordsOf(const util::Json& list, const util::FieldTable<T>& fields) {
  if (!list.is_array()) throw ReplyShapeError("the list is not a list");
  std::vector<T> out;
  for (const auto& e : list) {
    if (out.size() == kMaxListEntries) break;
    if (e.is_object()) out.push_back(fields.read(e));
  }
  return out;
}

}  // namespace

Decoder<FriendList> friendListReply() {
  return resultRead<FriendList>([](const util::Json& r) {
    FriendList out;
    out.friends = recordsOf(util::at(r, 2), friendFields());
    out.max = util::toInt(util::at(r, 3));
    return out;
  });
}

Decoder<FriendRequestList> friendRequestListReply() {
  return resultRead<FriendRequestList>(
      [](const util::Json& r) { return FriendRequestList{recordsOf(util::at(r, 2), requestFields())}; });
}

}  // namespace game
