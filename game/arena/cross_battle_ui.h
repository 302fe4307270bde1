// Cross-server season battles: the tab "CrossBattleUI" (the three mode rows,
// the player's panel, the fight button and the record's hint), and its
// dialogs: the matching poll "CrossBattleMatch", the records
// "CrossBattleRecord", the season's top ten "CrossBattleRank" and the award
// rules "CrossBattleAwardRule".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scheduler.h"
#include "game/arena/cross_battle_replies.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class CrossBattleUI final : public ScreenBase, public GuideIconOwner {
 public:
  explicit CrossBattleUI(Client& client);
  // arg: the state record `cb_info` of the hub.
  void onShow(const util::Json* arg) override;
  void refreshInfo();
  // The fight button of the first mode row.
  void attack();
  // "cbrecord" is the record button's.
  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;

  util::Json cb_info;
  int active = 0;
  std::string index;  // the place, or "순위에 없음"
  long long rank = 0, times = 0, logid = 0, maxlogid = 0;
  std::string timestr;

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::ImageView* head_ = nullptr;
  ui::Widget* info_ = nullptr;
  ui::Button* record_ = nullptr;
};

class CrossBattleMatch final : public DialogBase {
 public:
  CrossBattleMatch() : DialogBase("res/ui/crossBattleMatch.json") {}
  void onShow() override;
  void onClose() override;
  // One tick of the one-second poll timer.
  void tick();
  int c = 0;                      // the second of the one-minute matching cycle
  util::Json logid;               // the matched fight's log
  bool matched = false;           // btn_close1 is the watch button
  engine::TimerHandle timer = 0;  // 0 when not running

 private:
  void onLoad() override;
  void poll(bool firstReply);
  void drawMatch(const CbBattleInfo& b);
  void closeButton();
  void shutDown();
  ui::Widget* match_ = nullptr;
  ui::Widget* time_ = nullptr;
  ui::Text* timeLabel_ = nullptr;
  ui::Text* tip_ = nullptr;
  ui::Button* close1_ = nullptr;
  ui::ImageView* head_ = nullptr;
  ui::Widget* info1_ = nullptr;
  ui::Widget* info2_ = nullptr;
  std::shared_ptr<bool> alive_;  // replaced at every opening: a poll of an earlier one is dropped
};

class CrossBattleRecord final : public DialogBase {
 public:
  CrossBattleRecord() : DialogBase("res/ui/crossBattleRecord.json") {}
  void onShow() override;
  std::vector<CbBattleInfo> records;  // newest first

 private:
  void onLoad() override;
  void draw();
  ui::ListView* list_ = nullptr;
};

class CrossBattleRank final : public DialogBase {
 public:
  CrossBattleRank() : DialogBase("res/ui/crossBattleRank.json") {}
  void onShow() override;
  std::vector<CbRankRow> rows;  // by points, highest first

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Widget* header_ = nullptr;
};

class CrossBattleAwardRule final : public DialogBase {
 public:
  CrossBattleAwardRule() : DialogBase("res/ui/crossBattleAwardRule.json") {}
  void onShow() override;

 private:
  void onLoad() override;
  ui::Text* time_ = nullptr;
  ui::ScrollView* report_ = nullptr;
};

CrossBattleUI& crossBattleUI(Client& client);
// The cross-server tab and dialogs.
void registerCrossBattle(Client& client);

}  // namespace game
