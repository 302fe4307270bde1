// What the event dialogs' commands share: the event run and the server day,
// a player's own state of one event, and crediting a fixed grant.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "util/json.h"

namespace devserver {

struct CommandContext;
struct ServerContext;
struct Player;

inline constexpr long long kDaySeconds = 86400;

// The refusals several events' commands answer alike.
inline constexpr const char* kMsgNoGems = "젬이 부족합니다.";
inline constexpr const char* kMsgBought = "이미 구매한 패키지입니다.";
inline constexpr const char* kMsgBadPackage = "잘못된 패키지입니다.";
inline constexpr const char* kMsgGemsShort = "젬 부족";

// The events run in 30-day windows of server seconds (as the event list names them).
long long runStart(const CommandContext& c);
long long runEnd(const CommandContext& c);
// The server's day (it turns at 22:00 UTC, as the login gift's).
long long serverDay(const CommandContext& c);
long long serverDay(const ServerContext& s);
// "이벤트 남은 기간: N일": the days left in the current run, a day begun counting whole.
std::string daysLeftText(const CommandContext& c);

// The player's state of one event (an object; {} when none or unreadable).
util::Json playerData(CommandContext& c, const std::string& key);
void setPlayerData(CommandContext& c, const std::string& key, const util::Json& value);

// Item id and count; 1 is coins and 2 gems (the record's), the rest go into the bag.
using Grant = std::vector<std::pair<long long, long long>>;
util::Json itemRecords(const Grant& g);
// Credits the grant to the player and returns it as an ItemRecord list.
util::Json credit(Player& p, const Grant& g);
// The gems the player has charged, as this server recorded them (`vippay`).
long long chargedGems(const Player& p);
// The gems charged on each server day of the current run. The server's only
// record of charged gems is the total (`vippay`), so each day's are the growth
// of that total seen on the day (player_data "chargedays": the last total seen
// and the gems of each day); a player first seen with a total counts it on that
// day. Brings the record up to the total and returns it: {last, days: {"<day>": gems}}.
util::Json chargeDays(CommandContext& c, const Player& p);
// The gems charged on the current server day, by that record.
long long gemsChargedToday(CommandContext& c, const Player& p);

}  // namespace devserver
