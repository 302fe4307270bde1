/*
 * Plays music and effects through SDL_mixer, whose functions are looked up at run time instead of
 * being linked. A deferred wrapper opens the real backend when something is first played and
 * settles for the silent one if that fails. The real backend holds one music track and a cache of
 * effects, and releases both before it closes the device. The recording double at the end only
 * writes down the calls it gets.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <system_error>

#include "platform/shared_library.h"
#include "util/log.h"

namespace platform {

namespace detail {
// SDL_mixer's functions, from the library opened on first use (it brings the
// decoders and sound servers of a dozen formats; a headless run never needs them).
struct Mixer {
  // Taking each type from SDL_mixer's own declaration keeps the pointers in step with the header's
  // signatures.
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_LoadMUS) LoadMUS;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_PlayingMusic) PlayingMusic;
  decltype(&Mix_LoadWAV) LoadWAV;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
};
}  // namespace detail

namespace {
bool fileThere(const std::string& path) {
  // The error_code overload turns a file system error into false instead of an exception.
  // Directories also count as not there.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The functions, or null with the reason in `why` (the same reason at every call).
const detail::Mixer* mixer(std::string& why) {
  // Function statics are initialised once, so a failed load is not tried again; the kept text lets
  // later calls report the same reason.
  static std::string error;
  static const detail::Mixer* loaded = []() -> const detail::Mixer* {
    // The library object is static because the function pointers are used long after this lambda
    // returns.
    static SharedLibrary lib;
    static detail::Mixer m;
    // The chain stops at the first failure, and a partly filled table is never handed out.
    bool ok =
        lib.open(AB_SDL_MIXER_SONAME, error) && lib.bind(m.OpenAudio, "Mix_OpenAudio", error) &&
        lib.bind(m.CloseAudio, "Mix_CloseAudio", error) && lib.bind(m.Init, "Mix_Init", error) &&
        lib.bind(m.Quit, "Mix_Quit", error) && lib.bind(m.AllocateChannels, "Mix_AllocateChannels", error) &&
        lib.bind(m.HaltChannel, "Mix_HaltChannel", error) && lib.bind(m.HaltMusic, "Mix_HaltMusic", error) &&
        lib.bind(m.LoadMUS, "Mix_LoadMUS", error) && lib.bind(m.FreeMusic, "Mix_FreeMusic", error) &&
        lib.bind(m.PlayMusic, "Mix_PlayMusic", error) &&
        lib.bind(m.PlayingMusic, "Mix_PlayingMusic", error) && lib.bind(m.LoadWAV, "Mix_LoadWAV", error) &&
        lib.bind(m.FreeChunk, "Mix_FreeChunk", error) && lib.bind(m.PlayChannel, "Mix_PlayChannel", error);
    return ok ? &m : nullptr;
  }();
  if (!loaded) why = error;
  return loaded;
}

// The device is opened at the first sound, not at start: until then a
// window's start does not wait for the sound library and the sound server.
class DeferredAudio final : public Audio {
 public:
  void playMusic(const std::string& path, bool loop) override { device().playMusic(path, loop); }
  void stopMusic(bool release) override {
    // Stopping before anything was played has nothing to stop, so it does not open the device.
    if (real_) real_->stopMusic(release);
  }
  void playEffect(const std::string& path) override { device().playEffect(path); }
  void stopAllEffects() override {
    if (real_) real_->stopAllEffects();
  }

 private:
  // Play requests come through here, so even one for a missing file opens the device. Once the
  // silent backend is chosen it stays for the life of this object.
  Audio& device() {
    if (!real_) {
      real_ = SdlAudio::open();
      if (!real_) real_ = std::make_unique<SilentAudio>();
    }
    return *real_;
  }
  std::unique_ptr<Audio> real_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  std::string why;
  const detail::Mixer* mix = mixer(why);
  if (!mix) {
    util::logLine("Audio: no sound library (" + why + "), playing silently");
    return nullptr;
  }
  // SDL counts subsystem starts, so this one needs exactly one matching quit: on the failure path
  // below, or in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    util::logLine(std::string("Audio: no audio subsystem (") + SDL_GetError() + "), playing silently");
    return nullptr;
  }
  // Stereo at 44100 Hz with a buffer of 2048 sample frames, which is about 46 ms of sound (2048 /
  // 44100).
  if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    util::logLine(std::string("Audio: no audio device opened (") + Mix_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // Up to 16 effects can overlap. With all channels busy, a further effect finds no free one and
  // is dropped without a log line.
  mix->AllocateChannels(16);
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<SdlAudio>(new SdlAudio(*mix));
}

SdlAudio::~SdlAudio() {
  // Playback stops first because channels may still be reading the chunks freed below. Tracks and
  // chunks must go before the device is closed.
  mix_.HaltChannel(-1);
  mix_.HaltMusic();
  if (music_) mix_.FreeMusic(static_cast<Mix_Music*>(music_));
  for (auto& [path, chunk] : effects_) mix_.FreeChunk(static_cast<Mix_Chunk*>(chunk));
  mix_.CloseAudio();
  mix_.Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
  // A missing file returns before anything is touched, so the current music plays on. A file that
  // fails to load further down has already ended the old track.
  if (!fileThere(path)) {
    util::logLine("Audio: music file missing: " + path);
    return;
  }
  // Asking for the loaded track again skips the disk and starts it from the beginning.
  if (!music_ || path != musicPath_) {
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = mix_.LoadMUS(path.c_str());
    // The path is kept only for a loaded track; after a failure both are empty and the next
    // request tries to load again.
    musicPath_ = music_ ? path : std::string();
    if (!music_) {
      util::logLine("Audio: cannot load music " + path + ": " + Mix_GetError());
      return;
    }
  }
  // For music, -1 repeats without end and 1 plays the track once.
  if (mix_.PlayMusic(static_cast<Mix_Music*>(music_), loop ? -1 : 1) != 0) {
    util::logLine("Audio: cannot play music " + path + ": " + Mix_GetError());
  }
}

void SdlAudio::stopMusic(bool release) {
  mix_.HaltMusic();
  // Without release the track stays loaded, so playing the same path again needs no reload.
  if (release && music_) {
    mix_.FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
    musicPath_.clear();
  }
}

void SdlAudio::playEffect(const std::string& path) {
  // A cached effect skips the file check, so it still plays if its file is later removed. Failures
  // are not cached and are tried again at the next call.
  auto it = effects_.find(path);
  if (it == effects_.end()) {
    if (!fileThere(path)) {
      util::logLine("Audio: sound file missing: " + path);
      return;
    }
    Mix_Chunk* chunk = mix_.LoadWAV(path.c_str());
    if (!chunk) {
      util::logLine("Audio: cannot load sound " + path + ": " + Mix_GetError());
      return;
    }
    it = effects_.emplace(path, chunk).first;
  }
  // Channel -1 takes the first free one. Here the last argument counts extra repeats, so 0 plays
  // the effect once, unlike the music count.
  mix_.PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), 0);
}

void SdlAudio::stopAllEffects() { mix_.HaltChannel(-1); }

bool SdlAudio::musicPlaying() const { return mix_.PlayingMusic() != 0; }

std::unique_ptr<Audio> createAudio(bool headless) {
  if (headless) return std::make_unique<SilentAudio>();
  return std::make_unique<DeferredAudio>();
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
  // The path is recorded without checking that the file exists, so tests need no sound files.
  music_ = path;
  calls_.push_back("music " + path + (loop ? " loop" : " once"));
}

void RecordingAudio::stopMusic(bool release) {
  // The current music becomes empty with or without release; only the recorded line tells the two
  // apart.
  music_.clear();
  calls_.push_back(release ? "stopMusic release" : "stopMusic");
}

void RecordingAudio::playEffect(const std::string& path) { calls_.push_back("effect " + path); }

void RecordingAudio::stopAllEffects() { calls_.push_back("stopAllEffects"); }

}  // namespace platform
