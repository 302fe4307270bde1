/*
 * Draws the VIP page, with the privileges of one level and its gem package, and handles the
 * package's purchase. Opening starts at the player's own level, draws at once and then asks the
 * server which packages are bought. The shown level (curVip) and the flags (buyInFo) are the
 * shared state: paging changes the first, replies replace the second, and refreshAward redraws the
 * package box from both.
 */
#include "game/events/vip_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/events/charge_ui.h"
#include "game/events/vip_replies.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/loading_bar.h"
#include "ui/rich_text.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr engine::Color3 kVipGold = colors::OrangeE;
constexpr engine::Color3 kGold2 = colors::Gold;
constexpr engine::Color3 kVipGreen = colors::Green;
// Pages run from 0 to 15. Page 0 has privileges but no package, so the table below starts at level
// 1.
constexpr int kTopPage = 15;

// Level n is at index n - 1. The leading number is what the confirmation asks for and what is
// debited, while the prices on screen are separate texts, so a price change has to touch both. An
// empty last text means a single award line.
const VipPackage kPackages[15] = {
    {66, "원가:666젬", "현재가격:66젬", "신화파편*5、금화*100000", ""},
    {98, "원가:888젬", "현재가격:98젬", "강화석*100、금화*200000", ""},
    {128, "원가:1288젬", "현재가격:128젬", "10레벨 전설무기、10레벨 전설보조무기\n", "금화*300000"},
    {188, "원가:1588젬", "현재가격:188젬", "강화석*200、금화*400000", ""},
    {258, "원가:2288젬", "현재가격:258젬", "강화석*100、신화파편*5\n", "금화*500000"},
    {458, "원가:3588젬", "현재가격:458젬", "강화석*300、금화*600000", ""},
    {688, "원가:4688젬", "현재가격:688젬", "20레벨 전설무기、20레벨 전설보조무기\n", "금화*700000"},
    {988, "원가:8888젬", "현재가격:988젬", "강화석*500、금화*800000", ""},
    {1288, "원가:12888젬", "현재가격:1288젬", "명성*2000、신화파편*20\n", "인챈트의먼지*100、금화*900000"},
    {1088, "원가:1588젬", "현재가격:1088젬", "강화석*600、금화*1000000", ""},
    {1688, "원가:15888젬", "현재가격:1688젬", "신화부츠(경험치)、신화목걸이(장비)\n", "신화반지(금화)、금화*1100000"},
    {1888, "원가:18888젬", "현재가격:1888젬", "강화석*700、금화*1200000", ""},
    {5888, "원가:58888젬", "현재가격:5888젬", "듀얼신화 옷 (30레벨 전설장비)、금화*1300000", ""},
    {0, "원가:6666젬", "현재가격:0젬", "룬 파편*2500、금화*1400000", ""},
    {0, "원가:8888젬", "현재가격:0젬", "인챈트의먼지*200、금화*1500000", ""},
};

// Any value other than 2, 3 or 4 falls back to the basic name.
std::string trainingName(double plv) {
  if (plv == 2) return "고급 육성";
  if (plv == 3) return "프리미엄 육성";
  if (plv == 4) return "지존 육성";
  return "일반 육성";
}

std::string fundText(double clubdonate) {
  if (clubdonate == 2) return "길드자금 +40";
  if (clubdonate == 3) return "길드자금 +200";
  return "길드자금 +10";
}

}  // namespace

// Null for level 0 and for anything above 15; callers take that as no package.
const VipPackage* vipPackage(int level) { return level >= 1 && level <= 15 ? &kPackages[level - 1] : nullptr; }

// Lists what a level adds, not all it has: a privilege is written only when its value differs from
// the level below, and a line near the top says that the lower level's privileges are included. A
// page without a table row gives an empty message.
RichMessage vipPrivileges(Client& c, int page) {
  const ConfigData& cfg = c.configData();
  const VipRow* row = cfg.vipRow(page);
  const VipRow* prev = page > 0 ? cfg.vipRow(page - 1) : nullptr;
  RichMessage m;
  if (!row) return m;
  auto white = [&](const std::string& t) { m.push_back(c.RTE(t, 20, kWhiteText)); };
  auto green = [&](const std::string& t) { m.push_back(c.RTE(t, 20, kVipGreen)); };
  // Without a lower row, as on page 0, every field counts as different. Otherwise a value of 3 on
  // both pages is left out, while 3 followed by 5 prints 5.
  auto differs = [&](double VipRow::*f) { return !prev || prev->*f != row->*f; };
  auto counted = [&](const char* label, double VipRow::*f) {
    white(label);
    green(util::numText(row->*f) + "\n");
  };
  m.push_back(c.RTE(util::numText(row->pay) + "젬", 20, kVipGold));
  white(" 구매 시 해당 특권을 누릴 수 있습니다\n");
  if (prev) {
    m.push_back(c.RTE(fmt::format("VIP{}", page - 1), 20, kGold2));
    white(" 모든 특권 포함\n");
  }
  if (differs(&VipRow::quickpve)) counted("매일 소탕 구매 횟수 ", &VipRow::quickpve);
  // The extra test for more than zero keeps a privilege not yet granted off the first page; the
  // counts without that test are written even at 0.
  if (row->buypvb > 0 && differs(&VipRow::buypvb)) counted("매일 BOSS 도전 구매 횟수 ", &VipRow::buypvb);
  // This line, like those for pages 8 and 10 below, is tied to the page number and not to a table
  // field, so a change to the VIP table doesn't move it.
  if (page == 5) {
    white("일일 하늘성 갱신 횟수 ");
    green("1");
    white(" 회\n");
  }
  if (differs(&VipRow::buycoin)) counted("일일 금화 구매 횟수 ", &VipRow::buycoin);
  if (differs(&VipRow::element)) counted("일일 원소의 힘 일반연구 횟수 ", &VipRow::element);
  if (row->shopstar > 0 && differs(&VipRow::shopstar)) counted("상점 고급 상품 목록 추가 ", &VipRow::shopstar);
  if (row->plv > 1 && differs(&VipRow::plv)) {
    white("용병 훈련 ");
    green(trainingName(row->plv));
    white(" 오픈\n");
  }
  if (row->boxid != 0 && differs(&VipRow::boxid)) {
    white("BOSS 처치 추가 보상 획득 ");
    // An item id unknown to the table leaves the name empty but keeps the line.
    const ItemRow* item = cfg.item(static_cast<int>(row->boxid));
    green((item ? item->name : std::string()) + "\n");
  }
  if (row->clubdonate > 1 && differs(&VipRow::clubdonate)) {
    white("길드 공헌 제한 상승 ");
    green(fundText(row->clubdonate));
  }
  auto opened = [&](const char* a, const char* b, const char* tail) {
    white(a);
    green(b);
    white(tail);
  };
  if (row->pvtquick > 0 && differs(&VipRow::pvtquick)) opened("하늘성 ", "무료 소탕 ", "기능 오픈.\n");
  if (row->pvbquick > 0 && differs(&VipRow::pvbquick)) opened("지역 BOSS ", "무료 소탕 ", "기능 오픈.\n");
  if (row->clubboss > 0 && differs(&VipRow::clubboss)) opened("괴수토벌 ", "자동가입 ", "기능\n");
  if (page == 8) opened("소탕 혹은 지역 BOSS 도전 시 강화석 ", "20%", " 추가 획득\n");
  if (page == 10) opened("전설 장비 분해 시 ", "신화 파편", " 획득 확률 추가\n");
  return m;
}

void Activity61::build() {
  onClick("btn_prev", [this] { changeVipPage(-1); });
  onClick("btn_next", [this] { changeVipPage(1); });
  onClick("btn_get", [this] {
    // The player's level is compared with the page shown, so packages of lower levels can be
    // bought too, but not those above.
    if (client().user().vip >= curVip) getReward(curVip);
    else client().messageManager().show("VIP등급이 모자랍니다, 결제하세요.");
  });
}

void Activity61::onShow() {
  Client& c = client();
  drawVipLine(c, *child("pnl_info1"), *child<ui::LoadingBar>("expbar"), *child<ui::Text>("bmf_vip_now"),
              *child<ui::Text>("bmf_vip_next"));
  // Set before the call below, whose step of 0 changes nothing and just draws the player's own
  // page.
  curVip = c.user().vip;
  changeVipPage(0);
  call<std::vector<int>>(c, "getAct61Info", nullptr, c.aliveToken(), act61InfoReply(),
                         [this](const Reply<std::vector<int>>& r) {
                           // On failure the flags stay as they were, and the box is redrawn from
                           // them either way.
                           if (r) buyInFo = *r;
                           else client().messageManager().show(r.text());
                           refreshAward();
                         });
}

// The step is clamped, so going back from page 0 or on from page 15 redraws the same page.
void Activity61::changeVipPage(int d) {
  curVip = std::clamp(curVip + d, 0, kTopPage);
  child<ui::Text>("lbl_vip")->setString(fmt::format("VIP{} 등급 특권", curVip));
  refreshAward();
  auto* panel = child("pnl_info2");
  panel->removeAllChildren(true);
  createRichText(client(), *panel, vipPrivileges(client(), curVip));
}

// Flags are indexed by level without an offset, unlike the package table: level 3 reads
// buyInFo[3]. Until the flags have arrived, or when the list is too short, a package counts as not
// bought.
bool Activity61::bought(int level) const {
  return level >= 0 && static_cast<size_t>(level) < buyInFo.size() && buyInFo[static_cast<size_t>(level)] == 1;
}

void Activity61::refreshAward() {
  // Page 0 has no package, so the whole box is hidden and its labels keep their old texts.
  auto* award = child("img_award");
  const VipPackage* p = vipPackage(curVip);
  if (!p) {
    award->setVisible(false);
    return;
  }
  award->setVisible(true);
  child<ui::Text>("lb_vip")->setString(fmt::format("VIP{}패키지", curVip));
  child<ui::Text>("lb_oldPrice")->setString(p->oldPrice);
  child<ui::Text>("lb_newPrice")->setString(p->newPrice);
  auto* panel = child("pnl_award");
  panel->removeAllChildren(true);
  Client& c = client();
  RichMessage lines = {c.RTE(p->award1, 20, kVipGreen)};
  if (*p->award2) lines.push_back(c.RTE(p->award2, 20, kVipGreen));
  auto rich = createRichText3(c, *panel, lines);
  // One line sits lower than two so that the text stays in the middle of the box.
  if (!*p->award2) rich->setPositionY(rich->getPositionY() - 4);
  const bool done = bought(curVip);
  // The buy button and the bought mark exclude each other.
  setVisible(*child("btn_get"), !done);
  child("img_get")->setVisible(done);
}

// Asks for confirmation, then sends the purchase. Level and cost are captured at the click, so
// turning the page meanwhile changes neither what is bought nor what is debited.
void Activity61::getReward(int level) {
  const VipPackage* p = vipPackage(level);
  if (!p) return;
  const int cost = p->cost;
  confirmGems("Vip패키지", fmt::format("{}젬을 사용해Vip{}패키지를 구매하겠습니까？", cost, level), cost, true,
              [this, level, cost] {
                call<Act61Reward>(client(), "getAct61Reward", util::Json::array({level}), client().aliveToken(),
                                  act61RewardReply(), [this, cost](const Reply<Act61Reward>& r) {
                                    if (!r) {
                                      client().messageManager().show(r.text());
                                      return refreshAward();
                                    }
                                    // Items are granted and gems debited only once the server has
                                    // agreed. The full flag list from the reply then replaces the
                                    // old one, and the redraw shows whichever page is open by
                                    // then.
                                    grantItems(r->rewards, EquipGrantText::LvGradeName, true);
                                    debitGems(cost, "젬-{}");
                                    buyInFo = r->flags;
                                    refreshAward();
                                  },
                                  CallOptions{.failuresToDone = true});
              });
}

}  // namespace game
