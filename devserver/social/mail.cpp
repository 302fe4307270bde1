// The mailbox: the mails the server keeps for each player (system mails
// with attachments, duel and team-battle reports, titles, personal mails),
// their claims, granted once into the bag and the player record, and the
// personal mails players write to each other.
#include <algorithm>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

const char* const kMsgDeleted = "삭제 성공";
const char* const kMsgNoMail = "메일이 존재하지 않습니다.";
const char* const kMsgNothingToClaim = "받을 보상이 없습니다.";
const char* const kMsgEmptyBody = "메일 내용을 입력해주세요.";
const char* const kMsgToSelf = "자신에게 메일을 보낼 수 없습니다.";
const char* const kMsgNoRecipient = "플레이어를 찾을 수 없습니다.";
// The limit counts bytes: a Hangul syllable takes three in UTF-8, so 33 of them fit.
constexpr size_t kMaxBodyBytes = 100;

// The send times of the sender's personal mails within the window, oldest first.
util::Json recentSends(CommandContext& c) {
  util::Json sent = util::parseOrDiscarded(c.state.data(c.uid, "mailsent").value_or("[]"));
  // The bound is strict: with a window of 60 seconds at time 1000, a send at 941 still counts and
  // one at 940 has dropped out.
  const double from = static_cast<double>(c.server.nowSeconds()) - c.server.options.mailSendWindowSeconds;
  util::Json kept = util::Json::array();
  if (sent.is_array())
    for (const auto& t : sent)
      if (t.is_number() && t.get<double>() > from) kept.push_back(t);
  // The pruned list is only returned; countPersonalMail is what stores it.
  return kept;
}

// Returns a copy, oldest mail first, so a change lasts only after saveMailbox. A missing,
// unreadable or non-array text reads as an empty box.
util::Json mailbox(State& s, long long uid) {
  util::Json j = util::parseOrDiscarded(s.data(uid, "mailbox").value_or("[]"));
  return j.is_array() ? j : util::Json::array();
}
void saveMailbox(State& s, long long uid, const util::Json& box) { s.setData(uid, "mailbox", box.dump()); }

// The unread count the player info carries as `mail`.
void setUnread(State& s, long long uid, const util::Json& box) {
  // Counted afresh from the whole box, so callers pass the box just as they saved it, after every
  // change to it.
  long long unread = 0;
  for (const auto& m : box)
    if (num(m, "isread") == 0) ++unread;
  s.updatePlayer(uid, [unread](util::Json& r) { r["mail"] = unread; });
}

// Duel reports that "mailToFriendBattleLog" left for the player become kind-4 mails.
void takeDuelReports(CommandContext& c, util::Json& box) {
  // Works inside getMail's transaction: the new mails and the emptied report list are committed
  // together or not at all.
  util::Json reports = util::parseOrDiscarded(c.state.data(c.uid, "battlemail").value_or("[]"));
  if (!reports.is_array() || reports.empty()) return;
  for (const auto& r : reports) {
    auto sender = c.state.player(num(r, "from"));
    // A report whose sender no longer exists is still delivered, with an empty name.
    const std::string name = sender ? util::toText(util::field(*sender, "uname")) : std::string();
    util::Json m = {{"mtype", 4},
                    {"mtitle", name},
                    {"mcontent", name + " 님과의 친구 대결 기록입니다."},
                    {"count", num(r, "count")},
                    {"ts", num(r, "ts")},
                    {"isread", 0}};
    m["mid"] = deliverMail(c.state, c.uid, m, num(r, "ts"));
  }
  // Emptied so that the next getMail does not deliver the same reports again.
  c.state.setData(c.uid, "battlemail", "[]");
  // deliverMail wrote to the stored mailbox, not to the caller's copy; without this reread,
  // getMail would save its old copy over the new mails.
  box = mailbox(c.state, c.uid);
}

// Returns box.end() when no mail has the id. The iterator points into the given box and is good
// only until that box changes.
util::Json::iterator findMail(util::Json& box, long long mid) {
  return std::find_if(box.begin(), box.end(), [mid](const util::Json& m) { return num(m, "mid") == mid; });
}

// {} -> [1, list of MailInfo], newest first; every mail shown counts as read.
util::Json getMail(CommandContext& c) {
  util::Json out;
  c.state.transaction([&] {
    util::Json box = mailbox(c.state, c.uid);
    // Comes before the marking below, so fresh duel reports are shown and counted as read in the
    // same call.
    takeDuelReports(c, box);
    for (auto& m : box) m["isread"] = 1;
    saveMailbox(c.state, c.uid, box);
    setUnread(c.state, c.uid, box);
    util::Json list = util::Json::array();
    for (auto it = box.rbegin(); it != box.rend(); ++it) list.push_back(*it);
    out = util::Json::array({1, list});
  });
  return out;
}

// [mid] -> [1, text]
util::Json delMail(CommandContext& c) {
  // The refusal stands unless the lambda reaches its end; an early return there commits a
  // transaction that changed nothing.
  util::Json out = refused(kMsgNoMail);
  c.state.transaction([&] {
    util::Json box = mailbox(c.state, c.uid);
    auto it = findMail(box, c.args.whole(1));
    if (it == box.end()) return;
    box.erase(it);
    saveMailbox(c.state, c.uid, box);
    // The deleted mail may have been unread, so the count is taken again.
    setUnread(c.state, c.uid, box);
    out = util::Json::array({1, kMsgDeleted});
  });
  return out;
}

// "items" of a system mail: "id|count,id|count".
std::vector<std::pair<long long, long long>> itemPairs(const std::string& text) {
  // Malformed or non-positive pairs are skipped and the rest kept: "5|2,6|0,9" gives only (5, 2).
  // An id listed twice stays as two pairs.
  std::vector<std::pair<long long, long long>> out;
  if (text.empty()) return out;
  for (const std::string& pair : util::split(text, ",")) {
    auto parts = util::split(pair, "|");
    if (parts.size() != 2) continue;
    const long long id = util::toInt(util::Json(parts[0])), n = util::toInt(util::Json(parts[1]));
    if (id > 0 && n > 0) out.emplace_back(id, n);
  }
  return out;
}

// [mid] -> [1, gems, gold, stones, 0, list of ItemRecord]: the mail's attachments, once.
util::Json getMailReward(CommandContext& c) {
  util::Json out = refused(kMsgNoMail);
  // Payment and removal of the mail share one transaction, so a failure on the way leaves the mail
  // claimable and nothing paid twice.
  c.state.transaction([&] {
    util::Json box = mailbox(c.state, c.uid);
    auto it = findMail(box, c.args.whole(1));
    if (it == box.end()) return;
    const util::Json mail = *it;
    const long long kind = num(mail, "mtype");
    long long gems = 0, gold = 0, stones = 0;
    util::Json items = util::Json::array();
    if (kind == 0) {
      // Negative amounts become 0, so a claim cannot take anything from the player.
      gems = std::max(0LL, num(mail, "ug"));
      gold = std::max(0LL, num(mail, "ucoin"));
      stones = std::max(0LL, num(mail, "us"));
      std::vector<std::pair<long long, long long>> grants;
      const long long itemid = num(mail, "itemid"), count = std::max(0LL, num(mail, "count"));
      if (itemid > 0 && count > 0) {
        grants.emplace_back(itemid, count);
        // A mail with itemid 7 and count 50 grants 50 of item 7 and 50 of item 8, and both appear
        // in the reply. This applies to the itemid field only, not to pairs in "items".
        if (itemid == 7) grants.emplace_back(8, count);  // honour comes with its medal
      }
      for (const auto& p : itemPairs(util::toText(util::field(mail, "items")))) grants.push_back(p);
      // Refused before the player is loaded; the mail stays in the box until delMail removes it.
      if (gems == 0 && gold == 0 && stones == 0 && grants.empty()) {
        out = refused(kMsgNothingToClaim);
        return;
      }
      Player p = loadHero(c);
      p.record["ug"] = util::toNumber(util::field(p.record, "ug")) + gems;
      p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + gold;
      // Stones are kept in the bag as item 3, unlike gems and gold, which are fields of the
      // record. The reply gives them as a number of their own, not in the item list.
      if (stones > 0) p.bag.add(3, stones);
      for (const auto& [id, n] : grants) {
        credit(p, id, n);
        items.push_back({{"itemid", id}, {"count", n}});
      }
      savePlayerAndBag(c, p);
    } else if (kind == 2) {
      // In a kind-2 mail, "count" holds the title's id, not a quantity.
      const long long title = num(mail, "count");
      if (title > 0) {
        util::Json owned = util::parseOrDiscarded(c.state.data(c.uid, "titles").value_or("[]"));
        if (!owned.is_array()) owned = util::Json::array();
        // A title already owned is not added twice, yet the mail is still used up.
        if (std::find(owned.begin(), owned.end(), util::Json(title)) == owned.end()) owned.push_back(title);
        c.state.setData(c.uid, "titles", owned.dump());
      }
    } else {
      // Other kinds give "count" another meaning (in kind 3 it is the sender's uid), so it must
      // not be paid out.
      out = refused(kMsgNothingToClaim);
      return;
    }
    box.erase(findMail(box, num(mail, "mid")));
    saveMailbox(c.state, c.uid, box);
    // Must follow savePlayerAndBag: the record in p was loaded earlier and still carries the old
    // unread count.
    setUnread(c.state, c.uid, box);
    out = util::Json::array({1, gems, gold, stones, 0, items});
  });
  return out;
}

// [uid, text] -> [1]: a personal mail (kind 3) in that player's mailbox.
util::Json mailToFriend(CommandContext& c) {
  const long long uid = c.args.whole(1);
  const std::string text = c.args.text(2);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return refused(kMsgEmptyBody);
  if (uid == c.uid) return refused(kMsgToSelf);
  // A uid below 10000 is never looked up; player uids start at 10001, and uid 0 holds server-wide
  // values such as the mail counter.
  auto to = uid >= 10000 ? c.state.player(uid) : std::nullopt;
  auto me = c.state.player(c.uid);
  if (!to || !me) return refused(kMsgNoRecipient);
  if (personalMailsUsedUp(c)) return refused(kMsgMailTooOften);
  if (mailboxFull(c, uid)) return refused(kMsgMailboxFull);
  util::Json m = {{"mtype", 3},
                  {"mtitle", util::toText(util::field(*me, "uname"))},
                  {"mcontent", text},
                  {"count", c.uid},
                  {"ts", c.server.nowSeconds()}};
  // The mail and its count against the sender's limit are committed together, so a failed delivery
  // uses up none of the allowance.
  c.state.transaction([&] {
    deliverMail(c.state, uid, m, c.server.nowSeconds());
    countPersonalMail(c);
  });
  return util::Json::array({1});
}

}  // namespace

// These two stand outside the unnamed namespace because the header declares them extern;
// mailToFriend above uses them through that declaration.
const char* const kMsgMailTooOften = "메일을 너무 자주 보냈습니다. 잠시 후 다시 보내주세요.";
const char* const kMsgMailboxFull = "받는 사람의 메일함이 가득 찼습니다.";

bool personalMailsUsedUp(CommandContext& c) {
  // With a limit of 5, four recent sends let the fifth through and five refuse the next.
  return static_cast<long long>(recentSends(c).size()) >= c.server.options.mailSendLimit;
}

void countPersonalMail(CommandContext& c) {
  // Starting from the pruned list keeps the stored one from growing with sends older than the
  // window.
  util::Json kept = recentSends(c);
  kept.push_back(c.server.nowSeconds());
  c.state.setData(c.uid, "mailsent", kept.dump());
}

bool mailboxFull(CommandContext& c, long long uid) {
  // Only a check for the caller to make: deliverMail does not look at the cap.
  return static_cast<long long>(mailbox(c.state, uid).size()) >= c.server.options.mailboxCap;
}

long long deliverMail(State& state, long long uid, util::Json mail, long long now) {
  long long id = 1;
  state.transaction([&] {
    // The counter is stored under uid 0 and shared by all mailboxes, so ids are unique across
    // players. Without a stored value the first mail gets 1 and "2" is stored; a value below 1
    // also starts from 1.
    if (auto t = state.data(0, "nextMailId")) id = std::max(1LL, util::toInt(util::Json(*t)));
    state.setData(0, "nextMailId", std::to_string(id + 1));
    mail["mid"] = id;
    // A time the caller set is kept, which lets a duel report show when it was made; "isread" is
    // overwritten whatever the caller set.
    if (!mail.contains("ts")) mail["ts"] = now;
    mail["isread"] = 0;
    util::Json box = mailbox(state, uid);
    box.push_back(mail);
    saveMailbox(state, uid, box);
    setUnread(state, uid, box);
  });
  return id;
}

void registerMailCommands(CommandGroup& g) {
  g.add({"getMail", getMail, {}, "[1, list of MailInfo], newest first; the mails count as read from then on"});
  g.add({"delMail", delMail, {whole("mid")}, "[1, \"삭제 성공\"] or [0, text]", refused(kMsgNoMail)});
  g.add({"getMailReward", getMailReward, {whole("mid")},
         "[1, gems, gold, stones, 0, list of ItemRecord]: the attachments granted once, the mail removed",
         refused(kMsgNoMail)});
  // The order of the arguments here is the numbering the handler reads: uid is whole(1), the text
  // is text(2).
  g.add({"mailToFriend", mailToFriend, {whole("uid"), text("text", kMaxBodyBytes)},
         "[1]: a personal mail (kind 3) to that player; refused past the sender's rate or into a full mailbox",
         refused(kMsgTooLong)});
}

}  // namespace devserver
