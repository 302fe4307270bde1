// The mailbox's replies, decoded once: the mails, the notice of a delete and
// the grants of a claim.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"

namespace game {

// One mail of "getMail".
struct MailInfo {
  long long mid = 0;
  int mtype = 0;  // 0 system, 1 team-battle report, 2 new title, 3 personal, 4 friend-duel report
  std::string mtitle;
  std::string mcontent;
  double ts = 0;
  double ucoin = 0, ug = 0, us = 0;
  int itemid = 0;
  util::Json count;   // the item's count, a battle or title id, the sender, a log id (a piece for item 6)
  std::string items;  // "id|count,id|count"
  int isread = 0;
  long long countNumber() const { return util::toInt(count); }
  // A kind-0 mail carries something to claim.
  bool hasAttachments() const;
};

// The further items of a mail: (item id, count) pairs in their order; broken pairs are left out.
std::vector<std::pair<int, long long>> mailItemPairs(const std::string& items);

// The most mails of "getMail" the mailbox reads: a hundred of its pages of
// ten. The rest stay on the server until the first are claimed or deleted.
inline constexpr size_t kMaxMails = 1000;
struct MailList {
  std::vector<MailInfo> mails;
};
struct MailNotice {
  std::string text;
};
struct MailReward {
  double gems = 0, gold = 0, stones = 0;
  std::vector<ItemRecord> items;
};

Decoder<MailList> mailListReply();
// [1, text]: the text is shown for a success as for a refusal.
Decoder<MailNotice> mailNoticeReply();
// [1, gems, gold, stones, (unread), list of ItemRecord].
Decoder<MailReward> mailRewardReply();

}  // namespace game
