// The platform modules: the store platform of the Android build ("kr"),
// whose login, payment and account centre are the phone's, and the desktop
// ("local"), where the player logs in through the client's own account
// dialog and cannot pay. One module is loaded per start, by the platform type.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace game {

class Client;

class PlatformModule {
 public:
  explicit PlatformModule(Client& client) : client_(client) {}
  virtual ~PlatformModule() = default;

  std::string platformClassName;  // the store class of the phone's code ("" : none)
  std::string platformPrefix;
  bool isNeedShowPlatform = false;
  bool isNeedSubmitUserInfo = false;
  bool isNeedGameLogin = false;
  // The account fields: the store account and session, or on the desktop the
  // account name and the password (kept in memory only).
  std::string login_id;
  std::string login_session;
  std::string payurl;

  virtual void initSDK() {}
  virtual void doLogin() = 0;
  // The account login on the game server ("loginAccount"); next runs on success.
  virtual void doGameLogin(std::function<void()> next);
  virtual void doLogout() = 0;
  virtual void doSubmitUserInfo() {}
  virtual void pay(const std::string& tradeId, int price, int gems, const std::string& productName) = 0;
  virtual void getCdk() {}
  virtual void showPlatform() {}

  void forgetLogin() {
    login_id.clear();
    login_session.clear();
  }

 protected:
  // What a refused "loginAccount" does after its message (kr: the store login again).
  virtual void onGameLoginRefused() {}
  // Whether the current alert is closed before the reply is looked at.
  virtual bool closesAlertOnGameLoginReply() const { return false; }
  virtual bool reportsAnalyticsAccount() const { return false; }

  Client& client_;
};

class PlatformKr final : public PlatformModule {
 public:
  explicit PlatformKr(Client& client);
  void doLogin() override;
  void doLogout() override;
  void doSubmitUserInfo() override;
  void pay(const std::string& tradeId, int price, int gems, const std::string& productName) override;
  void getCdk() override;
  void showPlatform() override;

 protected:
  void onGameLoginRefused() override { doLogin(); }
  bool reportsAnalyticsAccount() const override { return true; }
};

class PlatformLocal final : public PlatformModule {
 public:
  explicit PlatformLocal(Client& client);
  void doLogin() override;  // opens the account dialog "LoginAccount"
  void doLogout() override { doLogin(); }
  void pay(const std::string& tradeId, int price, int gems, const std::string& productName) override;

 protected:
  bool closesAlertOnGameLoginReply() const override { return true; }
};

// "Platform" + the type with its first letter in upper case: "kr" -> PlatformKr,
// "local" -> PlatformLocal. A type without a module of its own (an iOS store
// name) gets the desktop module, with a log line.
std::shared_ptr<PlatformModule> createPlatformModule(Client& client, const std::string& platformType);

}  // namespace game
