// The mailbox through the program's wiring: tabs and pages, the rows by
// kind (their texts and buttons), a claim's grants in their order, deletes
// and the reload of an emptied page, the unread count the mail mark follows.
#include "tests/social/social_fixture.h"

#include "game/bag/bag_ui.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"

namespace mail_dialog_test {

namespace {

using namespace socialtest;

// Opens the mailbox with mails made up here, clicks its tabs, pages and row buttons, and answers
// the commands as the server would. mail() makes one entry, in which the fields of `more` add to
// or replace the defaults, and open() shows the dialog and supplies the list. Kinds 0 to 2 land in
// the first tab and in mailList[0], kinds 3 and 4 in the second, so tests click btn_2 before
// touching those. Row numbers count from 0 within the page on screen and shift when a row above is
// removed.
Json mail(long long mid, int kind, const Json& more = Json::object()) {
  Json m = {{"mid", mid}, {"mtype", kind}, {"mcontent", "메일" + std::to_string(mid)}, {"isread", 1}};
  for (auto it = more.begin(); it != more.end(); ++it) m[it.key()] = it.value();
  return m;
}

class MailDialogTest : public SocialTest {
 protected:
  // An opening sends one getMail, answered here, so a count of 2 later on means that the mailbox
  // has loaded itself again.
  game::MailDialog& open(const Json& mails) {
    auto& d = client->dialogManager().showDialog<game::MailDialog>("Mail");
    frame();
    answer("getMail", Json::array({1, mails}));
    return d;
  }
  std::string pageLabel(game::MailDialog& d) { return text(d.ui.get(), "lbl_msg"); }
  // Counts the rows on screen, at most ten in these tests, while mailList holds all mails of a
  // tab.
  size_t rows(game::MailDialog& d) { return listOf(d, "maillist").getItemCount(); }
  std::string rowText(game::MailDialog& d, size_t i) {
    // The text has to be the last child of pnl_content; anything added after it would be read in
    // its place.
    return game::richTextPlain(*in(row(d, "maillist", i), "pnl_content")->getChildren().back());
  }
};

TEST_F(MailDialogTest, TwentyFiveMailsMakeThreePagesAndThePageButtonsStopAtTheEnds) {
  Json mails = Json::array();
  for (int i = 1; i <= 25; ++i) mails.push_back(mail(i, 1));
  // Belongs to the second tab and must not count here: the 25 others make pages of 10, 10 and 5.
  mails.push_back(mail(100, 3, {{"mtitle", "보낸이"}, {"count", 20001}, {"ts", 0}}));
  auto& d = open(mails);
  EXPECT_EQ(pageLabel(d), "1/3");
  EXPECT_EQ(rows(d), 10u);
  click(in(d, "btn_pre"));
  EXPECT_TRUE(shownMessage("첫번째 페이지입니다"));
  EXPECT_EQ(pageLabel(d), "1/3");
  click(in(d, "btn_next"));
  EXPECT_EQ(pageLabel(d), "2/3");
  // The message of the refused step back would otherwise still be there and satisfy the next
  // check.
  clearMessages();
  click(in(d, "btn_pre"));
  // Arriving at page 1 from page 2 shows the message too, not just a click that cannot go further.
  // The last page behaves the same below.
  EXPECT_TRUE(shownMessage("첫번째 페이지입니다"));
  click(in(d, "btn_next"));
  click(in(d, "btn_next"));
  EXPECT_TRUE(shownMessage("마지막 페이지입니다"));
  EXPECT_EQ(pageLabel(d), "3/3");
  EXPECT_EQ(rows(d), 5u);
  click(in(d, "btn_next"));
  EXPECT_EQ(pageLabel(d), "3/3");
  // The second tab: the personal mail alone, from page 1.
  click(in(d, "btn_2"));
  EXPECT_EQ(pageLabel(d), "1/1");
  EXPECT_EQ(rows(d), 1u);
}

TEST_F(MailDialogTest, AnEmptyMailboxSaysSoAndShowsNoPage) {
  auto& d = open(Json::array());
  EXPECT_TRUE(shownMessage("확인 가능한 메일이 없습니다."));
  // With no mails the label reads 0/0, so neither the page nor the number of pages is held at 1.
  EXPECT_EQ(pageLabel(d), "0/0");
  clearMessages();
  click(in(d, "btn_pre"));
  EXPECT_TRUE(shownMessage("첫번째 페이지입니다"));
  EXPECT_EQ(rows(d), 0u);
}

TEST_F(MailDialogTest, EachKindOffersItsOwnButtons) {
  struct Case {
    Json mail;
    // In these cases a row offers either the claim or the delete, not both: the first mail has
    // gold to claim and no delete, the second has nothing to claim and can be deleted.
    bool view, answer, del, claim;
  };
  const Case cases[] = {
      {mail(1, 0, {{"ucoin", 10}}), false, false, false, true},
      {mail(2, 0), false, false, true, false},
      {mail(3, 1, {{"count", 5}}), true, false, true, false},
      {mail(4, 2, {{"count", 0}}), false, false, false, true},
      {mail(5, 3, {{"mtitle", "보낸이"}, {"count", 20001}, {"ts", 0}}), false, true, true, false},
      {mail(6, 4, {{"count", 9}}), true, false, true, false},
  };
  for (const Case& c : cases) {
    // Closed first, so that each mail is shown by an opening and a getMail reply of its own.
    client->dialogManager().closeAllDialog();
    auto& d = open(Json::array({c.mail}));
    if (util::toInt(c.mail["mtype"]) >= 3) click(in(d, "btn_2"));
    ui::Widget* r = row(d, "maillist", 0);
    ASSERT_NE(r, nullptr) << c.mail.dump();
    EXPECT_EQ(in(r, "btn_view")->isVisible(), c.view) << c.mail.dump();
    EXPECT_EQ(in(r, "btn_friend")->isVisible(), c.answer) << c.mail.dump();
    EXPECT_EQ(in(r, "btn_del")->isVisible(), c.del) << c.mail.dump();
    EXPECT_EQ(in(r, "btn_getreward")->isVisible(), c.claim) << c.mail.dump();
  }
}

TEST_F(MailDialogTest, TheRowTextsByKind) {
  game::ConfigData& cfg = client->configData();
  // Taken once and used both for the mails' ts and for the text, so the ages come out exact
  // however long the test runs.
  const double now = client->serverNow();
  auto plain = [&](const Json& m) {
    std::string out;
    // The entry goes through the reply's decoder first, because mailText() works on decoded mails.
    // The text comes in several pieces, joined here without their styles.
    for (const auto& e : game::mailText(*client, cfg, game::mailListReply()(Json::array({1, Json::array({m})}))->mails[0],
                                        now))
      out += e.text;
    return out;
  };
  const std::string honour = cfg.item(7)->name, fame = cfg.item(8)->name, keys = cfg.item(21)->name;
  // A mail with item 7 announces item 8 in the same amount as well.
  EXPECT_EQ(plain(mail(1, 0, {{"mcontent", "보상"}, {"itemid", 7}, {"count", 2}})),
            "보상\n획득 보상： " + honour + "*2 " + fame + "*2");
  // "21|4" stands for four of item 21. These items follow the stones without a space between them.
  EXPECT_EQ(plain(mail(2, 0, {{"mcontent", "선물"}, {"ucoin", 100}, {"ug", 5}, {"us", 3}, {"items", "21|4"}})),
            "선물\n획득 보상：금화*100 젬*5 강화석*3" + keys + "*4 ");
  EXPECT_EQ(plain(mail(3, 0, {{"mcontent", "안내"}})), "안내\n");
  // A personal mail's age, in server time, written as a duration: under a minute reads "0분".
  EXPECT_EQ(plain(mail(4, 3, {{"mtitle", "보낸이"}, {"mcontent", "안녕"}, {"ts", now - 30}})),
            "0분 전 보낸이에게서 온 소식.\n안녕\n");
  // 3 * 3600 + 300 is 11100 seconds: three hours and five minutes.
  EXPECT_EQ(plain(mail(5, 3, {{"mtitle", "보낸이"}, {"mcontent", "안녕"}, {"ts", now - 3 * 3600 - 300}})),
            "3시간 5분 전 보낸이에게서 온 소식.\n안녕\n");
  EXPECT_EQ(plain(mail(6, 2, {{"count", 987654}})), "축하합니다. 새로운 칭호- 업데이트 시 당신의 호칭을 보여줄 수 있습니다\n");
  // Kind 2 goes by its count: with 0 there is no text at all, though the row still offers its
  // claim.
  EXPECT_EQ(plain(mail(7, 2, {{"count", 0}})), "");
}

TEST_F(MailDialogTest, AClaimGrantsInItsOrderAndMarksTheBag) {
  auto& d = open(Json::array({mail(1, 0, {{"ucoin", 100}}), mail(2, 0, {{"ug", 5}})}));
  const double gems = client->user().ug, gold = client->user().ucoin;
  // Cleared before the click, so that the flag found set afterwards can come from the claim alone.
  client->inventory().needRefresh = false;
  click(in(row(d, "maillist", 0), "btn_getreward"));
  EXPECT_EQ(params("getMailReward"), Json::array({1}));
  // After the 1 come the gems, the gold, the stones, a 0 that brings no message, and the list of
  // items.
  answer("getMailReward", Json::array({1, 5, 100, 3, 0, Json::array({{{"itemid", 21}, {"count", 2}}})}));
  const std::string keys = client->configData().item(21)->name;
  std::vector<std::string> shown = messages();
  std::vector<std::string> expected = {"젬*5", "금화*100", "강화석 획득*3", keys + "*2 획득"};
  // Compares the whole list, so a message too many fails as well as a wrong order.
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(client->user().ug, gems + 5);
  EXPECT_EQ(client->user().ucoin, gold + 100);
  EXPECT_EQ(client->user().userItems[21], 2);
  // The stones have a place of their own in the reply but are kept among the items, under id 3.
  EXPECT_EQ(client->user().userItems[3], 3);
  EXPECT_TRUE(client->inventory().needRefresh);
  EXPECT_EQ(rows(d), 1u);
  EXPECT_EQ(d.mailList[0].size(), 1u);
  // An empty grant: no message, the row goes, the bag is marked.
  clearMessages();
  client->inventory().needRefresh = false;
  // The first row is gone, so row 0 is now mail 2. It was listed with 5 gems, but what counts is
  // the reply, which grants nothing.
  click(in(row(d, "maillist", 0), "btn_getreward"));
  answer("getMailReward", Json::array({1, 0, 0, 0, 0, Json::array()}));
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(client->inventory().needRefresh);
  // The page is empty: the mailbox loads again.
  EXPECT_EQ(count("getMail"), 2u);
}

TEST_F(MailDialogTest, AClaimedPieceOfEquipmentIsNamedAndGoesIntoTheBagAsEquipment) {
  const Json piece = {{"eid", 900}, {"ceid", 1011}, {"star", 2}, {"etype", 1}, {"lv", 1}, {"uplv", 0}, {"euser", 0}};
  // For item 6 the count is not a number but the record of the piece, both in the mail and in the
  // grant.
  auto& d = open(Json::array({mail(1, 0, {{"itemid", 6}, {"count", piece}})}));
  const std::string name = game::getEquipName(client->configData(), game::EquipRecord::fromJson(piece));
  EXPECT_NE(rowText(d, 0).find(name), std::string::npos) << rowText(d, 0);
  click(in(row(d, "maillist", 0), "btn_getreward"));
  answer("getMailReward", Json::array({1, 0, 0, 0, 0, Json::array({{{"itemid", 6}, {"count", piece}}})}));
  EXPECT_TRUE(shownMessage(name + " 획득"));
  // The bag is keyed by the piece's own eid, 900, and not by its ceid, 1011.
  EXPECT_EQ(client->user().userEquips.count(900), 1u);
}

TEST_F(MailDialogTest, ATallTextGrowsItsRowAndTheButtonsKeepToTheTop) {
  std::string tall;
  for (int i = 0; i < 12; ++i) tall += "긴 줄 " + std::to_string(i) + "\n";
  auto& d = open(Json::array({mail(1, 0, {{"mcontent", tall}}), mail(2, 0)}));
  ui::Widget* grown = row(d, "maillist", 0);
  ui::Widget* plain = row(d, "maillist", 1);
  const float h = grown->getContentSize().height;
  EXPECT_EQ(plain->getContentSize().height, 150) << "a short text keeps the template's size";
  EXPECT_GE(h, 175);
  for (const char* b : {"btn_del", "btn_view"}) {
    // Positions are measured from the bottom, so a button that keeps to the top must move up as
    // the row grows: at 100 in a row of 150 it is 50 from the top, and in a row of 400 it belongs
    // at 350. The hidden btn_view has to follow as well.
    const float fromTop = plain->getContentSize().height - in(plain, b)->getPositionY();
    EXPECT_FLOAT_EQ(h - in(grown, b)->getPositionY(), fromTop) << b;
  }
  auto* content = in(grown, "pnl_content");
  EXPECT_FLOAT_EQ(h - (content->getPositionY() + content->getContentSize().height), 10) << "the text starts at the top";
}

TEST_F(MailDialogTest, ABrokenMailListIsRefusedAndKeepsWhatWasShown) {
  auto& d = open(Json::array({mail(1, 0)}));
  client->dialogManager().closeDialog(d);
  // The check below reads d again, so the test relies on the closed dialog being kept and shown
  // anew with its old list.
  client->dialogManager().showDialog<game::MailDialog>("Mail");
  frame();
  // The reply reports success, but its second element is not a list. It has to be refused before
  // the old mails are replaced.
  answer("getMail", Json::array({1, "not a list"}));
  EXPECT_TRUE(shownMessage("서버 오류"));
  EXPECT_EQ(d.mailList[0].size(), 1u);
}

TEST_F(MailDialogTest, ARefusedClaimChangesNothing) {
  auto& d = open(Json::array({mail(1, 0, {{"ucoin", 100}})}));
  const double gold = client->user().ucoin;
  click(in(row(d, "maillist", 0), "btn_getreward"));
  answer("getMailReward", Json::array({0, "메일이 존재하지 않습니다."}));
  EXPECT_TRUE(shownMessage("메일이 존재하지 않습니다."));
  EXPECT_EQ(client->user().ucoin, gold);
  // The mail stays in the list, so the claim can be tried again.
  EXPECT_EQ(rows(d), 1u);
}

TEST_F(MailDialogTest, ADeleteShowsTheServersTextAndLeavesTheOtherRowsUntilTheNextDrawing) {
  Json mails = Json::array();
  for (int i = 1; i <= 12; ++i) mails.push_back(mail(i, 4, {{"count", i}}));
  auto& d = open(mails);
  click(in(d, "btn_2"));
  ASSERT_EQ(rows(d), 10u);
  click(in(row(d, "maillist", 0), "btn_del"));
  EXPECT_EQ(params("delMail"), Json::array({1}));
  answer("delMail", Json::array({1, "삭제 성공"}));
  EXPECT_TRUE(shownMessage("삭제 성공"));
  // Two mails wait on the second page, but none moves up: nine rows remain on screen and eleven
  // mails in the list. As the page is not empty, nothing is loaded again either.
  EXPECT_EQ(rows(d), 9u);
  EXPECT_EQ(d.mailList[1].size(), 11u);
  EXPECT_EQ(count("getMail"), 1u);
  clearMessages();
  // Row 0 is mail 2 by now. Its refusal must not remove a row.
  click(in(row(d, "maillist", 0), "btn_del"));
  answer("delMail", Json::array({0, "메일이 존재하지 않습니다."}));
  EXPECT_TRUE(shownMessage("메일이 존재하지 않습니다."));
  EXPECT_EQ(rows(d), 9u);
}

TEST_F(MailDialogTest, TheMailMarkFollowsTheUnreadMails) {
  // A wrong number on purpose: the opening has to replace it with its own count, which takes in
  // both tabs, mail 1 from the first and mail 3 from the second.
  client->user().mail = 5;
  auto& d = open(Json::array({mail(1, 0, {{"isread", 0}}), mail(2, 0), mail(3, 3, {{"isread", 0}, {"ts", 0}})}));
  EXPECT_EQ(client->user().mail, 2);
  click(in(d, "btn_close"));
  EXPECT_FALSE(dialogOpen("Mail"));
}

TEST_F(MailDialogTest, ViewingAndAnswering) {
  auto& d = open(Json::array({mail(1, 1, {{"count", 55}}), mail(2, 3, {{"mtitle", "보낸이"}, {"count", 20001}, {"ts", 0}}),
                              mail(3, 4, {{"count", 66}})}));
  // What count means depends on the kind: the battle to ask for in kinds 1 and 4, each with its
  // own command, and the sender's uid in kind 3.
  click(in(row(d, "maillist", 0), "btn_view"));
  EXPECT_EQ(params("getGvgbattle"), Json::array({55}));
  answer("getGvgbattle", Json::array({0, "기록이 없습니다"}));
  EXPECT_TRUE(dialogOpen("Mail")) << "a refusal leaves the mailbox open";
  click(in(d, "btn_2"));
  // Mail 3 is the second row here, because this tab holds mails 2 and 3.
  click(in(row(d, "maillist", 1), "btn_view"));
  EXPECT_EQ(params("getFriendBattleLog"), Json::array({66}));
  click(in(row(d, "maillist", 0), "btn_friend"));
  auto* w = dynamic_cast<game::FriendMail*>(client->dialogManager().find("FriendMail"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->state, 1);
  // Compared as an optional, so a writer without a recipient fails the check instead of being
  // read.
  EXPECT_EQ(w->uid, std::optional<long long>(20001));
  EXPECT_EQ(text(w->ui.get(), "lbl_mailfriend"), "수신인 : 보낸이");
}

}  // namespace

}  // namespace mail_dialog_test
