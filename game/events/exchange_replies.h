// The replies of the item-exchange events (gnome tears, Christmas tickets,
// roses, outings and coupons).
#pragma once
#include <optional>
#include <string>

#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

// "getGoblinNum": [1, tears, time text (optional)]; the tears as the text shown.
struct GoblinNum {
  std::string tears;
  std::optional<std::string> time;
};
Decoder<GoblinNum> goblinNumReply();
// "getGoblinItem": [1, one item record, tears left]. The record must be an
// object; its count as sent (a granted piece's record included) goes whole
// to the bag.
struct GoblinItem {
  ItemRecord item;
  std::string tearsLeft;  // as the text shown
};
Decoder<GoblinItem> goblinItemReply();

// The ticket record: v1 for the 15/50 exchanges, v2 one package per full ten.
struct TicketRecord {
  long long v1 = 0, v2 = 0;
};
// "getAct29Info": [1, ticket record, time text].
struct Act29Info {
  TicketRecord tickets;
  std::string time;
};
Decoder<Act29Info> act29InfoReply();
// "getAct29Reward": [1, reward list, ticket record].
struct Act29Reward {
  util::Json rewards;
  TicketRecord tickets;
};
Decoder<Act29Reward> act29RewardReply();

// "getAct36Info": [1, record with v8 (the roses), time text].
struct Act36Info {
  long long roses = 0;
  std::string time;
};
Decoder<Act36Info> act36InfoReply();
// "getAct36Reward" and the other replies that bring only a reward list: [1, list].
Decoder<util::Json> rewardListReply();

// The outing record: v1 coupons, v2 free outings used today, v3/v4 rows 3 and 4 taken.
struct OutingRecord {
  long long v1 = 0, v2 = 0, v3 = 0, v4 = 0;
};
// "getAct56Info": [1, outing record].
Decoder<OutingRecord> act56InfoReply();
// "getAct56Reward", "getAct56Free": [1, reward list, outing record].
struct Act56Reward {
  util::Json rewards;
  OutingRecord outing;
};
Decoder<Act56Reward> act56RewardReply();

}  // namespace game
