// The HTTP side of the development server: cpp-httplib's request parsing and
// routing, but with the connection handling of our own, so a handler can end
// its connection without an answer (a plain close, or a TCP reset), which the
// library itself does not offer, and so slow or greedy peers are bounded: a
// thread per connection up to a limit, a time limit for each request, a cap
// on a body's length and on the bodies held across connections.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace devserver {

struct HttpLimits {
  // A request's head and body must have arrived this long after its first byte.
  std::chrono::milliseconds requestTime{10000};
  // Connections served at once; past it, the one that has waited longest on
  // its peer is closed to make room.
  int maxConnections = 128;
  // The longest body a request may declare or send.
  size_t maxBodyBytes = std::numeric_limits<size_t>::max();
  // Bodies held in memory across all connections.
  size_t maxBufferedBytes = std::numeric_limits<size_t>::max();
};

class HttpServer : public httplib::Server {
 public:
  HttpServer();
  enum class Ending { Normal, Drop, Reset };
  // From inside a handler: end this request's connection without writing the
  // response. Drop closes it (FIN), Reset aborts it (SO_LINGER 0, RST).
  void endConnection(const httplib::Request& req, Ending how);
  // Makes idle keep-alive connections let go, so stop() returns promptly.
  void beginStop() { stopping_ = true; }
  // Before listening.
  void setLimits(const HttpLimits& limits) { limits_ = limits; }
  // After binding: the library listens with a backlog of 5, which drops the
  // connections of a burst (their peers retry a second or more later).
  void widenBacklog();
  // Closes the bound socket of a server whose start failed before it listened
  // (the library closes it only when a listener stops); its port is free again.
  void closeUnlistened();

 private:
  struct Conn {
    int fd = -1;
    std::atomic<int> ending{0};
    // While the connection waits on its peer (for a request, or the rest of
    // one): since when, in steady-clock ticks; 0 while the server works on it.
    std::atomic<std::int64_t> waitingSince{0};
  };
  class ConnStream;
  class ConnectionThreads;

  // Replaces the library's own per-connection loop (virtual there).
  bool process_and_close_socket(socket_t sock) override;
  // Closes the connection that has waited longest on its peer; false when
  // every connection is being worked on.
  bool evictLongestWaiting();
  // Shuts every waiting connection, so a stop does not wait on their peers.
  void wakeAllWaiting();
  bool reserveBody(size_t bytes);
  void releaseBody(size_t bytes) { buffered_ -= bytes; }

  HttpLimits limits_;
  std::mutex mu_;
  std::map<std::pair<std::string, int>, Conn*> conns_;  // by remote address and port
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> buffered_{0};
};

}  // namespace devserver
