// The chat server's wire format: length-prefixed frames of big-endian 32-bit
// integers and u16-length UTF-8 strings, the packets of both directions and
// the JSON bodies they carry. Pure code: no socket, no clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "game/data/rich_text_data.h"
#include "util/json.h"

namespace game {

// A frame or body that cannot be read as the protocol says.
class ChatProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Packet codes, client to server.
inline constexpr int32_t kChatAuth = 4;
inline constexpr int32_t kChatText = 16;
inline constexpr int32_t kChatRawText = 17;
inline constexpr int32_t kChatClubChange = 19;
inline constexpr int32_t kChatVoice = 25;
// Server to client.
inline constexpr int32_t kChatAuthReply = 1005;
inline constexpr int32_t kChatTextLine = 1022;
inline constexpr int32_t kChatColouredLine = 1023;
inline constexpr int32_t kChatBroadcast = 1024;
inline constexpr int32_t kChatVoiceLine = 1025;

inline constexpr size_t kChatMaxString = 65535;

// Builds a payload: the packet code followed by its fields.
class ChatWriter {
 public:
  explicit ChatWriter(int32_t code) { putInt(code); }
  ChatWriter& putInt(int32_t v);
  // Throws ChatProtocolError for a text of more than 65,535 bytes: the count
  // field could not hold it, and a cut text would corrupt the UTF-8.
  ChatWriter& putString(std::string_view s);
  const std::string& payload() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads the fields of one frame, in order; running past the end throws.
class ChatReader {
 public:
  explicit ChatReader(std::string_view fields) : data_(fields) {}
  int32_t getInt();
  std::string getString();
  size_t remaining() const { return data_.size() - pos_; }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// The frame of a payload: its byte count, then the payload itself.
std::string frameChatPayload(std::string_view payload);

// ---- client packets (payloads, not yet framed)
std::string encodeChatAuth(int32_t uid, int32_t handshake, int32_t clubRecentChatTS);
std::string encodeChatText(int32_t uid, std::string_view chatMessageJson);
std::string encodeChatRawText(std::string_view text);
std::string encodeChatClubChange(int32_t uid, int32_t guildId);
std::string encodeChatVoice(int32_t uid, std::string_view voiceJson);

// ---- server packets
struct ChatAuthReply {
  int32_t result = 0;
  int32_t unread = 0;
  int32_t guildId = 0;
};
struct ChatTextLine {
  int32_t senderId = 0;  // 0 = the system
  std::string name;
  std::string body;            // a ChatMessage JSON text
  std::optional<int32_t> sex;  // only when the frame carries it
};
struct ChatColouredLine {
  int32_t senderId = 0;
  int32_t colour = 0;  // 0 red, 1 black, 2 green, other blue
  int32_t unread = 0;
  std::string name;
  std::string text;
};
struct ChatBroadcast {
  std::string body;  // a RichTextData JSON text
};
struct ChatVoiceLine {
  int32_t senderId = 0;
  int32_t sex = 0;
  std::string name;
  std::string body;  // a voice JSON text
};

// Each reads the fields after the code; trailing fields it does not know are
// left unread (the frame reader skips to the frame's end anyway).
ChatAuthReply decodeChatAuthReply(std::string_view fields);
ChatTextLine decodeChatTextLine(std::string_view fields);
ChatColouredLine decodeChatColouredLine(std::string_view fields);
ChatBroadcast decodeChatBroadcast(std::string_view fields);
ChatVoiceLine decodeChatVoiceLine(std::string_view fields);

// ---- JSON bodies

// The body of a text line.
struct ChatMessage {
  std::vector<std::string> content;  // the "msg" of each entry, shown one after another
  long long chid = 0;                // worn title, 0 = none
  long long cid = 0;                 // guild id of a guild line, 0 = world
  double ts = 0;                     // set by the server only
  // Lines sent from the guild channel carry "cid" even when it is 0 (the
  // player has just left the guild); world lines carry none.
  bool sendCid = false;
};
// Throws ChatProtocolError when the text is not an object with a "content" array.
ChatMessage parseChatMessage(std::string_view json);
// "chid" only when not 0, "cid" when sendCid; "ts" is never sent.
std::string encodeChatMessage(const ChatMessage& m);

struct ChatVoiceBody {
  std::string url;
  double time = 0;  // milliseconds
  bool hasUrl = false;
  bool hasTime = false;
  long long chid = 0;
  long long cid = 0;
  bool sendCid = false;  // as for a text line
};
// Throws ChatProtocolError when the text is not a JSON object.
ChatVoiceBody parseChatVoiceBody(std::string_view json);
// {"url", "time", "say": 1, "chid" when not 0, "cid" when sendCid}
std::string encodeChatVoiceBody(const ChatVoiceBody& v);

// ---- receive buffer

struct ChatFrame {
  int32_t code = 0;
  std::string fields;  // the bytes after the code, up to the frame's end
};

// Collects the bytes of one connection and cuts them into frames. Bytes of a
// frame are dropped once it is handed out (moved out of the buffer in one go
// rather than frame by frame), so the buffer holds no more than one
// unfinished frame and the latest read; a length field that no server sends (below
// 4, or above 1 MiB) is refused, so a garbled stream cannot make it grow
// without bound or loop.
class ChatFrameReader {
 public:
  static constexpr int64_t kMaxFrameLength = 1 << 20;
  enum class Result { Frame, NeedMore, BadLength };

  void append(std::string_view bytes);
  void reset() {
    buf_.clear();
    pos_ = 0;
    badLength_ = 0;
    lackReads_ = 0;
    lackSeen_ = 0;
  }
  // A whole frame when one has arrived; NeedMore while the next one is
  // incomplete (exactly 4 bytes, a length alone, also wait); BadLength when
  // the length field is out of range, after which the buffer is of no use
  // until reset().
  Result next(ChatFrame& out);
  size_t buffered() const { return buf_.size() - pos_; }
  int32_t badLength() const { return badLength_; }

 private:
  void compact();

  std::string buf_;
  size_t pos_ = 0;  // start of the first frame not handed out; bytes before it are dropped
  int32_t badLength_ = 0;
  // The incomplete frame in the buffer: how many reads it has waited, and
  // how much of it the last wait saw.
  int lackReads_ = 0;
  size_t lackSeen_ = 0;
};

}  // namespace game
