/*
 * Turns the customer-service replies into typed records and throws ReplyShapeError when the part
 * it needs has the wrong shape. Both decoders read the second element of the reply, as util::at()
 * counts from 1, and run inside resultRead().
 */
#include "game/social/customer_replies.h"

#include "util/field_table.h"

namespace game {

Decoder<ServiceContacts> serviceContactsReply() {
  return resultRead<ServiceContacts>([](const util::Json& r) {
    const util::Json& p = util::at(r, 2);
    if (!p.is_object()) throw ReplyShapeError("the contacts are not a record");
    ServiceContacts out;
    // The slots count from 0 but the server's keys from 1: k = 0 reads lblm1, lblv1 and url1.
    for (int k = 0; k < 4; ++k) {
      const std::string n = std::to_string(k + 1);
      out.labels[k] = util::toText(util::field(p, ("lblm" + n).c_str()));
      out.values[k] = util::toText(util::field(p, ("lblv" + n).c_str()));
      out.links[k] = util::toText(util::field(p, ("url" + n).c_str()));
    }
    return out;
  });
}

Decoder<IssueList> issueListReply() {
  // Static, so the table is built once and still exists when the returned lambda, which uses it
  // without a capture, runs later.
  static const auto fields = util::FieldTable<IssueEntry>()
                                 .field("issid", &IssueEntry::issid)
                                 .field("content", &IssueEntry::content)
                                 .field("closed", &IssueEntry::closed)
                                 .field("ansts", &IssueEntry::ansts)
                                 .field("answer", &IssueEntry::answer)
                                 .field("issts", &IssueEntry::issts);
  return resultRead<IssueList>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the tickets are not a list");
    IssueList out;
    for (const auto& e : list) {
      if (out.issues.size() == kMaxListEntries) break;
      if (e.is_object()) out.issues.push_back(fields.read(e));
    }
    return out;
  });
}

}  // namespace game
