// The platform object: the platform type, the one call into the phone's own
// code, the device operations built on it, and the exit prompt. The desktop
// has no phone code; every operation with a desktop answer gives it without
// calling anything.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/phone_bridge.h"
#include "util/json.h"

namespace game {

class Client;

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

 private:
  Client& client_;
};

}  // namespace game
