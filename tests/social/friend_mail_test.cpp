// Writing a mail through the program's wiring: the byte limit of what is
// sent, the two modes, the recipient list's one choice among the friends
// or the guild (for its master only), and the text kept between openings.
#include "tests/social/social_fixture.h"

#include "game/social/social_screens.h"

namespace friend_mail_test {

namespace {

using namespace socialtest;

// Plays a player writing mail: types into the writer's box, clicks its buttons, answers the
// commands as the server would, and reads back what was sent. writer() opens the dialog, and
// chooser() opens the recipient list from it and supplies the friends. A choice made there reaches
// the writer when btn_ok is clicked, and btn_send then turns it into mailToFriend with a uid or
// mailToMember with a guild's cid. A refused send leaves the dialog open, which several tests use
// to go on with the same writer.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class FriendMailTest : public SocialTest {
 protected:
  // Mode 1 is an answer to the given uid and name; mode 2 starts without a recipient, so the
  // default uid of 0 does not become one: d.uid stays empty until a choice is made.
  game::FriendMail& writer(int mode, long long uid = 0, const std::string& name = "") {
    auto& d = client->dialogManager().showDialog<game::FriendMail>("FriendMail", mode, uid, name);
    frame();
    return d;
  }
  ui::EditBox* box(game::FriendMail& d) { return in<ui::EditBox>(d, "edit_mail"); }
  // Needs a writer in mode 2, because mode 1 hides btn_list. The 20 in the reply is the maximum of
  // friends, which the list shows as "2/20" for two entries.
  game::MailFriendList& chooser(game::FriendMail& d, const Json& friends) {
    click(in(d, "btn_list"));
    auto* l = dynamic_cast<game::MailFriendList*>(client->dialogManager().find("MailFriendList"));
    EXPECT_NE(l, nullptr);
    answer("friendList", Json::array({1, friends, 20}));
    return *l;
  }
  // State 1000 opens the guild's box and 1 leaves it disabled. The cid of 7 is what a mail to the
  // guild must carry later.
  void beMaster(bool master) {
    game::clubMember(*client).myclub = {{"cid", 7}, {"state", master ? 1000 : 1}};
  }
  ui::CheckBox* friendBox(game::MailFriendList& l, size_t i) {
    return in<ui::CheckBox>(row(l, "list_friend", i), "checkbox");
  }
};

// A Hangul syllable takes three bytes in UTF-8, so 34 of them are refused although 100 Latin
// letters pass. A limit counted in characters would let both through.
TEST_F(FriendMailTest, TheTextIsLimitedInBytesAsItIsSent) {
  auto& d = writer(1, 20001, "친구");
  EXPECT_EQ(text(d.ui.get(), "lbl_title"), "우편답장");
  EXPECT_EQ(text(d.ui.get(), "lbl_mailfriend"), "수신인 : 친구");
  // An answer has its recipient fixed, so there is no way to the list.
  EXPECT_FALSE(in(d, "btn_list")->isVisible());
  struct Case {
    std::string text;
    bool sent;
  };
  const Case cases[] = {
      {repeat("가", 33), true},    // 99 bytes
      {repeat("가", 34), false},   // 102 bytes: the box takes it, the send does not
      {std::string(100, 'A'), true},  // the box starts a sentence with a capital
      {std::string(101, 'A'), false},
  };
  for (const Case& c : cases) {
    clearMessages();
    // The count runs on over the cases, since they share one client: it goes 0 to 1, stays 1, goes
    // to 2 and stays 2. Hence the comparison with the value before the click.
    const size_t before = count("mailToFriend");
    typeInto(box(d), c.text);
    // The box must hold the whole text, or a refusal could not be told from a text cut short while
    // typing.
    EXPECT_EQ(box(d)->getText(), c.text);
    click(in(d, "btn_send"));
    EXPECT_EQ(count("mailToFriend"), before + (c.sent ? 1 : 0)) << c.text.size();
    if (c.sent) {
      EXPECT_EQ(params("mailToFriend"), Json::array({20001, c.text}));
      // A success would close the writer, and the next case still types into this one.
      answer("mailToFriend", Json::array({0, "점검 중"}));  // refused: the dialog stays with its text
      EXPECT_TRUE(dialogOpen("FriendMail"));
    } else {
      EXPECT_TRUE(shownMessage("입력된 글자수가 초과되었습니다.")) << c.text.size();
    }
  }
}

TEST_F(FriendMailTest, AnEmptyMailIsNotSent) {
  // The recipient is set, so the empty text is the one thing that can stop this send.
  auto& d = writer(1, 20001, "친구");
  typeInto(box(d), "");
  click(in(d, "btn_send"));
  EXPECT_TRUE(shownMessage("메일 내용을 입력해주세요."));
  EXPECT_EQ(count("mailToFriend"), 0u);
}

TEST_F(FriendMailTest, ASentMailClosesTheDialogAndItsTextStaysForTheNextOpening) {
  auto& d = writer(2);
  EXPECT_EQ(text(d.ui.get(), "lbl_title"), "메일 작성");
  EXPECT_EQ(text(d.ui.get(), "lbl_mailfriend"), "친구를 선택해주세요");
  typeInto(box(d), "안녕하세요");
  // There is a text but no recipient yet: the click asks for a friend and sends neither of the two
  // commands.
  click(in(d, "btn_send"));
  EXPECT_TRUE(shownMessage("친구 선택"));
  EXPECT_EQ(count("mailToFriend") + count("mailToMember"), 0u);
  auto& l = chooser(d, Json::array({friendEntry(20001, "하나")}));
  click(friendBox(l, 0));
  click(in(l, "btn_ok"));
  EXPECT_EQ(text(d.ui.get(), "lbl_mailfriend"), "수신인 : 하나");
  click(in(d, "btn_send"));
  EXPECT_EQ(params("mailToFriend"), Json::array({20001, "안녕하세요"}));
  answer("mailToFriend", Json::array({1}));
  EXPECT_TRUE(shownMessage("발송 성공"));
  EXPECT_FALSE(dialogOpen("FriendMail"));
  // Opened in the other mode and for another friend: the text survives even a successful send,
  // while the recipient comes from the new opening.
  auto& again = writer(1, 20002, "둘");
  EXPECT_EQ(box(again)->getText(), "안녕하세요");
  EXPECT_EQ(text(again.ui.get(), "lbl_mailfriend"), "수신인 : 둘");
}

TEST_F(FriendMailTest, TheLastChoiceOfTheListNamesTheRecipient) {
  beMaster(true);
  auto& d = writer(2);
  typeInto(box(d), "공지");
  // The guild, then a friend: the friend.
  {
    auto& l = chooser(d, Json::array({friendEntry(20001, "하나")}));
    click(in(l, "cbx"));
    click(in(l, "btn_ok"));
    EXPECT_EQ(text(d.ui.get(), "lbl_mailfriend"), "수신인 : 길드 전체 구성원");
    // btn_list is clicked again for a new choice, which has to replace the guild taken before.
    auto& l2 = chooser(d, Json::array({friendEntry(20001, "하나")}));
    click(friendBox(l2, 0));
    click(in(l2, "btn_ok"));
  }
  click(in(d, "btn_send"));
  EXPECT_EQ(params("mailToFriend"), Json::array({20001, "공지"}));
  // The guild must be dropped when a friend is chosen; if it were kept beside the uid, the mail
  // could go to all members.
  EXPECT_EQ(count("mailToMember"), 0u);
  // The refusal keeps the writer and its text, so the second half sends the same "공지" without
  // typing it again.
  answer("mailToFriend", Json::array({0, "점검 중"}));
  // A friend, then the guild: the guild.
  {
    auto& l = chooser(d, Json::array({friendEntry(20001, "하나")}));
    click(friendBox(l, 0));
    click(in(l, "btn_ok"));
    auto& l2 = chooser(d, Json::array({friendEntry(20001, "하나")}));
    click(in(l2, "cbx"));
    click(in(l2, "btn_ok"));
  }
  click(in(d, "btn_send"));
  EXPECT_EQ(params("mailToMember"), Json::array({7, "공지"}));
}

TEST_F(FriendMailTest, OneBoxAtATimeAndUnselectingKeepsTheRecipient) {
  beMaster(true);
  auto& d = writer(2);
  // The first friend was last seen 700 seconds ago: 11 full minutes and 40 seconds, shown as 11
  // with the rest dropped.
  auto& l = chooser(d, Json::array({friendEntry(20001, "하나", 700), friendEntry(20002, "둘")}));
  EXPECT_EQ(text(l.ui.get(), "lbl_mailfriend"), "친구 수 : 2/20");
  EXPECT_EQ(text(row(l, "list_friend", 0), "lb_status"), "오프라인 시간: 11분");
  EXPECT_EQ(text(row(l, "list_friend", 0), "lb_name"), "Lv.30 하나");
  click(friendBox(l, 0));
  EXPECT_TRUE(friendBox(l, 0)->isSelected());
  // A selected box disables the other friends and the guild, so two recipients cannot be chosen
  // together. Changing the choice means unselecting first.
  EXPECT_FALSE(friendBox(l, 1)->isEnabled());
  EXPECT_FALSE(in<ui::CheckBox>(l, "cbx")->isEnabled());
  click(friendBox(l, 0));  // unselected again: everything open, nothing chosen
  EXPECT_TRUE(friendBox(l, 1)->isEnabled());
  EXPECT_FALSE(l.selectData.has_value());
  // Confirming with nothing chosen leaves the writer as it was, here still without a recipient.
  click(in(l, "btn_ok"));
  EXPECT_EQ(text(d.ui.get(), "lbl_mailfriend"), "친구를 선택해주세요");
  EXPECT_FALSE(d.uid.has_value());
}

TEST_F(FriendMailTest, OnlyTheGuildMasterMayChooseTheGuild) {
  beMaster(false);
  auto& d = writer(2);
  auto& l = chooser(d, Json::array());
  auto* guild = in<ui::CheckBox>(l, "cbx");
  EXPECT_FALSE(guild->isEnabled());
  // A click on the disabled box must not slip through as a choice.
  click(guild);
  EXPECT_FALSE(l.selectData.has_value());
  click(in(l, "btn_close"));
  // A master with no friends still has the guild.
  beMaster(true);
  auto& l2 = chooser(d, Json::array());
  click(in(l2, "cbx"));
  ASSERT_TRUE(l2.selectData.has_value());
  // A choice of the guild is marked by uid 0 with the guild's cid beside it.
  EXPECT_EQ(l2.selectData->uid, 0);
  EXPECT_EQ(l2.selectData->cid, 7);
}

}  // namespace

}  // namespace friend_mail_test
