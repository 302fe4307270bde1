#include "game/core/command.h"

#include <exception>

#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/paid_commands.h"
#include "game/core/platform_bridge.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "platform/http_client.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

constexpr double kLoadingDelay = 2.0;
// What a caller that takes envelope failures itself is told of a body
// without a usable status.
constexpr const char* kEnvelopeRefusalText = "서버 오류";

std::string enc(const std::string& s) { return util::urlEncode(s); }

}  // namespace

RichElement makeRTE(std::string text, std::string font, float size, engine::Color3 color) {
  RichElement e;
  e.text = std::move(text);
  e.font = std::move(font);
  e.size = size;
  e.color = color;
  return e;
}

Command::Command(Client& client) : client_(client) {}

void Command::doSend(const std::string& url, const std::string& body, bool noLoading) {
  auto self = shared_from_this();
  std::weak_ptr<bool> alive = client_.aliveToken();
  if (!noLoading) {
    loadingTimer_ = client_.scheduler().performWithDelayGlobal(
        [self] {
          self->loadingTimer_ = 0;
          self->loadingShowing_ = self->client_.alerts().showLoading();
        },
        kLoadingDelay);
  }
  platform::HttpRequest request;
  request.method = platform::HttpRequest::Method::Post;
  request.url = url;
  request.body = body;
  client_.http().send(std::move(request), [self, alive](const platform::HttpResult& r) {
    // A reply that comes after its client was rebuilt has nobody to go to.
    if (alive.expired()) return;
    self->client_.guard([&] { self->onComplete(r); });
  });
}

void Command::doSendUserCommand(const std::string& body, bool noLoading) {
  Command* raw = this;
  onData = [raw](const std::string& text) { raw->handleEnvelope(text); };
  doSend(util::toText(util::field(client_.user().server, "url")), body, noLoading);
}

void Command::onComplete(const platform::HttpResult& result) {
  auto self = shared_from_this();  // callbacks below may drop the caller's last reference
  if (paid_) {
    // Released before the callback runs, so that what the reply opens may pay again.
    paid_ = false;
    client_.channel().paidDone(cmd, paidBy_);
  }
  if (loadingShowing_) {
    // Only the indicator this request put up is taken down: an alert that
    // replaced it meanwhile is the player's to answer.
    client_.alerts().closeAlertIfShowing(loadingShowing_);
    loadingShowing_ = 0;
  } else if (loadingTimer_) {
    client_.scheduler().unscheduleGlobal(loadingTimer_);
    loadingTimer_ = 0;
  }
  if (!result.ok) {
    util::logLine("Command " + cmd + ": transport failure: " + result.error);
    if (onError) {
      onError(kNetError, "");
    } else {
      showNetworkAlert();
    }
    return;
  }
  if (!onData) return;
  std::string failure;
  try {
    onData(result.body);
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  std::string text = "Command send " + cmd + " error " + failure;
  if (onError)
    onError(kDataError, text);
  else
    client_.errorTrap(text);
}

void Command::showNetworkAlert() {
  client_.alerts().alertOk("네트워크 오류",
                           {client_.RTE("네트워크 오류，인터넷 연결 상태를 확인해주세요.", 25, kWhiteText)});
}

void Command::handleEnvelope(const std::string& text) {
  util::Json reply = util::parseOrDiscarded(text);
  if (reply.is_discarded()) {
    // A body that is not JSON (empty, an error page, cut short) came from the
    // way there, not from the program: the command's failure, or the network
    // alert for a command without its own failure handling.
    util::logLine("Command " + cmd + ": a reply body that is not JSON: " + util::cutForLog(text));
    if (onError)
      onError(kDataError, "Command send " + cmd + " error the reply is not JSON");
    else
      showNetworkAlert();
    return;
  }
  if (reply.is_null()) {
    safe_print("HTTP Response " + text);
    if (onEnvelopeRefusal) onEnvelopeRefusal(kEnvelopeRefusalText);
    return;
  }
  const util::Json& status = util::at(reply, 1);
  // Compared as a number: a status sent as text matches no row.
  if (!status.is_number()) {
    util::logLine("Command " + cmd + ": reply without a numeric status: " + util::cutForLog(text));
    if (onEnvelopeRefusal) onEnvelopeRefusal(kEnvelopeRefusalText);
    return;
  }
  double code = status.get<double>();
  // Mutable, for a callback that takes its parts out (Callback); a reply
  // without a place 2 hands over a null of its own.
  util::Json absent;
  util::Json& payload = reply.is_array() && reply.size() >= 2 ? reply[1] : absent;
  AlertService& alerts = client_.alerts();
  if (code == 0) {
    util::logLine("request failed: " + cmd);
    if (onEnvelopeRefusal) {
      onEnvelopeRefusal(util::toText(payload));
      return;
    }
    alerts.alertOk("서버 오류", {client_.RTE("서버 오류:" + util::toText(payload), 25, kWhiteText)});
  } else if (code == 1) {
    if (callback) callback(payload);
  } else if (code == 2) {
    Client* client = &client_;
    alerts.alertOk("게임 업데이트", {client_.RTE(util::toText(payload), 25, kWhiteText)},
              [client] { client->doExitApplication(); });
    alerts.markOnlyWayOn();  // a forced update has no other way on
  } else if (code == 3) {
    Client* client = &client_;
    std::string link = util::toText(util::at(reply, 3));
    if (onEnvelopeRefusal) {
      // A caller waits for this reply, which carries no data: whatever the
      // player answers to the offer, the caller then takes its failure path.
      auto refused = onEnvelopeRefusal;
      const std::string text = util::toText(payload);
      alerts.alertYesNo(
          "게임 업데이트", {client_.RTE(text, 25, kWhiteText)},
          [client, link, refused, text] {
            client->platform().openUrl(link);
            refused(text);
          },
          [refused, text] { refused(text); });
      alerts.markOnlyWayOn();
      return;
    }
    alerts.alertYesNo("게임 업데이트", {client_.RTE(util::toText(payload), 25, kWhiteText)},
                 [client, link] { client->platform().openUrl(link); });
  } else {
    util::logLine("Command " + cmd + ": reply with an unknown status " + util::numText(code));
    if (onEnvelopeRefusal) onEnvelopeRefusal(kEnvelopeRefusalText);
  }
}

std::string CommandChannel::playerBody(const std::string& func, const util::Json& params) {
  const User& user = client_.user();
  return "cmd=c&ver=" + enc(client_.config().getCurVersion()) + "&func=" + enc(func) +
         "&uid=" + std::to_string(user.uid) + "&uidkey=" + enc(util::toText(user.uidkey)) +
         "&platform=" + enc(client_.platform().platformType) + "&param=" + enc(util::dumpParams(params));
}

std::string CommandChannel::accountBody(const std::string& func, const util::Json& params) {
  return "cmd=g&ver=" + enc(client_.config().getCurVersion()) + "&func=" + enc(func) +
         "&platform=" + enc(client_.platform().platformType) + "&param=" + enc(util::dumpParams(params));
}

CommandPtr CommandChannel::sendCommand(const std::string& func, Command::Callback callback,
                                       const util::Json& params, Command::ErrorHandler onError,
                                       bool noLoading) {
  auto c = std::make_shared<Command>(client_);
  c->cmd = func;
  c->callback = std::move(callback);
  c->onError = std::move(onError);
  if (clickWidget_ && isPaidCommand(func)) {
    if (inFlight(func) && !clickSent_.count(func)) {
      util::logLine("Command " + func + ": a paid request of this command still waits for its reply; not sent again");
      return c;
    }
    clickSent_.insert(func);
    c->paid_ = true;
    c->paidBy_ = clickWidget_;
    ++paidInFlight_[func];
    ++waitingWidgets_[clickWidget_];
  }
  c->doSendUserCommand(playerBody(func, params), noLoading);
  return c;
}

void CommandChannel::paidDone(const std::string& func, const void* widget) {
  if (auto it = paidInFlight_.find(func); it != paidInFlight_.end() && --it->second <= 0) paidInFlight_.erase(it);
  if (auto it = waitingWidgets_.find(widget); it != waitingWidgets_.end() && --it->second <= 0)
    waitingWidgets_.erase(it);
}

CommandChannel::ClickScope::ClickScope(CommandChannel& channel, const void* widget)
    : channel_(channel), outer_(channel.clickWidget_), outerSent_(std::move(channel.clickSent_)) {
  channel_.clickWidget_ = widget;
  channel_.clickSent_.clear();
}

CommandChannel::ClickScope::~ClickScope() {
  channel_.clickWidget_ = outer_;
  channel_.clickSent_ = std::move(outerSent_);
}

CommandPtr CommandChannel::sendCommandG(const std::string& func, Command::Callback callback,
                                        const util::Json& params, Command::ErrorHandler onError) {
  auto c = std::make_shared<Command>(client_);
  c->cmd = func;
  c->callback = std::move(callback);
  c->onError = std::move(onError);
  c->doSendUserCommand(accountBody(func, params), false);
  return c;
}

CommandPtr CommandChannel::newCommand() { return std::make_shared<Command>(client_); }

}  // namespace game
