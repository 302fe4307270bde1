// Runs the program headless and fast on a script against a local server that
// keeps the program's own game clock, and hands back what the run showed: its
// exit code, every floating message and the log. The suites that drive whole
// screens through scripts share this; each keeps its own server, accounts and
// extra options.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/core/core_fixture.h"
#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "devserver/devserver.h"
#include "engine/drawables.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "render/decoded_pictures.h"
#include "render/font_library.h"
#include "util/clock.h"

namespace scripttest {

// The server runs on the program's clock, which exists only once the program does.
class ForwardingClock final : public util::Clock {
 public:
  const util::Clock* target = nullptr;
  double now() const override { return target ? target->now() : base_.now(); }
  double elapsed() const override { return target ? target->elapsed() : 0; }

 private:
  util::ManualClock base_;
};

struct Outcome {
  int rc = -1;
  std::set<std::string> messages;  // every floating message shown
  std::string log;
  std::filesystem::path shots;  // where the script's shots and dumps landed

  // Whether a message containing `text` was shown.
  bool shown(const std::string& text) const {
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // The end of the log, enough to see why a run failed.
  std::string tail() const { return log.substr(log.size() > 3000 ? log.size() - 3000 : 0); }
};

struct RunSetup {
  std::string dir;     // scratch folder: data/ and shots/ go under it
  std::string script;  // full path of the script
  const devserver::DevServer* server = nullptr;
  ForwardingClock* clock = nullptr;
  // For runs that need more than the common options (another data folder, a battle seed...).
  std::function<void(app::Options&)> options;
  // Called once, on the first frame after the game is entered.
  std::function<void(game::Client&)> entered;
  // Called before each frame; false lets that frame go on without waiting for
  // the replies in flight (a test that holds a reply on purpose while the
  // script's next taps come).
  std::function<bool(app::App&)> beforeFrame;
};

// What every run of the test process shares, read-only, instead of making it
// anew per case: one store of decoded pictures (the first run decodes each
// picture as the program does, the later ones take the same pixels again; a
// file whose bytes changed is decoded again) and one font library (its fonts
// opened once, their glyphs measured and drawn once), and the parsed files of
// coretest::shareParsedFiles. Installed by the first run, kept until the
// process ends.
inline void shareAcrossRuns() {
  coretest::shareParsedFiles();
  static const bool installed = [] {
    render::DecodedPictures::install(std::make_shared<render::DecodedPictures>());
    render::FontLibrary::install(std::make_shared<render::FontLibrary>());
    return true;
  }();
  (void)installed;
}

inline Outcome runScript(const RunSetup& setup) {
  namespace fs = std::filesystem;
  shareAcrossRuns();
  Outcome r;
  fs::create_directories(setup.dir);
  // AB_SHOTS_DIR keeps the shots, for the documentation's images; without it
  // the shots' pictures are drawn but not written.
  const char* shots = std::getenv("AB_SHOTS_DIR");
  fs::path shotsDir = shots && *shots ? fs::path(shots) : fs::path(setup.dir) / "shots";
  r.shots = shotsDir;
  fs::create_directories(shotsDir);
  fs::path before = fs::current_path();
  fs::current_path(shotsDir);  // the script's shots land here
  coretest::LogCapture log;
  {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.dataDir = setup.dir + "/data";
    o.assets = AB_ASSET_DIR;
    o.art = AB_ART_DIR;  // the imported art when the build has it, else labelled placeholders
    o.configUrl = setup.server->configUrl();
    o.script = setup.script;
    if (setup.options) setup.options(o);
    app::App a(o);
    // The shots are drawn either way; their pictures are written only where
    // somebody looks at them (the documentation's images). The tests read the
    // tree dumps, and writing a frame as PNG was most of a shooting run's time.
    const bool keepShots = shots && *shots;
    a.keepShot = [keepShots](const std::string&) { return keepShots; };
    std::unique_ptr<game::ClientHost> host;
    bool done = false;
    a.startGame = [&](app::App& self) {
      setup.clock->target = &self.clock();
      app::startClient(self, host);
      auto settle = self.beforeFastFrame;
      self.beforeFastFrame = [&, settle] {
        if (settle && (!setup.beforeFrame || setup.beforeFrame(self))) settle();
        game::Client* c = host ? host->client() : nullptr;
        if (!c || !c->shell().loaded) return;
        for (const auto& n : c->messageManager().messageList()) {
          if (auto* l = dynamic_cast<engine::Label*>(n.get()))
            r.messages.insert(l->getString());
          else
            r.messages.insert(game::richTextPlain(*n));
        }
        if (!done && c->shellService().entered()) {
          done = true;
          if (setup.entered) setup.entered(*c);
        }
      };
    };
    r.rc = a.run();
    host.reset();
    setup.clock->target = nullptr;
  }
  fs::current_path(before);
  r.log = log.text();
  return r;
}

}  // namespace scripttest
