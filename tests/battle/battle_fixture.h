// A client on doubles with a stage map and a recording host, and a battle
// loop on it (the tab's, or one alone): a manual clock (one loop tick per
// advanced second), a fake HTTP service answered by hand, the packaged
// layouts and a few sample tables.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/widget_query.h"
#include "game/wiring/wiring.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "game/battle/battle_host.h"
#include "game/battle/battle_loop.h"
#include "game/battle/battle_replies.h"
#include "game/battle/battle_ui.h"
#include "game/battle/map.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "util/clock.h"
#include "util/text.h"

namespace battletest {

struct RecordingHost : game::BattleHost {
  double exp = 0, coin = 0, gems = 0, stones = 0, medal = 0;
  int stoneCalls = 0, uinfoLoads = 0, bagRefreshes = 0;
  std::map<int, double> items;  // granted minus reduced
  std::vector<long long> equips;
  std::vector<std::string> switches, guides;
  void addUserExp(double n) override { exp += n; }
  void addUserCoin(double n) override { coin += n; }
  void addUserUg(double n) override { gems += n; }
  void addUserJinghua(double n) override {
    stones += n;
    ++stoneCalls;
  }
  void addUserSeniorExp(double n) override { medal += n; }
  void loadUinfo() override { ++uinfoLoads; }
  // Resyncs asked for; answered at once unless the test holds them.
  int resyncs = 0;
  bool holdResync = false;
  std::function<void(bool)> heldResync;
  void resync(std::function<void(bool)> done) override {
    ++resyncs;
    if (holdResync)
      heldResync = std::move(done);
    else if (done)
      done(true);
  }
  void onLoadUinfo(const util::Json&) override {}
  void addEquipToBag(const game::EquipRecord& r, bool) override { equips.push_back(r.eid); }
  void addItem(int id, double n) override { items[id] += n; }
  void reduceItem(int id, double n) override { items[id] -= n; }
  void setBagNeedRefresh() override {}
  void refreshBag() override { ++bagRefreshes; }
  void switchTo(const std::string& tab, int) override { switches.push_back(tab); }
  std::string currentTab() override { return "battleUI"; }
  void setGuide(const std::string& key) override { guides.push_back(key); }
};

inline util::Json fighter(const char* name, int lv, int hp, int boss = 0) {
  return {{"name", name}, {"lv", lv},        {"hp", hp},        {"mp", 30},
          {"job", 1},     {"sex", 1},        {"senior", 0},     {"picindex", "3"}, {"isboss", boss}};
}

// A log of `actions` hero attacks on one monster (one per turn), won, with gains.
inline util::Json battleLog(int actions, int result = 1, util::Json drops = util::Json::array(),
                            util::Json items = util::Json::array(), double stones = 0) {
  util::Json turns = util::Json::array();
  for (int i = 0; i < actions; ++i) turns.push_back({{{"log", {"1,10,1,20,1,1"}}}});
  return {result, {{fighter("용사", 10, 500)}, {fighter("늑대", 5, 500)}}, turns, 120, 300, drops, stones, 0, items, 0};
}

inline util::Json battlePayload(int actions, double battletime, util::Json extra = util::Json::object()) {
  util::Json p = {{"type", "pve"}, {"log", battleLog(actions)}, {"battletime", battletime}, {"nowmid", 3}};
  for (auto& [k, v] : extra.items()) p[k] = v;
  return p;
}

// A client over doubles with the sample tables and a recording host; the
// battle loop under test is the one `loop` points at.
struct ClientRig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeHttpClient http;
  platform::MemoryStore store;
  std::string downloadDir;
  std::unique_ptr<platform::FileUtils> files;
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<game::Client> client;
  RecordingHost host;
  game::Map* map = nullptr;  // the client's own stage map
  game::BattleLoop* loop = nullptr;

  ClientRig() {
    downloadDir = (std::filesystem::temp_directory_path() /
                   ("ab-battle-dl-" + std::to_string(reinterpret_cast<uintptr_t>(this) & 0xffffff)))
                      .string();
    std::filesystem::remove_all(downloadDir);
    files = std::make_unique<platform::FileUtils>(AB_ASSET_DIR, downloadDir);
    director.setWinSize({640, 960});
    client = game::makeClient(game::ClientServices{director, clock, http, store, *files, audio, phone, nullptr,
                                                   game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->user().server = {{"url", "http://127.0.0.1:1/cmd"}};
    client->user().uname = "용사";
    client->user().umid = 3;
    tables(client->configData());
    map = &game::stageMap(*client);
    map->mapid = 3;
  }
  ~ClientRig() {
    client.reset();
    std::filesystem::remove_all(downloadDir);
  }

  static void tables(game::ConfigData& cfg) {
    for (int i = 1; i <= 5; ++i) {
      game::MapRow r;
      r.mid = i;
      r.mname = "지역" + std::to_string(i);
      r.rate = 250;
      cfg.cfg_map[i] = r;
    }
    auto item = [&](int id, const char* name) {
      game::ItemRow r;
      r.itemid = id;
      r.name = name;
      cfg.cfg_item[id] = r;
    };
    item(3, "강화석");
    item(11, "BOSS 도전권");
    item(21, "청동 열쇠");
    item(22, "은 열쇠");
    item(31, "청동 상자");
    item(32, "은 상자");
    item(101, "물약");
  }

  // One loop tick (a second of game time in frames of a quarter second).
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine::advance(director, clock, 1.0, 0.25);
  }
  void frame() { engine::advance(director, clock, 0.05, 0.05); }

  static std::string formValue(const std::string& body, const std::string& key) {
    for (const auto& pair : util::split(body, "&"))
      if (pair.rfind(key + "=", 0) == 0) {
        std::string out;
        util::urlDecode(pair.substr(key.size() + 1), out);
        return out;
      }
    return "";
  }
  size_t requests() const { return http.requests().size(); }
  std::string func(size_t i) const { return formValue(http.requests().at(i).request.body, "func"); }
  util::Json params(size_t i) const {
    return util::Json::parse(formValue(http.requests().at(i).request.body, "param"));
  }
  std::string lastFunc() const { return requests() ? func(requests() - 1) : ""; }
  // Answers the newest request with a battle result (the envelope's payload).
  void answer(const util::Json& result) {
    http.answerOk(requests() - 1, util::Json::array({1, result}).dump());
    frame();
  }
  void answerBody(const std::string& body) {
    http.answerOk(requests() - 1, body);
    frame();
  }
  void fail() {
    http.answerFailure(requests() - 1, "connection reset");
    frame();
  }
  // The countdown element of the running rest line.
  std::string restCount() {
    auto l = loop->waitRichText.lock();
    return l && l->elements.size() > 1 ? l->elements[1].text : "";
  }
  std::string restText() {
    auto l = loop->waitRichText.lock();
    return l && !l->elements.empty() ? l->elements[0].text : "";
  }
  // A tap on the middle of a widget, through the touch dispatcher.
  void tap(engine::Node* n) {
    engine::Size sz = n->getContentSize();
    director.touches().tap(n->convertToWorldSpace({sz.width / 2, sz.height / 2}));
    frame();
  }
  // The texts of the floating messages on screen.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& n : client->messageManager().messageList()) collectText(*n, out);
    return out;
  }
  static void collectText(engine::Node& n, std::vector<std::string>& out) {
    if (auto t = app::shownText(n))
      if (!t->empty()) out.push_back(*t);
    for (const auto& c : n.getChildren()) collectText(*c, out);
  }
  bool journalHas(const std::string& text) const {
    for (const auto& l : loop->journal().recent())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// The battle tab of the client, built from its shipped layout with its chat
// (no chat server: it stays unconnected), on the running scene, with its loop
// running.
struct Rig : ClientRig {
  game::BattleUI* battle = nullptr;
  Rig() {
    battle = &game::battleUI(*client);
    battle->setHost(&host);
    battle->create();
    director.getRunningScene()->addChild(battle->ui);
    loop = &battle->loop();
  }
  // The decoded result of a battle request, as the loop gets it from the server.
  static game::BattleResult result(const util::Json& r) {
    return game::decodeReply<game::BattleResult>("pve", game::battleResult(), r).value();
  }
};

}  // namespace battletest
