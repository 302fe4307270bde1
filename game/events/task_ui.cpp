// The daily tab of the gift window (the rest of the window is gift_ui.cpp).
#include "game/events/task_ui.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/kit/inventory.h"
#include "game/kit/partner_view.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/events/gift_ui.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

// Each row holds points, picture number and preview text, in ascending points. The points do
// triple duty: they are the threshold, the number shown and the argument sent to claim the chest.
// devoteBarPercent has 50, 100 and 150 written out again, so the two must change together.
constexpr DevoteChest kChests[4] = {
    {50, 184, "경험치 (레벨 *2000) \n 금화(레벨*10000)\n"},
    {75, 185, "4레벨 4색 보석*1\n분해도*1000\n"},
    {100, 186, "보석 20개\n, 4종 원소결정 *100\n"},
    {150, 187, "젬*100, 룬조각*5 명성*50 ,인챈트정수 *2\n"},
};
constexpr int kEffectTag = 10000;
constexpr engine::Color3 kSky = colors::Blue3;
constexpr engine::Color3 kPink = colors::LightPink;
constexpr engine::Color3 kGreen = colors::Green;

// Chest 1 reads s[1] and chest 4 reads s[4]; s[0] is never read here. A list too short for the
// chest gives 0, that is, not claimed.
int stateOf(const std::vector<int>& s, int chest) {
  const size_t k = static_cast<size_t>(chest);  // the chest's number is its place after the first
  return k < s.size() ? s[k] : 0;
}

}  // namespace

// An index outside 1-4 is pulled to the nearest chest: 0 gives the first, 9 the fourth.
const DevoteChest& devoteChest(int i) { return kChests[std::clamp(i, 1, 4) - 1]; }

// The bar is drawn in three straight pieces so that the four chests stand at even quarters: 50
// points give 25 percent, 75 give 25 / 50 * 50 + 25 = 50, 100 give 75 and 150 give 100. Between
// them, 120 points give 20 / 50 * 25 + 75 = 85. More than 150 points stay at 100 and a negative
// total at 0.
int devoteBarPercent(double total) {
  double p = 100;
  if (total <= 50) p = total / 50 * 25;
  else if (total <= 100) p = (total - 50) / 50 * 50 + 25;
  else if (total <= 150) p = (total - 100) / 50 * 25 + 75;
  return static_cast<int>(util::roundHalfUp(std::max(0.0, p)));
}

// The map already iterates by ascending tid, so both lists come out sorted and are simply joined.
// A count above maxnum, such as 3 of 2, matches neither branch and its row is left out, though
// setDailyTask has still added its points to the total.
std::vector<TaskEntry> taskRows(const std::map<int, TaskEntry>& tasks) {
  std::vector<TaskEntry> open, done;
  for (const auto& [tid, t] : tasks) {
    if (t.unum < t.maxnum) open.push_back(t);
    else if (t.unum == t.maxnum) done.push_back(t);
  }
  open.insert(open.end(), done.begin(), done.end());
  return open;
}

// ---------------------------------------------------------------- the gift window's daily tab

void Gift::setDailyTask() {
  // Rebuilds the tab in two stages: the rows' texts and limits come from cfg_task with every count
  // at 0, then the reply fills in the counts and draws. A task the server doesn't mention
  // therefore still appears, as unfinished. Also called again after a sign-in.
  Client& c = client();
  auto model = std::dynamic_pointer_cast<ui::Widget>(c.layouts().load("res/ui/dialog-gift-item2.json"));
  list_->removeAllItems();
  list_->setItemModel(model);
  taskData.clear();
  for (const auto& [tid, row] : c.configData().cfg_task)
    taskData[tid] = TaskEntry{row.tid, row.name, row.des, row.devote, row.maxnum, 0};
  // The callback holds its own reference to the row template, which keeps it alive until the reply
  // has been drawn.
  call<UserTasks>(c, "getUserTask", nullptr, c.aliveToken(), userTaskReply(),
                  [this, model](const Reply<UserTasks>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    // Everything below touches widgets, so it is skipped when the window's UI is
                    // no longer there.
                    if (!ui) return;
                    total = 0;
                    for (const auto& [tid, n] : r->unum) {
                      auto it = taskData.find(tid);
                      // A tid without a row in cfg_task is ignored and earns no points.
                      if (it == taskData.end()) continue;
                      it->second.unum = n;
                      // Points accrue with each repetition, not only on completion: a count of 2
                      // at devote 5 adds 10.
                      total += n * it->second.devote;
                    }
                    // Emptied again here because a second request may have been sent before this
                    // reply came; without it two replies would list the tasks twice.
                    list_->removeAllItems();
                    for (const TaskEntry& t : taskRows(taskData)) {
                      auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
                      setItemInfo2(*row, t);
                      list_->pushBackCustomItem(row);
                    }
                    list_->refreshView();
                    list_->jumpToTop();
                    child<ui::Text>("lbl_total")->setString(util::numText(total));
                    child<ui::LoadingBar>("ProgressBar")->setPercent(static_cast<float>(devoteBarPercent(total)));
                    // Has to follow the summing above, since the chests are judged against total.
                    setDevoteGift(r->states);
                  });
}

// Gives each chest one of three looks: claimed when its state is 1, claimable when total reaches
// its points, otherwise a closed chest that shows its contents while pressed. The claimed test
// comes first, or a chest already taken would become claimable again at a high total. It reads
// total as setDailyTask left it and runs again after each claim.
void Gift::setDevoteGift(const std::vector<int>& states) {
  Client& c = client();
  for (int i = 1; i <= 4; ++i) {
    auto* holder = child(fmt::format("img_gift{}", i));
    holder->removeAllChildren(true);
    auto* pic = child<ui::ImageView>(fmt::format("img_gift_{}", i));
    const DevoteChest& chest = devoteChest(i);
    // The picture widget outlives each redraw, so the handlers of its former look are removed
    // first; otherwise a claimable chest could still open the preview.
    pic->addClickEventListener(nullptr);
    pic->addTouchEventListener(nullptr);
    const int state = stateOf(states, i);
    if (state == 1) {
      pic->loadTexture("res/ui/images/img_358.png");
      pic->setTouchEnabled(false);
      auto mark = ui::ImageView::create("res/ui/img_activity/images_10_05.png");
      const engine::Size s = holder->getContentSize();
      mark->setPosition(s.width, s.height);
      holder->addChild(mark);
    } else if (total >= chest.points) {
      pic->loadTexture("res/ui/images/img_359.png");
      pic->setTouchEnabled(true);
      auto fx = createAnimation(c, "res/effects/main-equip3.plist", "res/effects/main-equip3.png", "adv3_%03d.png",
                                30, 12, engine::Vec2(0.5f, 0.5f), 1.0f);
      const engine::Size s = holder->getContentSize();
      fx->setPosition(s.width / 2, s.height / 2);
      holder->addChild(fx, 1, kEffectTag);
      const int points = chest.points;
      onClick(pic, [this, points] { getGiftAll(points); });
    } else {
      pic->loadTexture("res/ui/images/img_358.png");
      pic->setTouchEnabled(true);
      // The preview lasts only as long as the press. Canceled is handled like Ended so that a
      // touch which is broken off doesn't leave the panel open.
      pic->addTouchEventListener([this, i](ui::Widget*, ui::TouchEventType type, const engine::Touch&) {
        auto* info = child("pnl_info");
        auto* item = child("pnl_item");
        if (type == ui::TouchEventType::Began) {
          const DevoteChest& ch = devoteChest(i);
          Client& cl = client();
          child<ui::ImageView>("img_item")->loadTexture(fmt::format("res/ui/images/img_{}.png", ch.picture));
          item->removeAllChildren(true);
          createRichText(cl, *item,
                         {cl.RTE(fmt::format("{}활약 패키지\n", ch.points), 25, kSky), cl.RTE(ch.contents, 25, kGreen)});
          info->setVisible(true);
        } else if (type == ui::TouchEventType::Ended || type == ui::TouchEventType::Canceled) {
          info->setVisible(false);
          item->removeAllChildren(true);
        }
      });
    }
  }
}

// The server is told the chest's points, not its number: the second chest sends 75.
void Gift::getGiftAll(int points) {
  Client& c = client();
  call<TaskGift>(c, "getTaskGiftAll", util::Json::array({points}), c.aliveToken(), taskGiftReply(),
                 [this](const Reply<TaskGift>& r) {
                   Client& cl = client();
                   if (!r) return cl.messageManager().show(r.text());
                   grantEach(r->rewards);
                   // The rewards are booked whether or not the window is still there; only the
                   // redraw needs its widgets. The fresh states turn the chest to claimed without
                   // fetching the tasks again.
                   if (ui) setDevoteGift(r->states);
                 });
}

// Books granted rewards in the local bag and shows one message for each; shared by the chests and
// the sign-in.
void Gift::grantEach(const util::Json& rewards) {
  Client& c = client();
  Inventory& bag = c.inventory();
  const ConfigData& cfg = c.configData();
  for (const util::Json& e : rewards) {
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    if (itemid <= 0 || itemid == 6) continue;  // the daily rewards hold no equipment
    const util::Json& count = util::field(e, "count");
    bag.addItem(itemid, count);
    bag.setNeedRefresh();
    // An id missing from the item table is still added to the bag; its message merely has an empty
    // name.
    const ItemRow* item = cfg.item(itemid);
    c.messageManager().show(fmt::format("획득: {}*{}", item ? item->name : std::string(), util::toText(count)));
  }
}

// Fills one cloned row. The points shown are those for the whole task, so maxnum 3 at devote 5
// reads +15 whatever the present count. The shortcut button and the finished label exclude each
// other.
void Gift::setItemInfo2(ui::Widget& row, const TaskEntry& t) {
  Client& c = client();
  auto* info1 = child(&row, "pnl_info1");
  auto* info2 = child(&row, "pnl_info2");
  info1->removeAllChildren(true);
  info2->removeAllChildren(true);
  const std::string points = util::numText(t.maxnum * t.devote);
  child<ui::Text>(&row, "lbl_num")->setString("+" + points);
  auto* go = child<ui::Button>(&row, "btn_go");
  auto* done = child(&row, "lbl_info");
  const bool finished = t.unum == t.maxnum;
  done->setVisible(finished);
  setVisible(*go, !finished);
  go->setTitleText(t.tid == 100001 ? "출석" : "바로가기");
  createRichText(c, *info1, {c.RTE(t.name, 22, kPink), c.RTE(fmt::format("[활약도+{}]", points), 22, kGreen)});
  RichMessage des = {c.RTE(t.des, 25, kSky)};
  // Progress such as (1/3) is written only for tasks that need more than one repetition.
  if (t.maxnum > 1) {
    des.push_back(c.RTE("(", 25, kSky));
    des.push_back(c.RTE(util::numText(t.unum), 25, kGreen));
    des.push_back(c.RTE(fmt::format("/{})", util::numText(t.maxnum)), 25, kSky));
  }
  createRichText(c, *info2, des);
  // The tid is copied because the entry belongs to the temporary list from taskRows, which is gone
  // by the time of a click.
  const int tid = t.tid;
  onClick(go, [this, tid] { goTask(tid); });
}

// Leads to the place where a task is done. Level and power requirements are tested before close(),
// so a refused player gets the message and keeps the window. An unknown tid does nothing.
void Gift::goTask(int tid) {
  Client& c = client();
  ShellService& shell = c.shellService();
  DialogManager& dm = c.dialogManager();
  const User& u = c.user();
  // A screen or dialog by its registered name; one still to come is named by a message.
  auto openDialog = [&c, &dm](const std::string& name) {
    if (c.dialogRegistry().has(name)) dm.showDialog(name);
    else c.messageManager().show("준비 중입니다");
  };
  switch (tid) {
    case 100001:
      // The sign-in is done on the spot and the window stays open. The tab is then fetched anew,
      // so the counts, total and chests come from the server.
      call<util::Json>(c, "getGiftSignNew", nullptr, c.aliveToken(), signReply(), [this](const Reply<util::Json>& r) {
        if (!r) return client().messageManager().show(r.text());
        grantEach(*r);
        if (ui) setDailyTask();
      });
      return;
    case 100002:
    case 100003:
      close();
      return shell.enterClub(tid == 100003);
    case 100004:
    case 100009:
      close();
      return shell.switchTo("battleUI");
    case 100010:
      close();
      return shell.switchTo("mapUI");
    case 100005:
      close();
      return shell.switchTo("shopUI");
    case 100006:
      close();
      // The shop screen is switched to first, then the gold purchase is opened as a dialog.
      shell.switchTo("shopUI");
      return openDialog("ShopBuyCoin");
    case 100007:
    case 100008: {
      close();
      // The partner view may be absent, in which case its list is not requested and the dialog
      // opens all the same.
      if (PartnerView* partners = partnerView(c)) partners->getPartnerList();
      auto& furnace = dm.showDialog<EquipRonglian>("EquipRonglian");
      // Both tasks share this dialog; only 100007 goes on to its second step.
      if (tid == 100007) furnace.openDazao();
      return;
    }
    case 100011:
      if (u.zhanli < 1000) return c.messageManager().show("전투력 +1000 아레나 오픈");
      close();
      return shell.switchTo("pvpUI");
    case 100012:
      if (u.zhanli < 1500) return c.messageManager().show("전투력 +1500 팀대전 오픈 ");
      close();
      return shell.switchTo("gvgUI");
    case 100013:
      // The reply is kept whole because it becomes the argument of the SkyTower screen. The level
      // is tested when the reply arrives, and the window closes only after both checks pass.
      call<util::Json>(c, "getSysPvtOpen", nullptr, c.aliveToken(),
                       resultRead<util::Json>([](const util::Json& r) { return r; }),
                       [this](const Reply<util::Json>& r) {
                         Client& cl = client();
                         if (!r) return cl.messageManager().show(r.text());
                         if (cl.user().ulv < 40) return cl.messageManager().show("캐릭터 40레벨 하늘성 오픈");
                         close();
                         cl.shellService().switchTo("SkyTower", *r);
                       });
      return;
    case 100014:
      if (u.ulv < 50) return c.messageManager().show("캐릭터 50레벨 마스터리 기능 오픈");
      close();
      return openDialog("SkillUpgrade");
    case 100015:
      if (u.ulv < 20) return c.messageManager().show("원소의 힘 20레벨 개방");
      close();
      return openDialog("PowerEle");
    default:
      return;
  }
}

}  // namespace game
