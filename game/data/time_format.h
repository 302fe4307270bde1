// The Korean time texts of the screens: count-downs, durations and ages.
// Each takes a number of seconds; whole numbers are written without a
// decimal part.
#pragma once
#include <string>

namespace game {

// Days (when any), then hh:mm:ss: 90000 -> "1일01:00:00".
std::string timeFormatNumber(double seconds);
// Hours, minutes and seconds, no day part: 5400 -> "1시간 30분0초".
std::string timeFormat(double seconds);
// Days, hours and minutes; under a minute "0분": 100000 -> "1일3시간 46분".
std::string timeFormatMin(double seconds);
// Days and hours only; under an hour "".
std::string timeFormatHour(double seconds);
// A coarse time left: days above one day, else hours, else "".
std::string timeFormatDay(double seconds);
// The age of something: "59초 전", "2분 전", "2시간 전", "2일전", at most "5일전".
std::string timeAgoStr(double seconds);

}  // namespace game
