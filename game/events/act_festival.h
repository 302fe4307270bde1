// The festival collections "Activity6" (holiday foods) and "Activity8"
// (national-day collectibles): five kinds of collectibles counted, three
// combinations cashed in, and the detail sheet "Chihuoitem" on one kind, where
// a single collectible is handed in for its reward.
#pragma once
#include <array>
#include <string>

#include "game/events/event_dialog.h"

namespace game {

// The info reply [1, five counts, time text].
struct CollectionInfo {
  std::array<double, 5> counts{};
  std::string time;
};
Decoder<CollectionInfo> collectionInfoReply();

class CollectionEvent : public EventDialog {
 public:
  struct Texts {
    const char* info;
    const char* comb;
    const char* handIn;
    std::array<const char*, 5> names;
    const char* picture;  // "%s" the kind + 1
    const char* title;
    const char* text;     // "%s" the name, then the reward
    const char* reward124;
    const char* reward35;
  };
  CollectionEvent(std::string layout, int id, const Texts& texts)
      : EventDialog(std::move(layout), id, 0), activity_id(id), texts_(texts) {}
  void onShow() override;
  const Texts& texts() const { return texts_; }
  // The reward text of a kind 1-5.
  const char* rewardText(int kind) const { return kind == 3 || kind == 5 ? texts_.reward35 : texts_.reward124; }

  const int activity_id;
  std::array<double, 5> counts{};

 private:
  void build() override;
  const Texts& texts_;
};

class Activity6 final : public CollectionEvent {
 public:
  static const Texts kTexts;
  Activity6() : CollectionEvent("res/ui/activity6.json", 6, kTexts) {}
};

class Activity8 final : public CollectionEvent {
 public:
  static const Texts kTexts;
  Activity8() : CollectionEvent("res/ui/activity8.json", 8, kTexts) {}
};

// The detail sheet, opened inside the event dialog with the button number.
class Chihuoitem final : public DialogBase {
 public:
  Chihuoitem() : DialogBase("res/ui/chihuodetail.json") {}
  using DialogModule::onShow;
  void onShow() override {}
  void onShow(int button, CollectionEvent& event);
  int type = 0;

 private:
  void onLoad() override;
  void handIn();
  CollectionEvent* event_ = nullptr;
};

}  // namespace game
