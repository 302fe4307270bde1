// The typed openings of dialogs that a lower module opens by name while a
// higher one implements them: the caller asks the dialog manager for the
// entry (showDialog<SeniorMissionEntry>("SeniorMission", mode, arg)), the
// dialog registered under the name implements it.
#pragma once
#include <functional>

#include "util/json.h"

namespace game {

// The advanced class's mission and medal dialog: mode 1 the missions of a
// SeniorTask, 2 the medal of the player's class (arg null), 3 the preview of
// the class a record's `senior` names.
class SeniorMissionEntry {
 public:
  virtual ~SeniorMissionEntry() = default;
  virtual void onShow(int mode, const util::Json& arg) = 0;
};

// The top-20 lists of the competitions ("PvpRank"): category 1-7 (7 the
// whole server's experience), or "pvp" for the arena's.
class TopListEntry {
 public:
  static constexpr const char* kName = "PvpRank";
  virtual ~TopListEntry() = default;
  virtual void onShow(const util::Json& category) = 0;
};

// The bag's item picker ("ItemSelect"): lists the items held that the filter
// accepts; the row pressed closes the picker and hands its id to onSelect.
class ItemSelectEntry {
 public:
  using Filter = std::function<bool(int itemid)>;
  using OnSelect = std::function<void(int itemid)>;
  virtual ~ItemSelectEntry() = default;
  virtual void onShow(Filter filter, OnSelect onSelect) = 0;
};

}  // namespace game
