#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "util/log.h"
#include "util/text.h"

namespace platform {

void HttpClient::post(const std::string& url, const std::string& body, HttpCallback callback) {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = url;
  r.body = body;
  send(std::move(r), std::move(callback));
}

void HttpClient::get(const std::string& url, HttpCallback callback, HttpProgress progress) {
  HttpRequest r;
  r.method = HttpRequest::Method::Get;
  r.url = url;
  r.progress = std::move(progress);
  send(std::move(r), std::move(callback));
}

namespace {

// A callback that throws must not stop the delivery of the others.
template <typename F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    util::logWarn(std::string("HTTP ") + what + " callback failed: " + e.what());
  } catch (...) {
    util::logWarn(std::string("HTTP ") + what + " callback failed");
  }
}

bool curlReady() {
  // libcurl wants one global initialisation before the first handle.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

long millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

struct CurlHttpClient::Transfer {
  HttpRequest request;
  HttpCallback callback;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {0};
  uint64_t now = 0, total = 0;          // written by curl during perform
  uint64_t reportedNow = 0, reportedTotal = 0;
  bool progressed = false;
  size_t bodySent = 0;  // how much of a POST body curl has read

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t onWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->received.append(data, size * count);
    return size * count;
  }
  static size_t onRead(char* out, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::string& body = t->request.body;
    size_t n = std::min(size * count, body.size() - t->bodySent);
    std::memcpy(out, body.data() + t->bodySent, n);
    t->bodySent += n;
    return n;
  }
  // curl rewinds a request's body only to send it again (its retry after a
  // kept connection died under a request). A command must reach the server
  // at most once, so the body cannot be rewound and the retry fails the
  // transfer instead.
  static int onSeek(void*, curl_off_t, int) { return CURL_SEEKFUNC_CANTSEEK; }
  static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    t->now = dlnow < 0 ? 0 : static_cast<uint64_t>(dlnow);
    t->total = dltotal < 0 ? 0 : static_cast<uint64_t>(dltotal);
    return 0;
  }
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : options_(options) {
  if (curlReady()) multi_ = curl_multi_init();
  if (!multi_) util::logLine("HTTP: libcurl could not be initialised; every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [handle, t] : running_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  }
  running_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::send(HttpRequest request, HttpCallback callback) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->callback = std::move(callback);
  auto failLater = [&](const std::string& why) {
    HttpResult r;
    r.error = why;
    failedAtStart_.emplace_back(std::move(t->callback), std::move(r));
  };
  if (!multi_) return failLater("HTTP client not initialised");
  t->easy = curl_easy_init();
  if (!t->easy) return failLater("could not create a transfer");

  const HttpRequest& q = t->request;
  CURL* e = t->easy;
  double timeout = q.timeoutSeconds < 0 ? options_.timeoutSeconds : q.timeoutSeconds;
  double connect = q.connectTimeoutSeconds < 0 ? options_.connectTimeoutSeconds : q.connectTimeoutSeconds;
  double stall = q.stallSeconds < 0 ? options_.stallSeconds : q.stallSeconds;

  curl_easy_setopt(e, CURLOPT_URL, q.url.c_str());
  // Addresses come from server replies: never let one read a local file or
  // talk another protocol.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(timeout));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(connect));
  if (stall > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall + 0.5));
  }
  if (q.progress) {
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  }
  if (q.method == HttpRequest::Method::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
    // The body is handed over by a reader (not as fields) so that it cannot
    // be sent twice: see onSeek.
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::onRead);
    curl_easy_setopt(e, CURLOPT_READDATA, t.get());
    curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &Transfer::onSeek);
    curl_easy_setopt(e, CURLOPT_SEEKDATA, t.get());
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    return failLater("could not start the transfer");
  }
  running_.emplace(e, std::move(t));
}

void CurlHttpClient::poll() {
  std::vector<std::pair<HttpCallback, HttpResult>> done;
  done.swap(failedAtStart_);

  std::vector<std::tuple<HttpProgress, uint64_t, uint64_t>> progress;
  if (multi_ && !running_.empty()) {
    CURLM* m = static_cast<CURLM*>(multi_);
    int still = 0;
    curl_multi_perform(m, &still);
    for (auto& [handle, t] : running_) {
      if (t->request.progress && (t->now != t->reportedNow || t->total != t->reportedTotal)) {
        t->reportedNow = t->now;
        t->reportedTotal = t->total;
        progress.emplace_back(t->request.progress, t->now, t->total);
      }
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running_.find(msg->easy_handle);
      if (it == running_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      running_.erase(it);
      curl_multi_remove_handle(m, t->easy);

      HttpResult r;
      CURLcode code = msg->data.result;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      curl_off_t announced = -1;
      curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      r.body = std::move(t->received);
      if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t->errorText[0]) r.error += std::string(" (") + t->errorText + ")";
      } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
      } else if (announced >= 0 && static_cast<uint64_t>(announced) != r.body.size()) {
        r.error = "body cut short: " + std::to_string(r.body.size()) + " of " + std::to_string(announced) +
                  " bytes";
      } else {
        r.ok = true;
      }
      if (t->request.progress && r.ok && t->reportedNow != r.body.size()) {
        progress.emplace_back(t->request.progress, r.body.size(), r.body.size());
      }
      done.emplace_back(std::move(t->callback), std::move(r));
    }
  }

  for (auto& p : progress) guarded("progress", [&] { std::get<0>(p)(std::get<1>(p), std::get<2>(p)); });
  for (auto& d : done) {
    if (d.first) guarded("completion", [&] { d.first(d.second); });
  }
}

size_t CurlHttpClient::pending() const { return running_.size() + failedAtStart_.size(); }

void CurlHttpClient::waitForActivity(int maxMs) {
  if (!failedAtStart_.empty() || !multi_ || running_.empty()) return;
  int fds = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, &fds);
}

// ---- FakeHttpClient ----

void FakeHttpClient::send(HttpRequest request, HttpCallback callback) {
  entries_.push_back({std::move(request), std::move(callback), false});
  size_t index = entries_.size() - 1;
  if (responder_) {
    if (auto r = responder_(entries_[index].request)) answer(index, std::move(*r));
  }
}

void FakeHttpClient::poll() {
  std::vector<size_t> ready;
  ready.swap(ready_);
  for (size_t i : ready) {
    HttpResult r = std::move(results_[i]);
    results_.erase(i);
    HttpCallback cb = entries_[i].callback;
    if (cb) guarded("completion", [&] { cb(r); });
  }
}

size_t FakeHttpClient::pending() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.answered ? 0 : 1;
  return n + ready_.size();
}

std::vector<size_t> FakeHttpClient::openRequests() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].answered) out.push_back(i);
  }
  return out;
}

void FakeHttpClient::answer(size_t index, HttpResult result) {
  if (index >= entries_.size() || entries_[index].answered) {
    util::logWarn("FakeHttpClient: request " + std::to_string(index) + " is not open");
    return;
  }
  entries_[index].answered = true;
  results_[index] = std::move(result);
  ready_.push_back(index);
}

void FakeHttpClient::answerOk(size_t index, std::string body, long status) {
  HttpResult r;
  r.status = status;
  r.body = std::move(body);
  r.ok = status >= 200 && status <= 299;
  if (!r.ok) r.error = "HTTP status " + std::to_string(status);
  answer(index, std::move(r));
}

void FakeHttpClient::answerFailure(size_t index, std::string error, long status) {
  HttpResult r;
  r.status = status;
  r.error = std::move(error);
  answer(index, std::move(r));
}

// ---- masking ----

std::string maskSecrets(const std::string& body) {
  std::vector<std::string> fields = util::split(body, "&");
  auto keyOf = [](const std::string& f) { return f.substr(0, f.find('=')); };
  auto valueOf = [](const std::string& f) {
    size_t eq = f.find('=');
    std::string raw = eq == std::string::npos ? std::string() : f.substr(eq + 1), decoded;
    return util::urlDecode(raw, decoded) ? decoded : raw;
  };
  bool login = false;
  for (const auto& f : fields) {
    if (keyOf(f) == "func" && valueOf(f) == "loginAccount") login = true;
  }
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string key = keyOf(fields[i]);
    if (i) out += '&';
    if (key == "uidkey") {
      out += "uidkey=***";
    } else if (login && key == "param") {
      // A password typed by the player may hold "&" when the body was not
      // encoded, so nothing after this point is trusted to be harmless.
      out += "param=***";
      break;
    } else {
      out += fields[i];
    }
  }
  return out;
}

}  // namespace platform
