// The chat connection: one TCP client to the world's chat server, polled every
// 0.05 s by a global timer, that authenticates after every connect, writes its
// status lines to the world log and hands every received packet on. One
// object per game entry; the chat panel (chat_panel.h) sits on top of it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scheduler.h"
#include "engine/types.h"
#include "game/chat/chat_protocol.h"
#include "platform/socket_client.h"
#include "util/clock.h"

namespace game {

struct ChatSettings {
  // Second field of the authentication packet. It must equal what the chat
  // server expects; this is the value the local server uses by default.
  int32_t handshake = 20141010;
  double pollInterval = 0.05;
  // After a frame we refuse to read, the connection is dropped and made again
  // after the same delay as after a lost connection.
  double reconnectDelay = 5.0;
};

// What the chat reads of the player and the login, asked at each use because
// they change during an entry.
struct ChatIdentity {
  std::function<long long()> uid;
  std::function<std::string()> chatServer;  // "host:port" of the chosen world
  std::function<double()> timeDiff;         // device clock minus server clock, seconds
};

struct ChatHandlers {
  // A status line for the world log: one element of size 25.
  std::function<void(const std::string& text, engine::Color3 colour)> statusLine;
  std::function<void(const ChatTextLine&)> onChat1022;
  std::function<void(const ChatColouredLine&)> onChat1023;
  std::function<void(const ChatBroadcast&)> onChat1024;
  std::function<void(const ChatVoiceLine&)> onChat1025;
  // Failures while a frame is handled; the frame is skipped. Logged when unset.
  std::function<void(const std::string&)> errorTrap;
};

class Chat {
 public:
  using SocketFactory = std::function<std::unique_ptr<platform::SocketClient>()>;

  Chat(engine::Scheduler& scheduler, const util::Clock& clock, SocketFactory makeSocket,
       ChatIdentity identity, ChatSettings settings = {});
  ~Chat();
  Chat(const Chat&) = delete;
  Chat& operator=(const Chat&) = delete;

  void setHandlers(ChatHandlers h) { handlers_ = std::move(h); }

  // "서버와 연결중..." then a client for the world's chat server, reconnecting by itself.
  void connect();
  // Closes the client when there is one; its close event still writes its line.
  void close();
  // Frames and sends a payload (code and fields); false, and nothing kept,
  // when there is no client or it is not connected.
  bool sendData(const std::string& payload);
  void doAuth();
  void updateClub(long long guildId);
  void doSendMsg(const std::string& chatMessageJson);  // packet 16
  void doSendMsg2(const std::string& text);            // packet 17
  void sendVoice(const std::string& voiceJson);        // packet 25

  // The server's "now": device time minus the measured offset. Ages of lines
  // and the guild-line time sent back to the server are in the server's time.
  double serverNow() const;
  // A guild line arrived: remember when, for the next authentication.
  void noteClubLine();

  bool hasClient() const { return sock_ != nullptr; }
  bool connected() const { return connected_; }
  long long myClubId() const { return myClubId_; }
  int32_t clubRecentChatTS() const { return clubRecentChatTS_; }
  platform::SocketClient* socket() const { return sock_.get(); }

  // The receive loop, run on every data event.
  void onData(const std::string& bytes);

 private:
  void bindEvents();
  void poll();
  void line(const std::string& text, engine::Color3 colour);
  void dispatch(const ChatFrame& frame);
  void onAuth(const ChatAuthReply& reply);
  void reportError(const std::string& what);
  void dropForBadFrame();

  engine::Scheduler& scheduler_;
  const util::Clock& clock_;
  SocketFactory makeSocket_;
  ChatIdentity identity_;
  ChatSettings settings_;
  ChatHandlers handlers_;

  std::unique_ptr<platform::SocketClient> sock_;
  // A closed client is kept until the next connect: it may be closed from
  // inside one of its own events, where destroying it would pull the ground
  // from under its caller.
  std::unique_ptr<platform::SocketClient> retired_;
  engine::TimerHandle pollTimer_ = 0;
  std::string host_;
  int port_ = 0;
  double reopenAt_ = -1;  // reconnection after a refused frame; < 0 none
  uint64_t generation_ = 0;

  bool connected_ = false;
  long long myClubId_ = 0;
  int32_t clubRecentChatTS_ = 0;
  ChatFrameReader reader_;
};

}  // namespace game
