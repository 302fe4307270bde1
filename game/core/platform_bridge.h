// The platform object: the platform type, the one call into the phone's own
// code, the device operations built on it, and the exit prompt. The desktop
// has no phone code; every operation with a desktop answer gives it without
// calling anything.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/phone_bridge.h"
#include "util/json.h"

namespace game {

class Client;
class PlatformModule;

class Platform {
 public:
  explicit Platform(Client& client) : client_(client) {}

  // "kr" (Android store), the iOS platform name, or "local" (the desktop).
  std::string platformType;

  // Android: a static method with a type signature (args a list in signature
  // order, functions passed as callback handles); iOS: a class method with
  // named arguments (args a record or null). A failed call throws
  // "native call error:...".
  util::Json callNativeFunc(const std::string& className, const std::string& methodName, const util::Json& args,
                            const std::string& signature = {},
                            std::vector<platform::NativeCallback> callbacks = {});
  // Every "S" of an Android signature written out as the platform's text type.
  static std::string createParamType(const std::string& signature) {
    return platform::PhoneBridge::createParamType(signature);
  }

  std::string getClipText();
  int openUrl(const std::string& url);
  void startNewVersionUpdate(const std::string& url, int force, platform::NativeCallback continuation);
  int getNetState();
  int getRemoteFileSize(const std::string& url);
  int openUrlPost(const std::string& url, const std::string& body);
  // The yes/no question whether to quit.
  void doExitGame();

  // The platform module of platformType. The store-platform modules come
  // with the account login; until then there is nothing to load.
  void getPlatform();
  void initSDK();

  // --- The platform module, account login and purchase (platform_module.cpp) ---
  std::shared_ptr<PlatformModule> platform;  // the module in use; null before getPlatform
  double lastPayTime = 0;                    // whole seconds of the last purchase call
  std::string text_charge_success = "결제 성공，30초 내에 젬이 지급됩니다!";
  std::string text_charge_mooncard_success = "월간 카드 구매 성공, 메일을 확인해보세요!";

  PlatformModule& module();  // throws when no module is loaded
  void doLogin();            // the module's login, on the next frame
  void doLogout();
  void pay(const std::string& tradeId, int price, int gems, const std::string& productName);
  void getCdk();
  void showPlatform();
  bool needShowPlatform() const;
  bool needGameLogin() const;
  std::string getChannel() const;
  void doSubmitGameInfo();
  static bool platformIsNormal() { return false; }
  static bool useVoiceChat() { return false; }
  void onLoginSuccess(const std::string& id);
  // kind 1 a gem package (index: the price row), 2 the monthly card, 3 a free amount (index: won).
  void buyItem(int index, int kind);
  // monthlyCard: the purchase was of the monthly card (known by its kind, not by its price).
  void onChargeSuccess(const std::string& text, const std::string& tradeId, int price, bool fromStore,
                       bool monthlyCard = false);
  // Called by the phone's code.
  void LoginByString(const std::string& text);
  void switchAccount(const std::string& text);
  void NewSwitchAccount(const std::string& text);
  // Set between a monthly-card trade code and its payment answer.
  bool pendingMonthlyCard = false;

 private:
  Client& client_;
};

}  // namespace game
