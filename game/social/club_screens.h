// The guild: the guild list of a player without one (tab "clubUI"), the
// guild home (tab "clubMember", holding the two guild records for the whole
// stay), founding, the search and power-requirement input, the guild
// ranking and the member list with its leave button.
#pragma once
#include <functional>
#include <string>

#include "game/kit/screen_base.h"
#include "game/social/club_replies.h"
#include "util/json.h"

namespace ui {
class Button;
class EditBox;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ClubUI final : public ScreenBase {
 public:
  explicit ClubUI(Client& client) : ScreenBase(client, "res/ui/club.json") {}
  void onShow(const util::Json*) override { refreshList(); }
  void onLeaveGame() override { clubs = util::Json::array(); }
  // Redraws the list from `clubs` (the two messages when it is empty).
  void refreshList();
  // Fetches the membership only when none is known; result 1 stores it.
  void hasClub();
  util::Json clubs = util::Json::array();  // the guilds offered to join

 private:
  void onLoad() override;
  void refresh();
  void join(const util::Json& entry);
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
};

struct ClubInfo;

class ClubMember final : public ScreenBase {
 public:
  explicit ClubMember(Client& client) : ScreenBase(client, "res/ui/club-member.json") {}
  void onShow(const util::Json*) override { refreshUI(); }
  // Logging out forgets the guild: the next account starts without one.
  void onLeaveGame() override { forget(); }
  void refreshUI();
  // The membership fetch after an action: result 1 stores both records and
  // calls done; result 2 forgets them and switches to the guild list.
  void reloadInfo(std::function<void()> done = {});
  // The background reload: result 1 stores both records, nothing else.
  void getClubInfo();
  void store(const util::Json& member, const util::Json& guild);
  // Forgets both records and the boss countdown (leaving, logout, no guild).
  void forget();
  // Leaving, asked first (the member list's leave button); `left` runs after success.
  void leave(std::function<void()> left = {});
  // The chat's guild channel (0: none).
  void setChatGuild(long long cid);
  // "-damage" in the battle's red bitmap font rising over the boss's bar.
  void showDamageTips(ui::Widget& bar, long long damage);

  util::Json myclub;   // ClubMemberInfo; null without a guild
  util::Json sysclub;  // ClubInfo; null without a guild
  long long time = 0;    // seconds left of the boss fight
  long long temphp = 0;  // boss hit points last drawn

 private:
  void onLoad() override;
  void tick();
  void signIn();
  void groupMail();
  void openMembers();
  void clubBuild();
  void clubShop();
  void clubSkill();
  // The guild boss: the area of the home screen and its buttons.
  void drawBoss(const ClubInfo& c);
  void openBoss();
  void joinBoss();
  void viewBoss();
  void addAtk();
  ui::Text* t(const char* name) const;
  ui::LoadingBar* bar_ = nullptr;
  ui::Widget* unsign_ = nullptr;
  // The countdown's text, written each second of game time whether or not the
  // tab is shown: found once with the tab, not searched for at every tick.
  ui::Text* time_ = nullptr;
};

// "ClubFound"(): the founding dialog; the box keeps its text between openings.
class ClubFound final : public DialogBase {
 public:
  ClubFound() : DialogBase("res/ui/Club_Found.json") {}
  void onShow() override {}
  ui::EditBox* box() const { return box_; }

 private:
  void onLoad() override;
  void found();
  ui::EditBox* box_ = nullptr;
};

// "ClubSet"(mode, placeholder, guildId): 2 the search, 3 the power requirement.
class ClubSet final : public DialogBase {
 public:
  ClubSet() : DialogBase("res/ui/club-set.json") {}
  using DialogModule::onShow;
  void onShow(int mode, const std::string& placeholder, long long guildId = 0);
  int mode = 0;
  long long guildId = 0;

 private:
  void onLoad() override;
  void search();
  void setZhanli();
  ui::EditBox* box_ = nullptr;
};

// "ClubRank"(rows): at least eight lines, the first three coloured.
class ClubRank final : public DialogBase {
 public:
  ClubRank() : DialogBase("res/ui/club-rank.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& rows);

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
  ui::Widget *myRank_ = nullptr, *leader_ = nullptr;  // the dialog's own, not the rows'
};

// "ClubMemberView"(entries, mode): the members; 1 posts and last online.
class ClubMemberView final : public DialogBase {
 public:
  ClubMemberView() : DialogBase("res/ui/club-member-view.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& entries, int mode);
  void onClose() override;
  util::Json members = util::Json::array();
  int type = 1;

 private:
  void onLoad() override;
  void draw();
  void setPos(const util::Json& entry, ui::Widget& row, long long cid, long long pos);
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
  // The dialog's own labels; the rows carry labels of the same names.
  ui::Text *lv_ = nullptr, *count_ = nullptr, *scoreTitle_ = nullptr, *stateTitle_ = nullptr;
};

// "ClubMemberViewDetail"(entry): one member's card with the actions the
// player's post allows; closing fetches the list again.
class ClubMemberViewDetail final : public DialogBase {
 public:
  ClubMemberViewDetail() : DialogBase("res/ui/club-member-detail.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& entry);
  util::Json member;

 private:
  void onLoad() override;
  void closeCard();
  void act(const char* command, const char* done, bool masterOnly);
  void expel();
  void handOver();
};

// "ClubManage"(): the power requirement, the notice and dissolving.
class ClubManage final : public DialogBase {
 public:
  ClubManage() : DialogBase("res/ui/club-manage.json") {}
  void onShow() override;

 private:
  void onLoad() override;
};

// "ClubSetGongGao"(mode, notice, guildId): the notice editor.
class ClubSetGongGao final : public DialogBase {
 public:
  ClubSetGongGao() : DialogBase("res/ui/club-setGongGao.json") {}
  using DialogModule::onShow;
  void onShow(int mode, const std::string& notice, long long guildId);
  long long guildId = 0;

 private:
  void onLoad() override;
  void save();
  ui::EditBox* box_ = nullptr;
};

// "ClubDelete"(): dissolving, confirmed by typing the word.
class ClubDelete final : public DialogBase {
 public:
  ClubDelete() : DialogBase("res/ui/club-delete.json") {}
  void onShow() override {}

 private:
  void onLoad() override;
  void dissolve();
  ui::EditBox* box_ = nullptr;
};

// "ClubBuild"(): the skill academy and the contribution shop with their next
// levels, the master's upgrades, the donation and its ranking.
class ClubBuild final : public DialogBase {
 public:
  ClubBuild() : DialogBase("res/ui/Club_build.json") {}
  void onShow() override;

 private:
  void onLoad() override;
  void buildShopText();
  void buildCollegeText();
  void upgrade(bool college);
  void setLabels();
};

// "ClubDonate"(guild): the three kinds of donation.
class ClubDonate final : public DialogBase {
 public:
  ClubDonate() : DialogBase("res/ui/Club_Give.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& guild);

 private:
  void onLoad() override;
  void donate(int kind);
};

// "ClubDonateRank"(rows): at least eight lines, the player's own place below.
class ClubDonateRank final : public DialogBase {
 public:
  ClubDonateRank() : DialogBase("res/ui/Club_donateRank.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& rows);

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
};

// "ClubShop"(): the six goods bought with contribution.
class ClubShop final : public DialogBase {
 public:
  ClubShop() : DialogBase("res/ui/club-shop.json") {}
  void onShow() override;
  void onClose() override;

 private:
  void onLoad() override;
  void buy(int goods);
};

// "ClubSkill"(): the eight guild-skill lines.
class ClubSkill final : public DialogBase {
 public:
  ClubSkill() : DialogBase("res/ui/Club_skill.json") {}
  void onShow() override;
  long long sid[8] = {};
  static constexpr long long localSid[8] = {101, 201, 301, 401, 501, 601, 701, 801};

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
};

// "ClubSkillYesNo"(row, line, learntId, parent): learning or upgrading one line.
class ClubSkillYesNo final : public DialogBase {
 public:
  ClubSkillYesNo() : DialogBase("res/ui/Club_skill_upbuy.json") {}
  using DialogModule::onShow;
  void onShow(int row, int line, long long learntId, ClubSkill* parent);
  int line = 0;

 private:
  void onLoad() override;
  void learn();
  ClubSkill* parent_ = nullptr;
};

// "ClubBoss"(entries): the members ranked by their damage to the boss.
class ClubBoss final : public DialogBase {
 public:
  ClubBoss() : DialogBase("res/ui/club-boss.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& entries);
  long long bosshp = 0;
  util::Json members = util::Json::array();

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Widget::Ptr row_;
  ui::Text *myRank_ = nullptr, *myScore_ = nullptr;  // the dialog's own, not the rows'
};

// "ClubView"(the war's state): the weekly guild war.
class ClubView final : public DialogBase {
 public:
  ClubView() : DialogBase("res/ui/club-view.json") {}
  using DialogModule::onShow;
  void onShow(const GuildWarInfo& war);
  int type = 0;
  long long time = 0;
  long long oldDamage = 0, oldHp = 0;
  util::Json list = util::Json::array();
  static constexpr int LIST = 6;

 private:
  void onLoad() override;
  void tick();
  void showCheer(long long damage, long long hp);
  void setList();
  void setNextList();
  void setItemInfo(ui::Widget& row, const util::Json& entry, size_t n);
  void setItemInfo2(ui::Widget& row, const util::Json& first, const util::Json* second);
  void view(bool now);
  void inspire();
  void save();
  void quit();
  long long guildId() const;
  ui::ListView* list_ = nullptr;
};

// Opens "ClubView" after "getCvcInfo" [cid] (0 without a guild).
void openClubView(Client& client, long long cid);

// The boss experience (contribution) a boss of that level gives.
long long clubBossExp(long long bosslv);

// The price of shop goods after `bought` purchases at shop level `shopLevel`.
long long clubShopPrice(long long bought, long long shopLevel);

// The funds the contribution shop's level n (1 to 10) needs.
long long clubShopFunds(long long n);

// Whether the typed text, blanks around it removed, is the word that dissolves.
bool isDissolveWord(const std::string& typed);

// The text of `tsleave` (seconds since last online) and its colour.
struct LastOnline {
  std::string text;
  engine::Color3 color;
};
LastOnline lastOnline(long long tsleave);

// This client's guild tabs.
ClubUI& clubUI(Client& client);
ClubMember& clubMember(Client& client);
// Opens "ClubRank" after "getClubRank" [cid] (0: all guilds).
void openClubRank(Client& client, long long cid);
// The guild entry: below level 12 a message; else both guild tabs are made and the membership
// fetched. A member's records are stored and the home tab shown (donate: the donation dialog
// opens instead), then `entered` runs; without a guild the records are cleared and the list
// shown; a refusal shows its text.
void enterClub(Client& client, bool donate, std::function<void()> entered = {});

void registerClub(Client& client);

}  // namespace game
