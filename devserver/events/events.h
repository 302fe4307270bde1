// What the event command files of this folder share, and their registrations.
#pragma once
#include "util/json.h"

namespace devserver {

// Forward declarations are enough, since both types appear below only as references; a source that
// uses their members includes the full definitions itself.
struct CommandContext;
class CommandGroup;

// The whole "getGiftInfoNew" result for the player: [1, gifts, paygift, mooncard].
util::Json giftInfoResult(CommandContext& c);

// The group is passed by reference so that the commands land in the caller's own group and not in
// a copy. The handlers themselves can stay private to their source, as only the registration is
// declared here.
void registerActivityListCommands(CommandGroup& g);
void registerVipCommands(CommandGroup& g);
void registerGiftClaimCommands(CommandGroup& g);
void registerCdKeyCommands(CommandGroup& g);
void registerTaskCommands(CommandGroup& g);
void registerLevelEventCommands(CommandGroup& g);
void registerActClaimCommands(CommandGroup& g);
// The three commands added here work on one stored record, so a change to its keys concerns all of
// them.
void registerGrowthFundCommands(CommandGroup& g);
void registerActLadderCommands(CommandGroup& g);
void registerActMilestoneCommands(CommandGroup& g);
void registerActSpendingCommands(CommandGroup& g);
void registerWorldLevelCommands(CommandGroup& g);
void registerBuffPackageCommands(CommandGroup& g);
void registerFestivalCommands(CommandGroup& g);
void registerHalloweenCommands(CommandGroup& g);
void registerDrawCommands(CommandGroup& g);
void registerPorridgeCommands(CommandGroup& g);
void registerPackageCommands(CommandGroup& g);
void registerExchangeCommands(CommandGroup& g);
void registerDiscountCommands(CommandGroup& g);
void registerCardCommands(CommandGroup& g);
void registerExploreCommands(CommandGroup& g);
void registerRouletteCommands(CommandGroup& g);
void registerLuckyNumberCommands(CommandGroup& g);
void registerRewardListCommands(CommandGroup& g);
void registerLevelListCommands(CommandGroup& g);

}  // namespace devserver
