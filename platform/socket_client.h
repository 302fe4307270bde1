// TCP client for the chat connection. Nothing blocks: the owner calls
// update() every 0.05 s on the game thread, which advances the connect
// attempt, flushes queued bytes and reads what has arrived; every event is
// raised from inside update(), close() or create().
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/clock.h"

namespace platform {

struct SocketHandlers {
  std::function<void()> onConnected;
  std::function<void()> onClose;           // the socket was closed (any reason, close() included)
  std::function<void()> onClosed;          // a live connection was lost
  std::function<void()> onConnectFailure;  // no connection within the connect time-out
  std::function<void(const std::string&)> onData;  // one event per read
};

class SocketClient {
 public:
  virtual ~SocketClient() = default;
  virtual void setHandlers(SocketHandlers handlers) = 0;
  // Starts connecting to host:port (an earlier connection is dropped first).
  virtual void create(const std::string& host, int port, bool autoReconnect) = 0;
  virtual void update() = 0;
  // Queues bytes for sending; false (nothing queued) while not connected.
  virtual bool send(const std::string& bytes) = 0;
  virtual bool isConnected() const = 0;
  // Closes for good: no reconnection follows; raises onClose only.
  virtual void close() = 0;
};

struct SocketTimings {
  double connectTimeout = 3.0;  // seconds without a connection before giving up
  double reconnectDelay = 5.0;  // after a failure or a lost connection
};

class TcpSocketClient final : public SocketClient {
 public:
  explicit TcpSocketClient(const util::Clock& clock, SocketTimings timings = {});
  ~TcpSocketClient() override;
  TcpSocketClient(const TcpSocketClient&) = delete;
  TcpSocketClient& operator=(const TcpSocketClient&) = delete;

  void setHandlers(SocketHandlers handlers) override { handlers_ = std::move(handlers); }
  void create(const std::string& host, int port, bool autoReconnect) override;
  void update() override;
  bool send(const std::string& bytes) override;
  bool isConnected() const override { return state_ == State::Connected; }
  void close() override;

 private:
  enum class State { Idle, Connecting, Connected, Lost, Waiting, Closed };
  bool tryConnect();  // one non-blocking attempt; true when connected
  void dropSocket();
  void lose();        // a live connection went away
  void failAttempt(); // the connect time-out passed
  bool flush();
  // Runs a handler; false when the client was destroyed inside it.
  bool raise(const std::function<void()>& handler);

  // With a hand-advanced clock (fast runs, tests) game time says nothing of
  // how long the peer has had: before each step a connect under way, or bytes
  // sent and not answered yet, get a few milliseconds of real time.
  void settle();
  // Whether this update reads the socket (always, but for an idle
  // connection of a hand-advanced clock; see the definition).
  bool readDue() const;

  const util::Clock& clock_;
  const bool handAdvanced_;
  SocketTimings timings_;
  SocketHandlers handlers_;
  std::string host_;
  int port_ = 0;
  bool autoReconnect_ = false;
  State state_ = State::Idle;
  int fd_ = -1;
  bool inProgress_ = false;  // fd_ has a connect under way
  double attemptStart_ = 0;
  double reconnectAt_ = 0;
  std::string outgoing_;
  bool awaitingAnswer_ = false;  // bytes went out and nothing came back since
  double sentAt_ = 0;
  // The last read found nothing with nothing awaited (hand-advanced clock only): when, in both times.
  bool idle_ = false;
  double idleSince_ = 0;
  std::chrono::steady_clock::time_point idleSinceReal_{};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Test double: records what is sent and lets the test raise the events.
class FakeSocketClient final : public SocketClient {
 public:
  void setHandlers(SocketHandlers handlers) override { handlers_ = std::move(handlers); }
  void create(const std::string& host, int port, bool autoReconnect) override;
  void update() override { ++updates_; }
  bool send(const std::string& bytes) override;
  bool isConnected() const override { return connected_; }
  void close() override;

  // Raise the events as the real client would.
  void connect();
  void receive(const std::string& bytes);
  void loseConnection();   // close + closed
  void failToConnect();    // close + connect failure

  const std::string& host() const { return host_; }
  int port() const { return port_; }
  bool autoReconnect() const { return autoReconnect_; }
  int creates() const { return creates_; }
  int updates() const { return updates_; }
  bool closedByOwner() const { return closedByOwner_; }
  const std::vector<std::string>& sent() const { return sent_; }

 private:
  SocketHandlers handlers_;
  std::string host_;
  int port_ = 0;
  bool autoReconnect_ = false;
  bool connected_ = false;
  bool closedByOwner_ = false;
  int creates_ = 0;
  int updates_ = 0;
  std::vector<std::string> sent_;
};

}  // namespace platform
