// Floating messages (short texts in the middle of the screen over
// everything, z 100, stacked 40 px apart, leaving strictly in order), the
// message that rises from a widget, the paced lists, and the queue of
// broadcast banners that slide through a strip at the top of the game screen.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/data/prop_table.h"
#include "game/core/rich_element.h"

namespace game {

class Client;

struct MessageEntry {
  std::string message;
  std::optional<engine::Color3> color;  // green when missing
};

class MessageManager {
 public:
  explicit MessageManager(Client& client) : client_(client) {}

  void show(const std::string& text, engine::Color3 color = kGreenText);
  void showRTE(const RichMessage& elements);
  void showMessageDelay(std::vector<MessageEntry> entries, double interval = 0);
  void showEquipChange(const PropTable& oldProps, const PropTable& newProps);
  // Also ends the banner and empties its queue when the player is not in the
  // game (the shell's marker is not 0).
  void purgeMessages();
  void showMessageNode(engine::Node& widget, const std::string& text, engine::Color3 color = kGreenText,
                       float fontSize = 35, float lift = 40);
  void showSystemBroadcast(const RichMessage& elements);

  // The player leaves the game: the floating messages go, and so do the
  // banner on screen and every banner waiting, which would otherwise wait
  // for ever behind a banner whose game root has gone.
  void leaveGame();
  // The context goes: everything it put on the stage leaves it.
  void purgeAll();

  const std::vector<engine::Node::Ptr>& messageList() const { return messageList_; }
  std::optional<engine::Vec2> lastPos() const { return lastPos_; }
  const std::deque<RichMessage>& systemBroadcastList() const { return systemBroadcastList_; }
  engine::Node* bannerStrip() const { return banner_.get(); }

  static constexpr int kMessageZ = 100;
  static constexpr int kBannerZ = 40;
  static constexpr int kRestackTag = 7001;

 private:
  float widestMessage() const;
  void add(engine::Node::Ptr node, const char* orderError);
  void leave(engine::Node* node, const char* orderError);
  void restack();
  void showBanner();
  void endBanner();
  void dropBanners();

  Client& client_;
  std::vector<engine::Node::Ptr> messageList_;
  std::optional<engine::Vec2> lastPos_;
  std::deque<RichMessage> systemBroadcastList_;
  engine::Node::Ptr banner_;
};

}  // namespace game
