/*
 * Formats durations given in seconds as Korean text or as a clock. Each public function treats a
 * non-finite input as a harmless small value first. Apart from timeAgoStr, they write a negative
 * duration as a minus sign before the text of its positive counterpart.
 */
#include "game/data/time_format.h"

#include <cmath>

#include <fmt/format.h>

#include "util/json.h"

namespace game {

namespace {

std::string num(double x) { return util::numText(x); }

std::string twoDigits(double x) {
  // The clocks' fields (0-59, 0-23) are written each second of game time by
  // several countdowns, shown or not: two digits without the formatter.
  const long long n = static_cast<long long>(x);
  if (n >= 0 && n < 100) return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  return fmt::format("{:02}", n);
}

// Days and hours with the units the minute and hour forms share.
std::string daysHours(double& s) {
  // Takes the days and hours out of s and leaves the remainder there for the caller. 90061 gives
  // "1일1시간 " and leaves 61.
  std::string out;
  double d = std::floor(s / 86400);
  if (d > 0) {
    out += num(d) + "일";
    s = std::fmod(s, 86400);
  }
  double h = std::floor(s / 3600);
  if (h > 0) {
    out += num(h) + "시간 ";
    s = std::fmod(s, 3600);
  }
  return out;
}

bool usable(double s) { return std::isfinite(s); }

}  // namespace

std::string timeFormatNumber(double s) {
  if (!usable(s)) s = 0;
  if (s < 0) return "-" + timeFormatNumber(-s);
  std::string out;
  double d = std::floor(s / 86400);
  if (d > 0) out += num(d) + "일";
  // 90061 seconds read "1일01:01:01"; the hours wrap at a day because the days are written
  // separately.
  out += twoDigits(std::floor(std::fmod(s, 86400) / 3600));
  out += ':';
  out += twoDigits(std::floor(std::fmod(s, 3600) / 60));
  out += ':';
  out += twoDigits(std::floor(std::fmod(s, 60)));
  return out;
}

std::string timeFormat(double s) {
  if (!usable(s)) s = 0;
  if (s < 0) return "-" + timeFormat(-s);
  std::string out;
  // Hours are not split into days here, so 90000 starts with "25시간 ".
  double h = std::floor(s / 3600);
  if (h > 0) {
    out += num(h) + "시간 ";
    s = std::fmod(s, 3600);
  }
  double m = std::floor(s / 60);
  if (m > 0) out += num(m) + "분";
  // The remainder itself, so a fractional input keeps its fraction.
  out += num(std::fmod(s, 60)) + "초";
  return out;
}

std::string timeFormatMin(double s) {
  if (!usable(s)) s = 0;
  // Tested before the sign, so -30 gives "0분" without a minus.
  if (std::fabs(s) < 60) return "0분";
  if (s < 0) return "-" + timeFormatMin(-s);
  std::string out = daysHours(s);
  // daysHours has reduced s to less than an hour, so this stays below 60.
  double m = std::floor(s / 60);
  if (m > 0) out += num(m) + "분";
  return out;
}

std::string timeFormatHour(double s) {
  if (!usable(s)) s = 0;
  if (s < 0) return "-" + timeFormatHour(-s);
  return daysHours(s);
}

std::string timeFormatDay(double s) {
  if (!usable(s)) s = 0;
  if (s < 0) return "-" + timeFormatDay(-s);
  // Exactly 86400 is not above the limit and reads "24시간".
  if (s > 86400) return num(std::floor(s / 86400)) + "일";
  double h = std::floor(s / 3600);
  if (h > 0) return num(h) + "시간";
  return "";
}

std::string timeAgoStr(double s) {
  // Zero, negative and non-finite ages all read "1초 전".
  if (!usable(s) || s < 1) s = 1;
  if (s < 60) return num(std::floor(s)) + "초 전";
  double m = std::floor(s / 60);
  if (m < 60) return num(m) + "분 전";
  // 1440 minutes are one day; 7250 seconds are 120 minutes and read "2시간 전".
  if (m < 1440) return num(std::floor(s / 3600)) + "시간 전";
  double d = std::floor(s / 86400);
  if (d < 5) return num(d) + "일전";
  // Older ages are capped, so ten days also read "5일전".
  return "5일전";
}

}  // namespace game
