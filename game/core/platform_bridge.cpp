/*
 * Carries the device operations to the phone's own code and turns the answers into plain C++
 * values. Those with a phone side branch on the target platform: Android takes a positional list
 * and a type signature, iOS a record of named arguments or null, and the class names differ too.
 * Both ways meet in callNativeFunc, so a failed call leaves an operation as a runtime_error and
 * not as a special return value.
 */
#include "game/core/platform_bridge.h"

#include <stdexcept>

#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "util/json.h"
#include "util/log.h"

namespace game {

util::Json Platform::callNativeFunc(const std::string& className, const std::string& methodName,
                                    const util::Json& args, const std::string& signature,
                                    std::vector<platform::NativeCallback> callbacks) {
  const bool android = client_.targetPlatform == TargetPlatform::Android;
  // On iOS the signature is dropped, from the call and from the error text alike. On Android the
  // error names the short form the caller wrote, not this expanded one.
  std::string expanded = android ? createParamType(signature) : std::string();
  try {
    return client_.phone().call(className, methodName, args, expanded, std::move(callbacks));
  } catch (const std::exception&) {
    // The arguments stay out of the error text: they may carry a session.
    throw std::runtime_error(platform::PhoneBridge::callError(className, methodName, android ? signature : ""));
  }
}

std::string Platform::getClipText() {
  if (client_.targetPlatform == TargetPlatform::Android)
    return util::toText(callNativeFunc("AppUtils", "getClipText", util::Json::array(), "()S"));
  if (client_.isIOS()) return util::toText(callNativeFunc("MyPlatform", "getClipText", nullptr));
  return "";  // no clipboard of the phone on the desktop
}

// The result is 0 on every path, so it doesn't tell whether a page was opened; a failed native
// call shows only as the exception.
int Platform::openUrl(const std::string& url) {
  if (client_.targetPlatform == TargetPlatform::Android) {
    callNativeFunc("AppUtils", "openUrl", util::Json::array({url}), "(S)V");
    return 0;
  }
  if (client_.isIOS()) {
    callNativeFunc("MyPlatformBase", "openUrl", {{"url", url}});
    return 0;
  }
  return 0;
}

void Platform::startNewVersionUpdate(const std::string& url, int force, platform::NativeCallback continuation) {
  // Elsewhere the continuation is dropped without being called, so no caller may wait for it.
  if (client_.targetPlatform != TargetPlatform::Android) return;
  // The arguments follow "(SII)V" in order: url is the S, force the first I, and the handle of the
  // continuation, entry 0 of the callback list, the second I.
  callNativeFunc("AppUpdate", "callUpdate",
                 util::Json::array({url, force, platform::PhoneBridge::callbackArg(0)}), "(SII)V",
                 {std::move(continuation)});
}

int Platform::getNetState() {
  if (client_.targetPlatform == TargetPlatform::Android)
    return static_cast<int>(util::toInt(callNativeFunc("AppUtils", "getNetState", util::Json::array(), "()I")));
  if (client_.isIOS()) return static_cast<int>(util::toInt(callNativeFunc("MyPlatformBase", "getNetState", nullptr)));
  return 1;
}

int Platform::getRemoteFileSize(const std::string& url) {
  if (client_.targetPlatform == TargetPlatform::Android)
    return static_cast<int>(
        util::toInt(callNativeFunc("AppUtils", "getRemoteFileSize", util::Json::array({url}), "(S)I")));
  if (client_.isIOS())
    return static_cast<int>(util::toInt(callNativeFunc("MyPlatformBase", "getRemoteFileSize", {{"url", url}})));
  // Here 0 means that nobody asked for the size, not that the file is empty.
  return 0;
}

int Platform::openUrlPost(const std::string& url, const std::string& body) {
  if (client_.targetPlatform == TargetPlatform::Android)
    callNativeFunc("AppUtils", "openUrlPost", util::Json::array({url, body}), "(SS)V");
  return 0;  // the desktop (and iOS, which has no such call) open nothing
}

void Platform::doExitGame() {
  Client* client = &client_;
  // The action runs only once the question is answered, so it holds the client's pointer, and the
  // client must still exist then.
  client_.alerts().alertYesNo("도움말", {client_.RTE("게임을 종료하시겠습니까？", 25, kWhiteText)}, [client] {
    if (client->targetPlatform == TargetPlatform::Android)
      client->platform().callNativeFunc("PushNotification", "showLocalNotification", util::Json::array(), "()V");
    client->doExitApplication();
  });
}

// getPlatform and initSDK are defined with the platform modules (platform_module.cpp).

}  // namespace game
