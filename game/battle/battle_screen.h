// The widgets of the battle tab ("res/ui/battle.json"): the five fighter
// panels the replay draws on, the kind picture, the result stamp, the rest
// countdown, the queued-battle label, the tips button and the lower half
// (journal or chat). Bound by name once, at load; a missing widget fails there.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/node.h"
#include "game/battle/battle_replay.h"

namespace ui {
class Widget;
class Layout;
class Text;
class Button;
class ImageView;
class LoadingBar;
}  // namespace ui

namespace game {

class Client;
class BattleUI;

class BattleScreenView : public ReplayView {
 public:
  BattleScreenView(Client& client, BattleUI& battle);
  // Loads and binds the layout; the root is the tab's `ui`.
  engine::Node::Ptr load();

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

  void setKindPicture(const std::string& path);
  void showStateLabel(bool shown, const std::string& text);
  // 0 hides the stamp; 1 win, 2 loss (growing in).
  void showStamp(int stamp);
  void showTips(bool show);
  void fightTime(int count, bool pulse);
  // The next-battle picture ("" removes it); hidden when hiddenPicture.
  void setNextPicture(const std::string& path, bool hiddenPicture);
  void setMapName(const std::string& name);
  void setChatMode(bool on);
  void showNewChatDot(bool on);
  // The chat's input mode (0 text, 1 voice) at each showing of the tab.
  void setInputMode(int mode, bool voiceOn);

  engine::Node* journalArea() const;
  engine::Node* chatPanel() const;
  float journalWidth() const { return 580; }
  float journalHeight() const;
  ui::Button* button(const std::string& name) const;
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

  Client& client_;
  BattleUI& battle_;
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
  engine::Node::Ptr nextPicture_;
  bool pulsing_ = false;
};

}  // namespace game
