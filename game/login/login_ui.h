// The login screen: the client version, the store account, the three
// remembered worlds and, on request, the whole world list in groups whose
// details are fetched per group; the news; the login sequence behind the
// login button (account login, character choice, "login", the clock offset,
// the new-character path); the hidden test mode on the version label.
//
// One object per client context (`loginUI`): the remembered worlds, the clock
// offset and the test-mode count live for the run, while each `create` builds
// the screen anew.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Widget;
class ImageView;
class ListView;
class Button;
class EditBox;
class Text;
class TextInputFocus;
}  // namespace ui

namespace platform {
class CredentialStore;
}

namespace game {

class Client;
class ChooseJob;
struct LoginResult;
struct ServerTime;
template <class T>
class Reply;

// The name suffix and colour of a world's state; any state but 1-5 is maintenance.
struct ServerStateLook {
  std::string suffix;
  engine::Color3 color;
};
ServerStateLook serverStateLook(const util::Json& state);
// The header text of group g ("%s%d-%d서버").
std::string serverGroupText(long long g, long long gap);
// A world's number (index may be a number or a numeric text); 0 when it is neither.
long long serverIndex(const util::Json& entry);

// What the login sequence hands to the game shell; the wiring installs the
// shell's when it makes the login screen.
struct GameEntryHooks {
  std::function<void(const util::Json& uinfo)> onLoadUinfo;  // GameUI.onLoadUinfo
  std::function<void(int mapid)> setMapId;                   // Map.mapid
  std::function<void()> doEnterGame;                         // GameUI.doEnterGame
  std::function<void()> doExitGame;                          // GameUI.doExitGame (leaving the game)
  std::function<void()> loadUinfo;                           // GameUI.loadUinfo (player info again)
};

class LoginUI {
 public:
  explicit LoginUI(Client& client);
  ~LoginUI();
  LoginUI(const LoginUI&) = delete;
  LoginUI& operator=(const LoginUI&) = delete;

  // --- the screen (login_ui.cpp) ---
  engine::Node::Ptr create();
  void doEnterLogin(const util::Json& serverInfo);
  void refreshServerlist(long long n);
  void getServerlistDetail(long long g);
  std::string getSids(long long g) const;
  void refreshUI(long long g);
  void doExitGame();
  // mode 1: the remembered worlds; 2: the list, on the group of n.
  void switchServerPanel(int mode, long long n = 0);
  void setServerGroupLabel(ui::Widget& row, long long g);
  void setServerStateLabel(ui::Text& label, const util::Json& entry);
  // Tapping remembered row k (1-3).
  void selectRecentRow(int k);
  void changeAccount();
  // The account shown on the screen, when it is built.
  void showLoginName(const std::string& name);

  // --- the login sequence (login_sequence.cpp) ---
  void doLogin();
  void loadCfgData();
  // Moves the chosen world to the front of the remembered slots and stores them.
  void rememberChosenServer();
  void onLoginReply(const Reply<LoginResult>& result);
  void onServerTime(const Reply<ServerTime>& result, double t1);
  void doExitJob();

  // --- the hidden test mode (test_mode.cpp) ---
  void onVersionTapped();
  int checkPassword(const std::string& text) const;
  static std::string easyEncrypt(const std::string& text);

  // --- fields ---
  engine::Node::Ptr ui;
  long long gap = 10;
  struct Group {
    std::shared_ptr<ui::Widget> header;
    std::map<long long, util::Json> servers;  // null: a placeholder until the details came
    std::map<long long, std::shared_ptr<ui::Widget>> rows;
  };
  std::map<long long, Group> servers;
  std::map<long long, int> serversGet;
  std::optional<long long> recsid;
  bool close = false;
  util::Json serverList;
  std::array<util::Json, 3> localLastestServerList;  // null: an empty slot
  int hasLoginRecent = 0;
  util::Json loginUid;
  // The measured clock offset and the server's time zone are kept by the
  // client's server clock (Client::serverClock()).
  std::shared_ptr<ChooseJob> chooseJobUi;
  int testClickCount = 0;
  bool isTestMode = false;
  int devMode = 0;
  int mapid = 0;  // the stage of the battles, as the login reply gave it
  GameEntryHooks hooks;
  // Where the desktop account's password is kept (the key ring); null: it is not remembered.
  platform::CredentialStore* credentials = nullptr;

  // The server's "now": device time minus the offset.
  double serverNow() const;

  // The customer-centre homepage on the hidden support label (a setting).
  // The development builds' value; a deployment sets its own.

  // Widgets of the current screen.
  ui::ListView* serverListView() const { return list_; }
  ui::Button* loginButton() const { return loginButton_; }
  ui::EditBox* passwordBox() const { return txtPassword_; }

 private:
  void bind();
  void fillSlots();
  void storeSlots();
  void chooseServer(const util::Json& entry);
  void markRecentRow(int k);
  std::shared_ptr<ui::Widget> newRow();
  void onDetail(long long g, const std::vector<util::Json>& worlds);
  void detailFailed();
  std::string configQuery(const std::string& func) const;

  Client& client_;
  LayoutView screen_;
  std::shared_ptr<ui::Widget> rowTemplate_;  // loaded once per run
  // The widgets of the current screen, bound at each build.
  ui::ListView* list_ = nullptr;
  ui::Button* loginButton_ = nullptr;
  ui::Button* choose_ = nullptr;
  ui::EditBox* txtPassword_ = nullptr;
  ui::Widget* cur_ = nullptr;        // the remembered rows' panel
  engine::Size curSize_;             // its size and place in the recent mode,
  float curY_ = 0, firstRowY_ = 0;   // and its first row's place in it
  ui::Widget* select_ = nullptr;     // the frame of the list
  ui::Text* version_ = nullptr;
  ui::Text* loginName_ = nullptr;
  ui::Text* support_ = nullptr;
  std::array<ui::ImageView*, 3> recentRows_{};
  std::array<ui::Text*, 3> recentLabels_{};
  std::optional<long long> previousOpen_;
  std::shared_ptr<bool> screenAlive_;  // expires with the screen it was made for
};

}  // namespace game
