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

// Whether a request head (request line and headers, up to the blank line)
// announces a body it does not measure: a POST, PUT or PATCH with neither a
// Content-Length nor a Transfer-Encoding is a request with no body.
bool bodyUnmeasured(const std::string& head) {
  size_t sp = head.find(' ');
  std::string method = head.substr(0, sp == std::string::npos ? 0 : sp);
  if (method != "POST" && method != "PUT" && method != "PATCH") return false;
  std::string lower(head.size(), ' ');
  std::transform(head.begin(), head.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return lower.find("\r\ncontent-length:") == std::string::npos &&
         lower.find("\r\ntransfer-encoding:") == std::string::npos;
}

}  // namespace

// A buffered stream over one accepted socket. Once its connection has been
// told to end, it writes nothing more. The library would wait for the body of
// a POST that gives no Content-Length until the connection closes (the read
// time-out); such a request has no body, so its head is handed on with a
// Content-Length of 0.
class HttpServer::ConnStream : public httplib::Stream {
 public:
  ConnStream(Conn& conn, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
      : conn_(conn), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

  bool hasBuffered() const { return headPos_ < head_.size() || pos_ < len_; }

  bool is_readable() const override { return hasBuffered() || waitFor(conn_.fd, POLLIN, readTimeout_); }
  bool is_writable() const override { return conn_.ending == 0 && waitFor(conn_.fd, POLLOUT, writeTimeout_); }

  // The next bytes read begin a request.
  void beginRequest() { atHead_ = true; }

  ssize_t read(char* ptr, size_t size) override {
    if (atHead_) {
      atHead_ = false;
      readHead();
    }
    if (headPos_ < head_.size()) {
      size_t take = std::min(size, head_.size() - headPos_);
      std::copy(head_.data() + headPos_, head_.data() + headPos_ + take, ptr);
      headPos_ += take;
      return static_cast<ssize_t>(take);
    }
    if (pos_ >= len_ && fill() <= 0) return -1;
    size_t take = std::min(size, len_ - pos_);
    std::copy(buf_ + pos_, buf_ + pos_ + take, ptr);
    pos_ += take;
    return static_cast<ssize_t>(take);
  }

  ssize_t write(const char* ptr, size_t size) override {
    size_t done = 0;
    while (done < size) {
      if (conn_.ending != 0 || !waitFor(conn_.fd, POLLOUT, writeTimeout_)) return -1;
      ssize_t n = send(conn_.fd, ptr + done, size - done, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return -1;
      done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(conn_.fd, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(conn_.fd, false, ip, port); }
  socket_t socket() const override { return conn_.fd; }

 private:
  // Reads more from the socket into the buffer; what recv gave.
  ssize_t fill() {
    if (!waitFor(conn_.fd, POLLIN, readTimeout_)) return -1;
    ssize_t n;
    do {
      n = recv(conn_.fd, buf_, sizeof buf_, 0);
    } while (n < 0 && errno == EINTR);
    pos_ = 0;
    len_ = n > 0 ? static_cast<size_t>(n) : 0;
    return n;
  }
  // Takes the request's head (or as much as comes, at most the library's
  // header limit) into head_, with a Content-Length of 0 added when it needs one.
  void readHead() {
    head_.erase(0, headPos_);  // what is left of the last read: this request's first bytes
    headPos_ = 0;
    size_t end = std::string::npos;
    while ((end = head_.find("\r\n\r\n")) == std::string::npos && head_.size() < kHeadLimit) {
      if (pos_ >= len_ && fill() <= 0) return;
      head_.append(buf_ + pos_, len_ - pos_);
      pos_ = len_;
    }
    if (end == std::string::npos) return;
    if (bodyUnmeasured(head_.substr(0, end + 2))) {
      head_.insert(end + 2, "Content-Length: 0\r\n");
      return;
    }
    unlimitFormBody(end);
  }
  // The library refuses a form-encoded body above 8 KiB of its own (413),
  // below what the commands take (an error report's 64 KiB, percent-encoded
  // up to several times that). The server decodes every body itself, so a
  // larger form body is handed on under a type the library does not read.
  void unlimitFormBody(size_t headEnd) {
    std::string lower = head_.substr(0, headEnd + 2);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    size_t len = lower.find("\r\ncontent-length:");
    if (len == std::string::npos) return;
    unsigned long long declared = std::strtoull(lower.c_str() + len + 17, nullptr, 10);
    if (declared <= kLibraryFormLimit) return;
    static const std::string kForm = "\r\ncontent-type: application/x-www-form-urlencoded";
    size_t type = lower.find(kForm);
    if (type == std::string::npos) return;
    head_.replace(type + 2, kForm.size() - 2, "Content-Type: application/x-form-body-unparsed");
  }

  static constexpr size_t kHeadLimit = 64 * 1024;
  static constexpr size_t kLibraryFormLimit = 8192;
  Conn& conn_;
  std::chrono::milliseconds readTimeout_, writeTimeout_;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
  bool atHead_ = false;
  std::string head_;  // the head of the current request and what came with it
  size_t headPos_ = 0;
};

void HttpServer::endConnection(const httplib::Request& req, Ending how) {
  std::lock_guard lock(mu_);
  auto it = conns_.find({req.remote_addr, req.remote_port});
  if (it != conns_.end()) it->second->ending = static_cast<int>(how);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  Conn conn;
  conn.fd = sock;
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
  ConnStream strm(conn, ms(read_timeout_sec_, read_timeout_usec_), ms(write_timeout_sec_, write_timeout_usec_));
  bool ok = false;
  size_t left = keep_alive_max_count_;
  const auto keepAlive = std::chrono::seconds(keep_alive_timeout_sec_);
  while (left > 0 && !stopping_) {
    // Wait for the next request in short slices so a stop is noticed.
    auto deadline = std::chrono::steady_clock::now() + keepAlive;
    bool ready = strm.hasBuffered();
    while (!ready && !stopping_ && std::chrono::steady_clock::now() < deadline)
      ready = waitFor(sock, POLLIN, std::chrono::milliseconds(100));
    if (!ready || stopping_) break;
    bool closed = false;
    strm.beginRequest();
    ok = process_request(strm, left == 1, closed, nullptr);
    if (!ok || closed || conn.ending != 0) break;
    --left;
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
