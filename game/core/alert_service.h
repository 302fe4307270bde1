// What the runtime itself shows (server errors, update demands, the loading
// indicator of a slow request, the return to the foreground): the UI kit's
// alert manager implements it and is wired in when the client is built.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/rich_element.h"

namespace game {

class AlertService {
 public:
  virtual ~AlertService() = default;
  virtual void alertOk(const std::string& title, const RichMessage& message, std::function<void()> onOk = {}) = 0;
  // onNo runs when the player declines (none: nothing happens).
  virtual void alertYesNo(const std::string& title, const RichMessage& message, std::function<void()> onYes,
                          std::function<void()> onNo = {}) = 0;
  // The alert now on screen is the only way on (see AlertManager).
  virtual void markOnlyWayOn() = 0;
  // Shows the loading indicator; the showing it made, 0 when it was not shown.
  virtual uint64_t showLoading() = 0;
  virtual void closeAlertIfShowing(uint64_t showing) = 0;
  virtual void closeAlertOnForeground() = 0;
};

}  // namespace game
