// The manor tab: the five buildings with their levels and the construction
// countdown; the manor state and the end times every manor countdown reads;
// and the building header and construction speed-up the building dialogs share.
#include <cmath>

#include "engine/actions_basic.h"
#include "game/core/client.h"
#include "game/core/server_clock.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/manor/manor_screens.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

// Building numbers start at 1 while the NAME array starts at 0, so building 4 reads NAME[3].
// Numbers outside 1 to 5 give a static empty string, which keeps the returned reference valid
// after the call.
const std::string& manorBuildingName(int n) {
  static const std::string none;
  if (n < 1 || n > 5) return none;
  return ManorMajor::NAME[n - 1];
}

// Runs tick once a second on root, the first time one second after the start. The marker makes
// repeated calls harmless: while it is set, a redraw does not restart the running countdown.
// Whoever ends the countdown must clear the marker, or no later one can start.
void startManorCountdown(engine::Node* root, bool& marker, int tag, std::function<void()> tick) {
  if (!root || marker) return;
  marker = true;
  engine::runActionReplacing(
      *root, engine::RepeatForever::create(engine::seq({engine::delay(1), engine::call(std::move(tick))})), tag);
}

// Clears the marker even when root is null, so a dialog whose layout is gone can start its
// countdown afresh when shown again.
void stopManorCountdown(engine::Node* root, bool& marker, int tag) {
  if (root) engine::stopAllActionsByTag(*root, tag);
  marker = false;
}

// Gives a pointer into the config table, or null for an unknown id. The caller does not own it and
// copies the row if it needs to keep it.
const ResearchRow* manorResearch(Client& client, int id) {
  const auto& t = client.configData().cfg_research;
  auto it = t.find(id);
  return it == t.end() ? nullptr : &it->second;
}

std::string researchText(const ResearchRow& row, const char* key) { return util::toText(util::field(row.extra, key)); }

int researchNumber(const ResearchRow& row, const char* key) {
  return static_cast<int>(util::toInt(util::field(row.extra, key)));
}

// A skill without an entry counts as level 0, and a negative stored level is raised to 0.
int researchLevel(Client& client, int id) {
  const auto& s = client.user().userManorSkill;
  auto it = s.find(id);
  return it == s.end() ? 0 : std::max(0, it->second);
}

Manor& manorScreen(Client& client) { return client.screens().get<Manor>("Manor"); }

// ---------------------------------------------------------------- the screen

Manor::Manor(Client& client) : ScreenBase(client, "res/ui/manor.json") { guideClient_ = &client; }

// Buildings 1 to 5 each have a label and a button, while the marks use the separate range 4 to 6;
// both arrays are indexed by the layout number, not from 0.
void Manor::onLoad() {
  for (int n = 1; n <= 5; ++n) {
    labels_[n] = child<ui::Text>("lb_" + std::to_string(n));
    onClick("btn_" + std::to_string(n), [this, n] { tapBuilding(n); });
  }
  for (int n = 4; n <= 6; ++n) marks_[n] = child("img_" + std::to_string(n));
  name_ = child<ui::Text>("lb_name");
}

double Manor::now() const { return client_->serverClock().now(); }

// Whole seconds, to the nearest: the ticks run a frame or so after each whole second of the load.
double Manor::left(double end) const { return std::max(0.0, std::round(end - now())); }
// The remaining times come from the stored end moments, not from the counts in buildInfo, which
// stay as the server sent them. With no state, or nothing in progress, the answer is 0 whatever
// the end moment says.
double Manor::leftTime() const { return buildInfo && buildInfo->building > 0 ? left(buildEnd_) : 0; }
double Manor::build4ts() const { return buildInfo && buildInfo->build4id > 0 ? left(researchEnd_) : 0; }
double Manor::build5ts() const { return buildInfo && buildInfo->build5type > 0 ? left(mineEnd_) : 0; }

// Ends the mining countdown locally. Both the end moment and the raw count are changed, so code
// reading either one sees that no time is left.
void Manor::endMining() {
  mineEnd_ = now();
  if (buildInfo) buildInfo->build5ts = 0;
}

// Takes over a fresh server state and turns its remaining seconds into end moments on the server
// clock. With ts 90 at clock 1000, buildEnd_ becomes 1090, and at 1060 leftTime gives 30. Counting
// from an end moment keeps the display right even if ticks are late or skipped.
void Manor::adopt(const BuildInfo& info) {
  buildInfo = info;
  const double t = now();
  buildEnd_ = t + info.ts;
  researchEnd_ = t + info.build4ts;
  mineEnd_ = t + info.build5ts;
  // The forge dialogs take their smithy discount from here.
  smithyStandIn(*client_).smithyLevel = info.level(2);
}

// Shows nothing new until the reply arrives; a refusal shows its text and leaves the old state and
// drawing untouched. Also used as a plain reload after a countdown ends or a speed-up is paid.
void Manor::onShow(const util::Json*) {
  call<BuildInfoReply>(*client_, "getMyBuildInfo", nullptr, client_->shellService().stayToken(), buildInfoReply(),
                       [this](const Reply<BuildInfoReply>& r) {
                         if (!r) return client_->messageManager().show(r.text());
                         adopt(r->info);
                         refresh();
                       });
}

// Draws the tab from buildInfo and does nothing until both the layout and the state exist. It can
// be called repeatedly, since the countdown helper ignores a second start.
void Manor::refresh() {
  if (!ui || !buildInfo) return;
  const BuildInfo& b = *buildInfo;
  for (int n = 4; n <= 6; ++n) marks_[n]->setVisible(true);
  name_->setString("현재 위치：" + b.bname);
  for (int n = 1; n <= 5; ++n) {
    // Building levels are optional in the state; a missing one leaves its label as it was.
    if (!b.build[n]) continue;
    labels_[n]->setTextColor(colors::White);
    labels_[n]->setString(std::to_string(*b.build[n]) + "레벨");
  }
  // The building under construction shows its time in place of its level, so this must follow the
  // loop that writes the levels. The label is written here because the first tick is a second
  // away.
  if (b.building > 0 && b.ts > 0) {
    labels_[b.building]->setTextColor(colors::BlueE);
    labels_[b.building]->setString(timeFormatNumber(leftTime()));
    startManorCountdown(ui.get(), schedulerM, kTagConstruction, [this] { refreshTimeM(); });
  }
  // The marks follow the gates in tapBuilding: building 4 opens at main level 4 and building 5 at
  // level 6. At main level 5, mark 4 is hidden and mark 5 still shows.
  if (b.level(1) > 3) marks_[4]->setVisible(false);
  if (b.level(1) > 5) marks_[5]->setVisible(false);
  const auto& g = client_->user().guide;
  // Here a missing guide entry counts as unseen, unlike the suit hint in the smithy, which needs
  // the entry to exist.
  auto unseen = [&](const char* key) {
    auto it = g.find(key);
    return it == g.end() || it->second < 1;
  };
  if (unseen("build2") || unseen("build3")) setGuideIcon("build2");
}

// One tick of the construction countdown. While time is left it rewrites the label; at zero it
// stops the ticks and reloads the state from the server, so the new level comes from the reply and
// is not worked out here.
void Manor::refreshTimeM() {
  const double t = leftTime();
  if (t > 0) {
    if (ui && buildInfo && buildInfo->building > 0)
      labels_[buildInfo->building]->setString(timeFormatNumber(t));
    return;
  }
  if (ui) ui->stopAllActions();
  // Must be cleared before the reload, or refresh could not start a countdown for the next
  // construction.
  schedulerM = false;
  onShow(nullptr);
}

// Opens the dialog of the tapped building. Buildings 4 and 5 are checked against the main
// building's level at the time of the tap; other numbers do nothing.
void Manor::tapBuilding(int n) {
  DialogManager& dm = client_->dialogManager();
  switch (n) {
    case 1:
      return tapCastle();
    case 2:
      dm.showDialog<ManorSmithy>("ManorSmithy");
      return;
    case 3:
      dm.showDialog("ManorMarket");
      return;
    case 4:
      if (level(1) < 4) return client_->messageManager().show("메인성 4레벨 개방");
      dm.showDialog<ManorTrain>("ManorTrain");
      return;
    case 5:
      if (level(1) < 6) return client_->messageManager().show("메인성 6레벨 개방");
      dm.showDialog<ManorMine>("ManorMine");
      return;
  }
}

// Without the build2 hint the tap simply opens the dialog. With it, the tap clears the icon and
// starts the guide, and the dialog opens beforehand only if the stored count is exactly 1.
void Manor::tapCastle() {
  DialogManager& dm = client_->dialogManager();
  if (!checkGuideIcon("build2")) {
    dm.showDialog<ManorMajor>("ManorMajor");
    return;
  }
  const auto& g = client_->user().guide;
  auto it = g.find("build2");
  if (it != g.end() && it->second == 1) dm.showDialog<ManorMajor>("ManorMajor");
  removeGuideIcon("build2");
  client_->shellService().guide().showGuide("build2");
}

// Stops the manor countdowns and drops the player's data, both here and in dialogs that the dialog
// manager still holds. It relies on finding those dialogs by name, so it has to run before the
// manager's cleanup; GameUI::leaveGame keeps that order.
void Manor::onLeaveGame() {
  DialogManager& dialogs = client_->dialogManager();
  if (auto* d = dynamic_cast<ManorBuildUp*>(dialogs.find("ManorBuildUp"))) stopManorCountdown(d->ui.get(), d->scheduler2, kTagResearch);
  if (auto* d = dynamic_cast<ManorMajor*>(dialogs.find("ManorMajor"))) {
    stopManorCountdown(d->ui.get(), d->scheduler1, kTagConstructionRow);
    stopManorCountdown(d->ui.get(), d->scheduler2, kTagResearch);
    stopManorCountdown(d->ui.get(), d->scheduler3, kTagMining);
    d->stopConstructionCountdown();
    d->buildInfo.reset();
    d->member.reset();
  }
  if (auto* d = dynamic_cast<ManorMine*>(dialogs.find("ManorMine"))) {
    d->stopConstructionCountdown();
    stopManorCountdown(d->ui.get(), d->scheduler3, kTagMining);
    d->member.reset();
  }
  for (const char* name : {"ManorMarket", "ManorSmithy", "ManorTrain"})
    if (auto* d = dynamic_cast<ManorBuildingDialog*>(dialogs.find(name))) d->stopConstructionCountdown();
  if (auto* d = dynamic_cast<ManorSmithy*>(dialogs.find("ManorSmithy"))) d->state.reset();
  // Stops the tab's own ticks by tag; a tick left running would find no time left and request the
  // state again.
  if (ui) engine::stopAllActionsByTag(*ui, kTagConstruction);
  schedulerM = false;
  // The state belongs to the player who leaves: the next one starts from nothing.
  buildInfo.reset();
  buildEnd_ = researchEnd_ = mineEnd_ = 0;
  refreshManorSkill = 0;
  smithyStandIn(*client_).smithyLevel = 0;
}

// This tab answers for the key build2 alone, and so do the three overrides below; other keys are
// ignored before they reach the base class.
engine::Node* Manor::guideButton(const std::string& key) {
  return key == "build2" && ui ? optionalChild("btn_1") : nullptr;
}
void Manor::setGuideIcon(const std::string& key) {
  if (key == "build2") GuideIconOwner::setGuideIcon(key);
}
void Manor::removeGuideIcon(const std::string& key) {
  if (key == "build2") GuideIconOwner::removeGuideIcon(key);
}
bool Manor::checkGuideIcon(const std::string& key) { return key == "build2" && GuideIconOwner::checkGuideIcon(key); }

// ---------------------------------------------------------------- the building header

void ManorBuildingDialog::bindHeader(const std::string& helpPage) {
  grade_ = child<ui::Text>("lb_grade");
  leftTs_ = child<ui::Text>("lb_leftTs");
  upgrade_ = child<ui::Button>("btn_upgrade");
  onClick("btn_close", [this] { close(); });
  onClick("btn_help", [this, helpPage] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog", client().shellService().helpPage(helpPage));
  });
  onClick(upgrade_, [this] { tapUpgrade(); });
}

// Draws the level, the countdown line and the caption of the upgrade button. The same button
// offers a speed-up while this building is under construction and an upgrade otherwise, matching
// the choice in tapUpgrade.
void ManorBuildingDialog::drawHeader() {
  Manor& m = manorScreen(client());
  const int lv = m.level(building_);
  grade_->setString(std::to_string(lv) + "레벨");
  const bool built = m.buildInfo && m.buildInfo->building == building_;
  leftTs_->setVisible(built);
  if (built) {
    // Left blank until the first tick writes the time one second later; at level 10 a fixed text
    // stands here and no countdown starts.
    leftTs_->setString("");
    if (lv >= 10)
      leftTs_->setString("최고 레벨");
    else
      startManorCountdown(ui.get(), schedulerM, kTagConstruction, [this] { refreshTimeM(); });
  }
  upgrade_->setTitleText(built ? "가속" : "업그레이드");
}

// A tick of the dialog's countdown, reading the same end moment as the tab so both show the same
// time. When the time is over or level 10 is reached, it stops itself before calling
// constructionEnded, which may redraw.
void ManorBuildingDialog::refreshTimeM() {
  Manor& m = manorScreen(client());
  const int lv = m.level(building_);
  const double t = m.leftTime();
  if (t > 0 && lv < 10) {
    leftTs_->setString(std::to_string(lv + 1) + "레벨까지 잔여시간：" + timeFormatNumber(t));
    return;
  }
  stopConstructionCountdown();
  constructionEnded();
}

// Decides from the current state and not from the caption, which may have been drawn before the
// construction ended.
void ManorBuildingDialog::tapUpgrade() {
  Manor& m = manorScreen(client());
  if (m.buildInfo && m.buildInfo->building == building_) return speedUpConstruction();
  openUpgradeSheet();
}

void ManorBuildingDialog::openUpgradeSheet() {
  client().dialogManager().showDialog<ManorBuildUp>("ManorBuildUp", this, building_);
}

// Asks for confirmation at a price taken from the time left now, and pays only on a yes.
void ManorBuildingDialog::speedUpConstruction() {
  Manor& m = manorScreen(client());
  // While a payment is under way no further question is opened; the reply clears the flag on
  // success and on refusal alike.
  if (paying_) return;
  cost1 = speedUpPrice(m.leftTime());
  Client& c = client();
  RichMessage text{c.RTE(std::to_string(cost1) + "젬을 소비하여 건축 가속을 하시겠습니까?", 25, kWhiteText)};
  c.alertManager().alertYesNo("건축 가속", text, [this] {
    Client& c = client();
    paying_ = true;
    call<SpeedUpReply>(c, "quickBuilding", nullptr, c.shellService().stayToken(), speedUpReply(),
                       [this](const Reply<SpeedUpReply>& r) {
                         paying_ = false;
                         Client& c = client();
                         if (!r) return c.messageManager().show(r.text());
                         Manor& m = manorScreen(c);
                         // The new state is adopted before the hook for the dialog runs, so what
                         // it draws is current. The tab then reloads through onShow.
                         m.adopt(r->info);
                         // The amount in the reply takes precedence over the one quoted: quoted 30
                         // with 28 in the reply takes 28 from the bag, and without an amount in
                         // the reply the quoted 30 is taken.
                         const long long price = r->gems ? static_cast<long long>(*r->gems) : cost1;
                         Inventory& bag = c.inventory();
                         bag.reduceItem(2, util::Json(price));
                         c.messageManager().show("-젬*" + std::to_string(price));
                         bag.setNeedRefresh();
                         afterConstructionSpeedUp();
                         m.onShow(nullptr);
                       });
  });
}

}  // namespace game
