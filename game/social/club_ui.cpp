// The guild list (tab "clubUI"): joining an offered guild, founding,
// the search, the refresh, the ranking and the help; the founding dialog,
// the text-input dialog of the search and the power requirement, and the
// guild ranking.
#include <fmt/format.h>

#include <algorithm>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/message_manager.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

constexpr engine::Color3 kClubWhite = colors::White;
constexpr engine::Color3 kGuildBlue = colors::Cyan;
constexpr engine::Color3 kPlaceholder = colors::DullViolet;
// Indexed by the zero-based row, so entry 0 colours the first place.
const engine::Color3 kTopThree[3] = {colors::OrangeE, colors::Purple, colors::Cyan};

// The one-line input of the founding and text-input dialogs, centred in its panel.
ui::EditBox* makeNameBox(Client& client, ui::Widget& holder) {
  // The box belongs to the holder once added as its child; the raw pointer returned at the end is
  // valid only as long as the holder keeps it.
  auto box = ui::EditBox::create({350, 40}, "res/ui/images/img_110.png", engine::Rect{14, 14, 8, 8});
  box->setName("txt_input");
  box->setFontSize(24);
  box->setFontColor(kClubWhite);
  box->setPlaceholderFontColor(kPlaceholder);
  box->setReturnType(ui::EditBox::ReturnType::Done);
  box->setTouchEnabled(true);
  // The box takes its text input focus from the client's layouts, so both dialogs' boxes use the
  // same source.
  box->setTextInputFocus(client.layouts().textInputFocus());
  // Half the panel's size is the panel's centre, so the panel must have its final size by now.
  box->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height / 2);
  holder.addChild(box);
  return box.get();
}


}  // namespace

// ------------------------------------------------------------------ the guild list

void ClubUI::onLoad() {
  list_ = child<ui::ListView>("item_list");
  list_->setItemsMargin(10);
  // The template outlives a rebuild of the tab; refreshList clones it for each guild.
  if (!row_) row_ = client().layouts().load("res/ui/club-item.json");
  onClick("btn_create", [this] {
    // The level is checked before the dialog opens, so a player below 18 gets the message and
    // never reaches the name input.
    if (client().user().ulv < 18) return client().messageManager().show("캐릭터 18레벨 길드 창설 가능");
    client().dialogManager().showDialog("ClubFound");
  });
  onClick("btn_refresh", [this] { refresh(); });
  onClick("btn_search", [this] {
    // Mode 2 selects the search panel; the search needs no guild, hence the id 0.
    client().dialogManager().showDialog<ClubSet>("ClubSet", 2, std::string("길드 ID를 입력하세요"), 0LL);
  });
  // An id of 0 asks for the ranking of all guilds.
  onClick("btn_rank", [this] { openClubRank(client(), 0); });
  onClick("btn_cvc", [this] { openClubView(client(), 0); });
  onClick("btn_help", [this] { showHelpPage(client(), "helpClub"); });
}

void ClubUI::refreshList() {
  // The list can't be filled before the tab's layout exists. Nothing is lost by returning, since
  // `clubs` is kept and onShow draws it.
  if (!ui) return;
  list_->removeAllItems();
  const double power = client().user().zhanli;
  std::vector<ui::Widget::Ptr> rows;
  for (const util::Json& e : clubs) {
    auto row = row_->clone();
    ui::child<ui::Text>(row.get(), "lbl_name")->setString(util::toText(util::field(e, "cname")));
    ui::child<ui::Text>(row.get(), "lbl_lv")->setString("Lv." + std::to_string(clubNum(e, "clv")));
    ui::child<ui::Text>(row.get(), "lbl_count")
        ->setString(std::to_string(clubNum(e, "count")) + "/" + std::to_string(clubNum(e, "maxcount")));
    ui::child<ui::Text>(row.get(), "lbl_limit")->setString("전투력>" + std::to_string(clubNum(e, "zhanli")));
    ui::child<ui::Widget>(row.get(), "img_grp")->setVisible(false);
    // Power equal to the requirement is enough: 5000 against 5000 may join, 4999 may not. The two
    // panels below are opposites, so a row shows either the join button or its replacement.
    const bool may = power >= static_cast<double>(clubNum(e, "zhanli"));
    ui::child<ui::Widget>(row.get(), "pnl_join")->setVisible(may);
    ui::child<ui::Widget>(row.get(), "pnl_nojoin")->setVisible(!may);
    // The handler holds its own copy of the entry, because the loop reference ends here and
    // `clubs` may be replaced while the row is still on screen.
    onClick(ui::child<ui::Widget>(row.get(), "btn_join"), [this, e] { join(e); });
    rows.push_back(std::move(row));
  }
  // The rows are gathered first and handed over in one call instead of being added one by one.
  list_->pushBackCustomItems(std::move(rows));
  // An empty list is announced on every redraw, including one where no list has been fetched yet.
  if (clubs.empty()) {
    client().messageManager().show("조건에 부합되는 길드가 없습니다.");
    client().messageManager().show("전투력을 높이거나 잠시 후 다시 시도해주세요.");
  }
  list_->jumpToTop();
}

void ClubUI::refresh() {
  call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                  client().shellService().stayToken(), clubFetchResult(), [this](const Reply<ClubFetch>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    // The player may have become a member since the list was drawn; the answer
                    // then leads to the guild home and the list is left as it was.
                    if (r->member) {
                      // The records go in before the switch, because the home tab draws from them
                      // when it is shown.
                      clubMember(client()).store(r->myclub, r->sysclub);
                      return client().shellService().switchTo("clubMember");
                    }
                    clubs = r->clubs;
                    refreshList();
                  });
}

void ClubUI::hasClub() {
  // A null membership stands for both "not fetched yet" and "no guild", so a player without a
  // guild sends the request again at each call.
  if (!clubMember(client()).myclub.is_null()) return;
  call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                  client().shellService().stayToken(), clubFetchResult(), [this](const Reply<ClubFetch>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    // A guild list in the answer is ignored here: neither `clubs` nor the current
                    // tab changes.
                    if (r->member) clubMember(client()).store(r->myclub, r->sysclub);
                  });
}

void enterClub(Client& client, bool donate, std::function<void()> entered) {
  if (client.user().ulv < 12) return client.messageManager().show("캐릭터 12레벨 길드 기능 오픈");
  ShellService& shell = client.shellService();
  // The reply handler reaches into both tabs, whichever way the answer goes, so both are made
  // before the request is sent.
  shell.initUI("clubUI");
  shell.initUI("clubMember");
  // The handler runs after this function has returned, so it captures a pointer to the client,
  // which has to outlive the request.
  Client* c = &client;
  call<ClubFetch>(client, "getMyClub", util::Json::array({client.user().zhanli}), shell.stayToken(),
                  clubFetchResult(), [c, donate, entered](const Reply<ClubFetch>& r) {
                    if (!r) return c->messageManager().show(r.text());
                    ClubMember& member = clubMember(*c);
                    if (!r->member) {
                      // Drops the records of a guild the player has left or lost, which the home
                      // tab would otherwise go on showing.
                      member.forget();
                      // Set before the switch, since the list tab draws from `clubs` as it is
                      // shown. This path returns without running `entered`.
                      clubUI(*c).clubs = r->clubs;
                      return c->shellService().switchTo("clubUI");
                    }
                    member.store(r->myclub, r->sysclub);
                    if (donate) {
                      // With donate set, the dialog opens over the current tab and no switch takes
                      // place. It gets the guild record that was stored just above.
                      c->dialogManager().showDialog<ClubDonate>("ClubDonate", member.sysclub);
                    } else {
                      c->shellService().switchTo("clubMember");
                    }
                    // The callback is optional, and calling an empty std::function would throw.
                    if (entered) entered();
                  });
}

void ClubUI::join(const util::Json& entry) {
  // Only the id is needed later, so the handlers carry a number and don't depend on the entry.
  const long long cid = clubNum(entry, "cid");
  client().alertManager().yesno("가입",
                                {client().RTE(util::toText(util::field(entry, "cname")), 25, kGuildBlue),
                                 client().RTE(" 길드에 정말 ", 25, kClubWhite), client().RTE("가입 하시겠습니까", 25, kClubWhite),
                                 client().RTE("?", 25, kClubWhite)},
                                [this, cid] {
                                  // The request is sent from the confirmation's handler, so
                                  // nothing reaches the server until the player agrees.
                                  call<ClubRecords>(client(), "joinClub", util::Json::array({cid}),
                                                    client().shellService().stayToken(), clubRecordsResult(),
                                                    [this](const Reply<ClubRecords>& r) {
                                                      if (!r) return client().messageManager().show(r.text());
                                                      client().messageManager().show("가입 성공");
                                                      ClubMember& home = clubMember(client());
                                                      home.store(r->myclub, r->sysclub);
                                                      client().shellService().switchTo("clubMember");
                                                      // The chat's guild channel takes its id from the new
                                                      // guild record in the reply, not from the list entry
                                                      // that was clicked.
                                                      home.setChatGuild(ClubInfo::from(r->sysclub).cid);
                                                    });
                                });
}

// ------------------------------------------------------------------ founding

void ClubFound::onLoad() {
  // The box is made once with the layout and not cleared on showing, so a name typed earlier is
  // still there at the next opening.
  box_ = makeNameBox(client(), *child("pnl_input"));
  box_->setPlaceHolder("길드명 입력");
  onClick("btn_found", [this] { found(); });
  for (const char* b : {"btn_close", "btn_close_1"}) onClick(b, [this] { close(); });
}

void ClubFound::found() {
  const std::string name = box_->getText();
  // Only an empty name is stopped here; a name of blanks is sent and left to the server's answer.
  if (name.empty()) return client().messageManager().show("길드명 입력");
  call<ClubRecords>(
      client(), "createClub", util::Json::array({name}), client().shellService().stayToken(), clubRecordsResult(),
      [this](const Reply<ClubRecords>& r) {
        // A refusal leaves the dialog open with the typed name, so the player can change it and
        // try again.
        if (!r) return client().messageManager().show(r.text());
        ClubMember& home = clubMember(client());
        // As in join, the records are stored before the home tab is shown and the chat channel is
        // set last.
        home.store(r->myclub, r->sysclub);
        close();
        client().shellService().switchTo("clubMember");
        home.setChatGuild(ClubInfo::from(r->sysclub).cid);
      },
      CallOptions{.failuresToDone = true});
}

// ------------------------------------------------------------------ text input

void ClubSet::onLoad() {
  box_ = makeNameBox(client(), *child("pnl_input"));
  // One layout serves several inputs; all its panels start hidden and onShow reveals the one for
  // its mode.
  for (const char* p : {"pnl_create", "pnl_search", "pnl_setzhanli", "pnl_setnote"}) child(p)->setVisible(false);
  onClick("btn_close", [this] { close(); });
  onClick("btn_search", [this] { search(); });
  onClick("btn_setzhanli", [this] { setZhanli(); });
}

void ClubSet::onShow(int m, const std::string& placeholder, long long gid) {
  // Kept in fields because the button handlers were bound in onLoad and read the guild id at the
  // time of the click.
  mode = m;
  guildId = gid;
  // The dialog serves different questions, so text from an earlier opening must not be left in the
  // box.
  box_->setText("");
  box_->setPlaceHolder(placeholder);
  for (const char* p : {"pnl_create", "pnl_search", "pnl_setzhanli", "pnl_setnote"}) child(p)->setVisible(false);
  // Any mode other than 2 and 3 leaves all four panels hidden, with just the shared input box set
  // up.
  if (mode == 2) {
    box_->setMaxLength(20);
    child("pnl_search")->setVisible(true);
  } else if (mode == 3) {
    box_->setMaxLength(20);
    child("pnl_setzhanli")->setVisible(true);
  }
}

void ClubSet::search() {
  const std::string text = box_->getText();
  // Only emptiness is checked; the id is sent as the text typed, without a test for digits.
  if (text.empty()) return client().messageManager().show("길드 ID를 입력하세요");
  call<ClubRows>(client(), "findClub", util::Json::array({text}), client().shellService().stayToken(),
                 clubRowsResult(), [this](const Reply<ClubRows>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   close();
                   ClubUI& list = clubUI(client());
                   // The result replaces the offered guilds, so the list tab shows the matches
                   // until a refresh or a new entry fetches the offers again.
                   list.clubs = r->rows;
                   // With the list tab already up it is redrawn directly; from another tab the
                   // switch shows it, and showing it draws the list.
                   if (client().shellService().getCurUIName() == "clubUI")
                     list.refreshList();
                   else
                     client().shellService().switchTo("clubUI");
                 });
}

void ClubSet::setZhanli() {
  const std::string text = box_->getText();
  if (text.empty()) return client().messageManager().show("전투력 요구치를 입력해주세요");
  // Every byte must be a digit, so a sign, a blank, a decimal point or a letter is refused: "5000"
  // passes, "-5" and "5k" don't. The text is sent unconverted, so a long number can't overflow
  // here.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return client().messageManager().show("전투력 요구치는 숫자로 입력해주세요.");
  // 0 means the dialog was opened without a guild, so there is nothing to set and no request is
  // sent.
  if (guildId == 0) return;
  call<Done>(client(), "setClubZhanli", util::Json::array({text, guildId}), client().shellService().stayToken(),
             doneResult(), [this](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show("설정 성공");
               close();
               ClubMember& home = clubMember(client());
               // The kept guild record still has the old requirement, so it is fetched anew and
               // the home tab redrawn once it is stored. The handler refers to the tab object
               // itself, which must still exist then.
               home.reloadInfo([&home] { home.refreshUI(); });
             });
}

// ------------------------------------------------------------------ the ranking

void openClubRank(Client& client, long long cid) {
  // The dialog is opened from the reply, so a refusal shows its text and no empty ranking appears.
  call<ClubRows>(client, "getClubRank", util::Json::array({cid}), client.shellService().stayToken(),
                 clubRowsResult(), [&client](const Reply<ClubRows>& r) {
                   if (!r) return client.messageManager().show(r.text());
                   client.dialogManager().showDialog<ClubRank>("ClubRank", r->rows);
                 });
}

void ClubRank::onLoad() {
  // Looked up once here, before any row exists: the rows have a "lbl_leader" of their own, so a
  // later search by name could find a row's label instead.
  myRank_ = child("lbl_myrank");
  leader_ = child("lbl_leader");
  list_ = child<ui::ListView>("list_rank");
  list_->setItemsMargin(10);
  if (!row_) row_ = client().layouts().load("res/ui/club-rank-item.json");
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { close(); });
}

void ClubRank::onShow(const util::Json& rows) {
  myRank_->setVisible(false);
  leader_->setVisible(false);
  list_->removeAllItems();
  // Short rankings are padded to eight lines: 3 rows give 8 lines, 12 rows give 12. Anything that
  // is not an array counts as 0 rows and gives eight numbered blanks.
  const size_t lines = std::max<size_t>(rows.is_array() ? rows.size() : 0, 8);
  for (size_t i = 0; i < lines; ++i) {
    auto row = row_->clone();
    auto* rank = ui::child<ui::Text>(row.get(), "lbl_rank");
    rank->setString(std::to_string(i + 1));
    ui::Text* cells[4] = {ui::child<ui::Text>(row.get(), "lbl_lv"), ui::child<ui::Text>(row.get(), "lbl_leader"),
                          ui::child<ui::Text>(row.get(), "lbl_name"), ui::child<ui::Text>(row.get(), "lbl_id")};
    // Blanks the layout's sample text first, so a padding line shows nothing but its place number.
    for (ui::Text* c : cells) c->setString("");
    if (rows.is_array() && i < rows.size()) {
      const util::Json& e = rows[i];
      cells[0]->setString(std::to_string(clubNum(e, "clv")));
      cells[1]->setString(util::toText(util::field(e, "uname")));
      cells[2]->setString(util::toText(util::field(e, "cname")));
      cells[3]->setString(std::to_string(clubNum(e, "cid")));
      ui::child<ui::Widget>(row.get(), "img_grp")->setVisible(false);
      // Being inside the check for a real entry, the colouring skips padding lines: with two
      // guilds, the third line keeps its normal colour.
      if (i < 3) {
        rank->setTextColor(kTopThree[i]);
        for (ui::Text* c : cells) c->setTextColor(kTopThree[i]);
      }
    }
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

// ------------------------------------------------------------------ registration

void registerClub(Client& client) {
  // The names are the keys by which initUI, switchTo and showDialog find these classes, so
  // renaming one here means changing every string that uses it.
  ScreenRegistry& s = client.screens();
  s.add("clubUI", [](Client& c) { return std::make_unique<ClubUI>(c); });
  s.add("clubMember", [](Client& c) { return std::make_unique<ClubMember>(c); });
  // Only factories are stored, so registering builds no dialog. Screens get the client through
  // their constructor, while dialogs are built without one and can't use it there.
  DialogRegistry& r = client.dialogRegistry();
  r.add("ClubFound", [] { return std::make_unique<ClubFound>(); });
  r.add("ClubSet", [] { return std::make_unique<ClubSet>(); });
  r.add("ClubRank", [] { return std::make_unique<ClubRank>(); });
  r.add("ClubMemberView", [] { return std::make_unique<ClubMemberView>(); });
  r.add("ClubMemberViewDetail", [] { return std::make_unique<ClubMemberViewDetail>(); });
  r.add("ClubManage", [] { return std::make_unique<ClubManage>(); });
  r.add("ClubSetGongGao", [] { return std::make_unique<ClubSetGongGao>(); });
  r.add("ClubDelete", [] { return std::make_unique<ClubDelete>(); });
  r.add("ClubBuild", [] { return std::make_unique<ClubBuild>(); });
  r.add("ClubDonate", [] { return std::make_unique<ClubDonate>(); });
  r.add("ClubDonateRank", [] { return std::make_unique<ClubDonateRank>(); });
  r.add("ClubShop", [] { return std::make_unique<ClubShop>(); });
  r.add("ClubSkill", [] { return std::make_unique<ClubSkill>(); });
  r.add("ClubSkillYesNo", [] { return std::make_unique<ClubSkillYesNo>(); });
  r.add("ClubBoss", [] { return std::make_unique<ClubBoss>(); });
  r.add("ClubView", [] { return std::make_unique<ClubView>(); });
}

}  // namespace game
