// The widgets of the battle tab ("res/ui/battle.json"): the five fighter
// panels the replay draws on, the kind picture, the result stamp, the rest
// countdown, the queued-battle label, the tips button, the statistics overlay
// and the lower half (journal or chat). Bound by name once, when the tab's
// layout is loaded; a missing widget fails there. What the battle loop shows
// arrives through BattleLoopView; the tab wires the buttons.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"
#include "game/battle/battle_loop.h"
#include "game/kit/screen_base.h"

namespace ui {
class Widget;
class Layout;
class Text;
class Button;
class ImageView;
class LoadingBar;
}  // namespace ui

namespace game {

class BattleStatistics;
class Client;

class BattleScreenView : public BattleLoopView, private LayoutBinding {
 public:
  explicit BattleScreenView(Client& client);
  ~BattleScreenView() override;
  // Binds the tab's loaded layout and sizes it to the window.
  void bind(engine::Node::Ptr root);

  // ReplayView
  void hidePanels() override;
  void setRole(const FighterEntry& f, const std::string& portrait, const EnemyLook* look) override;
  void updateRole(const FighterEntry& f) override;
  void updateBuff(const FighterEntry& f, const RichMessage& text) override;
  void hitFlash(int targetId) override;
  void lunge(int actorId) override;
  void recoil(int targetId) override;
  void skillLabel(int actorId, const std::string& text) override;
  void damageTip(int targetId, const DamageTip& tip) override;

  // BattleLoopView
  void setKindPicture(const std::string& path) override;
  void showStateLabel(bool shown, const std::string& text) override;
  // 0 hides the stamp; 1 win, 2 loss (growing in).
  void showStamp(int stamp) override;
  void showTips(bool show) override;
  void fightTime(int count, bool pulse) override;
  void setNextPicture(const std::string& path, bool hiddenPicture) override;
  void setMapName(const std::string& name) override;
  void setStatistics(const BattleStats& stat) override;
  void resetStatistics() override;

  // The statistics button: opens the overlay (made at the first press, filled
  // with the last figures when there are any), then toggles it.
  void pressStatistics(const std::optional<BattleStats>& stat, std::function<int()> currentStage);
  BattleStatistics* statistics() { return statistics_.get(); }
  // The stay ended: the overlay goes with it.
  void dropStatistics();

  void setChatMode(bool on);
  void showNewChatDot(bool on);
  // The chat's input mode (0 text, 1 voice) at each showing of the tab.
  void setInputMode(int mode, bool voiceOn);

  ui::Widget* journalArea() const { return journal_; }
  ui::Widget* chatPanel() const { return chat_; }
  ui::Button* sendButton() const { return send_; }
  ui::Text* mapLabel() const { return map_; }
  float journalWidth() const { return 580; }
  float journalHeight() const;
  ui::Button* changeMapButton() const { return changeMap_; }
  ui::Button* quickBattleButton() const { return quickBattle_; }
  engine::Node* root() const { return root_.get(); }
  // Texts for tests and the scripted run.
  std::string mapName() const;
  std::string stateText() const;
  std::string timeText() const;
  bool timeShown() const;
  std::string panelName(int fighterId) const;
  std::string panelHpText(int fighterId) const;
  float panelHpPercent(int fighterId) const;
  bool panelDead(int fighterId) const;
  bool panelShown(int fighterId) const;

 private:
  struct Panel {
    ui::Widget* root = nullptr;
    ui::Text* name = nullptr;
    ui::ImageView* icon = nullptr;
    ui::LoadingBar* hp = nullptr;
    ui::LoadingBar* hpBefore = nullptr;
    ui::Text* hpText = nullptr;
    ui::LoadingBar* mp = nullptr;  // may be absent
    ui::ImageView* dead = nullptr;
    ui::Layout* buff = nullptr;
    ui::ImageView* boss = nullptr;  // may be absent
    ui::ImageView* back = nullptr;  // may be absent
    engine::Vec2 home;
  };
  Panel* panel(int fighterId);
  const Panel* panel(int fighterId) const;
  static void fitName(Panel& p);

  engine::Node::Ptr root_;
  std::array<Panel, 5> panels_;
  ui::ImageView* vs_ = nullptr;
  ui::ImageView* stat_ = nullptr;
  ui::Text* time_ = nullptr;
  ui::Text* state_ = nullptr;
  ui::Text* map_ = nullptr;
  ui::Button* tips_ = nullptr;
  ui::Widget* tipsMark_ = nullptr;
  ui::Widget* journal_ = nullptr;
  ui::Widget* chat_ = nullptr;
  ui::Widget* newChat_ = nullptr;
  ui::Widget* field_ = nullptr;  // Image_17, the battlefield
  ui::Button* send_ = nullptr;
  ui::Button* changeMap_ = nullptr;
  ui::Button* quickBattle_ = nullptr;
  ui::Button* battleSet_ = nullptr;
  ui::Button* chatButton_ = nullptr;  // btn_chat
  ui::Button* change_ = nullptr;      // btn_change, the text/voice switch
  ui::Button* say_ = nullptr;
  ui::Layout* input_ = nullptr;
  std::unique_ptr<BattleStatistics> statistics_;
  engine::Node::Ptr nextPicture_;
  bool pulsing_ = false;
  std::optional<bool> flashSheet_;  // whether the hit flash's sheet is in the resources
};

}  // namespace game
