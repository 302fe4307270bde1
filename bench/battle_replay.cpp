// The battle replay's per-tick work and the battle journal's per-line work.
//
// BM_Replay200Actions: one 200-action log (hero and partner against three
// monsters, buff changes chained to some actions) replayed to its end, with
// the journal lines of every action composed, in the model (no widgets).
// BM_JournalAppend/N: one journal line added to a journal that has already
// taken N lines, with its rich-text widget laid out in the journal area; the
// journal keeps only the lines near the screen, so the cost must not grow
// with N. Each timed line goes to a journal of N to N + N/10 lines: once it
// has taken more, a new journal is filled to N lines, untimed (a fixed count
// of lines keeps those refills few).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/wiring/wiring.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "game/battle/battle_journal.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_replay.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "ui/layout.h"
#include "util/clock.h"

namespace {

util::Json fighter(const char* name, int hp) {
  return {{"name", name}, {"lv", 30}, {"hp", hp}, {"mp", 100}, {"job", 1}, {"sex", 1}, {"picindex", "3"}};
}

util::Json log200() {
  util::Json sides = {{fighter("용사", 100000), fighter("루나", 100000)},
                      {fighter("늑대", 100000), fighter("곰", 100000), fighter("여우", 100000)}};
  util::Json turns = util::Json::array();
  int actions = 0;
  while (actions < 200) {
    util::Json turn = util::Json::array();
    turn.push_back({{"log", {"1,10,101,20,1,35", "1001,20,5,2,0,0"}}});
    turn.push_back({{"log", {"1,11,1,21,2,50"}}});
    turn.push_back({{"log", {"1,20,1,10,1,12"}}});
    turn.push_back({{"log", {"1,21,1,11,3,0"}}});
    turn.push_back({{"log", {"1,22,1,10,4,20"}}});
    actions += 6;
    turns.push_back(turn);
  }
  return {1, sides, turns, 100, 200, util::Json::array(), 0, 0, util::Json::array(), 0};
}

game::ConfigData tables() {
  game::ConfigData cfg;
  game::SkillRecord s;
  s.sid = 101;
  s.sname = "화염구";
  s.mp = 5;
  cfg.cfg_skill[101] = s;
  game::BuffRow b;
  b.bid = 5;
  b.bname = "독";
  b.debuff = 1;
  cfg.cfg_buff[5] = b;
  return cfg;
}

void BM_Replay200Actions(benchmark::State& state) {
  game::ConfigData cfg = tables();
  game::BattleLog log = game::BattleLog::fromJson(log200());
  for (auto _ : state) {
    game::BattleReplay r(cfg, [] { return game::JournalNames{"용사", "루나"}; }, "", log);
    game::RichMessage found = r.setup(nullptr);
    std::vector<game::RichMessage> lines;
    while (!r.step(nullptr, lines)) {
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.actionCount()));
}
BENCHMARK(BM_Replay200Actions)->Unit(benchmark::kMicrosecond);

// A client on doubles, only for the widgets of the journal.
struct Rig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string dl = (std::filesystem::temp_directory_path() / "ab-bench-battle-dl").string();
  platform::FileUtils files{AB_ASSET_DIR, dl};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;
  ui::Layout::Ptr area = std::make_shared<ui::Layout>();
  Rig() {
    client = game::makeClient(
        game::ClientServices{director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    area->setContentSize({580, 420});
    director.getRunningScene()->addChild(area);
  }
};

void BM_JournalAppend(benchmark::State& state) {
  Rig rig;
  const game::RichMessage line = {game::jel("[12]", {255, 128, 0}), game::jel("용사", {153, 102, 204}),
                                  game::jel("님이 "), game::jel("늑대", {0, 102, 255}), game::jel(" 에게 "),
                                  game::jel("일반 공격 "), game::jel("사용 "), game::jel("35", {255, 0, 0}),
                                  game::jel("피해 ")};
  const size_t taken = static_cast<size_t>(state.range(0));
  const size_t most = taken + std::max<size_t>(1, taken / 10);
  std::unique_ptr<game::BattleJournal> j;
  auto refill = [&] {
    if (j) j->clear();
    j = std::make_unique<game::BattleJournal>(rig.client.get(), rig.area.get(), 580, 420);
    for (size_t i = 0; i < taken; ++i) j->appendText(line);
  };
  refill();
  size_t smallest = j->totalLines(), largest = 0;
  for (auto _ : state) {
    if (j->totalLines() >= most) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
    smallest = std::min(smallest, j->totalLines());
    largest = std::max(largest, j->totalLines());
    j->appendText(line);
  }
  state.counters["lines_kept"] = static_cast<double>(j->lines().size());
  state.counters["taken_min"] = static_cast<double>(smallest);
  state.counters["taken_max"] = static_cast<double>(largest);
}
BENCHMARK(BM_JournalAppend)->Arg(10)->Arg(10000)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
