// The chat socket's frames: [int32 L = bytes after this field][int32 code][fields],
// integers 32-bit big-endian, strings a 16-bit big-endian byte count and UTF-8.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver::chat {

// Client to server.
constexpr std::int32_t kAuth = 4;
constexpr std::int32_t kText = 16;
constexpr std::int32_t kRawText = 17;
constexpr std::int32_t kGuildChange = 19;
constexpr std::int32_t kVoice = 25;
// Server to client.
constexpr std::int32_t kAuthReply = 1005;
constexpr std::int32_t kTextLine = 1022;
constexpr std::int32_t kColouredLine = 1023;
constexpr std::int32_t kBroadcast = 1024;
constexpr std::int32_t kVoiceLine = 1025;

// Frames outside these bounds close the connection.
constexpr std::uint32_t kMinFrameLength = 4;
constexpr std::uint32_t kMaxFrameLength = 1u << 20;

// Builds one frame: the code first, then fields in order.
class FrameWriter {
 public:
  explicit FrameWriter(std::int32_t code);
  FrameWriter& addInt(std::int32_t v);
  FrameWriter& addString(std::string_view s);  // throws std::length_error above 65,535 bytes
  // The whole frame, length field included.
  std::string frame() const;

 private:
  std::string payload_;
};

// Reads fields of one frame; throws std::out_of_range when a field runs past the end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view fields) : data_(fields) {}
  std::int32_t readInt();
  std::string readString();
  size_t remaining() const { return data_.size() - pos_; }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

struct Frame {
  std::int32_t code = 0;
  std::string fields;  // the bytes after the code
};

// Collects received bytes and cuts them into frames; a frame split over
// several reads waits for its last byte, several frames in one read all come
// out. Consumed bytes are dropped after each frame.
class FrameBuffer {
 public:
  void append(std::string_view bytes) { buf_.append(bytes); }
  // The next complete frame, or nothing yet. Sets `badLength` (and returns
  // nothing) when the length field is out of bounds: the stream cannot be read on.
  std::optional<Frame> next(std::optional<std::uint32_t>& badLength);
  size_t buffered() const { return buf_.size(); }

 private:
  static constexpr size_t kKeptRoom = 64 * 1024;
  std::string buf_;
};

void putInt(std::string& out, std::int32_t v);
std::int32_t getInt(const char* p);

}  // namespace devserver::chat
