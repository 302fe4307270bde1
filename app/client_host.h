// What the program needs to run the client: the desktop platform services
// (HTTP, local storage, files, audio, the phone bridge's desktop answers),
// the client context over them, and its restart. The program makes one host
// once its director runs, calls start(), and routes the back key and the
// focus changes to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/core/client.h"

namespace engine {
class Director;
}
namespace util {
class Clock;
}
namespace platform {
class HttpClient;
class CurlHttpClient;
class KeyValueStore;
class FileUtils;
class Audio;
class PhoneBridge;
class CredentialStore;
}  // namespace platform

namespace ui {
class TextInputFocus;
}

namespace game {

struct HostOptions {
  std::string assetDir;     // the packaged resources
  std::string downloadDir;  // the writable download folder, searched first
  std::string storeFile;    // the local key-value store
  // The settings of the deployment, the configuration endpoints among them.
  ClientSettings settings;
  bool headless = false;
  std::function<void()> exitApplication;
  std::string artDir;  // the imported art, searched after the download folder; "" = none
};

class ClientHost {
 public:
  // `store`: the local store when it was opened ahead; null = open options.storeFile.
  ClientHost(engine::Director& director, util::Clock& clock, HostOptions options,
             std::unique_ptr<platform::KeyValueStore> store = nullptr);
  ~ClientHost();
  ClientHost(const ClientHost&) = delete;
  ClientHost& operator=(const ClientHost&) = delete;

  // Builds the client and runs its start-up.
  void start();
  // Destroys the client and builds a new one, at the next frame (never from
  // inside a call of the client being replaced). The engine stays.
  void restart();

  Client* client() { return client_.get(); }
  // With a hand-advanced clock the game can outrun replies that arrive in
  // real time; the program calls this before each frame so that the requests
  // in flight (and those their replies start) get up to maxMs of real time to
  // be answered. The bundled server answers in about a millisecond, but a slow
  // or loaded machine (a sanitizer build, a busy CI host) can take far longer:
  // the game time a reply arrives at must not depend on that.
  void settleNetwork(int maxMs);
  // With a real clock, between frames: for `seconds`, replies that arrive are
  // handed over at once (and a request a reply starts goes out at once),
  // rather than at the next frames, so a chain of requests costs its round
  // trips, not two frames each.
  void waitBetweenFrames(double seconds);

  // Drops the program's cached textures, texts and picture sizes before a
  // restart, so that downloaded pictures are read anew.
  void setPurgeTextures(std::function<void()> fn) { purgeTextures_ = std::move(fn); }
  // Where the program's typed text goes; the client's edit boxes take it.
  void setTextInput(ui::TextInputFocus* focus) { textInput_ = focus; }

  // After the program's first frame: libcurl starts loading on its thread.
  // Loading it holds the loader's lock for about ten milliseconds, which the
  // first frame would wait for wherever its thread needs that lock (a first
  // use of a thread_local, a thread started); the first request comes after
  // the splash, and waits for the loading if it is not done by then.
  void afterFirstFrame();

  // Engine callbacks, under the client's error trap.
  void onBack();
  void onActive();
  void onInactive();

 private:
  void build(bool firstStart);

  engine::Director& director_;
  util::Clock& clock_;
  HostOptions options_;
  std::unique_ptr<platform::CurlHttpClient> http_;
  std::unique_ptr<platform::KeyValueStore> store_;
  std::unique_ptr<platform::FileUtils> files_;
  std::unique_ptr<platform::Audio> audio_;
  std::unique_ptr<platform::PhoneBridge> phone_;
  std::unique_ptr<platform::CredentialStore> credentials_;  // the desktop key ring (login screen)
  std::unique_ptr<Client> client_;
  bool restartPending_ = false;
  std::function<void()> purgeTextures_;
  ui::TextInputFocus* textInput_ = nullptr;
  uint64_t restartTimer_ = 0;  // an engine timer of the host's own
};

}  // namespace game
