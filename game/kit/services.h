// Thin wrappers over outside services: the voice-message service (switched
// off in this client: nothing loads it while useVoiceChat is false), the
// analytics service reached through the phone's code, and a second analytics
// interface whose operations do nothing.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "util/json.h"

namespace game {

class Client;

class VoiceChat {
 public:
  explicit VoiceChat(Client& client) : client_(client) {}

  int isInited = 0;
  int Login = 10;
  bool doSend = true;
  bool playStart = false;
  std::optional<int> stop_code;

  // Build settings of the voice service.
  static constexpr const char* kAppKey = "00000000-0000-0000-0000-000000000000";
  static constexpr const char* kAppId = "kr.autobattle.client.voice";

  void init();
  void login();
  void logout();
  void startTalk();
  void stopTalk();
  void playMessage(const std::string& path);
  void stopPlay();
  void downLoadMedia(const std::string& url);
  // Background music back by the stored "music" setting.
  void startMusic();

  // The service's answers.
  void onVoiceLogin(int code);
  void onVoiceLogout(int code);
  void onVoiceStartTalk(int code);
  void onVoiceStopTalk(int code);
  void onVoicePlayStart();
  void onVoicePlayStop();
  void onVoiceSendMessage(const std::string& url, const std::string& text, int duration);
  void onVoiceMediaDownloaded(const std::string& url, const std::string& path);

  // What the battle screen and the chat hand in when they exist.
  std::function<void()> reapplyChatMode;                                    // BattleUI.switchChatMode
  std::function<void()> chatReturnPlay;                                     // the chat's returnPlay
  std::function<void(const std::string& url, int duration)> chatSendVoice;  // the chat's doSendMsg3

 private:
  Client& client_;
};

class AnalyticsLog {
 public:
  explicit AnalyticsLog(Client& client) : client_(client) {}

  static constexpr const char* defaultTypeInt = "(I)V";
  static constexpr const char* defaultTypeString = "(S)V";
  static constexpr const char* kAndroidClass = "AnalyticsBridge";
  static constexpr const char* kIosClass = "AnalyticsLog";

  // The one path of every event: values is a list in signature order.
  void doLogger(const std::string& event, const util::Json& values, const std::string& signature);

  void setAccount(const std::string& accountId) {
    doLogger("setAccount", util::Json::array({accountId}), defaultTypeString);
  }
  void setGameServer(const std::string& world) {
    doLogger("setGameServer", util::Json::array({world}), defaultTypeString);
  }
  void setLevel(int level) { doLogger("setLevel", util::Json::array({level}), defaultTypeInt); }
  void doChargeRequest(const std::string& tradeId, const std::string& product, int price, int gems,
                       const std::string& platformType) {
    doLogger("doChargeRequest", util::Json::array({tradeId, product, price, gems, platformType}), "(SSIIS)V");
  }
  void onChargeSuccess(const std::string& tradeId) {
    doLogger("onChargeSuccess", util::Json::array({tradeId}), defaultTypeString);
  }
  void onReward(int gems, const std::string& why) {
    doLogger("onReward", util::Json::array({gems, why}), "(IS)V");
  }
  void onPurchase(const std::string& item, int count, int price) {
    doLogger("onPurchase", util::Json::array({item, count, price}), "(SII)V");
  }
  void onUse(const std::string& item, int count) {
    doLogger("onUse", util::Json::array({item, count}), "(SI)V");
  }
  void onMissBegin(const std::string& m) {
    doLogger("onMissBegin", util::Json::array({m}), defaultTypeString);
  }
  void onMissComplete(const std::string& m) {
    doLogger("onMissComplete", util::Json::array({m}), defaultTypeString);
  }
  void onMissFailed(const std::string& m, const std::string& why) {
    doLogger("onMissFailed", util::Json::array({m, why}), "(SS)V");
  }

 private:
  Client& client_;
};

// A second analytics interface; every operation is empty.
class UsageStats {
 public:
  void pay(double, double, double) {}
  void payAndBuyItem() {}
  void buy() {}
  void use() {}
  void bonus() {}
  void bonusItem() {}
  void setPlayerLevel(int) {}
  void startLevel(const std::string&) {}
  void finishLevel(const std::string&) {}
  void failLevel(const std::string&) {}
};

}  // namespace game
