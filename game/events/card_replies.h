// The replies of the card draws (the mid-autumn gift, the card opening, the
// gem packages, the singles-day gauge).
#pragma once
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The mid-autumn record: the draws used today and the turned card's gift number.
struct DrawRecord {
  long long midnum = 0, midgift = 0;
};
// "getMidAutumnInfo": [1, record, time text].
struct Act3Info {
  DrawRecord draw;
  std::string time;
};
Decoder<Act3Info> act3InfoReply();
// "viewMidAutumnGift": [1, record].
Decoder<DrawRecord> act3DrawReply();

// "buyMidAutumnGift", "buyAct9Card": [1, the bought offer as a grant entry].
// The entry stays as sent: it goes whole to the grant messages, which read
// an item's count or a granted piece's record from it.
struct BoughtOffer {
  util::Json grant;  // an object
};
Decoder<BoughtOffer> boughtOfferReply();

// The card record of the card opening: the day's free opens, the turned card's offer.
struct CardRecord {
  long long num = 0, itemid = 0, count = 0, pos = 0;
};
// "getAct9CardInfo": [1, record, time text].
struct Act9Info {
  CardRecord card;
  std::string time;
};
Decoder<Act9Info> act9InfoReply();
// "openAct9Card": [1, record].
Decoder<CardRecord> act9CardReply();

// The gem-package record.
struct PackageRecord {
  long long pos = 0, item1 = 0, item2 = 0, price = 0, reward1 = 0, reward2 = 0, n = 0;
};
// "getGemActInfo": [1, record, time text].
struct Act5Info {
  PackageRecord record;
  std::string time;
};
Decoder<Act5Info> act5InfoReply();
// "resetGemAct", "viewGemActGift": [1, record].
Decoder<PackageRecord> act5RecordReply();
// "buyGemAct", "getGemActReward": [1, reward list, record]. The rewards are
// kept as sent (to the list cap) for the grant messages.
struct Act5Grant {
  util::Json rewards;
  PackageRecord record;
};
Decoder<Act5Grant> act5GrantReply();

// "act17info": [1, rmb, gauge, time text].
struct Act17Info {
  long long rmb = 0, gauge = 0;
  std::string time;
};
Decoder<Act17Info> act17InfoReply();
// "Act17RewardNew": [1, prize list, gauge, rmb]. The prizes are kept as sent
// (to the list cap): each goes to the bag as its item and count.
struct Act17Choice {
  util::Json rewards;
  long long gauge = 0, rmb = 0;
};
Decoder<Act17Choice> act17ChoiceReply();
// "fanpai": [1, prize list, face 1-4].
struct Act17Flip {
  util::Json rewards;
  int face = 0;
};
Decoder<Act17Flip> act17FlipReply();

}  // namespace game
