/*
 * Works out the figures of the hero's stat sheet from the user record and the config tables, then
 * shows them in two dialogs. sheetValue() gives one property's total, mythicTotals() and
 * enchantTotals() walk the worn pieces, and playerSheet() strings all of this into one rich text,
 * which PlayerDetail builds anew whenever it is shown. PlayerInfo fills its labels straight from
 * the record and gets the signature either from a server reply or from its caller.
 * registerPlayerCard() must run before either dialog can be opened by name.
 */
#include "game/hero/player_info.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/hero/skill_replies.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/placeholders.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kLabel = colors::Mauve;
constexpr engine::Color3 kValue = colors::Green;
constexpr engine::Color3 kNoTitle = colors::Amber;
// A piece whose encp is 16 adds nothing in enchantTotals(), even when its enclv is above zero.
constexpr int kNoEnchant = 16;

// The sheet's value added per mythic step, in the property's own unit.
const std::map<PropId, double>& mythicCoefficients() {
  // Built on the first call and shared from then on. A property without an entry is no error:
  // mythicTotals() counts it with a coefficient of 0.
  static const std::map<PropId, double> t = {
      {13, 700}, {14, 400},  {16, 300},  {17, 300}, {21, 200}, {24, 300}, {25, 20},
      {28, 500}, {29, 1000}, {30, 1000}, {33, 800}, {34, 800}, {35, 800}, {36, 800},
      {37, 800}, {38, 800},  {39, 500},  {46, 8},   {47, 8},   {48, 800}, {49, 8}};
  return t;
}

// Takes a fraction, not a percentage: 0.253 gives "25.3%".
std::string pct(double x) { return fmt::sprintf("%0.1f%%", 100 * x); }

// The pieces the hero wears, by slot.
std::vector<const EquipRecord*> wornPieces(const User& u) {
  // The result points into u.userEquips and copies nothing, so use it before that table changes.
  std::vector<const EquipRecord*> out;
  for (const auto& [slot, eid] : u.userEquip) {
    // Equip id 0 marks an empty slot. An id without a record is dropped as well, so the list can
    // be shorter than the slot table.
    if (eid == 0) continue;
    auto it = u.userEquips.find(eid);
    if (it != u.userEquips.end()) out.push_back(&it->second);
  }
  return out;
}

// An unknown property gives an empty name, so its line on the sheet still prints, only without a
// caption.
std::string propName(const ConfigData& cfg, PropId p) {
  const EquipPropEntry* e = cfg.prop(p);
  return e ? e->name : "";
}

// Collects text pieces in the order of the calls. It never breaks a line by itself: a line ends
// only where a piece carries "\n". The config and the user are held by reference and must outlive
// the builder.
class Sheet {
 public:
  Sheet(const ConfigData& cfg, const User& u, std::string font) : cfg_(cfg), u_(u), font_(std::move(font)) {}
  void add(std::string text, float size, engine::Color3 color) {
    m_.push_back(makeRTE(std::move(text), font_, size, color));
  }
  void label(std::string text, float size = 25) { add(std::move(text), size, kLabel); }
  void value(std::string text, float size = 25) { add(std::move(text), size, kValue); }
  void title(std::string text) { add(std::move(text), 30, colors::White); }
  // F(p, x): x in the property's signed format.
  std::string F(PropId p, double x) const { return getPropStr2(cfg_, p, x); }
  SheetValue V(PropId p) const { return sheetValue(cfg_, u_, p); }
  // Moves the pieces out, so this has to be the last call on the builder.
  RichMessage take() { return std::move(m_); }

 private:
  const ConfigData& cfg_;
  const User& u_;
  std::string font_;
  RichMessage m_;
};

}  // namespace

// Adds the six tables and, if the property has a paired percentage, raises the sum by it. With a
// sum of 1000 and a boost of 500 (5%), effective is 1050 and shown is "1050".
SheetValue sheetValue(const ConfigData& cfg, const User& u, PropId p) {
  SheetValue v;
  v.sum = propOf(u.userProps, p) + propOf(u.userEquipProps, p) + propOf(u.userEleProps, p) +
          propOf(u.userSkillProps, p) + propOf(u.userSeniorProps, p) + propOf(u.userManorProps, p);
  const auto& pairs = statSheetPairs();
  auto pair = pairs.find(p);
  std::string plain = getPropStr3(cfg, p, v.sum);
  // Without a pair the sum stays unrounded in effective, and boost keeps its 0.
  if (pair == pairs.end()) {
    v.effective = v.sum;
    v.shown = plain;
    return v;
  }
  PropId b = pair->second;
  // The base table takes no part in the boost.
  v.boost = propOf(u.userEquipProps, b) + propOf(u.userEleProps, b) + propOf(u.userManorProps, b) +
            propOf(u.userSeniorProps, b) + propOf(u.userSkillProps, b);
  // The rounded value is both stored and printed, so effects derived from effective agree with the
  // total the player reads.
  v.effective = static_cast<double>(nearest(v.sum * boostFactor(v.boost)));
  // The equipment tab shows the same total: the boost applies to the whole sum (dropping its
  // fraction first would show, say, a dodge of 445 here against the tab's 446).
  v.shown = std::to_string(static_cast<long long>(v.effective));
  return v;
}

// Each piece counts its own level plus the part of it that the whole-body level covers. With a
// whole-body level of 3 and property 13 (700 a step), a level 5 piece adds (5 + 3) * 700 = 5600
// and a level 2 piece (2 + 2) * 700 = 2800.
std::map<PropId, double> mythicTotals(const User& u) {
  std::map<PropId, double> out;
  // One whole-body rule for the sheet and the detail hub: an empty slot makes it 0.
  int m = getEquipMinUpLv(u);
  const auto& coef = mythicCoefficients();
  for (const EquipRecord* e : wornPieces(u)) {
    if (e->advlv <= 0 || isSuitEquip(*e) || e->advp == 0) continue;
    int k = e->advlv <= m ? e->advlv : m;
    std::vector<PropId> props;
    // A value above 1000 packs two property ids: 13014 stands for 13 and 14. Both get the full
    // amount; it is not split between them.
    if (e->advp > 1000) {
      props = {static_cast<PropId>(e->advp / 1000), static_cast<PropId>(e->advp % 1000)};
    } else {
      props = {static_cast<PropId>(e->advp)};
    }
    for (PropId p : props) {
      auto c = coef.find(p);
      // Pieces sharing a property add up. A property without a coefficient still gets an entry of
      // 0, so it is listed on the sheet.
      out[p] += (e->advlv + k) * (c == coef.end() ? 0 : c->second);
    }
  }
  return out;
}

// Sums by property, so two pieces with the same enchantment share one entry. Fractions are kept
// here; the sheet cuts them off only after adding, so 1.5 and 1.5 show as 3%.
std::map<PropId, double> enchantTotals(const ConfigData& cfg, const User& u) {
  std::map<PropId, double> out;
  for (const EquipRecord* e : wornPieces(u)) {
    if (e->enclv <= 0 || e->encp == kNoEnchant) continue;
    const EnchantRow* row = cfg.enchant(e->etype, e->encp);
    // A level beyond the row's values is passed over instead of being read past the end. The test
    // for enclv above zero keeps the index below from going negative.
    if (!row || e->enclv > static_cast<int>(row->lvArr.size())) continue;
    // Levels count from 1 and the array from 0: level 3 reads index 2. The cell is text in
    // hundredths of a percent, so "250" adds 2.5.
    out[e->encp] += textToNumber(row->lvArr[static_cast<size_t>(e->enclv - 1)]) / 100;
  }
  return out;
}

// Writes the sections from top to bottom, with a " \n" piece as the blank line between them.
// Totals are printed from shown, while the effects in brackets are worked out from effective.
RichMessage playerSheet(const ConfigData& cfg, const User& u, const std::string& font) {
  Sheet s(cfg, u, font);
  int L = u.ulv;
  s.add(fmt::format("Lv.{} {} [{}]\n", L, u.uname, getJobName(u, u.ujob)), 25, colors::Cyan);
  s.add(fmt::format("전투력：{}\n", static_cast<long long>(u.zhanli)), 25, colors::PowerOrange);
  s.label("속성：총 속성 포인트 [효과]\n");
  s.label(" \n");
  s.title("기본 속성:\n");

  // Leaves the line open, so the caller can append the bracketed effects and must end the line
  // itself.
  auto attrLine = [&](const char* name, PropId p) {
    s.label(name);
    s.value(s.V(p).shown);
  };
  // The least damage is half the greatest: an attribute of 300 shows 150 and 300.
  auto damage = [&](PropId p, double e) {
    s.label(" 최소 피해", 20);
    s.value(s.F(p, e * 0.5), 20);
    s.label(" 최대 피해", 20);
    s.value(s.F(p, e), 20);
  };
  double e1 = s.V(1).effective, e2 = s.V(2).effective, e3 = s.V(3).effective, e4 = s.V(4).effective;
  attrLine("힘：", 1);
  s.label(" [ 물리 저항", 20);
  std::string f1 = s.F(1, e1);
  s.value(f1, 20);
  s.label(" 명중", 20);
  // Worked out from the resistance text just printed, not from e1, so the two figures agree
  // however F() rounds. A printed 100 gives 60.
  s.value(shortestDecimal(0.6 * textToNumber(f1)), 20);
  // The damage range hangs on the attribute of the hero's job: job 1 shows it here, job 2 under
  // property 2 and job 3 under property 3.
  if (u.ujob == 1) damage(1, e1);
  s.label(" ]\n", 20);

  attrLine("민첩：", 2);
  s.label(" [ 치명타", 20);
  s.value(s.F(2, e2), 20);
  s.label(" 회피", 20);
  s.value(s.F(2, e2 * 0.2), 20);
  if (u.ujob == 2) damage(2, e2);
  s.label(" ]\n", 20);

  attrLine("지능：", 3);
  s.label(" [ 마법 저항", 20);
  s.value(s.F(3, e3), 20);
  s.label(" 매턴 회복", 20);
  // The root is taken of at least 0, because a negative total would give NaN. A total of 400 shows
  // 20.
  s.value(s.F(3, std::sqrt(std::max(0.0, e3))) + "MP", 20);
  if (u.ujob == 3) damage(3, e3);
  s.label(" ]\n", 20);

  attrLine("인내：", 4);
  s.label(" [ HP", 20);
  s.value(s.F(4, e4 * 10), 20);
  s.label(" 강인", 20);
  s.value(s.F(4, e4), 20);
  s.label(" ]\n", 20);

  for (PropId p : {26, 27}) {
    s.label(propName(cfg, p) + "：");
    s.value(s.V(p).shown);
    s.label("\n");
  }

  s.label(" \n");
  s.title("전투속성:");
  s.label("[ 대", 20);
  s.value(std::to_string(L), 20);
  s.label("레벨 적에 대한 효과 ]\n", 20);
  for (PropId p : {10, 11}) {
    s.label(propName(cfg, p) + "：");
    s.value(s.V(p).shown);
    s.label("\n");
  }
  // As a double, so the level products below are computed in floating point, not in int.
  double lv = L;
  // The share is e / (base + e), so the base is the amount that halves the damage, and more of the
  // property brings less and less. At level 9 the defence base is 9 * 10 * 3 + 50 = 320: a defence
  // of 320 shows 50.0%, one of 960 shows 75.0%.
  auto reduction = [&](const char* name, PropId p, double denominatorBase, const char* what) {
    double e = s.V(p).effective;
    attrLine(name, p);
    s.label(" [ 감소", 20);
    s.value(pct(e / (denominatorBase + e)), 20);
    s.label(what, 20);
    s.label(" ]\n", 20);
  };
  reduction("방어：", 5, lv * (lv + 1) * 3 + 50, "받은 피해");
  reduction("물리 저항：", 31, (lv + 1) * 100, "받은 물리 피해");
  reduction("마법 저항：", 6, (lv + 1) * 100, "받은 마법 피해");
  double e12 = s.V(12).effective;
  // Same curve as the defence line: at level 9 a value of 320 gives 50.0% for normal attacks.
  // Damage skills show half of that, 25.0%.
  double c = e12 / ((lv + 1) * lv * 3 + e12 + 50);
  attrLine("치명타：", 12);
  s.label(" [ 일반 공격", 20);
  s.value(pct(c), 20);
  s.label("/데미지 스킬", 20);
  s.value(pct(c / 2), 20);
  s.label(" 발생 확률", 20);
  // Starts from 180 percent, and property 13 adds hundredths of a percent: 2000 gives 200.0%.
  // pct() does not fit here, since the number is already a percentage.
  s.value(fmt::sprintf("%0.1f%%", 180 + s.V(13).effective * 0.01), 20);
  s.label("피해 ]\n", 20);
  attrLine("명중：", 7);
  s.label(" [ 공격 명중률 증가 ]\n", 20);
  attrLine("회피：", 8);
  s.label(" [ 공격 회피율 증가 ]\n", 20);
  attrLine("강인：", 9);
  s.label(" [ 상대 치명타 확률 감소 ]\n", 20);

  s.label(" \n");
  s.title("신화 속성:\n");
  for (const auto& [p, t] : mythicTotals(u)) {
    s.add(propName(cfg, p) + "：", 25, colors::SoftRed);
    s.add(getPropStr3(cfg, p, t), 25, colors::StatGreen);
    // Only these three properties get the extra "ignored share", t / (t + 100): a total of 80
    // shows 44.4%. The others end after their value.
    const char* against = p == 46 ? "물리 저항)" : p == 47 ? "마법 저항)" : p == 49 ? "방어)" : nullptr;
    if (against) {
      s.label("(무시");
      s.value(pct(t / (t + 100)));
      s.label(against);
    }
    s.label("\n");
  }

  if (L >= 20) {
    s.label(" \n");
    s.title("원소의 힘 :\n");
  }
  // An element missing from the record counts as level 0, and the loop below then leaves it out.
  auto level = [&](int element) {
    auto it = u.elementLevel.find(element);
    return it == u.elementLevel.end() ? 0 : it->second;
  };
  // Table rows are numbered element * 10000 + level: element 2 at level 7 is row 20007.
  auto V = [&](int element, int n, PropId p) { return getSvalue(cfg, element * 10000 + n, p); };
  // Cuts the fraction off instead of rounding, so 12.9 prints as 12.
  auto whole = [](double x) { return std::to_string(static_cast<long long>(x)); };
  for (int element = 1; element <= 4; ++element) {
    int n = level(element);
    if (n == 0) continue;
    static const char* const kNames[] = {"", "화염의 힘", "대지의 힘", "바람의 힘", "물의 힘"};
    s.label(kNames[element], 20);
    s.value(std::to_string(n), 20);
    s.label("단계:", 20);
    std::string bonus;
    // Values divided by 100 are stored in hundredths of a percent; those printed as they are, such
    // as properties 10, 11 and 5, are plain amounts. The default branch is element 4, as the loop
    // runs from 1 to 4.
    switch (element) {
      case 1:
        s.label("최소 피해", 20);
        s.value("+" + whole(V(1, n, 10)), 20);
        s.label("최대 피해", 20);
        s.value("+" + whole(V(1, n, 11)), 20);
        bonus = whole(V(1, n, 16) / 100) + "%방어 무시 공격";
        break;
      case 2:
        s.label("방어", 20);
        s.value("+" + whole(V(2, n, 5)), 20);
        bonus = "피해를 받았을 시, " + whole(V(2, n, 50) / 100) + "%확률로 공격자 1턴 스턴";
        break;
      case 3:
        s.label("추가 ", 20);
        s.value(whole(V(3, n, 36) / 100) + "%", 20);
        s.label("회피 확률", 20);
        s.label("，마법 저항", 20);
        s.value("+" + whole(V(3, n, 34) / 100) + "%", 20);
        bonus = "상태이상 저항률 +" + whole(V(3, n, 21) / 100) + "%";
        break;
      default:
        s.label("체력", 20);
        s.value("+" + whole(V(4, n, 39) / 100) + "%", 20);
        bonus = "스킬에 부가되어있는 부정적인 효과 발동률과 효과 상승 " + whole(V(4, n, 51) / 100) + "%";
        break;
    }
    // The extra effect is put together at every level but printed only from level 5 on.
    if (n >= 5) {
      s.label("（", 20);
      s.value(bonus, 20);
      s.label("）", 20);
    }
    s.label(" \n", 20);
  }

  s.label(" \n");
  s.title("현재 인챈트: \n");
  for (const auto& [p, t] : enchantTotals(cfg, u)) {
    s.label(propName(cfg, p), 20);
    s.value("+" + whole(t) + "%", 20);
    s.label(" \n", 20);
  }

  s.label(" \n");
  s.title("훈장효과 : \n");
  // Five stars double every medal value printed below.
  int mult = u.seniorstar == 5 ? 2 : 1;
  for (int sid : u.userSeniorSkill) {
    const SkillRecord* skill = cfg.skill(sid);
    if (!skill) continue;
    auto [pid, value] = splitBarPair(skill->seniorvalue);
    s.label(propName(cfg, static_cast<PropId>(pid)), 20);
    // Rounds twice: the stored value before doubling, then the percentage. 1250 prints as 13%
    // (12.5, a half going up), and as 25% with the doubling.
    long long shown = nearest(static_cast<double>(nearest(static_cast<double>(value)) * mult) / 100);
    s.value("+" + std::to_string(shown) + "%", 20);
    s.label(" \n", 20);
  }
  return s.take();
}

// ------------------------------------------------------------------ the card

void PlayerInfo::onLoad() {
  // These lookups must come before the first fill(), which uses most of the pointers without a
  // test.
  icon_ = child<::ui::ImageView>("img_icon");
  name_ = child<::ui::Text>("lbl_name");
  id_ = child<::ui::Text>("lbl_id");
  exp_ = child<::ui::Text>("lbl_exp");
  lv_ = child<::ui::Text>("lbl_lv");
  job_ = child<::ui::Text>("lbl_job");
  vip_ = child<::ui::Text>("lbl_vip");
  vipBadge_ = child<::ui::Text>("bmf_vip");
  clubName_ = child<::ui::Text>("lbl_cname");
  clubId_ = child<::ui::Text>("lbl_cid");
  group_ = child<::ui::Widget>("img_grp");
  charge_ = child<::ui::Text>("lbl_charge");
  title_ = child<::ui::Text>("lbl_chengname");
  fame_ = child<::ui::Text>("lbl_popularity");
  sig_ = child<::ui::Text>("lbl_sig");
  platform_ = child<::ui::Button>("btn_user");
  sound_ = child<::ui::Button>("btn_sound");
  onClick("btn_close", [this] { close(); });
  // The VIP page opens with the card left in place; the three editing dialogs close the card
  // first.
  onClick("btn_vip", [this] { openOther("Vip", false); });
  onClick("btn_changename", [this] { openOther("ChangeName", true); });
  onClick("btn_changesig", [this] { openOther("PlayerInfoChangeSig", true); });
  onClick("btn_changeChen", [this] { openOther("ChengHaoManage", true); });
  onClick(platform_, [this] { client().platform().showPlatform(); });
}

void PlayerInfo::openOther(const std::string& dialog, bool closeCard) {
  Client& c = client();
  // A page still to come (not registered, or only its stand-in) is named by a floating message.
  if (!c.dialogRegistry().has(dialog) ||
      dynamic_cast<PlaceholderDialog*>(&c.dialogManager().module(dialog))) {
    c.messageManager().show("준비 중입니다");
    return;
  }
  // c was fetched beforehand, so opening the next dialog asks nothing of the card once it is
  // closed.
  if (closeCard) close();
  c.dialogManager().showDialog(dialog);
}

// Shared by both onShow() forms. It leaves the signature label alone, so each caller has to set
// that itself.
void PlayerInfo::fill() {
  Client& c = client();
  const User& u = c.user();
  const ConfigData& cfg = c.configData();
  loadExternalTexture(c, *icon_, getUserHeadImg(u.ujob, u.usex));
  name_->setString(u.uname);
  id_->setString(fmt::format("나의 ID： {}", u.uid));
  // Experience is shown relative to the current level: 1500 in a level running from 1000 to 3000
  // reads 500/2000.
  exp_->setString(fmt::format("경험치: {}/{}", shortestDecimal(u.uexp - u.ulvExpMin),
                              shortestDecimal(u.ulvExpMax - u.ulvExpMin)));
  lv_->setString(fmt::format("레벨： {} 레벨", u.ulv));
  job_->setString(fmt::format("직업： {}", getJobName(u, u.ujob)));
  vip_->setString(fmt::format("VIP등급： VIP{}", u.vip));
  vipBadge_->setString(fmt::format("V{}", u.vip));
  if (u.cid > 0) {
    clubName_->setString(fmt::format("길드： {}", u.cname));
    clubId_->setString(fmt::format("길드id： {}", u.cid));
  } else {
    clubName_->setString(" ");
    clubId_->setString(" ");
  }
  shownOnly(*group_, false);
  shownOnly(*charge_, u.mooncard > 0);
  if (u.mooncard > 0) charge_->setString(fmt::format("월간 카드: 잔여 {}일", u.mooncard));
  ChengHao title = getChengHao(cfg, u.uCheng);
  // Needs a title id and a table row for it. The other branch sets the colour as well, otherwise a
  // title colour from an earlier fill would stay on the placeholder text.
  if (u.uCheng > 0 && title.row) {
    title_->setString(title.row->name);
    title_->setTextColor(title.color);
  } else {
    title_->setString("없음");
    title_->setTextColor(kNoTitle);
  }
  // Fame is kept in the bag as the count of item 8.
  fame_->setString(fmt::format("나의 명성: {}", static_cast<long long>(c.inventory().getItemCount(8))));
  setVisible(*platform_, c.platform().needShowPlatform());
  setVisible(*sound_, false);
}

// Fills the card before asking for the signature, so everything else is readable while the request
// is under way.
void PlayerInfo::onShow() {
  Client& c = client();
  fill();
  call<std::string>(c, "getUserSig", nullptr, c.shellService().stayToken(), signatureReply(),
                    [this](const Reply<std::string>& r) {
                      if (!r) {
                        client().messageManager().show(r.text());
                        return;
                      }
                      // The reply comes later, when the card's widgets may be gone, hence the test
                      // of ui before the label is touched.
                      if (ui) sig_->setString(r->empty() ? "아직 설정하지 않았습니다" : *r);
                    });
}

// Sends no request: the caller already holds the current signature. An empty one shows the "not
// set" text.
void PlayerInfo::onShow(const std::string& signature) {
  fill();
  sig_->setString(signature.empty() ? "아직 설정하지 않았습니다" : signature);
}

// ------------------------------------------------------------------ the sheet

void PlayerDetail::onLoad() {
  view_ = child<::ui::ScrollView>("scv_attr");
  onClick("btn_close", [this] { close(); });
}

void PlayerDetail::onShow() {
  Client& c = client();
  const User& u = c.user();
  advEquip = mythicTotals(u);
  // Emptied first, so that properties of pieces taken off since the last showing do not linger.
  // Afterwards the set holds exactly the keys of advEquip.
  advpAll.clear();
  for (const auto& [p, v] : advEquip) advpAll.insert(p);
  // The previous sheet has to leave the scroll view, or the new one would be drawn over it.
  if (text) text->removeFromParent();
  engine::Size view = view_->getContentSize();
  auto rich = newRichText(c, playerSheet(c.configData(), u, c.config().font), view.width);
  // The text must be laid out before its height is known, and the scroll area is sized from that
  // height.
  engine::Size size = layoutRichText(*rich);
  // Never less than the visible height, so a short sheet still starts at the top: text of 250 in a
  // view of 400 gives 400. Anchored by its upper left corner at y = height, the text then hangs
  // down from the upper edge.
  float height = std::max(view.height, size.height);
  view_->setInnerContainerSize({view.width, height});
  rich->setAnchorPoint({0, 1});
  rich->setPosition({0, height});
  view_->getInnerContainer()->addChild(rich);
  text = rich;
  view_->jumpToTop();
}

// Registers factories, not dialogs: an object is made only when its factory is called. The names
// must match the strings used to open the dialogs.
void registerPlayerCard(Client& client) {
  DialogRegistry& d = client.dialogRegistry();
  d.add("PlayerInfo", [] { return std::make_unique<PlayerInfo>(); });
  d.add("PlayerDetail", [] { return std::make_unique<PlayerDetail>(); });
}

}  // namespace game
