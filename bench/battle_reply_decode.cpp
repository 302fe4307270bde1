// Decoding one stage battle's reply as the battle loop reads it, from the
// reply's text to the typed log the replay plays: the reply recorded from the
// local server (a battle of a new hero's first minutes: the hero against two
// monsters, eight turns, a piece dropped, 1,472 bytes).
//
// BM_BattleReplyAsADocument: the envelope parsed, its payload read as a
// document (the record and its log copied out of it) and the log decoded from
// that copy, then copied into the replay's own: the way before the reply was
// taken apart. BM_BattleReplyTaken: the envelope parsed, the record and its
// log taken out of it (takeBattleResult) and the log decoded once, its action
// texts moved, shared with the replay. BM_BagReply100Pieces: the typed bag
// from a bag reply's parsed document (the field tables' look-ups by name).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/battle/battle_log.h"
#include "game/battle/battle_replies.h"
#include "game/kit/inventory.h"
#include "util/json.h"

namespace {

const std::string kReply = R"([1,[1,{"battletime":32,"box":0,"boxcount":0,"boxitem":0,"log":[1,[[{"hp":931,"isboss":0,"job":2,"lv":3,"mp":218,"name":"용사","picindex":"","senior":0,"sex":1}],[{"hp":136,"isboss":0,"job":0,"lv":2,"mp":0,"name":"들개","picindex":"102","senior":0,"sex":1},{"hp":136,"isboss":0,"job":0,"lv":2,"mp":0,"name":"들개","picindex":"102","senior":0,"sex":1}]],[[{"log":["1,10,201,20,1,57","1001,20,201,1,0,0","0,10,0,10,7,10"]},{"log":["1,20,1,10,3,0"]},{"log":["1,21,1,10,1,15"]}],[{"log":["1,10,1,20,1,42","0,10,0,10,7,5"]},{"log":["1001,20,201,0,0,0","1,20,1,10,1,14"]},{"log":["1,21,1,10,1,15"]}],[{"log":["1,10,202,20,1,30","1001,20,202,1,0,0","1,10,202,21,1,32","1001,21,202,1,0,0","0,10,0,10,7,10"]},{"log":["1,20,1,10,1,11"]},{"log":["1,21,1,10,3,0"]}],[{"log":["1,10,201,20,1,58","0,10,0,10,7,10"]},{"log":["1001,21,202,0,0,0","1,21,1,10,1,16"]}],[{"log":["1,10,202,21,3,0","0,10,0,10,7,10"]},{"log":["1,21,1,10,1,14"]}],[{"log":["1,10,1,21,1,43","0,10,0,10,7,10"]},{"log":["1,21,1,10,1,12"]}],[{"log":["1,10,201,21,1,60","1001,21,201,1,0,0","0,10,0,10,7,10"]},{"log":["1,21,1,10,1,9"]}],[{"log":["1,10,202,21,1,34","0,10,0,10,7,10"]}]],40,72,[[1,{"advexp":0,"advlv":0,"advp":0,"ceid":1050,"eid":16,"ejob":0,"enclv":0,"encp":16,"etype":5,"euser":0,"gemstr":"","issuit":0,"lock":0,"lv":1,"p1":5,"p1value":17,"p2":0,"p2value":0,"pstr":"","pstrmelt":"","sock":0,"star":0,"uplv":0}]],0,0,[],0],"nowmid":1,"stat":[100,147,8704,4835,0.2222222222222222],"type":"pve"}],""])";

void BM_BattleReplyAsADocument(benchmark::State& state) {
  for (auto _ : state) {
    util::Json envelope = util::parseOrDiscarded(kReply);
    const util::Json& payload = util::at(envelope, 2);
    auto r = game::decodeReply<game::BattleResult>("pve", game::battleResult(), payload);
    auto log = std::make_shared<const game::BattleLog>(game::BattleLog::fromJson(r->reply->log));
    game::BattleLog replayed = *log;
    benchmark::DoNotOptimize(replayed.turns.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReply.size()));
}
BENCHMARK(BM_BattleReplyAsADocument);

void BM_BattleReplyTaken(benchmark::State& state) {
  for (auto _ : state) {
    util::Json envelope = util::parseOrDiscarded(kReply);
    util::Json& payload = envelope[1];
    auto r = game::decodeTaking<game::BattleResult>("pve", game::takeBattleResult(), payload);
    std::shared_ptr<const game::BattleLog> replayed = r->log;
    benchmark::DoNotOptimize(replayed->turns.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReply.size()));
}
BENCHMARK(BM_BattleReplyTaken);

// The parse alone, the part of both that stays.
void BM_BattleReplyParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    util::Json envelope = util::parseOrDiscarded(kReply);
    benchmark::DoNotOptimize(envelope.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReply.size()));
}
BENCHMARK(BM_BattleReplyParseOnly);

// The bag's reply ("getBag", read anew after a piece sold on the spot): 100
// pieces shaped as the recorded battle's dropped one and 200 item stacks,
// decoded into the typed bag (each piece's 23 members found by name).
std::string bagReplyText() {
  const util::Json envelope = util::parseOrDiscarded(kReply);
  const util::Json& piece = envelope[1][1]["log"][5][0][1];
  util::Json equips = util::Json::array(), items = util::Json::array();
  for (int i = 0; i < 100; ++i) {
    util::Json p = piece;
    p["eid"] = 1000 + i;
    p["lv"] = i % 40 + 1;
    equips.push_back(std::move(p));
  }
  for (int i = 0; i < 200; ++i) items.push_back({{"itemid", 100 + i}, {"count", i % 7 + 1}});
  return util::Json::array({1, util::Json::array({1, equips, items}), ""}).dump();
}

void BM_BagReply100Pieces(benchmark::State& state) {
  const std::string text = bagReplyText();
  const util::Json envelope = util::parseOrDiscarded(text);
  const util::Json& payload = envelope[1];
  const game::Decoder<game::BagContents> decode = game::bagReply();
  for (auto _ : state) {
    auto bag = game::decodeReply<game::BagContents>("getBag", decode, payload);
    benchmark::DoNotOptimize(bag->equips.data());
  }
}
BENCHMARK(BM_BagReply100Pieces);

}  // namespace

BENCHMARK_MAIN();
