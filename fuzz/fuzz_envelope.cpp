// A player command's reply body through the channel's envelope, as the
// program builds it (game::makeClient over test services), and the payload of
// a success through the typed-reply decoders. A body the envelope cannot use
// goes to the command's failure handling; a payload of the wrong shape becomes
// a refusal. Nothing else may happen: no crash, no undefined behaviour, no
// exception out of the envelope.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/reply.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/wiring/wiring.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "util/clock.h"
#include "util/field_table.h"

namespace {

struct Record {
  std::string name;
  double amount = 0;
  util::Json list;
};

struct Rig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string downloadDir = (std::filesystem::temp_directory_path() / "ab-fuzz-envelope").string();
  platform::FileUtils files{AB_ASSET_DIR, downloadDir};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;
  const util::FieldTable<Record> fields =
      util::FieldTable<Record>().at(2, &Record::name).at(3, &Record::amount).at(4, &Record::list);

  Rig() {
    director.setWinSize({640, 960});
    director.runWithScene(engine::Scene::create());
    client = game::makeClient(game::ClientServices{director, clock, http, store, files, audio, phone, nullptr,
                                                   game::TargetPlatform::Other, [] {}, {}});
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}};
    client->user().uid = 1001;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  game::CommandPtr cmd = rig.client->channel().newCommand();
  cmd->cmd = "fuzz";
  cmd->callback = [](const util::Json& payload) {
    game::decodeReply<game::Done>("fuzz", game::doneResult(), payload);
    game::decodeReply<Record>("fuzz", game::resultOf(rig.fields), payload);
    game::decodeReply<Record>("fuzz", game::resultRead<Record>([](const util::Json& r) {
                                return rig.fields.read(r);
                              }),
                              payload);
  };
  // With and without the caller's own failure handling, as commands are sent.
  if (mode & 1) cmd->onError = [](const std::string&, const std::string&) {};
  if (mode & 2) cmd->onEnvelopeRefusal = [](const std::string&) {};
  cmd->handleEnvelope(body);
  rig.client->alertManager().closeAlert();
  return 0;
}
