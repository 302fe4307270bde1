/*
 * Fetches the mailbox as one reply, sorts the mails into two tabs and shows the chosen tab in
 * pages of rows cloned from one loaded layout. Data runs from getMail into mailList, then through
 * bigBtnShow and refreshMail to setItemInfo, which takes a row's text from mailText and its
 * buttons from the mail's kind. A delete or claim that succeeds goes through remove, which drops
 * the row and the mail together and fetches the mailbox again once the page is empty. curType,
 * curPage and curAllPage are shared by these steps, and refreshMail brings the page back into
 * range before it draws.
 */
#include "game/social/mail_ui.h"

#include <algorithm>

#include "game/arena/arena_dialogs.h"
#include "game/arena/gvg_replies.h"
#include "game/arena/gvg_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/social/friend_mail.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/rich_text.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kMailWhite = colors::White;
constexpr float kRowText = 20;
constexpr float kTallText = 130;  // a text above this makes the row grow
constexpr float kRowExtra = 41;
constexpr float kGrownRowMin = 175;

// An id without a row in the config gives an empty name, so the text then shows just the star and
// the count.
std::string mailItemName(const ConfigData& cfg, int itemid) {
  const ItemRow* row = cfg.item(itemid);
  return row ? row->name : std::string();
}

// Which buttons a row offers, by the mail's kind.
struct RowButtons {
  // buttonsOf fills these by position, so the order view, answer, del, claim is part of its
  // meaning; a field moved here would switch the buttons of the kinds.
  bool view = false, answer = false, del = false, claim = false;
};
RowButtons buttonsOf(const MailInfo& m) {
  switch (m.mtype) {
    // A system mail offers either the claim or the delete, not both: one that still carries
    // something can leave the list through its claim alone.
    case 0: return m.hasAttachments() ? RowButtons{false, false, false, true} : RowButtons{false, false, true, false};
    case 1: return {true, false, true, false};
    case 2: return {false, false, false, true};
    case 3: return {false, true, true, false};
    case 4: return {true, false, true, false};
    // A kind outside 0 to 4 gets no button. getMail puts such mails in neither tab, so they do not
    // become rows.
    default: return {};
  }
}

}  // namespace

// Builds the text as a run of coloured pieces, names in blue and amounts in green. It touches no
// widget, so setItemInfo can measure the result first and draw it afterwards. An unknown kind
// gives an empty message.
RichMessage mailText(Client& c, const ConfigData& cfg, const MailInfo& m, double now) {
  RichMessage out;
  const auto blue = colors::BlueE, green = colors::Green;
  switch (m.mtype) {
    case 0: {
      out.push_back(c.RTE(m.mcontent + "\n", kRowText, kMailWhite));
      // Without attachments the body is the whole text, and the reward heading below must not
      // appear.
      if (!m.hasAttachments()) break;
      out.push_back(c.RTE("획득 보상：", kRowText, kMailWhite));
      if (m.ucoin > 0) {
        out.push_back(c.RTE("금화*", kRowText, blue));
        out.push_back(c.RTE(util::numText(m.ucoin) + " ", kRowText, green));
      }
      if (m.ug > 0) {
        out.push_back(c.RTE("젬*", kRowText, blue));
        out.push_back(c.RTE(util::numText(m.ug) + " ", kRowText, green));
      }
      if (m.us > 0) {
        out.push_back(c.RTE("강화석*", kRowText, blue));
        out.push_back(c.RTE(util::numText(m.us), kRowText, green));
      }
      if (m.itemid > 0) {
        // Item 6 carries the piece itself as a JSON object in count, so there is no number to
        // print. If count is not an object, the mail takes the plain name and count path below.
        if (m.itemid == 6 && m.count.is_object()) {
          // A piece of equipment: its own name, no count.
          EquipRecord piece = EquipRecord::fromJson(m.count);
          out.push_back(c.RTE(" " + getEquipName(cfg, piece), kRowText, blue));
        } else {
          out.push_back(c.RTE(" " + mailItemName(cfg, m.itemid) + "*", kRowText, blue));
          out.push_back(c.RTE(std::to_string(m.countNumber()), kRowText, green));
          // Item 7 is announced together with item 8 in the same number: a count of 5 prints both
          // names with 5.
          if (m.itemid == 7) {
            out.push_back(c.RTE(" " + mailItemName(cfg, 8) + "*", kRowText, blue));
            out.push_back(c.RTE(std::to_string(m.countNumber()), kRowText, green));
          }
        }
      }
      for (const auto& [id, n] : mailItemPairs(m.items)) {
        out.push_back(c.RTE(mailItemName(cfg, id) + "*", kRowText, blue));
        out.push_back(c.RTE(std::to_string(n) + " ", kRowText, green));
      }
      break;
    }
    case 1:
    case 4: out.push_back(c.RTE(m.mcontent, kRowText, kMailWhite)); break;
    case 2: {
      // For a title mail count holds the title's id; zero or less leaves the text empty.
      const long long title = m.countNumber();
      if (title <= 0) break;
      out.push_back(c.RTE("축하합니다. 새로운 칭호- ", kRowText, kMailWhite));
      ChengHao ch = getChengHao(cfg, static_cast<int>(title));
      // The server can name a title that the config has no row for, so ch.row is tested before its
      // name and tips are read.
      if (ch.row) {
        out.push_back(c.RTE(ch.row->name + " 획득\n", kRowText, ch.color));
        out.push_back(c.RTE(ch.row->tips + "\n", kRowText, kMailWhite));
        out.push_back(c.RTE("개인화면에서 자신의 칭호를 볼 수 있습니다.\n", kRowText, kMailWhite));
      } else {
        out.push_back(c.RTE("업데이트 시 당신의 호칭을 보여줄 수 있습니다\n", kRowText, kMailWhite));
      }
      break;
    }
    // The age is held at zero or above: with now at 1000 and ts at 1060 the difference of -60
    // becomes 0 rather than a negative duration.
    case 3:
      // The age is a duration text with its own units: "3시간 5분 전".
      out.push_back(c.RTE(timeFormatMin(std::max(0.0, now - m.ts)) + " 전 " + m.mtitle + "에게서 온 소식.\n", 25,
                          kMailWhite));
      out.push_back(c.RTE(m.mcontent + "\n", 25, blue));
      break;
    default: break;
  }
  return out;
}

void MailDialog::onLoad() {
  tabs_[0] = child<ui::Button>("btn_1");
  tabs_[1] = child<ui::Button>("btn_2");
  onClick(tabs_[0], [this] { setTab(1); });
  onClick(tabs_[1], [this] { setTab(2); });
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1]});
  // The second argument is the mode of FriendMail. This button passes 2 and no recipient, while a
  // row's answer button passes 1 with the sender.
  onClick("btn_3", [this] { client().dialogManager().showDialog<FriendMail>("FriendMail", 2); });
  onClick("btn_pre", [this] { turnPage(-1); });
  onClick("btn_next", [this] { turnPage(1); });
  onClick("btn_close", [this] {
    close();
    client().shellService().refreshUinfoDisplay();
  });
  page_ = child<ui::Text>("lbl_msg");
  list_ = child<ui::ListView>("maillist");
  list_->setItemsMargin(8);
  // The layout is loaded once and kept as a pattern; refreshMail clones it for each row and leaves
  // the pattern itself unchanged.
  row_ = client().layouts().load("res/ui/mail-item.json");
  // Built once per stay in the game: the mails of an earlier stay are not kept.
  for (auto& tab : mailList) tab.clear();
}

// The reply handler of getMail draws through bigBtnShow, which reads curType and curPage, so the
// reset here makes a newly shown mailbox start at the first page of the first tab.
void MailDialog::onShow() {
  getMail();
  curType = 1;
  curPage = 1;
}

// Replaces both tabs with the server's list. A refused reply shows its text and leaves the old
// lists as they were, since they are cleared only after the check. The current tab and page are
// kept, so a reload after a delete stays where the player was, as far as that page still exists.
void MailDialog::getMail() {
  call<MailList>(client(), "getMail", util::Json::array(), client().shellService().stayToken(), mailListReply(),
                 [this](const Reply<MailList>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   mailList[0].clear();
                   mailList[1].clear();
                   int unread = 0;
                   for (const MailInfo& m : r->mails) {
                     // Kinds 0 to 2 go to the first tab, 3 and 4 to the second, each in the order
                     // of the reply. The unread count runs over the whole reply, whichever tab is
                     // open.
                     if (m.mtype >= 0 && m.mtype <= 2) mailList[0].push_back(m);
                     if (m.mtype == 3 || m.mtype == 4) mailList[1].push_back(m);
                     if (m.isread == 0) ++unread;
                   }
                   // The mail mark stands for unread mails.
                   client().user().mail = unread;
                   if (r->mails.empty()) client().messageManager().show("확인 가능한 메일이 없습니다.");
                   // The lists and the unread mark are updated in any case; only the drawing needs
                   // the dialog's widgets.
                   if (ui) bigBtnShow();
                 });
}

// tab is 1 or 2, as curType is. The page starts again at 1 because the two tabs differ in length.
void MailDialog::setTab(int tab) {
  curType = tab;
  curPage = 1;
  bigBtnShow();
}

void MailDialog::bigBtnShow() {
  // The strip counts from 0 and curType from 1; a curType of 0 would wrap to a huge index in the
  // cast.
  tabStrip_.select(static_cast<size_t>(curType - 1));
  refreshMail();
}

// Draws the current page from mailList without asking the server. Every caller may leave curPage
// too high, because it is clamped here.
void MailDialog::refreshMail() {
  const int m = static_cast<int>(current().size());
  // Rounds up: 23 mails give (23 + 9) / 10 = 3 pages, 20 give 2, and an empty tab gives 0.
  curAllPage = (m + MAX_MAIL - 1) / MAX_MAIL;
  // After deletes the old page may be gone, so the last one is shown instead. An empty tab sets
  // curPage to 0 and the label reads 0/0.
  curPage = std::min(curAllPage, curPage);
  page_->setString(std::to_string(curPage) + "/" + std::to_string(curAllPage));
  list_->removeAllItems();
  // Both bounds count from 1. Page 3 of 23 mails runs from 21 to min(30, 23) = 23. With curPage at
  // 0 the range is 1 to 0, so the loop makes no row.
  const int first = std::max(1, MAX_MAIL * (curPage - 1) + 1), last = std::min(MAX_MAIL * curPage, m);
  std::vector<ui::Widget::Ptr> rows;
  for (int i = first; i <= last; ++i) {
    auto row = row_->clone();
    setItemInfo(*row, current()[i - 1]);
    rows.push_back(std::move(row));
  }
  list_->pushBackCustomItems(std::move(rows));
  list_->jumpToTop();
}

// The hint appears on reaching the first or last page as well as on pressing again there: with 3
// pages, going from 2 to 3 already shows it. In an empty tab a step back sets curPage to 1, and
// refreshMail returns it to 0.
void MailDialog::turnPage(int step) {
  MessageManager& mm = client().messageManager();
  if (step < 0) {
    curPage = std::max(1, curPage - 1);
    if (curPage == 1) mm.show("첫번째 페이지입니다");
  } else {
    curPage = std::min(curAllPage, curPage + 1);
    if (curPage == curAllPage) mm.show("마지막 페이지입니다");
  }
  refreshMail();
}

void MailDialog::setItemInfo(ui::Widget& row, const MailInfo& mail) {
  Client& c = client();
  // remove finds the row again by this tag and applies the same cast to the id it looks for.
  row.setTag(static_cast<int>(mail.mid));
  ui::Widget* content = ui::child<ui::Widget>(&row, "pnl_content");
  const RichMessage text = mailText(c, c.configData(), mail, c.serverNow());
  const engine::Size box = content->getContentSize();
  // This text is laid out only to learn its height at the content's width; the visible one is
  // created further down, when the content has its final size.
  auto probe = newRichText(c, text, box.width);
  const float h = layoutRichText(*probe).height;
  if (h > kTallText) {
    // The row grows with its text; the content and the buttons keep their distance to the top edge.
    const engine::Size old = row.getContentSize();
    // A text 131 high needs 172 and gets the minimum of 175; one 200 high gets 241.
    const float grown = std::max(kGrownRowMin, h + kRowExtra);
    const float dy = grown - old.height;
    row.setContentSize({old.width, grown});
    for (const char* b : {"btn_view", "btn_friend", "btn_del", "btn_getreward"}) {
      ui::Widget* w = ui::child<ui::Widget>(&row, b);
      w->setPosition(w->getPosition().x, w->getPosition().y + dy);
    }
    content->setContentSize({box.width, h});
    // The content rises with the row but gives back its own growth, so its top edge keeps its
    // distance. Say the row was 160 high and the content 130 at y 20, and the text needs 200: dy
    // is 81, the new y is 20 + 81 - 70 = 31, and the gap above stays 10.
    content->setPosition(content->getPosition().x, content->getPosition().y + dy - (h - box.height));
  }
  createRichText(c, *content, text);
  const RowButtons shown = buttonsOf(mail);
  auto* viewBtn = ui::child<ui::Button>(&row, "btn_view");
  auto* answerBtn = ui::child<ui::Button>(&row, "btn_friend");
  auto* delBtn = ui::child<ui::Button>(&row, "btn_del");
  auto* claimBtn = ui::child<ui::Button>(&row, "btn_getreward");
  setVisible(*viewBtn, shown.view);
  setVisible(*answerBtn, shown.answer);
  setVisible(*delBtn, shown.del);
  setVisible(*claimBtn, shown.claim);
  const long long mid = mail.mid;
  // The handlers hold their own copy of the mail or its id. A reference into mailList would dangle
  // once remove erases an entry or getMail refills the tab.
  onClick(viewBtn, [this, mail] { view(mail); });
  onClick(answerBtn, [this, mail] {
    // In a personal mail count is the sender's id and mtitle the sender's name, which together
    // address the answer.
    client().dialogManager().showDialog<FriendMail>("FriendMail", 1, mail.countNumber(), mail.mtitle);
  });
  onClick(delBtn, [this, mid] { deleteMail(mid); });
  onClick(claimBtn, [this, mid] { claim(mid); });
}

// count is a log id for kind 4 and a battle id for kind 1, so the kind decides which request it
// may go into. Other kinds do nothing.
void MailDialog::view(const MailInfo& mail) {
  if (mail.mtype == 4) return getFriendBattleLog(client(), mail.countNumber());
  if (mail.mtype != 1) return;
  call<GvgBattle>(client(), "getGvgbattle", util::Json::array({mail.countNumber()}),
                  client().shellService().stayToken(), gvgBattleReply(), [this](const Reply<GvgBattle>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    // The mailbox closes only once the battle has arrived; after a refusal it
                    // stays open under the message.
                    close();
                    client().dialogManager().showDialog<GvgResult>("GvgResult", r->bouts, r->ownTeam);
                  });
}

// The mail's row leaves the page and the mail its tab; an emptied page loads the mailbox again.
void MailDialog::remove(long long mid) {
  for (size_t i = 0; i < list_->getItemCount(); ++i)
    if (list_->getItem(i)->getTag() == static_cast<int>(mid)) {
      list_->removeItem(i);
      // The removal shifts the later rows, so the loop must not go on with the old index.
      break;
    }
  // The id does not tell which tab holds the mail, and the player may have changed tabs before the
  // reply came, so both are searched.
  for (auto& tab : mailList) {
    auto it = std::find_if(tab.begin(), tab.end(), [mid](const MailInfo& m) { return m.mid == mid; });
    if (it != tab.end()) tab.erase(it);
  }
  refreshMailCount();
}

// A page is not filled up after each removal: ten rows less one stay nine, and the page label
// stays as it was. Only when the last row goes is the mailbox fetched again, and refreshMail then
// picks a page that exists.
void MailDialog::refreshMailCount() {
  if (list_->getItemCount() == 0) getMail();
}

void MailDialog::deleteMail(long long mid) {
  call<MailNotice>(client(), "delMail", util::Json::array({mid}), client().shellService().stayToken(),
                   mailNoticeReply(), [this, mid](const Reply<MailNotice>& r) {
                     client().messageManager().show(r ? r->text : r.text());
                     // The row goes only after the server has agreed; a refusal leaves the mail in
                     // place.
                     if (r && ui) remove(mid);
                   });
}

// Asks the server for the mail's contents and credits what the reply grants, not what the mail's
// text announced. A refusal changes neither the list nor the bag.
void MailDialog::claim(long long mid) {
  call<MailReward>(
      client(), "getMailReward", util::Json::array({mid}), client().shellService().stayToken(), mailRewardReply(),
      [this, mid](const Reply<MailReward>& r) {
        Client& c = client();
        MessageManager& mm = c.messageManager();
        if (!r) return mm.show(r.text());
        // Only the row depends on the open dialog. The grants below are booked even if the mailbox
        // was closed before the reply came, so the bag still receives them.
        if (ui) remove(mid);
        Inventory& bag = c.inventory();
        if (r->gems > 0) {
          mm.show("젬*" + util::numText(r->gems));
          // The currencies go into the bag under item ids: 1 for gold, 2 for gems and 3 for
          // stones.
          bag.addItem(2, util::Json(r->gems));
        }
        if (r->gold > 0) {
          mm.show("금화*" + util::numText(r->gold));
          bag.addItem(1, util::Json(r->gold));
          c.startup().playClickSound("changequip");
        }
        if (r->stones > 0) {
          mm.show("강화석 획득*" + util::numText(r->stones));
          bag.addItem(3, util::Json(r->stones));
        }
        for (const ItemRecord& item : r->items) {
          if (item.isEquip() && item.equip) {
            mm.show(getEquipName(c.configData(), *item.equip) + " 획득");
          } else {
            mm.show(mailItemName(c.configData(), item.itemid) + "*" + util::numText(item.count) + " 획득");
          }
          // Equipment is handed over with its rawCount, other items with the numeric count, so the
          // two cases must stay apart here as in the message above.
          bag.addItem(item.itemid, item.isEquip() ? item.rawCount : util::Json(item.count));
        }
        // Set once, after the last item has been added, so that one refresh covers the whole
        // claim.
        bag.setNeedRefresh();
      });
}

}  // namespace game
