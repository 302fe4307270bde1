/*
 * Drives three event dialogs that sell packages or hand out rewards for gems spent and growth
 * points. Each asks for its state in onShow and draws from the decoded reply. A click is checked
 * against the state last received where the dialog has a rule for it, then sent, and gems are
 * debited and rewards granted in the reply's callback. Activity41 also remembers, across its own
 * instances, that the package was sent in the current stay, so that the question is not asked
 * twice.
 */
#include "game/events/act_buff.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {
namespace {

// The stay in the game in which the New Year package was bought: the flag
// lasts as long as the program runs, but a logout ends the stay, so the next
// account is asked again.
std::weak_ptr<bool>& packageSentStay() {
  static std::weak_ptr<bool> stay;
  return stay;
}

// In the order of img_item1 to img_item3.
constexpr const char* kPieceImages[3] = {"res/equip/3024.png", "res/equip/5025.png", "res/equip/12027.png"};

// What Activity51 shows for a stage: name and colour, three award lines and the hourly earning
// line. Entry 0 serves just as the name of the starting stage; its other texts are empty because
// awardText and earningText start at 1.
struct StageText {
  const char* buff;
  engine::Color3 colour;
  const char* award[3];
  const char* lastEarning;
};
const StageText kStages[4] = {
    {"성장중", colors::Green, {"", "", ""}, ""},
    {"슬픈 어릿광대",
     colors::Blue3,
     {"슬픈 어릿광대 *3일\n", "메인속성+10%\n", "강화석*200\n인챈트먼지*20\n"},
     "매 시간마다 성장포인트 1 획득"},
    {"초보의 짖궂은 장난",
     colors::Purple,
     {"초보의 짖궂은 장난 *3일\n", "체력 20%\n피해+20%\n", "강화석 * 300\n인첸트먼지 *30\n"},
     "매 시간마다 성장포인트 2 획득"},
    {"독충의 왕",
     colors::Gold,
     {"독충의 왕 *1일\n", "금화, 경험치, 드랍률 두배\n", "강화석*500\n인챈트의 먼지 *50\n전속칭호 독충의 왕\n"},
     "매 시간마다 성장포인트 3 획득"},
};

}  // namespace

// ---------------------------------------------------------------- Activity40

void Activity40::build() {
  for (int i = 1; i <= 3; ++i) {
    onClick(fmt::format("btn_buy{}", i), [this, i] { buy(i); });
  }
  // Offer 4 is the set of three pieces; offers 1 to 3 are the single ones.
  onClick("btn_buy4", [this] { buy(4); });
}

void Activity40::onShow() {
  for (int i = 0; i < 3; ++i) child<ui::ImageView>(fmt::format("img_item{}", i + 1))->loadTexture(kPieceImages[i]);
  send<Act40Info>("getAct40Info", nullptr, act40InfoReply(), [this](const Act40Info& a) {
    child<ui::Text>("lbl_time")->setString(a.time);
    // Kept for the checks in buy, which run later on a click, so it is stored before redraw reads
    // it.
    state_ = a.state;
    client().shellService().showBuff();
    redraw();
  });
}

// A key missing from the state closes the piece, so an unknown piece is not offered.
bool Activity40::pieceBought(int i) const {
  auto it = state_.find(fmt::format("v{}", i));
  return it == state_.end() || it->second != 0;
}

// Decides whether the set is closed. Here a missing key does not count as bought, the reverse of
// pieceBought: with an empty state this is false while pieceBought(1) is true.
bool Activity40::anyPieceBought() const {
  for (int i = 1; i <= 3; ++i) {
    auto it = state_.find(fmt::format("v{}", i));
    if (it != state_.end() && it->second != 0) return true;
  }
  return false;
}

void Activity40::redraw() {
  for (int i = 1; i <= 3; ++i) {
    const bool bought = pieceBought(i);
    setVisible(*child(fmt::format("btn_buy{}", i)), !bought);
    child(fmt::format("lbl_state{}", i))->setVisible(bought);
  }
}

void Activity40::buy(int offer) {
  Client& c = client();
  // One piece bought closes the set, while a single piece is closed by its own key alone. With v1
  // = 1 and v2 = v3 = 0, offers 1 and 4 are refused and 2 and 3 stay open.
  const bool closed = offer == 4 ? anyPieceBought() : pieceBought(offer);
  if (closed) return c.messageManager().show("이미 구매");
  // Offers count from 1 and the prices from 0: offer 3 costs kPrices[2], 288 gems.
  const int price = kPrices[static_cast<size_t>(offer - 1)];
  const std::string message =
      offer == 4 ? fmt::format("구매 시,  {}젬 소비，구매하시겠습니까?", price)
                 : fmt::format("해당 전속 장비 구매 시,  {}젬 소비，1부위 장비 구매 후, 3 세트 장비 패키지 구매불가，구매하시겠습니까?",
                               price);
  confirmGems(
      "구매 확인", message, price, true,
      [this, offer, price] {
        send<Done>("getAct40Reward", util::Json::array({offer}), doneResult(), [this, price](const Done&) {
          // Debited when the reply has arrived, not at the confirmation, so the gem count shown
          // does not drop for a request that was never answered.
          debitGems(price);
          client().shellService().showBuff();
          client().messageManager().show("성공");
        });
      },
      "구매 시 필요한 젬 부족");
}

// ---------------------------------------------------------------- Activity41
void Activity41::build() {
  // Looked up once here and used by redraw, so build has to run first.
  list_ = child<ui::ListView>("list_item");
  list_->setItemsMargin(0);
  onClick("btn_buy", [this] { buyPackage(); });
}

void Activity41::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<Act41State>("getAct41Info", nullptr, act41InfoReply(), [this](const Act41State& s) { redraw(s); });
}

// Stores the state for claim and rebuilds the five rows from a fresh clone of the row layout each.
// The old rows go first, otherwise a second call would append five more.
void Activity41::redraw(const Act41State& s) {
  state_ = s;
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/activity41-item.json"));
  list_->removeAllItems();
  for (int i = 0; i < 5; ++i) {
    const Step& k = kSteps[static_cast<size_t>(i)];
    auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
    row->setName(fmt::format("step_{}", i + 1));
    child<ui::Text>(row.get(), "lbl_num")->setString(fmt::format("빨간 주머니{}", k.pouches));
    child<ui::Text>(row.get(), "lbl_cost")->setString(fmt::format("현재 이미 소비{}", k.spent));
    auto* b = child<ui::Button>(row.get(), "btn_reward");
    // The title tells claimed from unclaimed and says nothing about the gems spent. The button
    // stays clickable in both cases; claim does the checking.
    b->setTitleText(s.claimed[static_cast<size_t>(i)] == 1 ? "이미 수령" : "수령");
    onClick(b, [this, i] { claim(i + 1); });
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
  child<ui::Text>("lbl_total")->setString(fmt::format("젬 소비: {}", util::numText(s.spent)));
}

// Steps count from 1, the arrays from 0. Step 2 needs kSteps[1].spent, 1888 gems: with 1500 spent
// it is refused as not yet active, and that test comes before the one for an earlier claim.
void Activity41::claim(int step) {
  const Step& k = kSteps[static_cast<size_t>(step - 1)];
  if (state_.spent < k.spent) return client().messageManager().show("미활성");
  if (state_.claimed[static_cast<size_t>(step - 1)] == 1) return client().messageManager().show("이미 수령 ");
  send<util::Json>("getAct41Reward2", util::Json::array({step}), act41StepReply(),
                   [this](const util::Json& rewards) { grantItems(rewards, EquipGrantText::LvGrade, false, true); });
}

bool Activity41::packageSent() const {
  auto sent = packageSentStay().lock();
  // Both tokens are locked and compared by identity. The test for null comes first, since two
  // expired tokens would compare equal and look like a package already sent.
  return sent && sent == client().shellService().stayToken().lock();
}

void Activity41::buyPackage() {
  // The question is asked until a purchase was sent in this stay; after that the click sends at
  // once.
  if (packageSent()) return sendPackage();
  Client& c = client();
  c.alertManager().yesno(
      "구매 확인", {c.RTE(fmt::format("설날 패키지 구매 시, {}젬 소비 ", kPackagePrice), 25, kWhiteText)},
      [this] { sendPackage(); }, std::string("확 인"), std::string("취소"));
}

void Activity41::sendPackage() {
  Client& c = client();
  // Checked here rather than in buyPackage, so that both ways in, with and without the question,
  // pass through it.
  if (c.user().ug < kPackagePrice) return c.messageManager().show("젬 부족");
  // Noted at sending, before the reply, so a purchase that fails also spares the next question.
  packageSentStay() = c.shellService().stayToken();
  send<Act41Package>("getAct41Reward1", nullptr, act41PackageReply(), [this](const Act41Package& p) {
    debitGems(kPackagePrice, "젬 -{}", colors::PureYellow);
    redraw(p.state);
    grantItems(p.rewards, EquipGrantText::LvGrade);
  });
}

// ---------------------------------------------------------------- Activity51
RichMessage Activity51::awardText(Client& c, int stage) {
  // The clamp keeps the index inside the table and off the empty entry 0: stage 0 gives the texts
  // of 1, stage 7 those of 3.
  const StageText& t = kStages[std::clamp(stage, 1, 3)];
  return {c.RTE(t.award[0], 18, colors::Gold), c.RTE(t.award[1], 18, colors::Green),
          c.RTE(t.award[2], 18, colors::Purple)};
}

// The first three parts are the same at every stage; just the last line, the points earned per
// hour, comes from the table.
RichMessage Activity51::earningText(Client& c, int stage) {
  const StageText& t = kStages[std::clamp(stage, 1, 3)];
  return {c.RTE("상점 갱신", 20, colors::EarningViolet),
          c.RTE(", 원소의힘 고급연구, 소탕 구매, BOSS 도전권을 구매하면 5의 성장치를 얻을 수 있습니다,", 20,
                colors::DarkBrown),
          c.RTE("팀 전투에서  우승 시, 성장치 20포인트 획득,", 20, colors::EarningViolet),
          c.RTE(t.lastEarning, 20, colors::Sunflower)};
}

void Activity51::build() {
  // No check of points or stage is made before sending. The growth record in the reply says what
  // to draw next.
  onClick("btn_get", [this] {
    send<Act51Reward>("getAct51Reward", nullptr, act51RewardReply(), [this](const Act51Reward& r) {
      redraw(r.growth);
      client().shellService().showBuff();
      grantItems(r.rewards, EquipGrantText::LvGrade);
    });
  });
}

void Activity51::onShow() {
  send<Act51Info>("getAct51Info", nullptr, act51InfoReply(), [this](const Act51Info& a) {
    redraw(a.growth);
    child<ui::Text>("lbl_time")->setString(a.timenote);
  });
}

void Activity51::redraw(const Act51Growth& g) {
  Client& c = client();
  // Limited to 0 to 600 for the label and the bar: 750 points read as 600/600 and 100 percent, and
  // 299 points fill the bar to 49, as the fraction is cut.
  const double points = std::clamp(g.points, 0.0, static_cast<double>(kTopPoints));
  child<ui::Text>("lbl_grow")->setString(fmt::format("성장치 {}/600", util::numText(points)));
  child<ui::LoadingBar>("pbr_grow")->setPercent(static_cast<float>(std::min(100, static_cast<int>(points / kTopPoints * 100))));
  auto* buff = child<ui::Text>("lbl_buff");
  // The stage comes from the reply and indexes kStages, so a value outside 0 to 3 gets an empty
  // label instead of a read past the table.
  if (g.stage >= 0 && g.stage <= 3) {
    buff->setString(kStages[g.stage].buff);
    buff->setTextColor(kStages[g.stage].colour);
  } else {
    buff->setString("");
  }
  // The panels describe the stage to reach next: 0 shows 1, 2 shows 3, and 3 stays at 3.
  const int next = std::min(g.stage + 1, 3);
  for (const char* name : {"pnl_award", "pnl_info"}) child(name)->removeAllChildren(true);
  createRichText(c, *child("pnl_award"), awardText(c, next));
  createRichText(c, *child("pnl_info"), earningText(c, next));
  // Needs both the last stage and full points. Stage 3 with 400 points still shows the button.
  const bool done = g.stage == 3 && g.points >= kTopPoints;
  setVisible(*child("btn_get"), !done);
  child("lbl_done")->setVisible(done);
}

}  // namespace game
