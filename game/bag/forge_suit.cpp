// Set crafting ("EquipSuit") and its confirmation ("EquipSuitOk"): a level-120
// dual mythic piece of one of eight slots becomes a piece of the class's set.
#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/guide.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

namespace {
// Node name of the selection glow, by which refresh finds the old glow and removes it.
constexpr const char* kRowGlow = "suitglow";
constexpr engine::Color3 kPaleGreen = colors::PaleGreen;
constexpr engine::Color3 kLightBlue = colors::LightBlue;
constexpr engine::Color3 kYellow = colors::PureYellow;
// Number of slots on offer. The frames and the list from suitNeeds are indexed with it, so that
// list must hold at least this many entries.
constexpr int kRows = 8;
}  // namespace

// ---------------------------------------------------------------- the set dialog

void EquipSuit::onLoad() {
  for (int i = 0; i < kRows; ++i) {
    frames_[i] = child<::ui::ImageView>(fmt::format("item_img_0_{}", i + 1));
    // Rows count from 1 in choose and in the widget names, but from 0 in the arrays.
    onClick(frames_[i], [this, i] { choose(i + 1); });
  }
  effects_ = child<::ui::Widget>("pnl_equip_props");
  picture_ = child<::ui::ImageView>("item");
  for (int i = 0; i < 4; ++i) {
    lines_[i] = child<::ui::Widget>(fmt::format("pnl_{}", i + 1));
    counts_[i] = child<::ui::Text>(fmt::format("lb_{}_0", i + 1));
  }
  gems_ = child<::ui::Text>("lbm_ug_1");
  onClick("btn_do", [this] { doSuit(); });
  onClick("btn_1", [this] { toAbyss(); });
  onClick("btn_2", [this] { toMap(); });
  onClick("btn_3", [this] { toMap(); });
  onClick("btn_help", [this] { showHelpPage(*client_, "SuitHelp", this); });
  onClick("btn_close", [this] { close(); });
}

// Each opening starts at the first row with a fresh scan of the user's pieces.
void EquipSuit::onShow() {
  choose_ = 1;
  restart();
}

// Must run after every change to the user's pieces, because refresh and doSuit read the stored
// scan and not the bag. The scan is renewed even without a layout; only the drawing is skipped.
void EquipSuit::restart() {
  scan = scanSuitCandidates(client_->user().userEquips);
  if (ui) refresh();
}

void EquipSuit::choose(int row) {
  // Keeps the index into the needs valid: 0 becomes 1 and 9 becomes 8.
  choose_ = std::clamp(row, 1, kRows);
  refresh();
}

// Redraws the eight frames, then the set's effects, the four requirement lines and the gem price
// for the chosen row. Item counts are read anew, while owned pieces come from the last scan.
void EquipSuit::refresh() {
  Client& c = *client_;
  const User& u = c.user();
  const std::vector<SuitNeed>& needs = suitNeeds();
  IconEnv env = iconEnvOf(c);
  for (int i = 0; i < kRows; ++i) {
    const SuitNeed& n = needs[i];
    ::ui::ImageView& frame = *frames_[i];
    child<::ui::ImageView>(&frame, fmt::format("item{}", i + 1))->loadTexture(n.picture);
    while (engine::Node* g = frame.getChildByName(kRowGlow)) g->removeFromParent(true);
    // Old glows are removed from every frame first, so only the chosen row ends up with one. Where
    // no glow can be made the row is simply drawn without it.
    if (i + 1 == choose_ && env.makeGlow) {
      GlowSpec spec = dualMythicGlow();
      if (engine::Node::Ptr glow = env.makeGlow(spec)) {
        glow->setName(kRowGlow);
        glow->setPosition(frame.getContentSize().width / 2, frame.getContentSize().height / 2);
        glow->setScale(spec.scale);
        fitGlowTo(*glow, frame.getContentSize());
        frame.addChild(glow, 3);
      }
    }
    // The mark is visible when the scan found a set piece for this slot.
    child(&frame, fmt::format("img{}", i + 1))->setVisible(scan.ownSuits.count(n.slot) > 0);
  }
  const SuitNeed& n = needs[choose_ - 1];
  // May be null when no set is known for this value. The set name is then empty and the effects
  // panel, cleared below, stays blank.
  const SuitEffect* effect = suitEffect(u.senior);
  std::string setName = effect ? effect->setName : "";
  effects_->removeAllChildren();
  if (effect) {
    RichMessage m = {c.RTE(fmt::format("{}세트장비", effect->setName), 32, colors::White),
                     c.RTE(fmt::format("({}전속)\n", effect->className), 32, colors::Gold)};
    // Pairs each label with a pointer to its text, which avoids copying the strings. The pointers
    // are used only within this block.
    const std::pair<const char*, const std::string*> parts[] = {
        {"3세트 효과 :", &effect->three}, {"5세트 효과 :", &effect->five}, {"8세트 효과 :", &effect->eight}};
    for (const auto& [label, text] : parts) {
      m.push_back(c.RTE(label, 22, kYellow));
      m.push_back(c.RTE(*text + "\n", 22, kLightBlue));
    }
    createRichText(c, *effects_, m);
  }
  picture_->loadTexture(n.picture);
  Inventory& bag = c.inventory();
  auto count = [&](int item) { return static_cast<long long>(bag.getItemCount(item)); };
  // Shows whether a fitting piece exists, not how many: three candidates still read 1/1.
  requirementLine(1,
                  {c.RTE(fmt::format("120레벨 더블 신화 {} (신화 성급 15성 이상)", n.piece), 20, kPaleGreen)},
                  fmt::format("{}/1", scan.ownEquip.count(n.slot) ? 1 : 0));
  requirementLine(
      2,
      {c.RTE(kPlanBlueprint, 20, kPaleGreen), c.RTE(setName + n.piece + "(", 20, kPaleGreen),
       c.RTE(fmt::sprintf(kPlanBlueprintSource, n.abyssFloor), 20, colors::Gold), c.RTE(")", 20, kPaleGreen)},
      fmt::format("{}/1", count(n.blueprint)));
  // Held against needed: 12 cores in the bag with 20 required reads 12/20. The materials below
  // work the same way.
  requirementLine(3,
                  {c.RTE(kPlanCore, 20, kPaleGreen), c.RTE("(", 20, kPaleGreen),
                   c.RTE(kPlanCoreSource, 20, colors::Gold), c.RTE(")", 20, kPaleGreen)},
                  fmt::format("{}/{}", count(kSuitCoreItem), n.cores));
  requirementLine(4,
                  {c.RTE(kPlanMaterial, 20, kPaleGreen), c.RTE("(", 20, kPaleGreen),
                   c.RTE(kPlanMaterialSource, 20, colors::Gold), c.RTE(")", 20, kPaleGreen)},
                  fmt::format("{}/{}", count(kSuitMaterialItem), n.materials));
  gems_->setString(std::to_string(n.gems));
}

// The line number counts from 1. The old rich text is removed first, otherwise each choice of a
// row would add another text on top.
void EquipSuit::requirementLine(int n, const RichMessage& text, const std::string& count) {
  ::ui::Widget& line = *lines_[n - 1];
  line.removeAllChildren();
  createRichText(*client_, line, text);
  counts_[n - 1]->setString(count);
}

// Tests the gems and then the candidate, and opens the confirmation; nothing is sent or spent yet.
// The other requirements are not tested here, and a refusal of the request is shown as text by
// suit.
void EquipSuit::doSuit() {
  Client& c = *client_;
  const SuitNeed& n = suitNeeds()[choose_ - 1];
  if (c.user().ug < n.gems) return c.messageManager().show("젬 부족");
  auto it = scan.ownEquip.find(n.slot);
  if (it == scan.ownEquip.end()) return c.messageManager().show("재료부족");
  const SuitEffect* effect = suitEffect(c.user().senior);
  std::string name = (effect ? effect->setName : "") + n.piece;
  // The confirmation receives this dialog as its parent and calls suit on it when the player
  // agrees.
  c.dialogManager().showDialog<EquipSuitOk>("EquipSuitOk", *this, it->second, name);
}

// Called from the confirmation. The server picks the costs and reports them, so the client books
// what the reply lists and not the amounts displayed.
void EquipSuit::suit(const EquipRecord& candidate) {
  Client& c = *client_;
  call<SuitMade>(c, "setEquipSuit", util::Json::array({candidate.eid}), c.shellService().stayToken(),
                 suitReply(), [this](const Reply<SuitMade>& r) {
                   Client& c = *client_;
                   MessageManager& mm = c.messageManager();
                   // A refusal leaves the bag and the scan untouched.
                   if (!r) return mm.show(r.text());
                   mm.show("세트제조 성공");
                   Inventory& bag = c.inventory();
                   // The crafted piece is an update of a record, while returned pieces are added
                   // to the bag as new ones.
                   bag.updateEquip(r->piece, false);
                   for (const ItemRecord& cost : r->costs) {
                     bag.reduceItem(cost.itemid, util::Json(cost.count));
                     // Every cost is taken from the bag, but only item 2, the gems, gets a message
                     // of its own.
                     if (cost.itemid == 2) mm.show(" -젬*" + shortestDecimal(cost.count), colors::Green);
                   }
                   bag.setNeedRefresh();
                   const ConfigData& cfg = c.configData();
                   // Copied by value because the reply is const and the piece is completed by
                   // updateEquipInfo.
                   for (EquipRecord e : r->returned) {
                     mm.show("획득 장비 : " + getEquipName(cfg, e), colors::Green);
                     bag.addEquipToBag(e, true);
                     updateEquipInfo(cfg, e);
                   }
                   // Last, so that the scan and the counts already reflect the piece made, the
                   // costs and the returned pieces.
                   restart();
                 });
}

void EquipSuit::toAbyss() {
  Client& c = *client_;
  // Closes before the level test, so a hero below level 50 also leaves the dialog and sees only
  // the message.
  close();
  if (c.user().ulv < 50) return c.messageManager().show("50레벨 개방");
  ShellService& shell = c.shellService();
  shell.initUI("AbyssUI");
  Guide& g = shell.guide();
  // A pending guide takes precedence: its icon is removed, the guide is shown, and no abyss record
  // is requested.
  if (g.checkGuideIcon("abyss")) {
    g.removeGuideIcon("abyss");
    g.showGuide("abyss");
    return;
  }
  // The abyss tab takes its record as the switch's argument.
  call<util::Json>(c, "getMyPvaInfo", nullptr, shell.stayToken(), abyssInfoReply(),
                   [this](const Reply<util::Json>& r) {
                     // Without a record there is nothing to pass to the tab, so a refusal shows
                     // its text and does not switch.
                     if (!r) return client_->messageManager().show(r.text());
                     client_->shellService().switchTo("AbyssUI", *r);
                   });
}

void EquipSuit::toMap() {
  close();
  client_->shellService().switchTo("mapUI");
}

// ---------------------------------------------------------------- the confirmation

void EquipSuitOk::onLoad() {
  frame_ = child<::ui::ImageView>("item_img");
  slot_ = child<::ui::ImageView>("img_type");
  detail_ = child<::ui::Widget>("pnl_equip_props");
  ethers_ = child<::ui::Widget>("pnl_num");
  // The parent and the candidate are copied before close, so the call after it does not depend on
  // this dialog's members.
  onClick("btn_ok", [this] {
    EquipSuit* p = parent;
    EquipRecord candidate = equip;
    close();
    if (p) p->suit(candidate);
  });
  onClick("btn_cancel", [this] { close(); });
  onClick("btn_close", [this] { close(); });
}

// Stores its own copy of the candidate, which is the piece that btn_ok sends on.
void EquipSuitOk::onShow(EquipSuit& p, const EquipRecord& candidate, const std::string& pieceName) {
  parent = &p;
  equip = candidate;
  name = pieceName;
  refreshEquip();
}

// Previews the result on a copy. The stored candidate keeps its state, since that is what the
// confirmation hands to the parent.
void EquipSuitOk::refreshEquip() {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  EquipRecord e = equip;
  // Marked as a set piece before updateEquipInfo, so the derived values and the icon are made from
  // the marked record.
  e.issuit = 1;
  updateEquipInfo(cfg, e);
  setEquipImg(c, *frame_, &e, false, "");
  slot_->loadTexture(fmt::sprintf("res/ui/icon/title_%02d.png", e.etype));
  // Goes into the damage, the main property and the extra properties. The mythic lines further
  // down do not use it.
  constexpr double kSetFactor = 1.2;
  PolishList polish = splitPolishList(e.pstrmelt);
  RichMessage m;
  m.push_back(c.RTE(name + "\n", 30, starToColor(e.star, 1)));
  // Job 0 prints no line. A job missing from the table keeps the line but with an empty name.
  if (e.ejob != 0) {
    auto job = ConfigData::cfg_jobs.find(e.ejob);
    m.push_back(
        c.RTE(fmt::format("{} 전용\n", job == ConfigData::cfg_jobs.end() ? "" : job->second), 25, kYellow));
  }
  if (e.uplv >= 25) m.push_back(c.RTE("이미 강화 레벨이 한계치입니다 \n", 25, colors::Red));
  m.push_back(c.RTE(fmt::sprintf("장비 평점: %d\n", static_cast<long long>(e.oldscore)), 25, colors::White));
  // One polish factor, looked up for the first property, serves both ends of a damage range.
  double factor = polishFactor(polish, e.p1);
  if (e.p1 == 10 && e.p2 == 11) {
    m.push_back(
        c.RTE(fmt::sprintf("피해: %d - %d\n", getRealPvalue(e.p1value, e.star, e.uplv, factor, kSetFactor),
                           getRealPvalue(e.p2value, e.star, e.uplv, factor, kSetFactor)),
              25, colors::White));
  } else {
    m.push_back(
        c.RTE(getPropStr(cfg, e.p1,
                         static_cast<double>(getRealPvalue(e.p1value, e.star, e.uplv, factor, kSetFactor))) +
                  "\n",
              25, colors::White));
  }
  if (!e.pstr.empty()) {
    std::string extra = itemPropTableToText2(cfg, e.ptable, &polish, kSetFactor);
    // Exactly one line break is ensured at the end, so the mythic lines start on a line of their
    // own.
    if (extra.empty() || extra.back() != '\n') extra += "\n";
    m.push_back(c.RTE(extra, 25, starToColor(e.star)));
  }
  auto mythic = [&](int pid) {
    const EquipPropEntry* p = cfg.prop(pid);
    // Shown at mythic level 40 whatever level the piece has: an nvalue of 5 reads 200.
    m.push_back(c.RTE(getPropStr(cfg, pid, (p ? p->nvalue : 0) * 40) + "\n", 25, colors::Red));
  };
  mythic(e.advFirstId());
  if (isAdv2Equip(e)) mythic(e.advSecondId());
  detail_->removeAllChildren();
  createRichText(c, *detail_, m);
  // Cleared before the test, so a piece whose mythic experience yields no ethers leaves the panel
  // empty instead of showing the previous piece's number.
  ethers_->removeAllChildren();
  if (std::optional<long long> ethers = suitEthers(e.advexp)) {
    createRichText(
        c, *ethers_,
        {c.RTE("보상 획득", 22, colors::Gold), c.RTE(std::to_string(*ethers), 22, colors::Green),
         c.RTE("개 신화 에테르\n", 22, colors::Gold),
         c.RTE("신화 합성 화면에서 신화 에테르 합성 시, 신화 경험치 100포인트 제공", 22, colors::Gold)});
  }
}

}  // namespace game
