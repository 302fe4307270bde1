/*
 * Registers the club's screens and then the social dialogs, each under a name with a factory that
 * builds a new object on every call.
 */
#include "game/social/social_screens.h"

#include "game/core/client.h"
#include "game/social/customer_question.h"
#include "game/social/friend_mail.h"
#include "game/social/mail_ui.h"

namespace game {

void registerSocial(Client& client) {
  registerClub(client);
  DialogRegistry& r = client.dialogRegistry();
  // These names must match the strings passed to showDialog; the mailbox, for instance, opens
  // "FriendMail" by this spelling.
  r.add("Friend", [] { return std::make_unique<FriendDialog>(); });
  r.add("Mail", [] { return std::make_unique<MailDialog>(); });
  r.add("FriendMail", [] { return std::make_unique<FriendMail>(); });
  r.add("MailFriendList", [] { return std::make_unique<MailFriendList>(); });
  r.add("CustomerQuestion", [] { return std::make_unique<CustomerQuestion>(); });
}

}  // namespace game
