// Tutorial hints: the seen-count of each hint key (kept in `guide` of the
// player record), the markers that the owning screens put on their buttons
// while a hint is unseen, the router from a key to its owner, the server's
// "getGuideInfo" and "viewGuide", and the hint dialog "Guide".
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/node.h"
#include "game/core/rich_element.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Text;
class Widget;
}  // namespace ui

namespace game {

class Client;
struct GuideInfo;

// A screen that carries hint markers on its buttons. The marker is a child
// image with the tag 7777, so a button carries at most one.
class GuideIconOwner {
 public:
  static constexpr int kGuideIconTag = 7777;
  virtual ~GuideIconOwner() = default;
  // The owner's button for the key; null when it has none (or no layout now).
  virtual engine::Node* guideButton(const std::string& key) = 0;
  virtual void setGuideIcon(const std::string& key);
  virtual void removeGuideIcon(const std::string& key);
  virtual bool checkGuideIcon(const std::string& key);

 protected:
  // Set by the owners that make the marker's picture and animation.
  Client* guideClient_ = nullptr;
};

// Puts the marker on a button (replacing one already there), at `at` in the
// button's space; by default 10 points in from its top-right corner.
void addGuideMarker(Client* client, engine::Node& button, std::optional<engine::Vec2> at = std::nullopt);

// The owners the router hands keys to.
enum class GuideOwnerKind { BottomBar, MainScreen, BattleScreen, PartnerScreen, Bag, None };
GuideOwnerKind guideOwnerOf(const std::string& key);

// The title and text of a hint; boss: the text of that step (count before it).
std::string guideTitle(const std::string& key);
RichMessage guideText(Client& client, const std::string& key, int bossCount = 0);

class Guide {
 public:
  using OwnerLookup = std::function<GuideIconOwner*(GuideOwnerKind)>;
  Guide(Client& client, OwnerLookup owners, std::function<int()> meltEquip);

  void loadGuide();
  // Applies the seen counts of "getGuideInfo".
  void applyGuideInfo(const GuideInfo& info);
  void setGuide(const std::string& key);
  void showGuide(const std::string& key);
  void setGuideIcon(const std::string& key);
  void removeGuideIcon(const std::string& key);
  // Whether the key's owner carries the key's marker now.
  bool checkGuideIcon(const std::string& key);

 private:
  int level() const;
  Client& client_;
  OwnerLookup owners_;
  std::function<int()> meltEquip_;
};

// The hint dialog.
class GuideDialog final : public DialogBase {
 public:
  GuideDialog() : DialogBase("res/ui/guide.json") {}
  using DialogModule::onShow;
  void onShow(const std::string& key);
  std::string shownKey;
  float textHeight = 0;

 private:
  void onLoad() override;
  ui::Text* title_ = nullptr;
  ui::Widget* message_ = nullptr;
  ui::Widget* frame_ = nullptr;
  ui::Widget* outer_ = nullptr;
  ui::Widget* image_ = nullptr;
  engine::Node::Ptr text_;
};

}  // namespace game
