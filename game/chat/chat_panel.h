// The chat panel's logic: two channels (world and guild), the input rules and
// the send throttle, the rendering of every received line into log lines,
// the recent speakers, the ignore list and the chat switch. It knows no
// widget: the battle screen's panel (chat_panel_view.h) shows its logs and
// forwards its buttons here.
#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/chat/chat.h"
#include "game/core/rich_element.h"
#include "game/kit/rich_text_scroll.h"
#include "platform/key_value_store.h"
#include "util/clock.h"
#include "util/json.h"

namespace game {

class ConfigData;

// What the panel uses of the rest of the client.
struct ChatPanelServices {
  const util::Clock& clock;
  platform::KeyValueStore& store;
  const ConfigData* tables = nullptr;  // titles (cfg_chenghao); none: no title tags
  std::function<int()> uCheng;         // the worn title of the player, 0 none
  // The rich-text element builder (the configured game font); plain elements when unset.
  std::function<RichElement(std::string text, float size, engine::Color3 colour)> rte;
  std::function<void(const std::string&)> showMessage;                       // a floating message
  std::function<void(const std::vector<RichElement>&)> showSystemBroadcast;  // the banner
  std::function<void()> showNewChatMessage;                                  // mark the chat button
  std::function<void(const std::string&)> errorTrap;  // a received frame that could not be shown
};

class ChatPanel {
 public:
  static constexpr size_t kMaxInputCharacters = 40;
  static constexpr size_t kMaxRecent = 12;
  static constexpr double kSendInterval = 10.0;
  static constexpr const char* kWorld = "world";
  static constexpr const char* kClub = "club";

  ChatPanel(Chat& chat, ChatPanelServices services);

  // Binds the two logs and the connection's events, then applies the chat
  // switch: an unset "disableChat" becomes "1"; "0" writes the switched-off
  // notice and stays unconnected.
  void init(RichTextLog& worldLog, RichTextLog& clubLog);
  // 0 closes a live client (with "현재 채팅 종료..."), 1 connects when there is none.
  void chatSetup(int flag);

  // ---- channels
  const std::string& curChannel() const { return curChannel_; }
  // From world: to club when the player has a guild, else "길드에 가입하지 않으셨습니다".
  // From club: to world. Then the view shows the channel.
  void onChannelButton();
  std::function<void(const std::string& channel)> onChannelShown;
  // The title of the screen and of the channel button for a channel.
  static std::string channelTitle(const std::string& channel);
  static std::string channelButtonTitle(const std::string& channel);
  RichTextLog* currentLog() const;

  // ---- input
  // What the input box keeps of a typed text: its first 40 characters.
  static std::string limitInput(const std::string& typed);
  // The text as it is sent: without any backslash-n pair and without double quotes.
  static std::string cleanInput(const std::string& text);
  // The send button with the input box's text. True when the line went out;
  // the box is then emptied. Otherwise the text stays in the box.
  bool onSendButton(std::string& boxText);
  // The voice service's upload result; the same throttle as for text.
  bool doSendMsg3(const std::string& url, double durationMs);

  // ---- received lines
  void onChat1022(const ChatTextLine& line);
  void onChat1023(const ChatColouredLine& line);
  void onChat1024(const ChatBroadcast& b);
  void onChat1025(const ChatVoiceLine& line);

  // ---- speakers and ignore list
  static void addToRecentUids(std::deque<std::string>& list, long long uid);
  const std::deque<std::string>& recentUids() const { return recentUids_; }
  const std::deque<std::string>& recentUidsClub() const { return recentUidsClub_; }
  const std::deque<std::string>& recentOf(const std::string& channel) const;
  void addToIgnoreList(long long uid) { ignorelist_.insert(uid); }
  bool isIgnored(long long uid) const { return ignorelist_.count(uid) != 0; }

  // ---- the recent-speakers dialog
  // The top-left corner of the k-th avatar (0-based), four to a row of 120-point cells.
  static engine::Vec2 recentAvatarPosition(size_t k, float panelHeight);

  double lastSendTime() const { return lastSendTime_; }
  Chat& chat() { return chat_; }

 private:
  RichElement rte(std::string text, engine::Color3 colour, float size = 25) const;
  void titleTag(long long chid, std::vector<LogElement>& out) const;
  void sexIcon(int sex, std::vector<LogElement>& out) const;
  void appendWorld(const util::Json& record, const std::vector<LogElement>& line);
  void markNew();

  Chat& chat_;
  ChatPanelServices services_;
  RichTextLog* worldLog_ = nullptr;
  RichTextLog* clubLog_ = nullptr;
  std::string curChannel_ = kWorld;
  double lastSendTime_ = 0;
  std::deque<std::string> recentUids_, recentUidsClub_;
  std::set<long long> ignorelist_;
};

}  // namespace game
