/*
 * Turns one equipment record into the coloured, sized text lines of its detail view, plus the
 * pictures of its socket row. A single pass appends the blocks in display order, so moving a block
 * in the code moves it on screen. Class, set flag, set factor and polish list are worked out early
 * and reused by later blocks, while the options choose between inline gems, whole-body mythic
 * lines, the set block and the socket row. Nothing is written back to the record, the user or the
 * tables.
 */
#include "game/data/equip_detail_lines.h"

#include <algorithm>

#include <fmt/printf.h>

#include "game/data/colors.h"
#include "game/data/equip_formulas.h"
#include "game/data/equip_sets.h"
#include "game/data/quality.h"

namespace game {

namespace {

using colors::Rgb;

const Rgb kRed = colors::Red;
const Rgb kGreen = colors::Green;
const Rgb kGrey = colors::Grey;
const Rgb kGemColor = colors::GemViolet;

template <class... A>
std::string fmt(const char* f, A... a) {
  // The qualified name still reaches the library: lookup before "::" ignores functions, so this
  // helper's own name does not hide the namespace.
  return fmt::sprintf(f, a...);
}

Rgb enchantColor(int level) {
  switch (level) {
    case 1: return colors::GreenE;
    case 2: return colors::BlueE;
    case 3: return colors::PurpleE;
    case 4: return colors::OrangeE;
    default: return starToColor(level);
  }
}

struct GemInfo {
  std::string name;
  double value = 0;
};

}  // namespace

EquipDetailText buildEquipDetailLines(const ConfigData& cfg, const User& user, const EquipRecord& e,
                                      const EquipDetailOptions& opt) {
  EquipDetailText out;
  // Each text carries its own line break, so an entry need not be a full line; the set piece list
  // relies on this to put two on a row.
  auto add = [&](std::string text, int size, Rgb color) { out.lines.push_back({std::move(text), size, color}); };
  const bool isSet = e.issuit == 1;
  const int cls = e.senior != 0 ? e.senior : user.senior;

  // Name.
  std::string name = isSet ? getEquipName(cfg, e, setPieceName(cls, e.etype)) : getEquipName(cfg, e);
  add(name + "\n", 30, starToColor(e.star, e.issuit));

  // Job restriction, enhancement cap, scores.
  if (e.ejob != 0) {
    auto job = ConfigData::cfg_jobs.find(e.ejob);
    add(fmt("%s 전용\n", job == ConfigData::cfg_jobs.end() ? "" : job->second.c_str()), 20,
        colors::PureYellow);
  }
  if (e.uplv >= 25) add("이미 강화 레벨이 한계치입니다 \n", 20, kRed);
  add(fmt("장비 평점: %lld\n", util::roundHalfUp(e.oldscore)), 20, colors::Cyan);
  // The difference is rounded, not the two scores: 100.4 and 101.0 give a gain of 1. A gain that
  // rounds to 0 gets no line.
  long long gain = util::roundHalfUp(e.score - e.oldscore);
  if (gain != 0) add("강화 보석장착 평점 +" + std::to_string(gain) + "\n", 20, colors::Purple);

  // Main property, with polish and set factor.
  const double f = isSet ? 1.2 : 1.0;
  const PolishList polish = splitPolishList(e.pstrmelt);
  const double m = polishFactor(polish, e.p1);
  // Properties 10 and 11 together form one damage range, each end scaled on its own; otherwise
  // only p1 is shown.
  if (e.p1 == 10 && e.p2 == 11) {
    add(fmt("피해: %lld - %lld\n", getRealPvalue(e.p1value, e.star, e.uplv, m, f),
            getRealPvalue(e.p2value, e.star, e.uplv, m, f)),
        25, colors::White);
  } else {
    add(getPropStr(cfg, e.p1, static_cast<double>(getRealPvalue(e.p1value, e.star, e.uplv, m, f))) + "\n", 25,
        colors::White);
  }

  // Extra properties.
  if (!e.pstr.empty()) {
    const Rgb qc = starToColor(e.star);
    if (opt.gemsInline) {
      std::map<int, GemInfo> gems;  // gem type -> the last socketed gem of it
      for (int i = 1; i <= e.sock; ++i) {
        const GemRow* g = cfg.gem(e.gemAt(i));
        if (g) gems[g->type] = {g->name, g->value};
      }
      for (PropId id = 1; id <= 4; ++id) {
        auto have = e.ptable.find(id);
        auto gem = gems.find(id);
        if (have == e.ptable.end()) continue;  // no such property on the piece: no line
        if (gem == gems.end()) {
          add(getPropStr(cfg, id, have->second, &polish, f) + "\n", 20, qc);
          continue;
        }
        const EquipPropEntry* p = cfg.prop(id);
        // The table value is taken to include the gem, so the gem is subtracted before polish and
        // set factor apply, and is shown unscaled in the brackets. With 350 in the table, a gem of
        // 100, polish 1 and factor 1.2, v is 300; for ntype 2 the same sum times 0.01 gives 3.0
        // percent.
        double v = (have->second - gem->second.value) * polishFactor(polish, id) * f;
        std::string valueText;
        if (p && p->ntype == 2) {
          valueText = formatSignedPercent((have->second - gem->second.value) * 0.01 * polishFactor(polish, id) * f);
        } else {
          valueText = formatSignedInt(v);
        }
        add((p ? p->name : std::string()) + " " + valueText + " [" + gem->second.name + " +" +
                util::numText(gem->second.value) + "]\n",
            20, qc);
      }
    } else {
      std::string text = itemPropTableToText2(cfg, e.ptable, &polish, f);
      if (!text.empty()) add(text, 20, qc);
    }
  }

  // Mythic block.
  if (isAdvEquip(e)) {
    if (!isSet) add(fmt("%d성 신화：\n", e.advlv), 20, kRed);
    std::vector<int> ids = {e.advFirstId()};
    if (isAdv2Equip(e)) ids.push_back(e.advSecondId());
    auto perLevel = [&](int id) {
      const EquipPropEntry* p = cfg.prop(id);
      return p ? p->nvalue : 0.0;
    };
    for (int id : ids) add(getPropStr(cfg, id, perLevel(id) * e.advlv) + "\n", 20, kRed);
    if (opt.wholeBody && !isSet) {
      // W is the whole-body level, L the piece's mythic level. L=5, W=3 gives a green line for +3
      // and a grey one for +4; W=0 gives only the grey +1; W=7 gives green +5 and the top-grade
      // line.
      const int L = e.advlv, W = *opt.wholeBody;
      for (int id : ids) {
        if (W > 0) {
          int n = std::min(W, L);
          add(fmt("%s [전신 강화 +%d 개방 활성]\n", getPropStr(cfg, id, perLevel(id) * n).c_str(), n), 20, kGreen);
        }
        if (W < L) {
          add(fmt("%s [전신 강화 +%d 개방 미활성]\n", getPropStr(cfg, id, perLevel(id) * (W + 1)).c_str(), W + 1), 20,
              kGrey);
        }
      }
      if (L <= W) add("이미 최고 등급입니다.\n", 20, kGrey);
    }
  }

  // Enchantment.
  const EnchantRow* ench = cfg.enchant(e.etype, e.encp);
  if (e.enclv > 0 && e.encp != 16 && ench) {
    double v = 0;
    // Levels count from 1, hence the -1, which the enclv > 0 test above keeps in range. A level
    // past the list leaves v at 0. The cast below drops the fraction: 1250 shows as 12%.
    if (e.enclv <= static_cast<int>(ench->lvArr.size())) v = textToNumber(ench->lvArr[e.enclv - 1]);
    add(fmt("현재 인챈트：%s+%lld%%\n", ench->des.c_str(), static_cast<long long>(v / 100)), 20, enchantColor(e.enclv));
  } else {
    add("현재 인챈트：미사용\n", 20, kGreen);
  }

  // Set block.
  if (opt.showSet == 1 && e.issuit > 0) {
    int setCls;
    EquipSuits suits;
    // A piece without a class of its own is counted against the user's class and worn equipment.
    // One with a class uses otherSet, and without that suits keeps its default state.
    if (e.senior == 0) {
      setCls = user.senior;
      suits = getEquipSuits(user.userEquips, 1);
    } else {
      setCls = e.senior;
      if (opt.otherSet) suits = getEquipSuits(*opt.otherSet, 2);
    }
    const ClassSet& set = classSet(setCls);
    add(fmt("%s세트(%d/8) : \n", set.name, suits.num), 20, kRed);
    for (const auto& piece : setPieces()) {
      // Odd pieces end in spaces and even ones in a line break, giving two columns.
      const char* tail = piece.piece % 2 == 1 ? "        " : "\n";
      add(fmt("%s%s%s", set.name, piece.name, tail), 18, suits.bySlot.count(piece.slot) ? colors::RedE : colors::WhiteE);
    }
    const std::pair<int, const char*> bonuses[] = {{3, set.bonus3}, {5, set.bonus5}, {8, set.bonus8}};
    // Thresholds are cumulative: five pieces light the 3 and 5 bonuses and leave 8 white.
    for (const auto& [n, text] : bonuses) {
      add(fmt("%d세트효과：%s\n", n, text), 18, suits.num >= n ? colors::RedE : colors::WhiteE);
    }
  }

  // Gems and the socket row.
  if (opt.showGems && e.sock > 0) {
    for (int i = 1; i <= e.sock; ++i) {
      const GemRow* g = cfg.gem(e.gemAt(i));
      if (g) add(g->name + " " + getPropStr(cfg, g->type, g->value) + "\n", 20, kGemColor);
    }
    out.socketRow = true;
    // Unlike the gem lines above, which skip ids missing from the table, every socket gets an
    // entry here, so positions stay aligned; an empty one has a frame and no gem picture.
    for (int i = 1; i <= e.sock; ++i) {
      int gemId = e.gemAt(i);
      SocketPicture s;
      s.x = kSocketSpacing * static_cast<float>(i - 1);
      if (gemId == 0) {
        s.frame = "res/ui/images/img_36.png";
      } else {
        s.frame = "res/ui/images/img_39.png";
        s.gem = "res/item/" + std::to_string(gemId) + ".png";
      }
      out.sockets.push_back(std::move(s));
    }
  }
  return out;
}

}  // namespace game
