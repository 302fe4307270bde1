// Typed replies: decoding at the edge, refusals, replies of the wrong shape,
// owners that are gone, and failures handed to the caller.
#include "game/core/reply.h"

#include "game/kit/alert_manager.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "tests/core/core_fixture.h"

namespace coretest::reply_test {
namespace {

using game::Reply;
using util::Json;

// Plain target of the field table below. The defaults are what a field keeps when nothing is read
// into it.
struct Gift {
  double coin = 0;
  std::string name;
};
// Places count from 1 and place 1 is the result code, so [1, 500, "금화"] gives coin 500 and name
// "금화". The table is built on the first call and lives until the program ends, so the reference
// stays valid.
const util::FieldTable<Gift>& giftFields() {
  static const auto t = util::FieldTable<Gift>().at(2, &Gift::coin).at(3, &Gift::name);
  return t;
}

// A row's coin is compared only when the reply is a success, its code and text only when it is a
// refusal. A payload without a usable result array comes out as code 0 with the malformed text,
// which tells it apart from a server refusal with code 0 and its own text.
TEST(ReplyDecoding, SuccessRefusalAndWrongShape) {
  auto decode = game::resultOf(giftFields());
  struct Case {
    const char* payload;
    bool ok;
    int code;
    const char* text;
    double coin;
  } cases[] = {
      {R"([1, 500, "금화"])", true, 0, "", 500},
      {R"(["1", "7"])", true, 0, "", 7},  // numeric text is a number
      {R"([0, "이미 받았습니다"])", false, 0, "이미 받았습니다", 0},
      {R"([3, "레벨 부족"])", false, 3, "레벨 부족", 0},
      {R"([2])", false, 2, "", 0},
      {R"({"coin": 1})", false, 0, game::kMalformedReply, 0},  // not a result array
      {R"([])", false, 0, game::kMalformedReply, 0},
      {R"(null)", false, 0, game::kMalformedReply, 0},
  };
  for (const Case& c : cases) {
    Reply<Gift> r = game::decodeReply<Gift>("getGift", decode, Json::parse(c.payload));
    EXPECT_EQ(r.ok(), c.ok) << c.payload;
    if (r) {
      EXPECT_DOUBLE_EQ(r->coin, c.coin) << c.payload;
    } else {
      EXPECT_EQ(r.refusal().code, c.code) << c.payload;
      EXPECT_EQ(r.text(), c.text) << c.payload;
      // A refusal holds no value, so callers must test the reply before reading it.
      EXPECT_THROW(r.value(), std::logic_error);
    }
  }
}

TEST(ReplyDecoding, ACustomReaderThatThrowsIsARefusalNotACrash) {
  auto decode = game::resultRead<int>([](const Json& r) -> int {
    // The reader signals a wrong shape by throwing, and decodeReply turns that into a refusal.
    // Place 2 of [1, [1, 2, 3]] is the inner list, so the good reply decodes to its size, 3.
    if (!util::at(r, 2).is_array()) throw game::ReplyShapeError("place 2 is not a list");
    return static_cast<int>(util::at(r, 2).size());
  });
  EXPECT_EQ(*game::decodeReply<int>("getBag", decode, Json::parse(R"([1, [1, 2, 3]])")), 3);
  Reply<int> bad = game::decodeReply<int>("getBag", decode, Json::parse(R"([1, "x"])"));
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.text(), game::kMalformedReply);
}

class ReplyCall : public CoreTest {
 protected:
  std::vector<Reply<Gift>> got;
  // Stands for the screen that asked. Only its lifetime matters; the number inside is not read.
  std::shared_ptr<int> owner = std::make_shared<int>(1);
  void send(game::CallOptions o = {}) {
    game::call<Gift>(*client, "getGift", Json::array(), owner, game::resultOf(giftFields()),
                     [this](const Reply<Gift>& r) { got.push_back(r); }, o);
  }
  // Gives an empty string both when no alert is open and when the open one is of another type,
  // since dynamic_cast yields null for either.
  std::string alertTitle() {
    auto* y = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    return y ? ui::child<ui::Text>(y->root.get(), "lbl_title")->getString() : "";
  }
};

TEST_F(ReplyCall, AReplyReachesItsOwnerDecoded) {
  send();
  // The outer array is the envelope with its own status; the inner [1, 250, "보상"] is the result
  // that giftFields reads.
  reply(0, R"([1, [1, 250, "보상"], ""])");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0]);
  EXPECT_EQ(got[0]->name, "보상");
  send();
  // The envelope succeeds here and the inner result refuses, so the refusal reaches done even
  // without failuresToDone.
  reply(1, R"([1, [0, "오늘은 이미 받았습니다"], ""])");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].text(), "오늘은 이미 받았습니다");
}

TEST_F(ReplyCall, AReplyForAnOwnerThatHasGoneIsDropped) {
  send();
  // The body answered below is a good one, so an empty got can only come from the owner being
  // gone.
  owner.reset();
  reply(0, R"([1, [1, 250, "보상"], ""])");
  EXPECT_TRUE(got.empty());
}

TEST_F(ReplyCall, FailuresGoToTheChannelUnlessTheCallerTakesThem) {
  // By default the channel shows its own alert and done hears nothing.
  send();
  reply(0, R"([0, "세션이 만료되었습니다", ""])");
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(alertTitle(), "서버 오류");
  // Closed so that the check for no alert at the end of each case below sees only what that case
  // did.
  client->alertManager().closeAlert();

  struct Case {
    const char* what;
    std::function<void(platform::FakeHttpClient&, size_t)> answer;
    const char* text;
  } cases[] = {
      {"envelope refusal", [](platform::FakeHttpClient& h, size_t i) { h.answerOk(i, R"([0, "세션이 만료되었습니다", ""])"); },
       "세션이 만료되었습니다"},
      {"status as text", [](platform::FakeHttpClient& h, size_t i) { h.answerOk(i, R"(["1", [1, 2, "x"], ""])"); },
       game::kMalformedReply},
      {"null body", [](platform::FakeHttpClient& h, size_t i) { h.answerOk(i, "null"); }, game::kMalformedReply},
      {"unknown status", [](platform::FakeHttpClient& h, size_t i) { h.answerOk(i, R"([7, [1, 2, "x"], ""])"); },
       game::kMalformedReply},
      {"not JSON", [](platform::FakeHttpClient& h, size_t i) { h.answerOk(i, "<html>"); }, game::kMalformedReply},
      {"transport", [](platform::FakeHttpClient& h, size_t i) { h.answerFailure(i, "connection refused"); },
       game::kNetworkFailure},
  };
  for (const Case& c : cases) {
    got.clear();
    // Taken before sending, this is the index of the request about to be made. It starts at 1
    // here, after the send above.
    size_t i = s.http.requests().size();
    send({.failuresToDone = true});
    c.answer(s.http, i);
    frame();
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_FALSE(got[0]) << c.what;
    EXPECT_EQ(got[0].text(), c.text) << c.what;
    // A failure is told once: handed to the caller, it must not also raise the channel's alert.
    EXPECT_EQ(client->alertManager().curAlert(), nullptr) << c.what;
  }
}

TEST_F(ReplyCall, AFailingDoneGoesToTheTrapAndIsNotCalledAgain) {
  int calls = 0;
  // failuresToDone is set on purpose. An exception thrown by done must not be taken for a failed
  // request and handed to the same done again, which would make calls 2.
  game::call<Gift>(*client, "getGift", Json::array(), owner, game::resultOf(giftFields()),
                   [&](const Reply<Gift>&) {
                     ++calls;
                     throw std::runtime_error("the screen failed");
                   },
                   {.failuresToDone = true});
  reply(0, R"([1, [1, 250, "보상"], ""])");
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_NE(client->errorTrapper().reported()[0].find("the screen failed"), std::string::npos);
}

// A reply nested far deeper than any real one (70,000 levels, about 140 KB)
// is a malformed reply: refused before it is parsed, logged cut short, and
// the program goes on. Shallower but still wrong-shaped trees are logged cut
// to a bounded length, however long they are.
TEST_F(ReplyCall, ADeeplyNestedReplyIsAMalformedReplyNotACrash) {
  // nested(2, "1") gives [[1]].
  auto nested = [](size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"70,000 levels in the payload", R"([1, {"a": )" + nested(70000, "1") + R"(}, ""])"},
      {"500,000 levels in the payload", R"([1, {"a": )" + nested(500000, "1") + R"(}, ""])"},
      {"70,000 levels around the envelope", nested(70000, R"([1, [1, 2, "x"], ""])")},
      {"70,000 objects", std::string(R"([1, )") + [] {
         // With 2 in place of 70000 this builds {"k":{"k":1}}, so depth made of objects is covered
         // as well as depth made of arrays.
         std::string s;
         for (int i = 0; i < 70000; ++i) s += R"({"k":)";
         s += "1";
         s += std::string(70000, '}');
         return s;
       }() + R"(, ""])"},
      {"a wide wrong-shaped payload", R"([1, {"a": [)" + [] {
         // 200,001 zeros in one flat list, about 400 KB. It is shallow enough to parse and fails
         // only because the payload is an object, not a result array, so it tests the cut of the
         // log rather than the depth limit.
         std::string s = "0";
         for (int i = 0; i < 200000; ++i) s += ",0";
         return s;
       }() + R"(]}, ""])"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the size checked below is what this one reply logged.
    LogCapture log;
    got.clear();
    size_t i = s.http.requests().size();
    send({.failuresToDone = true});
    s.http.answerOk(i, c.body);
    frame();
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_FALSE(got[0]) << c.what;
    EXPECT_EQ(got[0].text(), game::kMalformedReply) << c.what;
    EXPECT_LT(log.text().size(), 4096u) << c.what;
  }
}

}  // namespace
}  // namespace coretest
