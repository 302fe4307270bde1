/*
 * Runs the rune workshop, with its buying, fusing and exchanging panels, and the button that leads
 * to it. Server calls change the counts and the bag only in their answers, while runes placed for
 * fusing leave the bag at once and must go back unless the server uses them up. The fuse panel is
 * a small state machine in `upgradeState`: 0 nothing placed, 1 runes below grade 5, 2 runes of
 * grade 5, 3 a result on show. Code that changes the slots or the state calls drawFuse afterwards,
 * which redraws the panel and rebuilds the list that fuse() sends.
 */
#include "game/hero/skill_upgrade_ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/drawables.h"
#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/user.h"
#include "game/hero/progression_replies.h"
#include "game/hero/progression_rules.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/guide.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr int kTagTurn = 7301;      // the forever turn of a light
constexpr int kTagBest = 7302;      // the featured rune's show and hide
constexpr int kTagResult = 7303;    // the fuse result's 2-s wait
constexpr int kExchangeRows = 10;   // rows of an exchange list

// One full turn every half second. Stopping the tagged action first keeps turns from piling up
// when the same light is started again.
void turnForever(engine::Node& n) {
  n.stopActionByTag(kTagTurn);
  engine::runActionReplacing(n, engine::loopLooks(engine::RotateBy::create(0.5, 360)), kTagTurn);
}

// An id missing from the item table gives an empty name.
std::string itemName(const ConfigData& cfg, int id) {
  const ItemRow* row = cfg.item(id);
  return row ? row->name : "";
}

// The learnt grade of a skill base in the player's list; -1 when it is not learnt.
int learntGrade(const util::Json& all, int base) {
  int best = -1;
  if (!all.is_array()) return best;
  for (const util::Json& e : all) {
    // Entries may be objects holding "sid" or bare ids. Ids from 1000 up lose their last digit to
    // give the base, so 1234 belongs to base 123; a smaller id is its own base. When a base occurs
    // more than once, the highest grade counts.
    int id = static_cast<int>(util::toInt(e.is_object() ? util::field(e, "sid") : e));
    int b = id >= 1000 ? id / 10 : id;
    if (b == base) best = std::max(best, gradeOf(id));
  }
  return best;
}

}  // namespace

void SkillUpgrade::onLoad() {
  const char* tabNames[3] = {"btn_big_1", "btn_big_2", "btn_big_3"};
  for (int t = 0; t < 3; ++t) tabs_[t] = child<::ui::Button>(tabNames[t]);
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  onClick(tabs_[0], [this] { showBuy(); });
  onClick(tabs_[1], [this] { showFuse(); });
  onClick(tabs_[2], [this] { showExchange(2); });
  pnlBuy_ = child("pnl_buy");
  pnlUpgrade_ = child("pnl_upgrade");
  pnlExchange_ = child("pnl_exchange");
  pnlBest_ = child("pnl_best");
  pnlRune_ = child("pnl_rune");
  buyStart_ = child("img_buy_0");
  buyResult_ = child("img_buy_1");
  lbOne_ = child<::ui::Text>("lb_one");
  lbTen_ = child<::ui::Text>("lb_ten");
  priceOne_ = child<::ui::Text>("lbm_ug1");
  priceTen_ = child<::ui::Text>("lbm_ug2");
  priceAgain_ = child<::ui::Text>("lbm_ug_cost");
  again_ = child<::ui::Button>("btn_again");
  chou_ = child<::ui::ImageView>("img_chou");
  best_ = child<::ui::ImageView>("img_best");
  bestName_ = child<::ui::Text>("lb_best");
  sun_ = child("img_sun");
  onClick("btn_one", [this] { buy(1); });
  onClick("btn_ten", [this] { buy(10); });
  onClick(again_, [this] { buy(againType); });
  onClick("btn_return", [this] { showBuy(); });
  onClick("btn_help", [this] { showHelpPage(client(), "SkillUpgradeHelp"); });
  onClick(pnlBest_, [this] { setVisible(*pnlBest_, false); }, "0");
  const ConfigData& cfg = client().configData();
  // The clamp keeps the sample pictures valid for a job outside 1-3. Job 2 with i = 4 shows rune
  // 2004.
  int job = std::clamp(client().user().ujob, 1, 3);
  for (int i = 1; i <= 5; ++i) {
    gradeButtons_[i - 1] = child<::ui::Button>(fmt::format("btn_{}", i));
    onClick(gradeButtons_[i - 1], [this, i] { fillByGrade(i); });
    slots_[i - 1] = child<::ui::ImageView>(fmt::format("img_{}", i));
    slotNames_[i - 1] = child<::ui::Text>(fmt::format("lb_slot_{}", i));
    onClick(slots_[i - 1], [this, i] { tapSlot(i); });
    child<::ui::ImageView>(fmt::format("img_show_{}", i))->loadTexture(runePicture(job * 1000 + i));
  }
  (void)cfg;
  pnlRonghe_ = child("pnl_ronghe");
  lbRonghe_ = child<::ui::Text>("lb_ronghe");
  pnlSuccess_ = child("pnl_success");
  imgRonghe_ = child<::ui::ImageView>("img_ronghe");
  lbSuccess_ = child<::ui::Text>("lb_success");
  imgSuccess_ = child("img_success");
  pnlFail_ = child("pnl_fail");
  imgFail_ = child<::ui::ImageView>("img_fail");
  lbFail_ = child<::ui::Text>("lb_fail");
  // A tap ends the result early; otherwise the wait started in drawFuse does it.
  onClick(pnlSuccess_, [this] { finishFuseResult(); }, "0");
  onClick(pnlFail_, [this] { finishFuseResult(); }, "0");
  onClick("btn_ronghe", [this] { fuse(); });
  lbPic_ = child<::ui::Text>("lb_pic");
  // Grades 2-5 sit at indexes 0-3, hence the g - 2 here and in showExchange.
  for (int g = 2; g <= 5; ++g) {
    exchangeButtons_[g - 2] = child<::ui::Button>(fmt::format("btn_exchange_{}", g));
    onClick(exchangeButtons_[g - 2], [this, g] { showExchange(g); });
    exchangeLists_[g - 2] = child<::ui::ListView>(fmt::format("list_exchange_{}", g));
  }
  exchangeInit.clear();  // a new build of the layout has empty lists
  for (const char* b : {"btn_close", "btn_close2"})
    onClick(b, [this] {
      // onClose gives the runes back as well. The second call finds empty slots and adds nothing.
      giveBackPlaced();
      close();
    });
}

void SkillUpgrade::onShow() { showBuy(); }

void SkillUpgrade::onClose() {
  // However the dialog went (its buttons, all dialogs closed, the logout), placed runes go back.
  giveBackPlaced();
  // The runes above go back even without a layout; only the actions need the widgets.
  if (!ui) return;
  pnlBest_->stopAllActions();
  pnlUpgrade_->stopActionByTag(kTagResult);
}

void SkillUpgrade::markTab(int t) { tabStrip_.select(static_cast<size_t>(t)); }

// ---------------------------------------------------------------- buying

void SkillUpgrade::showBuy() {
  // The panels change only in the answer, since the labels depend on the counts it brings. Runes
  // placed on the fuse panel stay placed meanwhile, until showFuse, a refill or the closing
  // returns them.
  markTab(0);
  call<RuneCounts>(client(), "getFuwenInfo", util::Json::array(), client().shellService().stayToken(),
                   runeCountsReply(), [this](const Reply<RuneCounts>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     buyOne = r->buyOne;
                     buyTen = r->buyTen;
                     skillPiece = r->pieces;
                     setVisible(*pnlBuy_, true);
                     setVisible(*buyStart_, true);
                     setVisible(*buyResult_, false);
                     setVisible(*pnlUpgrade_, false);
                     setVisible(*pnlExchange_, false);
                     pnlBest_->stopAllActions();
                     setVisible(*pnlBest_, false);
                     // A count of 0 means the free single buy is still open; for the ten-buy it
                     // means the first-time price.
                     lbOne_->setString(buyOne > 0 ? "" : "무료 구매");
                     priceOne_->setString(buyOne > 0 ? std::to_string(kRuneCostOnce) : "0");
                     lbTen_->setString(buyTen > 0 ? "" : "첫 구매 40% 할인，1500젬만 소비");
                     priceTen_->setString(std::to_string(buyTen > 0 ? kRuneCostTen : kRuneCostTenFirst));
                   });
}

void SkillUpgrade::buy(int kind) {
  bool ten = kind == 10;
  // The prices in these questions are written out, while the deduction uses the kRuneCost
  // constants; a price change has to touch both.
  std::string ask = ten ? (buyTen > 0 ? "구매 시, 2500젬 소비" : "첫 구매 40% 할인，1500젬만 소비")
                        : (buyOne > 0 ? "구매 시, 280젬 소비" : "무료 구매");
  client().alerts().alertYesNo("룬 구매", {client().RTE(ask, 25, colors::White)}, [this, ten] {
    call<ItemList>(
        client(), ten ? "buyFuwenTen" : "buyFuwenOnce", util::Json::array(), client().shellService().stayToken(),
        itemListReply(), [this, ten](const Reply<ItemList>& r) {
          if (!r) return client().messageManager().show(r.text());
          // Kept as a member because animateRunes reads it after the bag has been updated.
          buyList = r->items;
          setVisible(*buyStart_, false);
          setVisible(*buyResult_, true);
          pnlBest_->stopAllActions();
          setVisible(*pnlBest_, false);
          pnlRune_->removeAllChildren();
          if (ten) {
            chou_->loadTexture("res/ui/images/img_315.png");
            again_->setTitleText("10회 재구매");
            priceAgain_->setString(std::to_string(kRuneCostTen));
            againType = 10;
            // The price is booked as a negative count of item 2. It is worked out before the
            // counter goes up, so the first ten-buy is still charged at the first-time price.
            client().inventory().addItem(2, util::Json(-(buyTen > 0 ? kRuneCostTen : kRuneCostTenFirst)));
            ++buyTen;
          } else {
            chou_->loadTexture("res/ui/images/img_316.png");
            again_->setTitleText("추가 구매");
            priceAgain_->setString(std::to_string(kRuneCostOnce));
            againType = 1;
            // The first single buy is free, so nothing is deducted while the counter is 0.
            if (buyOne > 0) client().inventory().addItem(2, util::Json(-kRuneCostOnce));
            ++buyOne;
          }
          Inventory& bag = client().inventory();
          // All runes enter the bag before the animation starts, so leaving halfway through it
          // loses none.
          for (const auto& e : buyList) {
            ItemRecord rec = ItemRecord::fromJson(e);
            bag.addItem(rec.itemid, rec.rawCount);
          }
          bag.setNeedRefresh();
          animateRunes();
        });
  });
}

// Starts a half-size picture 200 above the panel's centre, waits `wait` seconds, then spins it
// while it flies to (x, y). Frame, name and glow come only after landing, so they do not turn with
// it.
engine::Node::Ptr SkillUpgrade::runeNode(int runeId, float x, float y, double wait) {
  engine::Size area = pnlRune_->getContentSize();
  auto holder = engine::Node::create();
  holder->setPosition(area.width / 2, area.height / 2 + 200);
  auto pic = engine::Sprite::create(runePicture(runeId));
  pic->setScale(0.5f);
  holder->addChild(pic);
  pnlRune_->addChild(holder);
  const ConfigData& cfg = client().configData();
  Client* c = &client();
  // The holder owns its action and the action owns the callback; a strong pointer in there would
  // make a cycle and keep the node alive after the panel is cleared.
  std::weak_ptr<engine::Node> weak = holder;
  holder->runAction(engine::seq(
      {engine::delay(wait),
       engine::spawn({engine::RotateBy::create(0.5, 360), engine::MoveTo::create(0.3, {x, y})}),
       engine::call([weak, runeId, c, &cfg] {
         auto h = weak.lock();
         if (!h) return;
         h->setRotation(0);
         auto frame = engine::Sprite::create("res/ui/images/img_309.png");
         frame->setScale(2.0f);
         h->addChild(frame, -1);
         auto name = engine::Label::create(itemName(cfg, runeId), 32, c->config().font);
         name->setPosition(0, -70);
         h->addChild(name);
         // Only higher grades glow, and a glow that could not be created is left out.
         if (gradeOf(runeId) >= kRuneEffect)
           if (auto glow = createAnimation(*c, "res/effects/main-equip.plist", "res/effects/main-equip.png",
                                           "_%03d.png", 25, 12, engine::Vec2{0.5f, 0.5f}, 0.9f))
             h->addChild(glow);
       })}));
  return holder;
}

void SkillUpgrade::animateRunes() {
  engine::Size area = pnlRune_->getContentSize();
  std::vector<ItemRecord> runes;
  for (const auto& e : buyList) runes.push_back(ItemRecord::fromJson(e));
  // Relies on buy() having set `againType` for this purchase: 1 shows a single rune in the middle,
  // anything else the ten-buy layout.
  if (againType == 1) {
    if (!runes.empty()) runeNode(runes[0].itemid, area.width / 2, area.height / 2, 0.1);
    return;
  }
  // Runes 2-11 of the reply: 1-5 on the lower row, 6-10 on the row above, five abreast.
  size_t shown = std::min<size_t>(10, runes.size() > 0 ? runes.size() - 1 : 0);
  // Starts at 1 because entry 0 is the featured rune. For i = 7 the column is 1, so x is 0.3 of
  // the width, y is 0.73 of the height and the wait is 0.7 s; the runes thus land one after
  // another.
  for (size_t i = 1; i <= shown; ++i) {
    size_t col = (i - 1) % 5;
    float x = area.width * (0.1f + 0.2f * static_cast<float>(col));
    float y = i <= 5 ? area.height * 0.27f : area.height * 0.73f;
    runeNode(runes[i].itemid, x, y, 0.1 * static_cast<double>(i));
  }
  // A one-rune reply still gets this far: it puts nothing in the rows but fills the featured
  // panel.
  if (runes.empty()) return;
  // The extra rune of every ten-buy, in the featured panel: shown after 2 s, hidden 2 s later.
  best_->loadTexture(runePicture(runes[0].itemid));
  bestName_->setString(itemName(client().configData(), runes[0].itemid));
  turnForever(*sun_);
  ::ui::Widget* best = pnlBest_;
  best->runAction(engine::seq({engine::delay(2), engine::call([best] { setVisible(*best, true); }), engine::delay(2),
                               engine::call([best] { setVisible(*best, false); })}));
}

// ---------------------------------------------------------------- fusing

void SkillUpgrade::giveBackPlaced() {
  // Reset even when no rune is placed, so the next pick is open to all grades.
  selectFuWenLv = 0;
  // With nothing placed the bag is left alone and no refresh is asked for.
  if (std::all_of(fuWenList.begin(), fuWenList.end(), [](int id) { return id == 0; })) return;
  Inventory& bag = client().inventory();
  for (int& id : fuWenList) {
    if (id == 0) continue;
    bag.addItem(id, util::Json(1));
    // Clearing the slot at once makes repeated calls harmless: a rune goes back a single time.
    id = 0;
  }
  bag.setNeedRefresh();
}

void SkillUpgrade::showFuse() {
  markTab(1);
  // Placed runes are returned before the state goes to 0; the panel always opens empty.
  giveBackPlaced();
  upgradeState = 0;
  drawFuse();
}

void SkillUpgrade::fillByGrade(int grade) {
  call<RuneIds>(client(), "getFuwenByLevel", util::Json::array({grade}), client().shellService().stayToken(),
                runeIdsReply(), [this, grade](const Reply<RuneIds>& r) {
                  if (!r) return client().messageManager().show(r.text());
                  if (r->ids.empty()) return client().messageManager().show("해당 등급 룬이 없습니다.");
                  // Done only once a usable list has arrived, so a refusal or an empty list leaves
                  // the present runes where they are.
                  giveBackPlaced();
                  Inventory& bag = client().inventory();
                  // At most five slots, whatever the list's length.
                  for (size_t i = 0; i < fuWenList.size() && i < r->ids.size(); ++i) {
                    fuWenList[i] = r->ids[i];
                    // Placing takes one of the rune out of the bag; giveBackPlaced and takeBack
                    // are the counterparts.
                    bag.reduceItem(r->ids[i], util::Json(1));
                  }
                  bag.setNeedRefresh();
                  // Remembers which grade button to highlight. Changing a slot by hand sets it
                  // back to 0.
                  putFuwen = grade;
                  selectFuWenLv = grade;
                  upgradeState = grade < 5 ? 1 : 2;
                  drawFuse();
                });
}

void SkillUpgrade::tapSlot(int slot) {
  // While a result is shown the slots do not react; otherwise an empty slot opens the picker and a
  // filled one gives its rune back.
  if (upgradeState == 3 || slot < 1 || slot > 5) return;
  if (fuWenList[static_cast<size_t>(slot - 1)] == 0) return pickRune(slot);
  takeBack(slot);
}

void SkillUpgrade::pickRune(int slot) {
  // Any rune while none is placed, else only runes of the placed grade; the job is not asked.
  int grade = selectFuWenLv;
  // Only four-digit ids are offered. With a grade 3 rune placed, the list holds grade 3 runes
  // only, so the slots never mix grades through this picker.
  auto filter = [grade](int id) { return id >= 1000 && id <= 9999 && (grade == 0 || gradeOf(id) == grade); };
  client().dialogManager().showSubDialog<ItemSelectEntry>(this, "ItemSelect", filter,
                                                          [this, slot](int id) { placeRune(slot, id); });
}

void SkillUpgrade::placeRune(int slot, int runeId) {
  // The workshop may have been closed, or the slot filled, while the picker was up.
  if (!isOpen() || upgradeState == 3 || slot < 1 || slot > 5) return;
  int& at = fuWenList[static_cast<size_t>(slot - 1)];
  // The slot can have been filled since the picker opened; overwriting it would lose the rune
  // there, which has already left the bag.
  if (at != 0) return;
  Inventory& bag = client().inventory();
  bag.reduceItem(runeId, util::Json(1));
  bag.setNeedRefresh();
  at = runeId;
  selectFuWenLv = gradeOf(runeId);
  upgradeState = selectFuWenLv < 5 ? 1 : 2;
  putFuwen = 0;
  drawFuse();
}

void SkillUpgrade::takeBack(int slot) {
  if (upgradeState == 3 || slot < 1 || slot > 5) return;
  int& id = fuWenList[static_cast<size_t>(slot - 1)];
  if (id == 0) return;
  Inventory& bag = client().inventory();
  bag.addItem(id, util::Json(1));
  bag.setNeedRefresh();
  id = 0;
  // The placed runes share one grade, so any that remains gives it. If none remains it stays 0 and
  // the next pick is free again.
  selectFuWenLv = 0;
  for (int other : fuWenList)
    if (other != 0) selectFuWenLv = gradeOf(other);
  // An emptied panel also gets 1 here; drawFuse counts the runes and corrects it to 0.
  upgradeState = selectFuWenLv == 5 ? 2 : 1;
  putFuwen = 0;
  drawFuse();
}

void SkillUpgrade::drawFuse() {
  // Everything is put back to the empty look first, and each state then adds its own parts, so
  // nothing from the previous state stays visible.
  setVisible(*pnlUpgrade_, true);
  setVisible(*pnlBuy_, false);
  setVisible(*pnlExchange_, false);
  setVisible(*pnlRonghe_, false);
  setVisible(*pnlSuccess_, false);
  setVisible(*pnlFail_, false);
  setVisible(*lbRonghe_, true);
  for (size_t i = 0; i < 5; ++i) {
    slots_[i]->loadTexture("res/ui/images/img_321.png");
    gradeButtons_[i]->loadTextureNormal("res/ui/button/btn_186.png");
    slotNames_[i]->setString("");
  }
  auto zeroRate = [this] {
    setVisible(*pnlRonghe_, true);
    lbRonghe_->setString("성공률：0%");
    lbRonghe_->setColor(colors::Red);
  };
  if (upgradeState == 0) return zeroRate();
  if (upgradeState == 3) {
    zeroRate();
    // An empty result is read as a null value instead of indexing into an empty list.
    ItemRecord first = ItemRecord::fromJson(rongheResult.empty() ? util::Json() : rongheResult[0]);
    // A code of 2 or more is the outcome that yields shards; a lower one shows the rune gained.
    if (rongheSuccess >= 2) {
      setVisible(*pnlFail_, true);
      imgFail_->loadTexture("res/skill/1001.png");
      lbFail_->setString(fmt::format("획득：{} 룬 파편", util::numText(first.count)));
    } else {
      setVisible(*pnlSuccess_, true);
      imgRonghe_->loadTexture(runePicture(first.itemid));
      lbSuccess_->setString(itemName(client().configData(), first.itemid));
      lbSuccess_->setColor(runeGradeColor(gradeOf(first.itemid)));
      bool sun = gradeOf(first.itemid) >= kRuneSun;
      setVisible(*imgSuccess_, sun);
      if (sun) turnForever(*imgSuccess_);
    }
    // A redraw in this state starts the wait afresh; without the stop the earlier one would end
    // the result too soon.
    pnlUpgrade_->stopActionByTag(kTagResult);
    auto wait = engine::seq({engine::delay(2), engine::call([this] { finishFuseResult(); })});
    wait->setTag(kTagResult);
    pnlUpgrade_->runAction(wait);
    return;
  }
  if (putFuwen >= 1 && putFuwen <= 5)
    gradeButtons_[static_cast<size_t>(putFuwen - 1)]->loadTextureNormal("res/ui/button/btn_151.png");
  setVisible(*pnlRonghe_, true);
  // The placed runes without gaps. fuse() sends this list rather than the slots, so it must be
  // rebuilt after every change of a slot.
  newFuWenList.clear();
  for (int id : fuWenList)
    if (id != 0) newFuWenList.push_back(id);
  const ConfigData& cfg = client().configData();
  for (size_t i = 0; i < 5; ++i) {
    int id = fuWenList[i];
    if (id == 0) continue;
    slots_[i]->loadTexture(runePicture(id));
    const SkillRecord* s = cfg.skill(id);
    slotNames_[i]->setString(s ? s->sname : "");
  }
  int n = static_cast<int>(newFuWenList.size());
  if (n == 0) {
    // The second call takes the state 0 branch and returns there, so it does not recurse further.
    upgradeState = 0;
    return drawFuse();
  }
  if (upgradeState == 1) {
    // Each rune adds 20 points: three give 60%, all five 100%.
    lbRonghe_->setString(fmt::format("성공률：{}%", 20 * n));
    lbRonghe_->setColor(fuseRateColor(n));
  } else {
    // Grade 5 runes do not show a success rate; the label gives the shards to expect, which grow
    // with the number placed.
    lbRonghe_->setString(fmt::format("파편 생성：{}", kRuneShardsPerTop * n));
    lbRonghe_->setColor(colors::Red);
  }
}

void SkillUpgrade::finishFuseResult() {
  // Both the wait and a tap end up here; whichever comes second finds another state and does
  // nothing.
  if (upgradeState != 3) return;
  pnlUpgrade_->stopActionByTag(kTagResult);
  imgSuccess_->stopActionByTag(kTagTurn);
  upgradeState = 0;
  drawFuse();
}

void SkillUpgrade::fuse() {
  // The state is tested too because drawFuse returns early in state 0 and can leave an old list
  // behind.
  if (upgradeState == 0 || newFuWenList.empty())
    return client().messageManager().show("먼저 룬을 집어넣고 다시 융합해주세요.");
  if (upgradeState == 3) return;
  const User& u = client().user();
  // Warn when a placed rune of the hero's job teaches its own skill above the grade learnt.
  bool warn = false;
  for (int id : newFuWenList)
    if (id / 1000 == u.ujob && learntGrade(u.allSkill, id / 10) < gradeOf(id)) warn = true;
  std::string ids;
  for (int id : newFuWenList) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  // Holds its own copy of the id text, because it may run only after the question has been
  // answered.
  auto send = [this, ids] {
    call<FuseResult>(client(), "upgradeFuwen1", util::Json::array({ids}), client().shellService().stayToken(),
                     fuseReply(), [this](const Reply<FuseResult>& r) {
                       if (!r) return client().messageManager().show(r.text());
                       // Set before the redraw: state 3 selects the result view and also blocks
                       // taps on the slots and another fuse.
                       upgradeState = 3;
                       rongheResult = r->items;
                       rongheSuccess = r->code;
                       skillPiece = r->pieces;
                       Inventory& bag = client().inventory();
                       for (const auto& e : rongheResult) {
                         ItemRecord rec = ItemRecord::fromJson(e);
                         bag.addItem(rec.itemid, rec.rawCount);
                       }
                       bag.setNeedRefresh();
                       // Without the clearing, giveBackPlaced would put the spent runes into the
                       // bag again.
                       fuWenList.fill(0);  // the server used them up
                       selectFuWenLv = 0;
                       drawFuse();
                     });
  };
  if (warn)
    client().alerts().alertYesNo(
        "룬 합성",
        {client().RTE("융합 재료로 쓰이는 룬 중, 아직 배우지 않은 룬 스킬이 있습니다. 그래도 계속 진행하시겠습니까？", 25,
                      colors::White)},
        send);
  else
    send();
}

// ---------------------------------------------------------------- exchanging

void SkillUpgrade::showExchange(int grade) {
  int g = std::clamp(grade, 2, 5);
  markTab(2);
  setVisible(*pnlBuy_, false);
  setVisible(*pnlUpgrade_, false);
  setVisible(*pnlExchange_, true);
  lbPic_->setString(fmt::format("현재 파편 수량：{}", util::numText(skillPiece)));
  for (int k = 2; k <= 5; ++k) {
    exchangeButtons_[k - 2]->loadTextureNormal(k == g ? "res/ui/button/btn_151.png" : "res/ui/button/btn_186.png");
    setVisible(*exchangeLists_[k - 2], k == g);
  }
  // Labels and buttons above are redrawn on each call, but a grade's rows are built once per
  // layout. exchangeRune counts on this to refresh the shard count without doubling the list.
  if (exchangeInit[g]) return;
  exchangeInit[g] = true;
  const ConfigData& cfg = client().configData();
  int job = client().user().ujob;
  std::vector<const SkillRecord*> list;
  // Keeps the hero's own job and the four-digit ids whose last digit is the grade: for g = 3, 2013
  // fits and 2014 does not.
  for (const auto& [sid, row] : cfg.cfg_skill)
    if (row.sjob == job && sid >= 1000 && sid <= 9999 && sid % 10 == g) list.push_back(&row);
  // Lowest required level first; the cut to ten rows below therefore drops the highest ones.
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->slv < b->slv; });
  ::ui::ListView* view = exchangeLists_[g - 2];
  // Ten rows at most, fewer when the tables hold fewer skills.
  for (size_t i = 0; i < list.size() && i < kExchangeRows; ++i) {
    int sid = list[i]->sid;
    auto row = std::dynamic_pointer_cast<::ui::Widget>(client().layouts().load("res/ui/skill_exchange_item.json"));
    child<::ui::ImageView>(row.get(), "img_skill")->loadTexture(runePicture(sid));
    const ItemRow* item = cfg.item(sid);
    child<::ui::Text>(row.get(), "lb_skill")->setString(item ? item->name : "");
    child<::ui::Text>(row.get(), "lb_dsc")->setString(item ? item->desc : "");
    child<::ui::Text>(row.get(), "lb_cost")->setString(fmt::format("소비 {}파편", runeExchangeCost(g)));
    onClick(child(row.get(), "btn_convert"), [this, sid] { exchangeRune(sid); });
    view->pushBackCustomItem(row);
  }
}

void SkillUpgrade::exchangeRune(int runeId) {
  call<ExchangeResult>(client(), "exchangeFuwen", util::Json::array({runeId}), client().shellService().stayToken(),
                       exchangeReply(), [this, runeId](const Reply<ExchangeResult>& r) {
                         if (!r) return client().messageManager().show(r.text());
                         skillPiece = r->pieces;
                         Inventory& bag = client().inventory();
                         const ConfigData& cfg = client().configData();
                         for (const auto& e : r->items) {
                           ItemRecord rec = ItemRecord::fromJson(e);
                           // The shard entry is the amount spent, so it is taken out of the bag;
                           // every other entry is a gain and is announced.
                           if (rec.itemid == kRuneShard) {
                             bag.reduceItem(kRuneShard, util::Json(rec.count));
                           } else {
                             client().messageManager().show(fmt::format("아이템：{} 획득", itemName(cfg, rec.itemid)));
                             bag.addItem(rec.itemid, rec.rawCount);
                           }
                         }
                         bag.setNeedRefresh();
                         // Called again to show the new shard count for the grade just used.
                         showExchange(gradeOf(runeId));
                       });
}

}  // namespace game

namespace game {

void tapRuneButton(Client& client, GuideIconOwner& owner) {
  // The same level as kRuneLevel in skill_ui.cpp, which decides when the hint icon appears; the
  // two and the message text belong together.
  if (client.user().ulv < 50) return client.messageManager().show("캐릭터 50레벨 마스터리 기능 오픈");
  // While the hint icon is up, the tap starts the guide instead of opening the workshop. The icon
  // is removed first, so the next tap goes to the dialog unless the icon has been set again.
  if (owner.checkGuideIcon("skillupgrade")) {
    owner.removeGuideIcon("skillupgrade");
    client.shellService().guide().showGuide("skillupgrade");
    return;
  }
  client.dialogManager().showDialog("SkillUpgrade");
}

}  // namespace game
