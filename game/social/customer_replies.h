// The customer-service replies, decoded once: the contacts and the tickets.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/core/reply.h"

namespace game {

// "getServiceInfo": four contacts, each a label, a value and the value's link (empty: none).
struct ServiceContacts {
  std::array<std::string, 4> labels, values, links;
};

// One ticket of "getMyIssuesInfo".
struct IssueEntry {
  long long issid = 0;
  std::string content;
  int closed = 0;
  int ansts = 0;
  std::string answer;
  std::string issts;  // the time, as the server writes it
};

struct IssueList {
  std::vector<IssueEntry> issues;
};

Decoder<ServiceContacts> serviceContactsReply();
Decoder<IssueList> issueListReply();

}  // namespace game
