// Team battles: the tab "gvgUI" (the player's state from "getMygvg", the
// countdown to the next battle, joining, withdrawing and founding behind one
// guard), the roster tab "gvgDetail" (members, replacing one), and the
// dialogs "GvgResult" (the bouts of a battle) and "GvgResultInfo" (the
// fighters of a bout; mode 2 serves the weekly guild war's stages).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/arena/arena_replies.h"
#include "game/arena/gvg_replies.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class GvgUI final : public ScreenBase {
 public:
  explicit GvgUI(Client& client) : ScreenBase(client, "res/ui/gvg.json") {}
  void onShow(const util::Json*) override { getMyTeam(); }
  void getMyTeam();
  void joinGvg();
  void cancelJoinGvg();
  void createGvgTeam();
  void viewMyTeam();
  void refreshUI();
  // The one guard of the five action buttons: false when the press does nothing more.
  bool guard();

  // The state of the last "getMygvg" reply; none before the first.
  std::optional<GvgState> myGvg;
  int ret = 3;
  double time = 0;
  GvgTeamInfo myTeam;
  std::vector<GvgMemberInfo> myMembers;

 private:
  void onLoad() override;
  void apply(const GvgState& s);
  ui::Widget* panels_[4] = {};  // Panel_leader, Panel_cancel, Panel_joinin, Panel_players
  ui::Text* prizeLeader_ = nullptr;
  ui::Text* prizeMember_ = nullptr;
  ui::Text* txtTime_ = nullptr;
  ui::Text* lblTime_ = nullptr;
  ui::Text* gameNum_ = nullptr;
};

class GvgDetail final : public ScreenBase {
 public:
  explicit GvgDetail(Client& client) : ScreenBase(client, "res/ui/gvg-detail.json") {}
  void onShow(const util::Json*) override;
  void getGvgList();
  void getGvgInfo();
  void replaceMember(long long uid);
  std::vector<GvgMemberInfo> myMembers;
  GvgTeamInfo myTeam;
  bool isLeader = false;

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  ui::Text* strength_ = nullptr;
  ui::Text* title_ = nullptr;
  ui::Widget* leaderPanel_ = nullptr;
  ui::Widget* playerPanel_ = nullptr;
};

class GvgResult final : public DialogBase {
 public:
  GvgResult() : DialogBase("res/ui/gvg-result.json") {}
  using DialogModule::onShow;
  void onShow(const std::vector<GvgRoundInfo>& bouts, long long ownTeamId);
  int rows = 0;

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
};

class GvgResultInfo final : public DialogBase {
 public:
  GvgResultInfo() : DialogBase("res/ui/gvg-result-info.json") {}
  using DialogModule::onShow;
  void onShow(const GvgRoundLog& log, const std::string& firstName, const std::string& secondName,
              long long ownSideId, int number, int mode);
  std::vector<GvgFighter> left, right;

 private:
  void onLoad() override;
  void fillHalf(ui::Widget& half, const GvgFighter* f, int mode);
  ui::ListView* list_ = nullptr;
  ui::Text* title_ = nullptr;
  ui::Text* team1_ = nullptr;
  ui::Text* team2_ = nullptr;
  ui::Text* result_ = nullptr;
};

// What the mailbox does for a team-battle mail: "getGvgbattle" with the mail's
// value, then the bouts dialog (the mailbox itself is not in this client yet).
void openGvgBattleMail(Client& client, const util::Json& value);

void registerGvg(Client& client);

}  // namespace game
