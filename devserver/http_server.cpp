#include "devserver/http_server.h"

#include <netinet/tcp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "util/log.h"

namespace devserver {
namespace {

bool addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len)
                : getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
  if (rc != 0) return false;
  char buf[INET6_ADDRSTRLEN] = {};
  if (ss.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&ss);
    inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
    port = ntohs(a->sin_port);
  } else if (ss.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
    inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
    port = ntohs(a->sin6_port);
  } else {
    return false;
  }
  ip = buf;
  return true;
}

// Waits until fd is ready for `events`; false on time-out or error.
bool waitFor(int fd, short events, std::chrono::milliseconds timeout) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = poll(&p, 1, static_cast<int>(timeout.count()));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && !(p.revents & POLLNVAL);
  }
}

std::chrono::milliseconds ms(time_t sec, time_t usec) {
  return std::chrono::milliseconds(sec * 1000 + usec / 1000);
}

// A request head with its ASCII letters in lower case, for the header names
// that compare without case (made once a request, not once a look-up; bytes
// past ASCII are left as they are, as the C locale's tolower leaves them).
std::string lowerAscii(const std::string& head) {
  std::string lower = head;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Whether a request head (request line and headers, up to the blank line)
// announces a body it does not measure: a POST, PUT or PATCH with neither a
// Content-Length nor a Transfer-Encoding is a request with no body. `lower`
// is lowerAscii(head).
bool bodyUnmeasured(const std::string& head, const std::string& lower) {
  size_t sp = head.find(' ');
  std::string method = head.substr(0, sp == std::string::npos ? 0 : sp);
  if (method != "POST" && method != "PUT" && method != "PATCH") return false;
  return lower.find("\r\ncontent-length:") == std::string::npos &&
         lower.find("\r\ntransfer-encoding:") == std::string::npos;
}

using SteadyClock = std::chrono::steady_clock;

std::int64_t ticks(SteadyClock::time_point t) { return t.time_since_epoch().count(); }

// Set on the listening thread while it closes a connection past the limit
// that no waiting connection could make room for.
thread_local bool tRefuseConnection = false;
// Set on a connection's thread: counted down once the connection is
// registered, so the listening thread knows it may close it to make room.
thread_local std::atomic<int>* tStarting = nullptr;

// The value of a header in a request head ("" when absent); names compare
// without case. `lower` is lowerAscii(head).
std::string headerValue(const std::string& head, const std::string& lower, const std::string& lowerName) {
  size_t at = lower.find("\r\n" + lowerName + ":");
  if (at == std::string::npos) return {};
  at += 2 + lowerName.size() + 1;
  size_t end = head.find("\r\n", at);
  std::string v = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  size_t b = v.find_first_not_of(" \t"), e = v.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
}

}  // namespace

// A buffered stream over one accepted socket. Once its connection has been
// told to end, it writes nothing more. The library would wait for the body of
// a POST that gives no Content-Length until the connection closes (the read
// time-out); such a request has no body, so its head is handed on with a
// Content-Length of 0.
//
// Each request must arrive whole within the time limit from its first byte,
// and no more of it is read than its head and the longest body allowed: past
// either, reads fail, the library's own answer is held back and the
// connection loop answers 408 or 413.
class HttpServer::ConnStream : public httplib::Stream {
 public:
  enum class Head { Ok, Expired, TooLarge, Busy };

  ConnStream(HttpServer& server, Conn& conn, std::chrono::milliseconds readTimeout,
             std::chrono::milliseconds writeTimeout)
      : server_(server), conn_(conn), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}
  ~ConnStream() override { endRequest(); }

  bool hasBuffered() const { return headPos_ < head_.size() || pos_ < len_; }

  bool is_readable() const override {
    if (!flush()) return false;  // a held interim answer ("100 Continue") goes out before the wait
    return hasBuffered() || (!refusing() && waitFor(conn_.fd, POLLIN, std::min(readTimeout_, timeLeft())));
  }
  bool is_writable() const override {
    return conn_.ending == 0 && !refusing() && waitFor(conn_.fd, POLLOUT, writeTimeout_);
  }

  // The next bytes read begin a request: its time starts now. Reads its head
  // (or as much as comes, at most the library's header limit), with a
  // Content-Length of 0 added when it needs one, and checks the length it
  // declares.
  Head beginRequest() {
    endRequest();
    deadline_ = SteadyClock::now() + server_.limits_.requestTime;
    started_ = ticks(SteadyClock::now());
    expired_ = overLimit_ = false;
    delivered_ = 0;
    head_.erase(0, headPos_);  // what is left of the last read: this request's first bytes
    headPos_ = 0;
    size_t end = std::string::npos;
    while ((end = head_.find("\r\n\r\n")) == std::string::npos && head_.size() < kHeadLimit) {
      if (pos_ >= len_ && fill() <= 0) break;
      head_.append(buf_ + pos_, len_ - pos_);
      pos_ = len_;
    }
    if (expired_) return Head::Expired;
    const size_t maxBody = server_.limits_.maxBodyBytes;
    if (end == std::string::npos) {
      allowance_ = head_.size() + maxBody;  // the library refuses what it cannot parse
      return Head::Ok;
    }
    const std::string head = head_.substr(0, end + 2);
    const std::string lower = lowerAscii(head);
    if (bodyUnmeasured(head, lower)) {
      head_.insert(end + 2, "Content-Length: 0\r\n");
      allowance_ = end + 4 + 19;
      return Head::Ok;
    }
    size_t body = maxBody;
    const std::string length = headerValue(head, lower, "content-length");
    if (!length.empty() && length.find_first_not_of("0123456789") == std::string::npos) {
      if (length.size() > 18 || std::stoull(length) > maxBody) return Head::TooLarge;
      body = static_cast<size_t>(std::stoull(length));
    }
    if (!server_.reserveBody(body)) return Head::Busy;
    reserved_ = body;
    allowance_ = end + 4 + body;
    unlimitFormBody(lower);
    return Head::Ok;
  }

  // The library refuses a form-encoded body above 8 KiB of its own (413),
  // below what the commands take (an error report's 64 KiB, percent-encoded
  // up to several times that). The server decodes every body itself, so a
  // larger form body is handed on under a type the library does not read.
  // `lower`: lowerAscii of the head (up to its blank line).
  void unlimitFormBody(const std::string& lower) {
    size_t len = lower.find("\r\ncontent-length:");
    if (len == std::string::npos) return;
    unsigned long long declared = std::strtoull(lower.c_str() + len + 17, nullptr, 10);
    if (declared <= kLibraryFormLimit) return;
    static const std::string kForm = "\r\ncontent-type: application/x-www-form-urlencoded";
    size_t type = lower.find(kForm);
    if (type == std::string::npos) return;
    head_.replace(type + 2, kForm.size() - 2, "Content-Type: application/x-form-body-unparsed");
  }

  // Gives back the body's share of the server's budget.
  void endRequest() {
    server_.releaseBody(reserved_);
    reserved_ = 0;
  }

  bool expired() const { return expired_; }
  bool overLimit() const { return overLimit_; }

  ssize_t read(char* ptr, size_t size) override {
    if (!flush()) return -1;
    if (delivered_ >= allowance_) {
      overLimit_ = true;
      return -1;
    }
    size = std::min(size, allowance_ - delivered_);
    size_t take;
    if (headPos_ < head_.size()) {
      take = std::min(size, head_.size() - headPos_);
      std::copy(head_.data() + headPos_, head_.data() + headPos_ + take, ptr);
      headPos_ += take;
    } else {
      if (pos_ >= len_ && fill() <= 0) return -1;
      take = std::min(size, len_ - pos_);
      std::copy(buf_ + pos_, buf_ + pos_ + take, ptr);
      pos_ += take;
    }
    delivered_ += take;
    return static_cast<ssize_t>(take);
  }

  // The library writes a reply's head and its body apart; each send is a
  // packet of its own on a connection without Nagle's wait, and a command's
  // reply is small. So what is written is held up to kHold bytes and goes out
  // with the next write that does not fit, before the next read (an interim
  // "100 Continue" is answered before the body it asks for is read), or at
  // the end of the request (flush, which the connection loop calls after
  // every request): one send for most replies.
  ssize_t write(const char* ptr, size_t size) override {
    if (refusing()) return -1;
    if (held_.size() + size <= kHold) {
      held_.append(ptr, size);
      return static_cast<ssize_t>(size);
    }
    if (!held_.empty() && held_.size() + size <= 4 * kHold) {
      held_.append(ptr, size);
      return flush() ? static_cast<ssize_t>(size) : -1;
    }
    if (!flush() || !sendAll(ptr, size)) return -1;
    return static_cast<ssize_t>(size);
  }

  // Sends what write() holds; false when it could not go out (the connection
  // then ends, as after a failed write).
  bool flush() const {
    if (held_.empty()) return true;
    const bool sent = sendAll(held_.data(), held_.size());
    held_.clear();
    return sent;
  }

  // A connection's two ends stay the same for its life: each is asked of the
  // system once (the library asks for both at every request).
  void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
  socket_t socket() const override { return conn_.fd; }

 private:
  struct End {
    bool known = false;
    std::string ip;
    int port = 0;
  };
  void address(bool peer, std::string& ip, int& port) const {
    End& end = peer ? remote_ : local_;
    if (!end.known) end.known = addressOf(conn_.fd, peer, end.ip, end.port);
    if (!end.known) return;  // asked again at the next request
    ip = end.ip;
    port = end.port;
  }
  mutable End remote_, local_;

  bool refusing() const { return expired_ || overLimit_; }
  // Sends all of it, waiting at most the write time-out each time the
  // socket's buffer is full; nothing once the connection was told to end.
  bool sendAll(const char* ptr, size_t size) const {
    size_t done = 0;
    while (done < size) {
      if (conn_.ending != 0) return false;
      ssize_t n = send(conn_.fd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!waitFor(conn_.fd, POLLOUT, writeTimeout_)) return false;
        continue;
      }
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  std::chrono::milliseconds timeLeft() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
    return std::max(left, std::chrono::milliseconds(0));
  }
  // Reads more from the socket into the buffer; what recv gave.
  ssize_t fill() {
    const auto left = timeLeft();
    const bool toDeadline = left <= readTimeout_;  // a wait that ends empty-handed ends the request's time
    conn_.waitingSince = started_;
    const bool ready = left.count() > 0 && waitFor(conn_.fd, POLLIN, std::min(readTimeout_, left));
    conn_.waitingSince = 0;
    if (!ready) {
      if (toDeadline) expired_ = true;
      return -1;
    }
    ssize_t n;
    do {
      n = recv(conn_.fd, buf_, sizeof buf_, 0);
    } while (n < 0 && errno == EINTR);
    pos_ = 0;
    len_ = n > 0 ? static_cast<size_t>(n) : 0;
    return n;
  }

  static constexpr size_t kHeadLimit = 64 * 1024;
  static constexpr size_t kHold = 16 * 1024;
  static constexpr size_t kLibraryFormLimit = 8192;
  HttpServer& server_;
  Conn& conn_;
  std::chrono::milliseconds readTimeout_, writeTimeout_;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  std::string head_;  // the head of the current request and what came with it
  mutable std::string held_;  // written and not yet sent (see write)
  size_t headPos_ = 0;
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  std::int64_t started_ = 0;
  bool expired_ = false, overLimit_ = false;
  size_t delivered_ = 0;                                     // bytes of this request handed to the library
  size_t allowance_ = std::numeric_limits<size_t>::max();   // its head and the longest body it may have
  size_t reserved_ = 0;                                      // its body's share of the server's budget
};

// A thread for each connection (the library's fixed pool would let as many
// slow peers as it has workers hold every one of them), up to the limit;
// threads whose connection has ended wait for the next one rather than end,
// so reconnecting costs no new thread. Past the limit the connection that has
// waited longest on its peer is closed to make room, and when every one is
// being worked on the new one is closed at once.
class HttpServer::ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(HttpServer& server) : server_(server) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mu_);
    if (threads_ - idle_ + static_cast<int>(jobs_.size()) >= server_.limits_.maxConnections) {
      lock.unlock();
      if (!makeRoom()) {
        util::logWarn("devserver: http: " + std::to_string(server_.limits_.maxConnections) +
                      " connections, the limit, all at work: a new one is closed");
        tRefuseConnection = true;
        fn();
        tRefuseConnection = false;
        return;
      }
      lock.lock();
    }
    ++starting_;
    jobs_.push_back(std::move(fn));
    if (idle_ >= static_cast<int>(jobs_.size())) {
      cv_.notify_one();
    } else {
      ++threads_;
      pool_.emplace_back([this] { work(); });
    }
  }

  void shutdown() override {
    {
      std::lock_guard lock(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
    server_.wakeAllWaiting();
    for (auto& t : pool_)
      if (t.joinable()) t.join();
    pool_.clear();
  }

 private:
  void work() {
    std::unique_lock lock(mu_);
    for (;;) {
      ++idle_;
      cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // stopping, nothing left
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      tStarting = &starting_;
      job();
      tStarting = nullptr;
      lock.lock();
    }
  }
  // Closes the connection that has waited longest on its peer. Connections
  // just handed to a thread may not be registered yet: once they are, one of
  // them may be the one (a short wait, only at the limit).
  bool makeRoom() {
    if (server_.evictLongestWaiting()) return true;
    const auto until = SteadyClock::now() + std::chrono::milliseconds(100);
    while (starting_ > 0 && SteadyClock::now() < until) std::this_thread::sleep_for(std::chrono::microseconds(50));
    return server_.evictLongestWaiting();
  }

  HttpServer& server_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> pool_;
  int threads_ = 0, idle_ = 0;
  bool stopping_ = false;
  std::atomic<int> starting_{0};  // connections handed on, not yet registered
};

HttpServer::HttpServer() {
  new_task_queue = [this] { return new ConnectionThreads(*this); };
}

void HttpServer::endConnection(const httplib::Request& req, Ending how) {
  std::lock_guard lock(mu_);
  auto it = conns_.find({req.remote_addr, req.remote_port});
  if (it != conns_.end()) it->second->ending = static_cast<int>(how);
}

void HttpServer::widenBacklog() {
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
}

void HttpServer::closeUnlistened() {
  const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock != INVALID_SOCKET) ::close(sock);
}

bool HttpServer::evictLongestWaiting() {
  std::lock_guard lock(mu_);
  Conn* oldest = nullptr;
  for (auto& [key, c] : conns_) {
    const std::int64_t since = c->waitingSince;
    if (since != 0 && c->ending == 0 && (!oldest || since < oldest->waitingSince)) oldest = c;
  }
  if (!oldest) return false;
  util::logWarn("devserver: http: " + std::to_string(conns_.size()) +
                " connections, the limit: the one waiting longest on its peer is closed");
  oldest->ending = static_cast<int>(Ending::Drop);
  shutdown(oldest->fd, SHUT_RDWR);
  return true;
}

void HttpServer::wakeAllWaiting() {
  std::lock_guard lock(mu_);
  for (auto& [key, c] : conns_)
    if (c->waitingSince != 0) shutdown(c->fd, SHUT_RDWR);
}

bool HttpServer::reserveBody(size_t bytes) {
  size_t now = buffered_.load();
  do {
    if (bytes > limits_.maxBufferedBytes || now > limits_.maxBufferedBytes - bytes) return false;
  } while (!buffered_.compare_exchange_weak(now, now + bytes));
  return true;
}

namespace {

// Answers a request the library never saw, then lets the peer's unread bytes
// go (a little of them, for a little while) so the answer is not lost to a
// reset, and closes.
void answerAndClose(int fd, int status, const char* reason, std::chrono::milliseconds writeTimeout) {
  const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                           "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
  size_t done = 0;
  while (done < text.size() && waitFor(fd, POLLOUT, writeTimeout)) {
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  const auto until = SteadyClock::now() + std::chrono::seconds(1);
  char sink[4096];
  for (size_t drained = 0; drained < (size_t{1} << 20) && SteadyClock::now() < until;) {
    if (!waitFor(fd, POLLIN, std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()))) break;
    ssize_t n = recv(fd, sink, sizeof sink, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
}

}  // namespace

bool HttpServer::process_and_close_socket(socket_t sock) {
  if (tRefuseConnection) {
    close(sock);
    return false;
  }
  Conn conn;
  conn.fd = sock;
  conn.waitingSince = ticks(SteadyClock::now());  // for its first request
  {
    // Answers go out at once rather than behind a delayed acknowledgement.
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  std::pair<std::string, int> key;
  bool registered = addressOf(sock, true, key.first, key.second);
  if (registered) {
    std::lock_guard lock(mu_);
    conns_[key] = &conn;
  }
  if (tStarting) --*std::exchange(tStarting, nullptr);
  const auto writeTimeout = ms(write_timeout_sec_, write_timeout_usec_);
  bool ok = false;
  {
    ConnStream strm(*this, conn, ms(read_timeout_sec_, read_timeout_usec_), writeTimeout);
    size_t left = keep_alive_max_count_;
    const auto keepAlive = std::chrono::seconds(keep_alive_timeout_sec_);
    while (left > 0 && !stopping_ && conn.ending == 0) {
      // Wait for the next request in short slices so a stop is noticed.
      auto deadline = SteadyClock::now() + keepAlive;
      bool ready = strm.hasBuffered();
      conn.waitingSince = ticks(SteadyClock::now());
      while (!ready && !stopping_ && conn.ending == 0 && SteadyClock::now() < deadline)
        ready = waitFor(sock, POLLIN, std::chrono::milliseconds(100));
      conn.waitingSince = 0;
      if (!ready || stopping_ || conn.ending != 0) break;
      const ConnStream::Head head = strm.beginRequest();
      if (head != ConnStream::Head::Ok) {
        static const std::map<ConnStream::Head, std::pair<int, const char*>> answers = {
            {ConnStream::Head::Expired, {408, "Request Timeout"}},
            {ConnStream::Head::TooLarge, {413, "Payload Too Large"}},
            {ConnStream::Head::Busy, {503, "Service Unavailable"}}};
        const auto& [status, reason] = answers.at(head);
        util::logWarn("devserver: http: request refused with " + std::to_string(status) + " (" + reason + ")");
        answerAndClose(sock, status, reason, writeTimeout);
        break;
      }
      bool closed = false;
      ok = process_request(strm, left == 1, closed, nullptr);
      if (!strm.flush()) ok = false;
      strm.endRequest();
      if (strm.expired() || strm.overLimit()) {
        const bool late = strm.expired();
        util::logWarn(late ? "devserver: http: request not whole within its time: 408"
                           : "devserver: http: request body past the longest a command may send: 413");
        answerAndClose(sock, late ? 408 : 413, late ? "Request Timeout" : "Payload Too Large", writeTimeout);
        ok = false;
        break;
      }
      if (!ok || closed || conn.ending != 0) break;
      --left;
    }
  }
  if (registered) {
    std::lock_guard lock(mu_);
    conns_.erase(key);
  }
  if (conn.ending == static_cast<int>(Ending::Reset)) {
    linger lg{1, 0};
    setsockopt(sock, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  } else {
    shutdown(sock, SHUT_RDWR);
  }
  close(sock);
  return ok;
}

}  // namespace devserver
