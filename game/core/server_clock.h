// The server's clock as the client knows it: the device clock minus the
// offset measured at login (`timeDiff`, from the "getServerTime" reply), and
// the server's time zone for clock displays. Every "server now" of the client
// comes from here.
#pragma once

namespace util {
class Clock;
}

namespace game {

class ServerClock {
 public:
  explicit ServerClock(util::Clock& clock) : clock_(clock) {}

  // Device time minus server time, in seconds (may be a half second).
  double timeDiff = 0;
  // The server's time zone in hours, added to the UTC hour of its "now".
  double serverTimeZone = 8;

  // Device wall clock in seconds since the epoch, with fractions.
  double deviceNow() const;
  // Server time in seconds since the epoch.
  double now() const { return deviceNow() - timeDiff; }
  // Server time of the whole device second (the clock displays' "now").
  double nowWholeSecond() const;

 private:
  util::Clock& clock_;
};

}  // namespace game
