/*
 * Writes a mail and picks whom it goes to. FriendMail::onShow() fixes the recipient of a reply or
 * leaves it open, in which case the list button opens MailFriendList with a pointer back to the
 * mail. That list fetches the friends, draws a row for each, keeps one choice in selectData and on
 * confirmation passes it to FriendMail::sendMail(). send() then checks the text and chooses the
 * command from state, cid and uid, so a new mail needs a confirmed choice before it can go out.
 */
#include "game/social/friend_mail.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/quality.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "game/kit/rich_helpers.h"
#include "game/social/friend_ui.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kCountBelow = colors::Green;
constexpr engine::Color3 kCountFull = colors::Maroon;

// True for an empty text too, as no character outside the four blanks is found.
bool blank(const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- the mail

void FriendMail::onLoad() {
  recipient_ = child<ui::Text>("lbl_mailfriend");
  title_ = child<ui::Text>("lbl_title");
  list_ = child("btn_list");
  send_ = child("btn_send");
  ui::Widget* holder = child("Panel_5");
  box_ = ui::EditBox::create({500, 50}, "res/ui/images/img_110.png", engine::Rect{20, 20, 1, 1});
  box_->setName("edit_mail");
  box_->setFontSize(20);
  box_->setFontColor(colors::White);
  box_->setPlaceHolder("메일 내용 입력:");
  box_->setPlaceholderFontColor(colors::PlaceholderGrey);
  box_->setMaxLength(120);
  box_->setReturnType(ui::EditBox::ReturnType::Done);
  box_->setInputFlag(ui::EditBox::InputFlag::InitialCapsSentence);
  box_->setTouchEnabled(true);
  box_->setTextInputFocus(client().layouts().textInputFocus());
  box_->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(box_);
  // Built once per stay in the game: no recipient from an earlier stay.
  state = 1;
  uid.reset();
  cid.reset();
  onClick(list_, [this] { client().dialogManager().showDialog<MailFriendList>("MailFriendList", this); });
  onClick(send_, [this] { send(); });
  onClick("btn_close", [this] { close(); });
}

void FriendMail::onShow(int mode, long long to, const std::string& name) {
  state = mode;
  // Set for both modes and cleared again in the else branch, so outside mode 1 the mail starts
  // without a recipient. In mode 1 cid keeps its value, and send() goes by state there.
  uid = to;
  setVisible(*send_, true);
  if (mode == 1) {
    recipient_->setString("수신인 : " + name);
    setVisible(*list_, false);
    title_->setString("우편답장");
  } else {
    recipient_->setString("친구를 선택해주세요");
    setVisible(*list_, true);
    title_->setString("메일 작성");
    uid.reset();
    cid.reset();
  }
}

// Sets one of uid and cid and clears the other, so send() finds exactly one recipient however
// often the choice is changed.
void FriendMail::sendMail(const MailRecipient& selection) {
  if (selection.uid == 0) {
    cid = selection.cid;
    uid.reset();
    recipient_->setString("수신인 : 길드 전체 구성원");
  } else {
    uid = selection.uid;
    cid.reset();
    recipient_->setString("수신인 : " + selection.uname);
  }
}

void FriendMail::send() {
  const std::string text = box_->getText();
  MessageManager& mm = client().messageManager();
  // Counts bytes, not characters: a Hangul syllable takes three in UTF-8, so 33 of them (99 bytes)
  // pass and 34 (102 bytes) are refused.
  if (text.size() > kMailTextBytes) return mm.show("입력된 글자수가 초과되었습니다.");
  // An empty mail is not sent: the player is told what is missing.
  if (blank(text)) return mm.show("메일 내용을 입력해주세요.");
  std::string command;
  long long to = 0;
  // state has to be tested first: a cid chosen for an earlier mail may still be set during a
  // reply, and testing it first would send the reply to the whole guild.
  if (state == 1) {
    command = "mailToFriend";
    to = uid.value_or(0);
  } else if (cid) {
    command = "mailToMember";
    to = *cid;
  } else if (uid) {
    command = "mailToFriend";
    to = *uid;
  } else {
    return mm.show("친구 선택");
  }
  call<Done>(client(), command, util::Json::array({to, text}), client().shellService().stayToken(), doneResult(),
             [this](const Reply<Done>& r) {
               // A failure leaves the dialog open with its text, so the player can try again.
               if (!r) return client().messageManager().show(r.text());
               client().messageManager().show("발송 성공");
               close();
             });
}

// ---------------------------------------------------------------- the recipient list

void MailFriendList::onLoad() {
  count_ = child<ui::Text>("lbl_mailfriend");
  list_ = child<ui::ListView>("list_friend");
  list_->setItemsMargin(8);
  guildBox_ = child<ui::CheckBox>("cbx");
  row_ = client().layouts().load("res/ui/mail-list-item.json");
  boxlist.clear();  // the boxes of an earlier build are gone with it
  friends.clear();
  onClick("btn_ok", [this] {
    // The choice and the parent are copied before close(), so nothing of this dialog is read after
    // it. With nothing ticked the button only closes the list.
    std::optional<MailRecipient> chosen = selectData;
    FriendMail* p = parent;
    close();
    if (chosen && p) p->sendMail(*chosen);
  });
  onClick("btn_close", [this] { close(); });
}

void MailFriendList::onShow(FriendMail* p) {
  parent = p;
  // The rows of the last showing stay until setList() replaces them on the reply, so their boxes
  // are released here, before boxlist forgets them.
  for (ui::CheckBox* b : boxlist) {
    b->setEnabled(true);
    b->setBright(true);
    b->setSelected(false);
  }
  boxlist.clear();
  selectData.reset();
  getFriendList();
}

void MailFriendList::getFriendList() {
  call<FriendList>(client(), "friendList", util::Json::array(), client().shellService().stayToken(),
                   friendListReply(), [this](const Reply<FriendList>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     friends = r->friends;
                     if (!ui) return;
                     const long long n = static_cast<long long>(friends.size());
                     count_->setString("친구 수 : " + std::to_string(n) + "/" + std::to_string(r->max));
                     // With a maximum of 50, 49 friends show in green and 50 in maroon.
                     count_->setTextColor(n < r->max ? kCountBelow : kCountFull);
                     setList();
                   });
}

void MailFriendList::setList() {
  list_->removeAllItems();
  // boxlist holds plain pointers into the rows, so it is emptied together with them.
  boxlist.clear();
  child("img_grpClub")->setVisible(false);
  const util::Json& club = client().shellService().myClub();
  const bool master = club.is_object() && util::toInt(util::field(club, "state")) == 1000;
  // The listener of an earlier build goes first, as it carries that build's guild record. A player
  // who is not the master gets no new one.
  guildBox_->addEventListener(nullptr);
  guildBox_->setSelected(false);
  if (master) {
    guildBox_->setEnabled(true);
    guildBox_->setBright(true);
    // The guild's box joins the friends' boxes in boxlist, so ticking one kind locks the other.
    boxlist.push_back(guildBox_);
    const MailRecipient guild{0, util::toInt(util::field(club, "cid")), ""};
    guildBox_->addEventListener([this, guild](ui::CheckBox* b, ui::CheckBox::EventType e) {
      select(b, guild, e == ui::CheckBox::EventType::Selected);
    });
  } else {
    guildBox_->setEnabled(false);
    guildBox_->setBright(false);
  }
  for (const FriendInfo& f : friends) {
    auto row = row_->clone();
    setItemInfo(*row, f);
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

void MailFriendList::setItemInfo(ui::Widget& row, const FriendInfo& f) {
  const FriendStatus st = friendStatus(f.tsleft);
  auto* status = ui::child<ui::Text>(&row, "lb_status");
  status->setString(st.text);
  status->setTextColor(st.color);
  auto* head = ui::child<ui::ImageView>(&row, "img_header");
  const std::string pic = getUserHeadImg(f.ujob, f.sex, f.senior);
  if (!pic.empty()) head->loadTexture(pic);
  head->setTouchEnabled(true);
  const long long uid = f.uid;
  onClick(head, [this, uid] {
    client().dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string());
  });
  auto* name = ui::child<ui::Text>(&row, "lb_name");
  name->setString("Lv." + std::to_string(f.ulv) + " " + f.uname);
  name->setTextColor(colors::BlueE);
  ui::child<ui::Widget>(&row, "img_grp")->setVisible(false);
  auto* box = ui::child<ui::CheckBox>(&row, "checkbox");
  boxlist.push_back(box);
  // The listener gets a copy, as f only refers into friends, which the next reply replaces.
  const MailRecipient entry{f.uid, 0, f.uname};
  box->addEventListener([this, entry](ui::CheckBox* b, ui::CheckBox::EventType e) {
    select(b, entry, e == ui::CheckBox::EventType::Selected);
  });
}

void MailFriendList::select(ui::CheckBox* box, const MailRecipient& entry, bool on) {
  if (on) {
    // Selected before checkboxDisable() runs, because that skips selected boxes; otherwise the
    // ticked box would be locked too and could not be unticked. With four boxes, ticking one locks
    // three, and unticking it frees all four.
    box->setSelected(true);
    selectData = entry;
    checkboxDisable();
  } else {
    selectData.reset();
    checkboxEnable();
  }
}

void MailFriendList::checkboxEnable() {
  for (ui::CheckBox* b : boxlist) {
    b->setEnabled(true);
    b->setBright(true);
    b->setSelected(false);
  }
}

void MailFriendList::checkboxDisable() {
  for (ui::CheckBox* b : boxlist) {
    if (b->isSelected()) continue;
    b->setEnabled(false);
    b->setBright(false);
  }
}

}  // namespace game
