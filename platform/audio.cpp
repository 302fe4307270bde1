#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <system_error>

#include "util/log.h"

namespace platform {

namespace {
bool fileThere(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    util::logLine(std::string("Audio: no audio subsystem (") + SDL_GetError() + "), playing silently");
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    util::logLine(std::string("Audio: no audio device opened (") + Mix_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  Mix_AllocateChannels(16);
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  for (auto& [path, chunk] : effects_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
  if (!fileThere(path)) {
    util::logLine("Audio: music file missing: " + path);
    return;
  }
  if (!music_ || path != musicPath_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = Mix_LoadMUS(path.c_str());
    musicPath_ = music_ ? path : std::string();
    if (!music_) {
      util::logLine("Audio: cannot load music " + path + ": " + Mix_GetError());
      return;
    }
  }
  if (Mix_PlayMusic(static_cast<Mix_Music*>(music_), loop ? -1 : 1) != 0) {
    util::logLine("Audio: cannot play music " + path + ": " + Mix_GetError());
  }
}

void SdlAudio::stopMusic(bool release) {
  Mix_HaltMusic();
  if (release && music_) {
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
    musicPath_.clear();
  }
}

void SdlAudio::playEffect(const std::string& path) {
  auto it = effects_.find(path);
  if (it == effects_.end()) {
    if (!fileThere(path)) {
      util::logLine("Audio: sound file missing: " + path);
      return;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      util::logLine("Audio: cannot load sound " + path + ": " + Mix_GetError());
      return;
    }
    it = effects_.emplace(path, chunk).first;
  }
  Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), 0);
}

void SdlAudio::stopAllEffects() { Mix_HaltChannel(-1); }

bool SdlAudio::musicPlaying() const { return Mix_PlayingMusic() != 0; }

std::unique_ptr<Audio> createAudio(bool headless) {
  if (headless) return std::make_unique<SilentAudio>();
  if (auto sdl = SdlAudio::open()) return sdl;
  return std::make_unique<SilentAudio>();
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
  music_ = path;
  calls_.push_back("music " + path + (loop ? " loop" : " once"));
}

void RecordingAudio::stopMusic(bool release) {
  music_.clear();
  calls_.push_back(release ? "stopMusic release" : "stopMusic");
}

void RecordingAudio::playEffect(const std::string& path) { calls_.push_back("effect " + path); }

void RecordingAudio::stopAllEffects() { calls_.push_back("stopAllEffects"); }

}  // namespace platform
