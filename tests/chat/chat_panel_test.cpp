// The chat panel's logic over the connection and the socket double: the chat
// switch, channels, input rules and throttle, and the rendering of every
// received packet into log lines.
#include "game/chat/chat_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "platform/key_value_store.h"
#include "platform/socket_client.h"
#include "util/text.h"

namespace chat_panel_test {

using namespace game;

namespace {

// Stands in for the widget behind the panel and keeps each appended line with its record, so tests
// can check order, colours and voice data without any drawing.
struct RecordingLog : RichTextLog {
  struct Entry {
    util::Json record;
    std::vector<LogElement> elements;
  };
  std::vector<Entry> lines;
  void appendText(const util::Json& record, const std::vector<LogElement>& elements) override {
    lines.push_back({record, elements});
  }
  // The line's texts, pictures as "<path>".
  std::vector<std::string> texts(size_t i) const {
    // at() throws for a line that was never written, so a wrong index fails the test instead of
    // reading stray memory.
    std::vector<std::string> out;
    for (const auto& e : lines.at(i).elements) out.push_back(e.isImage() ? "<" + e.image + ">" : e.text.text);
    return out;
  }
  // Looks at the first element only, which is enough for status lines made of a single text. For a
  // chat line it would return the tag, the name or an empty picture text.
  std::string lastText() const { return lines.empty() ? "" : lines.back().elements.at(0).text.text; }
};

std::string frame(const ChatWriter& w) { return frameChatPayload(w.payload()); }

// The panel is declared after chat and the logs because it works on them: it is built last and
// destroyed first. The callbacks capture this, so the rig has to stay where it was built.
struct Rig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::MemoryStore store;
  ConfigData tables;
  platform::FakeSocketClient* sock = nullptr;
  int uCheng = 0;
  double timeDiff = 0;
  std::vector<std::string> messages;
  std::vector<std::vector<RichElement>> banners;
  int newMarks = 0;
  std::vector<std::string> errors;
  RecordingLog world, club;
  Chat chat{director.getScheduler(), clock,
            [this] {
              auto s = std::make_unique<platform::FakeSocketClient>();
              sock = s.get();
              return s;
            },
            ChatIdentity{[] { return 1001LL; }, [] { return std::string("127.0.0.1:7001"); },
                         [this] { return timeDiff; }}};
  std::unique_ptr<ChatPanel> panel;

  explicit Rig(const char* disableChat = nullptr) {
    // The switch has to be in the store before init() runs, because init() decides from it whether
    // to connect. A null argument leaves the key unset, which is a case of its own.
    if (disableChat) store.set("disableChat", disableChat);
    // Title 7 is the one the line tests wear. Its last value, 3, is the star that picks the tag's
    // colour.
    tables.cfg_chenghao[7] = TitleRow{7, "용사", "", 3};
    ChatPanelServices s{clock, store, nullptr, {}, {}, {}, {}, {}, {}};
    s.tables = &tables;
    s.uCheng = [this] { return uCheng; };
    s.showMessage = [this](const std::string& m) { messages.push_back(m); };
    s.showSystemBroadcast = [this](const std::vector<RichElement>& e) { banners.push_back(e); };
    s.showNewChatMessage = [this] { ++newMarks; };
    s.errorTrap = [this](const std::string& e) { errors.push_back(e); };
    panel = std::make_unique<ChatPanel>(chat, s);
    // With the switch on, init() connects at once, so sock is already set when the constructor
    // returns. With "0" it stays null until chatSetup(1).
    panel->init(world, club);
    director.runWithScene(engine::Scene::create());
  }
  // Needs a client, so it can't be used on a rig that was switched off. The reply's third number
  // is the guild id, and 0 means no guild.
  void connectWithGuild(int32_t guild) {
    sock->connect();
    sock->receive(frame(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(guild)));
  }
  // Text line frames as the server sends them.
  void text(int32_t sender, const std::string& name, const util::Json& body,
            std::optional<int32_t> sex = {}) {
    ChatWriter w(kChatTextLine);
    w.putInt(sender).putString(name).putString(body.dump());
    // Without a value the field is left out altogether, so the panel has to cope with a frame that
    // ends after the body.
    if (sex) w.putInt(*sex);
    sock->receive(frame(w));
  }
  // The JSON bodies sent in text packets after the authentication.
  std::vector<util::Json> sentBodies() const {
    std::vector<util::Json> out;
    for (const auto& f : sock->sent()) {
      ChatFrameReader r;
      r.append(f);
      ChatFrame fr;
      // Each sent entry is one whole frame and gets its own reader. Authentication and voice
      // frames have other codes and are passed over, so the result counts text messages only.
      if (r.next(fr) != ChatFrameReader::Result::Frame || fr.code != kChatText) continue;
      ChatReader rd(fr.fields);
      // Fields are read strictly in order; this number stands before the body and has to be
      // consumed to reach it.
      rd.getInt();
      out.push_back(util::Json::parse(rd.getString()));
    }
    return out;
  }
};

// The innermost braces make an object and the pair around it an array, giving
// {"content":[{"msg":"m"}]} for "m". With one pair fewer, content would be a plain object.
util::Json body(const std::string& msg) { return {{"content", {{{"msg", msg}}}}}; }

}  // namespace

// ---- the chat switch

TEST(ChatPanelSwitch, UnsetSwitchIsOnAndConnectsAtEntry) {
  Rig r;
  // The key's name reads the other way round: "1" means chat is on and "0" means it is off. An
  // unset switch is written back as on.
  EXPECT_EQ(r.store.get("disableChat"), "1");
  ASSERT_NE(r.sock, nullptr);
  EXPECT_EQ(r.world.lastText(), "서버와 연결중...");
}

TEST(ChatPanelSwitch, SwitchedOffAtEntryWritesTheNoticeAndConnectsOnlyWhenSwitchedOn) {
  Rig r("0");
  EXPECT_EQ(r.sock, nullptr);
  ASSERT_EQ(r.world.lines.size(), 1u);
  EXPECT_EQ(r.world.lastText(),
            "이미 채팅을 종료하셨습니다，채팅을 하시려면 설정에서 채팅 기능을 활성화해주세요.");
  r.panel->chatSetup(0);  // no client: nothing
  EXPECT_EQ(r.world.lines.size(), 1u);
  r.panel->chatSetup(1);
  ASSERT_NE(r.sock, nullptr);
  EXPECT_EQ(r.world.lastText(), "서버와 연결중...");
  r.panel->chatSetup(1);  // a client exists: nothing
  EXPECT_EQ(r.world.lines.size(), 2u);
  r.panel->chatSetup(0);
  EXPECT_EQ(r.world.texts(2), std::vector<std::string>{"현재 채팅 종료..."});
  EXPECT_EQ(r.world.lastText(), "네트워크 연결 종료...");
  EXPECT_FALSE(r.chat.hasClient());
}

// ---- channels

TEST(ChatPanelChannels, GuildChannelNeedsAGuildAndSurvivesLeavingIt) {
  Rig r;
  std::vector<std::string> shown;
  r.panel->onChannelShown = [&](const std::string& c) { shown.push_back(c); };
  r.sock->connect();
  r.panel->onChannelButton();
  // Connected but not yet answered, the guild id is still 0, so the button is refused with a
  // message.
  EXPECT_EQ(r.panel->curChannel(), "world");
  EXPECT_EQ(r.messages, std::vector<std::string>{"길드에 가입하지 않으셨습니다"});
  r.sock->receive(frame(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(5)));
  r.panel->onChannelButton();
  EXPECT_EQ(r.panel->curChannel(), "club");
  // "world" is reported although the channel never left it, so this callback doesn't by itself
  // mean that the channel changed.
  EXPECT_EQ(shown, (std::vector<std::string>{"world", "club"}));
  EXPECT_EQ(ChatPanel::channelTitle("club"), "길드 채팅");
  // The title names the current channel, while the button names the one a press would lead to.
  EXPECT_EQ(ChatPanel::channelButtonTitle("club"), "월드 채팅");
  EXPECT_EQ(ChatPanel::channelTitle("world"), "월드 채팅");
  EXPECT_EQ(ChatPanel::channelButtonTitle("world"), "길드 채팅");

  std::string box = "길드 안녕";
  ASSERT_TRUE(r.panel->onSendButton(box));
  r.chat.updateClub(0);  // left the guild
  // Leaving the guild doesn't move the player out of the guild channel; only the button does, and
  // going back to world needs no guild.
  EXPECT_EQ(r.panel->curChannel(), "club");
  r.clock.advanceBy(11);
  box = "나갑니다";
  ASSERT_TRUE(r.panel->onSendButton(box));
  auto bodies = r.sentBodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]["cid"], 5);
  // The guild id is taken at the moment of sending, so the second line goes out with cid 0 and not
  // with the old 5.
  EXPECT_EQ(bodies[1]["cid"], 0);
  r.panel->onChannelButton();
  EXPECT_EQ(r.panel->curChannel(), "world");
}

// ---- input and throttle

TEST(ChatPanelInput, CleaningAndLimit) {
  struct Case {
    std::string typed, sent;
  };
  // Only double quotes and the typed pair backslash-n are removed. In "a\\nb\\n" the box holds a,
  // backslash, n, b, backslash, n and "ab" is left; in "back\\slash" the backslash is followed by
  // s and stays.
  const std::vector<Case> cases = {
      {"안녕", "안녕"},
      {"a\\nb\\n", "ab"},
      {"say \"hi\"", "say hi"},
      {"\"\"\"", ""},
      {"back\\slash", "back\\slash"},
      {"line\nbreak", "line\nbreak"},  // only the typed pair backslash-n goes
  };
  for (const auto& c : cases) EXPECT_EQ(ChatPanel::cleanInput(c.typed), c.sent) << c.typed;
  std::string forty;
  for (int i = 0; i < 41; ++i) forty += "가";
  // The limit counts characters, not bytes. Each of the 41 syllables takes three bytes in UTF-8,
  // so the 40 that remain are 120 bytes long.
  EXPECT_EQ(util::utf8Length(ChatPanel::limitInput(forty)), 40u);
  EXPECT_EQ(ChatPanel::limitInput("short"), "short");
}

TEST(ChatPanelInput, NothingIsSentWhileDisconnectedOrEmpty) {
  Rig r;
  std::string box = "hello";
  EXPECT_FALSE(r.panel->onSendButton(box));
  EXPECT_EQ(box, "hello");
  r.sock->connect();
  box = "\"\"";
  EXPECT_FALSE(r.panel->onSendButton(box));
  // The cleaned text is empty and nothing goes out, yet the box keeps what was typed, not the
  // cleaned form.
  EXPECT_EQ(box, "\"\"");
  EXPECT_TRUE(r.sentBodies().empty());
  // Refused sends leave the time at 0, so they don't start the throttle.
  EXPECT_EQ(r.panel->lastSendTime(), 0);
}

TEST(ChatPanelInput, TenSecondThrottle) {
  struct Step {
    double after;  // seconds since the first send
    bool sent;
  };
  // The wait must be longer than ten seconds, not equal to it: 10 is refused and 10.5 passes. The
  // next wait counts from 10.5, so 20.5 is exactly ten seconds and refused, while 20.6 passes.
  // Refused tries don't restart the wait, or 10.5 would fail after the try at 10.
  const std::vector<Step> steps = {{0, true},    {9, false},    {10, false},
                                   {10.5, true}, {20.5, false}, {20.6, true}};
  Rig r;
  r.sock->connect();
  double start = r.clock.now();
  size_t waitLines = 0;
  for (const auto& s : steps) {
    // Advances to an absolute time after the first send, so the table's values are not gaps
    // between steps.
    r.clock.advanceBy(start + s.after - r.clock.now());
    std::string box = "msg";
    bool sent = r.panel->onSendButton(box);
    EXPECT_EQ(sent, s.sent) << s.after;
    // The box is emptied only by a successful send; a refused text stays for another try.
    EXPECT_EQ(box, s.sent ? "" : "msg") << s.after;
    if (!s.sent) {
      ++waitLines;
      EXPECT_EQ(r.world.lastText(), "잠시만 기다려주세요...") << s.after;
    }
  }
  EXPECT_EQ(r.sentBodies().size(), 3u);
  EXPECT_EQ(waitLines, 3u);
}

TEST(ChatPanelInput, SentBodyCarriesTheWornTitleOnly) {
  Rig r;
  r.sock->connect();
  std::string box = "a";
  r.panel->onSendButton(box);
  r.uCheng = 7;
  r.clock.advanceBy(11);
  box = "b";
  r.panel->onSendButton(box);
  auto bodies = r.sentBodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], util::Json::parse(R"({"content":[{"msg":"a"}]})"));
  // chid appears only while a title is worn; with uCheng 0 the key is missing, not zero. Neither
  // body has a cid, since both were sent in the world channel.
  EXPECT_EQ(bodies[1], util::Json::parse(R"({"content":[{"msg":"b"}],"chid":7})"));
  EXPECT_TRUE(r.world.lines.size() == 2u);  // connecting + connected: nothing added by sending
}

TEST(ChatPanelInput, VoiceSendSharesTheThrottle) {
  Rig r;
  r.connectWithGuild(0);
  // A voice line without a url is refused before the throttle starts, otherwise the send right
  // after it would fail.
  EXPECT_FALSE(r.panel->doSendMsg3("", 1000));
  EXPECT_TRUE(r.panel->doSendMsg3("http://v/1", 1500));
  std::string box = "x";
  // The text is refused because the voice line has just started the shared wait.
  EXPECT_FALSE(r.panel->onSendButton(box));
  EXPECT_EQ(r.sock->sent().size(), 2u);  // authentication and the voice line
}

// ---- received lines

TEST(ChatPanelLines, TextLineElementsInOrder) {
  Rig r;
  r.connectWithGuild(0);
  // Drops the status lines written while connecting, so that index 0 is the first chat line.
  r.world.lines.clear();
  r.timeDiff = 40;  // device ahead of the server
  double serverNow = r.clock.now() - 40;
  util::Json b = {
      {"content", {{{"msg", "안녕"}}, {{"msg", "하세요"}}}}, {"chid", 7}, {"ts", serverNow - 180}};
  r.text(42, "철수", b, 1);
  ASSERT_EQ(r.world.lines.size(), 1u);
  EXPECT_EQ(r.world.texts(0), (std::vector<std::string>{"[용사]", "<res/ui/images/img_284.png>", "철수", "：",
                                                        "안녕", "하세요", "[3분 전]"}));
  // The order is title 0, sex icon 1, name 2, colon 3, the two message parts 4 and 5, time 6.
  // Title, icon and time are optional, so these indices hold for this line only.
  const auto& els = r.world.lines[0].elements;
  EXPECT_EQ(els[0].text.color, starToColor(3));
  EXPECT_EQ(els[2].text.color, engine::Color3(0, 0, 0));
  EXPECT_EQ(els[6].text.color, engine::Color3(128, 128, 128));
  EXPECT_EQ(els[2].text.size, 25);
  // A plain text line passes an empty record; voice lines fill it.
  EXPECT_TRUE(r.world.lines[0].record.empty());
  EXPECT_TRUE(r.club.lines.empty());
  EXPECT_EQ(r.panel->recentUids(), std::deque<std::string>{"42"});
  EXPECT_EQ(r.newMarks, 1);
}

TEST(ChatPanelLines, SexIconAndSystemSender) {
  struct Case {
    int32_t sender;
    std::optional<int32_t> sex;
    std::vector<std::string> texts;
    engine::Color3 nameColour;
  };
  const std::vector<Case> cases = {
      {5, 2, {"<res/ui/images/img_283.png>", "b", "：", "m"}, {0, 0, 0}},
      {5, 3, {"b", "：", "m"}, {0, 0, 0}},  // logged as incorrect, no icon
      {5, {}, {"b", "：", "m"}, {0, 0, 0}},
      {0, 1, {"b", "：", "m"}, {255, 0, 0}},  // the system: red, never an icon
  };
  for (const auto& c : cases) {
    Rig r;
    r.connectWithGuild(0);
    r.world.lines.clear();
    r.text(c.sender, "b", body("m"), c.sex);
    ASSERT_EQ(r.world.lines.size(), 1u);
    EXPECT_EQ(r.world.texts(0), c.texts) << c.sender;
    const auto& els = r.world.lines[0].elements;
    // Counted from the end, because an icon shifts everything after it. Name, colon and message
    // are the last three elements with or without one.
    EXPECT_EQ(els[els.size() - 3].text.color, c.nameColour);
    EXPECT_EQ(els.back().text.color, c.nameColour);
    // The system's sender id 0 is recorded like a player's, as "0".
    EXPECT_EQ(r.panel->recentUids().front(), std::to_string(c.sender));
  }
}

TEST(ChatPanelLines, GuildLineGoesToBothLogsTaggedAndRecordsBothLists) {
  Rig r;
  r.connectWithGuild(5);
  r.world.lines.clear();
  r.timeDiff = 30;
  util::Json b = body("길드원");
  b["cid"] = 5;
  r.text(8, "영희", b);
  ASSERT_EQ(r.club.lines.size(), 1u);
  ASSERT_EQ(r.world.lines.size(), 1u);
  // The cid in the body makes this a guild line, and both logs receive the same tagged elements.
  EXPECT_EQ(r.club.texts(0), (std::vector<std::string>{"[길드]", "영희", "：", "길드원"}));
  EXPECT_EQ(r.world.texts(0), r.club.texts(0));
  EXPECT_EQ(r.club.lines[0].elements[0].text.color, engine::Color3(0, 183, 0));
  EXPECT_EQ(r.panel->recentUids(), std::deque<std::string>{"8"});
  EXPECT_EQ(r.panel->recentUidsClub(), std::deque<std::string>{"8"});
  // Receiving a guild line also notes its arrival in server time, 30 s behind the device here. The
  // next authentication would carry this value.
  EXPECT_EQ(r.chat.clubRecentChatTS(), static_cast<int32_t>(std::floor(r.clock.now() - 30)));
}

TEST(ChatPanelLines, ColouredLines) {
  struct Case {
    int32_t code;
    engine::Color3 colour;
  };
  // 0 is red, 1 black and 2 green. Any other code tried, 3 as well as -1, comes out blue, so blue
  // acts as the fallback.
  const std::vector<Case> cases = {
      {0, {255, 0, 0}}, {1, {0, 0, 0}}, {2, {0, 255, 0}}, {3, {0, 0, 255}}, {-1, {0, 0, 255}}};
  Rig r;
  r.connectWithGuild(0);
  r.panel->addToIgnoreList(9);  // coloured lines are not filtered
  for (const auto& c : cases) {
    r.world.lines.clear();
    r.sock->receive(frame(ChatWriter(kChatColouredLine)
                              .putInt(9)
                              .putInt(c.code)
                              .putInt(0)
                              .putString("운영자")
                              .putString("공지")));
    ASSERT_EQ(r.world.lines.size(), 1u) << c.code;
    // Name and text are joined into one element here, unlike a text line with its separate name,
    // colon and message.
    EXPECT_EQ(r.world.texts(0), std::vector<std::string>{"운영자：공지"});
    EXPECT_EQ(r.world.lines[0].elements[0].text.color, c.colour) << c.code;
  }
  EXPECT_TRUE(r.club.lines.empty());
  // The same sender is recorded once per line, five times in all, which stays under the list's
  // limit of twelve.
  EXPECT_EQ(r.panel->recentUids().size(), cases.size());
}

TEST(ChatPanelLines, BroadcastGoesToTheWorldLogAndTheBanner) {
  Rig r;
  r.connectWithGuild(0);
  r.world.lines.clear();
  r.sock->receive(frame(
      ChatWriter(kChatBroadcast).putString(R"([{"text":"축하","color":[255,0,0]},{"text":"!","size":30}])")));
  ASSERT_EQ(r.world.lines.size(), 1u);
  EXPECT_EQ(r.world.texts(0), (std::vector<std::string>{"축하", "!"}));
  ASSERT_EQ(r.banners.size(), 1u);
  EXPECT_EQ(r.banners[0][0].color, engine::Color3(255, 0, 0));
  EXPECT_EQ(r.banners[0][1].size, 30);
  EXPECT_TRUE(r.panel->recentUids().empty());
  // A body that is not an array of elements shows nothing; the next frame is read.
  r.sock->receive(frame(ChatWriter(kChatBroadcast).putString(R"({"text":"x"})")) +
                  frame(ChatWriter(kChatBroadcast).putString(R"([{"text":"다음"}])")));
  EXPECT_EQ(r.errors.size(), 1u);
  ASSERT_EQ(r.world.lines.size(), 2u);
  EXPECT_EQ(r.world.texts(1), std::vector<std::string>{"다음"});
  // The broken body adds neither a log line nor a banner, so both counts grow by one for the good
  // frame only.
  EXPECT_EQ(r.banners.size(), 2u);
}

TEST(ChatPanelLines, VoiceLineCarriesItsRecordAndRecordsNoWorldSpeaker) {
  Rig r;
  r.connectWithGuild(5);
  r.world.lines.clear();
  // In a voice frame the sex stands before the name, while in a text line it is an optional last
  // field.
  auto voice = [&](int32_t sender, const std::string& b) {
    r.sock->receive(
        frame(ChatWriter(kChatVoiceLine).putInt(sender).putInt(2).putString("민수").putString(b)));
  };
  voice(11, R"({"url":"http://v/9","time":7200,"say":1,"cid":5})");
  ASSERT_EQ(r.world.lines.size(), 1u);
  ASSERT_EQ(r.club.lines.size(), 1u);
  // The line ends at the colon: the voice itself travels in the record, not as an element.
  EXPECT_EQ(r.world.texts(0),
            (std::vector<std::string>{"[길드]", "<res/ui/images/img_283.png>", "민수", "："}));
  // The record is put together from the packet: uid and name from its fields, url and time from
  // the body. isSayed and pathUrl start at 0, even though the body has say set to 1.
  EXPECT_EQ(r.world.lines[0].record, util::Json::parse(R"({"isSayed":0,"pathUrl":0,"uid":11,"time":7200,
                                                           "uname":"민수","url":"http://v/9"})"));
  EXPECT_EQ(r.club.lines[0].record, r.world.lines[0].record);
  // A guild text line enters both speaker lists, but a guild voice line enters only the guild's.
  EXPECT_TRUE(r.panel->recentUids().empty());
  EXPECT_EQ(r.panel->recentUidsClub(), std::deque<std::string>{"11"});
  voice(12, R"({"say":1})");  // neither url nor time
  EXPECT_EQ(r.world.lines.size(), 1u);
}

TEST(ChatPanelLines, IgnoredPlayersTextAndVoiceVanish) {
  Rig r;
  r.connectWithGuild(0);
  r.world.lines.clear();
  r.panel->addToIgnoreList(13);
  r.text(13, "x", body("spam"));
  r.sock->receive(
      frame(ChatWriter(kChatVoiceLine).putInt(13).putInt(1).putString("x").putString(R"({"url":"u"})")));
  EXPECT_TRUE(r.world.lines.empty());
  EXPECT_TRUE(r.panel->recentUids().empty());
  r.text(14, "y", body("ok"));
  // A line from another player still arrives, which shows that the filter goes by sender and that
  // the ignored frames didn't stall reading.
  EXPECT_EQ(r.world.lines.size(), 1u);
}

TEST(ChatPanelSpeakers, TwelveNewestFirstWithRepeats) {
  std::deque<std::string> list;
  for (int uid = 1; uid <= 13; ++uid) ChatPanel::addToRecentUids(list, uid);
  // Thirteen entries go in at the front and the oldest, "1", falls off the back, leaving "13" down
  // to "2".
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list.front(), "13");
  EXPECT_EQ(list.back(), "2");
  ChatPanel::addToRecentUids(list, 13);
  EXPECT_EQ(list[0], "13");
  // Repeats are kept. The second "13" takes a place of its own and pushes "2" out.
  EXPECT_EQ(list[1], "13");
  EXPECT_EQ(list.back(), "3");
}

TEST(ChatPanelSpeakers, AvatarGrid) {
  EXPECT_EQ(ChatPanel::recentAvatarPosition(0, 400), engine::Vec2(0, 400));
  EXPECT_EQ(ChatPanel::recentAvatarPosition(3, 400), engine::Vec2(360, 400));
  EXPECT_EQ(ChatPanel::recentAvatarPosition(4, 400), engine::Vec2(0, 280));
  // Four columns of 120 units, with rows going down from the given top. Index 11 is column 3, row
  // 2: x is 3 * 120 = 360 and y is 400 - 2 * 120 = 160. Twelve speakers fill exactly three rows.
  EXPECT_EQ(ChatPanel::recentAvatarPosition(11, 400), engine::Vec2(360, 160));
}

}  // namespace chat_panel_test
