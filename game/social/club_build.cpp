// The guild's buildings (the skill academy and the contribution shop), the
// donation of gold or gems, and the donation ranking.
#include <fmt/format.h>

#include <algorithm>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kGold = colors::GuildGold;
constexpr engine::Color3 kBlue = colors::Cyan;
constexpr engine::Color3 kViolet = colors::Orchid;
constexpr engine::Color3 kMagenta = colors::Purple;
// These limits serve twice: the texts offer no next level beyond them, and upgrade refuses to go
// past them.
constexpr long long kShopTop = 10, kCollegeTop = 20;


// Replaces what a panel shows with the elements (nothing for none).
void fill(Client& c, engine::Node& panel, const RichMessage& elements) {
  panel.removeAllChildren();
  if (!elements.empty()) createRichText(c, panel, elements);
}

}  // namespace

// Here n is the level to be reached, not the current one. The last term is 0 for levels 1 and 2,
// which cost 900 and 2000; after that the steps grow: level 3 costs 900 + 2200 + 400 = 3500, and
// level 10 costs 25200.
long long clubShopFunds(long long n) { return 900 + 1100 * (n - 1) + 200 * (n - 2) * (n - 1); }

// ------------------------------------------------------------------ buildings

void ClubBuild::onLoad() {
  // The building texts are made here and again after an upgrade; onShow redoes only the two
  // labels.
  buildShopText();
  buildCollegeText();
  onClick("collegeUpdate", [this] { upgrade(true); });
  onClick("shopUpdate", [this] { upgrade(false); });
  onClick("clubDonate", [this] {
    client().dialogManager().showDialog<ClubDonate>("ClubDonate", clubMember(client()).sysclub);
  });
  onClick("btn_clubDonateRank", [this] {
    // The ranking opens only once its rows have arrived; a failed request shows its message
    // instead.
    call<ClubRows>(client(), "donateRank", util::Json::array({ClubInfo::from(clubMember(client()).sysclub).cid}),
                   client().shellService().stayToken(), clubDonateRankResult(), [this](const Reply<ClubRows>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     client().dialogManager().showDialog<ClubDonateRank>("ClubDonateRank", r->rows);
                   });
  });
  onClick("btn_help", [this] { showHelpPage(client(), "helpClubBuild", this); });
  onClick("btn_close", [this] { close(); });
}

void ClubBuild::onShow() {
  // The labels are drawn straight after this call, from whatever guild record the home holds at
  // that moment.
  clubMember(client()).getClubInfo();
  setLabels();
}

void ClubBuild::setLabels() {
  const ClubInfo c = ClubInfo::from(clubMember(client()).sysclub);
  child<ui::Text>("lbl_donate")->setString(fmt::format("길드자금: {}", c.cmoney));
  child<ui::Text>("lbl_clv")->setString(fmt::format("길드 레벨: {}", c.clv));
}

// All figures follow from the next level. At shop level 4 it is 5, which gives 25%, funds of 900 +
// 4400 + 2400 = 7700 and a required guild level of 5.
void ClubBuild::buildShopText() {
  Client& c = client();
  const long long lv = ClubInfo::from(clubMember(c).sysclub).shoplv;
  fill(c, *child("donateShoplvText"), {c.RTE(fmt::format("Lv.{}  공헌상점", lv), 25, kGold)});
  const long long n = lv + 1;
  RichMessage next;
  // At level 10 the next would be 11, so the message stays empty and the panel is cleared.
  if (n >= 1 && n <= kShopTop)
    next = {c.RTE("다음 레벨: \n", 21, kGold), c.RTE(fmt::format("{}%의 공헌 소모\n", 5 * n), 16, kGold),
            c.RTE(fmt::format("    승급 자금:{}\n", clubShopFunds(n)), 21, kBlue),
            c.RTE(fmt::format("   요구 길드레벨: Lv{}", n), 21, kViolet)};
  fill(c, *child("shopText"), next);
}

void ClubBuild::buildCollegeText() {
  Client& c = client();
  const long long lv = ClubInfo::from(clubMember(c).sysclub).schoollv;
  fill(c, *child("collegeLvText"), {c.RTE(fmt::format("Lv.{}  스킬 아카데미", lv), 25, kBlue)});
  // The two skills the next level unlocks: the two lowest lines among them.
  std::vector<std::string> names;
  // Looks for skills whose required academy level is exactly the next one: at level 3, those that
  // need 4. Matches after the second are ignored.
  for (const auto& [sid, row] : c.configData().cfg_club_skill)
    if (row.needcslv == lv + 1 && names.size() < 2) names.push_back(row.sname);
  RichMessage next;
  // Unlike the shop, the academy takes its price and its required guild level from tables, so a
  // level may have no row in one of them.
  auto up = ConfigData::cfg_club_schoolUp.find(static_cast<int>(lv + 1));
  auto need = ConfigData::cfg_club_schoolLv.find(static_cast<int>(lv + 1));
  // Everything the text uses is checked first: two names for names[0] and names[1], and a row in
  // both tables. If one is missing, the panel is left empty.
  if (lv < kCollegeTop && names.size() >= 2 && up != ConfigData::cfg_club_schoolUp.end() &&
      need != ConfigData::cfg_club_schoolLv.end())
    next = {c.RTE("다음 레벨: \n", 21, kGold), c.RTE(fmt::format(" {} {}\n", names[0], names[1]), 16, kGold),
            c.RTE(fmt::format("    승급 자금:{}\n", up->second), 21, kBlue),
            c.RTE(fmt::format("   요구 길드레벨: Lv{}", need->second), 21, kViolet)};
  fill(c, *child("collegeText"), next);
}

// Master rank and top level are tested against the records held by the guild home, so a hopeless
// request is not sent. The upgrade's reply brings only a code and a text, which is why the guild
// is fetched again afterwards to learn the new level.
void ClubBuild::upgrade(bool college) {
  ClubMember& home = clubMember(client());
  if (!isMaster(ClubMemberInfo::from(home.myclub).state)) return client().messageManager().show("길드장만 조작 가능");
  const ClubInfo info = ClubInfo::from(home.sysclub);
  // Each building has its own limit: at level 10 the shop is refused, while the academy can still
  // go on to 20.
  if (college && info.schoollv >= kCollegeTop)
    return client().messageManager().show("아카데미가 이미 최고 레벨입니다.");
  if (!college && info.shoplv >= kShopTop)
    return client().messageManager().show("공헌상점 레벨이 이미 최고 레벨입니다");
  call<ClubNotice>(client(), college ? "schoolclub" : "shopclub", nullptr, client().shellService().stayToken(),
                   clubNoticeResult(), [this, college](const Reply<ClubNotice>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     // The text is shown for a refusal as well as for a success; only code 1 goes
                     // on to fetch the guild.
                     client().messageManager().show(r->text);
                     if (r->code != 1) return;  // a refusal changes nothing
                     call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                                     client().shellService().stayToken(), clubFetchResult(),
                                     [this, college](const Reply<ClubFetch>& f) {
                                       if (!f || !f->member) return;
                                       // Stored before the test on ui, so the guild home gets the
                                       // new records even if this screen was released meanwhile.
                                       // The text builders read from the home, so they must run
                                       // after this.
                                       clubMember(client()).store(f->myclub, f->sysclub);
                                       if (!ui) return;
                                       // Only the upgraded building's text is built again, but the
                                       // labels are redone in both cases.
                                       if (college)
                                         buildCollegeText();
                                       else
                                         buildShopText();
                                       setLabels();
                                     });
                   });
}

// ------------------------------------------------------------------ donation

void ClubDonate::onLoad() {
  Client& c = client();
  // The amounts in these three panels are display text only. Donating sends just the kind, so a
  // changed price here would not change what is charged.
  createRichText(c, *child("pnl_select_1"),
                 {c.RTE("공헌 20,000금화:\n", 22, kWhite), c.RTE("길드자금+10, 길드활약도+30\n", 22, kGold),
                  c.RTE("개인 획득: 길드공헌+30", 22, kBlue)});
  createRichText(c, *child("pnl_select_2"),
                 {c.RTE("공헌 40젬:\n", 22, kWhite), c.RTE("길드자금+40, 길드활약도+100\n", 22, kGold),
                  c.RTE("개인 획득: 길드공헌+100, 개인 명성+20\n", 22, kBlue),
                  c.RTE("(VIP2 이상만 공헌 가능)\n", 22, kViolet)});
  createRichText(c, *child("pnl_select_3"),
                 {c.RTE("공헌 200젬:\n", 22, kWhite), c.RTE("길드자금+200, 길드 활약도+500\n", 22, kGold),
                  c.RTE("개인 획득: 길드공헌+500, 개인 명성+100\n", 22, kBlue),
                  c.RTE("(VIP5 이상만 공헌 가능)\n", 22, kViolet)});
  // Kinds 1 to 3 tie together the button's number, the panel of the same number and the question
  // in donate.
  for (int kind = 1; kind <= 3; ++kind) onClick("btn_select_" + std::to_string(kind), [this, kind] { donate(kind); });
  onClick("btn_close", [this] { close(); });
}

// The record goes into the guild home, where donate later reads the guild id. An argument that is
// not an object leaves the home's record alone.
void ClubDonate::onShow(const util::Json& guild) {
  if (guild.is_object()) clubMember(client()).sysclub = guild;
}

// The kind must be 1 to 3, as it indexes the questions without a check: kind 2 reads entry 1, the
// one for 40 gems.
void ClubDonate::donate(int kind) {
  static const char* const kAsk[] = {"공헌 1회 20,000금화 소비,계속 하시겠습니까?", "공헌 1회 40젬 소비,계속 하시겠습니까?",
                                     "공헌 1회 200젬 소비,계속 하시겠습니까?"};
  client().alertManager().yesno("길드공헌", {client().RTE(kAsk[kind - 1], 25, kWhite)}, [this, kind] {
    // The guild id is read when the player agrees, not when the question is put, so it comes from
    // the record held at that time.
    call<ClubDonated>(
        client(), "donateclub", util::Json::array({ClubInfo::from(clubMember(client()).sysclub).cid, kind}),
        client().shellService().stayToken(), clubDonatedResult(),
        [this](const Reply<ClubDonated>& r) {
                        if (!r) return client().messageManager().show(r.text());
                        client().messageManager().show(r->text);
                        Inventory& bag = client().inventory();
                        // An item id of 0 or less means there is no item to book. The bag is still
                        // marked for a refresh and the player's info loaded again, whichever way
                        // this goes.
                        if (r->itemid > 0) bag.addItem(r->itemid, r->count);
                        bag.setNeedRefresh();
                        client().shellService().loadUinfo();
        },
        CallOptions{.failuresToDone = true});
  });
}

// ------------------------------------------------------------------ the ranking

void ClubDonateRank::onLoad() {
  list_ = child<ui::ListView>("list_rank");
  list_->setItemsMargin(10);
  // The template row is loaded once and kept for the clones made in onShow.
  if (!row_) row_ = client().layouts().load("res/ui/Club_donateRank_item.json");
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { close(); });
}

void ClubDonateRank::onShow(const util::Json& rows) {
  static const engine::Color3 kTop[3] = {kGold, kMagenta, kBlue};
  list_->removeAllItems();
  // Rows that are not an array count as none, which still gives the eight numbered blank lines.
  const size_t count = rows.is_array() ? rows.size() : 0;
  for (size_t i = 0; i < std::max<size_t>(count, 8); ++i) {
    auto row = row_->clone();
    ui::Text* labels[4] = {ui::child<ui::Text>(row.get(), "lbl_rank"), ui::child<ui::Text>(row.get(), "lbl_post"),
                           ui::child<ui::Text>(row.get(), "lbl_donate"), ui::child<ui::Text>(row.get(), "lbl_name")};
    for (ui::Text* t : labels) t->setString("");
    // Nothing is sorted here: the rank is simply the place in the reply, so the order of the rows
    // sent decides it.
    labels[0]->setString(std::to_string(i + 1));
    if (i < count) {
      const util::Json& e = rows[i];
      labels[1]->setString(postText(clubNum(e, "state")));
      labels[2]->setString(std::to_string(clubNum(e, "clbmoney")));
      labels[3]->setString(fmt::format("Lv.{} {}", clubNum(e, "ulv"), util::toText(util::field(e, "uname"))));
      // The player's own row is found by uid, and the rank and donation are copied from it to the
      // two labels outside the list.
      if (clubNum(e, "uid") == static_cast<long long>(client().user().uid)) {
        child<ui::Text>("lbl_myrank")->setString(fmt::format("나의 순위: {}", i + 1));
        child<ui::Text>("lbl_Give")->setString(fmt::format("공헌: {}", clubNum(e, "clbmoney")));
      }
    }
    // The colours go by position alone, so the first three rows get them even when no entry fills
    // them.
    if (i < 3)
      for (ui::Text* t : labels) t->setTextColor(kTop[i]);
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

}  // namespace game
