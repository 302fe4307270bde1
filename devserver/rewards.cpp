/*
 * Sums items 1 and 2 into the record in place with no floor at zero, so a caller charging a cost
 * must check the balance first.
 */
#include "devserver/rewards.h"

#include "devserver/battle_rules.h"

namespace devserver {

void credit(Player& p, long long item, long long n) {
  if (item == 1 || item == 2) {
    const char* field = item == 1 ? "ucoin" : "ug";
    p.record[field] = util::toNumber(util::field(p.record, field)) + static_cast<double>(n);
  } else {
    p.bag.add(item, n);
  }
}

void credit(Player& p, long long item, long long n, util::Json& granted) {
  credit(p, item, n);
  addItemRecord(granted, item, n);
}

}  // namespace devserver
