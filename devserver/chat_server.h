// The chat socket server: one thread polling a loopback listener and its
// clients. It authenticates players against their game session, relays world
// lines to everyone, guild lines to the guild, and broadcasts a banner text
// every few seconds when asked to.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/chat_frame.h"
#include "devserver/options.h"

namespace devserver {

class State;
struct ServerContext;

class ChatServer {
 public:
  ChatServer(State& state, const ServerContext& server);
  ~ChatServer();
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  // Binds host:port (0 = any free port) and starts the thread; false + log line on failure.
  bool start(const std::string& host, int port);
  void stop();
  int port() const { return port_; }
  // Drop or Reset: every connection is closed (Reset with a TCP reset), now
  // and on accept, until the fault is cleared with Fault::None.
  void setFault(const FaultSpec& f);

 private:
  struct Client {
    int fd = -1;
    chat::FrameBuffer in;
    std::string out;
    bool authed = false;
    long long uid = 0;
    long long guild = 0;
    bool closing = false;
    std::chrono::steady_clock::time_point accepted;
  };

  void run();
  void wake();
  void acceptAll();
  void readFrom(Client& c);
  void flush(Client& c);
  void send(Client& c, const std::string& frame);
  void handleFrame(Client& c, const chat::Frame& f);
  void onAuth(Client& c, chat::FieldReader& r);
  void onText(Client& c, chat::FieldReader& r);
  void onGuildChange(Client& c, chat::FieldReader& r);
  void broadcastBanner();
  void closeClient(Client& c, bool reset, const std::string& why);
  // Closes the connections that have not authenticated in their time; the
  // milliseconds until the next of them is due (-1: none waits).
  int closeUnauthenticated();
  // Bytes held for all connections: frames not yet whole, lines not yet sent.
  size_t buffered() const;

  State& state_;
  const ServerContext& server_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex faultMu_;
  Fault fault_ = Fault::None;
  bool faultChanged_ = false;
  std::map<int, std::unique_ptr<Client>> clients_;  // only the chat thread touches it
  size_t bannerIndex_ = 0;
};

}  // namespace devserver
