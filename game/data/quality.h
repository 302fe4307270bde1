// What the player sees for ids: quality colours and names, title colours and badges, job and
// class names, hero pictures and property texts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/prop_table.h"
#include "game/data/user.h"

namespace game {

// The colour of a quality 0-4 (red for any other); red whenever setFlag is 1.
colors::Rgb starToColor(int quality, int setFlag = 0);
// "흰색 ", "고급 ", "희귀 ", "영웅 ", "전설 "; "알 수 없는 색상" + value otherwise.
std::string starToText(int quality);

colors::Rgb getSubColor();
colors::Rgb getAddColor();
colors::Rgb getCoinColor();
colors::Rgb getUgColor();
colors::Rgb getTextColor();

struct ChengHao {
  const TitleRow* row = nullptr;  // nullptr when the tables lack the title
  colors::Rgb color;
  std::string badge;  // empty for types other than 2-4
};
ChengHao getChengHao(const ConfigData& cfg, int titleId);
colors::Rgb getChengHaoTipsColor(const ConfigData& cfg, int titleId);

// Job or class name. mode 0 (none): the player's own (class name when user.senior is set);
// mode 2: cfg_jobs[job]; mode 3: cfg_jobs[job] when cls is 0, else cfg_senior[cls];
// any other mode, or an id without a name: "".
std::string getJobName(const User& user, int job, int mode = 0, int cls = 0);

// Hero pictures by job and sex; "" for a job outside 1-3.
std::string getUserImg(int job, int sex, int cls = 0);
std::string getUserHeadImg(int job, int sex, int cls = 0);
// The job icon, or the class icon for a class 4-9; "" otherwise.
std::string getUserJobIcon(int job, int cls = 0);
// "res/hero/p_<picindex>.png"
std::string getPartnerHead(const std::string& picindex);

// Polish multipliers as the `pstrmelt` field holds them: "pid|factor" texts.
using PolishList = std::vector<std::string>;
PolishList splitPolishList(const std::string& pstrmelt);
// The multiplier the list gives the property (first pair naming it), or 1.
double polishFactor(const PolishList& list, PropId id, bool* named = nullptr);

// Name, a blank and the signed value text; "" for a property the tables lack or of another kind.
std::string getPropStr(const ConfigData& cfg, PropId id, double value, const PolishList* polish = nullptr,
                       double factor = 1);
// The signed value text alone.
std::string getPropStr2(const ConfigData& cfg, PropId id, double value);
// The value text without sign.
std::string getPropStr3(const ConfigData& cfg, PropId id, double value);
// Two entries per line (four blanks between them), ascending property id.
std::string itemPropTableToText(const ConfigData& cfg, const PropTable& table);
// One entry per line, ascending property id.
std::string itemPropTableToText2(const ConfigData& cfg, const PropTable& table, const PolishList* polish = nullptr,
                                 double factor = 1);

// printf helpers for the two property formats: "%+d" / "%d" drop the fraction towards zero.
std::string formatSignedInt(double v);
std::string formatInt(double v);
std::string formatSignedPercent(double v);  // "%+.1f%%"
std::string formatPercent(double v);        // "%.1f%%"

}  // namespace game
