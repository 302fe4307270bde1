// A client context over doubles for the chat's tests: manual clock, fake
// HTTP, in-memory store, recording audio and phone, the packaged resources.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/wiring/wiring.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "game/chat/chat_recent.h"
#include "game/core/client.h"
#include "game/data/user.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "util/text.h"

namespace chattest {

// The client is built over the other members, so they are declared before it; director needs clock
// and files needs downloadDir, which fixes their order too.
struct ClientRig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string downloadDir = (std::filesystem::temp_directory_path() / "ab-chat-recent-dl").string();
  platform::FileUtils files{AB_ASSET_DIR, downloadDir};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;

  ClientRig() {
    // The folder name is fixed, so files left by an earlier run would still be there; two rigs
    // alive at once would share it.
    std::filesystem::remove_all(downloadDir);
    client = game::makeClient(game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}};
  }
  ~ClientRig() {
    // The client goes first, while the services it was given and the download folder still exist.
    client.reset();
    std::filesystem::remove_all(downloadDir);
  }
  void frame() { engine::advance(director, clock, 1.0 / 60.0); }
  // Answers the newest request, so at least one must have been made, then runs one frame.
  void reply(const std::string& body) {
    http.answerOk(http.requests().size() - 1, body);
    frame();
  }
  // Returns the URL-decoded value of the first "param=" pair in request i's body, or "" if there
  // is none; substr(6) skips "param=". An index past the last request throws.
  std::string param(size_t i) const {
    const std::string& body = http.requests().at(i).request.body;
    for (const auto& pair : util::split(body, "&")) {
      if (pair.rfind("param=", 0) != 0) continue;
      std::string out;
      util::urlDecode(pair.substr(6), out);
      return out;
    }
    return "";
  }
  void tapCentre(engine::Node* n) {
    engine::Size sz = n->getContentSize();
    director.touches().tap(n->convertToWorldSpace({sz.width / 2, sz.height / 2}));
  }
};

}  // namespace chattest
