// The guild home (tab "clubMember"): the guild's labels and experience bar,
// the daily sign-in, the group mail, the member list's way in, the ranking,
// the help, leaving, and the one-second boss countdown on the tab's root.
#include <fmt/format.h>

#include "game/battle/battle_ui.h"
#include "game/chat/chat_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "game/data/time_format.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {

namespace {
constexpr engine::Color3 kSignGreen = colors::Green;
constexpr engine::Color3 kWhite = colors::White;
}  // namespace

void ClubMember::onLoad() {
  // These three are kept because tick() and refreshUI() write to them repeatedly; the other labels
  // are looked up by name when drawn.
  bar_ = child<ui::LoadingBar>("expbar");
  unsign_ = child("img_unsign");
  time_ = t("text_time");
  onClick("btn_sign", [this] { signIn(); });
  onClick("btn_mail", [this] { groupMail(); });
  onClick("btn_member", [this] { openMembers(); });
  onClick("btn_rank", [this] { openClubRank(client(), ClubInfo::from(sysclub).cid); });
  onClick("btn_help", [this] { showHelpPage(client(), "helpClub"); });
  onClick("btn_clubBuild", [this] { clubBuild(); });
  onClick("btn_shop", [this] { clubShop(); });
  onClick("btn_skillCollege", [this] { clubSkill(); });
  onClick("btn_cvc2", [this] { openClubView(client(), ClubInfo::from(sysclub).cid); });
  onClick("btn_openboss", [this] { openBoss(); });
  onClick("btn_joinboss", [this] { joinBoss(); });
  onClick("btn_view", [this] { viewBoss(); });
  onClick("btn_addatk", [this] { addAtk(); });
  // The timer hangs on the tab's root node and calls tick() once a second; the countdown has no
  // other driver here.
  client().scheduler().scheduleNode(*ui, [this] { tick(); }, 1);
}

ui::Text* ClubMember::t(const char* name) const { return child<ui::Text>(name); }

// Redraws the tab from the two stored records and sends nothing. Whoever changes the records has
// to call it afterwards, since store() and forget() do not draw.
void ClubMember::refreshUI() {
  // Reloads and closing dialogs call this at times when the tab may not be built. The records are
  // kept either way and are drawn the next time.
  if (!ui) return;
  // Hidden before the record is looked at, so without a guild none of the boss panels stays on
  // screen.
  for (const char* p : {"pnl_openboss", "pnl_joinboss", "pnl_view"}) child(p)->setVisible(false);
  // A negative signleft shows the mark. The null test comes first, as forget() leaves no
  // membership to read.
  unsign_->setVisible(!myclub.is_null() && ClubMemberInfo::from(myclub).signleft < 0);
  if (!sysclub.is_null()) {
    const ClubInfo c = ClubInfo::from(sysclub);
    t("lbl_name")->setString(c.cname);
    t("lbl_id")->setString("길드ID:" + std::to_string(c.cid));
    t("lbl_lv")->setString("Lv." + std::to_string(c.clv));
    t("lbl_count")->setString(fmt::format("인원 : {}/{}", c.count, c.maxcount));
    t("lbl_score")->setString(fmt::format("경험치: {}/{}", c.exp, clubLevelExp(c.clv)));
    t("lbl_note")->setString("공고: " + c.note);
    t("lbl_cactive")->setString(fmt::format("길드활약도 : {}", c.cactive));
    bar_->setPercent(static_cast<float>(clubExpPercent(c.clv, c.exp)));
    drawBoss(c);
  }
  // Written here as well as in tick(), so a new value appears at once and not up to a second
  // later.
  time_->setString(timeFormatNumber(static_cast<double>(time)));
}

// Shows the time first and lowers it afterwards. With 291 left the label reads 291, the value
// drops to 290, and (290 + 10) % 300 == 0 starts a reload. With 1 left it drops to 0 and reloads
// once more.
void ClubMember::tick() {
  if (!ui) return;
  time_->setString(timeFormatNumber(static_cast<double>(time)));
  // Stops the count at 0. Without this the reload at 0 would not stay a single one, and the value
  // would run negative.
  if (time <= 0) return;
  time -= 1;
  if (countdownReloads(time)) reloadInfo([this] { refreshUI(); });
}

// Both records are replaced together, so the post and the guild it belongs to come from the same
// reply.
void ClubMember::store(const util::Json& member, const util::Json& guild) {
  myclub = member;
  sysclub = guild;
}

// Null records are what refreshUI() tests for, and a time of 0 keeps tick() from asking for a
// reload of a guild that is gone.
void ClubMember::forget() {
  myclub = nullptr;
  sysclub = nullptr;
  time = 0;
  temphp = 0;
}

// Ends in one of three ways. A failed reply shows its text and leaves the records alone. A reply
// with a membership stores both records and then runs `done`. A reply without one clears the
// records and moves to the guild list. `done` runs only in the second case, so callers must not
// rely on it for cleanup.
void ClubMember::reloadInfo(std::function<void()> done) {
  call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                  client().shellService().stayToken(), clubFetchResult(), [this, done](const Reply<ClubFetch>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    if (r->member) {
                      store(r->myclub, r->sysclub);
                      // Calling an empty std::function throws, so a caller may pass none.
                      if (done) done();
                      return;
                    }
                    forget();
                    // The list is handed over before the switch, so the guild screen already has
                    // its rows when it comes up.
                    clubUI(client()).clubs = r->clubs;
                    client().shellService().switchTo("clubUI");
                  });
}

// The quiet form of reloadInfo(): a failure or a lost guild changes nothing, shows no message and
// leaves the screen where it is. It does not redraw either.
void ClubMember::getClubInfo() {
  call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                  client().shellService().stayToken(), clubFetchResult(), [this](const Reply<ClubFetch>& r) {
                    if (r && r->member) store(r->myclub, r->sysclub);
                  });
}

void ClubMember::signIn() {
  call<ClubCheckin>(
      client(), "checkinClub", util::Json::array({ClubInfo::from(sysclub).cid}), client().shellService().stayToken(),
      clubCheckinResult(), [this](const Reply<ClubCheckin>& r) {
        if (!r) return client().messageManager().show(r.text());
        MessageManager& m = client().messageManager();
        m.purgeMessages();
        std::vector<MessageEntry> lines = {{"출석 성공!", kSignGreen},
                                           {"획득: 길드 공헌*" + std::to_string(r->score), kSignGreen},
                                           {"획득: 금화*" + std::to_string(r->coin), kSignGreen},
                                           {" ", kSignGreen}};
        // The line about the guild's experience appears only when the sign-in earned some; the
        // other lines are shown every time.
        if (r->exp > 0) lines.push_back({"길드획득: 경험치*" + std::to_string(r->exp), kSignGreen});
        m.showMessageDelay(std::move(lines), 0.1);
        client().startup().playClickSound(std::string("coin"));
        // Copied out because the reload answers later, when the reply behind `r` need not exist
        // any more.
        const long long coin = r->coin;
        reloadInfo([this, coin] {
          // Adds the earned coins to the local stock as item 1, before the tab is redrawn.
          client().inventory().addItem(1, util::Json(static_cast<double>(coin)));
          refreshUI();
        });
      });
}

void ClubMember::groupMail() {
  // Only the master passes: a vice master's 100 is refused as well.
  if (!isMaster(ClubMemberInfo::from(myclub).state))
    return client().messageManager().show("단체 우편은 길드장만 보낼 수 있습니다");
  call<ClubNotice>(client(), "mailToMember", util::Json::array({ClubInfo::from(sysclub).cid, "nihao"}),
                   client().shellService().stayToken(), clubNoticeResult(),
                   [this](const Reply<ClubNotice>& r) { client().messageManager().show(r ? r->text : r.text()); });
}

// The dialog opens only once the rows have arrived, in mode 1 (posts and last visit). A failed
// request shows its text and opens nothing.
void ClubMember::openMembers() {
  call<ClubRows>(client(), "getClubMember", util::Json::array({ClubInfo::from(sysclub).cid}),
                 client().shellService().stayToken(), clubRowsResult(), [this](const Reply<ClubRows>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   client().dialogManager().showDialog<ClubMemberView>("ClubMemberView", r->rows, 1);
                 });
}

// The dialog opens whether the request succeeded or not, after getClubInfo() has sent for the
// guild record.
void ClubMember::clubBuild() {
  // The reply's values are not used: the dialog reads the guild record.
  call<util::Json>(client(), "clubinfo", nullptr, client().shellService().stayToken(),
                   Decoder<util::Json>([](const util::Json& r) -> Reply<util::Json> { return r; }),
                   [this](const Reply<util::Json>&) {
                     getClubInfo();
                     client().dialogManager().showDialog("ClubBuild");
                   });
}

void ClubMember::clubShop() {
  call<ClubFetch>(client(), "getMyClub", util::Json::array({client().user().zhanli}),
                  client().shellService().stayToken(), clubFetchResult(), [this](const Reply<ClubFetch>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    if (!r->member) {  // no guild any more: the guild list, as every other reload does
                      forget();
                      clubUI(client()).clubs = r->clubs;
                      return client().shellService().switchTo("clubUI");
                    }
                    // Stored before the shop opens. Here the dialog waits for the reply, while
                    // clubSkill() opens its dialog right after sending the request.
                    store(r->myclub, r->sysclub);
                    client().dialogManager().showDialog("ClubShop");
                  });
}

void ClubMember::clubSkill() {
  getClubInfo();
  client().dialogManager().showDialog("ClubSkill");
}

// Asks first, then leaves. `left` is the caller's own cleanup; it is copied into both callbacks
// because they run long after this method has returned, and it runs only when the server agreed.
void ClubMember::leave(std::function<void()> left) {
  client().alertManager().yesno(
      "길드 퇴출",
      {client().RTE("길드 퇴출 후, 당신의 공헌은 모두 사라집니다，또한 24시간 내에는 다른 길드에 가입하실 수 "
                    "없습니다. 길드를 나가시겠습니까？",
                    25, kWhite)},
      [this, left] {
        call<Done>(client(), "exitClub",
                   util::Json::array({client().user().zhanli, ClubInfo::from(sysclub).cid}),
                   client().shellService().stayToken(), doneResult(), [this, left](const Reply<Done>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     client().messageManager().show("길드를 나가셨습니다");
                     // Cleared before left(): the member list passes its own close there, and
                     // closing it calls refreshUI(), which must find null records and not draw the
                     // old guild again.
                     forget();
                     if (left) left();
                     client().shellService().switchTo("mainUI");
                     setChatGuild(0);
                   });
      });
}

// Tells the chat which guild it belongs to; leave() passes 0 for none. Without a chat screen there
// is nothing to tell, so the call does nothing.
void ClubMember::setChatGuild(long long cid) {
  ChatUI* chat = battleUI(client()).chatUI;
  if (chat) chat->chat().updateClub(cid);
}

ClubUI& clubUI(Client& client) { return client.screens().get<ClubUI>("clubUI"); }
// The dialogs reach the shared membership and guild records through this object, so a store() made
// by one of them is seen by the others.
ClubMember& clubMember(Client& client) { return client.screens().get<ClubMember>("clubMember"); }

}  // namespace game
