// Gems: the four sockets of a piece ("GemEmbed": opening them in order,
// setting a gem into the first open empty one, taking all gems out), its gem
// picker ("GemSelect") and the gem upgrade ("GemUp": one try for gold and
// lower gems, a luck bar that a failure fills and a success empties).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/bag/equip_ops.h"

namespace ui {
class LoadingBar;
class ScrollView;
}  // namespace ui

namespace game {

struct GemRow;

// The gold of opening a piece's next socket (socket 1: level × 1000), or the hammer it takes
// (sockets 2-4: items 41-43).
struct SocketCost {
  long long gold = 0;
  int hammer = 0;
};
SocketCost socketCost(const EquipRecord& piece, int socket);

class GemEmbed final : public EquipOpDialog {
 public:
  GemEmbed() : EquipOpDialog("res/ui/gem-embed.json") {}
  using EquipOpDialog::onShow;
  void onShow(const EquipRecord& record) override;
  // A press on socket i (1-4).
  void pressSocket(int socket);
  // The take-all button.
  void takeAllOut();

 private:
  void onLoad() override;
  void draw();
  void setGem(int gem);
  void openSocket();
  struct Socket {
    ::ui::Widget* panel = nullptr;
    ::ui::ImageView* press = nullptr;
    ::ui::ImageView* gem = nullptr;
    ::ui::Widget* select = nullptr;
    ::ui::Widget* closed = nullptr;
    ::ui::Text* name = nullptr;
    ::ui::Text* add = nullptr;
  };
  Socket sockets_[4];
  ::ui::Text* title_ = nullptr;
  ::ui::ImageView* main_ = nullptr;
};

class GemSelect final : public DialogBase {
 public:
  using Filter = std::function<bool(int itemid)>;
  using Callback = std::function<void(int itemid)>;
  GemSelect() : DialogBase("res/ui/gem-select.json") {}
  using DialogModule::onShow;
  void onShow(Filter filter, Callback callback);
  std::vector<int> listed;  // by item id, lowest first

 private:
  void onLoad() override;
  ::ui::ScrollView* list_ = nullptr;
  ::ui::Text* empty_ = nullptr;
  std::shared_ptr<::ui::Widget> cell_;  // the bag's cell template, loaded once
  Filter filter_;
  Callback callback_;
};

// The gold of one try: the row's gold less the guild's gem-upgrade cut (hundredths of a percent).
long long gemTryGold(const GemRow& row, double guildCut);

class GemUp final : public DialogBase {
 public:
  GemUp() : DialogBase("res/ui/gem-up.json") {}
  using DialogModule::onShow;
  void onShow(int gem);
  // Chooses a gem (at opening, from the picker, after each try).
  void chooseGem(int gem);
  void upgrade();
  void pickGem();
  void closeUp();

  const GemRow* gem = nullptr;
  long long needCoin = 0;
  int needGemId = 0;
  double needGemCount = 0;

 private:
  void onLoad() override;
  ::ui::ImageView* main_ = nullptr;
  ::ui::Text* name_ = nullptr;
  ::ui::Text* lower_ = nullptr;
  ::ui::Text* gold_ = nullptr;
  ::ui::Text* luck_ = nullptr;
  ::ui::LoadingBar* bar_ = nullptr;
};

void registerGemDialogs(Client& client);

}  // namespace game
