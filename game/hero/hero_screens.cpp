/*
 * Runs the partner tab: the partners, their stats and skills, and the equipment they wear. A load
 * replaces partnerlist and sets curPartner, an index into it, and refreshView() draws that
 * partner. Choosing a head, changing who fights and changing equipment each update the state first
 * and then come back to refreshView(). What a partner wears is kept in the User's
 * userPartnerEquip, from slot to equipment id, with 0 or no entry for an empty slot. The records
 * can be in use while no layout exists, so the drawing depends on ui being set.
 */
#include "game/hero/hero_screens.h"

#include "game/hero/progression_module.h"
#include "game/hero/skill_upgrade_ui.h"

#include <fmt/format.h>

#include "game/bag/bag_select.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/hero/partner_growth_ui.h"
#include "game/hero/player_info.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {
// The stats with a label of their own. Ids 10 and 11 are left out because refreshView() joins them
// into one damage range.
constexpr int kStatIds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27, 31};
constexpr const char* kLoading = "로딩중，잠시만 기다려주세요...";
constexpr const char* kBadge = "res/ui/icon/icon_26.png";
}  // namespace

// ---------------------------------------------------------------- the tab

void PartnerUI::onLoad() {
  // These arrays are indexed from 1 like the layout's names, so the partner at place 0 is drawn at
  // index 1.
  for (int n = 1; n <= 5; ++n) headBack_[n] = child<::ui::Widget>("head_back_" + std::to_string(n));
  for (int n = 4; n <= 5; ++n) headBack_[n]->setVisible(false);
  for (int n = 1; n <= 3; ++n) {
    headButton_[n] = child<::ui::Button>("btn_head_" + std::to_string(n));
    headLabel_[n] = child<::ui::Text>("head_lbl_" + std::to_string(n));
    // A place starts locked, with its opening level in view; applyPartners() swaps the label for
    // the button once a partner fills it.
    setVisible(*headButton_[n], false);
    headLabel_[n]->setVisible(true);
    headLabel_[n]->setString(fmt::format("Lv {}\n오 픈", lvlimit[n - 1]));
    size_t place = static_cast<size_t>(n - 1);
    onClick(headButton_[n], [this, place] { onHeadBtnClick(place); });
  }
  // Pointers bound to an earlier layout are dropped before the new widgets are collected.
  slots_.clear();
  img_new_set.clear();
  for (int slot : etypelist) {
    auto* frame = child<::ui::ImageView>("equip_" + std::to_string(slot));
    slots_[slot] = frame;
    onClick(frame, [this, slot] { itemImageClicked(slot); });
    // The badge: the hint picture centred on the slot, with the "new" animation.
    auto badge = ::ui::ImageView::create(kBadge);
    engine::Size fs = frame->getContentSize();
    badge->setPosition(fs.width / 2, fs.height / 2);
    // Without the animation the badge still works as a still picture.
    if (auto anim = createAnimation(*client_, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png",
                                    10, 20, engine::Vec2{0.5f, 0.5f})) {
      // The animation is a child of the badge, so it is centred by the badge's size and not by the
      // slot's.
      engine::Size bs = badge->getContentSize();
      anim->setPosition(bs.width / 2, bs.height / 2);
      badge->addChild(anim);
    }
    badge->setVisible(false);
    frame->addChild(badge, 20);
    img_new_set[slot] = badge;
  }
  stats_.clear();
  for (int id : kStatIds) stats_[id] = child<::ui::Text>("lbl_" + std::to_string(id));
  damage_ = child<::ui::Text>("lbl_dmg");
  power_ = child<::ui::Text>("lbl_power");
  name_ = child<::ui::Text>("lbl_name");
  // The picture may be missing from the layout, so refreshView() tests this pointer before use.
  picture_ = optionalChild<::ui::ImageView>("img_partner");
  for (int i = 1; i <= 4; ++i) {
    skillBack_[i] = child<::ui::Widget>("skill_img_bac_" + std::to_string(i));
    skillImage_[i] = child<::ui::ImageView>("skill_img_" + std::to_string(i));
  }
  enforceButton_ = child<::ui::Button>("btn_enforce");
  restButton_ = child<::ui::Button>("btn_rest");
  onClick("btn_change", [this] {
    if (const PartnerRecord* p = shownPartner())
      client_->dialogManager().showDialog<PartnerChangeName>("PartnerChangeName", p->partnerid);
  });
  onClick(enforceButton_, [this] {
    // The guide marker goes at the first press, even if the partners have not arrived and the
    // dialog does not open.
    if (checkGuideIcon("uppartner")) removeGuideIcon("uppartner");
    if (!shownPartner()) {
      client_->messageManager().show(kLoading);
      return;
    }
    client_->dialogManager().showDialog("PartnerEntryEnforce");
  });
  onClick("btn_partner_skill", [this] {
    if (client_->user().ulv < 25) {
      client_->messageManager().show("캐릭터 레벨 25 오픈");
      return;
    }
    const PartnerRecord* p = shownPartner();
    if (!p) {
      client_->messageManager().show(kLoading);
      return;
    }
    client_->dialogManager().showDialog<PartnerSkill>("PartnerSkill", p->mainp);
  });
  onClick(restButton_, [this] { setPartner(); });
  onClick("btn_more_detail", [this] {
    if (shownPartner()) client_->dialogManager().showDialog("PartnerDetail");
  });
  // Each stay loads the partners again at its first showing.
  lastULv = 0;
  partnerlist.clear();
  curPartner.reset();
}

void PartnerUI::onShow(const util::Json*) {
  // The hero's level serves as the reload key. It is stored before the reply arrives, so showing
  // the tab again at the same level does not send a second request while the first is under way.
  if (client_->user().ulv == lastULv) return;
  lastULv = client_->user().ulv;
  getPartnerList();
}

PartnerUI& partnerUI(Client& client) { return client.screens().get<PartnerUI>("partnerUI"); }

// ---------------------------------------------------------------- loading

void PartnerUI::getPartnerList() {
  // Emptying the list at once makes shownPartner() null during the wait, so the controls do not
  // act on records about to be replaced.
  partnerlist.clear();
  curPartner.reset();
  // A refusal leaves the list empty until the next reload.
  call<PartnerList>(*client_, "getPartner", {}, client_->shellService().stayToken(), partnerListReply(),
                    [this](const Reply<PartnerList>& r) {
                      if (r) applyPartners(*r);
                    });
}

// Fetches the whole list but takes over only oldProps and oldep of one partner. The chosen head
// and the other fields stay as they are, which a full getPartnerList() would not keep.
void PartnerUI::reloadPartner(long long partnerid, std::function<void()> done) {
  call<PartnerList>(*client_, "getPartner", {}, client_->shellService().stayToken(), partnerListReply(),
                    [this, partnerid, done](const Reply<PartnerList>& r) {
                      if (!r) return util::logLine("partners: the reload after a confirmation failed: " + r.text());
                      // The record is looked up when the reply is in, because a load in between
                      // may have replaced the list and left an earlier pointer dangling.
                      PartnerRecord* p = partner(partnerid);
                      if (!p) return;
                      for (const PartnerRecord& fresh : r->partners) {
                        if (fresh.partnerid != partnerid) continue;
                        p->oldProps = fresh.oldProps;
                        p->oldep = fresh.oldep;
                      }
                      refreshView();
                      // The follow-up runs after the redraw, and not at all if the reply was
                      // refused or the partner is no longer held.
                      if (done) done();
                    });
}

void PartnerUI::applyPartners(const PartnerList& list) {
  User& u = client_->user();
  partnerlist.clear();
  curPartner.reset();
  // The tab has three places: a longer list is cut there.
  for (const PartnerRecord& p : list.partners) {
    if (partnerlist.size() == kPlaces) break;
    partnerlist.push_back(p);
    size_t place = partnerlist.size() - 1;
    int n = static_cast<int>(place) + 1;
    if (ui) {
      headBack_[n]->setVisible(true);
      headLabel_[n]->setVisible(false);
      setVisible(*headButton_[n], true);
      headButton_[n]->loadTextureNormal(getPartnerHead(p.picindex));
    }
    // The first partner is the default and the fighting one overrides it. With ids 7, 9, 12 and 9
    // fighting, curPartner is set to 0, then to 1, and stays there.
    if (!curPartner) curPartner = place;
    if (u.partnerid != 0 && u.partnerid == p.partnerid) curPartner = place;
    u.userPartnerEquip[p.partnerid];  // every loaded partner has its slot map
  }
  refreshView();
}

// ---------------------------------------------------------------- drawing

const PartnerRecord* PartnerUI::shownPartner() const {
  // The pointer leads into partnerlist and ends with the next load, so code that waits for a reply
  // should keep the partnerid instead.
  return curPartner && *curPartner < partnerlist.size() ? &partnerlist[*curPartner] : nullptr;
}

PartnerRecord* PartnerUI::partner(long long partnerid) {
  for (auto& p : partnerlist)
    if (p.partnerid == partnerid) return &p;
  return nullptr;
}

// An empty optional means the partner is not loaded, which is different from a partner whose name
// is empty.
std::optional<std::string> PartnerUI::partnerName(long long partnerid) const {
  for (const auto& p : partnerlist)
    if (p.partnerid == partnerid) return p.name;
  return std::nullopt;
}

void PartnerUI::refreshView(const std::optional<std::string>& newName) {
  // With no partner shown nothing happens at all: a new name passed in is neither stored nor paid
  // for.
  if (!curPartner || *curPartner >= partnerlist.size()) return;
  User& u = client_->user();
  PartnerRecord& p = partnerlist[*curPartner];
  // Passing a name also charges for it, so a plain redraw has to leave the argument out.
  if (newName) {
    p.name = *newName;
    // The renaming's 100 gems, spent through the inventory so the main screen's counter follows.
    client_->inventory().addItem(2, util::Json(-100));
  }
  PartnerStats stats = calcPartnerZhanli(p, u.ulv);
  // The power is stored before the ui test, so the record is up to date even when nothing is
  // drawn.
  p.zhanli = stats.power;
  if (!ui) return;
  for (size_t place = 0; place < kPlaces; ++place) {
    // The backs are bound as plain widgets; one that is no image view simply keeps its look.
    auto* back = dynamic_cast<::ui::ImageView*>(headBack_[place + 1]);
    if (back)
      back->loadTexture(place == *curPartner ? "res/ui/images/img_120.png" : "res/ui/images/img_121.png");
  }
  for (const auto& [id, label] : stats_) label->setString(shortestDecimal(stats.value(id)));
  damage_->setString(shortestDecimal(stats.value(10)) + "~" + shortestDecimal(stats.value(11)));
  power_->setString("전투력" + shortestDecimal(stats.power));
  if (picture_) picture_->loadTexture(getPartnerHead(p.picindex));
  const ConfigData& cfg = client_->configData();
  std::vector<int> skills = p.skillIds();
  for (int i = 1; i <= 4; ++i) {
    // A skill box is hidden when the partner has too few skills or the id has no config row. With
    // two skills, boxes 3 and 4 get null here.
    const SkillRecord* s = static_cast<size_t>(i) <= skills.size() ? cfg.skill(skills[i - 1]) : nullptr;
    skillBack_[i]->setVisible(s != nullptr);
    if (s) skillImage_[i]->loadTexture(s->picture());
  }
  auto job = ConfigData::cfg_jobs.find(p.mainp);
  name_->setString(
      fmt::format("Lv. {} {} [{}]", u.ulv, p.name, job == ConfigData::cfg_jobs.end() ? "" : job->second));
  // A partnerid of 0 means that nobody fights, so it must not match a record whose own id is 0.
  bool fighting = u.partnerid != 0 && u.partnerid == p.partnerid;
  // This is set only while the fighting partner is drawn and keeps its value when another head is
  // chosen; getCurpartnerJob() reads it.
  if (fighting) userPartnerMainp = p.mainp;
  restButton_->setTitleText(fighting ? "전투 중" : "대기 중");
  restButton_->setTitleColor(colors::White);
  restButton_->loadTextureNormal(fighting ? "res/ui/button/btn_103.png" : "res/ui/button/btn_102.png");
  auto& worn = u.userPartnerEquip[p.partnerid];
  for (const auto& [slot, frame] : slots_) {
    // The piece stays null if the slot has no entry, holds 0, or names equipment the user does not
    // hold, and the slot is then drawn without a piece.
    const EquipRecord* piece = nullptr;
    if (auto w = worn.find(slot); w != worn.end() && w->second != 0)
      if (auto it = u.userEquips.find(w->second); it != u.userEquips.end()) piece = &it->second;
    setEquipImg(*client_, *frame, piece, false, "");
  }
}

// ---------------------------------------------------------------- controls

void PartnerUI::hideBadges() {
  for (auto& [slot, badge] : img_new_set) badge->setVisible(false);
}

bool PartnerUI::badgeShown(int slot) const {
  // The ui test comes before the badge is touched, since the stored badges belong to the layout of
  // the stay.
  auto it = img_new_set.find(slot);
  return ui && it != img_new_set.end() && it->second->isVisible();
}

void PartnerUI::onHeadBtnClick(size_t place) {
  // A press on a place without a partner is ignored, which keeps curPartner a valid index.
  if (place >= partnerlist.size()) return;
  curPartner = place;
  refreshView();
  // Slot 0 means no new-equipment hint is waiting, so the badges need no change.
  if (batterEquipEtype == 0 || !ui) return;
  const PartnerRecord* p = shownPartner();
  bool fighting = p && client_->user().partnerid == p->partnerid;
  // The hint concerns the fighting partner only: its badge returns when that head is chosen and is
  // hidden under the others.
  if (fighting && hasBatterEquip) {
    if (auto it = img_new_set.find(batterEquipEtype); it != img_new_set.end()) it->second->setVisible(true);
  } else {
    hideBadges();
  }
}

void PartnerUI::setPartner() {
  const PartnerRecord* p = shownPartner();
  if (!p) return;
  long long pid = p->partnerid;
  // The button toggles: a shown partner who already fights is sent with 0 to rest, any other with
  // 1 to fight.
  int state = client_->user().partnerid == pid ? 0 : 1;
  call<Done>(*client_, "setPartner", util::Json::array({pid, state}), client_->shellService().stayToken(),
             doneResult(), [this, pid, state](const Reply<Done>& r) {
               if (!r) {
                 client_->messageManager().show(r.text());
                 return;
               }
               // The user's state changes only after the server agrees, so a refusal leaves both
               // the state and the button as they were.
               client_->user().partnerid = state == 1 ? pid : 0;
               refreshView();
             });
}

void PartnerUI::itemImageClicked(int slot) {
  const PartnerRecord* p = shownPartner();
  if (!p) return;
  if (auto it = img_new_set.find(slot); it != img_new_set.end()) it->second->setVisible(false);
  // Pressing a slot uses up the hint. With the slot number at 0, a later change of heads does not
  // bring the badge back.
  hasBatterEquip = false;
  batterEquipEtype = 0;
  User& u = client_->user();
  int job = p->mainp;
  auto wear = [this](const EquipRecord& r) { doEquip(r, true); };
  const EquipRecord* piece = nullptr;
  auto& worn = u.userPartnerEquip[p->partnerid];
  if (auto w = worn.find(slot); w != worn.end() && w->second != 0)
    if (auto it = u.userEquips.find(w->second); it != u.userEquips.end()) piece = &it->second;
  // An empty slot goes straight to the picker, with 0 as the current piece. A filled one opens the
  // piece's details first, and the picker follows from there.
  if (!piece) {
    BagSelect& picker = bagSelect(*client_);
    picker.doOpenSelectEquip(0, slot, job, wear);
    picker.setCurEquip(nullptr);
    return;
  }
  EquipDetail& d = client_->dialogManager().showDialog<EquipDetail>("EquipDetail", *piece);
  d.doSetEquipCallback = [this, job, wear](const EquipRecord& r) {
    // The picker opens only for a piece that counts as equipped at the time of the press.
    if (!isEquiped(r)) return;
    BagSelect& picker = bagSelect(*client_);
    picker.doOpenSelectEquip(r.eid, r.etype, job, wear);
    picker.setCurEquip(&r);
  };
}

// ---------------------------------------------------------------- wearing

bool PartnerUI::isJobFit(const EquipRecord& r, int job) { return r.ejob == 0 || r.ejob == job; }

// True when a belongs before b: the higher score first, then an advanced piece, then the higher
// model level. Two pieces equal in all three give false both ways, as a sort requires. A piece
// without a model counts as level 0.
bool PartnerUI::partnerEquipCompare(const EquipRecord& a, const EquipRecord& b) const {
  if (a.score != b.score) return a.score > b.score;
  if (isAdvEquip(a) != isAdvEquip(b)) return isAdvEquip(a);
  const ConfigData& cfg = client_->configData();
  const EquipModel* ma = cfg.equip(a.ceid);
  const EquipModel* mb = cfg.equip(b.ceid);
  return (ma ? ma->lv : 0) > (mb ? mb->lv : 0);
}

std::optional<int> PartnerUI::getCurpartnerJob() const {
  // The shown partner only tells whether partners are loaded; the job returned is that of the
  // partner last drawn as fighting.
  if (!shownPartner()) return std::nullopt;
  return userPartnerMainp;
}

void PartnerUI::showPartnerNewEquipTips(int slot) {
  const PartnerRecord* p = shownPartner();
  if (!p || client_->user().partnerid != p->partnerid) return;
  // The hint is remembered apart from the badge, so onHeadBtnClick() can restore it after the user
  // has looked at another partner.
  hasBatterEquip = true;
  batterEquipEtype = slot;
  if (ui)
    if (auto it = img_new_set.find(slot); it != img_new_set.end()) it->second->setVisible(true);
  ShellService& shell = client_->shellService();
  // The shell is told only while another screen is current; on this tab the badge itself is the
  // sign.
  if (shell.getCurUIName() != "partnerUI") shell.setNewPartnerEquip(1);
}

void PartnerUI::doEquip(const EquipRecord& record, bool showChange) {
  const PartnerRecord* shown = shownPartner();
  if (!shown) return;
  // A piece that already has a wearer is handled for that wearer, not for the partner shown: with
  // euser 9 and partner 7 on view, the command goes out for 9.
  long long owner = record.euser != 0 ? record.euser : shown->partnerid;
  PartnerRecord* ownerRecord = partner(owner);
  // The old properties are copied now because the reply overwrites them, and the change message
  // needs both sets.
  PropTable before = ownerRecord ? ownerRecord->equipProps : PropTable{};
  User& u = client_->user();
  // Integer division rounds the level down to a multiple of five. At hero level 50 the limit is
  // 60, so a piece of level 64 counts as 60 and passes, while level 65 is refused. An eid of 0
  // skips the test.
  if (record.eid != 0 && record.lv / 5 * 5 > u.ulv + 10) {
    client_->messageManager().show("용병의 레벨보다 10레벨 높은 장비는 착용이 불가합니다.");
    return;
  }
  // The reply comes later, when the record behind the reference may be gone, so the handler works
  // with copies of its fields.
  long long eid = record.eid;
  int etype = record.etype;
  call<PartnerWornProps>(*client_, "setPartnerEquip", util::Json::array({owner, eid, etype}),
                         client_->shellService().stayToken(), setPartnerEquipReply(),
                         [this, owner, eid, etype, before, showChange](const Reply<PartnerWornProps>& r) {
                           if (!r) {
                             client_->messageManager().show(r.text());
                             return;
                           }
                           User& u = client_->user();
                           Inventory& bag = client_->inventory();
                           auto& slots = u.userPartnerEquip[owner];
                           auto s = slots.find(etype);
                           // The old piece is read before the slot is overwritten, since its
                           // wearer has to be cleared too.
                           long long previous = s == slots.end() ? 0 : s->second;
                           // The same piece sent again (the bag's repeated command) changes no slot and no
                           // count.
                           if (previous != eid) {
                             if (eid != 0)
                               slots[etype] = eid;
                             else
                               slots.erase(etype);
                             if (previous != 0) bag.setWearer(previous, 0);
                             if (eid != 0) bag.setWearer(eid, owner);
                           }
                           // The reply carries the properties as a whole, so they replace the old
                           // table and no difference is added up here.
                           PropTable now = propStringTable(r->partnerep);
                           // The owner is looked up afresh, as the list may have been reloaded
                           // meanwhile. The slot map above is updated even if the owner is no
                           // longer in it.
                           if (PartnerRecord* p = partner(owner)) p->equipProps = now;
                           if (showChange) client_->messageManager().showEquipChange(before, now);
                           client_->shellService().checkMaxBag();
                           refreshView();
                           bag.setNeedRefresh();
                         });
}

engine::Node* PartnerUI::guideButton(const std::string& key) {
  // The bound button belongs to the layout of this stay; none between stays.
  return ui && key == "uppartner" ? enforceButton_ : nullptr;
}

void PartnerUI::setGuideIcon(const std::string& key) {
  // The base call comes first, and the marker is then looked up on the button and moved; if there
  // is none, nothing is moved.
  GuideIconOwner::setGuideIcon(key);
  if (engine::Node* b = guideButton(key))
    if (engine::Node* marker = b->getChildByTag(kGuideIconTag)) marker->setPosition(125, 45);
}

void registerHero(Client& client) {
  ScreenRegistry& s = client.screens();
  // The name has to agree with the one partnerUI() asks for and with the one
  // showPartnerNewEquipTips() compares against the current screen.
  s.add("partnerUI", [](Client& c) { return std::make_unique<PartnerUI>(c); });
  registerSkills(client);
  registerPlayerCard(client);
  registerHeroProgression(client);
  registerPartnerGrowth(client);
}

}  // namespace game
