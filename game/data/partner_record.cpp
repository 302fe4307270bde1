/*
 * Turns a partner's server texts into property tables and computes its final stats and combat
 * power from them. Reading a record fills the text fields first and then derives the tables, which
 * calcPartnerZhanli later reads without looking at the texts again. That calculation runs in
 * stages: attributes, derived values, mastery shares and boosts, then the power sum, each stage
 * using the results of the one before.
 */
#include "game/data/partner_record.h"

#include "game/data/conventions.h"
#include "game/data/stat_formulas.h"
#include "util/field_table.h"
#include "util/text.h"

namespace game {

namespace {

const util::FieldTable<PartnerRecord>& partnerFields() {
  static const auto t = util::FieldTable<PartnerRecord>()
                            .field("partnerid", &PartnerRecord::partnerid)
                            .field("name", &PartnerRecord::name)
                            .field("mainp", &PartnerRecord::mainp)
                            .field("picindex", &PartnerRecord::picindex)
                            .field("partnerbase", &PartnerRecord::partnerbase)
                            .field("upep", &PartnerRecord::upep)
                            .field("oldep", &PartnerRecord::oldep)
                            .field("partnerep", &PartnerRecord::partnerep)
                            .field("oldzhuanjing", &PartnerRecord::oldzhuanjing)
                            .field("newzhuanjing", &PartnerRecord::newzhuanjing)
                            .field("skill", &PartnerRecord::skill);
  return t;
}

// The ids a partner's table derives from its four attributes, and which of
// them keep the derived value as their base.
constexpr PropId kDerived[] = {26, 27, 31, 7, 8, 12, 6, 9, 5, 10, 11, 46, 47};
// Every id the screens show or the power reads.
constexpr PropId kComputed[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 17, 21, 24, 25, 26, 27, 31, 46, 47, 49};

double near(double x) { return static_cast<double>(nearest(x)); }

}  // namespace

std::array<double, 5> masteryValues(const std::string& text) {
  std::array<double, 5> out{};
  if (text.empty()) return out;
  auto parts = util::split(text, ",");
  // Parts beyond the fifth are ignored, and missing ones keep the zero from initialisation.
  for (size_t i = 0; i < out.size() && i < parts.size(); ++i) out[i] = textToNumber(parts[i]);
  return out;
}

void PartnerRecord::deriveTables() {
  // Each assignment replaces the whole table, so calling this again after a text changes doesn't
  // add to old values. newProps has no source text and is left untouched.
  baseProps = propStringTable(partnerbase);
  upProps = propStringTable(upep);
  oldProps = propStringTable(oldep);
  equipProps = propStringTable(partnerep);
  oldzhuanjingProps = masteryValues(oldzhuanjing);
  newzhuanjingProps = masteryValues(newzhuanjing);
}

PartnerRecord PartnerRecord::fromJson(const util::Json& j) {
  PartnerRecord r = partnerFields().read(j);
  // Must follow the field read, since it parses the texts just filled in.
  r.deriveTables();
  return r;
}

std::vector<int> PartnerRecord::skillIds() const {
  std::vector<int> out;
  for (const std::string& part : util::split(skill, ",")) {
    // Stops at four entries. An empty entry still takes its place as 0, so the position in the
    // list remains the slot number.
    if (out.size() == 4) break;
    out.push_back(static_cast<int>(textToInt(part)));
  }
  return out;
}

const std::vector<std::pair<PropId, PropId>>& partnerBoosts() {
  static const std::vector<std::pair<PropId, PropId>> b = {{1, 41},  {2, 42},  {3, 43},  {4, 44}, {5, 48},
                                                           {6, 34},  {7, 35},  {8, 36},  {9, 37}, {10, 14},
                                                           {11, 14}, {12, 38}, {26, 39}, {31, 33}};
  return b;
}

PartnerStats calcPartnerZhanli(const PartnerRecord& p, double heroLevel) {
  const double L = heroLevel;
  auto E = [&](PropId id) { return propOf(p.equipProps, id); };
  const auto& M = p.oldzhuanjingProps;

  // 1-2: trained and final attributes.
  double T[5] = {}, A[5] = {};
  for (int k = 1; k <= 4; ++k) {
    // Same sum as trainedValue, with the bonus taken from oldProps and rounded.
    T[k] = propOf(p.baseProps, k) + propOf(p.upProps, k) * near(L) + near(propOf(p.oldProps, k));
    // Attributes 1-4 are boosted by properties 41-44, the same pairs partnerBoosts lists. With T =
    // 100, equipment 20 and a boost factor of 1.1, A is 132.
    A[k] = near((T[k] + near(E(k))) * boostFactor(E(40 + k)));
  }
  // 3: the derived values of a table that holds only the final attributes.
  PropTable D = {{1, A[1]}, {2, A[2]}, {3, A[3]}, {4, A[4]}};
  // Works from the boosted attributes, so equipment worn for an attribute also raises what is
  // derived from it.
  updateSecondProps(D, p.mainp, static_cast<int>(L));

  // 4-5: base, equipment, mastery share, boost.
  PartnerStats s;
  // Attributes return T and not A, because the loop below adds equipment and boost itself;
  // starting from A would count both twice. Ids neither attribute nor in kDerived, such as 13 or
  // 17, start at 0 and come from equipment alone.
  auto base = [&](PropId id) {
    if (id >= 1 && id <= 4) return T[id];
    for (PropId d : kDerived)
      if (d == id) return propOf(D, id);
    return 0.0;
  };
  auto boostOf = [](PropId id) -> PropId {
    for (const auto& [target, boost] : partnerBoosts())
      if (target == id) return boost;
    return 0;
  };
  // The attributes first: the mastery shares read them.
  for (PropId id : kComputed) {
    double f = base(id) + near(E(id));
    // Mastery shares are added before the boost, so the boost multiplies them too. With A[2] =
    // 1000 and M[1] = 0.5, property 12 gains 750.
    switch (id) {
      case 31: f += A[1] * M[0]; break;
      case 12: f += A[2] * 1.5 * M[1]; break;
      case 6: f += A[3] * M[2]; break;
      case 26: f += A[4] * 10 * M[3]; break;
      case 27: f += 20 * L * M[4]; break;
      default: break;
    }
    // Only a property with a boost partner is rounded here. Property 27 has none and may keep its
    // fraction, which then enters the power.
    if (PropId b = boostOf(id)) f = near(f * boostFactor(E(b)));
    s.values[id] = f;
  }

  // 6: the power, the terms in this order.
  auto F = [&](PropId id) { return s.value(id); };
  // L is a double, so the level factor isn't an integer division. At level 70 it is 2: a sum of
  // 1400 with F(17) = 500 gives 1400 × 1.05 × 2 = 2940.
  double power = (F(10) + F(11)) * (1 + F(17) / 10000) * (70 + L) / 70;
  power += F(26) / 10;
  power += F(27) * L / 60;
  power += F(5) * (1 + 4 * F(21) / 10000);
  power += F(31) * (1 + 40 * F(25) / 10000);
  power += F(6) * (1 + F(47) / 100);
  power += F(7) * (1 + F(49) / 100);
  power += F(8) * 5 * (1 + F(46) / 100);
  power += F(12) * (1 + F(13) / 10000);
  power += F(9) * (1 + 4 * F(24) / 10000);
  // Rounded once at the end; rounding single terms would shift the total.
  s.power = near(power);
  return s;
}

}  // namespace game
