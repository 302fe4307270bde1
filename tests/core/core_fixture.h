// A client context on doubles: a manual clock, a fake HTTP service, an
// in-memory store, recording audio and phone bridge, the packaged resources
// and a scratch download folder. Frames run only when the test advances time.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "devserver/server_context.h"
#include "game/wiring/wiring.h"
#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/error_trap.h"
#include "game/core/platform_bridge.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "game/data/read_tables.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "ui/layout_loader.h"
#include "ui/text_input.h"
#include "util/clock.h"

namespace coretest {

// Collects what is logged while it lives.
class LogCapture {
 public:
  LogCapture() : old_(std::clog.rdbuf(buf_.rdbuf())) {}
  ~LogCapture() { std::clog.rdbuf(old_); }
  std::string text() const { return buf_.str(); }
  size_t count(const std::string& needle) const {
    std::string t = text();
    size_t n = 0;
    for (size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + needle.size())) ++n;
    return n;
  }
  void clear() { buf_.str(""); }

 private:
  std::ostringstream buf_;
  std::streambuf* old_;
};

inline std::string scratchDir(const std::string& name) {
  auto p = std::filesystem::temp_directory_path() /
           ("ab-core-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(&name) & 0xffff));
  std::filesystem::remove_all(p);
  return p.string();
}

// What every client and local server a test process builds would parse alike
// from the packaged files, parsed once for the process and handed out again
// only while a file's text is unchanged: the layouts (ui::ParsedLayouts), the
// client's tables file (game::ReadTables) and the server's (devserver::ParsedTables;
// each client and server still gets its own copy of the tables). Installed by
// the first client's services or scripted run, kept until the process ends;
// the program installs none of them.
inline void shareParsedFiles() {
  static const bool installed = [] {
    ui::ParsedLayouts::install(std::make_shared<ui::ParsedLayouts>());
    game::ReadTables::install(std::make_shared<game::ReadTables>());
    if (!devserver::ParsedTables::installed())
      devserver::ParsedTables::install(std::make_shared<devserver::ParsedTables>());
    return true;
  }();
  (void)installed;
}

struct Services {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string downloadDir = scratchDir("dl");
  platform::FileUtils files{AB_ASSET_DIR, downloadDir};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  int exits = 0;
  ui::TextInputFocus keyboard;  // the program's keyboard, as the program hands it to the client

  explicit Services(engine::Size win = {640, 960}) {
    shareParsedFiles();
    director.setWinSize(win);
  }
  ~Services() { std::filesystem::remove_all(downloadDir); }

  game::ClientServices services(game::TargetPlatform target = game::TargetPlatform::Other) {
    return game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, target, [this] { ++exits; }, {}, &keyboard};
  }
};

// A client whose start-up has not run: a scene runs, the platform type is
// "local", and the chosen world has a command address.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = game::makeClient(s.services());
    s.director.runWithScene(engine::Scene::create());
    s.director.tick();
    enterWorld();
  }
  void TearDown() override { client.reset(); }

  void enterWorld();
  void run(double seconds) { engine::advance(s.director, s.clock, seconds); }
  // The next frame only.
  void frame() { run(1.0 / 60.0); }
  engine::Scene* scene() { return s.director.getRunningScene(); }
  // A tap at the centre of a widget, through the touch dispatcher.
  void click(engine::Node* widget) {
    ASSERT_NE(widget, nullptr);
    engine::Size sz = widget->getContentSize();
    engine::Vec2 a = widget->getAnchorPoint();
    (void)a;
    s.director.touches().tap(widget->convertToWorldSpace({sz.width / 2, sz.height / 2}));
  }
  // Answers request i with a body; it reaches the client at the next frame.
  void reply(size_t i, const std::string& body) {
    s.http.answerOk(i, body);
    frame();
  }

  Services s;
  std::unique_ptr<game::Client> client;
};

}  // namespace coretest
