/*
 * Runs the chat on one thread: a poll loop accepts connections, cuts received bytes into frames,
 * handles them and relays lines to the other clients. A connection must pass onAuth() before its
 * lines are taken or any are sent to it. Closing has two steps: closeClient() only marks a client,
 * and the loop later closes the socket and erases the entry, so handlers may mark any client while
 * the map is being walked. Other threads reach the loop through stop() and setFault(), which leave
 * a flag and then call wake().
 */
#include "devserver/chat_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <vector>

#include "devserver/dispatcher.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/json.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The banner texts the broadcast cycles through (RichTextData).
const char* const kBanners[] = {
    R"([{"text":"[공지] ","size":25,"color":[255,0,0]},{"text":"개발 서버 방송 테스트입니다.","size":25,"color":[255,255,255]}])",
    R"([{"text":"[공지] ","size":25,"color":[255,0,0]},{"text":"보스에 도전하고 보상을 받으세요!","size":25,"color":[255,255,0]}])",
};

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// With a linger time of zero, the later close() resets the connection instead of ending it in the
// normal way. Nothing happens to the connection until then.
void setResetOnClose(int fd) {
  linger lg{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
}

}  // namespace

ChatServer::ChatServer(State& state, const ServerContext& server) : state_(state), server_(server) {}

// The thread has to be joined before its object goes away, because destroying a joinable
// std::thread ends the process.
ChatServer::~ChatServer() { stop(); }

// Opens the listening socket and starts the loop thread. Each failure path closes what was opened
// and resets listenFd_, so a false return leaves no socket or thread behind.
bool ChatServer::start(const std::string& host, int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton takes only a numeric IPv4 address; a host name such as localhost is refused here.
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    util::logWarn("devserver: chat: bad host " + host);
    return false;
  }
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  if (listenFd_ >= 0) setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 64) != 0) {
    util::logWarn("devserver: chat: cannot listen on " + host + ":" + std::to_string(port) + ": " +
                  std::strerror(errno));
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  setNonBlocking(listenFd_);
  socklen_t len = sizeof addr;
  // Asks for the address actually bound: with port 0 the system picks a free port, and port_ must
  // hold that one.
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The descriptor exists before the thread starts, as the loop polls it from its first round and
  // wake() needs it to interrupt a wait.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    util::logWarn(std::string("devserver: chat: no eventfd: ") + std::strerror(errno));
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

// The order matters: set the flag, wake the loop, join, and only then touch the clients and
// descriptors, which the thread uses until it ends. A second call finds no thread and descriptors
// of -1 and does nothing.
void ChatServer::stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    wake();
    thread_.join();
  }
  for (auto& [fd, c] : clients_) close(fd);
  clients_.clear();
  if (listenFd_ >= 0) close(listenFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
}

void ChatServer::wake() {
  if (wakeFd_ < 0) return;
  uint64_t one = 1;
  // The write makes wakeFd_ readable, so a poll() that would otherwise wait without limit returns
  // at once. The result can be ignored: if the counter is full, the descriptor is readable
  // already.
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

void ChatServer::setFault(const FaultSpec& f) {
  {
    std::lock_guard lock(faultMu_);
    fault_ = f.kind;
    // The flag lets the loop close the present connections once per call, while fault_ itself
    // stays set and acceptAll() turns new ones away until it is changed.
    faultChanged_ = true;
  }
  if (f.kind != Fault::None && f.kind != Fault::Drop && f.kind != Fault::Reset)
    util::logWarn("devserver: chat: only Drop and Reset apply to the chat; this fault does nothing here");
  wake();
}

void ChatServer::run() {
  const double interval = server_.options.broadcastInterval;
  const auto step = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(interval));
  auto nextBanner = SteadyClock::now() + step;
  std::vector<pollfd> fds;
  while (!stopping_) {
    // Gives the milliseconds to the next login deadline, or -1 for none. It runs before the sweep
    // below, so clients it marks are closed in this round and not polled again.
    int timeout = closeUnauthenticated();
    for (auto it = clients_.begin(); it != clients_.end();) {
      if (it->second->closing) {
        close(it->first);
        it = clients_.erase(it);
      } else {
        ++it;
      }
    }
    fds.clear();
    fds.push_back({wakeFd_, POLLIN, 0});
    fds.push_back({listenFd_, POLLIN, 0});
    for (auto& [fd, c] : clients_)
      fds.push_back({fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
    if (interval > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextBanner - SteadyClock::now()).count();
      int bannerIn = static_cast<int>(std::max<long long>(0, left));
      // The earlier of the two deadlines wins, and -1 means there is no login deadline: 5000 and
      // 2000 give 2000, -1 and 2000 give 2000.
      timeout = timeout < 0 ? bannerIn : std::min(timeout, bannerIn);
    }
    int n = poll(fds.data(), fds.size(), timeout);
    // An interrupted poll() is no failure: the entries were built with empty revents, so the round
    // passes without socket work and the next one polls again.
    if (n < 0 && errno != EINTR) {
      util::logWarn(std::string("devserver: chat: poll failed: ") + std::strerror(errno));
      break;
    }
    if (stopping_) break;
    try {
      if (fds[0].revents & POLLIN) {
        uint64_t v;
        // Reading sets the event counter back to zero; otherwise the descriptor would stay
        // readable and every later poll() would return at once.
        [[maybe_unused]] ssize_t r = read(wakeFd_, &v, sizeof v);
      }
      Fault fault;
      bool changed;
      {
        // Flag and kind are taken together under the lock, and the closing is done after it is
        // released.
        std::lock_guard lock(faultMu_);
        fault = fault_;
        changed = faultChanged_;
        faultChanged_ = false;
      }
      if (changed && (fault == Fault::Drop || fault == Fault::Reset))
        for (auto& [fd, c] : clients_) closeClient(*c, fault == Fault::Reset, "fault injected");
      if (fds[1].revents & POLLIN) acceptAll();
      for (size_t i = 2; i < fds.size(); ++i) {
        auto it = clients_.find(fds[i].fd);
        // Clients accepted just above have no entry in fds and wait for the next round. One marked
        // by an earlier handler, for instance while a line was relayed to it, is still in the map
        // and is skipped.
        if (it == clients_.end() || it->second->closing) continue;
        Client& c = *it->second;
        // A hangup or error is also handled by reading: recv() first delivers what is still
        // waiting and then reports the end or the error, which closes the client.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(c);
        if (!c.closing && (fds[i].revents & POLLOUT)) flush(c);
        if (!c.closing && (fds[i].revents & POLLNVAL)) closeClient(c, false, "invalid socket");
      }
      if (interval > 0 && SteadyClock::now() >= nextBanner) {
        broadcastBanner();
        nextBanner += step;
        // Adding a step keeps the rhythm despite small delays; a loop that is late by more than a
        // step starts anew instead of sending a burst. With a step of 10 and a banner due at 100,
        // running at 101 gives 110, running at 125 gives 135.
        if (nextBanner < SteadyClock::now()) nextBanner = SteadyClock::now() + step;
      }
    } catch (const std::exception& e) {
      // An exception ends only the rest of this round; the sweep below still runs and the loop
      // goes on.
      util::logWarn(std::string("devserver: chat: ") + e.what());
    }
    for (auto it = clients_.begin(); it != clients_.end();) {
      if (it->second->closing) {
        close(it->first);
        it = clients_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Takes in all waiting connections. Those that are refused are accepted first and then closed,
// because one left in the queue would keep the listening socket readable and wake poll() again and
// again.
void ChatServer::acceptAll() {
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN: no more waiting
    Fault fault;
    {
      std::lock_guard lock(faultMu_);
      fault = fault_;
    }
    if (fault == Fault::Drop || fault == Fault::Reset) {
      if (fault == Fault::Reset) setResetOnClose(fd);
      close(fd);
      util::logLine("devserver: chat: connection closed on accept (fault injected)");
      continue;
    }
    if (static_cast<int>(clients_.size()) >= server_.options.chatMaxConnections) {
      close(fd);
      util::logWarn("devserver: chat: connection refused: " + std::to_string(clients_.size()) +
                    " connections already, the limit");
      continue;
    }
    auto c = std::make_unique<Client>();
    c->fd = fd;
    // The time allowed for authentication counts from here.
    c->accepted = SteadyClock::now();
    clients_[fd] = std::move(c);
  }
}

int ChatServer::closeUnauthenticated() {
  const auto limit = std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double>(server_.options.chatAuthSeconds));
  const auto now = SteadyClock::now();
  long long next = -1;
  for (auto& [fd, c] : clients_) {
    if (c->authed || c->closing) continue;
    const auto due = c->accepted + limit;
    if (due <= now) {
      closeClient(*c, false, "not authenticated within " + util::numText(server_.options.chatAuthSeconds) + " s");
      continue;
    }
    // The cast cuts off fractions, so 1 is added to keep poll() from waking just before the
    // deadline: 2.7 ms left gives 3, not 2.
    const long long in = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
    next = next < 0 ? in : std::min(next, in);
  }
  // The upper bound keeps the value within an int, and -1 passes through unchanged as no deadline.
  return static_cast<int>(std::min<long long>(next, 1 << 30));
}

// Adds up the unfinished input and unsent output of all clients not marked as closing; marking one
// therefore frees its share of the budget at once.
size_t ChatServer::buffered() const {
  size_t n = 0;
  for (const auto& [fd, c] : clients_)
    if (!c->closing) n += c->in.buffered() + c->out.size();
  return n;
}

void ChatServer::closeClient(Client& c, bool reset, const std::string& why) {
  // Only the first reason is logged, and later calls change nothing.
  if (c.closing) return;
  util::logLine("devserver: chat: closing connection of player " + std::to_string(c.uid) + ": " + why);
  if (reset) setResetOnClose(c.fd);
  c.closing = true;
}

// Reads until the socket has no more to give, handling every whole frame after each read. Handling
// a frame can mark this client, so both loops test closing.
void ChatServer::readFrom(Client& c) {
  char buf[65536];
  while (!c.closing) {
    ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n == 0) {
      closeClient(c, false, "peer closed");
      return;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (errno == EINTR) continue;
      closeClient(c, false, std::string("read failed: ") + std::strerror(errno));
      return;
    }
    c.in.append(std::string_view(buf, static_cast<size_t>(n)));
    while (!c.closing) {
      std::optional<std::uint32_t> bad;
      auto frame = c.in.next(bad);
      if (bad) {
        util::logWarn("devserver: chat: frame length " + std::to_string(*bad) + " out of bounds");
        closeClient(c, false, "bad frame length");
        return;
      }
      if (!frame) break;
      try {
        handleFrame(c, *frame);
      } catch (const std::exception& e) {
        // A frame whose fields are too short or whose body is malformed costs only itself:
        // FrameBuffer has already removed it by its length, so the next one starts at the right
        // byte.
        util::logWarn("devserver: chat: frame " + std::to_string(frame->code) + " skipped: " + e.what());
      }
    }
    // What is left is a frame not yet whole: all such, with the lines not
    // yet sent, share one budget across the connections.
    if (!c.closing && c.in.buffered() > 0 && buffered() > server_.options.chatMaxBufferedBytes) {
      closeClient(c, false, std::to_string(c.in.buffered()) + " bytes of a frame not yet whole pass the chat's budget");
      return;
    }
  }
}

void ChatServer::send(Client& c, const std::string& frame) {
  if (c.closing) return;
  // A connection that does not read what it is sent may not hold the
  // server's memory without bound.
  if (c.out.size() + frame.size() > server_.options.chatMaxUnsentBytes) {
    // This limit applies to one connection, the next one to all together. Both are checked before
    // the frame is added, so a frame is queued whole or not at all.
    closeClient(c, false, std::to_string(c.out.size()) + " bytes unsent: the peer does not read");
    return;
  }
  // The shared budget binds only a client that already has output waiting; one with an empty queue
  // gets an attempt to send even when others fill the budget.
  if (!c.out.empty() && buffered() + frame.size() > server_.options.chatMaxBufferedBytes) {
    closeClient(c, false, std::to_string(c.out.size()) + " bytes unsent pass the chat's budget: the peer does not read");
    return;
  }
  c.out += frame;
  flush(c);
}

void ChatServer::flush(Client& c) {
  while (!c.out.empty() && !c.closing) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
    // by default end the process.
    ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // The socket may take only part of the data, so just that part is removed and the rest stays
      // in order for the next attempt.
      c.out.erase(0, static_cast<size_t>(n));
      if (c.out.empty() && c.out.capacity() > 64 * 1024) std::string().swap(c.out);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;  // the poll loop waits for room
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      closeClient(c, false, std::string("write failed: ") + std::strerror(errno));
    }
  }
}

// Readers throw when a field is missing, and readFrom() catches that for each frame. Codes that
// are not handled are logged and leave the connection open.
void ChatServer::handleFrame(Client& c, const chat::Frame& f) {
  chat::FieldReader r(f.fields);
  switch (f.code) {
    case chat::kAuth:
      onAuth(c, r);
      break;
    case chat::kText:
      onText(c, r);
      break;
    case chat::kGuildChange:
      onGuildChange(c, r);
      break;
    case chat::kRawText:
    case chat::kVoice:
      util::logLine("devserver: chat: packet " + std::to_string(f.code) + " is not relayed here");
      break;
    default:
      util::logLine("devserver: chat: unknown packet " + std::to_string(f.code) + " skipped");
  }
}

void ChatServer::onAuth(Client& c, chat::FieldReader& r) {
  long long uid = r.readInt();
  std::int32_t handshake = r.readInt();
  r.readInt();  // time of the last guild line the client saw; no history is kept here
  std::optional<util::Json> player;
  // The tests run from left to right, so the player record is fetched only for a positive uid that
  // has a session, and a session without a record is refused too.
  bool ok = handshake == server_.options.chatHandshake && uid > 0 && state_.hasSession(uid) &&
            (player = state_.player(uid)).has_value();
  if (!ok) {
    util::logWarn("devserver: chat: authentication refused for player " + std::to_string(uid) +
                  (handshake == server_.options.chatHandshake ? " (no session)" : " (wrong handshake)"));
    // A refusal also withdraws an earlier login on the same connection. The connection stays open
    // for another try, but the deadline still counts from when it was accepted.
    c.authed = false;
    c.uid = 0;
    c.guild = 0;
    send(c, chat::FrameWriter(chat::kAuthReply).addInt(0).addInt(0).addInt(0).frame());
    return;
  }
  c.authed = true;
  c.uid = uid;
  c.guild = util::toInt(util::field(*player, "cid"));
  send(c, chat::FrameWriter(chat::kAuthReply).addInt(1).addInt(0).addInt(static_cast<std::int32_t>(c.guild)).frame());
}

void ChatServer::onText(Client& c, chat::FieldReader& r) {
  long long uid = r.readInt();
  std::string body = r.readString();
  // The uid in the frame must be the one this connection logged in with, so a client cannot write
  // in another player's name.
  if (!c.authed || uid != c.uid) {
    util::logWarn("devserver: chat: text line from an unauthenticated connection dropped");
    return;
  }
  util::Json msg = util::parseOrDiscarded(body);
  if (!msg.is_object() || !msg.contains("content") || !msg["content"].is_array())
    throw std::runtime_error("text line body is not a chat message");
  // The message is built anew from the fields known here, so anything else the sender put in does
  // not reach the other clients. Pieces without a text msg are dropped one by one, and the time is
  // the server's.
  util::Json out = util::Json::object();
  out["content"] = util::Json::array();
  for (const auto& piece : msg["content"])
    if (piece.is_object() && piece.contains("msg") && piece["msg"].is_string())
      out["content"].push_back({{"msg", piece["msg"]}});
  long long chid = util::toInt(util::field(msg, "chid"));
  long long cid = util::toInt(util::field(msg, "cid"));
  if (chid != 0) out["chid"] = chid;
  if (cid != 0) out["cid"] = cid;
  out["ts"] = server_.nowSeconds();
  // A cid of 0 marks a line for everyone; any other must be the guild stored for this connection.
  if (cid != 0 && cid != c.guild) {
    util::logWarn("devserver: chat: guild line of player " + std::to_string(uid) + " for a guild not theirs dropped");
    return;
  }
  util::Json player = state_.player(uid).value_or(util::Json::object());
  std::string frame = chat::FrameWriter(chat::kTextLine)
                          .addInt(static_cast<std::int32_t>(uid))
                          .addString(util::toText(util::field(player, "uname")))
                          .addString(jsonText(out))
                          .addInt(static_cast<std::int32_t>(util::toInt(util::field(player, "sex"))))
                          .frame();
  // The sender gets its own line back as well. send() may mark a slow client as closing but erases
  // nothing, so the walk over the map stays valid.
  for (auto& [fd, other] : clients_)
    if (other->authed && (cid == 0 || other->guild == cid)) send(*other, frame);
}

void ChatServer::onGuildChange(Client& c, chat::FieldReader& r) {
  long long uid = r.readInt();
  long long guild = r.readInt();
  if (!c.authed || uid != c.uid) {
    util::logWarn("devserver: chat: guild change from an unauthenticated connection dropped");
    return;
  }
  auto player = state_.player(uid);
  long long member = player ? util::toInt(util::field(*player, "cid")) : 0;
  // Membership is read from the player record and not taken from the client, as the stored guild
  // decides which guild lines the connection may send and receive. Guild 0 is accepted for any
  // player and ends both.
  if (guild != 0 && guild != member) {
    util::logWarn("devserver: chat: player " + std::to_string(uid) + " is not a member of guild " +
                  std::to_string(guild));
    return;
  }
  c.guild = guild;
}

void ChatServer::broadcastBanner() {
  std::string frame =
      chat::FrameWriter(chat::kBroadcast).addString(kBanners[bannerIndex_++ % std::size(kBanners)]).frame();
  for (auto& [fd, c] : clients_)
    if (c->authed) send(*c, frame);
}

}  // namespace devserver
