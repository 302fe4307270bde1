/*
 * Runs the dialogs of the advanced class, from choosing it through missions and medal to skill
 * grades and a class change. Each dialog finds its widgets in onLoad and fills them in onShow;
 * actions that alter the account go out as requests, and the reply handler either shows the error
 * text or writes the result into the shared User, which later drawing reads. Dialogs open one
 * another by name through the dialog manager, with SeniorMission as the hub: its mode selects
 * missions, medal or preview, and the star-up and grade dialogs return to the medal. Where the
 * class skills change, the list in User must be updated before onSeniorProps works on it.
 */
#include "game/hero/senior_ui.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/hero/progression_rules.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

// drawMedal shows one of these at random on each draw. Its index range is written out as 0 to 3,
// so a change in the number of notices needs a change there too.
const char* const kNotice[4] = {"훈장 5성 달성. 훈장효과가 2배가 됩니다",
                                "승급훈장 경험은 80급이상의 전투지역 클리어와 빠른 전투에서 얻을 수 있습니다",
                                "신비물약을 마시면 승급훈장 경험치를 빠르게 올릴 수 있습니다",
                                "신비의 상점에서 신비물약을 구매하실 수 있습니다"};

// An id of 1000 or more carries a grade as its last digit, which is cut off so that the grades of
// a skill share one picture: 1203 and 120 both give res/skill/120.png.
std::string skillPicture(int id) { return fmt::format("res/skill/{}.png", id >= 1000 ? id / 10 : id); }

// Shared by the tooltip and the pick rows, so a skill's effect reads the same in both.
std::string effectLine(const ConfigData& cfg, const SkillRecord& s) {
  return "훈장효과 : " + medalEffectText(cfg, s.seniorvalue);
}

// Callers write the new values into User first, because the redraw would otherwise show the old
// ones. A screen that was not made yet, or has no ui, is left alone.
void redrawEquipment(Client& c) {
  // The equipment tab's stat panel reads the medal bonuses; redraw it when it is built.
  if (c.screens().made("equipUI"))
    if (TabScreen* s = c.screens().find("equipUI"); s && s->ui) s->onShow(nullptr);
}

// The cast gives null for a layout whose root is not a Widget. The row builders use the result
// directly, so path must name a layout with a widget root.
std::shared_ptr<::ui::Widget> loadRow(Client& c, const char* path) {
  return std::dynamic_pointer_cast<::ui::Widget>(c.layouts().load(path));
}

// A SeniorTask the dialog was handed; a value of another shape draws no class (logged).
SeniorTask taskOf(const util::Json& arg) {
  try {
    return readSeniorTask(arg);
  } catch (const std::exception& e) {
    util::logWarn(std::string("SeniorMission: ") + e.what());
    return {};
  }
}

}  // namespace

// ---------------------------------------------------------------- the class choice

void Senior::onLoad() {
  list_ = child<::ui::ListView>("item_list");
  onClick("btn_help", [this] { showHelpPage(client(), "SeniorStart"); });
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

void Senior::onShow() {
  // The list is rebuilt on each show; without this a second show would append the same classes
  // again.
  list_->removeAllItems();
  auto classes = seniorClassesOfJob(client().user().ujob);
  // Two rows at most, whatever the number of classes; a job with fewer gets a shorter list.
  for (size_t i = 0; i < classes.size() && i < 2; ++i) {
    const SeniorClass& c = *classes[i];
    // Rows count from 1 here because choose and the setSeniorTask request use that numbering.
    int row = static_cast<int>(i) + 1;
    auto w = loadRow(client(), "res/ui/senior-item.json");
    auto* name = child<::ui::Text>(w.get(), "lb_name");
    name->setString(c.name);
    name->setColor(row == 1 ? colors::Purple : colors::Green);
    auto* des = child<::ui::Text>(w.get(), "lb_des");
    des->setString(c.choiceText);
    des->setColor(row == 1 ? colors::ChoicePink : colors::ChoiceMint);
    child<::ui::ImageView>(w.get(), "img_bg")->loadTexture(row == 1 ? "res/ui/images/img_364.jpg"
                                                                     : "res/ui/images/img_365.jpg");
    child<::ui::ImageView>(w.get(), "img")->loadTexture(seniorPicture(c));
    onClick(child(w.get(), "btn_senior"), [this, row] { choose(row); });
    // The id is copied, as the handler runs long after the loop's local vector and reference have
    // gone.
    int cls = c.id;
    onClick(child(w.get(), "btn_view"), [this, cls] {
      // Mode 3 is the preview, which reads just the class id from the argument and sends no
      // request.
      client().dialogManager().showDialog<SeniorMissionEntry>("SeniorMission", 3, util::Json{{"senior", cls}});
    });
    list_->pushBackCustomItem(w);
  }
}

// Looks the class up again from the user's job instead of keeping it from onShow; row 1 is
// classes[0], and a row outside the list is ignored. Nothing is sent until the player answers yes.
void Senior::choose(int row) {
  auto classes = seniorClassesOfJob(client().user().ujob);
  if (row < 1 || static_cast<size_t>(row) > classes.size()) return;
  const SeniorClass& c = *classes[static_cast<size_t>(row) - 1];
  client().alerts().alertYesNo(
      "직업승급", {client().RTE(c.name, 25, colors::Green), client().RTE("로 승급하시겠습니까?", 25, colors::White)},
      [this, row] {
        // The request carries the row, not the class id; the id comes back in the reply as
        // r->senior.
        call<SeniorTask>(client(), "setSeniorTask", util::Json::array({row}), client().shellService().stayToken(),
                         seniorTaskReply(), [this](const Reply<SeniorTask>& r) {
                           if (!r) return client().messageManager().show(r.text());
                           // The typed reply is packed into Json again because the dialog entry
                           // takes its argument in that form; taskOf reads it back, so the keys
                           // here must match what readSeniorTask expects.
                           util::Json task = {{"senior", r->senior},
                                              {"task1", r->task[0]},
                                              {"task2", r->task[1]},
                                              {"task3", r->task[2]}};
                           client().dialogManager().showDialog<SeniorMissionEntry>("SeniorMission", 1, task);
                           close();
                         });
      });
}

// ---------------------------------------------------------------- missions, medal, preview

void SeniorMission::onLoad() {
  state1_ = child("pnl_state1");
  state1b_ = child("pnl_state1_0");
  state2_ = child("pnl_state2");
  state2b_ = child("pnl_state2_0");
  award_ = child<::ui::Button>("btn_award");
  mission_ = child("pnl_mission");
  upgrade_ = child<::ui::Button>("btn_upgrade");
  list_ = child<::ui::ListView>("item_list");
  job_ = child<::ui::ImageView>("img_job");
  name0_ = child<::ui::Text>("lb_name0");
  name_ = child<::ui::Text>("lb_name");
  des_ = child<::ui::Text>("lb_des");
  des0_ = child<::ui::Text>("lb_des0");
  des1_ = child<::ui::Text>("lb_des_1");
  des2_ = child<::ui::Text>("lb_des_2");
  title_ = child<::ui::Text>("lb_title");
  bar_ = child<::ui::Text>("lb_bar");
  proBar_ = child<::ui::LoadingBar>("proBar");
  rows_ = child("pnl_des");
  // Widget names count from 1 and the arrays from 0, hence the i - 1. The handlers keep the
  // 1-based i, which is what pressSkill takes.
  for (int i = 1; i <= 5; ++i) {
    items_[i - 1] = child<::ui::ImageView>(fmt::format("item_{}", i));
    stars_[i - 1] = child<::ui::ImageView>(fmt::format("image_{}", i));
    // Holding a class-skill picture shows its tooltip; letting go hides it.
    ::ui::Widget* hold = child(fmt::format("img_{}", i));
    hold->setTouchEnabled(true);
    // Canceled is handled like Ended, so a touch that is broken off does not leave the tooltip
    // standing.
    hold->addTouchEventListener([this, i](::ui::Widget*, ::ui::TouchEventType t, const engine::Touch&) {
      if (t == ::ui::TouchEventType::Began) pressSkill(i, true);
      if (t == ::ui::TouchEventType::Ended || t == ::ui::TouchEventType::Canceled) pressSkill(i, false);
    });
  }
  tips_ = child("pnl_skill_tips");
  tipName_ = child<::ui::Text>("lb_skill_name");
  tipDes_ = child<::ui::Text>("lb_skill_des");
  tipOther_ = child<::ui::Text>("lb_skill_other");
  tipPicture_ = child<::ui::ImageView>("img_skill");
  onClick("Panel_10", [this] { setVisible(*tips_, false); }, "0");
  onClick(award_, [this] { starButton(); });
  onClick(upgrade_, [this] { client().dialogManager().showDialog("SeniorSkillUpgrade"); });
  onClick("btn_ok", [this] { claim(); });
  onClick("btn_cancel", [this] { askReset(); });
  // The medal has its own page; the missions and the class preview share the advancement's.
  onClick("btn_help", [this] { showHelpPage(client(), mode == 2 ? "SeniorNext" : "SeniorStart"); });
  onClick("btn_close", [this] { close(); });
}

// Mode 1 takes the task and its class from arg, mode 3 takes the class alone, and mode 2 ignores
// arg because it reads the class from User. The first and third draw at once, while the medal
// first has to ask for its skill list.
void SeniorMission::onShow(int m, const util::Json& arg) {
  // Out-of-range modes are pulled to the nearest page: 0 becomes 1 and 7 becomes 3. The rest of
  // the class can therefore treat anything but 1 and 2 as the preview.
  mode = std::clamp(m, 1, 3);
  if (mode == 1) {
    task = taskOf(arg);
    senior = task.senior;
  } else if (mode == 3) {
    senior = static_cast<int>(util::toInt(util::field(arg, "senior")));
  }
  if (mode != 2) return draw();
  // The graded list is fetched on each show of the medal, since an upgrade may have changed it. On
  // failure only the message appears and the page is not redrawn.
  call<RuneIds>(client(), "getUserSeniorSkill", util::Json::array(), client().shellService().stayToken(),
                seniorSkillsReply(), [this](const Reply<RuneIds>& r) {
                  if (!r) return client().messageManager().show(r.text());
                  seniorSkills = r->ids;
                  // onShow may have run with another mode while the request was out. The list is
                  // still stored, but the page now on display is not drawn over.
                  if (mode == 2) draw();
                });
}

void SeniorMission::onClose() {
  // tips_ is null until onLoad has run, hence the test. Hiding it here keeps a tooltip held during
  // closing from being there at the next show.
  if (tips_) setVisible(*tips_, false);
}

// Hides the panels and buttons that differ between the modes, then lets one page show its own. The
// reset matters because a single dialog object changes pages: claim goes from the missions
// straight to the medal, and the mission panels would otherwise stay visible.
void SeniorMission::draw() {
  for (::ui::Widget* w : {state1_, state1b_, state2_, state2b_, static_cast<::ui::Widget*>(award_), mission_,
                          static_cast<::ui::Widget*>(upgrade_)})
    setVisible(*w, false);
  setVisible(*tips_, false);
  list_->removeAllItems();
  if (mode == 1) drawMissions();
  else if (mode == 2) drawMedal();
  else drawPreview();
}

// The picture slots and the tooltips both index this list, so slot i and its tooltip refer to the
// same skill. The medal goes by the user's actual class, the other pages by the class handed to
// onShow.
std::vector<const SkillRecord*> SeniorMission::shownSkills() const {
  return classSkills(client_->configData(), mode == 2 ? client_->user().senior : senior);
}

// Fills the page for a class that is chosen but not yet gained. If the id matches no class, c is
// null and the texts that depend on it are drawn blank, so every use of c below is guarded.
void SeniorMission::drawMissions() {
  setVisible(*state1_, true);
  setVisible(*state1b_, true);
  award_->loadTextureNormal("res/ui/button/btn_103.png");
  const SeniorClass* c = seniorClass(senior);
  job_->loadTexture(c ? seniorPicture(*c) : "");
  name0_->setString(c ? c->title : "");
  des_->setString("훈장승급 성공 후 아래 스킬을 배울 수 있으며, \n훈장 효과를 얻을 수 있습니다");
  des0_->setString(fmt::format("{}의 길을 선택하셨습니다", c ? c->name : ""));
  title_->setString("직업승급");
  setVisible(*mission_, true);
  auto skills = shownSkills();
  // All five slots are written, including those past the end of the skills, so that none keeps the
  // picture of a class shown earlier.
  for (size_t i = 0; i < 5; ++i) items_[i]->loadTexture(i < skills.size() ? skillPicture(skills[i]->sid) : "");
  for (int m = 1; m <= 3; ++m) {
    const Mission& ms = seniorMission(m);
    // The shown number stops at the target while done compares the raw count: with a target of 10
    // and a count of 13, the row reads 10/10 and is finished.
    double progress = std::min(task.task[static_cast<size_t>(m - 1)], ms.target);
    bool done = task.task[static_cast<size_t>(m - 1)] >= ms.target;
    auto row = loadRow(client(), "res/ui/senior-misson-item.json");
    child<::ui::Text>(row.get(), "lb_des")->setString(ms.text);
    ::ui::Widget* pro = child(row.get(), "pnl_pro");
    createRichText(client(), *pro,
                   {client().RTE("진행도 :", 20, colors::BlueE), client().RTE(util::numText(progress), 20, colors::GreenE),
                    client().RTE(fmt::format("/{} ", util::numText(ms.target)), 20, colors::BlueE)});
    child<::ui::ImageView>(row.get(), "img_job0")->loadTexture(c ? seniorPicture(*c) : "");
    setVisible(*child(row.get(), "lb_state"), done);
    ::ui::Widget* go = child(row.get(), "btn_go");
    // The go button and the finished label exclude each other, so a completed mission offers no
    // way back to its activity.
    setVisible(*go, !done);
    onClick(go, [this, m] {
      // Closes first so that this dialog does not stay over the screen or dialog opened next.
      close();
      Client& cl = client();
      if (m == 1) {
        cl.shellService().switchTo("mapUI");
      } else if (m == 2) {
        // The melting furnace, by its name.
        cl.dialogManager().showDialog("EquipRonglian");
      } else {
        // The reply handler captures the client and not this, because the dialog has already been
        // closed when the answer arrives.
        call<TowerGate>(cl, "getSysPvtOpen", util::Json::array(), cl.shellService().stayToken(),
                           towerGateReply(), [&cl](const Reply<TowerGate>& r) {
                             if (!r) return cl.messageManager().show(r.text());
                             // The level is tested when the reply comes: 40 opens the tower with
                             // the returned result, 39 gets the message.
                             if (cl.user().ulv >= 40) cl.shellService().switchTo("SkyTower", r->result);
                             else cl.messageManager().show("캐릭터 40레벨 하늘성 오픈");
                           });
      }
    });
    list_->pushBackCustomItem(row);
  }
}

// Draws five rows, of which the first `filled` describe skills. With notice set, the row after
// them tells what the next star brings, and later rows stay empty. For filled = 2, rows 1 and 2
// show skills, row 3 the hint, rows 4 and 5 nothing; for filled = 5 no row is left for a hint.
void SeniorMission::drawRows(const std::vector<const SkillRecord*>& skills, int filled, bool notice) {
  rows_->removeAllChildren();
  const ConfigData& cfg = client().configData();
  float h = rows_->getContentSize().height / 5;
  for (int i = 1; i <= 5; ++i) {
    auto row = loadRow(client(), "res/ui/senior-skill-select-item.json");
    // Row 1 gets the highest offset and row 5 gets 0. In a panel 200 high, h is 40 and the rows
    // sit at 160, 120, 80, 40 and 0.
    row->setPosition(0, h * static_cast<float>(5 - i));
    rows_->addChild(row);
    ::ui::Widget* holder = child(row.get(), "pnl_text");
    // Both bounds are needed: the star count can be larger than the number of skills found, and
    // such a row is left empty instead of reading past the vector.
    if (i <= filled && static_cast<size_t>(i) <= skills.size()) {
      const SkillRecord& s = *skills[static_cast<size_t>(i - 1)];
      createRichText(client(), *holder,
                     {client().RTE(fmt::format("{}성 훈장", i), 20, colors::Purple), client().RTE("스킬", 20, colors::White),
                      client().RTE(s.sname + "  ", 20, colors::OrangeE), client().RTE("효과 :", 20, colors::White),
                      client().RTE(medalEffectText(cfg, s.seniorvalue) + "  ", 20, colors::GreenE)});
    } else if (notice && i == filled + 1) {
      createRichText(client(), *holder,
                     {client().RTE(fmt::format("{}성훈장 {}성으로 승급 시 하나의 스킬이 개방되며 훈장 효과를 얻을 수 있습니다",
                                               i, i),
                                   20, colors::WhiteE)});
    }
  }
}

// Takes class, stars and experience from User, not from the members used by the other pages, so
// User must be up to date before this runs.
void SeniorMission::drawMedal() {
  setVisible(*state2_, true);
  setVisible(*state2b_, true);
  award_->loadTextureNormal("res/ui/button/btn_103.png");
  const User& u = client().user();
  const SeniorClass* c = seniorClass(u.senior);
  job_->loadTexture(c ? seniorPicture(*c) : "");
  name_->setString(c ? c->title : "");
  // Stars are limited to 0 through 5 before they serve as a row count and as input to medalBar.
  int s = std::clamp(u.seniorstar, 0, 5);
  MedalBar b = medalBar(s, u.seniorexp);
  proBar_->setPercent(static_cast<float>(b.percent));
  bar_->setString(fmt::format("현재 경험치 : {}/{}", b.counted, b.need));
  // Static, so the generator is seeded once and carries on between draws instead of being seeded
  // anew each time.
  static std::mt19937 pick{std::random_device{}()};
  des_->setString(kNotice[std::uniform_int_distribution<int>(0, 3)(pick)]);
  // Below five stars the page offers the star-up and the random notice. At five there is no
  // further star, so the skill upgrade button and two other texts take their place.
  if (s < 5) {
    setVisible(*award_, true);
    award_->setTitleText("별등급 상승");
    setVisible(*des_, true);
    setVisible(*des1_, false);
    setVisible(*des2_, false);
  } else {
    setVisible(*upgrade_, true);
    setVisible(*des_, false);
    setVisible(*des1_, true);
    setVisible(*des2_, true);
  }
  title_->setString("직업훈장");
  for (int i = 1; i <= 5; ++i)
    stars_[static_cast<size_t>(i - 1)]->loadTexture(i <= s ? "res/ui/images/img_377.png" : "res/ui/images/img_376.png");
  // Below five stars the chosen skills in order; at five the graded list, so upgraded grades show their own effect.
  const ConfigData& cfg = client().configData();
  std::vector<const SkillRecord*> skills;
  // Ids without a record are skipped, and the skills after them then move up a row.
  for (int id : s < 5 ? u.userSeniorSkill : seniorSkills)
    if (const SkillRecord* r = cfg.skill(id)) skills.push_back(r);
  drawRows(skills, s, true);
}

// Shows a class as it would look with a full medal: five lit stars, all skill rows filled and no
// hint. It combines one panel of the missions page with one of the medal page, and sends no
// request.
void SeniorMission::drawPreview() {
  setVisible(*state1_, true);
  setVisible(*state2b_, true);
  award_->loadTextureNormal("res/ui/button/btn_102.png");
  const SeniorClass* c = seniorClass(senior);
  job_->loadTexture(c ? seniorPicture(*c) : "");
  name_->setString(c ? c->title : "");
  // Mode 1 writes these two labels; they are blanked so that its text does not carry over into the
  // preview.
  name0_->setString("");
  des0_->setString("");
  for (auto* star : stars_) star->loadTexture("res/ui/images/img_377.png");
  auto skills = shownSkills();
  for (size_t i = 0; i < 5; ++i) items_[i]->loadTexture(i < skills.size() ? skillPicture(skills[i]->sid) : "");
  des_->setString("5성훈장, 효과가 두배");
  setVisible(*des_, true);
  title_->setString("훈장효과");
  setVisible(*award_, true);
  // The award button serves as the close button here; starButton tests for mode 3 to match.
  award_->setTitleText("닫기");
  drawRows(skills, 5, false);
}

// Any release hides the tooltip, and so does a press on the medal page, which has none. i counts
// from 1; a press on a slot without a skill changes nothing, for example slot 4 of a class with
// three skills.
void SeniorMission::pressSkill(int i, bool down) {
  if (mode == 2 || !down) return setVisible(*tips_, false);
  auto skills = shownSkills();
  if (i < 1 || static_cast<size_t>(i) > skills.size()) return;
  const SkillRecord& s = *skills[static_cast<size_t>(i - 1)];
  tipName_->setString(s.sname);
  tipDes_->setString(s.tips);
  tipOther_->setString(effectLine(client().configData(), s));
  tipPicture_->loadTexture(skillPicture(s.sid));
  setVisible(*tips_, true);
}

// Raises no star itself. It checks that the experience suffices and then opens the skill choice,
// whose confirm sends the request, because each new star goes with one chosen skill.
void SeniorMission::starButton() {
  if (mode == 3) return close();
  const User& u = client().user();
  int s = std::clamp(u.seniorstar, 0, 5);
  if (s >= 5) return client().messageManager().show("승급훈장의 별이 가득 찼습니다");
  MedalBar b = medalBar(s, u.seniorexp);
  // Having exactly the needed amount is enough.
  if (b.counted >= b.need) {
    client().dialogManager().showDialog("SeniorSkillSelect");
    return;
  }
  client().messageManager().show("승급훈장 경험치 부족");
}

// No mission count is checked here; the request goes out as it is and the reply decides. On
// success this same dialog turns into the medal page instead of a new one being opened.
void SeniorMission::claim() {
  call<SeniorClaim>(client(), "getSeniorTask", util::Json::array(), client().shellService().stayToken(),
                    seniorClaimReply(), [this](const Reply<SeniorClaim>& r) {
                      if (!r) return client().messageManager().show(r.text());
                      User& u = client().user();
                      u.senior = r->senior;
                      // The reply's star count is not used: a newly gained class starts without
                      // stars, and the medal page must not show an older number.
                      u.seniorstar = 0;
                      const SeniorClass* c = seniorClass(r->senior);
                      client().messageManager().show(fmt::format("축하 드립니다. {}로 승급 성공 ", c ? c->name : ""));
                      // Comes after the class and stars are stored, since the medal page is drawn
                      // from User.
                      onShow(2, util::Json());
                      client().inventory().addItemArr(r->items);
                      redrawEquipment(client());
                      client().shellService().addUserCoin(0);  // redraws the main screen's summary
                    });
}

// After a successful reset the class choice opens again; on failure this dialog stays as it was.
// The old task member is not cleared, as the next show in mode 1 replaces it.
void SeniorMission::askReset() {
  client().alerts().alertYesNo(
      "재선택",
      {client().RTE("승급 방향을 재선택하면 승급임무의 모든 진행도가 리셋됩니다", 25, colors::White),
       client().RTE("신중하세요！\n", 25, colors::Red), client().RTE("정말 다시 선택하시겠습니까", 25, colors::White),
       client().RTE("직업 루트", 25, colors::Red), client().RTE("?", 25, colors::White)},
      [this] {
        call<Done>(client(), "resetSeniorTask", util::Json::array(), client().shellService().stayToken(), doneResult(),
                   [this](const Reply<Done>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     close();
                     client().dialogManager().showDialog("Senior");
                   });
      });
}

// ---------------------------------------------------------------- picking class skills

void SkillPickBase::bindPick() {
  upgradeButton_ = child<::ui::Button>("btn_upgrade");
  des_ = child<::ui::Text>("lb_des");
  title_ = child<::ui::Text>("lbl_title");
  titleImage_ = child<::ui::ImageView>("img_title");
  list_ = child<::ui::ListView>("list_skill");
  onClick("btn_close", [this] { close(); });
}

// Fills skills_, done_ and boxes_ so that one index means the same row in all three; tick and
// ticked depend on that. done may be shorter than skills, and a missing entry counts as not done.
// No listeners are attached here: the caller adds them afterwards with its own limit.
void SkillPickBase::listSkills(const std::vector<const SkillRecord*>& skills, const std::vector<bool>& done) {
  list_->removeAllItems();
  skills_ = skills;
  done_ = done;
  // The boxes are plain pointers into the rows of list_, so they are dropped together with those
  // rows.
  boxes_.clear();
  const ConfigData& cfg = client().configData();
  for (size_t i = 0; i < skills.size(); ++i) {
    const SkillRecord& s = *skills[i];
    auto row = loadRow(client(), "res/ui/senior-skill-view-item.json");
    child<::ui::Text>(row.get(), "lb_name")->setString(s.sname);
    child<::ui::Text>(row.get(), "lb_des")->setString(s.tips);
    child<::ui::Text>(row.get(), "lb_cost")->setString(util::numText(s.mp));
    child<::ui::ImageView>(row.get(), "img_skill")->loadTexture(skillPicture(s.sid));
    child<::ui::Text>(row.get(), "lb_s")->setString(effectLine(cfg, s));
    auto* box = child<::ui::CheckBox>(row.get(), "cb_select");
    bool isDone = i < done.size() && done[i];
    setVisible(*box, !isDone);
    setVisible(*child(row.get(), "lb_done"), isDone);
    box->setSelected(false);
    boxes_.push_back(box);
    list_->pushBackCustomItem(row);
  }
}

// Locks or frees the boxes after a change. With a limit of 2, the second tick makes count 2 and
// locks the unticked boxes; unticking one passes on = false and frees them again. count is read
// from the boxes themselves, so the box that changed must already hold its new state. i serves
// only as a range check.
void SkillPickBase::tick(size_t i, bool on, size_t limit) {
  if (i >= boxes_.size()) return;
  size_t count = ticked().size();
  for (size_t k = 0; k < boxes_.size(); ++k) {
    if (k < done_.size() && done_[k]) continue;
    // A ticked box is not locked, otherwise the player could not take a choice back.
    bool lock = on && count >= limit && !boxes_[k]->isSelected();
    boxes_[k]->setBright(!lock);
    boxes_[k]->setTouchEnabled(!lock);
  }
}

// Returns row indexes in rising order, leaving out rows already done. They are valid for skills_
// until the next listSkills.
std::vector<size_t> SkillPickBase::ticked() const {
  std::vector<size_t> out;
  for (size_t k = 0; k < boxes_.size(); ++k)
    if (boxes_[k]->isSelected() && !(k < done_.size() && done_[k])) out.push_back(k);
  return out;
}

void SeniorSkillSelect::onLoad() {
  // Has to come first: it finds upgradeButton_, which the next line uses.
  bindPick();
  onClick(upgradeButton_, [this] { confirm(); });
  onClick("btn_help", [this] { showHelpPage(client(), "SeniorNext"); });
}

void SeniorSkillSelect::onShow() {
  upgradeButton_->setTitleText("별등급 상승");
  setVisible(*des_, false);
  title_->setString("훈장 승급");
  titleImage_->loadTexture("res/ui/images/img_378.jpg");
  const User& u = client().user();
  auto skills = classSkills(client().configData(), u.senior);
  std::vector<bool> done;
  for (const SkillRecord* s : skills)
    done.push_back(std::find(u.userSeniorSkill.begin(), u.userSeniorSkill.end(), s->sid) != u.userSeniorSkill.end());
  // Must run before the listeners are added, because it replaces the boxes; as each show builds
  // new ones, listeners do not pile up.
  listSkills(skills, done);
  // One choice at a time.
  for (size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->addEventListener([this, i](::ui::CheckBox*, ::ui::CheckBox::EventType t) {
      tick(i, t == ::ui::CheckBox::EventType::Selected, 1);
    });
}

void SeniorSkillSelect::confirm() {
  auto picked = ticked();
  if (picked.empty()) return client().messageManager().show("승급스킬을 선택해주세요");
  // The limit of one tick makes the first index the whole choice.
  const SkillRecord& s = *skills_[picked[0]];
  // The id is copied for the handlers, which run after this function has returned.
  int sid = s.sid;
  client().alerts().alertYesNo(
      "별등급 상승",
      {client().RTE("확 인", 25, colors::White), client().RTE("별등급 상승", 25, colors::Green),
       client().RTE("스킬을 선택하세요", 25, colors::White), client().RTE(s.sname + "？", 25, colors::Green)},
      [this, sid] {
        call<StarUp>(client(), "upgradeSeniorStar", util::Json::array({sid}), client().shellService().stayToken(),
                     starUpReply(), [this, sid](const Reply<StarUp>& r) {
                       if (!r) return client().messageManager().show(r.text());
                       close();
                       User& u = client().user();
                       u.seniorstar = std::clamp(r->stars, 0, 5);
                       client().messageManager().show(fmt::format("승급훈장이 {}성까지 올라가셨습니다!", u.seniorstar));
                       // Appending keeps the list in the order of the stars: the skill chosen for
                       // the third star becomes row 3 of the medal page.
                       u.userSeniorSkill.push_back(sid);
                       // Follows the append so that the new skill counts in the bonuses. zhanli is
                       // then taken from the reply, not worked out here.
                       onSeniorProps(u, client().configData(), u.userSeniorSkill);
                       u.zhanli = r->zhanli;
                       client().dialogManager().showDialog<SeniorMissionEntry>("SeniorMission", 2, util::Json());
                       redrawEquipment(client());
                     });
      });
}

// ---------------------------------------------------------------- class-skill grades

void SeniorSkillUpgrade::onLoad() {
  mp_ = child<::ui::Text>("lbl_MP");
  rows_ = child<::ui::ListView>("list_skill");
  onClick("btn_upgrade", [this] { confirm(); });
  onClick("btn_help", [this] { showHelpPage(client(), "SeniorNext"); });
  onClick("btn_close", [this] { close(); });
}

void SeniorSkillUpgrade::onShow() {
  // A choice from an earlier show is dropped, since the list about to arrive may differ.
  choice.reset();
  // Shows what is left after the cost of all five stars is taken off. If that total were 5000, an
  // experience of 6200 would read 1200/2500.
  mp_->setString(fmt::format("현재 경험치 : {}/2500", static_cast<long long>(client().user().seniorexp) - starTotal(5)));
  call<RuneIds>(client(), "getUserSeniorSkill", util::Json::array(), client().shellService().stayToken(),
                seniorSkillsReply(), [this](const Reply<RuneIds>& r) {
                  if (!r) return client().messageManager().show(r.text());
                  list = r->ids;
                  drawRows();
                });
}

void SeniorSkillUpgrade::drawRows() {
  rows_->removeAllItems();
  boxes_.clear();
  const ConfigData& cfg = client().configData();
  // Five rows at most, whatever the list's length.
  for (size_t i = 0; i < list.size() && i < 5; ++i) {
    int id = list[i], g = gradeOf(id), base = id >= 1000 ? id / 10 : id;
    // The row describes the grade to be bought, not the one owned. Base 120 at grade 3 shows
    // record 1204, and at grade 0 record 1201; at grade 5 there is no next one, so the skill's own
    // record is used.
    int shownId = g <= 4 ? base * 10 + g + 1 : id;
    // A missing record only blanks the texts. The row and its box are still added, so row i stays
    // equal to list[i].
    const SkillRecord* s = cfg.skill(shownId);
    auto row = loadRow(client(), "res/ui/SeniorSkillUpgrade-item.json");
    child<::ui::Text>(row.get(), "lb_name")->setString(s ? s->sname : "");
    child<::ui::Text>(row.get(), "lb_des")->setString(s ? s->tips : "");
    child<::ui::Text>(row.get(), "lb_cost")->setString(s ? util::numText(s->mp) : "");
    child<::ui::ImageView>(row.get(), "img_skill")->loadTexture(skillPicture(base));
    auto* box = child<::ui::CheckBox>(row.get(), "cb_select");
    setVisible(*box, g < 5);
    setVisible(*child(row.get(), "lb_done"), g >= 5);
    box->setSelected(false);
    // One choice at a time: ticking a row stores its index and locks the others, unticking clears
    // the choice and frees them. Only the ticked box can be touched meanwhile, so the choice
    // cannot jump between rows.
    box->addEventListener([this, i](::ui::CheckBox*, ::ui::CheckBox::EventType t) {
      bool on = t == ::ui::CheckBox::EventType::Selected;
      choice = on ? std::optional<size_t>(i) : std::nullopt;
      for (size_t k = 0; k < boxes_.size(); ++k) {
        bool lock = on && k != i;
        boxes_[k]->setBright(!lock);
        boxes_[k]->setTouchEnabled(!lock);
      }
    });
    boxes_.push_back(box);
    rows_->pushBackCustomItem(row);
  }
}

// Takes the grade, next id and cost from the chosen entry; for base 120 at grade 3 these are next
// = 1204 and the cost of grade 4. A choice outside the list counts as none, and a skill at grade 5
// is ignored.
void SeniorSkillUpgrade::confirm() {
  if (!choice || *choice >= list.size()) return client().messageManager().show("승급스킬을 선택해주세요");
  int id = list[*choice], g = gradeOf(id), base = id >= 1000 ? id / 10 : id;
  if (g >= 5) return;
  int next = base * 10 + g + 1;
  int cost = seniorGradeCost(g + 1);
  const SkillRecord* s = client().configData().skill(next);
  std::string name = s ? s->sname : "";
  client().alerts().alertYesNo(
      "진급스킬 마스터리",
      {client().RTE("확 인", 25, colors::White),
       client().RTE(fmt::format("{}포인트의 진급 경험치를 학습에 사용하시겠습니까?", cost), 25, colors::White),
       client().RTE(name, 25, colors::Green), client().RTE("?", 25, colors::White)},
      [this, base, next, cost, name] {
        // Closes before the request is sent, so on failure only the red message remains and on
        // success the medal page opens in its place.
        close();
        // The request names the skill by its base id without a grade; the reply brings the updated
        // skill sets.
        call<SkillSets>(client(), "upgradeSeniorSkill", util::Json::array({base}), client().shellService().stayToken(),
                        seniorSkillUpgradeReply(), [this, base, next, cost, name](const Reply<SkillSets>& r) {
                          choice.reset();
                          if (!r) return client().messageManager().show(r.text(), colors::Red);
                          User& u = client().user();
                          client().messageManager().show(fmt::format("축하합니다 {} 습득", name));
                          // The experience is lowered locally by the same cost that the question
                          // quoted, captured when it was asked.
                          client().shellService().addUserSeniorExp(-cost);
                          u.userSkill = r->sets[0];
                          u.userPvpSkill = r->sets[1];
                          u.userCvcSkill = r->sets[2];
                          u.userBossSkill = r->sets[3];
                          u.zhanli = r->zhanli;
                          // The medal bonuses follow the new grade at once.
                          for (int& sid : u.userSeniorSkill)
                            if ((sid >= 1000 ? sid / 10 : sid) == base) sid = next;
                          // The loop above swaps the entry in place, for example 1203 for 1204
                          // with base 120, so the order of the medal rows is kept. The bonuses are
                          // worked out from that list and must come after it.
                          onSeniorProps(u, client().configData(), u.userSeniorSkill);
                          redrawEquipment(client());
                          client().dialogManager().showDialog<SeniorMissionEntry>("SeniorMission", 2, util::Json());
                        });
      });
}

// ---------------------------------------------------------------- the class change

void SeniorChangeSkillSelect::onLoad() {
  bindPick();
  onClick(upgradeButton_, [this] { confirm(); });
  onClick("btn_help", [this] { showHelpPage(client(), "SeniorChange", this); });
}

// Both values are kept only to be handed on to SeniorChange; nothing about the change is sent from
// this dialog.
void SeniorChangeSkillSelect::onShow(int cls, double exp) {
  changeSenior = cls;
  useExp = exp;
  const User& u = client().user();
  upgradeButton_->setTitleText("선택 완료");
  setVisible(*des_, true);
  des_->setString(fmt::format("{}가지 신 승급스킬을 선택 개방 가능하고 승급의 증명도 보상 능력치를 획득합니다!",
                              u.seniorstar));
  title_->setString("스킬 학습");
  titleImage_->loadTexture("res/ui/images/img_418.jpg");
  auto skills = classSkills(client().configData(), changeSenior);
  // Every entry is false because the skills of the new class are all still open to choice.
  listSkills(skills, std::vector<bool>(skills.size(), false));
  // One skill per star: with 3 stars the third tick locks the two boxes left.
  size_t limit = static_cast<size_t>(std::clamp(u.seniorstar, 0, 5));
  for (size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->addEventListener([this, i, limit](::ui::CheckBox*, ::ui::CheckBox::EventType t) {
      tick(i, t == ::ui::CheckBox::EventType::Selected, limit);
    });
}

void SeniorChangeSkillSelect::confirm() {
  auto picked = ticked();
  // The number of ticks must equal the stars exactly, so with 3 stars two ticks are refused. With
  // no stars an empty choice passes.
  if (static_cast<int>(picked.size()) != client().user().seniorstar)
    return client().messageManager().show("학습 스킬 선택");
  std::vector<const SkillRecord*> chosen;
  for (size_t k : picked) chosen.push_back(skills_[k]);
  client().alerts().alertYesNo("스킬 학습", {client().RTE("이상의 스킬을 배우시겠습니까?", 25, colors::White)},
                               [this, chosen] {
                                 // Both values are read before close() so that what is passed on
                                 // does not depend on the dialog's state after closing.
                                 int cls = changeSenior;
                                 double exp = useExp;
                                 close();
                                 client().dialogManager().showDialog<SeniorChange>("SeniorChange", chosen, cls, exp);
                               });
}

void SeniorChange::onLoad() {
  picture_ = child<::ui::ImageView>("img_senior1");
  title_ = child<::ui::Text>("lb_title");
  named_ = child<::ui::Text>("lb_named");
  proBar_ = child<::ui::LoadingBar>("proBar");
  bar_ = child<::ui::Text>("lb_bar");
  for (int i = 1; i <= 5; ++i) {
    stars_[static_cast<size_t>(i - 1)] = child(fmt::format("imgf_star_{}", i));
    pictures_[static_cast<size_t>(i - 1)] = child<::ui::ImageView>(fmt::format("imgs_{}", i));
    names_[static_cast<size_t>(i - 1)] = child<::ui::Text>(fmt::format("lb_{}", i));
  }
  onClick("btn_change", [this] { pay(); });
  onClick("btn_help", [this] { showHelpPage(client(), "SeniorChange", this); });
  onClick("btn_close", [this] { close(); });
}

// Shows the class to be taken and prepares the skill ids that pay sends. The bar uses the
// experience passed in, not the user's own, while the stars are the user's current ones.
void SeniorChange::onShow(const std::vector<const SkillRecord*>& skills, int cls, double exp) {
  selectSkills = skills;
  changeSenior = cls;
  useExp = exp;
  const SeniorClass* c = seniorClass(cls);
  picture_->loadTexture(c ? seniorPicture(*c) : "");
  title_->setString(fmt::format("{}로 전직하게 됩니다", c ? c->name : ""));
  named_->setString(c ? c->title : "");
  int s = std::clamp(client().user().seniorstar, 0, 5);
  MedalBar b = changeBar(s, exp);
  proBar_->setPercent(static_cast<float>(b.percent));
  bar_->setString(fmt::format("승급 직업 경험치：{}/{}", b.counted, b.need));
  for (int i = 0; i < 5; ++i) setVisible(*stars_[static_cast<size_t>(i)], i < s);
  // The slots are hidden first and then shown as they are filled, so a shorter list leaves no
  // skill from an earlier show.
  for (size_t i = 0; i < 5; ++i) {
    setVisible(*pictures_[i], false);
    setVisible(*names_[i], false);
  }
  // An empty choice, as comes with no stars, lists the skills of the whole class.
  std::vector<const SkillRecord*> listed = skills.empty() ? classSkills(client().configData(), cls) : skills;
  sendSkills.clear();
  for (size_t i = 0; i < listed.size() && i < 5; ++i) {
    pictures_[i]->loadTexture(skillPicture(listed[i]->sid));
    names_[i]->setString(listed[i]->sname);
    setVisible(*pictures_[i], true);
    setVisible(*names_[i], true);
    // Builds the comma-separated ids from the same rows that are shown: skills 120 and 121 give
    // "120,121". It appends, so the string has to be cleared before the loop.
    sendSkills += (sendSkills.empty() ? "" : ",") + std::to_string(listed[i]->sid);
  }
}

// The price of 1000 stands separately in the question, the balance test, the deduction and the
// message; these have to be changed together.
void SeniorChange::pay() {
  client().alerts().alertYesNo(
      "직업전직", {client().RTE(fmt::format("{}젬을 소비하여 전직하시겠습니까?", 1000), 25, colors::White)}, [this] {
        // Tested after the player has agreed, so the balance of that moment counts: 1000 is
        // enough, 999 is not.
        if (client().user().ug < 1000) return client().messageManager().show("젬 부족");
        call<ClassChange>(
            client(), "changeUserSenior", util::Json::array({sendSkills}), client().shellService().stayToken(),
            seniorChangeReply(), [this](const Reply<ClassChange>& r) {
              if (!r) return client().messageManager().show(r.text());
              // The local balance is lowered only after the request has succeeded.
              client().inventory().addItem(2, util::Json(-1000));
              client().messageManager().show(fmt::format("-{}*{}", "젬", 1000));
              User& u = client().user();
              u.senior = r->senior;
              u.seniorexp = r->seniorexp;
              // The whole list is replaced, since the old class's skills no longer apply, and
              // onSeniorProps below reads the new one. The star count is not touched here, so the
              // medal keeps its stars.
              u.userSeniorSkill = r->seniorSkills;
              u.userSkill = r->sets.sets[0];
              u.userPvpSkill = r->sets.sets[1];
              u.userCvcSkill = r->sets.sets[2];
              u.userBossSkill = r->sets.sets[3];
              u.zhanli = r->sets.zhanli;
              onSeniorProps(u, client().configData(), u.userSeniorSkill);
              client().shellService().addUserCoin(0);  // redraws the main screen's summary
              // Opened after User holds the new class, because the result dialog picks its picture
              // from there.
              client().dialogManager().showDialog("SeniorChangeResult");
              close();
            });
      });
}

void SeniorChangeResult::onLoad() {
  hero_ = child<::ui::ImageView>("img_hero");
  for (const char* b : {"btn_close", "btn_go"}) onClick(b, [this] { close(); });
}

// Takes no argument: job, sex and class come from User, so the picture shows whatever class is
// stored when the dialog opens.
void SeniorChangeResult::onShow() {
  const User& u = client().user();
  hero_->loadTexture(getUserImg(u.ujob, u.usex, u.senior));
}

}  // namespace game
