/*
 * Shows the server news and two lists of event banners on three tabs, and opens the dialog behind
 * a tapped banner. Choosing a tab switches the visible views first and then sends a request whose
 * reply fills them. Each row is built from one event record: either a banner asking for an update,
 * or a picture with a time text and a tap handler. A tap derives the dialog's name from the event
 * number, checks that it is registered, asks the server, and only then opens it.
 */
#include "game/events/activity_list.h"

#include <fmt/format.h>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/core/server_clock.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/rich_text_data.h"
#include "game/data/user.h"
#include "game/events/event_dialog.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"
#include "util/text.h"

namespace game {
namespace {

constexpr const char* kGateBanner = "res/ui/img_activity/images_21_01.jpg";
constexpr const char* kUnsupported = "지원하지 않는 이벤트입니다.";
constexpr double kPvmPower = 1500;

}  // namespace

// The higher range must be tested first, since its numbers also pass the second test. 20001 gives
// "ActLevel_1" and 10043 gives "Activity43".
std::string activityDialogName(long long said) {
  if (said > 20000) return fmt::format("ActLevel_{}", said % 10000);
  if (said > 10000) return fmt::format("Activity{}", said % 10000);
  return {};
}

ActivityList& activityList(Client& client) { return client.dialogManager().module<ActivityList>(ActivityList::kName); }

void ActivityList::onLoad() {
  Client& c = client();
  const float H = c.director().getWinSize().height;
  auto* panel = child<ui::Layout>("Panel_3_1_0");
  ui::Margin m = panel->getLayoutMargin();
  // Half of the height beyond 960 is added to a base margin of 5: a window height of 1136 gives 5
  // + 88 = 93, and 960 gives 5.
  m.bottom = 5 + (H - 960) / 2;
  panel->setLayoutMargin(m);
  // The order must match the tab numbers that chooseTab takes: 0 news, 1 events, 2 special.
  const char* names[3] = {"btn_new", "btn_activity", "btn_special"};
  for (int k = 0; k < 3; ++k) tabs_[k] = child<ui::Button>(names[k]);
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  onClick(tabs_[0], [this] { getNews(); });
  onClick(tabs_[1], [this] { getActivity(); });
  onClick(tabs_[2], [this] { getSpecialAct(); });
  for (const char* b : {"btn_close", "btn_cancel"}) onClick(b, [this] { close(); });
  report_ = child<ui::ScrollView>("sv_report");
  list_ = child<ui::ListView>("scv_list");
  special_ = child<ui::ListView>("special_list");
  pvm_ = child("pnl_pvm");
  child("img_special")->setVisible(false);
  onClick("btn_pvm", [this] {
    // Below the required power the message is shown and the list stays open; the switch happens
    // only from 1500 upward.
    if (client().user().zhanli < kPvmPower) return client().messageManager().show("전투력 +1500 팀대전 오픈 ");
    close();
    client().shellService().switchTo("gvgUI");
  });
}

void ActivityList::onShow(const std::string& tab) {
  if (tab == "act") getActivity();
  else if (tab == "ad") getNews();
  else if (tab == "lv") getSpecialAct();
}

void ActivityList::chooseTab(int tab) {
  static const char* kTabNames[3] = {"ad", "act", "lv"};
  // The names are those that onShow accepts, so shownTab can be passed back to it to reopen the
  // same tab.
  shownTab = kTabNames[tab];
  tabStrip_.select(static_cast<size_t>(tab));
  setVisible(*report_, tab == 0);
  setVisible(*list_, tab == 1);
  // The pvm panel belongs to the events tab and shows and hides together with that list.
  setVisible(*pvm_, tab == 1);
  setVisible(*special_, tab == 2);
}

void ActivityList::getNews() {
  chooseTab(0);
  Client& c = client();
  Config& cfg = c.config();
  std::string url = cfg.getServerUrl() + "?func=servernews&platform=" + util::urlEncode(c.platform().platformType) +
                    "&ver=" + util::urlEncode(cfg.getCurVersion()) +
                    "&installedVersion=" + util::urlEncode(cfg.gameVersion) +
                    "&sid=" + util::urlEncode(util::toText(util::field(c.user().server, "index")));
  CommandPtr cmd = c.channel().newCommand();
  std::weak_ptr<const void> owner = c.aliveToken();
  cmd->onData = [this, owner](const std::string& text) {
    // The reply can come after the owner has gone or the layout was dropped. The token is tested
    // first, so that the member is read only while the owner lives.
    if (owner.expired() || !ui) return;
    std::string news = newsText(util::parseOrDiscarded(text));
    // Empty or unreadable news leaves the text already on screen, as does news that the parser
    // refuses below.
    if (news.empty()) return;
    std::vector<RichTextDataElement> elements;
    try {
      elements = parseRichTextData(news);
    } catch (const RichTextDataError& e) {
      util::logLine(std::string("servernews: news refused: ") + e.what());
      return;
    }
    // The message is built only after the whole text has parsed, so half-parsed news does not
    // reach the view.
    RichMessage message;
    for (const auto& e : elements) message.push_back(client().RTE(e.text, static_cast<float>(e.size), e.color));
    fillTextView(client(), *report_, message);
    report_->jumpToTop();
  };
  cmd->doSend(url);
}

void ActivityList::getActivity() { loadList(false); }
void ActivityList::getSpecialAct() { loadList(true); }

void ActivityList::loadList(bool special) {
  chooseTab(special ? 2 : 1);
  ui::ListView* view = special ? special_ : list_;
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/activitylist-item.json"));
  // Clearing before the request keeps rows of an earlier load from showing while the reply is
  // awaited; after a refusal the view stays empty.
  view->removeAllItems();
  view->setItemModel(model);
  call<std::vector<ActivityInfo>>(
      client(), special ? "getGiftActivity2" : "getGiftActivity", nullptr, client().aliveToken(),
      activityListReply(), [this, special, model](const Reply<std::vector<ActivityInfo>>& r) {
        // Leaving here keeps the list of the last successful load, from which other dialogs read.
        if (!r) return client().messageManager().show(r.text());
        (special ? actInfo2 : actInfo) = *r;
        if (!ui) return;  // the layout went with a logout; the list is kept
        // The view of the layout on screen now (a logout in between builds it anew).
        ui::ListView* view = special ? special_ : list_;
        // Cleared once more because another load of the same tab may have filled the view since
        // the request; without this its rows would appear twice.
        view->removeAllItems();
        std::vector<ui::Widget::Ptr> rows;
        for (const ActivityInfo& a : *r) {
          // An event without a picture name gets no row, yet it remains in the stored list.
          if (a.imgs.empty()) continue;
          auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
          setItemInfo(*row, a);
          rows.push_back(std::move(row));
        }
        view->pushBackCustomItems(std::move(rows));
        view->refreshView();
        view->jumpToTop();
      });
}

void ActivityList::setItemInfo(ui::Widget& row, const ActivityInfo& info) {
  Client& c = client();
  // The row starts out as a clone of the model, so its children are dropped before the picture and
  // label are added. This also lets the same row be filled again.
  row.removeAllChildren(true);
  row.setName(fmt::format("activity_{}", info.said));  // one name per event, for finding its banner
  const engine::Size size = row.getContentSize();
  auto picture = ui::ImageView::create();
  picture->setPosition(size.width / 2, size.height / 2);
  row.addChild(picture);
  row.setTouchEnabled(true);
  const std::string current = c.config().getCurVersion();
  const std::string wanted = vernumToVersion(info.vers);
  // Both versions are compared as numbers, since text would order "1.10.0" before "1.9.0"; as
  // numbers they are 11000 and 10900. The "local" platform skips this gate.
  if (versionNumber(current) < versionNumber(wanted) && c.platform().platformType != "local") {
    picture->loadTexture(kGateBanner);
    createRichText2(c, row,
                    {c.RTE("최신 이벤트(", 20, colors::PalePink), c.RTE(info.note, 20, colors::NoteOrange),
                     c.RTE(")，업데이트 해주세요", 20, kWhiteText), c.RTE(wanted, 20, colors::Green),
                     c.RTE("버전", 20, kWhiteText)});
    onClick(&row, [this, wanted] {
      client().messageManager().show(fmt::format("버전이 너무 낮습니다, {}버전으로 업데이트 해주세요.", wanted));
    });
    // Leaving here means a gated row gets neither the event's own picture nor the handler that
    // opens it.
    return;
  }
  loadExternalTexture(c, *picture, "res/ui/img_activity/images_" + info.imgs + ".jpg");
  // The record is captured by value, because the list it comes from belongs to the reply and the
  // row is tapped later.
  onClick(&row, [this, info] { openEvent(info); });
  auto label = ui::Text::create(activityTimeText(info, c.serverNow()), "", 18);  // the system font
  label->setName("lbl_time");
  label->setPosition(size.width / 2, 18);
  row.addChild(label, 2);
}

void ActivityList::openEvent(const ActivityInfo& info) {
  Client& c = client();
  const std::string name = activityDialogName(info.said);
  if (name.empty()) {
    // Events numbered up to 10000 have no dialog: a tap shows their note if one was sent and
    // otherwise does nothing.
    if (info.hasTimenote) c.messageManager().show(info.timenote);
    return;
  }
  // Checked before the server is asked, so an event without a registered dialog costs no request.
  if (!c.dialogRegistry().has(name)) {
    util::logLine("ActivityList: no dialog " + name + " for event " + std::to_string(info.said));
    c.messageManager().show(kUnsupported);
    return;
  }
  const bool level = info.said > 20000;
  // The name and the level flag are captured by value because the info reference may be gone when
  // the reply arrives.
  call<Done>(c, "checkActOpen2", util::Json::array({info.said}), c.aliveToken(), doneResult(),
             [this, name, level](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               // A level event's dialog gets the list as its first argument.
               if (level) client().dialogManager().showDialog<EventDialog>(name, *this);
               else client().dialogManager().showDialog(name);
             });
}

}  // namespace game
