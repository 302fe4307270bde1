// Using items from the bag: gem chests, equipment materials, medal
// experience, runes (which grade a skill in all four sets), the timed stacks
// (an activity item's gifts, a buff), and merging or dismantling gems.
#include <algorithm>
#include <random>

#include "devserver/bag/bag_ops.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/hero/skill_sets.h"
#include "devserver/inventory.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// useMaterials checks for and removes the same kMaterialsPerPiece, so the price of a piece changes
// here alone.
constexpr long long kMaterial = 4, kMaterialsPerPiece = 10;
constexpr long long kGemChest = 12, kGoodGemChest = 13;
// These amounts are both charged and reported back by upGemnew1, but its help text below spells
// the numbers out and has to be edited by hand.
constexpr long long kMergeGold = 10000000, kMergeGems = 100, kMergeGain = 20;
constexpr long long kBuffSeconds = 3600;

// A refusal has the shape [0, text], while success starts with 1. Inside the transactions below,
// refusals return before the first save call, so a new check belongs above the saves too.
util::Json useFailed(const char* text) { return util::Json::array({0, text}); }

// Both ends are included. The distribution requires lo <= hi, so a smaller hi is raised to lo and
// the call then returns lo.
long long pick(std::mt19937& rng, long long lo, long long hi) {
  return std::uniform_int_distribution<long long>(lo, std::max(lo, hi))(rng);
}

// Medal experience per item.
long long medalExp(long long item) {
  // Zero doubles as "not a medal item": useItems refuses on it, so a new medal needs a non-zero
  // case here.
  switch (item) {
    case 61: return 100;
    case 62: return 500;
    case 63: return 2000;
    default: return 0;
  }
}

// [chest, count] -> [1, [gem ids]]: one gem per chest opened, at most as many chests as held.
util::Json openGem(CommandContext& c) {
  long long chest = c.args.whole(1), want = c.args.whole(2);
  if (chest != kGemChest && chest != kGoodGemChest) return useFailed("사용할 수 없는 아이템입니다.");
  // Only the request is limited to 1 or 10; the number really opened may lie between, as with 10
  // asked and 3 held, which opens 3.
  if (want != 1 && want != 10) return useFailed(kMsgBadParam);
  util::Json result;
  // The return statements in the lambda leave only the lambda, so the reply travels out through
  // result, which must be set on every path.
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    long long n = std::min(want, bag.count(chest));
    if (n <= 0) {
      result = useFailed("보석 상자가 없습니다.");
      return;
    }
    util::Json gems = util::Json::array();
    for (long long i = 0; i < n; ++i) {
      long long level = chest == kGemChest ? 1 : pick(c.rng, 2, 3);
      // A gem id is colour * 100 + level, so colour 3 at level 2 is 302. gemColour and gemLevel
      // take the id apart the same way.
      long long gem = pick(c.rng, 1, 4) * 100 + level;
      bag.add(gem, 1);
      gems.push_back(gem);
    }
    // n was capped by the held count, so this cannot take more chests than there are. Only the bag
    // changed, hence no savePlayer here.
    bag.add(chest, -n);
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, gems});
  });
  return result;
}

// [item, count] -> [1, experience, items used]: medal experience for a hero with an advanced class.
util::Json useItems(CommandContext& c) {
  long long item = c.args.whole(1), want = c.args.whole(2);
  if (medalExp(item) == 0) return useFailed("사용할 수 없는 아이템입니다.");
  if (want <= 0) return useFailed(kMsgBadParam);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    if (num(r, "senior") == 0) {
      result = useFailed("승급을 하지 않아 사용하실 수 없습니다");
      return;
    }
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    long long n = std::min(want, bag.count(item));
    if (n <= 0) {
      result = useFailed("아이템이 부족합니다.");
      return;
    }
    // The reply carries this total and the number really used: asking for 5 of item 62 with 3 held
    // gives 3 * 500 = 1500 and 3.
    long long exp = n * medalExp(item);
    bag.add(item, -n);
    // The experience lives in the player record and the items in the bag, so both saves are
    // needed, within the one transaction.
    r["seniorexp"] = num(r, "seniorexp") + exp;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, exp, n});
  });
  return result;
}

// [rune] -> [1, battle set, arena set, combat power, team set, boss set]: the rune's skill
// takes the rune's grade in the hero's skills and in every set.
util::Json upgradeSkill(CommandContext& c) {
  long long rune = c.args.whole(1);
  const util::Json& row = tables::row(c.server, "cfg_item", "itemid", rune);
  if (num(row, "type") != 3 || rune < 1000) return useFailed("사용할 수 없는 아이템입니다.");
  // A rune id is the skill's base followed by one digit of grade: 10235 splits into base 1023 and
  // grade 5.
  long long base = rune / 10;
  int grade = static_cast<int>(rune % 10);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (bag.count(rune) <= 0) {
      result = useFailed("룬이 없습니다.");
      return;
    }
    SkillSets s = loadSkillSets(c.state, c.uid, bag);
    std::vector<long long> all = allSkills(r, s, c.server);
    // Ids are compared by base, so a skill the hero has at another grade still counts as known.
    bool known = std::any_of(all.begin(), all.end(), [&](long long id) { return baseSkill(id) == base; });
    if (!known) {
      result = useFailed("배울 수 없는 스킬입니다.");
      return;
    }
    // Only a strictly higher grade goes through; an equal or lower one is refused before the rune
    // is spent.
    if (s.grades[base] >= grade) {
      result = useFailed("이미 배운 스킬입니다.");
      return;
    }
    s.grades[base] = grade;
    // The rune's own id is also the id of the skill at that grade, so it overwrites the matching
    // entries in place. Both loops bind by reference; copies would lose the change.
    for (auto& [name, ids] : s.sets)
      for (long long& id : ids)
        if (baseSkill(id) == base) id = rune;
    bag.add(rune, -1);
    saveSkillSets(c.state, c.uid, s, bag);
    // Combat power is worked out after the grade is stored and the rune removed, then kept in the
    // record, so savePlayer has to follow.
    r["zhanli"] = combatPower(heroStats(r, bag));
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, joinIds(s.sets["skill"]), joinIds(s.sets["pvpskill"]), r["zhanli"],
                                joinIds(s.sets["cvcskill"]), joinIds(s.sets["bossskill"])});
  });
  return result;
}

// The timed stack of an item and end time that has charges left and has not ended.
util::Json* liveStack(Bag& bag, long long item, long long endts, long long now) {
  // The end time is part of the key, since one item may have several stacks. A stack ending
  // exactly now is already over. The pointer leads into bag.timed, so edits reach saveBag, but it
  // dangles if that vector grows or is reassigned.
  for (util::Json& t : bag.timed)
    if (num(t, "itemid") == item && num(t, "endts") == endts && num(t, "count") > 0 && endts > now) return &t;
  return nullptr;
}

// [item, end time] -> [1, ItemRecords]: one charge of an activity item, its gifts credited.
util::Json useActItem(CommandContext& c) {
  long long item = c.args.whole(1), endts = c.args.whole(2);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json* stack = liveStack(bag, item, endts, c.server.nowSeconds());
    // The null test must come first, as the second half dereferences the stack. Kind 1 is used
    // here; useBuff takes the kinds other than 0 and 1.
    if (!stack || num(*stack, "buffts") != 1) {
      result = useFailed("사용할 수 없는 아이템입니다.");
      return;
    }
    (*stack)["count"] = num(*stack, "count") - 1;
    long long gold = 5000, stones = pick(c.rng, 2, 5);
    // Gold is credited to the record's ucoin and not to the bag, although the reply lists it as
    // item 1 beside the stones.
    r["ucoin"] = num(r, "ucoin") + gold;
    bag.add(3, stones);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array(
        {1, util::Json::array({{{"itemid", 1}, {"count", gold}}, {{"itemid", 3}, {"count", stones}}})});
  });
  return result;
}

// [item, end time] -> [1]: one charge of a buff item becomes an hour's bonus ("getUserBuff" lists it).
util::Json useBuff(CommandContext& c) {
  long long item = c.args.whole(1), endts = c.args.whole(2);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    long long now = c.server.nowSeconds();
    util::Json* stack = liveStack(bag, item, endts, now);
    // Kind 0 covers both a missing stack and one that is no buff.
    long long kind = stack ? num(*stack, "buffts") : 0;
    if (!stack || kind == 0 || kind == 1) {
      result = useFailed("사용할 수 없는 아이템입니다.");
      return;
    }
    (*stack)["count"] = num(*stack, "count") - 1;
    const util::Json& row = tables::row(c.server, "cfg_item", "itemid", item);
    // Bonus property by item: experience (23) or gold (22) doubled, else the drop rate (24).
    long long prop = item == 71 ? 23 : item == 72 ? 22 : 24;
    // The bonus runs from the moment of use, whatever end time the stack had. A second use appends
    // another entry and does not extend the first.
    bag.buffs.push_back({{"name", util::toText(util::field(row, "name"))},
                         {"num", 1},
                         {"bpvalue", prop},
                         {"bvalue", 10000},
                         {"imgs", "res/item/" + std::to_string(item) + ".png"},
                         {"endts", now + kBuffSeconds}});
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1});
  });
  return result;
}

// [gem] -> [1, costs, gains]: 100 level-1 gems and 10,000,000 gold make 20 level-4 gems of the colour.
util::Json upGemnew1(CommandContext& c) {
  long long gem = c.args.whole(1);
  // The level sits in the last two digits, so adding 3 keeps the colour: 201 becomes 204. An id
  // that is no gem has level 0 and is refused here as well.
  if (gemLevel(gem) != 1 || tables::row(c.server, "cfg_gem", "itemid", gem + 3).is_null())
    return useFailed("1레벨 보석만 합성할 수 있습니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (num(r, "ucoin") < kMergeGold) {
      result = useFailed("금전부족");
      return;
    }
    if (bag.count(gem) < kMergeGems) {
      result = useFailed("젬 수 부족");
      return;
    }
    // Gold and gems were both checked above, so neither subtraction can go below zero.
    r["ucoin"] = num(r, "ucoin") - kMergeGold;
    bag.add(gem, -kMergeGems);
    bag.add(gem + 3, kMergeGain);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1,
                                util::Json::array({{{"itemid", 1}, {"count", kMergeGold}},
                                                   {{"itemid", gem}, {"count", kMergeGems}}}),
                                util::Json::array({{{"itemid", gem + 3}, {"count", kMergeGain}}})});
  });
  return result;
}

// [gem] -> [1, ItemRecords]: one gem of level 4 or more becomes the lower gems its row names.
util::Json downGem(CommandContext& c) {
  long long gem = c.args.whole(1);
  const util::Json& row = tables::row(c.server, "cfg_gem", "itemid", gem);
  long long to = num(row, "downto"), n = num(row, "downnum");
  // Level 0, meaning no gem, also falls under 4. A row without a positive target and amount is
  // refused, so no gem is spent for nothing.
  if (gemLevel(gem) < 4 || to <= 0 || n <= 0) return useFailed("분해할 수 없는 보석입니다.");
  util::Json result;
  c.state.transaction([&] {
    Bag bag = loadBag(c.state, c.uid, playerRecord(c), c.server);
    if (bag.count(gem) <= 0) {
      result = useFailed("보석이 없습니다.");
      return;
    }
    bag.add(gem, -1);
    bag.add(to, n);
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, util::Json::array({{{"itemid", to}, {"count", n}}})});
  });
  return result;
}

}  // namespace

// Returns 0 for anything that is not a gem: 315 gives colour 3, while 316, 300 and 515 give 0.
// Four-digit ids such as runes fail on the colour range.
int gemColour(long long id) {
  long long colour = id / 100, level = id % 100;
  return colour >= 1 && colour <= 4 && level >= 1 && level <= 15 ? static_cast<int>(colour) : 0;
}
// Going through gemColour first keeps ids like 1004 from passing as level 4.
int gemLevel(long long id) { return gemColour(id) ? static_cast<int>(id % 100) : 0; }

// [4] -> [1, EquipRecord]: ten materials become a piece fit for the hero, of its level at most.
util::Json useMaterials(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (bag.count(kMaterial) < kMaterialsPerPiece) {
      result = useFailed("장비 재료가 부족합니다.");
      return;
    }
    // The level passed on is at least 1, even for a record with 0. A null model means no fitting
    // piece, and the materials are still untouched at that point.
    const util::Json* model = dropModel(c.server, num(r, "ujob"), std::max(1LL, num(r, "ulv")), c.rng);
    if (!model) {
      result = useFailed("만들 수 있는 장비가 없습니다.");
      return;
    }
    // The repeated entries are weights for an even draw of index 0 to 4: grades 1 and 2 come up
    // 40% each, grade 3 20%.
    static const int kGrades[] = {1, 1, 2, 2, 3};
    util::Json piece = makeEquip(*model, kGrades[pick(c.rng, 0, 4)], bag, c.rng);
    // The piece is copied into the bag, not moved, because the reply below still needs it.
    bag.equips.push_back(piece);
    bag.add(kMaterial, -kMaterialsPerPiece);
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, piece});
  });
  return result;
}

// The argument descriptions follow the positions the handlers read with whole(1) and whole(2), so
// the two must stay in the same order.
void registerItemUseCommands(CommandGroup& g) {
  g.add({"openGem",
         openGem,
         {whole("chest"), whole("count 1 or 10")},
         "[1, [gem ids]]: one gem per chest opened (item 12 level 1, item 13 level 2-3, random colour), at "
         "most "
         "the chests held; [0, message] without a chest"});
  g.add({"useItems",
         useItems,
         {whole("item"), whole("count")},
         "[1, medal experience, items used]: items 61/62/63 give 100/500/2000 each to `seniorexp`; [0, "
         "message] "
         "without an advanced class or the items"});
  g.add({"upgradeSkill",
         upgradeSkill,
         {whole("rune")},
         "[1, battle set, arena set, combat power, team set, boss set] (comma lists): the rune's skill (id / "
         "10) takes its grade (id mod 10) everywhere; [0, message] without the rune, for another job's skill "
         "or a grade held already"});
  g.add({"useActItem",
         useActItem,
         {whole("item"), whole("end time")},
         "[1, ItemRecords]: one charge of an activity stack (buffts 1) gives 5000 gold and 2-5 stones; [0, "
         "message] for another stack or none left"});
  g.add({"useBuff",
         useBuff,
         {whole("item"), whole("end time")},
         "[1]: one charge of a buff stack (buffts 2 or more) becomes an hour's bonus in \"getUserBuff\"; [0, "
         "message] otherwise"});
  g.add({"upGemnew1",
         upGemnew1,
         {whole("gem")},
         "[1, costs, gains]: 100 level-1 gems and 10,000,000 gold make 20 level-4 gems of the colour; [0, "
         "message] without them"});
  // The upper bound of 15 comes from gemColour and the lower bound of 4 from downGem itself; a
  // change to either makes this text stale.
  g.add({"downGem",
         downGem,
         {whole("gem")},
         "[1, ItemRecords]: a gem of level 4-15 becomes `downnum` of its `downto`; [0, message] otherwise"});
}

}  // namespace devserver
