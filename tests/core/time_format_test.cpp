/*
 * Checks how the time formatters carry, cut and sign their text, and how a packed version number
 * is split. Each time test hands a formatter and a table of rows to check(), which compares the
 * rows one by one and names the formatter and its input on a mismatch, so a failing row does not
 * hide the ones after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/config.h"
#include "game/data/time_format.h"

namespace time_format_test {

namespace {

struct Case {
  double seconds;
  const char* text;
};

void check(const char* name, const std::function<std::string(double)>& f, const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(f(c.seconds), c.text) << name << "(" << c.seconds << ")";
}

// A day prefix appears from 86400 seconds on. Fractions are cut, not rounded, so 59.9 gives
// 00:00:59.
TEST(TimeFormat, CountDownNumber) {
  check("timeFormatNumber", game::timeFormatNumber,
        {{0, "00:00:00"},
         {5400, "01:30:00"},
         {86399, "23:59:59"},
         {86400, "1일00:00:00"},
         {90000, "1일01:00:00"},
         {-5400, "-01:30:00"},
         {59.9, "00:00:59"},
         {10 * 86400 + 61, "10일00:01:01"}});
}

// Hours do not roll over into days here: 90000 / 3600 gives 25시간. A fraction of a second survives,
// as 5.5 shows.
TEST(TimeFormat, DurationToTheSecond) {
  check("timeFormat", game::timeFormat,
        {{0, "0초"},
         {59, "59초"},
         {125, "2분5초"},
         {3600, "1시간 0초"},
         {5400, "1시간 30분0초"},
         {7200, "2시간 0초"},
         {90000, "25시간 0초"},
         {5.5, "5.5초"},
         {-125, "-2분5초"}});
}

TEST(TimeFormat, DurationToTheMinute) {
  check("timeFormatMin", game::timeFormatMin,
        {{59, "0분"},
         {-30, "0분"},
         {60, "1분"},
         {5400, "1시간 30분"},
         {-5400, "-1시간 30분"},
         {7200, "2시간 "},
         {90000, "1일1시간 "},
         {100000, "1일3시간 46분"},
         {172800, "2일"}});
}

TEST(TimeFormat, DaysAndHoursOnly) {
  check("timeFormatHour", game::timeFormatHour,
        {{0, ""}, {3599, ""}, {-3599, "-"}, {3600, "1시간 "}, {90000, "1일1시간 "}, {172800, "2일"}});
}

// One full day still reads 24시간; the day form starts one second later, at 86401.
TEST(TimeFormat, CoarseTimeLeft) {
  check("timeFormatDay", game::timeFormatDay,
        {{86400, "24시간"},
         {86401, "1일"},
         {90000, "1일"},
         {5400, "1시간"},
         {100, ""},
         {-100, "-"},
         {-90000, "-1일"}});
}

// Ages under one second, negative ones included, read 1초 전, and ages past five days stay at 5일전.
TEST(TimeFormat, Age) {
  check("timeAgoStr", game::timeAgoStr,
        {{0.5, "1초 전"},
         {-3, "1초 전"},
         {59.9, "59초 전"},
         {60, "1분 전"},
         {125, "2분 전"},
         {3599, "59분 전"},
         {7200, "2시간 전"},
         {86399, "23시간 전"},
         {172800, "2일전"},
         {4 * 86400 + 23 * 3600, "4일전"},
         {5 * 86400, "5일전"},
         {10 * 86400, "5일전"}});
}

TEST(VersionNumber, ThreeParts) {
  EXPECT_EQ(game::vernumToVersion(10000), "1.0.0");
  EXPECT_EQ(game::vernumToVersion(99), "0.0.99");
  EXPECT_EQ(game::vernumToVersion(30412), "3.4.12");
  EXPECT_EQ(game::vernumToVersion(0), "0.0.0");
  EXPECT_EQ(game::vernumToVersion(-1), "-1.99.99");  // floor division: still three parts
}

}  // namespace

}  // namespace time_format_test
