/*
 * Turns chat packets into bytes and back. Outgoing, an encode function fills a ChatWriter with the
 * packet code and fields, and frameChatPayload puts the byte count in front. Incoming,
 * ChatFrameReader gathers the bytes read, cuts them into frames of code and fields, and a decode
 * function reads the fields through ChatReader. JSON bodies travel as one string field and are
 * built or parsed apart from the frame. Fields that run out and bodies of the wrong shape throw
 * ChatProtocolError, while a bad frame length comes back as a result.
 */
#include "game/chat/chat_protocol.h"

#include <algorithm>
#include <cmath>

#include "util/log.h"

namespace game {

namespace {

// Shifting an unsigned copy gives the same byte order for negative values: 1005 becomes 00 00 03
// ED, -1 becomes four FF bytes.
void appendInt(std::string& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  out.push_back(static_cast<char>((u >> 24) & 0xff));
  out.push_back(static_cast<char>((u >> 16) & 0xff));
  out.push_back(static_cast<char>((u >> 8) & 0xff));
  out.push_back(static_cast<char>(u & 0xff));
}

// Does no bounds check: the caller makes sure that four bytes follow `at`. The unsigned char cast
// keeps a byte of 0x80 or more from spreading its sign over the higher bits.
int32_t readInt(std::string_view s, size_t at) {
  uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i) u = (u << 8) | static_cast<unsigned char>(s[at + i]);
  return static_cast<int32_t>(u);
}

// Turns a failed parse into ChatProtocolError, so callers meet one error type for bad frames and
// bad bodies.
util::Json parseJson(std::string_view json, const char* what) {
  util::Json doc = util::parseOrDiscarded(json);
  if (doc.is_discarded()) {
    throw ChatProtocolError(std::string(what) + " is not JSON: " + util::cutForLog(json));
  }
  return doc;
}

}  // namespace

ChatWriter& ChatWriter::putInt(int32_t v) {
  appendInt(bytes_, v);
  return *this;
}

ChatWriter& ChatWriter::putString(std::string_view s) {
  // Tested before anything is appended, so a refused string leaves the payload as it was. A length
  // of 300 is written as 01 2C.
  if (s.size() > kChatMaxString) {
    throw ChatProtocolError("chat string of " + std::to_string(s.size()) + " bytes is over 65535");
  }
  bytes_.push_back(static_cast<char>((s.size() >> 8) & 0xff));
  bytes_.push_back(static_cast<char>(s.size() & 0xff));
  bytes_.append(s.data(), s.size());
  return *this;
}

int32_t ChatReader::getInt() {
  if (remaining() < 4) throw ChatProtocolError("chat frame ends inside an integer field");
  int32_t v = readInt(data_, pos_);
  pos_ += 4;
  return v;
}

std::string ChatReader::getString() {
  if (remaining() < 2) throw ChatProtocolError("chat frame ends inside a string length");
  size_t n = (static_cast<unsigned char>(data_[pos_]) << 8) | static_cast<unsigned char>(data_[pos_ + 1]);
  pos_ += 2;
  // The length has already been consumed here, so after this throw the reader no longer stands at
  // the start of the field.
  if (remaining() < n) throw ChatProtocolError("chat frame ends inside a string");
  std::string s(data_.substr(pos_, n));
  pos_ += n;
  return s;
}

// The count leaves out its own four bytes: an auth payload of code and three integers is 16 bytes,
// so the frame starts with 16 and is 20 bytes long.
std::string frameChatPayload(std::string_view payload) {
  std::string out;
  out.reserve(4 + payload.size());
  appendInt(out, static_cast<int32_t>(payload.size()));
  out.append(payload.data(), payload.size());
  return out;
}

std::string encodeChatAuth(int32_t uid, int32_t handshake, int32_t clubRecentChatTS) {
  return ChatWriter(kChatAuth).putInt(uid).putInt(handshake).putInt(clubRecentChatTS).payload();
}

std::string encodeChatText(int32_t uid, std::string_view chatMessageJson) {
  return ChatWriter(kChatText).putInt(uid).putString(chatMessageJson).payload();
}

std::string encodeChatRawText(std::string_view text) {
  return ChatWriter(kChatRawText).putString(text).payload();
}

std::string encodeChatClubChange(int32_t uid, int32_t guildId) {
  return ChatWriter(kChatClubChange).putInt(uid).putInt(guildId).payload();
}

std::string encodeChatVoice(int32_t uid, std::string_view voiceJson) {
  return ChatWriter(kChatVoice).putInt(uid).putString(voiceJson).payload();
}

ChatAuthReply decodeChatAuthReply(std::string_view fields) {
  ChatReader r(fields);
  ChatAuthReply a;
  a.result = r.getInt();
  a.unread = r.getInt();
  a.guildId = r.getInt();
  return a;
}

ChatTextLine decodeChatTextLine(std::string_view fields) {
  ChatReader r(fields);
  ChatTextLine t;
  t.senderId = r.getInt();
  t.name = r.getString();
  t.body = r.getString();
  // With fewer than four bytes left the field stays unset instead of throwing, so a line that ends
  // after its body is still accepted.
  if (r.remaining() >= 4) t.sex = r.getInt();
  return t;
}

ChatColouredLine decodeChatColouredLine(std::string_view fields) {
  ChatReader r(fields);
  ChatColouredLine c;
  c.senderId = r.getInt();
  c.colour = r.getInt();
  c.unread = r.getInt();
  c.name = r.getString();
  c.text = r.getString();
  return c;
}

ChatBroadcast decodeChatBroadcast(std::string_view fields) {
  ChatReader r(fields);
  return ChatBroadcast{r.getString()};
}

ChatVoiceLine decodeChatVoiceLine(std::string_view fields) {
  ChatReader r(fields);
  ChatVoiceLine v;
  v.senderId = r.getInt();
  v.sex = r.getInt();
  v.name = r.getString();
  v.body = r.getString();
  return v;
}

ChatMessage parseChatMessage(std::string_view json) {
  util::Json doc = parseJson(json, "chat message");
  if (!doc.is_object()) throw ChatProtocolError("chat message is not an object: " + util::cutForLog(json));
  const util::Json& content = util::field(doc, "content");
  if (!content.is_array()) throw ChatProtocolError("chat message without content: " + util::cutForLog(json));
  ChatMessage m;
  for (const auto& entry : content) m.content.push_back(util::toText(util::field(entry, "msg")));
  m.chid = util::toInt(util::field(doc, "chid"));
  m.cid = util::toInt(util::field(doc, "cid"));
  m.ts = util::toNumber(util::field(doc, "ts"));
  return m;
}

std::string encodeChatMessage(const ChatMessage& m) {
  util::Json doc = util::Json::object();
  util::Json content = util::Json::array();
  for (const auto& msg : m.content) content.push_back({{"msg", msg}});
  doc["content"] = std::move(content);
  if (m.chid != 0) doc["chid"] = m.chid;
  if (m.sendCid) doc["cid"] = m.cid;
  // Player text may hold any bytes; replace broken UTF-8 rather than throw.
  return doc.dump(-1, ' ', false, util::Json::error_handler_t::replace);
}

ChatVoiceBody parseChatVoiceBody(std::string_view json) {
  util::Json doc = parseJson(json, "voice body");
  if (!doc.is_object()) throw ChatProtocolError("voice body is not an object: " + util::cutForLog(json));
  ChatVoiceBody v;
  const util::Json& url = util::field(doc, "url");
  const util::Json& time = util::field(doc, "time");
  // Presence is noted apart from the converted values, because a null time and a real 0 could
  // otherwise look the same to the caller.
  v.hasUrl = !url.is_null();
  v.hasTime = !time.is_null();
  v.url = util::toText(url);
  v.time = util::toNumber(time);
  v.chid = util::toInt(util::field(doc, "chid"));
  v.cid = util::toInt(util::field(doc, "cid"));
  return v;
}

std::string encodeChatVoiceBody(const ChatVoiceBody& v) {
  util::Json doc = {{"url", v.url}, {"time", v.time}, {"say", 1}};
  if (v.chid != 0) doc["chid"] = v.chid;
  if (v.sendCid) doc["cid"] = v.cid;
  return doc.dump(-1, ' ', false, util::Json::error_handler_t::replace);
}

// Moves the unread bytes to the front, which changes every offset into the buffer; pos_ has to
// become 0 along with it.
void ChatFrameReader::compact() {
  if (pos_ == 0) return;
  buf_.erase(0, pos_);
  pos_ = 0;
}

// Frames handed out since the last read are dropped here with one erase, before the new bytes go
// in.
void ChatFrameReader::append(std::string_view bytes) {
  compact();
  buf_.append(bytes.data(), bytes.size());
}

// Meant to be called repeatedly after an append until it stops returning Frame. BadLength does not
// move pos_, so further calls give the same answer until reset().
ChatFrameReader::Result ChatFrameReader::next(ChatFrame& out) {
  const size_t unreadAll = buf_.size() - pos_;
  if (unreadAll <= 4) {
    if (unreadAll == 0) buf_.clear(), pos_ = 0;
    return Result::NeedMore;
  }
  int32_t len = readInt(buf_, pos_);
  // The signed test also refuses negative lengths, so the casts to size_t below cannot wrap, and
  // the minimum of 4 leaves room for the code.
  if (len < 4 || len > kMaxFrameLength) {
    badLength_ = len;
    return Result::BadLength;
  }
  size_t unread = unreadAll - 4;
  // A wait counts only if the unread amount changed, so calling again without new bytes adds
  // nothing. With a length of 100 and 40, 70, then 100 bytes present, two waits are counted and
  // the log line says 3 reads.
  if (unread < static_cast<size_t>(len)) {
    // Said once, when the frame is whole: a slow peer would flood the log with a line per read.
    if (unread != lackSeen_) ++lackReads_, lackSeen_ = unread;
    compact();
    return Result::NeedMore;
  }
  if (lackReads_ > 0) {
    util::logLine("packet lack: a frame of " + std::to_string(len) + " bytes came in " +
                  std::to_string(lackReads_ + 1) + " reads");
    lackReads_ = 0;
  }
  // Cleared for the next frame, whose first wait might see the same number of bytes and would then
  // go uncounted.
  lackSeen_ = 0;
  // The length sits at pos_, the code at +4 and the fields at +8. The length includes the code, so
  // 16 means 12 bytes of fields and an advance of 20.
  out.code = readInt(buf_, pos_ + 4);
  out.fields.assign(buf_, pos_ + 8, static_cast<size_t>(len) - 4);
  pos_ += 4 + static_cast<size_t>(len);
  // Once everything is handed out the buffer is emptied at once, and the next append has nothing
  // to move.
  if (pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  }
  return Result::Frame;
}

}  // namespace game
