/*
 * Chooses the colours, picture paths and display texts for qualities, titles, jobs and properties.
 * Lookups that find nothing mostly answer with an empty string or a default colour, so callers
 * must expect both. Property texts pass through shared number formatters, and an optional polish
 * list scales the value before it is formatted.
 */
#include "game/data/quality.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "util/text.h"

namespace game {

using colors::Rgb;

// The set flag overrides the quality. Red also marks a quality outside 0-4, so the colour alone
// doesn't prove a set piece.
Rgb starToColor(int quality, int setFlag) {
  if (setFlag == 1) return colors::Red;
  switch (quality) {
    case 0: return colors::DimGrey;
    case 1: return colors::GreenE;
    case 2: return colors::BlueE;
    case 3: return colors::PurpleE;
    case 4: return colors::OrangeE;
    default: return colors::Red;
  }
}

// The known names end in a blank so that another word can follow directly; the fallback ends in
// the number instead.
std::string starToText(int quality) {
  switch (quality) {
    case 0: return "흰색 ";
    case 1: return "고급 ";
    case 2: return "희귀 ";
    case 3: return "영웅 ";
    case 4: return "전설 ";
    default: return "알 수 없는 색상" + std::to_string(quality);
  }
}

Rgb getSubColor() { return colors::Red; }
Rgb getAddColor() { return colors::Green; }
Rgb getCoinColor() { return colors::PureYellow; }
Rgb getUgColor() { return colors::Cyan; }
Rgb getTextColor() { return colors::InkBrown; }

ChengHao getChengHao(const ConfigData& cfg, int titleId) {
  ChengHao out;
  out.row = cfg.title(titleId);
  if (!out.row) {
    // An unknown title looks like one of type 2, but row stays null and must be checked before
    // use.
    out.color = starToColor(2);
    out.badge = "res/ui/images/img_232.png";
    return out;
  }
  out.color = starToColor(out.row->type);
  switch (out.row->type) {
    case 2: out.badge = "res/ui/images/img_232.png"; break;
    case 3: out.badge = "res/ui/images/img_231.png"; break;
    case 4: out.badge = "res/ui/images/img_275.png"; break;
    // Other types keep the colour chosen above and have no badge path.
    default: break;
  }
  return out;
}

Rgb getChengHaoTipsColor(const ConfigData& cfg, int titleId) {
  const TitleRow* row = cfg.title(titleId);
  if (!row) return colors::TitleTipBlue;
  switch (row->type) {
    case 2: return colors::TitleTipBlue;
    case 3: return colors::TitleTipViolet;
    case 4: return colors::TitleTipYellow;
    default: return colors::DimGrey;
  }
}

namespace {
// Uses find because operator[] would insert missing ids and can't be called on a const map.
std::string nameIn(const std::map<int, std::string>& table, int id) {
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}
}  // namespace

// Mode 0 shows the user's own advanced class, or the given job while senior is 0, and ignores cls.
// Mode 3 does the same with cls in place of the user's class, and mode 2 names the base job
// regardless of either. An id missing from its table gives an empty text.
std::string getJobName(const User& user, int job, int mode, int cls) {
  switch (mode) {
    case 0:
      return user.senior == 0 ? nameIn(ConfigData::cfg_jobs, job) : nameIn(ConfigData::cfg_senior, user.senior);
    case 2:
      return nameIn(ConfigData::cfg_jobs, job);
    case 3:
      return cls == 0 ? nameIn(ConfigData::cfg_jobs, job) : nameIn(ConfigData::cfg_senior, cls);
    default:
      return "";
  }
}

namespace {
// Picture numbers by job: sex 1, then the other sex.
int heroPictureNumber(int job, int sex) {
  static const int kNum[3][2] = {{5, 6}, {1, 2}, {3, 4}};
  // 0 means no picture, which the callers turn into an empty path. The check also keeps job - 1
  // inside the table.
  if (job < 1 || job > 3) return 0;
  return kNum[job - 1][sex == 1 ? 0 : 1];
}
std::string pictureName(const char* fmt, int n) {
  return fmt::sprintf(fmt, n);
}
}  // namespace

std::string getUserImg(int job, int sex, int) {
  int n = heroPictureNumber(job, sex);
  return n ? pictureName("res/hero/imghero_%03d.jpg", n) : "";
}

std::string getUserHeadImg(int job, int sex, int) {
  int n = heroPictureNumber(job, sex);
  return n ? pictureName("res/hero/hero_%03d.png", n) : "";
}

std::string getUserJobIcon(int job, int cls) {
  if (cls == 0) {
    switch (job) {
      case 1: return "res/ui/images/img_08.png";
      case 2: return "res/ui/images/img_07.png";
      case 3: return "res/ui/images/img_09.png";
      default: return "";
    }
  }
  // Classes 4 to 9 map to consecutive pictures, from img_380 to img_385.
  if (cls >= 4 && cls <= 9) return pictureName("res/ui/images/img_%d.png", 380 + cls - 4);
  return "";
}

std::string getPartnerHead(const std::string& picindex) { return "res/hero/p_" + picindex + ".png"; }

PolishList splitPolishList(const std::string& pstrmelt) {
  if (pstrmelt.empty()) return {};
  return util::split(pstrmelt, ",");
}

// The first entry with the id wins. An entry without a bar gives 0 and so wipes out the value,
// whereas an id not listed gives 1 and leaves it unchanged. The optional flag lets a caller tell a
// listed factor of 1 from an absent one.
double polishFactor(const PolishList& list, PropId id, bool* named) {
  for (const auto& item : list) {
    size_t bar = item.find('|');
    std::string_view sv(item);
    if (textToNumber(sv.substr(0, bar)) == id) {
      if (named) *named = true;
      return bar == std::string::npos ? 0.0 : textToNumber(sv.substr(bar + 1));
    }
  }
  if (named) *named = false;
  return 1.0;
}

namespace {
std::string fmtDouble(const char* fmt, double v) {
  return fmt::sprintf(fmt, v);
}
// Cut towards zero; a value beyond the whole numbers' range is held at its end
// (converting it would be undefined).
long long towardZero(double v) {
  // NaN has to be caught before the clamp, which would pass it through to the cast. Infinities
  // also become 0 here and aren't held at the end of the range.
  if (!std::isfinite(v)) return 0;
  constexpr double kMax = 9.2e18;
  // The bound lies just below the largest long long, about 9.22e18, so the cast stays in range.
  return static_cast<long long>(std::trunc(std::clamp(v, -kMax, kMax)));
}
}  // namespace

// The sign is written for zero as well: 0.9 and -0.9 both become "+0".
std::string formatSignedInt(double v) {
  return fmt::format("{:+}", towardZero(v));
}
std::string formatInt(double v) { return std::to_string(towardZero(v)); }
std::string formatSignedPercent(double v) { return fmtDouble("%+.1f%%", v); }
std::string formatPercent(double v) { return fmtDouble("%.1f%%", v); }

// Type 1 is a whole number and type 2 is stored in hundredths of a percent, so 1250 reads
// "+12.5%". Polish and factor both multiply before the fraction is cut: 150 with polish 1.5 and
// factor 1 shows "+225". An unknown id or another type gives an empty text, which the table
// functions below use to skip the property.
std::string getPropStr(const ConfigData& cfg, PropId id, double value, const PolishList* polish, double factor) {
  const EquipPropEntry* p = cfg.prop(id);
  if (!p) return "";
  if (polish) value *= polishFactor(*polish, id);
  if (p->ntype == 1) return p->name + " " + formatSignedInt(value * factor);
  if (p->ntype == 2) return p->name + " " + formatSignedPercent(value * 0.01 * factor);
  return "";
}

std::string getPropStr2(const ConfigData& cfg, PropId id, double value) {
  const EquipPropEntry* p = cfg.prop(id);
  if (!p) return "";
  if (p->ntype == 1) return formatSignedInt(value);
  if (p->ntype == 2) return formatSignedPercent(value * 0.01);
  return "";
}

// Unlike getPropStr2, writes no plus sign; a negative value still shows its minus.
std::string getPropStr3(const ConfigData& cfg, PropId id, double value) {
  const EquipPropEntry* p = cfg.prop(id);
  if (!p) return "";
  if (p->ntype == 1) return formatInt(value);
  if (p->ntype == 2) return formatPercent(value * 0.01);
  return "";
}

std::string itemPropTableToText(const ConfigData& cfg, const PropTable& table) {
  std::string out;
  int n = 0;
  for (const auto& [id, value] : table) {
    std::string s = getPropStr(cfg, id, value);
    if (s.empty()) continue;  // a property without a text is left out
    out += s;
    // Counts only the properties actually written, so skipped ones don't upset the two-column
    // layout. An odd count ends in four blanks, an even one in a line break.
    out += (++n % 2 == 0) ? "\n" : "    ";
  }
  return out;
}

std::string itemPropTableToText2(const ConfigData& cfg, const PropTable& table, const PolishList* polish,
                                 double factor) {
  std::string out;
  for (const auto& [id, value] : table) {
    // Polish is looked up per property, while factor applies equally to the whole table.
    std::string s = getPropStr(cfg, id, value, polish, factor);
    if (s.empty()) continue;
    out += s;
    out += "\n";
  }
  return out;
}

}  // namespace game
