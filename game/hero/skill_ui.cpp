/*
 * Shows and edits the hero's four skill sets, which live in the User record and are changed there
 * first, then sent to the server. The tab draws one set as slot rows. The choice dialog rebuilds a
 * set from ticked boxes and hands it to the tab or to a SkillSetHost for saving. saveSkillSet is
 * the common way out: it needs a copy of the set taken before the change, because a refusal writes
 * that copy back. The dialog lists the skills that the tab's onShow loaded into User::allSkill.
 */
#include "game/hero/skill_ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/hero/progression_rules.h"
#include "game/hero/skill_replies.h"
#include "game/hero/skill_upgrade_ui.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/placeholders.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr int kRuneLevel = 50;
constexpr engine::Color3 kLockedRow = colors::SteelBlue;
constexpr engine::Color3 kMp = colors::Cyan;
// These levels repeat the thresholds in skillSlotCount; change both together, or locked rows will
// announce the wrong level.
constexpr int kOpensAt[] = {5, 15, 25, 35};

// Pictures are shared by ids with the same first three digits: 1234 and 1235 both give
// "res/skill/123.png". An id of three digits or fewer is used whole.
std::string pictureOf(int id) {
  std::string s = std::to_string(id);
  return "res/skill/" + s.substr(0, std::min<size_t>(3, s.size())) + ".png";
}

// A null `skill` gets placeholder texts and returns early, so the picture stays as the row
// template has it. Both the slot rows and the choice rows are filled here.
void fillRow(Client& c, ::ui::Widget& row, const SkillRecord* skill, int id, bool checkPicture = true) {
  auto* name = LayoutBinding::child<::ui::Text>(&row, "txt_name");
  auto* info = LayoutBinding::child<::ui::Text>(&row, "txt_info");
  if (!skill) {
    name->setString("장착 가능한 스킬이 없습니다.");
    name->setTextColor(colors::White);
    info->setString("없음");
    return;
  }
  name->setString(skill->sname);
  name->setTextColor(colors::skillGradeColor(gradeOf(id)));
  info->setString(skill->tips);
  auto* picture = LayoutBinding::child<::ui::ImageView>(&row, "img_skill");
  if (checkPicture)
    loadExternalTexture(c, *picture, pictureOf(id));
  else
    picture->loadTexture(pictureOf(id));
}

}  // namespace

int skillSlotCount(int level, int senior) {
  if (level < 5) return 0;
  if (level < 15) return 1;
  if (level < 25) return 2;
  if (level < 35) return 3;
  return senior > 0 ? 5 : 4;
}

// The result refers into the player record, so writing through it changes the set at once. Take a
// copy first if a refusal must be able to restore it. A kind outside 2-4 means the battle set.
std::vector<int>& skillSetOf(User& u, int kind) {
  switch (kind) {
    case 2: return u.userPvpSkill;
    case 3: return u.userCvcSkill;
    case 4: return u.userBossSkill;
    default: return u.userSkill;
  }
}

const char* skillSetName(int kind) {
  switch (kind) {
    case 2: return "아레나 스킬";
    case 3: return "팀전 스킬";
    case 4: return "BOSS 스킬";
    default: return "전투 스킬";
  }
}

const char* skillSetCommand(int kind) {
  switch (kind) {
    case 2: return "setPvpSkill";
    case 3: return "setCvcSkill";
    case 4: return "setBossSkill";
    default: return "setSkill";
  }
}

std::shared_ptr<::ui::Widget> skillSlotRow(Client& c, const ::ui::Widget& skillRow,
                                           const ::ui::Widget& emptyRow, int slot, int id,
                                           bool checkPicture) {
  std::string n = std::to_string(slot);
  if (id <= 0) {
    auto row = emptyRow.clone();
    row->setName("skill_row_" + n);
    shownOnly(*LayoutBinding::child<::ui::Widget>(row.get(), "img_lock"), false);
    // The slot number goes into the name because initCurrentSkillView looks the text up as
    // "txt_empty_<slot>" to attach its tap; the move-up button below is renamed for the same
    // reason.
    LayoutBinding::child<::ui::Text>(row.get(), "txt_info")->setName("txt_empty_" + n);
    return row;
  }
  auto row = skillRow.clone();
  row->setName("skill_row_" + n);
  // The template is shared with the choice dialog, which needs the check box; a slot row does not.
  if (auto* box = LayoutBinding::optionalChild<::ui::Widget>(row.get(), "cb_select")) box->removeFromParent();
  const SkillRecord* skill = c.configData().skill(id);
  fillRow(c, *row, skill, id, checkPicture);
  LayoutBinding::child<::ui::Text>(row.get(), "txt_mp")
      ->setString(skill ? fmt::format("소비 MP：{}", static_cast<long long>(skill->mp)) : "");
  LayoutBinding::child<::ui::Text>(row.get(), "lbm_order")->setString(n);
  shownOnly(*LayoutBinding::child<::ui::Widget>(row.get(), "img_lock"), false);
  auto* order = LayoutBinding::child<::ui::Button>(row.get(), "btn_order");
  order->setName("btn_order_" + n);
  // The first slot has no slot above it to change places with.
  if (slot == 1)
    setVisible(*order, false);
  else
    order->loadTextureNormal("res/ui/button/btn_117.png");
  return row;
}

std::shared_ptr<::ui::Widget> lockedSlotRow(const ::ui::Widget& emptyRow, int slot) {
  auto row = emptyRow.clone();
  row->setName("skill_row_" + std::to_string(slot));
  auto* text = LayoutBinding::child<::ui::Text>(row.get(), "txt_info");
  // The clamp keeps the index inside the four levels: slot 3 reads index 2, level 25.
  text->setString(fmt::format("캐릭터 {}레벨 오픈", kOpensAt[std::clamp(slot, 1, 4) - 1]));
  text->setTextColor(kLockedRow);
  return row;
}

void saveSkillSet(Client& c, int kind, std::vector<int> before, std::weak_ptr<const void> owner,
                  std::function<void()> refused) {
  std::string ids;
  // Ids go out in slot order and empty slots are left out: {7, 0, 9} is sent as "7,9".
  for (int id : skillSetOf(c.user(), kind))
    if (id > 0) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  call<SavedSkillSet>(
      c, skillSetCommand(kind), util::Json::array({ids}), std::move(owner), savedSetReply(),
      [&c, kind, before = std::move(before), refused = std::move(refused)](const Reply<SavedSkillSet>& r) {
        User& u = c.user();
        if (!r) {
          // The server kept the set it had: so does the client.
          skillSetOf(u, kind) = before;
          if (refused) refused();
          c.messageManager().show(r.text());
          return;
        }
        // The server's list replaces the local one even on success, so the record ends with what
        // was stored there.
        skillSetOf(u, kind) = r->ids;
        // Only the battle set changes the combat power, and only when the reply carries one.
        if (kind == 1 && r->zhanli) u.zhanli = *r->zhanli;
      });
}

void openSkillSelect(Client& c, DialogModule& parent, int kind, SkillSetHost& host) {
  c.dialogManager().showSubDialog<SkillSelect>(&parent, "SkillSelect", kind, &host);
}

// ------------------------------------------------------------------ the tab

void SkillUI::onLoad() {
  static const char* const kKinds[] = {"btn_pve", "btn_pvp", "btn_cvc", "btn_boss"};
  for (int i = 0; i < 4; ++i) {
    kindButtons_[i] = child<::ui::Button>(kKinds[i]);
    // A copy for each pass, so every handler keeps its own kind.
    int kind = i + 1;
    onClick(kindButtons_[i], [this, kind] { setKind(kind); });
  }
  kindTabs_ = Tabs(client().layouts(), {kindButtons_[0], kindButtons_[1], kindButtons_[2], kindButtons_[3]});
  tips_ = child<::ui::Text>("lbl_tips");
  list_ = child<::ui::ListView>("skill_list");
  masterButton_ = child<::ui::Button>("btn_master");
  onClick(masterButton_, [this] { tapMaster(); });
  onClick("btn_change", [this] { openSelect(); });
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog",
                                                    client().shellService().helpPage("helpSkill"));
  });
  // The templates outlive the layout of one stay, hence the null test; rows are cloned from them.
  if (!row_) row_ = client().layouts().load("res/ui/skill_item.json");
  if (!emptyRow_) emptyRow_ = client().layouts().load("res/ui/skill_item_empty.json");
  // A new stay starts on the battle set.
  type = 1;
  setKind(type);
}

void SkillUI::showTips() {
  const User& u = client().user();
  tips_->setString(fmt::format("캐릭터 레벨Lv. {}, {} 가지 스킬 장착 가능", u.ulv, getSkillNum()));
}

void SkillUI::onShow(const util::Json* arg) {
  // A key already held is not overwritten by a later call.
  if (arg && arg->is_string() && !firstKey) firstKey = arg->get<std::string>();
  Client& c = client();
  const User& u = c.user();
  showTips();
  auto& g = u.guide;
  auto it = g.find("skillupgrade");
  // A missing guide entry counts as seen; only an entry below 1 asks for the icon.
  bool unseen = it != g.end() && it->second < 1;
  if (unseen && u.ulv >= kRuneLevel)
    setGuideIcon("skillupgrade");
  else
    removeGuideIcon("skillupgrade");
  // The slots are drawn from the player record without waiting for the reply below, which only
  // refreshes the list the choice dialog offers.
  initCurrentSkillView();
  call<std::vector<int>>(c, "getUserAllSkill", nullptr, c.shellService().stayToken(), allSkillsReply(),
                         [this](const Reply<std::vector<int>>& r) {
                           Client& k = client();
                           if (!r) {
                             k.messageManager().show(r.text());
                             return;
                           }
                           // By the level each skill needs, equal levels in the server's order.
                           std::vector<int> ids = *r;
                           const ConfigData& cfg = k.configData();
                           auto slv = [&cfg](int id) {
                             const SkillRecord* s = cfg.skill(id);
                             // A skill missing from the tables counts as level 0 and so sorts to
                             // the front.
                             return s ? s->slv : 0;
                           };
                           std::stable_sort(ids.begin(), ids.end(),
                                            [&](int a, int b) { return slv(a) < slv(b); });
                           k.user().allSkill = util::Json(ids);
                         });
}

engine::Node* SkillUI::guideButton(const std::string& key) {
  // The bound button belongs to the layout of this stay; none between stays.
  return ui && key == "skillupgrade" ? masterButton_ : nullptr;
}

int SkillUI::getSkillNum() const {
  const User& u = client().user();
  return skillSlotCount(u.ulv, u.senior);
}

std::optional<int> SkillUI::getSkillPosition(int id) const {
  const std::vector<int>& set = skillSetOf(client().user(), type);
  std::optional<int> slot;
  for (size_t i = 0; i < set.size(); ++i)
    if (set[i] == id) slot = static_cast<int>(i) + 1;
  return slot;
}

void SkillUI::initCurrentSkillView() {
  // Reached also from a refused save and from the choice dialog, when the tab may have no layout.
  if (!ui) return;
  Client& c = client();
  const std::vector<int>& set = skillSetOf(c.user(), type);
  list_->removeAllItems();
  int slots = getSkillNum();
  for (int slot = 1; slot <= slots; ++slot) {
    size_t i = static_cast<size_t>(slot - 1);
    // The set can be shorter than the slot count; the slots beyond its end are drawn empty.
    int id = i < set.size() ? set[i] : 0;
    auto row = skillSlotRow(c, *row_, *emptyRow_, slot, id, true);
    if (id > 0) {
      if (slot > 1)
        onClick(child<::ui::Button>(row.get(), "btn_order_" + std::to_string(slot)),
                [this, id] { switchSkill(id); });
    } else {
      onClick(child<::ui::Text>(row.get(), "txt_empty_" + std::to_string(slot)), [this] { openSelect(); });
    }
    list_->pushBackCustomItem(row);
  }
  // Locked rows fill up to slot 4. At level 16 there are two slots, so rows 3 and 4 show levels 25
  // and 35. With four or five slots open none is added, so the fifth slot is not announced.
  for (int slot = slots + 1; slot <= 4 && slots < 4; ++slot)
    list_->pushBackCustomItem(lockedSlotRow(*emptyRow_, slot));
  list_->refreshView();
}

void SkillUI::switchSkill(int id) {
  std::weak_ptr<const void> stay = client().shellService().stayToken();
  // The redraw empties the list, including the row whose button was tapped; the delay keeps that
  // out of the button's own handler.
  client().scheduler().performWithDelayGlobal(
      [this, id, stay] {
        // The tab may have been left during the delay; the token then has expired and nothing is
        // changed or sent.
        if (stay.expired()) return;
        std::optional<int> p = getSkillPosition(id);
        std::vector<int>& set = skillSetOf(client().user(), type);
        // Position and set are read afresh, since either may have changed during the delay. Slot 1
        // cannot move up, and a skill does not change places with an empty slot.
        if (!p || *p < 2 || static_cast<size_t>(*p) > set.size() || set[static_cast<size_t>(*p - 2)] <= 0)
          return;
        std::vector<int> before = set;
        // Positions are 1-based, indexes 0-based. For {11, 12, 13} and id 13, p is 3, indexes 2
        // and 1 change places, and the set becomes {11, 13, 12}.
        std::swap(set[static_cast<size_t>(*p - 1)], set[static_cast<size_t>(*p - 2)]);
        initCurrentSkillView();
        sendEquipSkill(before);
      },
      0.1);
}

void SkillUI::sendEquipSkill(const std::vector<int>& before) {
  // The player may switch sets before the answer comes. The kind is fixed here so the right set is
  // restored, and the redraw is skipped when another one is on screen.
  int kind = type;
  saveSkillSet(client(), kind, before, client().shellService().stayToken(), [this, kind] {
    if (type == kind) initCurrentSkillView();
  });
}

void SkillUI::setKind(int kind) {
  if (kind < 1 || kind > 4) return;
  type = kind;
  // Without a layout the kind is still remembered; only the drawing is skipped.
  if (!ui) return;
  kindTabs_.select(static_cast<size_t>(kind - 1));
  initCurrentSkillView();
  list_->jumpToTop();
}

void SkillUI::tapMaster() { tapRuneButton(client(), *this); }

void SkillUI::openSelect() { client().dialogManager().showDialog<SkillSelect>("SkillSelect", type); }

// ------------------------------------------------------------------ the choice

void SkillSelect::onLoad() {
  title_ = child<::ui::Text>("lbl_title");
  tips_ = child<::ui::Text>("lbl_tips");
  list_ = child<::ui::ListView>("list_skill");
  if (!row_) row_ = client().layouts().load("res/ui/skill_item.json");
  onClick("btn_save", [this] { save(); });
  onClick("btn_return", [this] { close(); });
  onClick(ui.get(), [this] { close(); });
  onClick(
      child("pnl_frame"), [] {}, "0");  // a tap inside the dialog is not one on the background
}

void SkillSelect::onShow(int k) { onShow(k, nullptr); }

void SkillSelect::onShow(int k, SkillSetHost* host) {
  host_ = host;
  Client& c = client();
  const ConfigData& cfg = c.configData();
  User& u = c.user();
  // Clamped rather than refused: 0 opens the battle set and 9 the boss set.
  kind = std::clamp(k, 1, 4);
  title_->setString(std::string("교환") + skillSetName(kind));
  tips_->setString(
      fmt::format("캐릭터 레벨Lv. {}, {} 가지 스킬 장착 가능", u.ulv, skillSlotCount(u.ulv, u.senior)));
  // `skills` and `boxes_` run in parallel, one entry per row, and save() matches them by index.
  // Copying the ids keeps that match if User::allSkill is reloaded while the dialog is open.
  skills.clear();
  if (u.allSkill.is_array())
    for (const auto& id : u.allSkill) skills.push_back(static_cast<int>(util::toInt(id)));
  const std::vector<int>& set = skillSetOf(u, kind);
  list_->removeAllItems();
  // These pointers refer to boxes inside the rows just removed, so they must go together with the
  // rows.
  boxes_.clear();
  ticked = 0;
  for (size_t i = 0; i < skills.size(); ++i) {
    int id = skills[i];
    auto row = row_->clone();
    row->setName("select_row_" + std::to_string(i + 1));
    if (auto* order = optionalChild<::ui::Widget>(row.get(), "btn_order")) order->removeFromParent();
    const SkillRecord* skill = cfg.skill(id);
    fillRow(c, *row, skill, id);
    int slv = skill ? skill->slv : 0;
    child<::ui::Text>(row.get(), "lbm_order")->setString(std::to_string(slv));
    shownOnly(*child<::ui::Widget>(row.get(), "img_lock"), false);
    auto* mp = child<::ui::Text>(row.get(), "txt_mp");
    auto* box = child<::ui::CheckBox>(row.get(), "cb_select");
    box->setName("cb_select_" + std::to_string(i + 1));
    if (slv <= u.ulv) {
      mp->setString(fmt::format("소비 MP：{}", skill ? static_cast<long long>(skill->mp) : 0));
      mp->setTextColor(kMp);
      // Only skills within the hero's level can start ticked. One in the set above that level gets
      // no usable box, so the next save drops it.
      bool on = std::find(set.begin(), set.end(), id) != set.end();
      box->setSelected(on);
      if (on) ++ticked;
      box->addEventListener([this](::ui::CheckBox*, ::ui::CheckBox::EventType e) {
        if (e == ::ui::CheckBox::EventType::Selected) {
          ++ticked;
        } else {
          --ticked;
          // Unticking makes every box usable again, and limitTicks then closes the unticked ones
          // if the limit is still reached.
          for (::ui::CheckBox* b : boxes_)
            if (b) {
              b->setTouchEnabled(true);
              b->setBright(true);
            }
        }
        limitTicks();
      });
      boxes_.push_back(box);
    } else {
      mp->setString(fmt::format("캐릭터 {}레벨 오픈", slv));
      mp->setTextColor(colors::Red);
      box->setEnabled(false);
      setVisible(*box, false);
      // The null keeps the indexes in step with `skills`.
      boxes_.push_back(nullptr);
    }
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
  list_->jumpToTop();
  // The set may already fill its slots when the dialog opens.
  limitTicks();
}

void SkillSelect::limitTicks() {
  const User& u = client().user();
  // Ticked boxes stay usable so a choice can be undone. With 0 slots the limit is reached at once
  // and every unticked box is closed.
  if (ticked < skillSlotCount(u.ulv, u.senior)) return;
  for (::ui::CheckBox* b : boxes_)
    if (b && !b->isSelected()) {
      b->setTouchEnabled(false);
      b->setBright(false);
    }
}

void SkillSelect::save() {
  Client& c = client();
  User& u = c.user();
  std::vector<int>& set = skillSetOf(u, kind);
  // Copied before the assignment below, which writes straight into the player record; a refused
  // save needs the old set.
  std::vector<int> before = set;
  std::vector<int> chosen;
  int slots = skillSlotCount(u.ulv, u.senior);
  // The count test matters when more boxes started ticked than there are slots: the first ones in
  // list order win. An order made earlier with the move-up buttons is replaced by list order too.
  for (size_t i = 0; i < boxes_.size() && i < skills.size(); ++i)
    if (boxes_[i] && boxes_[i]->isSelected() && static_cast<int>(chosen.size()) < slots)
      chosen.push_back(skills[i]);
  set = chosen;
  if (host_) {
    SkillSetHost* host = host_;
    close();
    host->skillSetChosen(kind, before);
    return;
  }
  SkillUI& tab = skillUI(c);
  // sendEquipSkill saves the set of `type`, so the tab has to be on this kind before it is called.
  tab.type = kind;
  tab.initCurrentSkillView();
  tab.sendEquipSkill(before);
  close();
}

// ------------------------------------------------------------------ registration

SkillUI& skillUI(Client& client) { return client.screens().get<SkillUI>("skillUI"); }

// Ties the names "skillUI" and "SkillSelect" to their factories; skillUI() and the dialog calls
// above look them up by these names.
void registerSkills(Client& client) {
  client.screens().add("skillUI", [](Client& c) { return std::make_unique<SkillUI>(c); });
  DialogRegistry& d = client.dialogRegistry();
  d.add("SkillSelect", [] { return std::make_unique<SkillSelect>(); });
}

}  // namespace game
