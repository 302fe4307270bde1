// What the social commands keep per player and share between their files:
// the friend lists, the mailbox and the delivery of a mail.
#pragma once
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

class CommandGroup;
class State;
struct CommandContext;

// The friend commands ("friendList", "friendReqlist", "findFriend",
// "addFriend", "delReqFriend", "delFriend").
void registerFriendCommands(CommandGroup& g);
// The mailbox ("getMail", "delMail", "getMailReward") and mail writing ("mailToFriend").
void registerMailCommands(CommandGroup& g);
// Customer-service tickets.
void registerTicketCommands(CommandGroup& g);

// The most friends a player may keep.
constexpr long long kMaxFriends = 20;

// The server's day starts at midnight of its time zone, this far east of UTC.
inline constexpr long long kZoneSeconds = 8 * 3600;
inline constexpr const char* kMsgTooLong = "입력된 글자수가 초과되었습니다.";
// The refusal result [0, text] of a social command.
inline util::Json refused(const std::string& text) { return util::Json::array({0, text}); }

// The player's friends (uids, in the order they became friends).
std::vector<long long> friendsOf(State& state, long long uid);
bool areFriends(State& state, long long a, long long b);

// A duel with a friend fought today: its log id, kept until the server's day ends.
void recordFriendDuel(CommandContext& c, long long friendUid, long long logid);

// The bounds of personal mails ("mailToFriend", "mailToMember"): a sender
// sends at most Options.mailSendLimit of them in any mailSendWindowSeconds,
// and none goes into a mailbox holding mailboxCap mails or more.
// Whether the sender of the command has sent as many as the window allows.
bool personalMailsUsedUp(CommandContext& c);
// Counts one personal mail of the sender, sent now.
void countPersonalMail(CommandContext& c);
bool mailboxFull(CommandContext& c, long long uid);
extern const char* const kMsgMailTooOften;
extern const char* const kMsgMailboxFull;

// Puts a mail (a MailInfo without `mid`) into the player's mailbox, unread;
// returns its id. Attachments of a system mail are granted once, by "getMailReward".
long long deliverMail(State& state, long long uid, util::Json mail, long long now);

}  // namespace devserver
