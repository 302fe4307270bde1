// The mastery dialog ("PartnerSelectTrain"): five growth values against the
// cap, locks, batches through the batch dialog, and the comparison of a
// result with the values in force.
#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/conventions.h"
#include "game/data/partner_growth.h"
#include "game/data/user.h"
#include "game/hero/hero_screens.h"
#include "game/hero/partner_enforce_ui.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr const char* kMasteryRunning = "진행중……";
constexpr engine::Color3 kMasteryYellow = colors::PureYellow;
// Widths of the green and red overlays in compare scale with value over cap, so a value at half
// the cap gives 168 and one at the cap the full 336.
constexpr float kOverlayWidth = 336;
constexpr float kOverlayHeight = 42;


}  // namespace

// Finds each row's widgets by a name built from its entry in kMasteryWords, so that order must
// match the order of the growth values. Each row has two bars, of which the drawing code shows one
// at a time. The cost texts and the cap come from the hero's level at load time; train() reads the
// cap again.
void PartnerSelectTrain::onLoad() {
  for (size_t i = 0; i < 5; ++i) {
    std::string w = kMasteryWords[i];
    Row& r = rows_[i];
    r.upper = child<::ui::LoadingBar>("ProgressBar_" + w);
    r.lower = child<::ui::LoadingBar>("ProgressBar_" + w + "_1");
    r.value = child<::ui::Text>("lbl_" + w);
    r.effect = child<::ui::Text>("lbl1_" + w);
    r.green = child<::ui::Widget>("Image_green_" + w);
    r.red = child<::ui::Widget>("Image_red_" + w);
    r.box = child<::ui::CheckBox>("checkbox_" + w);
  }
  train_ = child<::ui::Button>("btn_train");
  accept_ = child<::ui::Button>("btn_accept");
  return_ = child<::ui::Button>("btn_return");
  close_ = child<::ui::Button>("btn_close");
  money_ = child<::ui::Text>("lbl_money");
  diamond_ = child<::ui::Text>("lbl_diamond");
  lb1_ = child<::ui::Text>("lb_1");
  lb2_ = child<::ui::Text>("lb_2");
  hideOverlays();
  accept_->setVisible(false);
  return_->setVisible(false);
  train_->setVisible(true);
  int L = client().user().ulv;
  money_->setString(fmt::format("마스터리 소비：{} 금화", shortestDecimal(masteryGold(L))));
  diamond_->setString(fmt::format("1가지 속성 잠금마다 소비：{}젬", 20));
  Max_Growth = masteryCap(L);
  onClick(train_, [this] { train(); });
  onClick(accept_, [this] { accept(); });
  onClick(return_, [this] { giveBack(); });
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog",
                                                    client().shellService().helpPage("helpPartnerZhuanjing"));
  });
  onClick(close_, [this] {
    // onShow does not clear the overlays, so they go here; otherwise the last comparison would
    // still be there if the same dialog is shown again.
    hideOverlays();
    close();
  });
}

// Looks the record up by id on each call instead of keeping a pointer. The result can be null, and
// callers test it.
PartnerRecord* PartnerSelectTrain::partner() const { return partnerUI(client()).findPartner(partnerid_); }

// Takes the partner shown at this moment and keeps its id for all later requests. With no partner
// the id is 0 and nothing is fetched. The buttons go back to the state before a training, whatever
// the last visit left.
void PartnerSelectTrain::onShow() {
  const PartnerRecord* shown = partnerUI(client()).shownPartner();
  partnerid_ = shown ? shown->partnerid : 0;
  accept_->setVisible(false);
  return_->setVisible(false);
  train_->setVisible(true);
  lb1_->setVisible(false);
  lb2_->setVisible(false);
  // A batch that was closed midway leaves these buttons disabled, because only endRun turns them
  // on again.
  setChoiceEnabled(true);
  if (!shown) return;
  fetchInForce([this](bool ok) {
    if (ok) redraw();
  });
}

// The timer's callback uses this dialog without any check of its own, so the timer must not
// outlive the open dialog.
void PartnerSelectTrain::onClose() { stopTimer(); }

// A timer_ of 0 means none is running, so repeated calls do nothing more.
void PartnerSelectTrain::stopTimer() {
  if (timer_ != 0) client().scheduler().unscheduleGlobal(timer_);
  timer_ = 0;
}

// The close button is switched together with the two choices, so it cannot be used to leave while
// results are playing.
void PartnerSelectTrain::setChoiceEnabled(bool on) {
  for (::ui::Button* b : {accept_, return_, close_}) {
    b->setEnabled(on);
    b->setBright(on);
  }
}

void PartnerSelectTrain::hideOverlays() {
  for (Row& r : rows_) {
    r.green->setVisible(false);
    r.red->setVisible(false);
  }
}

// A ticked box means the row is locked. compare() treats a field of 0 as a row that was kept.
std::array<int, 5> PartnerSelectTrain::locksFromBoxes() const {
  std::array<bool, 5> locked{};
  for (size_t i = 0; i < 5; ++i) locked[i] = rows_[i].box->isSelected();
  return masteryLockFields(locked);
}

// Loads the values in force into Nowdb_Growth, then reports through the callback. On an error it
// shows the text and passes false. If the dialog was closed or now shows another partner, the
// callback is not called at all, so no caller may count on it for cleanup.
void PartnerSelectTrain::fetchInForce(std::function<void(bool ok)> then) {
  long long pid = partnerid_;
  call<MasteryValues>(client(), "getoldzhuanjing", util::Json::array({pid}),
                      client().shellService().stayToken(), masteryValuesReply(),
                      [this, pid, then](const Reply<MasteryValues>& r) {
                        if (pid != partnerid_ || !isOpen()) return;
                        if (!r) {
                          client().messageManager().show(r.text());
                          if (then) then(false);
                          return;
                        }
                        Nowdb_Growth = *r;
                        if (then) then(true);
                      });
}

// Writes the five effect lines from the given growth values. With 0.5 in each, the first reads 50,
// the second 75, and the last 300 for a hero of level 30. The confirmed flag changes the health
// line alone: 0.1234 reads 123.4 before acceptance and 123 after it.
void PartnerSelectTrain::effects(const MasteryValues& v, bool confirmed) {
  int L = client().user().ulv;
  rows_[0].effect->setString(fmt::format("매 힘 100 포인트마다 물리저항 {} 상승", shortestDecimal(100 * v[0])));
  rows_[1].effect->setString(fmt::format("매 민첩 100 포인트마다 치명타 {} 상승", shortestDecimal(150 * v[1])));
  rows_[2].effect->setString(fmt::format("매 지능 100 포인트마다 마법저항 {} 상승", shortestDecimal(100 * v[2])));
  double hp = 1000 * v[3];
  rows_[3].effect->setString(fmt::format("매 인내 100 포인트마다 체력 {} 상승",
                                         shortestDecimal(confirmed ? static_cast<double>(nearest(hp)) : hp)));
  rows_[4].effect->setString(
      fmt::format("용병 {} 레벨 {} 마력 상승", L, shortestDecimal(static_cast<double>(nearest(L * 20 * v[4])))));
}

// Draws Nowdb_Growth against Max_Growth, so both must be set first. It does not touch the
// overlays; afterChoice() hides those.
void PartnerSelectTrain::redraw() {
  double cap = Max_Growth;
  for (size_t i = 0; i < 5; ++i) {
    Row& r = rows_[i];
    MasteryBar bar = masteryBar(Nowdb_Growth[i], cap);
    r.upper->setVisible(bar.upper);
    r.lower->setVisible(!bar.upper);
    (bar.upper ? r.upper : r.lower)->setPercent(static_cast<float>(bar.percent));
    r.value->setString(shortestDecimal(Nowdb_Growth[i]) + "/" + shortestDecimal(cap));
  }
  effects(Nowdb_Growth);
}

// Needs the fresh values in force in Nowdb_Growth and the result in NowpBr_Growth. In a changed
// row the bar stands at the smaller value and the overlay spans the larger. With a cap of 2, going
// from 0.5 to 1 leaves the bar at the old value under a green overlay 168 wide; going from 1 to
// 0.5 puts the bar at 25 percent with a red overlay 168 wide.
void PartnerSelectTrain::compare() {
  double cap = Max_Growth;
  // The cap is a divisor below.
  if (cap <= 0) return;
  for (size_t i = 0; i < 5; ++i) {
    if (TrainType[i] == 0) continue;  // kept: not drawn anew
    double a = Nowdb_Growth[i], b = NowpBr_Growth[i];
    if (a == b) continue;
    Row& r = rows_[i];
    MasteryBar chosen = masteryBar(a, cap);
    ::ui::LoadingBar* bar = chosen.upper ? r.upper : r.lower;
    r.upper->setVisible(chosen.upper);
    r.lower->setVisible(!chosen.upper);
    if (a < b) {
      bar->setPercent(static_cast<float>(chosen.percent));
      r.red->setVisible(false);
      r.green->setVisible(true);
      r.green->setContentSize({static_cast<float>(kOverlayWidth * b / cap), kOverlayHeight});
    } else {
      double p = 100 * b / cap;
      bar->setPercent(static_cast<float>(chosen.upper ? std::min(p, 100.0) : p));
      r.green->setVisible(false);
      r.red->setVisible(true);
      r.red->setContentSize({static_cast<float>(kOverlayWidth * a / cap), kOverlayHeight});
    }
    r.value->setString(shortestDecimal(a) + "->" + shortestDecimal(b));
  }
}

void PartnerSelectTrain::train() {
  auto go = [this] {
    Max_Growth = masteryCap(client().user().ulv);
    // The locks are fixed here for the whole batch: compare() and the follow-up request in
    // afterChoice() use this copy, not the boxes.
    TrainType = locksFromBoxes();
    client().dialogManager().showDialog<PartnerEnforceBatch>("PartnerEnforceBatch",
                                                             BatchOpening{this, partnerid_, 2, TrainType});
  };
  // num becomes 1 only when the player says yes, so a refusal brings the question back at the next
  // press. After a yes the batch dialog opens directly.
  if (num == 0) {
    client().alertManager().yesno(
        "용병 마스터리 ",
        {client().RTE("1가지 속성 잠금 시 마다, 소비：20젬, 계속 하시겠습니까? .", 25, colors::White)},
        [this, go] {
          num = 1;
          go();
        });
    return;
  }
  go();
}

// Plays the results of a batch, one each half second, then hands over to endRun(). batchLeft is
// the number of trainings not yet run, and batchSelects is kept unchanged for the request that
// continues the batch. afterChoice() calls this again with the original batch size.
void PartnerSelectTrain::batchEnforce(int batchCount, const std::vector<MasteryValues>& results,
                                      int batchLeft, const std::string& batchSelects) {
  stopTimer();
  count = batchCount;
  // Keeps count - left between 0 and count for the label in endRun(). batchCount must not be
  // negative, since clamp needs its lower bound not to exceed the upper.
  left = std::clamp(batchLeft, 0, batchCount);
  selects = batchSelects;
  results_ = results;
  tick_ = 0;
  lb1_->setVisible(false);
  lb2_->setVisible(false);
  train_->setVisible(false);
  accept_->setVisible(true);
  return_->setVisible(true);
  // With nothing to play, no timer starts and the buttons are never disabled; the run goes
  // straight to the comparison.
  if (results_.empty()) {
    endRun();
    return;
  }
  setChoiceEnabled(false);
  timer_ = client().scheduler().scheduleGlobal(
      [this] {
        if (tick_ >= results_.size()) return;
        NowpBr_Growth = results_[tick_];
        // The partner's record follows each step, so at the end it holds the last result, which
        // accept() copies over the old values.
        if (PartnerRecord* p = partner()) p->newzhuanjingProps = NowpBr_Growth;
        ++tick_;
        effects(NowpBr_Growth);
        setChoiceEnabled(false);
        lb1_->setVisible(true);
        lb1_->setString(kMasteryRunning);
        // tick_ was already advanced, so with three results the third tick sees 3 == 3 and ends
        // the run.
        if (tick_ == results_.size()) {
          stopTimer();
          // The values in force are fetched on the next frame.
          client().scheduler().performWithDelayGlobal(
              [this, alive = std::weak_ptr<bool>(client().shellService().stayToken())] {
                // The token is tested first, so nothing of the dialog is read once it has expired.
                // Holding it weakly keeps this wait from prolonging its life.
                if (!alive.expired() && isOpen()) endRun();
              },
              0);
        }
      },
      0.5);
}

void PartnerSelectTrain::endRun() {
  // The gold and gems were taken for the whole batch at its start; the server
  // charged only the trainings it ran.
  client().shellService().loadUinfo();
  fetchInForce([this](bool ok) {
    // Comes before the error check: after a failed fetch the close button must work again too.
    setChoiceEnabled(true);
    if (!ok) return;
    compare();
    accept_->setVisible(true);
    return_->setVisible(true);
    train_->setVisible(false);
    lb2_->setVisible(true);
    // With a batch of 10 and 3 left this shows 7, the number of the training that ended the run.
    if (count - left > 0) {
      lb1_->setVisible(true);
      lb1_->setString(fmt::format("{}번째 육성", count - left));
    }
  });
}

// Runs after a result was accepted or given back. With none left it returns to the train button.
// Otherwise it asks the server for the remaining trainings with the same locks and conditions.
void PartnerSelectTrain::afterChoice() {
  hideOverlays();
  if (left == 0) {
    train_->setVisible(true);
    accept_->setVisible(false);
    return_->setVisible(false);
    lb1_->setVisible(false);
    lb2_->setVisible(false);
    return;
  }
  long long pid = partnerid_;
  util::Json params = util::Json::array({pid});
  for (int l : TrainType) params.push_back(l);
  params.push_back(selects);
  // The order of the parameters is fixed: partner id, the five lock fields, the conditions, then
  // the number left.
  params.push_back(left);
  // The original size is passed on, not the number left, so the label goes on counting: with 10 in
  // all and 1 left after the second run it shows 9.
  int size = count;
  std::string cond = selects;
  call<MasteryBatch>(client(), "skillzhuanjingTen", params, client().shellService().stayToken(),
                     masteryBatchReply(), [this, pid, size, cond](const Reply<MasteryBatch>& r) {
                       if (pid != partnerid_ || !isOpen()) return;
                       if (!r) {
                         client().messageManager().show(r.text());
                         // Nothing is left to choose: the way on is a new training.
                         train_->setVisible(true);
                         return;
                       }
                       batchEnforce(size, r->results, r->left, cond);
                     });
}

void PartnerSelectTrain::accept() {
  // Both choices disappear while the request is under way, so neither can be pressed twice; an
  // error brings them back.
  accept_->setVisible(false);
  return_->setVisible(false);
  long long pid = partnerid_;
  call<Done>(client(), "comfirmzhuanjing", util::Json::array({pid}), client().shellService().stayToken(),
             doneResult(), [this, pid](const Reply<Done>& r) {
               // Only the server's yes makes the result the values in force.
               if (!r) {
                 client().messageManager().show(r.text());
                 if (pid == partnerid_ && isOpen()) {
                   accept_->setVisible(true);
                   return_->setVisible(true);
                 }
                 return;
               }
               // Done before the check for an open dialog, and by the request's own id: the server
               // has accepted the result, so the record must change even if the player has left or
               // moved to another partner.
               if (PartnerRecord* p = partnerUI(client()).findPartner(pid)) {
                 p->oldzhuanjingProps = p->newzhuanjingProps;
                 partnerUI(client()).refreshView();
               }
               if (pid != partnerid_ || !isOpen()) return;
               fetchInForce([this](bool ok) {
                 if (!ok) return;
                 redraw();
                 // redraw() has just written the unrounded health line; this second call replaces
                 // it with the rounded one, so the order matters.
                 effects(Nowdb_Growth, true);
                 afterChoice();
               });
             });
}

// Sends no refusal to the server. It fetches the values in force, draws them in place of the
// comparison, and then goes on as after an acceptance.
void PartnerSelectTrain::giveBack() {
  accept_->setVisible(false);
  return_->setVisible(false);
  fetchInForce([this](bool ok) {
    if (!ok) return;
    redraw();
    afterChoice();
  });
}

// A single training without the batch dialog. A count of 1 with 0 left makes afterChoice() return
// to the train button.
void PartnerSelectTrain::skillzhuanjing() {
  TrainType = locksFromBoxes();
  count = 1;
  left = 0;
  long long pid = partnerid_;
  util::Json params = util::Json::array({pid});
  for (int l : TrainType) params.push_back(l);
  params.push_back(0);
  int L = client().user().ulv;
  double gold = masteryGold(L);
  // Both costs are worked out when the request is sent and carried into the reply, so later
  // changes to the boxes do not alter them. Two locked rows cost 40 gems.
  double gems = 20.0 * lockedCount(TrainType);
  call<MasteryValues>(client(), "skillzhuanjing", params, client().shellService().stayToken(),
                      masteryValuesReply(), [this, pid, gold, gems](const Reply<MasteryValues>& r) {
                        if (pid != partnerid_ || !isOpen()) return;
                        if (!r) {
                          train_->setVisible(true);
                          client().messageManager().show(r.text());
                          return;
                        }
                        NowpBr_Growth = *r;
                        if (PartnerRecord* p = partner()) p->newzhuanjingProps = *r;
                        client().messageManager().showMessageNode(*train_, "금화-" + shortestDecimal(gold) + "금", kMasteryYellow);
                        if (gems > 0)
                          client().scheduler().performWithDelayGlobal(
                              [this, gems, alive = std::weak_ptr<bool>(client().shellService().stayToken())] {
                                if (!alive.expired() && isOpen())
                                  client().messageManager().showMessageNode(*train_, "젬-" + shortestDecimal(gems) + "젬",
                                                                            kMasteryYellow);
                              },
                              0.5);
                        // The cost is taken from the local inventory here, whereas a batch reloads
                        // the user's data in endRun().
                        client().inventory().addItem(1, util::Json(-gold));
                        client().inventory().addItem(2, util::Json(-gems));
                        effects(NowpBr_Growth);
                        client().scheduler().performWithDelayGlobal(
                            [this, alive = std::weak_ptr<bool>(client().shellService().stayToken())] {
                              if (alive.expired() || !isOpen()) return;
                              fetchInForce([this](bool ok) {
                                if (!ok) return;
                                // Compares only after the fetch, since it needs the values in
                                // force beside the new result.
                                compare();
                                accept_->setVisible(true);
                                return_->setVisible(true);
                                train_->setVisible(false);
                              });
                            },
                            0);
                      });
}

}  // namespace game
