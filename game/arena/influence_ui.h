// The faction war: the tab "InfluenceUI" drawn from the snapshot `clashInfo`
// (the faction panel, the territory live or decided, the countdown, the
// revive, the seat contests' door), the faction dialogs (choice, the
// territory's fighters, the treasury, the news, the notice editor, the list
// of factions, the management) and the seat contests (sign-up, the emperor
// contest's bouts, the vassal contest's knock-out). Nothing in the game opens
// the tab; `openInfluence` fetches the snapshot and shows it.
#pragma once
#include <string>
#include <vector>

#include "game/arena/influence_replies.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class CheckBox;
class ImageView;
class ListView;
class Text;
class TextField;
class Widget;
}  // namespace ui

namespace game {

// Free revives a day by VIP level, and the gems of a revive after `used` today.
int vipFree(int vipLevel);
int revivePrice(int vipLevel, long long used);  // 0: free
std::string formatBigNum(double n);
// res/ui/images/img_<faction id - 713>.png
std::string factionEmblem(long long gid);

class InfluenceUI final : public ScreenBase {
 public:
  explicit InfluenceUI(Client& client) : ScreenBase(client, "res/ui/Influence.json") {}
  void onShow(const util::Json*) override { draw(); }
  void draw();
  void revive();
  void contests();
  ClashInfo clashInfo;
  long long attackUid = 0, defendUid = 0;
  double leftTime = 0;

 private:
  void onLoad() override;
  void touchFighter(long long uid);
  void showFighter(ui::ImageView& pic, ui::ImageView& emblem, ui::Text& name, ui::Text& power,
                   const GroupFighter* f);
  ui::Text* t(const char* name);
};

// The parent of the faction choice: a guild screen holding its guild record.
class InfluenceChooseParent {
 public:
  virtual ~InfluenceChooseParent() = default;
  virtual void factionChosen(long long gid) = 0;  // sets myclub.gid, hides pnl_grp, redraws
};

class InfluenceChoose final : public DialogBase {
 public:
  InfluenceChoose() : DialogBase("res/ui/Influence_Choose.json") {}
  using DialogModule::onShow;
  void onShow(long long guildId, InfluenceChooseParent* parent);
  long long cid = 0, gid = 0;

 private:
  void onLoad() override;
  void choose(int n);
  InfluenceChooseParent* parent_ = nullptr;
};

class InfluenceClashInfo final : public DialogBase {
 public:
  InfluenceClashInfo() : DialogBase("res/ui/Influence_GrpClash_Info.json") {}
  using DialogModule::onShow;
  void onShow(const ClashInfo& clash);
  std::vector<GroupFighter> attackers, defenders;

 private:
  void onLoad() override;
};

class InfluenceGift final : public DialogBase {
 public:
  InfluenceGift() : DialogBase("res/ui/Influence_gift.json") {}
  using DialogModule::onShow;
  void onShow(const GroupInfo& faction, const GroupMemberInfo& standing);

 private:
  void onLoad() override;
  void claim();
  GroupInfo faction_;
};

class InfluenceInfo final : public DialogBase {
 public:
  InfluenceInfo() : DialogBase("res/ui/Influence_Info.json") {}
  using DialogModule::onShow;
  void onShow(const ClashInfo& clash);

 private:
  void onLoad() override;
};

class InfluenceSetInfo;
class InfluenceNotice final : public DialogBase {
 public:
  InfluenceNotice() : DialogBase("res/ui/Influence_notice.json") {}
  using DialogModule::onShow;
  void onShow(const std::string& notice, InfluenceSetInfo* parent);
  void save();

 private:
  void onLoad() override;
  ui::TextField* field_ = nullptr;
  ui::Text* putin_ = nullptr;
  InfluenceSetInfo* parent_ = nullptr;
};

class InfluenceOutline final : public DialogBase {
 public:
  InfluenceOutline() : DialogBase("res/ui/Influence_outline.json") {}
  void onShow() override;

 private:
  void onLoad() override;
};

class InfluenceSetInfo final : public DialogBase {
 public:
  InfluenceSetInfo() : DialogBase("res/ui/Influence_setInfo.json") {}
  using DialogModule::onShow;
  // The snapshot is the tab's own: a saved notice is written back into it.
  void onShow(ClashInfo& clash);
  void redraw();
  void noticeSaved(const std::string& notice);
  int curState = 0;
  std::string curNotice;

 private:
  void onLoad() override;
  void select(int n);
  ClashInfo* clash_ = nullptr;
  ui::CheckBox* boxes_[4] = {};
};

class InfluenceGrpClashReady final : public DialogBase {
 public:
  InfluenceGrpClashReady() : DialogBase("res/ui/Influence_GrpClash_Ready.json") {}
  using DialogModule::onShow;
  void onShow(const ClashInfo& clash, const BattleInfo& reply);
  double leftTime = 0;
  bool emperor = false;
  int fee() const { return emperor ? 500 : 200; }

 private:
  void onLoad() override;
  void sign();
  void listGuilds(const std::vector<std::string>& names);
  ClashInfo clash_;
};

class InfluenceGrpClashA final : public DialogBase {
 public:
  InfluenceGrpClashA() : DialogBase("res/ui/Influence_GrpClashA.json") {}
  using DialogModule::onShow;
  void onShow(const GrpClashRecord& record, const ClashInfo& clash);

 private:
  void onLoad() override;
};

class InfluenceGrpClashB final : public DialogBase {
 public:
  InfluenceGrpClashB() : DialogBase("res/ui/Influence_GrpClashB.json") {}
  using DialogModule::onShow;
  void onShow(const std::vector<GrpClashEntry>& entries, const ClashInfo& clash);

 private:
  void onLoad() override;
};

InfluenceUI& influenceUI(Client& client);
// The way in that the game does not offer: "getClashInfo", then the tab.
void openInfluence(Client& client);
void registerInfluence(Client& client);

}  // namespace game
