/*
 * Renders received chat records as coloured log lines and applies the input rules and the throttle
 * before a message goes to Chat. init() installs the handlers first and applies the chat switch
 * last, so even the first connection lines reach the world log. A guild line goes to both logs,
 * while the other lines go to the world log alone. Text and voice sending share one timestamp, and
 * the current channel decides whether a message carries the guild id.
 */
#include "game/chat/chat_panel.h"

#include <cmath>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

constexpr engine::Color3 kBlackText = colors::Black;
constexpr engine::Color3 kRedText = colors::Red;
constexpr engine::Color3 kGreyText = colors::Grey;
constexpr engine::Color3 kClubTagGreen = colors::DarkGreen;

const char* const kColon = "：";
const char* const kClubTag = "[길드]";

}  // namespace

ChatPanel::ChatPanel(Chat& chat, ChatPanelServices services) : chat_(chat), services_(std::move(services)) {}

RichElement ChatPanel::rte(std::string text, engine::Color3 colour, float size) const {
  // The service takes size before colour, the reverse of this method's own order.
  if (services_.rte) return services_.rte(std::move(text), size, colour);
  RichElement e;
  e.text = std::move(text);
  e.size = size;
  e.color = colour;
  return e;
}

void ChatPanel::init(RichTextLog& worldLog, RichTextLog& clubLog) {
  // Only pointers are kept, so both logs must live as long as lines can arrive.
  worldLog_ = &worldLog;
  clubLog_ = &clubLog;

  ChatHandlers h;
  h.statusLine = [this](const std::string& text, engine::Color3 colour) {
    if (worldLog_) worldLog_->appendText(util::Json::object(), {LogElement::ofText(rte(text, colour))});
  };
  h.onChat1022 = [this](const ChatTextLine& l) { onChat1022(l); };
  h.onChat1023 = [this](const ChatColouredLine& l) { onChat1023(l); };
  h.onChat1024 = [this](const ChatBroadcast& b) { onChat1024(b); };
  h.onChat1025 = [this](const ChatVoiceLine& l) { onChat1025(l); };
  h.errorTrap = services_.errorTrap;
  chat_.setHandlers(std::move(h));

  // Despite its name the key holds "1" while the chat is on.
  std::string value = services_.store.get("disableChat");
  if (value.empty()) {
    value = "1";
    services_.store.set("disableChat", value);
  }
  // The stored text is converted to a number and cut to an integer. A flag other than 0 or 1
  // writes no notice here and makes chatSetup() do nothing.
  int flag = static_cast<int>(util::toNumber(util::Json(value)));
  // The notice is written here because chatSetup(0) stays silent when there is no client to close.
  if (flag == 0) {
    worldLog_->appendText(
        util::Json::object(),
        {LogElement::ofText(rte("이미 채팅을 종료하셨습니다，채팅을 하시려면 설정에서 채팅 기능을 "
                                "활성화해주세요.",
                                kBlackText))});
  }
  chatSetup(flag);
}

void ChatPanel::chatSetup(int flag) {
  if (flag == 0) {
    if (chat_.hasClient()) {
      // Written before close(), so this notice stands above the line that the close event adds.
      if (worldLog_)
        worldLog_->appendText(util::Json::object(),
                              {LogElement::ofText(rte("현재 채팅 종료...", kBlackText))});
      chat_.close();
    }
  } else if (flag == 1) {
    // A client exists from connect() on, even before the server answers, so repeating flag 1 does
    // not start a second connection.
    if (!chat_.hasClient()) chat_.connect();
  }
}

// ---- channels

std::string ChatPanel::channelTitle(const std::string& channel) {
  return channel == kClub ? "길드 채팅" : "월드 채팅";
}

std::string ChatPanel::channelButtonTitle(const std::string& channel) {
  // The button names the channel it leads to, so the two titles are swapped against
  // channelTitle().
  return channel == kClub ? "월드 채팅" : "길드 채팅";
}

void ChatPanel::onChannelButton() {
  if (curChannel_ == kWorld) {
    if (chat_.myClubId() == 0) {
      if (services_.showMessage) services_.showMessage("길드에 가입하지 않으셨습니다");
    } else {
      curChannel_ = kClub;
    }
  } else {
    curChannel_ = kWorld;
  }
  // Called even when the switch was refused; the view then simply shows the same channel again.
  if (onChannelShown) onChannelShown(curChannel_);
}

// Null until init() has run, which is why the callers test it.
RichTextLog* ChatPanel::currentLog() const { return curChannel_ == kClub ? clubLog_ : worldLog_; }

// ---- input

std::string ChatPanel::limitInput(const std::string& typed) {
  // The limit counts characters, not bytes: forty Korean syllables take 120 bytes in UTF-8 and
  // still fit.
  return util::utf8Prefix(typed, kMaxInputCharacters);
}

std::string ChatPanel::cleanInput(const std::string& text) {
  // The pattern is the two typed characters backslash and n, so a real line break is left alone.
  // Text made only of quotes comes out empty, and onSendButton() then refuses it.
  std::string out = util::replaceAll(text, "\\n", "");
  return util::replaceAll(std::move(out), "\"", "");
}

bool ChatPanel::onSendButton(std::string& boxText) {
  std::string text = cleanInput(boxText);
  // Refused without a notice and without touching the throttle; the waiting notice below is only
  // for messages sent too soon.
  if (text.empty() || !chat_.connected()) return false;
  double now = services_.clock.now();
  // The comparison is strict: after a send at 100, a try at 110 is refused and one at 110.1 goes
  // out. A refused try does not restart the wait.
  if (now - lastSendTime_ > kSendInterval) {
    ChatMessage m;
    m.content.push_back(text);
    if (services_.uCheng) m.chid = services_.uCheng();
    if (curChannel_ == kClub) {
      m.cid = chat_.myClubId();
      m.sendCid = true;
    }
    chat_.doSendMsg(encodeChatMessage(m));
    boxText.clear();
    lastSendTime_ = now;
    return true;
  }
  if (RichTextLog* log = currentLog()) {
    log->appendText(util::Json::object(), {LogElement::ofText(rte("잠시만 기다려주세요...", kBlackText))});
  }
  return false;
}

bool ChatPanel::doSendMsg3(const std::string& url, double durationMs) {
  if (url.empty() || durationMs <= 0 || !chat_.connected()) return false;
  double now = services_.clock.now();
  // The same lastSendTime_ as for text, so a text sent at 100 also holds back a voice message
  // until after 110.
  if (now - lastSendTime_ > kSendInterval) {
    ChatVoiceBody v;
    v.url = url;
    v.time = durationMs;
    if (services_.uCheng) v.chid = services_.uCheng();
    if (curChannel_ == kClub) {
      v.cid = chat_.myClubId();
      v.sendCid = true;
    }
    chat_.sendVoice(encodeChatVoiceBody(v));
    lastSendTime_ = now;
    return true;
  }
  if (RichTextLog* log = currentLog()) {
    log->appendText(util::Json::object(), {LogElement::ofText(rte("잠시만 기다려주세요...", kBlackText))});
  }
  return false;
}

// ---- received lines

void ChatPanel::titleTag(long long chid, std::vector<LogElement>& out) const {
  // No title, no tables or an unknown title id all leave the line without a tag.
  if (chid == 0 || !services_.tables) return;
  const TitleRow* row = services_.tables->title(static_cast<int>(chid));
  if (!row) return;
  out.push_back(LogElement::ofText(rte("[" + row->name + "]", starToColor(row->type))));
}

void ChatPanel::sexIcon(int sex, std::vector<LogElement>& out) const {
  // Any other value is logged and adds no icon, and the line itself is still shown.
  if (sex == 1) {
    out.push_back(LogElement::ofImage("res/ui/images/img_284.png"));
  } else if (sex == 2) {
    out.push_back(LogElement::ofImage("res/ui/images/img_283.png"));
  } else {
    util::logLine("incorrect sex: " + std::to_string(sex));
  }
}

void ChatPanel::markNew() {
  if (services_.showNewChatMessage) services_.showNewChatMessage();
}

void ChatPanel::appendWorld(const util::Json& record, const std::vector<LogElement>& line) {
  if (worldLog_) worldLog_->appendText(record, line);
}

void ChatPanel::onChat1022(const ChatTextLine& l) {
  // Sender 0 bypasses the ignore list, is drawn in red and gets no icon. An ignored speaker is
  // dropped before anything changes: no log line, no recent entry, no new guild time.
  if (l.senderId != 0 && isIgnored(l.senderId)) return;
  ChatMessage m = parseChatMessage(l.body);
  engine::Color3 c = l.senderId == 0 ? kRedText : kBlackText;

  std::vector<LogElement> line;
  titleTag(m.chid, line);
  if (l.sex && l.senderId != 0) sexIcon(*l.sex, line);
  line.push_back(LogElement::ofText(rte(l.name, c)));
  line.push_back(LogElement::ofText(rte(kColon, c)));
  for (const auto& msg : m.content) line.push_back(LogElement::ofText(rte(msg, c)));
  // A message without a time gets no age. With serverNow() at 1000 and ts at 940, timeAgoStr()
  // receives 60 seconds.
  if (m.ts > 0) {
    // The line's time is the server's; so is the "now" it is measured against.
    line.push_back(LogElement::ofText(rte("[" + timeAgoStr(chat_.serverNow() - m.ts) + "]", kGreyText)));
  }

  const util::Json record = util::Json::object();
  if (m.cid != 0) {
    // The tag is put in front before either log is written, so the world log shows it too. The
    // full order is guild tag, title, icon, name, colon, text, age.
    line.insert(line.begin(), LogElement::ofText(rte(kClubTag, kClubTagGreen)));
    if (clubLog_) clubLog_->appendText(record, line);
    addToRecentUids(recentUidsClub_, l.senderId);
    // Records the server time of arrival, not m.ts; Chat::doAuth() sends it after a reconnect.
    chat_.noteClubLine();
  }
  appendWorld(record, line);
  addToRecentUids(recentUids_, l.senderId);
  markNew();
}

void ChatPanel::onChat1023(const ChatColouredLine& l) {
  engine::Color3 c;
  // Numbers outside 0 to 2 fall to the default, so c is set whatever the server sends.
  switch (l.colour) {
    case 0:
      c = colors::Red;
      break;
    case 1:
      c = colors::Black;
      break;
    case 2:
      c = colors::Green;
      break;
    default:
      c = colors::PureBlue;
      break;
  }
  appendWorld(util::Json::object(), {LogElement::ofText(rte(l.name + kColon + l.text, c))});
  markNew();
  addToRecentUids(recentUids_, l.senderId);
}

void ChatPanel::onChat1024(const ChatBroadcast& b) {
  std::vector<RichElement> elements;
  // Each parsed piece is rebuilt through rte() to get the configured font but keeps its own colour
  // and size. The log line and the banner then use the same elements.
  for (const auto& e : parseRichTextData(b.body))
    elements.push_back(rte(e.text, e.color, static_cast<float>(e.size)));
  std::vector<LogElement> line;
  for (const auto& e : elements) line.push_back(LogElement::ofText(e));
  appendWorld(util::Json::object(), line);
  if (services_.showSystemBroadcast) services_.showSystemBroadcast(elements);
  markNew();
}

void ChatPanel::onChat1025(const ChatVoiceLine& l) {
  if (l.senderId != 0 && isIgnored(l.senderId)) return;
  ChatVoiceBody v = parseChatVoiceBody(l.body);
  // Either field is enough to show the line; a body with neither is dropped.
  if (!v.hasUrl && !v.hasTime) return;

  std::vector<LogElement> line;
  titleTag(v.chid, line);
  if (l.senderId != 0) sexIcon(l.sex, line);
  line.push_back(LogElement::ofText(rte(l.name, kBlackText)));
  line.push_back(LogElement::ofText(rte(kColon, kBlackText)));
  // Text lines pass an empty record, but a voice line hands the log its address, duration and
  // speaker along with the visible elements.
  util::Json record = {{"isSayed", 0},   {"pathUrl", 0},    {"uid", l.senderId},
                       {"time", v.time}, {"uname", l.name}, {"url", v.url}};
  if (v.cid != 0) {
    line.insert(line.begin(), LogElement::ofText(rte(kClubTag, kClubTagGreen)));
    if (clubLog_) clubLog_->appendText(record, line);
    addToRecentUids(recentUidsClub_, l.senderId);
    chat_.noteClubLine();
  }
  appendWorld(record, line);
  markNew();
}

// ---- speakers

void ChatPanel::addToRecentUids(std::deque<std::string>& list, long long uid) {
  // Newest first, with repeats kept: lines from 7, 9 and 7 give "7", "9", "7". Each call adds one
  // entry, so removing one from the back is enough to hold the limit of 12.
  list.push_front(std::to_string(uid));
  if (list.size() > kMaxRecent) list.pop_back();
}

const std::deque<std::string>& ChatPanel::recentOf(const std::string& channel) const {
  return channel == kClub ? recentUidsClub_ : recentUids_;
}

engine::Vec2 ChatPanel::recentAvatarPosition(size_t k, float panelHeight) {
  // For k = 5 the column and the row are both 1, so a panel 400 high gives (120, 280). The height
  // counts upwards, so lower rows subtract more.
  size_t c = k % 4, r = k / 4;
  return {static_cast<float>(c) * 120.0f, panelHeight - static_cast<float>(r) * 120.0f};
}

}  // namespace game
