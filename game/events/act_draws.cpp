/*
 * Runs three draw pages in which a press sends a request and the reply handler grants the prizes,
 * adjusts the counters and redraws. Nothing is debited or granted before the reply arrives. The
 * couple wish replaces its whole record with the one in each reply, the gem draw copies its draw
 * count and award from the reply, and the search counts its tries down itself. For a wish, the way
 * of paying is chosen first and remembered until the reply, which then shows the matching cost.
 */
#include "game/events/act_draws.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {
namespace {

// An item missing from the config gives an empty name, so the prize is still granted and only its
// message lacks the name.
std::string itemName(Client& c, const util::Json& e) {
  const ItemRow* row = c.configData().item(static_cast<int>(util::toInt(util::field(e, "itemid"))));
  return row ? row->name : std::string();
}

// Each prize into the bag with its message in the given form.
void grantPrizes(Client& c, const util::Json& list, const char* form) {
  Inventory& bag = c.inventory();
  for (const util::Json& e : list) {
    const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
    // An entry without a positive id is passed over, with neither a bag change nor a message.
    if (id <= 0) continue;
    bag.addItem(id, util::field(e, "count"));
    bag.setNeedRefresh();
    // The form is known only at run time, hence fmt::runtime. It takes the name first and the
    // count second; a form with a third placeholder would make fmt throw.
    c.messageManager().show(fmt::format(fmt::runtime(form), itemName(c, e), util::toText(util::field(e, "count"))));
  }
}

// One picture per gift slot, in slot order: the first entry, 3, puts res/item/3.png on img_gift1.
// The loop in Activity64::draw() runs to 8 and must keep to this length.
constexpr int kItemPictures[8] = {3, 10, 4, 11, 8, 1, 2, 2};

}  // namespace

// ---------------------------------------------------------------- Activity37
void Activity37::build() {
  onClick("btn_light", [this] { wish(); });
  onClick("btn_get", [this] {
    // Six points are checked here before asking, the same threshold at which wish() stops further
    // wishes.
    if (info.v3 < 6) return client().messageManager().show("기원치 부족, 수령 불가");
    send<WishRecord>("getAct37Reward2", nullptr, act37RecordReply(),
                     [this](const WishRecord& w) {
                       info = w;
                       client().messageManager().show("심지*1획득");
                       draw();
                     });
  });
  onClick("Button_23", [this] { client().dialogManager().showDialog("Charge"); });
  onClick("Button_22",
          [this] { client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog", helpPage(client())); });
}

void Activity37::onShow() {
  send<WishInfo>("getAct37Info", nullptr, act37InfoReply(),
             [this](const WishInfo& a) {
               child<ui::Text>("lbl_time")->setString(a.time);
               info = a.record;
               draw();
             });
}

void Activity37::draw() {
  child<ui::Text>("lb_free")->setString(fmt::format("{}개", util::numText(info.v2)));
  child<ui::Text>("lb_pay")->setString(fmt::format("{} 젬", util::numText(info.v4)));
  auto* cost = child<ui::ImageView>("img_cost");
  if (info.v1 > 0) {
    cost->loadTexture("res/ui/img_activity/images_37_05.png");
    child<ui::Text>("lb_cost")->setString(fmt::format("{} 회", util::numText(info.v1)));
  } else {
    cost->loadTexture("res/ui/img_activity/images_37_04.png");
    child<ui::Text>("lb_cost")->setString("150젬 / 회");
  }
  child<ui::Text>("lb_pBr")->setString(fmt::format("{}/6", static_cast<int>(info.v3)));
  auto* bar = child<ui::LoadingBar>("pbr");
  // Below one point the bar is hidden altogether. Above that, 3 points give 3 / 6 * 100 = 50
  // percent, and the cap holds anything over 6 at 100.
  bar->setVisible(info.v3 >= 1);
  bar->setPercent(static_cast<float>(std::min(100.0, info.v3 / 6 * 100)));
}

// Compares the remembered stay with the current one by identity. The test for null comes first
// because two expired tokens would both lock to null and compare equal, which would pass as a
// confirmation.
bool Activity37::confirmed() const {
  auto stay = confirmedStay_.lock();
  return stay && stay == client().shellService().stayToken().lock();
}

// The order sets what is spent: a full meter stops the wish, then free wishes go first, wicks
// second and gems last. Only the gem path asks the player, and only until it has been confirmed in
// this stay.
void Activity37::wish() {
  Client& c = client();
  if (info.v3 >= 6) return c.messageManager().show("기원치가 가득찼습니다, 보상을 수령하세요");
  if (info.v1 > 0) {
    costType = 0;
    return sendWish();
  }
  if (info.v2 > 0) {
    costType = 2;
    return sendWish();
  }
  if (confirmed()) return gemWish();
  c.alertManager().yesno("정성기원", {c.RTE("150젬을 소모하여 정성기원을 하시겠습니까?", 25, kWhiteText)},
                         [this] { gemWish(); }, std::string("확 인"), std::string("취소"));
}

void Activity37::gemWish() {
  Client& c = client();
  // The balance is checked before the stay is remembered, so a player short of gems is asked again
  // at the next press.
  if (c.user().ug < kPrice) return c.messageManager().show("젬 부족");
  confirmedStay_ = c.shellService().stayToken();
  costType = 1;
  sendWish();
}

void Activity37::sendWish() {
  // The handler gets its own copy of the payment, since costType may have changed by the time the
  // reply comes.
  const int paid = costType;
  send<WishReply>("getAct37Reward1", nullptr, act37WishReply(),
                  [this, paid](const WishReply& w) {
                    Client& c = client();
                    info = w.record;
                    if (w.critical) c.messageManager().show("크리티컬X2!!", colors::Red);
                    grantPrizes(c, w.prizes, "{}*{}획득");
                    // Gems are debited here, but a wick needs only its message: the new wick count
                    // already came in with w.record. A free wish shows no cost.
                    if (paid == 1) debitGems(kPrice, "젬-{}", colors::PureYellow);
                    if (paid == 2) c.messageManager().show("심지 -1", colors::PureYellow);
                    draw();
                  });
}

RichMessage Activity37::helpPage(Client& c) {
  RichMessage m;
  // Both helpers add the line break themselves, so an empty string passed to line() makes a blank
  // line.
  auto head = [&](const std::string& t) { m.push_back(c.RTE(t + "\n", 30, colors::Green)); };
  auto line = [&](const std::string& t) { m.push_back(c.RTE(t + "\n", 25, kWhiteText)); };
  head("커플 기원 이벤트 설명");
  // The six points for a wick are written out in this text and do not follow the checks in wish()
  // and build(); change them together.
  line("기원 1회마다 아래 보상 중 1개를 획득하며, 크리티컬 시 보상이 2배가 됩니다. 기원 1회마다 기원치 1을 얻고, "
       "기원치 6으로 심지 1개를 교환할 수 있습니다.");
  for (const char* p : {"● 화염 결정*2", "● 대지 결정*2", "● 바람 결정*2", "● 물 결정*2", "● 강화석*50",
                        "● 보석 주머니*1", "● BOSS 도전권*1", "● 명성*100", "● 장비 재료*5", "● 룬 조각*20",
                        "● 인챈트 가루*5"})
    line(p);
  line("");
  head("충전 시 심지 증정");
  line("당일 누적 충전 젬에 따라 심지를 드립니다 (자정에 초기화, 첫 충전 3배 보너스는 포함되지 않습니다).");
  // The total in the last entry is the sum of the tiers, 1 + 2 + 3 + 8 + 10 = 24, and has to be
  // reworked when a tier changes.
  for (const char* p : {"● 100젬 충전: 심지*1", "● 500젬 충전: 심지*2", "● 1000젬 충전: 심지*3",
                        "● 3000젬 충전: 심지*8", "● 5000젬 충전: 심지*10 (누적 24개)"})
    line(p);
  line("");
  head(" VIP무료 기원횟수");
  for (const char* p : {"● VIP0: 매일 1회", "● VIP1-4: 매일 2회", "● VIP5-7: 매일 3회", "● VIP8-10: 매일 4회",
                        "● VIP11-14: 매일 5회", "● VIP15: 매일 6회"})
    line(p);
  return m;
}

// ---------------------------------------------------------------- Activity1
void Activity1::build() {
  onClick("btn_ug", [this] { search("doSearchGem"); });
  onClick("btn_coin", [this] { search("doSearchCoin"); });
}

void Activity1::onShow() {
  send<SearchTimes>("getSearchTimes", nullptr, searchTimesReply(),
             [this](const SearchTimes& a) {
               count = a.count;
               drawCount();
               // Without a time in the reply the label keeps the text it had.
               if (a.time) child<ui::Text>("lbl_time")->setString(*a.time);
             });
}

void Activity1::drawCount() { child<ui::Text>("lbl_left")->setString(fmt::format("나의 탐색 가능 횟수：{}", count)); }

void Activity1::search(const char* func) {
  send<SearchFind>(func, nullptr, searchFindReply(),
                   [this](const SearchFind& f) {
                     // The reply holds a single item, wrapped in a one-element list so that
                     // grantPrizes can take it.
                     grantPrizes(client(), util::Json::array({f.item}), "획득: {}*{}");
                     // The search reply carries no remaining count, so it is lowered here and held
                     // at 0 or above.
                     count = std::max(0, count - 1);
                     drawCount();
                   });
}

// ---------------------------------------------------------------- Activity64
int Activity64::dailyDraws(int vip) { return static_cast<int>(std::floor(50 * (vip / 5.0 + 1))); }

void Activity64::build() {
  onClick("btn_get", [this] {
    send<GemDraw>("getAct64Reward", nullptr, act64RewardReply(),
               [this](const GemDraw& d) {
                 Client& c = client();
                 c.inventory().reduceItem(2, kPrice);
                 c.messageManager().show(fmt::format("젬-{}", kPrice));
                 grantPrizes(c, d.prizes, "획득: {}*{}");
                 v1 = d.v1;
                 award = d.award;
                 draw();
               });
  });
}

void Activity64::onShow() {
  // The time text is set apart from the request because the info reply of this page carries none.
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<GemDraw>("getAct64Info", nullptr, act64InfoReply(),
             [this](const GemDraw& a) {
               v1 = a.v1;
               award = a.award;
               draw();
             });
}

void Activity64::draw() {
  for (int i = 0; i < 8; ++i)
    child<ui::ImageView>(fmt::format("img_gift{}", i + 1))->loadTexture(fmt::format("res/item/{}.png", kItemPictures[i]));
  // v1 counts the draws already made, so VIP 5 with v1 at 30 shows 100 - 30 = 70.
  child<ui::Text>("lb_times")
      ->setString(fmt::format("금일 참가 가능 횟수{}회", dailyDraws(client().user().vip) - static_cast<int>(v1)));
  child<ui::Text>("lb_award")->setString(fmt::format("판젬:{}젬", static_cast<long long>(award)));
}

}  // namespace game
