// Long lists from a server: the event list ("getGiftActivity"), the guild
// list ("getMyClub" for a player without a guild) and the mailbox ("getMail")
// answered with 10, 1,000 and 100,000 entries. Each round opens the screen
// and hands it the reply (parse, decode, the rows built and laid out). The
// client is the program's own (game::makeClient, the shipped layouts).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "game/events/activity_list.h"
#include "game/kit/dialog_manager.h"
#include "game/login/login_ui.h"
#include "game/shell/game_ui.h"
#include "game/social/club_screens.h"
#include "game/social/mail_ui.h"
#include "game/wiring/wiring.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "util/clock.h"
#include "util/json.h"
#include "util/text.h"

namespace {

using util::Json;

// The key is compared as it stands in the body and only the value is URL-decoded. The first pair
// with that key wins, and a body without it gives an empty string, which matches no command name
// in pending().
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

// One logged-in client with all the services it borrows. The client is built from references to
// the members above it, so those must be declared first and outlive it.
struct EnteredClient {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string download = (std::filesystem::temp_directory_path() / "ab-bench-lists").string();
  platform::FileUtils files{AB_ASSET_DIR, download};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;

  // The login is planted instead of played: configuration, server entry, key and character record
  // are set by hand, then doEnterGame() is called. No login reply has to be prepared for the fake
  // HTTP client. The server entry and the key are in place before the character record is handed
  // to the hook.
  EnteredClient() {
    director.setWinSize({640, 960});
    client = game::makeClient(game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->loginUI().loadCfgData();
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}, {"index", 3}};
    client->user().uidkey = "k3y";
    client->loginUI().hooks.onLoadUinfo(
        {{"uid", 10001}, {"uname", "벤치"}, {"ujob", 1}, {"sex", 1}, {"ulv", 60}, {"ucoin", 1000}, {"ug", 100},
         {"bag", 200}, {"zhanli", 5000}});
    client->gameUI().doEnterGame();
    frames(3);
    // Whatever dialogs opened on entering are closed, so the first round begins from the same bare
    // screen as the later ones.
    client->dialogManager().closeAllDialog();
  }
  ~EnteredClient() {
    // The client goes first, while the services and the download folder still exist. The
    // error_code form of remove_all keeps a failed removal from throwing out of the destructor.
    client.reset();
    std::error_code ec;
    std::filesystem::remove_all(download, ec);
  }
  void run(double seconds) { engine::advance(director, clock, seconds); }
  // Each frame is a sixtieth of a second on the manual clock, so frames(3) moves game time by 0.05
  // s whatever the real time taken.
  void frames(int n) {
    for (int i = 0; i < n; ++i) run(1.0 / 60.0);
  }
  // The newest unanswered request of the command; its index, or -1.
  long pending(const std::string& func) {
    // The walk runs backwards, so a request left over from an earlier round loses to the latest
    // one. The i-- > 0 form ends cleanly at index 0 with an unsigned counter, and on an empty list
    // it never enters the loop.
    const auto& all = http.requests();
    for (size_t i = all.size(); i-- > 0;)
      if (field(all[i].request.body, "func") == func && !all[i].answered) return static_cast<long>(i);
    return -1;
  }
};

Json eventEntry(int i) {
  // The end time varies by entry and needs the LL suffix for its sum: 4000000000 is already beyond
  // a 32-bit int, and entry 99,999 gives 4000099999.
  return {{"said", 10043},  {"gid", 1},      {"imgs", "43"},        {"vers", 30412},
          {"iosvers", 30412}, {"note", "새 이벤트"}, {"timenote", "때가 되면"}, {"startts", 0},
          {"endts", 4000000000LL + i}, {"actvalue", 0}};
}
Json guildEntry(int i) {
  // The id is unique while level and strength cycle, so the list holds ties and is not already in
  // order. Entry 12 has cid 1012, level 3 and zhanli 3000.
  return {{"cid", 1000 + i}, {"cname", "길드" + std::to_string(i)}, {"clv", 1 + i % 10},
          {"count", 5},      {"maxcount", 30},                      {"zhanli", 1000 * (i % 9)}};
}
Json mailEntry(int i) {
  // Ids start at 1, and isread alternates 0 and 1, so an even-sized list is half one and half the
  // other.
  return {{"mid", 1 + i},  {"mtype", 0}, {"mtitle", "운영자"}, {"mcontent", "점검 보상입니다."},
          {"ts", 1700000000}, {"ucoin", 100}, {"ug", 0},        {"us", 0},
          {"itemid", 0},   {"count", 0}, {"items", ""},       {"isread", i % 2}};
}

// One round: open, answer with the prepared body, one frame to apply it.
// `rows` counts what the screen kept of the list (its rows, or its records).
template <class Open, class Rows>
void runList(benchmark::State& state, const char* func, Json (*entry)(int), Json envelope(Json), Open open,
             Rows rows) {
  // One client serves all the rounds of a run, and the reply is built and serialised once before
  // the loop, so neither cost is in the figures.
  EnteredClient c;
  const int n = static_cast<int>(state.range(0));
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(entry(i));
  // The list sits two levels deep: for the event list with two entries the body is
  // [1,[1,[e0,e1]]]. The inner part comes from the benchmark's own envelope function.
  const std::string body = Json::array({1, envelope(std::move(list))}).dump();
  size_t shown = 0;
  for (auto _ : state) {
    // Returning to the main screen, opening the new one and finding its request all happen with
    // the timer stopped. What is timed is the answer and the one frame after it.
    state.PauseTiming();
    c.client->dialogManager().closeAllDialog();
    c.client->shellService().switchTo("mainUI");
    c.frames(1);
    open(c);
    long i = c.pending(func);
    state.ResumeTiming();
    // Without a request there is nothing to answer, and -1 cast to size_t would be a huge index.
    // The run ends with an error instead of timing an empty frame.
    if (i < 0) {
      state.SkipWithError("no request");
      break;
    }
    c.http.answerOk(static_cast<size_t>(i), body);
    c.frames(1);
    state.PauseTiming();
    shown = rows(c);
    // The timer must be running again when the loop takes its next step, because the library stops
    // it itself after the last round.
    state.ResumeTiming();
  }
  state.counters["entries"] = n;
  state.counters["rows"] = static_cast<double>(shown);
  // The rate flag multiplies n by the rounds and divides by the measured time, and the invert flag
  // turns that into seconds per entry. With 1,000 entries, 10 rounds and 0.5 s in total, 20,000
  // entries a second becomes 50 microseconds each. A value that grows with n shows worse than
  // linear cost.
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EventList(benchmark::State& state) {
  runList(
      state, "getGiftActivity", eventEntry, [](Json l) { return Json::array({1, l}); },
      [](EnteredClient& c) { c.client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act")); },
      [](EnteredClient& c) {
        // The count comes from the list widget, so it tells how many rows were really built, which
        // may be compared with the entries counter.
        auto& d = game::activityList(*c.client);
        return ui::child<ui::ListView>(d.ui.get(), "scv_list")->getItems().size();
      });
}
BENCHMARK(BM_EventList)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GuildList(benchmark::State& state) {
  // The inner code is 2 here, where the other two lists use 1. The rows counter reads the kept
  // guild records, not widgets.
  runList(
      state, "getMyClub", guildEntry, [](Json l) { return Json::array({2, l}); },
      [](EnteredClient& c) { game::enterClub(*c.client, false); },
      [](EnteredClient& c) { return game::clubUI(*c.client).clubs.size(); });
}
BENCHMARK(BM_GuildList)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Mailbox(benchmark::State& state) {
  runList(
      state, "getMail", mailEntry, [](Json l) { return Json::array({1, l}); },
      [](EnteredClient& c) { c.client->dialogManager().showDialog("Mail"); },
      [](EnteredClient& c) {
        auto& d = c.client->dialogManager().module<game::MailDialog>("Mail");
        // The mailbox keeps its mail in two lists, so their sizes are added to get one total.
        return d.mailList[0].size() + d.mailList[1].size();
      });
}
BENCHMARK(BM_Mailbox)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
