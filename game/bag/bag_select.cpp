/*
 * Turns the player's stored pieces into a filtered, sorted list and passes what is chosen on to
 * the next dialog or to a callback. An opener stores the filter, sets needRefresh, shows the
 * dialog and sets the mode; refreshUI then runs the filter over the player's records, sorts them,
 * attaches the bag's rows and notes their ids in equipsList. Taps reach toggle, which keeps
 * selectedEquipSet, countEquip and the check boxes in step, and handOver reads the ticks back in
 * list order. The opening has to come before setCurEquip and refreshUI, because both return at
 * once while no layout is loaded.
 */
#include "game/bag/bag_select.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/bag/bag_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/equip_detail.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr float kRowHeight = 145;  // the row template's height
constexpr float kTextMargin = 34;  // the detail text's room above and below in a row
constexpr const char* kMark = "lbl_mark";
constexpr const char* kOwnerName = "lbl_owner";
constexpr const char* kOwnerMarker = "img_owner";
constexpr engine::Color3 kRed = colors::Red;
constexpr engine::Color3 kGreen = colors::Green;
constexpr engine::Color3 kOrange = colors::Orange;
constexpr engine::Color3 kLightBlue = colors::Blue3;

const EquipModel* model(const ConfigData& cfg, const EquipRecord& r) { return cfg.equip(r.ceid); }
// A piece whose model is not in the configuration counts as level 0, so the sorts need no null
// check.
int modelLevel(const ConfigData& cfg, const EquipRecord& r) {
  const EquipModel* m = model(cfg, r);
  return m ? m->lv : 0;
}

// A label that fades in and out for ever, centred on the row.
void blinkingMark(::ui::Widget& row, const std::string& text, engine::Color3 color) {
  auto label = ::ui::Text::create(text, "", 30);
  // The name is the handle by which setItemExtInfo finds and removes the label before the row is
  // marked again.
  label->setName(kMark);
  label->setTextColor(color);
  label->enableOutline(colors::Black, 2);
  engine::Size s = row.getContentSize();
  label->setPosition(s.width / 2, s.height / 2);
  label->runAction(
      engine::loopLooks(engine::seq({engine::FadeIn::create(1), engine::FadeOut::create(1)})));
  row.addChild(label, 50);
}

void removeNamed(::ui::Widget& row, const char* name) {
  while (engine::Node* n = row.getChildByName(name)) n->removeFromParent(true);
}

}  // namespace

BagSelect& bagSelect(Client& client) {
  BagSelect& s = client.dialogManager().module<BagSelect>("BagSelect");
  // Attached on each call, so client_ is set even before the first showing; the bag fills rows
  // through this object while the dialog has no layout yet.
  s.attach(client);
  return s;
}

void BagSelect::onLoad() {
  list_ = child<::ui::ListView>("lv_equip");
  header_ = child<::ui::Widget>("pnl_cur");
  message_ = child<::ui::Text>("lbl_msg");
  ok_ = child<::ui::Button>("btn_ok");
  close_ = child<::ui::Button>("btn_close");
  list_->setItemsMargin(10);
  list_->setBounceEnabled(true);
  // The top edge and the full height are measured while the list still has its layout size.
  // setCurEquip computes from these two and not from the current size, so repeated headers do not
  // shrink the list step by step.
  listTop_ = list_->getPositionY() + list_->getContentSize().height;
  listFullHeight_ = list_->getContentSize().height;
  onClick(ok_, [this] { handOver(); });
  onClick(close_, [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
  onClick(ui.get(), [this] { close(); });
  // The rows of the last layout belong to their pieces; a new layout starts empty.
  headerRow_.reset();
  header_->setVisible(false);
  // A fresh layout has an empty list, so the next refreshUI must not take its early return.
  needRefresh = true;
}

void BagSelect::close() { client_->dialogManager().closeDialog(*this); }

void BagSelect::openDialog() { client_->dialogManager().showDialog<BagSelect>("BagSelect"); }

void BagSelect::setMode(int m) {
  // Reopening in the same mode stops here without marking the list, which is why the openers set
  // needRefresh themselves.
  if (m == mode) return;
  mode = m;
  if (list_ && ui) list_->jumpToTop();
  needRefresh = true;
}

// ---------------------------------------------------------------- openers

void BagSelect::doOpenSelectEquip(long long curEid, int etype, int job, EquipCallback callback) {
  ujob = job;
  doEquipCallback = std::move(callback);
  // The filter stays in the member and runs again on later rebuilds, so it captures plain values
  // and no reference to the opener's arguments. The job is not tested here: unfit pieces stay on
  // the list, sorted last and marked.
  filterFunc = [curEid, etype](EquipRecord& r) {
    return !isEquiped(r) && r.eid != curEid && r.etype == etype;
  };
  needRefresh = true;
  openDialog();
  setMode(1);
  refreshUI(etype);
}

void BagSelect::doOpenRonglianEquip(ListCallback callback) {
  filterFunc = [](EquipRecord& r) {
    if (isEquiped(r) || isAdvEquip(r) || isGemEquip(r) || isLocked(r)) return false;
    // The filter also writes: it gets the player's own record by reference and stores the value
    // that setItemExtInfo shows on the row and that the copies made by automaticChoice carry. It
    // must therefore run before the rows are marked.
    r.uppoint = getRonglianValue(r.star);
    return true;
  };
  needRefresh = true;
  // With a callback neither the dialog nor the list is touched. needRefresh stays set, so the next
  // showing rebuilds.
  if (callback) {
    std::vector<EquipRecord> chosen = automaticChoice();
    callback(chosen);
  } else {
    openDialog();
    setMode(2);
    setCurEquip(nullptr);
    refreshUI();
  }
  // By now countEquip is the number of ticked rows found by refreshUI or the number taken by
  // automaticChoice.
  chkSelectedListE(countEquip);
}

void BagSelect::doOpenChuanchengEquip(const EquipRecord& source) {
  // The limit in this mode is 1, so a single tick left from another mode on a listed piece would
  // already block the choice.
  selectedEquipSet.clear();
  equip = source;
  long long eid = source.eid;
  int etype = source.etype;
  // Worn pieces pass this filter, unlike those of the other openers; setItemExtInfo therefore
  // shows the wearer's name in mode 3.
  filterFunc = [eid, etype](EquipRecord& r) {
    return r.eid != eid && !isAdvEquip(r) && !isLocked(r) && r.etype == etype;
  };
  needRefresh = true;
  openDialog();
  setMode(3);
  setCurEquip(&source);
  refreshUI();
  chkSelectedList(&source);
}

void BagSelect::doOpenTunshi(const EquipRecord& target, ListCallback callback) {
  selectedEquipSet.clear();
  long long eid = target.eid;
  filterFunc = [eid](EquipRecord& r) {
    return r.eid != eid && !isEquiped(r) && !isGemEquip(r) && !isLocked(r) && !isSuitEquip(r) &&
           isAdvEquip(r);
  };
  needRefresh = true;
  if (callback) {
    std::vector<EquipRecord> chosen = automaticChoice();
    callback(chosen);
    chkSelectedListE(countEquip);
    return;
  }
  openDialog();
  setMode(4);
  // The target is kept as a copy in curEquip, from where handOver passes it on.
  setCurEquip(&target);
  refreshUI();
}

// ---------------------------------------------------------------- the header row

void BagSelect::setCurEquip(const EquipRecord* record) {
  // Without a layout nothing changes, not even curEquip.
  if (!ui) return;
  if (headerRow_) {
    headerRow_->removeFromParent(true);
    headerRow_.reset();
  }
  if (!record) {
    curEquip.reset();
    header_->setVisible(false);
    list_->setContentSize({list_->getContentSize().width, listFullHeight_});
    return;
  }
  curEquip = *record;
  // The header gets a row of its own from the layout and not the bag's row of the piece, because
  // it is stripped of its controls below.
  headerRow_ = std::dynamic_pointer_cast<::ui::Widget>(client_->layouts().load(BagUI::kRowLayout));
  setItemBaseInfo(*headerRow_, *record);
  for (const char* name : {"btn_sell", "chk_box"})
    if (::ui::Widget* w = optionalChild<::ui::Widget>(headerRow_.get(), name)) w->removeFromParent(true);
  // setItemBaseInfo has just given the row its tap handlers. Touch is switched off through the
  // whole tree so that a tap on the header cannot tick the piece shown there.
  std::function<void(engine::Node&)> untouchable = [&](engine::Node& n) {
    if (auto* w = dynamic_cast<::ui::Widget*>(&n)) w->setTouchEnabled(false);
    for (const auto& c : n.getChildren()) untouchable(*c);
  };
  untouchable(*headerRow_);
  if (auto* panel = dynamic_cast<::ui::Layout*>(headerRow_.get()))
    panel->setBackGroundImage("res/ui/images/img_146.png");
  auto marker = ::ui::ImageView::create("res/ui/images/img_65.png");
  marker->setName("img_cur");
  marker->setAnchorPoint({0, 1});
  marker->setPosition(0, headerRow_->getContentSize().height);
  headerRow_->addChild(marker, 60);
  // The header takes the top of the list's place; the list keeps its bottom.
  float height = headerRow_->getContentSize().height + 14;
  header_->setContentSize({header_->getContentSize().width, height});
  header_->setPositionY(listTop_ - height);
  headerRow_->setPosition(0, 7);
  header_->addChild(headerRow_);
  header_->setVisible(true);
  list_->setContentSize({list_->getContentSize().width, listFullHeight_ - height});
}

// ---------------------------------------------------------------- rows

void BagSelect::setItemBaseInfo(::ui::Widget& row, const EquipRecord& r) {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  setEquipImg(c, *child<::ui::ImageView>(&row, "item_img"), &r, false, "");
  child<::ui::ImageView>(&row, "img_type")->loadTexture(fmt::sprintf("res/ui/icon/title_%02d.png", r.etype));
  ::ui::Widget* props = child<::ui::Widget>(&row, "pnl_equip_props");
  engine::Size text = showEquipDetails(*props, cfg, c.user(), r, {}, c.config().font);
  engine::Size size = row.getContentSize();
  // A long text makes the row taller. For a text of 150 in a row of 145, d is 150 + 34 - 145 = 39:
  // the row grows to 184 and its child widgets move up by 39, keeping their distance from the top
  // edge. As d is measured from the present height, filling a grown row again with the same text
  // gives 0 and moves nothing.
  if (text.height + kTextMargin > kRowHeight) {
    float d = text.height + kTextMargin - size.height;
    if (d > 0) {
      row.setContentSize({size.width, size.height + d});
      for (const auto& n : row.getChildren())
        if (dynamic_cast<::ui::Widget*>(n.get())) n->setPositionY(n->getPositionY() + d);
    }
  }
  // The handlers keep the id and not the record, because the row outlives this call and the piece
  // may be gone or replaced by the time of the tap. The wear button looks it up then and does
  // nothing if it is missing.
  long long eid = r.eid;
  auto find = [&c, eid]() -> const EquipRecord* {
    auto it = c.user().userEquips.find(eid);
    return it == c.user().userEquips.end() ? nullptr : &it->second;
  };
  if (::ui::Widget* wear = optionalChild<::ui::Widget>(&row, "btn_sell"))
    onClick(
        wear,
        [this, find] {
          if (const EquipRecord* p = find()) onSellBtnClick(*p);
        },
        "changequip");
  onClick(
      &row, [this, eid] { toggle(eid); }, "changequip");
  // The box merely shows the state. If it took the touch itself, it could change without toggle
  // updating the set and the count.
  if (auto* box = optionalChild<::ui::CheckBox>(&row, "chk_box")) box->setTouchEnabled(false);
}

void BagSelect::setItemExtInfo(::ui::Widget& row, const EquipRecord& r) {
  // The bag's rows are reused across rebuilds and modes, so the marks of the previous use go
  // first; otherwise they would pile up.
  removeNamed(row, kMark);
  removeNamed(row, kOwnerName);
  removeNamed(row, kOwnerMarker);
  auto* box = child<::ui::CheckBox>(&row, "chk_box");
  auto* wear = child<::ui::Button>(&row, "btn_sell");
  if (mode == 1 && !isJobFit(r, ujob)) blinkingMark(row, "직업이 적합하지 않습니다", kRed);
  if (mode == 2 && r.uppoint > 0) blinkingMark(row, fmt::format("{} 분해도 제공", r.uppoint), kGreen);
  if (mode >= 2) {
    auto it = selectedEquipSet.find(r.eid);
    bool ticked = it != selectedEquipSet.end() && it->second;
    box->setVisible(true);
    box->setSelected(ticked);
    // Counting happens here as a side effect, so the caller has to zero countEquip before a pass
    // over the rows, as refreshUI does. Marking a ticked row outside such a pass would count it
    // twice.
    if (ticked) ++countEquip;
    setVisible(*wear, false);
  } else {
    setVisible(*wear, true);
    box->setVisible(false);
  }
  if (mode == 3 && r.euser != 0) {
    std::string name;
    engine::Color3 color = kOrange;
    std::string picture = "res/ui/images/img_351.png";
    // The value 1 stands for the hero; other nonzero values are looked up as partners, with a
    // general label when the partner view or the name is not available.
    if (r.euser == 1) {
      name = "[주인공]";
    } else {
      PartnerView* partners = partnerView(*client_);
      std::optional<std::string> pname = partners ? partners->partnerName(r.euser) : std::nullopt;
      name = pname ? "[" + *pname + "]" : "[용병장비]";
      color = kLightBlue;
      picture = "res/ui/images/img_352.png";
    }
    engine::Size s = row.getContentSize();
    auto marker = ::ui::ImageView::create(picture);
    marker->setName(kOwnerMarker);
    marker->setAnchorPoint({0, 1});
    marker->setPosition(0, s.height);
    row.addChild(marker, 55);
    auto label = ::ui::Text::create(name, "", 20);
    label->setName(kOwnerName);
    label->setTextColor(color);
    label->enableOutline(colors::Black, 2);
    ::ui::Widget* frame = child<::ui::Widget>(&row, "item_img");
    label->setPosition(frame->getPositionX(), frame->getPositionY() - frame->getContentSize().height / 2 - 4);
    row.addChild(label, 55);
  }
}

void BagSelect::dropRow(::ui::Widget& row) {
  // Taking the row out by its index keeps the list's own items in step. The row is used again
  // after removeItem, so the caller must hold its own share of it.
  if (list_ && ui) {
    long i = list_->getIndex(&row);
    if (i >= 0) list_->removeItem(static_cast<size_t>(i));
  }
  if (row.getParent()) row.removeFromParent(true);
}

// ---------------------------------------------------------------- the list

void BagSelect::refreshUI(std::optional<int> etype) {
  // Without a layout the mark is left set, so the rebuild is put off and not lost.
  if (!needRefresh || !ui) return;
  needRefresh = false;
  countEquip = 0;
  bool choosing = mode >= 2;
  setVisible(*ok_, choosing);
  setVisible(*close_, !choosing);
  // The rows belong to the bag and come back in later lists, so they are detached here with false,
  // while marks that are finished are removed with true.
  list_->removeAllItems(false);
  list_->jumpToTop();
  equipsList.clear();
  User& u = client_->user();
  const ConfigData& cfg = client_->configData();
  std::vector<EquipRecord*> shown;
  // With no filter set, nothing is listed. Pointers to the live records are collected, so the sort
  // moves no records.
  for (auto& [eid, r] : u.userEquips)
    if (filterFunc && filterFunc(r)) shown.push_back(&r);
  if (shown.empty()) {
    std::string what = "용병 장비";
    if (etype) {
      auto it = ConfigData::cfg_equip_etype2.find(*etype);
      if (it != ConfigData::cfg_equip_etype2.end()) what = "[" + it->second + "]";
    }
    message_->setString(fmt::format("조건에 부합하는 {}가 없습니다", what));
    message_->setVisible(true);
  } else {
    message_->setVisible(false);
  }
  list_->setTouchEnabled(!shown.empty());
  if (mode == 1 || mode == 3) {
    int job = ujob;
    // Best first: a fitting piece with score 500 comes before an unfit one with 900. The id
    // decides last, so no two pieces tie and the order is the same on each rebuild.
    std::stable_sort(shown.begin(), shown.end(), [&cfg, job](const EquipRecord* a, const EquipRecord* b) {
      bool fa = isJobFit(*a, job), fb = isJobFit(*b, job);
      if (fa != fb) return fa;
      if (a->score != b->score) return a->score > b->score;
      if (isAdvEquip(*a) != isAdvEquip(*b)) return isAdvEquip(*a);
      int la = modelLevel(cfg, *a), lb = modelLevel(cfg, *b);
      if (la != lb) return la > lb;
      return a->eid > b->eid;
    });
  } else {
    // For modes 2 and 4 the order is turned round, so the lowest pieces, the likeliest to be given
    // up, stand at the top.
    std::stable_sort(shown.begin(), shown.end(), [](const EquipRecord* a, const EquipRecord* b) {
      if (a->star != b->star) return a->star < b->star;
      return a->lv < b->lv;
    });
  }
  BagUI& bag = bagUI(*client_);
  for (EquipRecord* r : shown) {
    ::ui::Widget* row = bag.selectRowOf(r->eid);
    if (!row) continue;
    equipsList.push_back(r->eid);
    setItemExtInfo(*row, *r);
    // The id was added just above, so the size is the position counted from 1: the first row is
    // row_1.
    row->setName("row_" + std::to_string(equipsList.size()));
    // A widget can have one parent at a time, so a row still attached somewhere is released before
    // it joins the list.
    if (row->getParent()) row->removeFromParent(false);
    list_->pushBackCustomItem(std::static_pointer_cast<::ui::Widget>(row->shared_from_this()));
  }
}

// ---------------------------------------------------------------- choosing

void BagSelect::tickRow(long long eid, bool on) {
  // Keeps the set and the box in step but leaves countEquip to the caller. Unticking erases the
  // entry, and the set is updated even when the piece has no row.
  if (on)
    selectedEquipSet[eid] = true;
  else
    selectedEquipSet.erase(eid);
  if (::ui::Widget* row = bagUI(*client_).selectRowOf(eid))
    if (auto* box = optionalChild<::ui::CheckBox>(row, "chk_box")) box->setSelected(on);
}

void BagSelect::toggle(long long eid) {
  if (mode < 2) return;
  auto it = selectedEquipSet.find(eid);
  bool ticked = it != selectedEquipSet.end() && it->second;
  if (ticked) {
    tickRow(eid, false);
    // Unticking is possible at the limit too. A tap on an unticked row there changes nothing, so
    // in mode 3 the old choice has to be unticked before another is made.
    --countEquip;
  } else if (countEquip < limit()) {
    tickRow(eid, true);
    ++countEquip;
  }
  if (mode == 3)
    chkSelectedList(equip ? &*equip : nullptr);
  else
    chkSelectedListE(countEquip);
}

void BagSelect::chkSelectedListE(int count) {
  // With 5 ticked, the rows on the list show their box; with 6, the ticked ones alone keep it, so
  // they can still be unticked. Going back to 5 brings the others back.
  bool full = count >= 6;
  BagUI& bag = bagUI(*client_);
  for (long long eid : equipsList) {
    ::ui::Widget* row = bag.selectRowOf(eid);
    if (!row) continue;
    auto it = selectedEquipSet.find(eid);
    bool chosen = it != selectedEquipSet.end() && it->second;
    if (auto* box = optionalChild<::ui::CheckBox>(row, "chk_box")) box->setVisible(chosen || !full);
  }
}

void BagSelect::chkSelectedList(const EquipRecord*) {
  bool full = countEquip >= 1;
  BagUI& bag = bagUI(*client_);
  for (long long eid : equipsList) {
    ::ui::Widget* row = bag.selectRowOf(eid);
    if (!row) continue;
    auto it = selectedEquipSet.find(eid);
    bool chosen = it != selectedEquipSet.end() && it->second;
    if (auto* box = optionalChild<::ui::CheckBox>(row, "chk_box")) box->setVisible(chosen || !full);
  }
}

void BagSelect::refreshSelectedListE() {
  // tickRow is not used here because it erases from the map this loop walks over. The boxes come
  // before the clear, since the set is what tells which rows to untick.
  for (auto& [eid, on] : selectedEquipSet)
    if (::ui::Widget* row = bagUI(*client_).selectRowOf(eid))
      if (auto* box = optionalChild<::ui::CheckBox>(row, "chk_box")) box->setSelected(false);
  selectedEquipSet.clear();
  countEquip = 0;
}

std::vector<EquipRecord> BagSelect::automaticChoice() {
  User& u = client_->user();
  const ConfigData& cfg = client_->configData();
  std::vector<EquipRecord*> candidates;
  for (auto& [eid, r] : u.userEquips) {
    if (!filterFunc || !filterFunc(r)) continue;
    // Earlier ticks on candidates are dropped first, so that a piece not among the new six does
    // not stay chosen.
    if (selectedEquipSet.count(eid)) tickRow(eid, false);
    candidates.push_back(&r);
  }
  countEquip = 0;
  // Lowest star first, then lowest model level: 3 stars at level 40, 2 at 50 and 2 at 30 are taken
  // as 2/30, 2/50, 3/40.
  std::stable_sort(candidates.begin(), candidates.end(), [&cfg](const EquipRecord* a, const EquipRecord* b) {
    if (a->star != b->star) return a->star < b->star;
    return modelLevel(cfg, *a) < modelLevel(cfg, *b);
  });
  std::vector<EquipRecord> chosen;
  for (EquipRecord* r : candidates) {
    // Fewer than six candidates are all taken; with none the result is empty, and the openers
    // still call their callback with it.
    if (chosen.size() == 6) break;
    tickRow(r->eid, true);
    chosen.push_back(*r);
  }
  countEquip = static_cast<int>(chosen.size());
  return chosen;
}

std::vector<EquipRecord> BagSelect::chosenOnList() const {
  std::vector<EquipRecord> out;
  const User& u = client_->user();
  // Walking the list gives the display order and leaves out ticks on pieces that are not listed.
  // The records are copied afresh from the player's data, and a piece no longer stored is skipped.
  for (long long eid : equipsList) {
    auto s = selectedEquipSet.find(eid);
    if (s == selectedEquipSet.end() || !s->second) continue;
    if (auto it = u.userEquips.find(eid); it != u.userEquips.end()) out.push_back(it->second);
  }
  return out;
}

void BagSelect::handOver() {
  // The choice is read before the dialog closes, and the next dialog receives copies.
  std::vector<EquipRecord> chosen = chosenOnList();
  close();
  DialogManager& dm = client_->dialogManager();
  if (mode == 2) {
    dm.showDialog<EquipRonglian>("EquipRonglian", chosen);
  } else if (mode == 3 && equip) {
    std::optional<EquipRecord> target;
    // With nothing ticked the inheritance dialog still opens, with an empty target.
    if (!chosen.empty()) target = chosen[0];
    dm.showDialog<EquipChuancheng>("EquipChuancheng", *equip, target);
  } else if (mode == 4 && curEquip) {
    dm.showDialog<EquipTunshi>("EquipTunshi", *curEquip, chosen);
  }
}

// ---------------------------------------------------------------- wearing

void BagSelect::onSellBtnClick(const EquipRecord& r) {
  // Integer division rounds the piece's level down to a multiple of five. For a player of level 50
  // the bound is 60: a piece of level 64 counts as 60 and passes, one of 65 is refused with the
  // message.
  if (r.lv / 5 * 5 > client_->user().ulv + 10) {
    client_->messageManager().show("레벨보다 10레벨 높은 장비는 착용 불가");
    return;
  }
  if (mode != 1) return;
  // The picker closes before the callback runs, so a dialog opened by the callback is not closed
  // along with it.
  close();
  if (doEquipCallback) doEquipCallback(r);
}

}  // namespace game
