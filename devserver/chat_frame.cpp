/*
 * Turns chat messages into length-prefixed bytes and back. FrameWriter collects the code and
 * fields and puts the length in front at the end; FrameBuffer reverses this on a received stream,
 * and FieldReader then takes the fields out in the order they were added. Both directions share
 * putInt() and getInt(), so they must change together.
 */
#include "devserver/chat_frame.h"

#include <stdexcept>

namespace devserver::chat {

void putInt(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  out += static_cast<char>((u >> 24) & 0xff);
  out += static_cast<char>((u >> 16) & 0xff);
  out += static_cast<char>((u >> 8) & 0xff);
  out += static_cast<char>(u & 0xff);
}

std::int32_t getInt(const char* p) {
  // Read as unsigned, since a plain char from 0x80 up could be negative and spoil the higher
  // bytes.
  auto b = reinterpret_cast<const unsigned char*>(p);
  std::uint32_t u = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
  return static_cast<std::int32_t>(u);
}

FrameWriter::FrameWriter(std::int32_t code) { putInt(payload_, code); }

FrameWriter& FrameWriter::addInt(std::int32_t v) {
  putInt(payload_, v);
  return *this;
}

FrameWriter& FrameWriter::addString(std::string_view s) {
  if (s.size() > 0xffff) throw std::length_error("chat string longer than 65535 bytes");
  payload_ += static_cast<char>((s.size() >> 8) & 0xff);
  payload_ += static_cast<char>(s.size() & 0xff);
  payload_.append(s);
  return *this;
}

std::string FrameWriter::frame() const {
  std::string out;
  // The length counts the code but not itself: a code with three integers gives 16, in a frame of
  // 20 bytes.
  putInt(out, static_cast<std::int32_t>(payload_.size()));
  out += payload_;
  return out;
}

std::int32_t FieldReader::readInt() {
  if (remaining() < 4) throw std::out_of_range("chat frame: integer past the end");
  std::int32_t v = getInt(data_.data() + pos_);
  pos_ += 4;
  return v;
}

std::string FieldReader::readString() {
  if (remaining() < 2) throw std::out_of_range("chat frame: string length past the end");
  auto b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
  size_t n = (size_t(b[0]) << 8) | b[1];
  if (remaining() < 2 + n) throw std::out_of_range("chat frame: string past the end");
  std::string s(data_.substr(pos_ + 2, n));
  pos_ += 2 + n;
  return s;
}

std::optional<Frame> FrameBuffer::next(std::optional<std::uint32_t>& badLength) {
  badLength.reset();
  if (buf_.size() < 4) return std::nullopt;
  auto len = static_cast<std::uint32_t>(getInt(buf_.data()));
  // Checked before waiting for the body, so a bad length is reported at once. A negative one
  // becomes a huge unsigned value and fails here too.
  if (len < kMinFrameLength || len > kMaxFrameLength) {
    badLength = len;
    return std::nullopt;
  }
  if (buf_.size() - 4 < len) return std::nullopt;
  Frame f;
  f.code = getInt(buf_.data() + 4);
  f.fields = buf_.substr(8, len - 4);
  buf_.erase(0, 4 + len);
  // A large frame leaves its room behind: give it back once nothing waits.
  if (buf_.empty() && buf_.capacity() > kKeptRoom) std::string().swap(buf_);
  return f;
}

}  // namespace devserver::chat
