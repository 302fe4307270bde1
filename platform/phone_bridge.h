// Calls into the phone's own code (store login, payment, clipboard, app
// update). The desktop has no phone code and answers the few device calls
// itself; everything else is an error.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/json.h"

namespace platform {

// A function the phone's code calls later with one text.
using NativeCallback = std::function<void(const std::string&)>;

class PhoneBridge {
 public:
  virtual ~PhoneBridge() = default;
  // args is a JSON array in signature order (or an object of named values
  // for a call without signature). A function argument is written in args as
  // callbackArg(k), k being its index in callbacks.
  virtual nlohmann::json call(const std::string& className, const std::string& method,
                              const nlohmann::json& args, const std::string& signature,
                              std::vector<NativeCallback> callbacks = {}) = 0;

  static nlohmann::json callbackArg(size_t index) { return {{"callback", index}}; }
  // The signature with every "S" written out as "Ljava/lang/String;".
  static std::string createParamType(const std::string& signature);
  // The error text of a failed call: with a signature
  // "native call error:<class>:<method>:aaa:<expanded signature>", without
  // one "native call error:<class>:<method>:aaa".
  static std::string callError(const std::string& className, const std::string& method,
                               const std::string& signature);
};

class NativeCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The desktop answers: AppUtils getClipText "" / openUrl 0 / getNetState 1 /
// getRemoteFileSize 0 / openUrlPost 0, AppUpdate callUpdate nothing (the
// continuation is not called). Any other call throws NativeCallError.
class DesktopPhoneBridge final : public PhoneBridge {
 public:
  nlohmann::json call(const std::string& className, const std::string& method, const nlohmann::json& args,
                      const std::string& signature, std::vector<NativeCallback> callbacks = {}) override;
};

// Test double: records the calls, answers what the test set, keeps the
// callbacks so the test can play the phone calling back.
class RecordingPhoneBridge final : public PhoneBridge {
 public:
  struct Call {
    std::string className, method, signature;
    nlohmann::json args;
    std::vector<NativeCallback> callbacks;
  };

  nlohmann::json call(const std::string& className, const std::string& method, const nlohmann::json& args,
                      const std::string& signature, std::vector<NativeCallback> callbacks = {}) override;

  // Answer of className.method (null when none is set).
  void setAnswer(const std::string& className, const std::string& method, nlohmann::json answer);
  // Make className.method fail as a phone call does.
  void setFailure(const std::string& className, const std::string& method);

  const std::vector<Call>& calls() const { return calls_; }
  // The last call of className.method, or nullptr.
  const Call* lastCall(const std::string& className, const std::string& method) const;
  // Calls callback k of the given recorded call; false when there is none.
  bool fire(size_t callIndex, size_t callbackIndex, const std::string& text);
  // Calls callback k of the last call of className.method.
  bool fireLast(const std::string& className, const std::string& method, const std::string& text,
                size_t callbackIndex = 0);
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::map<std::pair<std::string, std::string>, nlohmann::json> answers_;
  std::map<std::pair<std::string, std::string>, bool> failures_;
};

}  // namespace platform
