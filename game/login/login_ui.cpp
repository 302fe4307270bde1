/*
 * Drives the login screen, from loading its layout to choosing the world that the login press will
 * use. create() must run first, as it binds the widgets and empties the groups; doEnterLogin()
 * then sorts the world numbers into groups of `gap`, fills the three recent slots and shows the
 * main panel. Opening a group goes from switchServerPanel() through refreshServerlist() to
 * getServerlistDetail(), which fetches the worlds once, and ends in refreshUI(), which rebuilds
 * the list. Tapping a world or a recent row writes the user's server, the value the login sequence
 * reads. Replies and timers hold the screenAlive_ token and leave the widgets alone once it has
 * expired.
 */
#include "game/login/login_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/data/colors.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/rich_text_data.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "game/login/login_replies.h"
#include "game/login/new_character.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

constexpr const char* kRowOff = "res/ui/images/img_156.png";
constexpr const char* kRowOn = "res/ui/images/img_157.png";
constexpr const char* kHeaderOpen = "res/ui/images/img_156_01.png";
constexpr const char* kServerRow = "res/ui/images/img_156_02.png";
// Between the test-mode code box and the version label's text.
constexpr float kCodeBoxGap = 6;

// Divides rounding down, where plain division rounds toward zero. With a gap of 10, worlds 1 to 10
// (passed as n - 1) fall in group 0 and world 11 in group 1, while world 0 gives -1 instead of
// slipping into group 0. A divisor of zero or less counts as 10.
long long floorDiv(long long a, long long b) {
  if (b <= 0) b = 10;
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool hasServer(const util::Json& s) { return s.is_object(); }

// A text of blanks alone has no first character to keep and gives an empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The list's rows (a group header, a world) are pictures of the row template.
void setPicture(::ui::Widget& row, const std::string& file) {
  // Takes either kind of widget as the row; any other kind keeps its picture.
  if (auto* img = dynamic_cast<::ui::ImageView*>(&row)) img->loadTexture(file);
  else if (auto* b = dynamic_cast<::ui::Button*>(&row)) b->loadTextureNormal(file);
}

}  // namespace

long long serverIndex(const util::Json& entry) {
  const util::Json& v = util::field(entry, "index");
  return static_cast<long long>(std::floor(util::toNumber(v)));
}

// Any number other than 1 to 5 gets the last label.
ServerStateLook serverStateLook(const util::Json& state) {
  double s = util::toNumber(state);
  if (s == 1) return {"(정상)", colors::Green};
  if (s == 2) return {"(화열)", colors::PowerOrange};
  if (s == 3) return {"(FULL)", colors::Red};
  if (s == 4) return {"(정렬)", colors::Cyan};
  if (s == 5) return {"(신 서버)", colors::PureYellow};
  return {"(유지)", colors::WhiteE};
}

// Shows the group's world range modulo 1000. With a gap of 10, group 0 reads 1-10, and so does
// group 101's neighbour 100, whose worlds are 1001 to 1010. Group 99 ends at exactly 1000 and
// group 200 starts after 2000; these two get a word and 0-0 instead of a range. From 900000 on, a
// word is added and the numbers stay.
std::string serverGroupText(long long g, long long gap) {
  long long first = (g * gap + 1) % 1000;
  long long last = (g * gap + gap) % 1000;
  std::string prefix;
  if (g * gap + gap >= 900000) prefix = "인트라 넷";
  if (g * gap + gap == 1000) {
    prefix = "인터넷";
    first = last = 0;
  }
  if (g * gap == 2000) {
    prefix = "테스트";
    first = last = 0;
  }
  return prefix + std::to_string(first) + "-" + std::to_string(last) + "서버";
}

LoginUI::LoginUI(Client& client)
    : client_(client), screen_(client, "res/ui/login.json") {}

LoginUI::~LoginUI() = default;

double LoginUI::serverNow() const { return client_.serverNow(); }

// The values are encoded so that a character such as & cannot split the query. func goes in as it
// is and must be a plain name. Callers append further parameters, each starting with &.
std::string LoginUI::configQuery(const std::string& func) const {
  Config& config = client_.config();
  Platform& p = client_.platform();
  return config.getServerUrl() + "?func=" + func + "&platform=" + util::urlEncode(p.platformType) +
         "&channel=" + util::urlEncode(p.getChannel()) + "&ver=" + util::urlEncode(config.getCurVersion()) +
         "&installedVersion=" + util::urlEncode(config.gameVersion);
}

// The layout is loaded once and every row is a clone, so a row's text, picture and tap handler are
// its own.
std::shared_ptr<::ui::Widget> LoginUI::newRow() {
  if (!rowTemplate_) rowTemplate_ = client_.layouts().load("res/ui/login-serverlist_item.json");
  return rowTemplate_->clone();
}

engine::Node::Ptr LoginUI::create() {
  // The downloaded files stay: they are what "downloadedVersion" names.
  ui = screen_.load();
  // A fresh token replaces that of an earlier screen, so callbacks still holding the old one find
  // it expired.
  screenAlive_ = std::make_shared<bool>(true);
  bind();
  // The old rows and headers go with their groups; doEnterLogin() builds new ones for this screen.
  servers.clear();
  serversGet.clear();
  previousOpen_.reset();
  return ui;
}

void LoginUI::bind() {
  loginButton_ = screen_.child<::ui::Button>("login_button");
  choose_ = screen_.child<::ui::Button>("btn_choose");
  cur_ = screen_.child("img_cur");
  select_ = screen_.child("img_select");
  version_ = screen_.child<::ui::Text>("lbl_ver");
  loginName_ = screen_.child<::ui::Text>("lbl_loginname");
  support_ = screen_.child<::ui::Text>("lbl_support");
  list_ = screen_.child<::ui::ListView>("server_list");
  for (int k = 0; k < 3; ++k) {
    std::string n = std::to_string(k + 1);
    recentRows_[k] = screen_.child<::ui::ImageView>("sververSelectImg_" + n);
    recentLabels_[k] = screen_.child<::ui::Text>("lbl_lastserver_" + n);
  }

  screen_.onClick(loginButton_, [this] {
    doLogin();
    // Reached even when doLogin() returned early, but not when it threw. Once the flag is stored,
    // doEnterLogin() no longer writes the default slots.
    hasLoginRecent = 1;
    client_.store().set("hasLoginRecent", "1");
  });
  for (int k = 1; k <= 3; ++k) screen_.onClick(recentRows_[k - 1], [this, k] { selectRecentRow(k); });
  screen_.onClick(choose_, [this] {
    // Opens the group shown last, or else the lowest one. recsid and the computed number are both
    // the first world of a group: with a gap of 10 and lowest group 2, this is 21.
    long long n = recsid ? *recsid : servers.empty() ? 1 : servers.begin()->first * gap + 1;
    switchServerPanel(2, n);
  });
  screen_.onClick(cur_, [this] { switchServerPanel(1); });
  cur_->setTouchEnabled(false);
  screen_.onClick("btn_change_account", [this] { changeAccount(); });

  version_->setTouchEnabled(true);
  screen_.onClick(version_, [this] { onVersionTapped(); });
  // The test-mode code box: carried by the version label, invisible even when shown. It sits
  // just left of the label's text, so that the label keeps the taps that check the code.
  auto box = ::ui::EditBox::create({200, 30});
  box->setName("txt_password");
  box->setFontColor(colors::White);
  box->setFontSize(45);
  box->setPlaceHolder("테스트 비밀번호 입력");
  box->setPlaceholderFontColor(colors::DullViolet);
  box->setMaxLength(14);
  box->setInputMode(::ui::EditBox::InputMode::SingleLine);
  box->setInputFlag(::ui::EditBox::InputFlag::Password);
  box->setReturnType(::ui::EditBox::ReturnType::Done);
  box->setOpacity(0);
  box->setTextInputFocus(client_.layouts().textInputFocus());
  box->setPosition(-kCodeBoxGap - box->getContentSize().width / 2, version_->getContentSize().height / 2);
  setVisible(*box, false);
  version_->addChild(box);
  txtPassword_ = box.get();

  list_->setItemsMargin(8);
  list_->setBounceEnabled(true);
  setVisible(*list_, false);
  select_->setVisible(false);  // a frame: it takes no taps
  // These layout values are taken before switchServerPanel() first changes them. It computes both
  // modes from them, so repeated switching does not drift.
  curSize_ = cur_->getContentSize();
  curY_ = cur_->getPositionY();
  firstRowY_ = recentRows_[0]->getPositionY();

  loginName_->setString(client_.store().get("login_name"));
  support_->setString("고객 센터 홈페이지：" + client_.config().supportUrl);
  setVisible(*support_, Platform::platformIsNormal());
}

void LoginUI::showLoginName(const std::string& name) {
  // The account dialog calls this from a reply, which may come when no screen is loaded.
  if (ui && loginName_) loginName_->setString(name);
}

void LoginUI::doEnterLogin(const util::Json& info) {
  version_->setString("Ver. " + client_.config().getCurVersion());
  recsid.reset();

  std::string news = util::toText(util::field(info, "news"));
  if (!news.empty()) {
    // News that cannot be parsed is logged and skipped, so the server list below is still set up.
    try {
      RichMessage text;
      for (const auto& e : parseRichTextData(news)) text.push_back(client_.RTE(e.text, e.size, e.color));
      client_.dialogManager().showDialog<InfoDialog>("InfoDialog", std::string("게임 공고"), text);
    } catch (const std::exception& e) {
      util::logLine(std::string("login: the news is not rich text: ") + e.what());
    }
  }

  serverList = util::field(info, "serverlist");
  gap = 10;
  close = false;
  // Without a list the method ends here: no groups, no slots and no platform login.
  if (!serverList.is_array()) return;
  if (!util::field(info, "gap").is_null()) {
    long long g = util::toInt(util::field(info, "gap"));
    if (g > 0) gap = g;  // a group of no worlds would divide by zero
  }

  std::vector<long long> all;
  // Builds the groups from numbers alone. "1,2,11" with a gap of 10 puts 1 and 2 in group 0 and 11
  // in group 1. Blank pieces and numbers below 1 are dropped. The null entries are placeholders
  // that onDetail() fills when the group is opened.
  for (const auto& s : util::split(util::toText(util::field(info, "allsid")), ",")) {
    std::string t = trim(s);
    if (t.empty()) continue;
    long long n = util::toInt(util::Json(t));
    if (n <= 0) continue;
    all.push_back(n);
    long long g = floorDiv(n - 1, gap);
    servers[g].servers.emplace(n, util::Json());
  }
  for (auto& [g, group] : servers) {
    // 0 means that the group's worlds have not been fetched yet.
    serversGet[g] = 0;
    group.header = newRow();
    setServerGroupLabel(*group.header, g);
    long long grp = g;
    screen_.onClick(group.header.get(), [this, grp] {
      // Tapping the open group's header folds or unfolds it, and tapping another opens that one.
      // The number passed on is the group's first world, so refreshServerlist() finds the same
      // group again.
      if (recsid && floorDiv(*recsid - 1, gap) == grp)
        close = !close;
      else
        close = false;
      switchServerPanel(2, grp * gap + 1);
    });
  }

  long long stored = util::toInt(util::Json(client_.store().get("server_id")));
  if (!all.empty()) {
    // Starts with the group of the stored world if that world is still listed, otherwise with that
    // of the first listed one. Its details are thus asked for before the list is first shown.
    long long open = std::find(all.begin(), all.end(), stored) != all.end() ? stored : all.front();
    refreshServerlist(open);
  }

  fillSlots();
  for (int k = 0; k < 3; ++k)
    if (hasServer(localLastestServerList[k])) setServerStateLabel(*recentLabels_[k], localLastestServerList[k]);
  switchServerPanel(1);
  markRecentRow(1);
  // The first slot becomes the chosen world, matching the row marked above, so login works without
  // a tap on the list.
  if (hasServer(localLastestServerList[0])) client_.user().server = localLastestServerList[0];
  if (client_.store().get("hasLoginRecent") != "1") storeSlots();

  Platform& p = client_.platform();
  // A missing platform object counts as no session.
  if (!p.platform || p.platform->login_session.empty())
    p.doLogin();
  else
    loginName_->setString(p.platform->login_id);
}

// Fills the slots in one pass over the list. The first three places serve as defaults for empty
// slots, and a world whose index equals a stored key replaces what its slot holds. With empty
// slots, the list 9, 8, 7, 5 and "5" as the only stored key, the slots go from 9, 8, 7 to 5, 8, 7.
void LoginUI::fillSlots() {
  platform::KeyValueStore& store = client_.store();
  const std::string keys[3] = {store.get("server_id"), store.get("recentLoginServer1_id"),
                               store.get("recentLoginServer2_id")};
  size_t p = 0;
  for (const auto& s : serverList) {
    if (p < 3 && !hasServer(localLastestServerList[p]) && s.is_object()) localLastestServerList[p] = s;
    ++p;
    if (!s.is_object()) continue;
    // Compared as text, the form in which storeSlots() writes the index.
    std::string idx = util::toText(util::field(s, "index"));
    for (int k = 0; k < 3; ++k)
      if (!keys[k].empty() && idx == keys[k]) localLastestServerList[k] = s;
  }
}

// An empty slot leaves its stored key as it was. The order of the keys must match that in
// fillSlots().
void LoginUI::storeSlots() {
  const char* keys[3] = {"server_id", "recentLoginServer1_id", "recentLoginServer2_id"};
  for (int k = 0; k < 3; ++k)
    if (hasServer(localLastestServerList[k]))
      client_.store().set(keys[k], util::toText(util::field(localLastestServerList[k], "index")));
}

void LoginUI::markRecentRow(int k) {
  if (!ui) return;
  for (int i = 1; i <= 3; ++i) recentRows_[i - 1]->loadTexture(i == k ? kRowOn : kRowOff);
}

void LoginUI::selectRecentRow(int k) {
  markRecentRow(k);
  // An empty slot leaves the user's server unchanged.
  if (k >= 1 && k <= 3 && hasServer(localLastestServerList[k - 1])) client_.user().server = localLastestServerList[k - 1];
}

void LoginUI::chooseServer(const util::Json& entry) {
  User& user = client_.user();
  // loginUid is dropped when the world changes, since it was obtained before the switch. Tapping
  // the world already chosen keeps it.
  if (!hasServer(user.server) || serverIndex(entry) != serverIndex(user.server)) {
    user.server = entry;
    loginUid = nullptr;
  }
  // Just the first row's label changes here; the slots themselves follow when the login button is
  // pressed, in rememberChosenServer().
  setServerStateLabel(*recentLabels_[0], entry);
  markRecentRow(1);
  switchServerPanel(1);
}

void LoginUI::changeAccount() {
  const util::Json& s = client_.user().server;
  if (!hasServer(s) || util::toText(util::field(s, "url")).empty()) {
    client_.messageManager().show("서버를 선택해주세요.");
    return;
  }
  client_.platform().doLogout();
}

// Mode 2 shows the world list opened at world n; any other mode shows the main panel and ignores
// n.
void LoginUI::switchServerPanel(int mode, long long n) {
  if (!ui) return;
  const bool listMode = mode == 2;
  setVisible(*list_, listMode);
  select_->setVisible(listMode);
  // The list mode shrinks the panel to its first row, which stays where it was.
  const float rowHeight = recentRows_[0]->getContentSize().height;
  const float keep = listMode ? rowHeight + 12 : curSize_.height;
  // With a row height of 60, curY_ = 100 and firstRowY_ = 160, keep is 72 and rowTop is 296. The
  // panel moves to 224 and the row to 36 inside it, so the row stays at 260, as 100 + 160 was
  // before.
  const float rowTop = curY_ + firstRowY_ + rowHeight / 2 + 6;
  cur_->setContentSize({curSize_.width, keep});
  cur_->setPositionY(listMode ? rowTop - keep : curY_);
  recentRows_[0]->setPositionY(listMode ? keep / 2 : firstRowY_);
  setVisible(*recentRows_[1], !listMode);
  setVisible(*recentRows_[2], !listMode);
  setVisible(*choose_, !listMode);
  // The shrunken panel takes the tap that goes back: its remaining row lies over all of
  // it and would keep the tap for itself.
  for (auto* row : recentRows_) row->setTouchEnabled(!listMode);
  cur_->setTouchEnabled(listMode);
  setVisible(*loginButton_, !listMode);
  if (listMode) refreshServerlist(n);
}

// Lists the group's world numbers in ascending order, such as "11,12,15"; an unknown group gives
// an empty text.
std::string LoginUI::getSids(long long g) const {
  auto it = servers.find(g);
  if (it == servers.end()) return "";
  std::string out;
  for (const auto& [n, s] : it->second.servers) {
    if (!out.empty()) out += ",";
    out += std::to_string(n);
  }
  return out;
}

void LoginUI::refreshServerlist(long long n) {
  long long g = floorDiv(n - 1, gap);
  // The fold survives only a refresh of the same group; moving to another group always unfolds it.
  if (!recsid || floorDiv(*recsid - 1, gap) != g) close = false;
  getServerlistDetail(g);
}

void LoginUI::getServerlistDetail(long long g) {
  // Each group is fetched until it succeeds once. A failed request leaves the mark at 0, so
  // opening the group again asks again.
  if (serversGet[g]) {
    refreshUI(g);
    return;
  }
  fetchConfig<ServerListDetail>(client_, "serverlistdetail",
                                configQuery("serverlistdetail") + "&sids=" + util::urlEncode(getSids(g)),
                                screenAlive_, serverListDetailResult(),
                                [this, g](const Reply<ServerListDetail>& r) {
                                  if (r) onDetail(g, r->worlds);
                                  else detailFailed();
                                });
}

void LoginUI::detailFailed() {
  std::weak_ptr<bool> alive = screenAlive_;
  client_.alertManager().ok("네트워크 연결 실패",
                            {client_.RTE("서버목록 획득 실패，인터넷 연결 상태를 확인해주세요.", 25, kWhiteText)},
                            [this, alive] {
                              // The alert can outlive the screen, so the way back to the main
                              // panel is taken only while the token lives.
                              if (!alive.expired()) switchServerPanel(1);
                            });
}

void LoginUI::onDetail(long long g, const std::vector<util::Json>& worlds) {
  for (const auto& entry : worlds) {
    long long n = serverIndex(entry);
    long long grp = floorDiv(n - 1, gap);
    auto it = servers.find(grp);
    // Each world goes to the group its own number gives, not to the group asked for. No group is
    // created here, because a group needs the header that doEnterLogin() makes.
    if (n <= 0 || it == servers.end()) {
      util::logLine("serverlistdetail: world " + util::toText(util::field(entry, "index")) + " is in no group");
      continue;
    }
    it->second.servers[n] = entry;
    auto row = newRow();
    row->setName("server_" + std::to_string(n));
    setServerStateLabel(*LayoutBinding::child<::ui::Text>(row.get(), "server_name"), entry);
    setPicture(*row, kServerRow);
    // The handler needs its own copy, as `entry` refers into the reply, which is gone by the time
    // of a tap.
    util::Json copy = entry;
    screen_.onClick(row.get(), [this, copy] { chooseServer(copy); });
    it->second.rows[n] = row;
  }
  // Set even when the reply held no worlds, so an empty group is not asked for again.
  serversGet[g] = 1;
  refreshUI(g);
}

void LoginUI::refreshUI(long long g) {
  // Headers and rows are held by `servers` and put back below, so the list is emptied without
  // giving them up.
  list_->removeAllItems(false);
  // The old header is reset before the new one is marked. If both are the same group, the open
  // picture is set last and stays.
  if (previousOpen_) {
    auto it = servers.find(*previousOpen_);
    if (it != servers.end() && it->second.header) setPicture(*it->second.header, kRowOff);
  }
  auto open = servers.find(g);
  if (open != servers.end() && open->second.header) setPicture(*open->second.header, kHeaderOpen);
  // Walks the groups from the highest down. The worlds of group g follow directly under its
  // header, unless it is folded.
  for (auto it = servers.rbegin(); it != servers.rend(); ++it) {
    if (it->second.header) {
      it->second.header->removeFromParent(false);
      list_->pushBackCustomItem(it->second.header);
    }
    if (it->first != g || close) continue;
    std::vector<std::pair<long long, std::shared_ptr<::ui::Widget>>> rows(it->second.rows.begin(),
                                                                         it->second.rows.end());
    // Sorts by the number modulo 1000, highest first. In the group 991 to 1000, world 999 comes
    // first and world 1000, which counts as 0, comes last.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first % 1000 > b.first % 1000; });
    for (auto& [n, row] : rows) {
      row->removeFromParent(false);
      list_->pushBackCustomItem(row);
    }
  }
  previousOpen_ = g;
  // Stores the group's first world instead of the group: group 2 with a gap of 10 gives 21, and
  // floorDiv(20, 10) gives 2 back.
  recsid = g * gap + 1;
}

void LoginUI::setServerGroupLabel(::ui::Widget& row, long long g) {
  auto* label = LayoutBinding::child<::ui::Text>(&row, "server_name");
  label->setString(serverGroupText(g, gap));
  label->setTextColor(colors::Green);
}

void LoginUI::setServerStateLabel(::ui::Text& label, const util::Json& entry) {
  ServerStateLook look = serverStateLook(util::field(entry, "state"));
  label.setString(util::toText(util::field(entry, "name")) + look.suffix);
  label.setTextColor(look.color);
}

void LoginUI::doExitGame() {
  client_.messageManager().purgeMessages();
  engine::Director& director = client_.director();
  // The last scene is never popped, so the director keeps one to run.
  if (director.sceneCount() > 1) director.popScene();
  std::weak_ptr<bool> alive = screenAlive_;
  Client* c = &client_;
  // The screen is removed through the scheduler, not inside this call. The update restarts even if
  // the screen is already gone, so only the removal depends on the token.
  client_.scheduler().performWithDelayGlobal(
      [this, c, alive] {
        if (!alive.expired() && ui) ui->removeFromParent(true);
        c->startup().doStartAutoUpdate();
      },
      0);
}

}  // namespace game
