/*
 * Runs three gem dialogs: the sockets of one equipment piece, the picker that feeds them, and the
 * gem upgrade. A press on a socket leads either to the picker, whose callback sends the chosen
 * gem, or to a yes/no question that opens the next socket. Changes are made only in the reply
 * handlers: the shared inventory is updated first, then the dialog's own copy is read back and
 * redrawn. The socket dialog refreshes the bag after each success, while the upgrade dialog only
 * marks it stale and refreshes it on closing. The dialogs are created by name, so registration
 * must come before any of them is shown.
 */
#include "game/bag/gem_dialogs.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/bag/bag_ui.h"
#include "game/bag/item_detail.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kGemWhite = colors::White;
constexpr engine::Color3 kGemRed = colors::Red;
constexpr engine::Color3 kGemYellow = colors::PureYellow;
// Checked only when a closed socket is pressed; setting a gem into an open socket has no level
// check. The notice in pressSocket spells out 20 itself, so both must change together.
constexpr int kSocketLevelGate = 20;

// The label ends in a plus sign because draw() appends the gem's value directly to it.
struct Attribute {
  const char* text;
  engine::Color3 color;
};
// Maps a gem row's type to its label and colour. A type outside 1-4 gives an empty label in white,
// so the value is still drawn, just without a stat name.
Attribute attributeOf(int type) {
  switch (type) {
    case 1: return {"힘 +", colors::Red};
    case 2: return {"민첩 +", colors::GemGreen};
    case 3: return {"지능 +", colors::Cyan};
    case 4: return {"인내 +", colors::OrangeE};
    default: return {"", kGemWhite};
  }
}

// An id with no item row gives an empty name, so callers can format the result without a null
// check.
std::string gemItemName(const ConfigData& cfg, int id) {
  const ItemRow* row = cfg.item(id);
  return row ? row->name : "";
}

}  // namespace

// Exactly one of the two fields is set. A piece of level 30 pays 30000 gold for socket 1, and
// level 0 counts as 1, so 1000. Socket 3 gives hammer 40 + 3 - 1 = 42; the clamp keeps any higher
// socket number at 43.
SocketCost socketCost(const EquipRecord& e, int socket) {
  if (socket == 1) return {static_cast<long long>(std::max(1, e.lv)) * 1000, 0};
  return {0, 40 + std::clamp(socket, 2, 4) - 1};
}

// ------------------------------------------------------------------ sockets

void GemEmbed::onLoad() {
  // The piece is the main picture; this dialog has no detail text.
  main_ = child<::ui::ImageView>("item_img_main");
  // Widget names in the layout count from 1 while the array counts from 0; both the names and the
  // socket number passed on use i + 1.
  onClick("btn_help", [this] { openHelp("helpGemEmbed"); });
  onClick("btn_close", [this] { close(); });  // each success redrew the bag already
  title_ = child<::ui::Text>("Label_53");
  for (int i = 0; i < 4; ++i) {
    Socket& s = sockets_[i];
    std::string n = std::to_string(i + 1);
    s.panel = child<::ui::Widget>("item_Panel_0" + n);
    s.press = child<::ui::ImageView>(s.panel, "item_img_0" + n);
    s.gem = child<::ui::ImageView>(s.panel, "item");
    s.select = child<::ui::Widget>(s.panel, "Image_select");
    s.closed = child<::ui::Widget>(s.panel, "Image_noSock");
    s.name = child<::ui::Text>(s.panel, "ug_name");
    s.add = child<::ui::Text>(s.panel, "lbl_add");
    // Captured by value, so each handler keeps its own number; capturing i by reference would
    // leave it dangling after the loop.
    int socket = i + 1;
    onClick(s.press, [this, socket] { pressSocket(socket); });
  }
  onClick(
      "btn_do", [this] { takeAllOut(); }, "coin");
}

// Keeps a copy of the record. Later replies replace this copy, and every request takes its eid
// from it.
void GemEmbed::onShow(const EquipRecord& record) {
  equip = record;
  draw();
}

// Redraws everything from equip alone, so it can be called after any change. Each socket ends in
// one of three states: closed, open and empty, or filled. Each branch sets all the widgets that
// differ, because the previous draw may have left another state behind.
void GemEmbed::draw() {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  const EquipModel* model = cfg.equip(equip.ceid);
  std::string t = fmt::format("Lv {} {}", shownEquipLevel(equip.lv), model ? model->ename : "");
  if (equip.uplv > 0) t = fmt::format("{} +{}", t, equip.uplv);
  title_->setString(t);
  setEquipImg(c, *main_, &equip, false, "");
  // Limits the count to the four sockets the layout has, so a record with a larger or negative
  // number still draws.
  int open = std::clamp(equip.sock, 0, 4);
  for (int i = 1; i <= 4; ++i) {
    Socket& s = sockets_[i - 1];
    int gem = equip.gemAt(i);
    // A gem id without a row in the config leaves row null, and the socket is then drawn as open
    // and empty.
    const GemRow* row = gem > 0 ? cfg.gem(gem) : nullptr;
    s.press->loadTexture("res/ui/images/img_36.png");
    if (i > open) {
      shownOnly(*s.closed, true);
      shownOnly(*s.select, false);
      shownOnly(*s.gem, false);
      shownOnly(*s.add, false);
      s.name->setString("젬 슬롯 터치");
      s.name->setTextColor(kGemWhite);
      shownOnly(*s.name, true);
    } else if (!row) {
      shownOnly(*s.select, true);
      for (::ui::Widget* w : {s.closed, static_cast<::ui::Widget*>(s.gem), static_cast<::ui::Widget*>(s.add),
                              static_cast<::ui::Widget*>(s.name)})
        shownOnly(*w, false);
    } else {
      Attribute a = attributeOf(row->type);
      s.add->setString(a.text + shortestDecimal(row->value));
      s.add->setTextColor(a.color);
      s.name->setString(row->name);
      s.name->setTextColor(a.color);
      setItemImg(c, *s.gem, gem, 0, false);
      for (::ui::Widget* w : {static_cast<::ui::Widget*>(s.gem), static_cast<::ui::Widget*>(s.add),
                              static_cast<::ui::Widget*>(s.name)})
        shownOnly(*w, true);
      shownOnly(*s.select, false);
      shownOnly(*s.closed, false);
    }
  }
}

// Sockets are numbered from 1. An open empty socket leads to the picker, a filled one does
// nothing, and a closed one leads to the opening question once the level is high enough.
void GemEmbed::pressSocket(int socket) {
  Client& c = client();
  int open = std::clamp(equip.sock, 0, 4);
  if (socket <= open) {
    if (equip.gemAt(socket) != 0) return;  // gems come out only all together
    c.dialogManager().showSubDialog<GemSelect>(this, "GemSelect", isGemId, [this](int gem) { setGem(gem); });
    return;
  }
  if (c.user().ulv < kSocketLevelGate) {
    c.messageManager().show("캐릭터 20레벨 슬롯오픈 기능 오픈");
    return;
  }
  const ConfigData& cfg = c.configData();
  std::string text;
  // Sockets open strictly in order. With one socket open, pressing 2 asks about the cost, while
  // pressing 3 shows a text naming socket 2 as the one to open first.
  bool next = socket == open + 1;
  if (!next) {
    text = fmt::format("먼저 {}번째 슬롯을 오픈하세요.", open + 1);
  } else {
    SocketCost cost = socketCost(equip, socket);
    text = socket == 1 ? fmt::format("슬롯 오픈 시 소비 {}금화.", cost.gold)
                       : fmt::format("슬롯 오픈 시 {} 소비", gemItemName(cfg, cost.hammer));
  }
  // The same yes/no box serves both texts. The flag is captured so that "yes" on the out-of-order
  // notice sends nothing.
  c.alertManager().yesno("장비 젬 슬롯", {c.RTE(text, 25, kGemWhite)}, [this, next] {
    if (next) openSocket();
  });
}

// Sends only the piece's eid: which socket was opened comes back as the new count in the reply.
// Nothing changes locally when the call fails.
void GemEmbed::openSocket() {
  Client& c = client();
  call<OpenedSocket>(c, "openSock", util::Json::array({equip.eid}), c.shellService().stayToken(),
                     openSockReply(), [this](const Reply<OpenedSocket>& r) {
                       Client& k = client();
                       if (!r) {
                         k.messageManager().show(r.text());
                         return;
                       }
                       Inventory& bag = k.inventory();
                       // Gold, gems and stones go to the shell's counters through the inventory too.
                       for (const ItemRecord& it : r->items) bag.addItem(it.itemid, util::Json(it.count));
                       // The reply carries the socket count and items but no full record, so the
                       // updated piece is built from the copy held here.
                       EquipRecord piece = equip;
                       piece.sock = r->sock;
                       // The new socket holds no gem yet.
                       std::vector<std::string> gems;
                       // Rebuilds the gem string with one entry per open socket. With two sockets,
                       // gem 104 in the first and 0 for the second, the result is "104,0".
                       for (int i = 1; i <= piece.sock; ++i) gems.push_back(std::to_string(equip.gemAt(i)));
                       piece.gemstr.clear();
                       for (size_t i = 0; i < gems.size(); ++i) piece.gemstr += (i ? "," : "") + gems[i];
                       bag.setNeedRefresh();
                       bag.updateEquip(piece, true);
                       bag.refreshShown(true);
                       // Reads the piece back from the player's store after updateEquip, so the
                       // dialog shows what the bag holds; the local piece is the fallback if the
                       // eid is not found there.
                       auto it = k.user().userEquips.find(piece.eid);
                       equip = it != k.user().userEquips.end() ? it->second : piece;
                       // The bag has been updated whether or not the dialog is still open; only
                       // the drawing depends on it.
                       if (isOpen()) draw();
                     });
}

// Runs as the picker's callback. The request names no socket, so the placing is read from the
// piece in the reply, not assumed from the socket pressed.
void GemEmbed::setGem(int gem) {
  Client& c = client();
  call<EquipRecord>(c, "onGem", util::Json::array({equip.eid, gem}), c.shellService().stayToken(),
                    pieceReply(), [this, gem](const Reply<EquipRecord>& r) {
                      Client& k = client();
                      if (!r) {
                        k.messageManager().show(r.text());
                        return;
                      }
                      Inventory& bag = k.inventory();
                      // One gem leaves the bag only after success; a refused call leaves the count
                      // untouched.
                      bag.reduceItem(gem, util::Json(1));
                      bag.setNeedRefresh();
                      bag.updateEquip(*r, true);
                      bag.refreshShown(true);
                      auto it = k.user().userEquips.find(r->eid);
                      equip = it != k.user().userEquips.end() ? it->second : *r;
                      if (isOpen()) draw();
                    });
}

void GemEmbed::takeAllOut() {
  Client& c = client();
  // The gems are noted before the request because the piece in the reply replaces the old one and
  // can't tell what was set. They are credited back from this list, one each, so two equal gems
  // appear twice.
  std::vector<int> before;
  for (int i = 1; i <= 4; ++i)
    if (int g = equip.gemAt(i); g > 0) before.push_back(g);
  call<EquipRecord>(c, "offGem", util::Json::array({equip.eid}), c.shellService().stayToken(), pieceReply(),
                    [this, before](const Reply<EquipRecord>& r) {
                      Client& k = client();
                      if (!r) {
                        // Unlike the other calls here, a failure with no text stays silent instead
                        // of showing an empty message.
                        if (!r.text().empty()) k.messageManager().show(r.text());
                        return;
                      }
                      Inventory& bag = k.inventory();
                      for (int g : before) bag.addItem(g, util::Json(1));
                      bag.updateEquip(*r, true);
                      bag.setNeedRefresh();
                      bag.refreshShown(true);
                      auto it = k.user().userEquips.find(r->eid);
                      equip = it != k.user().userEquips.end() ? it->second : *r;
                      if (isOpen()) draw();
                    });
}

// ------------------------------------------------------------------ the gem picker

void GemSelect::onLoad() {
  list_ = child<::ui::ScrollView>("scv_gems");
  empty_ = child<::ui::Text>("lbl_message");
  // The template is loaded on the first load only; each shown cell is a clone of it.
  if (!cell_) cell_ = std::dynamic_pointer_cast<::ui::Widget>(client().layouts().load(BagUI::kCellLayout));
  onClick("btn_close", [this] { close(); });
}

// Rebuilds the grid from nothing at every showing. An empty filter accepts every held item.
void GemSelect::onShow(Filter filter, Callback callback) {
  Client& c = client();
  filter_ = std::move(filter);
  callback_ = std::move(callback);
  listed.clear();
  Inventory& bag = c.inventory();
  // The count is asked of the inventory rather than taken from the map entry, so ids whose usable
  // count is zero are left out.
  for (const auto& [id, count] : c.user().userItems)
    if (bag.getItemCount(id) > 0 && (!filter_ || filter_(id))) listed.push_back(id);
  std::sort(listed.begin(), listed.end());
  ::ui::Layout* inner = list_->getInnerContainer();
  inner->removeAllChildren();
  constexpr int kColumns = 5;
  constexpr float kColumnStep = 100, kRowStep = 130, kRowHeight = 180, kLeft = 60;
  // The bag's cell is wider than the columns are apart: drawn a little smaller, the cells
  // and their names keep a gap between them.
  constexpr float kCellScale = 0.9f;
  engine::Size view = list_->getContentSize();
  // Rounds up to whole rows: 11 gems give (11 + 4) / 5 = 3 rows, and none give 0.
  int rows = static_cast<int>((listed.size() + kColumns - 1) / kColumns);
  // Reserves 180 per row though rows are 130 apart, which leaves space under the last one. Three
  // rows need 540 and are raised to the minimum of 560; four rows take 720.
  float height = std::max(560.0f, rows * kRowHeight);
  list_->setInnerContainerSize({view.width, std::max(view.height, height)});
  float top = std::max(view.height, height);
  for (size_t i = 0; i < listed.size(); ++i) {
    int id = listed[i];
    auto cell = cell_->clone();
    cell->setName("gem_item_" + std::to_string(id));
    auto* frame = child<::ui::ImageView>(cell.get(), "item_img");
    setItemImg(c, *frame, id, bag.getItemCount(id));
    // Anchored at the middle of its top edge, so the position below is measured down from the top
    // of the container. The cell at index 7 lands in column 2, row 1: x = 60 + 200 = 260, y = top
    // - 130.
    cell->setAnchorPoint({0.5f, 1});
    cell->setScale(kCellScale);
    cell->setPosition({kLeft + static_cast<float>(i % kColumns) * kColumnStep,
                       top - static_cast<float>(i / kColumns) * kRowStep});
    inner->addChild(cell);
    onClick(
        cell.get(),
        [this, id] {
          // The callback is copied before closing because it runs afterwards, and it may itself
          // open a dialog.
          auto done = callback_;
          close();
          if (done) done(id);
        },
        "coin");
  }
  shownOnly(*empty_, listed.empty());
  list_->jumpToTop();
}

// ------------------------------------------------------------------ the gem upgrade

long long gemTryGold(const GemRow& row, double cut) {
  // The cut is in ten-thousandths and the result is rounded down: 1001 gold with a cut of 2500
  // gives 750.75, so 750.
  return static_cast<long long>(std::floor(row.coin * (1 - cut / 10000)));
}

void GemUp::onLoad() {
  main_ = child<::ui::ImageView>("item_img_main");
  name_ = child<::ui::Text>("Label_23");
  lower_ = child<::ui::Text>("Label_expend1");
  gold_ = child<::ui::Text>("Label_expend2");
  luck_ = child<::ui::Text>("lbl_luck");
  bar_ = child<::ui::LoadingBar>("luck_bar");
  onClick(main_, [this] { pickGem(); });
  onClick(
      "btn_up", [this] { upgrade(); }, "0");
  onClick("btn_help", [this] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog",
                                                       client().shellService().helpPage("helpGemUp"));
  });
  onClick("btn_close", [this] { closeUp(); });
}

// Clears the picture, costs and bar first, because chooseGem returns early for an id without a gem
// row and would leave them as they were.
void GemUp::onShow(int id) {
  Client& c = client();
  setItemImg(c, *main_, 0, 0, false);
  shownOnly(*lower_, false);
  shownOnly(*gold_, false);
  luck_->setString(shortestDecimal(c.user().uluck));
  bar_->setPercent(0);
  chooseGem(id);
}

// Makes a gem the current one and works out the price of one try. The need fields set here are
// what upgrade() later charges, so the labels and the charge agree.
void GemUp::chooseGem(int id) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  const User& u = c.user();
  gem = cfg.gem(id);
  // The gem is already replaced at this point. A null gem makes upgrade() ask for a choice, and a
  // missing ui means there is nothing left to draw on.
  if (!gem || !ui) return;
  setItemImg(c, *main_, id, 0, false);
  name_->setString(gem->name);
  // The guild's skill lowers the gold; a result of zero hides the gold line altogether.
  needCoin = gemTryGold(*gem, offsetByClubSkill(cfg, c.shellService().myClub(), 3));
  if (needCoin != 0) {
    gold_->setString(fmt::format("필요 금화：{} (현재 보유 {})", needCoin, static_cast<long long>(u.ucoin)));
    gold_->setTextColor(u.ucoin >= static_cast<double>(needCoin) ? kGemWhite : kGemRed);
    shownOnly(*gold_, true);
  } else {
    shownOnly(*gold_, false);
  }
  needGemId = gem->needid;
  needGemCount = gem->count;
  if (needGemId != 0) {
    double held = c.inventory().getItemCount(needGemId);
    lower_->setString(fmt::format("{}*{}(현재보유: {})", gemItemName(cfg, needGemId),
                                  shortestDecimal(needGemCount), shortestDecimal(held)));
    lower_->setTextColor(held >= needGemCount ? kGemWhite : kGemRed);
    shownOnly(*lower_, true);
  } else {
    shownOnly(*lower_, false);
  }
  luck_->setString(fmt::format("{}/{}", shortestDecimal(u.uluck), shortestDecimal(gem->maxluck)));
  // Capped at a full bar: luck 30 of 120 gives 25, and luck above the maximum gives 100. A maximum
  // of zero also shows full and avoids the division.
  double pct = gem->maxluck > 0 ? std::min(100.0, 100 * u.uluck / gem->maxluck) : 100;
  bar_->setPercent(static_cast<float>(pct));
}

void GemUp::pickGem() {
  client().dialogManager().showSubDialog<ItemSelect>(this, "ItemSelect", isGemId,
                                                     [this](int id) { chooseGem(id); });
}

void GemUp::upgrade() {
  Client& c = client();
  if (!gem) {
    c.messageManager().show("승급하려는 보석을 선택해주세요.");
    c.startup().playClickSound(std::nullopt);
    return;
  }
  // The id and costs are copied for the reply handler, since another gem may be chosen before it
  // arrives and would overwrite the members.
  int id = gem->itemid;
  long long gold = needCoin;
  int lowerId = needGemId;
  double lowerCount = needGemCount;
  call<GemTry>(c, "upGemnew", util::Json::array({id}), c.shellService().stayToken(), gemTryReply(),
               [this, id, gold, lowerId, lowerCount](const Reply<GemTry>& r) {
                 Client& k = client();
                 if (!r) {
                   k.messageManager().show(r.text());
                   return;
                 }
                 Inventory& bag = k.inventory();
                 // Gold is item 1, so spending it is adding a negative count. Gold and lower gems
                 // are taken on success and failure alike; a failed call returned above and costs
                 // nothing.
                 k.inventory().addItem(1, util::Json(-static_cast<double>(gold)));
                 if (lowerId != 0) bag.reduceItem(lowerId, util::Json(lowerCount));
                 // Only a success uses up the gem itself and resets the luck; a failed try keeps
                 // the gem and takes the new luck from the reply. Stock and luck are changed
                 // before chooseGem, which reads both to redraw.
                 if (r->success) {
                   k.messageManager().show("승급 성공！");
                   bag.reduceItem(id, util::Json(1));
                   bag.addItem(r->gem, util::Json(r->count));
                   k.user().uluck = 0;
                   chooseGem(r->gem);
                 } else {
                   k.messageManager().show("승급 실패，행운 포인트 증가！", kGemYellow);
                   k.user().uluck = r->luck;
                   chooseGem(id);
                 }
                 k.startup().playClickSound("coin");
                 bag.setNeedRefresh();
               });
}

// Tries only mark the bag as stale, so a series of them costs one refresh here. Closing by another
// path would skip it.
void GemUp::closeUp() {
  Inventory& bag = client().inventory();
  if (bag.needRefresh) bag.refreshShown(true);
  close();
}

// The names must match those passed to showDialog and showSubDialog, such as "GemSelect" in
// pressSocket.
void registerGemDialogs(Client& client) {
  DialogRegistry& d = client.dialogRegistry();
  d.add("GemEmbed", [] { return std::make_unique<GemEmbed>(); });
  d.add("GemSelect", [] { return std::make_unique<GemSelect>(); });
  d.add("GemUp", [] { return std::make_unique<GemUp>(); });
}

}  // namespace game
