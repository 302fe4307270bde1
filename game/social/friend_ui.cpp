/*
 * Runs the friends dialog with its three tabs. onShow() and pressTab() record the tab in type and
 * go through switchTo(), which shows the tab's widgets and then asks the server or draws what is
 * stored. Replies fill friend_list or req_list and reach the screen through setList(), which draws
 * only while needrefresh is set and picks the rows by type, so both have to be right before it is
 * called. The buttons in the rows send their own commands or open other dialogs.
 */
#include "game/social/friend_ui.h"

#include <charconv>

#include "game/arena/arena_dialogs.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "game/kit/rich_helpers.h"
#include "game/social/friend_mail.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

constexpr engine::Color3 kEditing = colors::BrightGreen;
constexpr engine::Color3 kCountBelow = colors::Green;
constexpr engine::Color3 kCountFull = colors::Maroon;
// In seconds; switchTo() adds it to getSystemTime().
constexpr double kThrottle = 5;

std::string levelName(long long ulv, const std::string& name) { return "Lv." + std::to_string(ulv) + " " + name; }

void setHead(ui::Widget& row, int job, int sex, int senior) {
  auto* head = ui::child<ui::ImageView>(&row, "img_header");
  const std::string pic = getUserHeadImg(job, sex, senior);
  if (!pic.empty()) head->loadTexture(pic);
  // Both kinds of row attach a click to this picture afterwards, so it has to accept touches.
  head->setTouchEnabled(true);
}

}  // namespace

// Each bound belongs to the longer absence: 599 is online, 600 shows the time away, and 86400, a
// full day, already gives the fixed text.
FriendStatus friendStatus(double tsleft) {
  if (tsleft < 600) return {"온라인", colors::OnlineGreen};
  if (tsleft < 86400) return {"오프라인 시간: " + timeFormatMin(tsleft), colors::OfflineGrey};
  return {"오프라인 시간: >1일", colors::White1};
}

long long typedPlayerId(const std::string& text) {
  long long v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars() skips no blanks and stops at the first character that does not fit, so p != e
  // rejects "123a". Empty text and numbers too large for long long come back as an error. A minus
  // sign is accepted: "-5" gives -5, which search() turns away by its lower bound.
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e) return 0;
  return v;
}

void FriendDialog::onLoad() {
  const char* tabNames[3] = {"btn_list", "btn_req", "btn_sear"};
  for (int t = 0; t < 3; ++t) {
    tabs_[t] = child<ui::Button>(tabNames[t]);
    onClick(tabs_[t], [this, t] { pressTab(t); });
  }
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  timer_ = child<ui::Text>("lbl_timer");
  count_ = child<ui::Text>("lbl_count");
  search_ = child("pnl_search");
  list_ = child<ui::ListView>("item_list");
  list_->setItemsMargin(8);
  uidField_ = child<ui::TextField>("text_uid");
  uidField_->addEventListener([this](ui::TextField*, ui::TextField::EventType e) {
    uidField_->setTextColor(e == ui::TextField::EventType::DetachWithIME ? colors::White : kEditing);
  });
  onClick("btn_search", [this] { search(); });
  onClick("btn_close", [this] { close(); });
  friendRow_ = client().layouts().load("res/ui/friend-item.json");
  requestRow_ = client().layouts().load("res/ui/friend-req-item.json");
  // Built once per stay in the game: a new stay (another account, perhaps)
  // starts with nothing stored and no wait.
  type = 0;
  ts = reqts = 0;
  sign = 0;
  needrefresh = true;
  friend_list.clear();
  req_list.clear();
  maxFriends = 0;
}

void FriendDialog::onShow(int tab, DialogModule* parent) {
  // A tab outside 0 to 2 leaves type alone, so the dialog opens on the tab it showed last.
  if (tab >= 0 && tab <= 2) {
    // A list tab other than the one drawn must draw its own rows.
    if (tab != type) needrefresh = true;
    type = tab;
  }
  parent_ = parent;
  switchTo(type);
}

void FriendDialog::pressTab(int tab) {
  // Both lists share one ListView, so a change between them must redraw even when no fetch is due.
  // Coming from the search needs nothing here, as searchFriend() has already set needrefresh.
  if ((tab == 0 && type == 1) || (tab == 1 && type == 0)) needrefresh = true;
  type = tab;
  switchTo(tab);
}

void FriendDialog::showTab(int tab) {
  tabStrip_.select(static_cast<size_t>(tab));
  setVisible(*timer_, tab == 1);
  setVisible(*count_, tab != 1);
  setVisible(*search_, tab == 2);
  setVisible(*list_, tab != 2);
}

void FriendDialog::switchTo(int tab) {
  showTab(tab);
  const double now = client().getSystemTime();
  if (tab == 0) {
    // The next allowed time is set before the request goes out, so presses during the wait send no
    // second one, and a failed request has to wait as well. A fetch at 100 sets ts to 105: at 103
    // the stored list is used, after 105 a new one is fetched. sign skips the wait once, because
    // an accepted request has changed the list.
    if (ts < now || sign == 1) {
      ts = now + kThrottle;
      sign = 0;
      getFriendList();
    } else {
      setList();
    }
  } else if (tab == 1) {
    // The requests have a wait of their own, so changing from one list to the other can fetch both
    // within five seconds.
    if (reqts < now) {
      reqts = now + kThrottle;
      getFriendReqList();
    } else {
      setList();
    }
  } else {
    searchFriend();
  }
}

void FriendDialog::getFriendList() {
  call<FriendList>(client(), "friendList", util::Json::array(), client().shellService().stayToken(),
                   friendListReply(), [this](const Reply<FriendList>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     friend_list = r->friends;
                     maxFriends = r->max;
                     if (!ui) return;
                     // Done before the tab is checked, as the search tab shows the count as well.
                     const long long n = static_cast<long long>(friend_list.size());
                     count_->setString("친구 수：" + std::to_string(n) + "/" + std::to_string(maxFriends));
                     count_->setTextColor(n < maxFriends ? kCountBelow : kCountFull);
                     // A reply that comes after the player moved on to another tab stores the list only.
                     if (type != 0) return;
                     // The stored list is new, so the rows must be redrawn; with the flag clear
                     // setList() would return at once.
                     needrefresh = true;
                     setList();
                   });
}

void FriendDialog::getFriendReqList() {
  call<FriendRequestList>(client(), "friendReqlist", util::Json::array(), client().shellService().stayToken(),
                          friendRequestListReply(), [this](const Reply<FriendRequestList>& r) {
                            if (!r) return client().messageManager().show(r.text());
                            req_list = r->requests;
                            // On another tab the requests are only stored; coming back sets
                            // needrefresh, and they are drawn or fetched again then.
                            if (!ui || type != 1) return;
                            needrefresh = true;
                            setList();
                          });
}

void FriendDialog::searchFriend() {
  showTab(2);
  needrefresh = true;
}

void FriendDialog::setList() {
  if (!needrefresh || !ui) return;
  // Cleared for the next call, so pressing the same tab again during the wait keeps the rows and
  // the scroll position.
  needrefresh = false;
  list_->removeAllItems();
  std::vector<ui::Widget::Ptr> rows;
  if (type == 1) {
    for (const FriendRequest& q : req_list) {
      auto row = requestRow_->clone();
      setItemInfo2(*row, q);
      rows.push_back(std::move(row));
    }
  } else {
    for (const FriendInfo& f : friend_list) {
      auto row = friendRow_->clone();
      setItemInfo(*row, f);
      rows.push_back(std::move(row));
    }
  }
  list_->pushBackCustomItems(std::move(rows));
  list_->jumpToTop();
}

void FriendDialog::setItemInfo(ui::Widget& row, const FriendInfo& f) {
  const FriendStatus st = friendStatus(f.tsleft);
  auto* status = ui::child<ui::Text>(&row, "lb_status");
  status->setString(st.text);
  status->setTextColor(st.color);
  ui::child<ui::Text>(&row, "lbl_name")->setString(levelName(f.ulv, f.uname));
  setHead(row, f.ujob, f.sex, f.senior);
  ui::child<ui::Widget>(&row, "img_grp1")->setVisible(false);
  auto* pk = ui::child<ui::Button>(&row, "btn_pk");
  // pk decides both the look and the action: 0 offers a duel, any other value opens the battle log
  // of logid. The handlers capture copies, because friend_list may be replaced before the button
  // is pressed.
  if (f.pk == 0) {
    pk->loadTextureNormal("res/ui/button/btn_150.png");
    pk->setTitleText("PK");
    onClick(pk, [this, f] { startDuel(f); });
  } else {
    pk->loadTextureNormal("res/ui/button/btn_184.png");
    pk->setTitleText("기록");
    const long long logid = f.logid;
    onClick(pk, [this, logid] { getFriendBattleLog(client(), logid); });
  }
  const long long uid = f.uid;
  const std::string name = f.uname;
  onClick(ui::child<ui::Widget>(&row, "btn_mail"), [this, uid, name] {
    client().dialogManager().showDialog<FriendMail>("FriendMail", 1, uid, name);
  });
  onClick(ui::child<ui::Widget>(&row, "img_header"), [this, uid] {
    client().dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string("friend"));
  });
  onClick(ui::child<ui::Widget>(&row, "btn_del"), [this, f] { deleteFriend(f); });
}

void FriendDialog::startDuel(const FriendInfo& f) {
  Client& c = client();
  // Read first, so that nothing of this dialog is used after closeDialog(*this). The parent, when
  // there is one, is closed last.
  DialogModule* parent = parent_;
  c.shellService().switchTo("battleUI");
  battleUI(c).addPkFriend(util::Json{{"uid", f.uid}, {"uname", f.uname}});
  DialogManager& dm = c.dialogManager();
  dm.closeDialog(*this);
  if (parent) dm.closeDialog(*parent);
}

void FriendDialog::deleteFriend(const FriendInfo& f) {
  Client& c = client();
  const engine::Color3 white = colors::White;
  RichMessage msg = {c.RTE("정말로 하시겠습니까?", 25, white),
                     c.RTE("  " + f.uname + "  ", 30, colors::Green),
                     c.RTE("친구목록에서 삭제하시겠습니까?", 25, white)};
  // The answer comes after this method has returned, when f may be gone, so only the uid is kept.
  const long long uid = f.uid;
  c.alertManager().yesno("삭제", msg, [this, uid] {
    call<Done>(client(), "delFriend", util::Json::array({uid}), client().shellService().stayToken(), doneResult(),
               [this](const Reply<Done>& r) {
                 if (!r) return client().messageManager().show(r.text());
                 client().messageManager().show("성공");
                 getFriendList();  // at once, outside the five seconds
               });
  });
}

void FriendDialog::setItemInfo2(ui::Widget& row, const FriendRequest& q) {
  ui::Widget* op = ui::child<ui::Widget>(&row, "pnl_op");
  ui::Widget* state = ui::child<ui::Widget>(&row, "pnl_state");
  // A row starts with its buttons shown and its state hidden; answerRequest() swaps the two once
  // the server has agreed.
  setVisible(*op, true);
  setVisible(*state, false);
  setHead(row, q.ujob, q.sex, q.senior);
  ui::child<ui::Text>(&row, "lbl_name")->setString(levelName(q.ulv, q.uname));
  ui::child<ui::Text>(&row, "lbl_time")->setString("시간" + timeFormatMin(q.tsleft));
  ui::child<ui::Widget>(&row, "img_grp2")->setVisible(false);
  const long long uid = q.uid;
  // A plain pointer, because a shared one held by a handler inside the row would form a cycle and
  // keep the row alive.
  ui::Widget* r = &row;
  onClick(ui::child<ui::Widget>(&row, "btn_receive"), [this, r, uid] { answerRequest(r, uid, true); });
  onClick(ui::child<ui::Widget>(&row, "btn_del"), [this, r, uid] { answerRequest(r, uid, false); });
  onClick(ui::child<ui::Widget>(&row, "img_header"), [this, uid] {
    client().dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string());
  });
}

void FriendDialog::answerRequest(ui::Widget* row, long long uid, bool accept) {
  // The row may be gone when the reply comes (the list redrawn meanwhile): it is looked up again then.
  std::weak_ptr<engine::Node> alive = row->shared_from_this();
  call<Done>(client(), accept ? "addFriend" : "delReqFriend", util::Json::array({uid}),
             client().shellService().stayToken(), doneResult(), [this, alive, accept](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               const char* text = accept ? "수락 성공" : "거절 성공";
               client().messageManager().show(text);
               // Set before the row is looked up, so the friend tab fetches afresh even when the
               // row is gone.
               if (accept) sign = 1;
               auto node = alive.lock();
               if (!node) return;
               setVisible(*ui::child<ui::Widget>(node.get(), "pnl_op"), false);
               setVisible(*ui::child<ui::Widget>(node.get(), "pnl_state"), true);
               ui::child<ui::Text>(node.get(), "lbl_state")->setString(text);
             });
}

void FriendDialog::search() {
  const long long id = typedPlayerId(uidField_->getString());
  // Also catches the 0 that typedPlayerId() gives for text that is no number.
  if (id < 10000) return client().messageManager().show("정확한 숫자ID를 입력하세요");
  // The command only has to succeed: nothing is read from its reply, and the card is opened with
  // the id captured here.
  call<Done>(client(), "findFriend", util::Json::array({id}), client().shellService().stayToken(), doneResult(),
             [this, id](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               if (!ui) return;
               client().dialogManager().showSubDialog<PlayerCard>(this, PlayerCard::kName, id, std::string());
             });
}

}  // namespace game
