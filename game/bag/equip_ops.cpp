/*
 * Implements the dialogs that improve one piece: enhancement, enchantment, rerolling and
 * polishing, over a shared base. Each works on its own copy in equip, computes prices and texts
 * from the configuration and the player's data, and sends the piece's id to the server. A
 * successful reply lowers the local counts, and where it brings a changed piece, takePiece()
 * stores it and reads the stored version back before the dialog redraws. Polishing takes two
 * requests, since its result is first previewed and changes the piece only when saved. Replies can
 * arrive after the dialog was closed, so redrawing depends on isOpen() while the bag is updated
 * regardless.
 */
#include "game/bag/equip_ops.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/equip_detail.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kRed = colors::Red;
constexpr engine::Color3 kGreen = colors::Green;
constexpr engine::Color3 kYellow = colors::PureYellow;
constexpr engine::Color3 kGrey = colors::White1;
constexpr engine::Color3 kScore = colors::Cyan;
constexpr engine::Color3 kScoreUp = colors::Purple;

// Drops the fraction instead of rounding: 1234.9 becomes "1234".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

// Prefers the level in the configuration and falls back on the piece's own when its model is
// unknown. The enhancement and reroll prices use this, while the enchantment price takes the
// piece's level directly.
int modelLevelOf(const ConfigData& cfg, const EquipRecord& e) {
  const EquipModel* m = cfg.equip(e.ceid);
  return m ? m->lv : e.lv;
}

// An unknown property gives an empty name, so a row still shows its value.
std::string propName(const ConfigData& cfg, int pid) {
  const EquipPropEntry* p = cfg.prop(pid);
  return p ? p->name : "";
}

}  // namespace

// ------------------------------------------------------------------ shared

void EquipOpDialog::bindCommon(const char* helpPage) {
  icon_ = child<::ui::ImageView>("item_img");
  props_ = child<::ui::Widget>("pnl_equip_props");
  // Copied into a string so that the handler owns the page name and does not rely on the caller's
  // pointer.
  std::string page = helpPage;
  onClick("btn_help", [this, page] { openHelp(page); });
  onClick("btn_close", [this] { closeOperation(); });
}

// Hands a piece from a reply to the bag and then takes the bag's version as the dialog's own. The
// two would otherwise be separate copies that could show different values.
void EquipOpDialog::takePiece(const EquipRecord& piece, bool showChange) {
  Client& c = client();
  c.shellService().loadUinfo();
  Inventory& bag = c.inventory();
  bag.updateEquip(piece, showChange);
  auto it = c.user().userEquips.find(piece.eid);
  equip = it != c.user().userEquips.end() ? it->second : piece;
  // A piece absent from the player's store comes straight from the reply, so its derived fields
  // are worked out here.
  if (it == c.user().userEquips.end()) updateEquipInfo(c.configData(), equip);
}

// The bag screen is redrawn only when it is the current one. The refresh is requested before
// close(), with the changed piece already stored by takePiece().
void EquipOpDialog::closeOperation() {
  Client& c = client();
  if (c.shellService().getCurUIName() == "bagUI") {
    Inventory& bag = c.inventory();
    bag.setNeedRefresh();
    bag.refreshShown(true);
  }
  close();
}

void EquipOpDialog::openHelp(const std::string& page) {
  Client& c = client();
  c.dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog", c.shellService().helpPage(page));
}

void EquipOpDialog::sound(const char* name) { client().startup().playClickSound(std::string(name)); }

// ------------------------------------------------------------------ enhancement

EnhanceCost enhanceCost(const ConfigData& cfg, const EquipRecord& e, double guildCut) {
  // Stones and percentage come from the formula; gold is 2000 per stone, less the guild's cut in
  // ten-thousandths, rounded down. Three stones with a cut of 2500 cost 3 * 2000 * 0.75 = 4500
  // gold.
  EquipUpInfo up = getEquipUpInfo(e.star, e.uplv, modelLevelOf(cfg, e), e.etype);
  EnhanceCost c;
  c.stones = up.stones;
  c.percent = up.percent;
  c.gold = static_cast<long long>(std::floor(static_cast<double>(up.stones) * 2000 * (1 - guildCut / 10000)));
  return c;
}

void EquipQianghua::onLoad() {
  bindCommon("helpQianghua");
  msg_ = child<::ui::Text>("lbl_msg");
  coin_ = child<::ui::Text>("lbl_coin");
  jinghua_ = child<::ui::Text>("lbl_jinghua");
  top_ = child<::ui::Text>("lb_top");
  onClick(
      "btn_enforce", [this] { enforce(); }, "0");  // the result plays its own sound
}

// Also serves as the redraw after a success, which is why the costs are recomputed here: the next
// level may have a different price.
void EquipQianghua::onShow(const EquipRecord& record) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  const User& u = c.user();
  equip = record;
  updateEquipInfo(client().configData(), equip);  // a copy from outside the bag gets its derived fields
  setEquipImg(c, *icon_, &equip, false, "");
  showEquipDetails(*props_, cfg, u, equip, EquipDetailOptions{}, c.config().font);
  EnhanceCost cost = enhanceCost(cfg, equip, offsetByClubSkill(cfg, c.shellService().myClub(), 7));
  coinCost = cost.gold;
  jinghuaCost = cost.stones;
  // Below the limit the costs are shown and the limit line is emptied; at the limit it is the
  // reverse. Both branches write all four texts because the widgets are reused from one showing to
  // the next.
  if (equip.uplv < MAX) {
    double stones = c.inventory().getItemCount(3);
    msg_->setString(fmt::format("다음 레벨 강화:  메인속성 +{}%", cost.percent));
    coin_->setString(fmt::format("필요 금화：{} (현재보유：{})", coinCost, whole(u.ucoin)));
    coin_->setTextColor(u.ucoin >= static_cast<double>(coinCost) ? kWhite : kRed);
    jinghua_->setString(fmt::format("필요 강화석：{} (현재보유：{})", jinghuaCost, whole(stones)));
    jinghua_->setTextColor(stones >= static_cast<double>(jinghuaCost) ? kWhite : kRed);
    top_->setString("");
  } else {
    for (::ui::Text* t : {msg_, coin_, jinghua_}) t->setString("");
    top_->setString("이미 강화 레벨이 한계치입니다.");
    top_->setTextColor(kGreen);
  }
}

void EquipQianghua::enforce() {
  Client& c = client();
  if (equip.uplv >= MAX) {
    c.messageManager().show("이미 강화 레벨이 한계치입니다.");
    return;
  }
  // Kept by value for the reply: the messages and deductions must name the price at the time of
  // the press, while a later onShow() overwrites both fields.
  long long gold = coinCost, stones = jinghuaCost;
  call<EquipRecord>(c, "upEquip", util::Json::array({equip.eid}), c.shellService().stayToken(), pieceReply(),
                    [this, gold, stones](const Reply<EquipRecord>& r) {
                      Client& k = client();
                      if (!r) {
                        k.messageManager().show(fmt::format("강화 실패：{}", r.text()));
                        sound("main");
                        return;
                      }
                      MessageManager& m = k.messageManager();
                      m.show("성공");
                      m.show(fmt::format("금화-{}", gold), kYellow);
                      m.show(fmt::format("강화석-{}", stones), kYellow);
                      // Negative amounts take away: item 3 is the stones and item 1 the gold.
                      // These local changes keep the counts right until the reload started by
                      // takePiece() arrives.
                      k.inventory().addItem(3, util::Json(-static_cast<double>(stones)));
                      k.inventory().addItem(1, util::Json(-static_cast<double>(gold)));
                      // The stones held apart from the bag's stack change on the server too: the
                      // player info reload below brings both counts back to the server's.
                      takePiece(*r);
                      sound("consolidate");
                      // Shows the stored piece again, with its new level and next price. A closed
                      // dialog skips this.
                      if (isOpen()) onShow(equip);
                    });
}

// ------------------------------------------------------------------ enchantment

namespace {
// These tables are indexed by the grade itself, 1 to 4; entry 0 keeps the numbering and costs
// nothing.
constexpr long long kEnchantGold[] = {0, 10000, 15000, 20000, 30000};
constexpr long long kEnchantDust[] = {0, 0, 5, 25, 100};
constexpr engine::Color3 kGradeColour[] = {colors::White, colors::GreenE, colors::BlueE, colors::PurpleE,
                                           colors::OrangeE};
constexpr long long kEnchantSale = 20003;
// A piece whose encp has this value is treated as not enchanted, even if enclv is above 0.
constexpr int kNoEnchant = 16;

// Grades count from 1 while the list counts from 0. A grade outside the list gives 0 instead of
// reading past its end.
double lvArrValue(const EnchantRow& row, int grade) {
  if (grade < 1 || grade > static_cast<int>(row.lvArr.size())) return 0;
  return textToNumber(row.lvArr[static_cast<size_t>(grade - 1)]);
}
}  // namespace

// The level multiplies the gold but not the dust, and both are rounded down after the sale factor.
// Grade 3 at level 40 with a factor of 0.5 costs 0.5 * 20000 * 40 = 400000 gold and 12 dust, from
// 12.5. Grades outside 0 to 4 are clamped.
EnchantCost enchantCost(int grade, int level, double sale) {
  grade = std::clamp(grade, 0, 4);
  return {static_cast<long long>(std::floor(sale * static_cast<double>(kEnchantGold[grade]) * level)),
          static_cast<long long>(std::floor(sale * static_cast<double>(kEnchantDust[grade])))};
}

void EquipEnchant::onLoad() {
  bindCommon("helpEnchant");
  for (int i = 0; i < 3; ++i) {
    tabs_[i] = child<::ui::Button>("btn_" + std::to_string(i + 1));
    // Tabs and grades are numbered from 1 in the handlers, as in curType and chooseIndex, while
    // the widget arrays start at 0.
    int tab = i + 1;
    onClick(tabs_[i], [this, tab] { showTab(tab); });
  }
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i + 1);
    grades_[i] = child<::ui::ImageView>("img_" + n);
    gradeLabels_[i] = child<::ui::Text>("lb_" + n);
    gradeCosts_[i] = child<::ui::Text>("lb_des_" + n);
    int grade = i + 1;
    onClick(grades_[i], [this, grade] { choose(grade); });
  }
  cur_ = child<::ui::Text>("lb_cur");
  onClick(
      "btn_enchant", [this] { enchant(); }, "0");
}

void EquipEnchant::onShow(const EquipRecord& record) {
  Client& c = client();
  equip = record;
  updateEquipInfo(client().configData(), equip);  // a copy from outside the bag gets its derived fields
  // Fixed for the whole opening, so the prices shown, asked and deducted use the same factor even
  // if the sale ends meanwhile.
  actSale = c.user().onSaleOrNot(kEnchantSale, c.serverNow()) ? 0.5 : 1;
  // A choice belongs to one opening: nothing is sent before a grade is chosen again.
  chooseIndex = 0;
  curType = 1;
  draw();
}

// Values are stored in hundredths of a percent and cut to whole ones: 1550 is shown as 15%.
std::string EquipEnchant::gradeText(const EnchantRow& row, int grade) const {
  return fmt::format("{}+{}%", row.des, static_cast<long long>(lvArrValue(row, grade) / 100));
}

// On the tab of the present enchantment only a higher grade is allowed; another tab takes grades 1
// to 4. With befType 2 and beforIndex 3, tab 2 accepts just grade 4 while tab 1 accepts all four.
bool EquipEnchant::selectable(int grade) const {
  if (grade < 1 || grade > 4 || curType < 1 || curType > static_cast<int>(enchantInfo.size())) return false;
  return befType != curType || grade > beforIndex;
}

// Rebuilds everything from equip, so it serves the opening, a tab change and a finished
// enchantment alike. The rows must be collected before befType, which is a position in that list.
void EquipEnchant::draw() {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  // Holds pointers into the configuration, at most three because there are three tabs. A slot
  // without an entry leaves the list empty, and the tabs and grades are then hidden.
  enchantInfo.clear();
  auto slot = cfg.cfg_enchant.find(equip.etype);
  if (slot != cfg.cfg_enchant.end())
    for (const auto& [type, row] : slot->second)
      if (enchantInfo.size() < 3) enchantInfo.push_back(&row);
  // befType counts from 1, so 0 can mean that none of the listed rows matches the piece's
  // enchantment.
  befType = 0;
  beforIndex = 0;
  for (size_t i = 0; i < enchantInfo.size(); ++i)
    if (enchantInfo[i]->type == equip.encp && equip.encp != kNoEnchant && equip.enclv > 0) {
      befType = static_cast<int>(i) + 1;
      beforIndex = equip.enclv;
    }
  enchantJinHua = c.inventory().getItemCount(10);
  setEquipImg(c, *icon_, &equip, false, "");
  drawText();
  for (int i = 0; i < 3; ++i) {
    bool has = i < static_cast<int>(enchantInfo.size());
    setVisible(*tabs_[i], has);
    if (!has) continue;
    tabs_[i]->setTitleText(enchantInfo[static_cast<size_t>(i)]->des);
  }
  tabStrip_.select(static_cast<size_t>(curType - 1));
  drawGrades();
  cur_->setString(fmt::format("인챈트 가루:{}", whole(enchantJinHua)));
}

void EquipEnchant::drawText() {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  colors::Rgb grade = starToColor(equip.star, equip.issuit);
  RichMessage m;
  m.push_back(c.RTE(getEquipName(cfg, equip) + "\n", 30, grade));
  if (equip.ejob != 0) {
    auto job = ConfigData::cfg_jobs.find(equip.ejob);
    m.push_back(
        c.RTE(fmt::format("{} 전용\n", job != ConfigData::cfg_jobs.end() ? job->second : ""), 20, kYellow));
  }
  if (equip.uplv >= 25) m.push_back(c.RTE("이미 강화 레벨이 한계치입니다 \n", 25, kRed));
  m.push_back(c.RTE(fmt::format("장비 평점: {}\n", static_cast<long long>(equip.oldscore)), 25, kScore));
  // The part of the score above the base score, without its fraction: 1250.7 against 1200 gives
  // 50. The line is left out when this comes to 0.
  double up = std::trunc(equip.score - equip.oldscore);
  if (up != 0) m.push_back(c.RTE(fmt::format("강화 보석장착 평점 +{}\n", whole(up)), 25, kScoreUp));
  // This pair of properties is the lower and upper bound of one damage range and shares a line.
  // For other pieces just the first main property is printed here.
  if (equip.p1 == 10 && equip.p2 == 11) {
    m.push_back(c.RTE(fmt::format("피해: {} - {}\n", getRealPvalue(equip.p1value, equip.star, equip.uplv),
                                  getRealPvalue(equip.p2value, equip.star, equip.uplv)),
                      25, kWhite));
  } else {
    m.push_back(c.RTE(
        getPropStr(cfg, equip.p1, static_cast<double>(getRealPvalue(equip.p1value, equip.star, equip.uplv))) +
            "\n",
        25, kWhite));
  }
  std::string extra = itemPropTableToText2(cfg, equip.ptable);
  if (!extra.empty()) m.push_back(c.RTE(extra, 20, grade));
  // Can be null when the configuration has no such row; the piece is then described as not
  // enchanted.
  const EnchantRow* row = cfg.enchant(equip.etype, equip.encp);
  if (equip.enclv > 0 && equip.encp != kNoEnchant && row) {
    m.push_back(c.RTE(fmt::format("현재 인챈트：{}+{}%\n", row->des,
                                  static_cast<long long>(lvArrValue(*row, equip.enclv) / 100)),
                      25, kGradeColour[std::clamp(equip.enclv, 0, 4)]));
  } else {
    m.push_back(c.RTE("현재 인챈트：미사용\n", 25, kGreen));
  }
  // The old text goes first, as createRichText() would otherwise add the new one on top of it.
  props_->removeAllChildren();
  createRichText(c, *props_, m);
}

// Plain texts and colours are set first for every grade, and the cases below then override them.
// This order clears the greyed or replaced texts left from another tab.
void EquipEnchant::drawGrades() {
  bool has = curType >= 1 && curType <= static_cast<int>(enchantInfo.size());
  for (int g = 1; g <= 4; ++g) {
    ::ui::ImageView* img = grades_[g - 1];
    ::ui::Text* label = gradeLabels_[g - 1];
    ::ui::Text* costs = gradeCosts_[g - 1];
    setVisible(*img, has);
    shownOnly(*label, has);
    shownOnly(*costs, has);
    if (!has) continue;
    const EnchantRow& row = *enchantInfo[static_cast<size_t>(curType - 1)];
    label->setString(gradeText(row, g));
    label->setTextColor(kGradeColour[g]);
    EnchantCost cost = enchantCost(g, equip.lv, actSale);
    costs->setString(cost.dust > 0
                         ? fmt::format("{}:{}  {}:{}", "대량의 금화", cost.gold, "인챈트 가루", cost.dust)
                         : fmt::format("{}:{}", "대량의 금화", cost.gold));
    costs->setTextColor(kWhite);
    // On the tab of the present enchantment lower grades are greyed, and the grade itself shows a
    // note in place of its price. Anything else is available and marked if chosen.
    if (befType == curType && g < beforIndex) {
      img->loadTexture("res/ui/images/img_344.png");
      label->setTextColor(kGrey);
      costs->setTextColor(kGrey);
    } else if (befType == curType && g == beforIndex) {
      img->loadTexture("res/ui/images/img_345.png");
      costs->setString("현재 인챈트");
      label->setTextColor(kWhite);
    } else {
      img->loadTexture(g == chooseIndex ? "res/ui/images/img_343.png" : "res/ui/images/img_342.png");
    }
  }
}

// Tabs outside the list are ignored, so curType is never moved to a row that does not exist.
void EquipEnchant::showTab(int tab) {
  if (tab < 1 || tab > static_cast<int>(enchantInfo.size())) return;
  curType = tab;
  draw();
  // The choice stays, unmarked, until a grade of this tab is chosen.
  for (int g = 1; g <= 4; ++g)
    if (selectable(g)) grades_[g - 1]->loadTexture("res/ui/images/img_342.png");
}

// An unavailable grade leaves the earlier choice untouched. Only the grade pictures change, so the
// full draw() is not needed.
void EquipEnchant::choose(int grade) {
  if (!selectable(grade)) return;
  chooseIndex = grade;
  drawGrades();
}

void EquipEnchant::enchant() {
  Client& c = client();
  // Only a grade the piece can take on the shown tab is sent.
  if (chooseIndex == 0 || !selectable(chooseIndex)) {
    c.messageManager().show("인챈트 등급을 선택하세요.");
    return;
  }
  // Indexing is valid because selectable() has just confirmed that curType lies within the list.
  const EnchantRow& row = *enchantInfo[static_cast<size_t>(curType - 1)];
  RichMessage text;
  // A first enchantment gets a simple question; otherwise the present effect is set against the
  // new one, so the player sees what is replaced.
  if (befType == 0) {
    text = {c.RTE(gradeText(row, chooseIndex), 25, kGreen), c.RTE("로 인챈트 하시겠습니까?", 25, kWhite)};
  } else {
    const EnchantRow& now = *enchantInfo[static_cast<size_t>(befType - 1)];
    text = {c.RTE("현재 ", 25, kWhite), c.RTE(gradeText(now, beforIndex), 25, kRed),
            c.RTE(",변경 ", 25, kWhite), c.RTE(gradeText(row, chooseIndex), 25, kGreen)};
  }
  // The answer comes later, when the tab, the grade or even the piece may have changed. The
  // handler therefore sends and charges the values copied here, which are the ones the question
  // named.
  int type = row.type, grade = chooseIndex;
  EnchantCost cost = enchantCost(grade, equip.lv, actSale);
  long long eid = equip.eid;
  auto owner = c.shellService().stayToken();
  c.alertManager().yesno("장비 인챈트", text, [this, eid, type, grade, cost, owner] {
    // The request carries the row's own type, not the tab number.
    call<EquipRecord>(client(), "enchantEquip", util::Json::array({eid, type, grade}), owner, pieceReply(),
                      [this, cost](const Reply<EquipRecord>& r) {
                        Client& k = client();
                        if (!r) {
                          k.messageManager().show(r.text());
                          return;
                        }
                        MessageManager& m = k.messageManager();
                        m.show("인챈트성공！");
                        m.show(fmt::format("금화-{}", cost.gold), kYellow);
                        if (cost.dust > 0) m.show(fmt::format("인챈트 가루-{}", cost.dust), kYellow);
                        k.inventory().addItem(10, util::Json(-static_cast<double>(cost.dust)));
                        k.inventory().addItem(1, util::Json(-static_cast<double>(cost.gold)));
                        takePiece(*r);
                        // Once the piece carries the chosen grade, selectable() refuses that grade
                        // on its tab, so a further press there asks for a new choice.
                        if (isOpen()) draw();
                      });
  });
}

// ------------------------------------------------------------------ reroll

long long rerollGold(int level) {
  // The price rises in steps of five levels. Level 33 gives t = 30, then 32 / 5 * 5 + 5 = 35 in
  // whole numbers, and 35 * 500 = 17500. Levels below 5 give t = 1 and the lowest price, 2500.
  long long t = std::max<long long>(level - level % 5, 1);
  return ((t + 2) / 5 * 5 + 5) * 500;
}

void EquipXilian::onLoad() {
  bindCommon("helpXilian");
  gold_ = child<::ui::Text>("lbl_xilian");
  gems_ = child<::ui::Text>("lbl_xilian2");
  plain_ = child<::ui::Button>("btn_enforce");
  advanced_ = child<::ui::Button>("btn_enforce2");
  onClick(
      plain_, [this] { reroll(); }, "0");
  onClick(
      advanced_, [this] { rerollAdvanced(); }, "0");
  // A new stay asks the gem question again.
  tishi = 0;
}

// Runs again after each successful reroll while the dialog is open, so the new properties and the
// remaining gold and gems are both refreshed.
void EquipXilian::onShow(const EquipRecord& record) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  equip = record;
  updateEquipInfo(client().configData(), equip);  // a copy from outside the bag gets its derived fields
  setEquipImg(c, *icon_, &equip, false, "");
  EquipDetailOptions opt;
  opt.gemsInline = true;  // the rerollable points apart from the gems
  showEquipDetails(*props_, cfg, c.user(), equip, opt, c.config().font);
  xilianCoin = rerollGold(modelLevelOf(cfg, equip));
  gold_->setString(fmt::format("필요 금화：{} (현재보유：{})", xilianCoin, whole(c.user().ucoin)));
  gems_->setString(fmt::format("고급제련 시 젬 필요：{} (보유 젬：{})", kAdvancedGems, whole(c.user().ug)));
}

void EquipXilian::reroll() { send(false); }

// The question is asked until it is accepted once; declining leaves tishi at 0, so it returns on
// the next press. onShow() does not reset the answer, which therefore also holds for the next
// piece.
void EquipXilian::rerollAdvanced() {
  Client& c = client();
  if (tishi == 0) {
    c.alertManager().yesno("고급 제련", {c.RTE("고급제련 시 50젬을 소비, 계속 하시겠습니까?", 25, kWhite)},
                           [this] {
                             tishi = 1;
                             send(true);
                           });
    return;
  }
  send(true);
}

// Both kinds of reroll share the request and reply; the flag selects the server method, the button
// that shows the cost, and the currency deducted.
void EquipXilian::send(bool advanced) {
  Client& c = client();
  // Copied before the call, since showing another piece would replace xilianCoin before the reply
  // arrives.
  long long gold = xilianCoin;
  call<Rerolled>(
      c, advanced ? "resetEquip2" : "resetEquip", util::Json::array({equip.eid}),
      c.shellService().stayToken(), rerollReply(), [this, advanced, gold](const Reply<Rerolled>& r) {
        Client& k = client();
        if (!r) {
          sound("main");
          k.messageManager().show(fmt::format("정련 실패：{}", r.text()));
          return;
        }
        // The cost floats up from the pressed button, which calls for an open dialog. The messages
        // and deductions below do not depend on it.
        if (isOpen())
          k.messageManager().showMessageNode(
              advanced ? *advanced_ : *plain_,
              advanced ? fmt::format("젬-{}", kAdvancedGems) : fmt::format("금화-{}", gold), kYellow);
        sound("consolidate");
        if (r->extra > 0) k.messageManager().show(fmt::format("{} 속성 포인트 추가 획득！", whole(r->extra)));
        // The advanced reroll is paid in gems, item 2, and the plain one in gold, item 1; never in
        // both.
        if (advanced)
          k.inventory().addItem(2, util::Json(-kAdvancedGems));
        else
          k.inventory().addItem(1, util::Json(-static_cast<double>(gold)));
        takePiece(r->piece);
        if (isOpen()) onShow(equip);
      });
}

// ------------------------------------------------------------------ polishing

namespace {
// Experience needed to leave levels 1 to 4, read at level - 1. Level 5 is the last and has no
// entry.
constexpr long long kMeltExp[] = {500, 1500, 2500, 4000};
// This table and the next three are indexed by the kind of polish, 1 to 3, with a filler at 0.
// Kind 1 costs gold, kinds 2 and 3 cost gems.
constexpr double kMeltCost[] = {0, 100000, 200, 500};
constexpr int kMeltExpGain[] = {0, 5, 50, 150};
const char* const kMeltName[] = {"", "보통 연마", "고급연마", "완벽한 연마"};
const char* const kMeltPaidIn[] = {"", "대량의 금화", "젬", "젬"};
const char* const kMeltTips[] = {
    "연마사 등급을 올리면 연마 계수 한계치도 상승합니다",
    "연마사의 등급이 높을수록 높은 계수가 출현할 확률 증가",
    "완벽한 연마는 현재 연마 계수를 무조건 상승시킵니다", "보통연마는 매일 최대 5회 진행 가능",
    "고급연마로 비교적 높은 계수가 나오면 완벽한 연마 재진행 시, 더 높은 효과가 나옵니다"};
constexpr engine::Color3 kGoldText = colors::Gold;
}  // namespace

std::vector<EquipMelt::Row> EquipMelt::rowsOf(const ConfigData& cfg, const EquipRecord& e) {
  // Collects the properties that can be polished: the main one with its enhancement, then those
  // named in pstr in their order. The limit of five matches the five row widgets.
  PolishList saved = splitPolishList(e.pstrmelt);
  std::vector<Row> rows;
  auto add = [&](int id, double value) {
    if (rows.size() >= 5) return;
    // One row per distinct property, so the preview and the save name the same one.
    if (std::any_of(rows.begin(), rows.end(), [id](const Row& r) { return r.pid == id; })) return;
    // The factor stays empty unless the saved list names this property, which keeps a saved factor
    // of 1 apart from none at all; draw() prints the factor only in the first case.
    Row r{id, value, std::nullopt};
    bool named = false;
    double f = polishFactor(saved, id, &named);
    if (named) r.factor = f;
    rows.push_back(r);
  };
  add(e.p1, static_cast<double>(getRealPvalue(e.p1value, e.star, e.uplv)));
  for (const auto& [id, v] : parsePropString(e.pstr)) {
    int pid = static_cast<int>(id);
    if (pid == 0) continue;
    const EquipPropEntry* p = cfg.prop(pid);
    // pstr only supplies the ids and their order; the amount is read from ptable.
    double value = propOf(e.ptable, pid);
    // Properties of this type are held in hundredths, so 1500 becomes 15 for display.
    if (p && p->ntype == 2) value *= 0.01;
    add(pid, value);
  }
  return rows;
}

// Suit pieces get a fifth more on the polished values. It enters the displayed numbers alone and
// is not part of the factor shown beside them.
double EquipMelt::setFactor() const { return equip.issuit == 1 ? 1.2 : 1; }

void EquipMelt::onLoad() {
  bindCommon("MeltHelp");
  tip_ = child<::ui::Text>("lb_title");
  lv_ = child<::ui::Text>("lb_lv");
  exp_ = child<::ui::Text>("lb_exp");
  bar_ = child<::ui::LoadingBar>("proBar");
  num_ = child<::ui::Widget>("pnl_num");
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i + 1);
    rows_[i] = child<::ui::Widget>("pnl_" + n);
    rowLabels_[i] = child<::ui::Text>("lb_" + n);
    rowFactors_[i] = child<::ui::Text>("lb_" + n + "_0");
    int row = i + 1;
    onClick(rows_[i], [this, row] { chooseRow(row); });
  }
  cur_ = child<::ui::Text>("lb_cur");
  last_ = child<::ui::Widget>("pnl_last");
  saveRow_ = child<::ui::Widget>("pnl_save");
  for (int kind = 1; kind <= 3; ++kind)
    onClick("btn_" + std::to_string(kind), [this, kind] { polish(kind); });
  onClick("btn_save", [this] { save(); });
  onClick("btn_cancel", [this] { cancel(); });
  // The generator just picks the tip line in draw(), so a seed from the clock is enough.
  rng_.seed(static_cast<unsigned>(client().getSystemTime() * 1000));
}

// Clears what remains of the previous piece, then asks for the refiner's state. Drawing waits for
// that reply, because the level, experience and limit come from it.
void EquipMelt::onShow(const EquipRecord& record) {
  Client& c = client();
  equip = record;
  updateEquipInfo(client().configData(), equip);  // a copy from outside the bag gets its derived fields
  chooseIndex = 0;
  pid = 0;
  polishedPid = 0;
  meltBefore = false;
  drawn = false;
  masterRatio = 0;
  call<RefinerState>(c, "getEquipMeltInfo", nullptr, c.shellService().stayToken(), refinerReply(),
                     [this](const Reply<RefinerState>& r) {
                       if (!r) {
                         client().messageManager().show(r.text());
                         return;
                       }
                       refiner = *r;
                       masterRatio = 0;
                       drawn = true;
                       if (isOpen()) draw();
                     });
}

void EquipMelt::draw() {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  setEquipImg(c, *icon_, &equip, false, "");
  props_->removeAllChildren();
  createRichText(c, *props_,
                 {c.RTE(getEquipName(cfg, equip) + "\n", 30, starToColor(equip.star, equip.issuit)),
                  c.RTE(fmt::format("장비 평점: {}\n", static_cast<long long>(equip.oldscore)), 25, kScore)});
  // Picked anew on each draw, so the tip can change after a polish, a save or a cancel.
  tip_->setString(kMeltTips[std::uniform_int_distribution<size_t>(0, std::size(kMeltTips) - 1)(rng_)]);
  lv_->setString(fmt::format("LV.{}", refiner.level));
  // Below level 5 the bar shows the share of the needed experience, cut to a whole percent: 400 of
  // 1500 gives 26. The table is read at level - 1, which requires a level of at least 1.
  if (refiner.level < 5) {
    long long need = kMeltExp[refiner.level - 1];
    exp_->setString(fmt::format("현재 경험치 : {}/{}", whole(refiner.exp), need));
    bar_->setPercent(static_cast<float>(std::trunc(refiner.exp / static_cast<double>(need) * 100)));
  } else {
    exp_->setString("현재 경험치：MAX");
    bar_->setPercent(100);
  }
  num_->removeAllChildren();
  createRichText(
      c, *num_,
      {c.RTE("금일 잔여 일반 연마 횟수", 20, kGreen),
       c.RTE(fmt::format("{}/5", std::max<long long>(5 - static_cast<long long>(refiner.normal), 0)), 20,
             colors::Purple)});
  // Rebuilt on each draw, since saving can change the factors. chooseRow() and the preview below
  // read this list.
  proAry = rowsOf(cfg, equip);
  for (int i = 0; i < 5; ++i) {
    bool shown = i < static_cast<int>(proAry.size());
    setVisible(*rows_[i], shown);
    shownOnly(*rowFactors_[i], false);
    if (!shown) continue;
    const Row& r = proAry[static_cast<size_t>(i)];
    // A property without a saved factor counts as 1. The product is rounded up: 101 with a factor
    // of 1.5 on a piece outside a suit gives 151.5 and shows 152.
    double f = r.factor.value_or(1);
    rowLabels_[i]->setString(
        fmt::format("{}+{}", propName(cfg, r.pid), shortestDecimal(std::ceil(r.value * f * setFactor()))));
    if (r.factor) {
      rowFactors_[i]->setString(fmt::format("(X{})", shortestDecimal(*r.factor)));
      shownOnly(*rowFactors_[i], true);
    }
  }
  drawRowPictures();
  cur_->setString(masterRatio >= refiner.limit && masterRatio > 0
                      ? fmt::format("{}(MAX)", shortestDecimal(refiner.limit))
                      : shortestDecimal(masterRatio));
  last_->removeAllChildren();
  // The preview finds its row by the property that was polished, not by the chosen row, so
  // choosing another row afterwards does not relabel the result.
  auto polished =
      std::find_if(proAry.begin(), proAry.end(), [this](const Row& r) { return r.pid == polishedPid; });
  if (masterRatio > 0 && polishedPid != 0 && polished != proAry.end()) {
    createRichText(
        c, *last_,
        {c.RTE(fmt::format("{}+{}", propName(cfg, polished->pid),
                           shortestDecimal(std::ceil(polished->value * masterRatio * setFactor()))),
               20, kGoldText),
         c.RTE(fmt::format("(X{})", shortestDecimal(std::min(masterRatio, refiner.limit))), 20, kRed)});
  }
  // Saving and cancelling are offered only while a polish result is waiting for a decision.
  shownOnly(*saveRow_, meltBefore);
}

void EquipMelt::drawRowPictures() {
  for (int i = 0; i < 5; ++i) {
    // The rows are kept as plain widgets, and the background image belongs to Layout; a row of
    // another kind is skipped.
    auto* panel = dynamic_cast<::ui::Layout*>(rows_[i]);
    if (panel)
      panel->setBackGroundImage(i + 1 == chooseIndex ? "res/ui/images/img_413.png"
                                                     : "res/ui/images/img_412.png");
  }
}

// Stores the property id next to the row number: the number marks the picture, the id goes into
// the request.
void EquipMelt::chooseRow(int row) {
  if (row < 1 || row > static_cast<int>(proAry.size())) return;
  chooseIndex = row;
  pid = proAry[static_cast<size_t>(row - 1)].pid;
  drawRowPictures();
}

void EquipMelt::polish(int kind) {
  Client& c = client();
  // Checked before the tables are read, as kind is their index.
  if (kind < 1 || kind > 3) return;
  if (chooseIndex == 0) {
    c.messageManager().show("연마 속성 선택");
    return;
  }
  std::string text = fmt::format("{}{}를 소모하여 {}를 진행하시겠습니까？", shortestDecimal(kMeltCost[kind]),
                                 kMeltPaidIn[kind], kMeltName[kind]);
  // Taken now because the confirmation and the reply come later, and another row could be chosen
  // in between.
  int property = pid;
  long long eid = equip.eid;
  c.alertManager().yesno("장비연마", {c.RTE(text, 25, kWhite)}, [this, kind, property, eid] {
    Client& k = client();
    const User& u = k.user();
    // The funds are compared when the player confirms, not at the press, so gold or gems spent in
    // the meantime count.
    if (kind == 1 ? u.ucoin < kMeltCost[1] : u.ug < kMeltCost[kind]) {
      k.messageManager().show(kind == 1 ? "금전부족" : "젬 부족");
      return;
    }
    call<Polished>(k, "setEquipMeltByType", util::Json::array({eid, property, kind}),
                   k.shellService().stayToken(), polishReply(),
                   [this, kind, property](const Reply<Polished>& r) {
                     Client& cl = client();
                     MessageManager& m = cl.messageManager();
                     if (!r) {
                       m.show(r.text());
                       return;
                     }
                     Inventory& bag = cl.inventory();
                     if (kind == 1) {
                       bag.reduceItem(1, util::Json(kMeltCost[1]));
                       m.show(fmt::format("금전 -{}", shortestDecimal(kMeltCost[1])));
                     } else {
                       bag.reduceItem(2, util::Json(kMeltCost[kind]));
                       m.show(fmt::format("젬 -{}", shortestDecimal(kMeltCost[kind])));
                     }
                     // No experience is announced once the refiner is at level 5, where draw()
                     // shows the maximum instead.
                     if (r->refiner.level < 5) m.show(fmt::format("획득 연마 경험치 {}", kMeltExpGain[kind]));
                     masterRatio = r->factor;
                     // Has to be read before the next line replaces the refiner, or the rise in
                     // level could not be noticed.
                     int before = refiner.level;
                     refiner = r->refiner;
                     if (refiner.level > before) m.show(fmt::format("연마사 {}레벨로 승급！", refiner.level));
                     polishedPid = property;
                     // The piece itself is unchanged so far; this flag brings up the row with the
                     // save and cancel buttons.
                     meltBefore = true;
                     if (isOpen()) draw();
                   });
  });
}

// Sends just the piece's id, without the factor or property, and takes the piece from the reply.
// The following draw() then reads the saved factors from it.
void EquipMelt::save() {
  Client& c = client();
  call<EquipRecord>(c, "saveEquipMelt", util::Json::array({equip.eid}), c.shellService().stayToken(),
                    pieceReply(), [this](const Reply<EquipRecord>& r) {
                      Client& k = client();
                      if (!r) {
                        k.messageManager().show(r.text());
                        return;
                      }
                      k.messageManager().show("저장 성공");
                      takePiece(*r);
                      // Cleared before the draw so that the save row disappears; on a failed save
                      // it stays set and the player can try again.
                      meltBefore = false;
                      if (isOpen()) draw();
                    });
}

// Drops the preview locally and sends no request. The chosen row is cleared as well, so polish()
// asks for a property again.
void EquipMelt::cancel() {
  meltBefore = false;
  chooseIndex = 0;
  pid = 0;
  masterRatio = 0;
  polishedPid = 0;
  draw();
}

// These names are the keys used to open the dialogs, as in EquipDetail::openOperation(), so both
// sides must be changed together. Each factory call makes a new dialog.
void registerEquipOpDialogs(Client& client) {
  DialogRegistry& d = client.dialogRegistry();
  d.add("EquipQianghua", [] { return std::make_unique<EquipQianghua>(); });
  d.add("EquipEnchant", [] { return std::make_unique<EquipEnchant>(); });
  d.add("EquipXilian", [] { return std::make_unique<EquipXilian>(); });
  d.add("EquipMelt", [] { return std::make_unique<EquipMelt>(); });
}

}  // namespace game
