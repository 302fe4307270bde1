// HTTP requests for the command channel, the configuration endpoint and the
// update step. Requests run without blocking; their completions are handed
// to the callbacks only inside poll(), which the game thread calls every
// frame, so no callback ever runs on another thread.
#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HttpResult {
  bool ok = false;      // transfer complete, status 2xx, whole body arrived
  long status = 0;      // HTTP status, 0 when no response came
  std::string body;     // what arrived (also kept for a non-2xx answer)
  std::string error;    // why it failed; empty when ok
};

using HttpCallback = std::function<void(const HttpResult&)>;
// Bytes received so far and the announced total (0 when unknown).
using HttpProgress = std::function<void(uint64_t received, uint64_t total)>;

struct HttpRequest {
  enum class Method { Post, Get };
  Method method = Method::Post;
  std::string url;
  std::string body;  // sent as given (form text); ignored for Get
  // Per-request limits in seconds; a negative value takes the client's default,
  // 0 means no limit of our own (libcurl still gives up connecting after 300 s).
  // A stalled transfer (no byte for stallSeconds) fails too.
  double timeoutSeconds = -1;
  double connectTimeoutSeconds = -1;
  double stallSeconds = -1;
  HttpProgress progress;  // optional; called inside poll()
};

struct HttpOptions {
  double timeoutSeconds = 15;        // whole transfer
  double connectTimeoutSeconds = 5;  // until the connection stands
  double stallSeconds = 0;           // 0: no stall limit by default
  // CurlHttpClient: false leaves libcurl's loading to loadLibraryAhead() or
  // the first request.
  bool loadLibraryAtOnce = true;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, HttpCallback callback) = 0;
  // Delivers the completions that have arrived since the last call.
  virtual void poll() = 0;
  // Requests sent whose callback has not run yet.
  virtual size_t pending() const = 0;

  void post(const std::string& url, const std::string& body, HttpCallback callback);
  void get(const std::string& url, HttpCallback callback, HttpProgress progress = {});
};

namespace detail {
struct Curl;
}

// The real client over libcurl's multi interface: many transfers at once,
// each completed as it finishes. Certificates are verified (curl's defaults);
// only http and https addresses are fetched, and redirects are not followed.
// libcurl (with the two dozen libraries it brings) is loaded on a thread of
// its own from the constructor on (or from loadLibraryAhead(), see
// HttpOptions), and the first request waits for it; when it cannot be loaded
// every request fails (logged).
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, HttpCallback callback) override;
  void poll() override;
  size_t pending() const override;
  // Sleeps until some transfer has activity or maxMs pass (tools and tests
  // that have nothing else to do between polls use it instead of spinning).
  void waitForActivity(int maxMs);
  // Starts loading libcurl on its thread, if that has not started yet. The
  // loader's lock is held meanwhile, for about ten milliseconds: a thread
  // that needs it then (one that starts a thread, or first uses a
  // thread_local with a destructor) waits that long.
  void loadLibraryAhead();

 private:
  struct Transfer;
  // libcurl's functions once loaded, with the multi handle made; null when it cannot be loaded.
  const detail::Curl* curl();
  HttpOptions options_;
  std::future<const detail::Curl*> loading_;
  bool loadStarted_ = false;
  const detail::Curl* curl_ = nullptr;
  void* multi_ = nullptr;  // CURLM*
  std::map<void*, std::unique_ptr<Transfer>> running_;  // by CURL* handle
  std::vector<std::pair<HttpCallback, HttpResult>> failedAtStart_;
};

// Test double: records every request and lets the test answer each one; the
// answer reaches the callback at the next poll(), as with the real client.
class FakeHttpClient final : public HttpClient {
 public:
  struct Entry {
    HttpRequest request;
    HttpCallback callback;
    bool answered = false;
  };
  // Optional automatic answers: return a result to answer at once, or nothing
  // to leave the request open for the test.
  using Responder = std::function<std::optional<HttpResult>(const HttpRequest&)>;

  void send(HttpRequest request, HttpCallback callback) override;
  void poll() override;
  size_t pending() const override;

  void setResponder(Responder responder) { responder_ = std::move(responder); }
  // Every request ever sent, in order.
  const std::vector<Entry>& requests() const { return entries_; }
  // Indices of the requests that have no answer yet.
  std::vector<size_t> openRequests() const;
  void answer(size_t index, HttpResult result);
  void answerOk(size_t index, std::string body, long status = 200);
  void answerFailure(size_t index, std::string error, long status = 0);

 private:
  std::vector<Entry> entries_;
  std::vector<size_t> ready_;  // answered, not yet delivered
  std::map<size_t, HttpResult> results_;
  Responder responder_;
};

// A request body fit for a log line: the value of every "uidkey" field and,
// in an account login ("func=loginAccount"), everything from the "param" field
// on are replaced by "***".
std::string maskSecrets(const std::string& body);

}  // namespace platform
