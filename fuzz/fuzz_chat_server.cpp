// The local server's chat stream: the frame buffer cuts received bytes into
// frames, and the fields of each are read as its packet declares them. A
// field running past the end is refused (std::out_of_range); nothing else
// may happen.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "devserver/chat_frame.h"

namespace chat = devserver::chat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  chat::FrameBuffer buffer;
  while (!rest.empty()) {
    size_t n = std::min(piece, rest.size());
    buffer.append(rest.substr(0, n));
    rest.remove_prefix(n);
    for (;;) {
      std::optional<std::uint32_t> bad;
      auto frame = buffer.next(bad);
      if (bad) return 0;  // the server closes such a connection
      if (!frame) break;
      chat::FieldReader r(frame->fields);
      try {
        switch (frame->code) {
          case chat::kAuth: r.readInt(), r.readInt(), r.readInt(); break;
          case chat::kText: r.readInt(), r.readString(); break;
          case chat::kGuildChange: r.readInt(), r.readInt(); break;
          default:
            while (r.remaining() > 0) r.remaining() >= 4 ? (void)r.readInt() : (void)r.readString();
        }
      } catch (const std::out_of_range&) {
      }
    }
  }
  return 0;
}
