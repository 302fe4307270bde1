/*
 * Decodes the mail replies: the list of mails, a notice and a reward, each read by position,
 * counted from 1. mailOf() fills one mail from its named fields and leaves items as text, which
 * mailItemPairs() splits into ids and amounts.
 */
#include "game/social/mail_replies.h"

#include "util/text.h"

namespace game {

bool MailInfo::hasAttachments() const {
  // items is tested as unparsed text, so it counts whether or not mailItemPairs() finds a pair in
  // it.
  return ucoin > 0 || ug > 0 || us > 0 || itemid > 0 || !items.empty();
}

// Bad parts are dropped and the rest kept: "12|3,7,0|4" gives only (12, 3), as "7" has no amount
// and "0|4" no positive id.
std::vector<std::pair<int, long long>> mailItemPairs(const std::string& items) {
  std::vector<std::pair<int, long long>> out;
  if (items.empty()) return out;
  for (const std::string& pair : util::split(items, ",")) {
    if (out.size() == kMaxListEntries) break;
    auto parts = util::split(pair, "|");
    if (parts.size() != 2) continue;
    const long long id = util::toInt(util::Json(parts[0]));
    if (id <= 0) continue;
    out.emplace_back(static_cast<int>(id), util::toInt(util::Json(parts[1])));
  }
  return out;
}

namespace {

MailInfo mailOf(const util::Json& m) {
  MailInfo out;
  out.mid = util::toInt(util::field(m, "mid"));
  out.mtype = static_cast<int>(util::toInt(util::field(m, "mtype")));
  out.mtitle = util::toText(util::field(m, "mtitle"));
  out.mcontent = util::toText(util::field(m, "mcontent"));
  out.ts = util::toNumber(util::field(m, "ts"));
  out.ucoin = util::toNumber(util::field(m, "ucoin"));
  out.ug = util::toNumber(util::field(m, "ug"));
  out.us = util::toNumber(util::field(m, "us"));
  out.itemid = static_cast<int>(util::toInt(util::field(m, "itemid")));
  out.count = util::field(m, "count");
  out.items = util::toText(util::field(m, "items"));
  out.isread = static_cast<int>(util::toInt(util::field(m, "isread")));
  return out;
}

}  // namespace

Decoder<MailList> mailListReply() {
  return resultRead<MailList>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the mails are not a list");
    MailList out;
    for (const auto& m : list) {
      // Counts the mails kept, so entries that are no records do not use up the limit.
      if (out.mails.size() == kMaxMails) break;
      if (m.is_object()) out.mails.push_back(mailOf(m));
    }
    return out;
  });
}

Decoder<MailNotice> mailNoticeReply() {
  return resultRead<MailNotice>([](const util::Json& r) { return MailNotice{util::toText(util::at(r, 2))}; });
}

Decoder<MailReward> mailRewardReply() {
  return resultRead<MailReward>([](const util::Json& r) {
    MailReward out;
    out.gems = util::toNumber(util::at(r, 2));
    out.gold = util::toNumber(util::at(r, 3));
    out.stones = util::toNumber(util::at(r, 4));
    // Position 5 is not read. Unlike in the mail list, a value that is no list is no error here:
    // the reward then has its three amounts and no items.
    const util::Json& items = util::at(r, 6);
    if (items.is_array())
      for (const auto& e : items) {
        if (out.items.size() == kMaxListEntries) break;
        if (e.is_object()) out.items.push_back(ItemRecord::fromJson(e));
      }
    return out;
  });
}

}  // namespace game
