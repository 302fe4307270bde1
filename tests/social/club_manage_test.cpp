// Members and management: the guild-war positions, a member's card with the
// panels each post sees and its actions, the management dialog's permission
// texts, the notice's byte limit and the word that dissolves the guild.
#include "tests/social/club_fixture.h"
#include "game/kit/player_card.h"
#include "game/social/club_records.h"

namespace clubtest::club_manage_test {
namespace {

// Power grows with the uid (uid 3 has 300), so a test can tell an order by power from an order by
// post or position. A pos of 0 means the member has no position.
Json row(long long uid, const char* name, long long state, long long pos = 0) {
  return {{"uid", uid}, {"uname", name}, {"state", state}, {"zhanli", 100 * uid}, {"ulv", 20},
          {"pos", pos}, {"ujob", 1},     {"score", 55},    {"tsleave", 0}};
}

class ClubManageTest : public ClubTest {
 protected:
  // The member list of a guild of the player's post, opened from the home.
  engine::Node* openList(long long myState, const Json& rows) {
    // The player's own post comes from the membership record, not from the rows, so a test can act
    // as master without listing a master.
    openHome(member(myState));
    click(in(home(), "btn_member"));
    answer("getClubMember", Json::array({1, rows}));
    return dialog("ClubMemberView");
  }
  ui::ListView* lines(engine::Node* view) { return in<ui::ListView>(view, "list_member"); }
  // Looked up afresh on each call, and null once the card is closed, which is how the tests check
  // for closing.
  engine::Node* card() { return dialog("ClubMemberViewDetail"); }
  engine::Node* panel(const char* name) { return in(card(), name); }
};

// Blanks, tabs and line ends are removed from both ends only. A space inside the word, an extra
// syllable or an empty box does not pass.
TEST(ClubWords, DissolveWordIsTrimmedButWhole) {
  struct Case {
    const char* typed;
    bool ok;
  } cases[] = {{"해산", true}, {"  해산 ", true}, {"\t해산\n", true}, {"해 산", false}, {"해산해", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(game::isDissolveWord(c.typed), c.ok) << c.typed;
}

TEST_F(ClubManageTest, PositionsAreTheMastersAndSwapTheButtons) {
  // The powers are 100, 200 and 300, the reverse of the expected order, so the position must be
  // what sorts these lines.
  engine::Node* view = openList(1000, Json::array({row(1, "앞", 1, 1), row(2, "뒤", 1, 2), row(3, "없음", 1, 0)}));
  click(in(view, "btn_setpos"));
  auto* l = lines(view);
  // Placed members first, the front before the back.
  EXPECT_EQ(text(l->getItem(0), "lbl_name"), "앞");
  EXPECT_EQ(text(l->getItem(1), "lbl_name"), "뒤");
  EXPECT_EQ(text(l->getItem(2), "lbl_name"), "없음");
  EXPECT_TRUE(in(l->getItem(0), "btn_pos1")->isVisible());
  EXPECT_TRUE(in(l->getItem(1), "btn_pos2")->isVisible());
  EXPECT_FALSE(in(l->getItem(1), "btn_pos1")->isVisible());
  ASSERT_TRUE(in(l->getItem(2), "btn_pos1")->isVisible());  // no position: the back-position button
  click(in(l->getItem(2), "btn_pos1"));
  // The values are the member's uid, the guild's id and the new position. A button shows the
  // present position and asks for the other one: btn_pos1 sends 2, and btn_pos2 sends 1.
  EXPECT_EQ(params("setMemberPos"), Json::array({3, 7, 2}));
  answer("setMemberPos", Json::array({1}));
  EXPECT_TRUE(shownMessage(" 없음를 후위로 설정하셨습니다."));
  EXPECT_FALSE(in(l->getItem(2), "btn_pos1")->isVisible());
  EXPECT_TRUE(in(l->getItem(2), "btn_pos2")->isVisible());
  // With position 2 and 300 power this member would now sort ahead of the other back member with
  // 200. Staying on the third line shows that a change of position leaves the order alone, so
  // lines do not move under the player's finger.
  EXPECT_EQ(text(l->getItem(2), "lbl_name"), "없음") << "not sorted again";
  click(in(l->getItem(2), "btn_pos2"));
  EXPECT_EQ(params("setMemberPos"), Json::array({3, 7, 1}));
  answer("setMemberPos", Json::array({0, "점검 중"}));
  EXPECT_TRUE(in(l->getItem(2), "btn_pos2")->isVisible()) << "a refusal changes nothing";

  // A member's press sends nothing; a line's tap opens that player's card.
  view = openList(1, Json::array({row(1, "앞", 1, 1)}));
  click(in(view, "btn_setpos"));
  forgetRequests();
  click(in(lines(view)->getItem(0), "btn_pos1"));
  EXPECT_EQ(count("setMemberPos"), 0u);
  EXPECT_TRUE(shownMessage("길드장만 설정 가능"));
  // In the positions view a line opens the general player card; in the ordinary member list the
  // same tap opens the guild's own card with its management panels.
  click(in(lines(view)->getItem(0), "lbl_zhanli"));
  EXPECT_TRUE(dialogOpen(game::PlayerCard::kName));
}

TEST_F(ClubManageTest, TheCardShowsThePanelsThePostAllows) {
  // A panel with actions needs a post above the other member's. Equal or lower posts get the panel
  // that can only be closed, as when one vice master looks at another.
  struct Case {
    long long mine, theirs;
    const char* shown;
  } cases[] = {
      {1000, 100, "pnl_vice"}, {1000, 1, "pnl_member"}, {100, 1, "pnl_member"},
      {100, 100, "pnl_close"}, {1, 1, "pnl_close"},     {1, 100, "pnl_close"},
  };
  for (const Case& c : cases) {
    engine::Node* view = openList(c.mine, Json::array({row(2, "그대", c.theirs)}));
    click(in(lines(view)->getItem(0), "lbl_zhanli"));
    ASSERT_NE(card(), nullptr);
    // Checking all the panels for each pair proves that exactly one is visible, not merely that
    // the right one is.
    for (const char* p : {"pnl_vice", "pnl_member", "pnl_close"})
      EXPECT_EQ(panel(p)->isVisible(), std::string(p) == c.shown) << c.mine << " sees " << c.theirs << ": " << p;
    EXPECT_EQ(text(card(), "lbl_state"), game::postText(c.theirs));
    EXPECT_EQ(text(card(), "lbl_score"), "55");
    client->dialogManager().closeAllDialog();
  }
}

TEST_F(ClubManageTest, ExpelAsksReloadsThenClosesTheCardWithAFreshList) {
  engine::Node* view = openList(100, Json::array({row(2, "그대", 1), row(3, "나", 100)}));
  click(in(lines(view)->getItem(1), "lbl_zhanli"));  // sorted: the vice master first
  ASSERT_EQ(text(card(), "lbl_name"), "그대");
  // The vice master sees the same member panel as the master, so the promote button is there to
  // press. The post is checked on the press, before a request goes out.
  click(in(panel("pnl_member"), "btn_up"));
  EXPECT_EQ(count("upMember"), 0u);
  EXPECT_TRUE(shownMessage("길드장만 설정 가능"));
  click(in(panel("pnl_member"), "btn_out"));
  EXPECT_EQ(count("delMember"), 0u) << "asked first";
  yes();
  EXPECT_EQ(params("delMember"), Json::array({2, 7}));
  answer("delMember", Json::array({1}));
  EXPECT_TRUE(shownMessage("길드원 제명 성공!"));
  // Success starts a chain: first the membership is reloaded, then the member list is fetched. The
  // card closes when that list arrives.
  answer("getMyClub", Json::array({1, member(100), guild()}));
  EXPECT_EQ(params("getClubMember"), Json::array({7}));
  // A refused closing fetch keeps the card; close again retries.
  answer("getClubMember", Json::array({0, "잠시 후 다시 시도해주세요"}));
  EXPECT_NE(card(), nullptr);
  // The close button does not close the card directly. It sends the list fetch again, and the card
  // goes away with a good reply, so the list behind it is up to date.
  click(in(card(), "btn_close"));
  answer("getClubMember", Json::array({1, Json::array({row(3, "나", 100)})}));
  EXPECT_EQ(card(), nullptr);
  ASSERT_NE(dialog("ClubMemberView"), nullptr);
  EXPECT_EQ(text(lines(dialog("ClubMemberView"))->getItem(0), "lbl_name"), "나");
  // One member is left, so the second line has become a hidden filler.
  EXPECT_FALSE(in(lines(dialog("ClubMemberView"))->getItem(1), "lbl_name")->isVisible());
}

// The table runs each action through the same steps: command, success message, reload, fresh list,
// card closed. Handing over the guild is the one that asks for confirmation first.
TEST_F(ClubManageTest, MasterPromotesDemotesAndHandsOver) {
  struct Case {
    long long theirs;
    const char* panelName;
    const char* button;
    const char* command;
    bool confirm;
    const char* done;
  } cases[] = {
      {1, "pnl_member", "btn_up", "upMember", false, "부길드장 임명 성공!"},
      {100, "pnl_vice", "btn_down", "downMember", false, "부길드장 해제 성공!"},
      {1, "pnl_member", "btn_give", "changeClub", true, "길드 위임 성공"},
  };
  for (const Case& c : cases) {
    engine::Node* view = openList(1000, Json::array({row(2, "그대", c.theirs)}));
    click(in(lines(view)->getItem(0), "lbl_zhanli"));
    // Drops requests made while the list was opened, so that the count of 0 before the
    // confirmation speaks for this press alone.
    forgetRequests();
    click(in(panel(c.panelName), c.button));
    if (c.confirm) {
      EXPECT_EQ(count(c.command), 0u);
      yes();
    }
    EXPECT_EQ(params(c.command), Json::array({2, 7})) << c.command;
    answer(c.command, Json::array({1}));
    EXPECT_TRUE(shownMessage(c.done)) << c.command;
    answer("getMyClub", Json::array({1, member(1000), guild()}));
    answer("getClubMember", Json::array({1, Json::array({row(2, "그대", 100)})}));
    EXPECT_EQ(card(), nullptr);
    client->dialogManager().closeAllDialog();
  }
}

TEST_F(ClubManageTest, ManagementChecksThePostBeforeOpeningAnything) {
  engine::Node* view = openList(100, Json::array());
  // A vice master may open the management dialog and read it; the post is checked at each button
  // inside.
  click(in(view, "btn_manage"));
  engine::Node* manage = dialog("ClubManage");
  ASSERT_NE(manage, nullptr);
  EXPECT_EQ(text(manage, "lbl_zhanli"), "전투력 0 이상 가입 가능");
  EXPECT_EQ(text(manage, "lbl_note"), "환영");
  clearMessages();
  click(in(manage, "btn_setzhanli"));
  click(in(manage, "btn_setnote"));
  // Both buttons give the same message, so the closed dialogs checked below are what show that
  // each press was stopped.
  EXPECT_TRUE(shownMessage("길드장만 설정 가능"));
  click(in(manage, "btn_del"));
  EXPECT_TRUE(shownMessage("길드장 권한 "));
  EXPECT_EQ(dialog("ClubSet"), nullptr);
  EXPECT_EQ(dialog("ClubSetGongGao"), nullptr);
  EXPECT_EQ(dialog("ClubDelete"), nullptr);

  client->dialogManager().closeAllDialog();
  view = openList(1000, Json::array());
  click(in(view, "btn_manage"));
  click(in(dialog("ClubManage"), "btn_setzhanli"));
  // The management dialog closes as the setting dialog opens, and the guild's id is handed to the
  // new dialog's module.
  EXPECT_EQ(dialog("ClubManage"), nullptr);
  ASSERT_NE(dialog("ClubSet"), nullptr);
  EXPECT_EQ(in<ui::EditBox>(dialog("ClubSet"), "txt_input")->getPlaceHolder(), "전투력 수치를 입력해주세요");
  EXPECT_EQ(client->dialogManager().module<game::ClubSet>("ClubSet").guildId, 7);
}

// The limit counts UTF-8 bytes, not characters. A Hangul syllable takes three bytes, so 34
// syllables make 102 and are refused, while 33 make 99 and pass.
TEST_F(ClubManageTest, NoticeKeepsTheByteLimit) {
  openList(1000, Json::array());
  click(in(dialog("ClubMemberView"), "btn_manage"));
  click(in(dialog("ClubManage"), "btn_setnote"));
  engine::Node* editor = dialog("ClubSetGongGao");
  ASSERT_NE(editor, nullptr);
  auto* box = in<ui::EditBox>(editor, "txt_input");
  EXPECT_EQ(box->getText(), "환영") << "the current notice";
  std::string syllables;
  for (int i = 0; i < 34; ++i) syllables += "가";  // 102 bytes
  typeInto(box, syllables);
  click(in(editor, "btn_setnote"));
  EXPECT_EQ(count("setClubNote"), 0u);
  EXPECT_TRUE(shownMessage("입력된 글자수가 초과되었습니다."));
  // Cutting three bytes removes exactly one syllable; another number could split a character and
  // leave invalid UTF-8.
  typeInto(box, syllables.substr(3));  // 33 syllables, 99 bytes
  click(in(editor, "btn_setnote"));
  EXPECT_EQ(params("setClubNote"), Json::array({syllables.substr(3), 7}));
  answer("setClubNote", Json::array({1}));
  EXPECT_TRUE(shownMessage("변경 성공"));
  // The editor closes on the server's acceptance, before the membership reload that follows has
  // been answered.
  EXPECT_EQ(dialog("ClubSetGongGao"), nullptr);
  answer("getMyClub", Json::array({1, member(1000), guild()}));
}

TEST_F(ClubManageTest, DissolvingNeedsTheWordThenForgetsTheGuild) {
  openList(1000, Json::array());
  click(in(dialog("ClubMemberView"), "btn_manage"));
  click(in(dialog("ClubManage"), "btn_del"));
  engine::Node* del = dialog("ClubDelete");
  ASSERT_NE(del, nullptr);
  auto* box = in<ui::EditBox>(del, "txt_input");
  typeInto(box, "해 산");
  click(in(del, "btn_ok"));
  EXPECT_EQ(count("delClub"), 0u);
  // A wrong word leaves the dialog open, so the same box can be typed into again.
  EXPECT_TRUE(shownMessage("입력문자 무효"));
  typeInto(box, " 해산 ");
  click(in(del, "btn_ok"));
  // Only the guild's id is sent. The typed word is checked in the client and does not reach the
  // server.
  EXPECT_EQ(params("delClub"), Json::array({7}));
  answer("delClub", Json::array({1}));
  EXPECT_TRUE(shownMessage("이미 길드 해체를 하셨습니다."));
  EXPECT_EQ(dialog("ClubDelete"), nullptr);
  // The member list under the dialog closes too, since the guild it shows is gone, and the kept
  // membership is cleared without waiting for a reload.
  EXPECT_EQ(dialog("ClubMemberView"), nullptr);
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  EXPECT_TRUE(game::clubMember(*client).myclub.is_null());
}

}  // namespace
}  // namespace clubtest
