// The buff packages and spending rewards: the exclusive equipment sale
// ("getAct40Info", "getAct40Reward"), the New Year package and its red-pouch
// steps ("getAct41Info", "getAct41Reward1", "getAct41Reward2") and the growth
// stages ("getAct51Info", "getAct51Reward"). The state of each is kept in
// player_data ("act40", "act41", "act51"); the gems the player spends on the
// two sales count towards the red-pouch steps.
#include <algorithm>
#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/events/event_rules.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgPieceBought = "이미 구매한 장비입니다.";
const char* const kMsgSetClosed = "이미 구매한 장비가 있어 세트를 구매할 수 없습니다.";
const char* const kMsgBadOffer = "잘못된 상품입니다.";
const char* const kMsgBadStep = "잘못된 단계입니다.";
const char* const kMsgStepShort = "소비한 젬이 부족합니다.";
const char* const kMsgStepClaimed = "이미 수령한 보상입니다.";
const char* const kMsgGrowShort = "성장치가 부족합니다.";
const char* const kMsgGrowDone = "이미 모든 단계를 달성했습니다.";

constexpr long long kHour = 3600, kDay = 86400;

// A timed bonus in the main screen's list ("getUserBuff").
void addBuff(Bag& bag, const std::string& name, long long prop, long long value, const std::string& img,
             long long endts) {
  // Appends without looking for an entry of the same name, so two packages bought in a row leave
  // two bonuses, each with its own end time in seconds.
  bag.buffs.push_back(
      {{"name", name}, {"num", 1}, {"bpvalue", prop}, {"bvalue", value}, {"imgs", img}, {"endts", endts}});
}

// The gems spent on these sales count towards the red-pouch steps.
void countSpent(CommandContext& c, long long gems) {
  // Reads the record afresh and changes v10 alone, so the claim marks v1 to v5 survive. Call it
  // inside the transaction that takes the gems, so that payment and count stay together.
  util::Json s = playerData(c, "act41");
  s["v10"] = num(s, "v10") + gems;
  c.state.setData(c.uid, "act41", s.dump());
}

// ---------------------------------------------------------------- the exclusive equipment sale
// Offers 1-3 are the pieces, 4 the three together; each piece carries a bonus for seven days.
constexpr std::array<long long, 4> kAct40Price = {588, 588, 288, 1188};
struct Piece {
  const char* name;
  long long prop, value;
  const char* img;
};
// Entry i - 1 belongs to offer i, to price i - 1 and to the mark "v" + i in the saved record, so
// reordering the pieces would change what earlier purchases mean. Bought singly they cost 588 +
// 588 + 288 = 1464 gems, against 1188 for the set.
constexpr std::array<Piece, 3> kPieces = {{
    {"전속 투구", 22, 10000, "res/equip/3024.png"},
    {"전속 갑옷", 23, 10000, "res/equip/5025.png"},
    {"전속 무기", 24, 10000, "res/equip/12027.png"},
}};

util::Json act40State(CommandContext& c) {
  util::Json s = playerData(c, "act40");
  util::Json out = util::Json::object();
  // getAct40Reward saves this object back as the whole "act40" record, so a field added to the
  // record must be listed here or the next purchase drops it.
  for (const char* k : {"v1", "v2", "v3"}) out[k] = num(s, k);
  return out;
}

util::Json getAct40Info(CommandContext& c) { return util::Json::array({1, act40State(c), daysLeftText(c)}); }

// [offer] -> [1]
util::Json getAct40Reward(CommandContext& c) {
  const long long offer = c.args.whole(1);
  // The range check guards the table lookups at offer - 1 below; the parameter declaration only
  // asks for a whole number.
  if (offer < 1 || offer > 4) return declined(kMsgBadOffer);
  util::Json result;
  // A return inside the lambda leaves only the transaction, so the answer travels out through
  // result. The refusals come before the bonuses and marks are written.
  c.state.transaction([&] {
    util::Json s = act40State(c);
    const bool anyBought = num(s, "v1") != 0 || num(s, "v2") != 0 || num(s, "v3") != 0;
    if (offer == 4 && anyBought) {
      result = declined(kMsgSetClosed);
      return;
    }
    if (offer < 4 && num(s, ("v" + std::to_string(offer)).c_str()) != 0) {
      result = declined(kMsgPieceBought);
      return;
    }
    Player p = loadHero(c);
    const long long price = kAct40Price[static_cast<size_t>(offer - 1)];
    const double gems = util::toNumber(util::field(p.record, "ug"));
    if (gems < static_cast<double>(price)) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, price, c.server);
    const long long end = c.server.nowSeconds() + 7 * kDay;
    for (long long i = 1; i <= 3; ++i) {
      // Offer 4 lets all three pieces through; offer 2 lets through only i = 2.
      if (offer != 4 && offer != i) continue;
      const Piece& piece = kPieces[static_cast<size_t>(i - 1)];
      addBuff(p.bag, piece.name, piece.prop, piece.value, piece.img, end);
      // The checks above test for nonzero, so 1 and 2 both close the piece and the set.
      s["v" + std::to_string(i)] = offer == 4 ? 2 : 1;  // 2: bought with the set
    }
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act40", s.dump());
    countSpent(c, price);
    result = util::Json::array({1});
  });
  return result;
}

// ---------------------------------------------------------------- the New Year package and the pouches
constexpr long long kPackagePrice = 158;
constexpr long long kPouchItem = 74;  // a timed gift box, opened from the bag
struct Step {
  long long pouches, spent;
};
// The amounts are running totals and claiming deducts nothing: at 1888 gems steps 1 and 2 are both
// open, worth 1 + 3 = 4 pouches.
constexpr std::array<Step, 5> kSteps = {{{1, 888}, {3, 1888}, {7, 3888}, {12, 5888}, {20, 8888}}};

util::Json act41State(CommandContext& c) {
  util::Json s = playerData(c, "act41");
  util::Json out = util::Json::object();
  // v1 to v5 are the claim marks and v10 the gem total. getAct41Reward2 writes this copy back, so
  // a field left out here would be lost on a claim.
  for (const char* k : {"v1", "v2", "v3", "v4", "v5", "v10"}) out[k] = num(s, k);
  return out;
}

util::Json getAct41Info(CommandContext& c) { return util::Json::array({1, act41State(c)}); }

void addPouches(CommandContext& c, Bag& bag, long long n, util::Json& granted) {
  // Changes only the bag in memory and the list for the reply; the caller has to save the bag. The
  // n pouches share one entry and one end time, seven days ahead.
  bag.timed.push_back(
      {{"itemid", kPouchItem}, {"count", n}, {"endts", c.server.nowSeconds() + 7 * kDay}, {"buffts", 1}});
  addItemRecord(granted, kPouchItem, n);
}

// {} -> [1, state, granted list]: the package, as often as the player pays for it.
util::Json getAct41Reward1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const double gems = util::toNumber(util::field(p.record, "ug"));
    if (gems < static_cast<double>(kPackagePrice)) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, kPackagePrice, c.server);
    util::Json granted = util::Json::array();
    const long long gold = 200000, stones = 100;
    // Gold is a field of the player record, not a bag item, though the granted list reports it as
    // item 1; the stones do go into the bag, as item 3.
    p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + static_cast<double>(gold);
    addItemRecord(granted, 1, gold);
    p.bag.add(3, stones);
    addItemRecord(granted, 3, stones);
    addPouches(c, p.bag, 1, granted);
    addBuff(p.bag, "설날 축복", 22, 10000, "res/item/72.png", c.server.nowSeconds() + kDay);
    savePlayerAndBag(c, p);
    // Must run before act41State builds the reply, so that the client sees the new total: from 800
    // gems this purchase gives 958, which opens step 1 at 888.
    countSpent(c, kPackagePrice);
    result = util::Json::array({1, act41State(c), granted});
  });
  return result;
}

// [step] -> [1, state, granted list]: the pouches of a step once the gems spent reach it, once.
util::Json getAct41Reward2(CommandContext& c) {
  const long long step = c.args.whole(1);
  if (step < 1 || step > 5) return declined(kMsgBadStep);
  util::Json result;
  c.state.transaction([&] {
    util::Json s = act41State(c);
    const Step& k = kSteps[static_cast<size_t>(step - 1)];
    const std::string key = "v" + std::to_string(step);
    // Steps don't depend on each other, so step 3 can be claimed before step 1. A step that is not
    // reached is reported as short before its claim mark is looked at.
    if (num(s, "v10") < k.spent) {
      result = declined(kMsgStepShort);
      return;
    }
    if (num(s, key.c_str()) == 1) {
      result = declined(kMsgStepClaimed);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    addPouches(c, p.bag, k.pouches, granted);
    s[key] = 1;
    savePlayerAndBag(c, p);
    // Writes the whole record as read at the start, v10 included. Gems counted between that read
    // and this line would be overwritten.
    c.state.setData(c.uid, "act41", s.dump());
    result = util::Json::array({1, s, granted});
  });
  return result;
}

// ---------------------------------------------------------------- the growth stages
// Points grow every hour by the rate of the next stage (1, 2, 3); stage s is granted at 200 x s points.
struct Stage {
  const char* buff;
  long long prop, value, days, stones, dust;
};
// Indexed by the number of stages already granted, so entry 0 is the reward for reaching stage 1.
constexpr std::array<Stage, 3> kStages = {{
    {"슬픈 어릿광대", 25, 1000, 3, 200, 20},
    {"초보의 짖궂은 장난", 26, 2000, 3, 300, 30},
    {"독충의 왕", 24, 10000, 1, 500, 50},
}};

// Gives 200, 400 and 600. These are totals, as a claim takes no points away.
long long stageNeeds(long long stage) { return 200 * stage; }

// The growth record with the hours since the last count added; saved.
util::Json act51Growth(CommandContext& c) {
  util::Json s = playerData(c, "act51");
  const long long now = c.server.nowSeconds();
  long long stage = std::clamp(num(s, "v1"), 0LL, 3LL), points = std::max(0LL, num(s, "v10"));
  // A record without a time starts counting now, with no hours credited.
  long long since = s.contains("ts") ? num(s, "ts") : now;
  // If the clock was set back, the saved time lies ahead; without this the hours would be negative
  // and take points away.
  if (since > now) since = now;
  const long long hours = (now - since) / kHour;
  // All the hours since the last count use the current stage's rate. From zero, stage 1 takes 200
  // hours at 1 point; the next 200 points take 100 hours at 2. At stage 3 points keep growing by
  // 3.
  points += hours * std::min(stage + 1, 3LL);
  // Moves the time on by whole hours only, so the remainder isn't lost: 9000 seconds after the
  // last count, 2 hours are credited and 1800 seconds carry over.
  s = {{"v1", stage}, {"v10", points}, {"ts", since + hours * kHour}};
  c.state.setData(c.uid, "act51", s.dump());
  return {{"v1", stage}, {"v10", points}};
}

util::Json getAct51Info(CommandContext& c) {
  util::Json growth;
  // Even this query writes the record, so reading and saving share one transaction.
  c.state.transaction([&] { growth = act51Growth(c); });
  return util::Json::array({1, growth, {{"said", 10051}, {"timenote", daysLeftText(c)}}});
}

// {} -> [1, granted list, growth record]: the next stage once its points are reached.
util::Json getAct51Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    // Credits the elapsed hours at the old rate before the stage goes up; raised first, they would
    // be counted at the faster rate.
    util::Json g = act51Growth(c);
    const long long stage = num(g, "v1"), points = num(g, "v10");
    if (stage >= 3) {
      result = declined(kMsgGrowDone);
      return;
    }
    if (points < stageNeeds(stage + 1)) {
      result = declined(kMsgGrowShort);
      return;
    }
    const Stage& k = kStages[static_cast<size_t>(stage)];
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    p.bag.add(3, k.stones);
    addItemRecord(granted, 3, k.stones);
    p.bag.add(10, k.dust);
    addItemRecord(granted, 10, k.dust);
    addBuff(p.bag, k.buff, k.prop, k.value, "res/item/73.png", c.server.nowSeconds() + k.days * kDay);
    savePlayerAndBag(c, p);
    // Read again because g has no ts. Saving g instead would make the next count start from that
    // moment and lose the time since the last full hour.
    util::Json s = playerData(c, "act51");
    s["v1"] = stage + 1;
    c.state.setData(c.uid, "act51", s.dump());
    // Points are returned undiminished, so 450 points at stage 0 allow two claims in a row, at 200
    // and at 400.
    result = util::Json::array({1, granted, {{"v1", stage + 1}, {"v10", points}}});
  });
  return result;
}

}  // namespace

// The parameter list of each entry is what the dispatcher checks before the handler runs, and its
// order must match the positions the handler reads: whole("offer") is c.args.whole(1). Ranges are
// left to the handlers.
void registerBuffPackageCommands(CommandGroup& g) {
  g.add({"getAct40Info", getAct40Info, {},
         "[1, {v1, v2, v3: 0 while the piece is not bought}, time text]"});
  g.add({"getAct40Reward", getAct40Reward, {whole("offer")},
         "[1]: piece 1-3 (588, 588, 288 gems) or the set 4 (1188, only while no piece is bought), each piece a "
         "seven-day bonus; [0, message] for a piece bought, the set closed, short of gems or an offer not 1-4"});
  g.add({"getAct41Info", getAct41Info, {}, "[1, {v1..v5: step claimed, v10: gems spent on the sales}]"});
  g.add({"getAct41Reward1", getAct41Reward1, {},
         "[1, state, granted list]: the New Year package for 158 gems (gold, stones, a red pouch, a day's bonus); "
         "[0, message] short of gems"});
  g.add({"getAct41Reward2", getAct41Reward2, {whole("step")},
         "[1, state, granted list]: the red pouches (item 74) of step 1-5 (1/3/7/12/20 at 888/1888/3888/5888/8888 "
         "gems spent), once; [0, message] below the step, claimed or a step not 1-5"});
  g.add({"getAct51Info", getAct51Info, {},
         "[1, {v1: stage 0-3, v10: points}, {said, timenote}]: points grow hourly by 1, 2 or 3 (the next stage)"});
  g.add({"getAct51Reward", getAct51Reward, {},
         "[1, granted list, growth record]: the next stage at 200/400/600 points (stones, dust, a bonus); "
         "[0, message] short of points or all stages reached"});
}

}  // namespace devserver
