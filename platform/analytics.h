// Analytics events fed by the client core. The desktop has no analytics
// service: its implementation does nothing.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Callers report through this interface without knowing which implementation is behind it.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void setAccount(const std::string& accountId) = 0;
  virtual void setGameServer(const std::string& worldName) = 0;
  virtual void setLevel(int level) = 0;
  // The price and gems are neighbouring ints, so swapping them compiles silently; keep the order
  // at each call.
  virtual void doChargeRequest(const std::string& tradeId, const std::string& productName, int price, int gems,
                               const std::string& platformType) = 0;
};

// Empty bodies let callers report events without first testing whether analytics exists.
class NullAnalytics final : public Analytics {
 public:
  void setAccount(const std::string&) override {}
  void setGameServer(const std::string&) override {}
  void setLevel(int) override {}
  void doChargeRequest(const std::string&, const std::string&, int, int, const std::string&) override {}
};

// Test double: each event as one line, e.g. "setLevel 12".
class RecordingAnalytics final : public Analytics {
 public:
  void setAccount(const std::string& accountId) override { events_.push_back("setAccount " + accountId); }
  void setGameServer(const std::string& worldName) override { events_.push_back("setGameServer " + worldName); }
  void setLevel(int level) override { events_.push_back("setLevel " + std::to_string(level)); }
  void doChargeRequest(const std::string& tradeId, const std::string& productName, int price, int gems,
                       const std::string& platformType) override {
    // Fields are joined by single spaces without quoting: trade "t1", product "pack", price 6,
    // gems 60 and platform "x" give "doChargeRequest t1 pack 6 60 x". A product name with spaces
    // therefore cannot be split back out reliably.
    events_.push_back("doChargeRequest " + tradeId + " " + productName + " " + std::to_string(price) + " " +
                      std::to_string(gems) + " " + platformType);
  }
  // Returns the live list, not a snapshot: later events show up in it and may invalidate iterators
  // into it.
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::vector<std::string> events_;
};

}  // namespace platform
