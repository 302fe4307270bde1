/*
 * Shows the worn equipment with its stats, title and advanced class, and carries out the wearing
 * of pieces. Server replies are first written into the client's shared User, and drawing then
 * reads from that User, so a redraw needs no reply at hand. The widgets are bound when the layout
 * loads, and the drawing entry points test for a loaded layout before touching them. Tapping a
 * slot leads to the picker, directly or through the detail dialog, and the choice comes back as a
 * wear request whose reply updates the slots, the bag's wearer marks and the stats together.
 */
#include "game/bag/equip_ui.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/placeholders.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {

// The stat labels of the panel, by property id.
constexpr int kStatIds[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 26, 27, 31};
constexpr const char* kBadge = "res/ui/icon/icon_26.png";

// Both numbers are turned into paths by picture(), whereas JobLook below holds its icon's path
// whole.
struct ClassLook {
  const char* name;
  int picture;
  int icon;
};
// The advanced classes 4-9: name, class picture and icon (pictures img_<n>.png).
const std::map<int, ClassLook>& classLooks() {
  static const std::map<int, ClassLook> m = {{4, {"광전사", 367, 380}},        {5, {"성기사", 368, 381}},
                                             {6, {"비스트 마스터", 369, 382}}, {7, {"레인져", 370, 383}},
                                             {8, {"비술사", 372, 384}},        {9, {"환술사", 373, 385}}};
  return m;
}
struct JobLook {
  const char* name;
  const char* icon;
};
// Keyed by the User's ujob, while classLooks is keyed by the User's senior. The jobs need no
// picture of their own because drawSenior gives them all img_389.png.
const std::map<int, JobLook>& jobLooks() {
  static const std::map<int, JobLook> m = {{1, {"전사", "res/ui/images/img_08.png"}},
                                           {2, {"헌터", "res/ui/images/img_07.png"}},
                                           {3, {"마법사", "res/ui/images/img_09.png"}}};
  return m;
}

std::string picture(int n) { return fmt::sprintf("res/ui/images/img_%d.png", n); }

}  // namespace

EquipUI& equipUI(Client& client) { return client.screens().get<EquipUI>("equipUI"); }

// Empties the maps before binding, so that no pointer from an earlier load is kept. A slot whose
// frame the layout lacks gets no entry in slots_ or img_new_set, which is why the other methods
// look a slot up before using it.
void EquipUI::onLoad() {
  slots_.clear();
  img_new_set.clear();
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype) {
    auto* frame = optionalChild<::ui::ImageView>("equip_" + std::to_string(slot));
    if (!frame) continue;
    slots_[slot] = frame;
    // The tap handler outlives this pass of the loop, so it captures its own copy of the slot
    // number.
    int s = slot;
    onClick(frame, [this, s] { tapSlot(s); });
    // The better-piece badge of the slot: the hint picture with the "new" animation, hidden.
    auto badge = ::ui::ImageView::create(kBadge);
    engine::Size fs = frame->getContentSize();
    // Set in from the top right corner: a frame of 100 by 100 puts the badge at (86, 86).
    badge->setPosition(fs.width - 14, fs.height - 14);
    // Without the animation the badge still works as a still picture.
    if (auto anim = createAnimation(*client_, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png",
                                    10, 20, engine::Vec2{0.5f, 0.5f})) {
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
  hero_ = child<::ui::ImageView>("img_hero");
  title_ = child<::ui::ImageView>("img_title");
  titleName_ = child<::ui::Text>("lbl_title");
  eleRow_ = child<::ui::Widget>("lbl_ele");
  for (int e = 1; e <= 4; ++e) ele_[e] = child<::ui::Text>("lbl_ele" + std::to_string(e));
  seniorPanel_ = child<::ui::Widget>("pnl_senior");
  seniorPicture_ = child<::ui::ImageView>("img_senior");
  seniorIcon_ = child<::ui::ImageView>("img_senior_job");
  seniorName_ = child<::ui::Text>("lbl_senior");
  for (int i = 0; i < 5; ++i) stars_[i] = child<::ui::ImageView>("img_star_" + std::to_string(i + 1));
  // Dropped so that drawSenior does not try to detach a light made for an earlier layout.
  seniorLight_.reset();
  // The job's main attribute stands out.
  int job = client_->user().ujob;
  // The job number serves directly as a property id, so job 2 colours lbl_2. The count test keeps
  // operator[] from inserting a null label that refreshStats would then use.
  if (stats_.count(job)) stats_[job]->setTextColor(colors::Green);
  onClick("btn_more_detail", [this] { client_->dialogManager().showDialog("PlayerDetail"); });
  onClick("btn_ele", [this] { client_->dialogManager().showDialog("PowerEle"); });
  onClick(seniorPanel_, [this] { tapSenior(); });
}

// Fetches the equipment and stores it before running the continuation, which can therefore rely on
// the User being up to date. On a failure the continuation is not run; onFailure gets the text
// instead, if the caller gave one.
void EquipUI::getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure) {
  CallOptions options;
  options.failuresToDone = static_cast<bool>(onFailure);
  call<EquipInfo>(
      *client_, "getEquip", {}, client_->shellService().stayToken(), equipReply(),
      [this, continuation, onFailure](const Reply<EquipInfo>& r) {
        if (!r) {
          // An envelope refused without a text still needs one on the screen.
          std::string text = r.text().empty() ? std::string(kEquipUnreadable) : r.text();
          util::logWarn("getEquip failed: " + text);
          if (onFailure) onFailure(text);
          return;
        }
        applyEquip(*r);
        util::logLine("EquipUI: the equipment reply is applied");
        if (continuation) continuation();
      },
      options);
}

// Copies the whole reply into the User and draws last, since refreshUI reads these same fields.
void EquipUI::applyEquip(const EquipInfo& info) {
  User& u = client_->user();
  onEquipProps(u, info.ep);
  u.userSkill = info.skill;
  u.userPvpSkill = info.pvpSkill;
  u.userCvcSkill = info.cvcSkill;
  u.userBossSkill = info.bossSkill;
  u.userSeniorSkill = info.seniorSkill;
  u.elementLevel = info.elementLevel;
  // The research part is optional in the reply; when it is absent the earlier userManorSkill
  // stays.
  if (info.research) u.userManorSkill = *info.research;
  u.partnerid = info.partnerid;
  u.partnerBuild = info.partnerBuild;
  refreshUI();
}

// The layout is tested before the badge is asked, so between stays the answer is false whatever
// the map holds.
bool EquipUI::badgeShown(int etype) const {
  auto it = img_new_set.find(etype);
  return ui && it != img_new_set.end() && it->second->isVisible();
}

// ---------------------------------------------------------------- drawing

void EquipUI::refreshUI() {
  User& u = client_->user();
  const ConfigData& cfg = client_->configData();
  // Done before the layout test because it also rebuilds the stat sheet in the User, which has to
  // happen even when no screen is loaded.
  refreshStats();
  if (!ui) return;
  hero_->loadTexture(getUserImg(u.ujob, u.usex));
  for (const auto& [slot, frame] : slots_) {
    // Stays null when the slot has no entry, holds 0, or names a piece that is not among
    // userEquips. The frame is redrawn in that case too, so a slot just emptied does not keep its
    // old picture.
    const EquipRecord* piece = nullptr;
    if (auto w = u.userEquip.find(slot); w != u.userEquip.end() && w->second != 0)
      if (auto it = u.userEquips.find(w->second); it != u.userEquips.end()) piece = &it->second;
    setEquipImg(*client_, *frame, piece, false, "");
  }
  // The enchant hint rides on the weapon's badge while the enchant tutorial is unseen.
  auto enchant = u.guide.find("enchant");
  // Needs level 31 or more and a guide entry that is present and 0; a missing entry gives no hint
  // here, unlike "senior" below, where it counts as unseen. This only turns the badge on: tapSlot
  // hides it, and the next redraw brings it back while the entry is still 0.
  if (enchant != u.guide.end() && enchant->second == 0 && u.ulv > 30 && slots_.count(1)) {
    auto w = u.userEquip.find(1);
    if (w != u.userEquip.end() && w->second != 0 && img_new_set.count(1)) img_new_set[1]->setVisible(true);
  }
  setVisible(*eleRow_, u.ulv >= 20);
  auto level = [&](int e) {
    auto it = u.elementLevel.find(e);
    return it == u.elementLevel.end() ? 0 : it->second;
  };
  // Index 0 is a filler so that elements 1-4 index directly; element 1 at level 3 reads "화염3단계".
  // The format is picked at run time, hence fmt::runtime.
  const char* kEle[5] = {"", "화염{}단계", "대지{}단계", "바람{}단계", "물{}단계"};
  const engine::Color3 kEleColor[5] = {{}, colors::Red, colors::Gold, colors::Purple, colors::Blue3};
  for (int e = 1; e <= 4; ++e) {
    ele_[e]->setString(fmt::format(fmt::runtime(kEle[e]), level(e)));
    ele_[e]->setTextColor(kEleColor[e]);
  }
  power_->setString("전투력" + std::to_string(nearest(u.zhanli)));
  name_->setString("Lv." + std::to_string(u.ulv) + " " + u.uname);
  ChengHao title = getChengHao(cfg, u.uCheng);
  if (u.uCheng > 0 && title.row) {
    title_->setVisible(true);
    if (!title.badge.empty()) title_->loadTexture(title.badge);
    titleName_->setVisible(true);
    titleName_->setString(title.row->name);
    titleName_->setTextColor(title.color);
  } else {
    title_->setVisible(false);
    titleName_->setVisible(false);
  }
  drawSenior();
  auto senior = u.guide.find("senior");
  bool unseen = senior == u.guide.end() || senior->second < 1;
  // The hint is for players without an advanced class; tapSenior asks for this same icon to decide
  // whether to start the guide.
  if (unseen && u.senior == 0)
    setGuideIcon("senior");
  else removeGuideIcon("senior");
}

// The sheet is rebuilt first because every label below is read from it.
void EquipUI::refreshStats() {
  User& u = client_->user();
  buildStatSheet(u, client_->configData());
  if (!ui) return;
  // A label is laid out again only when its text changes.
  auto show = [](::ui::Text* label, const std::string& text) {
    if (label->getString() != text) label->setString(text);
  };
  for (const auto& [id, label] : stats_) show(label, shortestDecimal(statSheetValue(u, id)));
  show(damage_, statSheetDamage(u));
}

void EquipUI::drawSenior() {
  const User& u = client_->user();
  setVisible(*seniorPanel_, u.ulv >= 80);
  // The old light goes before anything else is decided. Otherwise each redraw would add another on
  // top, and one would remain after the stars fell to 0.
  if (seniorLight_) {
    seniorLight_->removeFromParent(true);
    seniorLight_.reset();
  }
  if (u.ulv < 80) return;
  if (u.seniorstar > 0) {
    seniorLight_ = createAnimation(*client_, "res/effects/senior.plist", "res/effects/senior.png",
                                   "Light_%03d.png", 10, 15, engine::Vec2{0.5f, 0.5f});
    if (seniorLight_) {
      engine::Size s = seniorPanel_->getContentSize();
      seniorLight_->setPosition(s.width / 2, s.height / 2);
      seniorPanel_->addChild(seniorLight_, 30);
    }
  }
  auto cls = classLooks().find(u.senior);
  // No advanced class, or a number outside 4-9, falls back to the base job's look with the stars
  // hidden.
  if (u.senior == 0 || cls == classLooks().end()) {
    seniorPicture_->loadTexture("res/ui/images/img_389.png");
    auto job = jobLooks().find(u.ujob);
    seniorName_->setString(job == jobLooks().end() ? "" : job->second.name);
    if (job != jobLooks().end()) seniorIcon_->loadTexture(job->second.icon);
    for (auto* s : stars_) s->setVisible(false);
    return;
  }
  seniorPicture_->loadTexture(picture(cls->second.picture));
  seniorIcon_->loadTexture(picture(cls->second.icon));
  seniorName_->setString(cls->second.name);
  for (int i = 0; i < 5; ++i) {
    stars_[i]->setVisible(true);
    // With seniorstar 3, stars 0-2 get img_388 and stars 3-4 get img_387.
    stars_[i]->loadTexture(i < u.seniorstar ? "res/ui/images/img_388.png" : "res/ui/images/img_387.png");
  }
}

void EquipUI::showNewEquipTips(int etype) {
  if (ui)
    if (auto it = img_new_set.find(etype); it != img_new_set.end()) it->second->setVisible(true);
  ShellService& shell = client_->shellService();
  if (shell.getCurUIName() != "equipUI") shell.setNewEquip(1);
}

// ---------------------------------------------------------------- controls

void EquipUI::tapSlot(int etype) {
  // The badge is cleared by the tap itself, even if the player then chooses nothing.
  if (auto it = img_new_set.find(etype); it != img_new_set.end()) it->second->setVisible(false);
  User& u = client_->user();
  // Shared by both routes below, so a piece picked for an empty slot and a replacement are worn in
  // the same way.
  auto wear = [this](const EquipRecord& r) { doEquip(r, true); };
  const EquipRecord* piece = nullptr;
  if (auto w = u.userEquip.find(etype); w != u.userEquip.end() && w->second != 0)
    if (auto it = u.userEquips.find(w->second); it != u.userEquips.end()) piece = &it->second;
  if (!piece) {
    // An empty slot opens the picker with piece id 0, and the current piece is set to null so that
    // none from an earlier opening is kept.
    BagSelect& picker = bagSelect(*client_);
    picker.doOpenSelectEquip(0, etype, u.ujob, wear);
    picker.setCurEquip(nullptr);
    return;
  }
  EquipDetail& d = client_->dialogManager().showDialog<EquipDetail>("EquipDetail", *piece);
  d.doSetEquipLock = [this](const EquipRecord&) { onShow(nullptr); };
  d.doSetEquipCallback = [this, wear](const EquipRecord& r) {
    // The detail dialog can outlast the wearing of its piece, so the picker opens only if the
    // piece is still worn.
    if (!isEquiped(r)) return;
    BagSelect& picker = bagSelect(*client_);
    picker.doOpenSelectEquip(r.eid, r.etype, client_->user().ujob, wear);
    picker.setCurEquip(&r);
  };
}

void EquipUI::tapSenior() {
  User& u = client_->user();
  DialogManager& dm = client_->dialogManager();
  // The order of the tests matters: an advanced class opens its missions at once, a showing hint
  // is used up by starting the guide, and only then is the server asked which dialog fits.
  if (u.senior != 0) {
    dm.showDialog<SeniorMissionEntry>("SeniorMission", 2, util::Json());
    return;
  }
  if (checkGuideIcon("senior")) {
    removeGuideIcon("senior");
    client_->shellService().guide().showGuide("senior");
    return;
  }
  call<SeniorTasks>(
      *client_, "getUserSeniorTask1", {}, client_->shellService().stayToken(), seniorTasksResult(),
      [this](const Reply<SeniorTasks>& r) {
        DialogManager& dm = client_->dialogManager();
        if (!r)
          client_->messageManager().show(r.text());
        else if (r->code == 1)
          dm.showDialog<SeniorMissionEntry>("SeniorMission", 1, r->missions);
        else
          dm.showDialog("Senior");
      });
}

// ---------------------------------------------------------------- wearing

void EquipUI::doEquip(const EquipRecord& record, bool showChange) {
  // A copy taken before sending, because the reply's totals overwrite userEquipProps and
  // showEquipChange needs both states.
  PropTable before = client_->user().userEquipProps;
  // The id and slot are copied out because the record may be gone when the reply arrives.
  long long eid = record.eid;
  int etype = record.etype;
  call<WornTotals>(*client_, "setEquip", util::Json::array({eid, etype}), client_->shellService().stayToken(),
                   setEquipReply(), [this, eid, etype, before, showChange](const Reply<WornTotals>& r) {
                     if (!r) {
                       client_->messageManager().show(r.text());
                       return;
                     }
                     User& u = client_->user();
                     Inventory& bag = client_->inventory();
                     auto slot = u.userEquip.find(etype);
                     // Here 0 means an empty slot, and a request with id 0 empties one.
                     long long old = slot == u.userEquip.end() ? 0 : slot->second;
                     // Wearing the piece that is already there (the bag's repeated command) changes no slot
                     // and no count.
                     if (old != eid) {
                       if (eid != 0)
                         u.userEquip[etype] = eid;
                       else
                         u.userEquip.erase(etype);
                       // Replacing piece 11 by 12 clears the mark on 11 and sets it on 12.
                       // Emptying the slot only clears 11, and filling an empty one only sets 12.
                       if (old != 0) bag.setWearer(old, 0);
                       if (eid != 0) bag.setWearer(eid, 1);
                     }
                     onEquipProps(u, r->ep);
                     if (r->uinfo.is_object()) client_->shellService().onLoadUinfo(r->uinfo);
                     // Has to follow onEquipProps, or both sides of the comparison would be the
                     // old totals.
                     if (showChange) client_->messageManager().showEquipChange(before, u.userEquipProps);
                     client_->shellService().checkMaxBag();
                     // Drawn only after the slots, totals and player info are all stored, so the
                     // screen never mixes old and new values.
                     refreshUI();
                     bag.setNeedRefresh();
                   });
}

engine::Node* EquipUI::guideButton(const std::string& key) {
  // The bound panel belongs to the layout of this stay; none between stays.
  return ui && key == "senior" ? seniorPanel_ : nullptr;
}

}  // namespace game
