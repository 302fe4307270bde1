// Purchases for real money: the packages this server sells (its own copy of
// the charge table, whatever price a client names), the trade codes handed
// out for them, and the credit of a paid one. There is no store here; a
// tester pays a trade from the administration (docs/devserver.md).
#pragma once
#include <map>
#include <optional>
#include <string>

#include "util/json.h"

namespace devserver {

struct CommandContext;
class CommandGroup;

struct ChargePackage {
  long long price = 0;  // won
  long long gems = 0;   // the gems bought (they count towards VIP)
  long long bonus = 0;  // gems given on top (they do not)
};
// The charge table by row: row 1 the monthly card, rows 2-6 the gem packages.
// Prices and gems are the same everywhere; the bonuses are those the charge
// screen of the trade's platform shows: "kr" (the phone build's own store) has
// its table, every other platform (the desktop's "local" among them) the other.
const std::map<long long, ChargePackage>& chargePackages(const std::string& platform = "local");
inline constexpr long long kMonthlyCardRow = 1;
inline constexpr long long kMonthlyCardDays = 30;
inline constexpr long long kFreeAmountMin = 2000;  // the free amount's least price (kind 3)

// Whether the server sells (kind, price, gems): kind 1 a package of rows 2-6,
// kind 2 the monthly card, kind 3 a free amount of at least 2000 won at 10
// gems a won. Empty when it does; else the reason, for the log.
std::string purchaseProblem(long long kind, long long price, long long gems);

// A trade code for the player's purchase, kept unpaid (player_data 0 "trade:<code>").
long long openTrade(CommandContext& c, const std::string& platform, long long kind, long long price, long long gems);

// Credits a paid trade as the store's report of the payment would: the gems
// (a package's bonus of the trade's platform and, at the player's first package, the first-purchase
// bonus of twice the package's gems on top), the charged total `vippay` and
// the VIP level it reaches, the first-purchase mark `paygift`, the monthly
// card's days, and the day's charge in the charge-day record. c.uid is set to
// the trade's player. A trade is paid once; the reason when it cannot be.
struct ChargeCredit {
  long long uid = 0, gems = 0, charged = 0, vip = 0;
};
std::optional<ChargeCredit> payTrade(CommandContext& c, long long code, std::string& problem);

// The VIP level a charged total reaches (cfg_vip's `pay`).
long long vipForCharged(const CommandContext& c, long long charged);

}  // namespace devserver
