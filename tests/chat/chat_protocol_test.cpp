/*
 * Checks the chat's byte format and JSON bodies in both directions, from single fields up to a
 * stream of frames. ChatWriter builds a payload that opens with a four-byte code, and
 * frameChatPayload puts a four-byte length before it. On the way back ChatFrameReader collects
 * bytes, cuts them into a code and its fields, and the decode functions read the fields alone; the
 * parse functions then take the JSON found inside. Tests that feed a decoder directly must
 * therefore cut the code off first, which is what the many substr(4) calls do. Integers are
 * big-endian, and each test builds its own data.
 */
#include "game/chat/chat_protocol.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/rich_text_data.h"
#include "util/text.h"

namespace chat_protocol_test {

using namespace game;

namespace {

// Takes ints because values such as 0xff may not fit a signed char and would be refused as
// narrowing in a brace list; the cast keeps the low eight bits.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// Returns code and fields without the frame length, so it suits the decoders once the code is cut
// off, but not ChatFrameReader.
std::string textLine(int32_t sender, const std::string& name, const std::string& body) {
  return ChatWriter(kChatTextLine).putInt(sender).putString(name).putString(body).payload();
}

}  // namespace

TEST(ChatWire, AuthenticationFrameBytes) {
  std::string frame = frameChatPayload(encodeChatAuth(1001, 20141010, -2));
  // The length does not count itself: 16 covers four integers of four bytes, and the whole frame
  // is 20 bytes long.
  EXPECT_EQ(frame, bytes({0,    0,    0,    16,       // L: code and three fields
                          0,    0,    0,    4,        // authentication
                          0,    0,    0x03, 0xe9,     // uid 1001
                          0x01, 0x33, 0x53, 0xd2,     // 20141010
                          0xff, 0xff, 0xff, 0xfe}));  // -2, two's complement
}

TEST(ChatWire, StringsCarryTheirByteCountNotTheirCharacterCount) {
  // "가나" is two characters, six bytes of UTF-8.
  std::string payload = encodeChatText(7, "가나");
  // No frame length here: the leading 16 is the message code. The 7 follows in four bytes, then
  // the string's count in two.
  EXPECT_EQ(payload, bytes({0, 0, 0, 16, 0, 0, 0, 7, 0, 6}) + "가나");
  EXPECT_EQ(encodeChatClubChange(7, 0), bytes({0, 0, 0, 19, 0, 0, 0, 7, 0, 0, 0, 0}));
  EXPECT_EQ(encodeChatRawText("a"), bytes({0, 0, 0, 17, 0, 1, 'a'}));
  EXPECT_EQ(encodeChatVoice(1, "{}"), bytes({0, 0, 0, 25, 0, 0, 0, 1, 0, 2, '{', '}'}));
}

TEST(ChatWire, StringLimitIs65535Bytes) {
  ChatWriter w(kChatRawText);
  EXPECT_NO_THROW(w.putString(std::string(65535, 'x')));
  // Four bytes of code, two of count, then the text. 65535 is 0xffff, the largest count two bytes
  // can hold.
  EXPECT_EQ(w.payload().size(), 4u + 2u + 65535u);
  // Index 4 is the high byte of the count, just after the code. Where char is signed, 0xff would
  // compare as -1 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(w.payload()[4]), 0xff);
  // 65536 needs a 17th bit; cut to two bytes the count would read 0, so the writer throws instead.
  EXPECT_THROW(ChatWriter(kChatRawText).putString(std::string(65536, 'x')), ChatProtocolError);
}

TEST(ChatWire, ReaderRefusesToRunPastTheFrame) {
  // Three ways to run short: three bytes for a four-byte integer, one byte for a two-byte count,
  // and a count of 5 with only two bytes behind it.
  EXPECT_THROW(ChatReader(bytes({0, 0, 1})).getInt(), ChatProtocolError);
  EXPECT_THROW(ChatReader(bytes({0})).getString(), ChatProtocolError);
  EXPECT_THROW(ChatReader(bytes({0, 5, 'a', 'b'})).getString(), ChatProtocolError);
  // A short 1023 line (no text field) fails as a frame.
  std::string partial = ChatWriter(0).putInt(1).putInt(2).putInt(3).putString("n").payload().substr(4);
  // Three integers and the name are intact, so decoding gets as far as the text and throws there
  // for want of its count.
  EXPECT_THROW(decodeChatColouredLine(partial), ChatProtocolError);
}

// The sex field is an optional tail after the body. Fewer than four bytes left over mean it is
// absent, which is not an error, and bytes beyond the first four are ignored: of the nine in the
// last case, five go unread.
TEST(ChatWire, TextLineSexIsReadOnlyWhenFourBytesRemain) {
  struct Case {
    const char* what;
    std::string trailer;
    bool hasSex;
    int32_t sex;
  };
  const std::vector<Case> cases = {
      {"no trailer", "", false, 0},
      {"sex field", bytes({0, 0, 0, 2}), true, 2},
      {"three stray bytes", bytes({0, 0, 1}), false, 0},
      {"sex and more", bytes({0, 0, 0, 1, 9, 9, 9, 9, 9}), true, 1},
  };
  for (const auto& c : cases) {
    std::string fields = textLine(42, "홍길동", R"({"content":[{"msg":"hi"}]})").substr(4) + c.trailer;
    ChatTextLine t = decodeChatTextLine(fields);
    EXPECT_EQ(t.senderId, 42) << c.what;
    EXPECT_EQ(t.name, "홍길동") << c.what;
    EXPECT_EQ(t.body, R"({"content":[{"msg":"hi"}]})") << c.what;
    EXPECT_EQ(t.sex.has_value(), c.hasSex) << c.what;
    // The value may be read only when present; dereferencing an empty optional is undefined.
    if (c.hasSex) {
      EXPECT_EQ(*t.sex, c.sex) << c.what;
    }
  }
}

TEST(ChatWire, ServerPacketsRoundTrip) {
  // The 0 given to the writer is a filler code that substr(4) removes again. The middle integer,
  // 5, is passed over and the guild id comes from the third.
  auto auth = decodeChatAuthReply(ChatWriter(0).putInt(1).putInt(5).putInt(77).payload().substr(4));
  EXPECT_EQ(auth.result, 1);
  EXPECT_EQ(auth.guildId, 77);
  auto col = decodeChatColouredLine(
      ChatWriter(0).putInt(9).putInt(2).putInt(0).putString("GM").putString("점검").payload().substr(4));
  EXPECT_EQ(col.senderId, 9);
  EXPECT_EQ(col.colour, 2);
  EXPECT_EQ(col.name, "GM");
  EXPECT_EQ(col.text, "점검");
  // In a voice line the sex stands between sender and name, unlike the text line, where it trails
  // the body.
  auto voice = decodeChatVoiceLine(
      ChatWriter(0).putInt(3).putInt(1).putString("a").putString(R"({"url":"u"})").payload().substr(4));
  EXPECT_EQ(voice.senderId, 3);
  EXPECT_EQ(voice.sex, 1);
  EXPECT_EQ(voice.body, R"({"url":"u"})");
  EXPECT_EQ(decodeChatBroadcast(ChatWriter(0).putString("[]").payload().substr(4)).body, "[]");
}

TEST(ChatBodies, MessageSendsOnlyWhatIsSet) {
  ChatMessage m;
  m.content = {"안녕 \"x\""};
  EXPECT_EQ(encodeChatMessage(m), R"({"content":[{"msg":"안녕 \"x\""}]})");
  m.chid = 3;
  m.cid = 12;
  m.sendCid = true;
  m.ts = 99;  // the server's to set
  // Parsed back rather than compared as text, so the order of the keys does not matter.
  util::Json back = util::Json::parse(encodeChatMessage(m));
  EXPECT_EQ(back["chid"], 3);
  EXPECT_EQ(back["cid"], 12);
  EXPECT_FALSE(back.contains("ts"));

  // Two leniencies in one body: chid arrives as the string "4" and is read as the number 4, and
  // the missing cid becomes 0.
  ChatMessage r = parseChatMessage(R"({"content":[{"msg":"a"},{"msg":"b"}],"chid":"4","ts":1798761000})");
  EXPECT_EQ(r.content, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.chid, 4);
  EXPECT_EQ(r.cid, 0);
  EXPECT_EQ(r.ts, 1798761000);
}

TEST(ChatBodies, BrokenBodiesThrow) {
  // Covers no text, cut-off JSON, a list, a bare string, an object without content, and content
  // that is not a list. Syntax errors must surface as ChatProtocolError too, so a caller has one
  // type to catch.
  for (const char* body : {"", "{", "[]", "\"text\"", R"({"msg":"no content"})", R"({"content":5})"}) {
    EXPECT_THROW(parseChatMessage(body), ChatProtocolError) << body;
  }
  EXPECT_THROW(parseChatVoiceBody("[1]"), ChatProtocolError);
}

TEST(ChatBodies, VoiceBody) {
  ChatVoiceBody v = parseChatVoiceBody(R"({"url":"http://v/1","time":7200,"cid":5})");
  EXPECT_TRUE(v.hasUrl);
  EXPECT_TRUE(v.hasTime);
  EXPECT_EQ(v.time, 7200);
  EXPECT_EQ(v.cid, 5);
  v.sendCid = true;
  ChatVoiceBody none = parseChatVoiceBody(R"({"say":1})");
  // Missing keys are no error in a voice body; the two flags tell an absent value from one that
  // was sent.
  EXPECT_FALSE(none.hasUrl || none.hasTime);
  util::Json sent = util::Json::parse(encodeChatVoiceBody(v));
  // The encoder adds "say":1 by itself, for the parsed input had no such key. Comparing JSON
  // values leaves key order out of it.
  EXPECT_EQ(sent, util::Json::parse(R"({"url":"http://v/1","time":7200,"say":1,"cid":5})"));
}

TEST(ChatBodies, RichTextDataDefaultsAndRefusals) {
  auto els = parseRichTextData(R"([{"text":"공지"},{"text":"!","size":30,"color":[255,300,-4]}])");
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[0].text, "공지");
  // Without size and color an element gets size 25 and black.
  EXPECT_EQ(els[0].size, 25);
  EXPECT_EQ(els[0].color, engine::Color3(0, 0, 0));
  EXPECT_EQ(els[1].size, 30);
  // Each colour channel is held to 0..255: 300 becomes 255 and -4 becomes 0.
  EXPECT_EQ(els[1].color, engine::Color3(255, 255, 0));
  // Wrong shapes are refused, unlike numbers out of range: an object in place of the list, an
  // element that is no object, a missing text, a text that is a number, and input that is not
  // JSON.
  for (const char* body : {R"({"text":"x"})", R"([1])", R"([{"size":3}])", R"([{"text":5}])", "nope"}) {
    EXPECT_THROW(parseRichTextData(std::string(body)), RichTextDataError) << body;
  }
}

TEST(ChatBodies, RichTextDataIsHeldToItsBoundsAndStillShows) {
  using B = RichTextDataBounds;
  auto element = [](const std::string& text, long long size) {
    return util::Json{{"text", text}, {"size", size}, {"color", {255, 0, 0}}};
  };
  // Sizes: held within the bounds, the rest as sent.
  for (auto [sent, shown] : {std::pair<long long, int>{5000, B::kMaxSize}, {-3, B::kMinSize}, {0, B::kMinSize},
                             {B::kMaxSize, B::kMaxSize}, {B::kMinSize, B::kMinSize}, {30, 30}}) {
    auto els = richTextDataFromJson(util::Json::array({element("공지", sent)}));
    ASSERT_EQ(els.size(), 1u) << sent;
    EXPECT_EQ(els[0].size, shown) << sent;
    EXPECT_EQ(els[0].text, "공지");
    EXPECT_EQ(els[0].color, engine::Color3(255, 0, 0));
  }
  // Elements: the first kMaxElements show, in order.
  util::Json many = util::Json::array();
  // Each text is its own index, so the last one shown tells where the cut fell. Texts this short
  // let the element limit act before the character limit.
  for (size_t i = 0; i < 1000; ++i) many.push_back(element(std::to_string(i), 20));
  auto els = richTextDataFromJson(many);
  ASSERT_EQ(els.size(), B::kMaxElements);
  EXPECT_EQ(els.front().text, "0");
  EXPECT_EQ(els.back().text, std::to_string(B::kMaxElements - 1));
  // Length: kMaxChars code points in all, cut between whole characters (three bytes each here).
  std::string korean;
  for (size_t i = 0; i < B::kMaxChars; ++i) korean += "가";
  // The first text uses 4 characters of the shared allowance, so the second is cut to kMaxChars -
  // 4. Nothing is left for the third, which is dropped rather than kept as an empty element.
  els = richTextDataFromJson(util::Json::array({element("소식: ", 25), element(korean, 25), element("끝", 25)}));
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[0].text, "소식: ");
  EXPECT_EQ(util::utf8Length(els[0].text) + util::utf8Length(els[1].text), B::kMaxChars);
  EXPECT_EQ(els[1].text.size(), (B::kMaxChars - 4) * 3) << "whole characters only";
  // A list past its bounds is still checked whole: a broken element after the cut refuses it.
  many.push_back(5);
  EXPECT_THROW(richTextDataFromJson(many), RichTextDataError);
}

// ---- the receive buffer

namespace {
// The fields must already be encoded; they are joined to the code before framing so that the
// length covers both. Without fields this gives the smallest frame, eight bytes with a length of
// 4.
std::string frameOf(int32_t code, const std::string& fields = "") {
  return frameChatPayload(ChatWriter(code).payload() + fields);
}
}  // namespace

TEST(ChatFrameReader, FrameSplitOverThreeReadsComesOutOnceAtItsLastByte) {
  std::string f = frameOf(kChatBroadcast, ChatWriter(0).putString("[{\"text\":\"a\"}]").payload().substr(4));
  ChatFrameReader r;
  ChatFrame out;
  // Three bytes are not even a whole length. The next read brings the total to nine: length, code
  // and the first byte of the fields. Neither point may yield a frame or lose what came before.
  r.append(f.substr(0, 3));
  EXPECT_EQ(r.next(out), ChatFrameReader::Result::NeedMore);
  r.append(f.substr(3, 6));
  EXPECT_EQ(r.next(out), ChatFrameReader::Result::NeedMore);
  r.append(f.substr(9));
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.code, kChatBroadcast);
  EXPECT_EQ(decodeChatBroadcast(out.fields).body, "[{\"text\":\"a\"}]");
  // A second call must not hand out the same frame again, and its bytes have left the buffer.
  EXPECT_EQ(r.next(out), ChatFrameReader::Result::NeedMore);
  EXPECT_EQ(r.buffered(), 0u);
}

// A slow peer sends a frame a byte at a time: the reader says so once for the
// frame, when it completes, not at every read.
TEST(ChatFrameReader, AFrameThatCameInPiecesIsLoggedOnceWhenItCompletes) {
  std::string f = frameOf(kChatBroadcast, ChatWriter(0).putString(std::string(2000, 'a')).payload().substr(4));
  std::ostringstream log;
  // Captures what the reader logs. The old buffer has to be put back before log is destroyed, or
  // clog would keep a dangling pointer.
  std::streambuf* old = std::clog.rdbuf(log.rdbuf());
  ChatFrameReader r;
  ChatFrame out;
  int frames = 0;
  // Two frames of 2010 bytes, polled three times a byte, make 12060 calls but may give only two
  // log lines. The second frame shows that the reader is ready to log again once the first is out.
  for (char byte : f + f) {
    r.append(std::string(1, byte));
    for (int poll = 0; poll < 3; ++poll)  // polled more often than bytes come
      frames += r.next(out) == ChatFrameReader::Result::Frame ? 1 : 0;
  }
  std::clog.rdbuf(old);
  EXPECT_EQ(frames, 2);
  const std::string text = log.str();
  size_t lines = 0;
  for (size_t at = text.find("packet"); at != std::string::npos; at = text.find("packet", at + 1)) ++lines;
  EXPECT_EQ(lines, 2u) << text.substr(0, 300);
  // The logged size is the value of the length field, 2006 here, which leaves out the four bytes
  // of the length itself.
  EXPECT_NE(text.find(std::to_string(f.size() - 4)), std::string::npos) << text.substr(0, 300);
}

// The reader does not judge codes: an unfamiliar one still comes out as a frame, and choosing what
// to ignore is left to the caller.
TEST(ChatFrameReader, SeveralFramesInOneReadAndConsumedBytesAreDropped) {
  std::string a = frameOf(7, "xyz");  // a code we do not read, with fields
  std::string b = frameOf(kChatAuthReply, ChatWriter(0).putInt(1).putInt(0).putInt(5).payload().substr(4));
  std::string c = frameOf(kChatTextLine);
  ChatFrameReader r;
  r.append(a + b + c.substr(0, 5));
  ChatFrame out;
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.code, 7);
  EXPECT_EQ(out.fields, "xyz");
  // Each call takes one frame and drops just its bytes: 25 remain after the first (20 of b and 5
  // of c), then 5. Those five are c's length and the first byte of its code.
  EXPECT_EQ(r.buffered(), b.size() + 5);
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.code, kChatAuthReply);
  EXPECT_EQ(r.buffered(), 5u);
  EXPECT_EQ(r.next(out), ChatFrameReader::Result::NeedMore);
  r.append(c.substr(5));
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.code, kChatTextLine);
  EXPECT_TRUE(out.fields.empty());
}

TEST(ChatFrameReader, ALengthFieldAloneWaits) {
  ChatFrameReader r;
  ChatFrame out;
  r.append(bytes({0, 0, 0, 4}));
  // A length of 4 promises a code and no fields, but the code has not come yet, so the reader must
  // wait rather than deliver an empty frame.
  EXPECT_EQ(r.next(out), ChatFrameReader::Result::NeedMore);
  r.append(bytes({0, 0, 0, 9}));
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.code, 9);
}

// The accepted range is 4 to 1 << 20, both included. Below 4 there is no room for the code, and
// negative lengths are refused as signed values instead of being taken for huge ones.
TEST(ChatFrameReader, LengthsOutOfRangeAreRefused) {
  struct Case {
    int32_t length;
    bool refused;
  };
  const std::vector<Case> cases = {
      {0, true},         {3, true},  {-1, true},       {INT32_MIN, true}, {(1 << 20) + 1, true},
      {INT32_MAX, true}, {4, false}, {1 << 20, false},
  };
  for (const auto& c : cases) {
    ChatFrameReader r;
    // The writer's code slot serves as the length field here, which allows lengths that
    // frameChatPayload would not produce for this payload.
    r.append(ChatWriter(c.length).putInt(1).payload());  // the length, then a code
    ChatFrame out;
    auto res = r.next(out);
    if (c.refused) {
      EXPECT_EQ(res, ChatFrameReader::Result::BadLength) << c.length;
      EXPECT_EQ(r.badLength(), c.length);
    } else {
      // Only a refusal is ruled out, since the accepted cases end differently: length 4 is
      // complete with the code that follows, while 1 << 20 still waits for the rest.
      EXPECT_NE(res, ChatFrameReader::Result::BadLength) << c.length;
    }
  }
}

TEST(ChatFrameReader, LargestFrameIsRead) {
  // The length counts the code as well, so the fields can be at most four bytes shorter than the
  // limit.
  std::string big(ChatFrameReader::kMaxFrameLength - 4, 'z');
  ChatFrameReader r;
  r.append(frameOf(3, big));
  ChatFrame out;
  ASSERT_EQ(r.next(out), ChatFrameReader::Result::Frame);
  EXPECT_EQ(out.fields.size(), big.size());
  EXPECT_EQ(r.buffered(), 0u);
}

}  // namespace chat_protocol_test
