// The guild list: its rows and join panels by combat power, joining,
// founding with the typed name, the search, the refresh, the power
// requirement input and the guild ranking.
#include "tests/social/club_fixture.h"
#include "game/battle/battle_ui.h"

namespace clubtest::club_entry_test {
namespace {

// Builds the guild records that the tests feed to the guild list, where the last argument is the
// combat power needed to join. The tests start from the list or the guild home, click through the
// search, founding, power requirement and ranking dialogs, and answer the requests by hand. The
// guild reply's first number steers the screens: 1 brings a member and a guild and leads home, 2
// brings a list, and 3 brings a text to show. Widgets are often looked up once and used again
// after a dialog is reopened, so these tests depend on dialogs keeping their widgets.
Json entry(long long cid, const char* name, long long zhanli) {
  return {{"cid", cid}, {"cname", name}, {"clv", 2}, {"count", 4}, {"maxcount", 24}, {"zhanli", zhanli}};
}

TEST_F(ClubTest, GuildListRowsOfferJoiningByCombatPower) {
  // The three requirements lie just below, at and just above the player's power of 500, which the
  // login record sets.
  openGuild(Json::array({2, Json::array({entry(1, "새벽 기사단", 499), entry(2, "붉은 늑대", 500),
                                         entry(3, "철의 군단", 501)})}));
  ASSERT_EQ(game().getCurUIName(), "clubUI");
  auto* l = in<ui::ListView>(list(), "item_list");
  ASSERT_EQ(l->getItemCount(), 3u);
  EXPECT_EQ(text(l->getItem(0), "lbl_name"), "새벽 기사단");
  EXPECT_EQ(text(l->getItem(0), "lbl_lv"), "Lv.2");
  EXPECT_EQ(text(l->getItem(0), "lbl_count"), "4/24");
  EXPECT_EQ(text(l->getItem(0), "lbl_limit"), "전투력>499");
  const bool join[] = {true, true, false};  // power 500: equal power suffices
  for (size_t i = 0; i < 3; ++i) {
    // The two panels are opposites: a row offers joining or shows that it can't, never both.
    EXPECT_EQ(in(l->getItem(i), "pnl_join")->isVisible(), join[i]) << i;
    EXPECT_EQ(in(l->getItem(i), "pnl_nojoin")->isVisible(), !join[i]) << i;
    EXPECT_FALSE(in(l->getItem(i), "img_grp")->isVisible());
  }
  // A list with rows raises no message, so the two messages checked below can only come from the
  // empty one.
  EXPECT_TRUE(messages().empty());

  // An empty list shows the two messages.
  openGuild(Json::array({2, Json::array()}));
  EXPECT_EQ(in<ui::ListView>(list(), "item_list")->getItemCount(), 0u);
  EXPECT_TRUE(shownMessage("조건에 부합되는 길드가 없습니다."));
  EXPECT_TRUE(shownMessage("전투력을 높이거나 잠시 후 다시 시도해주세요."));
}

TEST_F(ClubTest, JoiningAsksThenShowsTheGuildHome) {
  openGuild(Json::array({2, Json::array({entry(2, "붉은 늑대", 0)})}));
  auto* l = in<ui::ListView>(list(), "item_list");
  click(in(l->getItem(0), "btn_join"));
  // The click only asks; the request waits for the confirmation and then carries the id of the
  // row's guild, here 2.
  EXPECT_EQ(count("joinClub"), 0u);
  ASSERT_TRUE(client->alertManager().curAlert());
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("붉은 늑대 길드에 정말 가입 하시겠습니까?"), std::string::npos);
  yes();
  EXPECT_EQ(params("joinClub"), Json::array({2}));
  answer("joinClub", Json::array({0, "길드 인원이 가득 찼습니다."}));
  EXPECT_TRUE(shownMessage("길드 인원이 가득 찼습니다."));
  EXPECT_EQ(game().getCurUIName(), "clubUI");

  // The refusal left the list as it was, so the row found earlier is clicked again.
  click(in(l->getItem(0), "btn_join"));
  yes();
  // Success brings the member and the guild in the same reply, and the home screen is filled from
  // it without a further answer.
  answer("joinClub", Json::array({1, member(1), guild()}));
  EXPECT_TRUE(shownMessage("가입 성공"));
  EXPECT_EQ(game().getCurUIName(), "clubMember");
  EXPECT_EQ(text(home(), "lbl_name"), "은하수");
}

TEST_F(ClubTest, FoundingNeedsLevelEighteenAndANameThatItKeeps) {
  openGuild(Json::array({2, Json::array()}));
  // Set directly on the user, so that 17 and 18 test both sides of the level limit without
  // entering again.
  client->user().ulv = 17;
  click(in(list(), "btn_create"));
  EXPECT_TRUE(shownMessage("캐릭터 18레벨 길드 창설 가능"));
  EXPECT_EQ(dialog("ClubFound"), nullptr);
  client->user().ulv = 18;
  click(in(list(), "btn_create"));
  ASSERT_NE(dialog("ClubFound"), nullptr);
  auto* box = in<ui::EditBox>(dialog("ClubFound"), "txt_input");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentSize().width, 350);

  // The level message is still around, and clearing it keeps the next check to what the empty name
  // produces.
  clearMessages();
  click(in(dialog("ClubFound"), "btn_found"));
  EXPECT_EQ(count("createClub"), 0u);
  EXPECT_TRUE(shownMessage("길드명 입력"));

  typeInto(box, "은하수");
  // Closed and opened again with the name typed in. The box pointer from the first opening is read
  // afterwards, so the text has to survive in the same widget.
  click(in(dialog("ClubFound"), "btn_close"));
  click(in(list(), "btn_create"));
  EXPECT_EQ(box->getText(), "은하수") << "the box keeps its text";
  click(in(dialog("ClubFound"), "btn_found"));
  click(in(dialog("ClubFound"), "btn_found"));  // founding costs gems: one request at a time
  ASSERT_EQ(count("createClub"), 1u);
  EXPECT_EQ(params("createClub"), Json::array({"은하수"}));
  answer("createClub", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  // After a refusal the dialog stays open, so the player can try again with the name still in the
  // box.
  EXPECT_NE(dialog("ClubFound"), nullptr);

  click(in(dialog("ClubFound"), "btn_found"));
  answer("createClub", Json::array({1, member(1000), guild(1, 0)}));
  EXPECT_EQ(dialog("ClubFound"), nullptr);
  EXPECT_EQ(game().getCurUIName(), "clubMember");
  // The new guild is kept as the reply gave it, and later requests send this id.
  EXPECT_EQ(game::clubMember(*client).sysclub["cid"], 7);
}

TEST_F(ClubTest, SearchOpensEmptyAndSwitchesToItsResult) {
  openGuild(Json::array({2, Json::array({entry(1, "새벽 기사단", 0)})}));
  // The first pass types a text and closes, and the second shows that the box is empty again,
  // unlike the founding box. The second pass leaves the dialog open with "12" typed for the search
  // below.
  for (int opening = 0; opening < 2; ++opening) {
    click(in(list(), "btn_search"));
    engine::Node* d = dialog("ClubSet");
    ASSERT_NE(d, nullptr);
    auto* box = in<ui::EditBox>(d, "txt_input");
    EXPECT_EQ(box->getText(), "") << "opening " << opening;
    EXPECT_EQ(box->getPlaceHolder(), "길드 ID를 입력하세요");
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_TRUE(in(d, "pnl_search")->isVisible());
    EXPECT_FALSE(in(d, "pnl_setzhanli")->isVisible());
    typeInto(box, "12");
    if (opening == 0) click(in(d, "btn_close"));
  }
  click(in(dialog("ClubSet"), "btn_search"));
  // The id goes out as the typed string, not as a number.
  EXPECT_EQ(params("findClub"), Json::array({"12"}));
  answer("findClub", Json::array({1, Json::array()}));
  EXPECT_EQ(dialog("ClubSet"), nullptr);
  // The list held one guild before, so zero rows shows that the result replaced it rather than
  // being added.
  EXPECT_EQ(in<ui::ListView>(list(), "item_list")->getItemCount(), 0u);
  EXPECT_TRUE(shownMessage("조건에 부합되는 길드가 없습니다."));
}

TEST_F(ClubTest, RefreshRedrawsTheListOrTakesAMemberHome) {
  openGuild(Json::array({2, Json::array({entry(1, "새벽 기사단", 0)})}));
  click(in(list(), "btn_refresh"));
  answer("getMyClub", Json::array({2, Json::array({entry(1, "새벽 기사단", 0), entry(2, "붉은 늑대", 0)})}));
  EXPECT_EQ(in<ui::ListView>(list(), "item_list")->getItemCount(), 2u);
  click(in(list(), "btn_refresh"));
  answer("getMyClub", Json::array({3, "점검 중"}));
  EXPECT_TRUE(shownMessage("점검 중"));
  // A reply of 3 shows its text and leaves the two rows from the last good refresh.
  EXPECT_EQ(in<ui::ListView>(list(), "item_list")->getItemCount(), 2u);
  click(in(list(), "btn_refresh"));
  answer("getMyClub", Json::array({1, member(), guild()}));
  EXPECT_EQ(game().getCurUIName(), "clubMember");
}

TEST_F(ClubTest, PowerRequirementInputSendsOnlyWithAGuild) {
  openHome(member(1000));
  // The 3 selects the power requirement panel in a dialog that the search also uses, and the last
  // argument is the guild id, where 0 stands for no guild.
  auto& set = client->dialogManager().showDialog<game::ClubSet>("ClubSet", 3, std::string("전투력"), 0LL);
  auto* box = in<ui::EditBox>(set.ui.get(), "txt_input");
  EXPECT_TRUE(in(set.ui.get(), "pnl_setzhanli")->isVisible());
  click(in(set.ui.get(), "btn_setzhanli"));
  EXPECT_TRUE(shownMessage("전투력 요구치를 입력해주세요"));
  // A digit followed by a letter, so a check that reads only the leading number would let it
  // through.
  typeInto(box, "3천");
  click(in(set.ui.get(), "btn_setzhanli"));
  EXPECT_TRUE(shownMessage("전투력 요구치는 숫자로 입력해주세요."));
  typeInto(box, "3000");
  click(in(set.ui.get(), "btn_setzhanli"));
  // The input is valid by now, so the missing guild id alone holds the request back.
  EXPECT_EQ(count("setClubZhanli"), 0u) << "no guild id";

  // Opened again over the same dialog, now with guild 7. The text is typed anew, and the
  // references taken at the first opening still serve.
  client->dialogManager().showDialog<game::ClubSet>("ClubSet", 3, std::string("전투력"), 7LL);
  typeInto(box, "3000");
  click(in(set.ui.get(), "btn_setzhanli"));
  EXPECT_EQ(params("setClubZhanli"), Json::array({"3000", 7}));
  answer("setClubZhanli", Json::array({1}));
  EXPECT_TRUE(shownMessage("설정 성공"));
  EXPECT_EQ(dialog("ClubSet"), nullptr);
  // A successful change reloads the guild. The level 4 on the home screen can only come from this
  // reply.
  answer("getMyClub", Json::array({1, member(1000), guild(4, 9)}));
  EXPECT_EQ(text(home(), "lbl_lv"), "Lv.4");
}

TEST_F(ClubTest, RankingShowsAtLeastEightLinesWithTheTopThreeColoured) {
  openGuild(Json::array({2, Json::array()}));
  click(in(list(), "btn_rank"));
  // From the list the player has no guild, so 0 is sent in place of an id.
  EXPECT_EQ(params("getClubRank"), Json::array({0}));
  answer("getClubRank", Json::array({1, Json::array({{{"cid", 1}, {"cname", "가"}, {"clv", 5}, {"uname", "A"}},
                                                     {{"cid", 2}, {"cname", "나"}, {"clv", 4}, {"uname", "B"}},
                                                     {{"cid", 3}, {"cname", "다"}, {"clv", 3}, {"uname", "C"}}})}));
  engine::Node* d = dialog("ClubRank");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(in(d, "lbl_myrank")->isVisible());
  auto* l = in<ui::ListView>(d, "list_rank");
  // Three guilds are padded to eight lines; the last carries rank 8 and no name.
  ASSERT_EQ(l->getItemCount(), 8u);
  const engine::Color3 top[] = {{255, 204, 0}, {255, 0, 255}, {0, 204, 255}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(text(l->getItem(i), "lbl_rank"), std::to_string(i + 1));
    // The colour belongs to the whole line, so all five labels of a top-three row must wear it.
    for (const char* f : {"lbl_rank", "lbl_lv", "lbl_leader", "lbl_name", "lbl_id"})
      EXPECT_EQ(in<ui::Text>(l->getItem(i), f)->getTextColor(), top[i]) << i << f;
  }
  EXPECT_EQ(text(l->getItem(1), "lbl_name"), "나");
  EXPECT_EQ(text(l->getItem(1), "lbl_leader"), "B");
  EXPECT_EQ(text(l->getItem(1), "lbl_id"), "2");
  EXPECT_EQ(text(l->getItem(7), "lbl_rank"), "8");
  EXPECT_EQ(text(l->getItem(7), "lbl_name"), "");
  click(in(d, "btn_close2"));
  EXPECT_EQ(dialog("ClubRank"), nullptr);

  // From the guild home the ranking asks with the guild's id.
  openHome();
  // The same button name on another screen: here the request carries guild 7, and the refusal is
  // shown as a message.
  click(in(home(), "btn_rank"));
  EXPECT_EQ(params("getClubRank"), Json::array({7}));
  answer("getClubRank", Json::array({0, "랭킹 준비 중"}));
  EXPECT_TRUE(shownMessage("랭킹 준비 중"));
}

}  // namespace
}  // namespace clubtest
