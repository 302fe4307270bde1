// The voice-message service (record, send, download and play short clips).
// It is switched off in this client: only the null service exists, which does
// nothing and never answers.
#pragma once
#include <functional>
#include <string>

namespace platform {

// The service's eight answers.
struct VoiceAnswers {
  std::function<void(int code)> onLogin;
  std::function<void(int code)> onLogout;
  std::function<void(int code)> onStartTalk;
  std::function<void(int code)> onStopTalk;
  std::function<void()> onPlayStart;
  std::function<void()> onPlayStop;
  std::function<void(const std::string& url, const std::string& text, int durationMs)> onSendMessage;
  std::function<void(const std::string& url, const std::string& path)> onMediaDownloaded;
};

class VoiceService {
 public:
  virtual ~VoiceService() = default;
  virtual void init(const std::string& appKey, const std::string& appId, VoiceAnswers answers) = 0;
  virtual void login(long long uid) = 0;
  virtual void logout() = 0;
  virtual void startTalk() = 0;
  virtual void stopTalk() = 0;
  virtual void playMessage(const std::string& path) = 0;
  virtual void stopPlay() = 0;
  virtual void downLoadMedia(const std::string& url) = 0;
};

class NullVoiceService final : public VoiceService {
 public:
  void init(const std::string&, const std::string&, VoiceAnswers) override {}
  void login(long long) override {}
  void logout() override {}
  void startTalk() override {}
  void stopTalk() override {}
  void playMessage(const std::string&) override {}
  void stopPlay() override {}
  void downLoadMedia(const std::string&) override {}
};

}  // namespace platform
