// The HTTP side of the development server: cpp-httplib's request parsing and
// routing, but with the connection handling of our own, so a handler can end
// its connection without an answer (a plain close, or a TCP reset), which the
// library itself does not offer.
#pragma once
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace devserver {

class HttpServer : public httplib::Server {
 public:
  enum class Ending { Normal, Drop, Reset };
  // From inside a handler: end this request's connection without writing the
  // response. Drop closes it (FIN), Reset aborts it (SO_LINGER 0, RST).
  void endConnection(const httplib::Request& req, Ending how);
  // Makes idle keep-alive connections let go, so stop() returns promptly.
  void beginStop() { stopping_ = true; }

 private:
  struct Conn {
    int fd = -1;
    std::atomic<int> ending{0};
  };
  class ConnStream;

  // Replaces the library's own per-connection loop (virtual there).
  bool process_and_close_socket(socket_t sock) override;

  std::mutex mu_;
  std::map<std::pair<std::string, int>, Conn*> conns_;  // by remote address and port
  std::atomic<bool> stopping_{false};
};

}  // namespace devserver
