/*
 * Runs the element dialog and its three tabs: raising an element's level, researching for
 * crystals, and swapping crystals of one element for another. onShow() fetches the research
 * counters and then opens the first tab. An action checks the local record, sends its request, and
 * changes the record and the bag only after a good reply, then redraws its tab. chosen and source
 * hold the elements picked on the first and third tabs, while freeUsed and gemUsed set the
 * remaining tries and the next price.
 */
#include "game/hero/power_ele_ui.h"

#include <fmt/format.h>

#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/hero/progression_replies.h"
#include "game/hero/progression_rules.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/text.h"

namespace game {
namespace {

// Drops the fraction, and the callers then divide as int: 1250 / 100 shows 12, the same cut the
// stat sheet makes.
int sv(const ConfigData& cfg, int eid, int pid) { return static_cast<int>(getSvalue(cfg, eid, pid)); }

// The element's values at a row.
std::string valuesText(const ConfigData& cfg, int e, int eid) {
  // eid already contains the element, so e has to be the same one; e only picks the wording and
  // the properties. The default branch serves element 4.
  switch (e) {
    case 1: return fmt::format("최소 피해+{}，최대 피해+{}", sv(cfg, eid, 10), sv(cfg, eid, 11));
    case 2: return fmt::format("방어+{}", sv(cfg, eid, 5));
    case 3: return fmt::format("{}%회피율, 마법저항+{}%  추가", sv(cfg, eid, 36) / 100, sv(cfg, eid, 34) / 100);
    default: return fmt::format("체력 +{}%", sv(cfg, eid, 39) / 100);
  }
}

// The element's five-level extra effect at a row.
std::string effectText(const ConfigData& cfg, int e, int eid) {
  // The caller passes the row of a multiple of five, since this effect is meant per five-level
  // step, not per level.
  switch (e) {
    case 1: return fmt::format("{}%방어 무시 공격", sv(cfg, eid, 16) / 100);
    case 2: return fmt::format("피해를 받았을 시, {}%확률로 공격자 1턴 스턴", sv(cfg, eid, 50) / 100);
    case 3: return fmt::format("상태이상 저항률 +{}%", sv(cfg, eid, 21) / 100);
    default: return fmt::format("스킬에 부가되어있는 부정적인 효과 발동률과 효과 상승 {}%", sv(cfg, eid, 51) / 100);
  }
}

void redrawEquipment(Client& c) {
  // The equipment tab reads the element bonuses; redraw it when it is built.
  if (c.screens().made("equipUI"))
    if (TabScreen* s = c.screens().find("equipUI"); s && s->ui) s->onShow(nullptr);
}

}  // namespace

void PowerEle::onLoad() {
  // The order fixes the tab numbers 0, 1 and 2, which selectTab() uses for buttons and panels
  // alike. Both lists must stay in step.
  const char* tabNames[3] = {"btn_prac", "btn_research", "btn_exchange"};
  const char* panelNames[3] = {"pnl_prac", "pnl_research", "pnl_exchange"};
  for (int t = 0; t < 3; ++t) {
    tabs_[t] = child<::ui::Button>(tabNames[t]);
    panels_[t] = child(panelNames[t]);
  }
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  // The first and third tabs reopen with the element last picked there; research has no element to
  // remember.
  onClick(tabs_[0], [this] { showUpgrade(chosen); });
  onClick(tabs_[1], [this] { showResearch(); });
  onClick(tabs_[2], [this] { showExchange(source); });
  for (int e = 1; e <= 4; ++e) {
    // The two sets of names differ only by an underscore: "btn_name1" picks the element to raise,
    // "btn_name_1" the one to swap from.
    elementButtons_[e - 1] = child<::ui::Button>("btn_name" + std::to_string(e));
    onClick(elementButtons_[e - 1], [this, e] { showUpgrade(e); });
    sourceButtons_[e - 1] = child<::ui::Button>("btn_name_" + std::to_string(e));
    onClick(sourceButtons_[e - 1], [this, e] { showExchange(e); });
    crystalCounts_[e - 1] = child<::ui::Text>("lbl_cry_num" + std::to_string(e));
  }
  // The index is the number in the widget's name. 5 and 10 are left out, and no code below uses
  // them.
  for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}) info_[k] = child<::ui::Text>(fmt::format("lbl_info{}", k));
  noPreview_ = child<::ui::Text>("lbl_no");
  gemPrice_ = child<::ui::Text>("lbm_ug");
  for (int k = 1; k <= 3; ++k) {
    offers_[k - 1] = child(fmt::format("pnl_message{}", k));
    // k is captured by value, so each button keeps its own offer number from 1 to 3.
    onClick(fmt::format("btn_ex{}", k), [this, k] { exchange(k); });
  }
  onClick("btn_advance", [this] { upgrade(); });
  onClick("btn_norRes", [this] { freeResearch(); });
  onClick("btn_supRes", [this] { gemResearch(); });
  onClick("btn_help", [this] { showHelpPage(client(), "helpPowerEle"); });
  // Both buttons redraw the equipment tab before closing, so it takes up levels gained here.
  for (const char* b : {"btn_close", "btn_close1"})
    onClick(b, [this] {
      redrawEquipment(client());
      close();
    });
}

// The first tab is drawn only when the counters arrive. On a refusal just the message appears and
// the counters keep their former values.
void PowerEle::onShow() {
  call<ElementCounters>(client(), "getMyElement", util::Json::array(), client().shellService().stayToken(),
                        elementCountersReply(), [this](const Reply<ElementCounters>& r) {
                          if (!r) return client().messageManager().show(r.text());
                          freeUsed = r->freeUsed;
                          gemUsed = r->gemUsed;
                          showUpgrade(1);
                        });
}

// Changes only the strip and the visible panel. The show methods call it and then fill the panel
// themselves.
void PowerEle::selectTab(int t) {
  tab = t;
  tabStrip_.select(static_cast<size_t>(t));
  for (int k = 0; k < 3; ++k) setVisible(*panels_[k], k == t);
}

// A crystal kind missing from the bag counts as 0.
double PowerEle::crystals(int element) const {
  const auto& items = client_->user().userItems;
  auto it = items.find(crystal(element).item);
  return it == items.end() ? 0 : it->second;
}

// Draws the first tab for one element: the present level, the next one, the five-level bonus and
// the cost. It only reads the record, so it can be called again after any change.
void PowerEle::showUpgrade(int element) {
  chosen = std::clamp(element, 1, 4);
  selectTab(0);
  const ConfigData& cfg = client().configData();
  const User& u = client().user();
  auto lvIt = u.elementLevel.find(chosen);
  // An absent element is level 0. The clamp keeps the row numbers below within the element's own
  // range.
  int n = std::clamp(lvIt == u.elementLevel.end() ? 0 : lvIt->second, 0, kElementTop);
  // b counts the full five-level steps. Element 2 at level 13 gives row 20013 and b = 2, so the
  // bonus lines read rows 20010 and 20015.
  int e = chosen, eid = e * 10000 + n, b = n / 5;
  for (int k = 1; k <= 4; ++k) {
    elementButtons_[k - 1]->loadTextureNormal(k == e ? "res/ui/button/btn_105.png" : "res/ui/button/btn_106.png");
    elementButtons_[k - 1]->setTitleColor(k == e ? colors::Gold : colors::White);
  }
  info_[1]->setString(fmt::format("현재 등급：{}단계", n));
  info_[2]->setString(valuesText(cfg, e, eid));
  bool more = n < kElementTop;
  // A missing row shows 0 for the required level and the cost, as the iterator is compared with
  // end() before each use.
  auto next = cfg.cfg_element.find(eid + 1);
  int nextUlv = next == cfg.cfg_element.end() ? 0 : next->second.ulv;
  info_[3]->setString(more ? fmt::format("다음 레벨：{}단계  （필요 캐릭터 레벨：{}레벨）", n + 1, nextUlv) : "");
  info_[4]->setString(more ? valuesText(cfg, e, eid + 1) : "");
  setVisible(*info_[3], more);
  setVisible(*info_[4], more);
  info_[6]->setString(fmt::format("{}레벨 보너스", 5 * b));
  info_[7]->setString(effectText(cfg, e, e * 10000 + 5 * b));
  // Fire and water never preview the level-25 effect; earth and wind do from level 20.
  bool preview = (e == 1 || e == 4) ? b < 4 : b < 5;
  info_[8]->setString(fmt::format("{}레벨 보너스", 5 * b + 5));
  info_[9]->setString(preview ? effectText(cfg, e, e * 10000 + 5 * b + 5) : "");
  for (::ui::Widget* w : {static_cast<::ui::Widget*>(info_[8]), static_cast<::ui::Widget*>(info_[9]),
                          static_cast<::ui::Widget*>(noPreview_)})
    setVisible(*w, preview);
  if (more) {
    double need = next == cfg.cfg_element.end() ? 0 : next->second.count;
    double coin = next == cfg.cfg_element.end() ? 0 : next->second.coin;
    double held = crystals(e);
    info_[11]->setString(fmt::format("{}{}/{}", crystal(e).name, static_cast<long long>(held),
                                     static_cast<long long>(need)));
    // Red only when the need is greater than what is held; having exactly enough stays green. The
    // coin line follows the same rule, in gold.
    info_[11]->setColor(need > held ? colors::Red : colors::Green);
    info_[12]->setString(fmt::format("금화: {}", static_cast<long long>(coin)));
    info_[12]->setColor(coin > u.ucoin ? colors::Red : colors::Gold);
  } else {
    // At the top level there is no cost, so the first line says so and the second is emptied,
    // clearing what an earlier element left there.
    info_[11]->setString("이미 최고 레벨입니다");
    info_[11]->setColor(colors::Green);
    info_[12]->setString("");
  }
}

// Reads level and cost afresh from the record instead of relying on the drawn labels.
void PowerEle::upgrade() {
  const ConfigData& cfg = client().configData();
  User& u = client().user();
  // count() comes first because operator[] alone would insert an entry for an element never
  // raised.
  int e = chosen, n = u.elementLevel.count(e) ? u.elementLevel[e] : 0;
  // The limit depends on the hero's level and the element, whereas the tab's drawing goes by
  // kElementTop.
  if (n >= elementCap(u.ulv, e)) return client().messageManager().show("이미 최고 레벨입니다");
  auto next = cfg.cfg_element.find(e * 10000 + n + 1);
  double need = next == cfg.cfg_element.end() ? 0 : next->second.count;
  double coin = next == cfg.cfg_element.end() ? 0 : next->second.coin;
  if (crystals(e) < need || u.ucoin < coin) return client().messageManager().show("승급 재료 부족");
  // Element and cost are captured by value: another element may be picked before the reply, and
  // the step that was sent is the one to be booked.
  call<ElementUpgrade>(client(), "upgradeElement", util::Json::array({e}), client().shellService().stayToken(),
                       elementUpgradeReply(), [this, e, need, coin](const Reply<ElementUpgrade>& r) {
                         if (!r) return client().messageManager().show(r.text());
                         User& user = client().user();
                         // Here operator[] may create the entry, taking a new element from 0 to 1.
                         // The minimum keeps it from passing kElementTop.
                         user.elementLevel[e] = std::min(kElementTop, user.elementLevel[e] + 1);
                         // Has to follow the raised level, because the element bonuses are worked
                         // out from the levels passed in.
                         onEleProps(user, client().configData(), user.elementLevel);
                         user.zhanli = r->zhanli;
                         Inventory& bag = client().inventory();
                         // Crystals are items 51 to 54, 50 plus the element; item 1 is the coin.
                         bag.reduceItem(50 + e, util::Json(need));
                         bag.reduceItem(1, util::Json(coin));
                         bag.setNeedRefresh();
                         client().messageManager().showMessageDelay(
                             {{"성공", std::nullopt},
                              {fmt::format("결정 소비 {}", static_cast<long long>(need)), std::nullopt},
                              {fmt::format("소비 금화 {}", static_cast<long long>(coin)), std::nullopt}},
                             0.3);
                         // Goes back to the element just raised, even if another was picked in the
                         // meantime.
                         showUpgrade(e);
                       });
}

void PowerEle::showResearch() {
  selectTab(1);
  const User& u = client().user();
  for (int e = 1; e <= 4; ++e)
    info_[12 + e]->setString(fmt::format("{} {}", crystal(e).name, static_cast<long long>(crystals(e))));
  // The number of free tries comes from the VIP level. The subtraction stops at 0: 7 used out of 5
  // shows 0/5.
  int max = freeResearches(u.vip);
  info_[17]->setString(fmt::format("{}/{}", std::max(0, max - freeUsed), max));
  // Shows the price of the next paid research, hence the + 1 on those already made.
  gemPrice_->setString(std::to_string(researchPrice(gemUsed + 1)));
}

// Kind 1 is the free research, so its price is 0. The limit is tested here before anything is
// sent.
void PowerEle::freeResearch() {
  if (freeUsed >= freeResearches(client().user().vip)) return client().messageManager().show("연구 횟수 부족");
  research(1, 0);
}

void PowerEle::gemResearch() {
  int price = researchPrice(gemUsed + 1);
  // The price is captured when the question is put, so the amount confirmed is the amount taken.
  // The gems are counted only after the answer.
  auto go = [this, price] {
    if (price >= 1200 && !studyMark) studyMark = true;
    if (client().user().ug < price) return client().messageManager().show("젬 부족");
    research(2, price);
  };
  // Below 1200 the question comes every time. From 1200 on it comes until one such price has been
  // confirmed, which sets studyMark; later ones go ahead at once.
  if (price < 1200 || !studyMark)
    client().alerts().alertYesNo(
        "확 인", {client().RTE(fmt::format("연구 시 {} 젬 필요,진행 하시겠습니까?", price), 25, colors::White)}, go);
  else
    go();
}

void PowerEle::research(int kind, int price) {
  // The gems are taken only once the server has said yes (a refusal or a lost reply keeps them).
  call<Research>(
      client(), "researchElement", util::Json::array({kind}), client().shellService().stayToken(), researchReply(),
      [this, kind, price](const Reply<Research>& r) {
        if (!r) return client().messageManager().show(r.text());
        Inventory& bag = client().inventory();
        MessageManager& m = client().messageManager();
        if (kind == 2) {
          bag.reduceItem(2, util::Json(price));
          m.show(fmt::format("젬 -{}", price));
          client().shellService().loadUinfo();
        }
        // A great success counts only for paid research. The colour chosen here also serves the
        // item messages below.
        engine::Color3 color = kind == 2 && r->great ? colors::Purple : colors::Green;
        if (kind == 2 && r->great) m.show("연구 대성공!", color);
        const ConfigData& cfg = client().configData();
        for (const auto& e : r->items) {
          ItemRecord rec = ItemRecord::fromJson(e);
          // The bag gets the raw count, while the message prints the parsed one. An item without a
          // table row is still added, just announced without a name.
          bag.addItem(rec.itemid, rec.rawCount);
          const ItemRow* row = cfg.item(rec.itemid);
          m.show(fmt::format("획득: {}*{}", row ? row->name : "", util::numText(rec.count)), color);
        }
        bag.setNeedRefresh();
        // Must precede showResearch(), which draws the remaining tries and the next price from
        // these counters.
        if (kind == 1) ++freeUsed;
        else ++gemUsed;
        showResearch();
      });
}

// Lists the other elements in rising order: source 2 gives {1, 3, 4}. source must lie within 1 to
// 4, as only then do exactly three values go into the three places.
std::array<int, 3> PowerEle::targets() const {
  std::array<int, 3> out{};
  size_t k = 0;
  for (int e = 1; e <= 4; ++e)
    if (e != source) out[k++] = e;
  return out;
}

void PowerEle::showExchange(int s) {
  // Clamped before anything is drawn, since targets() and the button pictures depend on it.
  source = std::clamp(s, 1, 4);
  selectTab(2);
  for (int e = 1; e <= 4; ++e) {
    crystalCounts_[e - 1]->setString(fmt::format("{} {}", crystal(e).name, static_cast<long long>(crystals(e))));
    sourceButtons_[e - 1]->loadTextureNormal(e == source ? "res/ui/button/btn_105.png" : "res/ui/button/btn_106.png");
  }
  auto t = targets();
  for (size_t k = 0; k < 3; ++k) {
    // The offer's old text is removed first, otherwise each redraw would lay another line on top.
    offers_[k]->removeAllChildren();
    const Crystal& from = crystal(source);
    const Crystal& to = crystal(t[k]);
    createRichText3(client(), *offers_[k],
                    {client().RTE(fmt::format("{}{}", from.name, kCrystalSwap), 20, from.color),
                     client().RTE(" 전환 ", 20, colors::White),
                     client().RTE(fmt::format("{}{}", to.name, kCrystalGain), 20, to.color)});
  }
}

// Checks the crystals, asks for confirmation and only then sends the swap.
void PowerEle::exchange(int offer) {
  if (crystals(source) < kCrystalSwap) return client().messageManager().show("현재 결정 부족");
  // Uses the same list as the drawn offers, so a button's number matches its line: with source 2,
  // offer 2 is element 3.
  int target = targets()[std::clamp(offer, 1, 3) - 1];
  int from = source;
  const Crystal& a = crystal(from);
  const Crystal& b = crystal(target);
  client().alerts().alertYesNo(
      "원소 전환 확인",
      {client().RTE(fmt::format("{}{} 으로 {}{} 전환 진행 하시겠습니까?", kCrystalSwap, a.name, kCrystalGain, b.name),
                    25, colors::White)},
      [this, from, target] {
        // The server is given item ids, not element numbers: from element 1 to element 3 is sent
        // as 51 and 53. Both were fixed when the question was put, so picking another source later
        // does not alter the swap.
        call<ElementSwap>(client(), "changeElement", util::Json::array({50 + from, 50 + target}),
                          client().shellService().stayToken(), elementSwapReply(),
                          [this, from, target](const Reply<ElementSwap>& r) {
                            if (!r) return client().messageManager().show(r.text());
                            Inventory& bag = client().inventory();
                            MessageManager& m = client().messageManager();
                            // Nothing leaves the bag before the server has agreed; then the fixed
                            // amounts are taken and added.
                            bag.reduceItem(50 + from, util::Json(kCrystalSwap));
                            m.show(fmt::format("{}-{}", crystal(from).name, kCrystalSwap));
                            m.show(r->text);
                            bag.addItem(50 + target, util::Json(kCrystalGain));
                            m.show(fmt::format("{}*{} 획득", crystal(target).name, kCrystalGain));
                            bag.setNeedRefresh();
                            // Redraws with the source picked at this moment, which may differ from
                            // the one just swapped; the counts of all four kinds are refreshed
                            // either way.
                            showExchange(source);
                          });
      });
}

}  // namespace game
