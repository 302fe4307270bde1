/*
 * Holds the dialogs for partner skills, partner and hero names, the hero's signature and titles,
 * together with the partner's stat sheet. The usual path is to read the partner from the tab or
 * the user's data, send a request, and change local state only after a successful reply. Callbacks
 * carry the ids and texts they need, since a dialog may be closed or opened for another partner
 * before the answer comes. Renaming passes through a question and a second dialog, which sends the
 * request and closes the first. The stat sheet is built as one coloured message from the same
 * computation as the partner tab. The registration at the end ties dialog names to factories,
 * including those of the training dialogs.
 */
#include "game/hero/partner_growth_ui.h"

#include <cmath>

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/partner_growth.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/hero/growth_replies.h"
#include "game/hero/hero_screens.h"
#include "game/hero/partner_enforce_ui.h"
#include "game/hero/player_info.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/placeholders.h"
#include "game/kit/message_manager.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

constexpr engine::Color3 kYellow = colors::PureYellow;
constexpr engine::Color3 kPlaceholderGreen = colors::Green;

// Gives an empty text for an unknown attribute, so the rename questions then show empty brackets.
std::string jobName(int mainp) {
  auto it = ConfigData::cfg_jobs.find(mainp);
  return it == ConfigData::cfg_jobs.end() ? "" : it->second;
}

// The single-line input of the rename and signature dialogs, centred in its panel.
::ui::EditBox* makeInput(Client& client, ::ui::Widget& holder, const std::string& name,
                         const std::string& placeholder, int maxLength) {
  auto box = ::ui::EditBox::create({500, 50}, "res/ui/images/img_110.png", engine::Rect{32, 32, 1, 1});
  box->setName(name);
  box->setFontSize(25);
  box->setFontColor(colors::White);
  box->setPlaceHolder(placeholder);
  box->setPlaceholderFontColor(kPlaceholderGreen);
  box->setMaxLength(maxLength);
  box->setReturnType(::ui::EditBox::ReturnType::Done);
  box->setInputFlag(::ui::EditBox::InputFlag::InitialCapsSentence);
  box->setTouchEnabled(true);
  box->setTextInputFocus(client.layouts().textInputFocus());
  // Uses the holder's size, so the panel must already have its final size when this runs.
  box->setPosition(holder.getContentSize().width / 2, holder.getContentSize().height / 2);
  holder.addChild(box);
  // The panel keeps the box alive from here on; the caller receives a borrowed pointer that is
  // valid as long as the panel holds the box.
  return box.get();
}

}  // namespace

// ---------------------------------------------------------------- partner skills

void PartnerSkill::onLoad() {
  list_ = child<::ui::ListView>("list_skill");
  number_ = child<::ui::Text>("lbl_number");
  refresh_ = child<::ui::Button>("btn_refresh");
  // The price in the question is worked out at the press, from the ticks and the refresh count of
  // that moment.
  onClick(refresh_, [this] {
    int c = cost();
    client().alertManager().yesno(
        "갱신",
        {client().RTE(fmt::format("용병 스킬 갱신 {}젬, 계속 하시겠습니까?", c), 25, colors::White)},
        [this] { refresh(); });
  });
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog",
                                                    client().shellService().helpPage("helpPartnerSkill"));
  });
  // The tab is redrawn on the way out because a refresh may have changed the skills it shows.
  onClick("btn_close", [this] {
    storeLocks();
    partnerUI(client()).refreshView();
    close();
  });
}

// Opens for the partner on the tab; without one the attribute is 0.
void PartnerSkill::onShow() {
  const PartnerRecord* p = partnerUI(client()).shownPartner();
  onShow(p ? p->mainp : 0);
}

// Binds the dialog to the shown partner and loads the locks stored for that partner and attribute.
// This has to come before build(), which ticks the boxes from lock.
void PartnerSkill::onShow(int mainAttribute) {
  type = mainAttribute;
  const PartnerRecord* p = partnerUI(client()).shownPartner();
  partnerid_ = p ? p->partnerid : 0;
  lock = readSkillLocks(client().store().get(skillLockKey(partnerid_, type)));
  build();
}

// Without a partner there is no key to store under, so nothing is written.
void PartnerSkill::storeLocks() {
  if (partnerid_ == 0) return;
  client().store().set(skillLockKey(partnerid_, type), skillLockText(lock));
}

// The price depends on the refreshes already counted in partnerskill and on the number of ticked
// skills.
int PartnerSkill::cost() const { return partnerSkillCost(client().user().partnerskill, skillNum); }

// The label reads free while partnerskill is at most 3; from 4 on it names the gems.
void PartnerSkill::drawCost() {
  int c = client().user().partnerskill;
  number_->setString(c <= 3 ? "갱신 비용：무료" : fmt::format("갱신 비용：{}젬", cost()));
}

// Rebuilds the four rows. boxlist and rowSkill_ run in parallel and hold one entry per open slot:
// a box with its skill id, or null with 0 for an empty slot. Slots still closed by level get a row
// but no entry.
void PartnerSkill::build() {
  const PartnerRecord* p = partnerUI(client()).findPartner(partnerid_);
  skills = p ? util::split(p->skill, ",") : std::vector<std::string>{};
  // An empty skill text means no skills, so a single empty piece from the split must not count as
  // one.
  if (p && p->skill.empty()) skills.clear();
  list_->removeAllItems();
  boxlist.clear();
  rowSkill_.clear();
  skillNum = 0;
  const ConfigData& cfg = client().configData();
  // The hero's level decides how many slots are open, the same for every partner.
  int open = openSkillSlots(client().user().ulv);
  for (int i = 1; i <= 4; ++i) {
    size_t k = static_cast<size_t>(i - 1);
    const SkillRecord* s = nullptr;
    // An empty piece or "0" marks an open slot without a skill. With two open slots and the text
    // "12,0", row 1 shows skill 12 if the configuration knows it, row 2 is open and empty, and
    // rows 3 and 4 name their levels.
    if (i <= open && k < skills.size() && !skills[k].empty() && skills[k] != "0")
      s = cfg.skill(static_cast<int>(textToInt(skills[k])));
    if (!s) {
      ::ui::Widget::Ptr row = client().layouts().load("res/ui/skill_item_empty.json");
      auto* info = LayoutBinding::child<::ui::Text>(row.get(), "txt_info");
      auto* padlock = LayoutBinding::child<::ui::Widget>(row.get(), "img_lock");
      if (i <= open) {
        padlock->setVisible(false);
        info->setString("오픈\n갱신하여 새로운 스킬을 획득할 수 있습니다");
      } else {
        info->setString(fmt::format("캐릭터 {}레벨 오픈", skillSlotLevel(i)));
        info->setTextColor(colors::SteelBlue);
      }
      list_->pushBackCustomItem(row);
      // Keeps the lists aligned with the slots: without this filler, a skill behind an empty slot
      // would move one place forward and be locked under the wrong position.
      if (i <= open) {
        boxlist.push_back(nullptr);
        rowSkill_.push_back(0);
      }
      continue;
    }
    ::ui::Widget::Ptr row = client().layouts().load("res/ui/skill_item_partner.json");
    auto* mp = LayoutBinding::child<::ui::Text>(row.get(), "txt_mp");
    mp->setString(fmt::format("소비 MP：{}", static_cast<long long>(s->mp)));
    mp->setTextColor(colors::Cyan);
    auto* name = LayoutBinding::child<::ui::Text>(row.get(), "txt_name");
    name->setString(s->sname);
    name->setTextColor(colors::skillGradeColor(s->grade()));
    LayoutBinding::child<::ui::ImageView>(row.get(), "img_skill")->loadTexture(s->picture());
    LayoutBinding::child<::ui::Text>(row.get(), "lbm_order")->setString(std::to_string(s->slv));
    LayoutBinding::child<::ui::Text>(row.get(), "txt_info")->setString(s->tips);
    LayoutBinding::child<::ui::Widget>(row.get(), "img_lock")->setVisible(false);
    auto* box = LayoutBinding::child<::ui::CheckBox>(row.get(), "checkbox");
    // Each tick changes the price at once, as kept skills enter into cost().
    box->addEventListener([this](::ui::CheckBox*, ::ui::CheckBox::EventType e) {
      skillNum += e == ::ui::CheckBox::EventType::Selected ? 1 : -1;
      drawCost();
    });
    // Locks are kept by slot, and a value above 0 is the id of the kept skill.
    bool ticked = lock[k] > 0;
    box->setSelected(ticked);
    // Ticks restored from the store are counted here, so the first price drawn already includes
    // them.
    if (ticked) ++skillNum;
    boxlist.push_back(box);
    rowSkill_.push_back(s->sid);
    list_->pushBackCustomItem(row);
  }
  drawCost();
}

// Turns the ticks into locks, asks the server for new skills, and on success stores the locks and
// rebuilds the list.
void PartnerSkill::refresh() {
  // Taken before the request: the reply raises partnerskill, after which cost() would give the
  // price of the next refresh.
  int c = cost();
  size_t slots = std::min<size_t>({4, boxlist.size(), skills.size()});
  // A ticked slot sends its skill id and an unticked one 0: ticks on the first and third of 12, 15
  // and 18 give 12, 0, 18. The bound keeps the index inside all three lists.
  for (size_t i = 0; i < slots; ++i) lock[i] = boxlist[i] && boxlist[i]->isSelected() ? rowSkill_[i] : 0;
  long long pid = partnerid_;
  util::Json locks = util::Json::array();
  for (int id : lock) locks.push_back(id);
  // The reply stores this copy, since lock may belong to another partner by then.
  std::array<int, 4> sent = lock;
  int mainAttribute = type;
  call<PartnerSkills>(
      client(), "getPartnerskill", util::Json::array({pid, locks}), client().shellService().stayToken(),
      partnerSkillsReply(), [this, pid, c, sent, mainAttribute](const Reply<PartnerSkills>& r) {
        // A refusal leaves the skills, the refresh count and the stored locks as they were.
        if (!r) {
          client().messageManager().show(r.text());
          return;
        }
        PartnerRecord* p = partnerUI(client()).findPartner(pid);
        if (p) p->skill = r->skill;
        // Raised at once so that the rebuilt dialog shows the next price without waiting for the
        // reloaded user data.
        client().user().partnerskill += 1;
        client().shellService().loadUinfo();
        // Has to precede onShow below, which reads the locks back from the store.
        client().store().set(skillLockKey(pid, mainAttribute), skillLockText(sent));
        // The partner's record and the locks are already updated; only the drawing is skipped when
        // the dialog was closed or shows another partner.
        if (!isOpen() || pid != partnerid_) return;
        client().messageManager().showMessageNode(*refresh_, fmt::format("젬-{}", c), kYellow);
        onShow(mainAttribute);
      });
}

// ---------------------------------------------------------------- the partner's name

void PartnerChangeName::onLoad() {
  box_ = makeInput(client(), *child<::ui::Widget>("pnl_name"), "txt_name", "용병 닉네임 입력", 18);
  onClick("btn_cancel", [this] { close(); });
  // The name and the partner are read at the press and carried through the question, so later
  // changes in the input do not alter what was confirmed.
  onClick("btn_yes", [this] {
    std::string name = box_->getText();
    PartnerRecord* p = partnerUI(client()).findPartner(partnerid_);
    std::string job = p ? jobName(p->mainp) : "";
    long long pid = partnerid_;
    client().alertManager().yesno(
        "용병 닉네임 수정",
        {client().RTE(fmt::format("100젬을 소비하여 {}[{}]닉네임으로 바꾸시겠습니까?", name, job), 25,
                      colors::White)},
        [this, pid, name] {
          // This dialog goes along as the parent, so that sending the request can close it too.
          client().dialogManager().showDialog<HintPartnerChangeName>("HintPartnerChangeName", pid, name,
                                                                     static_cast<DialogModule*>(this));
        });
  });
}

void PartnerChangeName::onShow() {
  const PartnerRecord* p = partnerUI(client()).shownPartner();
  onShow(p ? p->partnerid : 0);
}

void PartnerChangeName::onShow(long long partnerid) {
  partnerid_ = partnerid;
  child<::ui::Text>("Label_21")->setString("용병 닉네임 수정 시, 100젬 소비");
  // The waiting time belongs to the hero's rename; the partner's rename tests none, so its label
  // is hidden.
  child<::ui::Widget>("lbl_time")->setVisible(false);
}

void HintPartnerChangeName::onLoad() {
  onClick("btn_yes", [this] { send(); });
  onClick("btn_cancel", [this] { close(); });
}

// Keeps the id, name and parent for send(). If the partner is gone, the job in the text stays
// empty.
void HintPartnerChangeName::onShow(long long partnerid, const std::string& newName, DialogModule* parent) {
  partnerid_ = partnerid;
  name_ = newName;
  parent_ = parent;
  PartnerRecord* p = partnerUI(client()).findPartner(partnerid);
  std::string job = p ? jobName(p->mainp) : "";
  child<::ui::Text>("lbl_name")->setString(newName);
  child<::ui::Text>("Label_19")
      ->setString(fmt::format("용병의 닉네임을 {}[{}]로 바꾸겠습니까?", newName, job));
  child<::ui::Widget>("Label_21")->setVisible(false);
}

// Sends the request and closes both dialogs without waiting for the answer. The reply therefore
// works with the captured id and name and does not touch the dialogs.
void HintPartnerChangeName::send() {
  long long pid = partnerid_;
  std::string name = name_;
  call<Done>(client(), "changePname", util::Json::array({name, pid}), client().shellService().stayToken(),
             doneResult(), [this, pid, name](const Reply<Done>& r) {
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               client().messageManager().show("용병 닉네임 변환 성공");
               // The partner the request named, whoever the tab shows now.
               PartnerUI& tab = partnerUI(client());
               if (PartnerRecord* p = tab.findPartner(pid)) p->name = name;
               // The 100 gems are booked only after the server's yes, so a refused name costs
               // nothing here.
               client().inventory().addItem(2, util::Json(-100));
               tab.refreshView();
             });
  DialogManager& dm = client().dialogManager();
  close();
  // The parent may be missing or already closed, hence both tests.
  if (parent_ && parent_->isOpen()) dm.closeDialog(*parent_);
}

// ---------------------------------------------------------------- the hero's name

void ChangeName::onLoad() {
  box_ = makeInput(client(), *child<::ui::Widget>("pnl_name"), "txt_name", "닉네임을 입력해주세요", 18);
  time_ = child<::ui::Text>("lbl_time");
  child<::ui::Widget>("Label_21")->setVisible(false);
  // Bound to the dialog's root widget, so no handle has to be kept to stop it.
  client().scheduler().scheduleNode(
      *ui, [this] { tick(); }, 1);
  onClick("btn_cancel", [this] { close(); });
  onClick("btn_yes", [this] {
    std::string name = box_->getText();
    // A wait that is not known, because the answer is pending or was refused, counts as 0 and does
    // not hold the rename back here.
    if (wait.value_or(0) > 0) {
      client().messageManager().show("닉네임 변경 대기중~>_<~+");
      return;
    }
    client().alertManager().yesno(
        "닉네임 변경", {client().RTE("200젬을 소비하여 닉네임을 변경하시겠습니까?", 25, colors::White)},
        [this, name] {
          client().dialogManager().showDialog<HintChangeName>("HintChangeName",
                                                              static_cast<DialogModule*>(this), name);
        });
  });
}

void ChangeName::onShow() {
  // Drops the value of the previous opening, which stood still or ran on regardless of the server,
  // until the new answer sets it.
  wait.reset();
  call<RenameWait>(client(), "getRenameTsLeft", util::Json::array({0}), client().shellService().stayToken(),
                   renameWaitReply(), [this](const Reply<RenameWait>& r) {
                     if (!r) {
                       client().messageManager().show(r.text());
                       return;
                     }
                     wait = r->seconds;
                   });
}

// Draws first and then counts down: a wait of 2 shows as 2, 1 and 0 on successive ticks and then
// stays at 0.
void ChangeName::tick() {
  double w = wait.value_or(0);
  time_->setString(renameWaitText(w));
  if (w > 0) wait = w - 1;
}

void HintChangeName::onLoad() {
  child<::ui::Widget>("Label_21")->setVisible(false);
  onClick("btn_cancel", [this] { close(); });
  onClick("btn_yes", [this] {
    std::string name = name_;
    // The reply changes neither name nor gems by hand, unlike the partner's rename; it relies on
    // loadUinfo for both. The two dialogs close without waiting for it.
    call<Done>(client(), "changeUname", util::Json::array({name}), client().shellService().stayToken(),
               doneResult(), [this](const Reply<Done>& r) {
                 if (!r) {
                   client().messageManager().show(r.text());
                   return;
                 }
                 client().messageManager().show("캐릭명 변경 성공");
                 client().shellService().loadUinfo();
               });
    DialogManager& dm = client().dialogManager();
    close();
    if (parent_ && parent_->isOpen()) dm.closeDialog(*parent_);
  });
}

void HintChangeName::onShow(DialogModule* parent, const std::string& newName) {
  parent_ = parent;
  name_ = newName;
  child<::ui::Text>("lbl_name")->setString(newName);
  child<::ui::Text>("Label_19")
      ->setString("");  // the partner's twin fills it; the hero's shows the name alone
}

// ---------------------------------------------------------------- the signature

void PlayerInfoChangeSig::onLoad() {
  box_ = makeInput(client(), *child<::ui::Widget>("pnl_sig"), "txt_sig", "서명을 입력해주세요", 20);
  onClick("btn_cancel", [this] { close(); });
  onClick("btn_yes", [this] {
    // Read before the dialog closes, then carried by value to the request and the reply.
    std::string sig = box_->getText();
    close();
    call<Done>(client(), "setUserSig", util::Json::array({sig}), client().shellService().stayToken(),
               doneResult(), [this, sig](const Reply<Done>& r) {
                 if (!r) {
                   client().messageManager().show(r.text());
                   return;
                 }
                 client().messageManager().show("설정 성공");
                 // Opens the player card with the new text, so it shows the signature just saved.
                 client().dialogManager().showDialog<PlayerInfo>("PlayerInfo", sig);
               });
  });
}

// ---------------------------------------------------------------- titles

void ChengHaoManage::onLoad() {
  list_ = child<::ui::ListView>("list_cheng");
  count_ = child<::ui::Text>("lbl_myCheng");
  onClick("btn_commit", [this] { commit(); });
  onClick("btn_close", [this] { close(); });
  onClick("btn_cancel", [this] { close(); });
  // A tap on the background closes the dialog; the frame itself takes its touches.
  onClick(ui.get(), [this] { close(); });
}

// Asks for the owned titles at every opening. After a refusal the list is still built, from the
// titles the user's data already held.
void ChengHaoManage::onShow() {
  call<OwnedTitles>(client(), "getAllChenghao", {}, client().shellService().stayToken(), ownedTitlesReply(),
                    [this](const Reply<OwnedTitles>& r) {
                      if (r) {
                        util::Json list = util::Json::array();
                        // Kept as objects with a "chid" field, the form that build() reads.
                        for (int id : r->chids) list.push_back({{"chid", id}});
                        client().user().userCheng = list;
                      } else {
                        client().messageManager().show(r.text());
                      }
                      if (isOpen()) build();
                    });
}

// Draws one row per ranked title. Owned ones get a check box and the others a note; rows_
// remembers the boxes for the single choice and for commit.
void ChengHaoManage::build() {
  const User& u = client().user();
  const ConfigData& cfg = client().configData();
  std::vector<int> owned;
  for (const auto& t : u.userCheng)
    if (t.is_object()) owned.push_back(static_cast<int>(util::toInt(member(t, "chid"))));
  std::vector<TitleEntry> entries = rankedTitles(cfg.cfg_chenghao, owned, u.uCheng);
  int achieved = 0;
  // Counts over the configured titles, so an owned id without a row does not raise the number.
  // With 40 configured and 3 of them owned, the label reads 3 and 37.
  for (const auto& [chid, row] : cfg.cfg_chenghao)
    if (std::find(owned.begin(), owned.end(), chid) != owned.end()) ++achieved;
  count_->setString(fmt::format("나의 달성 칭호：{}개 （미달성： {}개）", achieved,
                                static_cast<int>(cfg.cfg_chenghao.size()) - achieved));
  list_->removeAllItems();
  rows_.clear();
  for (const TitleEntry& e : entries) {
    ::ui::Widget::Ptr row = client().layouts().load("res/ui/chenghao-item.json");
    ChengHao look = getChengHao(cfg, e.row->chid);
    auto* name = LayoutBinding::child<::ui::Text>(row.get(), "lbl_chenghao");
    name->setString(e.row->name);
    name->setTextColor(look.color);
    auto* badge = LayoutBinding::child<::ui::ImageView>(row.get(), "img_chenghao");
    // A title without a badge picture hides the image, so the layout's own picture does not show
    // through.
    if (!look.badge.empty()) badge->loadTexture(look.badge);
    badge->setVisible(!look.badge.empty());
    auto* detail = LayoutBinding::child<::ui::Text>(row.get(), "lbl_detail");
    detail->setString(e.row->tips);
    detail->setTextColor(getChengHaoTipsColor(cfg, e.row->chid));
    auto* box = LayoutBinding::child<::ui::CheckBox>(row.get(), "checkbox");
    auto* notOwned = LayoutBinding::child<::ui::Widget>(row.get(), "lbl_p");
    // The value 2 marks the worn title, which counts as owned even if the owned list lacks it;
    // otherwise its box would be missing and it could not be unticked.
    bool has = std::find(owned.begin(), owned.end(), e.row->chid) != owned.end() || e.myChen == 2;
    notOwned->setVisible(!has);
    box->setVisible(has);
    Row r{e.row->chid, e.myChen, has ? box : nullptr};
    if (has) {
      box->setSelected(e.myChen == 2);
      box->addEventListener([this](::ui::CheckBox*, ::ui::CheckBox::EventType) { boxChanged(); });
    }
    rows_.push_back(r);
    list_->pushBackCustomItem(row);
  }
  // Applies the single-choice rule to the initial state, once all the rows are known.
  boxChanged();
}

void ChengHaoManage::boxChanged() {
  // One choice: while a box is selected the others are dimmed and take no touches.
  bool any = false;
  for (const Row& r : rows_)
    if (r.box && r.box->isSelected()) any = true;
  for (const Row& r : rows_) {
    if (!r.box) continue;
    // With a title ticked, the player must untick it before another can be chosen; with none
    // ticked every box is open.
    bool usable = !any || r.box->isSelected();
    r.box->setTouchEnabled(usable);
    r.box->setBright(usable);
  }
}

// Sends the one ticked title, or 0 when no box is ticked.
void ChengHaoManage::commit() {
  int chid = 0;
  for (const Row& r : rows_)
    if (r.box && r.box->isSelected()) chid = r.chid;
  call<WornTitle>(client(), "setChenghao", util::Json::array({chid}), client().shellService().stayToken(),
                  wornTitleReply(), [this](const Reply<WornTitle>& r) {
                    if (!r) {
                      client().messageManager().show(r.text());
                      return;
                    }
                    // Takes the title from the reply rather than the one requested, so the user's
                    // data follow the server.
                    client().user().uCheng = r->chid;
                    client().messageManager().show("변경 성공");
                  });
}

// ---------------------------------------------------------------- the partner stat sheet

namespace {

// Value added per mythic step, in the property's own unit.
const std::map<PropId, double>& mythicCoefficients() {
  static const std::map<PropId, double> c = {
      {13, 700},  {25, 20},  {36, 800}, {14, 400},  {28, 500}, {37, 800}, {16, 300},
      {29, 1000}, {38, 800}, {17, 300}, {30, 1000}, {39, 500}, {21, 200}, {33, 800},
      {46, 8},    {24, 300}, {34, 800}, {47, 8},    {35, 800}, {48, 800}, {49, 8}};
  return c;
}

// Takes a share of 1: 0.125 gives "12.5%".
std::string pct(double x) { return fmt::format("{:.1f}%", 100 * x); }

// The partner's worn pieces.
std::vector<const EquipRecord*> wornPieces(const User& u, long long partnerid) {
  // The pointers lead into the user's equipment map, so they hold only while those entries exist
  // and are meant for use within one drawing.
  std::vector<const EquipRecord*> out;
  auto slots = u.userPartnerEquip.find(partnerid);
  if (slots == u.userPartnerEquip.end()) return out;
  for (const auto& [slot, eid] : slots->second) {
    // An id of 0 is an empty slot; a piece that is not among the user's equipment is passed over.
    if (eid == 0) continue;
    if (auto it = u.userEquips.find(eid); it != u.userEquips.end()) out.push_back(&it->second);
  }
  return out;
}

}  // namespace

// A property the partner lacks reads as 0, so the sheet can ask for a fixed set of ids.
double PartnerSheetValues::shown(PropId p) const {
  auto it = S.find(p);
  return it == S.end() ? 0 : it->second;
}

double PartnerSheetValues::effective(PropId p) const {
  auto it = E.find(p);
  return it == E.end() ? 0 : it->second;
}

PartnerSheetValues partnerSheetValues(const PartnerRecord& p, const ConfigData&, int heroLevel) {
  // The partner tab's own computation: the sheet and the tab show the same
  // numbers (a step that dropped fractions before the boosts would show one
  // less than the tab wherever a value ends in a fraction).
  PartnerStats stats = calcPartnerZhanli(p, heroLevel);
  PartnerSheetValues v;
  v.P = stats.values;
  // S feeds the printed totals and E the effects in brackets; both receive the same numbers.
  for (const auto& [id, value] : stats.values) {
    v.S[id] = value;
    v.E[id] = value;
  }
  return v;
}

// Appends coloured runs of text in reading order, where "\n" ends a row. The small lambdas fix the
// colour: mauve for labels, green for values.
RichMessage partnerSheet(Client& client, const PartnerRecord& p) {
  const ConfigData& cfg = client.configData();
  const User& u = client.user();
  const int L = u.ulv;
  PartnerSheetValues v = partnerSheetValues(p, cfg, L);
  RichMessage out;
  const engine::Color3 label = colors::Mauve, green = colors::Green, white = colors::White;
  auto add = [&](std::string text, float size, engine::Color3 color) {
    out.push_back(client.RTE(std::move(text), size, color));
  };
  auto lbl = [&](std::string text, float size = 25) { add(std::move(text), size, label); };
  auto val = [&](std::string text, float size = 25) { add(std::move(text), size, green); };
  auto F = [&](PropId id, double x) { return getPropStr2(cfg, id, x); };
  auto S = [&](PropId id) { return getPropStr3(cfg, id, v.shown(id)); };
  auto E = [&](PropId id) { return v.effective(id); };
  auto name = [&](PropId id) {
    const EquipPropEntry* e = cfg.prop(id);
    return e ? e->name : std::string();
  };

  add(fmt::format("Lv.{} {} [{}]\n", L, p.name, jobName(p.mainp)), 25, colors::Cyan);
  // A fighting power not yet computed shows as 0, and the cast cuts off fractions.
  add(fmt::format("전투력：{}\n", static_cast<long long>(p.zhanli.value_or(0))), 25, colors::PowerOrange);
  lbl("속성：총 속성 포인트 [효과]\n");
  add(" \n", 25, white);
  add("기본 속성:\n", 30, white);

  // Called in the block of each of the three attributes but prints only in that of the partner's
  // main one. The minimum is half the maximum: 300 points read as 150 to 300.
  auto damage = [&](PropId id) {
    if (p.mainp != id) return;
    lbl(" 최소 피해", 20);
    val(F(id, E(id) * 0.5), 20);
    lbl(" 최대 피해", 20);
    val(F(id, E(id)), 20);
  };
  lbl("힘：");
  val(S(1));
  lbl(" [ 물리 저항", 20);
  val(F(1, E(1)), 20);
  lbl(" 명중", 20);
  // Parses the formatted value again, so the hit figure is 0.6 of the number as printed: a shown
  // 250 gives 150.
  val(shortestDecimal(0.6 * textToNumber(F(1, E(1)))), 20);
  damage(1);
  lbl(" ]\n", 20);
  lbl("민첩：");
  val(S(2));
  lbl(" [ 치명타", 20);
  val(F(2, E(2)), 20);
  lbl(" 회피", 20);
  val(F(2, E(2) * 0.2), 20);
  damage(2);
  lbl(" ]\n", 20);
  lbl("지능：");
  val(S(3));
  lbl(" [ 마법 저항", 20);
  val(F(3, E(3)), 20);
  lbl(" 매턴 회복", 20);
  // Recovery grows with the square root of the attribute: 400 points give 20 MP per turn.
  val(F(3, std::sqrt(E(3))) + "MP", 20);
  damage(3);
  lbl(" ]\n", 20);
  lbl("인내：");
  val(S(4));
  lbl(" [ HP", 20);
  val(F(4, E(4) * 10), 20);
  lbl(" 강인", 20);
  val(F(4, E(4)), 20);
  lbl(" ]\n", 20);
  lbl(name(26) + "：");
  val(S(26) + "\n");
  lbl(name(27) + "：");
  val(S(27) + "\n");

  add(" \n", 25, white);
  // The shares below take an enemy of the hero's own level, which is why L stands in their
  // divisors.
  add("전투속성:", 30, white);
  lbl("[ 대", 20);
  val(std::to_string(L), 20);
  lbl("레벨 적에 대한 효과 ]\n", 20);
  lbl(name(10) + "：");
  val(S(10) + "\n");
  lbl(name(11) + "：");
  val(S(11) + "\n");
  // Prints a title, its total and a bracket. A negative share leaves out the percentage, and the
  // whole bracket text then comes in open.
  auto line = [&](const std::string& title, PropId id, const std::string& open, double share,
                  const std::string& close) {
    lbl(title);
    val(S(id));
    lbl(open, 20);
    if (share >= 0) val(pct(share), 20);
    lbl(close, 20);
  };
  // At level 10 with 380 defence: 10 * 11 * 3 + 380 + 50 = 760, and 380 / 760 gives 50.0%. The
  // share nears 100% but never reaches it.
  line("방어：", 5, " [ 감소", E(5) / (L * (L + 1) * 3 + E(5) + 50), "받은 피해 ]\n");
  // Both resistances divide by (L + 1) * 100 plus the value: at level 10, 1100 points give 1100 /
  // 2200 = 50.0%.
  line("물리 저항：", 31, " [ 감소", E(31) / ((L + 1) * 100 + E(31)), "받은 물리 피해 ]\n");
  line("마법 저항：", 6, " [ 감소", E(6) / ((L + 1) * 100 + E(6)), "받은 마법 피해 ]\n");
  // Follows the form of the defence share. A skill has half the chance of a normal attack, so
  // 50.0% becomes 25.0%.
  double c = E(12) / ((L + 1) * L * 3 + E(12) + 50);
  lbl("치명타：");
  val(S(12));
  lbl(" [ 일반 공격", 20);
  val(pct(c), 20);
  lbl("/데미지 스킬", 20);
  val(pct(c / 2), 20);
  lbl(" 발생 확률", 20);
  // Critical damage starts at 180%, and each 100 points of property 13 add one percent: 2000
  // points read as 200.0%.
  val(fmt::format("{:.1f}%", 180 + E(13) * 0.01), 20);
  lbl("피해 ]\n", 20);
  line("명중：", 7, " [ 공격 명중률 증가 ]\n", -1, "");
  line("회피：", 8, " [ 공격 회피율 증가 ]\n", -1, "");
  line("강인：", 9, " [ 상대 치명타 확률 감소 ]\n", -1, "");

  // Mythic properties: on a partner each mythic step counts once.
  add(" \n", 25, white);
  add("신화 속성:\n", 30, white);
  std::vector<const EquipRecord*> worn = wornPieces(u, p.partnerid);
  std::map<PropId, double> advEquip;
  for (const EquipRecord* e : worn) {
    // Pieces without mythic steps and pieces marked as suit do not enter this section.
    if (e->advlv <= 0 || e->issuit != 0) continue;
    for (int id : {e->advFirstId(), e->advSecondId()}) {
      if (id == 0) continue;
      auto coef = mythicCoefficients().find(id);
      // Sums over all worn pieces: three steps of property 25 add 3 * 20 = 60. An id without a
      // coefficient adds 0 but still gets a row.
      advEquip[id] += e->advlv * (coef == mythicCoefficients().end() ? 0 : coef->second);
    }
  }
  for (const auto& [id, total] : advEquip) {
    add(name(id) + "：", 25, colors::SoftRed);
    add(getPropStr3(cfg, id, total), 25, colors::StatGreen);
    // For these three the total is also shown as the share ignored, total / (total + 100): 100
    // points give 50.0%.
    if (id == 46 || id == 47 || id == 49) {
      const char* what = id == 46 ? "물리 저항)" : id == 47 ? "마법 저항)" : "방어)";
      add("(무시" + pct(total / (total + 100)) + what, 25, colors::StatGreen);
    }
    add("\n", 25, white);
  }

  add(" \n", 25, white);
  add("현재 인챈트: \n", 30, white);
  std::map<int, double> enchants;
  for (const EquipRecord* e : worn) {
    if (e->enclv <= 0 || e->encp == 16) continue;
    const EnchantRow* row = cfg.enchant(e->etype, e->encp);
    // Enchant levels count from 1, so level 3 reads lvArr[2]. A missing row or a level beyond the
    // list is skipped before the index is used.
    if (!row || static_cast<size_t>(e->enclv) > row->lvArr.size()) continue;
    enchants[e->encp] += textToNumber(row->lvArr[static_cast<size_t>(e->enclv - 1)]) / 100;
  }
  for (const auto& [id, total] : enchants) {
    add(name(id), 20, label);
    // The fraction is cut only after adding up: two enchants of "250" make 2.5 + 2.5 and show +5%,
    // where cutting each one first would give 4.
    add(fmt::format("+{}%", static_cast<long long>(total)), 20, green);
    add(" \n", 20, white);
  }
  return out;
}

void PartnerDetail::onLoad() {
  view_ = child<::ui::ScrollView>("scv_attr");
  onClick("btn_close", [this] { close(); });
}

// Without a shown partner the view keeps its earlier content.
void PartnerDetail::onShow() {
  const PartnerRecord* p = partnerUI(client()).shownPartner();
  if (!p) return;
  report = fillTextView(client(), *view_, partnerSheet(client(), *p));
  // The view may still be scrolled down from an earlier opening, so the new sheet starts at its
  // top.
  view_->jumpToTop();
}

// ---------------------------------------------------------------- registration

void registerPartnerGrowth(Client& client) {
  // The names must match those passed to showDialog exactly, since the dialogs are asked for by
  // text. A new dialog needs its line here before it can be opened by name.
  DialogRegistry& r = client.dialogRegistry();
  r.add("PartnerEntryEnforce", [] { return std::make_unique<PartnerEntryEnforce>(); });
  r.add("PartnerEnforce", [] { return std::make_unique<PartnerEnforce>(); });
  r.add("PartnerEnforceBatch", [] { return std::make_unique<PartnerEnforceBatch>(); });
  r.add("PartnerSelectTrain", [] { return std::make_unique<PartnerSelectTrain>(); });
  r.add("PartnerSkill", [] { return std::make_unique<PartnerSkill>(); });
  r.add("PartnerChangeName", [] { return std::make_unique<PartnerChangeName>(); });
  r.add("HintPartnerChangeName", [] { return std::make_unique<HintPartnerChangeName>(); });
  r.add("PartnerDetail", [] { return std::make_unique<PartnerDetail>(); });
  r.add("ChangeName", [] { return std::make_unique<ChangeName>(); });
  r.add("HintChangeName", [] { return std::make_unique<HintChangeName>(); });
  r.add("PlayerInfoChangeSig", [] { return std::make_unique<PlayerInfoChangeSig>(); });
  r.add("ChengHaoManage", [] { return std::make_unique<ChengHaoManage>(); });
}

}  // namespace game
