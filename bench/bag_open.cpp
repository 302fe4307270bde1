// The bag and equipment paths a player meets most: opening the bag tab on a
// bag of 100 pieces and 200 item stacks (the grid placed and one frame drawn
// offscreen), one grant to that bag (its cell made, the grid brought up to
// date), a partner's stats and power, and the equipment tab's stat panel.
// The client is the program's own (game::makeClient, the shipped layouts),
// entered into the game on recorded replies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/director.h"
#include "engine/font_metrics.h"
#include "engine/scene.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/partner_record.h"
#include "game/data/user.h"
#include "game/login/login_ui.h"
#include "game/shell/game_ui.h"
#include "game/wiring/wiring.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "render/font_library.h"
#include "render/picture_info.h"
#include "render/sdl_renderer.h"
#include "util/clock.h"
#include "util/json.h"
#include "util/text.h"

namespace {

using util::Json;

std::string field(const std::string& body, const std::string& key) {
  for (const auto& pair : util::split(body, "&")) {
    size_t eq = pair.find('=');
    if (pair.substr(0, eq) != key) continue;
    std::string out;
    util::urlDecode(pair.substr(eq + 1), out);
    return out;
  }
  return "";
}

// A client of the program entered into the game with a full bag.
struct EnteredClient {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string download = (std::filesystem::temp_directory_path() / "ab-bench-bag").string();
  platform::FileUtils files{AB_ASSET_DIR, download};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;
  std::shared_ptr<render::ResourcePaths> paths;
  std::shared_ptr<render::FontLibrary> fonts;
  std::unique_ptr<render::SdlRenderer> renderer;
  long long nextEid = 1000;

  EnteredClient() {
    director.setWinSize({640, 960});
    // Pictures as the program finds them: the imported art first when the build has it.
    std::vector<std::string> roots{AB_ASSET_DIR};
    if (std::filesystem::is_regular_file(std::string(AB_ART_DIR) + "/credits.txt"))
      roots.insert(roots.begin(), AB_ART_DIR);
    paths = std::make_shared<render::ResourcePaths>(roots);
    fonts = std::make_shared<render::FontLibrary>();
    engine::installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts));
    engine::installTextureInfo(std::make_shared<render::PictureInfo>(paths));
    renderer = render::SdlRenderer::offscreen(640, 960, paths, fonts);

    client = game::makeClient(game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->loginUI().loadCfgData();
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}, {"index", 3}};
    client->user().uidkey = "k3y";
    client->loginUI().hooks.onLoadUinfo({{"uid", 10001},
                                         {"uname", "벤치"},
                                         {"ujob", 1},
                                         {"sex", 1},
                                         {"ulv", 60},
                                         {"ucoin", 1000},
                                         {"ug", 100},
                                         {"bag", 200},
                                         {"zhanli", 5000}});
    client->gameUI().doEnterGame();
    frames(3);
    Json equips = Json::array();
    const int slots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
    for (int i = 0; i < 100; ++i) equips.push_back(piece(nextEid++, slots[i % 10], 0));
    for (int i = 0; i < 10; ++i) equips.push_back(piece(nextEid++, slots[i], 1));
    Json items = Json::array();
    // 200 stacks of the items tab's ids (11-50 and 55-214).
    for (int id = 11; items.size() < 200; ++id)
      if (id <= 50 || id >= 55) items.push_back({{"itemid", id}, {"count", 3}});
    answer("getBag", Json::array({1, equips, items, Json::array()}));
    answer("getGuideInfo", Json::array({1, Json::object()}));
    answer("getEquip",
           Json::array({1,
                        {{"ep", "1|120,2|40,4|80,5|300,12|90,26|2500,27|600,41|500,39|800,14|300"},
                         {"skill", "101,102,103,110"},
                         {"seniorskill", ""},
                         {"element", "10012,20008,30005,40003"},
                         {"research", "1|5,2|3,3|2"}}}));
    run(1);
    client->dialogManager().closeAllDialog();
  }
  ~EnteredClient() {
    client.reset();
    renderer.reset();
    engine::installFontMetrics(nullptr);
    engine::installTextureInfo(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(download, ec);
  }

  Json piece(long long eid, int etype, long long euser) {
    int star = static_cast<int>(eid % 5);
    Json p = {{"eid", eid},
              {"ceid", 13000 + etype * 10},
              {"etype", etype},
              {"euser", euser},
              {"ejob", 0},
              {"lv", 60},
              {"star", star},
              {"uplv", static_cast<int>(eid % 7)},
              {"p1", 5},
              {"p1value", 100 + eid % 50},
              {"p2", 0},
              {"pstr", "1|10,2|8,4|6"},
              {"sock", star >= 2 ? 2 : 0},
              {"gemstr", star >= 2 ? "101,0" : ""},
              {"lock", eid % 11 == 0 ? 1 : 0},
              {"advp", eid % 13 == 0 ? 39 : 0},
              {"advlv", 2}};
    if (etype == 1) p.update({{"ceid", 13011}, {"ejob", 1}, {"p1", 10}, {"p2", 11}, {"p2value", 150}});
    if (etype == 2) p.update({{"ceid", 13021}, {"ejob", 1}});
    return p;
  }
  void run(double seconds) { engine::advance(director, clock, seconds); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) run(1.0 / 60.0);
  }
  void answer(const std::string& func, const Json& payload) {
    const auto& all = http.requests();
    for (size_t i = all.size(); i-- > 0;) {
      if (field(all[i].request.body, "func") != func || all[i].answered) continue;
      http.answerOk(i, Json::array({1, payload}).dump());
      frames(1);
      return;
    }
  }
  game::BagUI& bag() { return game::bagUI(*client); }
  void draw() { renderer->draw(*director.getRunningScene()); }
};

// The bottom bar's bag button on a full bag: the tab shown, the grid of 100
// cells placed, and the frame drawn.
void BM_OpenBag100Pieces200Stacks(benchmark::State& state) {
  EnteredClient c;
  game::ShellService& shell = c.client->shellService();
  shell.switchTo("bagUI");
  c.bag().doOpenNormal();
  c.draw();  // pictures decoded once, as a stay's first frame of the tab would
  for (auto _ : state) {
    state.PauseTiming();
    shell.switchTo("mainUI");
    c.draw();
    state.ResumeTiming();
    shell.switchTo("bagUI");
    c.bag().doOpenNormal();
    c.draw();
  }
  state.counters["cells"] = static_cast<double>(c.bag().itemList.size());
}
BENCHMARK(BM_OpenBag100Pieces200Stacks)->Unit(benchmark::kMillisecond);

// The same opening without the frame: only the grid's rebuild.
void BM_RebuildBagGrid(benchmark::State& state) {
  EnteredClient c;
  c.client->shellService().switchTo("bagUI");
  for (auto _ : state) c.bag().doOpenNormal();
}
BENCHMARK(BM_RebuildBagGrid)->Unit(benchmark::kMicrosecond);

// One grant to the open bag: the piece stored, its cell and picker row made,
// the grid brought up to date keeping its scroll.
void BM_GrantOnePieceToTheOpenBag(benchmark::State& state) {
  EnteredClient c;
  c.client->shellService().switchTo("bagUI");
  c.bag().doOpenNormal();
  c.draw();
  int made = c.bag().widgetsMade;
  for (auto _ : state) {
    long long eid = c.nextEid++;
    c.client->inventory().addItem(6, c.piece(eid, 5, 0));
    c.bag().refreshUI(true);
    state.PauseTiming();
    c.client->inventory().removeEquipFromBag(eid);
    c.bag().refreshUI(true);
    state.ResumeTiming();
  }
  state.counters["widgets/grant"] =
      static_cast<double>(c.bag().widgetsMade - made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GrantOnePieceToTheOpenBag)->Unit(benchmark::kMicrosecond);

// The partner of the worked example at hero level 10.
void BM_CalcPartnerZhanli(benchmark::State& state) {
  game::PartnerRecord p = game::PartnerRecord::fromJson(
      {{"partnerid", 103},
       {"mainp", 3},
       {"partnerbase", "1|20,2|30,3|40,4|25"},
       {"upep", "1|1,2|1,3|2,4|1"},
       {"oldep", "1|4,2|6,3|8,4|5"},
       {"partnerep", "1|6,3|12,4|8,5|40,10|20,11|40,13|500,14|500,39|200,43|500,46|10"},
       {"oldzhuanjing", "0.3,0.4,0.2,0.4,0.1"}});
  if (game::calcPartnerZhanli(p, 10).power != 780)
    state.SkipWithError("the worked example does not come to 780");
  for (auto _ : state) {
    game::PartnerStats s = game::calcPartnerZhanli(p, 10);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_CalcPartnerZhanli)->Unit(benchmark::kMicrosecond);

// The equipment tab's stat panel: the skill, element, class-skill and
// research tables, the hero's base and derived values, and the 13 labels.
// Argument 0: the values stay (a redraw after something else changed);
// 1: every value changes each time (the level moves back and forth), so every
// label takes a new text.
void BM_EquipmentStatPanel(benchmark::State& state) {
  EnteredClient c;
  game::EquipUI& equip = game::equipUI(*c.client);
  c.client->shellService().switchTo("equipUI");
  game::User& u = c.client->user();
  bool changing = state.range(0) == 1;
  int n = 0;
  for (auto _ : state) {
    if (changing) u.ulv = 60 + (n++ % 2);
    equip.refreshStats();
  }
}
BENCHMARK(BM_EquipmentStatPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
