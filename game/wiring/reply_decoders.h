// The client's typed-reply decoders by command name (reply_decoders.cpp).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "util/json.h"

namespace game {

struct ReplyDecoderEntry {
  const char* func;     // the command whose reply it reads
  const char* decoder;  // the decoder's name in its reply header
  // Decodes a payload as the command's caller would (decodeReply: a failure
  // of the decoder is a logged refusal); true for a success.
  std::function<bool(const util::Json& payload)> decode;
};

const std::vector<ReplyDecoderEntry>& replyDecoders();

}  // namespace game
