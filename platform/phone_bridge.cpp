/*
 * Answers calls addressed by class, method and signature, either with the desktop's fixed values
 * or with what a test has set. A desktop call keeps no state: it matches the names and returns a
 * value, or throws NativeCallError. A recording call first stores itself with its callbacks, then
 * fails or answers; fire and fireLast run a stored callback later, found by its place in that
 * record.
 */
#include "platform/phone_bridge.h"

#include "util/log.h"
#include "util/text.h"

namespace platform {

// For example, "(SI)V" becomes "(Ljava/lang/String;I)V".
std::string PhoneBridge::createParamType(const std::string& signature) {
  return util::replaceAll(signature, "S", "Ljava/lang/String;");
}

std::string PhoneBridge::callError(const std::string& className, const std::string& method,
                                   const std::string& signature) {
  std::string text = "native call error:" + className + ":" + method + ":aaa";
  if (!signature.empty()) text += ":" + createParamType(signature);
  return text;
}

nlohmann::json DesktopPhoneBridge::call(const std::string& className, const std::string& method,
                                        const nlohmann::json&, const std::string& signature,
                                        std::vector<NativeCallback>) {
  if (className == "AppUtils") {
    if (method == "getClipText") return "";
    if (method == "openUrl") return 0;
    if (method == "getNetState") return 1;
    if (method == "getRemoteFileSize") return 0;
    if (method == "openUrlPost") return 0;
  }
  if (className == "AppUpdate" && method == "callUpdate") return nullptr;
  // Also reached by an AppUtils method that has no answer above, since that block falls through.
  throw NativeCallError(callError(className, method, signature));
}

nlohmann::json RecordingPhoneBridge::call(const std::string& className, const std::string& method,
                                          const nlohmann::json& args, const std::string& signature,
                                          std::vector<NativeCallback> callbacks) {
  // Recorded before the failure check, so a test can also find the calls it made fail.
  calls_.push_back({className, method, signature, args, std::move(callbacks)});
  auto key = std::make_pair(className, method);
  // A failure wins over an answer set for the same pair; only the key's presence counts.
  if (failures_.count(key)) throw NativeCallError(callError(className, method, signature));
  auto it = answers_.find(key);
  return it == answers_.end() ? nlohmann::json() : it->second;
}

void RecordingPhoneBridge::setAnswer(const std::string& className, const std::string& method,
                                     nlohmann::json answer) {
  answers_[{className, method}] = std::move(answer);
}

void RecordingPhoneBridge::setFailure(const std::string& className, const std::string& method) {
  failures_[{className, method}] = true;
}

// The pointer leads into calls_, so the next recorded call or clear() may leave it dangling.
const RecordingPhoneBridge::Call* RecordingPhoneBridge::lastCall(const std::string& className,
                                                                 const std::string& method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->className == className && it->method == method) return &*it;
  }
  return nullptr;
}

bool RecordingPhoneBridge::fire(size_t callIndex, size_t callbackIndex, const std::string& text) {
  if (callIndex >= calls_.size() || callbackIndex >= calls_[callIndex].callbacks.size()) return false;
  // A copy: the callback may make further calls, which grow calls_.
  NativeCallback cb = calls_[callIndex].callbacks[callbackIndex];
  if (!cb) return false;
  cb(text);
  return true;
}

bool RecordingPhoneBridge::fireLast(const std::string& className, const std::string& method,
                                    const std::string& text, size_t callbackIndex) {
  // Counts down from the newest call without going below zero: three calls give 2, 1, 0, and an
  // empty record ends at once. The newest match decides, even when it has no such callback.
  for (size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].className == className && calls_[i].method == method) return fire(i, callbackIndex, text);
  }
  return false;
}

}  // namespace platform
