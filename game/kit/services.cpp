/*
 * Passes voice and analytics calls on to the platform. VoiceChat forwards its requests when a
 * voice service exists and otherwise skips them; the service's answers come back through the
 * callbacks set in init, update the public flags, restore the background music and call the hooks
 * of the chat and battle screens. AnalyticsLog sends its events through doLogger, which shapes the
 * values for the phone's system.
 */
#include "game/kit/services.h"

#include "game/core/client.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/core/startup.h"
#include "game/data/user.h"
#include "platform/key_value_store.h"
#include "platform/voice_service.h"
#include "util/log.h"

namespace game {

void VoiceChat::init() {
  if (isInited) return;
  // Set before the service is looked up, so without a service later calls also return at once.
  isInited = 1;
  platform::VoiceService* s = client_.voiceService();
  if (!s) return;
  // The callbacks hold the client pointer and find the VoiceChat through it when they run, so the
  // client must outlive them. Each one runs its handler inside the client's guard.
  Client* c = &client_;
  platform::VoiceAnswers a;
  a.onLogin = [c](int code) { c->guard([&] { c->voiceChat().onVoiceLogin(code); }); };
  a.onLogout = [c](int code) { c->guard([&] { c->voiceChat().onVoiceLogout(code); }); };
  a.onStartTalk = [c](int code) { c->guard([&] { c->voiceChat().onVoiceStartTalk(code); }); };
  a.onStopTalk = [c](int code) { c->guard([&] { c->voiceChat().onVoiceStopTalk(code); }); };
  a.onPlayStart = [c] { c->guard([&] { c->voiceChat().onVoicePlayStart(); }); };
  a.onPlayStop = [c] { c->guard([&] { c->voiceChat().onVoicePlayStop(); }); };
  a.onSendMessage = [c](const std::string& url, const std::string& text, int d) {
    c->guard([&] { c->voiceChat().onVoiceSendMessage(url, text, d); });
  };
  a.onMediaDownloaded = [c](const std::string& url, const std::string& path) {
    c->guard([&] { c->voiceChat().onVoiceMediaDownloaded(url, path); });
  };
  s->init(kAppKey, kAppId, std::move(a));
}

void VoiceChat::login() {
  if (auto* s = client_.voiceService()) s->login(client_.user().uid);
  // These flags are reset even when there is no service.
  playStart = false;
  doSend = true;
}

void VoiceChat::logout() {
  if (auto* s = client_.voiceService()) s->logout();
}
void VoiceChat::startTalk() {
  if (auto* s = client_.voiceService()) s->startTalk();
}
void VoiceChat::stopTalk() {
  if (auto* s = client_.voiceService()) s->stopTalk();
}
void VoiceChat::playMessage(const std::string& path) {
  if (auto* s = client_.voiceService()) s->playMessage(path);
}
void VoiceChat::stopPlay() {
  if (auto* s = client_.voiceService()) s->stopPlay();
}
void VoiceChat::downLoadMedia(const std::string& url) {
  if (auto* s = client_.voiceService()) s->downLoadMedia(url);
}

void VoiceChat::startMusic() {
  if (util::toNumber(client_.store().get("music")) == 1)
    client_.startup().playGameMusic("bg2");
  else
    client_.startup().stopAllGameMusic();
}

void VoiceChat::onVoiceLogin(int code) {
  // Stored before the hook runs, so the hook can read the new code.
  Login = code;
  if (reapplyChatMode) reapplyChatMode();
}

void VoiceChat::onVoiceLogout(int code) { util::logLine("voice logout " + std::to_string(code)); }

void VoiceChat::onVoiceStartTalk(int code) { util::logLine("voice start talk " + std::to_string(code)); }

void VoiceChat::onVoiceStopTalk(int code) {
  stop_code = code;
  // Two codes have a message for the player; the others are just stored. The music comes back
  // whatever the code.
  if (code == 809) client_.messageManager().show("시간이 너무 짧습니다.");
  if (code == 1000) client_.messageManager().show("마이크를 오픈해 주세요.");
  startMusic();
}

void VoiceChat::onVoicePlayStart() {
  if (client_.shell().music == 1) client_.startup().stopAllGameMusic();
  playStart = true;
}

void VoiceChat::onVoicePlayStop() {
  startMusic();
  // Cleared before chatReturnPlay, so the chat sees playback as ended.
  playStart = false;
  if (chatReturnPlay) chatReturnPlay();
}

void VoiceChat::onVoiceSendMessage(const std::string& url, const std::string&, int duration) {
  // With doSend false the recording is dropped and the player is told it was cancelled. The flag
  // is not reset here; login sets it to true again.
  if (doSend) {
    if (chatSendVoice) chatSendVoice(url, duration);
  } else {
    client_.messageManager().show("신청 취소");
  }
}

// A finished download is played at once.
void VoiceChat::onVoiceMediaDownloaded(const std::string&, const std::string& path) { playMessage(path); }

void AnalyticsLog::doLogger(const std::string& event, const util::Json& values,
                            const std::string& signature) {
  // Android gets the list with its signature, and iOS an object keyed by position from 1, without
  // the signature: ["sword", 2, 300] becomes {"1": "sword", "2": 2, "3": 300}. On other platforms
  // nothing is sent.
  if (client_.targetPlatform == TargetPlatform::Android) {
    client_.platform().callNativeFunc(kAndroidClass, event, values, signature);
  } else if (client_.isIOS()) {
    util::Json named = util::Json::object();
    for (size_t i = 0; i < values.size(); ++i) named[std::to_string(i + 1)] = values[i];
    client_.platform().callNativeFunc(kIosClass, event, named);
  }
}

}  // namespace game
