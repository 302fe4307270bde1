/*
 * Shows one partner's attribute training and lets the player keep or drop what the server drew.
 * The entry dialog leads to training or mastery. A gem training stores its result as newProps on
 * the partner's record, while a batch hands a list of results to batchEnforce, which replays them
 * into that same field. Accept sends the confirmation that turns newProps into oldProps, and
 * cancel leaves oldProps alone; both then go on with what is left of a batch. Replies are matched
 * by partner id, because the dialog may have been closed or opened for another partner in the
 * meantime. The batch dialog at the end serves both training and mastery and passes its results to
 * the dialog that opened it.
 */
#include "game/hero/partner_enforce_ui.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/partner_growth.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/hero/hero_screens.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr const char* kLoading = "로딩중，잠시만 기다려주세요...";
constexpr const char* kRunning = "진행중……";
constexpr engine::Color3 kYellow = colors::PureYellow;
constexpr engine::Color3 kRise = colors::Green;
constexpr engine::Color3 kFall = colors::Red;
constexpr engine::Color3 kSame = colors::White;
constexpr double kReplayInterval = 0.5;

// An id without a row in cfg_jobs gives an empty text, so the labels then show their prefix alone.
std::string jobName(int mainp) {
  auto it = ConfigData::cfg_jobs.find(mainp);
  return it == ConfigData::cfg_jobs.end() ? "" : it->second;
}

// Main attributes run from 1 to 3; another value, such as 0, leaves the label empty.
std::string mainPropText(int mainp) {
  switch (mainp) {
    case 1: return "메인속성：힘";
    case 2: return "메인속성：민첩";
    case 3: return "메인속성：지능";
    default: return "";
  }
}

// Sets the touch state and the brightness together, so a locked button also looks locked.
void enable(::ui::Button* b, bool on) {
  b->setEnabled(on);
  b->setBright(on);
}

}  // namespace

// ---------------------------------------------------------------- the entry

void PartnerEntryEnforce::onLoad() {
  name_ = child<::ui::Text>("lbl_name");
  mainProp_ = child<::ui::Text>("main_prop");
  job_ = child<::ui::Text>("lbl_job");
  head_ = child<::ui::ImageView>("header_img");
  // Shared by both buttons: false leads to training, true to mastery. Both need a shown partner,
  // so a partner list that has not arrived yet ends in the loading message.
  auto open = [this](bool mastery) {
    if (!partnerUI(client()).shownPartner()) {
      client().messageManager().show(kLoading);
      return;
    }
    if (!mastery) {
      // Mastery needs hero level 25: at ulv 24 the test fails and the message below appears, at 25
      // the dialog opens. Plain training has no level test here.
      client().dialogManager().showDialog("PartnerEnforce");
    } else if (client().user().ulv > 24) {
      client().dialogManager().showDialog("PartnerSelectTrain");
    } else {
      client().messageManager().show("캐릭터 25레벨 용병 마스터리 육성 기능 오픈");
    }
  };
  onClick("btn_public", [open] { open(false); });
  onClick("btn_Expertise", [open] { open(true); });
  onClick("btn_close", [this] { close(); });
}

// With no partner shown the labels keep their earlier texts. The level printed is the hero's, not
// a value of the partner.
void PartnerEntryEnforce::onShow() {
  const PartnerRecord* p = partnerUI(client()).shownPartner();
  if (!p) return;
  name_->setString(fmt::format("Lv.{} {}", client().user().ulv, p->name));
  head_->loadTexture(getPartnerHead(p->picindex));
  mainProp_->setString(mainPropText(p->mainp));
  job_->setString("직업：" + jobName(p->mainp));
}

// ---------------------------------------------------------------- training

void PartnerEnforce::onLoad() {
  name_ = child<::ui::Text>("lbl_name");
  mainProp_ = child<::ui::Text>("main_prop");
  job_ = child<::ui::Text>("lbl_job");
  head_ = child<::ui::ImageView>("header_img");
  coinCost_ = child<::ui::Text>("lbl_coin_cost");
  // Widgets are numbered from 1, so place 0 of these arrays stays null and k can be used directly
  // as the attribute number in trainedValue.
  for (int k = 1; k <= 4; ++k) {
    inForce_[k] = child<::ui::Text>("lbl_" + std::to_string(k));
    candidate_[k] = child<::ui::Text>("lbl_" + std::to_string(k) + "_new");
  }
  resultTitle_ = child<::ui::Text>("lbl_1_new_1");
  number_ = child<::ui::Text>("lbl_num");
  before_ = child<::ui::Widget>("panel_before");
  after_ = child<::ui::Widget>("panel_after");
  accept_ = child<::ui::Button>("btn_accept");
  cancel_ = child<::ui::Button>("btn_cancel");
  close_ = child<::ui::Button>("btn_close");
  // The tier is captured by value, so each button keeps its own number after the loop has moved
  // on.
  for (int t = 1; t <= 4; ++t) {
    tiers_[t] = child<::ui::Button>("btn_enforce_" + std::to_string(t));
    onClick(tiers_[t], [this, t] { enforce(t); });
  }
  onClick(accept_, [this] { accept(); });
  onClick(cancel_, [this] { cancel(); });
  onClick(close_, [this] { close(); });
}

// Looks the partner up afresh at each use instead of keeping a pointer: the tab holds its records
// in a vector that a reload rebuilds, which would leave an old pointer dangling. Null when the id
// is no longer in the list.
PartnerRecord* PartnerEnforce::partner() const { return partnerUI(client()).findPartner(partnerid_); }

void PartnerEnforce::onShow() {
  // 1 means single trainings and 2 a batch, which batchEnforce sets. Resetting it here keeps
  // accept and cancel from treating a new opening as the rest of an old batch.
  enforceType = 1;
  // A batch cut short by a closing (a logout among them) leaves nothing running or locked.
  stopTimer();
  enable(close_, true);
  const PartnerRecord* shown = partnerUI(client()).shownPartner();
  // The dialog stays bound to the partner shown at opening, even if the tab moves to another one
  // later. 0 stands for no partner.
  partnerid_ = shown ? shown->partnerid : 0;
  int L = client().user().ulv;
  coinCost_->setString(fmt::format("금화 {}", shortestDecimal(trainingGold(L))));
  if (const PartnerRecord* p = partner()) {
    name_->setString("Lv." + std::to_string(L) + " " + p->name);
    head_->loadTexture(getPartnerHead(p->picindex));
    job_->setString("직업：" + jobName(p->mainp));
    mainProp_->setString(mainPropText(p->mainp));
  }
  showBefore();
}

void PartnerEnforce::onClose() {
  // Whatever closed the dialog (a logout included), the replay stops here.
  stopTimer();
}

void PartnerEnforce::stopTimer() {
  // Handle 0 means that no replay runs, which is also what replaying() tests. Clearing it after
  // unscheduling makes a second call harmless.
  if (timer_ != 0) client().scheduler().unscheduleGlobal(timer_);
  timer_ = 0;
}

// Draws the four attributes from oldProps, the bonus in force, without looking at a waiting
// candidate.
void PartnerEnforce::drawInForce() {
  const PartnerRecord* p = partner();
  if (!p) return;
  double L = client().user().ulv;
  for (int k = 1; k <= 4; ++k) inForce_[k]->setString(shortestDecimal(trainedValue(*p, k, L, p->oldProps)));
}

void PartnerEnforce::enableTiers(bool on) {
  for (int t = 1; t <= 4; ++t) enable(tiers_[t], on);
}

// The resting state: no candidate is up for a choice, so accept and cancel are locked and the
// tiers take presses.
void PartnerEnforce::showBefore() {
  before_->setVisible(true);
  after_->setVisible(false);
  enable(accept_, false);
  enable(cancel_, false);
  enableTiers(true);
  drawInForce();
}

// Sets the candidate in newProps against the bonus in oldProps. It serves both the single training
// and every step of a replay, and it unlocks accept and cancel, which the replay has to lock again
// afterwards.
void PartnerEnforce::showResult() {
  const PartnerRecord* p = partner();
  before_->setVisible(false);
  after_->setVisible(true);
  enable(accept_, true);
  enable(cancel_, true);
  resultTitle_->setVisible(false);
  number_->setVisible(false);
  // The panels have already been switched at this point; without a candidate the value labels keep
  // their texts.
  if (!p || !p->newProps) return;
  double L = client().user().ulv;
  for (int k = 1; k <= 4; ++k) {
    double old = trainedValue(*p, k, L, p->oldProps);
    double now = trainedValue(*p, k, L, *p->newProps);
    inForce_[k]->setString(shortestDecimal(old));
    ::ui::Text* label = candidate_[k];
    // With 120 in force, a candidate of 135 reads "135( +15)" in green and one of 110 reads "110(
    // -10)" in red. An equal value has no bracket and is white.
    if (now > old) {
      label->setString(shortestDecimal(now) + "( +" + shortestDecimal(now - old) + ")");
      label->setTextColor(kRise);
    } else if (now < old) {
      label->setString(shortestDecimal(now) + "( -" + shortestDecimal(old - now) + ")");
      label->setTextColor(kFall);
    } else {
      label->setString(shortestDecimal(now));
      label->setTextColor(kSame);
    }
  }
}

// Tier 1 is paid in gold and goes through the batch dialog, even for one training. Tiers 2 to 4
// are single gem trainings that ask for consent until it has been given once in this run.
void PartnerEnforce::enforce(int tier) {
  if (tier == 1) {
    // This dialog passes itself as the parent, so the results come back to its batchEnforce. Mode
    // 1 ignores the lock fields, hence the plain ones.
    client().dialogManager().showDialog<PartnerEnforceBatch>(
        "PartnerEnforceBatch", BatchOpening{this, partnerid_, 1, {1, 1, 1, 1, 1}});
    return;
  }
  if (num == 0) {
    // Indexed by tier, so tier 2 finds "20"; the two empty texts fill the places of 0 and 1.
    static const char* gems[] = {"", "", "20", "60", "200"};
    std::string text = fmt::format(
        "고급 육성 20젬, 프리미엄 60젬,\n지존 200젬을 소비합니다.\n현재 육성 소비 {}젬, 계속하시겠습니까?",
        gems[tier]);
    client().alertManager().yesno("용병 육성", {client().RTE(text, 25, colors::White)}, [this, tier] {
      // Set only on a yes, so after a no the question comes back at the next press.
      num = 1;
      train(tier);
    });
    return;
  }
  train(tier);
}

// Sends one gem training. The VIP level is tested before sending; the gems leave the local
// inventory only when the reply is a success.
void PartnerEnforce::train(int tier) {
  struct Gate {
    int vip;
    double gems;
    const char* refusal;
  };
  // Places 0 and 1 are fillers so that the tier is the index: tier 3 needs VIP 5 and costs 60
  // gems.
  static const Gate gates[] = {{},
                               {},
                               {2, 20, "VIP2 이상만 고급육성 진행 가능"},
                               {5, 60, "VIP5 이상만 프리미엄 육성 진행 가능"},
                               {8, 200, "VIP8 이상만 지존육성 진행 가능"}};
  // Must stand before the lookup, since the table ends at place 4.
  if (tier < 2 || tier > 4) return;
  const Gate& g = gates[tier];
  if (client().user().vip < g.vip) {
    client().messageManager().show(g.refusal);
    return;
  }
  // The id is captured because the dialog may be bound to another partner when the reply comes.
  // The result is stored on the partner that was trained and drawn only if the dialog still shows
  // that one.
  long long pid = partnerid_;
  call<TrainingCandidate>(client(), "upPartner", util::Json::array({pid, tier}),
                          client().shellService().stayToken(), trainingCandidateReply(),
                          [this, pid, g](const Reply<TrainingCandidate>& r) {
                            if (!r) {
                              client().messageManager().show(r.text());
                              return;
                            }
                            client().messageManager().show("젬-" + shortestDecimal(g.gems), kYellow);
                            // Item id 2 is the gem balance here, as 1 is the gold in the batch
                            // dialog. The charge is booked before the partner is looked up, so it
                            // counts even if the partner is gone.
                            client().inventory().addItem(2, util::Json(-g.gems));
                            PartnerRecord* p = partnerUI(client()).findPartner(pid);
                            if (!p) return;
                            // The candidate waits on the record and has no effect on oldProps
                            // until confirm succeeds.
                            p->newProps = r->props;
                            if (pid == partnerid_ && isOpen()) showResult();
                          });
}

// Asks the server to put the candidate in force, then updates the record, the tab and this dialog.
// The callback then runs only after a yes, and only while the dialog is still open for the same
// partner.
void PartnerEnforce::confirm(std::function<void()> then) {
  long long pid = partnerid_;
  call<Done>(client(), "comfirmPartner", util::Json::array({pid}), client().shellService().stayToken(),
             doneResult(), [this, pid, then](const Reply<Done>& r) {
               // Only the server's yes makes the candidate the bonus in force.
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               PartnerRecord* p = partnerUI(client()).findPartner(pid);
               if (p && p->newProps) {
                 int L = client().user().ulv;
                 // updateSecondProps works on copies, so the secondary values needed for the
                 // change message do not get into the stored tables.
                 PropTable before = p->oldProps, after = *p->newProps;
                 updateSecondProps(before, p->mainp, L);
                 updateSecondProps(after, p->mainp, L);
                 client().messageManager().showEquipChange(before, after);
                 p->oldProps = *p->newProps;
                 // The text form is rewritten along with the table so that both describe the same
                 // bonus.
                 p->oldep = propTableToString(p->oldProps);
                 partnerUI(client()).refreshView();
               }
               // The values in force are the server's: its record of the partner is fetched again.
               partnerUI(client()).reloadPartner(pid, [this, pid] {
                 if (pid == partnerid_ && isOpen()) drawInForce();
               });
               // Past this line only the dialog is concerned. If it was closed during the request,
               // the record is already updated, but a batch does not go on by itself.
               if (pid != partnerid_ || !isOpen()) return;
               drawInForce();
               if (then) then();
             });
}

// A single training returns to the resting state. In a batch the accepted result is confirmed
// first, and the remaining trainings are requested only after that yes.
void PartnerEnforce::accept() {
  if (enforceType == 1) {
    confirm([this] { showBefore(); });
    return;
  }
  confirm([this] {
    // A batch of 10 that came back with 6 left goes on with those 6; with 0 left it is finished
    // and the close button is released.
    if (left == 0) {
      showBefore();
      enable(close_, true);
    } else {
      continueBatch();
    }
  });
}

// Sends no refusal to the server: without a confirmation oldProps simply stays. A batch with
// trainings left goes on at once.
void PartnerEnforce::cancel() {
  if (enforceType == 1 || left == 0) {
    showBefore();
    enable(close_, true);
    return;
  }
  continueBatch();
}

// Requests only the remaining trainings but hands the original size on to batchEnforce, so the
// count in the title runs through the whole batch. With count 10, first 6 and then 2 left, the
// titles name the 4th and then the 8th training.
void PartnerEnforce::continueBatch() {
  long long pid = partnerid_;
  int size = count;
  std::string cond = selects;
  call<TrainingBatch>(client(), "upPartnerTen", util::Json::array({pid, cond, left}),
                      client().shellService().stayToken(), trainingBatchReply(),
                      [this, pid, size, cond](const Reply<TrainingBatch>& r) {
                        if (pid != partnerid_ || !isOpen()) return;
                        if (!r) {
                          client().messageManager().show(r.text());
                          // The replay left the close button locked; after a refusal there may be
                          // no further result, so the player must be able to leave.
                          enable(close_, true);
                          return;
                        }
                        batchEnforce(size, r->results, r->left, cond);
                      });
}

void PartnerEnforce::batchEnforce(int batchCount, const std::vector<PropTable>& results, int batchLeft,
                                  const std::string& batchSelects) {
  // A running replay has to end before its results and its handle are replaced, otherwise the old
  // timer could no longer be stopped.
  stopTimer();
  enforceType = 2;
  count = batchCount;
  // Keeps count - left between 0 and the batch size, so a reply with 12 left of 10 is taken as 10.
  left = std::clamp(batchLeft, 0, batchCount);
  selects = batchSelects;
  results_ = results;
  tick_ = 0;
  enable(accept_, false);
  enable(cancel_, false);
  enableTiers(false);
  resultTitle_->setVisible(false);
  number_->setVisible(true);
  number_->setString(kRunning);
  before_->setVisible(false);
  after_->setVisible(true);
  // With no results the timer callback would return at its first test and never reach endReplay,
  // leaving the buttons locked.
  if (results_.empty()) {
    endReplay();
    return;
  }
  enable(close_, false);
  // A global timer is not bound to the dialog's widgets, which is why onShow, onClose and
  // endReplay have to stop it through the handle.
  timer_ = client().scheduler().scheduleGlobal(
      [this] {
        if (tick_ >= results_.size()) return;
        // Each step overwrites the candidate, so after the last one newProps holds the final
        // result, the one that accept and cancel are about.
        if (PartnerRecord* p = partner()) p->newProps = results_[tick_];
        ++tick_;
        showResult();
        // showResult has just unlocked the choice and hidden the number. Both are undone here, or
        // the player could confirm a result in the middle of the replay.
        enable(accept_, false);
        enable(cancel_, false);
        enable(close_, false);
        number_->setVisible(true);
        number_->setString(kRunning);
        // The last result ends the replay within the same step. Four results are thus drawn over
        // about two seconds, and the choice opens with the fourth.
        if (tick_ == results_.size()) endReplay();
      },
      kReplayInterval);
}

// Opens the choice on the last result. Close stays locked until accept or cancel finds nothing
// left, or a continuation is refused.
void PartnerEnforce::endReplay() {
  stopTimer();
  enable(accept_, true);
  enable(cancel_, true);
  enable(close_, false);
  enableTiers(false);
  resultTitle_->setVisible(true);
  // With count 10 and left 6 the title names the 4th training; if none was run, the number keeps
  // its running text.
  if (count - left > 0) {
    number_->setVisible(true);
    number_->setString(fmt::format("{}번째 육성", count - left));
  }
  // The gold was taken for the whole batch at its start; the server charged
  // only the trainings it ran.
  client().shellService().loadUinfo();
}

// ---------------------------------------------------------------- the batch dialog

void PartnerEnforceBatch::onLoad() {
  for (int n = 1; n <= 5; ++n) {
    boxes_[n] = child<::ui::CheckBox>("checkBox_" + std::to_string(n));
    labels_[n] = child<::ui::Text>("lb_" + std::to_string(n));
    boxes_[n]->addEventListener([this](::ui::CheckBox*, ::ui::CheckBox::EventType e) {
      skillNum += e == ::ui::CheckBox::EventType::Selected ? 1 : -1;
    });
  }
  cost_ = child<::ui::Text>("lb_cost");
  // The widget names end in the batch size, so btn_10 starts ten trainings.
  for (int size : ENFORCE) onClick("btn_" + std::to_string(size), [this, size] { start(size); });
  onClick("btn_close", [this] { close(); });
}

// Sets the dialog up for training (mode 1) or mastery (mode 2): the five conditions, their labels
// and the price of one training. Ticks from an earlier opening are cleared.
void PartnerEnforceBatch::onShow(const BatchOpening& o) {
  boxlist.clear();
  skillNum = 0;
  parent = o.parent;
  partnerid = o.partnerid;
  showType = o.showType;
  lock = o.lock;
  // The number of kept mastery values, each of which costs 20 gems per training; training has no
  // locks and so no gem cost.
  use = showType == 2 ? lockedCount(lock) : 0;
  static const char* trainingLabels[] = {"",          "힘 상승",   "민첩 상승",
                                         "지능 상승", "인내 상승", "종합 능력치 상승"};
  static const char* masteryLabels[] = {
      "", "힘 마스터리 상승", "민첩 마스터리 상승", "지능 마스터리 상승", "인내 마스터리 상승", "마력 증가"};
  for (int n = 1; n <= 5; ++n) {
    ::ui::CheckBox* b = boxes_[n];
    b->setSelected(false);
    // A lock field of 0 keeps its value, so a rise of it cannot be a condition and its box is
    // closed. Boxes count from 1 and locks from 0: box 3 reads lock[2].
    bool kept = showType == 2 && lock[static_cast<size_t>(n - 1)] == 0;
    b->setTouchEnabled(!kept);
    b->setBright(!kept);
    if (!kept) boxlist.push_back(b);
    labels_[n]->setString(showType == 2 ? masteryLabels[n] : trainingLabels[n]);
  }
  int L = client().user().ulv;
  if (showType == 2) {
    double gold = masteryGold(L);
    // With two values kept the label names 40 gems per training beside the gold.
    cost_->setString(use > 0
                         ? fmt::format("매회 육성 시, {}금전과 {}젬 소비", shortestDecimal(gold), use * 20)
                         : fmt::format("매회 육성 시, {}금전 소비", shortestDecimal(gold)));
  } else {
    cost_->setString(fmt::format("매회 육성 시, {}금전 소비", shortestDecimal(trainingGold(L))));
  }
}

// Joins the numbers of the ticked boxes: ticks on 1, 3 and 5 give "1|3|5". No tick gives an empty
// text, which start() turns away.
std::string PartnerEnforceBatch::conditions() const {
  std::string out;
  for (int n = 1; n <= 5; ++n)
    if (boxes_[n]->isSelected()) out += (out.empty() ? "" : "|") + std::to_string(n);
  return out;
}

// Checks the conditions and the funds, orders the batch, books the cost on success and passes the
// results to the parent dialog. The two modes differ in price, request and type of parent.
void PartnerEnforceBatch::start(int size) {
  selects = conditions();
  num = size;
  if (selects.empty()) {
    client().messageManager().show("선별 조건 선택");
    return;
  }
  User& u = client().user();
  int L = u.ulv;
  long long pid = partnerid;
  std::string cond = selects;
  if (showType != 2) {
    // The hero must own the gold for the full size in advance, so a batch of 50 needs fifty times
    // the single price.
    double gold = trainingGold(L) * size;
    if (u.ucoin < gold) {
      client().messageManager().show("금전부족");
      return;
    }
    call<TrainingBatch>(
        client(), "upPartnerTen", util::Json::array({pid, cond, size}), client().shellService().stayToken(),
        trainingBatchReply(), [this, gold, size, cond, target = parent](const Reply<TrainingBatch>& r) {
          if (!r) {
            client().messageManager().show(r.text());
            return;
          }
          client().messageManager().show(" -금전*" + shortestDecimal(gold));
          client().inventory().addItem(1, util::Json(-gold));
          // The cast gives null for a missing parent or one of another type. If the training
          // dialog has been closed, the gold is still booked but nothing is replayed.
          if (auto* training = dynamic_cast<PartnerEnforce*>(target); training && training->isOpen())
            training->batchEnforce(size, r->results, r->left, cond);
          if (isOpen()) close();
        });
    return;
  }
  double gold = masteryGold(L) * size;
  // Two kept values and a size of 10 make 2 * 10 * 20 = 400 gems.
  double gems = use * size * 20.0;
  if (u.ucoin < gold) {
    client().messageManager().show("금전부족");
    return;
  }
  if (u.ug < gems) {
    client().messageManager().show("젬 부족");
    return;
  }
  // The request is a flat list: the partner, the five lock fields in order, the conditions, then
  // the size.
  util::Json params = util::Json::array({pid});
  for (int l : lock) params.push_back(l);
  params.push_back(cond);
  params.push_back(size);
  call<MasteryBatch>(
      client(), "skillzhuanjingTen", params, client().shellService().stayToken(), masteryBatchReply(),
      [this, gold, gems, size, cond, target = parent](const Reply<MasteryBatch>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return;
        }
        client().messageManager().show(" -금전*" + shortestDecimal(gold));
        if (gems > 0) client().messageManager().show(" -젬*" + shortestDecimal(gems));
        client().inventory().addItem(1, util::Json(-gold));
        client().inventory().addItem(2, util::Json(-gems));
        if (auto* mastery = dynamic_cast<PartnerSelectTrain*>(target); mastery && mastery->isOpen())
          mastery->batchEnforce(size, r->results, r->left, cond);
        if (isOpen()) close();
      });
}

}  // namespace game
