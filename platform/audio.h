// Music and sound effects by file path (the caller resolves resource names
// to full paths through FileUtils).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void playMusic(const std::string& path, bool loop) = 0;
  // Stops the music; with release the loaded track is freed as well.
  virtual void stopMusic(bool release) = 0;
  virtual void playEffect(const std::string& path) = 0;
  virtual void stopAllEffects() = 0;
};

// Plays nothing: headless runs and machines without an audio device.
class SilentAudio final : public Audio {
 public:
  void playMusic(const std::string&, bool) override {}
  void stopMusic(bool) override {}
  void playEffect(const std::string&) override {}
  void stopAllEffects() override {}
};

namespace detail {
struct Mixer;
}

// SDL2_mixer, loaded by open(). A missing or unreadable file plays nothing (logged).
class SdlAudio final : public Audio {
 public:
  // Use open() to build one; it fails (logged) when the sound library is not
  // there or no audio device opens.
  static std::unique_ptr<SdlAudio> open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool release) override;
  void playEffect(const std::string& path) override;
  void stopAllEffects() override;

  bool musicPlaying() const;

 private:
  explicit SdlAudio(const detail::Mixer& mix) : mix_(mix) {}
  const detail::Mixer& mix_;
  void* music_ = nullptr;  // Mix_Music*
  std::string musicPath_;
  std::map<std::string, void*> effects_;  // Mix_Chunk* by path, kept for reuse
};

// The silent backend when headless. Otherwise SDL_mixer, opened at the first
// sound played; silent from then on when the library or a device is missing (logged).
std::unique_ptr<Audio> createAudio(bool headless);

// Test double: records every call as a line of text ("music <path> loop" ...).
class RecordingAudio final : public Audio {
 public:
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool release) override;
  void playEffect(const std::string& path) override;
  void stopAllEffects() override;

  const std::vector<std::string>& calls() const { return calls_; }
  const std::string& currentMusic() const { return music_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
  std::string music_;
};

}  // namespace platform
