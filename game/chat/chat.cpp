/*
 * Keeps one socket client connected to the chat server and turns its byte stream into handler
 * calls. connect() makes the client, binds its events and starts a timer whose poll() drives it. A
 * successful connection clears the reader and authenticates, after which incoming bytes pass
 * through onData(), the frame reader and dispatch() to the handlers. Outgoing messages are encoded
 * and leave through sendData(). connect() and close() raise generation_, which is how a running
 * receive loop learns that its connection is over.
 */
#include "game/chat/chat.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "game/data/colors.h"
#include "util/log.h"

namespace game {

namespace {

constexpr engine::Color3 kBlack = colors::Black;
constexpr engine::Color3 kConnectedGreen = colors::DarkGreen;

// "host:port" split at its last colon; false when the port is not a number in range.
bool splitAddress(const std::string& address, std::string& host, int& port) {
  size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  // from_chars stops at the first non-digit, so "host:80a" leaves end short of e and is refused.
  // "host:" fails with an error and "host:70000" fails the range test. The outputs are written
  // only on success.
  const char* b = address.data() + colon + 1;
  const char* e = address.data() + address.size();
  int p = 0;
  auto [end, ec] = std::from_chars(b, e, p);
  if (ec != std::errc() || end != e || p <= 0 || p > 65535) return false;
  host = address.substr(0, colon);
  port = p;
  return true;
}

}  // namespace

Chat::Chat(engine::Scheduler& scheduler, const util::Clock& clock, SocketFactory makeSocket,
           ChatIdentity identity, ChatSettings settings)
    : scheduler_(scheduler),
      clock_(clock),
      makeSocket_(std::move(makeSocket)),
      identity_(std::move(identity)),
      settings_(settings) {}

Chat::~Chat() {
  handlers_ = {};
  if (pollTimer_) scheduler_.unschedule(pollTimer_);
  if (sock_) {
    // The event lambdas capture this, so they are detached before close() can raise an event into
    // a half-destroyed object.
    sock_->setHandlers({});
    sock_->close();
  }
}

void Chat::line(const std::string& text, engine::Color3 colour) {
  if (handlers_.statusLine) handlers_.statusLine(text, colour);
}

double Chat::serverNow() const {
  double diff = identity_.timeDiff ? identity_.timeDiff() : 0.0;
  return clock_.now() - diff;
}

// With the device clock at 1000.7 and an offset of 30, serverNow() is 970.7 and 970 is stored.
void Chat::noteClubLine() { clubRecentChatTS_ = static_cast<int32_t>(std::floor(serverNow())); }

void Chat::connect() {
  line("서버와 연결중...", kBlack);
  std::string address = identity_.chatServer ? identity_.chatServer() : std::string();
  std::string host;
  int port = 0;
  if (!splitAddress(address, host, port)) {
    util::logWarn("chat: the chat server address \"" + util::cutForLog(address) + "\" is not host:port");
    return;
  }
  // A replaced client is silenced before it is closed, so it writes no closing line; close() below
  // does it the other way round.
  if (sock_) {
    sock_->setHandlers({});
    sock_->close();
  }
  retired_.reset();
  sock_ = makeSocket_();
  if (!sock_) return;
  host_ = host;
  port_ = port;
  // Cancels a reopening planned for the previous client, which poll() would otherwise carry out on
  // the new one.
  reopenAt_ = -1;
  ++generation_;
  // Bound before create(), so an event raised during it already finds its handler.
  bindEvents();
  sock_->create(host_, port_, true);
  if (!pollTimer_) {
    pollTimer_ = scheduler_.schedule([this](double) { poll(); }, settings_.pollInterval);
  }
}

void Chat::bindEvents() {
  platform::SocketHandlers h;
  h.onConnected = [this] {
    connected_ = true;
    line("서버 연결 성공...", kConnectedGreen);
    // Half a frame left from the previous connection would otherwise be read as the start of the
    // new stream.
    reader_.reset();
    doAuth();
  };
  auto lost = [this] {
    connected_ = false;
    line("네트워크 오류，인터넷 연결 상태를 확인해주세요.", kBlack);
  };
  h.onConnectFailure = lost;
  h.onClosed = lost;
  h.onClose = [this] {
    connected_ = false;
    line("네트워크 연결 종료...", kBlack);
  };
  h.onData = [this](const std::string& bytes) { onData(bytes); };
  sock_->setHandlers(std::move(h));
}

void Chat::close() {
  if (pollTimer_) {
    scheduler_.unschedule(pollTimer_);
    pollTimer_ = 0;
  }
  reopenAt_ = -1;
  ++generation_;
  if (!sock_) return;
  // The handlers are still attached here so that the closing line can be written; they are removed
  // only afterwards.
  sock_->close();
  sock_->setHandlers({});
  retired_ = std::move(sock_);
  connected_ = false;
}

void Chat::poll() {
  if (!sock_) return;
  if (reopenAt_ >= 0 && clock_.now() >= reopenAt_) {
    // Cleared before the attempt, so one refused frame leads to one create() and not one at each
    // poll.
    reopenAt_ = -1;
    sock_->create(host_, port_, true);
  }
  sock_->update();
}

bool Chat::sendData(const std::string& payload) {
  if (!sock_ || !sock_->isConnected()) return false;
  return sock_->send(frameChatPayload(payload));
}

void Chat::doAuth() {
  long long uid = identity_.uid ? identity_.uid() : 0;
  sendData(encodeChatAuth(static_cast<int32_t>(uid), settings_.handshake, clubRecentChatTS_));
}

void Chat::updateClub(long long guildId) {
  myClubId_ = guildId;
  // The stored time belonged to the previous guild, so the next authentication must not carry it.
  clubRecentChatTS_ = 0;
  long long uid = identity_.uid ? identity_.uid() : 0;
  sendData(encodeChatClubChange(static_cast<int32_t>(uid), static_cast<int32_t>(guildId)));
}

void Chat::doSendMsg(const std::string& chatMessageJson) {
  long long uid = identity_.uid ? identity_.uid() : 0;
  sendData(encodeChatText(static_cast<int32_t>(uid), chatMessageJson));
}

void Chat::doSendMsg2(const std::string& text) { sendData(encodeChatRawText(text)); }

void Chat::sendVoice(const std::string& voiceJson) {
  long long uid = identity_.uid ? identity_.uid() : 0;
  sendData(encodeChatVoice(static_cast<int32_t>(uid), voiceJson));
}

void Chat::reportError(const std::string& what) {
  if (handlers_.errorTrap) {
    handlers_.errorTrap(what);
  } else {
    util::logWarn(what);
  }
}

void Chat::onData(const std::string& bytes) {
  reader_.append(bytes);
  // Bytes may hold several frames or part of one: with one and a half, the first is dispatched and
  // the rest waits in reader_ for the next data event.
  uint64_t gen = generation_;
  ChatFrame frame;
  for (;;) {
    auto r = reader_.next(frame);
    if (r == ChatFrameReader::Result::NeedMore) return;
    if (r == ChatFrameReader::Result::BadLength) {
      dropForBadFrame();
      return;
    }
    try {
      dispatch(frame);
    } catch (const std::exception& e) {
      reportError("chat frame " + std::to_string(frame.code) + ": " + e.what());
    } catch (...) {
      reportError("chat frame " + std::to_string(frame.code) + ": unknown failure");
    }
    // A handler may have switched the chat off; the rest belongs to no one.
    if (gen != generation_) return;
  }
}

void Chat::dropForBadFrame() {
  util::logWarn("chat: frame length " + std::to_string(reader_.badLength()) +
                " is out of range; closing the connection");
  reader_.reset();
  if (!sock_) return;
  // Treated as a lost connection: both lines, and a new attempt after the usual delay.
  sock_->close();
  connected_ = false;
  line("네트워크 오류，인터넷 연결 상태를 확인해주세요.", kBlack);
  // With the clock at 100 and a delay of 5, the first poll() at or after 105 reopens the same
  // client with the stored host and port.
  reopenAt_ = clock_.now() + settings_.reconnectDelay;
}

void Chat::dispatch(const ChatFrame& frame) {
  // Each decoded value is local to its case and passed by reference, so a handler must copy what
  // it wants to keep.
  switch (frame.code) {
    case kChatAuthReply:
      onAuth(decodeChatAuthReply(frame.fields));
      break;
    case kChatTextLine: {
      auto t = decodeChatTextLine(frame.fields);
      if (handlers_.onChat1022) handlers_.onChat1022(t);
      break;
    }
    case kChatColouredLine: {
      auto c = decodeChatColouredLine(frame.fields);
      if (handlers_.onChat1023) handlers_.onChat1023(c);
      break;
    }
    case kChatBroadcast: {
      auto b = decodeChatBroadcast(frame.fields);
      if (handlers_.onChat1024) handlers_.onChat1024(b);
      break;
    }
    case kChatVoiceLine: {
      auto v = decodeChatVoiceLine(frame.fields);
      if (handlers_.onChat1025) handlers_.onChat1025(v);
      break;
    }
    default:
      break;  // codes we have no use for are skipped by their length
  }
}

void Chat::onAuth(const ChatAuthReply& reply) {
  util::logLine("chat onAuth " + std::to_string(reply.result));
  myClubId_ = reply.guildId;
}

}  // namespace game
