// Every typed-reply decoder of the client (game::replyDecoders), reached by
// the command name it reads. An input is a command name, a line break, and
// the payload as the channel hands it on: parsed as the client parses a
// reply (util::parseOrDiscarded, with its depth limit), then decoded with
// the decoders registered for that name, or with every decoder when the
// name is none of theirs. The mutator keeps that structure: it changes the
// payload, and now and then swaps the name for another registered one.
//
// Allowed: a success or a refusal (a decoder's failure is a logged refusal).
// A crash, an escaping exception or a sanitizer report fails the run.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/wiring/reply_decoders.h"
#include "util/json.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const std::map<std::string, std::vector<const game::ReplyDecoderEntry*>>& byName() {
  static const auto table = [] {
    std::map<std::string, std::vector<const game::ReplyDecoderEntry*>> t;
    for (const auto& e : game::replyDecoders()) t[e.func].push_back(&e);
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A refused payload is logged; millions of log lines would only slow the run.
  std::clog.rdbuf(nullptr);
  byName();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  std::string name(in.substr(0, nl == std::string_view::npos ? 0 : nl));
  std::string_view body = nl == std::string_view::npos ? in : in.substr(nl + 1);
  util::Json payload = util::parseOrDiscarded(body);
  if (payload.is_discarded()) return 0;  // the channel's "not JSON" failure; no decoder sees it
  auto it = byName().find(name);
  if (it != byName().end()) {
    for (const auto* e : it->second) e->decode(payload);
  } else {
    for (const auto& e : game::replyDecoders()) e.decode(payload);
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  std::string name = nl == std::string_view::npos ? std::string() : std::string(in.substr(0, nl));
  std::string body(nl == std::string_view::npos ? in : in.substr(nl + 1));
  const auto& all = game::replyDecoders();
  if (name.empty() || seed % 16 == 0) name = all[(seed / 16) % all.size()].func;
  if (name.size() + 1 >= maxSize) return size;
  // The payload mutated in place, with room up to the input limit.
  const size_t room = maxSize - name.size() - 1;
  body.resize(std::max(body.size(), room));
  size_t used = std::min(size - (nl == std::string_view::npos ? 0 : nl + 1), room);
  used = LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(body.data()), used, room);
  std::string out = name + "\n" + body.substr(0, used);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
