// A member's card with the actions of the master and the vice master
// (expel, promote, demote, hand over), the management dialog, the notice
// editor and dissolving the guild.
#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "game/kit/rich_helpers.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kGreen = colors::GreenE;
constexpr engine::Color3 kGrey = colors::PlaceholderGrey;
// The limit counts bytes, since save() compares it with std::string::size(). A Hangul syllable
// takes three bytes in UTF-8, so 33 syllables (99 bytes) pass and 34 (102 bytes) are refused.
// Exactly 100 bytes still pass.
constexpr size_t kNoticeBytes = 100;

// Read from the stored membership on every call, so a right gained or lost counts from the moment
// a reload has stored the new record.
long long ownState(Client& c) { return ClubMemberInfo::from(clubMember(c).myclub).state; }

// Builds the one-line input that the notice and dissolve dialogs share and puts it at the middle
// of `holder`. The holder's child list keeps the box alive after return, so the raw pointer may be
// used only while the box stays in that holder.
ui::EditBox* makeBox(Client& client, ui::Widget& holder, engine::Size size, float font, int maxLength) {
  auto box = ui::EditBox::create(size, "res/ui/images/img_110.png", engine::Rect{14, 14, 8, 8});
  box->setName("txt_input");
  box->setFontSize(font);
  box->setFontColor(kWhite);
  box->setPlaceholderFontColor(kGrey);
  box->setMaxLength(maxLength);
  box->setReturnType(ui::EditBox::ReturnType::Done);
  box->setTouchEnabled(true);
  box->setTextInputFocus(client.layouts().textInputFocus());
  box->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height / 2);
  holder.addChild(box);
  return box.get();
}

// Strips spaces, tabs and line ends at both ends and leaves inner ones alone. For "  ab " the
// first kept index is 2 and the last 3, so substr(2, 2) gives "ab".
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text with nothing but blanks has to leave here: substr() with npos as its start would throw.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// Blanks around the word are forgiven, anything else is not: " 해산 " passes, while "해 산" or an
// empty box fails.
bool isDissolveWord(const std::string& typed) { return trimmed(typed) == "해산"; }

// ------------------------------------------------------------------ the member card

void ClubMemberViewDetail::onLoad() {
  // Every way out of the card goes through closeCard(), which fetches the list again before it
  // closes, so a tap here sends a request and does not close at once.
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { closeCard(); });
  onClick(ui.get(), [this] { closeCard(); });  // the card's background
  // The handlers are bound once but read `member` at the tap, so they act on whichever member
  // onShow() stored last.
  onClick(child("img_header"), [this] {
    client().dialogManager().showDialog<PlayerCard>(PlayerCard::kName, clubNum(member, "uid"), std::string("club"));
  });
  // Both panels carry buttons named btn_out and btn_give, so each button is looked up inside its
  // own panel. A lookup from the root could not tell the two apart.
  for (const char* p : {"pnl_member", "pnl_vice"}) {
    engine::Node* pnl = child(p);
    onClick(ui::child<ui::Widget>(pnl, "btn_out"), [this] { expel(); });
    onClick(ui::child<ui::Widget>(pnl, "btn_give"), [this] { handOver(); });
  }
  onClick(ui::child<ui::Widget>(child("pnl_member"), "btn_up"), [this] { act("upMember", "부길드장 임명 성공!", true); });
  onClick(ui::child<ui::Widget>(child("pnl_vice"), "btn_down"),
          [this] { act("downMember", "부길드장 해제 성공!", true); });
}

// Keeps the whole row for the later commands, then picks one of three panels from both posts. A
// vice master (100) who opens an ordinary member (1) gets pnl_member; opening another vice master
// leaves only pnl_close. A master (1000) gets pnl_vice for a vice master, and pnl_close on his own
// card.
void ClubMemberViewDetail::onShow(const util::Json& entry) {
  member = entry;
  const long long theirs = clubNum(entry, "state"), mine = ownState(client());
  // Starts from the close-only state, because the panels may still stand as the previous member
  // left them.
  child("pnl_member")->setVisible(false);
  child("pnl_vice")->setVisible(false);
  child("pnl_close")->setVisible(true);
  if (theirs == 100 && mine >= 1000) {
    child("pnl_vice")->setVisible(true);
    child("pnl_close")->setVisible(false);
  } else if (theirs == 1 && mine >= 100) {
    // A vice master also sees the promote and hand-over buttons here. The master check in act()
    // and handOver() is what turns him down.
    child("pnl_member")->setVisible(true);
    child("pnl_close")->setVisible(false);
  }
  child<ui::Text>("lbl_lv")->setString("Lv." + std::to_string(clubNum(entry, "ulv")));
  child<ui::Text>("lbl_name")->setString(util::toText(util::field(entry, "uname")));
  child<ui::Text>("lbl_state")->setString(postText(theirs));
  child<ui::Text>("lbl_zhanli")->setString(std::to_string(clubNum(entry, "zhanli")));
  child<ui::Text>("lbl_score")->setString(std::to_string(clubNum(entry, "score")));
  const std::string head = getUserHeadImg(static_cast<int>(clubNum(entry, "ujob")), static_cast<int>(clubNum(entry, "sex")),
                                          static_cast<int>(clubNum(entry, "senior")));
  if (!head.empty()) loadExternalTexture(client(), *child<ui::ImageView>("img_header"), head);
}

// Asks for the member list first and closes only when it has arrived. act() runs this after its
// reload, so the guild id comes from the fresh membership record.
void ClubMemberViewDetail::closeCard() {
  call<ClubRows>(client(), "getClubMember", util::Json::array({ClubMemberInfo::from(clubMember(client()).myclub).cid}),
                 client().shellService().stayToken(), clubRowsResult(), [this](const Reply<ClubRows>& r) {
                   if (!r) return client().messageManager().show(r.text());  // the card stays
                   close();
                   // The list under the card shows the fresh entries; a list closed meanwhile opens again.
                   auto* list = dynamic_cast<ClubMemberView*>(client().dialogManager().find("ClubMemberView"));
                   if (list && list->isOpen())
                     list->onShow(r->rows, 1);
                   else
                     client().dialogManager().showDialog<ClubMemberView>("ClubMemberView", r->rows, 1);
                 });
}

// The post changes: the command at once, then the reload and the card's closing.
void ClubMemberViewDetail::act(const char* command, const char* done, bool masterOnly) {
  // This repeats the check that handOver() made before its question, since the own post can change
  // while the question is open. expel() passes false because vice masters may expel too.
  if (masterOnly && !isMaster(ownState(client()))) return client().messageManager().show("길드장만 설정 가능");
  const std::string doneText = done;
  // The arguments are the shown member's uid and the player's own guild id, in that order, for all
  // four commands that come through here.
  call<Done>(client(), command,
             util::Json::array({clubNum(member, "uid"), ClubMemberInfo::from(clubMember(client()).myclub).cid}),
             client().shellService().stayToken(), doneResult(), [this, doneText](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show(doneText);
               // The order matters: the own record is stored first, then the list is fetched.
               // After a hand-over the player is no longer master, and the next card must be
               // judged by the new post. If the reload finds no guild, it switches screens itself
               // and closeCard() is not run.
               clubMember(client()).reloadInfo([this] { closeCard(); });
             });
}

// The right is checked before the question, so a plain member is never asked to confirm something
// that would be refused. Nothing is sent until the player confirms.
void ClubMemberViewDetail::expel() {
  if (!isViceOrMaster(ownState(client()))) return client().messageManager().show("길드장과 부길드장만 조작 가능");
  client().alertManager().yesno("길드 제명", {client().RTE("정말로 이 멤버를 제명시키시겠습니까?", 25, kWhite)},
                                [this] { act("delMember", "길드원 제명 성공!", false); });
}

void ClubMemberViewDetail::handOver() {
  if (!isMaster(ownState(client()))) return client().messageManager().show("길드장만 설정 가능");
  client().alertManager().yesno("길드 인계", {client().RTE("정말로 길드를 양도하시겠습니까?", 25, kWhite)},
                                [this] { act("changeClub", "길드 위임 성공", true); });
}

// ------------------------------------------------------------------ management

void ClubManage::onLoad() {
  createRichText(client(), *child("pnl_lb"),
                 {client().RTE("길드를 해산하면 모든 길드 정보가 리셋됩니다.", 25, colors::WarningGold),
                  client().RTE("신중하세요 !", 25, colors::Red)});
  onClick("btn_close", [this] { close(); });
  onClick("btn_setzhanli", [this] {
    // Checked before close(), so a refusal leaves the management dialog open. The notice button
    // follows the same order.
    if (!isMaster(ownState(client()))) return client().messageManager().show("길드장만 설정 가능");
    close();
    client().dialogManager().showDialog<ClubSet>("ClubSet", 3, std::string("전투력 수치를 입력해주세요"),
                                                 ClubInfo::from(clubMember(client()).sysclub).cid);
  });
  onClick("btn_setnote", [this] {
    if (!isMaster(ownState(client()))) return client().messageManager().show("길드장만 설정 가능");
    close();
    // The record is read at the tap, so the editor opens with the notice as last stored.
    const ClubInfo c = ClubInfo::from(clubMember(client()).sysclub);
    // The 4 goes to a parameter that ClubSetGongGao::onShow() leaves unnamed and does not use.
    client().dialogManager().showDialog<ClubSetGongGao>("ClubSetGongGao", 4, c.note, c.cid);
  });
  onClick("btn_del", [this] {
    if (!isMaster(ownState(client()))) return client().messageManager().show("길드장 권한 ");
    // Unlike the two editors above, this opens over the management dialog, which stays open
    // underneath. Cancelling returns to it, and a successful dissolve closes both through
    // closeAllDialog().
    client().dialogManager().showDialog("ClubDelete");
  });
}

// Draws from the stored guild record without a request. In this record zhanli is the power needed
// to join, while in a member's row it is that member's own power.
void ClubManage::onShow() {
  const ClubInfo c = ClubInfo::from(clubMember(client()).sysclub);
  child<ui::Text>("lbl_zhanli")->setString("전투력 " + std::to_string(c.zhanli) + " 이상 가입 가능");
  child<ui::Text>("lbl_note")->setString(c.note);
}

// ------------------------------------------------------------------ the notice

void ClubSetGongGao::onLoad() {
  // The box's own limit of 120 is separate from kNoticeBytes. save() makes the final decision by
  // bytes.
  box_ = makeBox(client(), *child("pnl_input"), {500, 50}, 20, 120);
  box_->setPlaceHolder("길드 공고 입력:");
  onClick("btn_setnote", [this] { save(); });
  onClick("btn_close", [this] { close(); });
}

void ClubSetGongGao::onShow(int, const std::string& notice, long long gid) {
  guildId = gid;
  // Replaces text left from an earlier showing, so editing starts from the current notice.
  box_->setText(notice);
  child("pnl_setnote")->setVisible(true);
}

// Sends the notice as typed, without trimming. A text that is too long or a refusal by the server
// leaves the dialog open with the text in it, so the player can shorten or resend it.
void ClubSetGongGao::save() {
  const std::string text = box_->getText();
  if (text.size() > kNoticeBytes) return client().messageManager().show("입력된 글자수가 초과되었습니다.");
  // An id of 0 means the record held no guild, so nothing is sent and no message appears.
  if (guildId == 0) return;
  call<Done>(client(), "setClubNote", util::Json::array({text, guildId}), client().shellService().stayToken(),
             doneResult(), [this](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show("변경 성공");
               close();
               // The reload's callback holds the home screen and not this dialog, which has just
               // been closed.
               ClubMember& home = clubMember(client());
               home.reloadInfo([&home] { home.refreshUI(); });
             });
}

// ------------------------------------------------------------------ dissolving

void ClubDelete::onLoad() {
  createRichText(client(), *child("pnl_notice"),
                 {client().RTE("길드 해산 정리", 25, kWhite), client().RTE("길드경험치, 레벨", 25, kGreen),
                  client().RTE("와", 25, kWhite), client().RTE("자금", 25, kGreen),
                  client().RTE("모든 기록 대기, 길드 팀원", 25, kWhite), client().RTE("강제퇴출", 25, kGreen),
                  client().RTE("길드를 해산하시겠습니까?", 25, kWhite)});
  box_ = makeBox(client(), *child("pnl_input"), {520, 40}, 24, 20);
  box_->setPlaceHolder("\"해산\" 버튼을 터치하여 길드 해산");
  onClick("btn_ok", [this] { dissolve(); });
  onClick("btn_close", [this] { close(); });
}

// Three conditions guard the command: the player is master, the typed word matches, and the server
// agrees. Failing any of them keeps the dialog and the stored records as they are.
void ClubDelete::dissolve() {
  ClubMember& home = clubMember(client());
  // Checked again although the management dialog has done so, because the post may have changed
  // since this dialog opened.
  if (!isMaster(ownState(client()))) return client().messageManager().show("길드장 권한 ");
  if (!isDissolveWord(box_->getText())) return client().messageManager().show("입력문자 무효");
  call<Done>(client(), "delClub", util::Json::array({ClubInfo::from(home.sysclub).cid}),
             client().shellService().stayToken(), doneResult(), [this, &home](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show("이미 길드 해체를 하셨습니다.");
               // The guild is gone: its records go with it (the chat keeps its channel).
               home.forget();
               client().dialogManager().closeAllDialog();
               client().shellService().switchTo("mainUI");
             });
}

}  // namespace game
