// The hidden test mode of the login screen: taps on the version label reveal
// an invisible code box; the right code (checked against a setting that holds
// its scrambled form, Config::testModeCode) switches the client to the test
// server list.
#include <cstdint>

#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/startup.h"
#include "game/kit/rich_helpers.h"
#include "game/login/login_ui.h"
#include "ui/edit_box.h"

namespace game {

namespace {

// The scrambler's constants; the setting must be produced with the same ones.
constexpr std::uint64_t kM1 = 61;
constexpr std::uint64_t kM2 = 131;
constexpr int kK = 3;
constexpr int kD = 49;  // digit value + D: '1'..':'; with the wrap below, printable
constexpr const char* kSuffix = "qv";

// A shifted code stays a printable ASCII character.
char printable(int code) {
  int c = 33 + ((code - 33) % 94 + 94) % 94;
  return static_cast<char>(c);
}

}  // namespace

std::string LoginUI::easyEncrypt(const std::string& t) {
  const size_t n = t.size();
  auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(t[i - 1])); };
  std::uint64_t a = 0, c = 0;  // wrap around on overflow
  std::string p, q;
  for (size_t i = 1; i <= n; ++i) {
    if (i % 2 == 0)
      a = a * kM1 + static_cast<std::uint64_t>(byte(i));
    else
      p += printable(byte(i) + static_cast<int>(i));
  }
  const size_t half = n / 2;
  for (size_t i = 1; i <= n; ++i) {
    if (i < half)
      c = c * kM2 + static_cast<std::uint64_t>(byte(i));
    else
      q += printable(byte(i) + kK * static_cast<int>(i));
  }
  std::string digits = std::to_string(a + c);
  std::string r = p + digits + q;
  // Inside the number but not its last digit, every even position turns into a letter.
  const size_t from = p.size() + 1, lastDigit = p.size() + digits.size();
  for (size_t pos = from; pos < lastDigit; ++pos) {
    if (pos % 2 != 0) continue;
    char ch = r[pos - 1];
    int v = (ch >= '0' && ch <= '9') ? ch - '0' : 0;
    r[pos - 1] = static_cast<char>(v + kD);
  }
  return r;
}

int LoginUI::checkPassword(const std::string& text) const {
  if (text.empty()) return 0;
  return easyEncrypt(text + kSuffix) == client_.config().testModeCode ? 1 : 0;
}

void LoginUI::onVersionTapped() {
  testClickCount += 1;
  if (testClickCount > 1 && txtPassword_) {
    setVisible(*txtPassword_, true);
    txtPassword_->setOpacity(0);  // shown, and still nothing to see
    isTestMode = true;
  }
  if (!isTestMode) return;
  devMode = checkPassword(txtPassword_ ? txtPassword_->getText() : std::string());
  if (devMode <= 0) return;
  std::weak_ptr<bool> alive = screenAlive_;
  Client* c = &client_;
  client_.alertManager().yesno("테스트 조정", {client_.RTE("테스트 서버 목록으로 전환하시겠습니까?", 25, kWhiteText)},
                               [this, c, alive] {
                                 testClickCount = 0;
                                 isTestMode = false;
                                 c->config().isTest = true;
                                 if (!alive.expired() && ui) ui->removeFromParent(true);
                                 c->startup().doStartAutoUpdate();
                               });
}

}  // namespace game
