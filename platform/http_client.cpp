#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/shared_library.h"
#include "util/log.h"
#include "util/text.h"

namespace platform {

namespace detail {
// Table of libcurl entry points filled by loadCurl(). decltype takes each pointer's type from
// curl's own header without using the function itself, so a call through the table is checked
// against the real signature while the address comes from the library opened at run time.
struct Curl {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_multi_poll) multiPoll;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};
}  // namespace detail

// The three time limits stay at their negative defaults, so send() fills them from the client's
// options.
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

// libcurl's functions, loaded and globally initialised once for the process
// (libcurl wants one global initialisation before the first handle); null
// with the reason in `why` when that fails.
const detail::Curl* loadCurl(std::string& why) {
  static std::string error;
  // The initialiser of a function-local static runs once even when threads arrive together; later
  // callers wait for it and then share the outcome. A failure is therefore kept too: no later call
  // tries to load again.
  static const detail::Curl* loaded = []() -> const detail::Curl* {
    // Static, because the pointers in the table are valid only while the library stays open and
    // the table's address is handed out.
    static SharedLibrary lib;
    static detail::Curl c;
    // The chain stops at the first step that fails, so globalInit is called below only when every
    // function was bound.
    bool ok = lib.open(AB_CURL_SONAME, error) && lib.bind(c.globalInit, "curl_global_init", error) &&
              lib.bind(c.easyInit, "curl_easy_init", error) &&
              lib.bind(c.easyCleanup, "curl_easy_cleanup", error) &&
              lib.bind(c.easySetopt, "curl_easy_setopt", error) &&
              lib.bind(c.easyGetinfo, "curl_easy_getinfo", error) &&
              lib.bind(c.easyStrerror, "curl_easy_strerror", error) &&
              lib.bind(c.multiInit, "curl_multi_init", error) &&
              lib.bind(c.multiCleanup, "curl_multi_cleanup", error) &&
              lib.bind(c.multiAddHandle, "curl_multi_add_handle", error) &&
              lib.bind(c.multiRemoveHandle, "curl_multi_remove_handle", error) &&
              lib.bind(c.multiPerform, "curl_multi_perform", error) &&
              lib.bind(c.multiInfoRead, "curl_multi_info_read", error) &&
              lib.bind(c.multiPoll, "curl_multi_poll", error) &&
              lib.bind(c.slistAppend, "curl_slist_append", error) &&
              lib.bind(c.slistFreeAll, "curl_slist_free_all", error);
    if (ok && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = "curl_global_init failed";
      ok = false;
    }
    return ok ? &c : nullptr;
  }();
  if (!loaded) why = error;
  return loaded;
}

// Seconds to the nearest millisecond for curl's long options: 1.5 gives 1500, and 0 or less gives
// 0, which curl reads as no limit of the caller's.
long millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

// One request in flight with everything curl points into: the body, the header list, the error
// buffer and the object itself as callback data. It must stay at one address while the handle
// lives, which is why it is held by unique_ptr and moved only by pointer.
struct CurlHttpClient::Transfer {
  explicit Transfer(const detail::Curl& c) : curl(c) {}
  const detail::Curl& curl;
  HttpRequest request;
  HttpCallback callback;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {0};
  uint64_t now = 0, total = 0;          // written by curl during perform
  // The counts last queued for the progress callback; poll() compares them with the current ones
  // to skip frames in which nothing moved.
  uint64_t reportedNow = 0, reportedTotal = 0;
  bool progressed = false;
  size_t bodySent = 0;  // how much of a POST body curl has read

  // The handle goes first because it still refers to the header list. A handle that was added to
  // the multi handle must have been removed from it before this runs.
  ~Transfer() {
    if (easy) curl.easyCleanup(easy);
    if (headers) curl.slistFreeAll(headers);
  }

  // curl may deliver a body in many pieces, so each is appended. Returning any other count than
  // the one given would make curl fail the transfer.
  static size_t onWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->received.append(data, size * count);
    return size * count;
  }
  // Copies the next piece of the body, bounded by both curl's buffer and what is left: 10 bytes
  // through a 4-byte buffer go as 4, 4 and 2. With nothing left it returns 0, which curl takes as
  // the end.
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
  // Only notes the counts; the user's callback runs later from poll(), outside curl. Negative
  // counts become 0 before the cast to unsigned, and a return value other than 0 would abort the
  // transfer.
  static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    t->now = dlnow < 0 ? 0 : static_cast<uint64_t>(dlnow);
    t->total = dltotal < 0 ? 0 : static_cast<uint64_t>(dltotal);
    return 0;
  }
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : options_(options) {
  if (options_.loadLibraryAtOnce) loadLibraryAhead();
}

void CurlHttpClient::loadLibraryAhead() {
  // Makes repeated calls harmless: curl() comes through here for every request.
  if (loadStarted_) return;
  loadStarted_ = true;
  // Loading libcurl takes a start-up's worth of the loader's time; the program
  // draws its frames meanwhile.
  loading_ = std::async(std::launch::async, [] {
    std::string why;
    return loadCurl(why);
  });
}

CurlHttpClient::~CurlHttpClient() {
  // Still valid only if no request was ever sent. The loading thread is then waited for, and as
  // curl_ and multi_ are null and running_ is empty, the rest does nothing.
  if (loading_.valid()) loading_.wait();
  // Teardown order matters to libcurl: handles leave the multi handle, then clear() frees them
  // through ~Transfer, and the multi handle goes last.
  for (auto& [handle, t] : running_) {
    curl_->multiRemoveHandle(static_cast<CURLM*>(multi_), t->easy);
  }
  running_.clear();
  if (multi_) curl_->multiCleanup(static_cast<CURLM*>(multi_));
}

// The first call blocks until loading ends. get() empties the future, so the setup below happens
// once and later calls go straight to the return; after a failure multi_ stays null and every
// later request is refused.
const detail::Curl* CurlHttpClient::curl() {
  loadLibraryAhead();
  if (loading_.valid()) {
    curl_ = loading_.get();
    std::string why;
    if (!curl_) {
      // Loads nothing again, only fetches the stored reason.
      loadCurl(why);
    } else if (!(multi_ = curl_->multiInit())) {
      why = "curl_multi_init failed";
    }
    if (!multi_)
      util::logLine("HTTP: libcurl could not be initialised (" + why + "); every request will fail");
  }
  return multi_ ? curl_ : nullptr;
}

void CurlHttpClient::send(HttpRequest request, HttpCallback callback) {
  // Queues a failure for the next poll() instead of calling back from within send(), so a caller
  // never sees its callback run before send() returns.
  auto failLater = [&](HttpCallback& cb, const std::string& why) {
    HttpResult r;
    r.error = why;
    failedAtStart_.emplace_back(std::move(cb), std::move(r));
  };
  const detail::Curl* c = curl();
  if (!c) return failLater(callback, "HTTP client not initialised");
  auto t = std::make_unique<Transfer>(*c);
  t->request = std::move(request);
  // From here the callback lives in the transfer, so later failures must pass t->callback.
  // failLater moves it out before the return destroys the transfer and its handle.
  t->callback = std::move(callback);
  t->easy = c->easyInit();
  if (!t->easy) return failLater(t->callback, "could not create a transfer");

  const HttpRequest& q = t->request;
  CURL* e = t->easy;
  // Only a negative value picks the default, so 0 remains a usable setting: with a default of 15,
  // -1 gives 15 seconds and 0 gives no limit.
  double timeout = q.timeoutSeconds < 0 ? options_.timeoutSeconds : q.timeoutSeconds;
  double connect = q.connectTimeoutSeconds < 0 ? options_.connectTimeoutSeconds : q.connectTimeoutSeconds;
  double stall = q.stallSeconds < 0 ? options_.stallSeconds : q.stallSeconds;

  c->easySetopt(e, CURLOPT_URL, q.url.c_str());
  // Addresses come from server replies: never let one read a local file or
  // talk another protocol.
  c->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  c->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  c->easySetopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  c->easySetopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
  c->easySetopt(e, CURLOPT_WRITEDATA, t.get());
  c->easySetopt(e, CURLOPT_TIMEOUT_MS, millis(timeout));
  c->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(connect));
  if (stall > 0) {
    // Together these fail a transfer that stays below 1 byte per second for the stall time, which
    // is rounded to whole seconds: 2.6 becomes 3.
    c->easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c->easySetopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall + 0.5));
  }
  if (q.progress) {
    // curl leaves the progress function uncalled unless this is switched to 0.
    c->easySetopt(e, CURLOPT_NOPROGRESS, 0L);
    c->easySetopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    c->easySetopt(e, CURLOPT_XFERINFODATA, t.get());
  }
  if (q.method == HttpRequest::Method::Post) {
    c->easySetopt(e, CURLOPT_POST, 1L);
    // With a reader curl cannot know the length by itself; giving it here lets the request
    // announce its size.
    c->easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
    // The body is handed over by a reader (not as fields) so that it cannot
    // be sent twice: see onSeek.
    c->easySetopt(e, CURLOPT_READFUNCTION, &Transfer::onRead);
    c->easySetopt(e, CURLOPT_READDATA, t.get());
    c->easySetopt(e, CURLOPT_SEEKFUNCTION, &Transfer::onSeek);
    c->easySetopt(e, CURLOPT_SEEKDATA, t.get());
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headers = c->slistAppend(t->headers, "Expect:");
    // curl keeps the pointer and does not copy the list, so the transfer owns it until its handle
    // is cleaned up.
    c->easySetopt(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    c->easySetopt(e, CURLOPT_HTTPGET, 1L);
  }

  // Adding only registers the transfer; its data moves when poll() calls multiPerform.
  if (c->multiAddHandle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    return failLater(t->callback, "could not start the transfer");
  }
  running_.emplace(e, std::move(t));
}

// Gathers everything first and calls back at the end, from local lists. A callback may therefore
// call send(), which changes running_ or failedAtStart_, without disturbing a loop; a failure it
// causes waits for the next poll().
void CurlHttpClient::poll() {
  std::vector<std::pair<HttpCallback, HttpResult>> done;
  done.swap(failedAtStart_);

  std::vector<std::tuple<HttpProgress, uint64_t, uint64_t>> progress;
  if (multi_ && !running_.empty()) {
    CURLM* m = static_cast<CURLM*>(multi_);
    int still = 0;
    curl_->multiPerform(m, &still);
    for (auto& [handle, t] : running_) {
      if (t->request.progress && (t->now != t->reportedNow || t->total != t->reportedTotal)) {
        t->reportedNow = t->now;
        t->reportedTotal = t->total;
        // The callback is copied because the transfer may finish and be destroyed below before the
        // report is made.
        progress.emplace_back(t->request.progress, t->now, t->total);
      }
    }
    int queued = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(m, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running_.find(msg->easy_handle);
      if (it == running_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      running_.erase(it);
      curl_->multiRemoveHandle(m, t->easy);

      HttpResult r;
      CURLcode code = msg->data.result;
      curl_->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      // Stays negative when the server announced no length, and the length check is then skipped.
      curl_off_t announced = -1;
      curl_->easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      r.body = std::move(t->received);
      // The first failing test names the error: transport, then status, then length. A 200 answer
      // that announced 1000 bytes and brought 900 fails with "body cut short: 900 of 1000 bytes".
      if (code != CURLE_OK) {
        r.error = curl_->easyStrerror(code);
        if (t->errorText[0]) r.error += std::string(" (") + t->errorText + ")";
      } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
      } else if (announced >= 0 && static_cast<uint64_t>(announced) != r.body.size()) {
        r.error = "body cut short: " + std::to_string(r.body.size()) + " of " + std::to_string(announced) +
                  " bytes";
      } else {
        r.ok = true;
      }
      // Closes the progress of a successful transfer whose last report fell short: after 4096 of a
      // 5000-byte body, it reports 5000 of 5000. An empty body adds no report.
      if (t->request.progress && r.ok && t->reportedNow != r.body.size()) {
        progress.emplace_back(t->request.progress, r.body.size(), r.body.size());
      }
      done.emplace_back(std::move(t->callback), std::move(r));
    }
  }

  // Progress goes before completions, so a request hears nothing more once its completion has run.
  for (auto& p : progress) guarded("progress", [&] { std::get<0>(p)(std::get<1>(p), std::get<2>(p)); });
  for (auto& d : done) {
    if (d.first) guarded("completion", [&] { d.first(d.second); });
  }
}

size_t CurlHttpClient::pending() const { return running_.size() + failedAtStart_.size(); }

void CurlHttpClient::waitForActivity(int maxMs) {
  // Returns at once when a queued failure already needs a poll(), or when nothing is running and
  // there is nothing to wait for.
  if (!failedAtStart_.empty() || !multi_ || running_.empty()) return;
  int fds = 0;
  curl_->multiPoll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, &fds);
}

// ---- FakeHttpClient ----

void FakeHttpClient::send(HttpRequest request, HttpCallback callback) {
  // Entries are not removed, so a request's position stays its index for answer() and for the
  // test.
  entries_.push_back({std::move(request), std::move(callback), false});
  size_t index = entries_.size() - 1;
  if (responder_) {
    if (auto r = responder_(entries_[index].request)) answer(index, std::move(*r));
  }
}

void FakeHttpClient::poll() {
  std::vector<size_t> ready;
  // Swapped out first, so an answer given from within a callback is delivered by the next poll(),
  // not this one.
  ready.swap(ready_);
  for (size_t i : ready) {
    HttpResult r = std::move(results_[i]);
    results_.erase(i);
    // A copy, because the callback may send another request, and the growing vector could then
    // move the entry while its function runs.
    HttpCallback cb = entries_[i].callback;
    if (cb) guarded("completion", [&] { cb(r); });
  }
}

// Counts open requests plus answers not delivered yet: with three sent and one answered the result
// is 3, and 2 after the next poll().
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
  // Refusing a second answer keeps each index in ready_ at most once, with one result waiting for
  // it.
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
  // Judges the status as the real client does: 404 gives a result that is not ok, with the error
  // "HTTP status 404" and the body kept.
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
  // Without "=" find gives npos, and the whole field counts as the key.
  auto keyOf = [](const std::string& f) { return f.substr(0, f.find('=')); };
  auto valueOf = [](const std::string& f) {
    size_t eq = f.find('=');
    std::string raw = eq == std::string::npos ? std::string() : f.substr(eq + 1), decoded;
    // Falls back to the raw text when decoding fails. Comparing the decoded value means
    // "login%41ccount" is recognised as a login too.
    return util::urlDecode(raw, decoded) ? decoded : raw;
  };
  // A pass of its own, because "func" may stand after "param" and the masking must know of the
  // login before it reaches that field.
  bool login = false;
  for (const auto& f : fields) {
    if (keyOf(f) == "func" && valueOf(f) == "loginAccount") login = true;
  }
  std::string out;
  // "func=loginAccount&uidkey=7&param=x&y=1" becomes "func=loginAccount&uidkey=***&param=***"; in
  // a body that is no login, "param" is copied as it stands.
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
