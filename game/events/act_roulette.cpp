/*
 * Runs two prize wheels and a medal exchange. On both wheels a spin disables its button and sends
 * the request, and the reply fixes the prize before the pointer moves. turnPointer then turns it,
 * and its end calls stopped, which adds the prizes to the bag, reports them and calls onShow for
 * fresh counts. Drawing those counts sets the button's state again, so a spin that fails before
 * the turn has to enable it by hand. num carries the pointer's last stop from one spin to the
 * next.
 */
#include "game/events/act_roulette.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/actions_basic.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {
namespace {

// The two wheels of Activity13: the label and the item picture of each sector.
struct Sector {
  const char* label;
  int item;
};
// Entry s - 1 is sector s, the number the spin reply gives, so the order must match the server's
// sectors. These texts are only shown; what is granted comes from the reply.
constexpr Sector kFreeWheel[6] = {{"금화*10만", 1},          {"보석 주머니*2", 12}, {"BOSS 도전권*1", 11},
                                  {"고급 보석주머니*1", 13}, {"신화 파편*1", 4},    {"명성*50", 8}};
constexpr Sector kRareWheel[6] = {{"명성*150", 8}, {"강화석*150", 3}, {"BOSS 도전권*2", 11},
                                  {"명성*500", 8}, {"강화석*500", 3}, {"신화 파편*2", 4}};

constexpr const char* kFreeButton = "res/ui/img_activity/btn_15_01.png";
constexpr const char* kRareButton = "res/ui/img_activity/btn_15_02.png";
constexpr const char* kSpinButton2001 = "res/ui/img_activity/btn_2001_01.png";
constexpr engine::Color3 kYellow = colors::PureYellow;

// The ten-spin line colour by item id.
engine::Color3 lineColour(int itemid) {
  switch (itemid) {
    case 8: return colors::RouletteTeal;
    case 3: return colors::RouletteBlue;
    case 11: return colors::RouletteYellow;
    case 4: return colors::RoulettePink;
    default: return colors::Green;
  }
}

std::string itemName(Client& c, int id) {
  const ItemRow* row = c.configData().item(id);
  return row ? row->name : std::string();
}

// The name is looked up by the record's ceid; with no such model the piece keeps what fromJson
// gave it.
EquipRecord equipOf(Client& c, const util::Json& count) {
  EquipRecord piece = EquipRecord::fromJson(count);
  if (const EquipModel* m = c.configData().equip(piece.ceid)) piece.ename = m->ename;
  return piece;
}

void setTouch(ui::Widget* w, bool on) {
  if (w) w->setTouchEnabled(on);
}

// Turns the pointer from its last stop to `stop` after `turns` turns over `seconds`, easing out, then runs
// done.
void turnPointer(ui::Widget& pointer, int& last, int stop, int turns, double seconds,
                 std::function<void()> done) {
  // The turn is relative, so last must be the angle the pointer rests at. From -120 to -50 with 3
  // turns it is -1080 - 50 + 120 = -1010 degrees, which ends at -1130, the same direction as -50.
  const float by = Wheel::turnBy(turns, stop, last);
  last = stop;
  pointer.runAction(
      engine::Sequence::create({engine::EaseSineOut::create(engine::RotateBy::create(seconds, by)),
                                engine::CallFunc::create(std::move(done))}));
}

}  // namespace

// Both ends of each range are included: sector 3 is centred at -120 and stops in -150 to -90, so a
// stop can fall on the border with a neighbour. The two ranges for sector 1 together cover the
// sixty degrees round zero, since -360 to -330 points where 0 to 30 does. A sector outside 1 to 6
// is clamped to the nearer end.
int Wheel::stopAngle(int sector, bool splitFirst, std::mt19937& rng) {
  sector = std::clamp(sector, 1, 6);
  if (splitFirst && sector == 1) {
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
      return std::uniform_int_distribution<int>(-30, 0)(rng);
    return std::uniform_int_distribution<int>(-360, -330)(rng);
  }
  const int c = centre(sector);
  return std::uniform_int_distribution<int>(c - 30, c + 30)(rng);
}

// ---------------------------------------------------------------- Activity13
void Activity13::build() {
  num = 0;
  onClick("btn_type", [this] {
    Client& c = client();
    // Both counts come from the last info reply: with 1 of 2 used the tap spins at once, with 2 of
    // 2 it asks before spending gems.
    if (param2 < param5) return spin("getAct13Free", 0);
    c.alertManager().yesno("레어 테이블", {c.RTE("레어 테이블 작동 시, 200젬 소비", 25, kWhiteText)},
                           [this] { spin("getAct13Vip", 1); });
  });
  onClick("btn_role10", [this] {
    Client& c = client();
    if (param2 < param5) return c.messageManager().show("무료 횟수를 먼저 소진하세요!");
    c.alertManager().yesno("레어 10연속", {c.RTE("테이블 10연속 이용 시 1900젬 소비", 25, kWhiteText)},
                           [this] { spin("getAct13Vip10", 2); });
  });
  onClick("btn_get", [this] {
    client().dialogManager().showSubDialog<Activity13Exchang>(this, "Activity13-exchang", exchang, this);
  });
}

void Activity13::onShow() {
  send<Roulette13Info>("getAct13Info", nullptr, act13InfoReply(),
                       [this](const Roulette13Info& i) { draw(i); });
}

void Activity13::draw(const Roulette13Info& i) {
  child<ui::Text>("Label_55")->setString(i.time);
  child<ui::Text>("lbl_msg")->setString(
      fmt::format("무료 룰렛 횟수：{}/{}\u00a0\u00a0\u00a0     \u00a0\u00a0\u00a0룰렛 메달：{}개",
                  util::numText(std::max(0.0, i.freeADay - i.used)), static_cast<int>(i.freeADay),
                  util::numText(i.medals)));
  exchang = i.medals;
  param2 = i.used;
  param5 = i.freeADay;
  count = i.count;
  // The rare wheel replaces the free one once the free spins are used up. stopped asks for this
  // reply only when the pointer rests, so the last free spin ends over the wheel it was spun on.
  const bool rare = i.used >= i.freeADay;
  const Sector* wheel = rare ? kRareWheel : kFreeWheel;
  for (int s = 0; s < 6; ++s) {
    child<ui::Text>(fmt::format("lbl_th{}", s + 1))->setString(wheel[s].label);
    child<ui::ImageView>(fmt::format("img_gift{}", s + 1))
        ->loadTexture(fmt::format("res/item/{}.png", wheel[s].item));
  }
  auto* type = child<ui::Button>("btn_type");
  type->loadTextureNormal(rare ? kRareButton : kFreeButton);
  // Single rare spins end at kRareCap: with 9 made the button works, with 10 it is off. The
  // ten-spin button is not tied to this count.
  type->setTouchEnabled(!rare || i.count < kRareCap);
}

void Activity13::spin(const char* func, int kind) {
  auto* type = child<ui::Button>("btn_type");
  auto* ten = child<ui::Widget>("btn_role10");
  type->setTouchEnabled(false);
  // A free spin leaves the ten-spin button on, whose handler refuses while param2 is below param5.
  if (kind > 0) ten->setTouchEnabled(false);
  call<Roulette13Spin>(client(), func, nullptr, client().aliveToken(), act13SpinReply(),
             [this, kind, type, ten](const Reply<Roulette13Spin>& r) {
               // No turn follows here, so stopped and its redraw will not run and the buttons are
               // enabled by hand. A reply that arrived without prizes shows no text.
               if (!r || r->prizes.empty()) {
                 if (!r) client().messageManager().show(r.text());
                 type->setTouchEnabled(true);
                 if (kind > 0) ten->setTouchEnabled(true);
                 return;
               }
               if (kind > 0)
                 client().messageManager().showMessageNode(*type, kind == 1 ? "젬-200" : "젬-1900", kYellow);
               const util::Json prizes = r->prizes;
               turnPointer(*child<ui::Widget>("img_dir"), num, Wheel::stopAngle(r->sector, true, rng_),
                           kind == 2 ? 7 : 3, kind == 2 ? 6 : 4, [this, prizes] { stopped(prizes); });
             });
}

RichMessage Activity13::tenSpinText(Client& c, const util::Json& prizes) {
  RichMessage m;
  m.push_back(c.RTE("축하드려요\"레어 10연속\"에서 획득：\n\n", 25, kWhiteText));
  int i = 0;
  for (const util::Json& e : prizes) {
    // Counted before the skip, so a Round number is the prize's place in the reply: if entry 2 is
    // no object, entry 3 is still Round 3.
    ++i;
    if (!e.is_object()) continue;
    const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
    const util::Json& n = util::field(e, "count");
    if (id == 6 && n.is_object())
      m.push_back(
          c.RTE(equipGrantText(equipOf(c, n), EquipGrantText::LevelGrade) + "\n", 25, lineColour(id)));
    else
      m.push_back(
          c.RTE(fmt::format("  Round {} {}*{}\n", i, itemName(c, id), util::toText(n)), 25, lineColour(id)));
  }
  // The bonus is fixed text, not read from the reply; its 100 of item 3 must match what stopped
  // adds to the bag.
  m.push_back(c.RTE(fmt::format("----***************----\n추가보상：\n  {}*100\n  메달*1", itemName(c, 3)),
                    25, colors::Red));
  return m;
}

void Activity13::stopped(const util::Json& prizes) {
  Client& c = client();
  // The number of prizes, not the button tapped, picks the path: one goes through grantItems, more
  // are added here and shown together in one dialog.
  if (prizes.size() == 1) {
    grantItems(prizes, EquipGrantText::LevelGrade);
  } else {
    Inventory& bag = c.inventory();
    for (const util::Json& e : prizes) {
      if (!e.is_object()) continue;
      const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
      if (id <= 0 || (id == 6 && !util::field(e, "count").is_object())) continue;
      bag.addItem(id, util::field(e, "count"));
      bag.setNeedRefresh();
    }
    const RichMessage text = tenSpinText(c, prizes);
    // The bonus medal is not added here: the medal count arrives with the info reply that onShow
    // asks for.
    bag.addItem(3, 100);
    bag.setNeedRefresh();
    c.dialogManager().showDialog<TitledTextDialog>("InfoDialogBattleOffline", std::string("레어 10연속"),
                                                   text);
  }
  setTouch(optionalChild("btn_role10"), true);
  onShow();
}

// ---------------------------------------------------------------- Activity13-exchang
void Activity13Exchang::build() {
  for (int k = 0; k < 4; ++k)
    if (auto* b = optionalChild(fmt::format("btn_th{}", k + 1)))
      onClick(b, [this, k] {
        send<MedalExchange>("Act13changexz", util::Json::array({kCosts[k]}), act13ExchangeReply(),
                         [this](const MedalExchange& e) {
                           grantItems(util::Json::array({e.reward}), EquipGrantText::LevelGrade);
                           drawRows();
                         });
      });
  onClick("btn_close", [this] {
    // The parent asks for its info again, since medals spent here change the count it shows and
    // hands over next time.
    if (parent_) parent_->onShow();
    close();
  });
}

void Activity13Exchang::onShow(double m, Activity13* parent) {
  medals = m;
  parent_ = parent;
  drawRows();
}

void Activity13Exchang::drawRows() {
  for (int k = 0; k < 4; ++k)
    if (auto* img = optionalChild<ui::ImageView>(fmt::format("img_th{}", k + 1)))
      img->loadTexture(fmt::format("res/item/{}.png", kItems[k]));
}

// ---------------------------------------------------------------- Activity2001
double Activity2001::price(const std::vector<double>& prices, const std::optional<Roulette2001State>& uact) {
  // v5 is an index into the list, floored and held at the last price: with prices 10, 20, 30, a v5
  // of 0 gives 10, 1 gives 20, and 2.7 or 8 gives 30.
  if (prices.empty()) return 0;
  if (!uact || uact->v5 <= 0) return prices[0];
  const double step = std::floor(uact->v5);
  if (step < static_cast<double>(prices.size())) return prices[static_cast<size_t>(step)];
  return prices.back();
}

// v4 counts the whole steps done and v3 is the progress within the current one; past the end of
// the list each step costs the last entry. With runes 10, 20, 30, v4 1 and v3 5 give 15 of 30,
// while v4 4 and v3 5 give a base of 60 + 30 = 90, so 95 of 120.
std::pair<double, double> Activity2001::runeProgress(const std::vector<double>& runes,
                                                     const Roulette2001State& u) {
  if (runes.empty()) return {u.v3, 0};
  const size_t n = runes.size();
  const double k = std::max(0.0, std::floor(u.v4));
  double base = 0;
  // Capped as a double before the cast, so a huge v4 cannot run the loop past the list.
  const size_t whole = static_cast<size_t>(std::min(k, static_cast<double>(n)));
  for (size_t i = 0; i < whole; ++i) base += runes[i];
  if (k > static_cast<double>(n)) base += (k - static_cast<double>(n)) * runes.back();
  const double target = base + (k < static_cast<double>(n) ? runes[static_cast<size_t>(k)] : runes.back());
  return {base + u.v3, target};
}

// Item and count must both match, so an item on two sectors with different counts still finds the
// right one. Of two equal prizes the first in iteration order wins.
int Activity2001::sectorOfPrize(const Roulette2001Config& config, int item, double count) {
  for (const auto& [sector, prize] : config.rewards)
    if (sector >= 1 && sector <= 6 && prize.first == item && prize.second == count) return sector;
  return 0;
}

void Activity2001::build() {
  num = 0;
  // The label is a child of the layout, so a new build drops the pointer and draw creates another.
  priceLabel_ = nullptr;
  onClick("btn_type", [this] { tapSpin(); });
}

void Activity2001::onShow() {
  // build does not clear config, so a later call, as after a spin, asks only for the state. The
  // first call chains the two requests because draw needs both.
  if (config) return sendInfo();
  send<Roulette2001Config>(
      "getAct2001Cfg", nullptr, act2001ConfigReply(),
      [this](const Roulette2001Config& cfg) {
        config = cfg;
        sendInfo();
      });
}

void Activity2001::sendInfo() {
  send<Roulette2001State>("getAct2001Info", nullptr, act2001InfoReply(),
                          [this](const Roulette2001State& s) {
                            uact = s;
                            draw();
                          });
}

void Activity2001::draw() {
  if (!config || !uact) return;
  Client& c = client();
  const auto [gathered, target] = runeProgress(config->runes, *uact);
  child<ui::Text>("lbl_msg")->setString(
      fmt::format("무료 횟수:{} 누적 룬 파편 교환 :{}/{}", static_cast<int>(uact->v2),
                  static_cast<long long>(gathered), static_cast<long long>(target)));
  for (int i = 1; i <= 6; ++i) {
    auto* label = optionalChild<ui::Text>(fmt::format("lbl_th{}", i));
    auto it = config->rewards.find(i);
    if (!label || it == config->rewards.end()) continue;
    if (auto* img = optionalChild<ui::ImageView>(fmt::format("img_gift{}", i))) {
      img->loadTexture(fmt::format("res/item/{}.png", it->second.first));
      img->setScale(it->second.first == 9 ? 0.6666666666666666f : 1.0f);
    }
    label->setString(fmt::format("{}*{}", itemName(c, it->second.first), util::numText(it->second.second)));
  }
  // The lamps round the wheel.
  auto* ground = child<ui::Widget>("img_ground");
  static constexpr float kLamps[6][2] = {{0, 110},  {180, 10},    {180, -196},
                                         {0, -300}, {-180, -196}, {-180, 10}};
  constexpr int kLampTag = 2001;
  // Lamps are cleared only at a count of 0. Otherwise a redraw keeps those whose tag exists and
  // adds the missing ones: going from 2 to 3 adds only tag 2003.
  if (uact->v1 <= 0)
    for (int i = 0; i < 6; ++i) ground->removeChildByTag(kLampTag + i);
  const engine::Size gs = ground->getContentSize();
  for (int i = 0; i < static_cast<int>(uact->v1); ++i) {
    if (ground->getChildByTag(kLampTag + i)) continue;
    auto lamp =
        createAnimation(c, "res/ui/img_activity/img_act2001.plist", "res/ui/img_activity/img_act2001.png",
                        "img_activity/nihong_%03d", 3, 10, engine::Vec2{0.5f, 0.5f});
    if (!lamp) continue;
    lamp->setRotation(60.0f * static_cast<float>(i));
    lamp->setPosition(gs.width / 2 + kLamps[i][0], gs.height / 2 + kLamps[i][1]);
    ground->addChild(lamp, 1, kLampTag + i);
  }
  if (!priceLabel_) {
    auto label = ui::Text::create("", "", 15);
    auto* wheel = child<ui::Widget>("img_dir");
    label->setPosition(wheel->getPositionX(), wheel->getPositionY() - 240);
    // Hung on the parent of img_dir, as a child of the pointer would turn with it. The parent
    // keeps the label alive; priceLabel_ only points to it.
    wheel->getParent()->addChild(label, 5);
    priceLabel_ = label.get();
  }
  priceLabel_->setString(uact->v2 > 0 ? std::string("무료 구매")
                                      : fmt::format("{}젬 필요", util::numText(price(config->prices, uact))));
  auto* type = child<ui::Button>("btn_type");
  type->loadTextureNormal(kSpinButton2001);
  type->setTouchEnabled(true);
}

void Activity2001::tapSpin() {
  Client& c = client();
  // A paid spin below level 50 first gets a notice, and confirm lets the next tap through to the
  // price question. build does not reset confirm, so rebuilding does not bring the notice back.
  if (uact && uact->v2 <= 0 && c.user().ulv < 50 && confirm == 0) {
    confirm = 1;
    c.alertManager().ok(
        "참고 사항",
        {c.RTE("Lv.50에 도달하지 않아 획득한 아이템을 사용할 수 없습니다. 레벨 달성 후 해당 창은 "
               "활성화되지 않습니다",
               25, kWhiteText)});
    return;
  }
  if (uact && uact->v2 > 0) return spin();
  c.alertManager().yesno(
      "게임 도움말",
      {c.RTE(fmt::format("이번 룰렛에 필요한 젬은 {}입니다",
                         util::numText(price(config ? config->prices : std::vector<double>{}, uact))),
             25, kWhiteText)},
      [this] { spin(); });
}

void Activity2001::spin() {
  using Prizes = Roulette2001Prizes;
  auto* type = child<ui::Button>("btn_type");
  type->setTouchEnabled(false);
  call<Prizes>(
      client(), "getAct2001Reward", nullptr, client().aliveToken(),
      act2001RewardReply(),
      [this, type](const Reply<Prizes>& r) {
        if (!r || r->empty()) {
          if (!r) client().messageManager().show(r.text());
          type->setTouchEnabled(true);
          return;
        }
        Client& c = client();
        // uact is still the state from before this spin, because stopped fetches the new one after
        // the turn. So v2 tells whether this spin was paid, and price gives what it cost, not the
        // next price.
        if (!uact || uact->v2 < 1) {
          const double cost = price(config ? config->prices : std::vector<double>{}, uact);
          c.messageManager().showMessageNode(*type, fmt::format("젬-{}", util::numText(cost)), kYellow);
          refreshPlayer();
        }
        const int sector =
            config ? sectorOfPrize(*config, static_cast<int>(util::toInt(r->front().first)),
                                   util::toNumber(r->front().second))
                   : 0;
        // A prize found on no sector stops the pointer at 0 and still goes on to stopped.
        const int stop = sector == 0 ? 0 : Wheel::stopAngle(sector, false, rng_);
        const Prizes prizes = *r;
        turnPointer(*child<ui::Widget>("img_dir"), num, stop, 3, 3, [this, prizes] { stopped(prizes); });
      });
}

void Activity2001::stopped(const std::vector<std::pair<util::Json, util::Json>>& prizes) {
  Client& c = client();
  Inventory& bag = c.inventory();
  for (const auto& [id, n] : prizes) {
    const int item = static_cast<int>(util::toInt(id));
    if (item <= 0 || (item == 6 && !n.is_object())) continue;
    bag.addItem(item, n);
  }
  if (prizes.size() > 1) c.messageManager().show(fmt::format("당첨갯수 X{}", prizes.size()));
  bag.setNeedRefresh();
  for (const auto& [id, n] : prizes) {
    const int item = static_cast<int>(util::toInt(id));
    if (item == 6 && n.is_object()) {
      // "%s레벨 %s%s": the grant text without its closing word.
      std::string t = equipGrantText(equipOf(c, n), EquipGrantText::LevelGrade);
      const std::string tail = " 획득";
      // Cut by bytes, which leaves whole UTF-8 characters because the complete ending is removed;
      // text without that ending stays as it is.
      if (t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
        t.resize(t.size() - tail.size());
      c.messageManager().show(t);
    } else if (item > 0) {
      c.messageManager().show(fmt::format("{}*{}", itemName(c, item), util::toText(n)));
    }
  }
  onShow();
}

}  // namespace game
