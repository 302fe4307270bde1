// The rune workshop ("SkillUpgrade"): buying runes with gems (one or ten, with
// their animations), fusing up to five runes of one grade into a rune of the
// next grade (grade 5 turns into shards), and exchanging shards for a chosen
// rune of grade 2 to 5. The server draws, fuses and exchanges; the dialog keeps
// the bag's counts in step and mirrors the gem charge of a buy.
#pragma once
#include <array>
#include <map>
#include <vector>

#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"
#include "util/json.h"

namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class SkillUpgrade final : public DialogBase {
 public:
  SkillUpgrade() : DialogBase("res/ui/skill-upgrade.json") {}
  // Starts on the buy tab and reloads the counts.
  void onShow() override;
  void onClose() override;

  void showBuy();
  void buy(int kind);  // 1 single, 10 ten
  void showFuse();
  void fillByGrade(int grade);
  // A tap on a slot picture: an empty one opens the item picker, a filled one gives its rune back.
  void tapSlot(int slot);
  void pickRune(int slot);
  void placeRune(int slot, int runeId);  // the picker's choice
  void takeBack(int slot);
  void fuse();
  void drawFuse();
  void showExchange(int grade);
  void exchangeRune(int runeId);

  // Counts as the server last said.
  int buyOne = 0, buyTen = 0;
  double skillPiece = 0;
  int againType = 1;
  util::Json buyList = util::Json::array();
  std::array<int, 5> fuWenList{};  // the slots: 0 empty, else a rune id
  std::vector<int> newFuWenList;   // placed runes in slot order, the ones a fuse sends
  int selectFuWenLv = 0;
  int putFuwen = 0;
  int upgradeState = 0;  // 0 none placed, 1 grade 1-4 placed, 2 grade 5 placed, 3 a result shown
  int rongheSuccess = 0;
  util::Json rongheResult = util::Json::array();
  std::map<int, bool> exchangeInit;  // grade -> its list is built

 private:
  void onLoad() override;
  void markTab(int t);
  void giveBackPlaced();
  void animateRunes();
  engine::Node::Ptr runeNode(int runeId, float x, float y, double wait);
  void finishFuseResult();

  std::array<::ui::Button*, 3> tabs_{};
  Tabs tabStrip_;  // the look of the tabs above
  ::ui::Widget* pnlBuy_ = nullptr;
  ::ui::Widget* pnlUpgrade_ = nullptr;
  ::ui::Widget* pnlExchange_ = nullptr;
  ::ui::Widget* pnlBest_ = nullptr;
  ::ui::Widget* pnlRune_ = nullptr;
  ::ui::Widget* buyStart_ = nullptr;
  ::ui::Widget* buyResult_ = nullptr;
  ::ui::Text* lbOne_ = nullptr;
  ::ui::Text* lbTen_ = nullptr;
  ::ui::Text* priceOne_ = nullptr;
  ::ui::Text* priceTen_ = nullptr;
  ::ui::Text* priceAgain_ = nullptr;
  ::ui::Button* again_ = nullptr;
  ::ui::ImageView* chou_ = nullptr;
  ::ui::ImageView* best_ = nullptr;
  ::ui::Text* bestName_ = nullptr;
  ::ui::Widget* sun_ = nullptr;
  std::array<::ui::Button*, 5> gradeButtons_{};
  std::array<::ui::ImageView*, 5> slots_{};
  std::array<::ui::Text*, 5> slotNames_{};
  ::ui::Widget* pnlRonghe_ = nullptr;
  ::ui::Text* lbRonghe_ = nullptr;
  ::ui::Widget* pnlSuccess_ = nullptr;
  ::ui::ImageView* imgRonghe_ = nullptr;
  ::ui::Text* lbSuccess_ = nullptr;
  ::ui::Widget* imgSuccess_ = nullptr;
  ::ui::Widget* pnlFail_ = nullptr;
  ::ui::ImageView* imgFail_ = nullptr;
  ::ui::Text* lbFail_ = nullptr;
  ::ui::Text* lbPic_ = nullptr;
  std::array<::ui::Button*, 4> exchangeButtons_{};
  std::array<::ui::ListView*, 4> exchangeLists_{};
};

}  // namespace game

namespace game {

class Client;
class GuideIconOwner;

// The skill tab's rune button: at hero level 50 a marked button shows the
// "skillupgrade" hint instead (and loses its mark), else the workshop opens;
// below level 50 a message says when it opens.
void tapRuneButton(Client& client, GuideIconOwner& owner);

}  // namespace game
