// The client's chat stream: bytes arrive in pieces of any size, the frame
// reader cuts them into frames, and each frame's fields are decoded by the
// decoder its code names (the message bodies too). A decoder may refuse a
// frame (ChatProtocolError); nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/chat/chat_protocol.h"

namespace {

void decode(const game::ChatFrame& f) {
  try {
    switch (f.code) {
      case game::kChatAuthReply: game::decodeChatAuthReply(f.fields); break;
      case game::kChatTextLine: game::parseChatMessage(game::decodeChatTextLine(f.fields).body); break;
      case game::kChatColouredLine: game::decodeChatColouredLine(f.fields); break;
      case game::kChatBroadcast: game::parseRichTextData(game::decodeChatBroadcast(f.fields).body); break;
      case game::kChatVoiceLine: game::parseChatVoiceBody(game::decodeChatVoiceLine(f.fields).body); break;
      default: break;
    }
  } catch (const game::ChatProtocolError&) {
  } catch (const game::RichTextDataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the stream is cut into reads.
  const size_t piece = 1 + data[0] % 64;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  game::ChatFrameReader reader;
  game::ChatFrame frame;
  while (!rest.empty()) {
    size_t n = std::min(piece, rest.size());
    reader.append(rest.substr(0, n));
    rest.remove_prefix(n);
    for (;;) {
      auto r = reader.next(frame);
      if (r == game::ChatFrameReader::Result::Frame) {
        decode(frame);
        continue;
      }
      if (r == game::ChatFrameReader::Result::BadLength) reader.reset();  // the connection would close
      break;
    }
  }
  return 0;
}
