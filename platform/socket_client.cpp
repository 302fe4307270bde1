/*
 * Runs a non-blocking TCP connection as a state machine that update() advances, with a scripted
 * double for tests at the end. An attempt goes from Connecting to Connected; failure or loss leads
 * to Waiting when reconnection is wanted, otherwise to Idle. send() queues bytes and tries to
 * write them at once, but a write error only marks the connection Lost, and the next update
 * reports it. Handlers may close, recreate or destroy the client, so state is set before an event
 * is raised and checked again after it.
 */
#include "platform/socket_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "util/log.h"

namespace platform {

namespace {
// Clock readings are sums of small steps; a deadline reached to within this
// counts as reached.
constexpr double kSlack = 1e-4;
}  // namespace

// The local copy of the shared flag outlives the client, so it can still be read after a handler
// has destroyed it. On false the caller must return without touching a member. Exceptions stop
// here and are logged, so they do not unwind through update().
bool TcpSocketClient::raise(const std::function<void()>& handler) {
  if (!handler) return true;
  std::shared_ptr<bool> alive = alive_;
  try {
    handler();
  } catch (const std::exception& e) {
    util::logWarn(std::string("socket event handler failed: ") + e.what());
  } catch (...) {
    util::logWarn("socket event handler failed");
  }
  return *alive;
}

TcpSocketClient::TcpSocketClient(const util::Clock& clock, SocketTimings timings)
    : clock_(clock), handAdvanced_(dynamic_cast<const util::ManualClock*>(&clock) != nullptr), timings_(timings) {}

// Clearing the flag tells a raise() still on the stack that the client is gone. No event is raised
// from here.
TcpSocketClient::~TcpSocketClient() {
  *alive_ = false;
  dropSocket();
}

// Only records the target and starts the time-out; the socket itself is opened by the next update.
// Bytes queued for an earlier connection are discarded.
void TcpSocketClient::create(const std::string& host, int port, bool autoReconnect) {
  dropSocket();
  outgoing_.clear();
  host_ = host;
  port_ = port;
  autoReconnect_ = autoReconnect;
  state_ = State::Connecting;
  attemptStart_ = clock_.now();
}

// May be called with no socket open. It leaves state_ and outgoing_ alone, so each caller sets the
// state that should follow.
void TcpSocketClient::dropSocket() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inProgress_ = false;
  idle_ = false;
}

// The first call opens a socket and starts connecting; later calls find fd_ set and just check on
// that attempt. False means "not yet" as well as "failed": after a failure fd_ is -1 again, so the
// next update starts afresh until the time-out passes.
bool TcpSocketClient::tryConnect() {
  if (fd_ < 0) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port_);
    if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
      return false;
    }
    fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      freeaddrinfo(found);
      return false;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int rc = ::connect(fd_, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (rc == 0) return true;
    // An interrupted connect carries on in the background, so EINTR is treated like EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR) {
      dropSocket();  // refused at once: the next update tries again
      return false;
    }
    inProgress_ = true;
  }
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded.
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
    dropSocket();
    return false;
  }
  inProgress_ = false;
  return true;
}

// Unsent bytes go with the connection they were meant for, so a reconnection starts with an empty
// queue. State and reconnect time are set before the handlers run, so a create() or close() made
// inside one is not overwritten.
void TcpSocketClient::lose() {
  dropSocket();
  outgoing_.clear();
  state_ = autoReconnect_ ? State::Waiting : State::Idle;
  reconnectAt_ = clock_.now() + timings_.reconnectDelay;
  if (!raise(handlers_.onClose)) return;
  raise(handlers_.onClosed);
}

void TcpSocketClient::failAttempt() {
  dropSocket();
  state_ = autoReconnect_ ? State::Waiting : State::Idle;
  reconnectAt_ = clock_.now() + timings_.reconnectDelay;
  if (!raise(handlers_.onClose)) return;
  raise(handlers_.onConnectFailure);
}

// True also covers a full kernel buffer: the rest stays queued for the next update. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a SIGPIPE that would end the process.
bool TcpSocketClient::flush() {
  while (!outgoing_.empty() && fd_ >= 0) {
    ssize_t n = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // A send may take only part of the queue: with 10 bytes queued and 4 accepted, 6 stay for
      // the next round.
      outgoing_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;
    } else {
      dropSocket();
      state_ = State::Lost;  // reported by the next update
      return false;
    }
  }
  return true;
}

void TcpSocketClient::settle() {
  // At most this long per step, and for at most a second of game time after
  // a send: a peer that does not answer costs a fast run little.
  constexpr int kSettleMs = 5;
  // The waits below ignore poll's result, since tryConnect() and the read loop look at the socket
  // themselves.
  if (!handAdvanced_ || fd_ < 0) return;
  if (state_ == State::Connecting && inProgress_) {
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, kSettleMs);
  } else if (state_ == State::Connected && awaitingAnswer_ && clock_.now() - sentAt_ < 1.0) {
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, kSettleMs);
  }
}

void TcpSocketClient::update() {
  settle();
  double now = clock_.now();
  // Without the slack, a hundred steps of 0.05 s could add up to just under a 5 s delay and cost
  // one more update.
  if (state_ == State::Waiting && now + kSlack >= reconnectAt_) {
    state_ = State::Connecting;
    attemptStart_ = now;
  }
  if (state_ == State::Connecting) {
    if (tryConnect()) {
      // Set before the event, so that onConnected can already send.
      state_ = State::Connected;
      if (!raise(handlers_.onConnected)) return;
    } else if (now - attemptStart_ + kSlack >= timings_.connectTimeout) {
      failAttempt();
      return;
    }
  }
  if (state_ == State::Lost) {
    lose();
    return;
  }
  if (state_ != State::Connected) return;

  if (!flush()) {
    lose();
    return;
  }
  if (!readDue()) return;
  char buf[16384];
  bool got = false;
  // Caps one update at 64 reads of 16 KiB, 1 MiB in all, so a busy peer cannot hold the game
  // thread. The state is tested each round because onData may close or recreate the client.
  for (int reads = 0; reads < 64 && state_ == State::Connected; ++reads) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      std::string bytes(buf, static_cast<size_t>(n));
      // Cleared before the handler runs, so a send() made in reply marks an answer as awaited
      // again.
      awaitingAnswer_ = false;
      got = true;
      if (!raise([&] { if (handlers_.onData) handlers_.onData(bytes); })) return;
    } else if (n == 0) {
      lose();
      return;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else {
      lose();
      return;
    }
  }
  if (state_ == State::Lost) {
    lose();
    return;
  }
  if (handAdvanced_ && !got && !awaitingAnswer_) {
    idleSince_ = clock_.now();
    idleSinceReal_ = std::chrono::steady_clock::now();
    idle_ = true;
  } else {
    idle_ = false;
  }
}

// idle_ is set only under a hand-advanced clock, so with any other clock every update reads. Idle
// since 10.00, the next read falls due at 10.25 of game time, or sooner once a real millisecond
// has passed.
bool TcpSocketClient::readDue() const {
  // A fast run's game time outruns the machine: polled each 0.05 s of it, an
  // idle chat connection was a socket read every third frame that nearly
  // always found nothing. With nothing awaited, the next read waits for a
  // quarter of a second of game time or a millisecond of real time, whichever
  // comes first: what the peer sends unasked is still read within a
  // millisecond of the peer's own time.
  constexpr double kIdleGameSeconds = 0.25;
  constexpr auto kIdleReal = std::chrono::milliseconds(1);
  if (!idle_ || awaitingAnswer_) return true;
  if (clock_.now() - idleSince_ + kSlack >= kIdleGameSeconds) return true;
  return std::chrono::steady_clock::now() - idleSinceReal_ >= kIdleReal;
}

// True means the bytes were accepted into the queue, not that they were delivered. No event is
// raised here even if the write fails, so a handler can call it without being re-entered.
bool TcpSocketClient::send(const std::string& bytes) {
  if (state_ != State::Connected) return false;
  outgoing_ += bytes;
  awaitingAnswer_ = true;
  sentAt_ = clock_.now();
  flush();
  return true;
}

// Closed is a state update() does not leave by itself; only create() starts again. A repeated
// close() raises nothing.
void TcpSocketClient::close() {
  bool active = state_ != State::Idle && state_ != State::Closed;
  dropSocket();
  outgoing_.clear();
  state_ = State::Closed;
  if (active) raise(handlers_.onClose);
}

// ---- FakeSocketClient ----

void FakeSocketClient::create(const std::string& host, int port, bool autoReconnect) {
  // Connects nothing: the test decides the outcome by calling connect() or failToConnect(). The
  // record of sent bytes is kept across calls.
  host_ = host;
  port_ = port;
  autoReconnect_ = autoReconnect;
  connected_ = false;
  closedByOwner_ = false;
  ++creates_;
}

bool FakeSocketClient::send(const std::string& bytes) {
  if (!connected_) return false;
  sent_.push_back(bytes);
  return true;
}

void FakeSocketClient::close() {
  connected_ = false;
  closedByOwner_ = true;
  if (handlers_.onClose) handlers_.onClose();
}

void FakeSocketClient::connect() {
  connected_ = true;
  if (handlers_.onConnected) handlers_.onConnected();
}

void FakeSocketClient::receive(const std::string& bytes) {
  if (handlers_.onData) handlers_.onData(bytes);
}

// Raises onClose before onClosed, the same order as the real client's lose().
void FakeSocketClient::loseConnection() {
  connected_ = false;
  if (handlers_.onClose) handlers_.onClose();
  if (handlers_.onClosed) handlers_.onClosed();
}

void FakeSocketClient::failToConnect() {
  connected_ = false;
  if (handlers_.onClose) handlers_.onClose();
  if (handlers_.onConnectFailure) handlers_.onConnectFailure();
}

}  // namespace platform
