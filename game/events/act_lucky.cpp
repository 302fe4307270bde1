/*
 * Runs a number-picking game with six cards and three phases, each with a threshold and a reward.
 * The info reply stores the thresholds before the state is drawn, as the state can only be judged
 * against them. Drawing the state decides what a tap means: while a phase reward waits, it claims
 * that reward; otherwise it picks a card, free or for gems. An accepted pick redraws the state,
 * credits the grants and turns all six cards over. Cards are locked from the moment a pick is sent
 * until it is refused or the turn has ended.
 */
#include "game/events/act_lucky.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/actions_basic.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kCardPick = "res/ui/img_activity/images_22_02.png";
constexpr const char* kCardPicked = "res/ui/img_activity/images_22_03.png";
constexpr const char* kCardClaim = "res/ui/img_activity/images_22_07.png";
// Phases 0, 1 and 2 give images_22_04 to images_22_06.
std::string phasePicture(int phase) {
  return fmt::format("res/ui/img_activity/images_22_0{}.png", phase + 4);
}

// Both values lose their fraction first. A divisor below 1 gives 0 instead of a division by zero,
// which covers thresholds that have not arrived.
long long mod(double a, double b) {
  const long long m = static_cast<long long>(b);
  return m > 0 ? static_cast<long long>(a) % m : 0;
}

}  // namespace

// Three picks plus half the VIP level, with halves rounded up: level 0 gives 3, level 1 gives 4,
// level 3 gives 5. A negative level counts as 0.
int Activity19::freePicks(int v) { return 3 + static_cast<int>(std::lround(std::max(0, v) / 2.0)); }

// Progress is taken modulo the third threshold. With thresholds 10, 30, 60 and v2 = 75 the place
// is 15: reached when v4 is 0, not when it is 1. The place never equals the third threshold
// itself, so the last phase tests for a full cycle (place 0), and v2 != 0 keeps a count of zero
// from passing as one.
bool Activity19::phaseReached(const LuckyState& s, const std::vector<double>& t) {
  if (t.size() < 3 || t[2] <= 0) return false;
  const long long at = mod(s.v2, t[2]);
  if (s.v4 == 0) return at >= t[0];
  if (s.v4 == 1) return at >= t[1];
  if (s.v4 == 2) return s.v2 != 0 && at == 0;
  return false;
}

// A v4 of 3 keeps the third threshold, and any value outside 1 to 3 uses the first. Fewer than
// three thresholds give 0.
double Activity19::target(const LuckyState& s, const std::vector<double>& t) {
  if (t.size() < 3) return 0;
  if (s.v4 == 1) return t[1];
  if (s.v4 == 2 || s.v4 == 3) return t[2];
  return t[0];
}

void Activity19::build() {
  for (int i = 1; i <= 6; ++i) onClick(fmt::format("btn{}", i), [this, i] { tap(i); });
}

void Activity19::setCards(bool on) {
  for (int i = 1; i <= 6; ++i) child<ui::Widget>(fmt::format("btn{}", i))->setTouchEnabled(on);
}

void Activity19::setLucks(bool on) {
  for (int i = 1; i <= 6; ++i) child<ui::Widget>(fmt::format("Img_luck{}", i))->setVisible(on);
}

void Activity19::onShow() {
  setCards(true);
  // Despite its name this holds the number of free picks, not the VIP level. It is set before the
  // request because drawState subtracts the used picks from it.
  vip = freePicks(client().user().vip);
  send<LuckyInfo>("getAct19Info", nullptr, act19InfoReply(),
             [this](const LuckyInfo& i) {
               Client& c = client();
               child<ui::Text>("lbl_lucknum")->setString("행운의 숫자*" + i.lucky);
               for (size_t p = 0; p < 3; ++p) {
                 const bool has = i.leaders[p].has_value();
                 const int n = static_cast<int>(p + 1);
                 auto* head = child<ui::ImageView>(fmt::format("img_player{}", n));
                 auto* sex = child<ui::ImageView>(fmt::format("Img_playersex{}", n));
                 auto* name = child<ui::Text>(fmt::format("lbl_playername{}", n));
                 auto* value = child<ui::Text>(fmt::format("lbl_playernum{}", n));
                 auto* gift = child<ui::Text>(fmt::format("lbl_gift{}", n));
                 // A rank without a leader hides its five widgets, so nothing from the layout or
                 // an earlier showing stays visible.
                 for (ui::Widget* w : std::initializer_list<ui::Widget*>{head, sex, name, value, gift})
                   w->setVisible(has);
                 if (!has) continue;
                 const LuckyLeader& pl = *i.leaders[p];
                 loadExternalTexture(c, *head, getUserHeadImg(pl.ujob, pl.sex));
                 // The picture number runs downwards: sex 0 loads img_285.png, sex 1 img_284.png.
                 sex->loadTexture(fmt::format("res/ui/images/img_{}.png", 285 - pl.sex));
                 name->setString(pl.uname);
                 value->setString(pl.v6);
                 if (const auto& g = i.gifts[p]) {
                   const ItemRow* row = c.configData().item(g->itemid);
                   gift->setString((row ? row->name : std::string()) + g->count);
                 }
               }
               for (int k = 1; k <= 6; ++k) child<ui::Button>(fmt::format("btn{}", k))->setTitleText("");
               child<ui::Text>("lbl_rang_time")->setString(i.time);
               // Must come before drawState, which reads the thresholds from num.
               num = i.thresholds;
               drawState(i.state);
             });
}

// Does not unlock the cards when no phase is reached; the callers do that, and after a pick it
// waits for the end of the turn.
void Activity19::drawState(const LuckyState& s) {
  Clasestate = static_cast<int>(s.v4);
  auto* p1 = child<ui::Text>("lbl_phase1");
  auto* p2 = child<ui::Text>("lbl_phase2");
  auto* p3 = child<ui::Text>("lbl_phase3");
  if (s.v4 > 0) p1->setTextColor(colors::Green);
  if (s.v4 > 1) p2->setTextColor(colors::Purple);
  if (s.v4 == 3) p3->setTextColor(colors::Gold);
  // Phase colours are only added as v4 rises; this reset to white happens at 0 alone.
  if (s.v4 == 0)
    for (ui::Text* t : {p1, p2, p3}) t->setTextColor(kWhiteText);
  // Can fall below 0 once picks have been paid for, so the text shows at least 0. At VIP 4 there
  // are 5 picks, 2 of them shown as the VIP bonus.
  const double left = vip - s.v1;
  child<ui::Text>("lbl_Freenum")
      ->setString(fmt::format("무료  횟수：{}/{}(VIP 증정 횟수：{})", util::numText(std::max(0.0, left)), vip,
                              vip - 3));
  // Holds the picks already used, not those left; tap() compares it with vip.
  free = s.v1;
  child<ui::Text>("lbl_state")->setString(left <= 0 ? "(50젬 소비)" : "（이번 회 무료）");
  auto* nobility = child<ui::Text>("lbl_nobilitynum");
  // While a reward waits, card 5 alone takes taps and carries the phase picture; the other five
  // show the claim picture.
  if (phaseReached(s, num)) {
    setLucks(false);
    for (int k = 1; k <= 6; ++k) {
      auto* card = child<ui::Button>(fmt::format("btn{}", k));
      card->setTitleText("");
      card->loadTextureNormal(k == 5 ? phasePicture(Clasestate) : std::string(kCardClaim));
      card->setTouchEnabled(k == 5);
    }
  } else {
    for (int k = 1; k <= 6; ++k) child<ui::Button>(fmt::format("btn{}", k))->loadTextureNormal(kCardPick);
    // Overwrites the phase stored at the top, so tap() picks instead of claiming. This also
    // applies at v4 = 3, where no phase counts as reached.
    Clasestate = kPicking;
  }
  nobility->setString(fmt::format("전투시도: {}회", util::numText(s.v5)));
  const double t = target(s, num);
  // The place in the cycle of T3, the server's own third threshold.
  const double t3 = num.size() >= 3 ? num[2] : 0;
  child<ui::Text>("lbl_num")->setString(fmt::format("({}/{})", mod(s.v2, t3), util::numText(t)));
  child<ui::Text>("Label_84_2")->setString(fmt::format("，{}개 수집", util::numText(t)));
  // At v4 = 3 this replaces the attempt count written above, so it has to come after it.
  if (s.v4 == 3) nobility->setString(fmt::format("{}번째 고귀한 솔로가 되었습니다.", util::numText(s.v5)));
}

void Activity19::tap(int card) {
  Client& c = client();
  // A waiting reward comes before any pick, and the card number plays no part in it.
  if (Clasestate != kPicking && Clasestate < 3) return claim();
  if (vip - free > 0) {
    cost = 0;
    return pick(card);
  }
  // Remembered for the pick's reply, which takes the gems off only when this is 1. The pick itself
  // is sent from the dialog's callback.
  cost = 1;
  c.alertManager().yesno("행운의 숫자", {c.RTE("번호 선택 시，50젬 소비", 25, kWhiteText)},
                         [this, card] { pick(card); });
}

void Activity19::pick(int card) {
  setCards(false);
  setLucks(false);
  call<LuckyPick>(client(), "getAct19One", util::Json::array({card}), client().aliveToken(), act19PickReply(),
             [this, card](const Reply<LuckyPick>& r) {
               Client& c = client();
               if (!r) {
                 c.messageManager().show(r.text());
                 // A refused pick starts no turn, so nothing else would unlock the cards.
                 return setCards(true);
               }
               // Must run before the turn, which reads the phase it stores, and before the picked
               // picture is set, as it reloads the pictures of the cards.
               drawState(r->state);
               grantList(r->grants);
               child<ui::Button>(fmt::format("btn{}", card))->loadTextureNormal(kCardPicked);
               const bool reached = phaseReached(r->state, num);
               for (int k = 1; k <= 6; ++k) turn(k, card, r->numbers[k - 1], reached);
               if (cost == 1) {
                 // The price leaves the local bag only after the server has accepted the pick, so
                 // a refusal costs nothing here.
                 c.inventory().addItem(2, util::Json(-kPrice));
                 c.messageManager().showMessageNode(*child(fmt::format("Img_luck{}", card)), "-50젬",
                                                    colors::PureYellow, 30);
               }
             });
}

// Turns card k over and back to its resting look. Both actions start together: the card shrinks
// for 0.3 s and gets its number, grows again for 0.3 s, rests 0.8 s, and is reset at 1.4 s. The
// close button stays locked until then.
void Activity19::turn(int k, int picked, const std::string& number, bool reached) {
  auto* close = child<ui::Widget>("btn_close");
  auto* card = child<ui::Button>(fmt::format("btn{}", k));
  close->setTouchEnabled(false);
  // Runs while the card is nearly edge-on, so the change of face is not seen. When a phase is
  // reached the number is cleared at once and card 5 gets the phase picture, replacing the picked
  // picture if it was the one tapped.
  auto shown = [this, card, number, reached] {
    card->setTitleText(number);
    if (!reached) return;
    setLucks(false);
    card->setTitleText("");
    child<ui::Button>("btn5")->loadTextureNormal(phasePicture(Clasestate));
  };
  auto ended = [this, card, close, k, picked, reached] {
    card->setTitleText("");
    if (reached) {
      setLucks(false);
      // Lock first, then unlock card 5: for k = 5 both lines touch the same card, and the other
      // order would leave the reward unclaimable.
      card->setTouchEnabled(false);
      child<ui::Widget>("btn5")->setTouchEnabled(true);
      if (picked != 5) child<ui::Button>(fmt::format("btn{}", picked))->loadTextureNormal(kCardClaim);
    } else {
      if (k == picked) card->loadTextureNormal(kCardPick);
      setLucks(true);
      card->setTouchEnabled(true);
    }
    close->setTouchEnabled(true);
  };
  card->runAction(
      engine::Sequence::create({engine::ScaleTo::createX(0.3, 0.01f), engine::CallFunc::create(shown)}));
  card->runAction(
      engine::Sequence::create({engine::DelayTime::create(0.3), engine::ScaleTo::createX(0.3, 1.0f),
                                engine::DelayTime::create(0.8), engine::CallFunc::create(ended)}));
}

void Activity19::claim() {
  // Kept because drawState overwrites Clasestate before the callback asks which phase was claimed.
  const int phase = Clasestate;
  setLucks(true);
  call<LuckyClaim>(
      client(), "getact19LevelReward", nullptr, client().aliveToken(), act19ClaimReply(),
      [this, phase](const Reply<LuckyClaim>& r) {
        if (!r) {
          client().messageManager().show(r.text());
        } else {
          drawState(r->state);
          grantList(r->grants);
          // After the last phase the new state may start again at v4 = 0, which turns the three
          // labels white. Setting the colours after drawState keeps all phases shown as done.
          if (phase == 2) {
            child<ui::Text>("lbl_phase3")->setTextColor(colors::Gold);
            child<ui::Text>("lbl_phase1")->setTextColor(colors::Green);
            child<ui::Text>("lbl_phase2")->setTextColor(colors::Purple);
          }
        }
        // Runs on success and refusal alike and unlocks all six cards. If a reward still waits, a
        // tap on any of them leads back to claim().
        setCards(true);
      });
}

}  // namespace game
